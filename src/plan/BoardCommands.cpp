/*
 * Undo steps of the day board that address a visit by its index in BoardVisits::visitPanels().
 * ChangeVisitCommand writes the before or after values into that panel and tells the board it
 * changed; VisitPresenceCommand inserts a panel at the index or removes the panel found there.
 */
#include "BoardCommands.h"

#include "BoardVisits.h"
#include "TMyPanel.h"

namespace kepo {

ChangeVisitCommand::ChangeVisitCommand(BoardVisits *board, qsizetype index, const Visit &before,
                                       const Visit &after, const QString &text)
    : QUndoCommand(text), m_board(board), m_index(index), m_before(before), m_after(after) {}

void ChangeVisitCommand::undo() {
    show(m_before);
}

void ChangeVisitCommand::redo() {
    show(m_after);
}

void ChangeVisitCommand::show(const Visit &values) {
    // value() yields null for an index past the list, so a change whose panel is gone does
    // nothing.
    TMyPanel *panel = m_board->visitPanels().value(m_index);
    if (!panel)
        return;
    panel->setVisit(values);
    m_board->visitChanged(panel);
}

VisitPresenceCommand::VisitPresenceCommand(BoardVisits *board, Kind kind, qsizetype index,
                                           const Visit &visit, QUndoCommand *parent)
    : QUndoCommand(kind == Adds ? QStringLiteral("予定の追加") : QStringLiteral("予定の削除"),
                   parent),
      m_board(board), m_kind(kind), m_index(index), m_visit(visit) {
    // A visit put back comes back with its panel's tag; an added one has 0.
    if (kind == Removes)
        if (const TMyPanel *panel = board->visitPanels().value(index))
            m_tag = panel->tag();
}

void VisitPresenceCommand::undo() {
    put(m_kind == Removes);
}

void VisitPresenceCommand::redo() {
    put(m_kind == Adds);
}

void VisitPresenceCommand::put(bool onBoard) {
    if (onBoard) {
        // Inserting at m_index puts the visit back at the place it was removed from, or added at.
        TMyPanel *panel = m_board->insertVisitPanel(m_index);
        panel->setTag(m_tag);
        panel->setVisit(m_visit);
    } else if (TMyPanel *panel = m_board->visitPanels().value(m_index)) {
        m_board->removeVisit(panel);
    }
}

} // namespace kepo
