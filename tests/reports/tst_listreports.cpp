/*
 * Tests the list reports (visit lists in three layouts, the customer list and the weekly patterns)
 * by building each ReportDocument from sample rows and checking its name, orientation, page split,
 * titles, column titles, cell texts, font sizes and footers. Framed text cells are grouped into
 * rows by their top edge, so each row can be compared with an expected column list in placement
 * order. The footer check ties the page number text to the page size and to every framed cell
 * above it. Visit-list cases run as data rows: layout 1, 2 and 3 are cast straight to
 * VisitListLayout.
 */
#include "ReportSamples.h"
#include "TestPrograms.h"
#include "reports/ListReports.h"

#include <QMap>
#include <QTest>

using namespace kepo;

namespace {

// The framed cells of a page, row by row from the top, each row as placed.
QList<QList<const ReportItem *>> framedRows(const ReportPage &page) {
    // Keyed by the top edge in hundredths so that tops differing only by rounding noise land in
    // one row: 120.004 and 119.996 both round to 12000.
    QMap<qint64, QList<const ReportItem *>> byTop;
    for (const ReportItem &item : page.items)
        if (item.kind == ReportItem::Text && item.framed)
            byTop[qRound64(item.rect.top() * 100)].append(&item);
    // QMap returns its values in ascending key order, which gives the rows from the top down;
    // within a row the cells keep the order of page.items.
    return byTop.values();
}

// The page's footer lies inside the printable area, below every framed cell.
void verifyFooterInside(const ReportDocument &doc, const ReportPage &page,
                        const ReportItem &footer) {
    const QSizeF size = doc.pageSize();
    // Page coordinates run from 0 to pageSize(); QRectF's right() is left plus width, so a footer
    // ending exactly on the edge still passes.
    QVERIFY(footer.rect.left() >= 0 && footer.rect.right() <= size.width());
    QVERIFY(footer.rect.bottom() <= size.height());
    // Every framed item counts here, not only text cells; the failing item's text is shown as the
    // message.
    for (const ReportItem &item : page.items)
        if (item.framed)
            QVERIFY2(item.rect.bottom() <= footer.rect.top(), qPrintable(item.text));
}

// Returns the first item with exactly this text, or nullptr; callers QVERIFY the result before
// they dereference it.
const ReportItem *findText(const ReportPage &page, const QString &text) {
    for (const ReportItem &item : page.items)
        if (item.text == text)
            return &item;
    return nullptr;
}

// Rows of customers on a page: the cells holding a customer's full name.
int customerRows(const ReportDocument &doc, int page) {
    int rows = 0;
    // Only the full-name cells start with this prefix: the short names from customers() are 山田
    // plus one digit and the kana is fixed, so neither is counted.
    for (const ReportItem &item : doc.pages[page].items)
        rows += item.framed && item.text.startsWith(QStringLiteral("山田太郎")) ? 1 : 0;
    return rows;
}

QList<CustomerRow> customers(int n) {
    QList<CustomerRow> out;
    // Customer i gets the short name 山田 with i mod 10, so customer 10 is 山田0, and the full name
    // 山田太郎 with i; the other fields are the same for all.
    for (int i = 1; i <= n; ++i)
        out.append({i, QStringLiteral("山田%1").arg(i % 10), QStringLiteral("山田太郎%1").arg(i),
                    QStringLiteral("ヤマダタロウ"), QStringLiteral("要注"),
                    QStringLiteral("玄関の鍵は郵便受けの中")});
    return out;
}

// Marks one weekday only; in the weekly test weekday 1 lands in the 月 column, one cell right of 日.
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
    QTest::addColumn<QStringList>("columns");
    QTest::addColumn<QStringList>("firstRow");

    const VisitRow v = samples::visit(QDate(2016, 2, 1), 3, 9, 5, 45, 12, QStringLiteral("山●太●"),
                                      QStringLiteral("山●太●"));
    // Each row gives the layout number, the orientation as an int, the title, the column titles
    // and the expected first row; the short layout is the only portrait one, and the full layout
    // has 13 columns with both short and long names plus crew.
    QTest::newRow("short") << 1 << int(PageOrientation::Portrait)
                           << QStringLiteral("訪問入浴一覧表（略）")
                           << QStringList{"提供年月日", "開始時間", "提供時間",       "顧客番号",
                                          "顧客名略",   "車両名略", "サービス内容略", "備考略"}
                           << QStringList{"2016/02/01(月)", "09時05分", "45分", "12",
                                          "山●太●",         v.carname1, "入浴", v.setc1};
    QTest::newRow("long") << 2 << int(PageOrientation::Landscape)
                          << QStringLiteral("訪問入浴一覧表")
                          << QStringList{"提供年月日", "開始時間", "提供\n時間",   "顧客\n番号",
                                         "顧客名",     "車両名",   "サービス内容", "備考"}
                          << QStringList{"2016/02/01(月)", "09時05分", "45分",     "12",
                                         "山●太●",         v.carname2, "訪問入浴", v.setc2};
    QTest::newRow("full")
        << 3 << int(PageOrientation::Landscape) << QStringLiteral("訪問入浴一覧表")
        << QStringList{"提供年月日", "開始\n時間", "提供\n時間", "顧客\n番号",       "顧客名略",
                       "顧客名",     "車両名略",   "車両名",     "サービス\n内容略", "サービス内容",
                       "備考略",     "備考",       "乗務員"}
        << QStringList{"2016/02/01(月)", "09時05分", "45分",     "12",   "山●太●",
                       "山●太●",         v.carname1, v.carname2, "入浴", "訪問入浴",
                       v.setc1,          v.setc2,    v.crew};
}

void TestListReports::visitListColumns() {
    QFETCH(int, layout);
    QFETCH(int, orientation);
    QFETCH(QString, title);
    QFETCH(QStringList, columns);
    QFETCH(QStringList, firstRow);

    const VisitRow v = samples::visit(QDate(2016, 2, 1), 3, 9, 5, 45, 12, QStringLiteral("山●太●"),
                                      QStringLiteral("山●太●"));
    // One visit only, so all its cells must fit on a single page.
    const ReportDocument doc = buildVisitList(VisitListLayout(layout), {v});
    QCOMPARE(int(doc.orientation), orientation);
    QCOMPARE(doc.pages.size(), 1);
    const ReportPage &page = doc.pages[0];

    const ReportItem *t = findText(page, title);
    QVERIFY(t);
    QCOMPARE(t->fontPx, 24);
    QVERIFY(!t->framed);

    // The column titles, then the visit's row under them, left to right.
    const QList<QList<const ReportItem *>> rows = framedRows(page);
    // Exactly two framed rows: the title and the footer are not framed, so only the column titles
    // and the one visit remain.
    QCOMPARE(rows.size(), 2);
    QVERIFY(t->rect.bottom() <= rows[0].first()->rect.top());
    QCOMPARE(rows[0].size(), columns.size());
    QCOMPARE(rows[1].size(), columns.size());
    for (int i = 0; i < columns.size(); ++i) {
        QCOMPARE(rows[0][i]->text, columns[i]);
        QCOMPARE(rows[0][i]->fontPx, 13);
        QCOMPARE(rows[1][i]->text, firstRow[i]);
        QCOMPARE(rows[1][i]->fontPx, 13);
    }
}

void TestListReports::visitListPages_data() {
    QTest::addColumn<int>("layout");
    QTest::addColumn<int>("rowsPerPage");
    QTest::addColumn<bool>("centred");
    QTest::newRow("short") << 1 << 50 << true;
    QTest::newRow("long") << 2 << 32 << false;
    QTest::newRow("full") << 3 << 32 << false;
}

void TestListReports::visitListPages() {
    QFETCH(int, layout);
    QFETCH(int, rowsPerPage);
    QFETCH(bool, centred);
    // Two full pages plus a remainder of 7: for the short layout 107 visits give pages of 50, 50
    // and 7.
    const int count = rowsPerPage * 2 + 7;
    const QList<VisitRow> visits = samples::visits(count);
    const ReportDocument doc = buildVisitList(VisitListLayout(layout), visits);
    QCOMPARE(doc.pages.size(), 3);
    const QList<int> expected{rowsPerPage, rowsPerPage, 7};
    int seen = 0;
    for (int p = 0; p < 3; ++p) {
        const ReportPage &page = doc.pages[p];
        // Title and column titles repeat on every page.
        QVERIFY(findText(page, QStringLiteral("提供年月日")));
        // Rows in the given order: the visit's customer number column.
        int rows = 0;
        for (const ReportItem &item : page.items) {
            // The date cell identifies a visit row; since seen is not reset per page, comparing
            // with visits[seen].wd checks the order across page breaks too.
            if (item.framed && item.text.startsWith(QStringLiteral("2016/"))) {
                QCOMPARE(item.text, visits[seen].wd);
                ++seen;
                ++rows;
            }
        }
        QCOMPARE(rows, expected[p]);
        // The footer reads page number over page count, here out of 3.
        const ReportItem *footer = findText(page, QStringLiteral("%1/3").arg(p + 1));
        QVERIFY(footer);
        QVERIFY(!footer->framed);
        // Only the short layout centres its footer, as the data rows say.
        QCOMPARE(footer->hCenter, centred);
        verifyFooterInside(doc, page, *footer);
    }
    QCOMPARE(seen, count);
}

void TestListReports::emptyRangeGivesOnePageWithoutRows_data() {
    QTest::addColumn<int>("layout");
    QTest::addColumn<int>("columns");
    QTest::newRow("short") << 1 << 8;
    QTest::newRow("long") << 2 << 8;
    QTest::newRow("full") << 3 << 13;
}

void TestListReports::emptyRangeGivesOnePageWithoutRows() {
    QFETCH(int, layout);
    QFETCH(int, columns);
    // An empty list still yields one page carrying the title, the column titles and the footer.
    const ReportDocument doc = buildVisitList(VisitListLayout(layout), {});
    QCOMPARE(doc.pages.size(), 1);
    const ReportPage &page = doc.pages[0];
    int framed = 0;
    for (const ReportItem &item : page.items)
        framed += item.framed ? 1 : 0;
    // With no rows every framed item is a column title: 8 for short and long, 13 for full.
    QCOMPARE(framed, columns); // the column titles, no row
    QVERIFY(findText(page, QStringLiteral("1/1")));
    QVERIFY(findText(page, layout == 1 ? QStringLiteral("訪問入浴一覧表（略）")
                                       : QStringLiteral("訪問入浴一覧表")));
}

void TestListReports::tagChoosesLayout() {
    QCOMPARE(visitListLayoutForTag(1), VisitListLayout::Short);
    QCOMPARE(visitListLayoutForTag(2), VisitListLayout::Long);
    QCOMPARE(visitListLayoutForTag(3), VisitListLayout::Full);
    // A tag outside 1 and 2, here 0 and below 7, falls back to the full layout.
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
    // 34 customers split as 33 on the first page and 1 on the second.
    QCOMPARE(customerRows(doc, 0), 33);
    QCOMPARE(customerRows(doc, 1), 1);

    const ReportPage &page = doc.pages[0];
    const ReportItem *title = findText(page, QStringLiteral("顧客一覧"));
    QVERIFY(title && title->fontPx == 24 && !title->framed);
    const QStringList columns{"顧客番号", "顧客名略", "顧客名", "カナ", "顧客備考略", "顧客備考"};
    const QStringList firstRow{
        "1", "山田1", "山田太郎1", "ヤマダタロウ", "要注", "玄関の鍵は郵便受けの中"};
    const QList<QList<const ReportItem *>> rows = framedRows(page);
    // One row of column titles and 33 customer rows make 34 distinct tops.
    QCOMPARE(rows.size(), 34); // the column titles and 33 customers
    QVERIFY(title->rect.bottom() <= rows[0].first()->rect.top());
    QCOMPARE(rows[0].size(), columns.size());
    QCOMPARE(rows[1].size(), columns.size());
    for (int i = 0; i < columns.size(); ++i) {
        QCOMPARE(rows[0][i]->text, columns[i]);
        // The customer list prints in 12 pixels throughout.
        QCOMPARE(rows[0][i]->fontPx, 12);
        QCOMPARE(rows[1][i]->text, firstRow[i]);
        QCOMPARE(rows[1][i]->fontPx, 12);
    }
    const ReportItem *footer = findText(doc.pages[1], QStringLiteral("2/2"));
    // The customer list's footer is centred and printed at 12 pixels like its cells.
    QVERIFY(footer && footer->hCenter && footer->fontPx == 12);
    verifyFooterInside(doc, doc.pages[1], *footer);
}

void TestListReports::weeklyPatternsSkipCustomersWithoutRows() {
    const QList<CustomerRow> cs = customers(3);
    // Customer 2 has no weekly row; customer 3's rows come before 1's.
    const QList<WeekRow> rows{weekRow(3, 6, QStringLiteral("車両C")),
                              weekRow(1, 1, QStringLiteral("車両A")),
                              weekRow(1, 3, QStringLiteral("車両B"))};
    // Rows are given with customer 3 first, yet the check below expects blocks in the customers'
    // order 1 then 3.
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
    // Customers 1 and 3 each get a block with its own title row; customer 2 gets none.
    QCOMPARE(texts.count(QStringLiteral("備考略")), 2); // one title row per block

    // The first block: the customer's name, its column titles under it, then
    // its first row under them.
    const ReportPage &page = doc.pages[0];
    const ReportItem *name = findText(page, QStringLiteral("山田太郎1"));
    QVERIFY(name && !name->framed);
    const QList<QList<const ReportItem *>> cells = framedRows(page);
    QVERIFY(cells.size() >= 2);
    // The topmost framed row is the first block's column titles, since the name above them is not
    // framed.
    const QList<const ReportItem *> &heads = cells[0];
    QVERIFY(name->rect.bottom() <= heads.first()->rect.top());
    const QStringList titles{"車両名", "サービス内容", "開始時間", "提供時間", "日", "月",
                             "火",     "水",           "木",       "金",       "土", "備考略"};
    QCOMPARE(heads.size(), titles.size());
    for (int i = 0; i < titles.size(); ++i)
        QCOMPARE(heads[i]->text, titles[i]);
    const QList<const ReportItem *> &row = cells[1];
    // Twelve cells matching the titles: car, service, start, duration, seven days and the note;
    // the service cell is not checked here.
    QCOMPARE(row.size(), 12);
    QCOMPARE(row[0]->text, QStringLiteral("車両A"));
    QCOMPARE(row[2]->text, QStringLiteral("09時30分"));
    QCOMPARE(row[3]->text, QStringLiteral("45"));
    QCOMPARE(row[5]->text, QStringLiteral("○")); // Monday
    // Index 4 is the 日 column, left empty because this row marks only Monday.
    QCOMPARE(row[4]->text, QString());
    QVERIFY(findText(page, QStringLiteral("1/1")));
    QVERIFY(!findText(page, QStringLiteral("1/1"))->hCenter);
}

KEPO_TEST_GUILESS_MAIN(TestListReports)
#include "tst_listreports.moc"
