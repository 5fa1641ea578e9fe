/*
 * Estimates the travel time between two customers' homes and marks, for each car's day, the visits
 * that the estimate says the car cannot reach in time. The straight-line distance is found with
 * the haversine formula, multiplied by the road factor, divided by the speed and rounded up to
 * whole five-minute steps. checkDay groups the visits by car and orders each group by start time.
 * It then compares each visit with the one before it and counts the visits whose customer has no
 * position. A pair with a missing position is skipped rather than estimated.
 */
#include "TravelMarks.h"

#include <QtMath>

#include <algorithm>
#include <cmath>

namespace kepo::travel {

namespace {

constexpr double kEarthRadiusKm = 6371.0;
constexpr int kStep = 5; // the estimate is rounded up to five minutes

} // namespace

double distanceKm(const Position &from, const Position &to) {
    const double p1 = qDegreesToRadians(from.latitude);
    const double p2 = qDegreesToRadians(to.latitude);
    const double dp = p2 - p1;
    const double dl = qDegreesToRadians(to.longitude - from.longitude);
    // h is the haversine of the central angle between the two points.
    const double h = std::sin(dp / 2) * std::sin(dp / 2) +
                     std::cos(p1) * std::cos(p2) * std::sin(dl / 2) * std::sin(dl / 2);
    // Rounding can push h just outside 0 to 1, and std::sqrt or std::asin would then return NaN,
    // so it is clamped first.
    return 2 * kEarthRadiusKm * std::asin(std::sqrt(std::clamp(h, 0.0, 1.0)));
}

int travelMinutes(const Position &from, const Position &to, const Factors &factors) {
    // A zero or negative speed gives 0 minutes, which avoids a division by zero, and no gap can
    // then be marked.
    if (factors.speedKmh <= 0)
        return 0;
    // For 10 km in a straight line at factor 1.3 and 25 km/h: 13 / 25 * 60 = 31.2 minutes; 31.2 /
    // 5 = 6.24, ceil gives 7, so the result is 35.
    const double minutes = distanceKm(from, to) * factors.roadFactor / factors.speedKmh * 60.0;
    // A hair over a step by rounding alone is that step.
    return int(std::ceil(minutes / kStep - 1e-9)) * kStep;
}

DayMarks checkDay(const QList<Visit> &visits, const QHash<int, Position> &positions,
                  const std::optional<Position> &office, const Factors &factors) {
    DayMarks out;
    out.visits.resize(visits.size());
    // Maps a car id to indices into visits, so each mark lands at the visit's own place in
    // out.visits.
    QHash<int, QList<qsizetype>> byCar;
    for (qsizetype i = 0; i < visits.size(); ++i) {
        byCar[visits[i].carid].append(i);
        // The count is per visit, so a customer visited twice without a position counts twice.
        if (!positions.contains(visits[i].cid))
            ++out.withoutPosition;
    }
    for (auto car = byCar.begin(); car != byCar.end(); ++car) {
        QList<qsizetype> &order = car.value();
        // The stable sort keeps visits with the same start in their input order.
        std::stable_sort(order.begin(), order.end(), [&visits](qsizetype a, qsizetype b) {
            return visits[a].start < visits[b].start;
        });
        // order is never empty, because an index was appended with each key.
        const auto first = positions.constFind(visits[order.first()].cid);
        if (office && first != positions.cend())
            out.fromOffice.insert(car.key(), travelMinutes(*office, *first, factors));
        for (qsizetype k = 1; k < order.size(); ++k) {
            const Visit &before = visits[order[k - 1]];
            const Visit &after = visits[order[k]];
            const auto from = positions.constFind(before.cid);
            const auto to = positions.constFind(after.cid);
            if (from == positions.cend() || to == positions.cend())
                continue; // never guessed
            const int minutes = travelMinutes(*from, *to, factors);
            // For a visit at 540 lasting 60 and the next at 610, the gap is 10; against an
            // estimate of 35, the later visit is marked. Overlapping visits give a negative gap.
            const int gap = after.start - (before.start + before.length);
            // A gap equal to the estimate passes.
            if (gap >= minutes)
                continue;
            out.visits[order[k]] =
                Mark{minutes, gap, QStringLiteral("移動 約%1分／間隔%2分").arg(minutes).arg(gap),
                     QStringLiteral("前の訪問先からの移動は約%1分（直線距離からの見積もり）ですが、"
                                    "予定の間隔は%2分です。")
                         .arg(minutes)
                         .arg(gap)};
            ++out.marked;
        }
    }
    return out;
}

} // namespace kepo::travel
