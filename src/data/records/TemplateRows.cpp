/*
 * Finds where a database's starting rows differ from the template's and turns each difference into
 * one line for the user. templateRows builds the template schema once in an in-memory SQLite
 * database and reads four tables from it. changedTemplateRows reads the same columns, in the same
 * order, from the target database. Both sides are held as maps from the first column's value to
 * the row, so rows pair by key and sameValue compares them field by field.
 * replaceTemplateRowsQuestion puts the resulting lines into the confirmation asked before they are
 * overwritten.
 */
#include "TemplateRows.h"

#include "data/server/ServerStore.h"
#include "data/store/DatabaseCheck.h"
#include "data/store/StoreErrors.h"

#include <QMap>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

#include <sqlite3.h>

namespace kepo {

namespace {

// A table to compare and the key column it is sorted by. The maps index each row by its first
// column's value, so that column is the one rows pair on.
struct TemplateTable {
    const char *table;
    const char *key;
};

// The tables whose first rows come from the template.
constexpr TemplateTable kTables[] = {
    {"t_j", "jid"}, {"t_jcal", "jid"}, {"tm_n", "nid"}, {"tm_car", "carid"}};

using Row = QVariantList;
using Rows = QMap<qint64, Row>; // by key

struct TableRows {
    QStringList columns;
    Rows rows;
};

// The template's rows of each table, read once from a database built in
// memory from it.
const QMap<QString, TableRows> &templateRows() {
    // The lambda runs once, on the first call, and its result is kept for the life of the program.
    // If the in-memory database cannot be opened or the schema script fails, the map stays empty,
    // so every table later reports an unreadable template.
    static const QMap<QString, TableRows> all = [] {
        QMap<QString, TableRows> result;
        sqlite3 *mem = nullptr;
        if (sqlite3_open(":memory:", &mem) == SQLITE_OK &&
            execScript(mem, templateSchemaSql().toUtf8(), nullptr)) {
            for (const TemplateTable &t : kTables) {
                TableRows &rows = result[QLatin1String(t.table)];
                sqlite3_stmt *stmt = nullptr;
                const QByteArray sql = QStringLiteral("SELECT * FROM %1 ORDER BY %2")
                                           .arg(QLatin1String(t.table), QLatin1String(t.key))
                                           .toUtf8();
                // result[...] has already created this table's entry, so a failed prepare leaves
                // it with no columns, and the caller reports an unreadable template instead of
                // skipping the table.
                if (sqlite3_prepare_v2(mem, sql.constData(), -1, &stmt, nullptr) != SQLITE_OK)
                    continue;
                const int n = sqlite3_column_count(stmt);
                for (int i = 0; i < n; ++i)
                    rows.columns << QString::fromUtf8(sqlite3_column_name(stmt, i));
                while (sqlite3_step(stmt) == SQLITE_ROW) {
                    Row row;
                    for (int i = 0; i < n; ++i) {
                        // Each value keeps its own SQLite storage class, so integers and floats
                        // stay numbers for sameValue. Text and blobs both fall through to the
                        // default case and are read as UTF-8 text.
                        switch (sqlite3_column_type(stmt, i)) {
                        case SQLITE_NULL:
                            row << QVariant();
                            break;
                        case SQLITE_INTEGER:
                            row << QVariant(qint64(sqlite3_column_int64(stmt, i)));
                            break;
                        case SQLITE_FLOAT:
                            row << QVariant(sqlite3_column_double(stmt, i));
                            break;
                        default:
                            row << QVariant(QString::fromUtf8(reinterpret_cast<const char *>(
                                sqlite3_column_text(stmt, i))));
                        }
                    }
                    // The first column is the key. On a duplicate key the later row replaces the
                    // earlier one, and a value that is not numeric becomes key 0.
                    rows.rows.insert(row.value(0).toLongLong(), row);
                }
                sqlite3_finalize(stmt);
            }
        }
        sqlite3_close(mem);
        return result;
    }();
    return all;
}

// Two nulls are equal, and a null never equals a value. Numbers that are not strings are compared
// as doubles, so integer 3 equals float 3.0. Anything else is compared as text, so string "3"
// equals integer 3 because both give "3".
bool sameValue(const QVariant &a, const QVariant &b) {
    if (a.isNull() || b.isNull())
        return a.isNull() && b.isNull();
    bool na = false, nb = false;
    const double da = a.toDouble(&na), db = b.toDouble(&nb);
    if (na && nb && a.typeId() != QMetaType::QString && b.typeId() != QMetaType::QString)
        return da == db;
    return a.toString() == b.toString();
}

} // namespace

QStringList changedTemplateRows(QSqlDatabase &db, QString *error) {
    QStringList changed;
    for (const TemplateTable &t : kTables) {
        const QString table = QLatin1String(t.table);
        const TableRows wanted = templateRows().value(table);
        // An empty column list means the template could not be read. The caller gets an empty
        // list, which otherwise means untouched rows, so it must check `error` (a non-null
        // pointer) as well.
        if (wanted.columns.isEmpty()) {
            *error = QStringLiteral("データベースの雛形を読み込めません。");
            return {};
        }
        QSqlQuery q(db);
        q.setForwardOnly(true);
        // The template's column names go straight into the query, so a column missing from `db`
        // makes the query fail and its error is described.
        if (!q.exec(QStringLiteral("SELECT %1 FROM %2 ORDER BY %3")
                        .arg(wanted.columns.join(u", "), table, QLatin1String(t.key)))) {
            *error = describeStoreError(q.lastError());
            return {};
        }
        Rows present;
        while (q.next()) {
            Row row;
            for (int i = 0; i < int(wanted.columns.size()); ++i)
                row << (q.isNull(i) ? QVariant() : q.value(i));
            present.insert(row.value(0).toLongLong(), row);
        }
        const QString caption = tableCaption(table);
        for (auto it = present.cbegin(); it != present.cend(); ++it) {
            const auto was = wanted.rows.constFind(it.key());
            if (was == wanted.rows.cend()) {
                changed << QStringLiteral("・%1 番号%2 が加えてあります").arg(caption).arg(it.key());
                continue;
            }
            QStringList fields;
            // Field 0 is the key, already matched by the lookup, so comparing starts at 1.
            for (int i = 1; i < int(wanted.columns.size()); ++i)
                if (!sameValue(it->value(i), was->value(i)))
                    fields << columnCaption(wanted.columns.at(i));
            if (!fields.isEmpty())
                changed << QStringLiteral("・%1 番号%2 の%3が変えてあります")
                               .arg(caption)
                               .arg(it.key())
                               .arg(fields.join(QStringLiteral("・")));
        }
        // Removed rows are listed after the added and changed ones, and each group comes in key
        // order because both maps are ordered.
        for (auto it = wanted.rows.cbegin(); it != wanted.rows.cend(); ++it)
            if (!present.contains(it.key()))
                changed << QStringLiteral("・%1 番号%2 が削除してあります").arg(caption).arg(it.key());
    }
    return changed;
}

QString replaceTemplateRowsQuestion(const QString &where, const QStringList &changed) {
    return QStringLiteral("%1には、初めからある行のうち次のものが変えてあります。\n%2\n"
                          "続けると、これらは取り込む内容に置き換わり、元には戻せません。\n"
                          "置き換えてよろしいですか？")
        .arg(where, changed.join(QLatin1Char('\n')));
}

} // namespace kepo
