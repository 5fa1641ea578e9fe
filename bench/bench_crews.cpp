// The crew checks of a crowded day: 200 visits over eleven cars, 40 staff
// with three or four seated on each car, some changing car at noon, some
// off that day. The board runs them on every change of the day.
#include "plan/day/CrewChecks.h"

#include <benchmark/benchmark.h>

#include <QRandomGenerator>

namespace {

using namespace kepo::crew;

void BM_CrewChecks(benchmark::State &state) {
    const int visits = int(state.range(0));
    QRandomGenerator rng(26);
    QHash<int, Person> people;
    for (int stid = 1; stid <= 40; ++stid) {
        Person p;
        p.name = QStringLiteral("職員%1").arg(stid);
        p.job = Job(rng.bounded(4));
        p.drives = rng.bounded(2) == 1;
        p.daysOff = rng.bounded(8) == 0 ? 1 << 3 : 0;
        p.leave = rng.bounded(10) == 0 ? QStringLiteral("休暇") : QString();
        people.insert(stid, p);
    }
    QList<Seat> seats;
    for (int carid = 1; carid <= 11; ++carid)
        for (int i = 0, n = 3 + int(rng.bounded(2)); i < n; ++i) {
            const int stid = 1 + int(rng.bounded(40));
            if (rng.bounded(6) == 0) { // changes car at noon
                seats.append({carid, stid, -1, 12 * 60});
                seats.append({1 + int(rng.bounded(11)), stid, 12 * 60, -1});
            } else {
                seats.append({carid, stid, -1, -1});
            }
        }
    QHash<int, Needs> needs;
    for (int cid = 1; cid <= 100; ++cid)
        needs.insert(cid, {CareLevel(rng.bounded(8)), rng.bounded(5) == 0});
    QList<Visit> day;
    for (int i = 0; i < visits; ++i)
        day.append({1 + int(rng.bounded(11)), 1 + int(rng.bounded(100)),
                    8 * 60 + 5 * int(rng.bounded(12 * 12)), 30 + 5 * int(rng.bounded(13))});
    int marks = 0;
    for (auto _ : state) {
        const DayMarks m = checkDay(QDate(2027, 1, 13), day, seats, people, needs);
        marks = m.red + m.amber;
        benchmark::DoNotOptimize(marks);
    }
    state.counters["marks"] = marks;
}
BENCHMARK(BM_CrewChecks)->Arg(200)->Unit(benchmark::kMicrosecond);

} // namespace
