/*
 * Decides whether a weekly row's rule picks a given day, and renders the rule as office text.
 * Every other week counts whole weeks between the Sundays that begin the start's week and the
 * day's week. Chosen weeks test one bit per week of the month.
 */
#include "WeekRule.h"

#include <QStringList>

namespace kepo {

namespace {

// The Sunday that begins the week of `day`.
QDate sundayOf(const QDate &day) {
    // Qt numbers Monday 1 to Sunday 7, so % 7 steps back 0 days from a Sunday and 3 days from a
    // Wednesday.
    return day.addDays(-(day.dayOfWeek() % 7));
}

} // namespace

int weekOfMonth(const QDate &day) {
    // Day 8 gives 7/7+1 = 2, and days 29 to 31 give 5.
    return (day.day() - 1) / 7 + 1;
}

bool weekRuleMatches(const WeekRule &rule, const QDate &day) {
    if (!day.isValid())
        return false;
    switch (rule.kind) {
    case WeekRule::EveryWeek:
        return true;
    case WeekRule::EveryOtherWeek: {
        if (!rule.start.isValid() || day < rule.start)
            return false;
        // Both ends are Sundays, so the day count divides by 7 exactly. The start's own week
        // counts 0 and visits, while the week after counts 1 and does not.
        const qint64 weeks = sundayOf(rule.start).daysTo(sundayOf(day)) / 7;
        return weeks % 2 == 0;
    }
    case WeekRule::WeeksOfMonth:
        return (rule.weeks & kWeekBit(weekOfMonth(day))) != 0;
    }
    return false;
}

QString weekRuleText(const WeekRule &rule) {
    switch (rule.kind) {
    case WeekRule::EveryWeek:
        break;
    case WeekRule::EveryOtherWeek:
        if (!rule.start.isValid())
            return QStringLiteral("隔週（開始日なし）");
        return QStringLiteral("隔週（%1から）")
            .arg(rule.start.toString(QStringLiteral("yyyy/MM/dd")));
    case WeekRule::WeeksOfMonth: {
        QStringList weeks;
        for (int w = 1; w <= 5; ++w)
            if (rule.weeks & kWeekBit(w))
                weeks.append(QStringLiteral("第%1").arg(w));
        if (weeks.isEmpty())
            return QStringLiteral("週の指定なし");
        return weeks.join(QStringLiteral("・")) + QStringLiteral("週");
    }
    }
    return QStringLiteral("毎週");
}

} // namespace kepo
