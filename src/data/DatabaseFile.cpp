/*
 * Creates, checks and compacts the SQLite database file directly through the SQLite C API, outside
 * any Qt connection. checkDatabaseFile reads the 100-byte SQLite header and compares the
 * application id stored in it with kApplicationId. createDatabaseFile and compactDatabaseFile both
 * build a complete file under another name and only then move it to the real name. Compaction uses
 * checkDatabaseFile to vet its copy before that move. Errors come back through an optional QString
 * pointer, and each failure path removes its temporary file.
 */
#include "DatabaseFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QTemporaryFile>

#include <sqlite3.h>

#include <filesystem>

namespace kepo {

namespace {

// A file whose header holds any other value reads as NotOurs in checkDatabaseFile.
constexpr quint32 kApplicationId = 1262833743; // 'KEPO', set by the schema

// Returns empty when the resource cannot be opened; createDatabaseFile treats an empty schema as a
// failure.
QString loadSchema() {
    QFile f(QStringLiteral(":/schema.sql"));
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(f.readAll());
}

// A name beside `path` that no other file has, for a file we create ourselves.
QString siblingTempName(const QString &path, const QString &suffix) {
    // The XXXXXX part is replaced with random characters, so db.mdb with suffix .new gives a name
    // like db.mdb.a1B2c3.new. The file exists only while probe does, so the caller gets a name,
    // not a file. An empty result means the folder refused to let the file be created.
    QTemporaryFile probe(path + QStringLiteral(".XXXXXX") + suffix);
    probe.setAutoRemove(true);
    if (!probe.open())
        return {};
    return probe.fileName(); // removed again when probe goes out of scope
}

// Runs one or more semicolon-separated statements. The message sqlite3_exec allocates is freed
// here, and when there is none the connection's last message is used instead. error may be null.
bool execAll(sqlite3 *db, const QByteArray &sql, QString *error) {
    char *msg = nullptr;
    if (sqlite3_exec(db, sql.constData(), nullptr, nullptr, &msg) != SQLITE_OK) {
        if (error)
            *error = QString::fromUtf8(msg ? msg : sqlite3_errmsg(db));
        sqlite3_free(msg);
        return false;
    }
    return true;
}

// Moves `from` over `to` in one step (replacing `to` when it exists).
bool renameOver(const QString &from, const QString &to, QString *error) {
    // Unlike QFile::rename, std::filesystem::rename replaces an existing target, which compaction
    // needs. The path is passed as a wide string so that non-ASCII folder names reach the file
    // system as they are.
    std::error_code ec;
    std::filesystem::rename(std::filesystem::path(from.toStdWString()),
                            std::filesystem::path(to.toStdWString()), ec);
    if (ec && error)
        *error = QString::fromStdString(ec.message());
    return !ec;
}

} // namespace

// The checks run in order: existence, opening, a header of at least 100 bytes beginning with the
// 16-byte SQLite magic, and then the application id.
DbFileState checkDatabaseFile(const QString &path) {
    QFileInfo info(path);
    if (!info.exists())
        return DbFileState::Missing;
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return DbFileState::Unreadable;
    const QByteArray header = f.read(100);
    if (header.size() < 100 || !header.startsWith(QByteArray("SQLite format 3\0", 16)))
        return DbFileState::NotSqlite;
    // Bytes 68 to 71 of the SQLite header hold the application id, most significant byte first;
    // for example, the bytes 00 00 01 02 give 258.
    const auto *p = reinterpret_cast<const uchar *>(header.constData()) + 68;
    const quint32 appId =
        (quint32(p[0]) << 24) | (quint32(p[1]) << 16) | (quint32(p[2]) << 8) | quint32(p[3]);
    return appId == kApplicationId ? DbFileState::Ok : DbFileState::NotOurs;
}

QString describeDbFileState(DbFileState state, const QString &path) {
    // Native separators make a Windows user see backslashes in the path. Ok, and any value the
    // switch does not name, give an empty string.
    const QString file = QDir::toNativeSeparators(path);
    switch (state) {
    case DbFileState::Ok:
        return {};
    case DbFileState::Missing:
        return QStringLiteral("データベースファイルが見つかりません。\n%1\n"
                              "プログラムを再起動すると新しいファイルが作成されます。")
            .arg(file);
    case DbFileState::Unreadable:
        return QStringLiteral("データベースファイルを読み込めません。\n%1\n"
                              "ファイルの読み取り権限を確認してください。")
            .arg(file);
    case DbFileState::NotSqlite:
    case DbFileState::NotOurs:
        return QStringLiteral("このファイルはこのプログラムのデータベースではありません。\n%1\n"
                              "ファイルは変更していません。別の場所へ移してからプログラムを"
                              "再起動すると、新しいデータベースが作成されます。")
            .arg(file);
    }
    return {};
}

bool createDatabaseFile(const QString &path, QString *error) {
    // This check gives a clear message up front. What actually keeps a file that appears later
    // from being overwritten is the no-replace rename further down.
    if (QFileInfo::exists(path)) {
        if (error)
            *error =
                QStringLiteral("ファイルが既に存在します: %1").arg(QDir::toNativeSeparators(path));
        return false;
    }
    const QString schema = loadSchema();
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
    // Each step runs only if every step before it succeeded, and the first failure's message stays
    // in error. The whole schema is applied inside one transaction, with a rollback journal and
    // full sync.
    bool ok = sqlite3_open_v2(temp.toUtf8().constData(), &db,
                              SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) == SQLITE_OK;
    // db can be non-null even when the open fails. It is closed below in every case, and
    // sqlite3_close accepts null.
    if (!ok && error)
        *error = QString::fromUtf8(db ? sqlite3_errmsg(db) : "sqlite3_open_v2");
    ok = ok && execAll(db, "PRAGMA journal_mode=DELETE; PRAGMA synchronous=FULL; BEGIN;", error);
    ok = ok && execAll(db, schema.toUtf8(), error);
    ok = ok && execAll(db, "COMMIT;", error);
    sqlite3_close(db);

    // QFile::rename refuses to replace an existing file: a database that
    // appeared meanwhile is never overwritten.
    if (ok && !QFile::rename(temp, path)) {
        ok = false;
        if (error)
            *error = QStringLiteral("データベースファイルを作成できません: %1")
                         .arg(QDir::toNativeSeparators(path));
    }
    // Any failure, a failed open included, removes the temporary file, which SQLite may already
    // have created.
    if (!ok)
        QFile::remove(temp);
    return ok;
}

// VACUUM INTO writes a compacted copy to path.compact while the original stays untouched. Only a
// copy that passes checkDatabaseFile replaces it.
bool compactDatabaseFile(const QString &path, QString *error) {
    const QString temp = path + QStringLiteral(".compact");
    QFile::remove(temp); // a leftover of an interrupted run

    sqlite3 *db = nullptr;
    bool ok = sqlite3_open_v2(path.toUtf8().constData(), &db, SQLITE_OPEN_READWRITE, nullptr) ==
              SQLITE_OK;
    if (!ok && error)
        *error = QString::fromUtf8(db ? sqlite3_errmsg(db) : "sqlite3_open_v2");
    if (ok) {
        sqlite3_stmt *stmt = nullptr;
        // The target name is bound as a parameter, so quotes in the path need no escaping.
        ok = sqlite3_prepare_v2(db, "VACUUM INTO ?1", -1, &stmt, nullptr) == SQLITE_OK;
        if (ok) {
            const QByteArray t = temp.toUtf8();
            // SQLITE_TRANSIENT makes SQLite copy the bytes, so it does not depend on t staying
            // alive.
            sqlite3_bind_text(stmt, 1, t.constData(), int(t.size()), SQLITE_TRANSIENT);
            ok = sqlite3_step(stmt) == SQLITE_DONE;
        }
        if (!ok && error)
            *error = QString::fromUtf8(sqlite3_errmsg(db));
        // sqlite3_finalize accepts the null statement left behind when prepare fails.
        sqlite3_finalize(stmt);
    }
    // The connection is closed before the rename, so no handle of this function is still open on
    // the file being replaced.
    sqlite3_close(db);

    // The copy must be a complete database of ours before it takes the name.
    if (ok && checkDatabaseFile(temp) != DbFileState::Ok) {
        ok = false;
        if (error)
            *error = QStringLiteral("最適化したファイルを確認できませんでした。");
    }
    // renameOver is used here, not QFile::rename, because path exists and must be replaced.
    ok = ok && renameOver(temp, path, error);
    if (!ok)
        QFile::remove(temp);
    return ok;
}

// Returns zero both for an empty file and when nothing exists at path.
qint64 fileSizeOf(const QString &path) {
    QFileInfo info(path);
    return info.exists() ? info.size() : 0;
}

// Hidden and system files are included. A file that cannot be removed is passed over, and the loop
// goes on to the next one.
void DeleteAllJpgFiles(const QString &folder) {
    QDir dir(folder);
    const QStringList names =
        dir.entryList({QStringLiteral("*.jpg")}, QDir::Files | QDir::Hidden | QDir::System);
    for (const QString &name : names)
        dir.remove(name);
}

} // namespace kepo
