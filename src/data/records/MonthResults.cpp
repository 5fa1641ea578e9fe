/*
 * Reads the visits of a date range with their customer and service kind, then tallies them per
 * customer. It also formats a visit's result mark, its start and end text, and the warning about
 * past visits that have no result entered. readResultVisits fills the ResultVisit list that
 * countResults, pastNotEntered and pastNotEnteredQuestion then work from.
 */
#include "MonthResults.h"

#include "data/calendar/Holidays.h"
#include "data/store/CodeNames.h"
#include "data/text/ClockText.h"

#include <QHash>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

#include <algorithm>

namespace kepo {

namespace {

// A null column becomes `none`: the readers pass -1 to mean nothing was recorded.
int minutesOr(const QVariant &v, int none) {
    return v.isNull() ? none : v.toInt();
}

} // namespace

bool readResultVisits(const QSqlDatabase &db, const QDate &first, const QDate &last,
                      QList<ResultVisit> *visits, QSqlError *error) {
    visits->clear();
    QSqlQuery q(db);
    // Each row is read once, in order, so the driver need not keep earlier rows.
    q.setForwardOnly(true);
    // ss1 and ss2 are combined into one start value as ss1*60+ss2: 9 and 30 give 570. coalesce
    // turns a missing customer or service kind from the LEFT JOINs into 0.
    q.prepare(QStringLiteral(
        "SELECT t_s.sid, t_s.sdate, t_s.cid, t_c.cname2, coalesce(t_c.ccare, 0), "
        "t_s.ss1 * 60 + t_s.ss2, t_s.sss, t_s.sstate, t_s.sbath, t_s.steam, t_s.srfrom, "
        "t_s.srto, t_s.scancel, t_s.scnote, coalesce(tm_n.nkind, 0) "
        "FROM t_s LEFT JOIN t_c ON t_c.cid = t_s.cid LEFT JOIN tm_n ON tm_n.nid = t_s.nid "
        "WHERE t_s.sdate BETWEEN ? AND ? "
        "ORDER BY t_s.sdate, t_s.ss1, t_s.ss2, t_s.sss, t_s.sid"));
    // Both ends are bound as ISO text and are inclusive, because BETWEEN includes them.
    q.addBindValue(first.toString(Qt::ISODate));
    q.addBindValue(last.toString(Qt::ISODate));
    if (!q.exec()) {
        *error = q.lastError();
        return false;
    }
    while (q.next()) {
        ResultVisit v;
        v.sid = q.value(0).toInt();
        v.date = QDate::fromString(q.value(1).toString(), Qt::ISODate);
        v.cid = q.value(2).toInt();
        v.name = q.value(3).toString();
        v.careLevel = q.value(4).toInt();
        v.start = q.value(5).toInt();
        v.minutes = q.value(6).toInt();
        v.state = q.value(7).toInt();
        v.bath = q.value(8).toInt();
        v.team = q.value(9).toInt();
        v.doneFrom = minutesOr(q.value(10), -1);
        v.doneTo = minutesOr(q.value(11), -1);
        v.cancel = minutesOr(q.value(12), -1);
        v.cancelNote = q.value(13).toString();
        v.serviceKind = q.value(14).toInt();
        visits->append(v);
    }
    // A read that failed part-way is no month.
    if (q.lastError().isValid()) {
        *error = q.lastError();
        visits->clear();
        return false;
    }
    return true;
}

QList<CustomerResults> countResults(const QList<ResultVisit> &visits) {
    QList<CustomerResults> customers;
    QHash<int, qsizetype> at;
    for (const ResultVisit &v : visits) {
        // `at` maps each cid to its position in `customers`. A customer's name and care level come
        // from that customer's first visit.
        auto found = at.constFind(v.cid);
        if (found == at.cend()) {
            found = at.insert(v.cid, customers.size());
            customers.append(CustomerResults{});
            customers.last().cid = v.cid;
            customers.last().name = v.name;
            customers.last().careLevel = v.careLevel;
        }
        CustomerResults &c = customers[*found];
        // Every visit counts as planned whatever its state, so planned = done + cancelled +
        // notEntered.
        ++c.planned;
        switch (v.state) {
        case Done:
            ++c.done;
            if (v.serviceKind != kServiceWithoutBath)
                ++(v.bath == 1 ? c.donePartial : c.doneFull);
            if (v.team == 1)
                ++c.careWorkersOnly;
            break;
        case Cancelled:
            ++c.cancelled;
            // A reason outside 0..kCancelReasons-1, including the -1 for none, is counted only in
            // cancelled.
            if (v.cancel >= 0 && v.cancel < kCancelReasons)
                ++c.cancelledFor[size_t(v.cancel)];
            break;
        default:
            ++c.notEntered;
            break;
        }
    }
    // Customers come out ordered by cid, not in the order they first appeared.
    std::sort(customers.begin(), customers.end(),
              [](const CustomerResults &a, const CustomerResults &b) { return a.cid < b.cid; });
    return customers;
}

QString resultMark(const ResultVisit &visit) {
    // A visit done with no bath gives no bath to mark.
    if (visit.state == Done && visit.serviceKind == kServiceWithoutBath)
        return {};
    return resultMark(visit.state, visit.bath);
}

QString resultsTooLong() {
    // The limit fills both %1 places in the message.
    return QStringLiteral("月間実績は%1日分までです。期間を%1日以内にしてください。")
        .arg(kResultsMaxDays);
}

QString resultStartText(const ResultVisit &visit) {
    // A recorded time is used first; otherwise the planned start is used.
    return clockText(visit.doneFrom >= 0 ? visit.doneFrom : visit.start);
}

QString resultEndText(const ResultVisit &visit) {
    // With no recorded end, the end is the planned start plus its minutes: 570 + 60 gives 630.
    return clockText(visit.doneTo >= 0 ? visit.doneTo : visit.start + visit.minutes);
}

QList<ResultVisit> pastNotEntered(const QList<ResultVisit> &visits, const QDate &today) {
    QList<ResultVisit> open;
    for (const ResultVisit &v : visits)
        if (v.state == NotEntered && v.date < today)
            open.append(v);
    return open;
}

QString pastNotEnteredQuestion(const QList<ResultVisit> &visits, const QDate &today,
                               const QString &action, int maxLines) {
    const QList<ResultVisit> open = pastNotEntered(visits, today);
    // An empty result means there is nothing to ask about, and the caller can go on.
    if (open.isEmpty())
        return {};
    QStringList lines;
    lines << QStringLiteral("実績が未入力のままの過去の予定が%1件あります。").arg(open.size())
          << QString();
    for (qsizetype i = 0; i < open.size() && i < maxLines; ++i) {
        const ResultVisit &v = open.at(i);
        lines << QStringLiteral("%1(%2) %3 %4 %5")
                     .arg(v.date.toString(QStringLiteral("yyyy/MM/dd")),
                          weekdayAndHoliday(v.date).left(1), clockText(v.start),
                          QString::number(v.cid), v.name);
    }
    // Example: 7 open visits with maxLines 5 list 5 lines and then a line for the remaining 2.
    if (open.size() > maxLines)
        lines << QStringLiteral("ほか%1件").arg(open.size() - maxLines);
    lines << QString() << QStringLiteral("このまま%1しますか？").arg(action);
    return lines.join(QLatin1Char('\n'));
}

} // namespace kepo
