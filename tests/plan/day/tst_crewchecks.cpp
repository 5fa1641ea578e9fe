// The crew checks of a day, as a table of people, seats, customers and
// visits with the marks each visit and car must get, worked out by hand
// from the staffing rule: a nurse and two care workers (要支援: a nurse and
// one), care workers alone where the physician confirmed it.
#include "TestPrograms.h"

#include "plan/day/CrewChecks.h"

#include <QTest>

using namespace kepo::crew;

namespace {

// 13 January 2027 falls on a Wednesday, so person 6's weekday-off bit set in people() applies, and
// the "off today" case expects 加藤：休み.
const QDate kWednesday(2027, 1, 13);

// One day to check. marks has one entry per visit, in the same order, and is empty where the visit
// is fine. noDriver is listed in ascending order because marks() sorts the car keys before
// comparing.
struct Case {
    const char *name;
    QList<Seat> seats;
    QHash<int, Needs> needs;
    QList<Visit> visits;
    QList<QStringList> marks; // per visit, the marks' texts in order
    QList<int> noDriver;      // cars marked 運転者なし
};

// The office's people: 1–2 nurses, 3 an associate nurse, 4–7 care workers,
// 8 その他; 2, 4 and 8 drive. 5 is on leave, 6 never works on Wednesdays, 7
// has left the office.
QHash<int, Person> people() {
    // Builds a person with only name, job and driving set; leave, days off and active keep
    // Person's defaults unless changed below.
    auto person = [](const char *name, Job job, bool drives = false) {
        Person p;
        p.name = QString::fromUtf8(name);
        p.job = job;
        p.drives = drives;
        return p;
    };
    // 9 and 10 are further care workers who do not drive; the cases use them to fill out teams.
    QHash<int, Person> p{
        {1, person("青木", Job::Nurse)},          {2, person("伊藤", Job::Nurse, true)},
        {3, person("上田", Job::AssociateNurse)}, {4, person("江藤", Job::CareWorker, true)},
        {5, person("小川", Job::CareWorker)},     {6, person("加藤", Job::CareWorker)},
        {7, person("木村", Job::CareWorker)},     {8, person("工藤", Job::Other, true)},
        {9, person("佐藤", Job::CareWorker)},     {10, person("清水", Job::CareWorker)},
    };
    // Each of these three makes a person unavailable in a different way, and the off-today case
    // expects a different mark for each: 休暇 as entered, 休み and 在籍でない.
    p[5].leave = QStringLiteral("休暇");
    p[6].daysOff = 1 << 3;
    p[7].active = false;
    return p;
}

// A bound of -1 leaves that end of the seat open. For example, seat(1, 1, -1, 720) and seat(2, 1,
// 720) put person 1 on car 1 until noon and on car 2 from noon.
Seat seat(int carid, int stid, int from = -1, int to = -1) {
    return {carid, stid, from, to};
}
// Times are minutes from midnight, and a visit lasts an hour by default. at(1, 1, 11, 30, 45)
// starts at 690 and ends at 735, past the nurse's noon change, so that case expects the visit to
// count no nurse.
Visit at(int carid, int cid, int hour, int minute = 0, int length = 60) {
    return {carid, cid, hour * 60 + minute, length};
}
// careWorkersMay is the physician's confirmation. Without it, care workers alone get 看護職員なし rather
// than the reduced-team mark.
Needs needs(CareLevel level, bool careWorkersMay = false) {
    return {level, careWorkersMay};
}

// Built once on first use and shared by marks_data() and marks(), which refers to a case by its
// position.
const QList<Case> &cases() {
    static const QList<Case> all = {
        {"a nurse and two care workers",
         {seat(1, 2), seat(1, 4), seat(1, 9)},
         {{1, needs(CareLevel::Care3)}},
         {at(1, 1, 10)},
         {{}},
         {}},
        {"an associate nurse is a nurse",
         {seat(1, 3), seat(1, 4), seat(1, 9)},
         {{1, needs(CareLevel::Care1)}},
         {at(1, 1, 10)},
         {{}},
         {}},
        {"three care workers",
         {seat(1, 4), seat(1, 9), seat(1, 10)},
         {{1, needs(CareLevel::Care2)}},
         {at(1, 1, 10)},
         {{"看護職員なし"}},
         {}},
        {"three care workers where the physician confirmed it",
         {seat(1, 4), seat(1, 9), seat(1, 10)},
         {{1, needs(CareLevel::Care2, true)}},
         {at(1, 1, 10)},
         {{"介護職員のみ（減算）"}},
         {}},
        {"two care workers where the physician confirmed it",
         {seat(1, 4), seat(1, 9)},
         {{1, needs(CareLevel::Care2, true)}},
         {at(1, 1, 10)},
         {{"看護職員なし", "人数不足"}},
         {}},
        {"要支援: a nurse and one care worker",
         {seat(1, 2), seat(1, 4)},
         {{1, needs(CareLevel::Support1)}, {2, needs(CareLevel::Care1)}},
         {at(1, 1, 10), at(1, 2, 13)},
         {{}, {"人数不足"}},
         {}},
        {"要支援 with the physician's word: two care workers",
         {seat(1, 4), seat(1, 9)},
         {{1, needs(CareLevel::Support2, true)}},
         {at(1, 1, 10)},
         {{"介護職員のみ（減算）"}},
         {}},
        {"an unknown level needs the full team",
         {seat(1, 2), seat(1, 4)},
         {},
         {at(1, 1, 10)},
         {{"人数不足"}},
         {}},
        {"その他 counts toward no team",
         {seat(1, 2), seat(1, 4), seat(1, 8)},
         {{1, needs(CareLevel::Care5)}},
         {at(1, 1, 10)},
         {{"人数不足"}},
         {}},
        {"the nurse changes car at noon",
         {seat(1, 1, -1, 12 * 60), seat(2, 1, 12 * 60), seat(1, 4), seat(1, 9), seat(2, 10),
          seat(2, 2), seat(2, 8)},
         {{1, needs(CareLevel::Care1)}},
         {at(1, 1, 10), at(1, 1, 11, 30, 45), at(1, 1, 13), at(2, 1, 13)},
         {{}, {"看護職員なし", "人数不足"}, {"看護職員なし", "人数不足"}, {}},
         {}},
        {"off today: leave, a weekday off, not 在籍",
         {seat(1, 2), seat(1, 5), seat(1, 6), seat(1, 7), seat(1, 4), seat(1, 9)},
         {{1, needs(CareLevel::Care1)}},
         {at(1, 1, 10)},
         {{"小川：休暇", "加藤：休み", "木村：在籍でない"}},
         {}},
        {"off today and short of people",
         {seat(1, 2), seat(1, 5), seat(1, 4)},
         {{1, needs(CareLevel::Care1)}},
         {at(1, 1, 10)},
         {{"人数不足", "小川：休暇"}},
         {}},
        {"on two cars at once",
         {seat(1, 2), seat(1, 4), seat(1, 9, -1, 13 * 60), seat(2, 9, 12 * 60), seat(2, 1),
          seat(2, 10), seat(2, 8)},
         {{1, needs(CareLevel::Care1)}},
         {at(1, 1, 9), at(1, 1, 12), at(2, 1, 12, 15, 30), at(2, 1, 14)},
         {{}, {"佐藤：他の車両 12:00～"}, {"佐藤：他の車両 ～13:00"}, {}},
         {}},
        {"no driver, and a driver on leave is none",
         {seat(1, 1), seat(1, 9), seat(1, 10), seat(2, 2), seat(2, 5), seat(2, 4)},
         {{1, needs(CareLevel::Care1)}},
         {at(1, 1, 9), at(2, 1, 9)},
         {{}, {"人数不足", "小川：休暇"}},
         {1}},
        {"nobody on the car",
         {},
         {{1, needs(CareLevel::Care1)}},
         {at(4, 1, 9)},
         {{"看護職員なし", "人数不足"}},
         {4}},
    };
    return all;
}

} // namespace

class TestCrewChecks : public QObject {
    Q_OBJECT
private slots:
    void marks_data();
    void marks();
    void clockAsTyped_data();
    void clockAsTyped();
};

// The rows carry only the case's position, so Case's members need no registered metatype for
// QFETCH; marks() looks the case up again.
void TestCrewChecks::marks_data() {
    QTest::addColumn<int>("index");
    for (qsizetype i = 0; i < cases().size(); ++i)
        QTest::newRow(cases()[i].name) << int(i);
}

void TestCrewChecks::marks() {
    QFETCH(int, index);
    const Case &c = cases()[index];
    // Every case is checked on the same Wednesday with the same people, so only seats, needs and
    // visits differ between cases.
    const DayMarks day = checkDay(kWednesday, c.visits, c.seats, people(), c.needs);
    QCOMPARE(day.visits.size(), c.visits.size());
    // Counts each visit mark as red or amber by its own red(), to compare with the day's totals at
    // the end.
    int red = 0, amber = 0;
    for (qsizetype v = 0; v < c.visits.size(); ++v) {
        QStringList texts;
        for (const Mark &m : day.visits[v]) {
            texts << m.text;
            // Every mark must carry a reason; a failure names the mark's text.
            QVERIFY2(!m.reason.isEmpty(), qPrintable(m.text));
            ++(m.red() ? red : amber);
        }
        QCOMPARE(texts, c.marks[v]);
        // The team counted agrees with the marks: no nurse is marked, and
        // care workers alone are the reduced team.
        QCOMPARE(day.teams[v].nurses == 0,
                 texts.contains(QStringLiteral("看護職員なし")) ||
                     texts.contains(QStringLiteral("介護職員のみ（減算）")));
        if (texts.contains(QStringLiteral("介護職員のみ（減算）")))
            QVERIFY(day.teams[v].careWorkersOnly());
    }
    // QHash keys come in no set order, so they are sorted before comparing with the ascending
    // noDriver list.
    QList<int> cars = day.cars.keys();
    std::sort(cars.begin(), cars.end());
    QCOMPARE(cars, c.noDriver);
    for (const Mark &m : day.cars)
        QCOMPARE(m.text, QStringLiteral("運転者なし"));
    QCOMPARE(day.red, red);
    // Car marks count toward amber only, one per car without a driver, on top of the visit marks
    // counted above.
    QCOMPARE(day.amber, amber + int(c.noDriver.size()));
}

void TestCrewChecks::clockAsTyped_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("minutes"); // -2: refused
    // Accepted forms give minutes from midnight: 930 and 0930 read as 9:30, which is 570, and a
    // lone 9 or 12 reads as a whole hour. Full-width digits and 時/分 are accepted too. 24:00, which
    // is 1440, is the last accepted time, while empty or blank text yields -1 rather than a
    // refusal.
    const struct {
        const char *typed;
        int minutes;
    } rows[] = {
        {"", -1},      {"  ", -1},      {"9:30", 570}, {"09:30", 570},     {"930", 570},
        {"0930", 570}, {"9", 540},      {"12", 720},   {"９：３０", 570},  {"9時30分", 570},
        {"9時", 540},  {"24:00", 1440}, {"0:00", 0},   {"24:01", -2},      {"9:60", -2},
        {"-", -2},     {"9:3", -2},     {"12345", -2}, {"4294967305", -2}, {"9:30\x01", -2},
        {"a", -2},     {"٩:٣٠", -2},
    };
    // Each typed string also serves as the row's name.
    for (const auto &r : rows)
        QTest::newRow(r.typed) << QString::fromUtf8(r.typed) << r.minutes;
    // Kept out of rows because a C string ends at its NUL, which fromUtf8 would drop; here the
    // QString is built with the NUL inside.
    QTest::newRow("NUL") << QString(QChar(u'9')) + QChar(0) << -2;
}

void TestCrewChecks::clockAsTyped() {
    QFETCH(QString, typed);
    QFETCH(int, minutes);
    // value_or(-2) turns a refusal into -2, so accepted and refused inputs compare in one column.
    QCOMPARE(parseClock(typed).value_or(-2), minutes);
}

KEPO_TEST_GUILESS_MAIN(TestCrewChecks)
#include "tst_crewchecks.moc"
