#include "SchemaObjects.h"

#include "DatabaseFile.h"
#include "SqliteOpen.h"
#include "data/store/DatabaseCheck.h"
#include "data/store/SchemaMigration.h"
#include "data/store/StoreErrors.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QMutex>
#include <QScopeGuard>

#include <sqlite3.h>

namespace kepo {

namespace {

struct Object {
    QString type; // table, index, trigger, view
    QString name;
    QString table;
    QStringList columns; // a table's columns; an index's key columns, in order
    QStringList generated; // a table's columns computed from others
    bool unique = false; // an index
    bool partial = false;
};

using Objects = QHash<QString, Object>; // by name, folded to lower case

QString text(sqlite3_stmt *stmt, int col) {
    return QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(stmt, col)));
}

// Rows of a query with one bound text, each as its columns' texts.
bool rows(sqlite3 *db, const char *sql, const QString &arg, QList<QStringList> *out) {
    sqlite3_stmt *stmt = nullptr;
    int rc = sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr);
    if (rc == SQLITE_OK) {
        const QByteArray a = arg.toUtf8();
        if (!arg.isNull())
            sqlite3_bind_text(stmt, 1, a.constData(), int(a.size()), SQLITE_TRANSIENT);
        const int n = sqlite3_column_count(stmt);
        while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
            QStringList row;
            for (int i = 0; i < n; ++i)
                row << text(stmt, i);
            out->append(row);
        }
    }
    sqlite3_finalize(stmt);
    return rc == SQLITE_DONE;
}

// The schema's objects as SQLite reports them (never their SQL text), the
// internal ones (sqlite_sequence, sqlite_autoindex_…) left out.
bool readObjects(sqlite3 *db, Objects *objects) {
    QList<QStringList> master;
    if (!rows(db,
              "SELECT type, name, tbl_name FROM main.sqlite_master "
              "WHERE name NOT LIKE 'sqlite\\_%' ESCAPE '\\'",
              QString(), &master))
        return false;
    for (const QStringList &m : std::as_const(master)) {
        Object o{m.value(0), m.value(1), m.value(2), {}, {}, false, false};
        if (o.type == QLatin1String("table")) {
            // hidden: 0 a column, 1 of a virtual table, 2 and 3 generated.
            QList<QStringList> cols;
            if (!rows(db, "SELECT name, hidden FROM pragma_table_xinfo(?1)", o.name, &cols))
                return false;
            for (const QStringList &c : std::as_const(cols)) {
                o.columns << c.value(0).toLower();
                if (c.value(1) != QLatin1String("0"))
                    o.generated << c.value(0);
            }
        } else if (o.type == QLatin1String("index")) {
            QList<QStringList> list, keys;
            if (!rows(db, "SELECT name, \"unique\", partial FROM pragma_index_list(?1)", o.table,
                      &list) ||
                !rows(db, "SELECT coalesce(name, '(expression)') FROM pragma_index_xinfo(?1) "
                          "WHERE key = 1 ORDER BY seqno",
                      o.name, &keys))
                return false;
            for (const QStringList &l : std::as_const(list))
                if (l.value(0).compare(o.name, Qt::CaseInsensitive) == 0) {
                    o.unique = l.value(1) == QLatin1String("1");
                    o.partial = l.value(2) == QLatin1String("1");
                }
            for (const QStringList &k : std::as_const(keys))
                o.columns << k.value(0).toLower();
        }
        objects->insert(o.name.toLower(), o);
    }
    return true;
}

// The objects of the template of each version, read once from a database
// built in memory from it.
const Objects *templateObjects(int version) {
    static QMutex mutex;
    static QHash<int, Objects> cache;
    const QMutexLocker lock(&mutex);
    auto it = cache.find(version);
    if (it != cache.end())
        return &it.value();
    const QString sql = templateSqlOfVersion(version);
    if (sql.isEmpty())
        return nullptr;
    sqlite3 *mem = nullptr;
    Objects objects;
    const bool ok = sqlite3_open(":memory:", &mem) == SQLITE_OK &&
                    execScript(mem, sql.toUtf8(), nullptr) && readObjects(mem, &objects);
    sqlite3_close(mem);
    if (!ok)
        return nullptr;
    return &cache.insert(version, objects).value();
}

QString kindName(const QString &type) {
    if (type == QLatin1String("table"))
        return QStringLiteral("表");
    if (type == QLatin1String("index"))
        return QStringLiteral("索引");
    if (type == QLatin1String("trigger"))
        return QStringLiteral("トリガー");
    if (type == QLatin1String("view"))
        return QStringLiteral("ビュー");
    return type;
}

QString describe(const Object &o) {
    if (o.type == QLatin1String("trigger") || o.type == QLatin1String("index"))
        return QStringLiteral("%1「%2」（表 %3）").arg(kindName(o.type), o.name, o.table);
    return QStringLiteral("%1「%2」").arg(kindName(o.type), o.name);
}

} // namespace

QString templateSqlOfVersion(int version) {
    if (version < 1 || version > kSchemaVersion)
        return {};
    QFile f(version == kSchemaVersion ? QStringLiteral(":/schema.sql")
                                      : QStringLiteral(":/templates/schema-v%1.sql").arg(version));
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(f.readAll());
}

QStringList foreignObjects(sqlite3 *db, int version, QString *error) {
    const Objects *wanted = templateObjects(version);
    if (!wanted) {
        *error = QStringLiteral("このプログラムが作らない版（%1）のデータベースです。").arg(version);
        return {};
    }
    Objects present;
    if (!readObjects(db, &present)) {
        *error = QString::fromUtf8(sqlite3_errmsg(db));
        return {};
    }
    QStringList found;
    for (const Object &o : std::as_const(present)) {
        const auto it = wanted->constFind(o.name.toLower());
        if (it == wanted->cend() || it->type != o.type ||
            it->table.compare(o.table, Qt::CaseInsensitive) != 0) {
            found << describe(o);
            continue;
        }
        if (o.type == QLatin1String("table")) {
            for (const QString &c : o.generated)
                found << QStringLiteral("表「%1」の列「%2」（計算で作られる列）").arg(o.name, c);
            for (const QString &c : o.columns)
                if (!it->columns.contains(c) &&
                    !o.generated.contains(c, Qt::CaseInsensitive))
                    found << QStringLiteral("表「%1」の列「%2」").arg(o.name, c);
        } else if (o.columns != it->columns || o.unique != it->unique ||
                   o.partial != it->partial) {
            found << describe(o) + QStringLiteral("（このプログラムの定義と違います）");
        }
    }
    found.sort();
    return found;
}

QString describeForeignObjects(const QString &path, const QStringList &objects) {
    return QStringLiteral("データベースファイルに、このプログラムが作らないものがあります（別のソフト"
                          "で加えられたものです）。\n%1\n%2\n何をするものか分からないため、この"
                          "ファイルは使いません。ファイルは変更していません（そのまま残して"
                          "あります）。")
        .arg(QDir::toNativeSeparators(path), objects.join(QLatin1Char('\n')));
}

namespace {

// Copies every row of `table`'s columns that both have, values as stored.
bool copyRows(sqlite3 *from, sqlite3 *to, const QString &table, const QStringList &columns,
              QString *error) {
    QStringList quoted;
    for (const QString &c : columns)
        quoted << QLatin1Char('"') + c + QLatin1Char('"');
    const QString list = quoted.join(QLatin1Char(','));
    const QByteArray select =
        QStringLiteral("SELECT %1 FROM main.\"%2\"").arg(list, table).toUtf8();
    const QByteArray insert =
        QStringLiteral("INSERT INTO main.\"%1\" (%2) VALUES (%3)")
            .arg(table, list, QStringList(columns.size(), QStringLiteral("?")).join(u','))
            .toUtf8();
    sqlite3_stmt *read = nullptr, *write = nullptr;
    auto done = qScopeGuard([&] {
        sqlite3_finalize(read);
        sqlite3_finalize(write);
    });
    if (sqlite3_prepare_v2(from, select.constData(), -1, &read, nullptr) != SQLITE_OK) {
        *error = QString::fromUtf8(sqlite3_errmsg(from));
        return false;
    }
    if (sqlite3_prepare_v2(to, insert.constData(), -1, &write, nullptr) != SQLITE_OK) {
        *error = QString::fromUtf8(sqlite3_errmsg(to));
        return false;
    }
    int rc;
    while ((rc = sqlite3_step(read)) == SQLITE_ROW) {
        for (int i = 0; i < int(columns.size()); ++i)
            sqlite3_bind_value(write, i + 1, sqlite3_column_value(read, i));
        if (sqlite3_step(write) != SQLITE_DONE) {
            const QString why = QString::fromUtf8(sqlite3_errmsg(to));
            const QString sentence = describeConstraint(why);
            *error = QStringLiteral("%1の行（%2 = %3）を写せません：%4")
                         .arg(tableCaption(table), columns.value(0), text(read, 0),
                              sentence.isEmpty() ? why : sentence);
            return false;
        }
        sqlite3_reset(write);
    }
    if (rc != SQLITE_DONE) {
        *error = QString::fromUtf8(sqlite3_errmsg(from));
        return false;
    }
    return true;
}

} // namespace

bool makeCleanedCopy(const QString &path, const QString &when, QString *written,
                     QString *error) {
    const QString name = QDir::toNativeSeparators(path);
    if (checkDatabaseFile(path) != DbFileState::Ok) {
        *error = QStringLiteral("このプログラムのデータベースではないため、整理したコピーを作れま"
                                "せん。\n%1")
                     .arg(name);
        return false;
    }
    sqlite3 *from = nullptr;
    if (openSqlite(path, SQLITE_OPEN_READONLY, &from) != SQLITE_OK) {
        *error = QStringLiteral("ファイルを開けません。\n%1").arg(name);
        return false;
    }
    auto closeFrom = qScopeGuard([&] { sqlite3_close(from); });
    const int version = schemaVersion(from);
    const QString sql = templateSqlOfVersion(version);
    const Objects *wanted = templateObjects(version);
    if (sql.isEmpty() || !wanted) {
        *error = QStringLiteral("このプログラムが作らない版（%1）のデータベースのため、整理した"
                                "コピーを作れません。\n%2")
                     .arg(version)
                     .arg(name);
        return false;
    }

    const QFileInfo info(path);
    const QString target =
        freeName(info.absolutePath(), QStringLiteral("%1_整理済み_%2.%3")
                                          .arg(info.completeBaseName(), when, info.suffix()));
    const QString part = target + QStringLiteral(".part");
    QFile::remove(part);
    QFile::remove(part + QStringLiteral("-journal"));
    sqlite3 *to = nullptr;
    QString why;
    bool ok = openSqlite(part, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, &to) == SQLITE_OK;
    if (!ok)
        why = QStringLiteral("フォルダーに書き込めません。");
    ok = ok && execScript(to, "PRAGMA journal_mode=DELETE; PRAGMA synchronous=FULL; BEGIN", &why);
    ok = ok && execScript(to, sql.toUtf8(), &why);
    // The template's own rows give way to the file's.
    for (const Object &o : *wanted) {
        if (!ok || o.type != QLatin1String("table"))
            continue;
        QList<QStringList> present;
        ok = rows(from, "SELECT lower(name) FROM pragma_table_info(?1)", o.name, &present);
        QStringList common;
        for (const QStringList &c : std::as_const(present))
            if (o.columns.contains(c.value(0)))
                common << c.value(0);
        ok = ok && execScript(to, QStringLiteral("DELETE FROM \"%1\"").arg(o.name).toUtf8(), &why);
        if (ok && !common.isEmpty())
            ok = copyRows(from, to, o.name, common, &why);
    }
    if (ok) {
        // Each key counter where the file's stood.
        QList<QStringList> counters;
        ok = rows(from,
                  "SELECT name, seq FROM main.sqlite_sequence "
                  "WHERE EXISTS (SELECT 1 FROM main.sqlite_master WHERE name = 'sqlite_sequence')",
                  QString(), &counters);
        for (const QStringList &c : std::as_const(counters)) {
            if (!ok || !wanted->contains(c.value(0).toLower()))
                continue;
            sqlite3_stmt *stmt = nullptr;
            ok = sqlite3_prepare_v2(to,
                                    "UPDATE sqlite_sequence SET seq = max(seq, ?2) WHERE name = ?1",
                                    -1, &stmt, nullptr) == SQLITE_OK;
            if (ok) {
                const QByteArray t = c.value(0).toUtf8();
                sqlite3_bind_text(stmt, 1, t.constData(), int(t.size()), SQLITE_TRANSIENT);
                sqlite3_bind_int64(stmt, 2, c.value(1).toLongLong());
                ok = sqlite3_step(stmt) == SQLITE_DONE;
            }
            sqlite3_finalize(stmt);
            if (!ok)
                why = QString::fromUtf8(sqlite3_errmsg(to));
        }
    }
    ok = ok && execScript(to, "COMMIT", &why);
    if (ok) {
        const DbCheck check = quickCheck(to);
        ok = check.passed();
        if (!ok)
            why = check.detail;
    }
    sqlite3_close(to);
    if (ok && !QFile::rename(part, target)) {
        ok = false;
        why = QStringLiteral("同じ名前のファイルを作れません。");
    }
    if (!ok) {
        QFile::remove(part);
        QFile::remove(part + QStringLiteral("-journal"));
        *error = QStringLiteral("整理したコピーを作れませんでした。\n%1\n%2\n元のファイルは変更して"
                                "いません。")
                     .arg(QDir::toNativeSeparators(target), why);
        return false;
    }
    *written = target;
    return true;
}

bool useCleanedCopy(const QString &path, const QString &copy, const QString &when, QString *kept,
                    QString *error) {
    const QFileInfo link(path);
    const QString target = link.isSymLink() ? link.canonicalFilePath() : link.absoluteFilePath();
    const QFileInfo info(target);
    const QString aside =
        freeName(info.absolutePath(), QStringLiteral("%1_整理前_%2.%3")
                                          .arg(info.completeBaseName(), when, info.suffix()));
    if (!QFile::rename(target, aside)) {
        *error = QStringLiteral("元のファイルの名前を変えられませんでした。\n%1\n"
                                "ほかのプログラムが使っていないか、フォルダーに書き込めるか"
                                "確かめてください。")
                     .arg(QDir::toNativeSeparators(target));
        return false;
    }
    if (!QFile::rename(copy, target)) {
        QFile::rename(aside, target);
        *error = QStringLiteral("整理したコピーを置けませんでした。\n%1\n元のファイルはそのまま"
                                "です。")
                     .arg(QDir::toNativeSeparators(copy));
        return false;
    }
    *kept = aside;
    return true;
}

} // namespace kepo
