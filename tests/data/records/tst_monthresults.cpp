// The month's results per customer: the counts read from the store against
// a count made by hand from the visits a seeded generator wrote, the marks
// and times of single visits, and the question about past visits still
// 未入力.
#include "TestDb.h"
#include "TestPrograms.h"

#include "data/records/MonthResults.h"

#include <QRandomGenerator>
#include <QRegularExpression>
#include <QSqlError>
#include <QtTest>

#include <map>

using namespace kepo;

namespace {

// A visit as the generator wrote it.
struct Written {
    QDate date;
    int cid = 0;
    int nid = 1;
    // Only sstate decides how a visit is counted below: 0 is not entered, 1 done and 2 cancelled;
    // cancel stays -1 except on cancelled visits, where it is 0 to 5 and indexes reasons.
    int state = 0, bath = 0, team = 0, cancel = -1;
};

// What the counts must say for one customer, counted one visit at a time
// with nothing shared with the code under test.
struct Expected {
    QString name;
    int care = 0;
    int planned = 0, done = 0, full = 0, partial = 0, workersOnly = 0, cancelled = 0,
        notEntered = 0;
    // One slot per cancel value 0 to 5, filled as reasons[w.cancel]; describe copies exactly these
    // six.
    int reasons[6] = {0, 0, 0, 0, 0, 0};
};

// One text line per customer, so a failing QCOMPARE of two lists shows which customer and which
// count differ; the reason counts are joined with spaces and the trailing space trimmed.
QString describe(const CustomerResults &c) {
    QString reasons;
    for (int n : c.cancelledFor)
        reasons += QString::number(n) + QLatin1Char(' ');
    return QStringLiteral("%1 %2 care%3 planned%4 done%5 full%6 partial%7 workers%8 cancelled%9 "
                          "open%10 reasons %11")
        .arg(c.cid)
        .arg(c.name)
        .arg(c.careLevel)
        .arg(c.planned)
        .arg(c.done)
        .arg(c.doneFull)
        .arg(c.donePartial)
        .arg(c.careWorkersOnly)
        .arg(c.cancelled)
        .arg(c.notEntered)
        .arg(reasons.trimmed());
}

// Goes through the same formatting as the counted results, so equal text means every count, the
// name and the care level agree.
QString describe(int cid, const Expected &e) {
    CustomerResults c;
    c.cid = cid;
    c.name = e.name;
    c.careLevel = e.care;
    c.planned = e.planned;
    c.done = e.done;
    c.doneFull = e.full;
    c.donePartial = e.partial;
    c.careWorkersOnly = e.workersOnly;
    c.cancelled = e.cancelled;
    c.notEntered = e.notEntered;
    for (int r = 0; r < 6; ++r)
        c.cancelledFor[size_t(r)] = e.reasons[r];
    return describe(c);
}

// A visit at 9*60+30 = 570 minutes for 45 minutes: 09:30 to 10:15, the times shown whenever no
// done time is set.
ResultVisit visitOf(int state, int bath = 0, int serviceKind = 0) {
    ResultVisit v;
    v.date = QDate(2027, 1, 13);
    v.cid = 7;
    v.name = QStringLiteral("山田太郎");
    v.start = 9 * 60 + 30;
    v.minutes = 45;
    v.state = state;
    v.bath = bath;
    v.serviceKind = serviceKind;
    return v;
}

} // namespace

class TestMonthResults : public QObject {
    Q_OBJECT
private slots:
    void countsOfARandomMonth_data();
    void countsOfARandomMonth();
    void marksAndTimes_data();
    void marksAndTimes();
    void questionListsPastOpenVisits_data();
    void questionListsPastOpenVisits();
};

void TestMonthResults::countsOfARandomMonth_data() {
    QTest::addColumn<quint32>("seed");
    QTest::addColumn<QDate>("first");
    QTest::addColumn<QDate>("last");
    QTest::newRow("January") << 27u << QDate(2027, 1, 1) << QDate(2027, 1, 31);
    QTest::newRow("February, leap year") << 2028u << QDate(2028, 2, 1) << QDate(2028, 2, 29);
    // A range across a month end checks that only the dates between first and last count, not a
    // calendar month.
    QTest::newRow("mid-month to mid-month") << 5u << QDate(2027, 3, 16) << QDate(2027, 4, 15);
}

// Visits of random customers, services and results over the range and the
// days on either side; the counts read from the store must be those counted
// from what was written, customer by customer.
void TestMonthResults::countsOfARandomMonth() {
    QFETCH(quint32, seed);
    QFETCH(QDate, first);
    QFETCH(QDate, last);
    TestDb db;
    // The template's services become one of each kind.
    db.exec("UPDATE tm_n SET nkind = 1 WHERE nid = 2");
    db.exec("UPDATE tm_n SET nkind = 2 WHERE nid = 3");
    QRandomGenerator rng(seed);
    std::map<int, Expected> expected;
    QList<int> customers;
    for (int i = 0; i < 12; ++i) {
        const QString name = QStringLiteral("顧客%1").arg(i);
        const int cid = db.addCustomer(QStringLiteral("客%1").arg(i), name);
        // bounded(8) gives a care level of 0 to 7.
        const int care = int(rng.bounded(8));
        db.exec("UPDATE t_c SET ccare = ? WHERE cid = ?", {care, cid});
        customers << cid;
        expected[cid].name = name;
        expected[cid].care = care;
    }
    const int missing = 999; // a visit whose customer row is gone still counts
    customers << missing;
    // Days in the range, both ends included: 2027-01-01 to 2027-01-31 gives 30 + 1 = 31.
    const int span = int(first.daysTo(last)) + 1;
    QList<Written> written;
    // One transaction around all 400 inserts.
    db.exec("BEGIN");
    for (int i = 0; i < 400; ++i) {
        Written w;
        // bounded(span + 4) - 2 runs from -2 to span + 1, so some visits fall up to two days
        // outside the range and must not be counted.
        w.date = first.addDays(int(rng.bounded(span + 4)) - 2);
        w.cid = customers.at(int(rng.bounded(customers.size())));
        w.nid = 1 + int(rng.bounded(3));
        w.state = int(rng.bounded(3));
        w.bath = int(rng.bounded(2));
        w.team = int(rng.bounded(2));
        // Half the visits get a done time of 600 to 650 and half none; the counts must not depend
        // on it.
        const bool timed = rng.bounded(2) == 1;
        if (w.state == 2)
            w.cancel = int(rng.bounded(6));
        db.exec("INSERT INTO t_s (sdate, cid, carid, nid, ss1, ss2, sss, sstate, sbath, steam, "
                "srfrom, srto, scancel, scnote) VALUES (?, ?, 1, ?, ?, 0, 45, ?, ?, ?, ?, ?, ?, ?)",
                {w.date.toString(Qt::ISODate), w.cid, w.nid, 8 + int(rng.bounded(10)), w.state,
                 w.bath, w.team, timed ? QVariant(600) : QVariant(),
                 timed ? QVariant(650) : QVariant(), w.cancel < 0 ? QVariant() : w.cancel,
                 w.cancel == 5 ? QVariant(QStringLiteral("家族の法事")) : QVariant()});
        written << w;
    }
    db.exec("COMMIT");

    // The hand count skips visits outside the range; the missing customer gets its entry here
    // through operator[], with an empty name and care 0.
    for (const Written &w : std::as_const(written)) {
        if (w.date < first || w.date > last)
            continue;
        Expected &e = expected[w.cid];
        e.planned += 1;
        if (w.state == 0)
            e.notEntered += 1;
        if (w.state == 2) {
            e.cancelled += 1;
            e.reasons[w.cancel] += 1;
        }
        if (w.state == 1) {
            e.done += 1;
            // Workers-only, full and partial are counted among done visits only; full needs bath
            // 0, partial bath 1, and neither applies to nid 3.
            if (w.team == 1)
                e.workersOnly += 1;
            if (w.nid != 3 && w.bath == 0)
                e.full += 1;
            if (w.nid != 3 && w.bath == 1)
                e.partial += 1;
        }
    }
    QStringList want;
    // std::map walks the customers in ascending cid, so countResults must give its blocks in that
    // order and leave out customers without a visit in the range.
    for (const auto &[cid, e] : expected)
        if (e.planned > 0)
            want << describe(cid, e);

    QList<ResultVisit> visits;
    QSqlError error;
    QVERIFY2(readResultVisits(db.dm()->FDConnection1.database(), first, last, &visits, &error),
             qPrintable(error.text()));
    QStringList got;
    for (const CustomerResults &c : countResults(visits))
        got << describe(c);
    QCOMPARE(got, want);
    // Every customer with a visit of the range has a block, the missing one included.
    QVERIFY(want.size() >= 12);
    // The empty name gives the two spaces; 999 comes last because its cid sorts after the others.
    QVERIFY(want.last().startsWith(QStringLiteral("999  care0")));

    // The visits come in date and start order.
    for (qsizetype i = 1; i < visits.size(); ++i) {
        // Equal starts on one date are allowed, hence <=.
        const ResultVisit &a = visits.at(i - 1), &b = visits.at(i);
        QVERIFY(a.date < b.date || (a.date == b.date && a.start <= b.start));
    }
}

void TestMonthResults::marksAndTimes_data() {
    QTest::addColumn<int>("state");
    QTest::addColumn<int>("bath");
    QTest::addColumn<int>("serviceKind");
    QTest::addColumn<int>("doneFrom");
    QTest::addColumn<int>("doneTo");
    QTest::addColumn<QString>("mark");
    QTest::addColumn<QString>("start");
    QTest::addColumn<QString>("end");
    // -1 for both done times: the planned 09:30 and 10:15 are shown, with no mark for an open
    // visit.
    QTest::newRow("not entered") << 0 << 0 << 0 << -1 << -1 << ""
                                 << "09:30"
                                 << "10:15";
    // Done times replace the planned ones: 575 is 09:35 and 625 is 10:25.
    QTest::newRow("done, full bath") << 1 << 0 << 0 << 575 << 625 << "実"
                                     << "09:35"
                                     << "10:25";
    // Only the end was recorded: 640 gives 10:40, and the start stays the planned 09:30.
    QTest::newRow("done, partial bath") << 1 << 1 << 1 << -1 << 640 << "清"
                                        << "09:30"
                                        << "10:40";
    // Only the start was recorded: 580 gives 09:40, and the end stays the planned 10:15, not the
    // start plus 45 minutes.
    QTest::newRow("done, partial on a bath service") << 1 << 1 << 0 << 580 << -1 << "清"
                                                     << "09:40"
                                                     << "10:15";
    // serviceKind 2 gives a done visit no mark, whatever its bath.
    QTest::newRow("done without a bath") << 1 << 0 << 2 << -1 << -1 << ""
                                         << "09:30"
                                         << "10:15";
    QTest::newRow("cancelled") << 2 << 0 << 0 << -1 << -1 << "中"
                               << "09:30"
                               << "10:15";
}

void TestMonthResults::marksAndTimes() {
    QFETCH(int, state);
    QFETCH(int, bath);
    QFETCH(int, serviceKind);
    QFETCH(int, doneFrom);
    QFETCH(int, doneTo);
    ResultVisit v = visitOf(state, bath, serviceKind);
    v.doneFrom = doneFrom;
    v.doneTo = doneTo;
    QTEST(resultMark(v), "mark");
    QTEST(resultStartText(v), "start");
    QTEST(resultEndText(v), "end");
}

void TestMonthResults::questionListsPastOpenVisits_data() {
    QTest::addColumn<int>("pastOpen");
    QTest::addColumn<int>("maxLines");
    QTest::addColumn<int>("listed");
    QTest::addColumn<QString>("rest");
    QTest::newRow("none") << 0 << 20 << 0 << "";
    QTest::newRow("one") << 1 << 20 << 1 << "";
    QTest::newRow("exactly the lines") << 20 << 20 << 20 << "";
    // The visits beyond maxLines are summed in one line: 23 - 20 = 3, and in the next row 5 - 2 =
    // 3.
    QTest::newRow("more than the lines") << 23 << 20 << 20 << "ほか3件";
    QTest::newRow("a short list") << 5 << 2 << 2 << "ほか3件";
}

// Open visits before today are listed; today's, those with a result and
// those to come are not.
void TestMonthResults::questionListsPastOpenVisits() {
    QFETCH(int, pastOpen);
    QFETCH(int, maxLines);
    QFETCH(int, listed);
    QFETCH(QString, rest);
    const QDate today(2027, 1, 20);
    QList<ResultVisit> visits;
    for (int i = 0; i < pastOpen; ++i) {
        ResultVisit v = visitOf(0);
        // Dates wrap over January 1 to 19, all before today, and each start is 08:00 plus i
        // minutes, never 09:30.
        v.date = QDate(2027, 1, 1).addDays(i % 19);
        v.start = 8 * 60 + i;
        visits << v;
    }
    // Dated 2027-01-13 and so in the past, but done and cancelled, these must not be listed.
    for (const ResultVisit &other : {visitOf(1), visitOf(2)})
        visits << other;
    ResultVisit todays = visitOf(0);
    todays.date = today;
    ResultVisit coming = visitOf(0);
    coming.date = today.addDays(3);
    visits << todays << coming;

    const QString question =
        pastNotEnteredQuestion(visits, today, QStringLiteral("印刷"), maxLines);
    // With no past open visit there is no question at all, only an empty string.
    if (pastOpen == 0) {
        QCOMPARE(question, QString());
        return;
    }
    const QStringList lines = question.split(QLatin1Char('\n'));
    // The first line counts every past open visit, not only those listed.
    QCOMPARE(lines.first(),
             QStringLiteral("実績が未入力のままの過去の予定が%1件あります。").arg(pastOpen));
    QCOMPARE(lines.last(), QStringLiteral("このまま印刷しますか？"));
    // Each listed visit carries the customer's name, so these lines are exactly the listed visits.
    const QStringList visitLines = lines.filter(QStringLiteral("山田太郎"));
    QCOMPARE(visitLines.size(), listed);
    QCOMPARE(visitLines.first(), QStringLiteral("2027/01/01(金) 08:00 7 山田太郎"));
    QCOMPARE(lines.filter(QRegularExpression(QStringLiteral("^ほか\\d+件$"))),
             rest.isEmpty() ? QStringList() : QStringList{rest});
    // Every visit that must be left out starts at 09:30 and the listed ones never do, so neither
    // today's date nor that time may appear.
    QVERIFY(!question.contains(QStringLiteral("2027/01/20")));
    QVERIFY(!question.contains(QStringLiteral("09:30")));
}

KEPO_TEST_MAIN(TestMonthResults)
#include "tst_monthresults.moc"
