#pragma once

#include "BoardGeometry.h"

#include <QPoint>

// Where a dragged visit lands. Every step is computed from the press, not
// from the previous step, so nothing accumulates: the cursor's travel on the
// screen, cut toward zero to whole 5-minute steps sideways and whole lanes
// up and down, moves the panel from where it was pressed.
namespace kepo::board {

struct DragStart {
    QPoint panel;  // the panel's left and top when pressed
    QPoint cursor; // the cursor's screen position when pressed
};

// The panel's new left and top for the cursor at `cursor`. With `keepTime`
// (Shift held) only the lane follows. The start stays between 08:00 and
// 20:55, the lane between the first and the last lane shown (the lowest
// lane's top is `lowestTop`).
QPoint dragPosition(const DragStart &start, const QPoint &cursor, bool keepTime,
                    int lowestTop = kLowestLaneTop);

// The panel's new left and top when a key moves it `minutes` sideways and
// `lanes` up or down from `panel`, held within the same bounds as a drag.
QPoint stepPosition(const QPoint &panel, int minutes, int lanes, int lowestTop = kLowestLaneTop);

} // namespace kepo::board
