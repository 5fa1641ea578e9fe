#pragma once

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>
#include <QVariantMap>
#include <QVector>

// The statements of a dataset, made from plain values: the SELECT of its
// rows and of one row by key, and the INSERT, UPDATE and DELETE of a row
// by key. Nothing here reaches the store; every value is a bound parameter,
// never text put into a statement.
namespace kepo {

// What a dataset's statements are made from.
struct DatasetShape {
    QString select;             // the statement without its ORDER BY
    QString orderBy;            // the ORDER BY list; empty for none
    bool followsMaster = false; // a detail: holds the rows of its master's current row
    QString detailField;        // the detail's column that holds the master's value
    QString filter;             // the extra condition while filtered; empty otherwise
    QString table;              // where posted rows go
    QString key;                // the column that identifies a row
    bool autoIncKey = true;     // the store gives the key on insert
    QStringList fields;         // the row's fields in order: the stored, then the computed
    QStringList calcFields;     // the computed fields, never written
    // Rows of other tables deleted with a row: the table and its column
    // that holds the row's key.
    QList<QPair<QString, QString>> dependents;
};

// The values of a dataset's named parameters, by lower-case name. A value
// of the filter's goes before the dataset's own of the same name.
struct DatasetParams {
    QVariant master; // the master's value a detail's rows hold
    QVariantMap filter;
    QVariantMap params;
};

// A named parameter as the statement writes it (":name") with its value.
struct NamedValue {
    QString placeholder;
    QVariant value;
};

// A statement with its values bound by name.
struct DatasetQuery {
    QString text;
    QList<NamedValue> values;
};

// A write of one row with its values bound to its ? marks, in order.
struct RowStatement {
    QString text;
    QVariantList values;
};

// The position of `name` among `fields`, in any case as the store matches
// names; -1 when it is not there.
int indexOfField(const QStringList &fields, const QString &name);

// Every named parameter of `sql` once (as first written; names match in any
// case), each with its value as the store takes it.
QList<NamedValue> namedValues(const QString &sql, const DatasetParams &params);

// The dataset's rows: its SELECT narrowed to its master's row and to its
// filter, in its order.
DatasetQuery rowsQuery(const DatasetShape &shape, const DatasetParams &params);

// The row of the dataset's SELECT whose key is `key`, as stored now.
DatasetQuery rowQuery(const DatasetShape &shape, const DatasetParams &params, const QVariant &key);

// The INSERT of a new row: every field that holds a value but the computed
// ones and a key the store gives, which the statement returns.
RowStatement insertStatement(const DatasetShape &shape, const QVector<QVariant> &row);

// The UPDATE of the row `key`: the fields of `row` that differ from
// `asRead`, never a computed one or the key. Empty when none differs.
RowStatement updateStatement(const DatasetShape &shape, const QVector<QVariant> &asRead,
                             const QVector<QVariant> &row, const QVariant &key);

// The DELETE of the row `key`, then of the rows that belong to it.
QList<RowStatement> deleteStatements(const DatasetShape &shape, const QVariant &key);

} // namespace kepo
