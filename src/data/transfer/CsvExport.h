#pragma once

#include "CsvFile.h"
#include "CsvTables.h"

#include <QDate>
#include <QSqlDatabase>
#include <QString>

namespace kepo {

struct CsvExportResult {
    int rows = 0;  // data rows written (the header not counted)
    QString error; // empty on success: what went wrong and that no file was made
    bool ok() const { return error.isEmpty(); }
};

// Writes every row of `kind` (visits: those from `from` to `to`, both
// included) with a header of the column captions to `path`. The file is
// written beside its name and renamed into place, so a file that could not
// be finished never carries the name and an earlier file of that name stays
// as it was.
CsvExportResult exportCsv(const QSqlDatabase &db, CsvKind kind, CsvEncoding encoding,
                          const QString &path, const QDate &from = {}, const QDate &to = {});

// Writes the crew table (乗務表) of `from` to `to` (at most a month): a row
// per person (番号, 氏名), a column per day (2027/01/04(月)), each cell the
// cars ridden with a part-day time ("1号車（～12:00）"), 休 or 研修. `rows`
// counts the people.
CsvExportResult exportCrewTable(const QSqlDatabase &db, CsvEncoding encoding, const QString &path,
                                const QDate &from, const QDate &to);

// Writes every visit of `from` to `to` (at most a month) with its result,
// for billing: a row per visit in date and start order, 日付, 顧客番号, 氏名,
// 要介護度, 開始, 終了 (the times it took place where entered, else the
// planned ones), 訪問者 and 入浴区分 (of a visit done; 入浴なし for a
// service without a bath), 状態, 中止理由 (その他 with its text). `rows`
// counts the visits. A customer without a level of care has an empty 要介護度.
CsvExportResult exportMonthResults(const QSqlDatabase &db, CsvEncoding encoding,
                                   const QString &path, const QDate &from, const QDate &to);

} // namespace kepo
