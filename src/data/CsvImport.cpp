/*
 * Turns a parsed CSV file into rows of one database table and writes them. makePlan lines the
 * header's captions up with the table's columns. convertRow turns each row's fields into values
 * and checks their rules, and checkAgainst checks what needs the database: required columns of new
 * rows, and referenced customers, cars and services. checkRows runs both over the file and counts
 * adds and changes. readCsvImport only checks. applyCsvImport checks again inside a write
 * transaction against freshly read keys, then sends the rows through Writer in batches, rolling
 * back and restoring the key counter on any refusal, store failure or cancel.
 */
#include "CsvImport.h"

#include "CsvValues.h"
#include "ServerStore.h"
#include "StoreErrors.h"
#include "WriteTransaction.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

namespace kepo {

namespace {

// How the file's columns lie over the table's.
struct Plan {
    // Set by makePlan to the catalogue table it was built for; the plan borrows it and does not
    // own it.
    const CsvTable *table = nullptr;
    int keyAt = -1;                 // the key's place in the file; -1 when it has none
    QList<int> at;                  // the place in the file of each stored column
    QList<const ColumnRule *> rules; // and its rule
};

// One row's values, for the plan's columns.
struct RowValues {
    QVariant key;         // null: the row has no number
    QVariantList values;  // a value per plan column (null where not given)
    // Because given is a 64-bit mask indexed by plan column, the shifts by column index here and
    // below assume a plan of at most 64 stored columns.
    quint64 given = 0;    // bit i: column i has a value to store (a text: always)
};

// Trims each header caption and looks it up in the table. The key's position goes to keyAt, and
// other columns for which isStored holds are appended to at and rules in file order. Columns that
// are neither are passed over. Unknown captions are all collected so one error can name every one
// of them, while a repeated caption fails at once.
bool makePlan(const CsvTable &table, const QStringList &header, Plan *plan, QString *error) {
    plan->table = &table;
    QStringList unknown;
    QSet<QString> seen;
    for (qsizetype i = 0; i < header.size(); ++i) {
        const QString caption = header.at(i).trimmed();
        const CsvColumn *c = table.column(caption);
        if (!c) {
            unknown << QStringLiteral("「%1」").arg(header.at(i));
            continue;
        }
        // Duplicates are compared after trimming, so a caption with trailing spaces and the same
        // caption without them count as one column.
        if (seen.contains(caption)) {
            *error = QStringLiteral("1行目の見出し「%1」が二つあります。").arg(caption);
            return false;
        }
        seen.insert(caption);
        // A second key caption would already have failed the duplicate check, so keyAt is set at
        // most once.
        if (c->isKey())
            plan->keyAt = int(i);
        else if (c->isStored()) {
            plan->at << int(i);
            plan->rules << c->rule;
        }
    }
    // A file whose only known column is the key is refused as well, since it would have nothing to
    // write; the message lists all of the table's captions to show the expected header.
    if (!unknown.isEmpty() || plan->at.isEmpty()) {
        *error = QStringLiteral("このファイルは%1のCSVではありません（1行目の見出し%2が%1の列に"
                                "ありません）。\n%1のCSVの見出しは次のとおりです。\n%3")
                     .arg(table.title, unknown.join(QString()), table.captions().join(u','));
        return false;
    }
    return true;
}

// The values of one row, or why it cannot be taken.
QString convertRow(const Plan &plan, const QStringList &fields, RowValues *out, int *cleaned) {
    // Stops at the first problem, either a field that does not convert or a rule breach. The key
    // is rule-checked only when not null. A plan column is marked given, and checked, when its
    // rule is text (even an empty cell) or its value is not null, so an empty non-text cell stays
    // ungiven and is neither checked nor written. cleaned counts cells reported as cleaned and
    // accumulates across calls.
    QString problem;
    out->given = 0;
    out->values.resize(plan.at.size());
    if (plan.keyAt >= 0) {
        const ColumnRule &keyRule = *plan.table->keyColumn()->rule;
        out->key = csvFieldValue(fields.at(plan.keyAt), keyRule, &problem);
        if (!problem.isEmpty())
            return problem;
        if (!out->key.isNull()) {
            const QString breach = ruleBreach(keyRule, out->key);
            if (!breach.isEmpty())
                return breach;
        }
    } else {
        // Cleared so a RowValues reused from row to row never keeps the previous row's key.
        out->key = QVariant();
    }
    for (qsizetype i = 0; i < plan.at.size(); ++i) {
        const ColumnRule &rule = *plan.rules.at(i);
        bool clean = false;
        const QVariant v = csvFieldValue(fields.at(plan.at.at(i)), rule, &problem, &clean);
        if (!problem.isEmpty())
            return problem;
        if (clean)
            ++*cleaned;
        out->values[i] = v;
        if (rule.kind == ValueKind::Text || !v.isNull()) {
            out->given |= quint64(1) << i;
            const QString breach = ruleBreach(rule, v);
            if (!breach.isEmpty())
                return breach;
        }
    }
    return {};
}

// What a row breaks that the catalogue alone cannot tell: a column a new
// row must have, a customer, car or service content that does not exist.
QString checkAgainst(const Plan &plan, const RowValues &row, bool change,
                     const CsvImportContext &context) {
    // Only new rows need the check: each stored, required, non-key column whose rule is text or
    // references another table must be given. A column absent from the file has no plan index and
    // so counts as not given.
    if (!change) {
        // A new row needs what has no default: the names of a customer, the
        // customer of a weekly row.
        for (const CsvColumn &c : plan.table->columns) {
            if (!c.isStored() || c.isKey() || !c.rule->required)
                continue;
            const bool needed = c.rule->kind == ValueKind::Text || !c.rule->references.isEmpty();
            if (!needed)
                continue;
            // rules holds pointers into the catalogue, so indexOf finds the very same rule object
            // rather than an equal one.
            const qsizetype i = plan.rules.indexOf(c.rule);
            if (i < 0 || !(row.given & (quint64(1) << i)))
                return QStringLiteral("新しい行には「%1」が要ります。").arg(c.caption);
        }
    }
    // Each given reference must be a number known in context; any reference other than t_c or
    // tm_car is looked up among the services.
    for (qsizetype i = 0; i < plan.rules.size(); ++i) {
        const ColumnRule &rule = *plan.rules.at(i);
        if (rule.references.isEmpty() || row.values.at(i).isNull())
            continue;
        const qint64 n = row.values.at(i).toLongLong();
        const QSet<qint64> &known = rule.references == u"t_c"      ? context.customers
                                    : rule.references == u"tm_car" ? context.cars
                                                                    : context.services;
        if (!known.contains(n)) {
            const QString what = rule.references == u"t_c"      ? QStringLiteral("顧客")
                                 : rule.references == u"tm_car" ? QStringLiteral("車両")
                                                                 : QStringLiteral("サービス内容");
            return QStringLiteral("%1 %2 の%3が登録されていません。").arg(rule.caption).arg(n).arg(what);
        }
    }
    return {};
}

// Checks every row, counting what would be added and changed.
void checkRows(CsvImport &import, const Plan &plan, const CsvImportContext &context,
               const CsvProgress &progress) {
    import.problems.clear();
    import.adds = 0;
    import.changes = 0;
    import.cleanedCells = 0;
    // Keys met earlier in the file; a repeat is a problem for the later row, and it still decides
    // change, so a third repeat is reported too.
    QSet<qint64> keysSeen;
    RowValues values;
    const qint64 total = import.rows.size();
    for (qsizetype r = 0; r < import.rows.size(); ++r) {
        // Progress is reported every 1000 rows, starting at row 0; a false return marks the import
        // cancelled and leaves the counts partial.
        if (progress && (r % 1000) == 0 && !progress(r, total)) {
            import.cancelled = true;
            return;
        }
        // The header is file row 1, so data index 0 is reported as row 2.
        const int row = int(r) + 2;
        const QStringList &fields = import.rows.at(r);
        if (fields.size() != import.header.size()) {
            import.problems << CsvRowProblem{
                row, QStringLiteral("列の数（%1）が見出しの列の数（%2）と違います。")
                         .arg(fields.size())
                         .arg(import.header.size())};
            continue;
        }
        QString problem = convertRow(plan, fields, &values, &import.cleanedCells);
        bool change = false;
        if (problem.isEmpty() && !values.key.isNull()) {
            const qint64 key = values.key.toLongLong();
            if (keysSeen.contains(key))
                problem = QStringLiteral("「%1」%2 が、この行より前にもあります。")
                              .arg(plan.table->keyColumn()->caption)
                              .arg(key);
            keysSeen.insert(key);
            // A key already in the database makes the row a change; a key not in use, or no key,
            // makes it an add.
            change = context.keys.contains(key);
        }
        if (problem.isEmpty())
            problem = checkAgainst(plan, values, change, context);
        if (!problem.isEmpty()) {
            import.problems << CsvRowProblem{row, problem};
            continue;
        }
        // Only rows without a problem are counted, so adds plus changes plus problems can be less
        // than the row count only when cancelled.
        ++(change ? import.changes : import.adds);
    }
    if (progress)
        progress(total, total);
}

// Reads the first column of each result row as an integer into a set; on a failed query error is
// set and the set is empty.
QSet<qint64> keysOf(QSqlDatabase &db, const QString &sql, QString *error) {
    QSet<qint64> keys;
    QSqlQuery q(db);
    q.setForwardOnly(true);
    if (!q.exec(sql)) {
        *error = describeStoreError(q.lastError());
        return keys;
    }
    while (q.next())
        keys.insert(q.value(0).toLongLong());
    return keys;
}

// The cast of a bound value to the column's kind, where the statement gives
// the store no column to take its type from (the rows of a VALUES list).
QString typed(const ColumnRule &rule) {
    // In UPDATE ... FROM (VALUES ...) a bare placeholder has no column to take its type from, so
    // each is cast to the kind of the column it fills; kinds not listed fall to INTEGER.
    switch (rule.kind) {
    case ValueKind::Text:
    case ValueKind::Date:
    case ValueKind::MonthDay:
        return QStringLiteral("CAST(? AS TEXT)");
    case ValueKind::Real:
        return QStringLiteral("CAST(? AS DOUBLE PRECISION)");
    default:
        return QStringLiteral("CAST(? AS INTEGER)");
    }
}

// Rows per statement; a statement binds this many rows times the values of one row.
constexpr int kBatchRows = 100;

// Writes the rows in batches: changed rows a batch at a time through one
// UPDATE over a list of values, new rows through one multi-row INSERT per
// batch of rows that give the same columns (the rest take their defaults).
class Writer {
public:
    // Holds references to db and plan, which must outlive the writer.
    Writer(QSqlDatabase &db, const Plan &plan) : m_db(db), m_plan(plan) {}

    // Queues a changed row and flushes once 100 are queued; a false return means the flush failed,
    // and refusedRow, reason and failure tell why.
    bool change(int fileRow, const RowValues &row) {
        m_changes.append({fileRow, row});
        return m_changes.size() < kBatchRows || flushChanges();
    }
    bool add(int fileRow, const RowValues &row) {
        // A multi-row INSERT names one column list, so a row that gives other columns, or differs
        // in having a key, first flushes the waiting batch. Example: given masks 0b011, 0b011,
        // 0b111 make one INSERT of two rows, then the third starts a new batch.
        if (!m_adds.isEmpty() && (m_adds.first().second.given != row.given ||
                                  m_adds.first().second.key.isNull() != row.key.isNull()))
            if (!flushAdds())
                return false;
        m_adds.append({fileRow, row});
        return m_adds.size() < kBatchRows || flushAdds();
    }
    // Changes go before adds; if the changes fail, the adds are not sent.
    bool finish() { return flushChanges() && flushAdds(); }

    // The row the store refused and why, or the store's failure.
    int refusedRow() const { return m_refusedRow; }
    QString reason() const { return m_reason; }
    QSqlError failure() const { return m_failure; }

private:
    using Batch = QList<std::pair<int, RowValues>>;

    bool flushChanges() {
        // exchange empties the queue before running, so a batch that failed is not sent again by
        // finish.
        const Batch batch = std::exchange(m_changes, {});
        return batch.isEmpty() || run(batch, &Writer::updateStatement);
    }
    bool flushAdds() {
        const Batch batch = std::exchange(m_adds, {});
        return batch.isEmpty() || run(batch, &Writer::insertStatement);
    }

    // Runs `batch` as one statement; when the store refuses it, the rows are
    // tried one by one in a savepoint to name the one refused.
    bool run(const Batch &batch, bool (Writer::*statement)(QSqlQuery &, const Batch &)) {
        // The whole batch is tried as one statement first. An error describeRefusedRow cannot
        // explain is a store failure and no row is blamed.
        QSqlQuery q(m_db);
        if ((this->*statement)(q, batch))
            return true;
        const QSqlError error = q.lastError();
        if (describeRefusedRow(error).isEmpty()) {
            m_failure = error;
            return false;
        }
        // Otherwise each row runs alone inside SAVEPOINT csv_row, released on success and rolled
        // back on refusal, so the transaction stays usable and the first refused row can be named.
        QSqlQuery mark(m_db);
        for (const auto &one : batch) {
            if (!mark.exec(QStringLiteral("SAVEPOINT csv_row"))) {
                m_failure = mark.lastError();
                return false;
            }
            QSqlQuery single(m_db);
            const bool ok = (this->*statement)(single, Batch{one});
            const QSqlError why = single.lastError();
            mark.exec(ok ? QStringLiteral("RELEASE SAVEPOINT csv_row")
                         : QStringLiteral("ROLLBACK TO SAVEPOINT csv_row"));
            if (!ok) {
                m_refusedRow = one.first;
                m_reason = describeRefusedRow(why);
                // A single row failing for a reason describeRefusedRow cannot name is recorded as
                // a store failure instead.
                if (m_reason.isEmpty())
                    m_failure = why;
                return false;
            }
        }
        // If every row went through alone but the batch as a whole was refused, the batch's first
        // row is blamed with the batch's reason.
        m_refusedRow = batch.first().first;
        m_reason = describeRefusedRow(error);
        return false;
    }

    // Builds UPDATE table SET ... FROM (VALUES (...), ...) AS v WHERE table.key = v.column1. Each
    // values row starts with the key cast to INTEGER, and plan column i is v.column(i+2). Example:
    // a plan with one text column and one non-text column gives SETs "a = v.column2" and "b =
    // coalesce(v.column3, table.b)".
    bool updateStatement(QSqlQuery &q, const Batch &batch) {
        const QString table = m_plan.table->table;
        const QString key = m_plan.table->keyColumn()->rule->column;
        QStringList sets, marks;
        marks << QStringLiteral("CAST(? AS INTEGER)");
        for (qsizetype i = 0; i < m_plan.rules.size(); ++i) {
            const ColumnRule &rule = *m_plan.rules.at(i);
            const QString v = QStringLiteral("v.column%1").arg(i + 2);
            // An empty cell of a column that is not text keeps the stored value.
            sets << (rule.kind == ValueKind::Text
                         ? QStringLiteral("%1 = %2").arg(rule.column, v)
                         : QStringLiteral("%1 = coalesce(%2, %3.%1)").arg(rule.column, v, table));
            marks << typed(rule);
        }
        const QString row = QLatin1Char('(') + marks.join(u", ") + QLatin1Char(')');
        q.prepare(QStringLiteral("UPDATE %1 SET %2 FROM (VALUES %3) AS v WHERE %1.%4 = v.column1")
                      .arg(table, sets.join(u", "),
                           QStringList(batch.size(), row).join(u", "), key));
        // Binds the key, then every plan column in order, for each row in turn, matching the
        // placeholder groups row by row.
        for (const auto &[fileRow, values] : batch) {
            q.addBindValue(values.key);
            for (const QVariant &v : values.values)
                q.addBindValue(v);
        }
        return q.exec();
    }

    // Takes the column list from the first row; add keeps every row in a batch to the same given
    // mask and key presence. Ungiven columns are left out so the table's defaults apply, and the
    // key column is named only when the rows carry a key.
    bool insertStatement(QSqlQuery &q, const Batch &batch) {
        const RowValues &first = batch.first().second;
        QStringList names;
        QList<qsizetype> columns;
        if (!first.key.isNull())
            names << m_plan.table->keyColumn()->rule->column;
        for (qsizetype i = 0; i < m_plan.rules.size(); ++i)
            if (first.given & (quint64(1) << i)) {
                names << m_plan.rules.at(i)->column;
                // Remembers which plan columns to bind, in the same order as names.
                columns << i;
            }
        if (names.isEmpty()) {
            // Nothing but defaults: one row at a time.
            for (qsizetype n = 0; n < batch.size(); ++n)
                if (!q.exec(QStringLiteral("INSERT INTO %1 DEFAULT VALUES")
                                .arg(m_plan.table->table)))
                    return false;
            return true;
        }
        // One placeholder group per row: 3 columns and 2 rows give VALUES (?, ?, ?), (?, ?, ?).
        const QString row = QLatin1Char('(') +
                            QStringList(names.size(), QStringLiteral("?")).join(u", ") +
                            QLatin1Char(')');
        q.prepare(QStringLiteral("INSERT INTO %1 (%2) VALUES %3")
                      .arg(m_plan.table->table, names.join(u", "),
                           QStringList(batch.size(), row).join(u", ")));
        for (const auto &[fileRow, values] : batch) {
            if (!values.key.isNull())
                q.addBindValue(values.key);
            for (qsizetype i : columns)
                q.addBindValue(values.values.at(i));
        }
        return q.exec();
    }

    QSqlDatabase &m_db;
    const Plan &m_plan;
    Batch m_changes, m_adds;
    // File row of the refused row; 0 until a refusal is recorded.
    int m_refusedRow = 0;
    QString m_reason;
    // Valid only when the store failed in a way not blamed on a row.
    QSqlError m_failure;
};

} // namespace

// A file-level error hides row problems. Otherwise one line per problem, at most 200, then a line
// with the count left: 250 problems give 200 lines and a last line for 50.
QString CsvImport::problemText() const {
    if (!fileError.isEmpty())
        return fileError;
    QStringList lines;
    constexpr int kShown = 200;
    for (const CsvRowProblem &p : problems) {
        if (lines.size() == kShown) {
            lines << QStringLiteral("ほかに %1行あります。").arg(problems.size() - kShown);
            break;
        }
        lines << QStringLiteral("%1行目：%2").arg(p.row).arg(p.reason);
    }
    return lines.join(QLatin1Char('\n'));
}

// Loads the keys in use and, for weekly patterns, the customer, car and service numbers that
// checkAgainst looks up. Each query runs only if error is still empty, so the first failure is the
// one reported. Other kinds load keys only.
bool readCsvImportContext(QSqlDatabase db, CsvKind kind, CsvImportContext *context,
                          QString *error) {
    const CsvTable &table = csvTable(kind);
    error->clear();
    context->keys = keysOf(db,
                           QStringLiteral("SELECT %1 FROM %2")
                               .arg(table.keyColumn()->rule->column, table.table),
                           error);
    if (kind == CsvKind::WeeklyPatterns) {
        if (error->isEmpty())
            context->customers = keysOf(db, QStringLiteral("SELECT cid FROM t_c"), error);
        if (error->isEmpty())
            context->cars = keysOf(db, QStringLiteral("SELECT carid FROM tm_car"), error);
        if (error->isEmpty())
            context->services = keysOf(db, QStringLiteral("SELECT nid FROM tm_n"), error);
    }
    return error->isEmpty();
}

// Checks a file against the given context without touching the database. It refuses a table not
// marked importable, a parse failure, an empty file, a header makePlan rejects, or a header with
// no rows after it, then checks every row.
CsvImport readCsvImport(CsvKind kind, const QByteArray &bytes, CsvEncoding encoding,
                        const CsvImportContext &context, const CsvProgress &progress) {
    CsvImport import;
    import.kind = kind;
    const CsvTable &table = csvTable(kind);
    if (!table.importable) {
        import.fileError = QStringLiteral("%1のCSVは取り込めません。").arg(table.title);
        return import;
    }
    CsvRows parsed = parseCsv(bytes, encoding);
    if (!parsed.ok()) {
        import.fileError = parsed.error;
        return import;
    }
    if (parsed.rows.isEmpty()) {
        import.fileError = QStringLiteral("ファイルが空です。");
        return import;
    }
    import.header = parsed.rows.takeFirst();
    import.rows = std::move(parsed.rows);
    // The header is taken off the parsed rows above, so rows holds data only and index 0 is file
    // row 2.
    Plan plan;
    if (!makePlan(table, import.header, &plan, &import.fileError))
        return import;
    if (import.rows.isEmpty()) {
        import.fileError = QStringLiteral("見出しの行のほかに、取り込む行がありません。");
        return import;
    }
    checkRows(import, plan, context, progress);
    return import;
}

// A failure reading the context becomes the import's fileError, so callers see it like any file
// fault.
CsvImport checkCsvImport(QSqlDatabase db, CsvKind kind, const QByteArray &bytes,
                         CsvEncoding encoding) {
    CsvImportContext context;
    QString error;
    if (!readCsvImportContext(db, kind, &context, &error)) {
        CsvImport import;
        import.kind = kind;
        import.fileError = error;
        return import;
    }
    return readCsvImport(kind, bytes, encoding, context);
}

// Writes a checked import. The plan is rebuilt from the stored header, and the context is read
// again after beginWrite, so the check sees the database as it is under the write lock. Any
// problem found then stops before a row is written.
bool applyCsvImport(QSqlDatabase db, CsvImport &import, QString *error,
                    const CsvProgress &progress) {
    const QString nothing = QStringLiteral("\n何も書き込んでいません。");
    if (!import.fileError.isEmpty()) {
        *error = import.fileError + nothing;
        return false;
    }
    const CsvTable &table = csvTable(import.kind);
    Plan plan;
    if (!makePlan(table, import.header, &plan, error)) {
        *error += nothing;
        return false;
    }
    QSqlError failure;
    if (!beginWrite(db, &failure)) {
        *error = describeStoreError(failure) + nothing;
        return false;
    }
    const QString key = table.keyColumn()->rule->column;
    const KeyCounter counter = readKeyCounter(db, table.table, key);
    // undo puts the key counter read above back before rolling back, and adds the note that
    // nothing was written.
    auto undo = [&](const QString &why) {
        putKeyCounterBack(db, counter);
        db.rollback();
        *error = why + nothing;
        return false;
    };
    // The database as it is now, under the writer lock.
    CsvImportContext context;
    // The check is repeated here because the database may have changed since the import was first
    // checked.
    QString unread;
    if (!readCsvImportContext(db, import.kind, &context, &unread))
        return undo(unread);
    checkRows(import, plan, context, {});
    if (!import.problems.isEmpty())
        return undo(QStringLiteral("取り込めない行があります。\n") + import.problemText());

    const qint64 total = import.rows.size();
    qint64 done = 0;
    Writer writer(db, plan);
    RowValues values;
    int cleaned = 0;
    // In the file's order: rows without a number get the next numbers in turn.
    for (qsizetype r = 0; r < import.rows.size(); ++r) {
        if (!convertRow(plan, import.rows.at(r), &values, &cleaned).isEmpty())
            continue; // checked above: cannot happen
        // Change or add is decided as in checkRows, against the same context.
        const bool change =
            !values.key.isNull() && context.keys.contains(values.key.toLongLong());
        // A false from the writer ends the loop; what it recorded is examined below.
        if (!(change ? writer.change(int(r) + 2, values) : writer.add(int(r) + 2, values)))
            break;
        // Progress every 1000 written rows; a cancel rolls back every row.
        if (progress && (++done % 1000) == 0 && !progress(done, total))
            return undo(QStringLiteral("取込を中止しました。"));
    }
    // finish sends the last queued batches only if nothing has gone wrong yet.
    if (writer.reason().isEmpty() && !writer.failure().isValid())
        writer.finish();
    if (writer.failure().isValid())
        return undo(describeStoreError(writer.failure()));
    if (!writer.reason().isEmpty()) {
        import.problems << CsvRowProblem{writer.refusedRow(), writer.reason()};
        return undo(QStringLiteral("取り込めない行があります。\n") + import.problemText());
    }
    // Runs after every row is in and before commit; its failure undoes the whole import.
    if (!keepKeyCounterAhead(db, table.table, key, &failure))
        return undo(describeStoreError(failure));
    // A failed commit also goes through undo, so the key counter is put back.
    if (!db.commit())
        return undo(describeStoreError(db.lastError()));
    if (progress)
        progress(total, total);
    return true;
}

} // namespace kepo
