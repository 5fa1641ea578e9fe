#pragma once

#include <QString>

class QWidget;

namespace kepo {

// The first step of "復元": the automatic backups of the database, newest
// first with their dates and sizes, to pick one from, or another file
// chosen in a file window. Empty when the user cancelled.
QString chooseBackupToRestore(QWidget *parent, const QString &databasePath);

} // namespace kepo
