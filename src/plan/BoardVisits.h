#pragma once

#include <QList>
#include <QtGlobal>

namespace kepo {

class TMyPanel;

// What the steps of the board's history need of the board: its visits'
// panels in order, and putting a panel in, taking one out, and telling the
// board that one changed. The board (TF_PlanCar) provides it; the steps
// (BoardCommands) know nothing else of it.
class BoardVisits {
public:
    virtual ~BoardVisits() = default;

    // The visit panels in the order they came to the board (loaded, then added).
    virtual const QList<TMyPanel *> &visitPanels() const = 0;
    virtual TMyPanel *insertVisitPanel(qsizetype index) = 0;
    virtual void removeVisit(TMyPanel *panel) = 0;
    virtual void visitChanged(TMyPanel *panel) = 0;
};

} // namespace kepo
