#include "Expansion.h"

#include "data/base/DataHooks.h"
#include "data/base/ProgramValues.h"
#include "data/calendar/CalendarStore.h"
#include "data/records/TDM.h"
#include "data/server/ServerStore.h"
#include "data/store/ChangeCheck.h"
#include "data/store/StoreErrors.h"
#include "data/store/StoreIdentity.h"
#include "data/store/WriteTransaction.h"

#include <QDate>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocale>
#include <QSqlError>
#include <QSqlQuery>

#include <array>

namespace kepo {

namespace {

const QString kMonthUnchanged =
    QStringLiteral("月間予定の展開を中止しました。この月の予定は元のままです。");

// What a visit takes when its weekly row lacks a value (a row written by
// another tool): the values the visit table itself gives a new visit.
constexpr int kUnassignedCar = 11;
constexpr int kFirstService = 1;
constexpr int kStartHour = 8;
constexpr int kStartMinute = 0;
constexpr int kDuration = 45;

QVariant orDefault(const QVariant &v, int fallback) {
    return v.isNull() ? QVariant(fallback) : v;
}
// An empty note goes in as empty text (a null QString would bind as NULL).
QVariant textOrEmpty(const QVariant &v) {
    return v.isNull() ? QVariant(QStringLiteral("")) : v;
}

struct WeeklyRow {
    std::array<bool, 8> days{}; // index 1 ... 7 = Sunday ... Saturday
    WeekRule rule;
    int wid = 0;
    int cid = 0;
    QString name;
    QVariantList values; // cid, carid, nid, ss1, ss2, sss, setc1, setc2
};

// Every weekly row of every ticked candidate whose customer is not flagged.
bool readWeeklyRows(QList<WeeklyRow> *rows) {
    Dataset *q = DM->FD_WeekToPlanCheck;
    q->close();
    q->setSql(
        QStringLiteral("select t_w.wid,t_w.cid,t_w.carid,t_w.wno1,t_w.wno2,t_w.wno3,t_w.wno4,t_w.wno5,"
                       "t_w.wno6,t_w.wno7,t_w.nid,t_w.ws1,t_w.ws2,t_w.wss,t_w.wetc1,t_w.wetc2,"
                       "t_w.wrule,t_w.wstart,t_w.wweeks,t_c.cname2 "
                       "from (t_w inner join t_c on t_w.cid=t_c.cid) "
                       "inner join t_createplan on t_w.cid=t_createplan.cid "
                       "where t_c.cflag=0 and t_createplan.ccheck=1"),
        QStringLiteral("t_w.cid, t_w.wid"));
    if (!q->open())
        return false;
    const int duration = DefaultServiceMinutes > 0 ? DefaultServiceMinutes : kDuration;
    for (q->first(); !q->eof(); q->next()) {
        WeeklyRow r;
        for (int d = 1; d <= 7; ++d)
            r.days[d] = q->asBool(QStringLiteral("wno%1").arg(d));
        r.rule = weekRuleOf(q->value(QStringLiteral("wrule")), q->value(QStringLiteral("wstart")),
                            q->value(QStringLiteral("wweeks")));
        r.wid = q->value(QStringLiteral("wid")).toInt();
        r.cid = q->value(QStringLiteral("cid")).toInt();
        r.name = q->value(QStringLiteral("cname2")).toString();
        r.values = {q->value(QStringLiteral("cid")),
                    orDefault(q->value(QStringLiteral("carid")), kUnassignedCar),
                    orDefault(q->value(QStringLiteral("nid")), kFirstService),
                    orDefault(q->value(QStringLiteral("ws1")), kStartHour),
                    orDefault(q->value(QStringLiteral("ws2")), kStartMinute),
                    orDefault(q->value(QStringLiteral("wss")), duration),
                    textOrEmpty(q->value(QStringLiteral("wetc1"))),
                    textOrEmpty(q->value(QStringLiteral("wetc2")))};
        rows->append(std::move(r));
    }
    q->close();
    return true;
}

} // namespace

int weekdayNumber(int isoDayOfWeek) {
    return isoDayOfWeek % 7 + 1;
}

bool refillCandidates() {
    BusyScope busy;
    DM->FD_createplan->close();
    if (!DM->FDConnection1.ensureOpen())
        return false;
    QSqlDatabase db = DM->FDConnection1.database();
    QSqlError begun;
    if (!beginWrite(db, &begun)) {
        reportError(describeStoreError(begun));
        return false;
    }
    Dataset *q = DM->FD_WeekToPlanCheck;
    q->close();
    q->setSql(QStringLiteral("delete from t_createplan"));
    bool ok = q->execSql();
    if (ok) {
        // The condition on t_w makes only customers with a ticked weekday candidates.
        q->setSql(QStringLiteral(
            "insert into t_createplan (cid, cname1, cname2) "
            "select t_c.cid, t_c.cname1, t_c.cname2 from t_c inner join t_w on t_c.cid = t_w.cid "
            "where t_c.cflag = 0 and (t_w.wno1 = 1 or t_w.wno2 = 1 or t_w.wno3 = 1 "
            "or t_w.wno4 = 1 or t_w.wno5 = 1 or t_w.wno6 = 1 or t_w.wno7 = 1) "
            "group by t_c.cid, t_c.cname1, t_c.cname2 order by t_c.cid"));
        ok = q->execSql();
    }
    if (ok && !db.commit()) {
        reportError(describeStoreError(db.lastError()));
        ok = false;
    }
    if (!ok)
        db.rollback();
    return ok;
}

namespace {

// The month's visits and what was left out, worked out from what was read.
struct MonthPlan {
    struct Visit {
        int day;              // index into `dates`
        const WeeklyRow *row; // values to copy
        bool kept = false;    // a visit of this row and day stays: none is made
    };
    QStringList dates; // 'yyyy-mm-dd' of each day of the month
    QList<Visit> visits;
    QList<int> toDelete; // the sids of the visits the run deletes
    ExpansionPreview preview;
};

// A visit of the month that the scope replaces, as stored.
struct StoredVisit {
    int sid = 0;
    int cid = 0;
    QString sdate;
    bool result = false; // 実施 or 中止
    int swid = 0;        // the mark; 0 for none
    QString swdate;
    bool hand = false;
    QStringList values; // carid, nid, ss1, ss2, sss, setc1, setc2 as texts
};

QString pauseText(const CustomerPause &p) {
    const QString from = p.from.toString(QStringLiteral("yyyy/MM/dd"));
    const QString to = p.to.isValid() ? p.to.toString(QStringLiteral("yyyy/MM/dd")) : QString();
    QString text = from + QStringLiteral("～") + to;
    if (!p.note.isEmpty())
        text += QLatin1Char(' ') + p.note;
    return text;
}

void planMonth(const QDate &first, const QList<WeeklyRow> &rows, const OfficeCalendar &calendar,
               const QHash<int, QList<CustomerPause>> &pauses, MonthPlan *plan) {
    const int n = first.daysInMonth();
    QList<QDate> days;
    QList<int> weekdays;
    QStringList reasons;
    QList<int> closedCount(n, 0);
    for (int i = 0; i < n; ++i) {
        const QDate d = first.addDays(i);
        days << d;
        weekdays << weekdayNumber(d.dayOfWeek());
        reasons << calendar.closedReason(d);
        plan->dates << d.toString(Qt::ISODate);
    }
    QHash<QString, int> pausedAt; // "cid\npause" -> index in preview.paused
    for (const WeeklyRow &r : rows) {
        const auto found = pauses.constFind(r.cid);
        const QList<CustomerPause> *own = found == pauses.constEnd() ? nullptr : &found.value();
        for (int i = 0; i < n; ++i) {
            if (!r.days[weekdays[i]] || !weekRuleMatches(r.rule, days[i]))
                continue;
            if (!reasons[i].isEmpty()) {
                ++closedCount[i];
                continue;
            }
            if (own) {
                if (const CustomerPause *p = pauseOn(*own, days[i])) {
                    const QString text = pauseText(*p);
                    const QString key = QString::number(r.cid) + QLatin1Char('\n') + text;
                    auto it = pausedAt.find(key);
                    if (it == pausedAt.end()) {
                        it = pausedAt.insert(key, int(plan->preview.paused.size()));
                        plan->preview.paused.append({r.cid, r.name, text, 0});
                    }
                    ++plan->preview.paused[*it].visits;
                    continue;
                }
            }
            plan->visits.append({i, &r});
        }
    }
    for (int i = 0; i < n; ++i)
        if (closedCount[i] > 0)
            plan->preview.closedDays.append({days[i], reasons[i], closedCount[i]});
    plan->preview.toCreate = int(plan->visits.size());
}

const char *deleteWhere(ExpansionScope scope) {
    return scope == ExpansionScope::WholeMonth ? "sdate between ? and ?"
                                               : "sdate between ? and ? and cid in "
                                                 "(select cid from t_createplan where ccheck = 1)";
}

// The plan values a weekly row gives its visits, as texts (an empty note as
// empty text), to compare with a stored visit's.
QStringList planTexts(const QVariantList &values) {
    QStringList out;
    for (qsizetype i = 1; i < values.size(); ++i)
        out << values.at(i).toString();
    return out;
}

// The visits of the month the scope replaces, by key.
bool readMonthVisits(QSqlDatabase db, const QDate &first, ExpansionScope scope,
                     QList<StoredVisit> *out, QSqlError *error) {
    const QDate last = first.addDays(first.daysInMonth() - 1);
    QSqlQuery q(db);
    q.setForwardOnly(true);
    q.prepare(QStringLiteral("select sid, cid, sdate, sstate, swid, swdate, shand, carid, nid, "
                             "ss1, ss2, sss, coalesce(setc1, ''), coalesce(setc2, '') "
                             "from t_s where %1 order by sid")
                  .arg(QLatin1String(deleteWhere(scope))));
    q.addBindValue(first.toString(Qt::ISODate));
    q.addBindValue(last.toString(Qt::ISODate));
    if (!q.exec()) {
        *error = q.lastError();
        return false;
    }
    while (q.next()) {
        StoredVisit v;
        v.sid = q.value(0).toInt();
        v.cid = q.value(1).toInt();
        v.sdate = q.value(2).toString();
        v.result = q.value(3).toInt() != 0;
        v.swid = q.value(4).isNull() ? 0 : q.value(4).toInt();
        v.swdate = q.value(5).toString();
        v.hand = q.value(6).toInt() == 1;
        for (int i = 7; i <= 13; ++i)
            v.values << q.value(i).toString();
        out->append(std::move(v));
    }
    if (q.lastError().isValid()) {
        *error = q.lastError();
        return false;
    }
    return true;
}

// Which stored visits stay and which planned visits are not made. A stored
// visit belongs to the planned visit of its mark (weekly row and date); one
// without a mark to a planned visit of its customer and date that it equals
// in every value (made by an earlier version, or by hand exactly as the
// pattern would). A visit with a result stays; one added or changed by hand
// stays when `hand` keeps it; the rest go. A planned visit whose stored
// visit stays is not made again.
void settleStoredVisits(const QList<StoredVisit> &stored, HandWork hand, MonthPlan *plan) {
    QHash<QString, qsizetype> byMark;         // "wid date" -> planned visit
    QHash<QString, QList<qsizetype>> byDay;   // "cid date" -> planned visits
    for (qsizetype i = 0; i < plan->visits.size(); ++i) {
        const MonthPlan::Visit &p = plan->visits.at(i);
        const QString &date = plan->dates.at(p.day);
        byMark.insert(QString::number(p.row->wid) + QLatin1Char(' ') + date, i);
        byDay[QString::number(p.row->cid) + QLatin1Char(' ') + date].append(i);
    }
    QList<bool> claimed(plan->visits.size(), false);
    QList<qsizetype> belongsTo(stored.size(), -1);
    // The marked visits first: theirs is the exact claim.
    for (qsizetype i = 0; i < stored.size(); ++i) {
        const StoredVisit &v = stored.at(i);
        if (v.swid == 0)
            continue;
        const auto p = byMark.constFind(QString::number(v.swid) + QLatin1Char(' ') + v.swdate);
        if (p != byMark.cend() && !claimed[*p]) {
            claimed[*p] = true;
            belongsTo[i] = *p;
        }
    }
    for (qsizetype i = 0; i < stored.size(); ++i) {
        const StoredVisit &v = stored.at(i);
        if (v.swid != 0)
            continue;
        for (qsizetype p :
             byDay.value(QString::number(v.cid) + QLatin1Char(' ') + v.sdate)) {
            if (!claimed[p] && planTexts(plan->visits.at(p).row->values) == v.values) {
                claimed[p] = true;
                belongsTo[i] = p;
                break;
            }
        }
    }
    ExpansionPreview &preview = plan->preview;
    preview.hand = hand;
    for (qsizetype i = 0; i < stored.size(); ++i) {
        const StoredVisit &v = stored.at(i);
        bool stays = false;
        if (v.result) {
            ++preview.keptResults;
            stays = true;
        } else if ((v.swid == 0 && belongsTo[i] < 0) || (v.swid != 0 && v.hand)) {
            ++preview.handWork;
            stays = hand == HandWork::Keep;
        }
        if (!stays) {
            plan->toDelete.append(v.sid);
            continue;
        }
        if (belongsTo[i] >= 0)
            plan->visits[belongsTo[i]].kept = true;
    }
    preview.toDelete = int(plan->toDelete.size());
    preview.toCreate = 0;
    for (const MonthPlan::Visit &p : std::as_const(plan->visits))
        if (!p.kept)
            ++preview.toCreate;
}

// Reads everything the month's expansion needs and works it out; counts the
// visits the run will delete. Reports a failure itself.
bool readAndPlan(QSqlDatabase db, const QDate &first, ExpansionScope scope, HandWork hand,
                 QList<WeeklyRow> *rows, MonthPlan *plan, QSqlError *error) {
    const QDate last = first.addDays(first.daysInMonth() - 1);
    OfficeCalendar calendar;
    QHash<int, QList<CustomerPause>> pauses;
    if (!readWeeklyRows(rows))
        return false;
    if (!readOfficeCalendar(db, &calendar, error) || !readPauses(db, first, last, &pauses, error))
        return false;
    planMonth(first, *rows, calendar, pauses, plan);
    QList<StoredVisit> stored;
    if (!readMonthVisits(db, first, scope, &stored, error))
        return false;
    settleStoredVisits(stored, hand, plan);
    return true;
}

// On the file, the month's visits go in as statements of up to
// kVisitsPerInsert rows each, in the plan's order (so keys follow it); two
// prepared statements serve the whole month: a full batch and the rest. Each
// visit carries its mark: the weekly row, the date, not changed by hand.
constexpr int kVisitsPerInsert = 100; // 1100 bound values, far below either store's limit

QString insertVisitsSql(qsizetype rows) {
    QString sql = QStringLiteral("insert into t_s (sdate,cid,carid,nid,ss1,ss2,sss,setc1,setc2,"
                                 "swid,swdate,shand) values ");
    for (qsizetype i = 0; i < rows; ++i)
        sql += i == 0 ? QStringLiteral("(?,?,?,?,?,?,?,?,?,?,?,0)")
                      : QStringLiteral(",(?,?,?,?,?,?,?,?,?,?,?,0)");
    return sql;
}

// The planned visits the run makes, in the plan's order.
QList<MonthPlan::Visit> visitsToMake(const MonthPlan &plan) {
    QList<MonthPlan::Visit> out;
    out.reserve(plan.visits.size());
    for (const MonthPlan::Visit &v : plan.visits)
        if (!v.kept)
            out.append(v);
    return out;
}

// Deletes the visits the run replaces, their keys bound as one JSON array.
bool deleteVisits(QSqlDatabase &db, const QList<int> &sids, QSqlError *error) {
    if (sids.isEmpty())
        return true;
    QJsonArray keys;
    for (int sid : sids)
        keys.append(sid);
    QSqlQuery del(db);
    if (!del.prepare(QStringLiteral("delete from t_s where sid in (%1)")
                         .arg(numbersOfJsonArray(db, QStringLiteral("?"))))) {
        *error = del.lastError();
        return false;
    }
    del.addBindValue(QString::fromUtf8(QJsonDocument(keys).toJson(QJsonDocument::Compact)));
    if (!del.exec()) {
        *error = del.lastError();
        return false;
    }
    return true;
}

// On a server, where every statement is a round trip, the month's visits go
// in as one JSON array bound as one value (json_populate_recordset gives
// each value its column's type), in the plan's order.
bool insertVisitsAsJson(QSqlDatabase &db, const MonthPlan &plan,
                        const QList<MonthPlan::Visit> &visits, QSqlError *error) {
    static const QStringList columns = {"sdate", "cid",   "carid", "nid",  "ss1",    "ss2",
                                        "sss",   "setc1", "setc2", "swid", "swdate", "shand"};
    QJsonArray rows;
    for (const MonthPlan::Visit &v : visits) {
        QJsonObject row;
        row.insert(columns[0], plan.dates.at(v.day));
        for (qsizetype i = 0; i < v.row->values.size(); ++i) {
            const QVariant &value = v.row->values.at(i);
            row.insert(columns[i + 1], value.isNull() ? QJsonValue(QJsonValue::Null)
                                                      : QJsonValue::fromVariant(value));
        }
        row.insert(QStringLiteral("swid"), v.row->wid);
        row.insert(QStringLiteral("swdate"), plan.dates.at(v.day));
        row.insert(QStringLiteral("shand"), 0);
        rows.append(row);
    }
    QSqlQuery ins(db);
    if (!ins.prepare(
            QStringLiteral("insert into t_s (%1) select %2 from %3 with ordinality as v "
                           "order by v.ordinality")
                .arg(columns.join(u','), QStringLiteral("v.") + columns.join(u",v."),
                     rowsOfJsonArray(db, QStringLiteral("t_s"), columns, QStringLiteral("?"))))) {
        *error = ins.lastError();
        return false;
    }
    ins.addBindValue(QString::fromUtf8(QJsonDocument(rows).toJson(QJsonDocument::Compact)));
    if (!ins.exec()) {
        *error = ins.lastError();
        return false;
    }
    return true;
}

bool insertVisits(QSqlDatabase &db, const MonthPlan &plan, QSqlError *error) {
    const QList<MonthPlan::Visit> visits = visitsToMake(plan);
    if (isServer(db))
        return visits.isEmpty() || insertVisitsAsJson(db, plan, visits, error);
    QSqlQuery full(db);
    QSqlQuery rest(db);
    if (visits.size() >= kVisitsPerInsert && !full.prepare(insertVisitsSql(kVisitsPerInsert))) {
        *error = full.lastError();
        return false;
    }
    const qsizetype restRows = visits.size() % kVisitsPerInsert;
    if (restRows > 0 && !rest.prepare(insertVisitsSql(restRows))) {
        *error = rest.lastError();
        return false;
    }
    for (qsizetype first = 0; first < visits.size(); first += kVisitsPerInsert) {
        QSqlQuery &ins = visits.size() - first >= kVisitsPerInsert ? full : rest;
        const qsizetype end = std::min(visits.size(), first + kVisitsPerInsert);
        int at = 0;
        for (qsizetype i = first; i < end; ++i) {
            const MonthPlan::Visit &v = visits.at(i);
            ins.bindValue(at++, plan.dates.at(v.day));
            for (const QVariant &value : v.row->values)
                ins.bindValue(at++, value);
            ins.bindValue(at++, v.row->wid);
            ins.bindValue(at++, plan.dates.at(v.day));
        }
        if (!ins.exec()) {
            *error = ins.lastError();
            return false;
        }
    }
    return true;
}

} // namespace

int ExpansionPreview::skippedVisits() const {
    int n = 0;
    for (const ClosedDay &d : closedDays)
        n += d.visits;
    for (const PausedCustomer &p : paused)
        n += p.visits;
    return n;
}

QString ExpansionPreview::confirmation(ExpansionScope scope) const {
    constexpr int kMostLines = 12;
    QStringList lines;
    lines << QStringLiteral("作成する予定：%1件").arg(toCreate);
    lines << (scope == ExpansionScope::WholeMonth
                  ? QStringLiteral("消去する予定：%1件（この月のすべての予定）").arg(toDelete)
                  : QStringLiteral("消去する予定：%1件（選択した顧客の予定のみ。ほかの顧客の予定は"
                                   "残ります）")
                        .arg(toDelete));
    // What stays of the month, when anything does.
    if (keptResults > 0)
        lines << QStringLiteral("実績のある予定：%1件（残します）").arg(keptResults);
    if (handWork > 0)
        lines << (hand == HandWork::Keep
                      ? QStringLiteral("手で追加・変更した予定：%1件（残します）").arg(handWork)
                      : QStringLiteral("手で追加・変更した予定：%1件（消去します）").arg(handWork));
    if (!closedDays.isEmpty()) {
        lines << QString() << QStringLiteral("休業日のため作成しない日：");
        for (qsizetype i = 0; i < closedDays.size(); ++i) {
            if (i == kMostLines) {
                lines << QStringLiteral("・ほか%1日").arg(closedDays.size() - kMostLines);
                break;
            }
            const ClosedDay &d = closedDays.at(i);
            lines << QStringLiteral("・%1（%2） %3　%4件")
                         .arg(d.day.toString(QStringLiteral("M/d")),
                              QLocale(QLocale::Japanese)
                                  .dayName(d.day.dayOfWeek(), QLocale::NarrowFormat),
                              d.reason)
                         .arg(d.visits);
        }
    }
    if (!paused.isEmpty()) {
        lines << QString() << QStringLiteral("休止期間のため作成しない顧客：");
        for (qsizetype i = 0; i < paused.size(); ++i) {
            if (i == kMostLines) {
                lines << QStringLiteral("・ほか%1件").arg(paused.size() - kMostLines);
                break;
            }
            const PausedCustomer &p = paused.at(i);
            lines << QStringLiteral("・%1 休止期間 %2　%3件").arg(p.name, p.pause).arg(p.visits);
        }
    }
    lines << QString() << QStringLiteral("よろしいですか？");
    return lines.join(QStringLiteral("\r\n"));
}

bool previewExpansion(int year, int month, ExpansionScope scope, ExpansionPreview *out,
                      HandWork hand) {
    const QDate first(year, month, 1);
    if (!first.isValid()) {
        reportError(QStringLiteral("展開する年月が正しくありません。"));
        return false;
    }
    BusyScope busy;
    if (!DM->FDConnection1.ensureOpen())
        return false;
    QList<WeeklyRow> rows;
    MonthPlan plan;
    QSqlError error;
    if (!readAndPlan(DM->FDConnection1.database(), first, scope, hand, &rows, &plan, &error)) {
        if (error.isValid())
            reportError(describeStoreError(error));
        return false;
    }
    *out = std::move(plan.preview);
    return true;
}

bool expandMonth(int year, int month, ExpansionScope scope, const QByteArray &monthAsRead,
                 bool *changedElsewhere, HandWork hand) {
    const QDate first(year, month, 1);
    if (!first.isValid()) {
        reportError(QStringLiteral("展開する年月が正しくありません。"));
        return false;
    }
    BusyScope busy;
    // The ticked candidates live in the connection: one that has to be
    // opened here holds none, and the run would only clear the month.
    const bool wasOpen = DM->FDConnection1.isOpen();
    if (!DM->FDConnection1.ensureOpen())
        return false;
    if (!wasOpen) {
        reportError(QStringLiteral("データベースにつなぎ直したため、予定作成の対象者の選択が"
                                   "なくなりました。対象者を確かめてから、もう一度展開して"
                                   "ください。\r\n") +
                    kMonthUnchanged);
        return false;
    }
    QSqlDatabase db = DM->FDConnection1.database();
    QSqlError begun;
    if (!beginWrite(db, &begun)) {
        reportError(describeStoreError(begun) + QStringLiteral("\r\n") + kMonthUnchanged);
        return false;
    }
    auto abandon = [&db](const QSqlError &error) {
        db.rollback();
        if (error.isValid())
            reportError(describeStoreError(error) + QStringLiteral("\r\n") + kMonthUnchanged);
        return false;
    };

    if (!monthAsRead.isNull()) {
        QSqlError unread;
        const StillAsRead check = stillAsRead(db, monthVisits(year, month), monthAsRead, &unread);
        if (check == StillAsRead::Failed)
            return abandon(unread);
        if (check == StillAsRead::Changed) {
            if (changedElsewhere)
                *changedElsewhere = true;
            return abandon({});
        }
    }

    QList<WeeklyRow> rows;
    MonthPlan plan;
    QSqlError readError;
    if (!readAndPlan(db, first, scope, hand, &rows, &plan, &readError))
        return abandon(readError); // a dataset's failure is already reported

    QSqlError written;
    if (!deleteVisits(db, plan.toDelete, &written) || !insertVisits(db, plan, &written))
        return abandon(written);
    if (!db.commit())
        return abandon(db.lastError());
    return true;
}

} // namespace kepo
