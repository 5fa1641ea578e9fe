#pragma once

#include "ReportModel.h"
#include "data/records/MonthResults.h"

// "月間実績": a block per customer (number, name, level of care, the month's
// counts, the reasons of the cancellations) over a grid of the range's
// days, each day marked 実 (done, full bath), 清 (done, partial bath or
// wipe) or 中 (cancelled); A4 landscape, a block never split across pages.
namespace kepo {

// `visits` are those of `first` to `last` (at most a month) with the names
// as they are to be printed.
ReportDocument buildMonthResults(const QList<ResultVisit> &visits, const QDate &first,
                                 const QDate &last);

} // namespace kepo
