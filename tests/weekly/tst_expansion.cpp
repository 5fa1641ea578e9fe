// The month expansion without windows: candidates, the visits made from the
// weekly rows, the month's bounds, repeat runs and a failing insert.
#include "RefusingTrigger.h"
#include "TestDb.h"
#include "TestPrograms.h"

#include "data/base/ProgramValues.h"
#include "weekly/Expansion.h"

#include <QtTest>

class TestExpansion : public QObject {
    Q_OBJECT
private slots:
    void init();
    void candidates();
    void monthVisits_data();
    void monthVisits();
    void copiesTheWeeklyRow();
    void visitsAcrossStatementBatches_data();
    void visitsAcrossStatementBatches();
    void missingValuesTakeVisitDefaults();
    void secondRunGivesTheSameVisits();
    void failingInsertLeavesTheMonth();
    void connectionOpenedAnewLeavesTheMonth();

private:
    std::unique_ptr<TestDb> db;
    // A weekly row; `days` lists the ticked weekdays as "1".."7" (1 = Sunday).
    int addWeekly(int cid, const QString &days, int carid = 1, int nid = 1, int hour = 9,
                  int minute = 30, int minutes = 45, const QVariant &note1 = {},
                  const QVariant &note2 = {});
    // Every visit of a date range as "date cid car nid hh:mm sss note1|note2", sorted.
    QStringList visits(const QString &from, const QString &to);
    QStringList visitsWithNumbers(const QString &from, const QString &to);
};

int TestExpansion::addWeekly(int cid, const QString &days, int carid, int nid, int hour, int minute,
                             int minutes, const QVariant &note1, const QVariant &note2) {
    QVariantList flags;
    for (int d = 1; d <= 7; ++d)
        flags << (days.contains(QString::number(d)) ? 1 : 0);
    return db
        ->scalar("insert into t_w (cid,carid,nid,ws1,ws2,wss,wetc1,wetc2,"
                 "wno1,wno2,wno3,wno4,wno5,wno6,wno7) values (?,?,?,?,?,?,?,?,?,?,?,?,?,?,?) "
                 "returning wid",
                 QVariantList{cid, carid, nid, hour, minute, minutes, note1, note2} + flags)
        .toInt();
}

QStringList TestExpansion::visits(const QString &from, const QString &to) {
    QSqlQuery q = db->exec("select sdate, cid, carid, nid, ss1, ss2, sss, setc1, setc2 "
                           "from t_s where sdate between ? and ?",
                           {from, to});
    QStringList out;
    auto note = [&q](int i) {
        return q.isNull(i) ? QStringLiteral("null") : q.value(i).toString();
    };
    while (q.next())
        out << QStringLiteral("%1 %2 %3 %4 %5:%6 %7 %8|%9")
                   .arg(q.value(0).toString(), q.value(1).toString(), q.value(2).toString(),
                        q.value(3).toString(), q.value(4).toString().rightJustified(2, u'0'),
                        q.value(5).toString().rightJustified(2, u'0'), q.value(6).toString(),
                        note(7), note(8));
    out.sort();
    return out;
}

QStringList TestExpansion::visitsWithNumbers(const QString &from, const QString &to) {
    QSqlQuery q = db->exec("select sid || ' ' || sdate || ' ' || cid || ' ' || ss1 from t_s "
                           "where sdate between ? and ? order by sid",
                           {from, to});
    QStringList out;
    while (q.next())
        out << q.value(0).toString();
    return out;
}

void TestExpansion::init() {
    db.reset();
    db = std::make_unique<TestDb>();
    kepo::DefaultServiceMinutes = 45;
}

void TestExpansion::candidates() {
    const int plain = db->addCustomer("甲", "甲山");
    const int flagged = db->addCustomer("乙", "乙川", {}, true);
    const int noDay = db->addCustomer("丙", "丙田");
    const int twoRows = db->addCustomer("丁", "丁野");
    db->addCustomer("戊", "戊谷"); // no weekly row at all
    addWeekly(plain, "2");
    addWeekly(flagged, "1234567");
    addWeekly(noDay, "");
    addWeekly(twoRows, "3");
    addWeekly(twoRows, "5");
    db->exec("insert into t_createplan (cid, cname1, cname2, ccheck) values (99, '古', '古い', 0)");

    QVERIFY(kepo::refillCandidates());
    QSqlQuery q = db->exec("select cid, cname1, cname2, ccheck from t_createplan order by cid");
    QStringList rows;
    while (q.next())
        rows << QString("%1 %2 %3 %4")
                    .arg(q.value(0).toInt())
                    .arg(q.value(1).toString(), q.value(2).toString())
                    .arg(q.value(3).toInt());
    QCOMPARE(rows, QStringList(
                       {QString("%1 甲 甲山 1").arg(plain), QString("%1 丁 丁野 1").arg(twoRows)}));
    QVERIFY(db->errors.isEmpty());
}

void TestExpansion::monthVisits_data() {
    QTest::addColumn<int>("year");
    QTest::addColumn<int>("month");
    QTest::addColumn<QString>("days");
    QTest::addColumn<bool>("flagged");
    QTest::addColumn<bool>("ticked");
    QTest::addColumn<QList<int>>("expected");

    QList<int> all29, all28, all31;
    for (int d = 1; d <= 31; ++d) {
        all31 << d;
        if (d <= 29)
            all29 << d;
        if (d <= 28)
            all28 << d;
    }
    QTest::newRow("leap February runs to the 29th")
        << 2024 << 2 << "1234567" << false << true << all29;
    QTest::newRow("February 2023 runs to the 28th")
        << 2023 << 2 << "1234567" << false << true << all28;
    QTest::newRow("every day of a 31-day month")
        << 2024 << 12 << "1234567" << false << true << all31;
    // 1 December 2024 is a Sunday.
    QTest::newRow("Sunday only, month starting on Sunday")
        << 2024 << 12 << "1" << false << true << QList<int>{1, 8, 15, 22, 29};
    QTest::newRow("Saturday only, month ending on Saturday")
        << 2025 << 5 << "7" << false << true << QList<int>{3, 10, 17, 24, 31};
    QTest::newRow("Monday and Friday, April 2024")
        << 2024 << 4 << "26" << false << true << QList<int>{1, 5, 8, 12, 15, 19, 22, 26, 29};
    QTest::newRow("flagged customer: no candidate, month still cleared")
        << 2024 << 3 << "1234567" << true << true << QList<int>{};
    QTest::newRow("unticked candidate: month still cleared")
        << 2024 << 3 << "1234567" << false << false << QList<int>{};
    QTest::newRow("row without a weekday: no candidate")
        << 2024 << 3 << "" << false << true << QList<int>{};
}

// The month holds exactly the generated visits afterwards; the visits before
// and after it, stored on its neighbouring days, are untouched.
void TestExpansion::monthVisits() {
    QFETCH(int, year);
    QFETCH(int, month);
    QFETCH(QString, days);
    QFETCH(bool, flagged);
    QFETCH(bool, ticked);
    QFETCH(QList<int>, expected);

    const QDate first(year, month, 1);
    const QDate last(year, month, first.daysInMonth());
    const int cid = db->addCustomer("客", "顧客", {}, flagged);
    const int other = db->addCustomer("他", "他の客");
    addWeekly(cid, days, 3, 2, 10, 15, 60);
    // Visits already in the month, of any customer, go when the hand work is
    // replaced; the neighbours stay.
    db->addVisit(first, other);
    db->addVisit(last, other, 11, 1, 17, 0);
    db->addVisit(first.addDays(-1), other, 2);
    db->addVisit(last.addDays(1), other, 4);
    const QStringList neighboursBefore =
        visits(first.addMonths(-2).toString(Qt::ISODate), first.addDays(-1).toString(Qt::ISODate)) +
        visits(last.addDays(1).toString(Qt::ISODate), last.addMonths(2).toString(Qt::ISODate));

    QVERIFY(kepo::refillCandidates());
    if (!ticked)
        db->exec("update t_createplan set ccheck = 0");
    QVERIFY(kepo::expandMonth(year, month, kepo::ExpansionScope::WholeMonth, {}, nullptr,
                              kepo::HandWork::Replace));

    QStringList want;
    for (int d : expected)
        want << QString("%1 %2 3 2 10:15 60 |")
                    .arg(QDate(year, month, d).toString(Qt::ISODate))
                    .arg(cid);
    QCOMPARE(visits(first.toString(Qt::ISODate), last.toString(Qt::ISODate)), want);
    const QStringList neighboursAfter =
        visits(first.addMonths(-2).toString(Qt::ISODate), first.addDays(-1).toString(Qt::ISODate)) +
        visits(last.addDays(1).toString(Qt::ISODate), last.addMonths(2).toString(Qt::ISODate));
    QCOMPARE(neighboursAfter, neighboursBefore);
    QCOMPARE(neighboursAfter.size(), 2);
    QVERIFY2(db->errors.isEmpty(), qPrintable(db->errors.join('\n')));
}

void TestExpansion::copiesTheWeeklyRow() {
    const int a = db->addCustomer("甲", "甲山");
    const int b = db->addCustomer("乙", "乙川");
    // Two rows of one customer on the same weekday give two visits that day.
    addWeekly(a, "3", 11, 3, 8, 5, 90, "O'Ne", "it's \"quoted\"; --");
    addWeekly(a, "3", 1, 1, 14, 55, 30);
    addWeekly(b, "4", 5, 2, 20, 0, 35, "", "");
    QVERIFY(kepo::refillCandidates());
    QVERIFY(kepo::expandMonth(2024, 2));
    // February 2024: Tuesdays 6, 13, 20, 27; Wednesdays 7, 14, 21, 28.
    QStringList want;
    for (int d : {6, 13, 20, 27}) {
        const QString day = QString("2024-02-%1").arg(d, 2, 10, QChar('0'));
        want << QString("%1 %2 11 3 08:05 90 O'Ne|it's \"quoted\"; --").arg(day).arg(a);
        want << QString("%1 %2 1 1 14:55 30 |").arg(day).arg(a);
    }
    for (int d : {7, 14, 21, 28})
        want << QString("2024-02-%1 %2 5 2 20:00 35 |").arg(d, 2, 10, QChar('0')).arg(b);
    want.sort();
    QCOMPARE(visits("2024-02-01", "2024-02-29"), want);
}

void TestExpansion::visitsAcrossStatementBatches_data() {
    QTest::addColumn<int>("everyDay"); // customers with a visit on each of April's 30 days
    QTest::addColumn<int>("mondays");  // customers with a visit on each of its 5 Mondays
    QTest::newRow("95: less than one statement's rows") << 3 << 1;
    QTest::newRow("100: exactly one statement's rows") << 3 << 2;
    QTest::newRow("105: one full statement and the rest") << 3 << 3;
    QTest::newRow("200: two full statements") << 6 << 4;
    QTest::newRow("1: a single visit") << 0 << -1;
}

// The month's visits are written many to a statement: every visit arrives
// once, with its own values, and the keys follow the weekly rows' order
// (customer, then day) whatever the batch boundaries.
void TestExpansion::visitsAcrossStatementBatches() {
    QFETCH(int, everyDay);
    QFETCH(int, mondays);
    QStringList want;
    for (int i = 0; i < everyDay; ++i) {
        const int cid = db->addCustomer("毎", QString("毎日%1").arg(i));
        addWeekly(cid, "1234567", 1 + i % 10, 1, 9 + i % 8, i % 60, 45, QString("記%1").arg(i));
        for (int d = 1; d <= 30; ++d)
            want << QString("%1 2024-04-%2 %3 記%4")
                        .arg(cid)
                        .arg(d, 2, 10, QChar('0'))
                        .arg(1 + i % 10)
                        .arg(i);
    }
    // Without Monday customers: one customer on the first Monday only.
    const int monday[] = {1, 8, 15, 22, 29};
    for (int i = 0; i < std::max(mondays, 1); ++i) {
        const int cid = db->addCustomer("月", QString("月曜%1").arg(i));
        addWeekly(cid, "2", 2, 2, 14, 0, 60, QString("月%1").arg(i));
        if (mondays < 0)
            db->exec("update t_w set wrule = 2, wweeks = 1 where cid = ?", {cid}); // first week
        for (int d : monday) {
            want << QString("%1 2024-04-%2 2 月%3").arg(cid).arg(d, 2, 10, QChar('0')).arg(i);
            if (mondays < 0)
                break;
        }
    }
    QVERIFY(kepo::refillCandidates());
    QVERIFY(kepo::expandMonth(2024, 4));
    QCOMPARE(db->joined("select cid || ' ' || sdate || ' ' || carid || ' ' || setc1 from t_s "
                        "order by sid",
                        {}, "\n"),
             want.join("\n"));
    QVERIFY2(db->errors.isEmpty(), qPrintable(db->errors.join('\n')));
}

// A weekly row written by another tool may lack values; its visits take the
// values a new visit gets (car 11, the unassigned lane) instead of failing.
void TestExpansion::missingValuesTakeVisitDefaults() {
    kepo::DefaultServiceMinutes = 50;
    const int a = db->addCustomer("甲", "甲山");
    const int w = addWeekly(a, "2");
    db->exec("update t_w set carid = null, nid = null, ws1 = null, ws2 = null, wss = null, "
             "wetc1 = null, wetc2 = null where wid = ?",
             {w});
    QVERIFY(kepo::refillCandidates());
    QVERIFY(kepo::expandMonth(2024, 1));
    const QStringList got = visits("2024-01-01", "2024-01-31");
    QCOMPARE(got.size(), 5); // Mondays 1, 8, 15, 22, 29
    QCOMPARE(got.first(), QString("2024-01-01 %1 11 1 08:00 50 |").arg(a));
}

void TestExpansion::secondRunGivesTheSameVisits() {
    const int a = db->addCustomer("甲", "甲山");
    const int b = db->addCustomer("乙", "乙川");
    addWeekly(a, "135");
    addWeekly(b, "246", 2, 2, 11, 0, 60, "メモ", "備考");
    QVERIFY(kepo::refillCandidates());
    QVERIFY(kepo::expandMonth(2025, 6));
    const QStringList firstRun = visits("2025-06-01", "2025-06-30");
    const QStringList firstSids = visitsWithNumbers("2025-06-01", "2025-06-30");
    QVERIFY(kepo::expandMonth(2025, 6));
    QCOMPARE(visits("2025-06-01", "2025-06-30"), firstRun);
    QCOMPARE(firstRun.size(), 13 + 13); // 13 Sun/Tue/Thu and 13 Mon/Wed/Fri in June 2025
    QVERIFY(visitsWithNumbers("2025-06-01", "2025-06-30") != firstSids); // new numbers
}

// A refused insert in the middle of the run: the month keeps its old visits
// (same numbers), the user is told, and the connection is usable afterwards.
void TestExpansion::failingInsertLeavesTheMonth() {
    const int a = db->addCustomer("甲", "甲山");
    addWeekly(a, "1234567");
    db->addVisit(QDate(2024, 2, 3), a, 4, 2, 13, 30, 60, "旧", "前の予定");
    db->addVisit(QDate(2024, 2, 29), a);
    const QString lift = refuseWrites(*db, "BEFORE INSERT ON t_s", "NEW.sdate = '2024-02-15'",
                                      "refused by test trigger");
    const QStringList before = visitsWithNumbers("2024-01-01", "2024-03-31");
    const QStringList beforeFull = visits("2024-02-01", "2024-02-29");

    QVERIFY(kepo::refillCandidates());
    QVERIFY(!kepo::expandMonth(2024, 2));
    QCOMPARE(visitsWithNumbers("2024-01-01", "2024-03-31"), before);
    QCOMPARE(visits("2024-02-01", "2024-02-29"), beforeFull);
    QCOMPARE(db->errors.size(), 1);
    QVERIFY(db->errors.first().contains("refused by test trigger"));
    QVERIFY(db->errors.first().contains("元のまま"));

    db->errors.clear();
    db->exec(lift);
    QVERIFY(kepo::expandMonth(2024, 2)); // the two visits added by hand stay
    QCOMPARE(visits("2024-02-01", "2024-02-29").size(), 29 + 2);
    QVERIFY(db->errors.isEmpty());
}

KEPO_TEST_GUILESS_MAIN(TestExpansion)
// The ticked candidates live in the connection: a run that has to open it
// anew (closed meanwhile, or dropped by the server) would find none and only
// clear the month, so it leaves the month as it was and says why.
void TestExpansion::connectionOpenedAnewLeavesTheMonth() {
    const int a = db->addCustomer("甲", "甲山");
    addWeekly(a, "2");
    const int kept = db->addVisit(QDate(2024, 1, 10), a, 5);
    QVERIFY(kepo::refillCandidates());
    db->dm()->FDConnection1.close();
    QVERIFY(!kepo::expandMonth(2024, 1));
    QCOMPARE(db->errors.size(), 1);
    QVERIFY2(
        db->errors.first().startsWith("データベースにつなぎ直したため、予定作成の対象者の選択が"
                                      "なくなりました。"),
        qPrintable(db->errors.first()));
    QVERIFY(db->errors.first().contains("この月の予定は元のままです。"));
    QCOMPARE(db->joined("select sid from t_s"), QString::number(kept));
}

#include "tst_expansion.moc"
