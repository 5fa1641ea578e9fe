/*
 * Copies every moved table of a SQLite database file into a PostgreSQL server database within one
 * server transaction, then checks that both sides hold the same rows before committing. SourceFile
 * reads the file through the SQLite C API, turns each column into a QVariant and marks text a
 * server cannot hold. Target owns a uniquely named Qt connection for the move. moveFileToServer
 * opens the file, connects, begins the transaction and lets prepareTarget accept only an empty
 * database or an untouched template; it then copies each table in movedTables order and sets its
 * key counter. sameOnBoth compares counts and ordered keys per table, and any failure rolls back.
 */
#include "ServerMove.h"

#include "data/file/ChosenDatabase.h"
#include "data/file/DatabaseFile.h"
#include "data/file/SchemaObjects.h"
#include "data/file/SqliteOpen.h"
#include "data/records/TemplateRows.h"
#include "data/server/ConnectFailure.h"
#include "data/server/ServerStore.h"
#include "data/store/DatabaseCheck.h"
#include "data/store/SchemaMigration.h"
#include "data/store/ServerErrors.h"
#include "data/store/StoreErrors.h"
#include "data/store/WriteTransaction.h"

#include <QDir>
#include <QSet>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QUuid>
#include <QVariant>

#include <sqlite3.h>

namespace kepo {

namespace {

// The tables that hold the office's own work: a server database that has
// any row in them is somebody's data and is never overwritten.
const char *const kWorkTables[] = {"t_c",          "t_w",          "t_s",     "t_pause",
                                   "t_closedrange", "t_closeddate", "t_staff", "t_leave",
                                   "tm_carcrew",    "t_crew"};

// The file, opened read-only for reading alone.
class SourceFile {
public:
    // A file whose schema version is below kSchemaVersion is closed and refused.
    bool open(const QString &path, QString *error) {
        if (!m_chosen.open(path, error))
            return false;
        if (m_chosen.version() < kSchemaVersion) {
            *error = QStringLiteral("%1\nこのファイルは、このプログラムの前の版のデータベース"
                                    "です。一度このプログラムで開いて（今の版に直して）から"
                                    "移行してください。")
                         .arg(QDir::toNativeSeparators(path));
            m_chosen.close();
            return false;
        }
        m_db = m_chosen.handle();
        return true;
    }

    // Objects of the file its template lacks (the file was refused for them).
    QStringList foreign() const { return m_chosen.foreign(); }

    // Reports SQLite's own message when it gave one, or else the connection's last error;
    // sqlite3_free accepts a null pointer.
    bool exec(const char *sql, QString *error) {
        char *message = nullptr;
        if (sqlite3_exec(m_db, sql, nullptr, nullptr, &message) == SQLITE_OK)
            return true;
        *error = QString::fromUtf8(message ? message : sqlite3_errmsg(m_db));
        sqlite3_free(message);
        return false;
    }

    // Runs `sql` and hands each row's values to `row`; false with SQLite's text.
    template <typename RowFn>
    bool select(const QString &sql, QStringList *columns, RowFn row, QString *error) {
        sqlite3_stmt *stmt = nullptr;
        // A length of -1 reads the SQL up to its terminating NUL.
        int rc = sqlite3_prepare_v2(m_db, sql.toUtf8().constData(), -1, &stmt, nullptr);
        if (rc == SQLITE_OK) {
            const int n = sqlite3_column_count(stmt);
            // Column names are taken before stepping, so a callback can already use them on the
            // first row; copyTable relies on this.
            if (columns) {
                columns->clear();
                for (int i = 0; i < n; ++i)
                    *columns << QString::fromUtf8(sqlite3_column_name(stmt, i));
            }
            // `values` is reused for every row, and the callback sees it by const reference.
            QVariantList values(n);
            while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
                // Reset for each row, so unstorableColumn speaks of the row just read only.
                m_unstorableColumn = -1;
                for (int i = 0; i < n; ++i)
                    values[i] = valueAt(stmt, i);
                // A callback returning false stops reading. SQLITE_ABORT keeps the callback's own
                // error text from being overwritten below and makes select return false.
                if (!row(values)) {
                    rc = SQLITE_ABORT;
                    break;
                }
            }
        }
        // On a failed prepare or step, SQLite's message is reported. Finalizing a null statement
        // does nothing.
        if (rc != SQLITE_DONE && rc != SQLITE_ABORT)
            *error = QString::fromUtf8(sqlite3_errmsg(m_db));
        sqlite3_finalize(stmt);
        return rc == SQLITE_DONE;
    }

    // The last key the table's counter handed out: what the file's next key
    // follows (the larger of the counter and the largest key, as SQLite does).
    bool lastKey(const QString &table, const QString &key, qint64 *last, QString *error) {
        *last = 0;
        // Takes the larger of the sequence and the largest key. A sequence of 120 with a largest
        // key of 100 gives 120; no sequence row with keys up to 40 gives 40; an empty table gives
        // 0.
        return select(
            QStringLiteral("SELECT max(coalesce((SELECT seq FROM sqlite_sequence "
                           "WHERE name = '%1'), 0), coalesce((SELECT max(%2) FROM %1), 0))")
                .arg(table, key),
            nullptr,
            [last](const QVariantList &v) {
                *last = v.value(0).toLongLong();
                return true;
            },
            error);
    }

    // The column of the row just read whose text a server cannot hold as it
    // is (a NUL character, bytes that are no UTF-8); -1 when there is none.
    int unstorableColumn() const { return m_unstorableColumn; }

private:
    // Only the last unstorable column of a row is remembered, and the row is refused either way.
    QVariant valueAt(sqlite3_stmt *stmt, int i) {
        switch (sqlite3_column_type(stmt, i)) {
        case SQLITE_INTEGER:
            return QVariant(qint64(sqlite3_column_int64(stmt, i)));
        case SQLITE_FLOAT:
            return QVariant(sqlite3_column_double(stmt, i));
        case SQLITE_TEXT: {
            const QByteArray bytes(reinterpret_cast<const char *>(sqlite3_column_text(stmt, i)),
                                   sqlite3_column_bytes(stmt, i));
            const QString text = QString::fromUtf8(bytes);
            // fromUtf8 replaces bytes that are not UTF-8, so a text that does not encode back to
            // the same bytes, or that holds a NUL, is marked. The QVariant still carries the
            // replaced text.
            if (bytes.contains('\0') || text.toUtf8() != bytes)
                m_unstorableColumn = i;
            return QVariant(text);
        }
        case SQLITE_BLOB:
            return QVariant(QByteArray(static_cast<const char *>(sqlite3_column_blob(stmt, i)),
                                       sqlite3_column_bytes(stmt, i)));
        // SQLITE_NULL becomes a null QVariant, which is bound as NULL on the server.
        default:
            return QVariant();
        }
    }

    ChosenDatabase m_chosen;
    sqlite3 *m_db = nullptr;
    int m_unstorableColumn = -1;
};

// The server's connection for the move alone, removed when the move ends.
class Target {
public:
    explicit Target(const ServerSettings &server)
        : m_name(QStringLiteral("kepo_move_") + QUuid::createUuid().toString(QUuid::Id128)) {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), m_name);
        // When the QPSQL driver is missing, addDatabase gives an invalid connection, and
        // moveFileToServer reports it.
        pointAtServer(db, server);
    }
    ~Target() {
        {
            // This handle goes out of scope before removeDatabase, and moveFileToServer declares
            // its own copy after `target`, so that copy is destroyed first too.
            QSqlDatabase db = QSqlDatabase::database(m_name, false);
            if (db.isOpen())
                db.close();
        }
        QSqlDatabase::removeDatabase(m_name);
    }
    QSqlDatabase db() const { return QSqlDatabase::database(m_name, false); }

private:
    QString m_name;
};

QString serverFault(const QSqlQuery &q) {
    return describeServerError(q.lastError());
}

// The tables of the server database's own schema, whoever made them.
bool tablesOnServer(QSqlDatabase &db, QSet<QString> *tables, QString *error) {
    QSqlQuery q(db);
    // current_schema() limits the list to the schema the connection works in, so tables of other
    // schemas do not count.
    if (!q.exec(QStringLiteral("SELECT table_name FROM information_schema.tables "
                               "WHERE table_schema = current_schema()"))) {
        *error = serverFault(q);
        return false;
    }
    while (q.next())
        tables->insert(q.value(0).toString());
    return true;
}

// Only the template's rows are there (office, calendar, service contents,
// cars): the file's own take their place.
bool clearTemplateRows(QSqlDatabase &db, QString *error) {
    QSqlQuery q(db);
    // Empties every moved table. After the checks in prepareTarget, the ten work tables are
    // already empty, so only t_j, t_jcal, tm_n and tm_car lose rows; t_createplan is not touched.
    for (const MovedTableKey &t : movedTables())
        if (!q.exec(QStringLiteral("DELETE FROM %1").arg(QLatin1String(t.table)))) {
            *error = serverFault(q);
            return false;
        }
    return true;
}

// Empty, or the program's template with none of the office's work: then
// ready for the file's rows. False with the reason it must not be touched,
// or with `changed` set when template rows were changed there and the user
// has not accepted exactly those to be replaced.
bool prepareTarget(QSqlDatabase &db, const ServerSettings &server, const QStringList &accepted,
                   QStringList *changed, QString *error) {
    QSet<QString> tables;
    if (!tablesOnServer(db, &tables, error))
        return false;
    // A database with no tables gets the schema created and the moved tables emptied, both in the
    // same transaction.
    if (tables.isEmpty())
        return createServerSchema(db, error) && clearTemplateRows(db, error);

    const QString notEmpty =
        QStringLiteral("移行先のデータベース（%1）は空ではありません。\n%2\n"
                       "移行は、表のない空のデータベースか、まだ何も登録していないこのプログラムの"
                       "データベースにだけ行います。サーバーの管理者に空のデータベースを用意して"
                       "もらってください。サーバーのデータベースは変更していません。")
            .arg(server.describe());
    // kepo_schema, t_createplan and every moved table. The tables present must match this set
    // exactly, so one missing table or one extra table refuses the move.
    QSet<QString> ours{QStringLiteral("kepo_schema"), QStringLiteral("t_createplan")};
    for (const MovedTableKey &t : movedTables())
        ours.insert(QLatin1String(t.table));
    // With some of the program's tables missing and none foreign, `others` is empty and the "only
    // part of the tables" text is used. Each foreign table is named in sorted order.
    if (tables != ours) {
        QStringList others;
        for (const QString &t : tables)
            if (!ours.contains(t))
                others << t;
        others.sort();
        *error = notEmpty.arg(
            others.isEmpty()
                ? QStringLiteral("このプログラムの表の一部だけがあります。")
                : QStringLiteral("他の表があります：%1").arg(others.join(QStringLiteral("、"))));
        return false;
    }
    QSqlQuery q(db);
    if (!q.exec(QStringLiteral("SELECT version FROM kepo_schema"))) {
        *error = serverFault(q);
        return false;
    }
    // An empty kepo_schema, or any other version, is refused.
    if (!q.next() || q.value(0).toInt() != kSchemaVersion) {
        *error = notEmpty.arg(QStringLiteral("このプログラムの別の版のデータベースです。"));
        return false;
    }
    QStringList holding;
    // Counts each work table, and every table holding rows is named in the refusal.
    for (const char *table : kWorkTables) {
        if (!q.exec(QStringLiteral("SELECT count(*) FROM %1").arg(QLatin1String(table)))) {
            *error = serverFault(q);
            return false;
        }
        if (q.next() && q.value(0).toLongLong() > 0)
            holding << QLatin1String(table);
    }
    if (!holding.isEmpty()) {
        *error = notEmpty.arg(QStringLiteral("登録済みのデータがあります（%1）。")
                                  .arg(holding.join(QStringLiteral("、"))));
        return false;
    }
    // Cars, service contents, the office row or the calendar switch a desk
    // already changed there are replaced only when the user said so.
    QString unread;
    const QStringList differs = changedTemplateRows(db, &unread);
    if (!unread.isEmpty()) {
        *error = unread;
        return false;
    }
    // `changed` is set whenever the lists differ, even when the server's list is empty. Only a
    // non-empty list stops here, and moveFileToServer then asks; an empty list with a stale
    // `accepted` goes on.
    if (differs != accepted) {
        *changed = differs;
        if (!differs.isEmpty())
            return false;
    }
    return clearTemplateRows(db, error);
}

bool copyTable(SourceFile &file, QSqlDatabase &db, const MovedTableKey &t, qint64 *rows,
               QString *error) {
    const QString table = QLatin1String(t.table);
    // A table whose key is the empty string is read in rowid order.
    const QString order = QLatin1String(*t.key ? t.key : "rowid");
    QSqlQuery insert(db);
    QStringList columns;
    bool prepared = false;
    *rows = 0;
    const bool read = file.select(
        QStringLiteral("SELECT * FROM %1 ORDER BY %2").arg(table, order), &columns,
        [&](const QVariantList &values) {
            // Prepared on the first row, because the column names come from the file's SELECT *. A
            // table with no rows is never prepared and inserts nothing.
            if (!prepared) {
                const QString marks =
                    QStringList(columns.size(), QStringLiteral("?")).join(QLatin1Char(','));
                if (!insert.prepare(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                                        .arg(table, columns.join(QLatin1Char(',')), marks))) {
                    *error = serverFault(insert);
                    return false;
                }
                prepared = true;
            }
            // Checked before binding, so no value of such a row reaches the server.
            if (file.unstorableColumn() >= 0) {
                // The server would cut the text short or change it: refused
                // rather than moved other than it is.
                *error = QStringLiteral("表 %1 の行（%2 = %3）の %4 に、サーバーのデータベースに"
                                        "保存できない文字（NUL 文字、または文字として読めない"
                                        "バイト）があります。この値を直してから移行してください。")
                             .arg(table, columns.value(0), values.value(0).toString(),
                                  columns.value(file.unstorableColumn()));
                return false;
            }
            // Binds by position; the insert lists the columns in the order SELECT * gave them.
            for (int i = 0; i < values.size(); ++i)
                insert.bindValue(i, values.at(i));
            if (!insert.exec()) {
                *error =
                    QStringLiteral("表 %1 の行（%2 = %3）をサーバーが受け付けませんでした。\n%4")
                        .arg(table, columns.value(0), values.value(0).toString(),
                             serverFault(insert));
                return false;
            }
            ++*rows;
            return true;
        },
        error);
    // True only when SQLite read to the end; after a callback refusal, `error` stays as the
    // callback set it.
    return read;
}

// The keys of a table in order, from either side.
using Keys = QList<QVariant>;

// Keys are read from SQLite and from PostgreSQL as 64-bit integers on both sides, so the QVariant
// lists compare equal for equal numbers.
bool sameOnBoth(SourceFile &file, QSqlDatabase &db, const MovedTableKey &t, QString *error) {
    const QString table = QLatin1String(t.table);
    const QString key = QLatin1String(t.key);
    Keys fileKeys;
    qint64 fileCount = 0;
    if (!file.select(
            QStringLiteral("SELECT count(*) FROM %1").arg(table), nullptr,
            [&](const QVariantList &v) {
                fileCount = v.value(0).toLongLong();
                return true;
            },
            error) ||
        (!key.isEmpty() &&
         !file.select(
             QStringLiteral("SELECT %2 FROM %1 ORDER BY %2").arg(table, key), nullptr,
             [&](const QVariantList &v) {
                 fileKeys << v.value(0).toLongLong();
                 return true;
             },
             error)))
        return false;
    QSqlQuery q(db);
    q.setForwardOnly(true);
    if (!q.exec(QStringLiteral("SELECT count(*) FROM %1").arg(table)) || !q.next()) {
        *error = serverFault(q);
        return false;
    }
    const qint64 serverCount = q.value(0).toLongLong();
    Keys serverKeys;
    if (!key.isEmpty()) {
        if (!q.exec(QStringLiteral("SELECT %2 FROM %1 ORDER BY %2").arg(table, key))) {
            *error = serverFault(q);
            return false;
        }
        while (q.next())
            serverKeys << q.value(0).toLongLong();
    }
    // For a keyless table only the counts are compared, since both key lists stay empty.
    if (serverCount != fileCount || serverKeys != fileKeys) {
        *error =
            QStringLiteral("表 %1 の行がファイルと一致しません（ファイル %2件、サーバー %3件）。")
                .arg(table)
                .arg(fileCount)
                .arg(serverCount);
        return false;
    }
    return true;
}

} // namespace

const QList<MovedTableKey> &movedTables() {
    // The order of the list is the order of copying and of checking. An empty key marks a table
    // that is read by rowid, gets no counter and is compared by count only.
    static const QList<MovedTableKey> tables{
        {"t_j", "jid"},           {"t_jcal", ""},          {"tm_n", "nid"}, {"tm_car", "carid"},
        {"t_c", "cid"},           {"t_w", "wid"},          {"t_s", "sid"},  {"t_pause", "pid"},
        {"t_closedrange", "rid"}, {"t_closeddate", "did"}, {"t_staff", "stid"},
        {"t_leave", "lid"},       {"tm_carcrew", "ccid"},  {"t_crew", "crid"},
    };
    return tables;
}

ServerMoveResult moveFileToServer(const QString &file, const ServerSettings &server,
                                  const QStringList &acceptedReplacements) {
    ServerMoveResult result;
    const QString unchanged = QStringLiteral("\nサーバーのデータベースは変更していません。"
                                             "ファイルも変更していません。");
    SourceFile source;
    QString error;
    if (!source.open(file, &error)) {
        // foreign() is read even on failure, so the caller can name the objects that got the file
        // refused.
        result.foreign = source.foreign();
        result.message = QStringLiteral("移行元のファイルを使えません。\n") + error;
        return result;
    }

    Target target(server);
    QSqlDatabase db = target.db();
    if (!db.isValid()) {
        result.message = QStringLiteral("データベースのサーバーにつなぐための部品（Qt の "
                                        "PostgreSQL ドライバー）がありません。");
        return result;
    }
    if (!db.open()) {
        result.message = describeConnectFailure(server, db.lastError()) + unchanged;
        return result;
    }
    QSqlError begun;
    if (!beginWrite(db, &begun)) {
        result.message = describeServerError(begun) + unchanged;
        return result;
    }
    // Rolls back with a plain ROLLBACK statement and drops the tables counted so far; the text
    // then says neither side changed.
    auto fail = [&](const QString &what) {
        QSqlQuery(db).exec(QStringLiteral("ROLLBACK"));
        result.tables.clear();
        result.message = what + unchanged;
        return result;
    };
    if (!prepareTarget(db, server, acceptedReplacements, &result.replaced, &error)) {
        // A non-empty `replaced` marks the template question, not a refusal. The caller shows the
        // message and calls again with `replaced` as acceptedReplacements.
        if (!result.replaced.isEmpty()) {
            QSqlQuery(db).exec(QStringLiteral("ROLLBACK"));
            result.message = replaceTemplateRowsQuestion(
                QStringLiteral("移行先のデータベース（%1）").arg(server.describe()),
                result.replaced);
            return result;
        }
        return fail(error);
    }

    for (const MovedTableKey &t : movedTables()) {
        MovedTable moved{QLatin1String(t.table), 0};
        if (!copyTable(source, db, t, &moved.rows, &error))
            return fail(error);
        // Only keyed tables get a counter, set from the file's last handed-out key.
        if (*t.key) {
            qint64 last = 0;
            if (!source.lastKey(moved.table, QLatin1String(t.key), &last, &error) ||
                !setKeyCounter(db, moved.table, QLatin1String(t.key), last, &error))
                return fail(error);
        }
        result.tables << moved;
    }
    // The check runs after all the copies, inside the same transaction, so a mismatch still leaves
    // the server as it was.
    for (const MovedTableKey &t : movedTables())
        if (!sameOnBoth(source, db, t, &error))
            return fail(error);
    QSqlQuery commit(db);
    // A COMMIT the server refuses also goes through fail, and result.ok stays false.
    if (!commit.exec(QStringLiteral("COMMIT")))
        return fail(serverFault(commit));

    QStringList lines;
    for (const MovedTable &t : result.tables)
        lines << QStringLiteral("  %1：%2件").arg(t.table).arg(t.rows);
    result.ok = true;
    result.message =
        QStringLiteral("%1 の内容をサーバーのデータベース（%2）に移しました。\n%3\n"
                       "行の数とキーがファイルと一致することを確かめました。"
                       "ファイルは変更していません。")
            .arg(QDir::toNativeSeparators(file), server.describe(), lines.join(QLatin1Char('\n')));
    return result;
}

} // namespace kepo
