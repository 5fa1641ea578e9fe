/*
 * Carries out the main menu's backup and restore. Each one asks the user, runs backupDatabase or
 * restoreDatabase from the data layer while a busy indicator shows, and reports the result in a
 * message box. When a restore is refused because the file holds objects the program does not know,
 * restoreBackup offers a cleaned copy through offerCleanedCopy and tries once more with that copy.
 */
#include "BackupActions.h"
#include "PersonalData.h"
#include "data/base/Clock.h"

#include "CleanedCopyOffer.h"
#include "RestoreChoice.h"
#include "ui/FileChoice.h"

#include "data/base/DataHooks.h"
#include "data/file/DatabaseFile.h"
#include "data/records/Connection.h"
#include "data/upkeep/Backup.h"
#include "ui/MessageBox.h"

#include <QDateTime>
#include <QDir>

namespace kepo {

void takeBackup(QWidget *parent, Connection &connection) {
    const QString folder = chooseFolder(parent, QStringLiteral("バックアップを保存するフォルダー"));
    if (folder.isEmpty())
        return;
    rememberBackupFolder(folder); // before writing: a copy cut short there is found next time
    QString written, error;
    bool ok;
    {
        // The busy scope sits in its own block, so the busy state ends before any message box
        // opens.
        BusyScope busy;
        ok = backupDatabase(connection, folder, currentDateTime(), &written, &error);
    }
    // The success message gives the written path, its size in bytes and the personal-data note.
    if (ok)
        MessageBox::information(parent,
                                QStringLiteral("バックアップをとりました。\n%1\n（%2バイト）\n%3")
                                    .arg(QDir::toNativeSeparators(written))
                                    .arg(fileSizeOf(written))
                                    .arg(personalDataNote()));
    else
        MessageBox::critical(parent, QStringLiteral("バックアップをとれませんでした。\n") + error);
}

bool restoreBackup(QWidget *parent, Connection &connection) {
    const QString source = chooseBackupToRestore(parent, connection.fileName());
    if (source.isEmpty())
        return false;
    // Only Ok goes on. Cancel, or closing the box, leaves the database untouched.
    if (MessageBox::riskyQuestion(
            parent,
            QStringLiteral("今のデータベースを、次のバックアップの内容に置き換えます。\n%1\n"
                           "今のデータベースは、同じフォルダーに「復元前」と日時の付いた名前で"
                           "残します。\nよろしいですか？")
                .arg(QDir::toNativeSeparators(source)),
            QMessageBox::Ok | QMessageBox::Cancel) != QMessageBox::Ok)
        return false;
    QString kept, error;
    QStringList foreign;
    bool ok;
    {
        BusyScope busy;
        // The foreign list is asked for only on this first attempt. A failure that leaves it empty
        // is reported by the plain error below, with no offer of a copy.
        ok = restoreDatabase(connection, source, currentDateTime(), &kept, &error,
                             &foreign);
    }
    QString restored = source;
    if (!ok && !foreign.isEmpty()) {
        // The refusal is shown before the offer. If the user then declines or no copy is made, the
        // function returns false with no second error.
        MessageBox::critical(parent, QStringLiteral("復元できませんでした。\n") + error);
        // A copy of the backup with only the program's tables may be restored instead.
        restored = offerCleanedCopy(parent, source, foreign,
                                    QStringLiteral("このコピーから復元しますか？"));
        if (restored.isEmpty())
            return false;
        BusyScope busy;
        // The retry passes no foreign list, so a second refusal is simply reported as a failure
        // below.
        ok = restoreDatabase(connection, restored, currentDateTime(), &kept, &error);
    }
    if (!ok) {
        MessageBox::critical(parent, QStringLiteral("復元できませんでした。\n") + error);
        return false;
    }
    // `restored` may be the cleaned copy's path, so the message names the file that was actually
    // used.
    MessageBox::information(
        parent, QStringLiteral("次のバックアップの内容で始め直しました。\n%1\n"
                               "復元する前のデータベースは、次の名前で残しています。"
                               "\n%2")
                    .arg(QDir::toNativeSeparators(restored), QDir::toNativeSeparators(kept)));
    // True tells the caller that the connection is closed and it must start again on the database.
    return true;
}

} // namespace kepo
