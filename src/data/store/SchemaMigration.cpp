#include "SchemaMigration.h"

#include "DatabaseCheck.h"
#include "StoreErrors.h"

#include <QFile>
#include <QList>
#include <QRegularExpression>
#include <QStringList>

#include <sqlite3.h>

#include <optional>

namespace kepo {

namespace {

// One step: the script of resources/migrations/NNNN.sql. It holds CREATE
// TABLE statements (with their CREATE INDEX statements) of the tables the
// step rebuilds to a new definition, and may hold plain statements after
// them (new tables, new rows) in a part that starts with the line
// "-- then". Rebuilt tables keep their columns that the new definition
// still has.
struct Step {
    int version;
    const char *resource;
};

// Kept in ascending order, one version apart. migrateSchema runs them in this order, skips those
// at or below the file's version and writes each step's version to user_version after it, so a
// fully migrated file ends at the last entry, 8.
constexpr Step kSteps[] = {
    {2, ":/migrations/0002.sql"},
    {3, ":/migrations/0003.sql"},
    {4, ":/migrations/0004.sql"},
    {5, ":/migrations/0005.sql"},
    {6, ":/migrations/0006.sql"},
    {7, ":/migrations/0007.sql"},
    {8, ":/migrations/0008.sql"},
};

struct Failure {
    int code = SQLITE_OK;
    QString text;
};

QString text(sqlite3_stmt *stmt, int col) {
    return QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(stmt, col)));
}

// Rows of a one-column query as texts.
QStringList column(sqlite3 *db, const QByteArray &sql, const QString &arg = {}) {
    QStringList out;
    sqlite3_stmt *stmt = nullptr;
    if (sqlite3_prepare_v2(db, sql.constData(), -1, &stmt, nullptr) == SQLITE_OK) {
        const QByteArray a = arg.toUtf8();
        // The default argument is a null string, so a query with no parameter binds nothing. A
        // failing prepare yields an empty list, which the callers read as no row.
        if (!arg.isNull())
            sqlite3_bind_text(stmt, 1, a.constData(), int(a.size()), SQLITE_TRANSIENT);
        while (sqlite3_step(stmt) == SQLITE_ROW)
            out << text(stmt, 0);
    }
    sqlite3_finalize(stmt);
    return out;
}

std::optional<qint64> sequenceOf(sqlite3 *db, const QString &table) {
    // No row means the table has no AUTOINCREMENT counter entry. The same comes back when the file
    // has no sqlite_sequence table at all, since the prepare then fails.
    const QStringList v = column(db, "SELECT seq FROM sqlite_sequence WHERE name = ?1", table);
    if (v.isEmpty())
        return std::nullopt;
    return v.first().toLongLong();
}

bool setSequence(sqlite3 *db, const QString &table, qint64 seq, Failure *f) {
    const QByteArray t = table.toUtf8();
    // Both statements run: the UPDATE sets an existing row, and the INSERT adds one only when none
    // exists. Either way the table ends with one counter row holding seq.
    for (const char *sql : {"UPDATE sqlite_sequence SET seq = ?2 WHERE name = ?1",
                            "INSERT INTO sqlite_sequence (name, seq) SELECT ?1, ?2 "
                            "WHERE NOT EXISTS (SELECT 1 FROM sqlite_sequence WHERE name = ?1)"}) {
        sqlite3_stmt *stmt = nullptr;
        int rc = sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr);
        if (rc == SQLITE_OK) {
            sqlite3_bind_text(stmt, 1, t.constData(), int(t.size()), SQLITE_TRANSIENT);
            sqlite3_bind_int64(stmt, 2, seq);
            rc = sqlite3_step(stmt);
        }
        sqlite3_finalize(stmt);
        if (rc != SQLITE_DONE) {
            *f = {rc, QString::fromUtf8(sqlite3_errmsg(db))};
            return false;
        }
    }
    return true;
}

bool run(sqlite3 *db, const QString &sql, Failure *f) {
    QString error;
    int code = SQLITE_OK;
    if (execScript(db, sql.toUtf8(), &error, &code))
        return true;
    *f = {code, error};
    return false;
}

// The rows of `table` that the new definition refuses, one line each, found
// by copying them one at a time into the new table (each refused insert
// leaves nothing behind).
QStringList refusedRows(sqlite3 *db, const QString &table, const QString &newTable,
                        const QString &cols, int limit) {
    QStringList lines;
    // Rowids are read up front and in order, so the refused rows are reported from the lowest key.
    const QStringList keys =
        column(db, QStringLiteral("SELECT rowid FROM %1 ORDER BY rowid").arg(table).toUtf8());
    sqlite3_stmt *stmt = nullptr;
    const QByteArray sql = QStringLiteral("INSERT INTO %1 (%2) SELECT %2 FROM %3 WHERE rowid = ?1")
                               .arg(newTable, cols, table)
                               .toUtf8();
    if (sqlite3_prepare_v2(db, sql.constData(), -1, &stmt, nullptr) != SQLITE_OK)
        return {QStringLiteral("%1: %2").arg(tableCaption(table),
                                             QString::fromUtf8(sqlite3_errmsg(db)))};
    for (const QString &key : keys) {
        // Each row is copied by its own statement, which SQLite undoes whole on a refusal. The
        // rows that pass stay in the new table, which the caller then drops.
        sqlite3_bind_int64(stmt, 1, key.toLongLong());
        if (sqlite3_step(stmt) != SQLITE_DONE) {
            const QString why = QString::fromUtf8(sqlite3_errmsg(db));
            // The driver's own text is kept where no sentence is known for it.
            QString sentence = describeConstraint(why);
            if (sentence.isEmpty())
                sentence = why;
            // At most limit lines name rows; the next refusal adds one line saying there are more,
            // and later ones add nothing. With limit 20 and 25 refused rows, the list has 21
            // lines.
            if (lines.size() < limit)
                lines << QStringLiteral("・%1 番号%2: %3").arg(tableCaption(table), key, sentence);
            else if (lines.size() == limit)
                lines << QStringLiteral("・ほかにもあります");
        }
        // The reset lets the one prepared insert run again for the next key, which is bound
        // afresh.
        sqlite3_reset(stmt);
    }
    sqlite3_finalize(stmt);
    return lines;
}

// Rebuilds `table` to `createSql`: the rows go into a new table of the new
// definition, the old one goes, the new one takes its name and indexes.
bool rebuildTable(sqlite3 *db, const QString &table, const QString &createSql,
                  const QStringList &indexSql, Failure *f, QStringList *refused) {
    // The new table is built beside the old one under the name with '__new' added, and takes the
    // old name only after the copy succeeds.
    const QString newTable = table + QStringLiteral("__new");
    // Anchored at the start, this rewrites only the statement's head, 'CREATE TABLE name', to the
    // new name; the rest of the definition stays as SQLite stored it.
    static const QRegularExpression head(QStringLiteral("^\\s*CREATE\\s+TABLE\\s+\\w+"),
                                         QRegularExpression::CaseInsensitiveOption);
    QString create = createSql;
    create.replace(head, QStringLiteral("CREATE TABLE ") + newTable);
    // Read before anything is copied, while the counter still stands where the file left it.
    const std::optional<qint64> seq = sequenceOf(db, table);
    if (!run(db, create, f))
        return false;

    const QStringList oldCols = column(db, "SELECT name FROM pragma_table_info(?1)", table);
    const QStringList newCols = column(db, "SELECT name FROM pragma_table_info(?1)", newTable);
    QStringList common;
    // The copy takes the old columns that the new definition still has, in the old table's order.
    // A column only the new table has takes its default, and one it no longer has is not carried
    // over.
    for (const QString &c : oldCols)
        if (newCols.contains(c, Qt::CaseInsensitive))
            common << c;
    const QString cols = common.join(QLatin1Char(','));
    // One statement copies every row. Only when it fails on a constraint (the low byte masks off
    // an extended code) are the rows tried one at a time to name them.
    if (!run(db, QStringLiteral("INSERT INTO %1 (%2) SELECT %2 FROM %3").arg(newTable, cols, table),
             f)) {
        if ((f->code & 0xff) == SQLITE_CONSTRAINT)
            *refused += refusedRows(db, table, newTable, cols, 20);
        // The new table is dropped, and the copy's failure comes back as SQLITE_CONSTRAINT with no
        // text, which runStep takes as refused rows before going on to the next table.
        run(db, QStringLiteral("DROP TABLE %1").arg(newTable), f);
        *f = {SQLITE_CONSTRAINT, {}};
        return false;
    }
    // Dropping the old table drops its indexes too, so the new definition's indexes are created
    // only after the rename, under the table's own name.
    if (!run(db, QStringLiteral("DROP TABLE %1").arg(table), f) ||
        !run(db, QStringLiteral("ALTER TABLE %1 RENAME TO %2").arg(newTable, table), f))
        return false;
    for (const QString &index : indexSql)
        if (!run(db, index, f))
            return false;
    if (seq) {
        // The copy moved the counter to the highest key; put it back where it stood.
        const std::optional<qint64> now = sequenceOf(db, table);
        // Example: a counter at 100 over keys up to 40 reads 40 after the copy, and max(100, 40)
        // restores 100. Keeping the higher value means the counter never falls below a key now
        // present; a table with no counter afterwards counts as 0.
        if (!setSequence(db, table, std::max(*seq, now.value_or(0)), f))
            return false;
    }
    return true;
}

// An empty text means the resource could not be read; runStep reports it as a missing step.
QString loadStep(const Step &step) {
    QFile file(QString::fromLatin1(step.resource));
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

// Runs one step inside the caller's transaction. Rows that break the new
// rules are collected for every table before the step gives up.
bool runStep(sqlite3 *db, const Step &step, Failure *f, QStringList *refused) {
    const QString script = loadStep(step);
    if (script.isEmpty()) {
        *f = {SQLITE_INTERNAL, QStringLiteral("missing migration %1").arg(step.version)};
        return false;
    }
    // Everything from the line '-- then' on, the marker line included, is the plain part, run on
    // the file after the rebuilds. Without the marker, the whole script is definitions.
    const qsizetype split = script.indexOf(QStringLiteral("\n-- then"));
    const QString definitions = split < 0 ? script : script.left(split);
    const QString after = split < 0 ? QString() : script.mid(split);

    // Learn the new definitions from a database of their own, in memory.
    sqlite3 *mem = nullptr;
    // Statements before the marker run only in this memory database. What reaches the file is the
    // tables they create and their indexes, as SQLite stored their texts.
    sqlite3_open(":memory:", &mem);
    QString error;
    if (!execScript(mem, definitions.toUtf8(), &error)) {
        sqlite3_close(mem);
        *f = {SQLITE_INTERNAL, error};
        return false;
    }
    struct Table {
        QString name, create;
        QStringList indexes;
    };
    QList<Table> tables;
    {
        sqlite3_stmt *stmt = nullptr;
        // Ordered by rowid, the tables come in the order the script creates them, and they are
        // rebuilt in that order.
        sqlite3_prepare_v2(mem,
                           "SELECT name, sql FROM sqlite_master WHERE type = 'table' "
                           "AND name NOT LIKE 'sqlite\\_%' ESCAPE '\\' ORDER BY rowid",
                           -1, &stmt, nullptr);
        while (sqlite3_step(stmt) == SQLITE_ROW)
            tables.append({text(stmt, 0), text(stmt, 1), {}});
        sqlite3_finalize(stmt);
        // sql IS NOT NULL leaves out the indexes SQLite makes itself for PRIMARY KEY and UNIQUE,
        // which the CREATE TABLE text brings back.
        for (Table &t : tables)
            t.indexes = column(mem,
                               "SELECT sql FROM sqlite_master WHERE type = 'index' "
                               "AND tbl_name = ?1 AND sql IS NOT NULL ORDER BY rowid",
                               t.name);
    }
    sqlite3_close(mem);

    bool ok = true;
    for (const Table &t : std::as_const(tables)) {
        Failure tableFailure;
        if (!rebuildTable(db, t.name, t.create, t.indexes, &tableFailure, refused)) {
            // Any failure other than refused rows ends the step at once; the caller's rollback
            // undoes the tables already rebuilt.
            if (tableFailure.code != SQLITE_CONSTRAINT) {
                *f = tableFailure;
                return false;
            }
            ok = false; // go on, to name the refused rows of every table
        }
    }
    if (!ok) {
        *f = {SQLITE_CONSTRAINT, {}};
        return false;
    }
    // The plain part runs only once every table has been rebuilt.
    return after.isEmpty() || run(db, after, f);
}

} // namespace

int schemaVersion(sqlite3 *db) {
    // A file never stamped reads 0, so every step runs on it.
    const QStringList v = column(db, "PRAGMA user_version");
    return v.isEmpty() ? -1 : v.first().toInt();
}

MigrationResult migrateSchema(sqlite3 *db) {
    const int version = schemaVersion(db);
    if (version < 0)
        return {MigrationResult::Failed, sqlite3_errcode(db),
                QString::fromUtf8(sqlite3_errmsg(db))};
    // A file at or above the template's version is left untouched and reported UpToDate; a newer
    // file is not told apart from a current one here.
    if (version >= kSchemaVersion)
        return {};

    Failure f;
    // IMMEDIATE takes the write lock before any step runs, so a busy or read-only file fails here
    // with nothing changed.
    if (!run(db, QStringLiteral("BEGIN IMMEDIATE"), &f))
        return {MigrationResult::Failed, f.code, f.text};
    QStringList refused;
    bool ok = true;
    for (const Step &step : kSteps) {
        if (step.version <= version)
            continue;
        // user_version is raised after each step inside the same transaction. A commit leaves the
        // file at the last step that ran, and a failure stops the loop at the first failing step.
        if (!runStep(db, step, &f, &refused) ||
            !run(db, QStringLiteral("PRAGMA user_version = %1").arg(step.version), &f)) {
            ok = false;
            break;
        }
    }
    // COMMIT is tried only when every step succeeded, and a failing commit is handled like a
    // failing step.
    ok = ok && run(db, QStringLiteral("COMMIT"), &f);
    if (!ok) {
        Failure ignored;
        // The rollback's own result is ignored, so f keeps the failure that caused it.
        run(db, QStringLiteral("ROLLBACK"), &ignored);
        // Refused rows come back as one text, a line per row, for the user to correct.
        if (f.code == SQLITE_CONSTRAINT)
            return {MigrationResult::RowsRefused, f.code, refused.join(QLatin1Char('\n'))};
        return {MigrationResult::Failed, f.code, f.text};
    }
    return {MigrationResult::Migrated, SQLITE_OK, {}};
}

} // namespace kepo
