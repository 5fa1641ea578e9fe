#pragma once

#include <QString>

struct sqlite3;

// Every SQLite connection of the program, to its own database and to every
// file it inspects (a backup to restore, a file to move to a server), is
// opened through here: the file's own schema may have been written by any
// tool, so the connection refuses what only such a tool needs (writing the
// schema as text, switching the journal off) and runs no function of the
// schema that could reach outside the database.
namespace kepo {

// SQLite's defensive configuration and trusted_schema off, on a connection
// just opened (before its first statement reads the schema).
void hardenSqlite(sqlite3 *db);

// Opens `path` with `flags` (SQLITE_OPEN_READONLY, ...) and hardens the
// connection. On failure the connection is closed, `*db` is null and
// SQLite's result code is returned.
int openSqlite(const QString &path, int flags, sqlite3 **db);

} // namespace kepo
