#include "TestPrograms.h"
#include "reports/ReportModel.h"

#include <QTest>

using namespace kepo;

namespace {

Band rowBand(double height, const QString &text) {
    Band b;
    b.height = height;
    b.items.append(textCell(0, 0, 100, height, text, 13, true));
    return b;
}

BandReport report(PageOrientation o, double header, double footer) {
    BandReport r;
    r.orientation = o;
    r.pageHeader.height = header;
    r.pageHeader.items.append(textCell(0, 0, 100, 20, QStringLiteral("見出し"), 24, false));
    r.pageFooter.height = footer;
    r.pageFooter.items.append(textCell(
        300, 0, 94.48825, 18.89765, kPageField + QLatin1Char('/') + kTotalPagesField, 13, false));
    return r;
}

// The data rows of a page: texts starting with "行".
QStringList rowsOf(const ReportDocument &doc, int page) {
    QStringList rows;
    for (const QString &t : doc.texts(page))
        if (t.startsWith(QStringLiteral("行")))
            rows.append(t);
    return rows;
}

} // namespace

class TestPagination : public QObject {
    Q_OBJECT
private slots:
    void printableArea();
    void pageBreaks_data();
    void pageBreaks();
    void pageFieldsAndPlacement();
    void masterBlockKeepsWithFirstDetail();
    void bandTallerThanPageStillPrints();
};

void TestPagination::printableArea() {
    // A4 inside 10 mm margins, 96 units per inch.
    QVERIFY(qAbs(printableSize(PageOrientation::Landscape).width() - 1046.929) < 0.001);
    QVERIFY(qAbs(printableSize(PageOrientation::Portrait).width() - 718.1107) < 0.001);
    QCOMPARE(printableSize(PageOrientation::Portrait).height(),
             printableSize(PageOrientation::Landscape).width());
}

void TestPagination::pageBreaks_data() {
    QTest::addColumn<int>("orientation");
    QTest::addColumn<double>("header");
    QTest::addColumn<int>("rows");
    QTest::addColumn<QList<int>>("rowsPerPage");
    const int portrait = int(PageOrientation::Portrait);
    const int landscape = int(PageOrientation::Landscape);
    // Portrait, header 68.03: 50 rows of 5 mm fit between header and footer.
    QTest::newRow("no rows") << portrait << 68.0315278 << 0 << QList<int>{0};
    QTest::newRow("one row") << portrait << 68.0315278 << 1 << QList<int>{1};
    QTest::newRow("full page") << portrait << 68.0315278 << 50 << QList<int>{50};
    QTest::newRow("one over") << portrait << 68.0315278 << 51 << QList<int>{50, 1};
    QTest::newRow("three pages") << portrait << 68.0315278 << 120 << QList<int>{50, 50, 20};
    // Landscape, header 71.81 (19 mm): exactly 33 rows, the sum meeting the
    // page's foot to the last decimal.
    QTest::newRow("exact fit") << landscape << 71.81107 << 33 << QList<int>{33};
    QTest::newRow("exact fit + 1") << landscape << 71.81107 << 34 << QList<int>{33, 1};
}

void TestPagination::pageBreaks() {
    QFETCH(int, orientation);
    QFETCH(double, header);
    QFETCH(int, rows);
    QFETCH(QList<int>, rowsPerPage);
    BandReport r = report(PageOrientation(orientation), header, 22.67718);
    for (int i = 0; i < rows; ++i)
        r.body.append(rowBand(18.89765, QStringLiteral("行%1").arg(i)));
    const ReportDocument doc = paginate(r);
    QCOMPARE(doc.pages.size(), rowsPerPage.size());
    int next = 0;
    for (int p = 0; p < doc.pages.size(); ++p) {
        const QStringList got = rowsOf(doc, p);
        QCOMPARE(got.size(), rowsPerPage[p]);
        // Rows stay in order and none is lost or doubled.
        for (const QString &t : got)
            QCOMPARE(t, QStringLiteral("行%1").arg(next++));
        // Header on every page.
        QCOMPARE(doc.texts(p).first(), QStringLiteral("見出し"));
    }
    QCOMPARE(next, rows);
}

void TestPagination::pageFieldsAndPlacement() {
    BandReport r = report(PageOrientation::Portrait, 68.0315278, 22.67718);
    for (int i = 0; i < 120; ++i)
        r.body.append(rowBand(18.89765, QStringLiteral("行%1").arg(i)));
    const ReportDocument doc = paginate(r);
    QCOMPARE(doc.pages.size(), 3);
    const double pageHeight = printableSize(PageOrientation::Portrait).height();
    for (int p = 0; p < 3; ++p) {
        const ReportItem &footer = doc.pages[p].items.last();
        QCOMPARE(footer.text, QStringLiteral("%1/3").arg(p + 1));
        // The footer band sits at the foot of the page.
        QCOMPARE(footer.rect.top(), pageHeight - 22.67718);
        // Rows start right under the header and follow each other.
        const ReportItem &firstRow = doc.pages[p].items[1];
        QCOMPARE(firstRow.rect.top(), 68.0315278);
        QCOMPARE(doc.pages[p].items[2].rect.top(), 68.0315278 + 18.89765);
    }
    // The last row of a page ends above the footer.
    const ReportItem &lastRow = doc.pages[0].items[50];
    QVERIFY(lastRow.rect.bottom() <= pageHeight - 22.67718);
}

void TestPagination::masterBlockKeepsWithFirstDetail() {
    // 49 rows leave room for one more 18.9 row, not for a 52.9 master
    // block followed by its first row: the block starts the next page.
    BandReport r = report(PageOrientation::Portrait, 68.0315278, 22.67718);
    for (int i = 0; i < 47; ++i)
        r.body.append(rowBand(18.89765, QStringLiteral("行%1").arg(i)));
    Band master = rowBand(52.91342, QStringLiteral("顧客"));
    master.keepWithNext = true;
    r.body.append(master);
    r.body.append(rowBand(18.89765, QStringLiteral("行47")));
    ReportDocument doc = paginate(r);
    QCOMPARE(doc.pages.size(), 2);
    QVERIFY(!doc.texts(0).contains(QStringLiteral("顧客")));
    QVERIFY(doc.texts(1).contains(QStringLiteral("顧客")));

    // Without the next row fitting as well it would have stayed: with room
    // for both, the block stays on the first page.
    r.body.remove(0, 3);
    doc = paginate(r);
    QCOMPARE(doc.pages.size(), 1);
}

void TestPagination::bandTallerThanPageStillPrints() {
    BandReport r = report(PageOrientation::Landscape, 75.5906, 22.67718);
    r.body.append(rowBand(18.89765, QStringLiteral("行0")));
    r.body.append(rowBand(2000, QStringLiteral("行1")));
    r.body.append(rowBand(18.89765, QStringLiteral("行2")));
    const ReportDocument doc = paginate(r);
    QCOMPARE(doc.pages.size(), 3);
    QCOMPARE(rowsOf(doc, 1), QStringList{QStringLiteral("行1")});
}

KEPO_TEST_GUILESS_MAIN(TestPagination)
#include "tst_pagination.moc"
