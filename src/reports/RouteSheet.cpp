/*
 * Builds one document of route sheets for a day, car after car. Each car gets its own BandReport
 * with a page header and footer, and one body band per stop, made by stopBand. paginate turns that
 * car's bands into pages, which are appended to the shared document. So each car begins on a page
 * of its own under its own header.
 */
#include "RouteSheet.h"

#include "FieldRows.h"
#include "data/calendar/Holidays.h"

namespace kepo {

namespace {

constexpr int kFontPx = 13;
constexpr int kHeadFontPx = 15;
// The width of the label column in each stop's field rows.
constexpr double kLabelWidth = 170; // the longest label on one line
constexpr double kFooterHeight = 22.67718;

// A stop's band starts with a heading of its time and name, 4 units taller than a field line and
// centred vertically. Below come label and value rows from appendFieldRows, which returns the y
// under the last row; the band's height is that y plus 8.
Band stopBand(const RouteStop &stop, double width) {
    Band band;
    double y = 0;
    ReportItem head = textCell(0, y, width, kFieldLineHeight + 4,
                               stop.time + QStringLiteral("　") + stop.name, kHeadFontPx, true);
    head.vCenter = true;
    band.items.append(head);
    y += kFieldLineHeight + 4;
    QList<QPair<QString, QString>> rows{
        {QStringLiteral("住所"), stop.address},
        {QStringLiteral("電話"), stop.phone},
        {QStringLiteral("駐車場所"), stop.parking},
        {QStringLiteral("浴槽の設置場所・搬入経路"), stop.bathSetup},
        {QStringLiteral("給排水"), stop.water},
        {QStringLiteral("注意事項"), stop.precautions},
    };
    // The travel row is added only when the stop has an estimate.
    if (!stop.travel.isEmpty())
        rows.append({QStringLiteral("移動"), stop.travel});
    y = appendFieldRows(band, y, width, kLabelWidth, rows, kFontPx);
    band.height = y + 8; // a little air before the next visit
    return band;
}

} // namespace

ReportDocument buildRouteSheets(const QDate &day, const QList<RouteCar> &cars) {
    const double width = printableSize(PageOrientation::Portrait).width();
    ReportDocument doc;
    doc.name = QStringLiteral("frxr_route");
    doc.title = QStringLiteral("車両別訪問表");
    doc.orientation = PageOrientation::Portrait;
    const QString date = day.toString(QStringLiteral("yyyy/MM/dd")) + QStringLiteral("（") +
                         weekdayAndHoliday(day) + QStringLiteral("）");
    for (const RouteCar &car : cars) {
        BandReport report;
        report.orientation = PageOrientation::Portrait;
        Band &header = report.pageHeader;
        header.items.append(textCell(0, 0, 260, 30, QStringLiteral("車両別訪問表"), 24, false));
        header.items.append(textCell(270, 6, 240, 22, date, kHeadFontPx, false));
        header.items.append(
            textCell(0, 36, width, 22, QStringLiteral("車両：") + car.carName, kHeadFontPx, false));
        // A car without crew shows "（未登録）" rather than an empty line.
        const QString crew = car.crew.isEmpty() ? QStringLiteral("（未登録）") : car.crew;
        // The crew line is measured at the full width, so a long crew wraps whole. The header then
        // ends 10 units below it: a crew height of 20 gives 60 + 20 + 10 = 90.
        const double crewHeight =
            wholeTextHeight(QStringLiteral("乗務員：") + crew, width, kFontPx);
        header.items.append(
            textCell(0, 60, width, crewHeight, QStringLiteral("乗務員：") + crew, kFontPx, false));
        header.height = 60 + crewHeight + 10;
        report.pageFooter.height = kFooterHeight;
        // A 120-wide cell starting at width / 2 - 60 sits centred on the page, and hCenter centres
        // the text inside it.
        ReportItem footer = textCell(width / 2 - 60, 0, 120, 18.89765,
                                     car.carName + QStringLiteral("　") + kPageField +
                                         QLatin1Char('/') + kTotalPagesField,
                                     kFontPx, false);
        footer.hCenter = true;
        report.pageFooter.items.append(footer);
        for (const RouteStop &stop : car.stops)
            report.body.append(stopBand(stop, width));
        // Each car is paginated on its own, so one car's stops never share a page with another
        // car's.
        doc.pages += paginate(report).pages;
    }
    return doc;
}

} // namespace kepo
