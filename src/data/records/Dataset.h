#pragma once

#include <QDate>
#include <QObject>
#include <QSqlError>
#include <QSqlQuery>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantMap>
#include <QVector>

#include <functional>
#include <memory>

namespace kepo {

class Connection;
class RowWriter;
enum class RowRead;
struct DatasetParams;
struct DatasetShape;

// What a field is: its type, the longest text a bound edit accepts, and the
// value a new row starts with.
struct FieldDef {
    enum Type { Integer, Float, Text, Boolean, Date };
    QString name;
    Type type = Text;
    int size = 0;          // text: the edit limit in characters; 0 = no limit
    QVariant defaultValue; // applied when a row is appended
    bool readOnly = false; // keys the store assigns
};

// A dataset: the rows of one SELECT, a current row, and the browse / edit /
// insert states of a data-entry form. Editable datasets write the current
// row back to their table by key when it is posted. Every value reaches the
// store as a bound parameter.
//
// Moving to another row (or refreshing, or a move of the master) posts a
// pending change first; an appended row in which nothing was set is dropped.
// A refused post is reported through reportError() with the store's message
// and the row stays in its state with the user's input.
//
// The dataset holds the rows and where the user is in them; its statements
// are made by DatasetSql, and a RowWriter writes or deletes its current row.
class Dataset : public QObject {
    Q_OBJECT
public:
    enum State { Inactive, Browse, Edit, Insert };
    Q_ENUM(State)

    Dataset(const QString &name, Connection *connection, QObject *parent = nullptr);
    ~Dataset() override;

    // --- configuration -------------------------------------------------
    // The statement without its ORDER BY, and the ORDER BY list (may be
    // empty). Named parameters are written :name and bound by name.
    void setSql(const QString &select, const QString &orderBy = {});
    QString sql() const { return m_select; }
    // Where posted rows go; `key` identifies a row. An AutoInc key is given
    // by the store on insert.
    void setTable(const QString &table, const QString &key, bool autoIncKey = true);
    // Declared fields: sizes, defaults, read-only keys. Fields not declared
    // take the result column's value as it comes.
    void setFields(const QList<FieldDef> &fields);
    const FieldDef *fieldDef(const QString &name) const;
    void setDefault(const QString &field, const QVariant &value);
    QVariant defaultValue(const QString &field) const;
    // A check run before every post; returning false abandons the post
    // (the check tells the user itself).
    void setBeforePost(std::function<bool(Dataset &)> check);
    // Detail of `master`: holds only the rows whose `detailField` equals the
    // master's current `masterField`, and follows the master as it moves.
    void setMaster(Dataset *master, const QString &masterField, const QString &detailField);
    // Computed fields, filled every time a row is read: `calc` gets the
    // row's fields by name and sets the computed ones.
    void setCalcFields(const QStringList &names, std::function<void(QVariantMap &row)> calc);

    void setParam(const QString &name, const QVariant &value);
    QVariant param(const QString &name) const;
    // An extra condition (SQL with :named parameters) applied while filtered.
    void setFilter(const QString &condition, const QVariantMap &params);
    void setFiltered(bool on);
    bool isFiltered() const { return m_filtered; }

    // --- life ------------------------------------------------------------
    bool open();
    void close();
    bool isOpen() const { return m_state != Inactive; }
    // Reads the rows again, keeping the current row by key where it can.
    bool refresh();
    // Runs the statement as a command (no rows); returns false on failure
    // (already reported).
    bool execSql();

    // --- rows --------------------------------------------------------------
    QString name() const { return m_name; }
    QStringList fieldNames() const { return m_fieldNames; }
    int recordCount() const { return int(m_rows.size()); }
    int recNo() const { return m_current; } // 0-based; -1 when empty
    bool setRecNo(int row);
    bool first();
    bool prior();
    bool next();
    bool last();
    bool eof() const { return m_eof; }
    bool bof() const { return m_bof; }
    bool isEmpty() const { return m_rows.isEmpty(); }

    // The current row (with its pending edit).
    QVariant value(const QString &field) const;
    QString asString(const QString &field) const;
    int asInt(const QString &field) const;
    bool asBool(const QString &field) const;
    QDate asDate(const QString &field) const;
    // Any row as stored in the dataset (the pending edit for the current row).
    QVariant valueAt(int row, const QString &field) const;

    // Changes a field of the current row; a browsed row goes into edit first.
    bool setValue(const QString &field, const QVariant &value);

    State state() const { return m_state; }
    bool isEditing() const { return m_state == Edit || m_state == Insert; }
    bool modified() const { return m_modified; }
    bool edit();
    bool append();
    bool post();
    void cancel();
    // Deletes the current row from the table (no question asked here), and
    // in the same transaction the rows of other tables that belong to it
    // alone (setDependents).
    bool deleteRecord();
    // The value of `field` as the current row was before the edit began
    // (null for a new row).
    QVariant originalValue(const QString &field) const;
    // Rows of `table` whose `column` holds this table's key go with the row
    // they belong to (a customer's pauses with the customer).
    void setDependents(const QList<QPair<QString, QString>> &tableAndColumn) {
        m_dependents = tableAndColumn;
    }
    // Posts a pending edit (dropping an untouched appended row); false when
    // the post was refused.
    bool checkBrowseMode();
    // Lets go of the read statement kept prepared, before the connection
    // closes.
    void releaseStatements() { m_read.reset(); }

signals:
    void opened();
    void closed();
    // The rows were read again or changed in number.
    void rowsReset();
    void currentChanged(int row);
    void stateChanged(kepo::Dataset::State state);
    // A field of the current row changed (by setValue, post, cancel).
    void valueChanged(const QString &field);
    // The store refused the row for a rule of this field (its control takes
    // the focus, so the user corrects it there).
    void fieldRefused(const QString &field);

private:
    bool readRows();
    // The row `key` as stored now, read by the dataset's own SELECT.
    RowRead readRow(const QVariant &key, QVector<QVariant> *row);
    // What the dataset's statements are made from, and the values of their
    // named parameters now (DatasetSql).
    DatasetShape shape() const;
    DatasetParams paramValues() const;
    // Writes the current row, or deletes it, for post() and deleteRecord().
    RowWriter rowWriter();
    // The user chose to read the current row anew when it was found changed
    // elsewhere: it is the stored row, in browse.
    void takeStoredRow(const QVector<QVariant> &row);
    int fieldIndex(const QString &name) const;
    QVariant convertIn(const QString &field, const QVariant &v) const;
    void setState(State s);
    void moveTo(int row);
    void masterMoved();
    QVariant masterValue() const;

    // On a server, the statement of the last read, kept prepared while its
    // text and the connection's opening stay the same: reading again only
    // binds and executes it (one round trip instead of three).
    struct PreparedRead {
        QSqlQuery query;
        QString text;
        int opening = -1;
    };
    std::unique_ptr<PreparedRead> m_read;
    // The read statement for `text`, prepared now or kept from before
    // (`fresh` says which); null with the failure reported.
    QSqlQuery *readStatement(const QString &text, bool *fresh);

    QString m_name;
    Connection *m_connection;
    QString m_select;
    QString m_orderBy;
    QString m_table;
    QList<QPair<QString, QString>> m_dependents;
    bool m_posting = false;
    QString m_key;
    bool m_autoIncKey = true;
    QList<FieldDef> m_defs;
    QVariantMap m_defaults;
    std::function<bool(Dataset &)> m_beforePost;
    std::function<void(QVariantMap &)> m_calc;
    QStringList m_calcNames;
    Dataset *m_master = nullptr;
    QString m_masterField;
    QString m_detailField;
    QVariantMap m_params;
    QString m_filter;
    QVariantMap m_filterParams;
    bool m_filtered = false;

    QStringList m_fieldNames;
    QVector<QVector<QVariant>> m_rows;
    QVector<QVariant> m_original; // the current row as it was before the edit
    int m_rowBeforeInsert = -1;
    QList<Dataset *> m_details;
    int m_current = -1;
    bool m_eof = true;
    bool m_bof = true;
    State m_state = Inactive;
    bool m_modified = false;
};

} // namespace kepo
