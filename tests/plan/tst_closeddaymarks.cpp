// The office's closed days on the schedule menu's calendar and the day
// board: red with the reason as tool tip, the board's title names them, and
// registering a closed day says so in its one question.
#include "BoardFixture.h"
#include "TestPrograms.h"

#include "data/calendar/OfficeCalendar.h"
#include "plan/TF_ShowPlan.h"
#include "plan/TF_YoteiDlg.h"
#include "plan/TF_YoteiMenu.h"
#include "ui/HolidayMarks.h"
#include "ui/MessageBox.h"

#include <QCalendarWidget>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QTextCharFormat>
#include <QtTest>

using kepo::MessageBox::queueAnswer;
using kepo::MessageBox::takeShownTexts;

namespace {

// The cell of day `day` of the shown month in the calendar's grid.
QModelIndex dayCell(QCalendarWidget *cal, int day) {
    auto *view = cal->findChild<QTableView *>("qt_calendar_calendarview");
    QAbstractItemModel *m = view->model();
    for (int r = 0; r < m->rowCount(); ++r)
        for (int c = 0; c < m->columnCount(); ++c) {
            const QModelIndex i = m->index(r, c);
            // Days of the shown month lie between the two 1sts of the grid.
            if (i.data().toInt() == day && (day > 20 ? r > 2 : r < 4) && r > 0)
                return i;
        }
    return {};
}

void storeCalendar(TestDb &db) {
    db.exec("insert into t_closedrange (rfrom, rto, rnote) values ('12-29', '01-03', '年末年始')");
    db.exec("insert into t_closeddate (ddate, dnote) values ('2027-01-12', '研修')");
}

} // namespace

class TestClosedDayMarks : public QObject {
    Q_OBJECT
private slots:
    void init() { takeShownTexts(); }
    void cleanup() { kepo::setMarkedClosedDays({}); }
    void calendarMarks_data();
    void calendarMarks();
    void boardTitleAndQuestion_data();
    void boardTitleAndQuestion();
    void visitDialogAndPlanListAskToo_data();
    void visitDialogAndPlanListAskToo();
};

void TestClosedDayMarks::calendarMarks_data() {
    QTest::addColumn<int>("day");
    QTest::addColumn<QString>("tip");
    QTest::addColumn<bool>("red");
    QTest::newRow("year-end range") << 2 << "年末年始（12/29～1/3）" << true;
    QTest::newRow("single date") << 12 << "研修（2027/01/12）" << true;
    QTest::newRow("holiday") << 11 << "成人の日" << true;
    QTest::newRow("ordinary Wednesday") << 13 << "" << false;
}

// The menu reads the closed days when it is shown, so days stored since are
// marked too.
void TestClosedDayMarks::calendarMarks() {
    QFETCH(int, day);
    QFETCH(QString, tip);
    QFETCH(bool, red);
    TestDb db;
    kepo::TF_YoteiMenu menu;
    storeCalendar(db);
    QString shownTip, description;
    QColor colour, sundayRed;
    inModalWindow(
        &menu, [&] { menu.execute(); },
        [&] {
            QCalendarWidget *cal = menu.calendar();
            cal->setSelectedDate(QDate(2027, 1, day));
            const QModelIndex cell = dayCell(cal, day);
            shownTip = cell.data(Qt::ToolTipRole).toString();
            colour = cell.data(Qt::ForegroundRole).value<QColor>();
            sundayRed = cal->weekdayTextFormat(Qt::Sunday).foreground().color();
            description = cal->accessibleDescription();
            menu.accept();
        });
    QCOMPARE(shownTip, tip);
    QCOMPARE(description, tip);
    QCOMPARE(colour == sundayRed, red);
}

void TestClosedDayMarks::boardTitleAndQuestion_data() {
    QTest::addColumn<QDate>("day");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("question");
    QTest::newRow("closed date")
        << QDate(2027, 1, 12) << "研修（2027/01/12）"
        << "2027/01/12 "
           "は休業日（研修（2027/01/12））です。\r\n休業日の予定として登録します。宜しいですか？";
    QTest::newRow("ordinary day") << QDate(2027, 1, 13) << ""
                                  << "変更を登録します。宜しいですか？";
}

void TestClosedDayMarks::boardTitleAndQuestion() {
    QFETCH(QDate, day);
    QFETCH(QString, title);
    QFETCH(QString, question);
    BoardFixture f;
    storeCalendar(f.db);
    kepo::reloadClosedDays();
    f.db.addVisit(day, f.customer("甲"));
    f.day = day;
    QString shownTitle;
    const bool saved = f.planDay([&](QWidget *) {
        shownTitle = f.board->L_Holiday->text();
        queueAnswer(QMessageBox::Ok);
        QTest::mouseClick(f.board->B_Ok, Qt::LeftButton);
    });
    QVERIFY(saved);
    QCOMPARE(shownTitle, title);
    QCOMPARE(takeShownTexts(), QStringList{question});
}

void TestClosedDayMarks::visitDialogAndPlanListAskToo_data() {
    QTest::addColumn<QDate>("day");
    QTest::addColumn<bool>("closed");
    QTest::newRow("a closed day") << QDate(2027, 1, 12) << true;
    QTest::newRow("an ordinary day") << QDate(2027, 1, 13) << false;
}

// Wherever a visit is registered on a closed day, the same question comes
// first; キャンセル keeps the input and registers nothing.
void TestClosedDayMarks::visitDialogAndPlanListAskToo() {
    QFETCH(QDate, day);
    QFETCH(bool, closed);
    BoardFixture f;
    storeCalendar(f.db);
    kepo::reloadClosedDays();
    const int cid = f.customer("甲");
    const QString question =
        "2027/01/12 は休業日（研修（2027/01/12））です。\r\n休業日の予定として登録します。宜しいですか？";

    // The visit dialog's 登録.
    kepo::TF_YoteiDlg dialog;
    QVERIFY(dialog.intiForm());
    dialog.setDay(day);
    dialog.show();
    if (closed)
        queueAnswer(QMessageBox::Cancel);
    QTest::mouseClick(dialog.B_Ok, Qt::LeftButton);
    QCOMPARE(dialog.isVisible(), closed); // still open after キャンセル
    if (closed) {
        QCOMPARE(takeShownTexts(), QStringList{question});
        queueAnswer(QMessageBox::Ok);
        QTest::mouseClick(dialog.B_Ok, Qt::LeftButton);
        QVERIFY(!dialog.isVisible());
        QCOMPARE(takeShownTexts(), QStringList{question}); // asked again, then registered
    }
    QCOMPARE(dialog.result(), int(QDialog::Accepted));

    // A visit put on the day in the plan list.
    kepo::TF_ShowPlan list;
    kepo::Dataset *plan = f.db.dm()->FD_Plan;
    QVERIFY(plan->open());
    for (const QMessageBox::StandardButton answer : {QMessageBox::Cancel, QMessageBox::Ok}) {
        if (closed)
            queueAnswer(answer);
        if (plan->state() != kepo::Dataset::Insert) {
            QVERIFY(plan->append());
            QVERIFY(plan->setValue("sdate", day));
            QVERIFY(plan->setValue("cid", cid));
        }
        const bool posted = plan->post();
        QCOMPARE(posted, !closed || answer == QMessageBox::Ok);
        const QStringList shownNow = takeShownTexts();
        QCOMPARE(shownNow, closed ? QStringList{question} : QStringList{});
        QCOMPARE(f.db.scalar("select count(*) from t_s where sdate = ?", {day.toString(Qt::ISODate)})
                     .toInt(),
                 posted ? 1 : 0);
        if (posted)
            break;
    }
    // Changing another field of the visit asks nothing again.
    QVERIFY(plan->edit());
    QVERIFY(plan->setValue("ss1", 10));
    QVERIFY(plan->post());
    QCOMPARE(takeShownTexts(), QStringList{});
}

KEPO_TEST_MAIN(TestClosedDayMarks)
#include "tst_closeddaymarks.moc"
