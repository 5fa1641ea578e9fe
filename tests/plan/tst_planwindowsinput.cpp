// The weekly register, the plan list, the day board and the visit dialog as
// a user meets them: lists with no row say why nothing can be typed, a
// question that would throw a day away does not do so on Enter, and the
// visit dialog's customer is announced as itself.
#include "BoardFixture.h"
#include "BoardSteps.h"
#include "ModalSteps.h"
#include "TestPrograms.h"
#include "TypeText.h"

#include "plan/TF_ShowPlan.h"
#include "plan/TF_YoteiDlg.h"
#include "ui/MessageBox.h"
#include "ui/RecordPanelList.h"
#include "weekly/TF_Week.h"

#include <QAccessible>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

using kepo::TF_YoteiDlg;

// Each test builds its own TestDb or BoardFixture inside the slot, so no state is shared between
// the four tests.
class TestPlanWindowsInput : public QObject {
    Q_OBJECT
private slots:
    void weeklyRegisterWithoutRowsSaysWhy();
    void planListWithoutVisitsSaysWhy();
    void escapeThenEnterKeepsTheDay();
    void visitDialogAnnouncesCustomer();
};

void TestPlanWindowsInput::weeklyRegisterWithoutRowsSaysWhy() {
    TestDb db;
    db.addCustomer("a", QStringLiteral("顧客A"), QStringLiteral("ア"));
    kepo::TF_Week w;
    // The first lambda opens the window modally and the second acts inside it; the true result
    // checked below shows the window did close.
    const bool closed = inModalWindow(
        &w, [&] { w.execute(); },
        [&] {
            kepo::RecordPanel *first = w.panels()->panel(0);
            QVERIFY(first->isVisible());
            // With a customer but no weekly row, the first panel is shown disabled, and its tool
            // tip points the user to the new-record button.
            QVERIFY(!first->isEnabled());
            QVERIFY2(first->toolTip().contains(QStringLiteral("「新規レコード」")),
                     qPrintable(first->toolTip()));
            auto *note = first->findChild<QLineEdit *>("E_wetc1");
            QVERIFY(!note->isEnabled());
            // Keys sent to the disabled note field change nothing, and no row is created.
            QTest::keyClicks(note, "abc");
            QCOMPARE(note->text(), QString());
            QCOMPARE(db.dm()->FD_w->recordCount(), 0);

            QTest::mouseClick(w.findChild<QPushButton *>("B_AddNew"), Qt::LeftButton);
            QVERIFY(first->isEnabled());
            QVERIFY(first->toolTip().isEmpty());
            typeText(note, "abc");
            // A day ticked by a screen reader or the program is stored as well.
            first->findChild<QCheckBox *>("C_wno2")->setChecked(true);
            QTest::mouseClick(w.findChild<QPushButton *>("B_Close"), Qt::LeftButton);
        });
    QVERIFY(closed);
    // Concatenating the note and the day flag checks both columns in one query: "abc:1" means the
    // note was kept and wno2 was stored as 1.
    QCOMPARE(db.scalar("select wetc1 || ':' || wno2 from t_w").toString(), QString("abc:1"));
}

void TestPlanWindowsInput::planListWithoutVisitsSaysWhy() {
    TestDb db;
    kepo::TF_ShowPlan w;
    const bool closed = inModalWindow(
        &w, [&] { w.execute(); },
        [&] {
            QCOMPARE(db.dm()->FD_Plan->recordCount(), 0);
            kepo::RecordPanel *first = w.panels()->panel(0);
            QVERIFY(first->isVisible());
            QVERIFY(!first->isEnabled());
            QVERIFY2(first->toolTip().contains(QStringLiteral("「新規レコード」")),
                     qPrintable(first->toolTip()));
            // An empty plan list shows only one placeholder panel; the second panel stays hidden.
            QVERIFY(!w.panels()->panel(1)->isVisible());
            QTest::mouseClick(w.findChild<QPushButton *>("B_AddNew"), Qt::LeftButton);
            QVERIFY(first->isEnabled());
            // Cancelling the new record disables the panel again, and the count below confirms
            // that nothing was written.
            QTest::mouseClick(w.findChild<QPushButton *>("B_Cancel"), Qt::LeftButton);
            QVERIFY(!first->isEnabled());
            QTest::mouseClick(w.findChild<QPushButton *>("B_Close"), Qt::LeftButton);
        });
    QVERIFY(closed);
    QCOMPARE(db.scalar("select count(*) from t_s").toInt(), 0);
}

// A board with changes asks before Escape drops them (Enter on the
// question keeps the board); an unchanged board closes at once.
void TestPlanWindowsInput::escapeThenEnterKeepsTheDay() {
    BoardFixture f;
    f.db.addVisit(f.day, f.customer(QStringLiteral("山田")), 1, 1, 9, 0, 60);
    // The stored start is read as minutes since midnight, so the 9:00 visit reads 540; a moved
    // visit would give another number.
    const auto stored = [&f] { return f.db.scalar("select ss1 * 60 + ss2 from t_s"); };
    const QVariant before = stored();
    kepo::MessageBox::takeShownTexts();
    bool closedAtOnce = false;
    // saved starts true, so the later !saved check proves planDay itself returned false.
    bool saved = true;
    QVERIFY(inModalWindow(
        f.board.get(), [&] { saved = f.board->planDay(f.day, {}); },
        [&] {
            // Nothing has changed on the board yet, so this Escape closes it with no question, as
            // the empty message list below shows.
            QTest::keyClick(f.board.get(), Qt::Key_Escape);
            closedAtOnce = !f.board->isVisible();
        }));
    QVERIFY(closedAtOnce);
    QVERIFY(!saved);
    QCOMPARE(kepo::MessageBox::takeShownTexts(), QStringList());

    bool stillOpen = false;
    const bool closed = inModalWindow(
        f.board.get(), [&] { saved = f.board->planDay(f.day, {}); },
        [&] {
            f.panel(0)->setFocus();
            // Moving the visit changes the board, so the next Escape asks before dropping it.
            pressKey(f, Qt::Key_Right); // a little later
            // The Return key is set up before the Escape that raises the question, so Enter
            // answers it and the board stays open.
            pressKeyInNextMessageBox(Qt::Key_Return);
            QTest::keyClick(f.board.get(), Qt::Key_Escape);
            stillOpen = f.board->isVisible();
            // The second question is answered Ok, which lets the next Escape close the board
            // without saving.
            kepo::MessageBox::queueAnswer(QMessageBox::Ok);
            QTest::keyClick(f.board.get(), Qt::Key_Escape);
        });
    QVERIFY(closed);
    QVERIFY(!saved);
    // Exactly two identical questions: one kept the board by Enter, the other let it close.
    QCOMPARE(
        kepo::MessageBox::takeShownTexts(),
        QStringList(2, QStringLiteral("キャンセルします。変更は登録されませんが宜しいですか？")));
    QVERIFY(stillOpen);
    QCOMPARE(stored(), before);
}

void TestPlanWindowsInput::visitDialogAnnouncesCustomer() {
    BoardFixture f;
    const int cid = f.customer(QStringLiteral("山田"));
    f.db.addVisit(f.day, cid, 1, 1, 9, 0, 60);
    QVERIFY(f.board->buildBoard(f.day));
    QString number, name, numberCaption;
    const bool closed = inModal(
        [&] { BoardFixture::mouse(f.panel(0), QEvent::MouseButtonDblClick); },
        [&](QWidget *w) {
            auto *dlg = qobject_cast<TF_YoteiDlg *>(w);
            QVERIFY(dlg);
            // The number label's accessible name is the customer number, and its description is
            // the caption, so a screen reader announces both.
            QAccessibleInterface *a = QAccessible::queryAccessibleInterface(dlg->L_cid);
            number = a->text(QAccessible::Name);
            numberCaption = a->text(QAccessible::Description);
            name = QAccessible::queryAccessibleInterface(dlg->L_cname)->text(QAccessible::Name);
            // Cancelling closes the dialog, which lets inModal report that it closed.
            dlg->B_Cancel->click();
        });
    QVERIFY(closed);
    QCOMPARE(number, QString::number(cid));
    QCOMPARE(name, QStringLiteral("山田"));
    QCOMPARE(numberCaption, QStringLiteral("顧客番号："));
}

KEPO_TEST_MAIN(TestPlanWindowsInput)
#include "tst_planwindowsinput.moc"
