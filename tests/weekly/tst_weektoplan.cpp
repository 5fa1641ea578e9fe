// The expansion window: confirmation, cancel, ticks edited in the grid,
// Ctrl+Delete of a candidate, and the chosen month kept between runs.
#include "ModalSteps.h"
#include "PartlyVisibleRow.h"
#include "TestDb.h"
#include "TestPrograms.h"

#include "ui/DatasetGrid.h"
#include "ui/MessageBox.h"
#include "weekly/TF_WeekToPlan.h"

#include <QCheckBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QtTest>

using kepo::MessageBox::queueAnswer;
using kepo::MessageBox::takeShownTexts;

class TestWeekToPlan : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void noKeepsTheWindowAndCancelChangesNothing();
    void ticksAndDeletedCandidatesDecideWhoIsExpanded();
    void noYearChosenIsRefused();
    void partlyVisibleCandidateIsTheOneDeleted();
    void officeDefaultAndKeyboardChooseTheScope();
    void handWorkGoesOnlyWhenAsked();

private:
    // Opens the expansion window and runs `steps` in it; the test fails when
    // it does not open.
    bool run(const std::function<void()> &steps,
             std::source_location where = std::source_location::current());
    void click(const char *button) {
        QTest::mouseClick(w->findChild<QPushButton *>(button), Qt::LeftButton);
    }
    QString monthVisits();
    // The confirmation; `hand` is what it says of the visits added or
    // changed by hand, when there are any.
    static QString confirmation(int create, const QString &deleted, const QString &hand = {}) {
        return QString("作成する予定：%1件\r\n消去する予定：%2\r\n%3\r\nよろしいですか？")
            .arg(create)
            .arg(deleted)
            .arg(hand.isEmpty() ? QString() : "手で追加・変更した予定：" + hand + "\r\n");
    }

    std::unique_ptr<TestDb> db;
    std::unique_ptr<kepo::TF_WeekToPlan> w;
    QList<int> cids;
};

void TestWeekToPlan::init() {
    db = std::make_unique<TestDb>();
    w = std::make_unique<kepo::TF_WeekToPlan>();
    cids.clear();
    for (const char *name : {"甲", "乙", "丙"}) {
        const int cid = db->addCustomer(name, QString(name) + "山");
        db->exec(
            "insert into t_w (cid, wno2, ws1, ws2, wss, nid, carid) values (?, 1, 9, 0, 45, 1, "
            "1)",
            {cid});
        cids << cid;
    }
    w->selectMonth(2024, 4); // Mondays 1, 8, 15, 22, 29
    db->addVisit(QDate(2024, 4, 10), cids.first());
    takeShownTexts();
}

void TestWeekToPlan::cleanup() {
    w.reset();
    db.reset();
}

bool TestWeekToPlan::run(const std::function<void()> &steps, std::source_location where) {
    bool rebuilt = false;
    inModalWindow(
        w.get(), [&] { rebuilt = w->runExpansion(); }, steps, where);
    return rebuilt;
}

QString TestWeekToPlan::monthVisits() {
    return db
        ->joined("select cid || '@' || substr(sdate, 9) from t_s "
                 "where sdate between '2024-04-01' and '2024-04-30' order by cid, sdate",
                 {}, " ");
}

void TestWeekToPlan::noKeepsTheWindowAndCancelChangesNothing() {
    const QString before = monthVisits();
    bool openAfterNo = false;
    const bool rebuilt = run([&] {
        queueAnswer(QMessageBox::No);
        click("B_WeekToPlanGo");
        openAfterNo = w->isVisible();
        click("B_WeekToPlanCancel");
    });
    QVERIFY(openAfterNo);
    QVERIFY(!rebuilt);
    // The visit added by hand on the 10th stays unless the user asks.
    QCOMPARE(takeShownTexts(), QStringList{confirmation(15, "0件（この月のすべての予定）",
                                                        "1件（残します）")});
    QCOMPARE(monthVisits(), before);
    QVERIFY(!db->dm()->FD_createplan->isOpen());
}

void TestWeekToPlan::ticksAndDeletedCandidatesDecideWhoIsExpanded() {
    const bool rebuilt = run([&] {
        kepo::Dataset *cp = db->dm()->FD_createplan;
        QCOMPARE(cp->recordCount(), 3);
        for (int r = 0; r < 3; ++r)
            QVERIFY(cp->valueAt(r, "ccheck").toBool()); // every candidate starts ticked
        kepo::DatasetGrid *grid = w->grid();
        // Untick the first customer by clicking its tick.
        const int col = db->dm()->DS_createplan->fieldColumn("ccheck");
        const QRect cell = grid->visualRect(grid->model()->index(0, col));
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {},
                          QPoint(cell.left() + 9, cell.center().y()));
        QVERIFY(!cp->valueAt(0, "ccheck").toBool());
        // Remove the second with Ctrl+Delete; moving there saves the untick.
        grid->selectRow(1);
        queueAnswer(QMessageBox::Ok);
        QTest::keyClick(grid, Qt::Key_Delete, Qt::ControlModifier);
        QCOMPARE(cp->recordCount(), 2);
        queueAnswer(QMessageBox::Yes);
        click("B_WeekToPlanGo");
    });
    QVERIFY(rebuilt);
    QCOMPARE(takeShownTexts(),
             QStringList({"レコードを削除しますか？",
                          confirmation(5, "0件（この月のすべての予定）", "1件（残します）")}));
    const int c = cids.at(2);
    QCOMPARE(monthVisits(),
             QString("%2@10 %1@01 %1@08 %1@15 %1@22 %1@29").arg(c).arg(cids.at(0)));
    QCOMPARE(db->joined("select cid || ':' || ccheck from t_createplan order by cid", {}, ","),
             QString("%1:0,%2:1").arg(cids.at(0)).arg(c));
    // The month chosen stays for the next run.
    QCOMPARE(w->selectedYear(), 2024);
    QCOMPARE(w->selectedMonth(), 4);
}

void TestWeekToPlan::noYearChosenIsRefused() {
    w->selectMonth(2040, 4);
    QCOMPARE(w->selectedYear(), 0);
    const QString before = monthVisits();
    bool stillOpen = false;
    run([&] {
        queueAnswer(QMessageBox::Ok);
        click("B_WeekToPlanGo");
        stillOpen = w->isVisible();
    });
    QVERIFY(stillOpen);
    QCOMPARE(takeShownTexts(), QStringList{"展開する年と月を選択してください。"});
    QCOMPARE(monthVisits(), before);
}

// A click on the half-shown last candidate scrolls the list while the
// button is down: Ctrl+Delete then removes the candidate highlighted, which
// is the one clicked.
void TestWeekToPlan::partlyVisibleCandidateIsTheOneDeleted() {
    for (int i = 0; i < 40; ++i) {
        const int cid = db->addCustomer(QString("客%1").arg(i), QString("顧客%1").arg(i));
        db->exec("insert into t_w (cid, wno3, ws1, ws2, wss, nid, carid) values (?, 1, 9, 0, 45, "
                 "1, 1)",
                 {cid});
    }
    int clicked = 0;
    run([&] {
        QVERIFY(w->isVisible());
        kepo::DatasetGrid *grid = w->grid();
        const int row = clickPartlyVisibleRow(grid);
        QVERIFY2(row > 0, "the candidate list shows no partly visible row");
        clicked =
            grid->model()->index(row, db->dm()->DS_createplan->fieldColumn("cid")).data().toInt();
        const QString disagreement = rowDisagreement(grid, row);
        QVERIFY2(disagreement.isEmpty(), qPrintable(disagreement));
        queueAnswer(QMessageBox::Ok);
        QTest::keyClick(grid, Qt::Key_Delete, Qt::ControlModifier);
        QCOMPARE(takeShownTexts(), QStringList{"レコードを削除しますか？"});
        click("B_WeekToPlanCancel");
    });
    QVERIFY(clicked > 0);
    QCOMPARE(db->scalar("select count(*) from t_createplan where cid = ?", {clicked}).toInt(), 0);
    QCOMPARE(db->scalar("select count(*) from t_createplan").toInt(),
             42); // 43 candidates, one removed
}

// The window opens on the office's default ("選択した顧客の予定のみ作り直す"
// once the settings say so); the keyboard alone switches the choice, and the
// run keeps the unticked customers' visits, hand-made ones included.
void TestWeekToPlan::officeDefaultAndKeyboardChooseTheScope() {
    db->exec("update t_jcal set jkeepothers = 1");
    db->addVisit(QDate(2024, 4, 11), cids.at(1), 2, 1, 15, 0, 60, {}, "手で追加");
    QString firstChoice;
    const bool rebuilt = run([&] {
        auto *whole = w->findChild<QRadioButton *>("RB_WholeMonth");
        auto *ticked = w->findChild<QRadioButton *>("RB_TickedOnly");
        firstChoice = ticked->isChecked() ? "ticked" : "whole";
        QCOMPARE(ticked->accessibleName(), QString("選択した顧客の予定のみ作り直す"));
        // The arrow keys move between the two choices, as in any radio group.
        QApplication::setActiveWindow(w.get()); // where the user's keys go
        ticked->setFocus();
        QVERIFY(ticked->hasFocus());
        QTest::keyClick(ticked, Qt::Key_Left);
        QVERIFY(whole->isChecked());
        QTest::keyClick(whole, Qt::Key_Right);
        QVERIFY(ticked->isChecked());
        kepo::Dataset *cp = db->dm()->FD_createplan;
        cp->first();
        cp->next(); // the second customer, who has the hand-made visit
        QCOMPARE(cp->value("cid").toInt(), cids.at(1));
        cp->edit();
        cp->setValue("ccheck", false);
        QVERIFY(cp->post());
        queueAnswer(QMessageBox::Yes);
        click("B_WeekToPlanGo");
    });
    QCOMPARE(firstChoice, QString("ticked"));
    QVERIFY(rebuilt);
    QCOMPARE(takeShownTexts(),
             QStringList{confirmation(
                 10, "0件（選択した顧客の予定のみ。ほかの顧客の予定は残ります）", "1件（残します）")});
    const int a = cids.at(0), b = cids.at(1), c = cids.at(2);
    QCOMPARE(monthVisits(),
             QString("%1@01 %1@08 %1@10 %1@15 %1@22 %1@29 %2@11 %3@01 %3@08 %3@15 %3@22 %3@29")
                 .arg(a)
                 .arg(b)
                 .arg(c));
}

// "手で追加・変更した予定を残す" starts ticked on every run; unticked from
// the keyboard, the run replaces the hand work as the expansion always did,
// and the confirmation says so first.
void TestWeekToPlan::handWorkGoesOnlyWhenAsked() {
    QString label;
    const bool rebuilt = run([&] {
        auto *keep = w->findChild<QCheckBox *>("CB_KeepHandWork");
        QVERIFY(keep && keep->isChecked());
        label = keep->accessibleName();
        QApplication::setActiveWindow(w.get());
        keep->setFocus();
        QTest::keyClick(keep, Qt::Key_Space);
        QVERIFY(!keep->isChecked());
        queueAnswer(QMessageBox::Yes);
        click("B_WeekToPlanGo");
    });
    QVERIFY(rebuilt);
    QCOMPARE(label, QString("手で追加・変更した予定を残す"));
    QCOMPARE(takeShownTexts(), QStringList{confirmation(15, "1件（この月のすべての予定）",
                                                        "1件（消去します）")});
    QVERIFY2(!monthVisits().contains("@10"), qPrintable(monthVisits()));
    QCOMPARE(monthVisits().split(' ').size(), 15);

    // The next run keeps them again: a visit added since stays.
    db->addVisit(QDate(2024, 4, 10), cids.first());
    bool keptAgain = false;
    run([&] {
        keptAgain = w->findChild<QCheckBox *>("CB_KeepHandWork")->isChecked();
        queueAnswer(QMessageBox::Yes);
        click("B_WeekToPlanGo");
    });
    QVERIFY(keptAgain);
    QCOMPARE(takeShownTexts(), QStringList{confirmation(15, "15件（この月のすべての予定）",
                                                        "1件（残します）")});
    QVERIFY2(monthVisits().contains(QString("%1@10").arg(cids.first())), qPrintable(monthVisits()));
}

KEPO_TEST_MAIN(TestWeekToPlan)
#include "tst_weektoplan.moc"
