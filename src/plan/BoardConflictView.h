#pragma once

#include "plan/day/BoardConflicts.h"

#include <QList>
#include <QObject>

class QLabel;
class QPushButton;
class QWidget;

namespace kepo {

class TMyPanel;

// The day board's view of its clashes: colours the visits that overlap
// another visit of their car red, frames the visits that overlap another
// visit of their customer, splits a lane's height among each overlapping
// group, and keeps the line "重複 n件 / 同一顧客 m件" above the lanes. A
// click on the line focuses the first visit of the next clash. While a
// visit of an overlapping group of a car has the focus or the mouse, the
// whole group is listed beside its lane, a line per visit (start, end,
// short name with the customer's number, service), as its screen-reader
// description also says. Customers of the day who share a short name show
// their numbers on the board.
class BoardConflictView : public QObject {
    Q_OBJECT
public:
    // The line is made in `bar`, at least `size` large; the bar lays it out.
    BoardConflictView(QWidget *bar, const QSize &size);

    // Marks `visits` afresh (after every change of the day).
    void mark(const QList<TMyPanel *> &visits);

    // The line above the lanes.
    QPushButton *summary() const { return m_summary; }
    const board::DayConflicts &conflicts() const { return m_day; }

    // Whether a visit panel carries the same-customer frame.
    static bool sameCustomerMarked(const TMyPanel *panel);

    // Focuses the first visit of the clash after the one focused last, from
    // the earliest again after the last.
    void focusNext();

    // The list of the group shown now (hidden when none is).
    QLabel *groupView() const { return m_groupView; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // The overlapping group of its car that `panel` belongs to: the indices
    // of its visits, or none.
    QList<int> groupOf(const TMyPanel *panel) const;
    QString groupText(const QList<int> &group) const;
    // Lists the group of the visit with the focus, else of `hovered`.
    void showGroup(const TMyPanel *hovered = nullptr);
    void markNamesakes();

    QLabel *m_groupView = nullptr;
    QPushButton *m_summary;
    QList<TMyPanel *> m_visits;
    board::DayConflicts m_day;
    int m_next = 0;
};

} // namespace kepo
