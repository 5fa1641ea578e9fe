#pragma once

#include "ReportModel.h"
#include "data/base/Clock.h"

#include <QDate>
#include <QStringList>

#include <optional>

class QWidget;

// What the windows call to print. Each show function reads the database
// afresh, builds the report and shows it in the modal preview; when reading
// fails the error has been shown and no preview opens.
namespace kepo {

// Main menu: the customer list and the weekly patterns per customer.
void showCustomerList(QWidget *parent);
void showWeeklyPatterns(QWidget *parent);

// Schedule menu: the visit list of a date range (either order) in the
// layout of the pressed button's tag (1 short, 2 long, else both).
void showVisitList(QWidget *parent, int tag, QDate from, QDate to);

// Schedule menu: the daily visit chart of a date range (either order).
// Returns the day keys (yyyyMMdd) of the days that got a picture; none when
// the run was cancelled.
QStringList showDayCharts(QWidget *parent, QDate from, QDate to);

// Schedule menu: the crew table (乗務表) of a date range (either order) of
// at most a month; a longer range or an office without staff is told.
void showCrewTable(QWidget *parent, QDate from, QDate to);

// Schedule menu: the results of a date range (either order) of at most a
// month, per customer (月間実績); a longer range or a range without visits
// is told. Past visits still 未入力 are listed first with the question
// whether to print all the same. Names are masked while masking is on.
void showMonthResults(QWidget *parent, QDate from, QDate to);

// Schedule menu and board: the route sheets (車両別訪問表) of a day; a day
// without visits is told.
void showRouteSheets(QWidget *parent, QDate day);

// The same reports built without a preview (export, tests). Nothing when
// reading failed.
std::optional<ReportDocument> customerListReport();
std::optional<ReportDocument> weeklyPatternsReport();
std::optional<ReportDocument> visitListReport(int tag, QDate from, QDate to);
std::optional<ReportDocument> crewTableReport(QDate from, QDate to);
std::optional<ReportDocument> routeSheetReport(QDate day);
std::optional<ReportDocument> monthResultsReport(QDate from, QDate to);

// The chart run: deletes the old pictures in JpgFolder, writes one picture
// per day with visits, and builds the pages. `datestl` receives the day keys
// written; an empty list means no day had a visit. `progressParent`, when
// given, gets a progress window for the run, whose cancel button ends the
// run with nothing (its pictures removed).
std::optional<ReportDocument> dayChartReport(QDate from, QDate to, QStringList *datestl,
                                             QDate printDate = currentDate(),
                                             QWidget *progressParent = nullptr);

} // namespace kepo
