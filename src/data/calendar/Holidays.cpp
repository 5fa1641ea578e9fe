#include "Holidays.h"

#include <QMap>

namespace kepo {

namespace {

// The equinox formula in millionths of a day, so that no rounding of
// floating point can move a day: day = int(base + 0.242194 (Y - 1980))
// - int((Y - 1980) / 4).
int equinoxDay(int year, qint64 baseBefore2100, qint64 baseFrom2100) {
    if (year < 1980 || year > kLastHolidayYear)
        return 0;
    const qint64 base = year < 2100 ? baseBefore2100 : baseFrom2100;
    const qint64 span = year - 1980;
    return int((base + 242194 * span) / 1000000 - span / 4);
}

// The `nth` Monday of a month.
QDate nthMonday(int year, int month, int nth) {
    const QDate first(year, month, 1);
    const int toMonday = (Qt::Monday - first.dayOfWeek() + 7) % 7;
    return first.addDays(toMonday + 7 * (nth - 1));
}

using Days = QMap<QDate, QString>;

// The days the law names ("国民の祝日") in `year`, with the one-off days
// that count as such.
Days namedDays(int year) {
    Days d;
    auto add = [&d, year](int month, int day, const char *name) {
        d.insert(QDate(year, month, day), QString::fromUtf8(name));
    };
    auto addDate = [&d](const QDate &date, const char *name) {
        d.insert(date, QString::fromUtf8(name));
    };

    add(1, 1, "元日");
    addDate(nthMonday(year, 1, 2), "成人の日");
    add(2, 11, "建国記念の日");
    if (year >= 2020)
        add(2, 23, "天皇誕生日");
    add(3, vernalEquinoxDay(year), "春分の日");
    if (year <= 2006) {
        add(4, 29, "みどりの日");
    } else {
        add(4, 29, "昭和の日");
        add(5, 4, "みどりの日");
    }
    add(5, 3, "憲法記念日");
    add(5, 5, "こどもの日");

    if (year <= 2002)
        add(7, 20, "海の日");
    else if (year == 2020)
        add(7, 23, "海の日");
    else if (year == 2021)
        add(7, 22, "海の日");
    else
        addDate(nthMonday(year, 7, 3), "海の日");

    if (year == 2020)
        add(8, 10, "山の日");
    else if (year == 2021)
        add(8, 8, "山の日");
    else if (year >= 2016)
        add(8, 11, "山の日");

    if (year <= 2002)
        add(9, 15, "敬老の日");
    else
        addDate(nthMonday(year, 9, 3), "敬老の日");
    add(9, autumnalEquinoxDay(year), "秋分の日");

    if (year <= 2019)
        addDate(nthMonday(year, 10, 2), "体育の日");
    else if (year == 2020)
        add(7, 24, "スポーツの日");
    else if (year == 2021)
        add(7, 23, "スポーツの日");
    else
        addDate(nthMonday(year, 10, 2), "スポーツの日");

    add(11, 3, "文化の日");
    add(11, 23, "勤労感謝の日");
    if (year <= 2018)
        add(12, 23, "天皇誕生日");

    if (year == 2019) {
        add(5, 1, "天皇の即位の日");
        add(10, 22, "即位礼正殿の儀");
    }
    return d;
}

} // namespace

int vernalEquinoxDay(int year) {
    return equinoxDay(year, 20843100, 21851000);
}

int autumnalEquinoxDay(int year) {
    return equinoxDay(year, 23248800, 24248800);
}

QList<Holiday> holidaysOfYear(int year) {
    if (year < kFirstHolidayYear || year > kLastHolidayYear)
        return {};
    const Days named = namedDays(year);
    Days all = named;

    // A named day on a Sunday: until 2006 the Monday after it is a holiday
    // (when it is not a named day itself); since 2007 the first day after it
    // that is not a named day.
    for (auto it = named.cbegin(); it != named.cend(); ++it) {
        if (it.key().dayOfWeek() != Qt::Sunday)
            continue;
        QDate next = it.key().addDays(1);
        if (year >= 2007)
            while (named.contains(next))
                next = next.addDays(1);
        if (!named.contains(next))
            all.insert(next, QStringLiteral("振替休日"));
    }

    // A day between two named days that is no holiday of its own; until
    // 2006 a Sunday stayed a Sunday.
    for (auto it = named.cbegin(); it != named.cend(); ++it) {
        const QDate between = it.key().addDays(1);
        if (!named.contains(between.addDays(1)) || all.contains(between))
            continue;
        if (year <= 2006 && between.dayOfWeek() == Qt::Sunday)
            continue;
        all.insert(between, QStringLiteral("国民の休日"));
    }

    QList<Holiday> result;
    result.reserve(all.size());
    for (auto it = all.cbegin(); it != all.cend(); ++it)
        result.append({it.key(), it.value()});
    return result;
}

QString holidayName(const QDate &day) {
    if (!day.isValid())
        return {};
    for (const Holiday &h : holidaysOfYear(day.year()))
        if (h.date == day)
            return h.name;
    return {};
}

QString weekdayAndHoliday(const QDate &day) {
    if (!day.isValid())
        return {};
    static const QString weekdays = QStringLiteral("月火水木金土日"); // Monday first
    QString text = weekdays.at(day.dayOfWeek() - 1);
    const QString holiday = holidayName(day);
    if (!holiday.isEmpty())
        text += QStringLiteral("・") + holiday;
    return text;
}

} // namespace kepo
