/*
 * Builds sample rows for report tests. visit() fills every field of one VisitRow from a few
 * numbers, deriving the date, weekday, time and car texts from them. visits() spreads many such
 * rows over days and start times, and cars() gives the car list those rows refer to.
 */
#pragma once

#include "reports/ReportRows.h"

#include <QDate>
#include <QList>
#include <QString>

// Generated rows for the printed lists and the day chart: names of the
// lengths the database allows, times spread over a day.
namespace samples {

// dayOfWeek() runs from 1 (Monday) to 7 (Sunday), so minus one indexes the seven-character string.
inline QString weekdayName(QDate d) {
    static const QString names = QStringLiteral("月火水木金土日");
    return QString(names.at(d.dayOfWeek() - 1));
}

inline kepo::VisitRow visit(QDate day, int carid, int ss1, int ss2, int sss, int cid,
                            const QString &name1 = QStringLiteral("山田"),
                            const QString &name2 = QStringLiteral("山田太郎")) {
    kepo::VisitRow v;
    v.sdate = day.toString(QStringLiteral("yyyy/MM/dd"));
    v.wd = v.sdate + QLatin1Char('(') + weekdayName(day) + QLatin1Char(')');
    v.cid = cid;
    v.cname1k = name1;
    v.cname2k = name2;
    v.carid = carid;
    v.carname1 = QStringLiteral("入浴車両%1").arg(carid);
    v.carname2 = QStringLiteral("入浴車両%1号").arg(carid);
    v.nname1 = QStringLiteral("入浴");
    v.nname2 = QStringLiteral("訪問入浴");
    v.ss1 = ss1;
    v.ss2 = ss2;
    v.sss = sss;
    // Zero-padded to two digits, for example ss1 8 and ss2 5 give "08時05分".
    v.tm = QStringLiteral("%1時%2分")
               .arg(ss1, 2, 10, QLatin1Char('0'))
               .arg(ss2, 2, 10, QLatin1Char('0'));
    v.ts = QStringLiteral("%1分").arg(sss, 2, 10, QLatin1Char('0'));
    v.setc1 = QStringLiteral("備考%1").arg(cid % 100);
    v.setc2 = QStringLiteral("備考の長い文%1").arg(cid);
    v.crew = QStringLiteral("青木・伊藤・上田%1").arg(carid);
    return v;
}

// `count` visits from `first` on, `perDay` a day, cars 1 to 11 in turn,
// starts from 8:00 to 20:55 in 5-minute steps.
inline QList<kepo::VisitRow> visits(int count, QDate first = QDate(2016, 2, 1), int perDay = 60) {
    QList<kepo::VisitRow> out;
    out.reserve(count);
    for (int i = 0; i < count; ++i) {
        // k restarts at 0 on each new day, so every day repeats the same pattern of cars, times
        // and lengths.
        const int k = i % perDay;
        // Steps of 65 minutes wrapped at 780: k 1 gives 65, which is 9:05; k 11 gives 715, which
        // is 19:55; k 12 gives 780 % 780 = 0, which is 8:00 again.
        const int minutes = (k * 13 * 5) % (13 * 60);
        out.append(visit(first.addDays(i / perDay), k % 11 + 1, 8 + minutes / 60, minutes % 60,
                         30 + (k % 13) * 5, 1000 + i, QStringLiteral("利用%1").arg(i % 100),
                         QStringLiteral("利用者名%1").arg(i % 1000)));
    }
    return out;
}

inline QList<kepo::CarRow> cars() {
    QList<kepo::CarRow> out;
    // Cars 1 to 10 carry only a first name.
    for (int i = 1; i <= 10; ++i)
        out.append({QStringLiteral("入浴車両%1").arg(i), QString(), i});
    // Key 11 matches the car that visits() reaches through k % 11 + 1.
    out.append({QStringLiteral("未割り当て"), QStringLiteral("未割り当"), 11});
    return out;
}

} // namespace samples
