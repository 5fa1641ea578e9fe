#include "DragCases.h"
#include "OverlapCases.h"
#include "TestPrograms.h"

#include "plan/BoardDrag.h"
#include "plan/BoardGeometry.h"
#include "plan/day/BoardOverlap.h"
#include "plan/day/BoardSaveDay.h"

#include <QRandomGenerator>
#include <QTest>

using namespace kepo::board;

namespace {

// The overlap rule written out plainly, as the office states it: two visits
// of one car overlap when some minute belongs to both. A span of no
// positive length (the store accepts one, the board never makes one) counts
// when one visit lies within the other, ends included, or an end of one lies
// strictly inside the other.
bool plainOverlap(const VisitSpan &a, const VisitSpan &b) {
    if (a.carid != b.carid)
        return false;
    if (a.length > 0 && b.length > 0) {
        for (int minute = a.start; minute < a.start + a.length; ++minute)
            if (minute >= b.start && minute < b.start + b.length)
                return true;
        return false;
    }
    const int a1 = a.start, a2 = a.start + a.length;
    const int b1 = b.start, b2 = b.start + b.length;
    const bool bWithinA = a1 <= b1 && b2 <= a2;
    const bool aWithinB = b1 <= a1 && a2 <= b2;
    const bool bStartsInsideA = a1 < b1 && b1 < a2;
    const bool bEndsInsideA = a1 < b2 && b2 < a2;
    return bWithinA || aWithinB || bStartsInsideA || bEndsInsideA;
}

QList<bool> plainOverlaps(const QList<VisitSpan> &visits) {
    QList<bool> red;
    for (const VisitSpan &v : visits) {
        int others = 0;
        for (const VisitSpan &w : visits)
            others += int(&v != &w && plainOverlap(v, w));
        red << (others > 0);
    }
    return red;
}

} // namespace

// The day board's arithmetic: where a visit sits, which visits overlap,
// where a drag lands, and how a note is stored.
class TestBoardLogic : public QObject {
    Q_OBJECT
private slots:
    void geometry_data();
    void geometry();
    void endTime_data();
    void endTime();

    void overlap_data();
    void overlap();
    void fastOverlapMatchesPlainRule();

    void drag_data();
    void drag();

    void noteEncode_data();
    void noteEncode();
};

void TestBoardLogic::geometry_data() {
    QTest::addColumn<int>("hour");
    QTest::addColumn<int>("minute");
    QTest::addColumn<int>("carid");
    QTest::addColumn<int>("x");
    QTest::addColumn<int>("y");

    QTest::newRow("08:00 car 1") << 8 << 0 << 1 << 0 << 0;
    QTest::newRow("12:00 car 2") << 12 << 0 << 2 << 240 << 50;
    QTest::newRow("09:35 car 5") << 9 << 35 << 5 << 95 << 200;
    QTest::newRow("20:55 car 11") << 20 << 55 << 11 << 775 << 500;
}

void TestBoardLogic::geometry() {
    QFETCH(int, hour);
    QFETCH(int, minute);
    QFETCH(int, carid);
    QFETCH(int, x);
    QFETCH(int, y);
    QCOMPARE(timeToX(hour, minute), x);
    QCOMPARE(laneTop(carid), y);
    // And back, also from anywhere inside the lane.
    QCOMPARE(hourAtX(x), hour);
    QCOMPARE(minuteAtX(x), minute);
    QCOMPARE(laneAtY(y), carid);
    QCOMPARE(laneAtY(y + kLaneHeight - 1), carid);
}

void TestBoardLogic::endTime_data() {
    QTest::addColumn<int>("hour");
    QTest::addColumn<int>("minute");
    QTest::addColumn<int>("length");
    QTest::addColumn<QString>("start");
    QTest::addColumn<QString>("end");

    QTest::newRow("09:30 + 45") << 9 << 30 << 45 << "09:30"
                                << "10:15";
    QTest::newRow("latest start, longest visit") << 20 << 55 << 90 << "20:55"
                                                 << "22:25";
    QTest::newRow("08:00 + 30") << 8 << 0 << 30 << "08:00"
                                << "08:30";
    QTest::newRow("ends on the hour") << 11 << 15 << 45 << "11:15"
                                      << "12:00";
}

void TestBoardLogic::endTime() {
    QFETCH(int, hour);
    QFETCH(int, minute);
    QFETCH(int, length);
    QFETCH(QString, start);
    QFETCH(QString, end);
    QCOMPARE(hhmm(hour, minute), start);
    QCOMPARE(endHhmm(hour, minute, length), end);
}

void TestBoardLogic::overlap_data() {
    addOverlapRows();
}

void TestBoardLogic::overlap() {
    QFETCH(QList<OverlapVisit>, visits);
    QFETCH(QList<bool>, red);
    QList<VisitSpan> spans;
    for (const OverlapVisit &v : visits)
        spans.append({v.carid, v.hour * 60 + v.minute, v.minutes});
    QCOMPARE(plainOverlaps(spans), red);
    QCOMPARE(overlaps(spans), red);
}

// The sweep colours exactly as the plain rule on many random days,
// crowded enough for chains and ties, with some degenerate spans mixed in.
void TestBoardLogic::fastOverlapMatchesPlainRule() {
    QRandomGenerator rng(20160201);
    int redSeen = 0, clearSeen = 0;
    for (int day = 0; day < 5000; ++day) {
        const int n = rng.bounded(0, 60);
        const int cars = rng.bounded(1, 12);
        const bool degenerate = day % 10 == 0;
        QList<VisitSpan> visits;
        for (int i = 0; i < n; ++i) {
            const int start = 8 * 60 + 5 * rng.bounded(0, 156);
            const int length = degenerate ? rng.bounded(-10, 20) : 30 + 5 * rng.bounded(0, 13);
            visits.append({rng.bounded(1, cars + 1), start, length});
        }
        const QList<bool> expected = plainOverlaps(visits);
        const QList<bool> got = overlaps(visits);
        if (got != expected) {
            QString dump;
            for (const VisitSpan &v : visits)
                dump += QStringLiteral("(%1,%2,%3) ").arg(v.carid).arg(v.start).arg(v.length);
            QFAIL(qPrintable(QStringLiteral("day %1 differs: %2").arg(day).arg(dump)));
        }
        redSeen += int(expected.count(true));
        clearSeen += int(expected.count(false));
    }
    // The days were mixed: both colours occurred many times.
    QVERIFY(redSeen > 1000);
    QVERIFY(clearSeen > 1000);
}

void TestBoardLogic::drag_data() {
    addDragRows();
}

void TestBoardLogic::drag() {
    QFETCH(QPoint, travel);
    QFETCH(bool, shift);
    QFETCH(QString, start);
    QFETCH(int, carid);
    const QPoint panel = boardPlace(QStringLiteral("09:30"), 3);
    // The press point on the screen does not matter, only the travel.
    for (const QPoint press : {QPoint(0, 0), QPoint(640, 480), QPoint(-300, 1200)}) {
        const DragStart from{panel, press};
        QCOMPARE(dragPosition(from, press + travel, shift), boardPlace(start, carid));
    }
}

void TestBoardLogic::noteEncode_data() {
    QTest::addColumn<QString>("note");
    QTest::addColumn<QString>("stored");

    QTest::newRow("plain") << u"午前希望"_qs << u"午前希望"_qs;
    QTest::newRow("empty") << QString() << QString();
    QTest::newRow("comma") << u"a,b"_qs << u"a，b"_qs;
    QTest::newRow("apostrophe") << u"O'Neil"_qs << u"O’Neil"_qs;
    QTest::newRow("double quote") << u"\"x\""_qs << u"”x”"_qs;
    QTest::newRow("semicolon") << u"a;b"_qs << u"a；b"_qs;
    QTest::newRow("percent") << u"50%"_qs << u"50％"_qs;
    QTest::newRow("asterisk") << u"*"_qs << u"＊"_qs;
    QTest::newRow("question mark") << u"要確認?"_qs << u"要確認？"_qs;
    QTest::newRow("backslash") << u"C:\\"_qs << u"C:￥"_qs;
    QTest::newRow("all of them") << u",'\";%*?\\"_qs << u"，’”；％＊？￥"_qs;
    QTest::newRow("other symbols unchanged") << u"a-b_c:d!(e)"_qs << u"a-b_c:d!(e)"_qs;
}

void TestBoardLogic::noteEncode() {
    QFETCH(QString, note);
    QFETCH(QString, stored);
    const QString got = kepo::SqlNoteEncode(note);
    QCOMPARE(got, stored);
    QCOMPARE(got.size(), note.size());
}

KEPO_TEST_GUILESS_MAIN(TestBoardLogic)
#include "tst_boardlogic.moc"
