/*
 * Registers a day's plan in one transaction. The rows of t_s for the date that the board's query
 * could show are deleted, and the board's visits are inserted. saveDayAsRead can first compare the
 * day's visits with the fingerprint taken when the board read them. saveDay is the same call with
 * a null fingerprint, which skips that check. Notes go through SqlNoteEncode before they are
 * bound. Every failure after the transaction begins rolls it back and reports through
 * describeStoreError.
 */
#include "BoardSaveDay.h"

#include "data/ChangeCheck.h"
#include "data/StoreErrors.h"
#include "data/WriteTransaction.h"

#include <QSqlError>
#include <QSqlQuery>

namespace kepo {

QString SqlNoteEncode(const QString &note) {
    // Each character is replaced one for one. No replacement character is also a source, so the
    // order of the table does not matter.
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

// `error` is optional; the store's message is written only when a pointer is given.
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
    // A null QString, such as a default-constructed note, would be bound as NULL. An empty Latin-1
    // literal is non-null, so the column gets empty text.
    return s.isNull() ? QString(QLatin1String("")) : s;
}

bool writeDay(QSqlDatabase &db, const QDate &date, const QList<PlannedVisit> &visits,
              QString *error) {
    const QString day = date.toString(QStringLiteral("yyyy-MM-dd"));
    // Only the rows the board could show: the same joins as the day's query.
    QSqlQuery del(db);
    // The subqueries restrict the delete to rows whose customer, service and car rows exist. Rows
    // the board could not show stay in the table.
    del.prepare(QStringLiteral("DELETE FROM t_s WHERE sdate = :sdate"
                               " AND cid IN (SELECT cid FROM t_c)"
                               " AND nid IN (SELECT nid FROM tm_n)"
                               " AND carid IN (SELECT carid FROM tm_car)"));
    del.bindValue(QStringLiteral(":sdate"), day);
    if (!run(del, error))
        return false;

    // One prepared statement is reused, with every value rebound for each visit. No sid is bound,
    // so the store assigns each new row its own.
    QSqlQuery ins(db);
    ins.prepare(QStringLiteral("INSERT INTO t_s (sdate, cid, carid, nid, ss1, ss2, sss, setc1, "
                               "setc2) VALUES (:sdate, :cid, :carid, :nid, :ss1, :ss2, :sss, "
                               ":setc1, :setc2)"));
    for (const PlannedVisit &v : visits) {
        ins.bindValue(QStringLiteral(":sdate"), day);
        ins.bindValue(QStringLiteral(":cid"), v.cid);
        ins.bindValue(QStringLiteral(":carid"), v.carid);
        ins.bindValue(QStringLiteral(":nid"), v.nid);
        ins.bindValue(QStringLiteral(":ss1"), v.ss1);
        ins.bindValue(QStringLiteral(":ss2"), v.ss2);
        ins.bindValue(QStringLiteral(":sss"), v.sss);
        ins.bindValue(QStringLiteral(":setc1"), storedNote(v.setc1));
        ins.bindValue(QStringLiteral(":setc2"), storedNote(v.setc2));
        // The first failed insert stops the loop; the caller rolls back the delete and the inserts
        // made so far.
        if (!run(ins, error))
            return false;
    }
    return true;
}

} // namespace

DaySave saveDayAsRead(QSqlDatabase db, const QDate &date, const QByteArray &asRead,
                      const QList<PlannedVisit> &visits, QString *error) {
    QSqlError failure;
    if (!beginWrite(db, &failure)) {
        if (error)
            *error = describeStoreError(failure);
        return DaySave::Failed;
    }
    // A null fingerprint skips the check; saveDay passes QByteArray() to get this.
    if (!asRead.isNull()) {
        // The check runs inside the transaction, so the comparison and the write see the same
        // rows.
        const StillAsRead check = stillAsRead(db, dayVisits(date), asRead, &failure);
        if (check != StillAsRead::Yes) {
            db.rollback();
            // A changed day returns without an error text; any other outcome that is not Yes is a
            // store failure with its message.
            if (check == StillAsRead::Changed)
                return DaySave::ChangedElsewhere;
            if (error)
                *error = describeStoreError(failure);
            return DaySave::Failed;
        }
    }
    if (!writeDay(db, date, visits, error)) {
        db.rollback();
        return DaySave::Failed;
    }
    // The commit's error is read before rollback, which could otherwise replace lastError.
    if (!db.commit()) {
        if (error)
            *error = describeStoreError(db.lastError());
        db.rollback();
        return DaySave::Failed;
    }
    return DaySave::Saved;
}

bool saveDay(QSqlDatabase db, const QDate &date, const QList<PlannedVisit> &visits,
             QString *error) {
    // With a null fingerprint ChangedElsewhere cannot come back, so only Saved counts as success.
    return saveDayAsRead(db, date, QByteArray(), visits, error) == DaySave::Saved;
}

} // namespace kepo
