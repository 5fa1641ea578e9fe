// The day board with a crowded day: 200 visits over the eleven cars.
// Opening the day and one step of a drag are what the dispatcher waits for.
#include "TestDb.h"

#include "data/base/Clock.h"
#include "data/base/ProgramValues.h"
#include "plan/TF_PlanCar.h"
#include "plan/TF_Results.h"
#include "plan/TMyPanel.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QMouseEvent>
#include <QRandomGenerator>
#include <QTableWidget>
#include <QUndoStack>

#include <memory>

namespace {

const QDate kDay(2023, 5, 17);

struct CrowdedDay {
    TestDb db;
    std::unique_ptr<kepo::TF_PlanCar> board;
    QPoint cursor;

    explicit CrowdedDay(int visits) {
        QRandomGenerator rng(17);
        db.exec(QStringLiteral("BEGIN"));
        for (int i = 1; i <= 100; ++i)
            db.addCustomer(QStringLiteral("客%1").arg(i), QStringLiteral("顧客%1").arg(i));
        for (int i = 0; i < visits; ++i)
            db.addVisit(kDay, 1 + int(rng.bounded(100)), 1 + int(rng.bounded(11)),
                        1 + int(rng.bounded(3)), 8 + int(rng.bounded(13)), 5 * int(rng.bounded(12)),
                        30 + 5 * int(rng.bounded(13)));
        db.exec(QStringLiteral("COMMIT"));
        board = std::make_unique<kepo::TF_PlanCar>();
        board->cursorPos = [this] { return cursor; };
    }
};

void sendMouse(QWidget *w, QEvent::Type type, Qt::MouseButtons held) {
    const QPointF local(3, 3);
    QMouseEvent e(type, local, local, type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton,
                  held, Qt::NoModifier);
    QCoreApplication::sendEvent(w, &e);
}

void BM_BuildBoard(benchmark::State &state) {
    CrowdedDay day(int(state.range(0)));
    if (state.range(1) != 0) {
        // An office that staffs its cars: 40 people, three or four on each
        // car's usual crew, so every visit is checked against its crew.
        QRandomGenerator rng(26);
        day.db.exec(QStringLiteral("BEGIN"));
        for (int i = 1; i <= 40; ++i)
            day.db.exec(
                QStringLiteral("INSERT INTO t_staff (stname, stjob, stdrive) VALUES (?, ?, ?)"),
                {QStringLiteral("職員%1").arg(i), int(rng.bounded(4)), int(rng.bounded(2))});
        for (int carid = 1; carid <= 11; ++carid)
            for (int k = 0; k < 3 + carid % 2; ++k)
                day.db.exec(QStringLiteral("INSERT INTO tm_carcrew (carid, stid) VALUES (?, ?)"),
                            {carid, 1 + ((carid * 4 + k) % 40)});
        day.db.exec(QStringLiteral("COMMIT"));
    }
    for (auto _ : state) {
        if (!day.board->buildBoard(kDay))
            state.SkipWithError("the day could not be read");
        benchmark::DoNotOptimize(day.board->visitPanels().size());
    }
    state.counters["panels"] = double(day.board->visitPanels().size());
    int marked = 0;
    for (const kepo::TMyPanel *p : day.board->visitPanels())
        marked += p->crewMarks().isEmpty() ? 0 : 1;
    state.counters["marked"] = marked;
}
BENCHMARK(BM_BuildBoard)
    ->ArgNames({"visits", "crews"})
    ->ArgsProduct({{200}, {0, 1}})
    ->Unit(benchmark::kMillisecond);

// One mouse move of a drag: the drag arithmetic, calcxy and the clash
// marking of every panel on the board (car overlaps, the same customer in
// two places, lane strips and the count line).
void BM_DragMove(benchmark::State &state) {
    CrowdedDay day(int(state.range(0)));
    if (!day.board->buildBoard(kDay)) {
        state.SkipWithError("the day could not be read");
        return;
    }
    kepo::TMyPanel *panel = day.board->visitPanels().at(0);
    sendMouse(panel, QEvent::MouseButtonPress, Qt::LeftButton);
    int step = 0;
    for (auto _ : state) {
        // Back and forth over a few lanes and an hour, every move a real step.
        ++step;
        day.cursor = QPoint(400 + 5 * (step % 12), 300 + 50 * (step % 4));
        sendMouse(panel, QEvent::MouseMove, Qt::LeftButton);
        benchmark::DoNotOptimize(panel->ss2);
    }
    sendMouse(panel, QEvent::MouseButtonRelease, Qt::NoButton);
    state.counters["panels"] = double(day.board->visitPanels().size());
}
BENCHMARK(BM_DragMove)->Arg(200)->Unit(benchmark::kMicrosecond);

} // namespace

namespace {

// Ctrl+Z then Ctrl+Y of one drag on a crowded day: each lays the visit out
// again and marks the overlaps of every panel.
void BM_UndoRedo(benchmark::State &state) {
    CrowdedDay day(int(state.range(0)));
    if (!day.board->buildBoard(kDay)) {
        state.SkipWithError("the day could not be read");
        return;
    }
    kepo::TMyPanel *panel = day.board->visitPanels().at(0);
    sendMouse(panel, QEvent::MouseButtonPress, Qt::LeftButton);
    day.cursor = QPoint(day.cursor.x() + 30, day.cursor.y() + 50);
    sendMouse(panel, QEvent::MouseMove, Qt::LeftButton);
    sendMouse(panel, QEvent::MouseButtonRelease, Qt::NoButton);
    QUndoStack *history = day.board->history();
    if (history->count() != 1) {
        state.SkipWithError("the drag made no step");
        return;
    }
    for (auto _ : state) {
        history->undo();
        history->redo();
        benchmark::DoNotOptimize(panel->ss2);
    }
    state.counters["panels"] = double(day.board->visitPanels().size());
}
BENCHMARK(BM_UndoRedo)->Arg(200)->Unit(benchmark::kMicrosecond);

} // namespace

// 実績入力 opening a day of 60 visits with 40 staff and every car's usual
// crew: the day read, the crews checked (who went decides a default), the
// table filled.
void BM_ResultsOpen(benchmark::State &state) {
    CrowdedDay day(int(state.range(0)));
    day.db.exec(QStringLiteral("BEGIN"));
    for (int i = 1; i <= 40; ++i)
        day.db.exec(QStringLiteral("INSERT INTO t_staff (stname, stjob) VALUES (?, ?)"),
                    {QStringLiteral("職員%1").arg(i), i % 4});
    for (int carid = 1; carid <= 11; ++carid)
        for (int k = 0; k < 3; ++k)
            day.db.exec(QStringLiteral("INSERT INTO tm_carcrew (carid, stid) VALUES (?, ?)"),
                        {carid, 1 + ((carid * 3 + k) % 40)});
    day.db.exec(QStringLiteral("COMMIT"));
    kepo::setCurrentDateTime(QDateTime(kDay, QTime(18, 0)));
    kepo::TF_Results window;
    for (auto _ : state) {
        if (!window.load(kDay))
            state.SkipWithError("the day could not be read");
        benchmark::DoNotOptimize(window.TG_Results->rowCount());
    }
    state.counters["rows"] = window.TG_Results->rowCount();
    // Every visit marked done at once, the crews' teams looked up per visit.
    window.markAllDone();
    state.counters["done"] = window.countText().contains(QStringLiteral("実施 60件")) ? 1 : 0;
    kepo::setCurrentDateTime({});
}
BENCHMARK(BM_ResultsOpen)->Arg(60)->ArgName("visits")->Unit(benchmark::kMillisecond);
