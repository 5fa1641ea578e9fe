#pragma once

#include <QHash>
#include <QList>
#include <QSortFilterProxyModel>
#include <QStringList>

namespace kepo {

class DatasetModel;

// What a dataset grid shows of its data source: the grid's captions over the
// field names, the rows that match the text of a search field, and the order
// of the column title last clicked.
//
// A row matches when its search fields (number, names, reading), folded as
// `searchFold` does, contain the folded search text; the folded fields are
// kept per row, so a keystroke compares texts only. The row being edited or
// added always stays in the list, so input never leaves the screen. Rows are
// filtered and sorted again when the dataset is read again, not while a row
// is typed into. Texts sort in Japanese order (ICU), numbers by value, ticks
// unticked first; sorting by no column (section -1) shows the dataset's own
// order again.
class SearchSortProxy : public QSortFilterProxyModel {
    Q_OBJECT
public:
    SearchSortProxy(DatasetModel *source, QObject *parent = nullptr);

    void setCaptions(const QHash<QString, QString> &captionsByField);
    void setSearchFields(const QStringList &fields);
    void setSearchText(const QString &text);
    QString searchText() const { return m_text; }

    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

protected:
    bool filterAcceptsRow(int sourceRow, const QModelIndex &sourceParent) const override;
    bool lessThan(const QModelIndex &left, const QModelIndex &right) const override;

private:
    const QString &keyOf(int sourceRow) const;
    void forgetKeys();

    DatasetModel *m_source;
    QHash<QString, QString> m_captions; // by lower-case field name
    QStringList m_searchFields;
    QString m_text;
    QString m_needle; // the search text, folded
    mutable QList<QString> m_keys;
    mutable QList<bool> m_keyKnown;
};

} // namespace kepo
