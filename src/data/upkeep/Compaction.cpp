#include "Compaction.h"

#include "data/file/DatabaseFile.h"
#include "data/file/InUseMarks.h"
#include "data/records/Connection.h"
#include "data/server/ServerSettings.h"
#include "data/store/StoreErrors.h"

#include <QDir>
#include <QSqlError>
#include <QSqlQuery>

namespace kepo {

namespace {

// Ends the takeDatabaseAlone and write-protection refusals, telling the user the file was not
// changed.
const QString kUntouched = QStringLiteral("データベースファイルは変更していません。");

} // namespace

bool takeDatabaseAlone(Connection &connection, const QString &action, QString *error) {
    if (connection.takeAlone())
        return true;
    // Shared again even after a failed take, so the refusal leaves the connection in shared use.
    connection.shareAgain();
    const QString path = connection.fileName();
    // Empty when no other copy can be described; the 使用中 line is then left out of the message.
    const QString where = describeCopies(otherCopies(path, thisCopyId()));
    if (error)
        *error = QStringLiteral("このデータベースファイルを、別の画面か別のパソコンで動いている"
                                "このプログラムが開いています。\n%1\n%2そちらのプログラムを終了"
                                "してから、もう一度「%3」を押してください。\n")
                     .arg(QDir::toNativeSeparators(path),
                          where.isEmpty() ? QString() : QStringLiteral("使用中：%1\n").arg(where),
                          action) +
                 kUntouched;
    return false;
}

bool compactDatabase(Connection &connection, QString *error) {
    auto refuse = [error](const QString &why) {
        if (error)
            *error = why;
        return false;
    };
    if (connection.isServer())
        return refuse(serverLooksAfterItsDatabase());
    const QString path = connection.fileName();
    // Whose file, before SQLite opens anything.
    const DbFileState state = checkDatabaseFile(path);
    if (state != DbFileState::Ok)
        return refuse(describeDbFileState(state, path));
    const QString protection = describeWriteProtection(path);
    if (!protection.isEmpty())
        return refuse(protection + QLatin1Char('\n') + kUntouched);
    // The same checks as at start-up: pages, version, tables and columns.
    if (!connection.open())
        return refuse(connection.lastError());
    // takeDatabaseAlone has already filled `error`, so its result is passed straight through.
    if (!takeDatabaseAlone(connection, QStringLiteral("最適化"), error))
        return false;
    QSqlQuery q(connection.database());
    const bool ok = q.exec(QStringLiteral("VACUUM"));
    // The error is read and the statement finished before shareAgain, so the query no longer uses
    // the database when sole use is given up.
    const QSqlError failure = q.lastError();
    q.finish();
    connection.shareAgain();
    if (!ok)
        return refuse(
            describeStoreError(failure) + QLatin1Char('\n') +
            QStringLiteral("最適化は途中で取り消され、データベースファイルは元のままです。"));
    return true;
}

} // namespace kepo
