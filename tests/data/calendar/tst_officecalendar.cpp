// The office's closed days: yearly ranges (also across the year end), single
// dates and the switch that closes the office on public holidays.
#include "TestPrograms.h"
#include "data/calendar/OfficeCalendar.h"

#include <QTest>

using kepo::ClosedDate;
using kepo::OfficeCalendar;
using kepo::YearlyClosedRange;

// These metatypes let OfficeCalendar and YearlyClosedRange values be held in data columns.
Q_DECLARE_METATYPE(OfficeCalendar)
Q_DECLARE_METATYPE(YearlyClosedRange)

class TestOfficeCalendar : public QObject {
    Q_OBJECT
private slots:
    void closedReason_data();
    void closedReason();
    void rangeText_data();
    void rangeText();
};

// An empty reason means the office is open that day. closedReason() also checks that isClosed
// agrees with it.
void TestOfficeCalendar::closedReason_data() {
    QTest::addColumn<OfficeCalendar>("calendar");
    QTest::addColumn<QDate>("day");
    QTest::addColumn<QString>("reason"); // empty: open

    OfficeCalendar yearEnd;
    // The fields are start month, start day, end month, end day and note, as rangeText shows
    // below. Since 12/29 comes after 1/3, the range wraps past the year end.
    yearEnd.yearly = {{12, 29, 1, 3, u"年末年始"_qs}};
    // The reason is the note followed by the range text in full-width parentheses.
    const QString yearEndReason = u"年末年始（12/29～1/3）"_qs;
    QTest::newRow("year end: day before") << yearEnd << QDate(2026, 12, 28) << QString();
    QTest::newRow("year end: first day") << yearEnd << QDate(2026, 12, 29) << yearEndReason;
    QTest::newRow("year end: 12/31") << yearEnd << QDate(2026, 12, 31) << yearEndReason;
    // 1/1 is 元日, but holidaysClosed is false, so the range's reason is what appears.
    QTest::newRow("year end: 1/1, holidays open") << yearEnd << QDate(2027, 1, 1) << yearEndReason;
    QTest::newRow("year end: last day") << yearEnd << QDate(2027, 1, 3) << yearEndReason;
    QTest::newRow("year end: day after") << yearEnd << QDate(2027, 1, 4) << QString();
    // 2027-01-11 is 成人の日; with the switch off, it stays an open day.
    QTest::newRow("year end: a holiday, switch off") << yearEnd << QDate(2027, 1, 11) << QString();
    QTest::newRow("year end: midsummer") << yearEnd << QDate(2027, 7, 1) << QString();

    // This is a copy of yearEnd with the holiday switch turned on, so the range still applies.
    OfficeCalendar holidays = yearEnd;
    holidays.holidaysClosed = true;
    QTest::newRow("holidays closed: 成人の日") << holidays << QDate(2027, 1, 11) << u"成人の日"_qs;
    QTest::newRow("holidays closed: a substitute holiday")
        << holidays << QDate(2027, 3, 22) << u"振替休日"_qs;
    // On 1/1 both the range and the holiday apply, and the holiday's name wins over the range's
    // reason.
    QTest::newRow("holidays closed: the holiday named first")
        << holidays << QDate(2027, 1, 1) << u"元日"_qs;
    QTest::newRow("holidays closed: in the range, no holiday")
        << holidays << QDate(2027, 1, 2) << yearEndReason;
    QTest::newRow("holidays closed: an ordinary Tuesday")
        << holidays << QDate(2027, 1, 12) << QString();

    OfficeCalendar summer;
    // The second range is a single day with no note; its reason uses 休業日 in place of the note (see
    // the 2030-06-01 row).
    summer.yearly = {{8, 13, 8, 16, u"夏季休業"_qs}, {6, 1, 6, 1, {}}};
    // A single date carries a whole date and is shown as yyyy/MM/dd. It closes only that date:
    // 2028-05-06 stays open.
    summer.dates = {{QDate(2027, 5, 6), {}}, {QDate(2027, 10, 1), u"研修"_qs}};
    QTest::newRow("range in the year: inside")
        << summer << QDate(2027, 8, 15) << u"夏季休業（8/13～8/16）"_qs;
    QTest::newRow("range in the year: after") << summer << QDate(2027, 8, 17) << QString();
    QTest::newRow("range in the year: before") << summer << QDate(2027, 8, 12) << QString();
    QTest::newRow("one-day yearly range without a note")
        << summer << QDate(2030, 6, 1) << u"休業日（6/1）"_qs;
    QTest::newRow("single date without a note")
        << summer << QDate(2027, 5, 6) << u"休業日（2027/05/06）"_qs;
    QTest::newRow("single date with a note")
        << summer << QDate(2027, 10, 1) << u"研修（2027/10/01）"_qs;
    QTest::newRow("single date is once only") << summer << QDate(2028, 5, 6) << QString();
    QTest::newRow("holiday switch off: 憲法記念日 open")
        << summer << QDate(2027, 5, 3) << QString();

    OfficeCalendar leap;
    // A 2/29 yearly range closes 2028-02-29. In a year without that day, it is not moved to 2/28
    // or 3/1.
    leap.yearly = {{2, 29, 2, 29, {}}};
    QTest::newRow("2/29 in a leap year") << leap << QDate(2028, 2, 29) << u"休業日（2/29）"_qs;
    QTest::newRow("2/29 range, 2/28 of another year") << leap << QDate(2027, 2, 28) << QString();
    QTest::newRow("2/29 range, 3/1") << leap << QDate(2027, 3, 1) << QString();

    // A default-built calendar closes nothing, not even 元日.
    QTest::newRow("nothing set, on a holiday")
        << OfficeCalendar{} << QDate(2027, 1, 1) << QString();
    // An invalid day is open, even when public holidays close the office.
    QTest::newRow("invalid day") << holidays << QDate() << QString();
}

void TestOfficeCalendar::closedReason() {
    QFETCH(OfficeCalendar, calendar);
    QFETCH(QDate, day);
    QFETCH(QString, reason);
    QCOMPARE(calendar.closedReason(day), reason);
    // isClosed must be true exactly when closedReason is non-empty.
    QCOMPARE(calendar.isClosed(day), !reason.isEmpty());
}

void TestOfficeCalendar::rangeText_data() {
    QTest::addColumn<YearlyClosedRange>("range");
    QTest::addColumn<QString>("text");
    // Month and day have no leading zeros. A range that wraps past the year end keeps its written
    // order.
    QTest::newRow("across the year end") << YearlyClosedRange{12, 29, 1, 3, {}} << u"12/29～1/3"_qs;
    // When the start equals the end, only one "M/d" is shown.
    QTest::newRow("one day") << YearlyClosedRange{5, 1, 5, 1, {}} << u"5/1"_qs;
}

void TestOfficeCalendar::rangeText() {
    QFETCH(YearlyClosedRange, range);
    QFETCH(QString, text);
    QCOMPARE(kepo::rangeText(range), text);
}

KEPO_TEST_APPLESS_MAIN(TestOfficeCalendar)
#include "tst_officecalendar.moc"
