// The travel estimate between two homes against a table worked out by hand
// (the great-circle distance, times 1.3, at 25 km/h, rounded up to five
// minutes), and the marks of a day: a gap shorter than the estimate is
// marked on the later visit, a customer without a position is counted and
// never guessed.
#include "TestPrograms.h"

#include "plan/day/TravelMarks.h"

#include <QTest>

using namespace kepo::travel;

namespace {

const Position kTokyo{35.6812, 139.7671};
const Position kShinjuku{35.6896, 139.7006};
const Position kIkebukuro{35.7295, 139.7109};
const Position kHachioji{35.6557, 139.3389};
const Position kYokohama{35.4658, 139.6223};

} // namespace

class TestTravelMarks : public QObject {
    Q_OBJECT
private slots:
    void estimate_data();
    void estimate();
    void servedPlaces();
    void marksOfADay();
};

void TestTravelMarks::estimate_data() {
    QTest::addColumn<Position>("from");
    QTest::addColumn<Position>("to");
    QTest::addColumn<double>("roadFactor");
    QTest::addColumn<double>("speed");
    QTest::addColumn<double>("km");
    QTest::addColumn<int>("minutes");
    // km by hand; minutes = km × factor ÷ speed × 60, rounded up to 5.
    QTest::newRow("東京→新宿 18.96分") << kTokyo << kShinjuku << 1.3 << 25.0 << 6.078 << 20;
    QTest::newRow("新宿→池袋 14.14分") << kShinjuku << kIkebukuro << 1.3 << 25.0 << 4.533 << 15;
    QTest::newRow("東京→八王子 121.01分") << kTokyo << kHachioji << 1.3 << 25.0 << 38.785 << 125;
    QTest::newRow("東京→横浜 85.17分") << kTokyo << kYokohama << 1.3 << 25.0 << 27.298 << 90;
    QTest::newRow("the same place") << kTokyo << kTokyo << 1.3 << 25.0 << 0.0 << 0;
    QTest::newRow("back the same way") << kShinjuku << kTokyo << 1.3 << 25.0 << 6.078 << 20;
    QTest::newRow("other factors 12.16分") << kTokyo << kShinjuku << 1.0 << 30.0 << 6.078 << 15;
}

void TestTravelMarks::estimate() {
    QFETCH(Position, from);
    QFETCH(Position, to);
    QFETCH(double, roadFactor);
    QFETCH(double, speed);
    QFETCH(double, km);
    QFETCH(int, minutes);
    QVERIFY2(qAbs(distanceKm(from, to) - km) < 0.001,
             qPrintable(QString::number(distanceKm(from, to))));
    QCOMPARE(travelMinutes(from, to, {roadFactor, speed}), minutes);
}

// A position pasted from a map, and where the office could serve.
void TestTravelMarks::servedPlaces() {
    const struct {
        const char *typed;
        std::optional<Position> read;
    } pasted[] = {
        {"35.6812, 139.7671", Position{35.6812, 139.7671}},
        {"35.6812,139.7671", Position{35.6812, 139.7671}},
        {"(35.6812, 139.7671)", Position{35.6812, 139.7671}},
        {" 35.6812 139.7671 ", Position{35.6812, 139.7671}},
        {"３５．６８１２，　１３９．７６７１", Position{35.6812, 139.7671}},
        {"-33.8688, 151.2093", Position{-33.8688, 151.2093}},
        {"35.6812", std::nullopt},
        {"35.6812, 139.7671, 12", std::nullopt},
        {"91, 139", std::nullopt},
        {"35, 181", std::nullopt},
        {"-", std::nullopt},
        {"", std::nullopt},
        {"北緯35度", std::nullopt},
        {"4294967297, 1", std::nullopt},
    };
    for (const auto &p : pasted)
        QCOMPARE(kepo::parsePosition(QString::fromUtf8(p.typed)), p.read);
    QVERIFY(
        !kepo::parsePosition(QStringLiteral("35.6812,") + QChar(0) + QStringLiteral("139.7671")));

    QVERIFY(kepo::looksLikeJapan(kTokyo));
    QVERIFY(kepo::looksLikeJapan({20, 122}));
    QVERIFY(kepo::looksLikeJapan({46, 154}));
    QVERIFY(!kepo::looksLikeJapan({46.01, 139}));
    QVERIFY(!kepo::looksLikeJapan({35, 121.99}));
    QVERIFY(!kepo::looksLikeJapan({0, 0}));
    QVERIFY(!kepo::looksLikeJapan({139.7671, 35.6812})); // latitude and longitude swapped
}

// Car 1: 東京 9:00–9:45, 新宿 10:00 (15 minutes for 20: marked), 池袋 11:00
// after 10:45 (15 for 15: not marked). Car 2: a customer without a
// position, then 横浜: counted, not marked. Given out of time order.
void TestTravelMarks::marksOfADay() {
    const QList<Visit> visits{
        {1, 20, 600, 45}, {2, 40, 540, 45}, {1, 10, 540, 45}, {1, 30, 660, 45}, {2, 50, 590, 45}};
    const QHash<int, Position> positions{
        {10, kTokyo}, {20, kShinjuku}, {30, kIkebukuro}, {50, kYokohama}};
    const DayMarks day = checkDay(visits, positions, kTokyo, {});
    QCOMPARE(day.visits.size(), visits.size());
    QStringList texts;
    for (const std::optional<Mark> &m : day.visits)
        texts << (m ? m->text : QString());
    QCOMPARE(texts, QStringList({"移動 約20分／間隔15分", "", "", "", ""}));
    QVERIFY(day.visits[0]->reason.contains(QStringLiteral("見積もり")));
    QCOMPARE(day.marked, 1);
    QCOMPARE(day.withoutPosition, 1);
    // From the office: car 1 starts at the office's own door; car 2's first
    // customer has no position.
    QCOMPARE(day.fromOffice, (QHash<int, int>{{1, 0}}));
    // Without the office's position nothing is estimated from it.
    QVERIFY(checkDay(visits, positions, std::nullopt, {}).fromOffice.isEmpty());
}

KEPO_TEST_GUILESS_MAIN(TestTravelMarks)
#include "tst_travelmarks.moc"
