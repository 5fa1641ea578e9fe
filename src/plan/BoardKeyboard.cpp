/*
 * Keyboard and screen-reader support for the visit panels of the day board. A factory, installed
 * once per process, gives each visit panel an accessible button. Its name is announcement() and
 * its press opens the visit dialog. keyPress turns arrow keys into single history steps through
 * changeVisit, and turns Enter, Delete and Ctrl+J into board requests. focusNextPrev and
 * handOnFocus walk focusOrder(), which sorts by car and then start minute, so that Tab follows
 * time order and the focus stays on the board when a panel goes. Every board action goes through
 * the BoardVisits interface, reached from the panel's window.
 */
#include "BoardKeyboard.h"

#include "BoardDrag.h"
#include "BoardGeometry.h"
#include "BoardVisits.h"
#include "TMyPanel.h"
#include "plan/day/Visit.h"
#include "plan/day/VisitResult.h"

#include <QAccessibleWidget>
#include <QKeyEvent>

#include <algorithm>

namespace kepo {

namespace {

// The board is the panel's top-level window cast to BoardVisits; the result is null when that
// window is not one.
BoardVisits *boardOf(const TMyPanel &visit) {
    return dynamic_cast<BoardVisits *>(visit.window());
}

// Only a TMyPanel sitting directly in the lane area counts. A TMyPanel elsewhere gets Qt's default
// accessible interface and is not treated as a visit by the Tab handling.
bool isVisitPanel(const QObject *o) {
    const auto *p = qobject_cast<const TMyPanel *>(o);
    const BoardVisits *board = p ? boardOf(*p) : nullptr;
    return board && p->parentWidget() == board->laneArea();
}

// A visit as a screen reader sees it: a button whose name reads the visit
// and whose press opens the visit dialog.
class VisitAccessible : public QAccessibleWidget {
public:
    // The Button role makes screen readers offer the panel as something that can be pressed.
    explicit VisitAccessible(TMyPanel *visit) : QAccessibleWidget(visit, QAccessible::Button) {}

    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Name)
            return BoardKeyboard::announcement(*visit());
        return QAccessibleWidget::text(t);
    }
    QStringList actionNames() const override {
        // The press action is listed first, ahead of the widget's own actions.
        return QStringList(pressAction()) + QAccessibleWidget::actionNames();
    }
    void doAction(const QString &action) override {
        BoardVisits *board = boardOf(*visit());
        // When the window is not a board, the press falls through to the widget's default
        // handling.
        if (action == pressAction() && board)
            board->editVisit(visit());
        else
            QAccessibleWidget::doAction(action);
    }
    QStringList keyBindingsForAction(const QString &action) const override {
        if (action == pressAction())
            return {QKeySequence(Qt::Key_Return).toString(QKeySequence::NativeText)};
        return QAccessibleWidget::keyBindingsForAction(action);
    }

private:
    // The static_cast holds because this class is only created by the factory, for objects that
    // pass isVisitPanel.
    TMyPanel *visit() const { return static_cast<TMyPanel *>(widget()); }
};

// Returning nullptr for any other object lets Qt fall back to its other factories and default
// interfaces.
QAccessibleInterface *visitAccessible(const QString &, QObject *object) {
    return isVisitPanel(object) ? new VisitAccessible(static_cast<TMyPanel *>(object)) : nullptr;
}

} // namespace

BoardKeyboard::BoardKeyboard(QWidget *window, BoardVisits *board)
    : m_window(window), m_board(board) {
    // The function-local static runs the installation once, however many BoardKeyboard objects are
    // built.
    static const bool installed = [] {
        QAccessible::installFactory(visitAccessible);
        return true;
    }();
    Q_UNUSED(installed);
}

QString BoardKeyboard::announcement(const TMyPanel &visit) {
    const BoardVisits *board = boardOf(visit);
    // When the car has no lane title, a generic car label with its number is read instead.
    const QString car = board ? board->laneTitle(visit.carid) : QString();
    QStringList parts{visit.getpm1() + QStringLiteral("～") + visit.getpm2(), visit.shownName(),
                      visit.nname1,
                      !car.isEmpty() ? car : QStringLiteral("入浴車%1").arg(visit.carid)};
    // The overlap is read from the panel's colour, so what is announced matches what is painted.
    if (visit.color() == TMyPanel::overlapColor())
        parts << QStringLiteral("重複あり");
    if (const QString result = resultSummary(visit.visit()); !result.isEmpty())
        parts << QStringLiteral("実績 ") + result;
    return parts.join(QLatin1Char(' '));
}

QList<TMyPanel *> BoardKeyboard::focusOrder() const {
    QList<TMyPanel *> order = m_board->visitPanels();
    // stable_sort keeps the visitPanels() order for visits with the same car and start. The key is
    // (car, start minute): car 2 at 9:30 is (2, 570) and comes after car 1 at 15:00, which is (1,
    // 900).
    std::stable_sort(order.begin(), order.end(), [](const TMyPanel *a, const TMyPanel *b) {
        return std::tuple(a->carid, a->ss1 * 60 + a->ss2) <
               std::tuple(b->carid, b->ss1 * 60 + b->ss2);
    });
    return order;
}

bool BoardKeyboard::keyPress(TMyPanel *panel, QKeyEvent *event) {
    // Ctrl+J: who rides the car of this visit.
    if (event->key() == Qt::Key_J && event->modifiers() == Qt::ControlModifier) {
        // Ctrl+J is checked before the modifier filter below, because that filter would reject it.
        m_board->editCrew(panel->carid);
        return true;
    }
    // Any modifier other than the keypad flag hands the key back to the window. Keypad arrows and
    // Enter still count as the board's keys.
    if (event->modifiers() & ~Qt::KeypadModifier)
        return false;
    switch (event->key()) {
    case Qt::Key_Left:
        moveBy(panel, -5, 0);
        return true;
    case Qt::Key_Right:
        moveBy(panel, 5, 0);
        return true;
    case Qt::Key_Up:
        moveBy(panel, 0, -1);
        return true;
    case Qt::Key_Down:
        moveBy(panel, 0, 1);
        return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        m_board->editVisit(panel);
        return true;
    case Qt::Key_Delete:
        m_board->askRemoveVisit(panel);
        return true;
    default:
        return false;
    }
}

void BoardKeyboard::moveBy(TMyPanel *panel, int minutes, int lanes) {
    // From the visit's start and lane, wherever its panel sits within the lane.
    const board::Lanes &shown = panel->lanes();
    // The step starts from the visit's start time and its lane's top, not from the panel's own
    // position. This way a panel drawn lower within its lane still moves from its lane.
    const QPoint from(board::timeToX(panel->ss1, panel->ss2), shown.top(panel->carid));
    // stepPosition keeps the step within the board's bounds. A press at a bound gives the same
    // point, and no empty history step is recorded.
    const QPoint to = board::stepPosition(from, minutes, lanes, shown.lowestTop());
    if (to == from)
        return;
    const Visit before = panel->visit();
    Visit after = before;
    after.ss1 = board::hourAtX(to.x());
    after.ss2 = board::minuteAtX(to.x());
    after.carid = shown.carAt(to.y());
    // The history label names a lane change whenever `lanes` is non-zero, and a time move
    // otherwise.
    m_board->changeVisit(panel, before, after,
                         lanes ? QStringLiteral("入浴車の変更") : QStringLiteral("時間の移動"));
}

bool BoardKeyboard::focusNextPrev(bool next, const std::function<bool(bool)> &step) {
    const Qt::FocusReason reason = next ? Qt::TabFocusReason : Qt::BacktabFocusReason;
    const QList<TMyPanel *> order = focusOrder();
    // The index is -1 when the focus is not on one of the visit panels.
    const qsizetype at = order.indexOf(qobject_cast<TMyPanel *>(m_window->focusWidget()));
    if (at >= 0) {
        const qsizetype to = at + (next ? 1 : -1);
        // With three visits, Tab on index 2 gives 3, which is out of range, so the focus leaves
        // the board.
        if (to >= 0 && to < order.size()) {
            order[to]->setFocus(reason);
            return true;
        }
        // Past the last visit (or before the first): on to the window's next
        // control that is no visit.
        for (qsizetype guard = 0; guard <= order.size(); ++guard) {
            if (!step(next))
                return false;
            if (!isVisitPanel(m_window->focusWidget()))
                return true;
        }
        return true;
    }
    // From outside the visits, the window moves first. If that move lands on any visit, the focus
    // is redirected to the first visit in time order (Tab) or the last (Shift+Tab).
    if (!step(next))
        return false;
    if (isVisitPanel(m_window->focusWidget()) && !order.isEmpty())
        (next ? order.first() : order.last())->setFocus(reason);
    return true;
}

void BoardKeyboard::handOnFocus(const TMyPanel *leaving) {
    // The board's focus, also while a question is up over the board.
    if (m_window->focusWidget() != leaving)
        return;
    const QList<TMyPanel *> order = focusOrder();
    const qsizetype at = order.indexOf(leaving);
    // QList::value gives nullptr when the index is out of range. So the next visit is taken, else
    // the previous one. An unlisted `leaving` (at = -1) hands the focus to the first visit, and a
    // lone visit hands it to nobody.
    TMyPanel *next = order.value(at + 1, order.value(at - 1));
    if (next && next != leaving)
        next->setFocus(Qt::OtherFocusReason);
}

} // namespace kepo
