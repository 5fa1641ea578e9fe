#include "BoardConflicts.h"

#include "BoardOverlap.h"

#include <algorithm>
#include <limits>
#include <numeric>
#include <vector>

namespace kepo::board {

namespace {

// Spans keyed by customer instead of car: the car rule then answers for
// customers.
QList<VisitSpan> spansBy(const QList<ConflictVisit> &visits, int ConflictVisit::*key) {
    QList<VisitSpan> spans;
    spans.reserve(visits.size());
    for (const ConflictVisit &v : visits)
        spans.append({v.*key, v.start, v.length});
    return spans;
}

// Visits sorted by `key`, then start.
std::vector<int> orderBy(const QList<ConflictVisit> &visits, int ConflictVisit::*key) {
    std::vector<int> order(size_t(visits.size()));
    std::iota(order.begin(), order.end(), 0);
    std::sort(order.begin(), order.end(), [&](int a, int b) {
        const ConflictVisit &x = visits[a], &y = visits[b];
        return x.*key != y.*key ? x.*key < y.*key : x.start < y.start;
    });
    return order;
}

// The end used for grouping and strips: a visit of no length still takes a
// minute, so that one lying at another's start gets a strip of its own.
int layoutEnd(const ConflictVisit &v) {
    return v.start + std::max(v.length, 1);
}

// Walks the visits of each key in start order and hands every group joined
// by overlaps to `group` (its indices, earliest first).
template <typename Group>
void forEachGroup(const QList<ConflictVisit> &visits, int ConflictVisit::*key, Group group) {
    const std::vector<int> order = orderBy(visits, key);
    std::vector<int> current;
    int latestEnd = std::numeric_limits<int>::min();
    int currentKey = 0;
    for (int i : order) {
        const ConflictVisit &v = visits[i];
        if (!current.empty() && (v.*key != currentKey || v.start >= latestEnd)) {
            group(current);
            current.clear();
        }
        if (current.empty())
            latestEnd = std::numeric_limits<int>::min();
        currentKey = v.*key;
        current.push_back(i);
        latestEnd = std::max(latestEnd, layoutEnd(v));
    }
    if (!current.empty())
        group(current);
}

// Each visit of a car group takes the first strip free at its start (the
// fewest strips an overlapping group can do with); all share the count.
void assignStrips(const QList<ConflictVisit> &visits, const std::vector<int> &group,
                  QList<Strip> &strips) {
    std::vector<int> stripEnds;
    for (int i : group) {
        const ConflictVisit &v = visits[i];
        auto free = std::find_if(stripEnds.begin(), stripEnds.end(),
                                 [&](int end) { return end <= v.start; });
        if (free == stripEnds.end()) {
            stripEnds.push_back(layoutEnd(v));
            strips[i].row = int(stripEnds.size()) - 1;
        } else {
            *free = layoutEnd(v);
            strips[i].row = int(free - stripEnds.begin());
        }
    }
    for (int i : group)
        strips[i].rows = int(stripEnds.size());
}

} // namespace

QList<bool> sameCustomerOverlaps(const QList<ConflictVisit> &visits) {
    return overlaps(spansBy(visits, &ConflictVisit::cid));
}

DayConflicts findConflicts(const QList<ConflictVisit> &visits) {
    DayConflicts day;
    day.carOverlap = overlaps(spansBy(visits, &ConflictVisit::carid));
    day.sameCustomer = sameCustomerOverlaps(visits);
    day.strips = QList<Strip>(visits.size());

    auto collect = [&](Conflict::Kind kind) {
        return [&, kind](const std::vector<int> &group) {
            if (kind == Conflict::CarOverlap)
                assignStrips(visits, group, day.strips);
            if (group.size() < 2)
                return;
            day.conflicts.append({kind, QList<int>(group.begin(), group.end())});
            ++(kind == Conflict::CarOverlap ? day.carOverlapCount : day.sameCustomerCount);
        };
    };
    forEachGroup(visits, &ConflictVisit::carid, collect(Conflict::CarOverlap));
    forEachGroup(visits, &ConflictVisit::cid, collect(Conflict::SameCustomer));
    std::stable_sort(day.conflicts.begin(), day.conflicts.end(),
                     [&](const Conflict &a, const Conflict &b) {
                         return visits[a.visits.front()].start < visits[b.visits.front()].start;
                     });
    return day;
}

} // namespace kepo::board
