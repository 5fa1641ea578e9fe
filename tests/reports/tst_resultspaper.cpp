// 月間実績 on paper: a block per customer with its counts over the grid of
// the month's days, read back from the written PDF; the question about past
// visits still 未入力 before it is printed; masking; ranges refused.
#include "PaperText.h"
#include "PreviewCatcher.h"
#include "TestDb.h"
#include "TestPrograms.h"

#include "data/base/Clock.h"
#include "reports/Printing.h"
#include "ui/MessageBox.h"

#include <QRegularExpression>
#include <QTest>

using namespace kepo;

namespace {

// The widest name a customer may have (10 characters).
const QString kLongName = QStringLiteral("長谷川右衛門之助太郎");

// The day marks of the block of `name` on `page`: the cell under each day
// head of the grid that follows the name.
QStringList marksOf(const QStringList &page, const QString &name, int days) {
    const qsizetype at = page.indexOf(name);
    const qsizetype grid = page.indexOf(QStringLiteral("実績"), at);
    QStringList marks;
    if (at < 0 || grid < 0)
        return marks;
    for (int d = 0; d < days && grid + 2 + 2 * d < page.size(); ++d)
        marks << page.at(grid + 2 + 2 * d);
    return marks;
}

// The count under a heading's title in the block of `name`.
QString countOf(const QStringList &page, const QString &name, const QString &title) {
    const qsizetype at = page.indexOf(name);
    const qsizetype t = page.indexOf(title, at - 3);
    return at < 0 || t < 0 ? QString() : page.value(t + 1);
}

// Whitespace out, and the wave dash the PDF's font reads back as the tilde.
QString folded(QString text) {
    return text.remove(QRegularExpression(QStringLiteral("\\s")))
        .replace(QChar(0x301C), QChar(0xFF5E));
}

} // namespace

class TestResultsPaper : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void aMonthOfBlocks();
    void namesMaskedWhileMaskingIsOn();
    void pastOpenVisitsAreAskedAbout_data();
    void pastOpenVisitsAreAskedAbout();
    void rangesThatPrintNothing();

private:
    std::unique_ptr<TestDb> db;
    int hasegawa = 0;
    QStringList others;
};

// January 2027, seen on 10 February: one customer with the widest name, the
// highest level of care and every kind of result, two visits on the 4th,
// every reason of a cancellation; six more customers with one visit each.
void TestResultsPaper::init() {
    setCurrentDateTime(QDateTime(QDate(2027, 2, 10), QTime(9, 0)));
    db = std::make_unique<TestDb>();
    db->exec("UPDATE tm_n SET nkind = 2 WHERE nid = 3");
    hasegawa = db->addCustomer(QStringLiteral("長谷川"), kLongName);
    db->exec("UPDATE t_c SET ccare = 7 WHERE cid = ?", {hasegawa});
    const QString visit = QStringLiteral(
        "INSERT INTO t_s (sdate, cid, carid, nid, ss1, ss2, sss, sstate, sbath, steam, scancel, "
        "scnote) VALUES (?, ?, 1, ?, ?, 0, 45, ?, ?, ?, ?, ?)");
    const QVariant none;
    struct Row {
        int day, nid, hour, state, bath, team;
        QVariant cancel, note;
    };
    const QList<Row> rows{{1, 1, 9, 1, 0, 0, none, none}, {2, 2, 9, 1, 1, 1, none, none},
                          {3, 1, 9, 2, 0, 0, 0, none},    {4, 1, 9, 1, 0, 1, none, none},
                          {4, 1, 14, 2, 0, 0, 1, none},   {5, 3, 9, 1, 0, 0, none, none},
                          {6, 1, 9, 2, 0, 0, 2, none},    {7, 1, 9, 2, 0, 0, 3, none},
                          {8, 1, 9, 2, 0, 0, 4, none},    {9, 1, 9, 2, 0, 0, 5, "家族の法事"},
                          {10, 1, 9, 2, 0, 0, 0, none},   {20, 1, 9, 0, 0, 0, none, none},
                          {31, 2, 9, 1, 1, 0, none, none}};
    for (const Row &r : rows)
        db->exec(visit, {QDate(2027, 1, r.day).toString(Qt::ISODate), hasegawa, r.nid, r.hour,
                         r.state, r.bath, r.team, r.cancel, r.note});
    others.clear();
    for (int i = 1; i <= 6; ++i) {
        others << QStringLiteral("顧客%1").arg(i);
        const int cid = db->addCustomer(QStringLiteral("客%1").arg(i), others.last());
        db->exec(visit,
                 {QDate(2027, 1, 10 + i).toString(Qt::ISODate), cid, 1, 10, 1, 0, 0, none, none});
    }
}

void TestResultsPaper::cleanup() {
    QVERIFY2(db->errors.isEmpty(), qPrintable(db->errors.join('\n')));
    DM->isKuro = false;
    db.reset();
    setCurrentDateTime({});
}

// Every block whole on one page, its counts and its marks; the widest name,
// the reasons and the 31st read back whole from the PDF, on the first page
// and the last.
void TestResultsPaper::aMonthOfBlocks() {
    const std::optional<ReportDocument> doc =
        monthResultsReport(QDate(2027, 1, 31), QDate(2027, 1, 1));
    QVERIFY(doc);
    QCOMPARE(doc->name, QStringLiteral("frxr_results"));
    QCOMPARE(doc->orientation, PageOrientation::Landscape);
    QCOMPARE(doc->pages.size(), 2);
    // Each customer on exactly one page, its grid on the same page.
    for (const QString &name : QStringList{kLongName} + others) {
        int pages = 0;
        for (int p = 0; p < doc->pages.size(); ++p)
            if (doc->texts(p).contains(name)) {
                ++pages;
                QCOMPARE(marksOf(doc->texts(p), name, 31).size(), 31);
            }
        QCOMPARE(pages, 1);
    }
    const QStringList first = doc->texts(0);
    struct Count {
        QString title, value;
    };
    for (const Count &c :
         {Count{"要介護度", "要介護5"}, Count{"予定", "13"}, Count{"実施", "5"},
          Count{"全身浴", "2"}, Count{"部分浴・清拭", "2"}, Count{"うち介護職員のみ", "2"},
          Count{"中止", "7"}, Count{"体調不良", "2"}, Count{"入院", "1"},
          Count{"本人・家族の都合", "1"}, Count{"事業所の都合", "1"}, Count{"天候", "1"},
          Count{"その他", "1"}, Count{"未入力", "1"}})
        QVERIFY2(countOf(first, kLongName, c.title) == c.value,
                 qPrintable(c.title + ": " + countOf(first, kLongName, c.title)));
    QStringList marks(31);
    marks[0] = "実";
    marks[1] = "清";
    marks[2] = "中";
    marks[3] = "実中";
    for (int d : {6, 7, 8, 9, 10})
        marks[d - 1] = "中";
    marks[30] = "清";
    QCOMPARE(marksOf(first, kLongName, 31), marks);
    // The day heads: the 1st a Friday, the 31st a Sunday.
    const qsizetype grid = first.indexOf(QStringLiteral("実績"), first.indexOf(kLongName));
    QCOMPARE(first.at(grid + 1), QStringLiteral("1\n祝")); // 元日
    QCOMPARE(first.at(grid + 3), QStringLiteral("2\n土"));
    QCOMPARE(first.at(grid + 61), QStringLiteral("31\n日"));

    // On paper, line by line as laid out: the titles, the counts and the
    // marks of the first block.
    const QString laidOut = paperText(pageOf(*doc, 0), {QStringLiteral("-layout")});
    const auto lineWith = [&laidOut](const QString &start) {
        for (const QString &line : laidOut.split(QLatin1Char('\n'))) {
            const QStringList words =
                line.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts);
            if (!words.isEmpty() && words.first() == start)
                return words;
        }
        return QStringList();
    };
    QCOMPARE(
        lineWith(QStringLiteral("番号")),
        QString("番号 氏名 要介護度 予定 実施 全身浴 部分浴・清拭 うち介護職員のみ 中止 体調不良 "
                "入院 本人・家族の都合 事業所の都合 天候 その他 未入力")
            .split(' '));
    QCOMPARE(lineWith(QString::number(hasegawa)),
             QStringList({QString::number(hasegawa), kLongName, "要介護5", "13", "5", "2", "2", "2",
                          "7", "2", "1", "1", "1", "1", "1", "1"}));
    QCOMPARE(lineWith(QStringLiteral("実績")),
             QString("実績 実 清 中 実中 中 中 中 中 中 清").split(' '));
    const QString paper = folded(laidOut);
    for (const QString &text :
         {QStringLiteral("2027年01月01日～2027年01月31日"),
          QStringLiteral("実：実施（全身浴）清：実施（部分浴・清拭）中：中止"),
          QStringLiteral("1/2")})
        QVERIFY2(paper.contains(text), qPrintable(text + " not in:\n" + paper));
    const QString last = folded(paperText(pageOf(*doc, doc->pages.size() - 1)));
    QVERIFY2(last.contains(others.last()), qPrintable(last));
    QVERIFY(last.contains(QStringLiteral("2/2")));
    QVERIFY(last.contains(QStringLiteral("入浴のないサービスの実施は、実施に数え、")));
}

void TestResultsPaper::namesMaskedWhileMaskingIsOn() {
    DM->isKuro = true;
    const std::optional<ReportDocument> doc =
        monthResultsReport(QDate(2027, 1, 1), QDate(2027, 1, 31));
    QVERIFY(doc);
    const QString paper = folded(paperText(*doc));
    QVERIFY2(paper.contains(QStringLiteral("長●川●衛●之●太●")), qPrintable(paper));
    QVERIFY(!paper.contains(kLongName));
    QVERIFY(paper.contains(QStringLiteral("顧●1")));
    DM->isKuro = false;
    QVERIFY(folded(paperText(*monthResultsReport(QDate(2027, 1, 1), QDate(2027, 1, 31))))
                .contains(kLongName));
}

void TestResultsPaper::pastOpenVisitsAreAskedAbout_data() {
    QTest::addColumn<QDate>("today");
    QTest::addColumn<QMessageBox::StandardButton>("answer");
    QTest::addColumn<bool>("asked");
    QTest::addColumn<int>("previews");
    QTest::newRow("past open visit, go on") << QDate(2027, 2, 10) << QMessageBox::Yes << true << 1;
    QTest::newRow("past open visit, stop") << QDate(2027, 2, 10) << QMessageBox::No << true << 0;
    QTest::newRow("the open visit is today") << QDate(2027, 1, 20) << QMessageBox::No << false << 1;
}

// The visit of the 20th is still 未入力: once that day is past, printing
// lists it and asks; いいえ prints nothing.
void TestResultsPaper::pastOpenVisitsAreAskedAbout() {
    QFETCH(QDate, today);
    QFETCH(QMessageBox::StandardButton, answer);
    QFETCH(bool, asked);
    QFETCH(int, previews);
    setCurrentDateTime(QDateTime(today, QTime(9, 0)));
    PreviewCatcher catcher;
    if (asked)
        MessageBox::queueAnswer(answer);
    showMonthResults(nullptr, QDate(2027, 1, 1), QDate(2027, 1, 31));
    QCoreApplication::processEvents();
    const QStringList shown = MessageBox::takeShownTexts();
    if (asked)
        QCOMPARE(shown,
                 QStringList{QStringLiteral("実績が未入力のままの過去の予定が1件あります。\n\n"
                                            "2027/01/20(水) 09:00 %1 %2\n\n"
                                            "このまま印刷しますか？")
                                 .arg(hasegawa)
                                 .arg(kLongName)});
    else
        QCOMPARE(shown, QStringList());
    QCOMPARE(catcher.shown, previews);
    if (previews > 0)
        QCOMPARE(catcher.document.name, QStringLiteral("frxr_results"));
}

void TestResultsPaper::rangesThatPrintNothing() {
    PreviewCatcher catcher;
    MessageBox::queueAnswer(QMessageBox::Ok);
    showMonthResults(nullptr, QDate(2027, 1, 1), QDate(2027, 2, 1));
    QCOMPARE(MessageBox::takeShownTexts(),
             QStringList{"月間実績は31日分までです。期間を31日以内にしてください。"});
    MessageBox::queueAnswer(QMessageBox::Ok);
    showMonthResults(nullptr, QDate(2027, 3, 1), QDate(2027, 3, 31));
    QCOMPARE(MessageBox::takeShownTexts(), QStringList{"出力データがありません"});
    QCoreApplication::processEvents();
    QCOMPARE(catcher.shown, 0);
}

KEPO_TEST_MAIN(TestResultsPaper)
#include "tst_resultspaper.moc"
