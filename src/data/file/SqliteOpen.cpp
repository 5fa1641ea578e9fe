#include "SqliteOpen.h"

#include <QFile>

#include <sqlite3.h>

namespace kepo {

void hardenSqlite(sqlite3 *db) {
    if (!db)
        return;
    sqlite3_db_config(db, SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr);
    sqlite3_db_config(db, SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0, nullptr);
}

int openSqlite(const QString &path, int flags, sqlite3 **db) {
    *db = nullptr;
    const int rc = sqlite3_open_v2(QFile::encodeName(path).constData(), db, flags, nullptr);
    if (rc != SQLITE_OK) {
        sqlite3_close(*db);
        *db = nullptr;
        return rc;
    }
    hardenSqlite(*db);
    return SQLITE_OK;
}

} // namespace kepo
