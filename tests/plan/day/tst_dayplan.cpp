// The day's model on its own, with no window: reading a day, its changes as
// steps of the history with a signal each, registering it and copying the
// week before, on a real database.
#include "RefusingTrigger.h"
#include "TestDb.h"
#include "TestPrograms.h"

#include "data/store/CodeNames.h"
#include "plan/day/DayPlan.h"

#include <QSignalSpy>
#include <QTest>
#include <QUndoStack>

using kepo::DayPlan;
using kepo::Visit;

namespace {

QList<int> sidsOf(const QList<Visit> &visits) {
    QList<int> sids;
    for (const Visit &v : visits)
        sids << v.sid;
    return sids;
}

} // namespace

class TestDayPlan : public QObject {
    Q_OBJECT
private slots:
    void changesAreStepsWithSignals();
    void registeringKeepsKeysAndStartsAnew();
    void anotherDeskWinsAndIsDescribed();
    void copiesThePreviousWeekAsOneStep();
    void onlyChangedVisitsAreWritten();
    void crewsAreStepsAndAreRegisteredWithTheDay();
    void resultsStayWithTheirVisitsAndHandWorkIsMarked_data();
    void resultsStayWithTheirVisitsAndHandWorkIsMarked();
    void aResultEnteredElsewhereIsAChangeOfTheDay();
};

namespace {

// A visit of `day` as the month's expansion makes it: from weekly row
// `wid`, for that day, not changed by hand.
void markAsExpanded(TestDb &db, int sid, int wid, const QDate &day) {
    db.exec(QStringLiteral("update t_s set swid = ?, swdate = ?, shand = 0 where sid = ?"),
            {wid, day.toString(Qt::ISODate), sid});
}

// What the store holds of a visit: its plan's time and car, its result and
// its mark, in a line.
QString storedVisit(TestDb &db, int sid) {
    return db
        .scalar(QStringLiteral(
                    "select ss1 || ':' || ss2 || ' car' || carid || ' ' || sstate || '/' || sbath "
                    "|| '/' || steam || '/' || coalesce(CAST(srfrom AS text), '-') || '-' || "
                    "coalesce(CAST(srto AS text), '-') || '/' || coalesce(CAST(scancel AS text), "
                    "'-') || '/' || coalesce(scnote, '') || '/' || coalesce(srnote, '') || "
                    "' mark ' || coalesce(CAST(swid AS text), '-') || '@' || coalesce(swdate, '-') "
                    "|| ' hand ' || coalesce(CAST(shand AS text), '-') from t_s where sid = ?"),
                {sid})
        .toString();
}

} // namespace

// Every change is one step that undo takes back and redo makes again, and
// each step says what it did to the list with its index; the tag of a
// visit put back is its place in the query as read.
void TestDayPlan::changesAreStepsWithSignals() {
    TestDb db;
    const QDate day(2027, 1, 13);
    const int a = db.addCustomer(QStringLiteral("青木"), QStringLiteral("青木様"));
    const int b = db.addCustomer(QStringLiteral("馬場"), QStringLiteral("馬場様"));
    db.addVisit(day, a, 1, 1, 9);
    db.addVisit(day, b, 2, 1, 13);
    DayPlan plan;
    QSignalSpy reset(&plan, &DayPlan::reset);
    QVERIFY(plan.load(day));
    QCOMPARE(reset.count(), 1);
    QCOMPARE(plan.visits().size(), 2);
    QCOMPARE(plan.tag(1), 1);
    QVERIFY(plan.history()->isClean());
    QVERIFY(plan.cars().size() >= 2);
    const QList<Visit> read = plan.visits();

    QSignalSpy changed(&plan, &DayPlan::visitChanged);
    QSignalSpy inserted(&plan, &DayPlan::visitInserted);
    QSignalSpy removed(&plan, &DayPlan::visitRemoved);
    Visit moved = read[0];
    moved.ss1 = 10;
    moved.carid = 3;
    plan.change(0, moved, QStringLiteral("移動"));
    plan.change(0, moved, QStringLiteral("移動")); // the same again: no step
    Visit added;
    added.cid = b;
    added.cname1 = QStringLiteral("馬場");
    added.carid = 1;
    added.ss1 = 15;
    added.sss = 45;
    plan.add(added);
    plan.remove(1);
    QCOMPARE(plan.history()->count(), 3);
    QCOMPARE(changed.count(), 1);
    QCOMPARE(changed.last().at(0).value<qsizetype>(), 0);
    QCOMPARE(inserted.last().at(0).value<qsizetype>(), 2);
    QCOMPARE(removed.last().at(0).value<qsizetype>(), 1);
    const QList<Visit> after{moved, added};
    QCOMPARE(plan.visits(), after);
    QCOMPARE(plan.tag(1), 0);

    plan.history()->undo(); // the removed visit is back in its place with its tag
    QCOMPARE(plan.visits().at(1), read[1]);
    QCOMPARE(plan.tag(1), 1);
    QCOMPARE(inserted.last().at(0).value<qsizetype>(), 1);
    plan.history()->setIndex(0);
    QCOMPARE(plan.visits(), read);
    QVERIFY(plan.history()->isClean());
    plan.history()->setIndex(3);
    QCOMPARE(plan.visits(), after);
    QCOMPARE(plan.changesSinceRead().size(), 3);
}

// Registered, the day is read again: the moved visit keeps its key, the
// added one has one of its own, the removed one is gone, and nothing is
// left to register.
void TestDayPlan::registeringKeepsKeysAndStartsAnew() {
    TestDb db;
    const QDate day(2027, 1, 13);
    const int a = db.addCustomer(QStringLiteral("青木"), QStringLiteral("青木様"));
    const int kept = db.addVisit(day, a, 1, 1, 9);
    const int gone = db.addVisit(day, a, 2, 1, 13);
    DayPlan plan;
    QVERIFY(plan.load(day));
    Visit moved = plan.visits().at(0);
    moved.ss1 = 11;
    plan.change(0, moved, QStringLiteral("移動"));
    plan.remove(1);
    Visit added = moved;
    added.sid = 0;
    added.ss1 = 16;
    plan.add(added);
    QSignalSpy reset(&plan, &DayPlan::reset);
    QString error;
    QCOMPARE(plan.save(&error), kepo::DaySave::Saved);
    QVERIFY2(error.isEmpty(), qPrintable(error));
    QCOMPARE(reset.count(), 1);
    QVERIFY(plan.history()->isClean());
    QCOMPARE(plan.history()->count(), 0);
    QVERIFY(plan.changesSinceRead().isEmpty());
    const QList<int> sids = sidsOf(plan.visits());
    QCOMPARE(sids.size(), 2);
    QCOMPARE(sids[0], kept);
    QVERIFY(sids[1] != 0 && sids[1] != kept && sids[1] != gone);
    QCOMPARE(plan.visits().at(0).ss1, 11);
    QCOMPARE(db.scalar(QStringLiteral("SELECT count(*) FROM t_s WHERE sid = ?"), {gone}).toInt(),
             0);
}

// Another desk registered the day after it was read: nothing is written,
// and the user's own changes are listed to be made again.
void TestDayPlan::anotherDeskWinsAndIsDescribed() {
    TestDb db;
    const QDate day(2027, 1, 13);
    const int a = db.addCustomer(QStringLiteral("青木"), QStringLiteral("青木様"));
    const int sid = db.addVisit(day, a, 1, 1, 9);
    DayPlan plan;
    QVERIFY(plan.load(day));
    Visit moved = plan.visits().at(0);
    moved.ss1 = 14;
    plan.change(0, moved, QStringLiteral("移動"));
    db.exec(QStringLiteral("UPDATE t_s SET ss2 = 30 WHERE sid = ?"), {sid});
    QString error;
    QCOMPARE(plan.save(&error), kepo::DaySave::ChangedElsewhere);
    QCOMPARE(db.scalar(QStringLiteral("SELECT ss1 || ':' || ss2 FROM t_s WHERE sid = ?"), {sid})
                 .toString(),
             QStringLiteral("9:30"));
    QVERIFY(!plan.history()->isClean());
    const QStringList lines = plan.changesSinceRead();
    QCOMPARE(lines.size(), 1);
    QVERIFY2(lines[0].startsWith(QStringLiteral("変更：")), qPrintable(lines[0]));
    QVERIFY2(lines[0].contains(QStringLiteral("14:00")), qPrintable(lines[0]));
}

// The week before's visits come as new visits of the day in one step; a
// week before without visits adds nothing.
void TestDayPlan::copiesThePreviousWeekAsOneStep() {
    TestDb db;
    const QDate day(2027, 1, 13);
    const int a = db.addCustomer(QStringLiteral("青木"), QStringLiteral("青木様"));
    const int done = db.addVisit(day.addDays(-7), a, 1, 1, 9);
    db.addVisit(day.addDays(-7), a, 2, 1, 14);
    db.addVisit(day, a, 3, 1, 10);
    // The week before's visit was made by the expansion and took place: the
    // copy is a plan of this day, without either.
    db.exec(QStringLiteral("insert into t_w (cid, wno4) values (?, 1)"), {a});
    const int wid = db.scalar(QStringLiteral("select max(wid) from t_w")).toInt();
    db.exec(QStringLiteral("update t_s set sstate = 1, srfrom = 540, swid = ?, swdate = sdate, "
                           "shand = 0 where sid = ?"),
            {wid, done});
    DayPlan plan;
    QVERIFY(plan.load(day));
    QCOMPARE(plan.copyPreviousWeek(), 2);
    QCOMPARE(plan.history()->count(), 1);
    QCOMPARE(plan.visits().size(), 3);
    QCOMPARE(sidsOf(plan.visits().mid(1)), (QList<int>{0, 0}));
    QCOMPARE(plan.visits().at(2).ss1, 14);
    QCOMPARE(plan.visits().at(1).ss1, 9);
    QVERIFY(!plan.visits().at(1).hasResult() && !plan.visits().at(1).madeByExpansion());
    QCOMPARE(plan.visits().at(1).srfrom, -1);
    plan.history()->undo();
    QCOMPARE(plan.visits().size(), 1);

    QVERIFY(plan.load(day.addDays(1)));
    QCOMPARE(plan.copyPreviousWeek(), 0);
    QCOMPARE(plan.history()->count(), 0);
}

// Registering writes the visits that changed and leaves the others alone:
// the store refuses any write of one visit, and the day still registers
// while that visit is unchanged.
void TestDayPlan::onlyChangedVisitsAreWritten() {
    TestDb db;
    const QDate day(2027, 1, 13);
    const int a = db.addCustomer(QStringLiteral("青木"), QStringLiteral("青木様"));
    const int moved = db.addVisit(day, a, 1, 1, 9, 0, 45, QStringLiteral("略"), QString(""));
    const int untouched = db.addVisit(day, a, 2, 1, 13, 0, 45, QString(""), QStringLiteral("玄関"));
    // Made by the expansion and with a result: still nothing to write.
    db.exec(QStringLiteral("insert into t_w (cid) values (?)"), {a});
    markAsExpanded(db, untouched, db.scalar(QStringLiteral("select max(wid) from t_w")).toInt(),
                   day);
    db.exec(QStringLiteral("update t_s set sstate = 1, srnote = 'メモ' where sid = ?"), {untouched});
    refuseWrites(db, QStringLiteral("BEFORE UPDATE ON t_s"),
                 QStringLiteral("OLD.sid = %1").arg(untouched),
                 QStringLiteral("the row may not be written"));
    DayPlan plan;
    QVERIFY(plan.load(day));
    QCOMPARE(sidsOf(plan.visits()), (QList<int>{moved, untouched}));
    Visit later = plan.visits().at(0);
    later.ss1 = 10;
    plan.change(0, later, QStringLiteral("移動"));
    QString error;
    QCOMPARE(plan.save(&error), kepo::DaySave::Saved);
    QCOMPARE(db.scalar(QStringLiteral("select ss1 from t_s where sid = ?"), {moved}).toInt(), 10);

    Visit other = plan.visits().at(1);
    other.sss = 60;
    plan.change(1, other, QStringLiteral("予定の変更"));
    QCOMPARE(plan.save(&error), kepo::DaySave::Failed);
    QVERIFY2(error.contains(QStringLiteral("the row may not be written")), qPrintable(error));
}

// Registering keeps every visit's result with its key, whatever else is
// changed on the day; a visit the expansion made is marked as changed by
// hand once its plan (time, car, service, notes) differs from what it made,
// not when only its result is entered; a visit added by hand has no mark to
// set. Each row: the visit (made by the expansion or by hand), what the
// board does to it, and the mark it then has.
void TestDayPlan::resultsStayWithTheirVisitsAndHandWorkIsMarked_data() {
    QTest::addColumn<bool>("expanded");
    QTest::addColumn<QString>("edit");
    QTest::addColumn<QString>("hand"); // the stored shand, "-" for none
    QTest::newRow("expanded, result only") << true << "result" << "0";
    QTest::newRow("expanded, moved in time") << true << "time" << "1";
    QTest::newRow("expanded, moved to another car") << true << "car" << "1";
    QTest::newRow("expanded, note changed") << true << "note" << "1";
    QTest::newRow("expanded, moved and moved back") << true << "there and back" << "0";
    QTest::newRow("expanded, another visit of the day moved") << true << "other" << "0";
    QTest::newRow("by hand, result only") << false << "result" << "-";
    QTest::newRow("by hand, moved in time") << false << "time" << "-";
}

void TestDayPlan::resultsStayWithTheirVisitsAndHandWorkIsMarked() {
    QFETCH(bool, expanded);
    QFETCH(QString, edit);
    QFETCH(QString, hand);
    TestDb db;
    const QDate day(2027, 1, 13);
    const int a = db.addCustomer(QStringLiteral("青木"), QStringLiteral("青木様"));
    db.exec(QStringLiteral("insert into t_w (cid, wno4) values (?, 1)"), {a});
    const int wid = db.scalar(QStringLiteral("select max(wid) from t_w")).toInt();
    const int sid = db.addVisit(day, a, 1, 1, 9);
    const int other = db.addVisit(day, a, 2, 1, 13);
    if (expanded)
        markAsExpanded(db, sid, wid, day);
    markAsExpanded(db, other, wid, day.addDays(-1));
    DayPlan plan;
    QVERIFY(plan.load(day));
    QCOMPARE(sidsOf(plan.visits()), (QList<int>{sid, other}));
    QCOMPARE(plan.visits().at(0).madeByExpansion(), expanded);

    // The result, entered first and registered with the day.
    Visit done = plan.visits().at(0);
    done.sstate = kepo::Done;
    done.sbath = 1;
    done.steam = 1;
    done.srfrom = 9 * 60 + 5;
    done.srto = 9 * 60 + 50;
    done.srnote = QStringLiteral("足浴のみ");
    plan.change(0, done, QStringLiteral("実績"));
    QString error;
    QCOMPARE(plan.save(&error), kepo::DaySave::Saved);
    QCOMPARE(plan.visits().at(0), done); // read back as it was entered
    const QString result = QStringLiteral("1/1/1/545-590/-//足浴のみ");
    const QString mark = expanded ? QStringLiteral("%1@2027-01-13").arg(wid) : QStringLiteral("-@-");

    // Then the board's edit, registered.
    Visit after = plan.visits().at(0);
    QString planned = QStringLiteral("9:0 car1");
    if (edit == "time") {
        after.ss1 = 10;
        planned = QStringLiteral("10:0 car1");
    } else if (edit == "car") {
        after.carid = 3;
        planned = QStringLiteral("9:0 car3");
    } else if (edit == "note") {
        after.setc2 = QStringLiteral("玄関");
    } else if (edit == "there and back") {
        Visit there = after;
        there.ss1 = 11;
        plan.change(0, there, QStringLiteral("移動"));
    } else if (edit == "other") {
        Visit moved = plan.visits().at(1);
        moved.ss1 = 14;
        plan.change(1, moved, QStringLiteral("移動"));
    }
    plan.change(0, after, QStringLiteral("移動"));
    QCOMPARE(plan.save(&error), kepo::DaySave::Saved);
    QVERIFY2(error.isEmpty(), qPrintable(error));
    QCOMPARE(storedVisit(db, sid),
             QStringLiteral("%1 %2 mark %3 hand %4").arg(planned, result, mark, hand));
    QCOMPARE(sidsOf(plan.visits()).first(), sid);
    // The other visit keeps its own mark: changed by hand only when moved.
    QCOMPARE(db.scalar(QStringLiteral("select shand from t_s where sid = ?"), {other}).toInt(),
             edit == "other" ? 1 : 0);
}

// Another desk entered a result for a visit of the day after this desk read
// it: registering the day writes nothing and says so, as for any other
// change of the day.
void TestDayPlan::aResultEnteredElsewhereIsAChangeOfTheDay() {
    TestDb db;
    const QDate day(2027, 1, 13);
    const int a = db.addCustomer(QStringLiteral("青木"), QStringLiteral("青木様"));
    const int sid = db.addVisit(day, a, 1, 1, 9);
    DayPlan plan;
    QVERIFY(plan.load(day));
    Visit moved = plan.visits().at(0);
    moved.ss1 = 14;
    plan.change(0, moved, QStringLiteral("移動"));
    db.exec(QStringLiteral("update t_s set sstate = 2, scancel = 1 where sid = ?"), {sid});
    QString error;
    QCOMPARE(plan.save(&error), kepo::DaySave::ChangedElsewhere);
    QCOMPARE(storedVisit(db, sid), QStringLiteral("9:0 car1 2/0/0/---/1// mark -@- hand -"));
    // Read anew, the result is there, and registering the move keeps it.
    QVERIFY(plan.load(day));
    QCOMPARE(plan.visits().at(0).sstate, int(kepo::Cancelled));
    QCOMPARE(plan.visits().at(0).scancel, 1);
    moved = plan.visits().at(0);
    moved.ss1 = 14;
    plan.change(0, moved, QStringLiteral("移動"));
    QCOMPARE(plan.save(&error), kepo::DaySave::Saved);
    QCOMPARE(storedVisit(db, sid), QStringLiteral("14:0 car1 2/0/0/---/1// mark -@- hand -"));
}

// A car without a registered crew that day has its usual one; a crew's
// change is a step of the history, registered with the day under the same
// check; the week before's crews come with its visits.
void TestDayPlan::crewsAreStepsAndAreRegisteredWithTheDay() {
    using kepo::crew::Seat;
    TestDb db;
    const QDate day(2027, 1, 13);
    const int a = db.addCustomer(QStringLiteral("青木"), QStringLiteral("青木様"));
    db.exec(QStringLiteral("insert into t_staff (stname) values ('一'), ('二'), ('三')"));
    db.exec(QStringLiteral("insert into tm_carcrew (carid, stid) values (1, 1), (1, 2), (2, 1)"));
    db.exec(QStringLiteral("insert into t_crew (crdate, carid, stid, crto) values (?, 2, 3, 720)"),
            {day.toString(Qt::ISODate)});
    db.exec(QStringLiteral("insert into t_crew (crdate, carid, stid) values (?, 3, 2)"),
            {day.addDays(-7).toString(Qt::ISODate)});
    db.addVisit(day, a, 1, 1, 9);
    db.addVisit(day.addDays(-7), a, 3, 1, 10);
    DayPlan plan;
    QVERIFY(plan.load(day));
    QCOMPARE(plan.seatsOf(1), (QList<Seat>{{1, 1}, {1, 2}}));
    QVERIFY(plan.crewIsUsual(1));
    QCOMPARE(plan.seatsOf(2), (QList<Seat>{{2, 3, -1, 720}})); // registered: not the usual one
    QVERIFY(!plan.crewIsUsual(2));

    QSignalSpy changed(&plan, &DayPlan::crewChanged);
    plan.setCrew(2, {{0, 3, -1, 720}, {0, 1, 720, -1}});
    QCOMPARE(changed.count(), 1);
    QCOMPARE(changed.last().at(0).toInt(), 2);
    QCOMPARE(plan.seatsOf(2), (QList<Seat>{{2, 3, -1, 720}, {2, 1, 720, -1}}));
    plan.history()->undo();
    QCOMPARE(plan.seatsOf(2), (QList<Seat>{{2, 3, -1, 720}}));
    plan.history()->redo();
    QCOMPARE(plan.copyPreviousWeek(), 1);
    QCOMPARE(plan.seatsOf(3), (QList<Seat>{{3, 2}}));
    QCOMPARE(plan.history()->count(), 2);

    QString error;
    QCOMPARE(plan.save(&error), kepo::DaySave::Saved);
    QCOMPARE(
        db.joined(QStringLiteral(
                      "select carid || ':' || stid || ':' || coalesce(CAST(crfrom AS text), '') "
                      "|| '-' || coalesce(CAST(crto AS text), '') from t_crew where crdate = ? "
                      "order by carid, crid"),
                  {day.toString(Qt::ISODate)}, QStringLiteral(" ")),
        QStringLiteral("1:1:- 1:2:- 2:3:-720 2:1:720- 3:2:-"));
    QVERIFY(!plan.crewIsUsual(1)); // registered now

    // Another desk changes a crew of the day: this desk's crew change is
    // not written, and is listed.
    plan.setCrew(1, {{0, 1}});
    db.exec(
        QStringLiteral("update t_crew set crto = 600 where crdate = ? and carid = 2 and stid = 3"),
        {day.toString(Qt::ISODate)});
    QCOMPARE(plan.save(&error), kepo::DaySave::ChangedElsewhere);
    QVERIFY2(plan.changesSinceRead().join('\n').contains(QStringLiteral("乗務員の変更：")),
             qPrintable(plan.changesSinceRead().join('\n')));
    QCOMPARE(db.scalar(QStringLiteral("select count(*) from t_crew where crdate = ? and carid = 1"),
                       {day.toString(Qt::ISODate)})
                 .toInt(),
             2);
}

KEPO_TEST_GUILESS_MAIN(TestDayPlan)
#include "tst_dayplan.moc"
