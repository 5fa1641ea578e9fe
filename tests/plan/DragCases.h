#pragma once

#include <QList>
#include <QPoint>
#include <QString>
#include <QTest>
#include <QTime>

// The drags of one visit that starts at 09:30 in car 3, shared by the test
// of the drag arithmetic and the test of the board window: where each ends,
// as a start time and a car.
struct DragCase {
    const char *name;
    QPoint travel;
    bool shift; // Shift held: only the car changes
    QString start;
    int carid;
};

inline const QList<DragCase> &dragCases() {
    static const QList<DragCase> cases = {
        {"no move", {0, 0}, false, "09:30", 3},
        {"4 px right stays", {4, 0}, false, "09:30", 3},
        {"5 px right, 5 min later", {5, 0}, false, "09:35", 3},
        {"12 px right, 10 min later", {12, 0}, false, "09:40", 3},
        {"7 px left, 5 min earlier", {-7, 0}, false, "09:25", 3},
        {"4 px left stays", {-4, 0}, false, "09:30", 3},
        {"49 px down stays", {0, 49}, false, "09:30", 3},
        {"50 px down, next car", {0, 50}, false, "09:30", 4},
        {"120 px down, two cars", {0, 120}, false, "09:30", 5},
        {"49 px up stays", {0, -49}, false, "09:30", 3},
        {"60 px up, car before", {0, -60}, false, "09:30", 2},
        {"far left stops at 08:00", {-1000, 0}, false, "08:00", 3},
        {"far right stops at 20:55", {2000, 0}, false, "20:55", 3},
        {"far down stops at car 11", {0, 1000}, false, "09:30", 11},
        {"far up stops at car 1", {0, -1000}, false, "09:30", 1},
        {"shift keeps the time", {60, 50}, true, "09:30", 4},
        {"shift, sideways only", {200, 10}, true, "09:30", 3},
        {"diagonal", {-23, 101}, false, "09:10", 5},
    };
    return cases;
}

inline void addDragRows() {
    QTest::addColumn<QPoint>("travel");
    QTest::addColumn<bool>("shift");
    QTest::addColumn<QString>("start");
    QTest::addColumn<int>("carid");
    for (const DragCase &c : dragCases())
        QTest::newRow(c.name) << c.travel << c.shift << c.start << c.carid;
}

// Where a visit sits on the board, worked out by hand: one pixel per minute
// from 08:00, lanes of 50 pixels from car 1.
inline QPoint boardPlace(const QString &start, int carid) {
    return {QTime(8, 0).secsTo(QTime::fromString(start, QStringLiteral("hh:mm"))) / 60,
            (carid - 1) * 50};
}
