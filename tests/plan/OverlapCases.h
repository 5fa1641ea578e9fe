#pragma once

#include <QList>
#include <QTest>

// Days of visits and which of them show as overlapping, worked out by hand,
// shared by the test of the overlap rule and the test of the board window.
struct OverlapVisit {
    int carid;
    int hour;
    int minute;
    int minutes;
};

struct OverlapCase {
    const char *name;
    QList<OverlapVisit> visits;
    QList<bool> red; // for each visit, in the same order
};

inline const QList<OverlapCase> &overlapCases() {
    static const QList<OverlapCase> cases = {
        {"touching spans", {{1, 9, 0, 60}, {1, 10, 0, 30}}, {false, false}},
        {"five minutes into the next", {{1, 9, 0, 60}, {1, 9, 55, 30}}, {true, true}},
        {"same times, different cars", {{1, 9, 0, 60}, {2, 9, 55, 30}}, {false, false}},
        {"same start, different lengths", {{3, 9, 0, 30}, {3, 9, 0, 60}}, {true, true}},
        {"identical visits", {{3, 9, 0, 45}, {3, 9, 0, 45}}, {true, true}},
        {"one inside another", {{1, 9, 0, 90}, {1, 9, 30, 30}}, {true, true}},
        {"same end", {{1, 9, 0, 60}, {1, 9, 30, 30}}, {true, true}},
        {"middle overlaps both neighbours",
         {{1, 9, 0, 60}, {1, 9, 45, 60}, {1, 10, 30, 60}},
         {true, true, true}},
        {"only the pair that overlaps",
         {{1, 9, 0, 30}, {1, 10, 0, 45}, {1, 10, 30, 30}, {1, 12, 0, 30}},
         {false, true, true, false}},
        {"long visit covers a later one past a short one",
         {{2, 8, 0, 90}, {2, 8, 30, 30}, {2, 9, 10, 30}},
         {true, true, true}},
        {"no visits", {}, {}},
        // A span of no length (never made by the board, but the store accepts
        // it) follows the rule's letter: at the start of another visit it
        // counts as inside.
        {"empty span at another's start", {{1, 9, 0, 0}, {1, 9, 0, 60}}, {true, true}},
        {"empty span at another's end", {{1, 10, 0, 0}, {1, 9, 0, 60}}, {true, true}},
    };
    return cases;
}

Q_DECLARE_METATYPE(QList<OverlapVisit>)
Q_DECLARE_METATYPE(QList<bool>)

inline void addOverlapRows() {
    QTest::addColumn<QList<OverlapVisit>>("visits");
    QTest::addColumn<QList<bool>>("red");
    for (const OverlapCase &c : overlapCases())
        QTest::newRow(c.name) << c.visits << c.red;
}
