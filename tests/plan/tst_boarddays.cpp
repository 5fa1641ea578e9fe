// Moving the day board from day to day without closing it: 前日 / 翌日, Alt+←
// / Alt+→ and the date field, the question about unregistered changes, and
// copying the same weekday of the week before.
#include "BoardSteps.h"
#include "TestPrograms.h"

#include "data/base/ProgramValues.h"

#include <QDateEdit>

using kepo::TMyPanel;

namespace {

// The ways to another day; each returns the day it asks for.
enum class Way { NextButton, PrevButton, AltRight, AltLeft, DateField };

// Performs the way on the board and returns the day it should reach, worked out from f.day rather
// than read from the board. For the date field, "15" is typed into the day section and Return is
// pressed, so from 2016/02/01 the target is 2016/02/15.
QDate go(BoardFixture &f, Way way) {
    kepo::BoardToolBar *bar = f.board->toolBar;
    switch (way) {
    case Way::NextButton:
        bar->B_NextDay->click();
        return f.day.addDays(1);
    case Way::PrevButton:
        bar->B_PrevDay->click();
        return f.day.addDays(-1);
    case Way::AltRight:
        pressKey(f, Qt::Key_Right, Qt::AltModifier);
        return f.day.addDays(1);
    case Way::AltLeft:
        pressKey(f, Qt::Key_Left, Qt::AltModifier);
        return f.day.addDays(-1);
    case Way::DateField:
        bar->DE_Date->setFocus();
        // Selecting the day section first makes the typed digits replace only the day, leaving the
        // year and month as they were.
        bar->DE_Date->setSelectedSection(QDateTimeEdit::DaySection);
        QTest::keyClicks(bar->DE_Date, "15");
        QTest::keyClick(bar->DE_Date, Qt::Key_Return);
        return QDate(f.day.year(), f.day.month(), 15);
    }
    // Reached only for a value outside the enum; the invalid QDate it returns then matches no
    // shown date.
    return {};
}

// %1 is filled with the target in yyyy/MM/dd form. The day being left is fixed in the text, so the
// fixture day must be 2016/02/01 for the comparison in switchDay to hold.
const QString kQuestion = "2016/02/01の変更はまだ登録されていません。\n"
                          "登録してから%1へ移りますか？\n\n"
                          "「はい」 登録して移ります。\n"
                          "「いいえ」 変更を破棄して移ります。\n"
                          "「キャンセル」 移らずにこの日の調整を続けます。";

} // namespace

// Lets the Way enum be a QTest data column and be read back by QFETCH.
Q_DECLARE_METATYPE(Way)

class TestBoardDays : public QObject {
    Q_OBJECT
private slots:
    void init() { kepo::DefaultServiceMinutes = 60; }
    // Drains the recorded message texts so one row's questions never show up in the next row's
    // comparison.
    void cleanup() { kepo::MessageBox::takeShownTexts(); }

    void switchDay_data();
    void switchDay();
    void undoneChangesAskNothing();
    void copyPreviousWeek();
    void copyFromAnEmptyWeek();
};

void TestBoardDays::switchDay_data() {
    QTest::addColumn<Way>("way");
    QTest::addColumn<bool>("changed");
    QTest::addColumn<int>("answer"); // to the question, when there is one
    QTest::addColumn<bool>("moves");
    QTest::addColumn<bool>("changesStored");
    const QList<std::pair<const char *, Way>> ways = {{"翌日", Way::NextButton},
                                                      {"前日", Way::PrevButton},
                                                      {"Alt+→", Way::AltRight},
                                                      {"Alt+←", Way::AltLeft},
                                                      {"date field", Way::DateField}};
    // Each way gets four rows: unchanged (no question, it moves, nothing stored), Yes (stores and
    // moves), No (discards and moves) and Cancel (stays), giving 20 rows in all.
    for (const auto &[name, way] : ways) {
        QTest::addRow("%s, nothing changed", name) << way << false << 0 << true << false;
        QTest::addRow("%s, register", name) << way << true << int(QMessageBox::Yes) << true << true;
        QTest::addRow("%s, discard", name) << way << true << int(QMessageBox::No) << true << false;
        QTest::addRow("%s, stay", name)
            << way << true << int(QMessageBox::Cancel) << false << false;
    }
}

void TestBoardDays::switchDay() {
    QFETCH(Way, way);
    QFETCH(bool, changed);
    QFETCH(int, answer);
    QFETCH(bool, moves);
    QFETCH(bool, changesStored);
    BoardFixture f;
    const int a = f.customer("山田");
    // Car 5 visits at 14:00 for 30 minutes on the day before, the day after and the 15th mean
    // every way lands on a day showing exactly one known line.
    f.db.addVisit(f.day, a, 2, 1, 9, 0, 60);
    const QDate prev = f.day.addDays(-1), next = f.day.addDays(1), mid(2016, 2, 15);
    for (const QDate &d : {prev, next, mid})
        f.db.addVisit(d, a, 5, 1, 14, 0, 30);
    // A snapshot of the day's stored rows, compared at the end to tell whether anything reached
    // the database.
    const QStringList stored = storedDay(f.db, f.day);
    int refreshed = 0;
    QDate target;
    QStringList changedState, shownAfter, questions;
    QString field;
    // Starts at -1 so a body that never ran cannot pass the step comparisons.
    int stepsAfter = -1;
    planDayAtKeyboard(
        f,
        [&] {
            // A drag by (30, 50) is one history step; the answer is queued before go so that it
            // meets the question.
            if (changed) {
                f.press(f.panel(0));
                f.moveBy(f.panel(0), {30, 50});
                f.release(f.panel(0));
                kepo::MessageBox::queueAnswer(QMessageBox::StandardButton(answer));
            }
            changedState = boardState(f);
            target = go(f, way);
            questions = kepo::MessageBox::takeShownTexts();
            shownAfter = boardState(f);
            field = f.board->toolBar->DE_Date->date().toString("yyyy/MM/dd");
            stepsAfter = f.board->history()->count();
            kepo::MessageBox::queueAnswer(QMessageBox::Ok);
            if (moves)
                f.board->B_Cancel->click(); // nothing changed on the new day: no question
            else
                registerBoard(f);
        },
        [&refreshed] { ++refreshed; });
    QCOMPARE(questions,
             changed ? QStringList{kQuestion.arg(target.toString("yyyy/MM/dd"))} : QStringList());
    // When moving, the board date, the L_DT label and the date field must all show the target;
    // when staying, the day that was opened.
    const QDate shown = moves ? target : f.day;
    QCOMPARE(f.board->date(), shown);
    QCOMPARE(f.board->L_DT->text(), shown.toString("yyyy/MM/dd"));
    QCOMPARE(field, shown.toString("yyyy/MM/dd"));
    if (moves) {
        QCOMPARE(shownAfter, QStringList{QString("%1 car5 14:00 30min / nid1").arg(a)});
        QCOMPARE(stepsAfter, 0); // a new history for the new day
    } else {
        QCOMPARE(shownAfter, changedState);
        QCOMPARE(stepsAfter, 1);
    }
    // Registered on the way, or when staying, at the end through 登録.
    const bool dayStored = changesStored || !moves;
    // Stored rows change only when there was a change and it was kept. For example, No gives
    // changed true but dayStored false, so the rows are unchanged.
    QCOMPARE(storedDay(f.db, f.day) != stored, changed && dayStored);
    // The refresh callback runs once for each registration that stored a change.
    QCOMPARE(refreshed, changed && dayStored ? 1 : 0);
}

// Changes undone back to the start are no changes: no question.
void TestBoardDays::undoneChangesAskNothing() {
    BoardFixture f;
    f.db.addVisit(f.day, f.customer("山田"), 2, 1, 9, 0, 60);
    QDate shown;
    planDayAtKeyboard(f, [&] {
        // One Right press followed by an undo leaves the history back at its start, so go finds
        // nothing to ask about.
        f.panel(0)->setFocus();
        pressKey(f, Qt::Key_Right);
        undoKey(f);
        go(f, Way::NextButton);
        shown = f.board->date();
        f.board->B_Cancel->click();
    });
    QCOMPARE(kepo::MessageBox::takeShownTexts(), QStringList());
    QCOMPARE(shown, f.day.addDays(1));
}

// The week before's visits come beside the day's own as new visits, one
// step of the history; registered, the day holds both.
void TestBoardDays::copyPreviousWeek() {
    BoardFixture f;
    const int a = f.customer("山田");
    const int b = f.customer("佐藤");
    f.db.addVisit(f.day, a, 1, 1, 9, 0, 60);
    f.db.addVisit(f.day.addDays(-7), b, 1, 2, 9, 30, 45, "先週", "メモ");
    f.db.addVisit(f.day.addDays(-7), a, 4, 1, 13, 0, 30);
    // A visit six days back falls on another weekday and must not be copied.
    f.db.addVisit(f.day.addDays(-6), b, 6, 1, 13, 0, 30); // another weekday
    emptyNotesAsText(f.db);
    const QStringList lastWeek = storedDay(f.db, f.day.addDays(-7));
    QStringList copied;
    int steps = -1;
    planDayAtKeyboard(f, [&] {
        f.board->toolBar->B_CopyWeek->click();
        copied = boardState(f);
        steps = f.board->history()->count();
        registerBoard(f);
    });
    // The two car 1 visits (09:00 for 60 minutes and 09:30 for 45 minutes) overlap and are both
    // marked red; the car 4 visit is not.
    QCOMPARE(copied, QStringList({QString("%1 car1 09:00 60min / nid1 red").arg(a),
                                  QString("%1 car1 09:30 45min 先週/メモ nid2 red").arg(b),
                                  QString("%1 car4 13:00 30min / nid1").arg(a)}));
    QCOMPARE(steps, 1);
    // The stored day keeps its own row first, followed by last week's rows unchanged, while the
    // week before itself stays as it was.
    QCOMPARE(storedDay(f.db, f.day),
             QStringList({QString("%1|1|1|9|0|60|''|''").arg(a)}) + lastWeek);
    QCOMPARE(storedDay(f.db, f.day.addDays(-7)), lastWeek);
}

void TestBoardDays::copyFromAnEmptyWeek() {
    BoardFixture f;
    f.db.addVisit(f.day, f.customer("山田"), 1, 1, 9, 0, 60);
    // The board is built directly here, so the Ok for the message must be queued before the click.
    QVERIFY(f.board->buildBoard(f.day));
    const QStringList before = boardState(f);
    kepo::MessageBox::queueAnswer(QMessageBox::Ok);
    f.board->toolBar->B_CopyWeek->click();
    // The date in the message is seven days before the fixture day.
    QCOMPARE(kepo::MessageBox::takeShownTexts(),
             QStringList{"前週の同じ曜日（2016/01/25）の予定はありません。"});
    QCOMPARE(boardState(f), before);
    // Nothing was copied, so no history step was added.
    QCOMPARE(f.board->history()->count(), 0);
}

KEPO_TEST_MAIN(TestBoardDays)
#include "tst_boarddays.moc"
