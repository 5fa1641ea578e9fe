#include "Connection.h"

#include "Collation.h"
#include "DataHooks.h"
#include "DatabaseFile.h"

#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

#include <sqlite3.h>

namespace kepo {

Connection::Connection(QString connectionName) : m_name(connectionName) {
    // Two modules in one process (tests, benchmarks) each keep a connection of their own.
    for (int n = 2; QSqlDatabase::contains(m_name); ++n)
        m_name = connectionName + QLatin1Char('-') + QString::number(n);
    QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_name);
}

Connection::~Connection() {
    close();
    // Removed after closing, so the name is free in Qt's registry for a later Connection.
    QSqlDatabase::removeDatabase(m_name);
}

void Connection::setFileName(const QString &fileName) {
    close();
    m_fileName = fileName;
}

QSqlDatabase Connection::database() const {
    // false: looking the connection up never opens it; only ensureOpen opens it.
    return QSqlDatabase::database(m_name, false);
}

bool Connection::isOpen() const {
    return database().isOpen();
}

void Connection::close() {
    QSqlDatabase db = database();
    if (db.isOpen())
        db.close();
}

bool Connection::ensureOpen() {
    QSqlDatabase db = database();
    if (db.isOpen())
        return true;
    // Cleared so lastError() describes only this attempt. Each failure below sets it and reports
    // it once.
    m_lastError.clear();
    if (m_fileName.isEmpty()) {
        m_lastError = QStringLiteral("データベースファイルが設定されていません。");
        reportError(m_lastError);
        return false;
    }
    const DbFileState state = checkDatabaseFile(m_fileName);
    if (state != DbFileState::Ok) {
        m_lastError = describeDbFileState(state, m_fileName);
        reportError(m_lastError);
        return false;
    }
    db.setDatabaseName(m_fileName);
    if (!db.open()) {
        m_lastError = db.lastError().text();
        reportError(m_lastError);
        return false;
    }
    QVariant handle = db.driver()->handle();
    sqlite3 *raw = nullptr;
    // The handle is read only when the driver reports it as sqlite3*; otherwise raw stays null.
    if (handle.isValid() && qstrcmp(handle.typeName(), "sqlite3*") == 0)
        raw = *static_cast<sqlite3 **>(handle.data());
    if (!registerJapaneseCollation(raw)) {
        m_lastError = QStringLiteral("日本語の並び順を設定できませんでした。");
        // Closed again so the next ensureOpen repeats the whole setup instead of finding an open
        // connection without the collation.
        db.close();
        reportError(m_lastError);
        return false;
    }
    // The file alone is a complete backup whenever no write runs.
    QSqlQuery q(db);
    q.exec(QStringLiteral("PRAGMA journal_mode=DELETE"));
    q.exec(QStringLiteral("PRAGMA synchronous=FULL"));
    return true;
}

} // namespace kepo
