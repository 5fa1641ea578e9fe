// Registering a day: the plain save on a real database file, and the board's
// 登録 / キャンセル from the confirmation to the rows stored.
#include "BoardFixture.h"
#include "RefusingTrigger.h"
#include "TestPrograms.h"

#include "data/base/ProgramValues.h"
#include "plan/TF_YoteiDlg.h"
#include "plan/day/BoardSaveDay.h"
#include "ui/MessageBox.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTest>

using kepo::TMyPanel;
using kepo::Visit;

namespace {

// Each row of a query as its columns joined by "|".
QStringList rowsOf(QSqlQuery q) {
    // The query is taken by value and read forward once; each value goes through toString, so a
    // NULL column and an empty one give the same text here, which is why callers quote the text
    // columns themselves.
    QStringList rows;
    while (q.next()) {
        QStringList cols;
        for (int i = 0; i < q.record().count(); ++i)
            cols << q.value(i).toString();
        rows << cols.join(u'|');
    }
    return rows;
}

// Every row of t_s, in sid order, for before/after comparisons.
QStringList dump(TestDb &db, const QString &where = QStringLiteral("1 = 1")) {
    // Quoting setc1 and setc2 in SQL tells NULL from empty: concatenation with NULL stays NULL and
    // becomes the word NULL, while an empty text becomes ''. `where` is pasted into the SQL as is,
    // and the default "1 = 1" selects the whole table.
    return rowsOf(db.exec(QStringLiteral("SELECT sid, sdate, cid, carid, nid, ss1, ss2, sss, "
                                         "coalesce('''' || setc1 || '''', 'NULL'), coalesce('''' "
                                         "|| setc2 || '''', 'NULL') FROM t_s WHERE ") +
                          where + QStringLiteral(" ORDER BY sid")));
}

// The visits of a day without their sids, in sid order.
QStringList dayRows(TestDb &db, const QDate &day) {
    // The sid is left out so that a save that gives visits new keys still compares equal; the day
    // is bound as ISO text, the same form the other queries compare sdate with.
    return rowsOf(db.exec(
        QStringLiteral(
            "SELECT cid, carid, nid, ss1, ss2, sss, coalesce('''' || setc1 || '''', 'NULL'), "
            "coalesce('''' || setc2 || '''', 'NULL') FROM t_s WHERE sdate = ? ORDER BY sid"),
        {day.toString(Qt::ISODate)}));
}

// Opens FDQ_PlanExistDay for the whole month of `month` and returns its sd column as text. For
// February 2016 the range is 2016-02-01 to 2016-02-29, and the days come back as day numbers such
// as "1" and "12". The dataset is closed before the parameters change and again afterwards; if
// open fails, the list is empty.
QStringList boldDays(TestDb &db, const QDate &month) {
    kepo::Dataset *d = db.dm()->FDQ_PlanExistDay;
    d->close();
    d->setParam(QStringLiteral("sd"), QDate(month.year(), month.month(), 1));
    d->setParam(QStringLiteral("ed"), QDate(month.year(), month.month(), month.daysInMonth()));
    QStringList days;
    if (d->open())
        for (d->first(); !d->eof(); d->next())
            days << d->asString(QStringLiteral("sd"));
    d->close();
    return days;
}

// A visit new to the day, as the board registers it.
Visit planned(int cid, int carid, int nid, int ss1, int ss2, int sss, const QString &setc1 = {},
              const QString &setc2 = {}) {
    // The sid is not set here; a test that needs a stored visit's key assigns v.sid afterwards.
    Visit v;
    v.cid = cid;
    v.carid = carid;
    v.nid = nid;
    v.ss1 = ss1;
    v.ss2 = ss2;
    v.sss = sss;
    v.setc1 = setc1;
    v.setc2 = setc2;
    return v;
}

// The store refuses to write a visit of `cid`, new or stored.
void failInsertsOf(TestDb &db, int cid) {
    // One refusal for each trigger timing, both keyed on NEW.cid, so a row of `cid` fails whether
    // the save inserts it or updates it; the tests look for the refusal text in the error.
    for (const char *timing : {"BEFORE INSERT ON t_s", "BEFORE UPDATE ON t_s"})
        refuseWrites(db, QLatin1String(timing), QStringLiteral("NEW.cid = %1").arg(cid),
                     QStringLiteral("disk refused the row"));
}

} // namespace

class TestDaySave : public QObject {
    Q_OBJECT
private slots:
    // Runs before each test: service minutes start at 45, and messages left over from an earlier
    // test are discarded, so each takeShownTexts comparison sees only the current test's boxes.
    void init() {
        kepo::DefaultServiceMinutes = 45;
        kepo::MessageBox::takeShownTexts();
    }

    // The first four slots call kepo::saveDay directly on the test connection; the others drive
    // the board through planDay or inModals and answer each confirmation by queueing a MessageBox
    // answer before the click that asks it.
    void saveReplacesOnlyThatDate();
    void saveKeepsVisitsTheBoardCannotShow();
    void failedSaveLeavesDateUnchanged();

    void aKeyOfAnotherDayFailsTheSave();
    void registerUnchangedDay();
    void registerAfterDragAndEdit();
    void visitsKeepTheirKeys();
    void cancelLeavesDatabaseAsItWas();
    void confirmationsAnsweredCancelKeepBoardOpen();
    void emptiedDayLeavesNoBoldDay();
    void failedRegisterTellsAndKeepsBoard();
};

// The SQL conditions in these tests spell f.day's date as '2016-02-01'.
void TestDaySave::saveReplacesOnlyThatDate() {
    BoardFixture f;
    const int a = f.customer("山田");
    const int b = f.customer("佐藤");
    const int old = f.db.addVisit(f.day, a, 1, 1, 9, 0, 45);
    f.db.addVisit(f.day.addDays(-1), a, 2, 1, 10, 0, 45, "前", "前日");
    f.db.addVisit(f.day.addDays(1), b, 3, 2, 11, 0, 60, "翌", "翌日");
    const QStringList others = dump(f.db, "sdate <> '2016-02-01'");

    // The texts mix ASCII punctuation, an unset and an empty string, and full-width text, to show
    // what saveDay stores for each.
    const QList<Visit> visits = {
        planned(b, 11, 2, 14, 30, 90, "a,b", "x'y\";%*?\\"),
        planned(a, 1, 1, 8, 0, 30, {}, ""),
        planned(a, 1, 3, 20, 55, 45, "ＡＢ", "全角のまま"),
    };
    QString error;
    QVERIFY(kepo::saveDay(f.db.dm()->FDConnection1.database(), f.day, visits, &error));
    QVERIFY(error.isEmpty());
    QCOMPARE(dayRows(f.db, f.day),
             QStringList({QString("%1|11|2|14|30|90|'a，b'|'x’y”；％＊？￥'").arg(b),
                          QString("%1|1|1|8|0|30|''|''").arg(a),
                          QString("%1|1|3|20|55|45|'ＡＢ'|'全角のまま'").arg(a)}));
    // New sids for every visit; other dates untouched.
    QVERIFY(f.db.scalar("SELECT min(sid) FROM t_s WHERE sdate = '2016-02-01'").toInt() > old + 2);
    QCOMPARE(dump(f.db, "sdate <> '2016-02-01'"), others);
}

void TestDaySave::saveKeepsVisitsTheBoardCannotShow() {
    BoardFixture f;
    const int a = f.customer("山田");
    f.db.addVisit(f.day, a, 1, 1, 9, 0, 45);
    // Rows whose customer, service content or car is gone: not on the board.
    f.db.addVisit(f.day, 999, 1, 1, 10, 0, 45, "顧客", "なし");
    // nid 99 and car 42 do not exist in the fixture, and customer 999 was never created.
    f.db.addVisit(f.day, a, 1, 99, 11, 0, 45);
    f.db.addVisit(f.day, a, 42, 1, 12, 0, 45);
    QVERIFY(f.board->buildBoard(f.day));
    // Of the four rows of the day, only the one at 9:00 reaches the board.
    QCOMPARE(f.board->visitPanels().size(), 1);
    // ss1 >= 10 picks exactly the three rows the board cannot show.
    const QStringList hidden = dump(f.db, "sdate = '2016-02-01' AND ss1 >= 10");

    QString error;
    // An empty list deletes only the visit the board shows; the three hidden rows stay with their
    // sids and contents.
    QVERIFY(kepo::saveDay(f.db.dm()->FDConnection1.database(), f.day, {}, &error));
    QCOMPARE(dump(f.db, "sdate = '2016-02-01'"), hidden);
}

void TestDaySave::failedSaveLeavesDateUnchanged() {
    BoardFixture f;
    const int a = f.customer("山田");
    const int b = f.customer("佐藤");
    f.db.addVisit(f.day, a, 1, 1, 9, 0, 45, "元", "元のまま");
    f.db.addVisit(f.day, b, 2, 1, 10, 0, 45);
    const QStringList before = dump(f.db);
    failInsertsOf(f.db, b); // the second insert fails, after the delete and one insert
    QString error;
    // saveDay reports failure through its result and fills `error` with the store's message.
    QVERIFY(!kepo::saveDay(f.db.dm()->FDConnection1.database(), f.day,
                           {planned(a, 3, 1, 13, 0, 45), planned(b, 4, 1, 14, 0, 45)}, &error));
    QVERIFY2(error.contains("disk refused the row"), qPrintable(error));
    // The whole table matches the snapshot: the delete and the first insert were undone together
    // with the failed one.
    QCOMPARE(dump(f.db), before);
    // The connection is usable afterwards: no transaction was left open.
    QVERIFY(kepo::saveDay(f.db.dm()->FDConnection1.database(), f.day, {planned(a, 3, 1, 13, 0, 45)},
                          &error));
    // The retry stores just a's visit, so the earlier failure left nothing behind for this date.
    QCOMPARE(dayRows(f.db, f.day), QStringList({QString("%1|3|1|13|0|45|''|''").arg(a)}));
}

// A key that is not a visit of the day (another day's visit, a visit
// deleted meanwhile) fails the whole save, naming the key.
void TestDaySave::aKeyOfAnotherDayFailsTheSave() {
    BoardFixture f;
    const int a = f.customer("山田");
    const int here = f.db.addVisit(f.day, a, 1, 1, 9, 0, 45, "元", "元のまま");
    const int elsewhere = f.db.addVisit(f.day.addDays(1), a, 2, 1, 10, 0, 45, "", "");
    const QStringList before = dump(f.db);
    // `moved` keeps this day's key with a new time; `foreign` carries the key of the next day's
    // visit.
    Visit moved = planned(a, 1, 1, 11, 0, 45, "元", "元のまま");
    moved.sid = here;
    Visit foreign = planned(a, 2, 1, 12, 0, 45);
    foreign.sid = elsewhere;
    QString error;
    // The save fails because of `foreign`, and the error names that key, not `moved`'s.
    QVERIFY(!kepo::saveDay(f.db.dm()->FDConnection1.database(), f.day, {moved, foreign}, &error));
    QVERIFY2(error.contains(QString("番号 %1").arg(elsewhere)), qPrintable(error));
    // The change to `moved` is not applied either: the date stays as it was.
    QCOMPARE(dump(f.db), before);
}

void TestDaySave::registerUnchangedDay() {
    BoardFixture f;
    const int a = f.customer("山田");
    const int b = f.customer("佐藤");
    // These texts were written without conversion; registering the day stores them in full-width
    // form, so the board writes every visit, changed or not.
    f.db.addVisit(f.day, a, 1, 1, 9, 0, 45, "a,b", "いつも通り?");
    f.db.addVisit(f.day, b, 1, 2, 9, 30, 60); // overlapping visits are saved as they are
    f.db.addVisit(f.day.addDays(3), b, 5, 1, 9, 0, 45);
    const QStringList others = dump(f.db, "sdate <> '2016-02-01'");
    const int maxSid = f.db.scalar("SELECT max(sid) FROM t_s").toInt();
    int refreshed = 0;
    QVERIFY(f.planDay(
        [](QWidget *board) {
            kepo::MessageBox::queueAnswer(QMessageBox::Ok);
            // The queued Ok answers the registration confirmation that this click shows.
            board->findChild<QPushButton *>("B_Ok")->click();
        },
        [&refreshed] { ++refreshed; }));
    QCOMPARE(kepo::MessageBox::takeShownTexts(), QStringList({"変更を登録します。宜しいですか？"}));
    // The refresh callback runs once after a successful registration.
    QCOMPARE(refreshed, 1);
    QCOMPARE(dayRows(f.db, f.day),
             QStringList({QString("%1|1|1|9|0|45|'a，b'|'いつも通り？'").arg(a),
                          QString("%1|1|2|9|30|60|''|''").arg(b)}));
    // The visits keep their keys, and no new key was used.
    QCOMPARE(f.db.joined("SELECT sid FROM t_s WHERE sdate = '2016-02-01' ORDER BY sid"),
             f.db.joined("SELECT sid FROM t_s WHERE sdate = '2016-02-01' AND sid <= ? ORDER BY sid",
                         {maxSid}));
    QCOMPARE(f.db.joined("SELECT count(*) FROM t_s WHERE sdate = '2016-02-01'"), "2");
    QCOMPARE(dump(f.db, "sdate <> '2016-02-01'"), others);
}

// A visit is the same stored visit from reading the day to registering it,
// whatever happened to it on the board: moved, edited, deleted and put back
// by undo, redone, the board taken to another day and back. Only a visit
// the board deletes loses its key (added ones get new keys: above).
void TestDaySave::visitsKeepTheirKeys() {
    BoardFixture f;
    const int a = f.customer("山田");
    const int b = f.customer("佐藤");
    f.db.addVisit(f.day, a, 1, 1, 9, 0, 45);
    f.db.addVisit(f.day, b, 2, 1, 10, 0, 45);
    f.db.addVisit(f.day, a, 3, 1, 13, 0, 45);
    const auto sidAt = [&f](int hour) {
        return f.db.scalar("SELECT sid FROM t_s WHERE sdate = '2016-02-01' AND ss1 = ?", {hour})
            .toInt();
    };
    // Each visit is found by its start hour, since each of the three starts at a different one.
    const int moved = sidAt(9), edited = sidAt(10), undone = sidAt(13);
    const auto panelOf = [&f](int sid) -> TMyPanel * {
        for (TMyPanel *p : f.board->visitPanels())
            if (p->sid == sid)
                return p;
        return nullptr;
    };
    const auto deleteVisit = [](TMyPanel *p) {
        // A double click opens the visit dialog; the queued Ok answers the delete confirmation
        // that B_Delete shows.
        inModal([p] { BoardFixture::mouse(p, QEvent::MouseButtonDblClick); },
                [](QWidget *dlg) {
                    kepo::MessageBox::queueAnswer(QMessageBox::Ok);
                    qobject_cast<kepo::TF_YoteiDlg *>(dlg)->B_Delete->click();
                });
    };
    QVERIFY(f.planDay([&](QWidget *board) {
        TMyPanel *p = panelOf(moved);
        QVERIFY(p);
        f.press(p);
        // The visit ends up at 9:30 on car 4, as the final query expects.
        f.moveBy(p, QPoint(32, 150)); // 30 minutes later, three cars down
        f.release(p);
        // The edit to `edited` is registered when the board changes day, and `edited` is deleted
        // after the board returns.
        inModal([&] { BoardFixture::mouse(panelOf(edited), QEvent::MouseButtonDblClick); },
                [](QWidget *dlg) {
                    auto *d = qobject_cast<kepo::TF_YoteiDlg *>(dlg);
                    d->CB_sss->setCurrentText("75");
                    d->B_Ok->click();
                });
        // Delete, undo, redo and undo again: `undone` ends on the board, and the checks show that
        // it keeps its sid through each step.
        deleteVisit(panelOf(undone));
        QVERIFY(!panelOf(undone));
        auto *undo = board->findChild<QPushButton *>("B_Undo");
        auto *redo = board->findChild<QPushButton *>("B_Redo");
        undo->click();
        QVERIFY(panelOf(undone));
        redo->click();
        QVERIFY(!panelOf(undone));
        undo->click();
        QVERIFY(panelOf(undone));
        // To the next day, registering this one, and back.
        kepo::MessageBox::queueAnswer(QMessageBox::Yes);
        board->findChild<QPushButton *>("B_NextDay")->click();
        QCOMPARE(f.board->date(), f.day.addDays(1));
        board->findChild<QPushButton *>("B_PrevDay")->click();
        QCOMPARE(f.board->date(), f.day);
        // After coming back, the board reads the day again and finds all three visits under their
        // old keys.
        QVERIFY(panelOf(moved) && panelOf(edited) && panelOf(undone));
        deleteVisit(panelOf(edited));
        kepo::MessageBox::queueAnswer(QMessageBox::Ok);
        f.board->B_Ok->click();
    }));
    // The confirmation texts are only cleared here; other tests check their wording.
    kepo::MessageBox::takeShownTexts();
    QCOMPARE(f.db.joined("SELECT sid || ':' || carid || '|' || ss1 || ':' || ss2 || '|' || sss "
                         "FROM t_s WHERE sdate = '2016-02-01' ORDER BY ss1"),
             QString("%1:4|9:30|45,%2:3|13:0|45").arg(moved).arg(undone));
    // The row of the deleted visit is gone, not kept with a new date or a new key.
    QCOMPARE(f.db.scalar("SELECT count(*) FROM t_s WHERE sid = ?", {edited}).toInt(), 0);
}

void TestDaySave::registerAfterDragAndEdit() {
    BoardFixture f;
    const int a = f.customer("山田");
    const int b = f.customer("佐藤");
    f.db.addVisit(f.day, a, 2, 1, 9, 0, 45);
    f.db.addVisit(f.day, b, 3, 1, 13, 0, 60);
    QVERIFY(f.planDay([&f](QWidget *) {
        TMyPanel *p = f.panel(0);
        f.press(p);
        // Panel 0 is a's visit at 9:00 on car 2; it ends at 9:30 on car 5.
        f.moveBy(p, QPoint(32, 150)); // 30 minutes later, three cars down
        f.release(p);
        inModal([&f] { BoardFixture::mouse(f.panel(1), QEvent::MouseButtonDblClick); },
                [](QWidget *dlg) {
                    auto *d = qobject_cast<kepo::TF_YoteiDlg *>(dlg);
                    d->CB_sss->setCurrentText("75");
                    // The ';' is stored as '；', the same conversion the plain save applies.
                    d->E_setc1->setText("ab;");
                    d->B_Ok->click();
                });
        kepo::MessageBox::queueAnswer(QMessageBox::Ok);
        f.board->B_Ok->click();
    }));
    QCOMPARE(dayRows(f.db, f.day), QStringList({QString("%1|5|1|9|30|45|''|''").arg(a),
                                                QString("%1|3|1|13|0|75|'ab；'|''").arg(b)}));
}

void TestDaySave::cancelLeavesDatabaseAsItWas() {
    BoardFixture f;
    const int a = f.customer("山田");
    f.db.addVisit(f.day, a, 1, 1, 9, 0, 45);
    f.db.addVisit(f.day, a, 2, 1, 10, 0, 45);
    const QStringList before = dump(f.db);
    int refreshed = 0;
    QVERIFY(!f.planDay(
        [&f](QWidget *) {
            // Delete one visit and move the other, then cancel the whole day.
            inModal([&f] { BoardFixture::mouse(f.panel(0), QEvent::MouseButtonDblClick); },
                    [](QWidget *dlg) {
                        kepo::MessageBox::queueAnswer(QMessageBox::Ok);
                        // The board asks before a delete; the database is still untouched, since
                        // the board only writes at registration.
                        qobject_cast<kepo::TF_YoteiDlg *>(dlg)->B_Delete->click();
                    });
            // After the delete, panel 0 is the remaining visit.
            TMyPanel *p = f.panel(0);
            f.press(p);
            f.moveBy(p, QPoint(100, 100));
            f.release(p);
            kepo::MessageBox::queueAnswer(QMessageBox::Ok);
            f.board->B_Cancel->click();
        },
        [&refreshed] { ++refreshed; }));
    QCOMPARE(kepo::MessageBox::takeShownTexts(),
             QStringList({"この予定を削除してよろしいですか？",
                          "キャンセルします。変更は登録されませんが宜しいですか？"}));
    // Neither the confirmed delete nor the move reached the database, and the refresh was never
    // called.
    QCOMPARE(dump(f.db), before);
    QCOMPARE(refreshed, 0);
}

void TestDaySave::confirmationsAnsweredCancelKeepBoardOpen() {
    BoardFixture f;
    const int a = f.customer("山田");
    f.db.addVisit(f.day, a, 1, 1, 9, 0, 45);
    const QStringList before = dump(f.db);
    QList<bool> openAfter;
    QVERIFY(!f.planDay([&](QWidget *board) {
        TMyPanel *p = f.panel(0);
        f.press(p);
        f.moveBy(p, QPoint(60, 0));
        f.release(p);
        // Each Cancel answer must leave the board open and keep the change the drag made.
        kepo::MessageBox::queueAnswer(QMessageBox::Cancel);
        f.board->B_Ok->click();
        openAfter << board->isVisible();
        kepo::MessageBox::queueAnswer(QMessageBox::Cancel);
        f.board->B_Cancel->click();
        openAfter << board->isVisible();
        // Escape asks too.
        kepo::MessageBox::queueAnswer(QMessageBox::Cancel);
        QTest::keyClick(board, Qt::Key_Escape);
        openAfter << board->isVisible();
        // The drag moved the visit from 9:00 to 10:00, and the three cancelled questions did not
        // undo it.
        openAfter << (f.panel(0)->getpm1() == "10:00");
        kepo::MessageBox::queueAnswer(QMessageBox::Ok);
        f.board->B_Cancel->click();
    }));
    QCOMPARE(openAfter, QList<bool>({true, true, true, true}));
    // Four boxes: register, cancel, Escape and the final cancel that closes the board.
    QCOMPARE(kepo::MessageBox::takeShownTexts().size(), 4);
    QCOMPARE(dump(f.db), before);
}

void TestDaySave::emptiedDayLeavesNoBoldDay() {
    BoardFixture f;
    const int a = f.customer("山田");
    f.db.addVisit(f.day, a, 1, 1, 9, 0, 45);
    f.db.addVisit(f.day, a, 4, 1, 15, 0, 45);
    f.db.addVisit(f.day.addDays(11), a, 1, 1, 9, 0, 45);
    // Day 1 and day 12 have visits, so both are bold before planning.
    QCOMPARE(boldDays(f.db, f.day), QStringList({"1", "12"}));
    QStringList boldAtRefresh;
    QVERIFY(f.planDay(
        [&f](QWidget *) {
            // The count is taken once because each deletion shrinks visitPanels, and panel 0 is
            // always the next visit left.
            for (int left = f.board->visitPanels().size(); left > 0; --left)
                inModal([&f] { BoardFixture::mouse(f.panel(0), QEvent::MouseButtonDblClick); },
                        [](QWidget *dlg) {
                            kepo::MessageBox::queueAnswer(QMessageBox::Ok);
                            qobject_cast<kepo::TF_YoteiDlg *>(dlg)->B_Delete->click();
                        });
            QVERIFY(f.board->visitPanels().isEmpty());
            kepo::MessageBox::queueAnswer(QMessageBox::Ok);
            f.board->B_Ok->click();
        },
        [&] { boldAtRefresh = boldDays(f.db, f.day); }));
    QCOMPARE(f.db.scalar("SELECT count(*) FROM t_s WHERE sdate = '2016-02-01'").toInt(), 0);
    // The refresh already sees day 1 without visits, so it runs after the deletions are stored and
    // day 1 is no longer bold.
    QCOMPARE(boldAtRefresh, QStringList({"12"}));
}

void TestDaySave::failedRegisterTellsAndKeepsBoard() {
    BoardFixture f;
    const int a = f.customer("山田");
    const int b = f.customer("佐藤");
    f.db.addVisit(f.day, a, 1, 1, 9, 0, 45);
    f.db.addVisit(f.day, b, 2, 1, 10, 0, 45);
    const QStringList before = dump(f.db);
    // b's visit is not touched on the board, yet its write is refused, so the registration fails
    // because of it.
    failInsertsOf(f.db, b);
    int refreshed = 0;
    QString shownAgain;
    bool saved = true;
    const QStringList opened =
        inModals([&] { saved = f.board->planDay(f.day, [&refreshed] { ++refreshed; }); },
                 {[&f](QWidget *) {
                      TMyPanel *p = f.panel(0);
                      f.press(p);
                      // The drag changes only the car of a's visit: 9:00 on car 3.
                      f.moveBy(p, QPoint(0, 100));
                      f.release(p);
                      kepo::MessageBox::queueAnswer(QMessageBox::Ok); // 登録 confirmed
                      kepo::MessageBox::queueAnswer(QMessageBox::Ok); // the error box
                      f.board->B_Ok->click();
                  },
                  // The board comes back with its changes after the error.
                  [&f, &shownAgain](QWidget *) {
                      shownAgain = QString("%1 car %2, %3 visits")
                                       .arg(f.panel(0)->getpm1())
                                       .arg(f.panel(0)->carid)
                                       .arg(f.board->visitPanels().size());
                      kepo::MessageBox::queueAnswer(QMessageBox::Ok);
                      f.board->B_Cancel->click();
                  }});
    QVERIFY(!saved);
    // The board opens twice: once for planning and once more after the failed registration.
    QCOMPARE(opened, QStringList({"F_PlanCar", "F_PlanCar"}));
    const QStringList texts = kepo::MessageBox::takeShownTexts();
    // Three boxes: the registration confirmation, the error, and the cancel confirmation.
    QCOMPARE(texts.size(), 3);
    QVERIFY2(
        texts[1].startsWith("予定を登録できませんでした。2016/02/01の予定は変更されていません。"),
        qPrintable(texts[1]));
    QVERIFY(texts[1].contains("disk refused the row"));
    // The reopened board still shows the drag and both visits, although nothing was stored.
    QCOMPARE(shownAgain, QString("09:00 car 3, 2 visits"));
    QCOMPARE(refreshed, 0);
    // No refresh was called and the table matches the snapshot taken before planning.
    QCOMPARE(dump(f.db), before);
}

KEPO_TEST_MAIN(TestDaySave)
#include "tst_daysave.moc"
