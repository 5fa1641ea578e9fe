#pragma once

#include <QList>

// Which visits of a day overlap another visit of the same car. Overlaps are
// only shown (in red), never refused.
namespace kepo::board {

struct VisitSpan {
    int carid = 0;
    int start = 0;  // minutes since midnight
    int length = 0; // minutes
};

// The rule between two visits of one car: one lies within the other (ends
// included), or one starts or ends strictly inside the other. Visits that
// only touch (one ends the minute the other starts) do not overlap; two
// visits with the same start always do.
bool spansOverlap(const VisitSpan &a, const VisitSpan &b);

// For each visit, whether it overlaps another visit of its car, in
// O(n log n): visits sorted by car and start, each one
// compared with the latest end before it and the next start after it. A car
// with a visit of no positive length is checked pair by pair instead.
QList<bool> overlaps(const QList<VisitSpan> &visits);

} // namespace kepo::board
