#include "DataLocation.h"

#include "DatabaseFile.h"
#include "data/base/ProgramValues.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace kepo {

// Places the data folder under the machine-wide data folder and makes sure a database file exists
// there. Folders and the template database are created only when they are missing.
QString commonApplicationDataFolder() {
#ifdef Q_OS_WIN
    const QString programData = qEnvironmentVariable("ProgramData");
    if (!programData.isEmpty())
        return QDir::fromNativeSeparators(programData);
#endif
    const QStringList dirs = QStandardPaths::standardLocations(QStandardPaths::GenericDataLocation);
    return dirs.isEmpty() ? QDir::homePath() : dirs.first();
}

bool layOutDataFolder(QString *error) {
    QString base = QDir::cleanPath(commonApplicationDataFolder()); // no trailing separator
    // The three global paths are set before any check, so they hold even when this returns false.
    DataFolder = base + QStringLiteral("/kepo/vezadud");
    JpgFolder = DataFolder + QStringLiteral("/jpg");
    DbFileName = DataFolder + QStringLiteral("/tovesta.mdb");

    QDir().mkpath(JpgFolder); // creates kepo and vezadud on the way
    // The result of mkpath is not checked. An existing database ends the work early, and a missing
    // folder is reported only after that.
    if (QFileInfo::exists(DbFileName))
        return true;
    if (!QFileInfo(DataFolder).isDir()) {
        if (error)
            *error = QStringLiteral("データフォルダを作成できません。\n%1\n"
                                    "フォルダの書き込み権限を確認してください。")
                         .arg(QDir::toNativeSeparators(DataFolder));
        return false;
    }
    QString why;
    if (!createDatabaseFile(DbFileName, &why)) {
        if (error)
            *error = QStringLiteral("データベースファイルを作成できませんでした。\n%1\n%2")
                         .arg(QDir::toNativeSeparators(DbFileName), why);
        return false;
    }
    return true;
}

} // namespace kepo
