#include "BoardSaveDay.h"

#include "data/server/ServerStore.h"
#include "data/store/ChangeCheck.h"
#include "data/store/StoreErrors.h"
#include "data/store/StoreIdentity.h"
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

void bindValues(QSqlQuery &q, const QString &day, const Visit &v) {
    q.bindValue(QStringLiteral(":sdate"), day);
    q.bindValue(QStringLiteral(":cid"), v.cid);
    q.bindValue(QStringLiteral(":carid"), v.carid);
    q.bindValue(QStringLiteral(":nid"), v.nid);
    q.bindValue(QStringLiteral(":ss1"), v.ss1);
    q.bindValue(QStringLiteral(":ss2"), v.ss2);
    q.bindValue(QStringLiteral(":sss"), v.sss);
    q.bindValue(QStringLiteral(":setc1"), storedNote(v.setc1));
    q.bindValue(QStringLiteral(":setc2"), storedNote(v.setc2));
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
    QSqlQuery shown(db);
    shown.prepare(QStringLiteral("SELECT sid, cid, carid, nid, ss1, ss2, sss, setc1, setc2 "
                                 "FROM t_s WHERE sdate = :sdate"
                                 " AND cid IN (SELECT cid FROM t_c)"
                                 " AND nid IN (SELECT nid FROM tm_n)"
                                 " AND carid IN (SELECT carid FROM tm_car)"));
    shown.bindValue(QStringLiteral(":sdate"), day);
    if (!run(shown, error))
        return false;
    QList<int> removed;
    QHash<int, QVariantList> stored; // the day's rows as they are, by sid
    while (shown.next()) {
        const int sid = shown.value(0).toInt();
        if (!kept.contains(sid)) {
            removed.append(sid);
            continue;
        }
        QVariantList row;
        for (int i = 1; i <= 8; ++i)
            row << shown.value(i);
        stored.insert(sid, row);
    }
    shown.finish();
    // A visit whose stored row already holds its values is not written
    // again: registering a day with few changes writes few rows.
    auto unchanged = [&stored](const Visit &v) {
        const auto row = stored.constFind(v.sid);
        if (row == stored.cend())
            return false;
        const QVariantList &r = *row;
        const auto same = [](const QVariant &a, const QVariant &b) {
            return !a.isNull() && a.toString() == b.toString();
        };
        return same(r[0], v.cid) && same(r[1], v.carid) && same(r[2], v.nid) && same(r[3], v.ss1) &&
               same(r[4], v.ss2) && same(r[5], v.sss) && same(r[6], storedNote(v.setc1)) &&
               same(r[7], storedNote(v.setc2));
    };
    QSqlQuery del(db);
    del.prepare(QStringLiteral("DELETE FROM t_s WHERE sid = :sid"));
    for (const int sid : removed) {
        del.bindValue(QStringLiteral(":sid"), sid);
        if (!run(del, error))
            return false;
    }

    QSqlQuery upd(db);
    upd.prepare(QStringLiteral("UPDATE t_s SET cid = :cid, carid = :carid, nid = :nid, "
                               "ss1 = :ss1, ss2 = :ss2, sss = :sss, setc1 = :setc1, "
                               "setc2 = :setc2 WHERE sid = :sid AND sdate = :sdate"));
    QSqlQuery ins(db);
    ins.prepare(QStringLiteral("INSERT INTO t_s (sdate, cid, carid, nid, ss1, ss2, sss, setc1, "
                               "setc2) VALUES (:sdate, :cid, :carid, :nid, :ss1, :ss2, :sss, "
                               ":setc1, :setc2)"));
    // On a server, where every statement is a round trip, the changed
    // visits are written by one statement, their values bound as one JSON
    // array.
    const bool batch = isServer(db);
    QJsonArray changed;
    QSet<int> written;
    for (const Visit &v : visits) {
        if (v.sid != 0 && !written.contains(v.sid)) {
            written.insert(v.sid);
            if (unchanged(v))
                continue;
            if (batch) {
                changed.append(QJsonObject{{"sid", v.sid},
                                           {"cid", v.cid},
                                           {"carid", v.carid},
                                           {"nid", v.nid},
                                           {"ss1", v.ss1},
                                           {"ss2", v.ss2},
                                           {"sss", v.sss},
                                           {"setc1", storedNote(v.setc1)},
                                           {"setc2", storedNote(v.setc2)}});
                continue;
            }
            bindValues(upd, day, v);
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
        bindValues(ins, day, v);
        if (!run(ins, error))
            return false;
    }
    if (changed.isEmpty())
        return true;
    QSqlQuery many(db);
    many.prepare(QStringLiteral("UPDATE t_s SET cid = v.cid, carid = v.carid, nid = v.nid, "
                                "ss1 = v.ss1, ss2 = v.ss2, sss = v.sss, setc1 = v.setc1, "
                                "setc2 = v.setc2 FROM %1 AS v WHERE t_s.sid = v.sid AND "
                                "t_s.sdate = ?")
                     .arg(rowsOfJsonArray(db, QStringLiteral("t_s"), {}, QStringLiteral("?"))));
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
