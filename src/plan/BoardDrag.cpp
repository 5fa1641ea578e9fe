#include "BoardDrag.h"

#include "BoardGeometry.h"

#include <algorithm>

namespace kepo::board {

namespace {

// The start between 08:00 and 20:55, the lane between the first and the last car.
QPoint withinBoard(int left, int top, int lowestTop) {
    return {std::clamp(left, 0, kLatestStartX), std::clamp(top, 0, lowestTop)};
}

} // namespace

QPoint dragPosition(const DragStart &start, const QPoint &cursor, bool keepTime, int lowestTop) {
    constexpr int kMinuteStep = 5;
    // C++ integer division truncates toward zero, as the steps require.
    int dx = (start.cursor.x() - cursor.x()) / kMinuteStep * kMinuteStep;
    const int dy = (start.cursor.y() - cursor.y()) / kLaneHeight * kLaneHeight;
    if (keepTime)
        dx = 0;
    return withinBoard(start.panel.x() - dx, start.panel.y() - dy, lowestTop);
}

QPoint stepPosition(const QPoint &panel, int minutes, int lanes, int lowestTop) {
    return withinBoard(panel.x() + minutes, panel.y() + lanes * kLaneHeight, lowestTop);
}

} // namespace kepo::board
