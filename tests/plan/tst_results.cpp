// 実績入力: a day's results from the keyboard, the usual values a visit
// marked done takes, what 登録 refuses, and another desk's result met at
// registering.
#include "ModalSteps.h"
#include "TestDb.h"
#include "TestPrograms.h"
#include "TypeText.h"

#include "data/base/Clock.h"
#include "plan/TF_Results.h"
#include "ui/MessageBox.h"

#include <QApplication>
#include <QTableWidget>
#include <QTest>

using kepo::TF_Results;

namespace {

const QDate kDay(2016, 2, 1);

// Five cars of twelve visits each, hourly from 8:00; car 3's visits are of
// the template's 清拭, a partial bath. Car 1 has a nurse and two care workers,
// car 2 two care workers and no nurse; the others have no crew registered.
void fillDay(TestDb &db) {
    db.exec("INSERT INTO t_staff (stid, stname, stkana, stjob) VALUES "
            "(1, '青木', 'アオキ', 0), (2, '伊藤', 'イトウ', 2), (3, '上田', 'ウエダ', 2), "
            "(4, '江藤', 'エトウ', 2), (5, '小野', 'オノ', 2)");
    db.exec("INSERT INTO t_crew (crdate, carid, stid) VALUES "
            "('2016-02-01', 1, 1), ('2016-02-01', 1, 2), ('2016-02-01', 1, 3), "
            "('2016-02-01', 2, 4), ('2016-02-01', 2, 5)");
    db.exec("BEGIN");
    for (int car = 1; car <= 5; ++car)
        for (int i = 0; i < 12; ++i) {
            const int cid =
                db.addCustomer(QStringLiteral("客%1%2").arg(car).arg(i, 2, 10, QLatin1Char('0')),
                               QStringLiteral("顧客%1-%2様").arg(car).arg(i));
            db.addVisit(kDay, cid, car, car == 3 ? 2 : 1, 8 + i, car * 5, 45);
        }
    db.exec("COMMIT");
}

} // namespace

class TestResults : public QObject {
    Q_OBJECT
private slots:
    void init() { kepo::setCurrentDateTime(QDateTime(kDay, QTime(18, 0))); }
    void cleanup() { kepo::setCurrentDateTime({}); }
    void aDayFromTheKeyboard();
    void whatRegisteringRefuses();
};

// Sixty visits, three exceptions, in at most forty key presses: every
// visit done at once, then the exceptions found with the page and arrow keys
// and set with digits.
void TestResults::aDayFromTheKeyboard() {
    TestDb db;
    fillDay(db);
    TF_Results window;
    int presses = 0;
    bool saved = false;
    inModal([&] { saved = window.enterResults(kDay); },
            [&](QWidget *w) {
                QCOMPARE(w, &window);
                window.activateWindow();
                QVERIFY(QTest::qWaitForWindowActive(&window));
                QTableWidget *table = window.TG_Results;
                QCOMPARE(table->rowCount(), 60);
                QCOMPARE(window.L_Count->text(), QStringLiteral("未入力 60件　実施 0件　中止 0件"));
                QCOMPARE(QApplication::focusWidget(), table);
                auto press = [&](Qt::Key key, Qt::KeyboardModifiers modifiers = {}) {
                    ++presses;
                    QTest::keyClick(QApplication::focusWidget(), key, modifiers);
                };
                // To a row and column: pages, then single rows, then across.
                auto goTo = [&](int row, int column) {
                    while (table->currentRow() + 15 < row)
                        press(Qt::Key_PageDown);
                    while (table->currentRow() < row)
                        press(Qt::Key_Down);
                    while (table->currentColumn() < column)
                        press(Qt::Key_Right);
                    while (table->currentColumn() > column)
                        press(Qt::Key_Left);
                };
                // A mnemonic presses its button after a short flash.
                press(Qt::Key_A, Qt::AltModifier);
                QTRY_COMPARE(window.L_Count->text(),
                             QStringLiteral("未入力 0件　実施 60件　中止 0件"));
                QCOMPARE(QApplication::focusWidget(), table); // back in the table
                // Row 7 cancelled, ill: the state, then the reason it moves on to.
                goTo(7, TF_Results::StateColumn);
                press(Qt::Key_2);
                QCOMPARE(table->currentColumn(), int(TF_Results::ReasonColumn));
                press(Qt::Key_1);
                // Row 30 only a partial bath.
                goTo(30, TF_Results::BathColumn);
                press(Qt::Key_2);
                // Row 52 cancelled: in hospital.
                goTo(52, TF_Results::StateColumn);
                press(Qt::Key_2);
                press(Qt::Key_2);
                QCOMPARE(window.L_Count->text(), QStringLiteral("未入力 0件　実施 58件　中止 2件"));
                QCOMPARE(table->item(52, TF_Results::ReasonColumn)->text(), QStringLiteral("入院"));
                QVERIFY(table->item(52, TF_Results::CustomerColumn)->font().strikeOut());
                press(Qt::Key_S, Qt::AltModifier);
                QTRY_VERIFY(!window.isVisible());
            });
    QVERIFY(saved);
    QVERIFY2(presses <= 40, qPrintable(QString::number(presses)));
    // Each visit as registered: the rows are car by car in time order.
    const QString day = kDay.toString(Qt::ISODate);
    QCOMPARE(db.joined("SELECT carid || ':' || ss1 || ':' || sstate || ':' || sbath || ':' || "
                       "steam || ':' || coalesce(CAST(srfrom AS text), '-') || ':' || "
                       "coalesce(CAST(srto AS text), '-') || ':' || "
                       "coalesce(CAST(scancel AS text), '-') FROM t_s WHERE sdate = ? AND "
                       "(ss1 = 8 OR (carid = 1 AND ss1 = 15) OR (carid = 3 AND ss1 = 14) OR "
                       "(carid = 5 AND ss1 = 12)) ORDER BY carid, ss1",
                       {day}, " "),
             QStringLiteral("1:8:1:0:0:485:530:- 1:15:2:0:0:-:-:0 "     // row 7
                            "2:8:1:0:1:490:535:- "                      // care workers only
                            "3:8:1:1:0:495:540:- 3:14:1:1:0:855:900:- " // partial by service
                            "4:8:1:0:0:500:545:- "
                            "5:8:1:0:0:505:550:- 5:12:2:0:0:-:-:1")); // row 52
    QCOMPARE(db.scalar("SELECT count(*) FROM t_s WHERE sdate = ? AND sstate = 1", {day}).toInt(),
             58);
    // Row 30 is car 3's 14:00 visit, a partial bath by its service anyway:
    // the digit 2 kept it so; the one before it was full by choice of none.
    QCOMPARE(db.scalar("SELECT count(*) FROM t_s WHERE carid = 3 AND sbath = 1").toInt(), 12);
    // The crews were left as they were.
    QCOMPARE(db.scalar("SELECT count(*) FROM t_crew").toInt(), 5);
}

// 登録 refuses a cancellation without its reason, その他 without its text and
// an end before the start, naming the visit; a day after today is refused
// at once; a result another desk entered meanwhile is told and nothing is
// written.
void TestResults::whatRegisteringRefuses() {
    TestDb db;
    const int a = db.addCustomer(QStringLiteral("山田"), QStringLiteral("山田太郎"));
    const int b = db.addCustomer(QStringLiteral("川口"), QStringLiteral("川口花子"));
    db.addVisit(kDay, a, 1, 1, 9);
    const int other = db.addVisit(kDay, b, 1, 1, 11);
    TF_Results window;
    QStringList told;
    const QStringList windows = inModals(
        [&] { window.enterResults(kDay); },
        {[&](QWidget *) {
             QTableWidget *table = window.TG_Results;
             window.chooseCode(0, TF_Results::StateColumn, 2); // 中止, no reason
             kepo::MessageBox::queueAnswer(QMessageBox::Ok);
             window.B_Ok->click();
             QVERIFY(window.isVisible());
             QCOMPARE(table->currentColumn(), int(TF_Results::ReasonColumn));
             window.chooseCode(0, TF_Results::ReasonColumn, 5); // その他
             QCOMPARE(table->currentColumn(), int(TF_Results::ReasonTextColumn));
             kepo::MessageBox::queueAnswer(QMessageBox::Ok);
             window.B_Ok->click();
             table->item(0, TF_Results::ReasonTextColumn)->setText(QStringLiteral("家族の法事"));
             // A time that is no time, then an end before the start.
             kepo::MessageBox::queueAnswer(QMessageBox::Ok);
             table->item(1, TF_Results::ToColumn)->setText(QStringLiteral("25:00"));
             QCOMPARE(table->item(1, TF_Results::ToColumn)->text(), QString());
             table->item(1, TF_Results::FromColumn)->setText(QStringLiteral("1130"));
             table->item(1, TF_Results::ToColumn)->setText(QStringLiteral("11:00"));
             QCOMPARE(window.visitOfRow(1).sstate, 1);
             kepo::MessageBox::queueAnswer(QMessageBox::Ok);
             window.B_Ok->click();
             QVERIFY(window.isVisible());
             table->item(1, TF_Results::ToColumn)->setText(QStringLiteral("１２時"));
             // A pasted note: a NUL taken out, cut at its fifty characters
             // with the emoji at the cut whole.
             const QString fifty = QString(49, QChar(u'あ')) + QStringLiteral("🛁");
             table->item(1, TF_Results::NoteColumn)
                 ->setText(QString(QChar(0)) + fifty + QStringLiteral("いう"));
             QCOMPARE(window.visitOfRow(1).srnote, fifty);
             // Another desk enters a result for the visit meanwhile: told,
             // and the window comes back as it was.
             db.exec("UPDATE t_s SET sstate = 1 WHERE sid = ?", {other});
             kepo::MessageBox::queueAnswer(QMessageBox::No); // keep the window
             window.B_Ok->click();
         },
         [&](QWidget *) {
             told = kepo::MessageBox::takeShownTexts();
             QCOMPARE(window.visitOfRow(0).scnote, QStringLiteral("家族の法事"));
             kepo::MessageBox::queueAnswer(QMessageBox::Ok); // throw the typing away
             window.B_Cancel->click();
         }});
    QCOMPARE(windows.size(), 2);
    QCOMPARE(told.size(), 5);
    QCOMPARE(told[0], QStringLiteral("09:00 山田：中止理由を選んでください。"));
    QCOMPARE(told[1], QStringLiteral("09:00 山田：中止理由が「その他」のときは、その理由を入力して"
                                     "ください。"));
    QCOMPARE(told[2], QStringLiteral("時刻が読めません。9:30 のように入れてください。"));
    QCOMPARE(told[3], QStringLiteral("11:00 川口：実績終了は実績開始より後の時刻にしてください。"));
    QVERIFY2(told[4].contains(QStringLiteral("実績：09:00 山田 中止（その他：家族の法事）")),
             qPrintable(told[4]));
    QCOMPARE(db.joined("SELECT sstate FROM t_s ORDER BY ss1", {}, " "), QStringLiteral("0 1"));

    QCOMPARE(kepo::MessageBox::takeShownTexts(),
             QStringList{"入力した実績はまだ登録されていません。\n破棄して閉じますか？"});
    // A day after today.
    kepo::MessageBox::queueAnswer(QMessageBox::Ok);
    QVERIFY(!window.enterResults(kDay.addDays(1)));
    QCOMPARE(kepo::MessageBox::takeShownTexts(),
             QStringList{"実績は今日までの日にだけ入力できます。\n2016/02/02はまだ先の日です。"});
}

KEPO_TEST_MAIN(TestResults)
#include "tst_results.moc"
