#pragma once

#include "CrewChecks.h"
#include "data/text/GeoPosition.h"

#include <QHash>
#include <QList>
#include <QString>

#include <optional>

// Whether a car can make it from one visit to the next: an estimate of the
// travel between two homes from their positions, against the gap the plan
// leaves between the visits. The estimate is the straight-line distance
// times a road factor, at an average speed, rounded up to five minutes; it
// is an estimate and says so. A customer without a position is counted,
// never guessed.
namespace kepo::travel {

// A position in degrees (緯度, 経度).
using Position = GeoPosition;

// The office's factors: the road factor (roads are longer than the straight
// line) and the average speed in km/h.
struct Factors {
    double roadFactor = 1.3;
    double speedKmh = 25;
};

// The great-circle distance in kilometres.
double distanceKm(const Position &from, const Position &to);

// The estimated travel in minutes, rounded up to five (0 for the same place).
int travelMinutes(const Position &from, const Position &to, const Factors &factors);

// A visit as the day's checks take it: car, customer, start and length.
using Visit = crew::Visit;

struct Mark {
    int minutes = 0; // the estimate
    int gap = 0;     // the minutes the plan leaves
    QString text;    // "移動 約35分／間隔15分"
    QString reason;  // as a sentence, for the tool tip and a screen reader
};

struct DayMarks {
    QList<std::optional<Mark>> visits; // per visit, in the day's order: the way to it is short
    int marked = 0;
    int withoutPosition = 0;    // visits whose customer has no position ("位置なし n件")
    QHash<int, int> fromOffice; // per car, the estimate from the office to its first visit
};

// The marks of a day: for each car's visits in time order, the later of two
// consecutive visits is marked when the gap between them is shorter than
// the estimate. `positions` by customer; `office` may be unknown.
DayMarks checkDay(const QList<Visit> &visits, const QHash<int, Position> &positions,
                  const std::optional<Position> &office, const Factors &factors);

} // namespace kepo::travel
