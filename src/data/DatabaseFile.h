#pragma once

#include <QString>

// The database file itself: creating it from the template schema, telling
// whether a file is this program's database, and compacting it. Nothing here
// ever replaces or changes an existing database except compaction, which
// swaps in a complete rewritten copy in one rename.
namespace kepo {

enum class DbFileState {
    Ok,         // a database of this program
    Missing,    // no file of that name
    Unreadable, // exists but cannot be read
    NotSqlite,  // not a SQLite database at all (another program's file, garbage)
    NotOurs,    // a SQLite database of another program
};

// Reads only the file header; the file is opened read-only and never written.
DbFileState checkDatabaseFile(const QString &path);

// The message shown to the user for a state other than Ok.
QString describeDbFileState(DbFileState state, const QString &path);

// Writes the template database to `path` through a temporary file beside it
// and one rename, so a half-made file never carries the name. Fails (and
// leaves everything as it was) when `path` exists.
bool createDatabaseFile(const QString &path, QString *error);

// Rewrites the database without free space (VACUUM INTO a temporary file
// beside it) and puts the copy in its place with one rename. On any failure
// the database stays exactly as it was and the temporary file is removed.
// No connection may be open on the file.
bool compactDatabaseFile(const QString &path, QString *error);

// Size of a file in bytes as the file system lists it; 0 when not found.
qint64 fileSizeOf(const QString &path);

// Deletes every *.jpg directly in `folder` (no subfolders, no folders).
void DeleteAllJpgFiles(const QString &folder);

} // namespace kepo
