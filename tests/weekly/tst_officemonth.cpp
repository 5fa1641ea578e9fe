// The month's expansion against the office's real calendar: closed days,
// holidays, customers' pauses, week rules, the confirmation's counts and the
// choice that replaces the ticked customers' visits only.
#include "TestDb.h"
#include "TestPrograms.h"

#include "data/base/ProgramValues.h"
#include "weekly/Expansion.h"

#include <QtTest>

using kepo::ExpansionScope;

// Every slot starts from a fresh TestDb made in init(), so calendar rows, pauses and ticks from
// one data row never reach the next. Each test fills the candidates with refillCandidates() before
// it previews or expands a month.
class TestOfficeMonth : public QObject {
    Q_OBJECT
private slots:
    void init();
    void visitDays_data();
    void visitDays();
    void confirmationSaysWhatHappens();
    void scopes_data();
    void scopes();

private:
    std::unique_ptr<TestDb> db;
    // Inserts a t_w row with fixed values: car 1, nid 1, start 09:00 and 45 minutes. Only the
    // weekdays, wrule, wstart and wweeks vary, and the new wid comes back through the returning
    // clause. The data rows show how the rules behave: rule 0 uses every ticked weekday, rule 1
    // uses every other week counted from wstart, and rule 2 picks weeks of the month from the bits
    // of wweeks.
    int addWeekly(int cid, const QString &days, int rule = 0, const QVariant &start = {},
                  int weeks = 0);
    QList<int> visitDaysOf(int cid, int year, int month);
};

int TestOfficeMonth::addWeekly(int cid, const QString &days, int rule, const QVariant &start,
                               int weeks) {
    // Each digit 1..7 is looked up in the string, so order and repeats do not matter and any other
    // character is ignored. For example, "135" ticks wno1, wno3 and wno5, and an empty string
    // leaves all seven flags at 0.
    QVariantList flags;
    for (int d = 1; d <= 7; ++d)
        flags << (days.contains(QString::number(d)) ? 1 : 0);
    return db
        ->scalar("insert into t_w (cid,carid,nid,ws1,ws2,wss,wrule,wstart,wweeks,"
                 "wno1,wno2,wno3,wno4,wno5,wno6,wno7) values (?,1,1,9,0,45,?,?,?,?,?,?,?,?,?,?) "
                 "returning wid",
                 QVariantList{cid, rule, start, weeks} + flags)
        .toInt();
}

// Returns the day numbers of one customer's visits in the month, sorted by date; a day with two
// visits appears twice. The last day is first.addMonths(1).addDays(-1), so February 2024 ends on
// 2024-02-29. The range test compares ISO date strings.
QList<int> TestOfficeMonth::visitDaysOf(int cid, int year, int month) {
    const QDate first(year, month, 1);
    QSqlQuery q = db->exec(
        "select sdate from t_s where cid = ? and sdate between ? and ? "
        "order by sdate",
        {cid, first.toString(Qt::ISODate), first.addMonths(1).addDays(-1).toString(Qt::ISODate)});
    QList<int> out;
    while (q.next())
        out << QDate::fromString(q.value(0).toString(), Qt::ISODate).day();
    return out;
}

// The old TestDb is destroyed before the new one is built, so two never exist at once.
// DefaultServiceMinutes is a global value, so it is set back to 45 for every test.
void TestOfficeMonth::init() {
    db.reset();
    db = std::make_unique<TestDb>();
    kepo::DefaultServiceMinutes = 45;
}

namespace {
// Returns 1..count without the listed days. For example, daysExcept(19, {}) gives 1..19, the days
// before a pause that starts on the 20th and has no end.
QList<int> daysExcept(int count, const QList<int> &except) {
    QList<int> out;
    for (int d = 1; d <= count; ++d)
        if (!except.contains(d))
            out << d;
    return out;
}
// QDate::dayOfWeek counts Monday as 1 and Sunday as 7, so <= 5 means Monday to Friday. This
// differs from the weekly row's digits, where "23456" means the same five days.
QList<int> monToFri(int year, int month, const QList<int> &except) {
    QList<int> out;
    const QDate first(year, month, 1);
    for (int d = 1; d <= first.daysInMonth(); ++d)
        if (QDate(year, month, d).dayOfWeek() <= 5 && !except.contains(d))
            out << d;
    return out;
}
} // namespace

void TestOfficeMonth::visitDays_data() {
    QTest::addColumn<int>("year");
    QTest::addColumn<int>("month");
    QTest::addColumn<QString>("weekdays"); // "1".."7", 1 = Sunday
    QTest::addColumn<int>("rule");
    QTest::addColumn<QString>("start");
    QTest::addColumn<int>("weeks");
    QTest::addColumn<bool>("holidaysClosed");
    // The setup text is cut at each ';', so a statement must not contain ';' inside a quoted
    // value. The text ":cid" is replaced by the number, so ":cid + 1" becomes a sum that the
    // database works out.
    QTest::addColumn<QString>("setup"); // statements for the calendar; :cid is the customer
    QTest::addColumn<QList<int>>("expected");

    // The range is stored as month-day text that runs from 12-29 to 01-03, across the turn of the
    // year. In January it closes days 1–3, and in December (the 2026 row) it closes days 29–31.
    const QString yearEnd = "insert into t_closedrange (rfrom, rto, rnote) "
                            "values ('12-29', '01-03', '年末年始');";
    // Days 1–3 fall in the year-end range. Day 11 is 成人の日, and it is dropped only because holidays
    // are closed in this row.
    QTest::newRow("January 2027 with holidays and the year end closed")
        << 2027 << 1 << "1234567" << 0 << "" << 0 << true << yearEnd
        << daysExcept(31, {1, 2, 3, 11});
    QTest::newRow("January 2027 with the office open every day")
        << 2027 << 1 << "1234567" << 0 << "" << 0 << false << "" << daysExcept(31, {});
    QTest::newRow("holidays open, year end closed")
        << 2027 << 1 << "1234567" << 0 << "" << 0 << false << yearEnd << daysExcept(31, {1, 2, 3});
    QTest::newRow("December: the range runs into the next year")
        << 2026 << 12 << "1234567" << 0 << "" << 0 << false << yearEnd
        << daysExcept(31, {29, 30, 31});
    // With holidays closed, the weekday holidays of 3, 4 and 5 May 2027 are dropped from Monday to
    // Friday.
    QTest::newRow("Golden Week 2027 on weekdays")
        << 2027 << 5 << "23456" << 0 << "" << 0 << true << "" << monToFri(2027, 5, {3, 4, 5});
    QTest::newRow("one closed date")
        << 2027 << 5 << "23456" << 0 << "" << 0 << false
        << "insert into t_closeddate (ddate, dnote) values ('2027-05-06', '研修');"
        << monToFri(2027, 5, {6});
    QTest::newRow("closed date of another year does nothing")
        << 2027 << 5 << "23456" << 0 << "" << 0 << false
        << "insert into t_closeddate (ddate) values ('2026-05-06');" << monToFri(2027, 5, {});
    // Both ends of the pause count. Its end, the 12th, gets no visit, so the first visit is on the
    // 13th.
    QTest::newRow("pause from December to the 12th")
        << 2027 << 1 << "1234567" << 0 << "" << 0 << false
        << "insert into t_pause (cid, pfrom, pto, pnote) values (:cid, '2026-12-20', "
           "'2027-01-12', '入院');"
        << daysExcept(31, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12});
    // A pause with no pto has no end: from the 20th on nothing is made, which leaves 1..19.
    QTest::newRow("pause without an end from the 20th")
        << 2027 << 1 << "1234567" << 0 << "" << 0 << false
        << "insert into t_pause (cid, pfrom) values (:cid, '2027-01-20');" << daysExcept(19, {});
    QTest::newRow("pause of another customer does nothing")
        << 2027 << 1 << "1234567" << 0 << "" << 0 << false
        << "insert into t_pause (cid, pfrom, pto) values (:cid + 1, '2027-01-01', '2027-01-31');"
        << daysExcept(31, {});
    QTest::newRow("pause that ended before the month")
        << 2027 << 1 << "1234567" << 0 << "" << 0 << false
        << "insert into t_pause (cid, pfrom, pto) values (:cid, '2026-11-01', '2026-12-31');"
        << daysExcept(31, {});
    // Wednesdays of January 2027: 6, 13, 20, 27.
    QTest::newRow("every other week from 6 January")
        << 2027 << 1 << "4" << 1 << "2027-01-06" << 0 << false << "" << QList<int>{6, 20};
    // The start is the Wednesday one week before 6 January. The fortnight counted from it lands on
    // the 13th and 27th instead of the 6th and 20th.
    QTest::newRow("every other week from a day of the previous week")
        << 2027 << 1 << "4" << 1 << "2026-12-30" << 0 << false << "" << QList<int>{13, 27};
    // A start after the month gives no visit in it.
    QTest::newRow("every other week starting after the month")
        << 2027 << 1 << "4" << 1 << "2027-02-03" << 0 << false << "" << QList<int>{};
    // Tuesdays of January 2027: 5, 12, 19, 26.
    QTest::newRow("first and third Tuesday")
        << 2027 << 1 << "3" << 2 << "" << 0b101 << false << "" << QList<int>{5, 19};
    // 0b10000 is bit 4, the fifth weekday of its kind in the month. January 2027's Fridays are 1,
    // 8, 15, 22 and 29, so only the 29th is chosen.
    QTest::newRow("fifth Friday exists in January 2027")
        << 2027 << 1 << "6" << 2 << "" << 0b10000 << false << "" << QList<int>{29};
    // 0b11 picks the first and second Mondays, the 4th and the 11th. The 11th is a closed holiday,
    // so only the 4th is left.
    QTest::newRow("week rule and holiday together: 2nd Monday is 成人の日")
        << 2027 << 1 << "2" << 2 << "" << 0b11 << true << "" << QList<int>{4};
}

// The customer's visits of the month are exactly the expected days.
void TestOfficeMonth::visitDays() {
    QFETCH(int, year);
    QFETCH(int, month);
    QFETCH(QString, weekdays);
    QFETCH(int, rule);
    QFETCH(QString, start);
    QFETCH(int, weeks);
    QFETCH(bool, holidaysClosed);
    QFETCH(QString, setup);
    QFETCH(QList<int>, expected);

    const int cid = db->addCustomer("客", "顧客");
    db->addCustomer("他", "他の客");
    // An empty start becomes a null QVariant, so wstart is stored as null and not as ''.
    addWeekly(cid, weekdays, rule, start.isEmpty() ? QVariant() : QVariant(start), weeks);
    // This sets every t_jcal row. A value of 1 closes the named holidays; rows with 0 leave the
    // office open on them.
    db->exec("update t_jcal set jholiday = ?", {holidaysClosed ? 1 : 0});
    // SkipEmptyParts and the trimmed check both drop pieces that are only whitespace, such as the
    // text after a final ';'.
    for (const QString &statement : setup.split(';', Qt::SkipEmptyParts))
        if (!statement.trimmed().isEmpty())
            db->exec(QString(statement).replace(":cid", QString::number(cid)));

    QVERIFY(kepo::refillCandidates());
    QVERIFY(kepo::expandMonth(year, month));
    QCOMPARE(visitDaysOf(cid, year, month), expected);
    QVERIFY2(db->errors.isEmpty(), qPrintable(db->errors.join('\n')));
}

// Before the run the user reads how many visits come and go, and which days
// and customers are left out and why; the run then does exactly that.
void TestOfficeMonth::confirmationSaysWhatHappens() {
    const int a = db->addCustomer("甲", "甲山一郎");
    const int b = db->addCustomer("乙", "乙川花子");
    addWeekly(a, "1234567");
    addWeekly(b, "2"); // Mondays: 4, 11, 18, 25
    db->exec("update t_jcal set jholiday = 1");
    db->exec("insert into t_closedrange (rfrom, rto, rnote) values ('12-29', '01-03', '年末年始')");
    db->exec("insert into t_pause (cid, pfrom, pto, pnote) values (?, '2027-01-05', '2027-01-20', "
             "'入院')",
             {b});
    db->addVisit(QDate(2027, 1, 8), a);
    db->addVisit(QDate(2027, 1, 9), b);
    db->addVisit(QDate(2027, 2, 1), b); // another month

    // (The visit added by hand on the 9th goes as well: the user chose so; a's
    // on the 8th is what its weekly row makes that day.)
    QVERIFY(kepo::refillCandidates());
    kepo::ExpansionPreview p;
    QVERIFY(kepo::previewExpansion(2027, 1, ExpansionScope::WholeMonth, &p,
                                   kepo::HandWork::Replace));
    // a: 31 days less 1, 2, 3, 11; b: 4 and 25 (11 closed, 18 paused).
    QCOMPARE(p.toCreate, 27 + 2);
    // Only the visits on January 8 and 9 are counted. The visit on February 1 lies outside the
    // month.
    QCOMPARE(p.toDelete, 2);
    QStringList closed;
    for (const auto &d : p.closedDays)
        closed << QString("%1 %2 %3").arg(d.day.toString(Qt::ISODate), d.reason).arg(d.visits);
    QCOMPARE(closed, QStringList({"2027-01-01 元日 1", "2027-01-02 年末年始（12/29～1/3） 1",
                                  "2027-01-03 年末年始（12/29～1/3） 1", "2027-01-11 成人の日 2"}));
    QCOMPARE(p.paused.size(), 1);
    QCOMPARE(p.paused.first().name, QString("乙川花子"));
    // b's paused Mondays are the 11th and 18th. The 11th is already counted as a closed day, so
    // the pause shows only 1 visit.
    QCOMPARE(p.paused.first().visits, 1);

    const QString text = p.confirmation(ExpansionScope::WholeMonth);
    // Each line is only looked for somewhere in the text, so their order is not checked. 1/1（金） is
    // right because 1 January 2027 is a Friday.
    for (const char *line :
         {"作成する予定：29件", "消去する予定：2件（この月のすべての予定）",
          "手で追加・変更した予定：1件（消去します）",
          "休業日のため作成しない日：", "・1/1（金） 元日　1件", "・1/11（月） 成人の日　2件",
          "休止期間のため作成しない顧客：", "・乙川花子 休止期間 2027/01/05～2027/01/20 入院　1件",
          "よろしいですか？"})
        QVERIFY2(text.contains(QString::fromUtf8(line)), qPrintable(text + "\n-- " + line));

    // Unticking a customer: only the ticked one's visits go.
    db->exec("update t_createplan set ccheck = 0 where cid = ?", {b});
    kepo::ExpansionPreview ticked;
    QVERIFY(kepo::previewExpansion(2027, 1, ExpansionScope::TickedOnly, &ticked,
                                   kepo::HandWork::Replace));
    // With b unticked, only a's 27 visits are made and only a's visit on the 8th is erased. b's
    // hand-made visit on the 9th stays.
    QCOMPARE(ticked.toCreate, 27);
    QCOMPARE(ticked.toDelete, 1);
    QVERIFY(
        ticked.confirmation(ExpansionScope::TickedOnly)
            .contains("消去する予定：1件（選択した顧客の予定のみ。ほかの顧客の予定は残ります）"));

    // All customers are ticked again so that the real run matches the first preview p. The count
    // is then checked against p.toCreate, which is 29, and the February visit must survive.
    db->exec("update t_createplan set ccheck = 1");
    QVERIFY(kepo::expandMonth(2027, 1, ExpansionScope::WholeMonth, {}, nullptr,
                              kepo::HandWork::Replace));
    QCOMPARE(db->scalar("select count(*) from t_s where sdate like '2027-01-%'").toInt(),
             p.toCreate);
    QCOMPARE(db->scalar("select count(*) from t_s where sdate = '2027-02-01'").toInt(), 1);
    QVERIFY2(db->errors.isEmpty(), qPrintable(db->errors.join('\n')));
}

void TestOfficeMonth::scopes_data() {
    QTest::addColumn<int>("scope");
    QTest::addColumn<bool>("keepHandWork");
    QTest::addColumn<QList<int>>("tickedDays"); // the ticked customer's visits afterwards
    QTest::addColumn<QList<int>>("othersDays"); // the unticked customer's visits afterwards
    QTest::newRow("whole month")
        << int(ExpansionScope::WholeMonth) << false << QList<int>{5, 12, 19, 26} << QList<int>{};
    QTest::newRow("ticked customers only") << int(ExpansionScope::TickedOnly) << false
                                           << QList<int>{5, 12, 19, 26} << QList<int>{15, 22};
    // The first expansion gives a its Tuesdays. When hand work is kept, a's hand-made Thursday
    // visit on the 14th stays in both scopes. With the whole month, b's expanded visit on the 15th
    // goes and its hand-made one on the 22nd stays.
    QTest::newRow("whole month, keeping hand work") << int(ExpansionScope::WholeMonth) << true
                                                    << QList<int>{5, 12, 14, 19, 26} << QList<int>{22};
    QTest::newRow("ticked customers only, keeping hand work")
        << int(ExpansionScope::TickedOnly) << true << QList<int>{5, 12, 14, 19, 26}
        << QList<int>{15, 22};
}

// "選択した顧客の予定のみ作り直す" keeps the unticked customer's visits,
// a hand-made one included; the ticked customer's old visits are replaced.
// Keeping the hand work keeps the visits added by hand in either scope; the
// unticked customer's visit the expansion made goes with the whole month.
void TestOfficeMonth::scopes() {
    QFETCH(int, scope);
    QFETCH(bool, keepHandWork);
    QFETCH(QList<int>, tickedDays);
    QFETCH(QList<int>, othersDays);
    const int a = db->addCustomer("甲", "甲山");
    const int b = db->addCustomer("乙", "乙川");
    addWeekly(a, "3"); // Tuesdays 5, 12, 19, 26
    addWeekly(b, "6"); // Fridays
    QVERIFY(kepo::refillCandidates());
    // This first run gives b a visit that the expansion made, which the delete below cuts down to
    // the 15th alone.
    QVERIFY(kepo::expandMonth(2027, 1));
    // b keeps one expanded visit (15th) and gets a hand-made one (22nd); a has
    // an old visit on a Thursday.
    db->exec("delete from t_s where cid = ? and sdate <> '2027-01-15'", {b});
    db->addVisit(QDate(2027, 1, 22), b, 3, 2, 14, 0, 60, "手", "手で追加");
    db->addVisit(QDate(2027, 1, 14), a);

    // Unticking b makes it the "other" customer in both scopes.
    db->exec("update t_createplan set ccheck = 0 where cid = ?", {b});
    // The data column holds the scope as an int, so it is cast back to the enum here.
    QVERIFY(kepo::expandMonth(2027, 1, ExpansionScope(scope), {}, nullptr,
                              keepHandWork ? kepo::HandWork::Keep : kepo::HandWork::Replace));
    QCOMPARE(visitDaysOf(a, 2027, 1), tickedDays);
    QCOMPARE(visitDaysOf(b, 2027, 1), othersDays);
    // This check runs only where the 22nd should stay. setc2 joined with sss must still read
    // 手で追加60, the hand-made visit's own note and its 60 minutes.
    if (othersDays.contains(22))
        QCOMPARE(
            db->scalar("select setc2 || sss from t_s where cid = ? and sdate = '2027-01-22'", {b})
                .toString(),
            QString("手で追加60"));
}

KEPO_TEST_GUILESS_MAIN(TestOfficeMonth)
#include "tst_officemonth.moc"
