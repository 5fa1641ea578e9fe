#include "Expansion.h"

#include "data/ChangeCheck.h"
#include "data/DataHooks.h"
#include "data/ProgramValues.h"
#include "data/StoreErrors.h"
#include "data/TDM.h"
#include "data/WriteTransaction.h"

#include <QDate>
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
    QVariantList values;        // cid, carid, nid, ss1, ss2, sss, setc1, setc2
};

// Every weekly row of every ticked candidate whose customer is not flagged.
bool readWeeklyRows(QList<WeeklyRow> *rows) {
    Dataset *q = DM->FD_WeekToPlanCheck;
    q->close();
    q->setSql(
        QStringLiteral("select t_w.cid,t_w.carid,t_w.wno1,t_w.wno2,t_w.wno3,t_w.wno4,t_w.wno5,"
                       "t_w.wno6,t_w.wno7,t_w.nid,t_w.ws1,t_w.ws2,t_w.wss,t_w.wetc1,t_w.wetc2 "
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

bool expandMonth(int year, int month, const QByteArray &monthAsRead, bool *changedElsewhere) {
    const QDate first(year, month, 1);
    if (!first.isValid()) {
        reportError(QStringLiteral("展開する年月が正しくありません。"));
        return false;
    }
    const QDate last(year, month, first.daysInMonth());

    BusyScope busy;
    if (!DM->FDConnection1.ensureOpen())
        return false;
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
    if (!readWeeklyRows(&rows))
        return abandon({}); // already reported by the query

    QSqlQuery del(db);
    del.prepare(QStringLiteral("delete from t_s where sdate between ? and ?"));
    del.addBindValue(first.toString(Qt::ISODate));
    del.addBindValue(last.toString(Qt::ISODate));
    if (!del.exec())
        return abandon(del.lastError());

    // One statement, prepared once, for every visit of the month.
    QSqlQuery ins(db);
    if (!ins.prepare(QStringLiteral("insert into t_s (sdate,cid,carid,nid,ss1,ss2,sss,setc1,setc2) "
                                    "values (?,?,?,?,?,?,?,?,?)")))
        return abandon(ins.lastError());
    QList<std::pair<QString, int>> days; // date text and weekday number of each day
    for (QDate d = first; d <= last; d = d.addDays(1))
        days.append({d.toString(Qt::ISODate), weekdayNumber(d.dayOfWeek())});
    for (const WeeklyRow &r : std::as_const(rows)) {
        for (const auto &[date, weekday] : std::as_const(days)) {
            if (!r.days[weekday])
                continue;
            ins.bindValue(0, date);
            for (int i = 0; i < r.values.size(); ++i)
                ins.bindValue(i + 1, r.values.at(i));
            if (!ins.exec())
                return abandon(ins.lastError());
        }
    }
    if (!db.commit())
        return abandon(db.lastError());
    return true;
}

} // namespace kepo
