#pragma once

#include <QString>
#include <QStringList>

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

// The message shown to the user for a state other than Ok, of the
// program's own database file at start-up.
QString describeDbFileState(DbFileState state, const QString &path);

// The same for a file the user chose (a copy to restore, a file to move to
// a server): what is wrong with the file chosen, nothing about start-up.
QString describeChosenFileState(DbFileState state, const QString &path);

// `name` in `folder`, with "_2", "_3" … before its suffix when a file of
// that name exists: the name of a copy the program writes, never taken
// from another file.
QString freeName(const QString &folder, const QString &name);

// True when `a` and `b` name the same file, through a link or under
// another name (the same device and inode).
bool sameFile(const QString &a, const QString &b);

// Writes the template database to `path` through a temporary file beside it
// and one rename, so a half-made file never carries the name. Fails (and
// leaves everything as it was) when `path` exists.
bool createDatabaseFile(const QString &path, QString *error);

// Empty when the database file can be written; otherwise which one cannot
// be written (the file, or the folder where SQLite makes its journal beside
// the file a link leads to) and what to do. A file without any write
// permission bit counts as read-only even for a user who could override it.
QString describeWriteProtection(const QString &path);

// Removes what an interrupted run left beside the database (a compacted
// copy of an earlier version, a half-made new file, a half-written backup,
// kept copy, working copy of a restore or cleaned copy, their journals) and
// in each of `backupFolders` (a half-written backup), and returns the paths
// of those removed. Only names the program itself writes are removed, never a
// finished copy; the database's own journal is never touched: SQLite needs
// it to undo an interrupted write. Call it only while no other copy of the
// program has the database open.
QStringList removeLeftovers(const QString &path, const QStringList &backupFolders = {});

// Size of a file in bytes as the file system lists it; -1 when there is no
// file of that name (nothing, or a folder).
qint64 fileSizeOf(const QString &path);

// Deletes every *.jpg directly in `folder` (no subfolders, no folders).
void DeleteAllJpgFiles(const QString &folder);

} // namespace kepo
