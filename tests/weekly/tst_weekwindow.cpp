// The weekly pattern register through its real window: opening refusal,
// the defaults of a new row, panels bound to their own rows, saving.
#include "ModalSteps.h"
#include "PartlyVisibleRow.h"
#include "TestDb.h"
#include "TestPrograms.h"
#include "TypeText.h"

#include "data/base/ProgramValues.h"
#include "ui/DatasetGrid.h"
#include "ui/MessageBox.h"
#include "ui/RecordPanelList.h"
#include "weekly/TF_Week.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QtTest>

using kepo::MessageBox::queueAnswer;
using kepo::MessageBox::takeShownIcons;
using kepo::MessageBox::takeShownTexts;

// Drives the weekly register through its real window: each test builds a fresh database and window
// in init, steps through the window with clicks, keys and typing, and then checks what reached
// t_w. Message boxes are answered from a queue filled before the action, and the texts they showed
// are taken afterwards and compared.
class TestWeekWindow : public QObject {
    Q_OBJECT
private slots:
    // Runs before each test. The service-length default is put on FD_w before the window is built,
    // and any texts shown during setup are discarded so each test compares only its own.
    void init();
    void cleanup();
    void emptyRegisterDoesNotOpen();
    void newRowShowsDefaultsAndIsSavedOnClose();
    void choicesAreReadOnEveryOpening();
    void eachPanelEditsItsOwnRow();
    void movingToAnotherCustomerSavesTheRow();
    void deleteAsksFirst();
    void refusedSaveKeepsTheWindowOpen();
    void partlyVisibleCustomerIsTheOneEdited();
    void weekRuleEditedOnItsPanel();

private:
    // Opens the register and runs `steps` inside it; closes it if they did not.
    // Opens the register and runs `steps` in it; the test fails when it does
    // not open.
    int open(const std::function<void()> &steps,
             std::source_location where = std::source_location::current());
    QWidget *panelControl(int panel, const char *name);
    void click(const char *button);
    int addWeekly(int cid, int hour);

    std::unique_ptr<TestDb> db;
    std::unique_ptr<kepo::TF_Week> w;
};

void TestWeekWindow::init() {
    db = std::make_unique<TestDb>();
    // The 60 set here is what newRowShowsDefaultsAndIsSavedOnClose later expects to see in C_wss
    // and in the saved wss.
    kepo::DefaultServiceMinutes = 60;
    db->dm()->FD_w->setDefault("wss", kepo::DefaultServiceMinutes); // as start-up does
    w = std::make_unique<kepo::TF_Week>();
    takeShownTexts();
}

// The window is destroyed before the database it was built on, in the reverse order of init.
void TestWeekWindow::cleanup() {
    w.reset();
    db.reset();
}

// result stays -1 unless the lambda calling execute runs; otherwise it holds the QDialog code that
// the tests compare with Accepted or Rejected. where carries the caller's location to
// inModalWindow.
int TestWeekWindow::open(const std::function<void()> &steps, std::source_location where) {
    int result = -1;
    inModalWindow(
        w.get(), [&] { result = w->execute(); }, steps, where);
    return result;
}

// The same object name, such as C_ws1, reaches a different row's control depending on the panel
// index. findChild returns null when the name is absent, and callers cast without checking.
QWidget *TestWeekWindow::panelControl(int panel, const char *name) {
    return w->panels()->panel(panel)->findChild<QWidget *>(name);
}

// A real left click, so the button reacts as it would to the user rather than being called
// directly.
void TestWeekWindow::click(const char *button) {
    QTest::mouseClick(w->findChild<QPushButton *>(button), Qt::LeftButton);
}

// Adds one weekly row for the customer at hour:00, lasting 45 minutes, with service 1 and car 1
// and no weekday set. It returns the new wid, which tests use to pick or order rows.
int TestWeekWindow::addWeekly(int cid, int hour) {
    return db
        ->exec("insert into t_w (cid, ws1, ws2, wss, nid, carid) values (?, ?, 0, 45, 1, 1)",
               {cid, hour})
        .lastInsertId()
        .toInt();
}

// With no customer registered, execute refuses before showing anything. The zero-delay timer can
// only set shown if the window became visible while an event loop ran.
void TestWeekWindow::emptyRegisterDoesNotOpen() {
    takeShownIcons();
    // This answer closes the refusal message so that execute does not wait on it.
    queueAnswer(QMessageBox::Ok);
    bool shown = false;
    QTimer::singleShot(0, w.get(), [&] { shown = w->isVisible(); });
    QCOMPARE(w->execute(), int(QDialog::Rejected));
    QCOMPARE(takeShownTexts(), QStringList{"最初に顧客登録を行ってください"});
    QCOMPARE(takeShownIcons(), QList<QMessageBox::Icon>{QMessageBox::Information});
    QVERIFY(!shown);
    QVERIFY(!db->dm()->FD_cust->isOpen());
}

void TestWeekWindow::newRowShowsDefaultsAndIsSavedOnClose() {
    const int cid = db->addCustomer("甲", "甲山");
    const int result = open([&] {
        // Add-new leaves FD_w in Insert, and the first panel shows the new row's defaults: start
        // 8:00 and the 60 minutes set in init.
        click("B_AddNew");
        QCOMPARE(db->dm()->FD_w->state(), kepo::Dataset::Insert);
        auto text = [&](const char *name) {
            return static_cast<QComboBox *>(panelControl(0, name))->currentText();
        };
        QCOMPARE(text("C_nid"), QString("入浴"));
        QCOMPARE(text("C_carid"), QString("入浴車両１"));
        QCOMPARE(text("C_ws1"), QString("8"));
        QCOMPARE(text("C_ws2"), QString("0"));
        QCOMPARE(text("C_wss"), QString("60"));
        for (int d = 1; d <= 7; ++d)
            QVERIFY(!w->panels()
                         ->panel(0)
                         ->findChild<QCheckBox *>(QString("C_wno%1").arg(d))
                         ->isChecked());
        // The new row is the only one, so the second panel stays hidden.
        QVERIFY(!w->panels()->panel(1)->isVisible());
        QTest::mouseClick(panelControl(0, "C_wno4"), Qt::LeftButton, {}, QPoint(8, 12));
        typeText(panelControl(0, "E_wetc2"), "午前中");
        click("B_Close");
    });
    QCOMPARE(result, int(QDialog::Accepted));
    // The day string 0001000 has only wno4 set, which is the day clicked above. The note typed
    // into the panel is saved with it on Close.
    QCOMPARE(db->scalar("select cid || ' ' || wno1 || wno2 || wno3 || wno4 || wno5 || wno6 || wno7"
                        " || ' ' || nid || ' ' || carid || ' ' || ws1 || ':' || ws2 || ' ' || wss"
                        " || ' ' || wetc2 from t_w")
                 .toString(),
             QString("%1 0001000 1 1 8:0 60 午前中").arg(cid));
    // Closing also leaves both datasets closed.
    QVERIFY(!db->dm()->FD_w->isOpen());
    QVERIFY(!db->dm()->FD_cust->isOpen());
}

// The combo lists are read again on each opening: after car 1 and service 1 are renamed in their
// tables, the second opening shows the new names as the first items.
void TestWeekWindow::choicesAreReadOnEveryOpening() {
    db->addCustomer("甲", "甲山");
    db->exec("insert into tm_car (carid, carname1) values (12, '予備車')"); // never listed
    QStringList cars;
    open([&] {
        auto *c = static_cast<QComboBox *>(panelControl(0, "C_carid"));
        for (int i = 0; i < c->count(); ++i)
            cars << c->itemText(i);
    });
    // Car 12 was inserted before this opening, yet the list holds 11 entries and ends with 未割り当て.
    QCOMPARE(cars.size(), 11);
    QCOMPARE(cars.last(), QString("未割り当て"));
    db->exec("update tm_car set carname1 = '一号車' where carid = 1");
    db->exec("update tm_n set nname1 = '全身浴' where nid = 1");
    QString car, service;
    open([&] {
        car = static_cast<QComboBox *>(panelControl(0, "C_carid"))->itemText(0);
        service = static_cast<QComboBox *>(panelControl(0, "C_nid"))->itemText(0);
    });
    QCOMPARE(car, QString("一号車"));
    QCOMPARE(service, QString("全身浴"));
}

// Six rows, four in view: a click into the third panel edits the third row,
// and moving to the last row scrolls it into view.
void TestWeekWindow::eachPanelEditsItsOwnRow() {
    // Hours 8 to 13 give six rows, so panel 2 holds the row with hour 10.
    const int cid = db->addCustomer("甲", "甲山");
    QList<int> wids;
    for (int h = 8; h <= 13; ++h)
        wids << addWeekly(cid, h);
    open([&] {
        kepo::Dataset *fdw = db->dm()->FD_w;
        QCOMPARE(fdw->recordCount(), 6);
        QVERIFY(w->panels()->panel(3)->isVisible());
        QCOMPARE(static_cast<QComboBox *>(panelControl(2, "C_ws1"))->currentText(), QString("10"));
        QTest::mouseClick(panelControl(2, "C_wno7"), Qt::LeftButton, {}, QPoint(8, 12));
        // The click inside panel 2 moves FD_w to record 2 and sets wno7 there, not on the current
        // row of before.
        QCOMPARE(fdw->recNo(), 2);
        QVERIFY(fdw->asBool("wno7"));
        QVERIFY(w->panels()->panel(2)->isCurrent());
        // Moving to row 5 scrolls the panels so that rows 2 to 5 fill the four in view, which puts
        // hour 13 in panel 3.
        fdw->last(); // posts row 2, scrolls
        QCOMPARE(w->panels()->topRow(), 2);
        QVERIFY(w->panels()->panelForRow(5));
        QCOMPARE(static_cast<QComboBox *>(panelControl(3, "C_ws1"))->currentText(), QString("13"));
        // The wheel scrolls the list and leaves the combo's value alone.
        QWheelEvent wheel(QPointF(5, 5), QPointF(5, 5), {}, QPoint(0, 120), Qt::NoButton, {},
                          Qt::NoScrollPhase, false);
        // A wheel step up of 120 moves the top row from 2 to 1. The combo under the pointer keeps
        // its value, and FD_w stays in Browse.
        QApplication::sendEvent(panelControl(3, "C_ws1"), &wheel);
        QCOMPARE(w->panels()->topRow(), 1);
        QCOMPARE(fdw->state(), kepo::Dataset::Browse);
        click("B_Close");
    });
    // Only the third row, the one edited through panel 2, has wno7 set.
    QCOMPARE(db->joined("select wno7 from t_w order by wid", {}, ""),
             QString("001000"));
}

void TestWeekWindow::movingToAnotherCustomerSavesTheRow() {
    const int a = db->addCustomer("甲", "甲山", "ア");
    const int b = db->addCustomer("乙", "乙川", "イ");
    addWeekly(a, 9);
    open([&] {
        // Typing puts the current row of customer a into Edit.
        typeText(panelControl(0, "E_wetc1"), "午後");
        click("B_AddNew"); // posts the edit, appends an untouched row
        // Customer b has no weekly rows, so FD_w becomes empty.
        w->customerGrid()->selectRow(1);
        QCOMPARE(db->dm()->FD_cust->asInt("cid"), b);
        QCOMPARE(db->dm()->FD_w->recordCount(), 0);
        // No row to edit: the first panel stands empty and disabled.
        QVERIFY(!w->panels()->panel(0)->isEnabled());
        QVERIFY(!w->panels()->panel(1)->isVisible());
    });
    // Only a's row remains, carrying the typed note. The new row that was never touched is not
    // saved under either customer.
    QCOMPARE(
        db->joined("select cid || ':' || coalesce(wetc1, '-') from t_w order by wid", {}, ","),
        QString("%1:午後").arg(a)); // the untouched new row was dropped
}

void TestWeekWindow::deleteAsksFirst() {
    const int cid = db->addCustomer("甲", "甲山");
    addWeekly(cid, 9);
    addWeekly(cid, 10);
    open([&] {
        // The fifth button of the navigator is the one named 削除.
        auto *del =
            w->findChild<QWidget *>("DBNavigator_week")->findChildren<QPushButton *>().at(4);
        QCOMPARE(del->accessibleName(), QString("削除"));
        // Cancel on the confirmation keeps both rows. Ok removes the current row, which was the
        // hour-9 one, as the remaining ws1 of 10 shows.
        queueAnswer(QMessageBox::Cancel);
        QTest::mouseClick(del, Qt::LeftButton);
        QCOMPARE(db->dm()->FD_w->recordCount(), 2);
        queueAnswer(QMessageBox::Ok);
        QTest::mouseClick(del, Qt::LeftButton);
        QCOMPARE(db->dm()->FD_w->recordCount(), 1);
    });
    QCOMPARE(takeShownTexts(),
             QStringList({"レコードを削除しますか？", "レコードを削除しますか？"}));
    QCOMPARE(db->joined("select ws1 from t_w order by wid", {}, ","), QString("10"));
}

// The note takes 50 characters in the edit but 20 in the table: closing with
// a refused row keeps the window and the input; cancel then closes cleanly.
void TestWeekWindow::refusedSaveKeepsTheWindowOpen() {
    const int cid = db->addCustomer("甲", "甲山");
    addWeekly(cid, 9);
    bool stillOpen = false;
    const int result = open([&] {
        // 25 characters fit the edit, but the existing comment says the table column takes only
        // 20, so the save on Close is refused.
        typeText(panelControl(0, "E_wetc2"), QString(25, QChar(u'あ')));
        click("B_Close");
        stillOpen = w->isVisible();
        // After the refusal the row stays in Edit with the typed text, and Cancel discards it so
        // that the second Close can accept.
        QCOMPARE(db->dm()->FD_w->state(), kepo::Dataset::Edit);
        QCOMPARE(static_cast<QLineEdit *>(panelControl(0, "E_wetc2"))->text().size(), 25);
        click("B_Cancel");
        click("B_Close");
    });
    QVERIFY(stillOpen);
    QCOMPARE(result, int(QDialog::Accepted));
    // The one refused save is recorded once in db->errors, and wetc2 stays null.
    QCOMPARE(db->errors.size(), 1);
    QVERIFY(db->scalar("select wetc2 from t_w").isNull());
}

// A click on the half-shown last customer scrolls the list while the
// button is down: the weekly rows shown and a new row saved belong to the
// customer highlighted, which is the one clicked.
void TestWeekWindow::partlyVisibleCustomerIsTheOneEdited() {
    // Each customer's note includes that customer's cname2, so the note shown in panel 0 tells
    // whose weekly rows are on display.
    for (int i = 0; i < 40; ++i) {
        const int cid = db->addCustomer(QString("客%1").arg(i), QString("顧客%1").arg(i));
        db->exec("insert into t_w (cid, ws1, ws2, wss, nid, carid, wetc2) values (?, 9, 0, 45, 1, "
                 "1, ?)",
                 {cid, QString("顧客%1の週間").arg(i)});
    }
    int clicked = 0;
    open([&] {
        QVERIFY(w->isVisible());
        kepo::DatasetGrid *grid = w->customerGrid();
        const int row = clickPartlyVisibleRow(grid);
        // A row index above 0 means the clicked row was not the first one in the list.
        QVERIFY2(row > 0, "the customer list shows no partly visible row");
        clicked = grid->model()->index(row, db->dm()->DS_cust->fieldColumn("cid")).data().toInt();
        const QString disagreement = rowDisagreement(grid, row);
        QVERIFY2(disagreement.isEmpty(), qPrintable(disagreement));
        QCOMPARE(
            static_cast<QLineEdit *>(panelControl(0, "E_wetc2"))->text(),
            db->scalar("select cname2 || 'の週間' from t_c where cid = ?", {clicked}).toString());
        click("B_AddNew");
        // The panel showing the new row is found by FD_w's record number. It is null when that row
        // is not in view.
        kepo::RecordPanel *added = w->panels()->panelForRow(db->dm()->FD_w->recNo());
        QVERIFY(added);
        typeText(added->findChild<QLineEdit *>("E_wetc2"), "追加");
        click("B_Close");
    });
    QVERIFY(clicked > 0);
    // The row added after the click is saved under the clicked customer's cid.
    QCOMPARE(db->joined("select cid from t_w where wetc2 = '追加' order by wid", {}, ","),
             QString::number(clicked));
}

// Each panel shows its row's week rule and edits it from the keyboard:
// choosing "隔週" offers today as the start, "第n週" the first and third week.
void TestWeekWindow::weekRuleEditedOnItsPanel() {
    // The first row keeps the default rule. The second is set to rule 2 with weeks 10, which the
    // panel shows as 第n週 第2・第4週.
    const int cid = db->addCustomer("甲", "甲山");
    const int first = addWeekly(cid, 9);
    const int second = addWeekly(cid, 14);
    db->exec("update t_w set wrule = 2, wweeks = 10 where wid = ?", {second});
    QString shownFirst, shownSecond, shownStart;
    open([&] {
        // Makes the window active so that the key clicks reach the combo that has focus.
        QApplication::setActiveWindow(w.get());
        auto *rule0 = static_cast<QComboBox *>(panelControl(0, "C_wrule"));
        auto *rule1 = static_cast<QComboBox *>(panelControl(1, "C_wrule"));
        shownFirst = rule0->currentText();
        shownSecond = rule1->currentText() + " " +
                      static_cast<QComboBox *>(panelControl(1, "C_wweeks"))->currentText();
        shownStart = static_cast<QDateEdit *>(panelControl(0, "C_wstart"))->text();
        rule0->setFocus();
        // Going from 毎週 to 隔週 fills the start date with today, which shows （なし） before the change
        // and is saved afterwards with rule 1 and weeks 0.
        QTest::keyClick(rule0, Qt::Key_Down); // 毎週 -> 隔週
        QCOMPARE(rule0->currentText(), QString("隔週"));
        auto *weeks1 = static_cast<QComboBox *>(panelControl(1, "C_wweeks"));
        weeks1->setFocus();
        // The test checks only that the stored weeks value changed from 10 and stays between 1 and
        // 31.
        QTest::keyClick(weeks1, Qt::Key_Down);
        click("B_Close");
    });
    QCOMPARE(shownFirst, QString("毎週"));
    QCOMPARE(shownSecond, QString("第n週 第2・第4週"));
    QCOMPARE(shownStart, QString("（なし）"));
    QCOMPARE(
        db->scalar("select wrule || ' ' || wstart || ' ' || wweeks from t_w where wid = ?", {first})
            .toString(),
        QString("1 %1 0").arg(QDate::currentDate().toString(Qt::ISODate)));
    const int weeksAfter = db->scalar("select wweeks from t_w where wid = ?", {second}).toInt();
    QVERIFY2(weeksAfter != 10 && weeksAfter > 0 && weeksAfter < 32,
             qPrintable(QString::number(weeksAfter)));
}

KEPO_TEST_MAIN(TestWeekWindow)
#include "tst_weekwindow.moc"
