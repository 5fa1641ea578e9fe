/*
 * Opens modal Qt file windows for CSV export and import, folder choice and database restore, all
 * through choose(). choose() builds the dialog and runs it; on acceptance it records the chosen
 * folder in the shared lastFolder(), so the next window starts there. The backup folder is kept
 * apart in QSettings, so it outlasts the session, while lastFolder lives only in memory.
 */
#include "FileChoice.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>

namespace kepo {

namespace {

// The folder chosen last, while it exists; else the documents folder where
// there is one, else the home folder: a file window never opens on a
// folder that is not there.
QString &lastFolder() {
    static QString folder;
    // Checked on every call, so a folder deleted or unmounted since it was chosen falls back
    // again.
    if (folder.isEmpty() || !QFileInfo(folder).isDir()) {
        const QString documents =
            QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
        folder = QFileInfo(documents).isDir() ? documents : QDir::homePath();
    }
    return folder;
}

QString choose(QWidget *parent, const QString &title, QFileDialog::FileMode mode,
               QFileDialog::AcceptMode accept, const QString &filter, const QString &start,
               const QString &suggestedName = {}) {
    QFileDialog dialog(parent, title, start, filter);
    dialog.setObjectName(QStringLiteral("FileChoice"));
    dialog.setFileMode(mode);
    dialog.setAcceptMode(accept);
    if (mode == QFileDialog::Directory)
        dialog.setOption(QFileDialog::ShowDirsOnly);
    // The dialog appends .csv to a save name typed without a suffix.
    if (accept == QFileDialog::AcceptSave)
        dialog.setDefaultSuffix(QStringLiteral("csv"));
    if (!suggestedName.isEmpty())
        dialog.selectFile(suggestedName);
    // Cancel, or an accepted dialog with no selection, yields an empty string and leaves
    // lastFolder as it was.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return QString();
    const QString chosen = dialog.selectedFiles().constFirst();
    // A folder choice is remembered as is; a file choice is remembered by its containing folder,
    // so C:/data/a.csv leaves C:/data.
    lastFolder() = mode == QFileDialog::Directory ? chosen : QFileInfo(chosen).absolutePath();
    return chosen;
}

const QString kCsvFilter = QStringLiteral("CSVファイル (*.csv);;すべてのファイル (*)");

} // namespace

QString chooseCsvFileToWrite(QWidget *parent, const QString &suggestedName) {
    return choose(parent, QStringLiteral("CSVファイルの保存先"), QFileDialog::AnyFile,
                  QFileDialog::AcceptSave, kCsvFilter, lastFolder(), suggestedName);
}

QString chooseCsvFileToRead(QWidget *parent) {
    return choose(parent, QStringLiteral("取り込むCSVファイル"), QFileDialog::ExistingFile,
                  QFileDialog::AcceptOpen, kCsvFilter, lastFolder());
}

QString chooseFolder(QWidget *parent, const QString &title) {
    return choose(parent, title, QFileDialog::Directory, QFileDialog::AcceptOpen, QString(),
                  lastFolder());
}

QString chooseDatabaseFile(QWidget *parent, const QString &startFolder, const QString &title) {
    // A non-empty startFolder overrides the remembered folder for this call only; the choice still
    // updates lastFolder.
    return choose(parent, title, QFileDialog::ExistingFile, QFileDialog::AcceptOpen,
                  QStringLiteral("データベースファイル (*.mdb);;すべてのファイル (*)"),
                  startFolder.isEmpty() ? lastFolder() : startFolder);
}

QString lastBackupFolder() {
    return QSettings().value(QStringLiteral("backup/lastFolder")).toString();
}

void rememberBackupFolder(const QString &folder) {
    QSettings().setValue(QStringLiteral("backup/lastFolder"), folder);
}

} // namespace kepo
