#include "BoardDrag.h"

#include "BoardGeometry.h"

#include <algorithm>

namespace kepo::board {

QPoint dragPosition(const DragStart &start, const QPoint &cursor, bool keepTime) {
    constexpr int kMinuteStep = 5;
    // C++ integer division truncates toward zero, as the steps require.
    int dx = (start.cursor.x() - cursor.x()) / kMinuteStep * kMinuteStep;
    const int dy = (start.cursor.y() - cursor.y()) / kLaneHeight * kLaneHeight;
    if (keepTime)
        dx = 0;
    const int left = std::clamp(start.panel.x() - dx, 0, kLatestStartX);
    const int top = std::clamp(start.panel.y() - dy, 0, kLowestLaneTop);
    return {left, top};
}

} // namespace kepo::board
