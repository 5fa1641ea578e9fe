// Results and hand work are never lost by planning: a month made by the
// expansion, a result entered and a day edited on the board, then the month
// expanded again in either scope, keeping or replacing the hand work. The
// result stays with its visit, the confirmation's counts are what the run
// does, and no weekly row gets a second visit on a day.
#include "TestDb.h"
#include "TestPrograms.h"

#include "data/store/CodeNames.h"
#include "plan/day/DayPlan.h"
#include "weekly/Expansion.h"

#include <QSet>
#include <QTest>

using kepo::DayPlan;
using kepo::ExpansionScope;
using kepo::HandWork;
using kepo::Visit;

namespace {

// April 2024: Mondays 1, 8, 15, 22, 29; Wednesdays 3, 10, 17, 24.
constexpr int kYear = 2024;
constexpr int kMonth = 4;
const QDate kResultDay(2024, 4, 8);

enum class Result { None, Done, Cancelled };
enum class Edit { None, MoveTheResult, MoveAnother, AddByHand, Remove, CopyWeekBefore };

QSet<int> numbers(TestDb &db, const QString &sql, const QVariantList &values = {}) {
    QSet<int> out;
    QSqlQuery q = db.exec(sql, values);
    while (q.next())
        out.insert(q.value(0).toInt());
    return out;
}

QSet<int> monthSids(TestDb &db) {
    return numbers(db, QStringLiteral("select sid from t_s where sdate between '2024-04-01' and "
                                      "'2024-04-30'"));
}

// The place of customer `cid`'s visit at `hour` in the day's list.
qsizetype indexOf(const DayPlan &plan, int cid, int hour) {
    for (qsizetype i = 0; i < plan.visits().size(); ++i)
        if (plan.visits().at(i).cid == cid && plan.visits().at(i).ss1 == hour)
            return i;
    return -1;
}

// Registers the day as the board would after `steps`.
bool onTheBoard(const QDate &day, const std::function<void(DayPlan &)> &steps) {
    DayPlan plan;
    if (!plan.load(day))
        return false;
    steps(plan);
    QString error;
    const bool saved = plan.save(&error) == kepo::DaySave::Saved;
    if (!saved)
        qWarning("%s", qPrintable(error));
    return saved;
}

} // namespace

class TestResultsKept : public QObject {
    Q_OBJECT
private slots:
    void expansionKeepsResultsAndHandWork_data();
    void expansionKeepsResultsAndHandWork();
    void visitsOfAnEarlierVersionCountAsTheExpansions();
};

void TestResultsKept::expansionKeepsResultsAndHandWork_data() {
    QTest::addColumn<Result>("result");
    QTest::addColumn<Edit>("edit");
    QTest::addColumn<ExpansionScope>("scope");
    QTest::addColumn<HandWork>("hand");
    const QList<std::pair<Result, const char *>> results = {
        {Result::None, "no result"}, {Result::Done, "実施"}, {Result::Cancelled, "中止"}};
    const QList<std::pair<Edit, const char *>> edits = {
        {Edit::None, "no edit"},
        {Edit::MoveTheResult, "its visit moved"},
        {Edit::MoveAnother, "another visit moved"},
        {Edit::AddByHand, "a visit added"},
        {Edit::Remove, "a visit removed"},
        {Edit::CopyWeekBefore, "the week before copied"}};
    for (const auto &[result, r] : results)
        for (const auto &[edit, e] : edits)
            for (ExpansionScope scope : {ExpansionScope::WholeMonth, ExpansionScope::TickedOnly})
                for (HandWork hand : {HandWork::Keep, HandWork::Replace})
                    QTest::addRow("%s, %s, %s, %s", r, e,
                                  scope == ExpansionScope::WholeMonth ? "whole month"
                                                                      : "ticked only",
                                  hand == HandWork::Keep ? "keeping" : "replacing")
                        << result << edit << scope << hand;
}

void TestResultsKept::expansionKeepsResultsAndHandWork() {
    QFETCH(Result, result);
    QFETCH(Edit, edit);
    QFETCH(ExpansionScope, scope);
    QFETCH(HandWork, hand);
    const bool whole = scope == ExpansionScope::WholeMonth;
    const bool keep = hand == HandWork::Keep;

    // 青木 Mondays and Wednesdays at 9 in car 1; 馬場 Mondays at 13 in car 2;
    // the month made by the expansion: 14 visits.
    TestDb db;
    const int a = db.addCustomer(QStringLiteral("青木"), QStringLiteral("青木様"));
    const int b = db.addCustomer(QStringLiteral("馬場"), QStringLiteral("馬場様"));
    db.exec(QStringLiteral("insert into t_w (cid, carid, nid, ws1, ws2, wss, wno2, wno4) "
                           "values (?, 1, 1, 9, 0, 45, 1, 1)"),
            {a});
    db.exec(QStringLiteral("insert into t_w (cid, carid, nid, ws1, ws2, wss, wno2) "
                           "values (?, 2, 1, 13, 0, 45, 1)"),
            {b});
    QVERIFY(kepo::refillCandidates());
    QVERIFY(kepo::expandMonth(kYear, kMonth, ExpansionScope::WholeMonth, {}, nullptr,
                              HandWork::Replace));
    QCOMPARE(db.scalar(QStringLiteral("select count(*) from t_s where swid is not null and "
                                      "swdate = sdate and shand = 0"))
                 .toInt(),
             14);

    // The result, entered for 青木's visit of the 8th and registered with the day.
    const int resultSid =
        db.scalar(QStringLiteral("select sid from t_s where cid = ? and sdate = ?"),
                  {a, kResultDay.toString(Qt::ISODate)})
            .toInt();
    if (result != Result::None)
        QVERIFY(onTheBoard(kResultDay, [&](DayPlan &plan) {
            const qsizetype i = indexOf(plan, a, 9);
            Visit v = plan.visits().at(i);
            if (result == Result::Done) {
                v.sstate = kepo::Done;
                v.srfrom = 9 * 60;
                v.srto = 9 * 60 + 40;
            } else {
                v.sstate = kepo::Cancelled;
                v.scancel = kepo::kCancelReasonOther;
                v.scnote = QStringLiteral("法事");
            }
            plan.change(i, v, QStringLiteral("実績"));
        }));
    const QString resultAsStored = db.scalar(QStringLiteral(
                                                 "select sstate || '/' || coalesce(CAST(srfrom AS "
                                                 "text), '-') || '/' || coalesce(CAST(scancel AS "
                                                 "text), '-') || '/' || coalesce(scnote, '') "
                                                 "from t_s where sid = ?"),
                                             {resultSid})
                                         .toString();

    // The day's edit on the board.
    int handSid = 0; // a visit of hand work the edit leaves, when it is one
    switch (edit) {
    case Edit::None:
        break;
    case Edit::MoveTheResult:
        QVERIFY(onTheBoard(kResultDay, [&](DayPlan &plan) {
            const qsizetype i = indexOf(plan, a, 9);
            Visit v = plan.visits().at(i);
            v.ss1 = 10;
            plan.change(i, v, QStringLiteral("移動"));
        }));
        handSid = resultSid;
        break;
    case Edit::MoveAnother:
        QVERIFY(onTheBoard(QDate(2024, 4, 10), [&](DayPlan &plan) {
            const qsizetype i = indexOf(plan, a, 9);
            Visit v = plan.visits().at(i);
            v.ss1 = 11;
            v.carid = 3;
            plan.change(i, v, QStringLiteral("移動"));
        }));
        handSid = db.scalar(QStringLiteral("select sid from t_s where sdate = '2024-04-10'"))
                      .toInt();
        break;
    case Edit::AddByHand:
        QVERIFY(onTheBoard(QDate(2024, 4, 10), [&](DayPlan &plan) {
            Visit v;
            v.cid = b;
            v.carid = 3;
            v.nid = 1;
            v.ss1 = 15;
            v.sss = 45;
            plan.add(v);
        }));
        handSid = db.scalar(QStringLiteral("select sid from t_s where cid = ? and sdate = "
                                           "'2024-04-10'"),
                            {b})
                      .toInt();
        break;
    case Edit::Remove:
        QVERIFY(onTheBoard(QDate(2024, 4, 15), [&](DayPlan &plan) {
            plan.remove(indexOf(plan, b, 13));
        }));
        break;
    case Edit::CopyWeekBefore:
        QVERIFY(onTheBoard(QDate(2024, 4, 15), [&](DayPlan &plan) {
            QCOMPARE(plan.copyPreviousWeek(), 2);
        }));
        break;
    }
    // The edit kept the result with its visit.
    QCOMPARE(db.scalar(QStringLiteral("select sstate || '/' || coalesce(CAST(srfrom AS text), "
                                      "'-') || '/' || coalesce(CAST(scancel AS text), '-') || '/' "
                                      "|| coalesce(scnote, '') from t_s where sid = ?"),
                       {resultSid})
                 .toString(),
             resultAsStored);

    // What a plain count says the expansion must do. The scope's visits: the
    // whole month, or 青木's only (馬場 is not ticked).
    const int planned = whole ? 14 : 9;
    int handWork = 0;
    if (edit == Edit::MoveTheResult && result == Result::None)
        handWork = 1;
    if (edit == Edit::MoveAnother)
        handWork = 1;
    if (edit == Edit::AddByHand && whole)
        handWork = 1;
    if (edit == Edit::CopyWeekBefore)
        handWork = whole ? 2 : 1;
    const int results = result == Result::None ? 0 : 1;
    // A kept visit of the expansion's weekly row and day is not made again:
    // the one with the result, and a moved one that is kept.
    const int claimedByKept =
        results + (keep && edit == Edit::MoveTheResult && result == Result::None ? 1 : 0) +
        (keep && edit == Edit::MoveAnother ? 1 : 0);
    const int inScope = db.scalar(whole ? QStringLiteral("select count(*) from t_s")
                                        : QStringLiteral("select count(*) from t_s where cid = ?"),
                                  whole ? QVariantList{} : QVariantList{a})
                            .toInt();

    QVERIFY(kepo::refillCandidates());
    if (!whole)
        db.exec(QStringLiteral("update t_createplan set ccheck = 0 where cid = ?"), {b});
    kepo::ExpansionPreview preview;
    QVERIFY(kepo::previewExpansion(kYear, kMonth, scope, &preview, hand));
    QCOMPARE(preview.keptResults, results);
    QCOMPARE(preview.handWork, handWork);
    QCOMPARE(preview.toCreate, planned - claimedByKept);
    QCOMPARE(preview.toDelete, inScope - results - (keep ? handWork : 0));
    const QString confirmation = preview.confirmation(scope);
    QCOMPARE(confirmation.contains(QStringLiteral("実績のある予定：1件（残します）")), results == 1);
    if (handWork > 0)
        QVERIFY2(confirmation.contains(QStringLiteral("手で追加・変更した予定：%1件（%2）")
                                           .arg(handWork)
                                           .arg(keep ? QStringLiteral("残します")
                                                     : QStringLiteral("消去します"))),
                 qPrintable(confirmation));
    else
        QVERIFY2(!confirmation.contains(QStringLiteral("手で追加・変更した予定")),
                 qPrintable(confirmation));

    const QSet<int> before = monthSids(db);
    const QSet<int> outOfScope =
        whole ? QSet<int>{} : numbers(db, QStringLiteral("select sid from t_s where cid <> ?"), {a});
    QVERIFY(kepo::expandMonth(kYear, kMonth, scope, {}, nullptr, hand));
    QVERIFY2(db.errors.isEmpty(), qPrintable(db.errors.join('\n')));
    const QSet<int> after = monthSids(db);

    // The run did what its confirmation said.
    QCOMPARE(int((before - after).size()), preview.toDelete);
    QCOMPARE(int((after - before).size()), preview.toCreate);
    // No result is lost: the visit keeps its key and its result.
    if (result != Result::None) {
        QVERIFY(after.contains(resultSid));
        QCOMPARE(db.scalar(QStringLiteral("select sstate || '/' || coalesce(CAST(srfrom AS text), "
                                          "'-') || '/' || coalesce(CAST(scancel AS text), '-') "
                                          "|| '/' || coalesce(scnote, '') from t_s where sid = ?"),
                           {resultSid})
                     .toString(),
                 resultAsStored);
    }
    // Hand work stays exactly when it is kept (or out of the scope).
    if (handSid != 0 && result == Result::None)
        QCOMPARE(after.contains(handSid), keep || outOfScope.contains(handSid));
    // The customers out of the scope are as they were.
    QVERIFY((outOfScope - after).isEmpty());
    // One visit per weekly row and day: none made twice, none missing in the scope.
    QCOMPARE(db.joined(QStringLiteral("select swid || '@' || swdate from t_s where swid is not "
                                      "null group by swid, swdate having count(*) > 1")),
             QString());
    QCOMPARE(db.scalar(QStringLiteral("select count(distinct swid || '@' || swdate) from t_s "
                                      "where swid is not null and cid = ?"),
                       {a})
                 .toInt(),
             9);
    QCOMPARE(db.scalar(QStringLiteral("select count(*) from t_s where cid = ? and sdate = ?"),
                       {a, kResultDay.toString(Qt::ISODate)})
                 .toInt(),
             1);
}

// The visits an earlier version made carry no mark. Those that are exactly
// what a weekly row makes that day count as the expansion's own (replaced,
// not kept as hand work, and never doubled); one that differs is hand work.
void TestResultsKept::visitsOfAnEarlierVersionCountAsTheExpansions() {
    TestDb db;
    const int a = db.addCustomer(QStringLiteral("青木"), QStringLiteral("青木様"));
    db.exec(QStringLiteral("insert into t_w (cid, carid, nid, ws1, ws2, wss, wno2) "
                           "values (?, 1, 1, 9, 0, 45, 1)"),
            {a});
    const int wid = db.scalar(QStringLiteral("select wid from t_w")).toInt();
    for (int d : {1, 8, 15, 22, 29})
        db.addVisit(QDate(2024, 4, d), a, 1, 1, 9, 0, 45, QString(""), QString(""));
    const int moved = db.scalar(QStringLiteral("select sid from t_s where sdate = '2024-04-15'"))
                          .toInt();
    db.exec(QStringLiteral("update t_s set ss1 = 10 where sid = ?"), {moved});
    const int done = db.scalar(QStringLiteral("select sid from t_s where sdate = '2024-04-22'"))
                         .toInt();
    db.exec(QStringLiteral("update t_s set sstate = 1 where sid = ?"), {done});
    QCOMPARE(db.scalar(QStringLiteral("select count(*) from t_s where swid is null")).toInt(), 5);

    QVERIFY(kepo::refillCandidates());
    kepo::ExpansionPreview preview;
    QVERIFY(kepo::previewExpansion(kYear, kMonth, ExpansionScope::WholeMonth, &preview));
    QCOMPARE(preview.keptResults, 1);
    QCOMPARE(preview.handWork, 1);
    QCOMPARE(preview.toDelete, 3);
    QCOMPARE(preview.toCreate, 4); // the 15th's visit is made anew beside the moved one
    QVERIFY(kepo::expandMonth(kYear, kMonth));
    QCOMPARE(db.joined(QStringLiteral("select substr(sdate, 9) || ' ' || ss1 || ' ' || "
                                      "coalesce(CAST(swid AS text), '-') from t_s order by sdate, "
                                      "ss1")),
             QStringLiteral("01 9 %1,08 9 %1,15 9 %1,15 10 -,22 9 -,29 9 %1").arg(wid));
}

KEPO_TEST_GUILESS_MAIN(TestResultsKept)
#include "tst_resultskept.moc"
