#pragma once

#include <QList>
#include <QString>
#include <QtGlobal>

class QWidget;

namespace kepo {

class TMyPanel;
struct Visit;

// What the keyboard (BoardKeyboard) needs of the board: its visits' panels
// in order, the lanes, and the board's own changes of a visit. The board
// (TF_PlanCar) provides it; the keyboard knows nothing else of it.
class BoardVisits {
public:
    virtual ~BoardVisits() = default;

    // The visit panels in the order they came to the board (loaded, then added).
    virtual const QList<TMyPanel *> &visitPanels() const = 0;

    // The widget the visits' panels sit in.
    virtual const QWidget *laneArea() const = 0;
    // The first line of car `carid`'s lane title; empty when it has no lane.
    virtual QString laneTitle(int carid) const = 0;
    // The visit dialog; the question before removing; a change, one step of
    // the history.
    virtual void editVisit(TMyPanel *panel) = 0;
    virtual void askRemoveVisit(TMyPanel *panel) = 0;
    // The crew window of car `carid`.
    virtual void editCrew(int carid) = 0;
    virtual void changeVisit(TMyPanel *panel, const Visit &before, const Visit &after,
                             const QString &what) = 0;
};

} // namespace kepo
