#pragma once

#include "DatasetSql.h"

#include <QSqlError>
#include <QString>
#include <QVariant>
#include <QVector>

#include <functional>
#include <optional>

namespace kepo {

class Connection;

// How a row of a dataset stands in the store when read anew by its key.
enum class RowRead { Found, Missing, Failed };

// Writes one row of a dataset to its table: an insert, an update or a
// delete, each in a write transaction of its own (WriteTransaction). An
// update or a delete first checks that the row is stored still as it was
// read; a delete takes the row's dependent rows with it. What the store
// refused, and why nothing was written, is told through reportError().
class RowWriter {
public:
    // The dataset's own reading of its row by key (its SELECT, its fields'
    // types): `row` gets the stored values; a failed read has been told.
    using ReadRow = std::function<RowRead(const QVariant &key, QVector<QVariant> *row)>;
    // The store refused the row for a rule of this field of the dataset.
    using FieldRefused = std::function<void(const QString &field)>;

    enum class Written {
        Yes,
        // Not written, and the user was told: the store refused it or
        // failed, or the row had changed elsewhere and the user kept the input.
        No,
        // Not written: the row had changed elsewhere and the user chose to
        // read it anew (storedRow()).
        ReadAnew,
    };

    RowWriter(Connection *connection, DatasetShape shape, ReadRow readRow,
              FieldRefused fieldRefused);

    // Inserts `row`; `key` gets its key (the store's, for an AutoInc key).
    Written insert(const QVector<QVariant> &row, QVariant *key);
    // Writes the fields of `row` that differ from `asRead` to the row `key`;
    // Yes at once when none differs.
    Written update(const QVariant &key, const QVector<QVariant> &asRead,
                   const QVector<QVariant> &row);
    // Deletes the row `key`, read as `asRead`, and the rows that belong to
    // it. A row deleted elsewhere first is gone either way: the user hears
    // that it was not this delete.
    Written remove(const QVariant &key, const QVector<QVariant> &asRead);

    // The row as stored now, after a write that ended in ReadAnew.
    const QVector<QVariant> &storedRow() const { return m_stored; }

private:
    // Inside the write transaction: nothing when the row `key` is stored
    // still as `asRead`. Otherwise the transaction is rolled back, the user
    // is told what changed (with `input`'s own changes where there are
    // some; `notDone`: what was not done) and chooses to read the row anew
    // (ReadAnew) or keep the input (No).
    std::optional<Written> storedAsRead(const QVariant &key, const QVector<QVariant> &asRead,
                                        const QVector<QVariant> *input, const QString &notDone);
    // "caption：before → after" for each stored field that differs.
    QStringList differences(const QVector<QVariant> &before, const QVector<QVariant> &after) const;
    // Tells why the store refused the row being written.
    void refused(const QSqlError &error);
    // Ends the write transaction: commits when `ok`, otherwise rolls back.
    bool finishWrite(bool ok);

    Connection *m_connection;
    DatasetShape m_shape;
    ReadRow m_readRow;
    FieldRefused m_fieldRefused;
    QVector<QVariant> m_stored;
};

} // namespace kepo
