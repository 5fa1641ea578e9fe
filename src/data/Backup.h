#pragma once

#include <QDateTime>
#include <QString>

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
// database, is damaged or of a newer program, when the database cannot be
// written, or while another copy of the program has it open. The database
// as it was is first kept beside it (`kept`, named with "復元前" and the
// time); then the copy's pages replace the database's in one transaction,
// so the file stays where and what it is (its permissions, a link to it).
// Every dataset must be closed; the connection is closed afterwards, and
// the next open checks and, for a copy of an earlier version, migrates it.
bool restoreDatabase(Connection &connection, const QString &source, const QDateTime &when,
                     QString *kept, QString *error);

} // namespace kepo
