/*
 * Keeps the rows of a SELECT in memory with a current row and a state: Inactive, Browse, Edit or
 * Insert. Edits are written back one row at a time through RowWriter. A dataset is configured
 * first (setSql, setTable, setFields, parameters), then open() reads the rows. readRows builds the
 * query text from shape() and paramValues() and replaces m_rows and m_fieldNames only when the
 * whole read succeeds. Moving the current row (setRecNo), appending and refreshing first save
 * pending edits, in the detail datasets and then in this one, via checkBrowseMode, and give up if
 * a save is refused. A detail registered with setMaster reads its rows again whenever its master's
 * row moves, its link field changes, or the master closes.
 */
#include "Dataset.h"

#include "Connection.h"
#include "DatasetSql.h"
#include "RowWriter.h"
#include "data/base/DataHooks.h"
#include "data/server/ServerStore.h"
#include "data/store/StoreErrors.h"

#include <QScopeGuard>
#include <QScopedValueRollback>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

namespace kepo {

namespace {

QString readFailedMessage(const QSqlError &error) {
    return QStringLiteral("データを読み込めなかったため、表示を中止しました。\n%1")
        .arg(describeStoreError(error));
}

// Binds by placeholder name, so the order of `values` does not matter.
void bindNamed(QSqlQuery &q, const QList<NamedValue> &values) {
    for (const NamedValue &v : values)
        q.bindValue(v.placeholder, v.value);
}

} // namespace

// The object name is the dataset's name, so it can be found by name among its parent's children.
Dataset::Dataset(const QString &name, Connection *connection, QObject *parent)
    : QObject(parent), m_name(name), m_connection(connection) {
    setObjectName(name);
}

Dataset::~Dataset() = default;

// --- configuration -------------------------------------------------------

void Dataset::setSql(const QString &select, const QString &orderBy) {
    m_select = select;
    m_orderBy = orderBy;
}

// An empty table makes the dataset read-only: edit, append and deleteRecord all refuse while
// m_table is empty.
void Dataset::setTable(const QString &table, const QString &key, bool autoIncKey) {
    m_table = table;
    m_key = key;
    m_autoIncKey = autoIncKey;
}

// Only fields with a valid default add one. Defaults set earlier, by setFields or setDefault, stay
// unless a field of the same name replaces them.
void Dataset::setFields(const QList<FieldDef> &fields) {
    m_defs = fields;
    for (const FieldDef &f : fields)
        if (f.defaultValue.isValid())
            m_defaults.insert(f.name, f.defaultValue);
}

// Matching ignores case. The pointer points into m_defs, so it lasts only until setFields replaces
// the list.
const FieldDef *Dataset::fieldDef(const QString &name) const {
    for (const FieldDef &f : m_defs)
        if (f.name.compare(name, Qt::CaseInsensitive) == 0)
            return &f;
    return nullptr;
}

void Dataset::setDefault(const QString &field, const QVariant &value) {
    m_defaults.insert(field, value);
}

QVariant Dataset::defaultValue(const QString &field) const {
    return m_defaults.value(field);
}

// Null while inserting and whenever no edit is under way: m_original is empty outside Edit, so the
// index check fails.
QVariant Dataset::originalValue(const QString &field) const {
    const int i = fieldIndex(field);
    return m_state == Insert || i < 0 || i >= m_original.size() ? QVariant() : m_original.at(i);
}

void Dataset::setBeforePost(std::function<bool(Dataset &)> check) {
    m_beforePost = std::move(check);
}

// Registering in the master's m_details makes the master save this dataset's pending changes
// before it moves or refreshes. Three events bring a new read: a new current row, a change to the
// link field in place, and the master closing.
void Dataset::setMaster(Dataset *master, const QString &masterField, const QString &detailField) {
    m_master = master;
    m_masterField = masterField;
    m_detailField = detailField;
    master->m_details.append(this);
    connect(master, &Dataset::currentChanged, this, &Dataset::masterMoved);
    connect(master, &Dataset::valueChanged, this, [this](const QString &field) {
        if (field.compare(m_masterField, Qt::CaseInsensitive) == 0)
            masterMoved();
    });
    connect(master, &Dataset::closed, this, &Dataset::masterMoved);
}

void Dataset::setCalcFields(const QStringList &names, std::function<void(QVariantMap &)> calc) {
    m_calcNames = names;
    m_calc = std::move(calc);
}

void Dataset::setParam(const QString &name, const QVariant &value) {
    // Parameter names are stored in lower case, so setParam and param ignore case.
    m_params.insert(name.toLower(), value);
}

QVariant Dataset::param(const QString &name) const {
    return m_params.value(name.toLower());
}

void Dataset::setFilter(const QString &condition, const QVariantMap &params) {
    m_filter = condition;
    m_filterParams.clear();
    for (auto it = params.begin(); it != params.end(); ++it)
        m_filterParams.insert(it.key().toLower(), it.value());
    // A changed filter takes effect at once only while filtering is on. Otherwise it waits for
    // setFiltered(true).
    if (m_filtered && isOpen())
        refresh();
}

void Dataset::setFiltered(bool on) {
    if (m_filtered == on)
        return;
    m_filtered = on;
    if (isOpen())
        refresh();
}

// --- statements -------------------------------------------------------------

DatasetShape Dataset::shape() const {
    DatasetShape shape;
    shape.select = m_select;
    shape.orderBy = m_orderBy;
    shape.followsMaster = m_master != nullptr;
    shape.detailField = m_detailField;
    if (m_filtered)
        shape.filter = m_filter;
    shape.table = m_table;
    shape.key = m_key;
    shape.autoIncKey = m_autoIncKey;
    shape.fields = m_fieldNames;
    shape.calcFields = m_calcNames;
    shape.dependents = m_dependents;
    return shape;
}

DatasetParams Dataset::paramValues() const {
    return {masterValue(), m_filterParams, m_params};
}

RowWriter Dataset::rowWriter() {
    return RowWriter(
        m_connection, shape(),
        [this](const QVariant &key, QVector<QVariant> *row) { return readRow(key, row); },
        [this](const QString &field) { emit fieldRefused(field); });
}

// Without a master row the value is a typed null int, which matches no row, so a detail under an
// empty or closed master reads no rows.
QVariant Dataset::masterValue() const {
    if (!m_master || !m_master->isOpen() || m_master->isEmpty())
        return QVariant(QMetaType(QMetaType::Int)); // null: matches no row
    return m_master->value(m_masterField);
}

int Dataset::fieldIndex(const QString &name) const {
    return indexOfField(m_fieldNames, name);
}

// Null values and fields without a definition pass through unchanged. Empty text becomes null for
// Integer and Float fields, and "12" becomes 12. A Date field's text has slashes turned into
// dashes and only its first ten characters parsed as an ISO date, so a trailing time is dropped.
// Text that cannot be parsed gives an invalid QDate.
QVariant Dataset::convertIn(const QString &field, const QVariant &v) const {
    const FieldDef *def = fieldDef(field);
    if (!def || v.isNull())
        return v;
    switch (def->type) {
    case FieldDef::Integer:
        return v.toString().isEmpty() ? QVariant() : QVariant(v.toInt());
    case FieldDef::Float:
        return v.toString().isEmpty() ? QVariant() : QVariant(v.toDouble());
    case FieldDef::Boolean:
        return QVariant(v.toBool());
    case FieldDef::Date: {
        if (v.typeId() == QMetaType::QDate)
            return v;
        if (v.typeId() == QMetaType::QDateTime)
            return v.toDateTime().date();
        QString s = v.toString().trimmed();
        s.replace(QLatin1Char('/'), QLatin1Char('-'));
        return QDate::fromString(s.left(10), Qt::ISODate);
    }
    case FieldDef::Text:
        return QVariant(v.toString());
    }
    return v;
}

QSqlQuery *Dataset::readStatement(const QString &text, bool *fresh) {
    // Only a server's statement is kept: on the file preparing costs no
    // round trip, and the driver would go on with the columns a kept
    // statement first had, should another program change the table.
    const bool server = isServer(m_connection->database());
    *fresh = !server || !m_read || m_read->text != text ||
             m_read->opening != m_connection->openings();
    if (*fresh) {
        m_read.reset();
        auto read = std::make_unique<PreparedRead>(
            PreparedRead{QSqlQuery(m_connection->database()), text, m_connection->openings()});
        // A server's rows come in one result, not one message each.
        read->query.setForwardOnly(!server);
        // On a failed prepare, m_read has already been reset, so the next call tries preparing
        // again.
        if (!read->query.prepare(text)) {
            reportError(describeStoreError(read->query.lastError()));
            return nullptr;
        }
        m_read = std::move(read);
    }
    return &m_read->query;
}

// The ensureOpen call opens the connection on first use, reporting any failure to the user.
bool Dataset::readRows() {
    if (!m_connection->ensureOpen())
        return false;
    BusyScope busy;
    const DatasetQuery query = rowsQuery(shape(), paramValues());
    bool fresh = false;
    QSqlQuery *statement = readStatement(query.text, &fresh);
    if (!statement)
        return false;
    bindNamed(*statement, query.values);
    bool executed = statement->exec();
    // A statement kept from before may no longer fit the table (another
    // desk's program changed it): it is prepared again, once.
    if (!executed && !fresh) {
        m_read.reset();
        statement = readStatement(query.text, &fresh);
        if (!statement)
            return false;
        bindNamed(*statement, query.values);
        executed = statement->exec();
    }
    if (!executed) {
        reportError(readFailedMessage(statement->lastError()));
        // The statement is dropped so that the next read prepares it from scratch.
        m_read.reset();
        return false;
    }
    QSqlQuery &q = *statement;
    // Done with the result (whatever way this function ends), the statement
    // holds nothing of the store until it runs again.
    auto finished = qScopeGuard([&q] { q.finish(); });
    const QSqlRecord rec = q.record();
    QStringList names;
    for (int i = 0; i < rec.count(); ++i)
        names << rec.fieldName(i);
    // The stored columns are the ones the result reports. The calculated names follow them, so
    // calc fields always sit at the end of each row.
    const int stored = names.size();
    names += m_calcNames;

    // Field definitions are looked up once per column, not once per row. A column without a
    // definition keeps the value as read.
    QVector<const FieldDef *> defs(stored);
    for (int i = 0; i < stored; ++i)
        defs[i] = fieldDef(names.at(i));

    // Rows go into a list of their own: a read that fails part-way leaves
    // what the dataset held before, never a part of the table.
    QVector<QVector<QVariant>> rows;
    while (q.next()) {
        QVector<QVariant> row(names.size());
        for (int i = 0; i < stored; ++i) {
            const QVariant v = storedValue(q, i);
            row[i] = defs[i] ? convertIn(names.at(i), v) : v;
        }
        if (m_calc) {
            // The calc function sees only the stored values, keyed by column name. A calc name it
            // leaves unset comes back as an invalid QVariant.
            QVariantMap map;
            for (int i = 0; i < stored; ++i)
                map.insert(names.at(i), row.at(i));
            m_calc(map);
            for (int i = stored; i < names.size(); ++i)
                row[i] = map.value(names.at(i));
        }
        rows.append(std::move(row));
    }
    // next() also ends when a row cannot be read (a damaged page, a disk
    // error): only a read that reached the end without an error counts.
    if (q.lastError().isValid()) {
        reportError(readFailedMessage(q.lastError()));
        return false;
    }
    // Names and rows are replaced together, and only here, so the field indexes always match the
    // rows.
    m_fieldNames = names;
    m_rows = std::move(rows);
    return true;
}

// Fills only the slots of `row` whose column the result has, leaving the others, such as calc
// fields, as they were. No row and no error means Missing. A failed exec, or a prepare that failed
// before it, leaves an error and gives Failed.
RowRead Dataset::readRow(const QVariant &key, QVector<QVariant> *row) {
    const DatasetQuery query = rowQuery(shape(), paramValues(), key);
    QSqlQuery q(m_connection->database());
    q.setForwardOnly(true);
    q.prepare(query.text);
    bindNamed(q, query.values);
    if (!q.exec() || !q.next()) {
        if (q.lastError().isValid()) {
            reportError(readFailedMessage(q.lastError()));
            return RowRead::Failed;
        }
        return RowRead::Missing;
    }
    for (int i = 0; i < m_fieldNames.size(); ++i) {
        const int col = q.record().indexOf(m_fieldNames.at(i));
        if (col >= 0)
            (*row)[i] = convertIn(m_fieldNames.at(i), storedValue(q, col));
    }
    return RowRead::Found;
}

// Runs m_select as a command with the named parameters bound. No rows are read, and the dataset's
// rows and state do not change.
bool Dataset::execSql() {
    if (!m_connection->ensureOpen())
        return false;
    BusyScope busy;
    QSqlQuery q(m_connection->database());
    if (!q.prepare(m_select)) {
        reportError(describeStoreError(q.lastError()));
        return false;
    }
    bindNamed(q, namedValues(m_select, paramValues()));
    if (!q.exec()) {
        reportError(describeStoreError(q.lastError()));
        return false;
    }
    return true;
}

// --- life ----------------------------------------------------------------

bool Dataset::open() {
    if (isOpen())
        return true;
    if (!readRows())
        return false;
    // After opening, the first row is current, or -1 when there are none.
    m_current = m_rows.isEmpty() ? -1 : 0;
    m_bof = true;
    m_eof = m_rows.isEmpty();
    m_modified = false;
    setState(Browse);
    emit opened();
    emit rowsReset();
    emit currentChanged(m_current);
    return true;
}

// Dropping the rows also drops any unsaved edit. Details connected to closed() read again with a
// null master value and so become empty.
void Dataset::close() {
    if (!isOpen())
        return;
    m_rows.clear();
    m_original.clear();
    m_current = -1;
    m_eof = m_bof = true;
    m_modified = false;
    setState(Inactive);
    emit rowsReset();
    emit closed();
}

bool Dataset::refresh() {
    if (!isOpen())
        return open();
    // Details follow the current row when it is read again: their pending
    // changes are saved first, as when the row moves.
    for (Dataset *d : std::as_const(m_details))
        if (!d->checkBrowseMode())
            return false;
    if (!checkBrowseMode())
        return false;
    // The key has to be taken before readRows replaces the rows.
    const QVariant key = (!m_key.isEmpty() && m_current >= 0) ? value(m_key) : QVariant();
    const int oldRow = m_current;
    if (!readRows())
        return false;
    // The row is found by key first. Failing that, the same index clamped to the new count is
    // used: with row 5 current, 3 rows now and the key gone, row 2 becomes current.
    int row = m_rows.isEmpty() ? -1 : qBound(0, oldRow, int(m_rows.size()) - 1);
    const int k = fieldIndex(m_key);
    if (key.isValid() && k >= 0)
        for (int i = 0; i < m_rows.size(); ++i)
            if (m_rows.at(i).at(k) == key) {
                row = i;
                break;
            }
    m_current = row;
    m_bof = row <= 0;
    m_eof = m_rows.isEmpty();
    emit rowsReset();
    emit currentChanged(m_current);
    return true;
}

// --- moving ----------------------------------------------------------------

bool Dataset::setRecNo(int row) {
    // Asking for the current row returns true if the dataset is open. Details are saved before
    // this dataset, and any refused save stops the move.
    if (!isOpen() || row == m_current)
        return isOpen();
    for (Dataset *d : std::as_const(m_details))
        if (!d->checkBrowseMode())
            return false;
    const int count = int(m_rows.size());
    if (!checkBrowseMode())
        return false;
    // An untouched appended row was dropped: the rows after it did not move.
    if (m_rows.size() < count && row >= m_rows.size())
        row = int(m_rows.size()) - 1;
    if (row < 0 || row >= m_rows.size())
        return false;
    moveTo(row);
    return true;
}

// eof here only reflects an empty dataset. last() and next() set it on their own when they reach
// or pass the end.
void Dataset::moveTo(int row) {
    m_current = row;
    m_bof = row <= 0;
    m_eof = m_rows.isEmpty();
    emit currentChanged(row);
}

bool Dataset::first() {
    if (m_rows.isEmpty()) {
        m_eof = m_bof = true;
        return false;
    }
    if (!setRecNo(0))
        return false;
    // bof is set even when row 0 was already current and setRecNo had nothing to do.
    m_bof = true;
    m_eof = m_rows.isEmpty();
    return true;
}

bool Dataset::last() {
    if (m_rows.isEmpty())
        return false;
    if (!setRecNo(int(m_rows.size()) - 1))
        return false;
    m_eof = true;
    return true;
}

bool Dataset::next() {
    // At the last row, next sets eof and returns false without moving.
    if (m_current + 1 >= m_rows.size()) {
        m_eof = true;
        return false;
    }
    if (!setRecNo(m_current + 1))
        return false;
    m_bof = false;
    return true;
}

bool Dataset::prior() {
    if (m_current <= 0) {
        m_bof = true;
        return false;
    }
    if (!setRecNo(m_current - 1))
        return false;
    m_eof = false;
    return true;
}

// --- fields -------------------------------------------------------------------

QVariant Dataset::valueAt(int row, const QString &field) const {
    const int i = fieldIndex(field);
    // An unknown field or a row out of range gives an invalid QVariant.
    if (row < 0 || row >= m_rows.size() || i < 0)
        return {};
    return m_rows.at(row).at(i);
}

QVariant Dataset::value(const QString &field) const {
    return valueAt(m_current, field);
}

QString Dataset::asString(const QString &field) const {
    const QVariant v = value(field);
    // Dates are shown as yyyy/MM/dd. Other values use QVariant's own text.
    if (v.typeId() == QMetaType::QDate)
        return v.toDate().toString(QStringLiteral("yyyy/MM/dd"));
    return v.toString();
}

int Dataset::asInt(const QString &field) const {
    return value(field).toInt();
}
bool Dataset::asBool(const QString &field) const {
    return value(field).toBool();
}

QDate Dataset::asDate(const QString &field) const {
    const QVariant v = value(field);
    if (v.typeId() == QMetaType::QDate)
        return v.toDate();
    // Text is parsed the same way convertIn parses a Date field.
    return QDate::fromString(v.toString().left(10).replace('/', '-'), Qt::ISODate);
}

bool Dataset::setValue(const QString &field, const QVariant &v) {
    const int i = fieldIndex(field);
    if (i < 0 || m_current < 0)
        return false;
    // Writing to a browsed row starts Edit on its own. In Inactive, or on a dataset without a
    // table, the write is refused.
    if (m_state == Browse && !edit())
        return false;
    if (!isEditing())
        return false;
    const QVariant converted = convertIn(field, v);
    QVariant &slot = m_rows[m_current][i];
    // Null-ness is compared too, so 0 changed to null, or null changed to 0, still counts as a
    // change.
    if (slot == converted && slot.isNull() == converted.isNull())
        return true;
    slot = converted;
    m_modified = true;
    emit valueChanged(m_fieldNames.at(i));
    return true;
}

// --- editing -----------------------------------------------------------------

void Dataset::setState(State s) {
    if (m_state == s)
        return;
    m_state = s;
    emit stateChanged(s);
}

bool Dataset::edit() {
    if (isEditing())
        return true;
    if (m_state != Browse || m_current < 0 || m_table.isEmpty())
        return false;
    // The snapshot is what cancel restores, and post uses it to address the stored row.
    m_original = m_rows.at(m_current);
    m_modified = false;
    setState(Edit);
    return true;
}

bool Dataset::append() {
    if (!isOpen() || m_table.isEmpty())
        return false;
    // Pending changes are saved before the new row is added, details first. A detail cannot append
    // without a master row to link to.
    for (Dataset *d : std::as_const(m_details))
        if (!d->checkBrowseMode())
            return false;
    if (!checkBrowseMode())
        return false;
    if (m_master && (!m_master->isOpen() || m_master->isEmpty()))
        return false;
    if (m_fieldNames.isEmpty())
        return false;
    QVector<QVariant> row(m_fieldNames.size());
    for (int i = 0; i < m_fieldNames.size(); ++i) {
        const QString &n = m_fieldNames.at(i);
        // Default names match fields regardless of case and go through convertIn, so a default
        // given as text still gets the field's type.
        for (auto it = m_defaults.begin(); it != m_defaults.end(); ++it)
            if (it.key().compare(n, Qt::CaseInsensitive) == 0)
                row[i] = convertIn(n, it.value());
    }
    if (m_master) {
        const int d = fieldIndex(m_detailField);
        if (d >= 0)
            row[d] = masterValue();
    }
    // The new row always goes at the end. The row current before it is remembered so cancel can
    // return there.
    m_rowBeforeInsert = m_current;
    m_rows.append(row);
    m_current = int(m_rows.size()) - 1;
    m_eof = false;
    m_modified = false;
    setState(Insert);
    emit rowsReset();
    emit currentChanged(m_current);
    return true;
}

bool Dataset::post() {
    if (!isEditing())
        return isOpen();
    // A window that posts when it loses the focus would post again while the
    // check before posting asks its question: that post waits for this one.
    if (m_posting)
        return false;
    // The flag is cleared however post ends, so a refused or failed post does not block the next
    // one.
    const QScopedValueRollback<bool> posting(m_posting, true);
    if (m_beforePost && !m_beforePost(*this))
        return false;
    if (!m_connection->ensureOpen())
        return false;
    BusyScope busy;
    RowWriter writer = rowWriter();
    QVariant key;
    RowWriter::Written written;
    if (m_state == Insert) {
        written = writer.insert(m_rows.at(m_current), &key);
    } else {
        // The key comes from the original row, so an edit that changes the key still updates the
        // stored row it came from.
        key = m_original.value(fieldIndex(m_key));
        written = writer.update(key, m_original, m_rows.at(m_current));
    }
    // The store's own copy replaces the edit and the state goes back to Browse, yet post still
    // returns false.
    if (written == RowWriter::Written::ReadAnew)
        takeStoredRow(writer.storedRow());
    if (written != RowWriter::Written::Yes)
        return false;
    // Read back what the store made of the row (its number, its defaults).
    QVector<QVariant> stored = m_rows.at(m_current);
    // If the row cannot be read back, the values as written are kept.
    if (readRow(key, &stored) == RowRead::Found)
        m_rows[m_current] = stored;
    m_original.clear();
    m_modified = false;
    setState(Browse);
    for (const QString &n : std::as_const(m_fieldNames))
        emit valueChanged(n);
    return true;
}

void Dataset::cancel() {
    // In Edit the row goes back to its snapshot. In Insert the new row is removed and the
    // remembered row, clamped to the count, becomes current. In Browse nothing happens.
    if (m_state == Edit) {
        m_rows[m_current] = m_original;
        m_original.clear();
        m_modified = false;
        setState(Browse);
        for (const QString &n : std::as_const(m_fieldNames))
            emit valueChanged(n);
    } else if (m_state == Insert) {
        m_rows.removeAt(m_current);
        m_modified = false;
        m_current = m_rows.isEmpty() ? -1 : qBound(0, m_rowBeforeInsert, int(m_rows.size()) - 1);
        m_eof = m_rows.isEmpty();
        setState(Browse);
        emit rowsReset();
        emit currentChanged(m_current);
    }
}

bool Dataset::deleteRecord() {
    // An unsaved new row is simply dropped; nothing is written.
    if (m_state == Insert) {
        cancel();
        return true;
    }
    if (!isOpen() || m_current < 0 || m_table.isEmpty())
        return false;
    // Unsaved edits are thrown away so that the stored row, not the edited one, is the one
    // removed.
    if (m_state == Edit)
        cancel();
    if (!m_connection->ensureOpen())
        return false;
    BusyScope busy;
    RowWriter writer = rowWriter();
    const RowWriter::Written written = writer.remove(value(m_key), m_rows.at(m_current));
    if (written == RowWriter::Written::ReadAnew)
        takeStoredRow(writer.storedRow());
    if (written != RowWriter::Written::Yes)
        return false;
    m_rows.removeAt(m_current);
    // The same index stays current, now holding the next row, or the new last row: deleting index
    // 4 of 5 leaves index 3.
    m_current = m_rows.isEmpty() ? -1 : qMin(m_current, int(m_rows.size()) - 1);
    m_eof = m_rows.isEmpty();
    emit rowsReset();
    emit currentChanged(m_current);
    return true;
}

void Dataset::takeStoredRow(const QVector<QVariant> &row) {
    m_rows[m_current] = row;
    m_original.clear();
    m_modified = false;
    setState(Browse);
    for (const QString &n : std::as_const(m_fieldNames))
        emit valueChanged(n);
    emit rowsReset();
    emit currentChanged(m_current);
}

bool Dataset::checkBrowseMode() {
    // An appended row nobody touched is dropped instead of written. Any other edit is posted, and
    // its result decides whether the caller may go on.
    if (m_state == Insert && !m_modified) {
        cancel();
        return true;
    }
    if (isEditing())
        return post();
    return true;
}

// --- master / detail ----------------------------------------------------------

void Dataset::masterMoved() {
    // A detail that is not open ignores its master, so it reads rows only once it has been opened.
    if (!isOpen())
        return;
    if (isEditing())
        cancel(); // the master has already asked us to post; what is left was refused
    if (!readRows()) {
        // The rows of the previous master must not stand under the new one.
        close();
        return;
    }
    m_current = m_rows.isEmpty() ? -1 : 0;
    m_bof = true;
    m_eof = m_rows.isEmpty();
    emit rowsReset();
    emit currentChanged(m_current);
}

} // namespace kepo
