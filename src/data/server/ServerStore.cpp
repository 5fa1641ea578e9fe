/*
 * Server-side helpers of the store. They point a connection at the settings, list and create the
 * tables, and keep key counters: a PostgreSQL sequence on the server, sqlite_sequence on the file,
 * chosen by isServer for each connection. They also build dialect-specific SQL that turns a bound
 * JSON array into rows. prepareServerDatabase runs when a desk connects, in this order: list the
 * tables, give an empty database the template, refuse foreign or unsuitable ones, migrate, check
 * the columns, and make the session's temporary t_createplan.
 */
#include "ServerStore.h"

#include "ServerMigration.h"
#include "ServerSettings.h"
#include "data/store/DatabaseCheck.h"
#include "data/store/SchemaMigration.h"
#include "data/store/ServerErrors.h"

#include <QFile>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

namespace kepo {

namespace {

QString serverTemplateSql() {
    QFile f(QStringLiteral(":/schema-server.sql"));
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(f.readAll());
}

// Runs one SQL text; on failure the server's error is described in `error` if it is given.
bool run(QSqlDatabase &db, const QString &sql, QString *error) {
    QSqlQuery q(db);
    if (q.exec(sql))
        return true;
    if (error)
        *error = describeServerError(q.lastError());
    return false;
}

} // namespace

// A NULL column gives a null QVariant typed as QString whatever the column's type; other values
// are returned as the driver gives them.
QVariant storedValue(const QSqlQuery &q, int column) {
    return q.isNull(column) ? QVariant(QMetaType::fromType<QString>()) : q.value(column);
}

// connect_timeout=10 limits the wait for an unreachable host to ten seconds. application_name
// labels the session on the server.
void pointAtServer(QSqlDatabase &db, const ServerSettings &server) {
    db.setHostName(server.host);
    db.setPort(server.port);
    db.setDatabaseName(server.database);
    db.setUserName(server.user);
    db.setPassword(server.password);
    db.setConnectOptions(QStringLiteral("connect_timeout=10;application_name=kepo"));
}

// An empty list is also the result for a database with no tables, so callers tell failure apart by
// whether `error` was set.
QStringList serverTables(QSqlDatabase &db, QString *error) {
    QSqlQuery q(db);
    QStringList tables;
    if (!q.exec(QStringLiteral("SELECT table_name FROM information_schema.tables "
                               "WHERE table_schema = current_schema() ORDER BY table_name"))) {
        if (error)
            *error = describeServerError(q.lastError());
        return {};
    }
    while (q.next())
        tables << q.value(0).toString();
    return tables;
}

bool createServerSchema(QSqlDatabase &db, QString *error) {
    const QString sql = serverTemplateSql();
    if (sql.isEmpty()) {
        if (error)
            *error = QStringLiteral("サーバー用のデータベースのひな形を読めませんでした。");
        return false;
    }
    return run(db, sql, error);
}

// On the server, lastUsed 5 gives setval(seq, 5, true), so the next key is 6. lastUsed 0 gives
// setval(seq, 1, false), so the next key is 1. On the file, seq is set to lastUsed, and the next
// AUTOINCREMENT key is seq + 1.
bool setKeyCounter(QSqlDatabase &db, const QString &table, const QString &key, qint64 lastUsed,
                   QString *error) {
    QSqlQuery q(db);
    bool ok = true;
    if (isServer(db)) {
        // The next value handed out is lastUsed + 1 (a sequence cannot stand at 0).
        q.prepare(QStringLiteral("SELECT setval(pg_get_serial_sequence(?, ?), ?, ?)"));
        q.addBindValue(table);
        q.addBindValue(key);
        q.addBindValue(qMax<qint64>(lastUsed, 1));
        q.addBindValue(lastUsed >= 1);
        ok = q.exec();
    } else {
        // sqlite_sequence has no key of its own: one row per table, kept by hand.
        q.prepare(QStringLiteral("UPDATE sqlite_sequence SET seq = ? WHERE name = ?"));
        q.addBindValue(lastUsed);
        q.addBindValue(table);
        ok = q.exec();
        // No row changed means the table has no sqlite_sequence row yet, so one is inserted.
        if (ok && q.numRowsAffected() == 0) {
            q.prepare(QStringLiteral("INSERT INTO sqlite_sequence (name, seq) VALUES (?, ?)"));
            q.addBindValue(table);
            q.addBindValue(lastUsed);
            ok = q.exec();
        }
    }
    if (ok)
        return true;
    if (error)
        *error = isServer(db) ? describeServerError(q.lastError()) : q.lastError().text();
    return false;
}

// Moves the sequence only when the table's largest key has reached the next value it would hand
// out. That next value is last_value + 1, or the start value if the sequence was never used. For
// example, max 12 and last_value 10 means 12 >= 11, so setval(s, 12) and the next key is 13. With
// max 8 nothing changes. An empty table gives a NULL max, which selects no row.
bool keepKeyCounterAhead(QSqlDatabase &db, const QString &table, const QString &key,
                         QSqlError *error) {
    if (!isServer(db))
        return true; // AUTOINCREMENT moves its counter past a key given by hand
    QSqlQuery q(db);
    q.prepare(QStringLiteral(
                  "SELECT setval(s, m) FROM (SELECT pg_get_serial_sequence(?, ?)::regclass AS s, "
                  "(SELECT max(%1) FROM %2) AS m) AS x "
                  "WHERE m >= coalesce(pg_sequence_last_value(s) + 1, "
                  "(SELECT seqstart FROM pg_sequence WHERE seqrelid = s))")
                  .arg(key, table));
    q.addBindValue(table);
    q.addBindValue(key);
    if (q.exec())
        return true;
    if (error)
        *error = q.lastError();
    return false;
}

// A snapshot of the key sequence so it can be put back later. On the file, or when no sequence is
// found, the returned counter has an empty sequence name.
KeyCounter readKeyCounter(QSqlDatabase &db, const QString &table, const QString &key) {
    KeyCounter counter;
    if (!isServer(db))
        return counter;
    QSqlQuery q(db);
    q.prepare(QStringLiteral("SELECT pg_get_serial_sequence(?, ?)"));
    q.addBindValue(table);
    q.addBindValue(key);
    if (!q.exec() || !q.next() || q.isNull(0))
        return counter;
    const QString sequence = q.value(0).toString();
    // The name comes from the server itself, quoted as an identifier there.
    if (!q.exec(QStringLiteral("SELECT last_value, is_called FROM %1").arg(sequence)) || !q.next())
        return counter;
    counter.sequence = sequence;
    counter.lastValue = q.value(0).toLongLong();
    counter.called = q.value(1).toBool();
    return counter;
}

// Restores a snapshot from readKeyCounter. An empty sequence name does nothing, and a failed
// setval is not reported.
void putKeyCounterBack(QSqlDatabase &db, const KeyCounter &counter) {
    if (counter.sequence.isEmpty())
        return;
    QSqlQuery q(db);
    q.prepare(QStringLiteral("SELECT setval(CAST(? AS regclass), ?, ?)"));
    q.addBindValue(counter.sequence);
    q.addBindValue(counter.lastValue);
    q.addBindValue(counter.called);
    q.exec();
}

// Turns a bound JSON array of numbers into a one-column row set: "[3,5]" gives rows 3 and 5 in
// either dialect.
QString numbersOfJsonArray(const QSqlDatabase &db, const QString &placeholder) {
    return isServer(db) ? QStringLiteral("select CAST(value AS bigint) from "
                                         "json_array_elements_text(CAST(%1 AS json))")
                              .arg(placeholder)
                        : QStringLiteral("select value from json_each(%1)").arg(placeholder);
}

// The server maps each JSON object's keys onto the table's row type and ignores `columns`. The
// file pulls each listed column out with json_extract under its own name.
QString rowsOfJsonArray(const QSqlDatabase &db, const QString &table, const QStringList &columns,
                        const QString &placeholder) {
    if (isServer(db))
        return QStringLiteral("json_populate_recordset(NULL::%1, CAST(%2 AS json))")
            .arg(table, placeholder);
    QStringList picked;
    for (const QString &c : columns)
        picked << QStringLiteral("json_extract(value, '$.%1') AS %1").arg(c);
    return QStringLiteral("(SELECT %1 FROM json_each(%2))").arg(picked.join(u", "), placeholder);
}

// True when the database is ready. When it returns false, `refused` tells a refusal that left the
// database unchanged (the message is for the user) apart from an error reading it (the server's
// words).
bool prepareServerDatabase(QSqlDatabase &db, QString *message, bool *refused) {
    *refused = false;
    QString error;
    auto refuse = [&](const QString &why) {
        *message = why;
        *refused = true;
        return false;
    };
    const QStringList tables = serverTables(db, &error);
    if (!error.isEmpty()) {
        *message = error;
        return false;
    }
    const QString where = QStringLiteral("%1/%2").arg(
        db.hostName().isEmpty() ? QStringLiteral("localhost") : db.hostName(), db.databaseName());
    if (tables.isEmpty()) {
        // A new, empty database: it gets the template, as a missing file does.
        QSqlQuery q(db);
        // Creating the template runs inside its own transaction, so a failure rolls back every
        // table it made. The error from createServerSchema is preferred; otherwise the failed
        // BEGIN or COMMIT gives it.
        if (!q.exec(QStringLiteral("BEGIN")) || !createServerSchema(db, &error) ||
            !q.exec(QStringLiteral("COMMIT"))) {
            QSqlQuery(db).exec(QStringLiteral("ROLLBACK"));
            if (error.isEmpty())
                error = describeServerError(q.lastError());
            return refuse(QStringLiteral("サーバーのデータベースに、このプログラムの表を作れません"
                                         "でした。\n%1\nデータベースの持ち主のユーザーで接続して"
                                         "いるか、サーバーの管理者に確認してください。\n%2")
                              .arg(where, error));
        }
    } else if (!tables.contains(QLatin1String("kepo_schema"))) {
        return refuse(QStringLiteral("サーバーのデータベースには、このプログラムのものではない表が"
                                     "あります。\n%1\nこのプログラム用に空のデータベースを作り、"
                                     "その名前を接続の設定に入れてください。データベースは変更して"
                                     "いません。")
                          .arg(where));
    }
    QSqlQuery q(db);
    if (!q.exec(QStringLiteral("SELECT application_id, version FROM kepo_schema")) || !q.next()) {
        *message = describeServerError(q.lastError());
        return false;
    }
    // A kepo_schema table with another application id means the database belongs to some other
    // program.
    if (q.value(0).toLongLong() != kApplicationId)
        return refuse(
            QStringLiteral("サーバーのデータベースは、このプログラムのものではありません。"
                           "\n%1\nデータベースは変更していません。")
                .arg(where));
    const qint64 version = q.value(1).toLongLong();
    if (version > kSchemaVersion)
        return refuse(
            QStringLiteral("サーバーのデータベースは、このプログラムより新しい版の形式です。"
                           "\n%1\n新しい版のプログラムを使ってください。データベースは"
                           "変更していません。")
                .arg(where));
    // Versions below kOldestServerVersion have no migration steps, so they are refused rather than
    // migrated.
    if (version < kOldestServerVersion)
        return refuse(
            QStringLiteral("サーバーのデータベースは、このプログラムでは新しい形にできない"
                           "版の形式です（%2）。\n%1\nデータベースは変更していません。")
                .arg(where)
                .arg(version));
    if (version < kSchemaVersion) {
        // UpToDate can come back here too, if another desk migrated between the version read and
        // the lock; it then falls through to the column check.
        const ServerMigration migration = migrateServerSchema(db);
        if (migration.outcome == ServerMigration::RowsRefused)
            return refuse(
                QStringLiteral("サーバーのデータベースは前の版のプログラムの形式で、新しい形にする"
                               "には次の行を正しい値に直すか削除する必要があります（別のソフトで"
                               "書き込まれた値です）。\n%1\n%2\nデータベースは変更していません。"
                               "行を直してから、もう一度接続してください。")
                    .arg(where, migration.message));
        if (migration.outcome == ServerMigration::Failed)
            return refuse(QStringLiteral("サーバーのデータベースは前の版のプログラムの形式で、新しい"
                                         "形にできませんでした。\n%1\n%2\nデータベースは変更して"
                                         "いません。表を変更できるユーザー（データベースの持ち主）"
                                         "で一度接続するか、サーバーの管理者に連絡してください。")
                              .arg(where, migration.message));
    }
    // Runs after any migration, so the check sees the current schema.
    const DbCheck columns = schemaCheck(db);
    if (!columns.passed())
        return refuse(QStringLiteral("サーバーのデータベースに、このプログラムの表か列がありません"
                                     "（%2）。\n%1\nデータベースは変更していません。")
                          .arg(where, columns.detail));
    // Each desk's own candidate list, as on the file. A connection the
    // server keeps read-only can make none (and expands no month).
    if (q.exec(QStringLiteral("SELECT current_setting('transaction_read_only')")) && q.next() &&
        q.value(0).toString() == QLatin1String("on"))
        return true;
    // IF NOT EXISTS keeps the rows of a temporary table that already exists in this session. LIKE
    // … INCLUDING ALL copies the permanent table's columns, defaults, constraints and indexes.
    if (!run(db,
             QStringLiteral("CREATE TEMP TABLE IF NOT EXISTS t_createplan "
                            "(LIKE t_createplan INCLUDING ALL)"),
             &error)) {
        *message = error;
        return false;
    }
    return true;
}

} // namespace kepo
