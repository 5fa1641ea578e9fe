#include "ReportSamples.h"
#include "reports/ListReports.h"

#include <QTest>

using namespace kepo;

namespace {

struct Col {
    QString title;
    double x;
    double width;
};

bool near(double a, double b) {
    return qAbs(a - b) < 0.0005;
}

// The framed cells at height `y` of a page, left to right as placed.
QList<const ReportItem *> cellsAt(const ReportPage &page, double y) {
    QList<const ReportItem *> cells;
    for (const ReportItem &item : page.items)
        if (item.kind == ReportItem::Text && item.framed && near(item.rect.top(), y))
            cells.append(&item);
    return cells;
}

const ReportItem *findText(const ReportPage &page, const QString &text) {
    for (const ReportItem &item : page.items)
        if (item.text == text)
            return &item;
    return nullptr;
}

int dataRows(const ReportDocument &doc, int page, double firstRowY) {
    QSet<double> tops;
    for (const ReportItem &item : doc.pages[page].items)
        if (item.framed && item.rect.top() >= firstRowY - 0.001 && item.rect.height() < 19)
            tops.insert(qRound(item.rect.top() * 100) / 100.0);
    return int(tops.size());
}

QList<CustomerRow> customers(int n) {
    QList<CustomerRow> out;
    for (int i = 1; i <= n; ++i)
        out.append({i, QStringLiteral("山田%1").arg(i % 10), QStringLiteral("山田太郎%1").arg(i),
                    QStringLiteral("ヤマダタロウ"), QStringLiteral("要注"),
                    QStringLiteral("玄関の鍵は郵便受けの中")});
    return out;
}

WeekRow weekRow(int cid, int weekday, const QString &car) {
    WeekRow w;
    w.cid = cid;
    w.carname1 = car;
    w.nname1 = QStringLiteral("入浴");
    w.ws = QStringLiteral("09時30分");
    w.wss = QStringLiteral("45");
    w.w[weekday] = QStringLiteral("○");
    w.wetc1 = QStringLiteral("午前");
    return w;
}

} // namespace

Q_DECLARE_METATYPE(QList<Col>)

class TestListReports : public QObject {
    Q_OBJECT
private slots:
    void visitListColumns_data();
    void visitListColumns();
    void visitListPages_data();
    void visitListPages();
    void emptyRangeGivesOnePageWithoutRows_data();
    void emptyRangeGivesOnePageWithoutRows();
    void tagChoosesLayout();
    void customerList();
    void weeklyPatternsSkipCustomersWithoutRows();
};

void TestListReports::visitListColumns_data() {
    QTest::addColumn<int>("layout");
    QTest::addColumn<int>("orientation");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QRectF>("titleRect");
    QTest::addColumn<double>("columnsY");
    QTest::addColumn<double>("columnsHeight");
    QTest::addColumn<QList<Col>>("columns");
    QTest::addColumn<QStringList>("firstRow");

    const VisitRow v = samples::visit(QDate(2016, 2, 1), 3, 9, 5, 45, 12, QStringLiteral("山●太●"),
                                      QStringLiteral("山●太●"));
    QTest::newRow("short") << 1 << int(PageOrientation::Portrait)
                           << QStringLiteral("訪問入浴一覧表（略）")
                           << QRectF(3.77953, 11.33859, 260.78757, 26.45671) << 49.13389
                           << 18.8976378
                           << QList<Col>{{"提供年月日", 0, 109.60637},
                                         {"開始時間", 109.60637, 68.03154},
                                         {"提供時間", 177.63791, 71.81107},
                                         {"顧客番号", 249.44898, 90.70872},
                                         {"顧客名略", 340.1577, 94.48825},
                                         {"車両名略", 434.64595, 79.37013},
                                         {"サービス内容略", 514.01608, 117.16543},
                                         {"備考略", 631.18151, 86.92919}}
                           << QStringList{"2016/02/01(月)", "09時05分", "45分", "12",
                                          "山●太●",         v.carname1, "入浴", v.setc1};
    QTest::newRow("long")
        << 2 << int(PageOrientation::Landscape) << QStringLiteral("訪問入浴一覧表")
        << QRectF(3.77953, 3.77953, 192.75603, 26.45671) << 41.57483 << 34.0157578
        << QList<Col>{{"提供年月日", 0, 113.3859},          {"開始時間", 113.3859, 56.69295},
                      {"提供\n時間", 170.07885, 52.91342},  {"顧客\n番号", 222.99227, 34.01577},
                      {"顧客名", 257.00804, 147.40167},     {"車両名", 404.40971, 162.51979},
                      {"サービス内容", 566.9295, 113.3859}, {"備考", 680.3154, 366.61441}}
        << QStringList{"2016/02/01(月)", "09時05分", "45分",     "12",
                       "山●太●",         v.carname2, "訪問入浴", v.setc2};
    QTest::newRow("full") << 3 << int(PageOrientation::Landscape)
                          << QStringLiteral("訪問入浴一覧表")
                          << QRectF(3.77953, 3.77953, 260.78757, 26.45671) << 41.57483 << 34.01577
                          << QList<Col>{{"提供年月日", 0, 102.04731},
                                        {"開始\n時間", 102.04731, 45.35436},
                                        {"提供\n時間", 147.40167, 37.7953},
                                        {"顧客\n番号", 185.19697, 37.7953},
                                        {"顧客名略", 222.99227, 60.47248},
                                        {"顧客名", 283.46475, 147.40167},
                                        {"車両名略", 430.86642, 64.25201},
                                        {"車両名", 495.11843, 109.60637},
                                        {"サービス\n内容略", 604.7248, 68.03154},
                                        {"サービス内容", 672.75634, 94.48825},
                                        {"備考略", 767.24459, 60.47248},
                                        {"備考", 827.71707, 219.21274}}
                          << QStringList{"2016/02/01(月)", "09時05分", "45分",     "12",
                                         "山●太●",         "山●太●",   v.carname1, v.carname2,
                                         "入浴",           "訪問入浴", v.setc1,    v.setc2};
}

void TestListReports::visitListColumns() {
    QFETCH(int, layout);
    QFETCH(int, orientation);
    QFETCH(QString, title);
    QFETCH(QRectF, titleRect);
    QFETCH(double, columnsY);
    QFETCH(double, columnsHeight);
    QFETCH(QList<Col>, columns);
    QFETCH(QStringList, firstRow);

    const VisitRow v = samples::visit(QDate(2016, 2, 1), 3, 9, 5, 45, 12, QStringLiteral("山●太●"),
                                      QStringLiteral("山●太●"));
    const ReportDocument doc = buildVisitList(VisitListLayout(layout), {v});
    QCOMPARE(int(doc.orientation), orientation);
    QCOMPARE(doc.pages.size(), 1);
    const ReportPage &page = doc.pages[0];

    const ReportItem *t = findText(page, title);
    QVERIFY(t);
    QCOMPARE(t->fontPx, 24);
    QVERIFY(!t->framed);
    QVERIFY(near(t->rect.x(), titleRect.x()) && near(t->rect.y(), titleRect.y()));
    QVERIFY(near(t->rect.width(), titleRect.width()));

    const QList<const ReportItem *> heads = cellsAt(page, columnsY);
    QCOMPARE(heads.size(), columns.size());
    const double headerHeight = columnsY + columnsHeight;
    const QList<const ReportItem *> cells = cellsAt(page, headerHeight);
    QCOMPARE(cells.size(), columns.size());
    for (int i = 0; i < columns.size(); ++i) {
        QCOMPARE(heads[i]->text, columns[i].title);
        QVERIFY2(near(heads[i]->rect.x(), columns[i].x), qPrintable(columns[i].title));
        QVERIFY2(near(heads[i]->rect.width(), columns[i].width), qPrintable(columns[i].title));
        QVERIFY(near(heads[i]->rect.height(), columnsHeight));
        QCOMPARE(heads[i]->fontPx, 13);
        // The data cell under the title: same x and width, one row high.
        QVERIFY(near(cells[i]->rect.x(), columns[i].x));
        QVERIFY(near(cells[i]->rect.width(), columns[i].width));
        QVERIFY(near(cells[i]->rect.height(), 18.89765));
        QCOMPARE(cells[i]->text, firstRow[i]);
    }
}

void TestListReports::visitListPages_data() {
    QTest::addColumn<int>("layout");
    QTest::addColumn<int>("rowsPerPage");
    QTest::addColumn<double>("footerX");
    QTest::addColumn<bool>("centred");
    QTest::newRow("short") << 1 << 50 << 313.70099 << true;
    QTest::newRow("long") << 2 << 32 << 476.22078 << false;
    QTest::newRow("full") << 3 << 32 << 480.00031 << false;
}

void TestListReports::visitListPages() {
    QFETCH(int, layout);
    QFETCH(int, rowsPerPage);
    QFETCH(double, footerX);
    QFETCH(bool, centred);
    const int count = rowsPerPage * 2 + 7;
    const QList<VisitRow> visits = samples::visits(count);
    const ReportDocument doc = buildVisitList(VisitListLayout(layout), visits);
    QCOMPARE(doc.pages.size(), 3);
    const double pageHeight = doc.pageSize().height();
    const QList<int> expected{rowsPerPage, rowsPerPage, 7};
    int seen = 0;
    for (int p = 0; p < 3; ++p) {
        const ReportPage &page = doc.pages[p];
        // Title and column titles repeat on every page.
        QVERIFY(findText(page, QStringLiteral("提供年月日")));
        // Rows in the given order: the visit's customer number column.
        int rows = 0;
        for (const ReportItem &item : page.items) {
            if (item.framed && item.text.startsWith(QStringLiteral("2016/"))) {
                QCOMPARE(item.text, visits[seen].wd);
                ++seen;
                ++rows;
            }
        }
        QCOMPARE(rows, expected[p]);
        const ReportItem *footer = findText(page, QStringLiteral("%1/3").arg(p + 1));
        QVERIFY(footer);
        QVERIFY(!footer->framed);
        QCOMPARE(footer->hCenter, centred);
        QVERIFY(near(footer->rect.x(), footerX));
        QVERIFY(near(footer->rect.width(), 94.48825));
        QVERIFY(near(footer->rect.top(), pageHeight - 22.67718));
    }
    QCOMPARE(seen, count);
}

void TestListReports::emptyRangeGivesOnePageWithoutRows_data() {
    QTest::addColumn<int>("layout");
    QTest::addColumn<int>("columns");
    QTest::newRow("short") << 1 << 8;
    QTest::newRow("long") << 2 << 8;
    QTest::newRow("full") << 3 << 12;
}

void TestListReports::emptyRangeGivesOnePageWithoutRows() {
    QFETCH(int, layout);
    QFETCH(int, columns);
    const ReportDocument doc = buildVisitList(VisitListLayout(layout), {});
    QCOMPARE(doc.pages.size(), 1);
    const ReportPage &page = doc.pages[0];
    int framed = 0;
    for (const ReportItem &item : page.items)
        framed += item.framed ? 1 : 0;
    QCOMPARE(framed, columns); // the column titles, no row
    QVERIFY(findText(page, QStringLiteral("1/1")));
    QVERIFY(findText(page, layout == 1 ? QStringLiteral("訪問入浴一覧表（略）")
                                       : QStringLiteral("訪問入浴一覧表")));
}

void TestListReports::tagChoosesLayout() {
    QCOMPARE(visitListLayoutForTag(1), VisitListLayout::Short);
    QCOMPARE(visitListLayoutForTag(2), VisitListLayout::Long);
    QCOMPARE(visitListLayoutForTag(3), VisitListLayout::Full);
    QCOMPARE(visitListLayoutForTag(0), VisitListLayout::Full);
    QCOMPARE(buildVisitList(visitListLayoutForTag(1), {}).name, QStringLiteral("frxr_MPlanShot"));
    QCOMPARE(buildVisitList(visitListLayoutForTag(2), {}).name, QStringLiteral("frxr_MPlanLong"));
    QCOMPARE(buildVisitList(visitListLayoutForTag(7), {}).name, QStringLiteral("frxr_MPlanFull"));
}

void TestListReports::customerList() {
    const ReportDocument doc = buildCustomerList(customers(34));
    QCOMPARE(doc.name, QStringLiteral("frxr_cust"));
    QCOMPARE(doc.orientation, PageOrientation::Landscape);
    QCOMPARE(doc.pages.size(), 2);
    QCOMPARE(dataRows(doc, 0, 71.81107), 33);
    QCOMPARE(dataRows(doc, 1, 71.81107), 1);

    const ReportPage &page = doc.pages[0];
    const ReportItem *title = findText(page, QStringLiteral("顧客一覧"));
    QVERIFY(title && title->fontPx == 24 && near(title->rect.x(), 0) &&
            near(title->rect.y(), 3.77953) && near(title->rect.height(), 34.01577));
    const QList<Col> expected{
        {"顧客番号", 0, 64.25201},          {"顧客名略", 64.25201, 68.03154},
        {"顧客名", 132.28355, 147.40167},   {"カナ", 279.68522, 154.96073},
        {"顧客備考略", 434.64595, 75.5906}, {"顧客備考", 510.23655, 532.91373}};
    const QList<const ReportItem *> heads = cellsAt(page, 52.91342);
    const QList<const ReportItem *> first = cellsAt(page, 71.81107);
    QCOMPARE(heads.size(), expected.size());
    const QStringList firstRow{
        "1", "山田1", "山田太郎1", "ヤマダタロウ", "要注", "玄関の鍵は郵便受けの中"};
    for (int i = 0; i < expected.size(); ++i) {
        QCOMPARE(heads[i]->text, expected[i].title);
        QVERIFY(near(heads[i]->rect.x(), expected[i].x));
        QVERIFY(near(heads[i]->rect.width(), expected[i].width));
        // The customer list prints in 12 pixels throughout.
        QCOMPARE(heads[i]->fontPx, 12);
        QCOMPARE(first[i]->text, firstRow[i]);
        QCOMPARE(first[i]->fontPx, 12);
    }
    const ReportItem *footer = findText(doc.pages[1], QStringLiteral("2/2"));
    QVERIFY(footer && footer->hCenter && footer->fontPx == 12 && near(footer->rect.x(), 476.22078));
}

void TestListReports::weeklyPatternsSkipCustomersWithoutRows() {
    const QList<CustomerRow> cs = customers(3);
    // Customer 2 has no weekly row; customer 3's rows come before 1's.
    const QList<WeekRow> rows{weekRow(3, 6, QStringLiteral("車両C")),
                              weekRow(1, 1, QStringLiteral("車両A")),
                              weekRow(1, 3, QStringLiteral("車両B"))};
    const ReportDocument doc = buildWeeklyPatterns(cs, rows);
    QCOMPARE(doc.name, QStringLiteral("frxr_week"));
    QCOMPARE(doc.orientation, PageOrientation::Portrait);
    QCOMPARE(doc.pages.size(), 1);
    const QStringList texts = doc.texts(0);
    QVERIFY(!texts.contains(QStringLiteral("山田太郎2")));
    // Blocks in the customers' order, each customer's rows in their order.
    const int a = int(texts.indexOf(QStringLiteral("車両A")));
    const int b = int(texts.indexOf(QStringLiteral("車両B")));
    const int c = int(texts.indexOf(QStringLiteral("車両C")));
    QVERIFY(texts.indexOf(QStringLiteral("山田太郎1")) < a);
    QVERIFY(a < b && b < texts.indexOf(QStringLiteral("山田太郎3")));
    QVERIFY(texts.indexOf(QStringLiteral("山田太郎3")) < c);
    QCOMPARE(texts.count(QStringLiteral("備考略")), 2); // one title row per block

    const ReportPage &page = doc.pages[0];
    const ReportItem *name = findText(page, QStringLiteral("山田太郎1"));
    QVERIFY(name && !name->framed && near(name->rect.x(), 166.29932) &&
            near(name->rect.top(), 37.7953 + 15.11812));
    // Column titles of the first block, then its first row under them.
    const QList<const ReportItem *> heads = cellsAt(page, 37.7953 + 34.01577);
    QCOMPARE(heads.size(), 12);
    QCOMPARE(heads[4]->text, QStringLiteral("日"));
    QVERIFY(near(heads[4]->rect.x(), 321.26005));
    QVERIFY(near(heads[11]->rect.x(), 585.82715));
    const QList<const ReportItem *> row = cellsAt(page, 37.7953 + 52.91342);
    QCOMPARE(row.size(), 12);
    QCOMPARE(row[0]->text, QStringLiteral("車両A"));
    QCOMPARE(row[2]->text, QStringLiteral("09時30分"));
    QCOMPARE(row[3]->text, QStringLiteral("45"));
    QCOMPARE(row[5]->text, QStringLiteral("○")); // Monday
    QCOMPARE(row[4]->text, QString());
    QVERIFY(findText(page, QStringLiteral("1/1")));
    QVERIFY(!findText(page, QStringLiteral("1/1"))->hCenter);
}

QTEST_GUILESS_MAIN(TestListReports)
#include "tst_listreports.moc"
