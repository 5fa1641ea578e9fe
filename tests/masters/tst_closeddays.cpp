// The office settings' "休業日": adding yearly ranges and dates from the
// keyboard, deleting with confirmation, the holiday switch and the default of
// the month's expansion; stored on 登録 only, dropped on キャンセル.
#include "TestPrograms.h"
#include "WindowDriver.h"

#include "TestDb.h"

#include "masters/ClosedDaysPanel.h"
#include "masters/TF_j.h"
#include "ui/MessageBox.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QtTest>

using kepo::MessageBox::queueAnswer;
using kepo::MessageBox::takeShownTexts;

namespace {

// Builds one string from the closed-day tables to compare against: each yearly range as "from~to
// note" in rid order, then each single date as "date note" in date order, then the holiday and
// keep flags from t_jcal, all joined by " | ". A missing note shows as "-". For example, the
// untouched seed gives "08-13~08-15 - | holidays 0 keep 0".
QString stored(TestDb &db) {
    QStringList out;
    QSqlQuery q = db.exec("select rfrom || '~' || rto || ' ' || coalesce(rnote, '-') from "
                          "t_closedrange order by rid");
    while (q.next())
        out << q.value(0).toString();
    q = db.exec("select ddate || ' ' || coalesce(dnote, '-') from t_closeddate order by ddate");
    while (q.next())
        out << q.value(0).toString();
    out << db.scalar("select 'holidays ' || jholiday || ' keep ' || jkeepothers from t_jcal")
               .toString();
    return out.join(" | ");
}

} // namespace

class TestClosedDays : public QObject {
    Q_OBJECT
private slots:
    // Runs before every test row and drains the message texts, so a message shown in an earlier
    // row never counts in this row's comparison.
    void init() { takeShownTexts(); }
    void registeredOrCancelled_data();
    void registeredOrCancelled();
    void sameDateTwiceIsRefused();
};

// Both rows run the same steps and differ only in the closing button. On 登録 the seeded 8/13 range
// is gone, the two added entries are stored and both flags are 1. On キャンセル the file keeps only the
// seed and both flags stay 0.
void TestClosedDays::registeredOrCancelled_data() {
    QTest::addColumn<bool>("confirm");
    QTest::addColumn<QString>("expected");
    QTest::newRow("registered") << true
                                << "12-29~01-03 年末年始 | 2027-05-06 研修 | holidays 1 keep 1";
    QTest::newRow("cancelled") << false << "08-13~08-15 - | holidays 0 keep 0";
}

void TestClosedDays::registeredOrCancelled() {
    QFETCH(bool, confirm);
    QFETCH(QString, expected);
    TestDb db;
    // One seeded range makes the list start with one entry and gives the delete below something to
    // remove.
    db.exec("insert into t_closedrange (rfrom, rto) values ('08-13', '08-15')");
    kepo::TF_j w;
    kepo::ClosedDaysPanel *p = w.closedDays;
    QStringList shownList;
    driveModal(w, [&] {
        // Makes the window active, so the setFocus calls below give real keyboard focus to the
        // edits the keys are sent to.
        QApplication::setActiveWindow(&w);
        QCOMPARE(p->LB_Closed->count(), 1);
        QCOMPARE(p->LB_Closed->item(0)->text(), QString("毎年 8/13～8/15"));
        // A yearly range across the year end, typed: 12/29 to 1/3.
        p->CB_Kind->setCurrentIndex(0);
        // The checks below expect year 2000 in both edits. The typed end 1/3 is therefore earlier
        // than the start 12/29, which is what a range across the year end looks like.
        p->DE_From->setDate(QDate(2000, 1, 1));
        for (auto [edit, typed] : {std::pair{p->DE_From, "12/29"}, std::pair{p->DE_To, "1/3"}}) {
            edit->setFocus();
            QCoreApplication::processEvents(); // the whole text selected on focus
            QTest::keyClicks(edit, typed);
            // Tab leaves the edit, so the typed text is taken as its date before the next edit is
            // filled.
            QTest::keyClick(edit, Qt::Key_Tab);
        }
        QCOMPARE(p->DE_From->date(), QDate(2000, 12, 29));
        QCOMPARE(p->DE_To->date(), QDate(2000, 1, 3));
        typeText(p->E_Note, "年末年始");
        QTest::keyClick(p->B_Add, Qt::Key_Space);
        // A single date, chosen from the kind list by keyboard.
        p->CB_Kind->setFocus();
        // Down moves the kind from index 0 to index 1, the single-date kind, and that kind
        // disables the end date.
        QTest::keyClick(p->CB_Kind, Qt::Key_Down);
        QVERIFY(!p->DE_To->isEnabled());
        p->DE_From->setDate(QDate(2027, 5, 6));
        typeText(p->E_Note, "研修");
        QTest::keyClick(p->B_Add, Qt::Key_Space);
        // Delete the first entry: asked first, Cancel keeps it, OK removes it.
        p->LB_Closed->setCurrentRow(0);
        queueAnswer(QMessageBox::Cancel);
        QTest::keyClick(p->B_Delete, Qt::Key_Space);
        // Still three entries after Cancel: the seed plus the two just added.
        QCOMPARE(p->LB_Closed->count(), 3);
        queueAnswer(QMessageBox::Ok);
        QTest::keyClick(p->B_Delete, Qt::Key_Space);
        // The list is read while the window is open; it is compared once the window has closed.
        for (int i = 0; i < p->LB_Closed->count(); ++i)
            shownList << p->LB_Closed->item(i)->text();
        // These two key presses are what turn "holidays 0 keep 0" into "holidays 1 keep 1" in the
        // registered row.
        p->CK_Holidays->setFocus();
        QTest::keyClick(p->CK_Holidays, Qt::Key_Space);
        p->CB_DefaultScope->setFocus();
        QTest::keyClick(p->CB_DefaultScope, Qt::Key_Down);
        QTest::mouseClick(confirm ? w.B_OK : w.B_Cancel, Qt::LeftButton);
    });
    QCOMPARE(shownList, QStringList({"毎年 12/29～1/3　年末年始", "2027/05/06（木）　研修"}));
    // One identical prompt per Delete press. Both name the seeded range, so the Cancel answer left
    // the selection on it.
    QCOMPARE(takeShownTexts(), QStringList({"休業日「毎年 8/13～8/15」を削除しますか？",
                                            "休業日「毎年 8/13～8/15」を削除しますか？"}));
    QCOMPARE(stored(db), expected);
    QVERIFY(db.errors.isEmpty());
}

void TestClosedDays::sameDateTwiceIsRefused() {
    TestDb db;
    kepo::TF_j w;
    kepo::ClosedDaysPanel *p = w.closedDays;
    driveModal(w, [&] {
        // Index 1 is the single-date kind, the same one reached above with Down from index 0.
        p->CB_Kind->setCurrentIndex(1);
        p->DE_From->setDate(QDate(2027, 5, 6));
        QTest::mouseClick(p->B_Add, Qt::LeftButton);
        // No answer is queued for the first Add, because it shows no message. The second Add of
        // the same date shows the refusal, answered with Ok.
        queueAnswer(QMessageBox::Ok);
        QTest::mouseClick(p->B_Add, Qt::LeftButton);
        QCOMPARE(p->LB_Closed->count(), 1);
        QTest::mouseClick(w.B_OK, Qt::LeftButton);
    });
    QCOMPARE(takeShownTexts(), QStringList{"その休業日は既に登録されています。"});
    // Only one date row is stored, with no note, and neither flag changed.
    QCOMPARE(stored(db), QString("2027-05-06 - | holidays 0 keep 0"));
}

KEPO_TEST_MAIN(TestClosedDays)
#include "tst_closeddays.moc"
