// A visit with a result on the day board: its mark shows in words and to a
// screen reader, a move asks first (once per visit), and deleting it names
// the result that goes with it.
#include "BoardFixture.h"
#include "BoardSteps.h"
#include "TestPrograms.h"

#include "data/base/Clock.h"
#include "plan/BoardToolBar.h"
#include "plan/TF_PlanCar.h"
#include "plan/TF_Results.h"
#include "ui/MessageBox.h"

#include <QAccessible>
#include <QTableWidget>
#include <QTest>
#include <QUndoStack>

using kepo::TMyPanel;

class TestBoardResults : public QObject {
    Q_OBJECT
private slots:
    void visitWithAResultIsMarkedAndAsksBeforeItGoes();
    void resultsOpenOnTheDayAsRegistered();
};

void TestBoardResults::visitWithAResultIsMarkedAndAsksBeforeItGoes() {
    BoardFixture f;
    const int a = f.customer("山田");
    const int b = f.customer("川口");
    const int c = f.customer("佐野");
    const int done = f.db.addVisit(f.day, a, 1, 1, 9);
    const int cancelled = f.db.addVisit(f.day, b, 2, 1, 10);
    f.db.addVisit(f.day, c, 3, 1, 11);
    f.db.exec("UPDATE t_s SET sstate = 1, sbath = 1, srfrom = 540, srto = 585 WHERE sid = ?",
              {done});
    f.db.exec("UPDATE t_s SET sstate = 2, scancel = 5, scnote = '家族の法事' WHERE sid = ?",
              {cancelled});
    QStringList asked;
    QVERIFY(!planDayAtKeyboard(f, [&] {
        TMyPanel *p = f.panel(0);
        QVERIFY(p->caption().startsWith(QStringLiteral("09:00 【清】")));
        QVERIFY(f.panel(1)->caption().startsWith(QStringLiteral("10:00 【中】")));
        QVERIFY(!f.panel(2)->caption().contains(QStringLiteral("【")));
        QVERIFY(f.panel(1)->toolTip().contains(QStringLiteral("実績：中止（その他：家族の法事）")));
        QAccessibleInterface *spoken = QAccessible::queryAccessibleInterface(p);
        QVERIFY(
            spoken->text(QAccessible::Name).endsWith(QStringLiteral("実績 実施（部分浴・清拭）")));

        // A move asks; No leaves the visit where it was, Yes moves it, and
        // the next step of the same visit asks no more.
        p->setFocus();
        kepo::MessageBox::queueAnswer(QMessageBox::No);
        pressKey(f, Qt::Key_Right);
        QCOMPARE(p->getpm1(), QStringLiteral("09:00"));
        QCOMPARE(f.board->history()->count(), 0);
        kepo::MessageBox::queueAnswer(QMessageBox::Yes);
        pressKey(f, Qt::Key_Right);
        pressKey(f, Qt::Key_Right);
        QCOMPARE(f.board->history()->count(), 2);
        QVERIFY(p->getpm1() != QStringLiteral("09:00"));
        // A visit without a result moves without a word.
        f.panel(2)->setFocus();
        pressKey(f, Qt::Key_Right);
        QCOMPARE(f.board->history()->count(), 3);
        asked = kepo::MessageBox::takeShownTexts();

        // Deleting names the result; Cancel keeps the visit.
        f.panel(1)->setFocus();
        kepo::MessageBox::queueAnswer(QMessageBox::Cancel);
        pressKey(f, Qt::Key_Delete);
        QCOMPARE(f.board->visitPanels().size(), 3);
        asked += kepo::MessageBox::takeShownTexts();
        kepo::MessageBox::queueAnswer(QMessageBox::Ok);
        f.board->B_Cancel->click();
    }));
    const QString move = QStringLiteral(
        "この予定には実績「実施（部分浴・清拭）」が入っています。\n予定を動かしてよろしいですか？");
    QCOMPARE(asked, QStringList(
                        {move, move,
                         QStringLiteral("この予定には実績「中止（その他：家族の法事）」が入っていま"
                                        "す。削除すると実績も消えます。\nこの予定を削除してよろ"
                                        "しいですか？")}));
}

// 実績入力 from the board's tool bar: on the day as registered, so a board
// with changes not yet registered says so first; a result registered there
// shows on the board at once.
void TestBoardResults::resultsOpenOnTheDayAsRegistered() {
    BoardFixture f;
    kepo::setCurrentDateTime(QDateTime(f.day, QTime(18, 0)));
    const int a = f.customer("山田");
    f.db.addVisit(f.day, a, 1, 1, 9);
    f.db.addVisit(f.day, a, 2, 1, 11);
    QStringList told;
    kepo::MessageBox::takeShownTexts();
    QVERIFY(!planDayAtKeyboard(f, [&] {
        f.panel(1)->setFocus();
        pressKey(f, Qt::Key_Right);
        kepo::MessageBox::queueAnswer(QMessageBox::Ok);
        f.board->toolBar->B_Results->click();
        told = kepo::MessageBox::takeShownTexts();
        f.board->history()->undo();
        inModal([&] { f.board->toolBar->B_Results->click(); },
                [&](QWidget *w) {
                    auto *results = qobject_cast<kepo::TF_Results *>(w);
                    QVERIFY(results);
                    QCOMPARE(results->TG_Results->rowCount(), 2);
                    results->markAllDone();
                    results->B_Ok->click();
                });
        QVERIFY(f.panel(0)->caption().contains(QStringLiteral("【実】")));
        QVERIFY(f.panel(1)->caption().contains(QStringLiteral("【実】")));
        QCOMPARE(f.board->history()->count(), 0);
        f.board->B_Cancel->click();
    }));
    kepo::setCurrentDateTime({});
    QCOMPARE(told,
             QStringList{"この日の変更はまだ登録されていません。\n先に「登録(S)」で登録してから、"
                         "実績を入力してください。"});
    QCOMPARE(f.db.scalar("SELECT count(*) FROM t_s WHERE sstate = 1").toInt(), 2);
}

KEPO_TEST_MAIN(TestBoardResults)
#include "tst_boardresults.moc"
