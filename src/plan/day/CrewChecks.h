#pragma once

#include <QDate>
#include <QHash>
#include <QList>
#include <QString>

#include <optional>

// Who rides each car, checked against each visit of the day before it
// happens: a visit without a nurse, with fewer people than its customer
// needs, or counting on someone who is off that day or on another car at
// the time; a car with visits and nobody who may drive. The checks only
// mark; nothing is refused.
namespace kepo::crew {

// A person's job (職種), as stored (t_staff.stjob).
enum class Job { Nurse = 0, AssociateNurse = 1, CareWorker = 2, Other = 3 };

// The customer's certified level of care (要介護度), as stored (t_c.ccare);
// Unknown while the office has not entered it.
enum class CareLevel { Unknown = 0, Support1, Support2, Care1, Care2, Care3, Care4, Care5 };

// The team a home-visit bath needs. The care insurance staffs a visit of
// 訪問入浴介護 with three people, one of them a nurse (看護職員: 看護師 or
// 准看護師) and the others care workers (介護職員); a visit of
// 介護予防訪問入浴介護 (the customer is 要支援) with two, one nurse and one
// care worker. Where the customer's attending physician has confirmed that
// bathing poses no risk, care workers alone may go, as many (three; two for
// 介護予防), at a reduced fee (95 %, not computed here). This table is the
// one place the program keeps that rule.
struct Team {
    int people = 3;           // nurses and care workers together
    int nurses = 1;           // of them, nurses at least
    int careWorkersAlone = 3; // care workers who may go without a nurse
};
Team teamFor(CareLevel level);
// Who counts as a nurse (看護職員) and who as a care worker (介護職員);
// その他 is neither and counts toward no team.
bool isNurse(Job job);
bool isCareWorker(Job job);

// A person, as the checks need to know them on the day checked.
struct Person {
    QString name;
    Job job = Job::Other;
    bool drives = false;
    bool active = true; // 在籍
    int daysOff = 0;    // bit d set: never works on weekday d (0 Sunday … 6 Saturday)
    QString leave; // the kind of leave (休暇, 研修, その他) that covers the day; empty if none
};

// A person on a car for the day; from and to in minutes since midnight, -1
// for the start or the end of the day (a person who changes car at midday
// has a seat on each car).
struct Seat {
    int carid = 0;
    int stid = 0;
    int from = -1;
    int to = -1;
    friend bool operator==(const Seat &, const Seat &) = default;
};

// A customer's needs.
struct Needs {
    CareLevel level = CareLevel::Unknown;
    bool careWorkersMay = false; // 医師の意見により介護職員のみで可
};

struct Visit {
    int carid = 0;
    int cid = 0;
    int start = 0;  // minutes since midnight
    int length = 0; // minutes
};

// One mark. Red marks are faults; amber ones are allowed but worth seeing.
struct Mark {
    enum Kind { NoNurse, CareWorkersOnly, TooFew, Unavailable, NoDriver };
    Kind kind = NoNurse;
    QString text;   // what the mark shows: "看護職員なし", "田中：休暇" …
    QString reason; // why, as a sentence (tool tip, accessible description)
    bool red() const { return kind != CareWorkersOnly && kind != NoDriver; }
    friend bool operator==(const Mark &, const Mark &) = default;
};

// Who a visit's crew counts: the nurses and care workers seated on its car
// for the whole of it and not off that day.
struct Counted {
    int nurses = 0;
    int careWorkers = 0;
    bool careWorkersOnly() const { return nurses == 0 && careWorkers > 0; }
    friend bool operator==(const Counted &, const Counted &) = default;
};

struct DayMarks {
    QList<QList<Mark>> visits; // per visit, in the day's order
    QList<Counted> teams;      // per visit, in the day's order
    QHash<int, Mark> cars;     // per car with visits and no driver
    int red = 0;               // red marks in all
    int amber = 0;
};

// Why `person` cannot ride on `day` at all, as a mark names it (在籍でない,
// the kind of leave, 休み); empty when they can. `sentence` gets the
// reason as a sentence.
QString offToday(const Person &person, const QDate &day, QString *sentence = nullptr);

// A seat's time as the marks and windows name it: "終日", "09:00～12:00",
// "～12:00", "12:00～".
QString seatSpan(const Seat &seat);

// A seat's start or end as typed in the crew window: "9:30", "09:30",
// "930", "0930", "9" or "9時30分", full-width digits too, from 0:00 to
// 24:00. An empty text is -1 (the start or end of the day); a text that is
// no such time is std::nullopt.
std::optional<int> parseClock(const QString &text);

// The checks of a day. The crew of a visit is the people seated on its car
// for the whole of the visit. A person off that day (not 在籍, on leave, a
// weekday off) is marked and counts toward no team; one seated on another
// car at the same time is marked and still counts. The checks of a day: `people` and `needs` by
// their numbers (a customer not listed has Needs()).
DayMarks checkDay(const QDate &day, const QList<Visit> &visits, const QList<Seat> &seats,
                  const QHash<int, Person> &people, const QHash<int, Needs> &needs);

} // namespace kepo::crew
