/*
 * Writes the program's reports to PDF and checks them as the poppler tools read them back: pdfinfo
 * for page counts and sizes, pdftotext for each page's text, pdftoppm for grey renderings whose
 * ink is measured, and pdfimages for embedded pictures. The helpers in the unnamed namespace run
 * those tools and turn their output into strings and images, while the report builders make the
 * documents. initTestCase checks that pdftotext runs before any test does, and every file goes
 * into the test's temporary folder. Each test builds a document, writes it with writePdf or prints
 * it through a QPrinter, and then compares what the tools report.
 */
#include "ReportSamples.h"
#include "TestPrograms.h"
#include "reports/DayChart.h"
#include "reports/ListReports.h"
#include "reports/ReportPainter.h"

#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QPrinter>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

using namespace kepo;

namespace {

// Returns an empty string when the tool does not finish within 60 s or exits with a nonzero code,
// so callers see a missing tool or an unreadable file as empty text. Only standard output is kept.
QString run(const QString &program, const QStringList &args) {
    QProcess p;
    p.start(program, args);
    if (!p.waitForFinished(60000) || p.exitCode() != 0)
        return {};
    return QString::fromUtf8(p.readAllStandardOutput());
}

// The text of one page (1-based) as pdftotext reads it, without spaces or
// line breaks so that cells and wrapped titles compare as plain strings.
QString pageText(const QString &pdf, int page) {
    // Giving the page as both the first and the last page limits the output to that page; "-"
    // sends the text to standard output instead of a file.
    QString text = run(QStringLiteral("pdftotext"),
                       {QStringLiteral("-f"), QString::number(page), QStringLiteral("-l"),
                        QString::number(page), pdf, QStringLiteral("-")});
    // With the whitespace gone, neighbouring cells run together: the number, short name and name
    // of customer 101 read as one string in weeklyBlocksKeepTheirHeading.
    text.remove(QRegularExpression(QStringLiteral("\\s")));
    return text;
}

QString pdfInfo(const QString &pdf, const QString &key) {
    const QString info = run(QStringLiteral("pdfinfo"), {pdf});
    // Matches the line that starts with `key` and a colon, and the key goes into the pattern
    // unescaped. A missing line or a failed run gives an empty string, which toInt reads as 0.
    const QRegularExpression re(QStringLiteral("^%1:\\s*(.*)$").arg(key),
                                QRegularExpression::MultilineOption);
    return re.match(info).captured(1).trimmed();
}

// Customer i gets a name ending in i, so the first and last customers can be found by name on the
// first and last pages.
QList<CustomerRow> someCustomers(int n) {
    QList<CustomerRow> out;
    for (int i = 1; i <= n; ++i)
        out.append({i, QStringLiteral("佐藤"), QStringLiteral("佐藤花子%1").arg(i),
                    QStringLiteral("サトウハナコ"), QStringLiteral("注"),
                    QStringLiteral("車椅子")});
    return out;
}

// Renders a page as the printer would at 96 dpi, white paper.
QImage render(const ReportDocument &doc, int page) {
    // The image is as large as the page in layout units, one pixel per unit. It starts white, so
    // only painted items leave ink.
    const QSizeF size = doc.pageSize();
    QImage image(size.toSize(), QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    paintPage(p, doc.pages[page]);
    return image;
}

// Page `page` (1-based) of a PDF as pdftoppm renders it, in grey.
QImage renderPdfPage(const QString &pdf, int page, int dpi) {
    // The page number is part of the file stem, so renderings of different pages of one PDF do not
    // overwrite each other. -singlefile makes pdftoppm write exactly the stem plus ".png".
    const QString stem = pdf + QStringLiteral("-p%1").arg(page);
    const int rc = QProcess::execute(
        QStringLiteral("pdftoppm"),
        {QStringLiteral("-gray"), QStringLiteral("-png"), QStringLiteral("-r"),
         QString::number(dpi), QStringLiteral("-f"), QString::number(page), QStringLiteral("-l"),
         QString::number(page), QStringLiteral("-singlefile"), pdf, stem});
    // A failed run gives a null image, which the caller checks for.
    if (rc != 0)
        return {};
    return QImage(stem + QStringLiteral(".png"));
}

// How much ink a rendered page holds: the sum of every pixel's darkness.
double darkness(const QImage &image) {
    // Reads one byte per pixel, which fits the 8-bit grey images that renderPdfPage loads. A white
    // pixel adds 0 and a black one adds 255.
    double sum = 0;
    for (int y = 0; y < image.height(); ++y) {
        const uchar *line = image.constScanLine(y);
        for (int x = 0; x < image.width(); ++x)
            sum += 255 - line[x];
    }
    return sum;
}

// `pages` pages of the same empty framed table: nothing but frame lines.
ReportDocument framedPages(int pages) {
    ReportDocument doc;
    doc.name = QStringLiteral("frames");
    doc.title = QStringLiteral("frames");
    doc.orientation = PageOrientation::Portrait;
    // Every page gets the same grid, so every page should carry the same ink.
    for (int p = 0; p < pages; ++p) {
        ReportPage page;
        // Ten rows of four cells, each 120 by 40 units, starting at (20, 40): the grid spans 20 to
        // 500 across and 40 to 440 down, which is where the expected ink in
        // framesAsDarkOnEveryPage comes from.
        for (int row = 0; row < 10; ++row)
            for (int col = 0; col < 4; ++col)
                page.items.append(
                    textCell(20 + col * 120, 40 + row * 40, 120, 40, QString(), 13, true));
        doc.pages.append(page);
    }
    return doc;
}

// The widest value a text field of `length` characters can hold, full-width
// characters that read differently from one field to the next.
QString widest(int field, int length) {
    static const QString kanji = QStringLiteral(
        "亜唖娃阿哀愛挨姶逢葵茜穐悪握渥旭葦芦鯵梓圧斡扱宛姐虻飴絢綾鮎或粟袷安庵按暗案闇鞍杏以伊位"
        "依偉囲夷委威尉惟意慰易椅為畏異移維緯胃萎衣謂違遺医井亥域育郁磯一壱溢逸稲茨芋鰯允印咽員因"
        "姻引飲淫胤蔭院陰隠韻吋右宇烏羽迂雨卯鵜窺丑碓臼渦嘘唄欝蔚鰻姥厩浦瓜閏噂云運雲荏餌叡営嬰影"
        "映曳栄永泳洩瑛盈穎頴英衛詠鋭液疫益駅悦謁越閲榎厭円園堰奄宴延怨掩援沿演炎焔煙燕猿縁艶苑薗");
    // Each field takes its own 20-character slice starting at field * 20, so for lengths up to 20
    // no two fields share characters, and a cut value cannot pass for another field's value.
    return kanji.mid(field * 20, length);
}

// True when the page text shows `value` whole, or a part of it followed by
// the cut mark; false when a shorter value stands there unmarked.
bool wholeOrMarked(const QString &text, const QString &value) {
    // A value that appears whole is accepted at once.
    if (text.contains(value))
        return true;
    // Otherwise tries the longest prefix first, one character shorter each time, followed by the
    // ellipsis that serves as the cut mark.
    for (int k = int(value.size()) - 1; k >= 0; --k)
        if (text.contains(value.left(k) + QStringLiteral("…")))
            return true;
    return false;
}

bool inkIn(const QImage &image, const QRect &area) {
    // Both bounds are inclusive, like QRect's right() and bottom(). Any pixel darker than grey 160
    // counts as ink.
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (qGray(image.pixel(x, y)) < 160)
                return true;
    return false;
}

} // namespace

class TestReportPdf : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void layoutsReadBack_data();
    void layoutsReadBack();
    void dayPlanReadBack();
    void unwritablePdfIsTold();
    void longTextIsCutAtTheCell();
    void framesAsDarkOnEveryPage_data();
    void framesAsDarkOnEveryPage();
    void widestValuesPrintWhole_data();
    void widestValuesPrintWhole();
    void weeklyBlocksKeepTheirHeading();

private:
    // Holds every PDF, PNG and picture folder the tests write; it is removed when the test object
    // is destroyed.
    QTemporaryDir m_dir;
};

void TestReportPdf::initTestCase() {
    QVERIFY(m_dir.isValid());
    // QProcess::execute returns a negative value when the program cannot start, so the check fails
    // with this hint if poppler-utils is missing.
    QVERIFY2(QProcess::execute(QStringLiteral("pdftotext"), {QStringLiteral("-v")}) == 0,
             "pdftotext (poppler-utils) is needed");
}

void TestReportPdf::layoutsReadBack_data() {
    QTest::addColumn<QString>("layout");
    QTest::addColumn<int>("pages");
    // Compared as a prefix of pdfinfo's "Page size" value in points: A4 portrait is 595 by 842,
    // and landscape swaps the two.
    QTest::addColumn<QString>("pageSize"); // pdfinfo's points
    QTest::addColumn<QStringList>("firstPage");
    QTest::addColumn<QStringList>("lastPage");
    const QString portrait = QStringLiteral("595 x 842");
    const QString landscape = QStringLiteral("842 x 595");
    // Forty customers fill two landscape pages, and the last of them, customer 40, must be on page
    // 2 next to the mark "2/2".
    QTest::newRow("customers") << "cust" << 2 << landscape
                               << QStringList{"顧客一覧",     "顧客番号",   "顧客名略",
                                              "カナ",         "顧客備考略", "佐藤花子1",
                                              "サトウハナコ", "車椅子",     "1/2"}
                               << QStringList{"顧客一覧", "佐藤花子40", "2/2"};
    // Customer 2 has the only weekly row, so the report fits on one page.
    QTest::newRow("weekly") << "week" << 1 << portrait << QStringList{"利用者別週間予定",
                                                                      "車両名",
                                                                      "サービス内容",
                                                                      "開始時間",
                                                                      "提供時間",
                                                                      "日",
                                                                      "月",
                                                                      "土",
                                                                      "備考略",
                                                                      "佐藤花子2",
                                                                      "入浴車両２",
                                                                      "08時30分",
                                                                      "○",
                                                                      "1/1"}
                            << QStringList{"1/1"};
    // The tags "1", "2" and "3" pick the short, long and full visit lists through
    // visitListLayoutForTag; each of them prints the same 60 sample visits on two pages.
    QTest::newRow("short")
        << "1" << 2 << portrait
        << QStringList{"訪問入浴一覧表（略）", "提供年月日", "開始時間", "サービス内容略",
                       "2016/02/01(月)",       "08時00分",   "利用0",    "1/2"}
        << QStringList{"訪問入浴一覧表（略）", "2/2"};
    QTest::newRow("long") << "2" << 2 << landscape
                          << QStringList{"訪問入浴一覧表", "提供",     "顧客",
                                         "番号",           "顧客名",   "利用者名0",
                                         "入浴車両1号",    "訪問入浴", "1/2"}
                          << QStringList{"2/2", "利用者名59"};
    QTest::newRow("full") << "3" << 2 << landscape
                          << QStringList{"訪問入浴一覧表", "開始時間",  "サービス内容略", "備考略",
                                         "利用0",          "利用者名0", "入浴車両1号",    "1/2"}
                          << QStringList{"2/2"};
}

void TestReportPdf::layoutsReadBack() {
    QFETCH(QString, layout);
    QFETCH(int, pages);
    QFETCH(QString, pageSize);
    QFETCH(QStringList, firstPage);
    QFETCH(QStringList, lastPage);

    ReportDocument doc;
    if (layout == QStringLiteral("cust")) {
        doc = buildCustomerList(someCustomers(40));
    } else if (layout == QStringLiteral("week")) {
        // Only w[3] is marked, and only customer 2 gets a row, although three customers are
        // passed.
        WeekRow w;
        w.cid = 2;
        w.carname1 = QStringLiteral("入浴車両２");
        w.nname1 = QStringLiteral("入浴");
        w.ws = QStringLiteral("08時30分");
        w.wss = QStringLiteral("60");
        w.w[3] = QStringLiteral("○");
        doc = buildWeeklyPatterns(someCustomers(3), {w});
    } else {
        doc = buildVisitList(visitListLayoutForTag(layout.toInt()), samples::visits(60));
    }
    // The document's own name becomes the file name.
    const QString file = m_dir.filePath(doc.name + QStringLiteral(".pdf"));
    QString error;
    QVERIFY2(writePdf(doc, file, &error), qPrintable(error));
    QCOMPARE(pdfInfo(file, QStringLiteral("Pages")).toInt(), pages);
    QVERIFY2(pdfInfo(file, QStringLiteral("Page size")).startsWith(pageSize),
             qPrintable(pdfInfo(file, QStringLiteral("Page size"))));
    const QString first = pageText(file, 1);
    for (const QString &t : firstPage)
        QVERIFY2(first.contains(t), qPrintable(t + QStringLiteral(" not in: ") + first));
    const QString last = pageText(file, pages);
    for (const QString &t : lastPage)
        QVERIFY2(last.contains(t), qPrintable(t + QStringLiteral(" not in: ") + last));
    // Customer 1 has no weekly row, so its name must not appear; this is checked only for the
    // weekly layout.
    if (layout == QStringLiteral("week"))
        QVERIFY(!first.contains(QStringLiteral("佐藤花子1")));
}

void TestReportPdf::dayPlanReadBack() {
    // A month of charts: 20 visits a day, one customer of its own on the
    // first and on the last day.
    const QString folder = m_dir.filePath(QStringLiteral("jpg"));
    QVERIFY(QDir().mkpath(folder));
    // 2016 is a leap year, so February 1 to March 2 is 29 + 2 = 31 days with one chart each, hence
    // the 31 days, 31 pages and 31 JPG files checked below.
    const QDate first(2016, 2, 1), last(2016, 3, 2);
    // The two callbacks hand writeDayCharts the cars and each day's visits; returning true lets
    // the run go on. The chart run it returns feeds buildDayPlan.
    const std::optional<ChartRun> chartRun = writeDayCharts(
        first, last, folder,
        [](QList<CarRow> *cars) {
            *cars = samples::cars();
            return true;
        },
        [&](QDate day, QList<VisitRow> *visits) {
            *visits = samples::visits(20, day, 20);
            if (day == first)
                visits->append(samples::visit(day, 3, 10, 0, 60, 7, QStringLiteral("鈴木花子")));
            if (day == last)
                visits->append(samples::visit(day, 7, 15, 30, 45, 8, QStringLiteral("高橋一郎")));
            return true;
        });
    QVERIFY(chartRun);
    QCOMPARE(chartRun->days.size(), 31);
    // The print date given here must appear on the first page.
    const ReportDocument doc = buildDayPlan(*chartRun, QDate(2016, 1, 29));
    const QString file = m_dir.filePath(QStringLiteral("dayplan.pdf"));
    QString error;
    QVERIFY2(writePdf(doc, file, &error), qPrintable(error));
    QCOMPARE(pdfInfo(file, QStringLiteral("Pages")).toInt(), 31);
    QVERIFY(pdfInfo(file, QStringLiteral("Page size")).startsWith(QStringLiteral("842 x 595")));
    const QString firstPage = pageText(file, 1);
    const QStringList expected{"2016/02/01（月）",
                               "日別訪問入浴予定表",
                               "印刷日：",
                               "2016年01月29日",
                               "承認１",
                               "承認２",
                               "承認３",
                               "入浴車両1",
                               "未割り当て",
                               "9時",
                               "21時",
                               "鈴木花子",
                               "10:00"};
    for (const QString &t : expected)
        QVERIFY2(firstPage.contains(t), qPrintable(t + QStringLiteral(" not in: ") + firstPage));
    // The visit added on the last day must appear only on the last page.
    QVERIFY(!firstPage.contains(QStringLiteral("高橋一郎")));
    const QString lastPage = pageText(file, 31);
    QVERIFY(lastPage.contains(QStringLiteral("2016/03/02（水）")));
    QVERIFY(lastPage.contains(QStringLiteral("高橋一郎")));
    // Lines and text, no pictures: a small file next to the pictures the
    // run wrote.
    const QString images = run(QStringLiteral("pdfimages"), {QStringLiteral("-list"), file});
    QVERIFY(!images.isEmpty());
    QCOMPARE(images.count(QLatin1Char('\n')), 2); // the list's two heading lines only
    qint64 pictures = 0;
    for (const QFileInfo &jpg : QDir(folder).entryInfoList({QStringLiteral("*.jpg")}))
        pictures += jpg.size();
    QCOMPARE(QDir(folder).entryList({QStringLiteral("*.jpg")}).size(), 31);
    const qint64 pdfSize = QFileInfo(file).size();
    // The PDF must be smaller than a tenth of the JPG files' total size; for 1 MB of charts that
    // means under 100 KB.
    QVERIFY2(pdfSize * 10 < pictures,
             qPrintable(QStringLiteral("%1 / %2").arg(pdfSize).arg(pictures)));
}

void TestReportPdf::unwritablePdfIsTold() {
    QString error;
    // The folder does not exist, so the write must fail, and the message must name the file.
    QVERIFY(!writePdf(buildVisitList(VisitListLayout::Short, {}),
                      m_dir.filePath(QStringLiteral("no/such/folder/x.pdf")), &error));
    QVERIFY(error.contains(QStringLiteral("x.pdf")));
}

void TestReportPdf::longTextIsCutAtTheCell() {
    // A remark far longer than its cell, in the last row of the page: the
    // row keeps its height and nothing of the text shows under it.
    VisitRow v = samples::visit(QDate(2016, 2, 1), 1, 9, 0, 45, 1);
    v.setc2 =
        QStringLiteral("とても長い備考がここに入りますがセルの幅を超えた分は次の行へ折り返し、"
                       "行の高さを超えた分は切り捨てられます。");
    // A single visit in the long layout, so its row is the last one on the page.
    const ReportDocument doc = buildVisitList(VisitListLayout::Long, {v});
    const ReportItem *cell = nullptr;
    for (const ReportItem &item : doc.pages[0].items)
        if (item.text == v.setc2)
            cell = &item;
    QVERIFY(cell);
    // QCOMPARE compares doubles with a fuzzy comparison, not bit for bit.
    QCOMPARE(cell->rect.height(), 18.89765);
    const QImage image = render(doc, 0);
    const QRect r = cell->rect.toRect();
    // Text inside the cell...
    QVERIFY(inkIn(image, r.adjusted(2, 2, -2, -2)));
    // ... and nothing below its bottom border (the wrapped second line is cut).
    QVERIFY(!inkIn(image, QRect(r.left() + 2, r.bottom() + 3, r.width() - 4, 20)));
}

void TestReportPdf::framesAsDarkOnEveryPage_data() {
    QTest::addColumn<QString>("output");
    // Any value other than 0 prints from that page through page 3.
    QTest::addColumn<int>("fromPage"); // 0: the whole document
    QTest::newRow("pdf file") << "pdf" << 0;
    QTest::newRow("printer in pdf mode") << "printer" << 0;
    // The first page of a job is the hairline case, whichever page it is.
    QTest::newRow("printer, pages 2 and 3") << "printer" << 2;
}

void TestReportPdf::framesAsDarkOnEveryPage() {
    QFETCH(QString, output);
    QFETCH(int, fromPage);
    const ReportDocument doc = framedPages(3);
    const QString file =
        m_dir.filePath(QStringLiteral("frames-%1-%2.pdf").arg(output).arg(fromPage));
    QString error;
    if (output == QStringLiteral("pdf")) {
        QVERIFY2(writePdf(doc, file, &error), qPrintable(error));
    } else {
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(file);
        // Printing pages 2 and 3 makes document page 2 the job's first page, so page 1 of the file
        // is once again compared with page 2.
        if (fromPage > 0) {
            printer.setPrintRange(QPrinter::PageRange);
            printer.setFromTo(fromPage, 3);
        }
        QVERIFY2(printDocument(doc, printer, &error), qPrintable(error));
    }
    const QImage first = renderPdfPage(file, 1, 300);
    const QImage second = renderPdfPage(file, 2, 300);
    // Only the first two pages of the file are compared; in the range row they are document pages
    // 2 and 3.
    QVERIFY(!first.isNull() && !second.isNull());
    const double ink1 = darkness(first);
    const double ink2 = darkness(second);
    QVERIFY(ink2 > 0);
    // The two pages may differ by at most 2 % of the second page's ink.
    QVERIFY2(qAbs(ink1 - ink2) <= 0.02 * ink2,
             qPrintable(QStringLiteral("page 1: %1, page 2: %2").arg(ink1).arg(ink2)));
    // A frame is one layout unit wide (1/96 inch): at 300 dpi about three
    // pixels of full ink across. The table's 15 lines of 400 and 480 units.
    const double unitPx = 300.0 / 96.0;
    // Worked number: 5 vertical lines of 400 units and 11 horizontal lines of 480 units make 7280
    // units of line. At 300/96 = 3.125 px per unit, each unit of a one-unit-wide line covers about
    // 9.77 px², so full ink comes to about 7280 × 9.77 × 255 ≈ 1.81e7. Each page must land within
    // 30 % of that.
    const double expected = (5 * 400 + 11 * 480) * unitPx * unitPx * 255;
    for (double ink : {ink1, ink2})
        QVERIFY2(ink > 0.7 * expected && ink < 1.3 * expected,
                 qPrintable(QStringLiteral("ink %1, expected about %2").arg(ink).arg(expected)));
}

void TestReportPdf::widestValuesPrintWhole_data() {
    QTest::addColumn<QString>("layout");
    // Values in mustBeWhole must show verbatim, while the widest text fields gathered in `values`
    // may be cut only with the mark.
    QTest::addColumn<QStringList>("mustBeWhole"); // values the layout has room for
    QTest::newRow("short") << "1"
                           << QStringList{"入浴車両１０", "ハイエース２", "08時00分", "120分",
                                          "99999"};
    QTest::newRow("long") << "2" << QStringList{"08時00分", "120分"};
    QTest::newRow("full") << "3" << QStringList{"入浴車両１０", "08時00分", "120分", "99999"};
    QTest::newRow("customers") << "cust" << QStringList{"99999"};
    QTest::newRow("weekly") << "week" << QStringList{"入浴車両１０", "08時00分", "120", "○"};
}

void TestReportPdf::widestValuesPrintWhole() {
    QFETCH(QString, layout);
    QFETCH(QStringList, mustBeWhole);
    // Every text field at its widest (the database's limit in full-width
    // characters), next to the values the office really prints.
    QStringList values;
    ReportDocument doc;
    if (layout == QStringLiteral("cust")) {
        // Every text field of the customer list at its widest, each taken from a different slice.
        const CustomerRow c{99999,         widest(0, 4), widest(1, 10),
                            widest(2, 12), widest(3, 4), widest(4, 20)};
        values = {c.cname1, c.cname2, c.ckana, c.cetc1, c.cetc2};
        doc = buildCustomerList({c});
    } else if (layout == QStringLiteral("week")) {
        // The kana and note fields stay empty here.
        const CustomerRow c{99999, widest(0, 4), widest(1, 10), {}, {}, {}};
        WeekRow w;
        w.cid = c.cid;
        w.carname1 = QStringLiteral("入浴車両１０");
        w.nname1 = widest(2, 4);
        w.ws = QStringLiteral("08時00分");
        w.wss = QStringLiteral("120");
        w.w[0] = QStringLiteral("○");
        w.wetc1 = widest(3, 4);
        // The second row differs from the first only by its six-character car name.
        WeekRow w2 = w;
        w2.carname1 = widest(4, 6);
        values = {c.cname1, c.cname2, w.nname1, w.wetc1, w2.carname1};
        doc = buildWeeklyPatterns({c}, {w, w2});
    } else {
        VisitRow v = samples::visit(QDate(2016, 2, 1), 10, 8, 0, 120, 99999);
        v.carname1 = QStringLiteral("入浴車両１０");
        v.carname2 = widest(0, 10);
        v.cname1k = widest(1, 4);
        v.cname2k = widest(2, 10);
        v.nname1 = widest(3, 4);
        v.nname2 = widest(4, 10);
        v.setc1 = widest(5, 4);
        v.setc2 = widest(6, 20);
        // The three visits differ only in their car names, so each car value gets a row of its
        // own.
        VisitRow v2 = v;
        v2.carname1 = QStringLiteral("ハイエース２");
        v2.carname2 = QStringLiteral("ハイエース２");
        VisitRow v3 = v;
        v3.carname1 = widest(7, 6);
        const QStringList shortValues{v.cname1k, v3.carname1, v.nname1, v.setc1};
        const QStringList longValues{v.cname2k, v.carname2, v.nname2, v.setc2};
        const VisitListLayout which = visitListLayoutForTag(layout.toInt());
        // Short-list fields are checked in every layout but the long one, and long-list fields in
        // every layout but the short one, so the full layout checks both sets.
        if (which != VisitListLayout::Long)
            values += shortValues;
        if (which != VisitListLayout::Short)
            values += longValues;
        doc = buildVisitList(visitListLayoutForTag(layout.toInt()), {v, v2, v3});
    }
    const QString file = m_dir.filePath(QStringLiteral("widest-%1.pdf").arg(layout));
    QString error;
    QVERIFY2(writePdf(doc, file, &error), qPrintable(error));
    // Only page 1 is read; every row of these small documents is expected there.
    const QString text = pageText(file, 1);
    for (const QString &value : mustBeWhole)
        QVERIFY2(text.contains(value),
                 qPrintable(value + QStringLiteral(" not whole in: ") + text));
    for (const QString &value : values)
        QVERIFY2(wholeOrMarked(text, value),
                 qPrintable(value + QStringLiteral(" cut without a mark in: ") + text));
}

void TestReportPdf::weeklyBlocksKeepTheirHeading() {
    // A block of 45 rows, one of 10 that no longer fits below it, and one
    // longer than a page.
    const QList<CustomerRow> customers{
        {101, QStringLiteral("青木"), QStringLiteral("青木一郎"), {}, {}, {}},
        {102, QStringLiteral("井上"), QStringLiteral("井上二郎"), {}, {}, {}},
        {103, QStringLiteral("上田"), QStringLiteral("上田三郎"), {}, {}, {}}};
    QList<WeekRow> rows;
    // The checks below depend on these sizes: the 45-row block must end page 1, the 10-row block
    // must move whole to page 2, and the 60-row block must run on to page 3.
    const int counts[] = {45, 10, 60};
    for (int c = 0; c < 3; ++c) {
        for (int i = 1; i <= counts[c]; ++i) {
            WeekRow w;
            w.cid = customers[c].cid;
            w.carname1 = QStringLiteral("入浴車両１");
            w.nname1 = QStringLiteral("入浴");
            w.ws = QStringLiteral("09時00分");
            w.wss = QStringLiteral("45");
            // Each row's note is a unique marker, a full-width letter counted from Ａ for the block
            // and a three-digit index; block 2, row 7 gives Ｃ007.
            w.wetc1 = QStringLiteral("%1%2").arg(QChar(u'Ａ' + c)).arg(i, 3, 10, QLatin1Char('0'));
            rows.append(w);
        }
    }
    const ReportDocument doc = buildWeeklyPatterns(customers, rows);
    const QString file = m_dir.filePath(QStringLiteral("weekly-blocks.pdf"));
    QString error;
    QVERIFY2(writePdf(doc, file, &error), qPrintable(error));
    const int pages = pdfInfo(file, QStringLiteral("Pages")).toInt();
    // One page for the first block, one for the second block and the start of the third, and one
    // for the rest of the third.
    QCOMPARE(pages, 3);
    QStringList text;
    for (int p = 1; p <= pages; ++p)
        text.append(pageText(file, p));
    auto rowOf = [](int c, int i) {
        return QStringLiteral("%1%2").arg(QChar(u'Ａ' + c)).arg(i, 3, 10, QLatin1Char('0'));
    };
    // Page 1: the first block whole, nothing of the second.
    QVERIFY(text[0].contains(QStringLiteral("101青木青木一郎")));
    QVERIFY(text[0].contains(rowOf(0, 45)));
    QVERIFY(!text[0].contains(QStringLiteral("井上")));
    QVERIFY(!text[0].contains(rowOf(1, 1)));
    // Page 2: the second block moved whole; the third starts below it.
    QVERIFY(text[1].contains(QStringLiteral("102井上井上二郎")));
    QVERIFY(text[1].contains(rowOf(1, 1)) && text[1].contains(rowOf(1, 10)));
    QVERIFY(text[1].contains(QStringLiteral("103上田上田三郎")));
    // Page 3: the long block goes on under its heading, marked as continued,
    // with the column titles; every row is printed once.
    QVERIFY2(
        text[2].startsWith(QStringLiteral("利用者別週間予定103上田上田三郎車両名サービス内容")),
        qPrintable(text[2]));
    QCOMPARE(text[2].count(QStringLiteral("（続き）")), 1);
    for (const QString &title : {"開始時間", "提供時間", "備考略"})
        QVERIFY(text[2].contains(title));
    // Row 1 of the third block is on page 2, so page 3 must not repeat it.
    QVERIFY(!text[2].contains(rowOf(2, 1)));
    QVERIFY(text[2].contains(rowOf(2, 60)));
    // The second block moved whole to page 2, so that page carries no continuation mark.
    QVERIFY(!text[1].contains(QStringLiteral("（続き）")));
    const QString all = text.join(QString());
    // Every marker of the long block appears exactly once across all pages, so no row is lost or
    // printed twice at the page break.
    for (int i = 1; i <= 60; ++i)
        QCOMPARE(all.count(rowOf(2, i)), 1);
}

KEPO_TEST_MAIN(TestReportPdf)
#include "tst_reportpdf.moc"
