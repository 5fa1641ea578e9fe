/*
 * A table model for a CSV preview. It shows either a borrowed CsvRecords, which it points to and
 * does not own, or its own copy of string rows. Rows with a problem show in red, with the reason
 * as their tooltip. The row titles are line numbers in the file.
 */
#include "CsvPreviewModel.h"

#include <QColor>

namespace kepo {

void CsvPreviewModel::show(const QStringList &header, const CsvRecords *rows,
                           const QList<CsvRowProblem> &problems) {
    beginResetModel();
    m_header = header;
    // The pointer is kept, not copied, so the records must outlive this model's use of them or be
    // replaced by another show.
    m_rows = rows;
    m_own.clear();
    m_refused.clear();
    for (const CsvRowProblem &p : problems)
        m_refused.insert(p.row - 2, p.reason);
    endResetModel();
}

void CsvPreviewModel::show(const QStringList &header, const QList<QStringList> &rows) {
    // The first reset clears the header, the pointer and the problems. The second installs the
    // rows, and with m_rows null, rowCount and data read m_own.
    show(header, nullptr, {});
    beginResetModel();
    m_own = rows;
    endResetModel();
}

void CsvPreviewModel::clear() {
    show({}, nullptr, {});
}

int CsvPreviewModel::rowCount(const QModelIndex &parent) const {
    if (parent.isValid())
        return 0;
    // Borrowed records, when set, take precedence over m_own.
    return m_rows ? int(m_rows->size()) : int(m_own.size());
}

int CsvPreviewModel::columnCount(const QModelIndex &parent) const {
    return parent.isValid() ? 0 : int(m_header.size());
}

QVariant CsvPreviewModel::data(const QModelIndex &index, int role) const {
    if (!index.isValid() || index.row() >= rowCount())
        return {};
    if (role == Qt::DisplayRole)
        return m_rows ? m_rows->field(index.row(), index.column())
                      : m_own.at(index.row()).value(index.column());
    if (role == Qt::ForegroundRole && m_refused.contains(index.row()))
        return QColor(0xd0, 0, 0);
    if (role == Qt::ToolTipRole)
        return m_refused.value(index.row());
    return {};
}

QVariant CsvPreviewModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation == Qt::Horizontal) {
        if (role == Qt::DisplayRole)
            return m_header.value(section);
        return {};
    }
    // Row titles: the row in the file, after the header.
    if (role == Qt::DisplayRole)
        return section + 2;
    if (role == Qt::ForegroundRole && m_refused.contains(section))
        return QColor(0xd0, 0, 0);
    if (role == Qt::ToolTipRole)
        return m_refused.value(section);
    return {};
}

} // namespace kepo
