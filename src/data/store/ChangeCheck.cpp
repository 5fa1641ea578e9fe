/*
 * Builds the row sets that a write checks again, and turns each set into a SHA-256 fingerprint.
 * dayVisits, dayCrews and monthVisits each return a SELECT in key order with ISO date text bound
 * to it. fingerprintOf runs that SELECT and hashes every value with its kind and length, then the
 * row count. stillAsRead takes a fresh fingerprint inside the write transaction and compares it
 * with the one kept when the window read the rows. When they differ, changedElsewhereMessage
 * builds the text for the user.
 */
#include "ChangeCheck.h"

#include <QCryptographicHash>
#include <QSqlQuery>
#include <QSqlRecord>

namespace kepo {

namespace {

// One value with its kind, so that 1, 1.0, '1' and null all differ.
void addValue(QCryptographicHash &hash, const QVariant &v) {
    // Each value is hashed as a kind letter, then its byte length followed by ':', then the bytes,
    // so neighbouring values cannot run together. For example, the texts "ab","c" give T2:abT1:c,
    // while "a","bc" give T1:aT2:bc.
    QByteArray bytes;
    char kind = 'N';
    if (v.isNull()) {
        kind = 'N';
    } else if (v.typeId() == QMetaType::Double || v.typeId() == QMetaType::Float) {
        kind = 'R';
        // Seventeen significant digits keep every distinct double distinct in the hash.
        bytes = QByteArray::number(v.toDouble(), 'g', 17);
    } else if (v.typeId() == QMetaType::QString) {
        kind = 'T';
        bytes = v.toString().toUtf8();
    } else if (v.typeId() == QMetaType::QByteArray) {
        kind = 'B';
        bytes = v.toByteArray();
    } else {
        // Any type not matched above is hashed with kind I, as its toLongLong() value.
        kind = 'I';
        bytes = QByteArray::number(v.toLongLong());
    }
    hash.addData(QByteArrayView(&kind, 1));
    hash.addData(QByteArray::number(bytes.size()) + ':');
    hash.addData(bytes);
}

// A visit's every column: the plan, the result and the expansion's mark, so
// that a result entered at another desk counts as a change of the day.
const QString kVisitColumns =
    QStringLiteral("sid, sdate, cid, carid, nid, ss1, ss2, sss, setc1, setc2, sstate, sbath, "
                   "steam, srfrom, srto, scancel, scnote, srnote, swid, swdate, shand");

} // namespace

RowSet dayVisits(const QDate &day) {
    return {QStringLiteral("SELECT ") + kVisitColumns +
                QStringLiteral(" FROM t_s WHERE sdate = ? ORDER BY sid"),
            {day.toString(Qt::ISODate)}};
}

RowSet dayCrews(const QDate &day) {
    return {QStringLiteral("SELECT crid, crdate, carid, stid, crfrom, crto "
                           "FROM t_crew WHERE crdate = ? ORDER BY crid"),
            {day.toString(Qt::ISODate)}};
}

RowSet monthVisits(int year, int month) {
    const QDate first(year, month, 1);
    // The range runs from the first of the month to the day before the next month's first. For
    // February 2024 that is 2024-02-01 to 2024-02-29, with BETWEEN including both ends.
    return {QStringLiteral("SELECT ") + kVisitColumns +
                QStringLiteral(" FROM t_s WHERE sdate BETWEEN ? AND ? ORDER BY sid"),
            {first.toString(Qt::ISODate), first.addMonths(1).addDays(-1).toString(Qt::ISODate)}};
}

QByteArray fingerprintOf(QSqlDatabase db, const RowSet &rows, QSqlError *error) {
    QSqlQuery q(db);
    q.setForwardOnly(true);
    if (!q.prepare(rows.select)) {
        if (error)
            *error = q.lastError();
        return {};
    }
    for (const QVariant &v : rows.values)
        q.addBindValue(v);
    if (!q.exec()) {
        if (error)
            *error = q.lastError();
        return {};
    }
    QCryptographicHash hash(QCryptographicHash::Sha256);
    const int columns = q.record().count();
    qint64 count = 0;
    while (q.next()) {
        ++count;
        for (int i = 0; i < columns; ++i)
            addValue(hash, q.value(i));
    }
    // A read that failed after some rows is no fingerprint.
    if (q.lastError().isValid()) {
        if (error)
            *error = q.lastError();
        return {};
    }
    hash.addData(QByteArray("rows:") + QByteArray::number(count));
    return hash.result();
}

StillAsRead stillAsRead(QSqlDatabase db, const RowSet &rows, const QByteArray &asRead,
                        QSqlError *error) {
    // A successful fingerprint is always 32 bytes, so an empty one can only mean the read failed.
    const QByteArray now = fingerprintOf(db, rows, error);
    if (now.isEmpty())
        return StillAsRead::Failed;
    return now == asRead ? StillAsRead::Yes : StillAsRead::Changed;
}

QString changedElsewhereMessage(const QString &what, const QStringList &theirs,
                                const QStringList &ours, const QString &notDone) {
    // When notDone is empty, the default sentence is used. The sections for theirs and ours appear
    // only when their lists have entries. The yes/no choice always ends the text.
    QString text =
        QStringLiteral("%1は他の端末で変更されました。").arg(what) +
        (notDone.isEmpty() ? QStringLiteral("こちらの変更は登録していません。") : notDone);
    if (!theirs.isEmpty())
        text += QStringLiteral("\n\n他の端末での変更：\n") + theirs.join(QLatin1Char('\n'));
    if (!ours.isEmpty())
        text +=
            QStringLiteral("\n\nこちらで行った変更（読み込み直した後に、やり直してください）：\n") +
            ours.join(QLatin1Char('\n'));
    text +=
        QStringLiteral("\n\n「はい」：最新の内容を読み込み直します（こちらの変更は消えます）。\n"
                       "「いいえ」：画面をこのまま開いておきます（登録はされません）。");
    return text;
}

} // namespace kepo
