#pragma once

#include <QDate>
#include <QString>

namespace kepo {

// Which weeks a weekly row visits on the weekdays it has ticked.
//  - every week (the default, and what a row without a rule means);
//  - every other week ("隔週"): the week (Sunday to Saturday) holding the
//    start date and every second week after it; no day before the start;
//  - chosen weeks of the month ("第1・第3週"): week n is the n-th such
//    weekday of the month, so the 2nd Tuesday is in "第2週" whatever weekday
//    the month begins on; a 5th week exists in some months only.
struct WeekRule {
    enum Kind { EveryWeek, EveryOtherWeek, WeeksOfMonth };

    Kind kind = EveryWeek;
    QDate start;        // every other week: a day of the first week visited
    unsigned weeks = 0; // weeks of the month: bit n-1 set visits week n (1 to 5)

    bool operator==(const WeekRule &) const = default;
};

constexpr unsigned kWeekBit(int week) {
    return 1u << (week - 1);
}

// Which week of its month `day` is in, 1 to 5: the n-th such weekday.
int weekOfMonth(const QDate &day);

// Whether a weekly row with `rule` visits on `day`, given that the row has
// the day's weekday ticked. A rule that cannot be followed (every other
// week without a start date, chosen weeks with none chosen) visits no day.
bool weekRuleMatches(const WeekRule &rule, const QDate &day);

// The rule as the office writes it: "毎週", "隔週（2027/01/06から）",
// "第1・第3週".
QString weekRuleText(const WeekRule &rule);

} // namespace kepo
