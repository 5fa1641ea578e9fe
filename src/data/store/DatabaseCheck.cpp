/*
 * Checks that a database file or a server schema can be used, and words the messages shown when a
 * file is damaged or newer. There are two checks: SQLite's page check, and a comparison of the
 * tables and columns with those of the template schema built into the program. The template's
 * columns are learned once, by running its SQL in an in-memory database and reading each table's
 * columns back. Both schemaCheck overloads compare against that same map. Every result is a
 * DbCheck carrying an SQLite result code, so a failure on either store is handled alike.
 */
#include "DatabaseCheck.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QSqlError>
#include <QSqlQuery>
#include <QStringList>
#include <QVariant>

#include <sqlite3.h>

namespace kepo {

namespace {

using Columns = QMap<QString, QStringList>; // table → its columns

QStringList columnsOf(sqlite3 *db, const QString &table, int *code) {
    QStringList names;
    sqlite3_stmt *stmt = nullptr;
    *code = sqlite3_prepare_v2(db, "SELECT name FROM pragma_table_info(?1)", -1, &stmt, nullptr);
    if (*code == SQLITE_OK) {
        const QByteArray t = table.toUtf8();
        // SQLITE_TRANSIENT makes SQLite take its own copy of the bound text.
        sqlite3_bind_text(stmt, 1, t.constData(), int(t.size()), SQLITE_TRANSIENT);
        while ((*code = sqlite3_step(stmt)) == SQLITE_ROW)
            names << QString::fromUtf8(
                reinterpret_cast<const char *>(sqlite3_column_text(stmt, 0)));
        // A full read ends in SQLITE_DONE, which is turned into SQLITE_OK so the caller tests a
        // single success value.
        if (*code == SQLITE_DONE)
            *code = SQLITE_OK;
    }
    sqlite3_finalize(stmt);
    return names;
}

// The tables and columns of the template, read once from a database built
// in memory from it.
const Columns &templateColumns() {
    // Built on the first call only, as a function static. If the resource is missing or its SQL
    // fails, the map stays empty for the rest of the run, and both schema checks then report
    // SQLITE_INTERNAL.
    static const Columns columns = [] {
        Columns result;
        sqlite3 *db = nullptr;
        if (sqlite3_open(":memory:", &db) == SQLITE_OK &&
            execScript(db, templateSchemaSql().toUtf8(), nullptr)) {
            sqlite3_stmt *stmt = nullptr;
            // The underscore is escaped because it is a LIKE wildcard; the filter leaves out
            // SQLite's own tables, such as sqlite_sequence.
            sqlite3_prepare_v2(db,
                               "SELECT name FROM sqlite_master WHERE type = 'table' "
                               "AND name NOT LIKE 'sqlite\\_%' ESCAPE '\\'",
                               -1, &stmt, nullptr);
            QStringList tables;
            while (sqlite3_step(stmt) == SQLITE_ROW)
                tables << QString::fromUtf8(
                    reinterpret_cast<const char *>(sqlite3_column_text(stmt, 0)));
            sqlite3_finalize(stmt);
            for (const QString &t : tables) {
                int code = 0;
                result.insert(t, columnsOf(db, t, &code));
            }
        }
        sqlite3_close(db);
        return result;
    }();
    return columns;
}

} // namespace

QString templateSchemaSql() {
    QFile f(QStringLiteral(":/schema.sql"));
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(f.readAll());
}

// sqlite3_exec runs the statements in order and stops at the first failure, leaving the earlier
// ones applied. *code receives the result even on success, and the message falls back to
// sqlite3_errmsg when sqlite3_exec gives none.
bool execScript(sqlite3 *db, const QByteArray &sql, QString *error, int *code) {
    char *msg = nullptr;
    const int rc = sqlite3_exec(db, sql.constData(), nullptr, nullptr, &msg);
    if (code)
        *code = rc;
    if (rc != SQLITE_OK) {
        if (error)
            *error = QString::fromUtf8(msg ? msg : sqlite3_errmsg(db));
        sqlite3_free(msg);
        return false;
    }
    return true;
}

DbCheck quickCheck(sqlite3 *db) {
    sqlite3_stmt *stmt = nullptr;
    // The argument 1 stops the check at its first finding, so detail holds a single line.
    int rc = sqlite3_prepare_v2(db, "PRAGMA quick_check(1)", -1, &stmt, nullptr);
    DbCheck result;
    if (rc == SQLITE_OK) {
        rc = sqlite3_step(stmt);
        if (rc == SQLITE_ROW) {
            const QString first =
                QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(stmt, 0)));
            // Any first row other than 'ok' is a finding. The step is then counted as read, so
            // only a failing prepare or step (busy, I/O) keeps its own code.
            if (first != QLatin1String("ok"))
                result = {SQLITE_CORRUPT, first};
            rc = SQLITE_OK;
        }
    }
    // An empty result (SQLITE_DONE) counts as passed.
    if (rc != SQLITE_OK && rc != SQLITE_DONE && result.passed())
        result = {rc, QString::fromUtf8(sqlite3_errmsg(db))};
    sqlite3_finalize(stmt);
    return result;
}

DbCheck schemaCheck(sqlite3 *db) {
    const Columns &wanted = templateColumns();
    if (wanted.isEmpty())
        return {SQLITE_INTERNAL, QStringLiteral("データベースの雛形を読み込めません。")};
    // Only the template's tables and columns are required, and columns are matched without regard
    // to case. Tables or columns the file has beyond them do not fail the check, and the first
    // lack found is the one reported.
    for (auto it = wanted.begin(); it != wanted.end(); ++it) {
        int code = 0;
        const QStringList present = columnsOf(db, it.key(), &code);
        if (code != SQLITE_OK)
            return {code, QString::fromUtf8(sqlite3_errmsg(db))};
        if (present.isEmpty())
            return {SQLITE_CORRUPT, QStringLiteral("no such table: %1").arg(it.key())};
        for (const QString &column : it.value())
            if (!present.contains(column, Qt::CaseInsensitive))
                return {SQLITE_CORRUPT,
                        QStringLiteral("no such column: %1.%2").arg(it.key(), column)};
    }
    return {};
}

DbCheck schemaCheck(QSqlDatabase &db) {
    const Columns &wanted = templateColumns();
    if (wanted.isEmpty())
        return {SQLITE_INTERNAL, QStringLiteral("データベースの雛形を読み込めません。")};
    // information_schema gives every column of the current schema in one query, gathered into the
    // same table-to-columns map as the template. Table names are looked up as map keys, with case;
    // column names are compared without it.
    QSqlQuery q(db);
    if (!q.exec(QStringLiteral("SELECT table_name, column_name FROM information_schema.columns "
                               "WHERE table_schema = current_schema()")))
        return {SQLITE_ERROR, q.lastError().text()};
    Columns present;
    while (q.next())
        present[q.value(0).toString()] << q.value(1).toString();
    for (auto it = wanted.begin(); it != wanted.end(); ++it) {
        if (!present.contains(it.key()))
            return {SQLITE_CORRUPT, QStringLiteral("no such table: %1").arg(it.key())};
        for (const QString &column : it.value())
            if (!present.value(it.key()).contains(column, Qt::CaseInsensitive))
                return {SQLITE_CORRUPT,
                        QStringLiteral("no such column: %1.%2").arg(it.key(), column)};
    }
    return {};
}

QString describeDamagedDatabase(const QString &path, const QString &detail) {
    // The four values go in through one arg call, so a % in the path is not taken as a
    // placeholder. They are the file's path, its folder, its own name to restore the copy under,
    // and the check's detail.
    return QStringLiteral(
               "データベースファイルが壊れています。\n%1\n"
               "ファイルは変更していません（そのまま残してあります）。データを入力する画面は"
               "開けません。\n"
               "プログラムを終了し、最後にとったバックアップのコピーをデータフォルダ\n%2\n"
               "へ「%3」の名前で戻してから、プログラムを起動してください。\n(%4)")
        .arg(QDir::toNativeSeparators(path),
             QDir::toNativeSeparators(QFileInfo(path).absolutePath()), QFileInfo(path).fileName(),
             detail);
}

QString describeNewerDatabase(const QString &path) {
    return QStringLiteral("データベースファイルは、このプログラムより新しい版のプログラムで作られた"
                          "か、新しい形に直されています。\n%1\nこの版では正しく扱えないため使い"
                          "ません。ファイルは変更していません。新しい版のプログラムを使って"
                          "ください。")
        .arg(QDir::toNativeSeparators(path));
}

} // namespace kepo
