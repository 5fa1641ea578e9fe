#pragma once

#include <QDateTime>
#include <QList>
#include <QString>

// The backup copies of a database in a folder, and which of them are kept.
// A copy is recognised by its name alone (the database's name with the date
// and time, as the program writes them); every other file of the folder is
// left as it is.
namespace kepo {

struct BackupCopy {
    QString path;
    QDateTime taken; // from the name
    qint64 size = 0;
};

// The copies of the database `databasePath` in `folder`, newest first.
QList<BackupCopy> backupCopies(const QString &folder, const QString &databasePath);

// Of `copies` (newest first), those the keeping rule lets go. Kept are the
// newest copy of each of the last `days` days that have copies and, older
// than those, the newest copy of each of the last `weeks` calendar weeks
// (Monday to Sunday) that have copies.
QList<BackupCopy> copiesPastKeeping(const QList<BackupCopy> &copies, int days = 7, int weeks = 4);

// Whether one of `copies` was taken on `day`.
bool hasCopyOf(const QList<BackupCopy> &copies, const QDate &day);

} // namespace kepo
