// Week rules of a weekly row: every week, every other week from a start
// date, chosen weeks of the month.
#include "TestPrograms.h"
#include "data/calendar/WeekRule.h"

#include <QTest>

using kepo::kWeekBit;
using kepo::WeekRule;

// Registering WeekRule as a metatype lets it be held in a data column.
Q_DECLARE_METATYPE(WeekRule)

namespace {

// The aggregate's fields are kind, start date and week bits. An every-other-week rule uses no
// bits, and a weeks-of-month rule has no start date.
WeekRule everyOtherWeek(const QDate &start) {
    return {WeekRule::EveryOtherWeek, start, 0};
}
WeekRule weeksOfMonth(unsigned weeks) {
    return {WeekRule::WeeksOfMonth, {}, weeks};
}

} // namespace

class TestWeekRule : public QObject {
    Q_OBJECT
private slots:
    void matches_data();
    void matches();
    void weekOfMonth_data();
    void weekOfMonth();
    void text_data();
    void text();
};

void TestWeekRule::matches_data() {
    QTest::addColumn<WeekRule>("rule");
    QTest::addColumn<QDate>("day");
    QTest::addColumn<bool>("visits");

    // A default WeekRule means every week (its text is 毎週). It matches every valid day, holidays
    // included, and never an invalid one.
    const WeekRule every;
    QTest::newRow("every week, a Tuesday") << every << QDate(2027, 1, 12) << true;
    QTest::newRow("every week, a holiday") << every << QDate(2027, 1, 11) << true;
    QTest::newRow("every week, invalid day") << every << QDate() << false;

    // Start Wednesday 2027-01-06; weeks begin on Sunday.
    const WeekRule other = everyOtherWeek(QDate(2027, 1, 6));
    QTest::newRow("other: the start day") << other << QDate(2027, 1, 6) << true;
    QTest::newRow("other: later in the start week") << other << QDate(2027, 1, 9) << true;
    // 1/4 is in the start's Sunday-based week (1/3–1/9) but before the start day, so it is not
    // visited.
    QTest::newRow("other: earlier in the start week, before the start")
        << other << QDate(2027, 1, 4) << false;
    // The off week begins on Sunday 1/10. Weeks are counted Sunday to Saturday, not from the
    // start's weekday.
    QTest::newRow("other: Sunday after, the off week") << other << QDate(2027, 1, 10) << false;
    QTest::newRow("other: one week on") << other << QDate(2027, 1, 13) << false;
    QTest::newRow("other: two weeks on") << other << QDate(2027, 1, 20) << true;
    QTest::newRow("other: Monday of the second on week") << other << QDate(2027, 1, 18) << true;
    QTest::newRow("other: Saturday of the off week") << other << QDate(2027, 1, 16) << false;
    QTest::newRow("other: four weeks on, next month") << other << QDate(2027, 2, 3) << true;
    // 2028-01-05 is 364 days, or 52 weeks, after the start. That is an even count, so it is
    // visited; 53 weeks on is not.
    QTest::newRow("other: a year on (52 weeks)") << other << QDate(2028, 1, 5) << true;
    QTest::newRow("other: 53 weeks on") << other << QDate(2028, 1, 12) << false;
    // Two weeks earlier is an even count, but it comes before the start, so it is never visited.
    QTest::newRow("other: two weeks before the start") << other << QDate(2026, 12, 23) << false;

    // The start is Wednesday 2026-12-30. The count runs on across the new year: 1/6 is one week on
    // and off, while 1/13 is two weeks on and visited.
    const WeekRule yearEnd = everyOtherWeek(QDate(2026, 12, 30));
    QTest::newRow("other across the year end: on") << yearEnd << QDate(2027, 1, 13) << true;
    QTest::newRow("other across the year end: off") << yearEnd << QDate(2027, 1, 6) << false;
    // Without a start date, an every-other-week rule matches no day.
    QTest::newRow("other without a start date")
        << everyOtherWeek(QDate()) << QDate(2027, 1, 6) << false;

    // January 2027 begins on a Friday: the first Monday is the 4th.
    const WeekRule firstThird = weeksOfMonth(kWeekBit(1) | kWeekBit(3));
    QTest::newRow("1st and 3rd: 1st Friday, the 1st") << firstThird << QDate(2027, 1, 1) << true;
    QTest::newRow("1st and 3rd: 1st Monday, in the calendar's 2nd row")
        << firstThird << QDate(2027, 1, 4) << true;
    QTest::newRow("1st and 3rd: 2nd Friday") << firstThird << QDate(2027, 1, 8) << false;
    QTest::newRow("1st and 3rd: 2nd Tuesday") << firstThird << QDate(2027, 1, 12) << false;
    QTest::newRow("1st and 3rd: 3rd Tuesday") << firstThird << QDate(2027, 1, 19) << true;
    QTest::newRow("1st and 3rd: 3rd Monday, on the 18th")
        << firstThird << QDate(2027, 1, 18) << true;
    QTest::newRow("1st and 3rd: 4th Tuesday") << firstThird << QDate(2027, 1, 26) << false;
    QTest::newRow("1st and 3rd: 5th Friday") << firstThird << QDate(2027, 1, 29) << false;
    // Week 5 holds days 29 to 31, so the 28th is still in week 4.
    const WeekRule fifth = weeksOfMonth(kWeekBit(5));
    QTest::newRow("5th: 5th Friday") << fifth << QDate(2027, 1, 29) << true;
    QTest::newRow("5th: 4th Thursday on the 28th") << fifth << QDate(2027, 1, 28) << false;
    QTest::newRow("2nd and 4th: 2nd Saturday of February")
        << weeksOfMonth(kWeekBit(2) | kWeekBit(4)) << QDate(2027, 2, 13) << true;
    // With no week bit set, no day matches.
    QTest::newRow("no week chosen") << weeksOfMonth(0) << QDate(2027, 1, 1) << false;
}

void TestWeekRule::matches() {
    QFETCH(WeekRule, rule);
    QFETCH(QDate, day);
    QFETCH(bool, visits);
    QCOMPARE(kepo::weekRuleMatches(rule, day), visits);
}

// Each boundary day gives its week: for example day 8 gives 2 and day 29 gives 5, which is (day −
// 1) / 7 + 1. The dates are in March 2027, which has 31 days.
void TestWeekRule::weekOfMonth_data() {
    QTest::addColumn<int>("day");
    QTest::addColumn<int>("week");
    for (const auto &[day, week] : {std::pair{1, 1},
                                    {7, 1},
                                    {8, 2},
                                    {14, 2},
                                    {15, 3},
                                    {21, 3},
                                    {22, 4},
                                    {28, 4},
                                    {29, 5},
                                    {31, 5}})
        QTest::addRow("day %d", day) << day << week;
}

void TestWeekRule::weekOfMonth() {
    QFETCH(int, day);
    QFETCH(int, week);
    QCOMPARE(kepo::weekOfMonth(QDate(2027, 3, day)), week);
}

// The text names the start date as yyyy/MM/dd, or says 開始日なし when there is none. Chosen weeks are
// listed in ascending order joined by "・", and no chosen week gives 週の指定なし.
void TestWeekRule::text_data() {
    QTest::addColumn<WeekRule>("rule");
    QTest::addColumn<QString>("text");
    QTest::newRow("every week") << WeekRule{} << u"毎週"_qs;
    QTest::newRow("every other week")
        << everyOtherWeek(QDate(2027, 1, 6)) << u"隔週（2027/01/06から）"_qs;
    QTest::newRow("every other week, no start")
        << everyOtherWeek(QDate()) << u"隔週（開始日なし）"_qs;
    QTest::newRow("1st and 3rd") << weeksOfMonth(kWeekBit(1) | kWeekBit(3)) << u"第1・第3週"_qs;
    QTest::newRow("2nd, 4th and 5th")
        << weeksOfMonth(kWeekBit(2) | kWeekBit(4) | kWeekBit(5)) << u"第2・第4・第5週"_qs;
    QTest::newRow("none") << weeksOfMonth(0) << u"週の指定なし"_qs;
}

void TestWeekRule::text() {
    QFETCH(WeekRule, rule);
    QFETCH(QString, text);
    QCOMPARE(kepo::weekRuleText(rule), text);
}

KEPO_TEST_APPLESS_MAIN(TestWeekRule)
#include "tst_weekrule.moc"
