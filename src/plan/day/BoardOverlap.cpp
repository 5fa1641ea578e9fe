#include "BoardOverlap.h"

#include <algorithm>
#include <limits>
#include <numeric>
#include <vector>

namespace kepo::board {

bool spansOverlap(const VisitSpan &a, const VisitSpan &b) {
    const int a1 = a.start, a2 = a.start + a.length;
    const int b1 = b.start, b2 = b.start + b.length;
    return (b1 >= a1 && b2 <= a2) || (a1 < b1 && b1 < a2) || (a1 < b2 && b2 < a2) ||
           (b1 <= a1 && a2 <= b2);
}

namespace {

// One car's visits (indices into `visits`, sorted by start).
void markCar(const QList<VisitSpan> &visits, const int *first, const int *last, QList<bool> &red) {
    const bool allPositive = std::all_of(first, last, [&](int i) { return visits[i].length > 0; });
    if (!allPositive) {
        // Empty or reversed spans follow the rule's letter, which the sweep
        // below does not reproduce for them.
        for (const int *p = first; p != last; ++p)
            for (const int *q = p + 1; q != last; ++q)
                if (spansOverlap(visits[*p], visits[*q]))
                    red[*p] = red[*q] = true;
        return;
    }
    // For positive spans the rule is b1 < a2 && a1 < b2. In start order, a
    // visit overlaps an earlier one exactly when it starts before the latest
    // end so far, and a later one exactly when the next start is before its end.
    int latestEnd = std::numeric_limits<int>::min();
    for (const int *p = first; p != last; ++p) {
        const VisitSpan &v = visits[*p];
        const int end = v.start + v.length;
        if (v.start < latestEnd || (p + 1 != last && visits[*(p + 1)].start < end))
            red[*p] = true;
        latestEnd = std::max(latestEnd, end);
    }
}

} // namespace

QList<bool> overlaps(const QList<VisitSpan> &visits) {
    QList<bool> red(visits.size(), false);
    std::vector<int> order(size_t(visits.size()));
    std::iota(order.begin(), order.end(), 0);
    std::sort(order.begin(), order.end(), [&](int a, int b) {
        const VisitSpan &x = visits[a], &y = visits[b];
        return x.carid != y.carid ? x.carid < y.carid : x.start < y.start;
    });
    const int *data = order.data();
    size_t begin = 0;
    while (begin < order.size()) {
        size_t end = begin + 1;
        while (end < order.size() && visits[order[end]].carid == visits[order[begin]].carid)
            ++end;
        markCar(visits, data + begin, data + end, red);
        begin = end;
    }
    return red;
}

} // namespace kepo::board
