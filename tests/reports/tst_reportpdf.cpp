#include "ReportSamples.h"
#include "reports/DayChart.h"
#include "reports/ListReports.h"
#include "reports/ReportPainter.h"

#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

using namespace kepo;

namespace {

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
    QString text = run(QStringLiteral("pdftotext"),
                       {QStringLiteral("-f"), QString::number(page), QStringLiteral("-l"),
                        QString::number(page), pdf, QStringLiteral("-")});
    text.remove(QRegularExpression(QStringLiteral("\\s")));
    return text;
}

QString pdfInfo(const QString &pdf, const QString &key) {
    const QString info = run(QStringLiteral("pdfinfo"), {pdf});
    const QRegularExpression re(QStringLiteral("^%1:\\s*(.*)$").arg(key),
                                QRegularExpression::MultilineOption);
    return re.match(info).captured(1).trimmed();
}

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
    const QSizeF size = doc.pageSize();
    QImage image(size.toSize(), QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    paintPage(p, doc.pages[page]);
    return image;
}

bool inkIn(const QImage &image, const QRect &area) {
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

private:
    QTemporaryDir m_dir;
};

void TestReportPdf::initTestCase() {
    QVERIFY(m_dir.isValid());
    QVERIFY2(QProcess::execute(QStringLiteral("pdftotext"), {QStringLiteral("-v")}) == 0,
             "pdftotext (poppler-utils) is needed");
}

void TestReportPdf::layoutsReadBack_data() {
    QTest::addColumn<QString>("layout");
    QTest::addColumn<int>("pages");
    QTest::addColumn<QString>("pageSize"); // pdfinfo's points
    QTest::addColumn<QStringList>("firstPage");
    QTest::addColumn<QStringList>("lastPage");
    const QString portrait = QStringLiteral("595 x 842");
    const QString landscape = QStringLiteral("842 x 595");
    QTest::newRow("customers") << "cust" << 2 << landscape
                               << QStringList{"顧客一覧",     "顧客番号",   "顧客名略",
                                              "カナ",         "顧客備考略", "佐藤花子1",
                                              "サトウハナコ", "車椅子",     "1/2"}
                               << QStringList{"顧客一覧", "佐藤花子40", "2/2"};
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
        WeekRow w;
        w.cid = 2;
        w.carname1 = QStringLiteral("入浴車両２");
        w.nname1 = QStringLiteral("入浴");
        w.ws = QStringLiteral("08時30分");
        w.wss = 60;
        w.w[3] = QStringLiteral("○");
        doc = buildWeeklyPatterns(someCustomers(3), {w});
    } else {
        doc = buildVisitList(visitListLayoutForTag(layout.toInt()), samples::visits(60));
    }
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
    if (layout == QStringLiteral("week"))
        QVERIFY(!first.contains(QStringLiteral("佐藤花子1")));
}

void TestReportPdf::dayPlanReadBack() {
    // A month of charts: 20 visits a day, one customer of its own on the
    // first and on the last day.
    const QString folder = m_dir.filePath(QStringLiteral("jpg"));
    QVERIFY(QDir().mkpath(folder));
    const QDate first(2016, 2, 1), last(2016, 3, 2);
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
    QVERIFY2(pdfSize * 10 < pictures,
             qPrintable(QStringLiteral("%1 / %2").arg(pdfSize).arg(pictures)));
}

void TestReportPdf::unwritablePdfIsTold() {
    QString error;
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
    const ReportDocument doc = buildVisitList(VisitListLayout::Long, {v});
    const ReportItem *cell = nullptr;
    for (const ReportItem &item : doc.pages[0].items)
        if (item.text == v.setc2)
            cell = &item;
    QVERIFY(cell);
    QCOMPARE(cell->rect.height(), 18.89765);
    const QImage image = render(doc, 0);
    const QRect r = cell->rect.toRect();
    // Text inside the cell...
    QVERIFY(inkIn(image, r.adjusted(2, 2, -2, -2)));
    // ... and nothing below its bottom border (the wrapped second line is cut).
    QVERIFY(!inkIn(image, QRect(r.left() + 2, r.bottom() + 3, r.width() - 4, 20)));
}

QTEST_MAIN(TestReportPdf)
#include "tst_reportpdf.moc"
