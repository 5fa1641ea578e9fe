#include "TestPrograms.h"
#include "reports/ListReports.h"

#include <QFont>
#include <QFontMetricsF>
#include <QMap>
#include <QSet>
#include <QTest>

#include <algorithm>
#include <functional>

using namespace kepo;

// The rules every printed list follows, whatever its coordinates: the cells
// of a row touch from the left margin to the usable page width, the column
// titles share the edges of the cells under them, rows follow each other
// without gaps or overlaps, and each cell holds the widest value the
// database accepts for its field, printed whole.
namespace {

constexpr double kTolerance = 0.01;

// The widest text of `length` characters a text field accepts: every
// character a full-width one.
QString widest(int length) {
    return QString(length, QChar(0x56FD)); // 国
}

// The widest string among `candidates` at `fontPx`.
QString widestOf(const QStringList &candidates, int fontPx) {
    QFont font(QStringLiteral("IPAGothic"));
    font.setPixelSize(fontPx);
    const QFontMetricsF fm(font);
    QString best;
    for (const QString &s : candidates)
        if (fm.horizontalAdvance(s) > fm.horizontalAdvance(best))
            best = s;
    return best;
}

// Customer numbers of up to five digits.
constexpr int kWidestCustomer = 99999;

QString widestDate(int fontPx) {
    static const QString names = QStringLiteral("月火水木金土日");
    QStringList days;
    for (QDate d(2026, 1, 1); d.year() == 2026; d = d.addDays(1))
        days.append(d.toString(QStringLiteral("yyyy/MM/dd")) + QLatin1Char('(') +
                    names.at(d.dayOfWeek() - 1) + QLatin1Char(')'));
    return widestOf(days, fontPx);
}

// Start times the visit window offers: 8 to 20 o'clock in 5-minute steps.
QString widestStart(int fontPx) {
    QStringList times;
    for (int h = 8; h <= 20; ++h)
        for (int m = 0; m < 60; m += 5)
            times.append(QStringLiteral("%1時%2分")
                             .arg(h, 2, 10, QLatin1Char('0'))
                             .arg(m, 2, 10, QLatin1Char('0')));
    return widestOf(times, fontPx);
}

// Durations the windows offer: 30 to 90 minutes in 5-minute steps.
int widestDuration(int fontPx) {
    QStringList durations;
    for (int d = 30; d <= 90; d += 5)
        durations.append(QString::number(d));
    return widestOf(durations, fontPx).toInt();
}

VisitRow widestVisit(int fontPx) {
    VisitRow v;
    v.wd = widestDate(fontPx);
    v.cid = kWidestCustomer;
    v.cname1k = widest(4);
    v.cname2k = widest(10);
    v.carname1 = widest(6);
    v.carname2 = widest(10);
    v.nname1 = widest(4);
    v.nname2 = widest(10);
    v.tm = widestStart(fontPx);
    v.ts = QString::number(widestDuration(fontPx)) + QStringLiteral("分");
    v.setc1 = widest(4);
    v.setc2 = widest(20);
    // Three people of the longest name, a usual crew.
    v.crew = QStringLiteral("（既定）") + QStringList(3, widest(10)).join(QStringLiteral("・"));
    return v;
}

CustomerRow widestCustomer(int cid) {
    return {cid, widest(4), widest(10), widest(12), widest(4), widest(20)};
}

WeekRow widestWeekRow(int cid, int fontPx) {
    WeekRow w;
    w.cid = cid;
    w.carname1 = widest(6);
    w.nname1 = widest(4);
    w.ws = widestStart(fontPx);
    w.wss = QString::number(widestDuration(fontPx));
    for (QString &day : w.w)
        day = QStringLiteral("○");
    w.wetc1 = widest(4);
    return w;
}

// Every text the widest rows put into a cell.
QSet<QString> printedValues(const VisitRow &v) {
    return {v.wd,       QString::number(v.cid),
            v.cname1k,  v.cname2k,
            v.carname1, v.carname2,
            v.nname1,   v.nname2,
            v.tm,       v.ts,
            v.setc1,    v.setc2,
            v.crew};
}

QSet<QString> printedValues(const CustomerRow &c) {
    return {QString::number(c.cid), c.cname1, c.cname2, c.ckana, c.cetc1, c.cetc2};
}

QSet<QString> printedValues(const WeekRow &w) {
    QSet<QString> out{w.carname1, w.nname1, w.ws, w.wss, w.wetc1};
    for (const QString &day : w.w)
        out.insert(day);
    return out;
}

struct Built {
    ReportDocument doc;
    QSet<QString> values; // what the data cells were given
};

// Three rows of the widest values in the layout named `name`.
Built build(const QString &name) {
    constexpr int rows = 3;
    if (name == QLatin1String("customers")) {
        QList<CustomerRow> cs;
        for (int i = 0; i < rows; ++i)
            cs.append(widestCustomer(kWidestCustomer - i));
        return {buildCustomerList(cs),
                printedValues(cs.first()) + QSet<QString>{QString::number(kWidestCustomer - 1),
                                                          QString::number(kWidestCustomer - 2)}};
    }
    if (name == QLatin1String("weekly")) {
        const WeekRow w = widestWeekRow(kWidestCustomer, 13);
        return {buildWeeklyPatterns({widestCustomer(kWidestCustomer)}, {w, w, w}),
                printedValues(w)};
    }
    const VisitListLayout layout = name == QLatin1String("short")  ? VisitListLayout::Short
                                   : name == QLatin1String("long") ? VisitListLayout::Long
                                                                   : VisitListLayout::Full;
    const VisitRow v = widestVisit(13);
    return {buildVisitList(layout, {v, v, v}), printedValues(v)};
}

// The framed cells of a page, row by row from the top, each row left to right.
QList<QList<const ReportItem *>> framedRows(const ReportPage &page) {
    QMap<qint64, QList<const ReportItem *>> byTop;
    for (const ReportItem &item : page.items)
        if (item.kind == ReportItem::Text && item.framed)
            byTop[qRound64(item.rect.top() / kTolerance)].append(&item);
    QList<QList<const ReportItem *>> out;
    for (QList<const ReportItem *> row : byTop) {
        std::sort(row.begin(), row.end(), [](const ReportItem *a, const ReportItem *b) {
            return a->rect.left() < b->rect.left();
        });
        out.append(row);
    }
    return out;
}

bool same(double a, double b) {
    return qAbs(a - b) < kTolerance;
}

QString edges(const QList<const ReportItem *> &row) {
    QStringList parts;
    for (const ReportItem *c : row)
        parts.append(QStringLiteral("%1..%2").arg(c->rect.left()).arg(c->rect.right()));
    return parts.join(QLatin1Char(' '));
}

} // namespace

class TestReportLayoutRules : public QObject {
    Q_OBJECT
private slots:
    void columnsSpanTheUsableWidth_data();
    void columnsSpanTheUsableWidth();
    void titlesShareTheEdgesOfTheirColumns_data();
    void titlesShareTheEdgesOfTheirColumns();
    void rowsFollowEachOther_data();
    void rowsFollowEachOther();
    void everyColumnHoldsItsWidestValue_data();
    void everyColumnHoldsItsWidestValue();

private:
    void layouts();
};

// Each layout, with the reason a rule still fails where the layout is known
// to be at fault (empty: the rule holds).
void TestReportLayoutRules::layouts() {
    QTest::addColumn<QString>("layout");
    QTest::addColumn<QString>("spanFault");
    QTest::addColumn<QString>("widthFault");
    QTest::newRow("customer list")
        << QStringLiteral("customers")
        << QStringLiteral("the last column ends 1 mm short of the usable width") << QString();
    QTest::newRow("weekly patterns")
        << QStringLiteral("weekly")
        << QStringLiteral("the block's columns are indented 5 mm on both sides")
        << QStringLiteral("a six-character car name overflows its column");
    QTest::newRow("visit list short") << QStringLiteral("short") << QString() << QString();
    QTest::newRow("visit list long")
        << QStringLiteral("long") << QString()
        << QStringLiteral("a ten-character service name overflows its column");
    QTest::newRow("visit list full")
        << QStringLiteral("full") << QString()
        << QStringLiteral("full-width names, notes and crews overflow their narrow columns");
}

void TestReportLayoutRules::columnsSpanTheUsableWidth_data() {
    layouts();
}

void TestReportLayoutRules::columnsSpanTheUsableWidth() {
    QFETCH(QString, layout);
    QFETCH(QString, spanFault);
    const Built b = build(layout);
    const double usable = b.doc.pageSize().width();
    const QList<QList<const ReportItem *>> rows = framedRows(b.doc.pages.first());
    QVERIFY(rows.size() >= 2); // the column titles and at least one row
    QStringList faults;
    for (const QList<const ReportItem *> &row : rows) {
        bool ok = same(row.first()->rect.left(), 0) && same(row.last()->rect.right(), usable);
        for (int i = 1; i < row.size(); ++i)
            ok = ok && same(row[i]->rect.left(), row[i - 1]->rect.right());
        if (!ok)
            faults.append(edges(row));
    }
    if (!spanFault.isEmpty())
        QEXPECT_FAIL("", qPrintable(spanFault), Continue);
    QVERIFY2(faults.isEmpty(), qPrintable(QStringLiteral("usable width %1; rows: %2")
                                              .arg(usable)
                                              .arg(faults.join(QStringLiteral(" | ")))));
}

void TestReportLayoutRules::titlesShareTheEdgesOfTheirColumns_data() {
    layouts();
}

void TestReportLayoutRules::titlesShareTheEdgesOfTheirColumns() {
    QFETCH(QString, layout);
    const Built b = build(layout);
    const QList<QList<const ReportItem *>> rows = framedRows(b.doc.pages.first());
    QVERIFY(rows.size() >= 2);
    const QList<const ReportItem *> &titles = rows.first();
    // The top row holds the titles, none of them a printed value.
    for (const ReportItem *t : titles)
        QVERIFY2(!b.values.contains(t->text), qPrintable(t->text));
    for (int r = 1; r < rows.size(); ++r) {
        QCOMPARE(rows[r].size(), titles.size());
        QVERIFY(rows[r].first()->rect.top() >= titles.first()->rect.bottom() - kTolerance);
        for (int i = 0; i < titles.size(); ++i)
            QVERIFY2(same(rows[r][i]->rect.left(), titles[i]->rect.left()) &&
                         same(rows[r][i]->rect.right(), titles[i]->rect.right()),
                     qPrintable(QStringLiteral("%1: %2 under %3")
                                    .arg(titles[i]->text, edges(rows[r]), edges(titles))));
    }
}

void TestReportLayoutRules::rowsFollowEachOther_data() {
    layouts();
}

void TestReportLayoutRules::rowsFollowEachOther() {
    QFETCH(QString, layout);
    const Built b = build(layout);
    const QList<QList<const ReportItem *>> rows = framedRows(b.doc.pages.first());
    QCOMPARE(rows.size(), 4); // the column titles and the three rows
    for (const QList<const ReportItem *> &row : rows)
        for (const ReportItem *c : row)
            QVERIFY(same(c->rect.height(), row.first()->rect.height()));
    for (int r = 1; r < rows.size(); ++r)
        QVERIFY2(same(rows[r].first()->rect.top(), rows[r - 1].first()->rect.bottom()),
                 qPrintable(QStringLiteral("row %1 starts at %2, the one above ends at %3")
                                .arg(r)
                                .arg(rows[r].first()->rect.top())
                                .arg(rows[r - 1].first()->rect.bottom())));
}

void TestReportLayoutRules::everyColumnHoldsItsWidestValue_data() {
    layouts();
}

void TestReportLayoutRules::everyColumnHoldsItsWidestValue() {
    QFETCH(QString, layout);
    QFETCH(QString, widthFault);
    const Built b = build(layout);
    const QList<QList<const ReportItem *>> rows = framedRows(b.doc.pages.first());
    QVERIFY(rows.size() >= 2);
    QStringList faults;
    for (int r = 1; r < rows.size(); ++r) {
        for (const ReportItem *c : rows[r]) {
            // Printed whole: the cell holds a value as given, not a cut one.
            QVERIFY2(b.values.contains(c->text), qPrintable(c->text));
            QFont font(QStringLiteral("IPAGothic"));
            font.setPixelSize(c->fontPx);
            const double advance = QFontMetricsF(font).horizontalAdvance(c->text);
            if (advance > c->rect.width())
                faults.append(
                    QStringLiteral("%1 (%2 > %3)").arg(c->text).arg(advance).arg(c->rect.width()));
        }
    }
    faults.removeDuplicates();
    if (!widthFault.isEmpty())
        QEXPECT_FAIL("", qPrintable(widthFault), Continue);
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QStringLiteral(", "))));
}

KEPO_TEST_MAIN(TestReportLayoutRules)
#include "tst_reportlayoutrules.moc"
