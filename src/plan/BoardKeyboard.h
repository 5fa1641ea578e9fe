#pragma once

#include <QList>
#include <QString>
#include <functional>

class QKeyEvent;

namespace kepo {

class BoardVisits;
class TMyPanel;

// The day board without a mouse. Visits take the focus in time order, lane by
// lane (Tab, Shift+Tab); the focused visit moves 5 minutes with ← and →, one
// lane with ↑ and ↓, within the same bounds as a drag, each press one step of
// the history; Enter opens the visit dialog, Delete asks and removes it.
// Screen readers read the focused visit's start, customer, service, car and
// whether it overlaps another visit of its car.
class BoardKeyboard {
public:
    // The keys of `board`, a window that is a BoardVisits too.
    BoardKeyboard(QWidget *window, BoardVisits *board);

    // A key pressed on a visit; false when the key is not the board's.
    bool keyPress(TMyPanel *panel, QKeyEvent *event);
    // Tab and Shift+Tab while the focus is on a visit or moves onto one;
    // `step` is the window's own move to the next control. False when the
    // window's own order applies unchanged.
    bool focusNextPrev(bool next, const std::function<bool(bool)> &step);
    // Before `leaving` goes off the board: the focus goes on to the next visit
    // in time order (or the one before), never off into the window.
    void handOnFocus(const TMyPanel *leaving);

    // The visits in focus order: by car, then start, then the order they came.
    QList<TMyPanel *> focusOrder() const;

    // What a screen reader says of a visit: "09:30～10:15 山田 入浴 入浴車両３",
    // followed by "重複あり" while it overlaps another visit of its car.
    static QString announcement(const TMyPanel &visit);

private:
    void moveBy(TMyPanel *panel, int minutes, int lanes);

    QWidget *m_window;
    BoardVisits *m_board;
};

} // namespace kepo
