/*
 * Loads the CSV files that an older database's tables were exported to into a database with no
 * work rows yet. Everything runs in one write transaction, which is rolled back unless every file
 * and row fit and a commit was asked for. run first checks the work tables and the user's answer
 * about changed template rows, then deletes the template masters and reads each file of kTables in
 * order through importFile. importFile maps header names to catalogue columns, converts each field
 * with csvFieldValue, checks it and inserts row by row. A refused row goes into problems while the
 * rest continue, but a store failure ends the run; afterwards the car and office counts are
 * checked and, on commit, each key counter is set.
 */
#include "OldFileImport.h"

#include "CsvFile.h"
#include "CsvValues.h"
#include "data/records/TemplateRows.h"
#include "data/server/ServerStore.h"
#include "data/store/ColumnCatalogue.h"
#include "data/store/StoreErrors.h"
#include "data/store/WriteTransaction.h"

#include <QDir>
#include <QFile>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

namespace kepo {

namespace {

// Masters first: the office's own rows take the template's place.
const QStringList kTables = {QStringLiteral("tm_car"), QStringLiteral("tm_n"),
                             QStringLiteral("t_j"),    QStringLiteral("t_c"),
                             QStringLiteral("t_w"),    QStringLiteral("t_s")};

// The columns of `table` that the catalogue knows; a file's column must be
// one of them.
QList<const ColumnRule *> columnsOf(const QString &table) {
    // Keeps the catalogue's order, and run takes the first entry of a table as its key column.
    QList<const ColumnRule *> columns;
    for (const ColumnRule &r : columnCatalogue())
        if (r.table == table)
            columns << &r;
    return columns;
}

bool isFileFault(const QSqlError &error) {
    // An error that describeRefusedRow cannot put as a refused row is taken as a failure of the
    // store, which ends the whole run. An error it can describe is only that row's problem.
    return describeRefusedRow(error).isEmpty();
}

// Whether the customer a weekly row names came in with t_c.csv.
bool customerExists(QSqlDatabase &db, const QVariant &cid, QSqlError *failure) {
    // A null customer number counts as missing and is not looked up.
    if (cid.isNull())
        return false;
    QSqlQuery q(db);
    q.prepare(QStringLiteral("SELECT 1 FROM t_c WHERE cid = ?"));
    q.addBindValue(cid);
    if (!q.exec()) {
        *failure = q.lastError();
        return false;
    }
    // True when any row matched. It only finds rows because kTables lists t_c before t_w, so
    // t_c.csv is already in.
    return q.next();
}

// Reads one file into its table. False when the store failed (`failure`).
bool importFile(QSqlDatabase &db, const QString &folder, const QString &table,
                OldFileImport &result, QSqlError *failure) {
    const QString name = table + QStringLiteral(".csv");
    QFile file(QDir(folder).filePath(name));
    // A missing, unreadable, malformed or empty file, or a bad header, is a problem of this file,
    // not a store failure. It returns true, and the other files are still read.
    if (!file.exists()) {
        result.problems << QStringLiteral("%1：フォルダーにありません。").arg(name);
        return true;
    }
    if (!file.open(QIODevice::ReadOnly)) {
        result.problems << QStringLiteral("%1：読めません（%2）。").arg(name, file.errorString());
        return true;
    }
    CsvRows parsed = parseCsv(file.readAll(), CsvEncoding::Utf8Bom);
    if (!parsed.ok()) {
        result.problems << QStringLiteral("%1：%2").arg(name, parsed.error);
        return true;
    }
    if (parsed.rows.isEmpty()) {
        result.problems
            << QStringLiteral("%1：ファイルが空です（1行目に列の名前が要ります）。").arg(name);
        return true;
    }
    const QList<const ColumnRule *> columns = columnsOf(table);
    // The header is taken off, so row r of the rest is line r+2 of the file.
    const QStringList header = parsed.rows.takeFirst();
    QList<const ColumnRule *> fileColumns;
    // Each header name is matched against the catalogue with spaces trimmed. One unknown name
    // refuses the whole file, because the insert names every header column.
    for (const QString &h : header) {
        auto it = std::find_if(columns.begin(), columns.end(),
                               [&](const ColumnRule *c) { return c->column == h.trimmed(); });
        if (it == columns.end()) {
            result.problems << QStringLiteral("%1：1行目の列「%2」は%3の列ではありません。"
                                              "%3の表を出力したファイルか確かめてください。")
                                   .arg(name, h, table);
            return true;
        }
        fileColumns << *it;
    }
    // A file with no key column is refused, because its rows could not keep their numbers.
    const bool hasKey = std::any_of(fileColumns.begin(), fileColumns.end(),
                                    [](const ColumnRule *c) { return c->key; });
    if (!hasKey) {
        result.problems << QStringLiteral("%1：1行目に番号の列がありません。").arg(name);
        return true;
    }
    QStringList names;
    for (const ColumnRule *c : fileColumns)
        names << c->column;
    QSqlQuery q(db);
    // One prepared insert with one placeholder per header column, in header order. bindValue below
    // binds by the same index, so each field goes to its own column.
    q.prepare(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                  .arg(table, names.join(u", "),
                       QStringList(names.size(), QStringLiteral("?")).join(u", ")));
    for (qsizetype r = 0; r < parsed.rows.size(); ++r) {
        const QStringList &fields = parsed.rows.at(r);
        const QString where = QStringLiteral("%1 %2行目：").arg(name).arg(r + 2);
        // A row with the wrong field count is refused rather than partly bound.
        if (fields.size() != header.size()) {
            result.problems << where + QStringLiteral("列の数（%1）が1行目（%2）と違います。")
                                           .arg(fields.size())
                                           .arg(header.size());
            continue;
        }
        QString problem;
        // The loop stops at the first problem. The remaining placeholders keep the previous row's
        // values, but this row is then not executed.
        for (qsizetype i = 0; i < fields.size() && problem.isEmpty(); ++i) {
            const ColumnRule &c = *fileColumns.at(i);
            QVariant v = csvFieldValue(fields.at(i), c, &problem);
            if (!problem.isEmpty())
                break;
            // csvFieldValue gives null for an empty field, so an empty key is caught here.
            if (c.key && v.isNull()) {
                problem = QStringLiteral("番号「%1」が空です。").arg(c.column);
                break;
            }
            // An empty yes/no is no, as the old file meant it.
            if (v.isNull() && c.kind == ValueKind::YesNo)
                v = QVariant(0);
            // An optional column left empty is not checked, but a required one is passed to
            // ruleBreach even when it is null.
            if (!v.isNull() || c.required)
                problem = ruleBreach(c, v);
            // Only t_w's column that refers to t_c is looked up. A weekly row naming a customer
            // absent from t_c.csv is then refused with a readable reason instead of a constraint
            // error.
            if (problem.isEmpty() && !c.references.isEmpty() && c.references == u"t_c" &&
                table == u"t_w" && !customerExists(db, v, failure)) {
                // customerExists returns false both for a missing customer and for a failed query.
                // A valid `failure` tells the two apart and ends the run.
                if (failure->isValid())
                    return false;
                problem = QStringLiteral("顧客番号 %1 の顧客が t_c.csv にありません。")
                              .arg(v.isNull() ? QStringLiteral("（空）") : v.toString());
            }
            q.bindValue(int(i), v);
        }
        if (!problem.isEmpty()) {
            result.problems << where + problem;
            continue;
        }
        if (!q.exec()) {
            if (isFileFault(q.lastError())) {
                *failure = q.lastError();
                return false;
            }
            QString why = describeConstraint(q.lastError().databaseText());
            // A UNIQUE breach here can only mean an earlier row of the same file has this key,
            // because every table of kTables was empty or emptied before the import.
            if (q.lastError().databaseText().contains(QLatin1String("UNIQUE")))
                why = QStringLiteral("同じ番号の行が、この行より前にもあります。");
            result.problems << where + (why.isEmpty() ? q.lastError().databaseText() : why);
        }
    }
    // Counts every data row of the file, the refused ones included.
    result.counts << QStringLiteral("%1：%2行").arg(name).arg(parsed.rows.size());
    return true;
}

// The one number a query gives, or -1 when it failed.
qint64 number(QSqlDatabase &db, const QString &sql, QSqlError *failure) {
    // A query that runs but yields no row also counts as a failure, with whatever lastError holds.
    QSqlQuery q(db);
    if (!q.exec(sql) || !q.next()) {
        *failure = q.lastError();
        return -1;
    }
    return q.value(0).toLongLong();
}

OldFileImport run(QSqlDatabase db, const QString &folder, const QStringList &accepted,
                  bool commit) {
    OldFileImport result;
    QSqlError failure;
    // Everything below runs in one transaction, and each early return rolls it back first.
    if (!beginWrite(db, &failure)) {
        result.error = describeStoreError(failure);
        return result;
    }
    auto fail = [&] {
        db.rollback();
        result.error = describeStoreError(failure);
        return result;
    };
    // The sum of the four work tables; any row in them refuses the import as a whole.
    const qint64 existing =
        number(db,
               QStringLiteral("SELECT (SELECT count(*) FROM t_c) + (SELECT count(*) FROM t_w) "
                              "+ (SELECT count(*) FROM t_s) + (SELECT count(*) FROM t_pause)"),
               &failure);
    if (existing < 0)
        return fail();
    if (existing > 0) {
        db.rollback();
        result.error = QStringLiteral("このデータベースには、もう顧客・週間予定・予定・休止期間の"
                                      "どれかが登録されています。\n以前のデータの取込は、顧客・"
                                      "週間予定・予定・休止期間がまだ一件もないデータベースにだけ"
                                      "できます。");
        return result;
    }
    // Cars, service contents, the office row or the calendar switch changed
    // here are replaced only when the user said so.
    QString unread;
    // A non-empty `unread` means the template rows could not be compared, and the run stops with
    // that text.
    const QStringList changed = changedTemplateRows(db, &unread);
    if (!unread.isEmpty()) {
        db.rollback();
        result.error = unread;
        return result;
    }
    // Asks the question unless the user accepted exactly this list. The caller shows `error` and
    // calls again with `replaced` as acceptedReplacements; when nothing changed, `accepted` is not
    // looked at.
    if (!changed.isEmpty() && changed != accepted) {
        db.rollback();
        result.replaced = changed;
        result.error = replaceTemplateRowsQuestion(QStringLiteral("このデータベース"), changed);
        return result;
    }
    // The template's masters are deleted so the files' rows, keys included, take their place.
    // t_createplan is emptied too but is read from no file.
    for (const QString &t : {QStringLiteral("tm_car"), QStringLiteral("tm_n"),
                             QStringLiteral("t_j"), QStringLiteral("t_createplan")}) {
        QSqlQuery q(db);
        if (!q.exec(QStringLiteral("DELETE FROM ") + t)) {
            failure = q.lastError();
            return fail();
        }
    }
    for (const QString &table : kTables)
        if (!importFile(db, folder, table, result, &failure))
            return fail();
    // The counts are checked only when no row was refused.
    if (result.problems.isEmpty()) {
        // The program works with the eleven cars 1 to 11 and one office row.
        const qint64 cars =
            number(db,
                   QStringLiteral(
                       "SELECT count(*) = 11 AND min(carid) = 1 AND max(carid) = 11 FROM tm_car"),
                   &failure);
        if (cars < 0)
            return fail();
        // The query gives 1 only for eleven rows whose smallest carid is 1 and largest is 11, so 0
        // means the car rows do not fit.
        if (cars == 0)
            result.problems << QStringLiteral(
                "tm_car.csv：車両は番号1から11までの11台が要ります。");
        const qint64 offices = number(db, QStringLiteral("SELECT count(*) FROM t_j"), &failure);
        if (offices < 0)
            return fail();
        // Zero rows and two rows both refuse the import, and the text names the count.
        if (offices != 1)
            result.problems << QStringLiteral("t_j.csv：事業所の行はちょうど1行が要ります"
                                              "（%1行あります）。")
                                   .arg(offices);
    }
    // checkOldFiles ends here even when every row went in, because the trial is rolled back.
    if (!result.problems.isEmpty() || !commit) {
        db.rollback();
        return result;
    }
    // Each counter after the table's highest key.
    for (const QString &table : kTables) {
        // The first catalogue column of a table is taken as its key. If t_c's keys run up to 185,
        // then 185 is passed to setKeyCounter; an empty table passes 0 through coalesce.
        const QString key = columnsOf(table).value(0)->column;
        QSqlQuery q(db);
        if (!q.exec(QStringLiteral("SELECT coalesce(max(%1), 0) FROM %2").arg(key, table)) ||
            !q.next()) {
            failure = q.lastError();
            return fail();
        }
        QString error;
        if (!setKeyCounter(db, table, key, q.value(0).toLongLong(), &error)) {
            // setKeyCounter reports only text, so it is wrapped in a QSqlError that fail can
            // describe like any other store failure.
            failure = QSqlError(error, error, QSqlError::StatementError);
            return fail();
        }
    }
    if (!db.commit()) {
        failure = db.lastError();
        return fail();
    }
    return result;
}

} // namespace

QString OldFileImport::problemText() const {
    // `error`, when set, stands alone; otherwise the row problems are joined one per line.
    return error.isEmpty() ? problems.join(QLatin1Char('\n')) : error;
}

QStringList oldFileNames() {
    QStringList names;
    for (const QString &t : kTables)
        names << t + QStringLiteral(".csv");
    return names;
}

OldFileImport checkOldFiles(QSqlDatabase db, const QString &folder,
                            const QStringList &acceptedReplacements) {
    // The same run with commit false: everything is tried, then rolled back.
    return run(db, folder, acceptedReplacements, false);
}

OldFileImport importOldFiles(QSqlDatabase db, const QString &folder,
                             const QStringList &acceptedReplacements) {
    return run(db, folder, acceptedReplacements, true);
}

} // namespace kepo
