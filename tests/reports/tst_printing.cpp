#include "PaperText.h"
#include "PreviewCatcher.h"
#include "TestDb.h"
#include "TestPrograms.h"
#include "data/base/ProgramValues.h"
#include "reports/Printing.h"
#include "reports/ReportData.h"
#include "reports/ReportPainter.h"
#include "reports/ReportPreview.h"
#include "ui/MessageBox.h"

#include <QApplication>
#include <QDir>
#include <QProcess>
#include <QProgressDialog>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

using namespace kepo;

namespace {

// Every text of a document, page after page.
QStringList allTexts(const ReportDocument &doc) {
    QStringList out;
    for (int p = 0; p < doc.pages.size(); ++p)
        out += doc.texts(p);
    return out;
}

QStringList jpgFiles() {
    return QDir(JpgFolder).entryList({QStringLiteral("*.jpg")}, QDir::Files, QDir::Name);
}

} // namespace

class TestPrinting : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void customerListLeavesOutRetiredCustomers();
    void weeklyReportOnlyCustomersWithRows();
    void weeklyRowWithoutStartPrintsBlank();
    void visitListReadsTheRange();
    void backwardRangePrintsTheSame();
    void maskingOnlyInVisitLists();
    void emptyRangeGivesHeadersOnly();
    void showFunctionsOpenThePreview();
    void failingQueryShowsNoPreview();
    void dayChartRunOverRangeWithGaps();
    void dayChartWithoutVisitsSaysSo();
    void dayChartRunCanBeCancelled_data();
    void dayChartRunCanBeCancelled();
    void holidayNamedInDateHeadings();
    void weekRulePrintedUnderItsRow();
    void crewsOnTheChartAndTheFullList();
    void crewTableOfAMonth();
    void routeSheetsOfADay();

private:
    std::unique_ptr<TestDb> db;
    int sato = 0, suzuki = 0, retired = 0, tanaka = 0;
};

void TestPrinting::init() {
    db = std::make_unique<TestDb>();
    sato = db->addCustomer(QStringLiteral("佐藤"), QStringLiteral("佐藤花子"),
                           QStringLiteral("サトウハナコ"));
    suzuki = db->addCustomer(QStringLiteral("鈴木一郎"), QStringLiteral("鈴木一郎太"),
                             QStringLiteral("スズキイチロウ"));
    retired = db->addCustomer(QStringLiteral("引退"), QStringLiteral("引退した人"), {}, true);
    tanaka = db->addCustomer(QStringLiteral("田中"), QStringLiteral("田中一"));
    // Weekly rows for Sato (two) and the retired customer; none for Suzuki or Tanaka.
    const QString week =
        QStringLiteral("INSERT INTO t_w (cid, carid, nid, ws1, ws2, wss, wno2, wno5, wetc1) "
                       "VALUES (?,?,?,?,?,?,?,?,?)");
    db->exec(week, {sato, 2, 1, 8, 30, 45, 1, 0, QStringLiteral("午前")});
    db->exec(week, {sato, 3, 2, 14, 0, 60, 0, 1, QStringLiteral("午後")});
    db->exec(week, {retired, 1, 1, 9, 0, 45, 1, 1, QString()});
    // Visits: 1st (two, out of start order), 3rd (the retired customer), 10th.
    db->addVisit(QDate(2016, 2, 1), suzuki, 4, 1, 13, 30, 60, QStringLiteral("鍵"),
                 QStringLiteral("裏口から"));
    db->addVisit(QDate(2016, 2, 1), sato, 1, 1, 9, 5, 45);
    db->addVisit(QDate(2016, 2, 3), retired, 11, 2, 10, 0, 90);
    db->addVisit(QDate(2016, 2, 10), sato, 2, 3, 20, 55, 90);
    db->addVisit(QDate(2016, 3, 1), tanaka, 2, 1, 9, 0, 45);
}

void TestPrinting::cleanup() {
    QVERIFY2(db->errors.isEmpty(), qPrintable(db->errors.join('\n')));
    DM->isKuro = false;
    db.reset();
}

void TestPrinting::customerListLeavesOutRetiredCustomers() {
    const std::optional<ReportDocument> doc = customerListReport();
    QVERIFY(doc);
    const QStringList texts = allTexts(*doc);
    QVERIFY(texts.contains(QStringLiteral("佐藤花子")));
    QVERIFY(texts.contains(QStringLiteral("スズキイチロウ")));
    QVERIFY(texts.contains(QStringLiteral("田中一"))); // no weekly rows, still listed
    QVERIFY(!texts.contains(QStringLiteral("引退した人")));
}

void TestPrinting::weeklyReportOnlyCustomersWithRows() {
    const std::optional<ReportDocument> doc = weeklyPatternsReport();
    QVERIFY(doc);
    const QStringList texts = allTexts(*doc);
    QVERIFY(texts.contains(QStringLiteral("佐藤花子")));
    QVERIFY(!texts.contains(QStringLiteral("鈴木一郎太")));
    QVERIFY(!texts.contains(QStringLiteral("田中一")));
    QVERIFY(!texts.contains(QStringLiteral("引退した人")));
    // Sato's two rows: car, content, start, minutes, weekday marks, note.
    const int first = int(texts.indexOf(QStringLiteral("入浴車両２")));
    QVERIFY(first > 0);
    QCOMPARE(texts.mid(first, 12), (QStringList{"入浴車両２", "入浴", "08時30分", "45", "", "○", "",
                                                "", "", "", "", "午前"}));
    QCOMPARE(texts.count(QStringLiteral("○")), 2);
    QCOMPARE(texts.count(QStringLiteral("午後")), 1);
}

void TestPrinting::weeklyRowWithoutStartPrintsBlank() {
    // Rows written by other tools may hold no start or duration: nothing is
    // printed for what the row does not hold.
    const QString week = QStringLiteral(
        "INSERT INTO t_w (cid, carid, nid, ws1, ws2, wss, wno3, wetc1) VALUES (?,?,?,?,?,?,1,?)");
    db->exec(week, {tanaka, 5, 1, QVariant(), QVariant(), QVariant(), QStringLiteral("無時")});
    db->exec(week, {tanaka, 6, 1, 9, QVariant(), 30, QStringLiteral("無分")});
    const std::optional<ReportDocument> doc = weeklyPatternsReport();
    QVERIFY(doc);
    const QStringList texts = allTexts(*doc);
    const int noStart = int(texts.indexOf(QStringLiteral("入浴車両５")));
    QVERIFY(noStart > 0);
    QCOMPARE(texts.mid(noStart, 4), (QStringList{"入浴車両５", "入浴", "", ""}));
    const int noMinute = int(texts.indexOf(QStringLiteral("入浴車両６")));
    QVERIFY(noMinute > 0);
    QCOMPARE(texts.mid(noMinute, 4), (QStringList{"入浴車両６", "入浴", "09時", "30"}));

    // On paper: the car and content run straight on to the weekday mark.
    const QString paper = paperText(*doc, {QStringLiteral("-layout")});
    auto row = [&paper](const QString &car) {
        for (const QString &line : paper.split(QLatin1Char('\n')))
            if (line.contains(car))
                return line.simplified();
        return QString();
    };
    QCOMPARE(row(QStringLiteral("入浴車両５")), QStringLiteral("入浴車両５ 入浴 ○ 無時"));
    QCOMPARE(row(QStringLiteral("入浴車両６")), QStringLiteral("入浴車両６ 入浴 09時 30 ○ 無分"));
    QVERIFY(!paper.contains(QStringLiteral("00時00分")));
}

void TestPrinting::visitListReadsTheRange() {
    const std::optional<ReportDocument> doc =
        visitListReport(1, QDate(2016, 2, 1), QDate(2016, 2, 3));
    QVERIFY(doc);
    QCOMPARE(doc->name, QStringLiteral("frxr_MPlanShot"));
    const QStringList texts = allTexts(*doc);
    // Rows by date and start: Sato 9:05, Suzuki 13:30 on the 1st, then the
    // retired customer's visit (visit lists keep retired customers).
    const int row1 = int(texts.indexOf(QStringLiteral("09時05分")));
    QVERIFY(row1 > 0);
    QCOMPARE(texts.mid(row1 - 1, 8),
             (QStringList{"2016/02/01(月)", "09時05分", "45分", QString::number(sato), "佐藤",
                          "入浴車両１", "入浴", ""}));
    QCOMPARE(texts.mid(row1 + 7, 8),
             (QStringList{"2016/02/01(月)", "13時30分", "60分", QString::number(suzuki), "鈴木一郎",
                          "入浴車両４", "入浴", "鍵"}));
    QCOMPARE(texts.mid(row1 + 15, 3), (QStringList{"2016/02/03(水)", "10時00分", "90分"}));
    QVERIFY(!texts.contains(QStringLiteral("2016/02/10(水)")));
    // A single day lists that day's visits.
    const QStringList tenth = allTexts(*visitListReport(2, QDate(2016, 2, 10), QDate(2016, 2, 10)));
    QCOMPARE(tenth.count(QStringLiteral("2016/02/10(水)")), 1);
    QVERIFY(tenth.contains(QStringLiteral("佐藤花子")));
    QVERIFY(!tenth.contains(QStringLiteral("2016/02/01(月)")));
}

void TestPrinting::backwardRangePrintsTheSame() {
    for (int tag : {1, 2, 3}) {
        const std::optional<ReportDocument> forward =
            visitListReport(tag, QDate(2016, 2, 1), QDate(2016, 2, 10));
        const std::optional<ReportDocument> backward =
            visitListReport(tag, QDate(2016, 2, 10), QDate(2016, 2, 1));
        QVERIFY(forward && backward);
        QCOMPARE(allTexts(*backward), allTexts(*forward));
        QCOMPARE(allTexts(*forward).count(QStringLiteral("2016/02/01(月)")), 2);
    }
}

void TestPrinting::maskingOnlyInVisitLists() {
    DM->isKuro = true;
    const QStringList full = allTexts(*visitListReport(3, QDate(2016, 2, 1), QDate(2016, 2, 1)));
    QVERIFY(full.contains(QStringLiteral("佐●")));
    QVERIFY(full.contains(QStringLiteral("佐●花●")));
    QVERIFY(full.contains(QStringLiteral("鈴●一●")));
    QVERIFY(full.contains(QStringLiteral("鈴●一●太")));
    QVERIFY(!full.contains(QStringLiteral("佐藤花子")));
    // The register lists show names in full whatever the switch says.
    QVERIFY(allTexts(*customerListReport()).contains(QStringLiteral("佐藤花子")));
    QVERIFY(allTexts(*weeklyPatternsReport()).contains(QStringLiteral("佐藤花子")));
    // Each print follows the switch as it is now.
    DM->isKuro = false;
    QVERIFY(allTexts(*visitListReport(3, QDate(2016, 2, 1), QDate(2016, 2, 1)))
                .contains(QStringLiteral("佐藤花子")));
}

void TestPrinting::emptyRangeGivesHeadersOnly() {
    const std::optional<ReportDocument> doc =
        visitListReport(2, QDate(2016, 2, 11), QDate(2016, 2, 20));
    QVERIFY(doc);
    QCOMPARE(doc->pages.size(), 1);
    QCOMPARE(doc->texts(0).size(), 1 + 8 + 1); // title, column titles, footer
    QCOMPARE(doc->texts(0).last(), QStringLiteral("1/1"));
}

void TestPrinting::showFunctionsOpenThePreview() {
    struct Case {
        std::function<void()> show;
        QString name;
    };
    const QList<Case> cases{
        {[] { showCustomerList(nullptr); }, QStringLiteral("frxr_cust")},
        {[] { showWeeklyPatterns(nullptr); }, QStringLiteral("frxr_week")},
        {[] { showVisitList(nullptr, 1, QDate(2016, 2, 1), QDate(2016, 2, 29)); },
         QStringLiteral("frxr_MPlanShot")},
        {[] { showVisitList(nullptr, 2, QDate(2016, 2, 1), QDate(2016, 2, 29)); },
         QStringLiteral("frxr_MPlanLong")},
        {[] { showVisitList(nullptr, 0, QDate(2016, 2, 1), QDate(2016, 2, 29)); },
         QStringLiteral("frxr_MPlanFull")},
    };
    for (const Case &c : cases) {
        PreviewCatcher catcher;
        c.show();
        QCOMPARE(catcher.shown, 1);
        QCOMPARE(catcher.document.name, c.name);
        QCOMPARE(catcher.zoom, 1.0);
    }
}

void TestPrinting::failingQueryShowsNoPreview() {
    // A database that lost a table: the store's message reaches the error
    // display and no preview opens.
    db->exec(QStringLiteral("DROP TABLE tm_car"));
    PreviewCatcher catcher;
    showVisitList(nullptr, 1, QDate(2016, 2, 1), QDate(2016, 2, 29));
    QCOMPARE(db->errors.size(), 1);
    QVERIFY(db->errors[0].contains(QStringLiteral("tm_car")));
    const QStringList dayKeys = showDayCharts(nullptr, QDate(2016, 2, 1), QDate(2016, 2, 29));
    QVERIFY(dayKeys.isEmpty());
    QCOMPARE(db->errors.size(), 2);
    QCoreApplication::processEvents();
    QCOMPARE(catcher.shown, 0);
    QVERIFY(MessageBox::takeShownTexts().isEmpty());
    db->errors.clear();
}

void TestPrinting::dayChartRunOverRangeWithGaps() {
    QFile stale(QDir(JpgFolder).filePath(QStringLiteral("20150101.jpg")));
    QVERIFY(stale.open(QIODevice::WriteOnly));
    stale.close();
    QStringList datestl;
    std::optional<ReportDocument> doc =
        dayChartReport(QDate(2016, 2, 29), QDate(2016, 1, 30), &datestl, QDate(2016, 1, 29));
    QVERIFY(doc);
    QCOMPARE(datestl, (QStringList{"20160201", "20160203", "20160210"}));
    QCOMPARE(jpgFiles(), (QStringList{"20160201.jpg", "20160203.jpg", "20160210.jpg"}));
    QCOMPARE(doc->pages.size(), 3);
    QCOMPARE(doc->texts(1).first(), QStringLiteral("2016/02/03（水）"));
    // The preview opens on the pages.
    PreviewCatcher catcher;
    QCOMPARE(showDayCharts(nullptr, QDate(2016, 2, 1), QDate(2016, 2, 3)),
             (QStringList{"20160201", "20160203"}));
    QCOMPARE(catcher.shown, 1);
    QCOMPARE(catcher.document.name, QStringLiteral("frxr_DayPlan"));
    QCOMPARE(catcher.document.pages.size(), 2);
    QCOMPARE(jpgFiles(), (QStringList{"20160201.jpg", "20160203.jpg"}));
}

void TestPrinting::dayChartWithoutVisitsSaysSo() {
    const QString old = QDir(JpgFolder).filePath(QStringLiteral("20160101.jpg"));
    QFile f(old);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.close();
    PreviewCatcher catcher;
    MessageBox::takeShownIcons();
    MessageBox::queueAnswer(QMessageBox::Ok);
    QVERIFY(showDayCharts(nullptr, QDate(2016, 2, 11), QDate(2016, 2, 20)).isEmpty());
    QCOMPARE(MessageBox::takeShownTexts(), QStringList{"出力データがありません"});
    // Nothing failed: a plain notice, not a warning.
    QCOMPARE(MessageBox::takeShownIcons(), QList<QMessageBox::Icon>{QMessageBox::Information});
    QCOMPARE(catcher.shown, 0);
    QVERIFY(jpgFiles().isEmpty()); // the run still cleaned the folder
}

void TestPrinting::dayChartRunCanBeCancelled_data() {
    QTest::addColumn<bool>("byKeyboard");
    QTest::newRow("cancel button") << false;
    QTest::newRow("escape") << true;
}

void TestPrinting::dayChartRunCanBeCancelled() {
    // Half a year with a visit every day: long enough for the progress
    // window to come up.
    QFETCH(bool, byKeyboard);
    for (QDate d(2017, 1, 1); d < QDate(2017, 7, 1); d = d.addDays(1))
        db->addVisit(d, sato, 1 + d.day() % 11, 1, 9, 0, 45);
    QWidget menu;
    menu.show();
    PreviewCatcher catcher;
    QTimer canceller;
    int cancelled = 0;
    QString buttonText;
    QObject::connect(&canceller, &QTimer::timeout, [&] {
        for (QWidget *w : QApplication::topLevelWidgets()) {
            auto *progress = qobject_cast<QProgressDialog *>(w);
            if (!progress || !progress->isVisible() || cancelled)
                continue;
            ++cancelled;
            auto *button = progress->findChild<QPushButton *>();
            if (!button)
                return;
            buttonText = button->text();
            if (byKeyboard) {
                QApplication::setActiveWindow(progress); // where the user's keys go
                QTest::keyClick(progress, Qt::Key_Escape);
            } else
                QTest::mouseClick(button, Qt::LeftButton);
        }
    });
    canceller.start(10);
    const QStringList keys = showDayCharts(&menu, QDate(2017, 1, 1), QDate(2017, 6, 30));
    canceller.stop();
    QCOMPARE(cancelled, 1);
    QCOMPARE(buttonText, QStringLiteral("キャンセル"));
    QVERIFY(keys.isEmpty());
    QCOMPARE(catcher.shown, 0);
    QVERIFY(MessageBox::takeShownTexts().isEmpty());
    QVERIFY(jpgFiles().isEmpty()); // the run's pictures are gone
}

// The visit lists' date cells and the day chart's heading name a holiday.
void TestPrinting::holidayNamedInDateHeadings() {
    db->addVisit(QDate(2027, 1, 11), sato, 1, 1, 9, 0, 45);
    db->addVisit(QDate(2027, 1, 12), sato, 1, 1, 9, 0, 45);
    for (int tag : {1, 2, 3}) {
        const QStringList texts =
            allTexts(*visitListReport(tag, QDate(2027, 1, 11), QDate(2027, 1, 12)));
        QCOMPARE(texts.count(QStringLiteral("2027/01/11(月・成人の日)")), 1);
        QCOMPARE(texts.count(QStringLiteral("2027/01/12(火)")), 1);
    }
    QStringList datestl;
    const std::optional<ReportDocument> doc =
        dayChartReport(QDate(2027, 1, 11), QDate(2027, 1, 12), &datestl, QDate(2027, 1, 1));
    QVERIFY(doc);
    QCOMPARE(doc->pages.size(), 2);
    QCOMPARE(doc->texts(0).first(), QStringLiteral("2027/01/11（月・成人の日）"));
    QCOMPARE(doc->texts(1).first(), QStringLiteral("2027/01/12（火）"));
}

// A weekly row that does not visit every week prints its rule on a line of
// its own under the row; a row of every week prints none.
void TestPrinting::weekRulePrintedUnderItsRow() {
    db->exec("update t_w set wrule = 2, wweeks = 5 where cid = ? and carid = 3", {sato});
    db->exec("update t_w set wrule = 1, wstart = '2027-01-06' where cid = ?", {retired});
    const std::optional<ReportDocument> doc = weeklyPatternsReport();
    QVERIFY(doc);
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("weekly.pdf"));
    QString error;
    QVERIFY2(writePdf(*doc, file, &error), qPrintable(error));
    QProcess pdftotext;
    pdftotext.start(QStringLiteral("pdftotext"),
                    {QStringLiteral("-layout"), file, QStringLiteral("-")});
    QVERIFY(pdftotext.waitForFinished(60000));
    QStringList lines;
    for (const QString &line : QString::fromUtf8(pdftotext.readAllStandardOutput()).split('\n'))
        if (!line.trimmed().isEmpty())
            lines << line.simplified();
    const int second = int(lines.indexOf(QRegularExpression("^入浴車両３ .*")));
    QVERIFY2(second > 0, qPrintable(lines.join('\n')));
    QCOMPARE(lines.value(second + 1), QStringLiteral("週の指定：第1・第3週"));
    QVERIFY(lines.at(second - 1).startsWith(QStringLiteral("入浴車両２"))); // every week: no line
    QCOMPARE(lines.filter(QStringLiteral("週の指定")).size(),
             1); // the retired customer is not listed
}

// The chart prints each lane's crew of the day under the car's name: the
// crew registered, with a part-day person's time, or the car's usual crew
// marked （既定）; the full visit list names who rides for the whole visit.
void TestPrinting::crewsOnTheChartAndTheFullList() {
    db->exec(QStringLiteral("INSERT INTO t_staff (stname, stkana, stjob) VALUES "
                            "('青木', 'アオキ', 0), ('伊藤', 'イトウ', 2), ('上田', 'ウエダ', 2)"));
    const QString crew = QStringLiteral(
        "INSERT INTO t_crew (crdate, carid, stid, crfrom, crto) VALUES ('2016-02-01', 1, ?, ?, ?)");
    db->exec(crew, {1, QVariant(), QVariant()});
    db->exec(crew, {2, QVariant(), 720});
    db->exec(crew, {3, 600, QVariant()});
    db->exec(QStringLiteral("INSERT INTO tm_carcrew (carid, stid) VALUES (4, 3)"));

    const std::optional<ReportDocument> list =
        visitListReport(3, QDate(2016, 2, 1), QDate(2016, 2, 3));
    QVERIFY(list);
    const QStringList texts = allTexts(*list);
    // Sato 9:05–9:50 on car 1: 上田 comes at 10:00. Suzuki on car 4: its usual crew.
    // The retired customer's car 11 has no crew.
    const int sato = int(texts.indexOf(QStringLiteral("09時05分")));
    QVERIFY(sato > 0);
    QCOMPARE(texts.at(sato + 11), QStringLiteral("青木・伊藤"));
    const int suzuki = int(texts.indexOf(QStringLiteral("13時30分")));
    QCOMPARE(texts.at(suzuki + 11), QStringLiteral("（既定）上田"));
    const int retired = int(texts.indexOf(QStringLiteral("10時00分")));
    QCOMPARE(texts.at(retired + 11), QString());

    // A visit cancelled after the fact carries its mark on the chart.
    db->exec(QStringLiteral("UPDATE t_s SET sstate = 2, scancel = 1 WHERE cid = ?"),
             {this->suzuki});
    QStringList days;
    const std::optional<ReportDocument> chart =
        dayChartReport(QDate(2016, 2, 1), QDate(2016, 2, 3), &days, QDate(2016, 1, 29));
    QVERIFY(chart);
    QCOMPARE(chart->pages.size(), 2);
    QString first = paperText(
        ReportDocument{chart->name, chart->title, chart->orientation, {chart->pages.at(0)}});
    // The PDF's font reads the full-width tilde back as the wave dash.
    first.remove(QRegularExpression(QStringLiteral("\\s"))).replace(QChar(0x301C), QChar(0xFF5E));
    QVERIFY2(first.contains(QStringLiteral("青木・伊藤～12:00・上田10:00～")), qPrintable(first));
    QVERIFY2(first.contains(QStringLiteral("（既定）上田")), qPrintable(first));
    QVERIFY2(first.contains(QStringLiteral("13:30【中】")), qPrintable(first));
    QVERIFY2(first.contains(QStringLiteral("09:05佐藤")), qPrintable(first));
    const QString third = paperText(
        ReportDocument{chart->name, chart->title, chart->orientation, {chart->pages.at(1)}});
    QVERIFY(!third.contains(QStringLiteral("上田")));
}

// 乗務表: a person per row and a day per column, on as many pages as the
// staff take, each page with its heads; a range over a month or an office
// without staff is told and nothing opens.
void TestPrinting::crewTableOfAMonth() {
    PreviewCatcher catcher;
    MessageBox::queueAnswer(QMessageBox::Ok);
    showCrewTable(nullptr, QDate(2016, 2, 1), QDate(2016, 2, 29));
    QCOMPARE(MessageBox::takeShownTexts(), QStringList{"出力データがありません"});
    MessageBox::queueAnswer(QMessageBox::Ok);
    showCrewTable(nullptr, QDate(2016, 3, 2), QDate(2016, 1, 31));
    QCOMPARE(MessageBox::takeShownTexts(),
             QStringList{"乗務表は31日分までです。期間を31日以内にしてください。"});
    QCOMPARE(catcher.shown, 0);

    db->exec(QStringLiteral("BEGIN"));
    for (int i = 1; i <= 30; ++i)
        db->exec(QStringLiteral("INSERT INTO t_staff (stid, stname, stkana, stjob, stdaysoff) "
                                "VALUES (?, ?, ?, 2, ?)"),
                 {i, QStringLiteral("職員%1").arg(i, 2, 10, QLatin1Char('0')),
                  QStringLiteral("ショクイン%1").arg(i, 2, 10, QLatin1Char('0')), i == 2 ? 1 : 0});
    db->exec(QStringLiteral("COMMIT"));
    // 職員01 rides car 1 on the 1st until noon and car 4 after.
    db->exec(QStringLiteral("INSERT INTO t_crew (crdate, carid, stid, crfrom, crto) VALUES "
                            "('2016-02-01', 1, 1, NULL, 720), ('2016-02-01', 4, 1, 720, NULL)"));
    showCrewTable(nullptr, QDate(2016, 2, 29), QDate(2016, 2, 1));
    QCOMPARE(catcher.shown, 1);
    const ReportDocument &doc = catcher.document;
    QCOMPARE(doc.name, QStringLiteral("frxr_crew"));
    QCOMPARE(doc.orientation, PageOrientation::Landscape);
    QVERIFY(doc.pages.size() >= 2);
    const QStringList first = doc.texts(0);
    const int row = int(first.indexOf(QStringLiteral("職員01")));
    QVERIFY(row > 0);
    QCOMPARE(first.at(row + 1), QStringLiteral("入浴車両１・入浴車両４"));
    QVERIFY(first.contains(QStringLiteral("29\n月")));
    QVERIFY(first.contains(QStringLiteral("11\n祝"))); // 建国記念の日
    // Sundays off: 職員02's 7th is 休.
    const int second = int(first.indexOf(QStringLiteral("職員02")));
    QCOMPARE(first.at(second + 7), QStringLiteral("休"));
    const QString last =
        paperText(ReportDocument{doc.name, doc.title, doc.orientation, {doc.pages.last()}});
    QVERIFY(last.contains(QStringLiteral("職員30")));
    QVERIFY(last.contains(QStringLiteral("氏名")));
    QVERIFY(last.contains(QStringLiteral("2016年02月01日～2016年02月29日")) ||
            last.contains(QStringLiteral("2016年02月01日〜2016年02月29日")));
}

// 車両別訪問表 read from the database: a car's visits in time order with the
// customer's card, under the car and its crew; names and addresses whole
// even while masking is on (the driver needs them); a day without visits
// is told.
void TestPrinting::routeSheetsOfADay() {
    db->exec(
        QStringLiteral("UPDATE t_c SET czip = '123-4567', cadd1 = '東京都千代田区丸の内1-1', "
                       "cadd2 = '丸の内ハイツ101', ctel = '03-0000-0001', cpark = '裏の空き地', "
                       "cbath = '一階和室、玄関から', cwater = '台所から給水、風呂場へ排水', "
                       "ccaution = '犬がいます' WHERE cid = ?"),
        {sato});
    db->exec(
        QStringLiteral("INSERT INTO t_staff (stname, stkana, stjob) VALUES ('青木', 'アオキ', 0)"));
    db->exec(
        QStringLiteral("INSERT INTO t_crew (crdate, carid, stid) VALUES ('2016-02-01', 1, 1)"));
    DM->isKuro = true;
    const std::optional<ReportDocument> doc = routeSheetReport(QDate(2016, 2, 1));
    QVERIFY(doc);
    QCOMPARE(doc->name, QStringLiteral("frxr_route"));
    // Car 1 (佐藤 9:05) and car 4 (鈴木 13:30), each on its own page.
    QCOMPARE(doc->pages.size(), 2);
    const QStringList first = doc->texts(0);
    QVERIFY(first.contains(QStringLiteral("車両：入浴車両１")));
    QVERIFY(first.contains(QStringLiteral("乗務員：青木")));
    QVERIFY(first.contains(QStringLiteral("09:05～09:50　佐藤花子")));
    QVERIFY(first.contains(QStringLiteral("〒123-4567 東京都千代田区丸の内1-1 丸の内ハイツ101")));
    for (const char *value : {"03-0000-0001", "裏の空き地", "一階和室、玄関から",
                              "台所から給水、風呂場へ排水", "犬がいます"})
        QVERIFY2(first.contains(QString::fromUtf8(value)), value);
    const QStringList second = doc->texts(1);
    QVERIFY(second.contains(QStringLiteral("車両：入浴車両４")));
    QVERIFY(second.contains(QStringLiteral("乗務員：（未登録）")));
    QVERIFY(second.contains(QStringLiteral("13:30～14:30　鈴木一郎太")));
    PreviewCatcher catcher;
    MessageBox::queueAnswer(QMessageBox::Ok);
    showRouteSheets(nullptr, QDate(2016, 2, 2));
    QCOMPARE(MessageBox::takeShownTexts(), QStringList{"出力データがありません"});
    QCOMPARE(catcher.shown, 0);
}

KEPO_TEST_MAIN(TestPrinting)
#include "tst_printing.moc"
