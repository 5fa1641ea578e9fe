#pragma once

#include "ReportModel.h"
#include "ReportRows.h"

// The five printed lists: customer list, weekly patterns per customer and
// the visit list of a date range in three layouts. Each builder lays out
// the rows it is given into pages; reading the rows is the caller's.
namespace kepo {

// Which visit-list layout the schedule menu's print buttons ask for.
enum class VisitListLayout { Short = 1, Long = 2, Full = 3 };

// The buttons' tags: 1 short, 2 long, anything else both side by side.
VisitListLayout visitListLayoutForTag(int tag);

ReportDocument buildCustomerList(const QList<CustomerRow> &customers);

// `weekRows` in any order of customers; rows of one customer keep their
// order. Customers without a weekly row are left out.
ReportDocument buildWeeklyPatterns(const QList<CustomerRow> &customers,
                                   const QList<WeekRow> &weekRows);

ReportDocument buildVisitList(VisitListLayout layout, const QList<VisitRow> &visits);

} // namespace kepo
