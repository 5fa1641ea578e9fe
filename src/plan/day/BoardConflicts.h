#pragma once

#include <QList>

// The clashes of a day on the board: visits of one car that overlap in time
// (shown red) and visits of one customer that overlap in time in any cars
// (framed). Both are only shown, never refused. Overlapping visits of a car
// share their lane in strips, so that none hides another; their stored times
// and cars do not change.
namespace kepo::board {

struct ConflictVisit {
    int carid = 0;
    int cid = 0;
    int start = 0;  // minutes since midnight
    int length = 0; // minutes
};

// Where a visit shows in its lane: strip `row` of `rows` equal strips.
struct Strip {
    int row = 0;
    int rows = 1;
    friend bool operator==(const Strip &, const Strip &) = default;
};

// One clash: the visits of an overlapping group, earliest first.
struct Conflict {
    enum Kind { CarOverlap, SameCustomer };
    Kind kind = CarOverlap;
    QList<int> visits; // indices into the day's visits
};

struct DayConflicts {
    QList<bool> carOverlap;   // per visit: overlaps another visit of its car
    QList<bool> sameCustomer; // per visit: overlaps another visit of its customer
    QList<Strip> strips;      // per visit
    // Groups of two or more visits joined by overlaps, by the start of their
    // first visit (car groups before customer groups at the same start).
    QList<Conflict> conflicts;
    int carOverlapCount = 0;
    int sameCustomerCount = 0;
};

// For each visit, whether it overlaps in time another visit of the same
// customer, in any car; the overlap rule is the one between visits of a car.
QList<bool> sameCustomerOverlaps(const QList<ConflictVisit> &visits);

// Everything the board shows of the day's clashes, in O(n log n).
DayConflicts findConflicts(const QList<ConflictVisit> &visits);

} // namespace kepo::board
