#pragma once

#include "data/transfer/CsvImport.h"

#include <QAbstractTableModel>
#include <QHash>

namespace kepo {

// The rows of a CSV file as the import read them, for the import window's
// table: the file's captions as column titles, the file's row numbers as row
// titles, refused rows in red with their reason as tool tip. It reads the
// import's rows where they are, so a file of a hundred thousand rows costs
// no copy.
class CsvPreviewModel : public QAbstractTableModel {
    Q_OBJECT
public:
    using QAbstractTableModel::QAbstractTableModel;

    void show(const QStringList &header, const CsvRecords *rows,
              const QList<CsvRowProblem> &problems);
    // A few rows of its own (the old file's tables and their row counts).
    void show(const QStringList &header, const QList<QStringList> &rows);
    void clear();

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    QStringList m_header;
    const CsvRecords *m_rows = nullptr;
    QList<QStringList> m_own;
    QHash<int, QString> m_refused; // by data row (0-based)
};

} // namespace kepo
