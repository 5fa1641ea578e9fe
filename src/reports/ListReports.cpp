/*
 * Builds the tabular reports: visit lists in three layouts, the customer list and the weekly
 * patterns. Each Column pairs a title and position with a function that pulls its text from a row,
 * so a layout is a table of columns. Header bands carry the column titles, and each data row
 * becomes a band of framed cells kRowHeight tall. paginate then places the bands on pages under
 * the page-number footer. The weekly patterns group rows by customer, each group under a heading
 * band.
 */
#include "ListReports.h"

#include <QHash>

namespace kepo {

namespace {

constexpr double kRowHeight = 18.89765;
constexpr double kFooterHeight = 22.67718;
constexpr double kFooterWidth = 94.48825;
constexpr double kFooterTextHeight = 18.89765;
constexpr int kTitleFontPx = 24;

// field is a plain function pointer, so only functions without captures, such as fWd, fit. x and
// width are measured from the band's left edge.
template <typename Row> struct Column {
    QString title;
    double x;
    double width;
    QString (*field)(const Row &);
};

QString num(int v) {
    return QString::number(v);
}

// The footer prints the page field and the total-pages field joined by a slash, centred in its
// 94.5-wide cell when centred is true.
Band pageFooter(double x, bool centred, int fontPx) {
    Band band;
    band.height = kFooterHeight;
    ReportItem cell = textCell(x, 0, kFooterWidth, kFooterTextHeight,
                               kPageField + QLatin1Char('/') + kTotalPagesField, fontPx, false);
    cell.hCenter = centred;
    band.items.append(cell);
    return band;
}

template <typename Row>
void addColumnTitles(Band &band, const QList<Column<Row>> &columns, double y, double height,
                     int fontPx) {
    for (const Column<Row> &c : columns)
        band.items.append(textCell(c.x, y, c.width, height, c.title, fontPx, true));
}

template <typename Row>
Band dataRow(const Row &row, const QList<Column<Row>> &columns, int fontPx) {
    Band band;
    band.height = kRowHeight;
    band.items.reserve(columns.size());
    for (const Column<Row> &c : columns)
        band.items.append(textCell(c.x, 0, c.width, kRowHeight, c.field(row), fontPx, true));
    return band;
}

// --- visit lists -------------------------------------------------------------

struct VisitLayout {
    // name identifies the document. title is printed on the page, while documentTitle tells apart
    // the Long and Full layouts, which print the same title.
    QString name;
    QString title;
    QString documentTitle;
    PageOrientation orientation;
    double headerHeight;
    QRectF titleRect;
    double columnsY;
    double columnsHeight;
    double footerX;
    bool footerCentred;
    QList<Column<VisitRow>> columns;
};

// The visit fields by the names the layouts print.
QString fWd(const VisitRow &r) {
    return r.wd;
}
QString fTm(const VisitRow &r) {
    return r.tm;
}
QString fTs(const VisitRow &r) {
    return r.ts;
}
QString fCid(const VisitRow &r) {
    return num(r.cid);
}
QString fName1(const VisitRow &r) {
    return r.cname1k;
}
QString fName2(const VisitRow &r) {
    return r.cname2k;
}
QString fCar1(const VisitRow &r) {
    return r.carname1;
}
QString fCar2(const VisitRow &r) {
    return r.carname2;
}
QString fN1(const VisitRow &r) {
    return r.nname1;
}
QString fN2(const VisitRow &r) {
    return r.nname2;
}
QString fEtc1(const VisitRow &r) {
    return r.setc1;
}
QString fEtc2(const VisitRow &r) {
    return r.setc2;
}
QString fCrew(const VisitRow &r) {
    return r.crew;
}

// Each layout is a function-local static, built once on first use and returned by reference.
const VisitLayout &visitLayout(VisitListLayout which) {
    // A column's x is the previous column's x plus its width, e.g. 109.60637 + 68.03154 =
    // 177.63791. Titles with "\n" are set on two lines in the landscape layouts' taller title row.
    static const VisitLayout shortLayout{
        QStringLiteral("frxr_MPlanShot"),
        QStringLiteral("訪問入浴一覧表（略）"),
        QStringLiteral("訪問入浴一覧表（略）"),
        PageOrientation::Portrait,
        68.0315278,
        QRectF(3.77953, 11.33859, 260.78757, 26.45671),
        49.13389,
        18.8976378,
        313.70099,
        true,
        {
            {QStringLiteral("提供年月日"), 0, 109.60637, fWd},
            {QStringLiteral("開始時間"), 109.60637, 68.03154, fTm},
            {QStringLiteral("提供時間"), 177.63791, 71.81107, fTs},
            {QStringLiteral("顧客番号"), 249.44898, 90.70872, fCid},
            {QStringLiteral("顧客名略"), 340.1577, 94.48825, fName1},
            {QStringLiteral("車両名略"), 434.64595, 79.37013, fCar1},
            {QStringLiteral("サービス内容略"), 514.01608, 117.16543, fN1},
            {QStringLiteral("備考略"), 631.18151, 86.92919, fEtc1},
        }};
    // The last column ends at 680.3154 + 366.61441 = 1046.92981, the same right edge as the full
    // layout.
    static const VisitLayout longLayout{
        QStringLiteral("frxr_MPlanLong"),
        QStringLiteral("訪問入浴一覧表"),
        QStringLiteral("訪問入浴一覧表（標準）"),
        PageOrientation::Landscape,
        75.5906,
        QRectF(3.77953, 3.77953, 192.75603, 26.45671),
        41.57483,
        34.0157578,
        476.22078,
        false,
        {
            {QStringLiteral("提供年月日"), 0, 113.3859, fWd},
            {QStringLiteral("開始時間"), 113.3859, 56.69295, fTm},
            {QStringLiteral("提供\n時間"), 170.07885, 52.91342, fTs},
            {QStringLiteral("顧客\n番号"), 222.99227, 34.01577, fCid},
            {QStringLiteral("顧客名"), 257.00804, 147.40167, fName2},
            {QStringLiteral("車両名"), 404.40971, 162.51979, fCar2},
            {QStringLiteral("サービス内容"), 566.9295, 113.3859, fN2},
            {QStringLiteral("備考"), 680.3154, 366.61441, fEtc2},
        }};
    static const VisitLayout fullLayout{
        QStringLiteral("frxr_MPlanFull"),
        QStringLiteral("訪問入浴一覧表"),
        QStringLiteral("訪問入浴一覧表（略＋標準）"),
        PageOrientation::Landscape,
        75.5906,
        QRectF(3.77953, 3.77953, 260.78757, 26.45671),
        41.57483,
        34.01577,
        480.00031,
        false,
        {
            {QStringLiteral("提供年月日"), 0, 102.04731, fWd},
            {QStringLiteral("開始\n時間"), 102.04731, 45.35436, fTm},
            {QStringLiteral("提供\n時間"), 147.40167, 37.7953, fTs},
            {QStringLiteral("顧客\n番号"), 185.19697, 37.7953, fCid},
            {QStringLiteral("顧客名略"), 222.99227, 60.47248, fName1},
            {QStringLiteral("顧客名"), 283.46475, 117.40167, fName2},
            {QStringLiteral("車両名略"), 400.86642, 64.25201, fCar1},
            {QStringLiteral("車両名"), 465.11843, 94.60637, fCar2},
            {QStringLiteral("サービス\n内容略"), 559.7248, 68.03154, fN1},
            {QStringLiteral("サービス内容"), 627.75634, 94.48825, fN2},
            {QStringLiteral("備考略"), 722.24459, 60.47248, fEtc1},
            {QStringLiteral("備考"), 782.71707, 164.21274, fEtc2},
            // Who rides the visit's car for the whole of it.
            {QStringLiteral("乗務員"), 946.92981, 100.0, fCrew},
        }};
    // Full breaks out of the switch to the final return, so a value outside the enum also gets the
    // full layout.
    switch (which) {
    case VisitListLayout::Short:
        return shortLayout;
    case VisitListLayout::Long:
        return longLayout;
    case VisitListLayout::Full:
        break;
    }
    return fullLayout;
}

// --- customer list and weekly patterns -----------------------------------

QString cCid(const CustomerRow &r) {
    return num(r.cid);
}
QString cName1(const CustomerRow &r) {
    return r.cname1;
}
QString cName2(const CustomerRow &r) {
    return r.cname2;
}
QString cKana(const CustomerRow &r) {
    return r.ckana;
}
QString cEtc1(const CustomerRow &r) {
    return r.cetc1;
}
QString cEtc2(const CustomerRow &r) {
    return r.cetc2;
}

// The index follows the column titles: w[0] goes under 日, w[6] under 土.
template <int Day> QString wDay(const WeekRow &r) {
    return r.w[Day];
}
QString wCar(const WeekRow &r) {
    return r.carname1;
}
QString wN1(const WeekRow &r) {
    return r.nname1;
}
QString wWs(const WeekRow &r) {
    return r.ws;
}
QString wWss(const WeekRow &r) {
    return r.wss;
}
QString wEtc1(const WeekRow &r) {
    return r.wetc1;
}

const QList<Column<WeekRow>> &weekColumns() {
    static const double day = 37.79527559;
    // The weekday columns each start one day width after the last: 321.26005 + 37.79527559 ≈
    // 359.05535.
    static const QList<Column<WeekRow>> columns{
        {QStringLiteral("車両名"), 18.89765, 75.5906, wCar},
        {QStringLiteral("サービス内容"), 94.48825, 94.48825, wN1},
        {QStringLiteral("開始時間"), 188.9765, 75.5906, wWs},
        {QStringLiteral("提供時間"), 264.5671, 56.69295, wWss},
        {QStringLiteral("日"), 321.26005, day, wDay<0>},
        {QStringLiteral("月"), 359.05535, day, wDay<1>},
        {QStringLiteral("火"), 396.85065, day, wDay<2>},
        {QStringLiteral("水"), 434.64595, day, wDay<3>},
        {QStringLiteral("木"), 472.44125, day, wDay<4>},
        {QStringLiteral("金"), 510.23655, day, wDay<5>},
        {QStringLiteral("土"), 548.03185, day, wDay<6>},
        {QStringLiteral("備考略"), 585.82715, 113.3859, wEtc1},
    };
    return columns;
}

} // namespace

// Tag 1 gives Short and tag 2 gives Long; any other tag, 0 and negatives included, gives Full.
VisitListLayout visitListLayoutForTag(int tag) {
    if (tag == 1)
        return VisitListLayout::Short;
    if (tag == 2)
        return VisitListLayout::Long;
    return VisitListLayout::Full;
}

ReportDocument buildVisitList(VisitListLayout which, const QList<VisitRow> &visits) {
    constexpr int font = 13;
    const VisitLayout &layout = visitLayout(which);
    BandReport report;
    report.name = layout.name;
    report.title = layout.documentTitle;
    report.orientation = layout.orientation;
    report.pageHeader.height = layout.headerHeight;
    const QRectF &t = layout.titleRect;
    report.pageHeader.items.append(
        textCell(t.x(), t.y(), t.width(), t.height(), layout.title, kTitleFontPx, false));
    addColumnTitles(report.pageHeader, layout.columns, layout.columnsY, layout.columnsHeight, font);
    report.pageFooter = pageFooter(layout.footerX, layout.footerCentred, font);
    // The body will hold exactly one band per visit.
    report.body.reserve(visits.size());
    for (const VisitRow &v : visits)
        report.body.append(dataRow(v, layout.columns, font));
    return paginate(report);
}

ReportDocument buildCustomerList(const QList<CustomerRow> &customers) {
    constexpr int font = 12;
    // The customer columns are built once, like the visit layouts, and run from x 0 to 510.23655 +
    // 532.91373 = 1043.15028.
    static const QList<Column<CustomerRow>> columns{
        {QStringLiteral("顧客番号"), 0, 64.25201, cCid},
        {QStringLiteral("顧客名略"), 64.25201, 68.03154, cName1},
        {QStringLiteral("顧客名"), 132.28355, 147.40167, cName2},
        {QStringLiteral("カナ"), 279.68522, 154.96073, cKana},
        {QStringLiteral("顧客備考略"), 434.64595, 75.5906, cEtc1},
        {QStringLiteral("顧客備考"), 510.23655, 532.91373, cEtc2},
    };
    BandReport report;
    report.name = QStringLiteral("frxr_cust");
    report.title = QStringLiteral("顧客一覧");
    report.orientation = PageOrientation::Landscape;
    report.pageHeader.height = 71.81107;
    report.pageHeader.items.append(
        textCell(0, 3.77953, 181.41744, 34.01577, QStringLiteral("顧客一覧"), kTitleFontPx, false));
    addColumnTitles(report.pageHeader, columns, 52.91342, kRowHeight, font);
    report.pageFooter = pageFooter(476.22078, true, font);
    for (const CustomerRow &c : customers)
        report.body.append(dataRow(c, columns, font));
    return paginate(report);
}

// The week rule's line spans the weekday and note columns.
constexpr double kRuleX = 321.26005;
// The rule runs from the left of the 日 column to the right edge of 備考略: 585.82715 + 113.3859 −
// 321.26005 = 377.953.
constexpr double kRuleWidth = 585.82715 + 113.3859 - kRuleX;

ReportDocument buildWeeklyPatterns(const QList<CustomerRow> &customers,
                                   const QList<WeekRow> &weekRows) {
    constexpr int font = 13;
    BandReport report;
    report.name = QStringLiteral("frxr_week");
    report.title = QStringLiteral("利用者別週間予定");
    report.orientation = PageOrientation::Portrait;
    report.pageHeader.height = 37.7953;
    report.pageHeader.items.append(textCell(
        3.77953, 0, 222.99227, 30.23624, QStringLiteral("利用者別週間予定"), kTitleFontPx, false));
    report.pageFooter = pageFooter(313.70099, false, font);

    // The pointers refer to weekRows, which outlives this function's use of them. Each customer
    // keeps its rows in the order weekRows gives them.
    QHash<int, QList<const WeekRow *>> rowsOf;
    for (const WeekRow &w : weekRows)
        rowsOf[w.cid].append(&w);

    const QList<Column<WeekRow>> &columns = weekColumns();
    for (const CustomerRow &c : customers) {
        const QList<const WeekRow *> rows = rowsOf.value(c.cid);
        // Week rows whose cid matches no customer are never printed.
        if (rows.isEmpty())
            continue; // no weekly pattern: no block
        Band master;
        master.height = 52.91342;
        master.keepWithNext = true;
        // The count equals the bands appended below for this customer: the heading, one per row
        // and one per rule. Three rows, one of them with a rule, give 1 + 3 + 1 = 5.
        master.blockBands = 1 + int(rows.size());
        for (const WeekRow *w : rows)
            master.blockBands += w->rule.isEmpty() ? 0 : 1;
        // The customer's fields sit at y 15.1, and the column titles at 34.01577 end exactly at
        // the band's height: 34.01577 + 18.89765 = 52.91342.
        const double y = 15.11812;
        master.items.append(textCell(0, y, 75.5906, kRowHeight, num(c.cid), font, false));
        master.items.append(textCell(75.5906, y, 90.70872, kRowHeight, c.cname1, font, false));
        master.items.append(textCell(166.29932, y, 207.87415, kRowHeight, c.cname2, font, false));
        addColumnTitles(master, columns, 34.01577, kRowHeight, font);
        // A block longer than a page goes on under its heading again.
        master.continuation = master.items;
        // The mark sits right after the name cell, at 166.29932 + 207.87415 = 374.17347.
        master.continuation.append(textCell(166.29932 + 207.87415, y, 94.48825, kRowHeight,
                                            QStringLiteral("（続き）"), font, false));
        report.body.append(master);
        for (const WeekRow *w : rows) {
            report.body.append(dataRow(*w, columns, font));
            // A row that does not visit every week says which weeks, under its weekdays.
            if (!w->rule.isEmpty()) {
                Band rule;
                rule.height = kRowHeight;
                rule.items.append(textCell(kRuleX, 0, kRuleWidth, kRowHeight,
                                           QStringLiteral("週の指定：") + w->rule, font, true));
                report.body.append(rule);
            }
        }
    }
    // The blocks are placed on pages only here, with the keepWithNext and blockBands values set
    // above.
    return paginate(report);
}

} // namespace kepo
