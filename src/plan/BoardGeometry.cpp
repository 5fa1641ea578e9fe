#include "BoardGeometry.h"

namespace kepo::board {

QString hhmm(int hour, int minute) {
    return QStringLiteral("%1:%2")
        .arg(hour, 2, 10, QLatin1Char('0'))
        .arg(minute, 2, 10, QLatin1Char('0'));
}

QString endHhmm(int hour, int minute, int durationMinutes) {
    const int t = minute + durationMinutes;
    return hhmm(hour + t / 60, t % 60);
}

} // namespace kepo::board
