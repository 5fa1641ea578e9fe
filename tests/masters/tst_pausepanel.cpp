// The customer register's "休止期間": the list follows the customer chosen,
// a pause is added and deleted (after a question) from the keyboard, a pause
// that ends before it starts is refused, and a customer not yet saved has none.
#include "TestPrograms.h"
#include "WindowDriver.h"

#include "TestDb.h"

#include "masters/CustomerPausePanel.h"
#include "masters/TF_cust.h"
#include "ui/MessageBox.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QtTest>

using kepo::DM;
using kepo::MessageBox::queueAnswer;
using kepo::MessageBox::takeShownTexts;

namespace {
// Collects the text of every row of a list widget, top to bottom, so a whole list can be checked
// with one QCOMPARE; an empty list gives an empty QStringList.
QStringList lines(QListWidget *l) {
    QStringList out;
    for (int i = 0; i < l->count(); ++i)
        out << l->item(i)->text();
    return out;
}
} // namespace

class TestPausePanel : public QObject {
    Q_OBJECT
private slots:
    // Runs before each test function: draining the recorded message texts here keeps messages left
    // by an earlier test out of this test's takeShownTexts comparison.
    void init() { takeShownTexts(); }
    void pausesFollowTheCustomer();
    void refusedPauses_data();
    void refusedPauses();
};

// The list texts are copied into locals at each stage of the modal run and compared after it
// returns, so every stage's list is still at hand for the final checks.
void TestPausePanel::pausesFollowTheCustomer() {
    TestDb db;
    const int a = db.addCustomer("甲", "甲山");
    const int b = db.addCustomer("乙", "乙川");
    // Only customer a gets a stored pause, so a's list has exactly one row and b's starts empty.
    db.exec("insert into t_pause (cid, pfrom, pto, pnote) values (?, '2027-01-05', '2027-01-20', "
            "'入院')",
            {a});
    kepo::TF_cust w;
    // The pause panel lives inside the customer window, and its list is refilled from whichever
    // row the customer dataset is on.
    kepo::CustomerPausePanel *p = w.pauses;
    QStringList first, second, afterAdd, afterDelete;
    bool disabledForNew = false;
    driveModal(w, [&] {
        QApplication::setActiveWindow(&w);
        // The window opens on a's row, as the expected first list holds a's seeded pause.
        first = lines(p->LB_Pauses);
        // Row 1 is b; the cid check confirms the dataset has moved, so the second snapshot is b's
        // list.
        clickRow(w.DBGrid1, 1);
        QCOMPARE(DM->FD_cust->asInt("cid"), b);
        second = lines(p->LB_Pauses);
        // b goes into hospital from 2027-02-01, no end known yet.
        p->DE_PauseFrom->setDate(QDate(2027, 2, 1));
        // Space on the focused checkbox ticks it as a user would; with no end the end-date edit
        // turns disabled and the pause is listed with the no-end text.
        p->CK_NoEnd->setFocus();
        QTest::keyClick(p->CK_NoEnd, Qt::Key_Space);
        QVERIFY(!p->DE_PauseTo->isEnabled());
        typeText(p->E_PauseNote, "入院");
        // Space activates the focused-style push button from the keyboard; the new pause is stored
        // for b, the current customer.
        QTest::keyClick(p->B_PauseAdd, Qt::Key_Space);
        afterAdd = lines(p->LB_Pauses);
        // Deleting asks; OK deletes.
        p->LB_Pauses->setCurrentRow(0);
        // The queued Ok is the answer to the confirmation that deleting asks; that question's text
        // is checked after the run.
        queueAnswer(QMessageBox::Ok);
        QTest::keyClick(p->B_PauseDelete, Qt::Key_Space);
        afterDelete = lines(p->LB_Pauses);
        // A new customer not yet saved has no pauses to edit.
        QTest::mouseClick(w.B_AddNew, Qt::LeftButton);
        disabledForNew = !p->isEnabled() && p->LB_Pauses->count() == 0;
        QTest::mouseClick(w.B_Cancel, Qt::LeftButton);
        QTest::mouseClick(w.B_Close, Qt::LeftButton);
    });
    QCOMPARE(first, QStringList{"2027/01/05～2027/01/20　入院"});
    QCOMPARE(second, QStringList{});
    QCOMPARE(afterAdd, QStringList{"2027/02/01～（終了日なし）　入院"});
    QCOMPARE(afterDelete, QStringList{});
    QVERIFY(disabledForNew);
    QCOMPARE(takeShownTexts(),
             QStringList{"休止期間「2027/02/01～（終了日なし）　入院」を削除しますか？"});
    // Only a's seeded row is left: b's pause was added and then deleted; a null end would print as
    // '-'.
    QCOMPARE(db.joined("select cid || ' ' || pfrom || ' ' || coalesce(pto, '-') "
                       "from t_pause order by pid"),
             QString("%1 2027-01-05 2027-01-20").arg(a));
}

// Each row gives a from/to pair that must be refused and the one message the refusal shows.
void TestPausePanel::refusedPauses_data() {
    QTest::addColumn<QDate>("from");
    QTest::addColumn<QDate>("to");
    QTest::addColumn<QString>("message");
    QTest::newRow("end before start")
        << QDate(2027, 1, 20) << QDate(2027, 1, 19)
        << "休止期間の終了日が開始日より前です。終了日を開始日以降にしてください。";
}

void TestPausePanel::refusedPauses() {
    QFETCH(QDate, from);
    QFETCH(QDate, to);
    QFETCH(QString, message);
    TestDb db;
    db.addCustomer("甲", "甲山");
    kepo::TF_cust w;
    kepo::CustomerPausePanel *p = w.pauses;
    driveModal(w, [&] {
        p->DE_PauseFrom->setDate(from);
        p->DE_PauseTo->setDate(to);
        // Ok answers the refusal message shown when the add is tried.
        queueAnswer(QMessageBox::Ok);
        QTest::mouseClick(p->B_PauseAdd, Qt::LeftButton);
        // The refused pause never reaches the list.
        QCOMPARE(p->LB_Pauses->count(), 0);
        QTest::mouseClick(w.B_Close, Qt::LeftButton);
    });
    QCOMPARE(takeShownTexts(), QStringList{message});
    // Nor does it reach the table.
    QCOMPARE(db.scalar("select count(*) from t_pause").toInt(), 0);
}

KEPO_TEST_MAIN(TestPausePanel)
#include "tst_pausepanel.moc"
