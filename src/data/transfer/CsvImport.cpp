#include "CsvImport.h"

#include "CsvValues.h"
#include "data/base/Clock.h"
#include "data/server/ServerStore.h"
#include "data/store/StoreErrors.h"
#include "data/store/VisitResultRules.h"
#include "data/store/WriteTransaction.h"

#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

namespace kepo {

namespace {

// How the file's columns lie over the table's.
struct Plan {
    const CsvTable *table = nullptr;
    int keyAt = -1;                 // the key's place in the file; -1 when it has none
    QList<int> at;                  // the place in the file of each stored column
    QList<const ColumnRule *> rules; // and its rule
    QList<int> findAt;               // the place of each column that finds the row
    QList<const ColumnRule *> findRules;
};

// One row's values, for the plan's columns.
struct RowValues {
    QVariant key;         // null: the row has no number
    QVariantList values;  // a value per plan column (null where not given)
    quint64 given = 0;    // bit i: column i has a value to store (a text: always)
    QVariantList found;   // a value per column that finds the row (null where not given)
};

bool makePlan(const CsvTable &table, const QStringList &header, Plan *plan, QString *error) {
    plan->table = &table;
    QStringList unknown;
    QSet<QString> seen;
    for (qsizetype i = 0; i < header.size(); ++i) {
        const QString caption = header.at(i).trimmed();
        const CsvColumn *c = table.column(caption);
        if (!c) {
            if (!table.passedOver.contains(caption))
                unknown << QStringLiteral("「%1」").arg(header.at(i));
            continue;
        }
        if (seen.contains(caption)) {
            *error = QStringLiteral("1行目の見出し「%1」が二つあります。").arg(caption);
            return false;
        }
        seen.insert(caption);
        if (c->isKey()) {
            plan->keyAt = int(i);
        } else if (c->finds) {
            plan->findAt << int(i);
            plan->findRules << c->rule;
        } else if (c->isStored()) {
            plan->at << int(i);
            plan->rules << c->rule;
        }
    }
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
        out->key = QVariant();
    }
    out->found.resize(plan.findAt.size());
    for (qsizetype i = 0; i < plan.findAt.size(); ++i) {
        const ColumnRule &rule = *plan.findRules.at(i);
        const QVariant v = csvFieldValue(fields.at(plan.findAt.at(i)), rule, &problem);
        if (!problem.isEmpty())
            return problem;
        if (!v.isNull())
            if (const QString breach = ruleBreach(rule, v); !breach.isEmpty())
                return breach;
        out->found[i] = v;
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
        if (rule.kind == ValueKind::Text || rule.kind == ValueKind::PostCode || !v.isNull()) {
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
    if (!change) {
        // A new row needs what has no default: the names of a customer, the
        // customer of a weekly row.
        for (const CsvColumn &c : plan.table->columns) {
            if (!c.isStored() || c.isKey() || !c.rule->required)
                continue;
            const bool needed = c.rule->kind == ValueKind::Text || !c.rule->references.isEmpty();
            if (!needed)
                continue;
            const qsizetype i = plan.rules.indexOf(c.rule);
            if (i < 0 || !(row.given & (quint64(1) << i)))
                return QStringLiteral("新しい行には「%1」が要ります。").arg(c.caption);
        }
    }
    for (qsizetype i = 0; i < plan.rules.size(); ++i) {
        const ColumnRule &rule = *plan.rules.at(i);
        if (rule.references.isEmpty() || row.values.at(i).isNull())
            continue;
        const qint64 n = row.values.at(i).toLongLong();
        const QSet<qint64> &known = rule.references == u"t_c"       ? context.customers
                                    : rule.references == u"tm_car"  ? context.cars
                                    : rule.references == u"t_staff" ? context.staff
                                                                     : context.services;
        if (!known.contains(n)) {
            const QString what = rule.references == u"t_c"       ? QStringLiteral("顧客")
                                 : rule.references == u"tm_car"  ? QStringLiteral("車両")
                                 : rule.references == u"t_staff" ? QStringLiteral("スタッフ")
                                                                  : QStringLiteral("サービス内容");
            return QStringLiteral("%1 %2 の%3が登録されていません。").arg(rule.caption).arg(n).arg(what);
        }
    }
    return {};
}

// The value a row gives for the finding column `column`; null when none.
QVariant foundValue(const Plan &plan, const RowValues &row, const char *column) {
    for (qsizetype i = 0; i < plan.findRules.size(); ++i)
        if (plan.findRules.at(i)->column == QLatin1String(column))
            return row.found.at(i);
    return {};
}

QString dateText(int day) {
    return QDate::fromJulianDay(day).toString(QStringLiteral("yyyy/MM/dd"));
}

QString startText(int minutes) {
    return QStringLiteral("%1:%2").arg(minutes / 60).arg(minutes % 60, 2, 10, QLatin1Char('0'));
}

// The visit a row of a results file meets: by its number, else by date,
// customer and start. Sets the row's key to the visit's number; empty when
// it meets exactly one visit, else why not.
QString meetVisit(const Plan &plan, RowValues *row, const CsvImportContext &context) {
    const QVariant date = foundValue(plan, *row, "sdate");
    const QVariant cid = foundValue(plan, *row, "cid");
    const QVariant hour = foundValue(plan, *row, "ss1");
    const QVariant minute = foundValue(plan, *row, "ss2");
    const QString keyCaption = columnCaption(QStringLiteral("sid"));
    if (!row->key.isNull()) {
        const qint64 sid = row->key.toLongLong();
        const auto visit = context.visits.constFind(sid);
        if (visit == context.visits.cend())
            return QStringLiteral("「%1」%2 の予定がありません。").arg(keyCaption).arg(sid);
        // What the row says of the visit besides its number must be so.
        auto differs = [&](const char *column, const QString &stored, const QString &given) {
            return QStringLiteral("「%1」%2 の予定の「%3」は %4 です（この行では %5）。")
                .arg(keyCaption)
                .arg(sid)
                .arg(columnCaption(QLatin1String(column)), stored, given);
        };
        const QDate day = QDate::fromJulianDay(visit->day);
        if (!date.isNull() && QDate::fromString(date.toString(), Qt::ISODate) != day)
            return differs("sdate", dateText(visit->day),
                           QDate::fromString(date.toString(), Qt::ISODate)
                               .toString(QStringLiteral("yyyy/MM/dd")));
        if (!cid.isNull() && cid.toLongLong() != visit->cid)
            return differs("cid", QString::number(visit->cid), cid.toString());
        if (!hour.isNull() && hour.toInt() != visit->start / 60)
            return differs("ss1", QString::number(visit->start / 60), hour.toString());
        if (!minute.isNull() && minute.toInt() != visit->start % 60)
            return differs("ss2", QString::number(visit->start % 60), minute.toString());
        return {};
    }
    if (date.isNull() || cid.isNull() || hour.isNull() || minute.isNull()) {
        QStringList captions;
        for (const char *c : {"sdate", "cid", "ss1", "ss2"})
            captions << QStringLiteral("「%1」").arg(columnCaption(QLatin1String(c)));
        return QStringLiteral(
                   "どの予定の実績か分かりません。「%1」か、%2のすべてを入れてください。")
            .arg(keyCaption, captions.join(QString()));
    }
    const CsvImportContext::Start at{
        int(QDate::fromString(date.toString(), Qt::ISODate).toJulianDay()), qint32(cid.toInt()),
        qint16(hour.toInt() * 60 + minute.toInt())};
    const QList<qint64> found = context.visitsAt.values(at);
    const QString which = QStringLiteral("%1 %2、%3 %4、開始 %5 の予定")
                              .arg(columnCaption(QStringLiteral("sdate")), dateText(at.day),
                                   columnCaption(QStringLiteral("cid")))
                              .arg(at.cid)
                              .arg(startText(at.start));
    if (found.isEmpty())
        return which + QStringLiteral("がありません。");
    if (found.size() > 1)
        return which + QStringLiteral("が %1件あります。どれの実績かを「%2」で指定してください。")
                           .arg(found.size())
                           .arg(keyCaption);
    row->key = found.first();
    return {};
}

// Whether the result a row leaves on its visit (what it gives over what is
// stored) keeps the rules of a result.
QString resultBreachOf(const Plan &plan, const RowValues &row, const CsvImportContext &context) {
    const CsvImportContext::Visit &visit = context.visits[row.key.toLongLong()];
    QVariantMap result = visit.result();
    for (qsizetype i = 0; i < plan.rules.size(); ++i)
        if (row.given & (quint64(1) << i))
            result.insert(plan.rules.at(i)->column, row.values.at(i));
    return visitResultBreach(result, QDate::fromJulianDay(visit.day), context.today);
}

// Checks the rows one by one, counting what would be added and changed.
class RowChecker {
public:
    RowChecker(CsvImport &import, const Plan &plan, const CsvImportContext &context)
        : m_import(import), m_plan(plan), m_context(context) {
        m_import.problems.clear();
        m_import.adds = 0;
        m_import.changes = 0;
        m_import.cleanedCells = 0;
    }

    // Row `r` of the file's data rows; false when it cannot be taken (its
    // reason is listed). `change` says whether it changes a stored row.
    bool check(qsizetype r, RowValues *values, bool *change) {
        const int row = int(r) + 2;
        const QStringList fields = m_import.rows.row(r);
        if (fields.size() != m_import.header.size()) {
            m_import.problems << CsvRowProblem{
                row, QStringLiteral("列の数（%1）が見出しの列の数（%2）と違います。")
                         .arg(fields.size())
                         .arg(m_import.header.size())};
            return false;
        }
        QString problem = convertRow(m_plan, fields, values, &m_import.cleanedCells);
        *change = false;
        const bool results = m_plan.table->kind == CsvKind::Results;
        if (problem.isEmpty() && results)
            problem = meetVisit(m_plan, values, m_context);
        if (problem.isEmpty() && !values->key.isNull()) {
            const qint64 key = values->key.toLongLong();
            if (m_keysSeen.contains(key))
                problem = (results ? QStringLiteral("同じ予定（「%1」%2）の行が、この行より前"
                                                    "にもあります。")
                                   : QStringLiteral("「%1」%2 が、この行より前にもあります。"))
                              .arg(m_plan.table->keyColumn()->caption)
                              .arg(key);
            m_keysSeen.insert(key);
            *change = results || m_context.keys.contains(key);
        }
        if (problem.isEmpty() && results)
            problem = resultBreachOf(m_plan, *values, m_context);
        if (problem.isEmpty())
            problem = checkAgainst(m_plan, *values, *change, m_context);
        if (!problem.isEmpty()) {
            m_import.problems << CsvRowProblem{row, problem};
            return false;
        }
        ++(*change ? m_import.changes : m_import.adds);
        return true;
    }

private:
    CsvImport &m_import;
    const Plan &m_plan;
    const CsvImportContext &m_context;
    QSet<qint64> m_keysSeen;
};

// Checks every row, counting what would be added and changed.
void checkRows(CsvImport &import, const Plan &plan, const CsvImportContext &context,
               const CsvProgress &progress) {
    RowChecker checker(import, plan, context);
    RowValues values;
    bool change = false;
    const qint64 total = import.rows.size();
    for (qsizetype r = 0; r < import.rows.size(); ++r) {
        if (progress && (r % 1000) == 0 && !progress(r, total)) {
            import.cancelled = true;
            return;
        }
        checker.check(r, &values, &change);
    }
    if (progress)
        progress(total, total);
}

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

constexpr int kBatchRows = 100;

// Writes the rows in batches: changed rows through one UPDATE per batch, new
// rows through one INSERT per batch (rows with a number and rows without one
// apart). On the file a batch is a list of values, one prepared statement
// serving every full batch; a server gets each batch bound as one JSON
// array (json_populate_recordset gives each value its column's type), so
// neither the driver nor the server handles thousands of literals a batch.
class Writer {
public:
    Writer(QSqlDatabase &db, const Plan &plan)
        : m_db(db), m_plan(plan), m_json(isServer(db)) {}

    bool change(int fileRow, const RowValues &row) {
        m_changes.append({fileRow, row});
        return m_changes.size() < kBatchRows || flushChanges();
    }
    bool add(int fileRow, const RowValues &row) {
        if (!m_adds.isEmpty() && m_adds.first().second.key.isNull() != row.key.isNull())
            if (!flushAdds())
                return false;
        m_adds.append({fileRow, row});
        return m_adds.size() < kBatchRows || flushAdds();
    }
    bool finish() { return flushChanges() && flushAdds(); }

    // The row the store refused and why, or the store's failure.
    int refusedRow() const { return m_refusedRow; }
    QString reason() const { return m_reason; }
    QSqlError failure() const { return m_failure; }

private:
    using Batch = QList<std::pair<int, RowValues>>;
    enum Kind { Change, AddNumbered, Add };

    bool flushChanges() {
        const Batch batch = std::exchange(m_changes, {});
        return batch.isEmpty() || run(Change, batch);
    }
    bool flushAdds() {
        const Batch batch = std::exchange(m_adds, {});
        return batch.isEmpty() ||
               run(batch.first().second.key.isNull() ? Add : AddNumbered, batch);
    }

    QString keyColumn() const { return m_plan.table->keyColumn()->rule->column; }

    QStringList columns(Kind kind) const {
        QStringList names;
        if (kind != Add)
            names << keyColumn();
        for (const ColumnRule *rule : m_plan.rules)
            names << rule->column;
        return names;
    }

    // The statement for `rows` rows of a kind: the rows come from `source`,
    // whose columns are `picked`.
    QString sql(Kind kind, const QString &source, const QStringList &picked) const {
        const QString table = m_plan.table->table;
        const QStringList names = columns(kind);
        if (kind == Change) {
            QStringList sets;
            for (qsizetype i = 0; i < m_plan.rules.size(); ++i) {
                const ColumnRule *rule = m_plan.rules.at(i);
                const QString v = picked.at(i + 1);
                // An empty cell of a column that is not text keeps the stored value.
                sets << (rule->kind == ValueKind::Text
                             ? QStringLiteral("%1 = %2").arg(rule->column, v)
                             : QStringLiteral("%1 = coalesce(%2, %3.%1)").arg(rule->column, v, table));
            }
            return QStringLiteral("UPDATE %1 SET %2 FROM %3 AS v WHERE %1.%4 = %5")
                .arg(table, sets.join(u", "), source, keyColumn(), picked.first());
        }
        return QStringLiteral("INSERT INTO %1 (%2) SELECT %3 FROM %4 AS v")
            .arg(table, names.join(u", "), picked.join(u", "), source);
    }

    // The statement of a kind for a batch of `rows`, prepared once.
    QSqlQuery &statement(Kind kind, qsizetype rows) {
        const int key = int(kind) * 100000 + int(m_json ? 0 : rows);
        auto it = m_statements.find(key);
        if (it != m_statements.end())
            return *it;
        const QStringList names = columns(kind);
        QString source;
        QStringList picked;
        if (m_json) {
            source = rowsOfJsonArray(m_db, m_plan.table->table, names, QStringLiteral("?"));
            for (const QString &c : names)
                picked << QStringLiteral("v.") + c;
        } else {
            const QString row = QLatin1Char('(') +
                                QStringList(names.size(), QStringLiteral("?")).join(u", ") +
                                QLatin1Char(')');
            source = QStringLiteral("(VALUES %1)").arg(QStringList(rows, row).join(u", "));
            for (qsizetype i = 0; i < names.size(); ++i)
                picked << QStringLiteral("v.column%1").arg(i + 1);
        }
        it = m_statements.insert(key, QSqlQuery(m_db));
        it->prepare(sql(kind, source, picked));
        return *it;
    }

    // A value of a row: a column a new row gives nothing for takes the value
    // a new row has by default.
    QVariant valueOf(Kind kind, const RowValues &values, qsizetype i) const {
        const bool given = values.given & (quint64(1) << i);
        return given || kind == Change ? values.values.at(i) : m_plan.rules.at(i)->defaultValue;
    }

    bool exec(Kind kind, const Batch &batch, QSqlError *error) {
        QSqlQuery &q = statement(kind, batch.size());
        if (m_json) {
            QJsonArray rows;
            for (const auto &[fileRow, values] : batch) {
                QJsonObject row;
                if (kind != Add)
                    row.insert(keyColumn(), QJsonValue::fromVariant(values.key));
                for (qsizetype i = 0; i < m_plan.rules.size(); ++i) {
                    const QVariant v = valueOf(kind, values, i);
                    row.insert(m_plan.rules.at(i)->column, v.isNull()
                                                               ? QJsonValue(QJsonValue::Null)
                                                               : QJsonValue::fromVariant(v));
                }
                rows.append(row);
            }
            q.bindValue(0, QString::fromUtf8(QJsonDocument(rows).toJson(QJsonDocument::Compact)));
        } else {
            int at = 0;
            for (const auto &[fileRow, values] : batch) {
                if (kind != Add)
                    q.bindValue(at++, values.key);
                for (qsizetype i = 0; i < m_plan.rules.size(); ++i)
                    q.bindValue(at++, valueOf(kind, values, i));
            }
        }
        if (q.exec())
            return true;
        *error = q.lastError();
        return false;
    }

    // Runs a batch as one statement; when the store refuses it, its rows are
    // tried one by one in a savepoint to name the one refused.
    // The batch runs in a savepoint of its own: the server takes no further
    // statement in a transaction where one failed until it is rolled back to
    // one.
    bool run(Kind kind, const Batch &batch) {
        QSqlQuery mark(m_db);
        if (!mark.exec(QStringLiteral("SAVEPOINT csv_batch"))) {
            m_failure = mark.lastError();
            return false;
        }
        QSqlError error;
        if (exec(kind, batch, &error)) {
            if (mark.exec(QStringLiteral("RELEASE SAVEPOINT csv_batch")))
                return true;
            m_failure = mark.lastError();
            return false;
        }
        mark.exec(QStringLiteral("ROLLBACK TO SAVEPOINT csv_batch"));
        mark.exec(QStringLiteral("RELEASE SAVEPOINT csv_batch"));
        if (describeRefusedRow(error).isEmpty()) {
            m_failure = error;
            return false;
        }
        for (const auto &one : batch) {
            if (!mark.exec(QStringLiteral("SAVEPOINT csv_row"))) {
                m_failure = mark.lastError();
                return false;
            }
            QSqlError why;
            const bool ok = exec(kind, Batch{one}, &why);
            mark.exec(ok ? QStringLiteral("RELEASE SAVEPOINT csv_row")
                         : QStringLiteral("ROLLBACK TO SAVEPOINT csv_row"));
            if (!ok) {
                m_refusedRow = one.first;
                m_reason = describeRefusedRow(why);
                if (m_reason.isEmpty())
                    m_failure = why;
                return false;
            }
        }
        m_refusedRow = batch.first().first;
        m_reason = describeRefusedRow(error);
        return false;
    }

    QSqlDatabase &m_db;
    const Plan &m_plan;
    const bool m_json;
    QHash<int, QSqlQuery> m_statements;
    Batch m_changes, m_adds;
    int m_refusedRow = 0;
    QString m_reason;
    QSqlError m_failure;
};

} // namespace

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

QVariantMap CsvImportContext::Visit::result() const {
    auto orNull = [](int v) { return v < 0 ? QVariant() : QVariant(v); };
    auto textOrNull = [](const QString &t) { return t.isNull() ? QVariant() : QVariant(t); };
    const QStringList &c = visitResultColumns();
    return {{c.at(0), int(state)},
            {c.at(1), int(bath)},
            {c.at(2), int(team)},
            {c.at(3), orNull(from)},
            {c.at(4), orNull(to)},
            {c.at(5), orNull(cancel)},
            {c.at(6), textOrNull(cancelNote)},
            {c.at(7), textOrNull(note)}};
}

size_t qHash(const CsvImportContext::Start &s, size_t seed) {
    return qHashMulti(seed, s.day, s.cid, s.start);
}

namespace {

// Every visit with what finds it and its result, for a results file.
bool readVisits(QSqlDatabase &db, CsvImportContext *context, QString *error) {
    QSqlQuery q(db);
    q.setForwardOnly(true);
    if (!q.exec(QStringLiteral("SELECT sid, sdate, cid, ss1 * 60 + ss2, %1 FROM t_s")
                    .arg(visitResultColumns().join(u", ")))) {
        *error = describeStoreError(q.lastError());
        return false;
    }
    auto number = [&](int i) { return q.value(i).isNull() ? -1 : q.value(i).toInt(); };
    while (q.next()) {
        CsvImportContext::Visit v;
        v.day = int(QDate::fromString(q.value(1).toString(), Qt::ISODate).toJulianDay());
        v.cid = q.value(2).toInt();
        v.start = qint16(q.value(3).toInt());
        v.state = qint8(number(4));
        v.bath = qint8(number(5));
        v.team = qint8(number(6));
        v.from = qint16(number(7));
        v.to = qint16(number(8));
        v.cancel = qint8(number(9));
        auto text = [&](int i) { return q.value(i).isNull() ? QString() : q.value(i).toString(); };
        v.cancelNote = text(10);
        v.note = text(11);
        const qint64 sid = q.value(0).toLongLong();
        context->visits.insert(sid, v);
        context->visitsAt.insert({v.day, v.cid, v.start}, sid);
    }
    if (q.lastError().isValid()) {
        *error = describeStoreError(q.lastError());
        return false;
    }
    return true;
}

} // namespace

bool readCsvImportContext(QSqlDatabase db, CsvKind kind, CsvImportContext *context,
                          QString *error) {
    const CsvTable &table = csvTable(kind);
    error->clear();
    if (kind == CsvKind::Results) {
        context->today = currentDate();
        return readVisits(db, context, error);
    }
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
    if (kind == CsvKind::Crews) {
        if (error->isEmpty())
            context->cars = keysOf(db, QStringLiteral("SELECT carid FROM tm_car"), error);
        if (error->isEmpty())
            context->staff = keysOf(db, QStringLiteral("SELECT stid FROM t_staff"), error);
    }
    return error->isEmpty();
}

CsvImport readCsvImport(CsvKind kind, const QByteArray &bytes, CsvEncoding encoding,
                        const CsvImportContext &context, const CsvProgress &progress) {
    CsvImport import;
    import.kind = kind;
    const CsvTable &table = csvTable(kind);
    if (!table.importable) {
        import.fileError = QStringLiteral("%1のCSVは取り込めません。").arg(table.title);
        return import;
    }
    if (!parseCsvRecords(bytes, encoding, &import.rows, &import.fileError))
        return import;
    if (import.rows.isEmpty()) {
        import.fileError = QStringLiteral("ファイルが空です。");
        return import;
    }
    import.header = import.rows.row(0);
    import.rows.dropFirstRow();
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
    auto undo = [&](const QString &why) {
        putKeyCounterBack(db, counter);
        db.rollback();
        *error = why + nothing;
        return false;
    };
    // The database as it is now, under the writer lock.
    CsvImportContext context;
    QString unread;
    if (!readCsvImportContext(db, import.kind, &context, &unread))
        return undo(unread);
    // Each row checked again against the database as it is now, and
    // written; a row that cannot be taken stops the writing, and the rest
    // are still checked so that every one is named.
    const qint64 total = import.rows.size();
    qint64 done = 0;
    Writer writer(db, plan);
    RowChecker checker(import, plan, context);
    RowValues values;
    bool change = false;
    bool writing = true;
    for (qsizetype r = 0; r < import.rows.size(); ++r) {
        if (!checker.check(r, &values, &change)) {
            writing = false;
            continue;
        }
        // In the file's order: rows without a number get the next numbers in turn.
        if (writing &&
            !(change ? writer.change(int(r) + 2, values) : writer.add(int(r) + 2, values)))
            break;
        if (progress && (++done % 1000) == 0 && !progress(done, total))
            return undo(QStringLiteral("取込を中止しました。"));
    }
    if (!import.problems.isEmpty())
        return undo(QStringLiteral("取り込めない行があります。\n") + import.problemText());
    if (writer.reason().isEmpty() && !writer.failure().isValid())
        writer.finish();
    if (writer.failure().isValid())
        return undo(describeStoreError(writer.failure()));
    if (!writer.reason().isEmpty()) {
        import.problems << CsvRowProblem{writer.refusedRow(), writer.reason()};
        return undo(QStringLiteral("取り込めない行があります。\n") + import.problemText());
    }
    if (!keepKeyCounterAhead(db, table.table, key, &failure))
        return undo(describeStoreError(failure));
    if (!db.commit())
        return undo(describeStoreError(db.lastError()));
    if (progress)
        progress(total, total);
    return true;
}

} // namespace kepo
