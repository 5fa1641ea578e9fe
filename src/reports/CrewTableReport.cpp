/*
 * Builds the crew table as a banded landscape report and hands it to paginate, which splits the
 * body bands into pages. The page header holds the title, the date range, the 氏名 head and one head
 * per day. The footer holds the page number over the total. Each table row becomes one body band:
 * a name cell, then one cell per day. The day columns share equally the printable width left after
 * the name column.
 */
#include "CrewTableReport.h"

#include "data/calendar/Holidays.h"

namespace kepo {

namespace {

constexpr int kFontPx = 11;
constexpr double kNameWidth = 106.0;
constexpr double kTitleHeight = 34.0;
constexpr double kHeadTop = 40.0;
constexpr double kHeadHeight = 30.0;
// A cell holds three lines of the smallest face: two cars, each wrapped once.
constexpr double kRowHeight = 30.0;
constexpr double kFooterHeight = 22.67718;

} // namespace

ReportDocument buildCrewTable(const CrewTable &table) {
    const double width = printableSize(PageOrientation::Landscape).width();
    const int days = int(table.days.size());
    // The day columns share what remains after the name column. For a printable width of 1046, 31
    // days give (1046 - 106) / 31 ≈ 30.3 each. With no days the width is zero and no day cells are
    // made, so nothing divides by zero.
    const double dayWidth = days > 0 ? (width - kNameWidth) / days : 0;
    BandReport report;
    report.name = QStringLiteral("frxr_crew");
    report.title = QStringLiteral("乗務表");
    report.orientation = PageOrientation::Landscape;

    Band &header = report.pageHeader;
    header.height = kHeadTop + kHeadHeight;
    header.items.append(textCell(0, 3.77953, 160, 30, QStringLiteral("乗務表"), 24, false));
    if (days > 0) {
        // The range is built only when there are days, because first() and last() must not be
        // called on an empty list.
        const QString range = table.days.first().toString(QStringLiteral("yyyy年MM月dd日")) +
                              QStringLiteral("～") +
                              table.days.last().toString(QStringLiteral("yyyy年MM月dd日"));
        header.items.append(textCell(170, 12, 400, 20, range, 13, false));
    }
    header.items.append(
        textCell(0, kHeadTop, kNameWidth, kHeadHeight, QStringLiteral("氏名"), kFontPx, true));
    for (int d = 0; d < days; ++d) {
        const QDate day = table.days[d];
        // "1" over "金"; a holiday is marked 祝.
        const QString weekday =
            holidayName(day).isEmpty() ? weekdayAndHoliday(day).left(1) : QStringLiteral("祝");
        ReportItem head =
            textCell(kNameWidth + d * dayWidth, kHeadTop, dayWidth, kHeadHeight,
                     QString::number(day.day()) + QLatin1Char('\n') + weekday, kFontPx, true);
        head.hCenter = true;
        header.items.append(head);
    }

    report.pageFooter.height = kFooterHeight;
    ReportItem footer = textCell(width / 2 - 47, 0, 94.48825, 18.89765,
                                 kPageField + QLatin1Char('/') + kTotalPagesField, 13, false);
    footer.hCenter = true;
    report.pageFooter.items.append(footer);

    for (const CrewTableRow &row : table.rows) {
        Band band;
        band.height = kRowHeight;
        band.items.append(textCell(0, 0, kNameWidth, kRowHeight, row.name, kFontPx, true));
        for (int d = 0; d < days; ++d) {
            ReportItem cell = textCell(kNameWidth + d * dayWidth, 0, dayWidth, kRowHeight,
                                       row.cells.value(d), kFontPx, true);
            cell.hCenter = true;
            band.items.append(cell);
        }
        report.body.append(band);
    }
    // The bands are placed on pages only here; every position set above is relative to its own
    // band.
    return paginate(report);
}

} // namespace kepo
