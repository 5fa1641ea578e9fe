#include "Backup.h"

#include "Compaction.h"
#include "data/file/ChosenDatabase.h"
#include "data/file/DatabaseFile.h"
#include "data/file/SchemaObjects.h"
#include "data/file/SqliteOpen.h"
#include "data/records/Connection.h"
#include "data/server/ServerSettings.h"
#include "data/store/DatabaseCheck.h"
#include "data/store/SchemaMigration.h"
#include "data/store/StoreErrors.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>
#include <QTemporaryFile>
#include <QThread>

#include <sqlite3.h>

namespace kepo {

namespace {

QString sqliteMessage(sqlite3 *db, int code) {
    const QString fault = describeFileFault(code, QString());
    const QString text =
        db ? QString::fromUtf8(sqlite3_errmsg(db)) : QString::fromUtf8(sqlite3_errstr(code));
    return fault.isEmpty() ? text : fault + QStringLiteral("\n(") + text + QLatin1Char(')');
}

// Copies every page of `from` into `to`, in one step under SQLite's locks.
// A lock another program holds on either is waited for as long as a
// statement of the program waits, the window painting meanwhile.
int copyPages(sqlite3 *to, sqlite3 *from) {
    sqlite3_backup *backup = sqlite3_backup_init(to, "main", from, "main");
    if (!backup)
        return sqlite3_extended_errcode(to);
    QElapsedTimer clock;
    clock.start();
    int rc;
    for (;;) {
        rc = sqlite3_backup_step(backup, -1);
        if (rc != SQLITE_BUSY && rc != SQLITE_LOCKED)
            break;
        if (clock.elapsed() >= Connection::busyWait())
            break;
        QCoreApplication *app = QCoreApplication::instance();
        if (app && QThread::currentThread() == app->thread())
            QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents, 10);
        sqlite3_sleep(10);
    }
    const int finished = sqlite3_backup_finish(backup);
    return rc == SQLITE_DONE ? finished : rc;
}

void removeWithJournal(const QString &path) {
    QFile::remove(path);
    QFile::remove(path + QStringLiteral("-journal"));
}

// Writes a copy of `from` to `path` (a name not in use) through a temporary
// file beside it, renamed only once the copy on the disk passes SQLite's
// quick check.
bool writeCopy(sqlite3 *from, const QString &path, QString *error) {
    const QString part = path + QStringLiteral(".part");
    removeWithJournal(part);
    sqlite3 *to = nullptr;
    int rc = openSqlite(part, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, &to);
    if (rc == SQLITE_OK)
        rc = copyPages(to, from);
    QString detail;
    if (rc != SQLITE_OK)
        detail = sqliteMessage(to, rc);
    sqlite3_close(to);
    if (rc == SQLITE_OK) {
        // Checked as it lies on the disk, by a connection of its own (the
        // writer's would read its own cache).
        sqlite3 *written = nullptr;
        rc = openSqlite(part, SQLITE_OPEN_READONLY, &written);
        const DbCheck check =
            rc == SQLITE_OK ? quickCheck(written) : DbCheck{rc, sqliteMessage(nullptr, rc)};
        rc = check.code;
        detail = check.detail;
        if ((rc & 0xff) == SQLITE_NOTADB)
            rc = SQLITE_CORRUPT;
        sqlite3_close(written);
    }
    if (rc == SQLITE_OK && QFile::rename(part, path))
        return true;
    removeWithJournal(part);
    QString why = detail.isEmpty() ? QStringLiteral("同じ名前のファイルを作れません。") : detail;
    if ((rc & 0xff) == SQLITE_FULL)
        why = QStringLiteral("コピー先のディスクの空きが足りません。不要なファイルを削除するか、"
                             "別の場所を選んでください。");
    else if ((rc & 0xff) == SQLITE_CORRUPT)
        why = QStringLiteral("書いたコピーを読み直すと、元と同じになっていませんでした（ディスクの"
                             "不調のおそれがあります）。このコピーは残していません。\n(%1)")
                  .arg(detail);
    *error = QStringLiteral("コピーを書けませんでした。\n%1\n%2")
                 .arg(QDir::toNativeSeparators(path), why);
    return false;
}

// Whether a file can be made in `folder`: tried, since permissions alone do
// not tell (a read-only mount, an administrator's rights).
bool folderTakesFiles(const QString &folder) {
    QTemporaryFile probe(QDir(folder).filePath(QStringLiteral(".kepo-probe-XXXXXX")));
    return probe.open();
}

} // namespace

QString backupFileName(const QString &databasePath, const QDateTime &when) {
    const QFileInfo info(databasePath);
    return QStringLiteral("%1_%2.%3")
        .arg(info.completeBaseName(), when.toString(QStringLiteral("yyyyMMdd_HHmmss")),
             info.suffix());
}

bool backupDatabase(Connection &connection, const QString &folder, const QDateTime &when,
                    QString *written, QString *error) {
    if (connection.isServer()) {
        *error = serverLooksAfterItsDatabase();
        return false;
    }
    if (!QFileInfo(folder).isDir()) {
        *error =
            QStringLiteral("フォルダーがありません。\n%1").arg(QDir::toNativeSeparators(folder));
        return false;
    }
    if (!folderTakesFiles(folder)) {
        *error = QStringLiteral("このフォルダーには書き込めません（読み取り専用か、書き込みの権限が"
                                "ありません）。\n%1\n書き込めるフォルダーを選んでください。")
                     .arg(QDir::toNativeSeparators(folder));
        return false;
    }
    if (!connection.open()) {
        *error = connection.lastError();
        return false;
    }
    const QString path = freeName(folder, backupFileName(connection.fileName(), when));
    if (!writeCopy(connection.handle(), path, error))
        return false;
    *written = path;
    return true;
}

namespace {

// Brings the working copy of a restore (never the user's file) up to this
// version as opening does. False with what the user is told.
bool bringUp(const QString &path, const QString &source, QString *error) {
    sqlite3 *db = nullptr;
    if (openSqlite(path, SQLITE_OPEN_READWRITE, &db) != SQLITE_OK) {
        *error = QStringLiteral("選んだファイルの写しを開けません。");
        return false;
    }
    auto close = qScopeGuard([&] { sqlite3_close(db); });
    const MigrationResult migration = migrateSchema(db);
    const QString where = QDir::toNativeSeparators(source);
    if (migration.outcome == MigrationResult::RowsRefused) {
        *error = QStringLiteral("選んだファイルは前の版のプログラムのデータベースで、今の形にする"
                                "には次の行を直す必要があります（別のソフトで書き込まれた値"
                                "です）。\n%1\n%2")
                     .arg(where, migration.message);
        return false;
    }
    if (migration.outcome == MigrationResult::Failed) {
        *error = sqliteMessage(db, migration.code);
        return false;
    }
    const DbCheck check = schemaCheck(db);
    if (!check.passed()) {
        *error = QStringLiteral("選んだファイルは、このプログラムのデータベースの形をしていません。"
                                "\n%1\n(%2)")
                     .arg(where, check.detail);
        return false;
    }
    return true;
}

// After a failed write into the database: the file is made whole on its
// own (SQLite rolls an interrupted write back from its journal when the
// file is next opened) before anyone is told it is as it was. False when
// even that failed.
bool rollBackOnDisk(Connection &connection) {
    connection.close();
    sqlite3 *db = nullptr;
    if (openSqlite(connection.fileName(), SQLITE_OPEN_READWRITE, &db) != SQLITE_OK)
        return false;
    sqlite3_busy_timeout(db, Connection::busyWait());
    const bool whole = quickCheck(db).passed();
    sqlite3_close(db);
    return whole && !QFileInfo::exists(connection.fileName() + QStringLiteral("-journal"));
}

} // namespace

bool restoreDatabase(Connection &connection, const QString &source, const QDateTime &when,
                     QString *kept, QString *error, QStringList *foreign) {
    const QString untouched =
        QStringLiteral("\n復元していません。データベースファイルは元のままです。");
    auto refuse = [&](const QString &why) {
        *error = why + untouched;
        return false;
    };
    if (connection.isServer()) {
        *error = serverLooksAfterItsDatabase();
        return false;
    }
    const QString database = connection.fileName();
    const QString chosen = QDir::toNativeSeparators(source);
    if (sameFile(source, database))
        return refuse(QStringLiteral("選んだファイルは、いま使っているデータベースファイルそのもの"
                                     "です（別の名前やリンクで同じファイルを指しています）。\n%1")
                          .arg(chosen));
    const DbFileState state = checkDatabaseFile(source);
    if (state != DbFileState::Ok)
        return refuse(describeChosenFileState(state, source));

    // The copy is read, never written: its pages, version and objects.
    ChosenDatabase from;
    QString refusal;
    if (!from.open(source, &refusal)) {
        if (foreign)
            *foreign = from.foreign();
        return refuse(refusal);
    }
    const int version = from.version();

    const QString protection = describeWriteProtection(database);
    if (!protection.isEmpty())
        return refuse(protection);
    if (!connection.open())
        return refuse(connection.lastError());
    if (!takeDatabaseAlone(connection, QStringLiteral("復元"), error)) {
        *error = error->section(QLatin1Char('\n'), 0, -2) + untouched;
        return false;
    }
    auto shareAgain = qScopeGuard([&] {
        connection.shareAgain();
        connection.close();
    });

    // A working copy beside the database, brought up to this version as
    // opening would: the user's file stays as it is, and a copy that cannot
    // be brought up changes nothing.
    const QFileInfo db(database);
    const QString stamp = when.toString(QStringLiteral("yyyyMMdd_HHmmss"));
    const QString working = freeName(
        db.absolutePath(),
        QStringLiteral("%1_復元中_%2.%3").arg(db.completeBaseName(), stamp, db.suffix()));
    auto removeWorking = qScopeGuard([&] { removeWithJournal(working); });
    QString copyError;
    if (!writeCopy(from.handle(), working, &copyError))
        return refuse(QStringLiteral("選んだファイルを写すための") + copyError);
    from.close();
    if (version < kSchemaVersion && !bringUp(working, source, &copyError))
        return refuse(copyError);

    const QString keep = freeName(db.absolutePath(), QStringLiteral("%1_復元前_%2.%3")
                                                         .arg(db.completeBaseName(), stamp,
                                                              db.suffix()));
    if (!writeCopy(connection.handle(), keep, &copyError))
        return refuse(QStringLiteral("今のデータベースを残しておくための") + copyError);
    sqlite3 *brought = nullptr;
    int rc = openSqlite(working, SQLITE_OPEN_READONLY, &brought);
    if (rc == SQLITE_OK)
        rc = copyPages(connection.handle(), brought);
    const QString failure = sqliteMessage(rc == SQLITE_OK ? nullptr : connection.handle(), rc);
    sqlite3_close(brought);
    if (rc != SQLITE_OK) {
        const QString keptNote = QStringLiteral("\n今のデータベースのコピーを残しました。\n%1")
                                     .arg(QDir::toNativeSeparators(keep));
        if (!rollBackOnDisk(connection)) {
            *error = failure +
                     QStringLiteral("\n復元できず、データベースファイルを元に戻すこともできません"
                                    "でした。プログラムを終了し、ディスクの空きや接続を確かめて"
                                    "から起動し直してください。") +
                     keptNote;
            return false;
        }
        return refuse(failure + keptNote);
    }
    *kept = keep;
    return true;
}

} // namespace kepo
