/*
 * Lanes maps car numbers to lane tops and back over the cars shown, falling back to the fixed
 * layout of lane n for car n when a car or the whole list is absent; the helpers format start and
 * end times.
 */
#include "BoardGeometry.h"

#include "data/text/ClockText.h"

#include <algorithm>

namespace kepo::board {

Lanes::Lanes() {
    for (int carid = 1; carid <= kLaneCount; ++carid)
        m_cars.append(carid);
}

Lanes::Lanes(QList<int> cars) : m_cars(std::move(cars)) {}

int Lanes::top(int carid) const {
    const qsizetype lane = m_cars.indexOf(carid);
    return lane >= 0 ? int(lane) * kLaneHeight : laneTop(carid);
}

int Lanes::carAt(int y) const {
    if (m_cars.isEmpty())
        return laneAtY(y);
    const int lane = std::clamp(y / kLaneHeight, 0, int(m_cars.size()) - 1);
    return m_cars.at(lane);
}

int Lanes::lowestTop() const {
    return m_cars.isEmpty() ? kLowestLaneTop : int(m_cars.size() - 1) * kLaneHeight;
}

QString hhmm(int hour, int minute) {
    return clockText(hour * 60 + minute);
}

QString endHhmm(int hour, int minute, int durationMinutes) {
    const int t = minute + durationMinutes;
    // 09:50 plus 25 minutes gives t = 75, so 10:15.
    return hhmm(hour + t / 60, t % 60);
}

} // namespace kepo::board
