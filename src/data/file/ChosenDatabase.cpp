/*
 * Opens a chosen file read-only and refuses it at the first failed check: the header state, the
 * open, a read transaction, SQLite's quick check, the stored schema version, objects foreign to
 * that version's template, and, at the current version, the template's tables and columns. Every
 * refusal goes through refuse, which fills the message and closes the connection, so handle() is
 * null after a failure.
 */
#include "ChosenDatabase.h"

#include "DatabaseFile.h"
#include "SchemaObjects.h"
#include "SqliteOpen.h"
#include "data/store/DatabaseCheck.h"
#include "data/store/SchemaMigration.h"
#include "data/store/StoreErrors.h"

#include <QDir>

#include <sqlite3.h>

#include <algorithm>

namespace kepo {

ChosenDatabase::~ChosenDatabase() {
    close();
}

void ChosenDatabase::close() {
    sqlite3_close_v2(m_db);
    m_db = nullptr;
}

bool ChosenDatabase::open(const QString &path, QString *error) {
    // Opening again drops any earlier connection and its foreign list first.
    close();
    m_foreign.clear();
    const QString name = QDir::toNativeSeparators(path);
    auto refuse = [&](const QString &why) {
        *error = why;
        close();
        return false;
    };
    auto broken = [&](const QString &detail) {
        return refuse(QStringLiteral("選んだファイルは壊れています。\n%1\n(%2)").arg(name, detail));
    };
    const DbFileState state = checkDatabaseFile(path);
    if (state != DbFileState::Ok)
        return refuse(describeChosenFileState(state, path));
    const int rc = openSqlite(path, SQLITE_OPEN_READONLY, &m_db);
    if (rc != SQLITE_OK) {
        const QString fault = describeFileFault(rc, path);
        return refuse(fault.isEmpty() ? QStringLiteral("選んだファイルを開けません。\n%1\n(%2)")
                                            .arg(name, QString::fromUtf8(sqlite3_errstr(rc)))
                                      : fault);
    }
    sqlite3_busy_timeout(m_db, 5000);
    char *message = nullptr;
    // A deferred BEGIN followed by a read takes the read lock now and keeps it, so every later
    // read sees this one snapshot even while another copy writes.
    if (sqlite3_exec(m_db, "BEGIN; SELECT count(*) FROM sqlite_master", nullptr, nullptr,
                     &message) != SQLITE_OK) {
        const QString why = QString::fromUtf8(message ? message : sqlite3_errmsg(m_db));
        sqlite3_free(message);
        return refuse(QStringLiteral("選んだファイルを読み込めません。\n%1\n(%2)").arg(name, why));
    }
    DbCheck check = quickCheck(m_db);
    if (check.passed()) {
        m_version = schemaVersion(m_db);
        if (m_version > kSchemaVersion)
            return refuse(QStringLiteral("選んだファイルは、このプログラムより新しい版で作られた"
                                         "データベースです。\n%1")
                              .arg(name));
        QString unreadable;
        // A file at version 0 is compared against the version 1 template.
        m_foreign = foreignObjects(m_db, std::max(m_version, 1), &unreadable);
        if (!unreadable.isEmpty())
            return broken(unreadable);
        if (!m_foreign.isEmpty())
            return refuse(describeForeignObjects(path, m_foreign));
        if (m_version == kSchemaVersion)
            check = schemaCheck(m_db);
    }
    if (!check.passed()) {
        // Masking with 0xff keeps SQLite's primary result code out of an extended one. Corruption,
        // a non-database, a generic error, or a code that describeFileFault has no text for all
        // read as a broken file.
        const int primary = check.code & 0xff;
        const QString fault = describeFileFault(check.code, path);
        if (primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB || primary == SQLITE_ERROR ||
            fault.isEmpty())
            return broken(check.detail);
        return refuse(fault);
    }
    return true;
}

} // namespace kepo
