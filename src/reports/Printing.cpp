/*
 * Connects the print actions to the reports. Each *Report function reads its rows inside a
 * BusyScope and passes them to a builder, and returns nullopt when the read fails. Each show*
 * function previews the result or tells the user when there is no data. Date ranges are put in
 * order before reading, and the crew table and month results first refuse ranges longer than their
 * maximum. Names on the month results are passed through kuromaru while DM->isKuro is set. The day
 * charts go through writeDayCharts with an optional cancellable progress dialog, and the dates the
 * run produced are handed back.
 */
#include "Printing.h"
#include "data/base/Clock.h"

#include "CrewTableReport.h"
#include "DayChart.h"
#include "ListReports.h"
#include "MonthResultsReport.h"
#include "ReportData.h"
#include "ReportPreview.h"
#include "RouteSheet.h"
#include "data/base/DataHooks.h"
#include "data/base/ProgramValues.h"
#include "data/records/TDM.h"
#include "ui/MessageBox.h"

#include <QProgressDialog>

#include <memory>

namespace kepo {

std::optional<ReportDocument> customerListReport() {
    BusyScope busy;
    QList<CustomerRow> customers;
    if (!readCustomerRows(&customers))
        return std::nullopt;
    return buildCustomerList(customers);
}

std::optional<ReportDocument> weeklyPatternsReport() {
    BusyScope busy;
    QList<CustomerRow> customers;
    QList<WeekRow> weekRows;
    if (!readWeeklyRows(&customers, &weekRows))
        return std::nullopt;
    return buildWeeklyPatterns(customers, weekRows);
}

std::optional<ReportDocument> visitListReport(int tag, QDate from, QDate to) {
    BusyScope busy;
    if (from > to)
        std::swap(from, to);
    QList<VisitRow> visits;
    if (!readVisitRows(from, to, &visits))
        return std::nullopt;
    const VisitListLayout layout = visitListLayoutForTag(tag);
    // Only the Full layout needs the crews, so only it pays for the second read.
    if (layout == VisitListLayout::Full && !readVisitCrews(from, to, &visits))
        return std::nullopt;
    return buildVisitList(layout, visits);
}

std::optional<ReportDocument> crewTableReport(QDate from, QDate to) {
    BusyScope busy;
    if (from > to)
        std::swap(from, to);
    CrewTable table;
    if (!readCrewTable(from, to, &table))
        return std::nullopt;
    return buildCrewTable(table);
}

namespace {

// The names as the visit lists print them: masked while masking is on.
void maskForPaper(QList<ResultVisit> *visits) {
    // No masking happens when DM is null.
    if (!DM || !DM->isKuro)
        return;
    for (ResultVisit &v : *visits)
        v.name = kuromaru(v.name);
}

} // namespace

std::optional<ReportDocument> monthResultsReport(QDate from, QDate to) {
    BusyScope busy;
    if (from > to)
        std::swap(from, to);
    QList<ResultVisit> visits;
    if (!readResultRows(from, to, &visits))
        return std::nullopt;
    maskForPaper(&visits);
    return buildMonthResults(visits, from, to);
}

std::optional<ReportDocument> dayChartReport(QDate from, QDate to, QStringList *datestl,
                                             QDate printDate, QWidget *progressParent) {
    // Cleared first, so every nullopt return leaves the caller with an empty list.
    datestl->clear();
    std::unique_ptr<QProgressDialog> progressWindow;
    ChartProgress progress;
    if (progressParent) {
        // qAbs makes a reversed range count the same, so the 1st to the 3rd gives 3 steps either
        // way round.
        const int days = int(qAbs(from.daysTo(to))) + 1;
        progressWindow = std::make_unique<QProgressDialog>(
            QStringLiteral("日別訪問入浴予定表を作成しています..."), QStringLiteral("キャンセル"),
            0, days, progressParent);
        progressWindow->setWindowTitle(QStringLiteral("日別訪問入浴予定表"));
        progressWindow->setWindowModality(Qt::WindowModal);
        // The dialog shows only once the work has run for 300 ms, so a short run never flashes it.
        progressWindow->setMinimumDuration(300);
        progress = [w = progressWindow.get()](int done, int) {
            w->setValue(done); // lets the cancel button be pressed
            return !w->wasCanceled();
        };
    }
    BusyScope busy;
    QHash<QDate, CrewLines> crews;
    // The crews are read once for the whole range in order; the chart callback then looks each day
    // up and gets an empty value for a day with none.
    if (!readCrewLines(qMin(from, to), qMax(from, to), &crews))
        return std::nullopt;
    std::optional<ChartRun> run = writeDayCharts(
        from, to, JpgFolder, readCarRows,
        [](QDate day, QList<VisitRow> *visits) { return readVisitRows(day, day, visits); },
        progress, [&crews](QDate day) { return crews.value(day); });
    if (!run)
        return std::nullopt;
    *datestl = run->keys();
    return buildDayPlan(*run, printDate);
}

void showCustomerList(QWidget *parent) {
    if (std::optional<ReportDocument> doc = customerListReport())
        showPreview(parent, std::move(*doc));
}

void showWeeklyPatterns(QWidget *parent) {
    if (std::optional<ReportDocument> doc = weeklyPatternsReport())
        showPreview(parent, std::move(*doc));
}

void showVisitList(QWidget *parent, int tag, QDate from, QDate to) {
    if (std::optional<ReportDocument> doc = visitListReport(tag, from, to))
        showPreview(parent, std::move(*doc));
}

namespace {

// A range of at most `maxDays` days (a column each), put in order; a longer
// one is told with `tooLong` and refused.
bool rangeWithin(QWidget *parent, QDate *from, QDate *to, int maxDays, const QString &tooLong) {
    // Checked before the swap, with qAbs, so both orders count alike. With maxDays 31, the 1st to
    // the 31st (daysTo 30) passes and the 1st to the next month's 1st (31) is refused.
    if (qAbs(from->daysTo(*to)) >= maxDays) {
        MessageBox::warning(parent, tooLong);
        return false;
    }
    if (*from > *to)
        std::swap(*from, *to);
    return true;
}

} // namespace

std::optional<ReportDocument> routeSheetReport(QDate day) {
    BusyScope busy;
    QList<RouteCar> cars;
    if (!readRouteCars(day, &cars))
        return std::nullopt;
    return buildRouteSheets(day, cars);
}

void showRouteSheets(QWidget *parent, QDate day) {
    std::optional<ReportDocument> doc = routeSheetReport(day);
    if (!doc)
        return;
    // A read that succeeds but yields no pages gets a message rather than an empty preview.
    if (doc->pages.isEmpty()) {
        MessageBox::information(parent, QStringLiteral("出力データがありません"));
        return;
    }
    showPreview(parent, std::move(*doc));
}

void showCrewTable(QWidget *parent, QDate from, QDate to) {
    if (!rangeWithin(parent, &from, &to, kCrewTableMaxDays, crewTableTooLong()))
        return;
    CrewTable table;
    {
        BusyScope busy;
        if (!readCrewTable(from, to, &table))
            return;
    }
    if (table.rows.isEmpty()) {
        MessageBox::information(parent, QStringLiteral("出力データがありません"));
        return;
    }
    showPreview(parent, buildCrewTable(table));
}

void showMonthResults(QWidget *parent, QDate from, QDate to) {
    if (!rangeWithin(parent, &from, &to, kResultsMaxDays, resultsTooLong()))
        return;
    QList<ResultVisit> visits;
    {
        BusyScope busy;
        if (!readResultRows(from, to, &visits))
            return;
    }
    if (visits.isEmpty()) {
        MessageBox::information(parent, QStringLiteral("出力データがありません"));
        return;
    }
    // A non-empty question means the user must answer Yes for the preview to go on; any other
    // answer stops it.
    const QString open = pastNotEnteredQuestion(visits, currentDate(), QStringLiteral("印刷"));
    if (!open.isEmpty() &&
        MessageBox::question(parent, open, QMessageBox::Yes | QMessageBox::No) != QMessageBox::Yes)
        return;
    // Masking comes after the question, so pastNotEnteredQuestion sees the names unmasked.
    maskForPaper(&visits);
    showPreview(parent, buildMonthResults(visits, from, to));
}

QStringList showDayCharts(QWidget *parent, QDate from, QDate to) {
    QStringList datestl;
    // Today is the print date, and parent also serves as the parent of the progress dialog.
    std::optional<ReportDocument> doc = dayChartReport(from, to, &datestl, currentDate(), parent);
    if (!doc)
        return datestl;
    // A successful run that wrote no chart returns an empty list and shows a message in place of
    // the preview.
    if (datestl.isEmpty()) {
        MessageBox::information(parent, QStringLiteral("出力データがありません"));
        return datestl;
    }
    showPreview(parent, std::move(*doc));
    return datestl;
}

} // namespace kepo
