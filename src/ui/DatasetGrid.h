#pragma once

#include <QList>
#include <QString>
#include <QTableView>

#include <functional>

namespace kepo {

class Dataset;
class DatasetModel;
class SearchSortProxy;

struct GridColumn {
    QString field;
    QString caption;
    int width = 80;
};

// A grid on a data source that selects whole rows: it shows the listed
// fields under their captions, follows the dataset's current row and moves
// it when the user picks a row (a pending change is posted first; when the
// post is refused the selection stays). The highlighted row and the
// dataset's current row are always the same, also when a click on a
// half-shown row would scroll the grid. Ctrl+Delete deletes the selected row
// after a question whose default answer keeps it, where deletion is allowed.
// Column titles sort the rows (`SearchSortProxy`); with search fields set, a
// search text narrows the rows to those that match. Tab leaves the grid.
class DatasetGrid : public QTableView {
    Q_OBJECT
public:
    DatasetGrid(DatasetModel *model, const QList<GridColumn> &columns, QWidget *parent = nullptr);

    Dataset *dataset() const;
    void setDeleteAllowed(bool allowed) { m_deleteAllowed = allowed; }
    // The question asked before Ctrl+Delete removes the current row, made
    // when it is asked; without one, "レコードを削除しますか？".
    void setDeleteQuestion(std::function<QString()> question) {
        m_deleteQuestion = std::move(question);
    }

    // The dataset fields a search text is matched against.
    void setSearchFields(const QStringList &fields);
    void setSearchText(const QString &text);
    int shownRowCount() const;
    // Whether the dataset's current row is one of the rows shown.
    bool currentRowShown() const;

signals:
    void shownRowsChanged(int rows);

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    void applyColumns();
    void followDataset();

    DatasetModel *m_model;
    SearchSortProxy *m_proxy;
    QList<GridColumn> m_columns;
    bool m_deleteAllowed = false;
    std::function<QString()> m_deleteQuestion;
    bool m_syncing = false;
    bool m_picking = false; // the dataset moves to a row picked in the grid
};

} // namespace kepo
