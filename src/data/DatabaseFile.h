#pragma once

#include <QString>

// The database file itself: creating it from the template schema, telling
// whether a file is this program's database and whether it can be written,
// and clearing away what an interrupted run left beside it. Nothing here
// ever replaces or changes an existing database.
namespace kepo {

enum class DbFileState {
    Ok,         // a database of this program
    Missing,    // no file of that name
    Unreadable, // exists but cannot be read
    Folder,     // a folder stands where the file should be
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

// Empty when the database file can be written; otherwise which one cannot
// be written (the file, or the folder where SQLite makes its journal beside
// the file a link leads to) and what to do. A file without any write
// permission bit counts as read-only even for a user who could override it.
QString describeWriteProtection(const QString &path);

// Removes what an interrupted run of an earlier version left beside the
// database (a compacted copy, a half-made new file, their journals) and
// returns the names removed. The database's own journal is never touched:
// SQLite needs it to undo an interrupted write.
QStringList removeLeftovers(const QString &path);

// Size of a file in bytes as the file system lists it; -1 when there is no
// file of that name (nothing, or a folder).
qint64 fileSizeOf(const QString &path);

// Deletes every *.jpg directly in `folder` (no subfolders, no folders).
void DeleteAllJpgFiles(const QString &folder);

} // namespace kepo
