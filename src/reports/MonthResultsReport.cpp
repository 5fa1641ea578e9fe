/*
 * Builds the A4 landscape monthly results report. The page header carries the title, the date
 * range, the legend of the marks and a note, and the page footer carries the page number. For each
 * customer, buildMonthResults adds a heading band of counts and then a grid band of that
 * customer's daily marks, and hands the whole report to paginate. Both bands span the printable
 * page width, so the grid's day columns and the heading's count columns share one width. The marks
 * are gathered from the visits before any band is made, while the counts come from countResults.
 */
#include "MonthResultsReport.h"

#include "data/calendar/Holidays.h"
#include "data/store/CodeNames.h"

#include <QHash>

namespace kepo {

namespace {

constexpr int kFontPx = 13;
constexpr int kSmallPx = 11;
// The header's note row sits at y 36 and is 18 high, so it ends at 54, inside the 56 reserved
// here.
constexpr double kHeaderHeight = 56.0;
constexpr double kFooterHeight = 22.67718;
// A block: a gap, the titles of the counts, their values; then the day
// heads and the marks.
constexpr double kGap = 10.0;
// A heading band is kGap + kTitleRow + kValueRow = 10 + 18 + 26 = 54 high, and a grid band is
// kDayHeadRow + kMarkRow = 28 + 24 = 52 high.
constexpr double kTitleRow = 18.0;
constexpr double kValueRow = 26.0;
constexpr double kDayHeadRow = 28.0;
constexpr double kMarkRow = 24.0;
// This is both the width of the 番号 column and the width of the grid's label column, so the
// customer number sits right over the 日 and 実績 labels.
constexpr double kLabelWidth = 48.0;

// Takes the item by value and returns the copy with both centring flags set, so it can wrap a
// textCell call directly.
ReportItem centred(ReportItem item) {
    item.hCenter = true;
    item.vCenter = true;
    return item;
}

// The counts of one customer under their titles, a column each: the
// cancellations by their reason after 中止; 未入力 takes what is left.
Band headingBand(const CustomerResults &c, double width) {
    struct Column {
        QString title;
        double width;
        QString value;
    };
    const auto number = [](int n) { return QString::number(n); };
    QList<Column> columns{{QStringLiteral("番号"), kLabelWidth, number(c.cid)},
                          {QStringLiteral("氏名"), 140, c.name},
                          {QStringLiteral("要介護度"), 72, careLevelName(c.careLevel)},
                          {QStringLiteral("予定"), 44, number(c.planned)},
                          {QStringLiteral("実施"), 44, number(c.done)},
                          {QStringLiteral("全身浴"), 52, number(c.doneFull)},
                          {QStringLiteral("部分浴・清拭"), 80, number(c.donePartial)},
                          {QStringLiteral("うち介護職員のみ"), 100, number(c.careWorkersOnly)},
                          {QStringLiteral("中止"), 44, number(c.cancelled)}};
    // Each reason's title as wide as it needs at the small face.
    const double reasonWidths[kCancelReasons] = {52, 40, 96, 76, 40, 40};
    // The reason columns follow 中止 in reason-index order, and each value is that reason's entry in
    // cancelledFor.
    for (int r = 0; r < kCancelReasons; ++r)
        columns.append({cancelReasonName(r), reasonWidths[r], number(c.cancelledFor[size_t(r)])});
    // Sums the fixed widths so that 未入力 takes whatever is left of the page. The fixed columns come
    // to 624 and the reasons to 344, 968 in all, so on a page 1040 wide 未入力 gets 72.
    double x = 0;
    for (const Column &column : std::as_const(columns))
        x += column.width;
    columns.append({QStringLiteral("未入力"), width - x, number(c.notEntered)});

    Band band;
    band.height = kGap + kTitleRow + kValueRow;
    x = 0;
    for (const Column &column : std::as_const(columns)) {
        band.items.append(
            centred(textCell(x, kGap, column.width, kTitleRow, column.title, kSmallPx, true)));
        ReportItem value =
            textCell(x, kGap + kTitleRow, column.width, kValueRow, column.value, kFontPx, true);
        value.vCenter = true;
        // Values are centred both ways except the name, which is only centred vertically; the
        // column is told apart by its title.
        value.hCenter = column.title != QStringLiteral("氏名"); // the name reads from the left
        band.items.append(value);
        x += column.width;
    }
    return band;
}

// The range's days over the marks of one customer's visits.
Band gridBand(const QList<QDate> &days, const QHash<QDate, QString> &marks, double width) {
    // The days share what the label column leaves. For example, a 31-day range on a page 1040 wide
    // gives (1040 − 48) / 31 = 32 per day.
    const double dayWidth = (width - kLabelWidth) / double(days.size());
    Band band;
    band.height = kDayHeadRow + kMarkRow;
    band.items.append(
        centred(textCell(0, 0, kLabelWidth, kDayHeadRow, QStringLiteral("日"), kSmallPx, true)));
    band.items.append(centred(
        textCell(0, kDayHeadRow, kLabelWidth, kMarkRow, QStringLiteral("実績"), kSmallPx, true)));
    for (qsizetype d = 0; d < days.size(); ++d) {
        const QDate day = days.at(d);
        const double x = kLabelWidth + double(d) * dayWidth;
        // "1" over "金"; a holiday is marked 祝.
        const QString weekday =
            holidayName(day).isEmpty() ? weekdayAndHoliday(day).left(1) : QStringLiteral("祝");
        band.items.append(centred(textCell(x, 0, dayWidth, kDayHeadRow,
                                           QString::number(day.day()) + QLatin1Char('\n') + weekday,
                                           kSmallPx, true)));
        // Days with no visit get an empty string from value(), so their mark cell stays blank.
        band.items.append(
            centred(textCell(x, kDayHeadRow, dayWidth, kMarkRow, marks.value(day), kFontPx, true)));
    }
    return band;
}

} // namespace

ReportDocument buildMonthResults(const QList<ResultVisit> &visits, const QDate &first,
                                 const QDate &last) {
    const double width = printableSize(PageOrientation::Landscape).width();
    // The range is inclusive of both ends, and a first date after the last leaves the list empty.
    QList<QDate> days;
    for (QDate d = first; d <= last; d = d.addDays(1))
        days.append(d);

    BandReport report;
    report.name = QStringLiteral("frxr_results");
    report.title = QStringLiteral("月間実績");
    report.orientation = PageOrientation::Landscape;

    Band &header = report.pageHeader;
    header.height = kHeaderHeight;
    header.items.append(textCell(0, 3.77953, 160, 30, QStringLiteral("月間実績"), 24, false));
    header.items.append(textCell(170, 12, 330, 20,
                                 first.toString(QStringLiteral("yyyy年MM月dd日")) +
                                     QStringLiteral("～") +
                                     last.toString(QStringLiteral("yyyy年MM月dd日")),
                                 kFontPx, false));
    header.items.append(textCell(
        500, 12, width - 500, 20,
        QStringLiteral("実：実施（全身浴）　清：実施（部分浴・清拭）　中：中止"), kFontPx, false));
    header.items.append(textCell(0, 36, width, 18,
                                 QStringLiteral("入浴のないサービスの実施は、実施に数え、"
                                                "全身浴・部分浴・清拭には数えません。"),
                                 kSmallPx, false));

    report.pageFooter.height = kFooterHeight;
    // The cell is 94.48825 wide and starts 47 left of the middle, so the centred page numbers sit
    // at the middle of the page.
    ReportItem footer = textCell(width / 2 - 47, 0, 94.48825, 18.89765,
                                 kPageField + QLatin1Char('/') + kTotalPagesField, kFontPx, false);
    footer.hCenter = true;
    report.pageFooter.items.append(footer);

    // Each customer's marks by day, in the visits' order (two visits: both marks).
    QHash<int, QHash<QDate, QString>> marks;
    // Marks of one customer and day are appended in the visits' order, so a done visit followed by
    // a cancelled one reads 実中.
    for (const ResultVisit &v : visits)
        marks[v.cid][v.date] += resultMark(v);
    // Blocks appear in the order countResults returns the customers. A customer with no marks
    // still gets a grid, which is blank.
    for (const CustomerResults &c : countResults(visits)) {
        Band heading = headingBand(c, width);
        // keepWithNext and blockBands = 2 tie the heading to the grid that follows it, for
        // paginate.
        heading.keepWithNext = true;
        heading.blockBands = 2;
        report.body.append(heading);
        report.body.append(gridBand(days, marks.value(c.cid), width));
    }
    return paginate(report);
}

} // namespace kepo
