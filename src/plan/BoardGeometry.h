#pragma once

#include <QList>
#include <QString>

// Where things sit on the day board. The time area counts one pixel per
// minute from 08:00; each car has a lane 50 pixels high, lane n for car n.
// Painting, hit-testing and dragging all go through these mappings.
namespace kepo::board {

inline constexpr int kFirstHour = 8;      // x 0 of the time area
inline constexpr int kLaneHeight = 50;    // pixels per car
inline constexpr int kLaneCount = 11;     // cars 1..11; 11 is the unassigned car
inline constexpr int kLatestStartX = 775; // 20:55, the latest start a drag allows
inline constexpr int kLowestLaneTop = (kLaneCount - 1) * kLaneHeight;
inline constexpr int kLabelWidth = 100; // the lane labels' column

// Start time to x in the time area: 08:00 is 0, 12:00 is 240.
constexpr int timeToX(int hour, int minute) {
    return (hour - kFirstHour) * 60 + minute;
}

// x back to the start time (integer division as the board has always done).
constexpr int hourAtX(int x) {
    return x / 60 + kFirstHour;
}
constexpr int minuteAtX(int x) {
    return x % 60;
}

// Lane of a car to y: car 1 at 0, car 11 at 500.
constexpr int laneTop(int carid) {
    return (carid - 1) * kLaneHeight;
}
constexpr int laneAtY(int y) {
    return y / kLaneHeight + 1;
}

// The lanes a day's board shows, top to bottom, each a car's number: by
// default cars 1 to 11, lane n for car n. A day leaves out the lanes of
// cars marked 使用しない that have no visit on it; the lanes below move up.
class Lanes {
public:
    Lanes();
    explicit Lanes(QList<int> cars);
    // The top of a car's lane; a car not shown keeps the top of its number.
    int top(int carid) const;
    // The car of the lane at y, the first or last lane beyond them.
    int carAt(int y) const;
    // The top of the lowest lane: how far down a visit can be moved.
    int lowestTop() const;
    const QList<int> &cars() const { return m_cars; }

private:
    QList<int> m_cars;
};

// "hh:nn" of a time of day.
QString hhmm(int hour, int minute);
// "hh:nn" of the end of a visit: its start plus its duration.
QString endHhmm(int hour, int minute, int durationMinutes);

} // namespace kepo::board
