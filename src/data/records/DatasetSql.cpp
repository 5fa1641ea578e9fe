/*
 * Builds the text and bound values of a dataset's statements from a DatasetShape and a
 * DatasetParams, without touching the store. rowsQuery and rowQuery bind by :name through
 * namedValues, which looks the values up in the master, filter and dataset parameters.
 * insertStatement, updateStatement and deleteStatements bind in ? order. Every value goes through
 * toStore first.
 */
#include "DatasetSql.h"

#include <QDate>
#include <QDateTime>
#include <QRegularExpression>
#include <QSet>

#include <algorithm>

namespace kepo {

namespace {

const QString kMasterParam = QStringLiteral("__master");
const QString kKeyParam = QStringLiteral("__key");

// A value as the store takes it: dates as ISO text, booleans as 1 and 0.
QVariant toStore(const QVariant &v) {
    switch (v.typeId()) {
    case QMetaType::QDate:
        return v.toDate().toString(Qt::ISODate);
    case QMetaType::QDateTime:
        // A date-time keeps only its date part, stored the same way as a date.
        return v.toDateTime().date().toString(Qt::ISODate);
    case QMetaType::Bool:
        return v.toBool() ? 1 : 0;
    default:
        return v;
    }
}

} // namespace

int indexOfField(const QStringList &fields, const QString &name) {
    for (int i = 0; i < fields.size(); ++i)
        if (fields.at(i).compare(name, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

QList<NamedValue> namedValues(const QString &sql, const DatasetParams &params) {
    // A name is a letter or underscore followed by letters, digits or underscores, e.g. ":cid" or
    // ":__master".
    static const QRegularExpression names(QStringLiteral(":([A-Za-z_][A-Za-z0-9_]*)"));
    QList<NamedValue> values;
    QSet<QString> done;
    for (auto it = names.globalMatch(sql); it.hasNext();) {
        const QString n = it.next().captured(1);
        const QString key = n.toLower();
        // Names are compared lower-cased, so ":Cid" and ":cid" give one entry, written the way it
        // first appeared.
        if (done.contains(key))
            continue;
        done.insert(key);
        QVariant v;
        // The lookup order is the master's value for __master, then the filter's value, then the
        // dataset's own. A name found in none of them is bound as a null QVariant.
        if (key == kMasterParam)
            v = params.master;
        else if (params.filter.contains(key))
            v = params.filter.value(key);
        else
            v = params.params.value(key);
        values.append({QLatin1Char(':') + n, toStore(v)});
    }
    return values;
}

DatasetQuery rowsQuery(const DatasetShape &shape, const DatasetParams &params) {
    QStringList conditions;
    if (shape.followsMaster)
        conditions << QStringLiteral("%1 = :%2").arg(shape.detailField, kMasterParam);
    if (!shape.filter.isEmpty())
        conditions << QStringLiteral("(%1)").arg(shape.filter);
    QString sql = shape.select;
    if (!conditions.isEmpty())
        sql = QStringLiteral("SELECT * FROM (%1) AS q WHERE %2")
                  .arg(shape.select, conditions.join(" AND "));
    // ORDER BY is added after the wrapping, so it names the subquery's columns.
    if (!shape.orderBy.isEmpty())
        sql += QStringLiteral(" ORDER BY ") + shape.orderBy;
    return {sql, namedValues(sql, params)};
}

DatasetQuery rowQuery(const DatasetShape &shape, const DatasetParams &params, const QVariant &key) {
    const QString sql = QStringLiteral("SELECT * FROM (%1) AS q WHERE %2 = :%3")
                            .arg(shape.select, shape.key, kKeyParam);
    // The text already contains :__key, so namedValues lists it with whatever value the parameters
    // gave that name. That entry's value is replaced by the key.
    QList<NamedValue> values = namedValues(sql, params);
    // The key's value goes last, over any the parameters gave the name.
    const QString keyMark = QLatin1Char(':') + kKeyParam;
    const auto keyed = std::find_if(values.begin(), values.end(),
                                    [&](const NamedValue &v) { return v.placeholder == keyMark; });
    if (keyed != values.end())
        keyed->value = toStore(key);
    else
        values.append({keyMark, toStore(key)});
    return {sql, values};
}

RowStatement insertStatement(const DatasetShape &shape, const QVector<QVariant> &row) {
    QStringList cols, marks;
    QVariantList values;
    for (int i = 0; i < shape.fields.size(); ++i) {
        const QString &n = shape.fields.at(i);
        // Null fields are left out, which leaves those columns to the table's own defaults.
        if (shape.calcFields.contains(n) || row.at(i).isNull())
            continue;
        if (shape.autoIncKey && n.compare(shape.key, Qt::CaseInsensitive) == 0)
            continue;
        cols << n;
        marks << QStringLiteral("?");
        values << toStore(row.at(i));
    }
    // The new key comes back from the statement itself, on either store.
    QString sql = cols.isEmpty() ? QStringLiteral("INSERT INTO %1 DEFAULT VALUES").arg(shape.table)
                                 : QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                                       .arg(shape.table, cols.join(','), marks.join(','));
    if (shape.autoIncKey)
        sql += QStringLiteral(" RETURNING ") + shape.key;
    return {sql, values};
}

RowStatement updateStatement(const DatasetShape &shape, const QVector<QVariant> &asRead,
                             const QVector<QVariant> &row, const QVariant &key) {
    QStringList sets;
    QVariantList values;
    for (int i = 0; i < shape.fields.size(); ++i) {
        const QString &n = shape.fields.at(i);
        if (shape.calcFields.contains(n) || n.compare(shape.key, Qt::CaseInsensitive) == 0)
            continue;
        // Fields past the end of asRead are always written. The isNull test makes a move to or
        // from null count as a change even where == alone would call the values equal.
        if (i < asRead.size() && asRead.at(i) == row.at(i) &&
            asRead.at(i).isNull() == row.at(i).isNull())
            continue;
        sets << n + QStringLiteral(" = ?");
        values << toStore(row.at(i));
    }
    if (sets.isEmpty())
        return {};
    // The key is added last, to fill the WHERE clause's ?.
    values << toStore(key);
    return {
        QStringLiteral("UPDATE %1 SET %2 WHERE %3 = ?").arg(shape.table, sets.join(','), shape.key),
        values};
}

QList<RowStatement> deleteStatements(const DatasetShape &shape, const QVariant &key) {
    // The row's own table comes first, then each dependent table. Every statement binds the same
    // key value.
    const QList<QPair<QString, QString>> deletes =
        QList<QPair<QString, QString>>{{shape.table, shape.key}} + shape.dependents;
    QList<RowStatement> statements;
    for (const auto &[table, column] : deletes)
        statements.append(
            {QStringLiteral("DELETE FROM %1 WHERE %2 = ?").arg(table, column), {toStore(key)}});
    return statements;
}

} // namespace kepo
