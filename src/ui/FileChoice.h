#pragma once

#include <QString>

class QWidget;

// The file and folder choices of the main menu's data buttons: one modal
// file window each, starting in the folder chosen last (the documents
// folder at first). An empty result means the user cancelled.
namespace kepo {

QString chooseCsvFileToWrite(QWidget *parent, const QString &suggestedName);
QString chooseCsvFileToRead(QWidget *parent);
QString chooseFolder(QWidget *parent, const QString &title);
QString chooseDatabaseFile(QWidget *parent, const QString &startFolder,
                           const QString &title = QStringLiteral("復元するバックアップファイル"));

// The folder the last backup was written to, kept per user: half-written
// copies an interrupted backup left there are removed at the next start.
QString lastBackupFolder();
void rememberBackupFolder(const QString &folder);

} // namespace kepo
