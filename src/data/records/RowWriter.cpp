/*
 * Carries out RowWriter's insert, update and delete against the connection's database, each begun
 * with beginWrite and ended through finishWrite (commit on success, rollback otherwise) or by
 * storedAsRead's own rollback. insert and update bind the values that the dataset shape's
 * statement builders produce, in order. update and remove first re-read the row through the
 * dataset's ReadRow callback and compare it field by field with the values as read (storedAsRead,
 * differences), so a change made elsewhere stops the write. Store refusals go through refused,
 * which reports the error and hands the refused column back to the dataset when it is one of its
 * fields.
 */
#include "RowWriter.h"

#include "Connection.h"
#include "data/base/DataHooks.h"
#include "data/store/ChangeCheck.h"
#include "data/store/StoreErrors.h"
#include "data/store/WriteTransaction.h"

#include <QSqlQuery>

namespace kepo {

namespace {

// Used for insert, update and commit failures. A failed begin or a failed delete statement in
// remove reports the bare store error instead.
QString keptOnScreen(const QString &message) {
    return message + QStringLiteral("\n入力した内容は画面に残っています。");
}

} // namespace

RowWriter::RowWriter(Connection *connection, DatasetShape shape, ReadRow readRow,
                     FieldRefused fieldRefused)
    : m_connection(connection), m_shape(std::move(shape)), m_readRow(std::move(readRow)),
      m_fieldRefused(std::move(fieldRefused)) {}

RowWriter::Written RowWriter::insert(const QVector<QVariant> &row, QVariant *key) {
    const RowStatement insert = insertStatement(m_shape, row);
    // As a writer, so it never lands inside another desk's check and write.
    QSqlError begun;
    QSqlDatabase db = m_connection->database();
    if (!beginWrite(db, &begun)) {
        reportError(keptOnScreen(describeStoreError(begun)));
        return Written::No;
    }
    QSqlQuery q(db);
    q.prepare(insert.text);
    for (const QVariant &v : insert.values)
        q.addBindValue(v);
    if (!q.exec()) {
        refused(q.lastError());
        finishWrite(false);
        return Written::No;
    }
    *key = m_shape.autoIncKey ? (q.next() ? q.value(0) : QVariant())
                              : row.at(indexOfField(m_shape.fields, m_shape.key));
    // Ends the active result of the query before the transaction commits.
    q.finish();
    return finishWrite(true) ? Written::Yes : Written::No;
}

RowWriter::Written RowWriter::update(const QVariant &key, const QVector<QVariant> &asRead,
                                     const QVector<QVariant> &row) {
    const RowStatement update = updateStatement(m_shape, asRead, row, key);
    // Empty text means no field differs from asRead, so no transaction is started.
    if (update.text.isEmpty())
        return Written::Yes;
    // The row is written only as it was read: a change made elsewhere in
    // between is never overwritten unseen.
    QSqlError begun;
    QSqlDatabase db = m_connection->database();
    if (!beginWrite(db, &begun)) {
        reportError(keptOnScreen(describeStoreError(begun)));
        return Written::No;
    }
    // The re-read runs inside the transaction, so the check and the update see the same stored
    // row. When it stops the write, storedAsRead has already rolled back, so finishWrite is not
    // called.
    if (const std::optional<Written> stopped = storedAsRead(key, asRead, &row, {}))
        return *stopped;
    QSqlQuery q(db);
    q.prepare(update.text);
    for (const QVariant &v : update.values)
        q.addBindValue(v);
    if (!q.exec()) {
        refused(q.lastError());
        finishWrite(false);
        return Written::No;
    }
    return finishWrite(true) ? Written::Yes : Written::No;
}

RowWriter::Written RowWriter::remove(const QVariant &key, const QVector<QVariant> &asRead) {
    QSqlError begun;
    QSqlDatabase db = m_connection->database();
    if (!beginWrite(db, &begun)) {
        reportError(describeStoreError(begun));
        return Written::No;
    }
    // Only the row as it was read is deleted; a row someone else deleted
    // first is gone either way, but the user hears that it was not this delete.
    QVector<QVariant> now = asRead;
    // The copy gives m_readRow a row of the right length to fill with the stored values.
    const RowRead read = m_readRow(key, &now);
    // A failed read has already been reported by the dataset, so this only rolls back.
    if (read == RowRead::Failed) {
        finishWrite(false);
        return Written::No;
    }
    // A Missing row skips the comparison but still runs every delete statement, so dependent rows
    // left behind are removed too.
    if (read == RowRead::Found) {
        if (const std::optional<Written> stopped =
                storedAsRead(key, asRead, nullptr, QStringLiteral("削除していません。")))
            return *stopped;
    }
    // The row, then the rows that belong to it, in the same transaction.
    for (const RowStatement &statement : deleteStatements(m_shape, key)) {
        // The first failing statement rolls back the whole transaction, so the row and its
        // dependents are removed together or not at all.
        QSqlQuery q(db);
        q.prepare(statement.text);
        for (const QVariant &v : statement.values)
            q.addBindValue(v);
        if (!q.exec()) {
            reportError(describeStoreError(q.lastError()));
            finishWrite(false);
            return Written::No;
        }
    }
    if (!finishWrite(true))
        return Written::No;
    // The note that the row was already gone is given only after the commit succeeded.
    if (read == RowRead::Missing)
        reportError(QStringLiteral("この%1のデータは、別の画面か別のパソコンで既に削除されて"
                                   "いました。一覧から外します。")
                        .arg(tableCaption(m_shape.table)));
    return Written::Yes;
}

// Returns nullopt only when the row is Found and no stored field differs. It rolls back directly,
// not through finishWrite, so no commit error is reported. Missing reports that the row is gone,
// Failed returns No silently, and a changed row leaves the choice to askReadAnew; reading anew
// keeps the stored values in m_stored.
std::optional<RowWriter::Written> RowWriter::storedAsRead(const QVariant &key,
                                                          const QVector<QVariant> &asRead,
                                                          const QVector<QVariant> *input,
                                                          const QString &notDone) {
    QVector<QVariant> now = asRead;
    const RowRead read = m_readRow(key, &now);
    if (read == RowRead::Found && differences(asRead, now).isEmpty())
        return std::nullopt;
    m_connection->database().rollback();
    if (read == RowRead::Missing)
        reportError(rowGoneMessage(m_shape.table));
    if (read != RowRead::Found)
        return Written::No;
    const QString what = QStringLiteral("この%1のデータ").arg(tableCaption(m_shape.table));
    // remove passes no input, so the message then lists only the changes made elsewhere.
    const QStringList ours = input ? differences(asRead, *input) : QStringList();
    if (!askReadAnew(changedElsewhereMessage(what, differences(asRead, now), ours, notDone)))
        return Written::No;
    m_stored = now;
    return Written::ReadAnew;
}

QStringList RowWriter::differences(const QVector<QVariant> &before,
                                   const QVector<QVariant> &after) const {
    // Renders a value for the message: null as （空）, a date with slashes, a boolean as はい or いいえ.
    auto shown = [](const QVariant &v) {
        if (v.isNull())
            return QStringLiteral("（空）");
        if (v.typeId() == QMetaType::QDate)
            return v.toDate().toString(QStringLiteral("yyyy/MM/dd"));
        if (v.typeId() == QMetaType::Bool)
            return v.toBool() ? QStringLiteral("はい") : QStringLiteral("いいえ");
        return v.toString();
    };
    const QStringList &fields = m_shape.fields;
    QStringList lines;
    // The loop stops at the shortest of the three lists; calculated fields are skipped.
    for (int i = 0; i < fields.size() && i < before.size() && i < after.size(); ++i) {
        if (m_shape.calcFields.contains(fields.at(i)))
            continue;
        const QVariant &a = before.at(i);
        const QVariant &b = after.at(i);
        // Nullness is compared too, so a null and a non-null value are listed even where == alone
        // would call them equal.
        if (a == b && a.isNull() == b.isNull())
            continue;
        lines << QStringLiteral("%1：%2 → %3").arg(columnCaption(fields.at(i)), shown(a), shown(b));
    }
    return lines;
}

void RowWriter::refused(const QSqlError &error) {
    reportError(keptOnScreen(describeStoreError(error)));
    const QString field = refusedColumn(error);
    // Only a column that is a field of this dataset is passed on to m_fieldRefused.
    if (indexOfField(m_shape.fields, field) >= 0)
        m_fieldRefused(field);
}

bool RowWriter::finishWrite(bool ok) {
    QSqlDatabase db = m_connection->database();
    // With ok false the caller has already told the user, so only the rollback happens; a failed
    // commit is reported and then rolled back.
    if (ok && db.commit())
        return true;
    if (ok)
        reportError(keptOnScreen(describeStoreError(db.lastError())));
    db.rollback();
    return false;
}

} // namespace kepo
