#pragma once

#include "BackupKeeping.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

// The backups the program takes by itself: the first start of a day and the
// end of a run that changed something each write a copy of the database
// (the same online backup as "バックアップ") into a folder, by default
// `backup` beside the database; then the copies past keeping (the last 7
// days and 4 weeks) are removed. Desks that share one file share the
// folder: the first desk to start on a day takes that day's copy, the
// others find it there; a lock file keeps two desks from writing at once.
//
// The setting is the user's, on this computer (QSettings "backup/auto",
// "backup/folder"): the folder is a path of this computer, a second disk or
// a shared drive as it is reached from here.
namespace kepo {

class Connection;

struct AutoBackupSettings {
    bool enabled = true;
    QString folder; // empty: `backup` beside the database
};

AutoBackupSettings loadAutoBackupSettings();
void saveAutoBackupSettings(const AutoBackupSettings &settings);

// The folder the copies of `databasePath` go to.
QString autoBackupFolder(const QString &databasePath, const AutoBackupSettings &settings);

struct AutoBackupResult {
    enum Outcome {
        Written, // a copy was written (and old ones removed)
        HadOne,  // the day's copy was there already (another desk's, or earlier)
        Busy,    // another desk is writing a copy right now
        Failed,  // nothing written: `error` says why
    } outcome = Failed;
    QString path;
    QString error;
    QList<BackupCopy> removed;
};

// Writes a copy into `folder` (made if missing): with `firstOfDay` only when
// the folder holds no copy of `now`'s day. Old copies past keeping go.
AutoBackupResult takeAutoBackup(Connection &connection, const QString &folder, const QDateTime &now,
                                bool firstOfDay);

} // namespace kepo
