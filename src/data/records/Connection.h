#pragma once

#include <QElapsedTimer>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>

#include "data/server/ServerSettings.h"

struct sqlite3;

namespace kepo {

// The program's one connection to its database: the file, or a PostgreSQL
// server the office shares (setServer). It opens on first use
// (any dataset that opens while it is closed opens it). Before SQLite opens
// anything, the file must be a database of this program; once open, SQLite's
// quick check and a check of every table and column must pass, and a file
// of an earlier version is migrated. A file marked read-only (or in a folder
// that cannot be written) is opened read-only.
//
// A statement that meets a lock waits a bounded time, and the window keeps
// painting while it waits; then it fails with SQLite's "database is locked".
class Connection {
public:
    // Why the last open failed.
    enum class Failure {
        None,
        Refused,   // the file is missing, not ours, damaged, a folder: it stays unusable
        Transient, // locked, a disk error: a later try may succeed
    };

    explicit Connection(QString connectionName = QStringLiteral("kepo"));
    ~Connection();
    Connection(const Connection &) = delete;
    Connection &operator=(const Connection &) = delete;

    void setFileName(const QString &fileName);
    QString fileName() const { return m_fileName; }

    // From now on the connection goes to a PostgreSQL server instead of the
    // file (an empty `server` goes back to the file).
    void setServer(const ServerSettings &server);
    bool isServer() const { return m_server.isSet(); }
    ServerSettings server() const { return m_server; }
    // What the user is told the data is: the file's path, or the server.
    QString storeName() const;

    // Opens the connection if it is closed. On failure the reason has been
    // reported through reportError() and false is returned.
    bool ensureOpen();
    // The same without telling the user: the caller reports lastError().
    bool open();
    bool isOpen() const;
    void close();
    // How many times the connection has been opened. A connection made
    // anew (after the server dropped it) has lost what lived in the old one
    // alone: this desk's candidate list of the month's expansion.
    int openings() const { return m_openings; }

    QSqlDatabase database() const;
    sqlite3 *handle() const;

    // The last failure of ensureOpen(), for callers that report it themselves.
    QString lastError() const { return m_lastError; }
    Failure lastFailure() const { return m_failure; }
    // Opened read-only: why (which file or folder cannot be written); empty otherwise.
    QString readOnlyReason() const { return m_readOnlyReason; }
    // Refused because the file holds objects the template lacks: which
    // (the file may be cleaned into a copy); empty otherwise.
    QStringList foreignObjects() const { return m_foreignObjects; }

    // Takes the data folder for this connection alone while the result
    // lives: false when another copy of the program has the file open.
    // While the connection is open it marks the folder as in use.
    bool takeAlone();
    void shareAgain();

    // How many rows this program has inserted, changed or deleted through
    // the connection since it was made, over every opening of the file.
    qint64 changesMade() const;

    // How long a statement waits for a lock held by another program (ms).
    static void setBusyWait(int milliseconds);
    static int busyWait();

private:
    bool checkOpened();
    bool openServer();
    void fail(Failure failure, const QString &message);

    QString m_name;
    QString m_fileName;
    ServerSettings m_server;
    QString m_lastError;
    QString m_readOnlyReason;
    QStringList m_foreignObjects;
    Failure m_failure = Failure::None;
    int m_openings = 0;
    qint64 m_changesBefore = 0; // made in earlier openings
    int m_folderFd = -1;       // the data folder, marked as in use while open
    QElapsedTimer m_busyClock; // how long the statement has waited for a lock
};

} // namespace kepo
