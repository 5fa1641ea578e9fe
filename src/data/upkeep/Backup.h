#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>

// Backup copies of the database taken while the program runs, and putting
// one back. Both go through SQLite's online backup, page by page under
// SQLite's own locks, so a copy holds exactly what was committed when it was
// taken, even while another program is in the middle of a write.
namespace kepo {

class Connection;

// "tovesta_20261213_153000.mdb": the database's name with the date and time.
QString backupFileName(const QString &databasePath, const QDateTime &when);

// Writes a copy of the connection's database into `folder` under
// backupFileName(). The copy is made under a temporary name and renamed
// once it is complete and checked. On success `written` is its path; on
// failure `error` says what happened (no copy is left behind).
bool backupDatabase(Connection &connection, const QString &folder, const QDateTime &when,
                    QString *written, QString *error);

// Puts the backup copy `source` in the place of the connection's database.
// Refused, with nothing changed, when `source` is not this program's
// database, is damaged or of a newer program, holds objects its template
// lacks (then listed in `foreign`), when the database cannot be written, or
// while another copy of the program has it open. `source` is only read: a
// working copy of it beside the database is brought up to this version as
// opening does (a copy that cannot be, changes nothing). The database as it
// was is kept beside it (`kept`, named with "復元前" and the time); then
// the working copy's pages replace the database's in one transaction, so
// the file stays where and what it is (its permissions, a link to it). A
// write that fails half-way is rolled back on disk before the user is told.
// Every dataset must be closed; the connection is closed afterwards.
bool restoreDatabase(Connection &connection, const QString &source, const QDateTime &when,
                     QString *kept, QString *error, QStringList *foreign = nullptr);

} // namespace kepo
