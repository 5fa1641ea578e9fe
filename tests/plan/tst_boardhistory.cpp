// The day board's history: every kind of change, undone with Ctrl+Z back to
// the day as it was opened and redone with Ctrl+Y / Ctrl+Shift+Z, with the
// overlap marking following each step, then registered and read back.
#include "BoardSteps.h"
#include "TestPrograms.h"

#include "data/base/ProgramValues.h"

#include <QMap>

using kepo::TMyPanel;

namespace {

using Change = std::function<void(BoardFixture &)>;

void doubleClick(TMyPanel *p) {
    BoardFixture::mouse(p, QEvent::MouseButtonDblClick);
}

// The changes a dispatcher makes, by name; the day they start from is
// `plainDay` below.
const QMap<QString, Change> &changes() {
    static const QMap<QString, Change> all = {
        {"drag", // 09:00 → 10:30: it no longer overlaps the 09:30 visit of car 1
         [](BoardFixture &f) {
             f.press(f.panel(0));
             f.moveBy(f.panel(0), {90, 0});
             f.release(f.panel(0));
         }},
        {"dragLane",
         [](BoardFixture &f) {
             f.press(f.panel(2));
             f.moveBy(f.panel(2), {0, 100});
             f.release(f.panel(2));
         }},
        {"edit",
         [](BoardFixture &f) {
             inModal([&f] { doubleClick(f.panel(1)); },
                     [](QWidget *w) {
                         auto *dlg = qobject_cast<kepo::TF_YoteiDlg *>(w);
                         dlg->CB_carid->setCurrentIndex(4);
                         dlg->CB_sss->setCurrentText("75");
                         dlg->E_setc1->setText("変更");
                         dlg->B_Ok->click();
                     });
         }},
        {"deleteInDialog",
         [](BoardFixture &f) {
             inModal([&f] { doubleClick(f.panel(1)); },
                     [](QWidget *w) {
                         kepo::MessageBox::queueAnswer(QMessageBox::Ok);
                         qobject_cast<kepo::TF_YoteiDlg *>(w)->B_Delete->click();
                     });
         }},
        {"add",
         [](BoardFixture &f) { inModals([&f] { f.board->B_AddCust->click(); }, addVisitSteps()); }},
        {"keys", // five presses, five steps
         [](BoardFixture &f) {
             f.panel(2)->setFocus();
             for (Qt::Key k : {Qt::Key_Right, Qt::Key_Right, Qt::Key_Down, Qt::Key_Up, Qt::Key_Up})
                 pressKey(f, k);
         }},
        {"deleteKey",
         [](BoardFixture &f) {
             f.panel(0)->setFocus();
             kepo::MessageBox::queueAnswer(QMessageBox::Ok);
             pressKey(f, Qt::Key_Delete);
         }},
        {"insertKey",
         [](BoardFixture &f) { inModals([&f] { pressKey(f, Qt::Key_Insert); }, addVisitSteps()); }},
        {"copyWeek", [](BoardFixture &f) { f.board->toolBar->B_CopyWeek->click(); }},
    };
    return all;
}

// Two overlapping visits of car 1, one of car 3; one visit on the same
// weekday of the week before.
void plainDay(BoardFixture &f) {
    const int a = f.customer("山田");
    const int b = f.customer("佐藤");
    f.db.addVisit(f.day, a, 1, 1, 9, 0, 60, "朝");
    f.db.addVisit(f.day, b, 1, 2, 9, 30, 45);
    f.db.addVisit(f.day, a, 3, 1, 15, 0, 60, "", "階段");
    f.db.addVisit(f.day.addDays(-7), b, 4, 1, 11, 0, 30, "先週");
    emptyNotesAsText(f.db);
}

// Runs `names` on the board of the plain day and registers it; with `check`
// the steps are first undone back to the start and redone, checked, and
// (unless `registerRedone`) undone once more before registering.
struct Run {
    QStringList loaded, changed;
    int steps = -1;
};

Run planWith(BoardFixture &f, const QStringList &names, bool check, bool registerRedone) {
    Run run;
    const bool saved = planDayAtKeyboard(f, [&] {
        run.loaded = boardState(f);
        for (const QString &n : names)
            changes()[n](f);
        run.changed = boardState(f);
        run.steps = f.board->history()->count();
        if (check) {
            // One press past the start does nothing more.
            for (int i = 0; i <= run.steps; ++i)
                undoKey(f);
            QCOMPARE(boardState(f), run.loaded);
            QVERIFY(f.board->history()->isClean());
            for (int i = 0; i <= run.steps; ++i)
                redoKey(f, i);
            QCOMPARE(boardState(f), run.changed);
            if (!registerRedone)
                for (int i = 0; i < run.steps; ++i)
                    undoKey(f);
        }
        registerBoard(f);
    });
    if (!saved)
        QTest::qFail("the day was not registered", __FILE__, __LINE__);
    return run;
}

} // namespace

class TestBoardHistory : public QObject {
    Q_OBJECT
private slots:
    void init() { kepo::DefaultServiceMinutes = 60; }
    void cleanup() { kepo::MessageBox::takeShownTexts(); }

    void undoAllRedoAll_data();
    void undoAllRedoAll();
    void newHistoryForEachOpening();
    void historyButtonsFollowTheSteps();
};

void TestBoardHistory::undoAllRedoAll_data() {
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<int>("steps");
    QTest::addColumn<bool>("registerRedone");
    const QList<std::pair<const char *, std::pair<QStringList, int>>> rows = {
        {"drag in time", {{"drag"}, 1}},
        {"drag to another car", {{"dragLane"}, 1}},
        {"edit in the dialog", {{"edit"}, 1}},
        {"delete in the dialog", {{"deleteInDialog"}, 1}},
        {"add through the picker", {{"add"}, 1}},
        {"keyboard moves", {{"keys"}, 5}},
        {"Delete key", {{"deleteKey"}, 1}},
        {"Insert key", {{"insertKey"}, 1}},
        {"copy of the week before", {{"copyWeek"}, 1}},
        {"every kind in a row",
         {{"drag", "add", "edit", "keys", "copyWeek", "dragLane", "deleteKey", "deleteInDialog",
           "insertKey"},
          13}},
    };
    for (const auto &[name, row] : rows)
        for (bool redone : {false, true})
            QTest::addRow("%s, registered %s", name, redone ? "redone" : "undone")
                << row.first << row.second << redone;
}

// Undone to the start the board registers the day as it was stored; redone
// it registers exactly what registering the changes directly does.
void TestBoardHistory::undoAllRedoAll() {
    QFETCH(QStringList, names);
    QFETCH(int, steps);
    QFETCH(bool, registerRedone);

    BoardFixture direct;
    plainDay(direct);
    const Run straight = planWith(direct, names, false, false);
    QVERIFY(straight.changed != straight.loaded);
    QCOMPARE(straight.steps, steps);

    BoardFixture f;
    plainDay(f);
    const QStringList stored = storedDay(f.db, f.day);
    const Run run = planWith(f, names, true, registerRedone);
    QCOMPARE(run.changed, straight.changed);
    QCOMPARE(storedDay(f.db, f.day), registerRedone ? storedDay(direct.db, f.day) : stored);
    QVERIFY(storedDay(f.db, f.day) != (registerRedone ? stored : storedDay(direct.db, f.day)));
}

// The history starts anew with each opening of the board: after registering
// or cancelling, Ctrl+Z in the next opening changes nothing.
void TestBoardHistory::newHistoryForEachOpening() {
    for (bool registered : {true, false}) {
        BoardFixture f;
        plainDay(f);
        planDayAtKeyboard(f, [&] {
            changes()["drag"](f);
            if (registered) {
                registerBoard(f);
            } else {
                kepo::MessageBox::queueAnswer(QMessageBox::Ok);
                f.board->B_Cancel->click();
            }
        });
        QStringList reopened, afterUndo;
        int steps = -1;
        planDayAtKeyboard(f, [&] {
            reopened = boardState(f);
            steps = f.board->history()->count();
            undoKey(f);
            afterUndo = boardState(f);
            kepo::MessageBox::queueAnswer(QMessageBox::Ok);
            f.board->B_Cancel->click();
        });
        QCOMPARE(steps, 0);
        QCOMPARE(afterUndo, reopened);
        QCOMPARE(reopened.first().contains("10:30"), registered);
    }
}

// "元に戻す" and "やり直し" are there for the mouse and a screen reader, and
// can be pressed only when there is a step to take.
void TestBoardHistory::historyButtonsFollowTheSteps() {
    BoardFixture f;
    plainDay(f);
    QVERIFY(f.board->buildBoard(f.day));
    auto *undo = f.board->toolBar->B_Undo;
    auto *redo = f.board->toolBar->B_Redo;
    QCOMPARE(undo->text(), QString("元に戻す"));
    QCOMPARE(redo->text(), QString("やり直し"));
    QVERIFY(!undo->isEnabled() && !redo->isEnabled());
    const QStringList loaded = boardState(f);
    changes()["drag"](f);
    const QStringList moved = boardState(f);
    QVERIFY(undo->isEnabled() && !redo->isEnabled());
    undo->click();
    QCOMPARE(boardState(f), loaded);
    QVERIFY(!undo->isEnabled() && redo->isEnabled());
    redo->click();
    QCOMPARE(boardState(f), moved);
}

KEPO_TEST_MAIN(TestBoardHistory)
#include "tst_boardhistory.moc"
