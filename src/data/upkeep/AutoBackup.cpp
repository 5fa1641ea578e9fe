/*
 * Keeps the automatic-backup setting in QSettings and writes one copy of the database into a
 * folder. takeAutoBackup makes the folder, takes a lock file there, skips a first-of-day run when
 * that date already has a copy, writes through backupDatabase, then deletes the copies past
 * keeping.
 */
#include "AutoBackup.h"

#include "Backup.h"
#include "data/records/Connection.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QSettings>

namespace kepo {

namespace {
const char kEnabled[] = "backup/auto";
const char kFolder[] = "backup/folder";
} // namespace

AutoBackupSettings loadAutoBackupSettings() {
    QSettings s;
    AutoBackupSettings settings;
    // Automatic backup is on when the key was never saved.
    settings.enabled = s.value(QLatin1String(kEnabled), true).toBool();
    settings.folder = s.value(QLatin1String(kFolder)).toString();
    return settings;
}

void saveAutoBackupSettings(const AutoBackupSettings &settings) {
    QSettings s;
    s.setValue(QLatin1String(kEnabled), settings.enabled);
    s.setValue(QLatin1String(kFolder), settings.folder);
}

QString autoBackupFolder(const QString &databasePath, const AutoBackupSettings &settings) {
    if (!settings.folder.isEmpty())
        return QDir::cleanPath(settings.folder);
    // An empty folder setting means a folder named "backup" beside the database, e.g. /data/x.mdb
    // gives /data/backup.
    return QFileInfo(databasePath).absoluteDir().filePath(QStringLiteral("backup"));
}

AutoBackupResult takeAutoBackup(Connection &connection, const QString &folder, const QDateTime &now,
                                bool firstOfDay) {
    AutoBackupResult result;
    if (!QDir().mkpath(folder)) {
        result.error = QStringLiteral("バックアップのフォルダーを作れません。\n%1")
                           .arg(QDir::toNativeSeparators(folder));
        return result;
    }
    // One desk at a time; a lock left by a desk that died is taken over.
    QLockFile lock(QDir(folder).filePath(QStringLiteral("backup.lock")));
    // A lock older than ten minutes (600000 ms) counts as stale and is taken over.
    lock.setStaleLockTime(10 * 60 * 1000);
    // A zero timeout returns at once: LockFailedError means another holder, any other error means
    // the lock file cannot be written.
    if (!lock.tryLock(0)) {
        if (lock.error() == QLockFile::LockFailedError) {
            result.outcome = AutoBackupResult::Busy;
            return result;
        }
        result.error = QStringLiteral("このフォルダーには書き込めません（読み取り専用か、書き込みの"
                                      "権限がありません）。\n%1")
                           .arg(QDir::toNativeSeparators(folder));
        return result;
    }
    const QString database = connection.fileName();
    // Looked up only after the lock is held, so a copy another desk has just written is seen.
    if (firstOfDay && hasCopyOf(backupCopies(folder, database), now.date())) {
        result.outcome = AutoBackupResult::HadOne;
        return result;
    }
    if (!backupDatabase(connection, folder, now, &result.path, &result.error))
        return result;
    result.outcome = AutoBackupResult::Written;
    // Copies that fail to delete stay out of `removed`.
    for (const BackupCopy &old : copiesPastKeeping(backupCopies(folder, database)))
        if (QFile::remove(old.path))
            result.removed.append(old);
    return result;
}

} // namespace kepo
