// Japanese public holidays: whole years as the government published them,
// rule by rule, and later years' equinox days by the standard formula.
#include "TestPrograms.h"
#include "data/calendar/Holidays.h"

#include <QTest>

using kepo::Holiday;

// Registering QList<Holiday> as a metatype lets a whole year be one data column and be checked
// with a single QCOMPARE.
Q_DECLARE_METATYPE(QList<Holiday>)

namespace QTest {
// When a comparison fails, QCOMPARE prints each Holiday through this specialization as the ISO
// date, a space and the name. QTest frees the returned string with delete[], so it must come from
// qstrdup.
template <> char *toString(const Holiday &h) {
    return qstrdup(qPrintable(h.date.toString(Qt::ISODate) + QLatin1Char(' ') + h.name));
}
} // namespace QTest

namespace {

// "MM-dd name" lines of one year.
QList<Holiday> listOf(int year, const QStringList &lines) {
    QList<Holiday> list;
    for (const QString &line : lines) {
        // The date is the first space-separated section. Its characters 0–1 give the month and 3–4
        // give the day; for example "05-04 国民の休日" in 2000 gives 2000-05-04.
        const QString date = line.section(QLatin1Char(' '), 0, 0);
        // The name is everything after the first space, so the name may itself contain spaces.
        list.append({QDate(year, date.left(2).toInt(), date.mid(3, 2).toInt()),
                     line.section(QLatin1Char(' '), 1)});
    }
    return list;
}

} // namespace

class TestHolidays : public QObject {
    Q_OBJECT
private slots:
    void publishedYears_data();
    void publishedYears();
    void singleDays_data();
    void singleDays();
    void laterEquinoxes_data();
    void laterEquinoxes();
    void outsideTheKnownYears();
    void weekdayWithHoliday_data();
    void weekdayWithHoliday();
};

// Each list is in date order. QCOMPARE compares lists element by element, so holidaysOfYear must
// return its holidays sorted by date, with substitutes placed just after the day they follow.
void TestHolidays::publishedYears_data() {
    QTest::addColumn<int>("year");
    QTest::addColumn<QList<Holiday>>("expected");

    // Before Happy Monday moved 海の日 and 敬老の日; citizens' holiday on 5/4.
    QTest::newRow("2000")
        << 2000
        << listOf(2000, {u"01-01 元日"_qs, u"01-10 成人の日"_qs, u"02-11 建国記念の日"_qs,
                         u"03-20 春分の日"_qs, u"04-29 みどりの日"_qs, u"05-03 憲法記念日"_qs,
                         u"05-04 国民の休日"_qs, u"05-05 こどもの日"_qs, u"07-20 海の日"_qs,
                         u"09-15 敬老の日"_qs, u"09-23 秋分の日"_qs, u"10-09 体育の日"_qs,
                         u"11-03 文化の日"_qs, u"11-23 勤労感謝の日"_qs, u"12-23 天皇誕生日"_qs});
    // 昭和の日 and みどりの日 on 5/4 begin; four holidays on a Sunday.
    QTest::newRow("2007")
        << 2007
        << listOf(2007, {u"01-01 元日"_qs, u"01-08 成人の日"_qs, u"02-11 建国記念の日"_qs,
                         u"02-12 振替休日"_qs, u"03-21 春分の日"_qs, u"04-29 昭和の日"_qs,
                         u"04-30 振替休日"_qs, u"05-03 憲法記念日"_qs, u"05-04 みどりの日"_qs,
                         u"05-05 こどもの日"_qs, u"07-16 海の日"_qs, u"09-17 敬老の日"_qs,
                         u"09-23 秋分の日"_qs, u"09-24 振替休日"_qs, u"10-08 体育の日"_qs,
                         u"11-03 文化の日"_qs, u"11-23 勤労感謝の日"_qs, u"12-23 天皇誕生日"_qs,
                         u"12-24 振替休日"_qs});
    // The first 山の日; the autumnal equinox on the 22nd.
    QTest::newRow("2016")
        << 2016
        << listOf(2016, {u"01-01 元日"_qs, u"01-11 成人の日"_qs, u"02-11 建国記念の日"_qs,
                         u"03-20 春分の日"_qs, u"03-21 振替休日"_qs, u"04-29 昭和の日"_qs,
                         u"05-03 憲法記念日"_qs, u"05-04 みどりの日"_qs, u"05-05 こどもの日"_qs,
                         u"07-18 海の日"_qs, u"08-11 山の日"_qs, u"09-19 敬老の日"_qs,
                         u"09-22 秋分の日"_qs, u"10-10 体育の日"_qs, u"11-03 文化の日"_qs,
                         u"11-23 勤労感謝の日"_qs, u"12-23 天皇誕生日"_qs});
    // The enthronement: ten days off from 4/27, no 天皇誕生日 at all.
    QTest::newRow("2019") << 2019
                          << listOf(2019, {u"01-01 元日"_qs,           u"01-14 成人の日"_qs,
                                           u"02-11 建国記念の日"_qs,   u"03-21 春分の日"_qs,
                                           u"04-29 昭和の日"_qs,       u"04-30 国民の休日"_qs,
                                           u"05-01 天皇の即位の日"_qs, u"05-02 国民の休日"_qs,
                                           u"05-03 憲法記念日"_qs,     u"05-04 みどりの日"_qs,
                                           u"05-05 こどもの日"_qs,     u"05-06 振替休日"_qs,
                                           u"07-15 海の日"_qs,         u"08-11 山の日"_qs,
                                           u"08-12 振替休日"_qs,       u"09-16 敬老の日"_qs,
                                           u"09-23 秋分の日"_qs,       u"10-14 体育の日"_qs,
                                           u"10-22 即位礼正殿の儀"_qs, u"11-03 文化の日"_qs,
                                           u"11-04 振替休日"_qs,       u"11-23 勤労感謝の日"_qs});
    // The games' year: 海の日, スポーツの日 and 山の日 moved; none in October;
    // 5/3 on a Sunday gives 5/6, the first day after it that is no holiday.
    QTest::newRow("2020")
        << 2020
        << listOf(2020, {u"01-01 元日"_qs, u"01-13 成人の日"_qs, u"02-11 建国記念の日"_qs,
                         u"02-23 天皇誕生日"_qs, u"02-24 振替休日"_qs, u"03-20 春分の日"_qs,
                         u"04-29 昭和の日"_qs, u"05-03 憲法記念日"_qs, u"05-04 みどりの日"_qs,
                         u"05-05 こどもの日"_qs, u"05-06 振替休日"_qs, u"07-23 海の日"_qs,
                         u"07-24 スポーツの日"_qs, u"08-10 山の日"_qs, u"09-21 敬老の日"_qs,
                         u"09-22 秋分の日"_qs, u"11-03 文化の日"_qs, u"11-23 勤労感謝の日"_qs});
    // The games moved again; 山の日 on a Sunday.
    QTest::newRow("2021")
        << 2021
        << listOf(2021, {u"01-01 元日"_qs, u"01-11 成人の日"_qs, u"02-11 建国記念の日"_qs,
                         u"02-23 天皇誕生日"_qs, u"03-20 春分の日"_qs, u"04-29 昭和の日"_qs,
                         u"05-03 憲法記念日"_qs, u"05-04 みどりの日"_qs, u"05-05 こどもの日"_qs,
                         u"07-22 海の日"_qs, u"07-23 スポーツの日"_qs, u"08-08 山の日"_qs,
                         u"08-09 振替休日"_qs, u"09-20 敬老の日"_qs, u"09-23 秋分の日"_qs,
                         u"11-03 文化の日"_qs, u"11-23 勤労感謝の日"_qs});
    // A citizens' holiday between 敬老の日 and 秋分の日.
    QTest::newRow("2026")
        << 2026
        << listOf(2026, {u"01-01 元日"_qs, u"01-12 成人の日"_qs, u"02-11 建国記念の日"_qs,
                         u"02-23 天皇誕生日"_qs, u"03-20 春分の日"_qs, u"04-29 昭和の日"_qs,
                         u"05-03 憲法記念日"_qs, u"05-04 みどりの日"_qs, u"05-05 こどもの日"_qs,
                         u"05-06 振替休日"_qs, u"07-20 海の日"_qs, u"08-11 山の日"_qs,
                         u"09-21 敬老の日"_qs, u"09-22 国民の休日"_qs, u"09-23 秋分の日"_qs,
                         u"10-12 スポーツの日"_qs, u"11-03 文化の日"_qs, u"11-23 勤労感謝の日"_qs});
    // The vernal equinox on a Sunday.
    QTest::newRow("2027")
        << 2027
        << listOf(2027, {u"01-01 元日"_qs, u"01-11 成人の日"_qs, u"02-11 建国記念の日"_qs,
                         u"02-23 天皇誕生日"_qs, u"03-21 春分の日"_qs, u"03-22 振替休日"_qs,
                         u"04-29 昭和の日"_qs, u"05-03 憲法記念日"_qs, u"05-04 みどりの日"_qs,
                         u"05-05 こどもの日"_qs, u"07-19 海の日"_qs, u"08-11 山の日"_qs,
                         u"09-20 敬老の日"_qs, u"09-23 秋分の日"_qs, u"10-11 スポーツの日"_qs,
                         u"11-03 文化の日"_qs, u"11-23 勤労感謝の日"_qs});
}

// The year is checked twice: once as a whole list from holidaysOfYear, and once day by day through
// holidayName. The two functions therefore have to agree on every date.
void TestHolidays::publishedYears() {
    QFETCH(int, year);
    QFETCH(QList<Holiday>, expected);
    QCOMPARE(kepo::holidaysOfYear(year), expected);
    // Every day of the year answers the same one by one.
    for (QDate d(year, 1, 1); d.year() == year; d = d.addDays(1)) {
        QString name;
        // This linear search through expected finds the name for d. It stays empty when no holiday
        // falls on that day.
        for (const Holiday &h : expected)
            if (h.date == d)
                name = h.name;
        QCOMPARE(kepo::holidayName(d), name);
    }
}

// Rules that the whole years above do not reach.
void TestHolidays::singleDays_data() {
    // Each row is one date with the name holidayName must give, and an empty QString where the day
    // is no holiday.
    QTest::addColumn<QDate>("day");
    QTest::addColumn<QString>("name");

    QTest::newRow("2002: こどもの日 on a Sunday, Monday after")
        << QDate(2002, 5, 6) << u"振替休日"_qs;
    // An empty expected name also means no rule may fill that day in: here 5/4 falls on a Sunday.
    QTest::newRow("2003: 5/4 on a Sunday was no citizens' holiday")
        << QDate(2003, 5, 4) << QString();
    QTest::newRow("2003: 海の日 on the third Monday") << QDate(2003, 7, 21) << u"海の日"_qs;
    QTest::newRow("2003: 敬老の日 on the third Monday") << QDate(2003, 9, 15) << u"敬老の日"_qs;
    QTest::newRow("2008: みどりの日 on a Sunday, substitute on 5/6")
        << QDate(2008, 5, 6) << u"振替休日"_qs;
    QTest::newRow("2009: first citizens' holiday of September")
        << QDate(2009, 9, 22) << u"国民の休日"_qs;
    QTest::newRow("2015: citizens' holiday of September") << QDate(2015, 9, 22) << u"国民の休日"_qs;
    QTest::newRow("2018: last 天皇誕生日 in December") << QDate(2018, 12, 23) << u"天皇誕生日"_qs;
    QTest::newRow("2018: its substitute") << QDate(2018, 12, 24) << u"振替休日"_qs;
    QTest::newRow("2019: no 天皇誕生日 in December") << QDate(2019, 12, 23) << QString();
    QTest::newRow("2019: no 天皇誕生日 in February") << QDate(2019, 2, 23) << QString();
    // The 2020 holidays that moved must not also show up on their usual days, the second Monday of
    // October and 8/11.
    QTest::newRow("2020: no holiday on the second Monday of October")
        << QDate(2020, 10, 12) << QString();
    QTest::newRow("2020: no 山の日 on 8/11") << QDate(2020, 8, 11) << QString();
    QTest::newRow("2022: 海の日 back on the third Monday") << QDate(2022, 7, 18) << u"海の日"_qs;
    QTest::newRow("2022: スポーツの日 in October") << QDate(2022, 10, 10) << u"スポーツの日"_qs;
    // Here 2/23 falls on a Sunday, so the holiday name appears on Monday 2/24 as 振替休日 and not on
    // the 23rd.
    QTest::newRow("2025: 天皇誕生日 on a Sunday") << QDate(2025, 2, 24) << u"振替休日"_qs;
    QTest::newRow("2032: citizens' holiday of September") << QDate(2032, 9, 21) << u"国民の休日"_qs;
    QTest::newRow("2099: 勤労感謝の日") << QDate(2099, 11, 23) << u"勤労感謝の日"_qs;
    // 2150 is the last year that gives answers; outsideTheKnownYears shows that 2151 gives
    // nothing. These two rows test the upper edge.
    QTest::newRow("2150: 元日 by today's rules") << QDate(2150, 1, 1) << u"元日"_qs;
    QTest::newRow("2150: 成人の日 on the second Monday") << QDate(2150, 1, 12) << u"成人の日"_qs;
    QTest::newRow("an ordinary day") << QDate(2027, 1, 12) << QString();
    // An invalid QDate gives an empty name instead of failing.
    QTest::newRow("invalid date") << QDate() << QString();
}

void TestHolidays::singleDays() {
    QFETCH(QDate, day);
    QFETCH(QString, name);
    QCOMPARE(kepo::holidayName(day), name);
}

// Days worked out by hand from the standard formula (from 2100 its second
// set of constants), the days the observatory's tables give for these years.
void TestHolidays::laterEquinoxes_data() {
    // Each row gives a year and the day of the month of its March and September equinox days.
    QTest::addColumn<int>("year");
    QTest::addColumn<int>("vernal");
    QTest::addColumn<int>("autumnal");

    QTest::newRow("2030") << 2030 << 20 << 23;
    QTest::newRow("2035") << 2035 << 21 << 23;
    QTest::newRow("2044") << 2044 << 20 << 22;
    QTest::newRow("2050") << 2050 << 20 << 23;
    QTest::newRow("2060") << 2060 << 20 << 22;
    QTest::newRow("2075") << 2075 << 20 << 23;
    QTest::newRow("2088") << 2088 << 20 << 22;
    // 2092 and 2096 put the vernal equinox on the 19th, the earliest day in this table.
    QTest::newRow("2092") << 2092 << 19 << 22;
    QTest::newRow("2096") << 2096 << 19 << 22;
    QTest::newRow("2099") << 2099 << 20 << 23;
    // 2099, 2100 and 2101 fall on either side of the point where, as the comment above says, the
    // formula changes constants. The vernal day moves from 20 to 21 between 2100 and 2101.
    QTest::newRow("2100") << 2100 << 20 << 23;
    QTest::newRow("2101") << 2101 << 21 << 23;
    QTest::newRow("2120") << 2120 << 20 << 23;
    QTest::newRow("2150") << 2150 << 21 << 23;
}

// vernalEquinoxDay and autumnalEquinoxDay return only the day of the month. The month is always 3
// or 9 here, and holidayName must name exactly those dates.
void TestHolidays::laterEquinoxes() {
    QFETCH(int, year);
    QFETCH(int, vernal);
    QFETCH(int, autumnal);
    QCOMPARE(kepo::vernalEquinoxDay(year), vernal);
    QCOMPARE(kepo::autumnalEquinoxDay(year), autumnal);
    QCOMPARE(kepo::holidayName(QDate(year, 3, vernal)), u"春分の日"_qs);
    QCOMPARE(kepo::holidayName(QDate(year, 9, autumnal)), u"秋分の日"_qs);
    // The days either side are no equinox day.
    QVERIFY(kepo::holidayName(QDate(year, 3, vernal + 1)) != u"春分の日"_qs);
    QVERIFY(kepo::holidayName(QDate(year, 9, autumnal - 1)) != u"秋分の日"_qs);
}

// Outside 2000–2150 holidaysOfYear returns an empty list and holidayName an empty string. The
// equinox functions return 0 outside their years, as for 2151 and 1979.
void TestHolidays::outsideTheKnownYears() {
    QVERIFY(kepo::holidaysOfYear(1999).isEmpty());
    QVERIFY(kepo::holidaysOfYear(2151).isEmpty());
    QCOMPARE(kepo::holidayName(QDate(2151, 1, 1)), QString());
    QCOMPARE(kepo::vernalEquinoxDay(2151), 0);
    QCOMPARE(kepo::autumnalEquinoxDay(1979), 0);
    // The year 2000 is inside the range, and its list starts at 1/1.
    QCOMPARE(kepo::holidaysOfYear(2000).first().date, QDate(2000, 1, 1));
}

// weekdayAndHoliday gives the one-character weekday, followed by "・" and the holiday name when the
// day has one. An invalid date gives an empty string.
void TestHolidays::weekdayWithHoliday_data() {
    QTest::addColumn<QDate>("day");
    QTest::addColumn<QString>("text");

    QTest::newRow("holiday") << QDate(2027, 1, 11) << u"月・成人の日"_qs;
    QTest::newRow("substitute") << QDate(2027, 3, 22) << u"月・振替休日"_qs;
    // A holiday on a Sunday still shows its own name. The substitute appears on the Monday, as in
    // the row before.
    QTest::newRow("holiday on a Sunday") << QDate(2027, 3, 21) << u"日・春分の日"_qs;
    QTest::newRow("ordinary Saturday") << QDate(2027, 1, 9) << u"土"_qs;
    QTest::newRow("ordinary Sunday") << QDate(2027, 1, 10) << u"日"_qs;
    QTest::newRow("invalid") << QDate() << QString();
}

void TestHolidays::weekdayWithHoliday() {
    QFETCH(QDate, day);
    QFETCH(QString, text);
    // The expected text is compared whole, including the separator, so its format is fixed by
    // these rows.
    QCOMPARE(kepo::weekdayAndHoliday(day), text);
}

KEPO_TEST_APPLESS_MAIN(TestHolidays)
#include "tst_holidays.moc"
