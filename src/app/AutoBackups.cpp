/*
 * Decides when automatic backups of a file database are taken, and turns their outcome into text
 * for the main menu's note line. atStart runs after the file is opened. It first hands back any
 * failure that the previous run's atEnd left behind; otherwise it takes the day's copy. atEnd
 * takes a copy only when this run changed something. Nothing can be shown at that point, so it
 * keeps its failure message in QSettings under one key for the next atStart. A server connection
 * never takes a copy here.
 */
#include "AutoBackups.h"

#include "data/records/Connection.h"
#include "data/upkeep/AutoBackup.h"

#include <QDir>
#include <QSettings>

namespace kepo::AutoBackups {

namespace {

// The QSettings key that atEnd writes and atStart reads and then removes, so each stored failure
// is told at most once.
const char kLastFailure[] = "backup/lastFailure";

QString folderOf(const QString &databasePath) {
    return autoBackupFolder(databasePath, loadAutoBackupSettings());
}

// Newlines in the error become spaces, so the message keeps its fixed shape: when and the error on
// the first line, the folder on the second, the advice on the third.
QString failureLine(const QString &when, const QString &folder, const QString &error) {
    return QStringLiteral("%1の自動バックアップをとれませんでした。%2\n%3\n"
                          "「事業所情報設定」でバックアップのフォルダーを確かめてください。")
        .arg(when, QString(error).replace(QLatin1Char('\n'), QLatin1Char(' ')),
             QDir::toNativeSeparators(folder));
}

} // namespace

QString note(const QString &databasePath, bool server) {
    if (server)
        return QStringLiteral(
            "(サーバーのデータベースは、サーバーの管理者がバックアップをとります)");
    if (!loadAutoBackupSettings().enabled)
        return QStringLiteral("(自動バックアップは切っています。「事業所情報設定」で設定できます)");
    return QStringLiteral(
               "自動バックアップ：%1\n(毎日の最初の起動時と、変更して終了するときにとり、"
               "7日分と4週分を残します)")
        .arg(QDir::toNativeSeparators(folderOf(databasePath)));
}

QString atStart(Connection &connection, const QDateTime &now) {
    QSettings settings;
    const QString lastFailure = settings.value(QLatin1String(kLastFailure)).toString();
    // The key is removed before the server check, so a stored failure is dropped even on a run
    // that opens a server.
    settings.remove(QLatin1String(kLastFailure)); // told once
    if (connection.isServer())
        return {};
    // A stored failure is returned at once, so on that start no copy is attempted.
    if (!lastFailure.isEmpty())
        return lastFailure;
    // No copy is taken when backups are switched off, or when the connection gives a reason it is
    // read-only.
    if (!loadAutoBackupSettings().enabled || !connection.readOnlyReason().isEmpty())
        return {};
    const QString folder = folderOf(connection.fileName());
    const AutoBackupResult r = takeAutoBackup(connection, folder, now, true);
    if (r.outcome == AutoBackupResult::Failed)
        return failureLine(QStringLiteral("今日"), folder, r.error);
    return {};
}

void atEnd(Connection &connection, const QDateTime &now) {
    // Copies are skipped when there is no file name, when nothing was changed in this run, when
    // the file is read-only, or when backups are off.
    if (connection.isServer() || connection.fileName().isEmpty() || connection.changesMade() == 0 ||
        !connection.readOnlyReason().isEmpty() || !loadAutoBackupSettings().enabled)
        return;
    const QString folder = folderOf(connection.fileName());
    const AutoBackupResult r = takeAutoBackup(connection, folder, now, false);
    // The failure is stamped with the end time, e.g. "2027/01/31 17:05の終了時", so the next start can
    // say which run it came from.
    if (r.outcome == AutoBackupResult::Failed)
        QSettings().setValue(QLatin1String(kLastFailure),
                             failureLine(now.toString(QStringLiteral("yyyy/MM/dd HH:mm")) +
                                             QStringLiteral("の終了時"),
                                         folder, r.error));
}

} // namespace kepo::AutoBackups
