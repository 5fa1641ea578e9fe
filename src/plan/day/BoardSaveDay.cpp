#include "BoardSaveDay.h"

#include "data/server/ServerStore.h"
#include "data/store/ChangeCheck.h"
#include "data/store/StoreErrors.h"
#include "data/store/StoreIdentity.h"
#include "data/store/VisitResultRules.h"
#include "data/store/WriteTransaction.h"

#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSet>
#include <QSqlError>
#include <QSqlQuery>

namespace kepo {

QString SqlNoteEncode(const QString &note) {
    static constexpr struct {
        char16_t from, to;
    } kLookAlikes[] = {
        {u',', u'，'}, {u'\'', u'’'}, {u'"', u'”'},  {u';', u'；'},
        {u'%', u'％'}, {u'*', u'＊'}, {u'?', u'？'}, {u'\\', u'￥'},
    };
    QString s = note;
    for (const auto &r : kLookAlikes)
        s.replace(QChar(r.from), QChar(r.to));
    return s;
}

const QStringList &visitPlanColumns() {
    static const QStringList columns = {QStringLiteral("cid"),   QStringLiteral("carid"),
                                        QStringLiteral("nid"),   QStringLiteral("ss1"),
                                        QStringLiteral("ss2"),   QStringLiteral("sss"),
                                        QStringLiteral("setc1"), QStringLiteral("setc2")};
    return columns;
}

namespace {

// A stored value against the one to write: null only equals null.
bool sameValue(const QVariant &stored, const QVariant &wanted) {
    if (stored.isNull() || wanted.isNull())
        return stored.isNull() == wanted.isNull();
    return stored.toString() == wanted.toString();
}
bool sameValues(const QVariantList &stored, qsizetype from, const QVariantList &wanted) {
    for (qsizetype i = 0; i < wanted.size(); ++i)
        if (!sameValue(stored.value(from + i), wanted.at(i)))
            return false;
    return true;
}

} // namespace

bool changedByHand(bool wasHand, const QVariantList &stored, const QVariantList &wanted) {
    if (wasHand)
        return true;
    // (A note stored as null is an empty note: no change of the plan.)
    auto filled = [](QVariantList values) {
        for (QVariant &value : values)
            if (value.isNull())
                value = QString(QLatin1String(""));
        return values;
    };
    return !sameValues(filled(stored), 0, filled(wanted));
}

namespace {

bool run(QSqlQuery &q, QString *error) {
    if (q.exec())
        return true;
    if (error)
        *error = describeStoreError(q.lastError());
    return false;
}

// An empty note is stored as empty text, never as null.
QString storedNote(const QString &note) {
    const QString s = SqlNoteEncode(note);
    return s.isNull() ? QString(QLatin1String("")) : s;
}

// The columns registering writes: the plan, then the result.
const QStringList &kPlanColumns = visitPlanColumns();
const QStringList &kResultColumns = visitResultColumns();

QVariant numberOrNull(int value, int none) {
    return value == none ? QVariant() : QVariant(value);
}
QVariant textOrNull(const QString &text) {
    return text.isEmpty() ? QVariant() : QVariant(text);
}

QVariantList planValues(const Visit &v) {
    return {v.cid, v.carid, v.nid, v.ss1, v.ss2, v.sss, storedNote(v.setc1), storedNote(v.setc2)};
}
QVariantList resultValues(const Visit &v) {
    return {v.sstate,
            v.sbath,
            v.steam,
            numberOrNull(v.srfrom, -1),
            numberOrNull(v.srto, -1),
            numberOrNull(v.scancel, -1),
            textOrNull(v.scnote),
            textOrNull(v.srnote)};
}

// A stored visit of the day as it is before registering: its plan, its
// result and the expansion's mark.
struct StoredVisit {
    QVariantList values; // kPlanColumns, then kResultColumns
    bool marked = false; // made by the expansion (swid given)
    bool hand = false;   // changed by hand since
};

// What registering writes of a visit that stays: its plan and result, and
// for a visit the expansion made, whether it was changed by hand: once its
// plan differs from what was stored, it is, and stays so.
struct Written {
    QVariantList values;
    QVariant hand; // null for a visit added by hand
};
Written toWrite(const Visit &v, const StoredVisit &stored) {
    Written w{planValues(v) + resultValues(v), QVariant()};
    if (stored.marked)
        w.hand = int(changedByHand(stored.hand || v.shand,
                                   stored.values.mid(0, kPlanColumns.size()), planValues(v)));
    return w;
}

bool writeDay(QSqlDatabase &db, const QDate &date, const QList<Visit> &visits, QString *error) {
    const QString day = date.toString(QStringLiteral("yyyy-MM-dd"));
    // The visits that stay; a sid listed twice is stored once, the second
    // copy as a visit of its own.
    QSet<int> kept;
    for (const Visit &v : visits)
        if (v.sid != 0)
            kept.insert(v.sid);

    // Only the rows the board could show: the same joins as the day's query.
    const QStringList written = kPlanColumns + kResultColumns;
    QSqlQuery shown(db);
    shown.prepare(QStringLiteral("SELECT sid, %1, swid, shand FROM t_s WHERE sdate = :sdate"
                                 " AND cid IN (SELECT cid FROM t_c)"
                                 " AND nid IN (SELECT nid FROM tm_n)"
                                 " AND carid IN (SELECT carid FROM tm_car)")
                      .arg(written.join(QStringLiteral(", "))));
    shown.bindValue(QStringLiteral(":sdate"), day);
    if (!run(shown, error))
        return false;
    QList<int> removed;
    QHash<int, StoredVisit> stored; // the day's rows as they are, by sid
    while (shown.next()) {
        const int sid = shown.value(0).toInt();
        if (!kept.contains(sid)) {
            removed.append(sid);
            continue;
        }
        StoredVisit row;
        for (int i = 1; i <= written.size(); ++i)
            row.values << shown.value(i);
        row.marked = !shown.value(written.size() + 1).isNull();
        row.hand = shown.value(written.size() + 2).toInt() == 1;
        stored.insert(sid, row);
    }
    shown.finish();
    // A visit whose stored row already holds its values is not written
    // again: registering a day with few changes writes few rows.
    auto unchanged = [](const StoredVisit &row, const Written &w) {
        return sameValues(row.values, 0, w.values) &&
               (!row.marked || w.hand.toInt() == int(row.hand));
    };
    QSqlQuery del(db);
    del.prepare(QStringLiteral("DELETE FROM t_s WHERE sid = :sid"));
    for (const int sid : removed) {
        del.bindValue(QStringLiteral(":sid"), sid);
        if (!run(del, error))
            return false;
    }

    QStringList sets;
    for (const QString &c : written)
        sets << QStringLiteral("%1 = :%1").arg(c);
    QSqlQuery upd(db);
    upd.prepare(QStringLiteral("UPDATE t_s SET %1, shand = CASE WHEN swid IS NULL THEN NULL "
                               "ELSE CAST(:shand AS INTEGER) END WHERE sid = :sid AND sdate = :sdate")
                    .arg(sets.join(QStringLiteral(", "))));
    QSqlQuery ins(db);
    ins.prepare(QStringLiteral("INSERT INTO t_s (sdate, %1) VALUES (:sdate, :%2)")
                    .arg(written.join(QStringLiteral(", ")),
                         written.join(QStringLiteral(", :"))));
    auto bind = [&](QSqlQuery &q, const QVariantList &values) {
        q.bindValue(QStringLiteral(":sdate"), day);
        for (qsizetype i = 0; i < written.size(); ++i)
            q.bindValue(QLatin1Char(':') + written.at(i), values.at(i));
    };
    // On a server, where every statement is a round trip, the changed
    // visits are written by one statement, their values bound as one JSON
    // array.
    const bool batch = isServer(db);
    QJsonArray changed;
    QSet<int> done;
    for (const Visit &v : visits) {
        if (v.sid != 0 && !done.contains(v.sid)) {
            done.insert(v.sid);
            const auto row = stored.constFind(v.sid);
            const Written w = toWrite(v, row == stored.cend() ? StoredVisit{} : *row);
            if (row != stored.cend() && unchanged(*row, w))
                continue;
            if (batch) {
                QJsonObject values{{"sid", v.sid}};
                for (qsizetype i = 0; i < written.size(); ++i)
                    values.insert(written.at(i), QJsonValue::fromVariant(w.values.at(i)));
                values.insert(QStringLiteral("shand"), QJsonValue::fromVariant(w.hand));
                changed.append(values);
                continue;
            }
            bind(upd, w.values);
            upd.bindValue(QStringLiteral(":shand"), w.hand);
            upd.bindValue(QStringLiteral(":sid"), v.sid);
            if (!run(upd, error))
                return false;
            if (upd.numRowsAffected() != 1) {
                if (error)
                    *error =
                        QStringLiteral("予定（番号 %1）はこの日の予定にありません。").arg(v.sid);
                return false;
            }
            continue;
        }
        // A visit new to the day has no mark: it was added by hand.
        bind(ins, planValues(v) + resultValues(v));
        if (!run(ins, error))
            return false;
    }
    if (changed.isEmpty())
        return true;
    QStringList fromJson;
    for (const QString &c : written)
        fromJson << QStringLiteral("%1 = v.%1").arg(c);
    QSqlQuery many(db);
    many.prepare(QStringLiteral("UPDATE t_s SET %1, shand = CASE WHEN t_s.swid IS NULL THEN NULL "
                                "ELSE v.shand END FROM %2 AS v WHERE t_s.sid = v.sid AND "
                                "t_s.sdate = ?")
                     .arg(fromJson.join(QStringLiteral(", ")),
                          rowsOfJsonArray(db, QStringLiteral("t_s"), {}, QStringLiteral("?"))));
    many.addBindValue(QString::fromUtf8(QJsonDocument(changed).toJson(QJsonDocument::Compact)));
    many.addBindValue(day);
    if (!run(many, error))
        return false;
    if (many.numRowsAffected() != changed.size()) {
        // Which visit is not one of the day's.
        int missing = changed.first().toObject().value(QStringLiteral("sid")).toInt();
        for (const QJsonValue &row : std::as_const(changed))
            if (const int sid = row.toObject().value(QStringLiteral("sid")).toInt();
                !stored.contains(sid)) {
                missing = sid;
                break;
            }
        if (error)
            *error = QStringLiteral("予定（番号 %1）はこの日の予定にありません。").arg(missing);
        return false;
    }
    return true;
}

} // namespace

namespace {

bool writeCrews(QSqlDatabase &db, const QDate &date, const QList<crew::Seat> &seats,
                QString *error) {
    const QString day = date.toString(QStringLiteral("yyyy-MM-dd"));
    QSqlQuery del(db);
    del.prepare(QStringLiteral("DELETE FROM t_crew WHERE crdate = ?"));
    del.addBindValue(day);
    if (!run(del, error))
        return false;
    QSqlQuery ins(db);
    ins.prepare(QStringLiteral(
        "INSERT INTO t_crew (crdate, carid, stid, crfrom, crto) VALUES (?, ?, ?, ?, ?)"));
    for (const crew::Seat &s : seats) {
        ins.addBindValue(day);
        ins.addBindValue(s.carid);
        ins.addBindValue(s.stid);
        ins.addBindValue(s.from < 0 ? QVariant() : QVariant(s.from));
        ins.addBindValue(s.to < 0 ? QVariant() : QVariant(s.to));
        if (!run(ins, error))
            return false;
    }
    return true;
}

// Registers the day; with `seats`, its crews too.
DaySave registerDay(QSqlDatabase db, const QDate &date, const QByteArray &asRead,
                    const QList<Visit> &visits, const QByteArray *crewsAsRead,
                    const QList<crew::Seat> *seats, QString *error) {
    QSqlError failure;
    if (!beginWrite(db, &failure)) {
        if (error)
            *error = describeStoreError(failure);
        return DaySave::Failed;
    }
    if (!asRead.isNull()) {
        const StillAsRead check = stillAsRead(db, dayVisits(date), asRead, &failure);
        if (check != StillAsRead::Yes) {
            db.rollback();
            if (check == StillAsRead::Changed)
                return DaySave::ChangedElsewhere;
            if (error)
                *error = describeStoreError(failure);
            return DaySave::Failed;
        }
    }
    if (seats && !crewsAsRead->isNull()) {
        const StillAsRead check = stillAsRead(db, dayCrews(date), *crewsAsRead, &failure);
        if (check != StillAsRead::Yes) {
            db.rollback();
            if (check == StillAsRead::Changed)
                return DaySave::ChangedElsewhere;
            if (error)
                *error = describeStoreError(failure);
            return DaySave::Failed;
        }
    }
    if (!writeDay(db, date, visits, error) || (seats && !writeCrews(db, date, *seats, error))) {
        db.rollback();
        return DaySave::Failed;
    }
    if (!db.commit()) {
        if (error)
            *error = describeStoreError(db.lastError());
        db.rollback();
        return DaySave::Failed;
    }
    return DaySave::Saved;
}

} // namespace

DaySave saveDayAsRead(QSqlDatabase db, const QDate &date, const QByteArray &asRead,
                      const QList<Visit> &visits, QString *error) {
    return registerDay(db, date, asRead, visits, nullptr, nullptr, error);
}

DaySave saveDayAsRead(QSqlDatabase db, const QDate &date, const QByteArray &asRead,
                      const QList<Visit> &visits, const QByteArray &crewsAsRead,
                      const QList<crew::Seat> &seats, QString *error) {
    return registerDay(db, date, asRead, visits, &crewsAsRead, &seats, error);
}

bool saveDay(QSqlDatabase db, const QDate &date, const QList<Visit> &visits, QString *error) {
    return saveDayAsRead(db, date, QByteArray(), visits, error) == DaySave::Saved;
}

} // namespace kepo
