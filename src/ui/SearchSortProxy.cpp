/*
 * Filters and sorts a dataset grid's rows. Each source row gets a search key built from its search
 * fields, only when the filter first needs it, and cached; the key is matched against the folded
 * search text. Sorting compares numbers by value, texts by Japanese collation, and ticks by check
 * state. A model reset or new search fields drop the whole cache, while data changes mark single
 * rows stale; the sort is applied again only after a reset.
 */
#include "SearchSortProxy.h"

#include "data/records/DatasetModel.h"
#include "data/text/Collation.h"
#include "data/text/SearchFold.h"

namespace kepo {

namespace {

// Only these types compare by value in lessThan; anything else, strings of digits included, goes
// to compareJapanese.
bool isNumber(const QVariant &v) {
    switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
        return true;
    default:
        return false;
    }
}

} // namespace

SearchSortProxy::SearchSortProxy(DatasetModel *source, QObject *parent)
    : QSortFilterProxyModel(parent), m_source(source) {
    // Rows keep their place while they are typed into; a new reading of the
    // dataset filters and sorts them again.
    setDynamicSortFilter(false);
    setSourceModel(source);
    connect(source, &QAbstractItemModel::modelReset, this, [this] {
        forgetKeys();
        // sortColumn() is -1 while no column is sorted, and then the reset's own order stands.
        if (sortColumn() >= 0)
            sort(sortColumn(), sortOrder());
    });
    connect(source, &QAbstractItemModel::dataChanged, this,
            [this](const QModelIndex &topLeft, const QModelIndex &bottomRight) {
                // Marks keys stale only, and keyOf rebuilds them on the next filter pass; the
                // bound skips rows the cache has not been sized for yet.
                for (int r = topLeft.row(); r <= bottomRight.row() && r < m_keyKnown.size(); ++r)
                    m_keyKnown[r] = false;
            });
}

void SearchSortProxy::setCaptions(const QHash<QString, QString> &captionsByField) {
    m_captions.clear();
    for (auto it = captionsByField.begin(); it != captionsByField.end(); ++it)
        m_captions.insert(it.key().toLower(), it.value());
    // Signals every column so views fetch the captions again; qMax keeps the range at 0 when there
    // are no columns.
    emit headerDataChanged(Qt::Horizontal, 0, qMax(0, columnCount() - 1));
}

void SearchSortProxy::setSearchFields(const QStringList &fields) {
    m_searchFields = fields;
    forgetKeys();
    invalidateRowsFilter();
}

void SearchSortProxy::setSearchText(const QString &text) {
    if (text == m_text)
        return;
    m_text = text;
    const QString needle = searchFold(text);
    // A new text that folds to the same needle leaves the filter as it is, saving a pass over
    // every row.
    if (needle == m_needle)
        return;
    m_needle = needle;
    invalidateRowsFilter();
}

void SearchSortProxy::forgetKeys() {
    m_keys.clear();
    m_keyKnown.clear();
}

const QString &SearchSortProxy::keyOf(int sourceRow) const {
    const int rows = m_source->rowCount();
    // A row count that differs from the cache size (rows added or removed without a reset)
    // rebuilds the whole cache, with every key unknown.
    if (m_keys.size() != rows) {
        m_keys = QList<QString>(rows);
        m_keyKnown = QList<bool>(rows, false);
    }
    if (!m_keyKnown.at(sourceRow)) {
        QStringList texts;
        const Dataset *ds = m_source->dataset();
        for (const QString &field : m_searchFields) // a field the dataset lacks reads empty
            texts << ds->valueAt(sourceRow, field).toString();
        m_keys[sourceRow] = searchKey(texts);
        m_keyKnown[sourceRow] = true;
    }
    return m_keys.at(sourceRow);
}

bool SearchSortProxy::filterAcceptsRow(int sourceRow, const QModelIndex &sourceParent) const {
    if (m_needle.isEmpty() || sourceParent.isValid())
        return true;
    const Dataset *ds = m_source->dataset();
    if (ds->isEditing() && ds->recNo() == sourceRow)
        return true;
    return keyOf(sourceRow).contains(m_needle);
}

bool SearchSortProxy::lessThan(const QModelIndex &left, const QModelIndex &right) const {
    const QVariant a = left.data(Qt::DisplayRole);
    const QVariant b = right.data(Qt::DisplayRole);
    int c = 0;
    // Example: a Checked cell (2) against an Unchecked one (0) gives c = 2, so unticked rows come
    // first when ascending.
    if (!a.isValid() && !b.isValid()) // ticks show no text
        c = left.data(Qt::CheckStateRole).toInt() - right.data(Qt::CheckStateRole).toInt();
    else if (isNumber(a) && isNumber(b))
        c = a.toDouble() < b.toDouble() ? -1 : (a.toDouble() > b.toDouble() ? 1 : 0);
    else
        c = compareJapanese(a.toString(), b.toString());
    // Equal values keep the dataset's order, in either direction.
    if (c == 0)
        return sortOrder() == Qt::AscendingOrder ? left.row() < right.row()
                                                 : left.row() > right.row();
    return c < 0;
}

QVariant SearchSortProxy::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole) {
        const QString field = m_source->headerData(section, orientation, role).toString();
        // Captions match regardless of case: field "Name" finds a caption set for "NAME", and a
        // field with no caption shows its own name.
        return m_captions.value(field.toLower(), field);
    }
    // The first click on a column title sorts upwards.
    if (orientation == Qt::Horizontal && role == Qt::InitialSortOrderRole)
        return int(Qt::AscendingOrder);
    return QSortFilterProxyModel::headerData(section, orientation, role);
}

} // namespace kepo
