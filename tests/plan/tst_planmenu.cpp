// The schedule menu: bold days of the plan calendar (shown months and their
// neighbours, refreshed after every change made from here), the masking
// switch, the print range and the hooks of the board and the printing.
#include "ModalSteps.h"
#include "TestDb.h"
#include "TestPrograms.h"

#include "plan/TF_ShowPlan.h"
#include "plan/TF_YoteiMenu.h"
#include "ui/MessageBox.h"
#include "weekly/TF_WeekToPlan.h"

#include <QCalendarWidget>
#include <QCheckBox>
#include <QDateEdit>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QTextCharFormat>
#include <QTimer>
#include <QToolTip>
#include <QtTest>

using kepo::MessageBox::queueAnswer;

class TestPlanMenu : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void monthBoldInfo_data();
    void monthBoldInfo();
    void calendarMarksShownAndNeighbouringMonths();
    void holidaysRedWithTheirNames();
    void expansionRefreshesBoldDaysAndKeepsTheDate();
    void planListRefreshesBoldDays();
    void boardHookGetsTheDayAndBoldDaysFollow();
    void printButtonsPassTagAndRange();
    void maskingFollowsTheCheckBox();
    void printRangeFollowsTheCalendarUntilSetByHand();
    void greyedDaysOfTheNextMonthKeepTheirRed();

private:
    bool isBold(const QDate &d) const {
        return menu->calendar()->dateTextFormat(d).fontWeight() == QFont::Bold;
    }
    void click(QWidget *in, const char *button) {
        QTest::mouseClick(in->findChild<QPushButton *>(button), Qt::LeftButton);
    }

    std::unique_ptr<TestDb> db;
    std::unique_ptr<kepo::TF_YoteiMenu> menu;
    int cid = 0;
};

void TestPlanMenu::init() {
    db = std::make_unique<TestDb>();
    menu = std::make_unique<kepo::TF_YoteiMenu>();
    cid = db->addCustomer("甲", "甲山");
    kepo::MessageBox::takeShownTexts();
}

void TestPlanMenu::cleanup() {
    menu.reset();
    db.reset();
}

void TestPlanMenu::monthBoldInfo_data() {
    QTest::addColumn<QList<QDate>>("visits");
    QTest::addColumn<int>("year");
    QTest::addColumn<int>("month");
    QTest::addColumn<QList<int>>("bold");

    QTest::newRow("no visit") << QList<QDate>{QDate(2024, 2, 10)} << 2024 << 3 << QList<int>{};
    QTest::newRow("only the last day")
        << QList<QDate>{QDate(2025, 1, 31)} << 2025 << 1 << QList<int>{31};
    QTest::newRow("leap February asks to the 29th")
        << QList<QDate>{QDate(2024, 2, 29), QDate(2024, 3, 1)} << 2024 << 2 << QList<int>{29};
    QTest::newRow("neighbouring days stay out")
        << QList<QDate>{QDate(2023, 1, 31), QDate(2023, 2, 1), QDate(2023, 2, 28),
                        QDate(2023, 3, 1)}
        << 2023 << 2 << QList<int>{1, 28};
    QTest::newRow("several visits on one day, first and tenth")
        << QList<QDate>{QDate(2024, 6, 10), QDate(2024, 6, 10), QDate(2024, 6, 1),
                        QDate(2024, 6, 10)}
        << 2024 << 6 << QList<int>{1, 10};
}

void TestPlanMenu::monthBoldInfo() {
    QFETCH(QList<QDate>, visits);
    QFETCH(int, year);
    QFETCH(int, month);
    QFETCH(QList<int>, bold);
    for (const QDate &d : visits)
        db->addVisit(d, cid);
    quint32 want = 0;
    for (int d : bold)
        want |= 1u << (d - 1);
    QCOMPARE(kepo::DTP_sdateGetMonthBoldInfo(month, year), want);
    QVERIFY(!db->dm()->FDQ_PlanExistDay->isOpen());
}

// March 2024 as the calendar shows it starts on Sunday 25 February and ends
// on Saturday 6 April.
void TestPlanMenu::calendarMarksShownAndNeighbouringMonths() {
    for (const QDate &d :
         {QDate(2024, 2, 25), QDate(2024, 2, 29), QDate(2024, 3, 15), QDate(2024, 4, 2)})
        db->addVisit(d, cid);
    menu->calendar()->setSelectedDate(QDate(2024, 3, 10));
    QVERIFY(isBold(QDate(2024, 2, 25)));
    QVERIFY(isBold(QDate(2024, 2, 29)));
    QVERIFY(isBold(QDate(2024, 3, 15)));
    QVERIFY(isBold(QDate(2024, 4, 2)));
    QVERIFY(!isBold(QDate(2024, 3, 16)));
    QVERIFY(!isBold(QDate(2024, 3, 10)));
    // Another page asks again, and marks of the old page go.
    db->addVisit(QDate(2024, 7, 7), cid);
    menu->calendar()->setCurrentPage(2024, 7);
    QVERIFY(isBold(QDate(2024, 7, 7)));
    QVERIFY(!isBold(QDate(2024, 3, 15)));
}

// What the calendar's grid shows in the cell of day `day` of the shown
// month (a day number that appears once in the grid).
static QModelIndex dayCell(QCalendarWidget *calendar, int day) {
    auto *view = calendar->findChild<QTableView *>("qt_calendar_calendarview");
    const QAbstractItemModel *m = view->model();
    for (int r = 0; r < m->rowCount(); ++r)
        for (int c = 0; c < m->columnCount(); ++c)
            if (m->index(r, c).data().toInt() == day)
                return m->index(r, c);
    return {};
}

// January 2027: 成人の日 on Monday the 11th, in red with its name as tool tip,
// and bold as well when it has visits; Saturdays blue.
void TestPlanMenu::holidaysRedWithTheirNames() {
    db->addVisit(QDate(2027, 1, 11), cid);
    QCalendarWidget *cal = menu->calendar();
    cal->setSelectedDate(QDate(2027, 1, 20));
    menu->RefreshBoldDays();
    QCOMPARE(cal->accessibleDescription(), QString());
    const QColor sundayRed = cal->weekdayTextFormat(Qt::Sunday).foreground().color();

    const QModelIndex holiday = dayCell(cal, 11);
    QVERIFY(holiday.isValid());
    QCOMPARE(holiday.data(Qt::ToolTipRole).toString(), QString("成人の日"));
    QCOMPARE(holiday.data(Qt::ForegroundRole).value<QColor>(), sundayRed);
    QVERIFY(holiday.data(Qt::FontRole).value<QFont>().bold());

    const QModelIndex tuesday = dayCell(cal, 12);
    QCOMPARE(tuesday.data(Qt::ToolTipRole).toString(), QString());
    QVERIFY(tuesday.data(Qt::ForegroundRole).value<QColor>() != sundayRed);
    const QColor saturday = dayCell(cal, 9).data(Qt::ForegroundRole).value<QColor>();
    QVERIFY(saturday.blue() > 150 && saturday.red() < 80);

    // Hovering the day shows the name.
    menu->show();
    QVERIFY(QTest::qWaitForWindowExposed(menu.get()));
    auto *view = cal->findChild<QTableView *>("qt_calendar_calendarview");
    const QPoint at = view->visualRect(holiday).center();
    QHelpEvent help(QEvent::ToolTip, at, view->viewport()->mapToGlobal(at));
    QCoreApplication::sendEvent(view->viewport(), &help);
    QTRY_COMPARE(QToolTip::text(), QString("成人の日"));
    QToolTip::hideText();

    // Choosing the day (by keyboard as well) names it for a screen reader.
    cal->setFocus();
    QTest::keyClick(view, Qt::Key_Left);
    QTest::keyClick(view, Qt::Key_Up);
    QCOMPARE(cal->selectedDate(), QDate(2027, 1, 12));
    QCOMPARE(cal->accessibleDescription(), QString());
    QTest::keyClick(view, Qt::Key_Left);
    QCOMPARE(cal->selectedDate(), QDate(2027, 1, 11));
    QCOMPARE(cal->accessibleDescription(), QString("成人の日"));
    menu->hide();

    // Another month marks its own holidays; January's marks go.
    cal->setCurrentPage(2027, 5);
    QCOMPARE(cal->dateTextFormat(QDate(2027, 5, 3)).toolTip(), QString("憲法記念日"));
    QCOMPARE(cal->dateTextFormat(QDate(2027, 5, 5)).toolTip(), QString("こどもの日"));
    QCOMPARE(cal->dateTextFormat(QDate(2027, 1, 11)).toolTip(), QString());
}

void TestPlanMenu::expansionRefreshesBoldDaysAndKeepsTheDate() {
    db->exec("insert into t_w (cid, wno4, ws1, ws2, wss, nid, carid) values (?, 1, 9, 0, 45, 1, 1)",
             {cid});
    // A Saturday's visit an earlier expansion made, from a pattern that no
    // longer visits Saturdays: the expansion removes it.
    db->exec("update t_s set swid = (select max(wid) from t_w), swdate = sdate, shand = 0 "
             "where sid = ?",
             {db->addVisit(QDate(2024, 3, 2), cid)});
    menu->calendar()->setSelectedDate(QDate(2024, 3, 20));
    QVERIFY(isBold(QDate(2024, 3, 2)));
    QVERIFY(!isBold(QDate(2024, 3, 6)));
    menu->weekToPlan()->selectMonth(2024, 3);
    inModalWindow(
        menu->weekToPlan(), [&] { click(menu.get(), "B_WeekToPlan"); },
        [&] {
            queueAnswer(QMessageBox::Yes);
            click(menu->weekToPlan(), "B_WeekToPlanGo");
        });
    for (int d : {6, 13, 20, 27}) // the Wednesdays of March 2024
        QVERIFY2(isBold(QDate(2024, 3, d)), qPrintable(QString::number(d)));
    QVERIFY(!isBold(QDate(2024, 3, 2)));
    QCOMPARE(menu->chosenDate(), QDate(2024, 3, 20));
    QCOMPARE(menu->findChild<QLabel *>("L_PlanDate")->text(), QString("2024年03月20日"));
}

void TestPlanMenu::planListRefreshesBoldDays() {
    const QDate today = QDate::currentDate();
    const QDate day(today.year(), today.month(), 1);
    db->addVisit(day, cid);
    menu->calendar()->setSelectedDate(day);
    menu->RefreshBoldDays(); // as showing the menu does
    QVERIFY(isBold(day));
    inModalWindow(
        menu->showPlan(), [&] { click(menu.get(), "B_ShowPlan"); },
        [&] {
            QCOMPARE(db->dm()->FD_Plan->recordCount(), 1);
            auto *del = menu->showPlan()
                            ->findChild<QWidget *>("DBNavigator_plan")
                            ->findChildren<QPushButton *>()
                            .at(4);
            queueAnswer(QMessageBox::Ok);
            QTest::mouseClick(del, Qt::LeftButton);
            click(menu->showPlan(), "B_Close");
        });
    QCOMPARE(db->scalar("select count(*) from t_s").toInt(), 0);
    QVERIFY(!isBold(day));
    QVERIFY(!db->dm()->FD_Plan->isOpen());
}

void TestPlanMenu::boardHookGetsTheDayAndBoldDaysFollow() {
    menu->calendar()->setSelectedDate(QDate(2025, 5, 14));
    QDate boardDay;
    menu->onOpenBoard = [&](const QDate &d) {
        boardDay = d;
        db->addVisit(d, cid); // the board saves the day
    };
    click(menu.get(), "B_PlanCar");
    QCOMPARE(boardDay, QDate(2025, 5, 14));
    QVERIFY(isBold(QDate(2025, 5, 14)));
}

void TestPlanMenu::printButtonsPassTagAndRange() {
    const QDate today = QDate::currentDate();
    const QDate first(today.year(), today.month(), 1);
    QCOMPARE(menu->printFrom(), first);
    QCOMPARE(menu->printTo(), QDate(today.year(), today.month(), today.daysInMonth()));
    QStringList calls;
    menu->onPrintVisitList = [&](int tag, const QDate &from, const QDate &to) {
        calls << QString("list %1 %2 %3")
                     .arg(tag)
                     .arg(from.toString(Qt::ISODate), to.toString(Qt::ISODate));
    };
    menu->onPrintDayCharts = [&](const QDate &from, const QDate &to) {
        calls << QString("charts %1 %2").arg(from.toString(Qt::ISODate), to.toString(Qt::ISODate));
    };
    menu->findChild<QDateEdit *>("dtp_from")->setDate(QDate(2024, 5, 31));
    menu->findChild<QDateEdit *>("dtp_to")->setDate(QDate(2024, 5, 1));
    for (const char *b : {"BR_TableR", "BR_TableN", "BR_TableRN", "BR_DayPlan"})
        click(menu.get(), b);
    QCOMPARE(calls, QStringList({"list 1 2024-05-31 2024-05-01", "list 2 2024-05-31 2024-05-01",
                                 "list 3 2024-05-31 2024-05-01", "charts 2024-05-31 2024-05-01"}));
}

// The print range follows the day chosen in the calendar (and a month
// turned to) until the user sets the range; then it stays.
void TestPlanMenu::printRangeFollowsTheCalendarUntilSetByHand() {
    QCalendarWidget *cal = menu->calendar();
    cal->setSelectedDate(QDate(2027, 1, 13));
    QCOMPARE(menu->printFrom(), QDate(2027, 1, 13));
    QCOMPARE(menu->printTo(), QDate(2027, 1, 13));
    // A month turned to without choosing a day in it: that month.
    cal->setCurrentPage(2027, 3);
    QCOMPARE(menu->printFrom(), QDate(2027, 3, 1));
    QCOMPARE(menu->printTo(), QDate(2027, 3, 31));
    // Typed by the user: kept, whatever is chosen next.
    auto *from = menu->findChild<QDateEdit *>("dtp_from");
    menu->show();
    QVERIFY(QTest::qWaitForWindowExposed(menu.get()));
    from->setFocus();
    QCoreApplication::processEvents();
    QTest::keyClicks(from, "2027/02/01");
    menu->findChild<QDateEdit *>("dtp_to")->setFocus();
    QCOMPARE(menu->printFrom(), QDate(2027, 2, 1));
    cal->setSelectedDate(QDate(2027, 5, 20));
    QCOMPARE(menu->printFrom(), QDate(2027, 2, 1));
    QCOMPARE(menu->printTo(), QDate(2027, 3, 31));
    menu->hide();
}

// The calendar greys the days of the next month; a Sunday or a holiday
// among them keeps its red (paler), a weekday none.
void TestPlanMenu::greyedDaysOfTheNextMonthKeepTheirRed() {
    QCalendarWidget *cal = menu->calendar();
    cal->setSelectedDate(QDate(2027, 4, 20)); // the grid runs into May
    menu->show();
    QVERIFY(QTest::qWaitForWindowExposed(menu.get()));
    auto *view = cal->findChild<QTableView *>("qt_calendar_calendarview");
    const QImage shot = view->viewport()->grab().toImage();
    auto reddish = [&](int day) {
        // The cell of May's day `day`, in the last row of the grid.
        const QAbstractItemModel *m = view->model();
        QModelIndex cell;
        const int last = m->rowCount() - 1;
        for (int c = 0; c < m->columnCount(); ++c)
            if (m->index(last, c).data().toInt() == day)
                cell = m->index(last, c);
        const QRect rect = view->visualRect(cell);
        int red = 0;
        for (int y = rect.top(); y <= rect.bottom(); ++y)
            for (int x = rect.left(); x <= rect.right(); ++x) {
                const QColor c = shot.pixelColor(x, y);
                red += c.red() > c.green() + 40 && c.red() > c.blue() + 40;
            }
        return red;
    };
    QVERIFY(reddish(2) > 0); // Sunday 2 May 2027
    QVERIFY(reddish(3) > 0); // 憲法記念日
    QVERIFY(reddish(5) > 0); // こどもの日
    QCOMPARE(reddish(6), 0); // a Thursday
    menu->hide();
}

void TestPlanMenu::maskingFollowsTheCheckBox() {
    auto *kuro = menu->findChild<QCheckBox *>("CB_IsKuro");
    QVERIFY(!kuro->isChecked());
    QVERIFY(!db->dm()->isKuro);
    QTest::mouseClick(kuro, Qt::LeftButton, {}, QPoint(6, kuro->height() / 2));
    QVERIFY(db->dm()->isKuro);
    QTest::mouseClick(kuro, Qt::LeftButton, {}, QPoint(6, kuro->height() / 2));
    QVERIFY(!db->dm()->isKuro);
}

KEPO_TEST_MAIN(TestPlanMenu)
#include "tst_planmenu.moc"
