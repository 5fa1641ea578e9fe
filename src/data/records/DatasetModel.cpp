/*
 * Presents a Dataset to Qt item views as a flat table with one column per field. The model keeps
 * its own copy of the field names and row count, and refreshes it only on the dataset's rowsReset
 * signal. Cell values are read through valueAt, and edits go through the dataset's current row. A
 * cell becomes editable only if its field was named in setEditableFields. Boolean cells show and
 * take only a check state.
 */
#include "DatasetModel.h"

namespace kepo {

DatasetModel::DatasetModel(Dataset *dataset, QObject *parent)
    : QAbstractTableModel(parent), m_dataset(dataset) {
    // The part of the dataset's name after its first underscore is kept: "q_cust" gives "DS_cust".
    // A name with no underscore gives indexOf -1, so mid(0) keeps the whole name.
    setObjectName(QStringLiteral("DS_") + dataset->name().mid(dataset->name().indexOf('_') + 1));
    connect(dataset, &Dataset::rowsReset, this, &DatasetModel::reset);
    // The signal's field name is not used; the whole current row is marked changed.
    connect(dataset, &Dataset::valueChanged, this, &DatasetModel::currentValueChanged);
    reset();
}

void DatasetModel::reset() {
    // The field list and count are cached only here, so views see a stable shape until the dataset
    // reports a reset.
    beginResetModel();
    m_fields = m_dataset->fieldNames();
    m_rows = m_dataset->recordCount();
    endResetModel();
}

void DatasetModel::currentValueChanged() {
    const int row = m_dataset->recNo();
    // The current row can be -1 on an empty dataset, or past the cached count before the next
    // reset reaches the model.
    if (row < 0 || row >= m_rows || m_fields.isEmpty())
        return;
    emit dataChanged(index(row, 0), index(row, int(m_fields.size()) - 1));
}

int DatasetModel::fieldColumn(const QString &field) const {
    for (int i = 0; i < m_fields.size(); ++i)
        if (m_fields.at(i).compare(field, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

void DatasetModel::setEditableFields(const QStringList &fields) {
    m_editable.clear();
    for (const QString &f : fields)
        m_editable.insert(f.toLower());
}

int DatasetModel::rowCount(const QModelIndex &parent) const {
    return parent.isValid() ? 0 : m_rows;
}

int DatasetModel::columnCount(const QModelIndex &parent) const {
    return parent.isValid() ? 0 : int(m_fields.size());
}

QVariant DatasetModel::data(const QModelIndex &index, int role) const {
    if (!index.isValid() || index.row() >= m_rows)
        return {};
    const QString &field = m_fields.at(index.column());
    const QVariant v = m_dataset->valueAt(index.row(), field);
    const FieldDef *def = m_dataset->fieldDef(field);
    // A declared Boolean, or a value that arrives as bool, is treated as a check box. Such a cell
    // gives no DisplayRole text, so the view shows only the check.
    const bool isBool = (def && def->type == FieldDef::Boolean) || v.typeId() == QMetaType::Bool;
    if (isBool) {
        if (role == Qt::CheckStateRole)
            return v.toBool() ? Qt::Checked : Qt::Unchecked;
        if (role == Qt::AccessibleTextRole)
            return v.toBool() ? QStringLiteral("はい") : QStringLiteral("いいえ");
        return {};
    }
    if (role == Qt::DisplayRole || role == Qt::EditRole || role == Qt::AccessibleTextRole) {
        // Dates are shown as yyyy/MM/dd text for display and for editing.
        if (v.typeId() == QMetaType::QDate)
            return v.toDate().toString(QStringLiteral("yyyy/MM/dd"));
        return v;
    }
    return {};
}

bool DatasetModel::setData(const QModelIndex &index, const QVariant &value, int role) {
    if (!index.isValid() || !(flags(index) & (Qt::ItemIsEditable | Qt::ItemIsUserCheckable)))
        return false;
    // setValue works only on the dataset's current row, so the dataset first moves to the edited
    // row. That move posts any pending change, and a refused post blocks the edit.
    if (index.row() != m_dataset->recNo() && !m_dataset->setRecNo(index.row()))
        return false;
    const QString &field = m_fields.at(index.column());
    if (role == Qt::CheckStateRole)
        return m_dataset->setValue(field, value.toInt() == Qt::Checked);
    if (role == Qt::EditRole)
        return m_dataset->setValue(field, value);
    return false;
}

Qt::ItemFlags DatasetModel::flags(const QModelIndex &index) const {
    Qt::ItemFlags f = QAbstractTableModel::flags(index);
    if (!index.isValid())
        return f;
    const QString &field = m_fields.at(index.column());
    // Editable names are stored lower-cased, so the lookup ignores case.
    if (m_editable.contains(field.toLower())) {
        const FieldDef *def = m_dataset->fieldDef(field);
        const QVariant v = m_dataset->valueAt(index.row(), field);
        if ((def && def->type == FieldDef::Boolean) || v.typeId() == QMetaType::Bool)
            f |= Qt::ItemIsUserCheckable;
        else
            f |= Qt::ItemIsEditable;
    }
    return f;
}

QVariant DatasetModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 &&
        section < m_fields.size())
        return m_fields.at(section);
    return QAbstractTableModel::headerData(section, orientation, role);
}

} // namespace kepo
