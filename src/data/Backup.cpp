/*
 * Writes backup copies of the SQLite file and puts one back in its place, both through SQLite's
 * online backup API. copyPages is the shared step: it copies all pages at once and retries while
 * either side is locked, up to Connection::busyWait(). writeCopy uses it to make a checked copy
 * under a .part name and renames that file only on success. backupDatabase calls writeCopy for the
 * backup itself. restoreDatabase calls it to keep the current database before copyPages overwrites
 * that database from the chosen file. Both functions refuse a server connection.
 */
#include "Backup.h"

#include "Compaction.h"
#include "Connection.h"
#include "DatabaseCheck.h"
#include "DatabaseFile.h"
#include "SchemaMigration.h"
#include "ServerSettings.h"
#include "StoreErrors.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>
#include <QThread>

#include <sqlite3.h>

namespace kepo {

namespace {

// Joins the program's own description of the code, when describeFileFault gives one, with SQLite's
// text. That text is the handle's last message when there is a handle, and the code's generic text
// otherwise.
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
        // -1 asks for all remaining pages in one step; on BUSY or LOCKED the same step is tried
        // again after a short pause.
        rc = sqlite3_backup_step(backup, -1);
        if (rc != SQLITE_BUSY && rc != SQLITE_LOCKED)
            break;
        // Once the elapsed time reaches busyWait(), the last BUSY or LOCKED code is kept and
        // returned as the failure.
        if (clock.elapsed() >= Connection::busyWait())
            break;
        QCoreApplication *app = QCoreApplication::instance();
        // Events are processed only on the application's thread, and user input is held back so no
        // click can start other work while the copy waits.
        if (app && QThread::currentThread() == app->thread())
            QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents, 10);
        sqlite3_sleep(10);
    }
    const int finished = sqlite3_backup_finish(backup);
    // A completed copy returns what finishing reported; otherwise the step's own code is returned,
    // such as SQLITE_BUSY after the wait ran out.
    return rc == SQLITE_DONE ? finished : rc;
}

void removeWithJournal(const QString &path) {
    QFile::remove(path);
    QFile::remove(path + QStringLiteral("-journal"));
}

// Writes a checked copy of `from` to `path` (a name not in use) through a
// temporary file beside it.
bool writeCopy(sqlite3 *from, const QString &path, QString *error) {
    const QString part = path + QStringLiteral(".part");
    // A .part file left by an earlier interrupted attempt, and its journal, are removed first, so
    // the copy starts from an empty file.
    removeWithJournal(part);
    sqlite3 *to = nullptr;
    int rc = sqlite3_open_v2(QFile::encodeName(part).constData(), &to,
                             SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc == SQLITE_OK)
        rc = copyPages(to, from);
    QString detail;
    if (rc == SQLITE_OK) {
        // The new file is checked before it takes its final name; a failed check keeps its code
        // and detail for the message.
        const DbCheck check = quickCheck(to);
        rc = check.code;
        detail = check.detail;
    } else {
        // sqliteMessage takes a null handle and then uses the code's generic text.
        detail = sqliteMessage(to, rc);
    }
    sqlite3_close(to);
    // If the rename fails while rc is OK, detail is still empty, so the message below uses the
    // text about not being able to create a file of that name.
    if (rc == SQLITE_OK && QFile::rename(part, path))
        return true;
    removeWithJournal(part);
    *error =
        QStringLiteral("コピーを書けませんでした。\n%1\n%2")
            .arg(QDir::toNativeSeparators(path),
                 detail.isEmpty() ? QStringLiteral("同じ名前のファイルを作れません。") : detail);
    return false;
}

// `name` in `folder`, with "_2", "_3" … added when a file of that name exists.
QString freeName(const QString &folder, const QString &name) {
    const QFileInfo info(name);
    QString candidate = QDir(folder).filePath(name);
    // For example, when data.mdb exists in the folder, data_2.mdb is tried next, then data_3.mdb,
    // until a name is free.
    for (int n = 2; QFileInfo::exists(candidate); ++n)
        candidate = QDir(folder).filePath(
            QStringLiteral("%1_%2.%3").arg(info.completeBaseName()).arg(n).arg(info.suffix()));
    return candidate;
}

} // namespace

// For a database at /d/kepo.db the result is kepo_yyyyMMdd_HHmmss.db with the time filled in. The
// folder is dropped, and completeBaseName keeps every dot but the last.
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
    // Opened here so that a closed connection still has a handle to copy from.
    if (!connection.open()) {
        *error = connection.lastError();
        return false;
    }
    // A backup taken twice in the same second gets a _2 suffix rather than replacing the first.
    const QString path = freeName(folder, backupFileName(connection.fileName(), when));
    if (!writeCopy(connection.handle(), path, error))
        return false;
    *written = path;
    return true;
}

bool restoreDatabase(Connection &connection, const QString &source, const QDateTime &when,
                     QString *kept, QString *error) {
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
    // Comparing canonical paths also catches the same file reached through a link or a different
    // spelling of its path.
    if (QFileInfo(source).canonicalFilePath() == QFileInfo(database).canonicalFilePath())
        return refuse(QStringLiteral("選んだファイルは、いま使っているデータベースファイルそのもの"
                                     "です。\n%1")
                          .arg(QDir::toNativeSeparators(source)));
    const DbFileState state = checkDatabaseFile(source);
    if (state != DbFileState::Ok)
        return refuse(describeDbFileState(state, source));

    // The copy is read, never written: its pages, version, tables and columns.
    sqlite3 *from = nullptr;
    int rc = sqlite3_open_v2(QFile::encodeName(source).constData(), &from, SQLITE_OPEN_READONLY,
                             nullptr);
    // The guard closes the source on every return below, refusals included. sqlite3_close accepts
    // a null handle.
    auto closeSource = qScopeGuard([&] { sqlite3_close(from); });
    if (rc != SQLITE_OK)
        return refuse(QStringLiteral("選んだファイルを開けません。\n%1\n%2")
                          .arg(QDir::toNativeSeparators(source), sqliteMessage(from, rc)));
    DbCheck check = quickCheck(from);
    // The schema check runs only after the quick check passes; either failure is reported with its
    // detail.
    if (check.passed())
        check = schemaCheck(from);
    if (!check.passed())
        return refuse(QStringLiteral("選んだファイルは壊れているか、このプログラムのデータベースの"
                                     "形をしていません。\n%1\n(%2)")
                          .arg(QDir::toNativeSeparators(source), check.detail));
    // Only a newer schema is refused here; copies of this version or an older one pass.
    if (schemaVersion(from) > kSchemaVersion)
        return refuse(QStringLiteral("選んだファイルは、このプログラムより新しい版で作られた"
                                     "データベースです。\n%1")
                          .arg(QDir::toNativeSeparators(source)));

    // Checked before the database is taken, so a file that cannot be written is refused while
    // nothing is locked.
    const QString protection = describeWriteProtection(database);
    if (!protection.isEmpty())
        return refuse(protection);
    if (!connection.open())
        return refuse(connection.lastError());
    // The last line of takeDatabaseAlone's message is swapped for the untouched note. section(…,
    // 0, -2) keeps every line but the last, so "a\nb\nc" becomes "a\nb".
    if (!takeDatabaseAlone(connection, QStringLiteral("復元"), error)) {
        *error = error->section(QLatin1Char('\n'), 0, -2) + untouched;
        return false;
    }
    // From here on, every return, success or refusal, gives the database back to others and closes
    // the connection.
    auto shareAgain = qScopeGuard([&] {
        connection.shareAgain();
        connection.close();
    });

    const QFileInfo db(database);
    const QString keep = freeName(
        db.absolutePath(), QStringLiteral("%1_復元前_%2.%3")
                               .arg(db.completeBaseName(),
                                    when.toString(QStringLiteral("yyyyMMdd_HHmmss")), db.suffix()));
    QString copyError;
    // The current database is copied beside itself first; if that fails, nothing has been
    // overwritten yet.
    if (!writeCopy(connection.handle(), keep, &copyError))
        return refuse(QStringLiteral("今のデータベースを残しておくための") + copyError);
    // The source's pages overwrite the open database in place, so its path and the file itself
    // stay the same.
    rc = copyPages(connection.handle(), from);
    if (rc != SQLITE_OK)
        return refuse(sqliteMessage(connection.handle(), rc) +
                      QStringLiteral("\n今のデータベースのコピーを残しました。\n%1")
                          .arg(QDir::toNativeSeparators(keep)));
    *kept = keep;
    return true;
}

} // namespace kepo
