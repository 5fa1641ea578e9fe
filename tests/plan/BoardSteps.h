#pragma once

#include "BoardFixture.h"

#include "plan/BoardToolBar.h"
#include "plan/TF_SearchCust.h"
#include "plan/TF_YoteiDlg.h"
#include "ui/DatasetGrid.h"
#include "ui/MessageBox.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTest>
#include <QUndoStack>
#include <QWindow>

// What a dispatcher does on the day board, as the board receives it: keys to
// the control that has the focus, clicks and answered windows.

// Opens the board for the day as the schedule menu does and runs `steps` in
// it once the board is the active window, as it is for the user (keys reach
// only the active window). Returns whether the day was registered.
inline bool planDayAtKeyboard(BoardFixture &f, const std::function<void()> &steps,
                              const std::function<void()> &refreshBoldDays = {}) {
    return f.planDay(
        [&](QWidget *board) {
            board->activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(board));
            steps();
        },
        refreshBoldDays);
}

// A key pressed where the board's focus is (the board itself when nothing
// in it has the focus). A window that closed over the board, as the visit
// dialog or a question does, gives the board back its activation first, as
// the window manager does.
inline void pressKey(BoardFixture &f, Qt::Key key, Qt::KeyboardModifiers modifiers = {}) {
    QWindow *board = f.board->windowHandle();
    if (board && QGuiApplication::focusWindow() != board) {
        board->requestActivate();
        QTRY_VERIFY(QGuiApplication::focusWindow() == board);
    }
    QWidget *to = f.board->focusWidget();
    QTest::keyClick(to ? to : f.board.get(), key, modifiers);
}

inline void undoKey(BoardFixture &f) {
    pressKey(f, Qt::Key_Z, Qt::ControlModifier);
}

// Ctrl+Y and Ctrl+Shift+Z by turns: both redo.
inline void redoKey(BoardFixture &f, int turn) {
    if (turn % 2)
        pressKey(f, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    else
        pressKey(f, Qt::Key_Y, Qt::ControlModifier);
}

// The picker (its first customer), then the visit dialog starting at 10:00.
inline QList<WindowSteps> addVisitSteps() {
    return {[](QWidget *w) {
                auto *picker = qobject_cast<kepo::TF_SearchCust *>(w);
                QVERIFY(picker);
                picker->DBG_Cust->selectRow(0);
                picker->B_Ok->click();
            },
            [](QWidget *w) {
                auto *dlg = qobject_cast<kepo::TF_YoteiDlg *>(w);
                QVERIFY(dlg);
                dlg->CB_ss1->setCurrentText("10");
                dlg->B_Ok->click();
            }};
}

// Empty notes as the board stores them: empty text, not null.
inline void emptyNotesAsText(TestDb &db) {
    db.exec(
        QStringLiteral("UPDATE t_s SET setc1 = coalesce(setc1, ''), setc2 = coalesce(setc2, '')"));
}

// The visits of a day without their sids, in sid order: cid, carid, nid,
// ss1, ss2, sss and the two notes.
inline QStringList storedDay(TestDb &db, const QDate &day) {
    QSqlQuery q = db.exec(QStringLiteral("SELECT cid, carid, nid, ss1, ss2, sss, coalesce('''' || setc1 || '''', 'NULL'), "
                                         "coalesce('''' || setc2 || '''', 'NULL') FROM t_s WHERE sdate = ? ORDER BY sid"),
                          {day.toString(Qt::ISODate)});
    QStringList rows;
    while (q.next()) {
        QStringList cols;
        for (int i = 0; i < q.record().count(); ++i)
            cols << q.value(i).toString();
        rows << cols.join(u'|');
    }
    return rows;
}

// The board as it stands: each visit's values and whether it is marked as
// overlapping, in the board's order.
inline QStringList boardState(const BoardFixture &f) {
    QStringList s;
    for (const kepo::TMyPanel *p : f.board->visitPanels())
        s << QStringLiteral("%1 car%2 %3 %4min %5/%6 nid%7%8")
                 .arg(p->cid)
                 .arg(p->carid)
                 .arg(p->getpm1())
                 .arg(p->sss)
                 .arg(p->setc1, p->setc2)
                 .arg(p->nid)
                 .arg(BoardFixture::red(p) ? " red" : "");
    return s;
}

// Registers the board's day through 登録 and its confirmation.
inline void registerBoard(BoardFixture &f) {
    kepo::MessageBox::queueAnswer(QMessageBox::Ok);
    f.board->B_Ok->click();
}
