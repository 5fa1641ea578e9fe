// The travel marks of a crowded day: 200 visits over eleven cars, 150
// customers spread over a city 30 km across, a few without a position.
// The board would run them on every change of the day.
#include "plan/day/TravelMarks.h"

#include <benchmark/benchmark.h>

#include <QRandomGenerator>

namespace {

using namespace kepo::travel;

void BM_TravelMarks(benchmark::State &state) {
    const int count = int(state.range(0));
    QRandomGenerator rng(28);
    QHash<int, Position> positions;
    for (int cid = 1; cid <= 150; ++cid)
        if (rng.bounded(20) != 0)
            positions.insert(
                cid, {35.55 + rng.generateDouble() * 0.27, 139.55 + rng.generateDouble() * 0.33});
    QList<Visit> visits;
    for (int i = 0; i < count; ++i)
        visits.append({1 + int(rng.bounded(11)), 1 + int(rng.bounded(150)),
                       8 * 60 + 5 * int(rng.bounded(140)), 45});
    const Position office{35.6812, 139.7671};
    int marked = 0;
    for (auto _ : state) {
        const DayMarks day = checkDay(visits, positions, office, {});
        marked = day.marked;
        benchmark::DoNotOptimize(marked);
    }
    state.counters["marked"] = marked;
}
BENCHMARK(BM_TravelMarks)->Arg(200)->Unit(benchmark::kMicrosecond);

} // namespace
