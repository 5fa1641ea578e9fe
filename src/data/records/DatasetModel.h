#pragma once

#include "Dataset.h"

#include <QAbstractTableModel>
#include <QSet>

namespace kepo {

// A data source: presents a dataset's rows to grids, one column per field,
// headed by the field name (views put their own captions over it). Boolean
// fields show as check boxes; fields named editable are ticked in place.
class DatasetModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit DatasetModel(Dataset *dataset, QObject *parent = nullptr);

    Dataset *dataset() const { return m_dataset; }
    int fieldColumn(const QString &field) const;
    void setEditableFields(const QStringList &fields);

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;

private:
    void reset();
    void currentValueChanged();

    Dataset *m_dataset;
    QStringList m_fields;
    QSet<QString> m_editable;
    int m_rows = 0;
};

} // namespace kepo
