#pragma once

#include "Visit.h"

#include <QUndoCommand>

// The steps of the day board's history. A visit is named by its place in the
// board's list of visits: the history replays its steps in order, so each
// step finds the list exactly as it left it. Every step lays its visit out
// again, which marks the overlaps afresh.
namespace kepo {

class BoardVisits;

// A visit's values change: a drag, a key press, the visit dialog.
class ChangeVisitCommand : public QUndoCommand {
public:
    ChangeVisitCommand(BoardVisits *board, qsizetype index, const Visit &before, const Visit &after,
                       const QString &text);
    void undo() override;
    void redo() override;

private:
    void show(const Visit &values);

    BoardVisits *m_board;
    qsizetype m_index;
    Visit m_before;
    Visit m_after;
};

// A visit comes onto the board (adds) or leaves it (removes); undoing does
// the opposite, at the same place in the list.
class VisitPresenceCommand : public QUndoCommand {
public:
    enum Kind { Adds, Removes };
    VisitPresenceCommand(BoardVisits *board, Kind kind, qsizetype index, const Visit &visit,
                         QUndoCommand *parent = nullptr);
    void undo() override;
    void redo() override;

private:
    void put(bool onBoard);

    BoardVisits *m_board;
    Kind m_kind;
    qsizetype m_index;
    Visit m_visit;
    int m_tag = 0;
};

} // namespace kepo
