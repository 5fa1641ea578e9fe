/*
 * Inspects, creates and tidies the database file on disk. checkDatabaseFile reads only the
 * 100-byte SQLite header to sort a path into a DbFileState, and the two describe functions turn
 * that state into start-up or chosen-file messages. createDatabaseFile builds the template schema
 * in a uniquely named temporary file beside the target and renames it into place. removeLeftovers
 * later deletes such temporaries and half-written copies by their exact name patterns.
 */
#include "DatabaseFile.h"

#include "data/store/DatabaseCheck.h"
#include "data/store/StoreIdentity.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryFile>

#include <sqlite3.h>

#ifdef Q_OS_UNIX
#include <sys/stat.h>
#endif

namespace kepo {

namespace {

// A name beside `path` that no other file has, for a file we create ourselves.
QString siblingTempName(const QString &path, const QString &suffix) {
    // QTemporaryFile replaces XXXXXX with unique characters and creates the file, so the name is
    // known to be unused. The file is deleted again when probe is destroyed, so the caller gets a
    // name with no file behind it. The result is empty when the folder cannot be written. The
    // .XXXXXX.new shape is the one removeLeftovers matches.
    QTemporaryFile probe(path + QStringLiteral(".XXXXXX") + suffix);
    probe.setAutoRemove(true);
    if (!probe.open())
        return {};
    return probe.fileName(); // removed again when probe goes out of scope
}

} // namespace

DbFileState checkDatabaseFile(const QString &path) {
    QFileInfo info(path);
    if (!info.exists())
        return DbFileState::Missing;
    if (info.isDir())
        return DbFileState::Folder;
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return DbFileState::Unreadable;
    const QByteArray header = f.read(100);
    // A file shorter than the 100-byte header, or without the 16-byte magic text including its
    // trailing zero, is not a SQLite database.
    if (header.size() < 100 || !header.startsWith(QByteArray("SQLite format 3\0", 16)))
        return DbFileState::NotSqlite;
    // Bytes 68 to 71 of the SQLite header hold the application ID as a big-endian 32-bit number,
    // assembled here byte by byte.
    const auto *p = reinterpret_cast<const uchar *>(header.constData()) + 68;
    const quint32 appId =
        (quint32(p[0]) << 24) | (quint32(p[1]) << 16) | (quint32(p[2]) << 8) | quint32(p[3]);
    return appId == kApplicationId ? DbFileState::Ok : DbFileState::NotOurs;
}

QString describeDbFileState(DbFileState state, const QString &path) {
    const QString file = QDir::toNativeSeparators(path);
    switch (state) {
    case DbFileState::Ok:
        return {};
    case DbFileState::Missing:
        return QStringLiteral("データベースファイルが見つかりません。\n%1\n"
                              "バックアップのコピーがあれば、この名前でこの場所へ置いてから"
                              "プログラムを起動してください。")
            .arg(file);
    case DbFileState::Folder:
        return QStringLiteral("データベースファイルの場所に、同じ名前のフォルダがあります。\n%1\n"
                              "フォルダは変更していません。このフォルダを別の場所へ移してから"
                              "プログラムを起動すると、新しいデータベースが作成されます。")
            .arg(file);
    case DbFileState::Unreadable:
        return QStringLiteral("データベースファイルを読み込めません。\n%1\n"
                              "ファイルの読み取り権限を確認してください。")
            .arg(file);
    case DbFileState::NotSqlite:
    // Both states give the same message, so the user is not told which one applies.
    case DbFileState::NotOurs:
        return QStringLiteral("このファイルはこのプログラムのデータベースではありません。\n%1\n"
                              "ファイルは変更していません。別の場所へ移してからプログラムを"
                              "再起動すると、新しいデータベースが作成されます。")
            .arg(file);
    }
    return {};
}

QString describeChosenFileState(DbFileState state, const QString &path) {
    const QString file = QDir::toNativeSeparators(path);
    switch (state) {
    case DbFileState::Ok:
        return {};
    case DbFileState::Missing:
        return QStringLiteral("選んだファイルが見つかりません。\n%1").arg(file);
    case DbFileState::Folder:
        return QStringLiteral("選んだ場所はフォルダーです。ファイルを選んでください。\n%1").arg(file);
    case DbFileState::Unreadable:
        return QStringLiteral("選んだファイルを読み込めません。ファイルの読み取りの権限を"
                              "確かめてください。\n%1")
            .arg(file);
    case DbFileState::NotSqlite:
    case DbFileState::NotOurs:
        return QStringLiteral("選んだファイルは、このプログラムのデータベースではありません。\n%1")
            .arg(file);
    }
    return {};
}

QString freeName(const QString &folder, const QString &name) {
    const QFileInfo info(name);
    QString candidate = QDir(folder).filePath(name);
    // The counter starts at 2 and the suffix is kept: with tovesta.mdb and tovesta_2.mdb present,
    // the result is tovesta_3.mdb.
    for (int n = 2; QFileInfo::exists(candidate); ++n)
        candidate = QDir(folder).filePath(
            QStringLiteral("%1_%2.%3").arg(info.completeBaseName()).arg(n).arg(info.suffix()));
    return candidate;
}

bool sameFile(const QString &a, const QString &b) {
#ifdef Q_OS_UNIX
    // On Unix the device and inode decide, which also catches hard links. If either stat fails,
    // the canonical paths are compared instead, and a first path that cannot be resolved never
    // matches.
    struct stat sa, sb;
    if (::stat(QFile::encodeName(a).constData(), &sa) == 0 &&
        ::stat(QFile::encodeName(b).constData(), &sb) == 0)
        return sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
#endif
    const QString ca = QFileInfo(a).canonicalFilePath();
    return !ca.isEmpty() && ca == QFileInfo(b).canonicalFilePath();
}

bool createDatabaseFile(const QString &path, QString *error) {
    if (QFileInfo::exists(path)) {
        if (error)
            *error =
                QStringLiteral("ファイルが既に存在します: %1").arg(QDir::toNativeSeparators(path));
        return false;
    }
    const QString schema = templateSchemaSql();
    if (schema.isEmpty()) {
        if (error)
            *error = QStringLiteral("データベースの雛形を読み込めません。");
        return false;
    }
    const QString temp = siblingTempName(path, QStringLiteral(".new"));
    if (temp.isEmpty()) {
        if (error)
            *error = QStringLiteral("フォルダにファイルを作成できません: %1\n"
                                    "フォルダの書き込み権限を確認してください。")
                         .arg(QDir::toNativeSeparators(QFileInfo(path).absolutePath()));
        return false;
    }

    sqlite3 *db = nullptr;
    bool ok = sqlite3_open_v2(temp.toUtf8().constData(), &db,
                              SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) == SQLITE_OK;
    if (!ok && error)
        *error = QString::fromUtf8(db ? sqlite3_errmsg(db) : "sqlite3_open_v2");
    // Each step runs only if the ones before it succeeded, and the first failure leaves its
    // message in error. A delete-mode journal and full sync are set, and the whole schema is
    // written in one transaction before the rename.
    ok = ok && execScript(db, "PRAGMA journal_mode=DELETE; PRAGMA synchronous=FULL; BEGIN;", error);
    ok = ok && execScript(db, schema.toUtf8(), error);
    ok = ok && execScript(db, "COMMIT;", error);
    // The connection is closed before the rename on every path; sqlite3_close accepts a null
    // handle.
    sqlite3_close(db);

    // QFile::rename refuses to replace an existing file: a database that
    // appeared meanwhile is never overwritten.
    if (ok && !QFile::rename(temp, path)) {
        ok = false;
        if (error)
            *error = QStringLiteral("データベースファイルを作成できません: %1")
                         .arg(QDir::toNativeSeparators(path));
    }
    if (!ok)
        QFile::remove(temp);
    return ok;
}

qint64 fileSizeOf(const QString &path) {
    QFileInfo info(path);
    // Folders and missing paths both give -1, so 0 means an empty file.
    return info.isFile() ? info.size() : -1;
}

namespace {

bool writable(const QFileInfo &info) {
    return info.isWritable() &&
           (info.permissions() & (QFile::WriteOwner | QFile::WriteGroup | QFile::WriteOther));
}

} // namespace

QString describeWriteProtection(const QString &path) {
    const QFileInfo file(QFileInfo(path).canonicalFilePath());
    const QFileInfo folder(file.absolutePath());
    QString which;
    // The folder is tested only when the file itself is writable, so the message names a single
    // cause.
    if (!writable(file))
        which = QStringLiteral("データベースファイル\n%1\nが読み取り専用です。")
                    .arg(QDir::toNativeSeparators(file.absoluteFilePath()));
    else if (!writable(folder))
        which = QStringLiteral("データベースファイルのあるフォルダ\n%1\nに書き込めません"
                               "（変更を書き込むときの一時ファイルをここに作ります）。")
                    .arg(QDir::toNativeSeparators(folder.absoluteFilePath()));
    else
        return {};
    return which + QStringLiteral("\n表示と印刷はできますが、変更は保存できません。変更するには、"
                                  "このプログラムを終了し、書き込みの権限を与えてから起動して"
                                  "ください。");
}

namespace {

// The half-written copies the program makes beside `db` ("…part" and its
// journal): a backup's in a backup folder; a kept copy's, a restore's
// working copy's and a cleaned copy's beside the database.
QStringList partialCopies(const QDir &dir, const QFileInfo &db, bool besideDatabase) {
    // Base and suffix are escaped so their dots match literally. For tovesta.mdb the pattern
    // accepts tovesta_, then optionally 復元前_, 復元中_ or 整理済み_ (beside the database only), then eight
    // digits, _, six digits, an optional _n, and finally .mdb.part with an optional -journal.
    const QString base = QRegularExpression::escape(db.completeBaseName());
    const QString suffix = QRegularExpression::escape(db.suffix());
    const QRegularExpression ours(
        QStringLiteral("^%1_%2\\d{8}_\\d{6}(_\\d+)?\\.%3\\.part(-journal)?$")
            .arg(base, besideDatabase ? QStringLiteral("(復元前_|復元中_|整理済み_)?") : QString(),
                 suffix));
    QStringList found;
    // The wildcard listing narrows the folder first, and only names that pass the full pattern are
    // kept. A finished copy, which has no .part, is never listed.
    for (const QString &name :
         dir.entryList({QStringLiteral("*.part"), QStringLiteral("*.part-journal")},
                       QDir::Files | QDir::Hidden | QDir::System))
        if (ours.match(name).hasMatch())
            found << name;
    return found;
}

} // namespace

QStringList removeLeftovers(const QString &path, const QStringList &backupFolders) {
    const QFileInfo db(path);
    QDir dir = db.absoluteDir();
    const QString name = db.fileName();
    // tovesta.mdb.compact and its journal; tovesta.mdb.XXXXXX.new and its journal.
    const QStringList patterns = {
        name + QStringLiteral(".compact"), name + QStringLiteral(".compact-journal"),
        name + QStringLiteral(".??????.new"), name + QStringLiteral(".??????.new-journal")};
    QStringList removed;
    // The fixed patterns and the half-written copies are removed together. A name that cannot be
    // removed is left out of the returned list.
    for (const QString &leftover :
         dir.entryList(patterns, QDir::Files | QDir::Hidden | QDir::System) +
             partialCopies(dir, db, true))
        if (dir.remove(leftover))
            removed << QDir::toNativeSeparators(dir.filePath(leftover));
    for (const QString &folder : backupFolders) {
        QDir backups(folder);
        // The database's own folder was already searched with the wider pattern, so it is skipped
        // here, as are empty or missing folders.
        if (folder.isEmpty() || !backups.exists() || backups == dir)
            continue;
        for (const QString &leftover : partialCopies(backups, db, false))
            if (backups.remove(leftover))
                removed << QDir::toNativeSeparators(backups.filePath(leftover));
    }
    return removed;
}

void DeleteAllJpgFiles(const QString &folder) {
    QDir dir(folder);
    // Only regular files matching *.jpg are listed, hidden ones included. Failed removals are
    // ignored.
    const QStringList names =
        dir.entryList({QStringLiteral("*.jpg")}, QDir::Files | QDir::Hidden | QDir::System);
    for (const QString &name : names)
        dir.remove(name);
}

} // namespace kepo
