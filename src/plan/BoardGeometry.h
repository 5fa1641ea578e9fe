#pragma once

#include <QList>
#include <QString>
#include <QtGlobal>

// Where things sit on the day board. The board's own units count one unit
// per minute from 08:00 and 50 units for each car's lane, lane n for car n;
// that is also its designed scale in pixels. A larger window draws the
// units larger (Scale); dragging, the keyboard and the visits' times all
// work in units.
namespace kepo::board {

inline constexpr int kFirstHour = 8;      // x 0 of the time area
inline constexpr int kLaneHeight = 50;    // pixels per car
inline constexpr int kLaneCount = 11;     // cars 1..11; 11 is the unassigned car
inline constexpr int kLatestStartX = 775; // 20:55, the latest start a drag allows
inline constexpr int kLowestLaneTop = (kLaneCount - 1) * kLaneHeight;
inline constexpr int kLabelWidth = 100;    // the lane labels' column
inline constexpr int kTimeAreaWidth = 962; // 08:00 to past midnight, in minutes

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

// How large the board draws its units: pixels per minute and per lane. The
// designed scale is one pixel per minute and 50-pixel lanes.
struct Scale {
    qreal minuteWidth = 1.0;
    int laneHeight = kLaneHeight;

    // Units to pixels and back; a whole minute or lane comes back exactly.
    int x(int unitsX) const { return qRound(unitsX * minuteWidth); }
    int unitsX(int x) const { return qRound(x / minuteWidth); }
    int y(int unitsY) const { return unitsY * laneHeight / kLaneHeight; }
    // The lane's units of a pixel row: every row of a lane gives its top or below.
    int unitsY(int y) const { return y * kLaneHeight / laneHeight; }
    bool operator==(const Scale &) const = default;
};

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

    // The scale the lanes are drawn at; the board sets it as its window grows.
    const Scale &scale() const { return m_scale; }
    void setScale(const Scale &scale) { m_scale = scale; }

private:
    QList<int> m_cars;
    Scale m_scale;
};

// "hh:nn" of a time of day.
QString hhmm(int hour, int minute);
// "hh:nn" of the end of a visit: its start plus its duration.
QString endHhmm(int hour, int minute, int durationMinutes);

} // namespace kepo::board
