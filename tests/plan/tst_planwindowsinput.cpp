// The weekly register, the plan list, the day board and the visit dialog as
// a user meets them: lists with no row say why nothing can be typed, a
// question that would throw a day away does not do so on Enter, and the
// visit dialog's customer is announced as itself.
#include "BoardFixture.h"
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

namespace {

// Shows `window` modally through `execute` and runs `steps` inside it; the
// window is closed afterwards if the steps left it open. Returns whether it
// was seen open.
template <typename Window>
bool runInside(Window &window, const std::function<int()> &execute,
               const std::function<void()> &steps) {
    bool seen = false;
    QTimer::singleShot(0, &window, [&] {
        seen = window.isVisible();
        steps();
        if (window.isVisible())
            window.done(QDialog::Rejected);
    });
    execute();
    return seen;
}

// Presses Enter in the message box that the next blocking call shows.
void pressEnterInNextBox() {
    QTimer::singleShot(0, [] {
        if (QWidget *box = QApplication::activeModalWidget())
            QTest::keyClick(box, Qt::Key_Return);
    });
}

} // namespace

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
    const bool seen = runInside(
        w, [&] { return w.execute(); },
        [&] {
            kepo::RecordPanel *first = w.panels()->panel(0);
            QVERIFY(first->isVisible());
            QVERIFY(!first->isEnabled());
            QVERIFY2(first->toolTip().contains(QStringLiteral("「新規レコード」")),
                     qPrintable(first->toolTip()));
            auto *note = first->findChild<QLineEdit *>("E_wetc1");
            QVERIFY(!note->isEnabled());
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
    QVERIFY(seen);
    QCOMPARE(db.scalar("select wetc1 || ':' || wno2 from t_w").toString(), QString("abc:1"));
}

void TestPlanWindowsInput::planListWithoutVisitsSaysWhy() {
    TestDb db;
    kepo::TF_ShowPlan w;
    const bool seen = runInside(
        w, [&] { return w.execute(); },
        [&] {
            QCOMPARE(db.dm()->FD_Plan->recordCount(), 0);
            kepo::RecordPanel *first = w.panels()->panel(0);
            QVERIFY(first->isVisible());
            QVERIFY(!first->isEnabled());
            QVERIFY2(first->toolTip().contains(QStringLiteral("「新規レコード」")),
                     qPrintable(first->toolTip()));
            QVERIFY(!w.panels()->panel(1)->isVisible());
            QTest::mouseClick(w.findChild<QPushButton *>("B_AddNew"), Qt::LeftButton);
            QVERIFY(first->isEnabled());
            QTest::mouseClick(w.findChild<QPushButton *>("B_Cancel"), Qt::LeftButton);
            QVERIFY(!first->isEnabled());
            QTest::mouseClick(w.findChild<QPushButton *>("B_Close"), Qt::LeftButton);
        });
    QVERIFY(seen);
    QCOMPARE(db.scalar("select count(*) from t_s").toInt(), 0);
}

void TestPlanWindowsInput::escapeThenEnterKeepsTheDay() {
    BoardFixture f;
    f.db.addVisit(f.day, f.customer(QStringLiteral("山田")), 1, 1, 9, 0, 60);
    kepo::MessageBox::takeShownTexts();
    bool stillOpen = false;
    new WhenShown(f.board.get(), [&] {
        pressEnterInNextBox();
        QTest::keyClick(f.board.get(), Qt::Key_Escape);
        stillOpen = f.board->isVisible();
        kepo::MessageBox::queueAnswer(QMessageBox::Ok);
        QTest::keyClick(f.board.get(), Qt::Key_Escape);
    });
    QVERIFY(!f.board->planDay(f.day, {}));
    QCOMPARE(
        kepo::MessageBox::takeShownTexts(),
        QStringList(2, QStringLiteral("キャンセルします。変更は登録されませんが宜しいですか？")));
    QVERIFY(stillOpen);
}

void TestPlanWindowsInput::visitDialogAnnouncesCustomer() {
    BoardFixture f;
    const int cid = f.customer(QStringLiteral("山田"));
    f.db.addVisit(f.day, cid, 1, 1, 9, 0, 60);
    QVERIFY(f.board->buildBoard(f.day));
    QString number, name, numberCaption;
    bool seen = false;
    whenModal([&](QWidget *w) {
        auto *dlg = qobject_cast<TF_YoteiDlg *>(w);
        seen = dlg && dlg->isVisible();
        if (!dlg)
            return;
        number = QAccessible::queryAccessibleInterface(dlg->L_cid)->text(QAccessible::Name);
        numberCaption =
            QAccessible::queryAccessibleInterface(dlg->L_cid)->text(QAccessible::Description);
        name = QAccessible::queryAccessibleInterface(dlg->L_cname)->text(QAccessible::Name);
        dlg->B_Cancel->click();
    });
    BoardFixture::mouse(f.panel(0), QEvent::MouseButtonDblClick);
    QVERIFY(seen);
    QCOMPARE(number, QString::number(cid));
    QCOMPARE(name, QStringLiteral("山田"));
    QCOMPARE(numberCaption, QStringLiteral("顧客番号："));
}

QTEST_MAIN(TestPlanWindowsInput)
#include "tst_planwindowsinput.moc"
