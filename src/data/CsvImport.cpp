#include "CsvImport.h"

#include "CsvValues.h"
#include "ServerStore.h"
#include "StoreErrors.h"
#include "WriteTransaction.h"

#include <QSet>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

namespace kepo {

namespace {

// Whether a row with `key` exists in `table` (a refusal of the store comes back in `error`).
bool exists(QSqlDatabase &db, const QString &table, const QString &column, const QVariant &key,
            QSqlError *error) {
    QSqlQuery q(db);
    q.prepare(QStringLiteral("SELECT 1 FROM %1 WHERE %2 = ?").arg(table, column));
    q.addBindValue(key);
    if (!q.exec()) {
        *error = q.lastError();
        return false;
    }
    return q.next();
}


// The rows of `import` written in one transaction; committed only when
// `commit` and every row was taken. False with `error` when the store failed.
bool run(QSqlDatabase &db, CsvImport &import, bool commit, QString *error) {
    const CsvTable &table = csvTable(import.kind);
    import.problems.clear();
    import.adds = 0;
    import.changes = 0;

    // The file's columns, by caption.
    QList<const CsvColumn *> columns;
    for (const QString &caption : import.header) {
        const CsvColumn *found = nullptr;
        for (const CsvColumn &c : table.columns)
            if (c.caption == caption.trimmed())
                found = &c;
        columns << found;
    }
    const CsvColumn *key = table.keyColumn();

    QSqlError failure;
    if (!beginWrite(db, &failure)) {
        *error = describeStoreError(failure);
        return false;
    }
    const KeyCounter counter =
        key ? readKeyCounter(db, table.table, key->column) : KeyCounter();
    auto fail = [&](const QSqlError &e) {
        putKeyCounterBack(db, counter);
        db.rollback();
        *error = describeStoreError(e);
        return false;
    };
    QSet<qint64> keysSeen;
    for (qsizetype r = 0; r < import.rows.size(); ++r) {
        const int row = int(r) + 2;
        const QStringList &fields = import.rows.at(r);
        if (fields.size() != import.header.size()) {
            import.problems << CsvRowProblem{
                row, QStringLiteral("列の数（%1）が見出しの列の数（%2）と違います。")
                         .arg(fields.size())
                         .arg(import.header.size())};
            continue;
        }
        QStringList names;
        QVariantList values;
        QVariant keyValue;
        QString problem;
        for (qsizetype i = 0; i < fields.size() && problem.isEmpty(); ++i) {
            const CsvColumn *c = columns.at(i);
            if (!c || c->column.isEmpty())
                continue;
            const QVariant v = csvFieldValue(fields.at(i), c->value, c->caption, &problem);
            if (c->key)
                keyValue = v;
            else {
                names << c->column;
                values << v;
            }
        }
        if (!problem.isEmpty()) {
            import.problems << CsvRowProblem{row, problem};
            continue;
        }
        if (!keyValue.isNull()) {
            if (keysSeen.contains(keyValue.toLongLong())) {
                import.problems << CsvRowProblem{
                    row, QStringLiteral("「%1」%2 が、この行より前にもあります。")
                             .arg(key->caption)
                             .arg(keyValue.toLongLong())};
                continue;
            }
            keysSeen.insert(keyValue.toLongLong());
        }
        if (import.kind == CsvKind::WeeklyPatterns) {
            // The customer, car and service content a weekly row names must exist.
            static const struct {
                const char *column, *table, *what;
            } refs[] = {{"cid", "t_c", "顧客"},
                        {"carid", "tm_car", "車両"},
                        {"nid", "tm_n", "サービス内容"}};
            for (const auto &ref : refs) {
                const qsizetype at = names.indexOf(QLatin1String(ref.column));
                if (at < 0 || values.at(at).isNull())
                    continue;
                if (!exists(db, QLatin1String(ref.table), QLatin1String(ref.column), values.at(at),
                            &failure)) {
                    if (failure.isValid())
                        return fail(failure);
                    problem = QStringLiteral("%1番号 %2 の%1が登録されていません。")
                                  .arg(QString::fromUtf8(ref.what))
                                  .arg(values.at(at).toLongLong());
                    break;
                }
            }
            if (!problem.isEmpty()) {
                import.problems << CsvRowProblem{row, problem};
                continue;
            }
        }
        const bool change =
            !keyValue.isNull() && exists(db, table.table, key->column, keyValue, &failure);
        if (failure.isValid())
            return fail(failure);
        QSqlQuery q(db);
        if (change) {
            if (names.isEmpty()) {
                ++import.changes;
                continue;
            }
            QStringList sets;
            for (const QString &n : names)
                sets << n + QStringLiteral(" = ?");
            q.prepare(QStringLiteral("UPDATE %1 SET %2 WHERE %3 = ?")
                          .arg(table.table, sets.join(u", "), key->column));
            for (const QVariant &v : values)
                q.addBindValue(v);
            q.addBindValue(keyValue);
        } else {
            if (!keyValue.isNull()) {
                names.prepend(key->column);
                values.prepend(keyValue);
            }
            if (names.isEmpty())
                q.prepare(QStringLiteral("INSERT INTO %1 DEFAULT VALUES").arg(table.table));
            else
                q.prepare(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                              .arg(table.table, names.join(u", "),
                                   QStringList(names.size(), QStringLiteral("?")).join(u", ")));
            for (const QVariant &v : values)
                q.addBindValue(v);
        }
        // Each row in a savepoint of its own: a refused row is undone alone and
        // the transaction goes on (a server ends a transaction at its first error).
        QSqlQuery mark(db);
        if (!mark.exec(QStringLiteral("SAVEPOINT csv_row")))
            return fail(mark.lastError());
        if (!q.exec()) {
            const QSqlError refused = q.lastError();
            const QString why = describeRefusedRow(refused);
            if (why.isEmpty())
                return fail(refused);
            if (!mark.exec(QStringLiteral("ROLLBACK TO SAVEPOINT csv_row")))
                return fail(mark.lastError());
            import.problems << CsvRowProblem{row, why};
            continue;
        }
        if (!mark.exec(QStringLiteral("RELEASE SAVEPOINT csv_row")))
            return fail(mark.lastError());
        if (!keyValue.isNull() && !keepKeyCounterAhead(db, table.table, key->column, &failure))
            return fail(failure);
        ++(change ? import.changes : import.adds);
    }
    if (commit && import.problems.isEmpty()) {
        if (!db.commit())
            return fail(db.lastError());
        return true;
    }
    putKeyCounterBack(db, counter);
    db.rollback();
    return true;
}

} // namespace

QString CsvImport::problemText() const {
    if (!fileError.isEmpty())
        return fileError;
    QStringList lines;
    for (const CsvRowProblem &p : problems)
        lines << QStringLiteral("%1行目：%2").arg(p.row).arg(p.reason);
    return lines.join(QLatin1Char('\n'));
}

CsvImport checkCsvImport(QSqlDatabase db, CsvKind kind, const QByteArray &bytes,
                         CsvEncoding encoding) {
    CsvImport import;
    import.kind = kind;
    const CsvTable &table = csvTable(kind);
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
    // Every caption must be a column of this file, once.
    QStringList unknown;
    QSet<QString> seen;
    int stored = 0;
    for (const QString &caption : std::as_const(import.header)) {
        const QString c = caption.trimmed();
        if (!table.captions().contains(c))
            unknown << QStringLiteral("「%1」").arg(caption);
        else if (seen.contains(c)) {
            import.fileError = QStringLiteral("1行目の見出し「%1」が二つあります。").arg(c);
            return import;
        } else {
            seen.insert(c);
            for (const CsvColumn &col : table.columns)
                stored += col.caption == c && !col.column.isEmpty() && !col.key;
        }
    }
    if (!unknown.isEmpty() || stored == 0) {
        import.fileError =
            QStringLiteral("このファイルは%1のCSVではありません（1行目の見出し%2が%1の列に"
                           "ありません）。\n%1のCSVの見出しは次のとおりです。\n%3")
                .arg(table.title, unknown.isEmpty() ? QString() : unknown.join(QString()),
                     table.captions().join(u','));
        return import;
    }
    if (import.rows.isEmpty()) {
        import.fileError = QStringLiteral("見出しの行のほかに、取り込む行がありません。");
        return import;
    }
    QString error;
    if (!run(db, import, false, &error))
        import.fileError = error;
    return import;
}

bool applyCsvImport(QSqlDatabase db, CsvImport &import, QString *error) {
    const QString nothing = QStringLiteral("\n何も書き込んでいません。");
    if (!import.fileError.isEmpty()) {
        *error = import.fileError + nothing;
        return false;
    }
    if (!run(db, import, true, error)) {
        *error += nothing;
        return false;
    }
    if (!import.problems.isEmpty()) {
        *error = QStringLiteral("取り込めない行があります。\n") + import.problemText() + nothing;
        return false;
    }
    return true;
}

} // namespace kepo
