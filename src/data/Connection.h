#pragma once

#include <QSqlDatabase>
#include <QString>

namespace kepo {

// The program's one connection to its database file. It opens on first use
// (any dataset that opens while it is closed opens it) and checks first that
// the file is a database of this program, so another program's file is never
// touched.
class Connection {
public:
    explicit Connection(QString connectionName = QStringLiteral("kepo"));
    ~Connection();
    Connection(const Connection &) = delete;
    Connection &operator=(const Connection &) = delete;

    void setFileName(const QString &fileName);
    QString fileName() const { return m_fileName; }

    // Opens the connection if it is closed. On failure the reason has been
    // reported through reportError() and false is returned.
    bool ensureOpen();
    bool isOpen() const;
    void close();

    QSqlDatabase database() const;

    // The last failure of ensureOpen(), for callers that report it themselves.
    QString lastError() const { return m_lastError; }

private:
    QString m_name;
    QString m_fileName;
    QString m_lastError;
};

} // namespace kepo
