#include "DatasetGrid.h"

#include "MessageBox.h"
#include "SearchSortProxy.h"

#include "data/records/DatasetModel.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QTimer>

namespace kepo {

DatasetGrid::DatasetGrid(DatasetModel *model, const QList<GridColumn> &columns, QWidget *parent)
    : QTableView(parent), m_model(model), m_proxy(new SearchSortProxy(model, this)),
      m_columns(columns) {
    QHash<QString, QString> captions;
    for (const GridColumn &c : columns)
        captions.insert(c.field, c.caption);
    m_proxy->setCaptions(captions);
    setModel(m_proxy);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setAlternatingRowColors(true);
    verticalHeader()->setDefaultSectionSize(20);
    verticalHeader()->setMinimumWidth(18);
    horizontalHeader()->setHighlightSections(false);
    // Tab moves on to the next control, as everywhere in a dialog.
    setTabKeyNavigation(false);
    // A click on a column title sorts up, the second down, the third shows
    // the dataset's own order again.
    horizontalHeader()->setSortIndicator(-1, Qt::AscendingOrder);
    horizontalHeader()->setSortIndicatorClearable(true);
    setSortingEnabled(true);

    connect(m_model, &QAbstractItemModel::modelReset, this, [this] {
        applyColumns();
        followDataset();
    });
    connect(m_proxy, &QAbstractItemModel::layoutChanged, this, &DatasetGrid::followDataset);
    connect(dataset(), &Dataset::currentChanged, this, &DatasetGrid::followDataset);
    connect(selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex &current) {
                if (m_syncing || !current.isValid())
                    return;
                const int row = m_proxy->mapToSource(current).row();
                if (row == dataset()->recNo())
                    return;
                m_picking = true;
                const bool moved = dataset()->setRecNo(row);
                m_picking = false;
                if (!moved)
                    QTimer::singleShot(0, this, &DatasetGrid::followDataset);
            });
    applyColumns();
    followDataset();
}

Dataset *DatasetGrid::dataset() const {
    return m_model->dataset();
}

void DatasetGrid::setSearchFields(const QStringList &fields) {
    m_proxy->setSearchFields(fields);
}

void DatasetGrid::setSearchText(const QString &text) {
    m_proxy->setSearchText(text);
    // The dataset's row follows the list: a row the search hides is not
    // left current, unless it holds input not yet saved.
    const QModelIndex shown = m_proxy->mapFromSource(m_model->index(dataset()->recNo(), 0));
    if (!shown.isValid() && !dataset()->isEditing() && m_proxy->rowCount() > 0)
        dataset()->setRecNo(m_proxy->mapToSource(m_proxy->index(0, 0)).row());
    followDataset();
    emit shownRowsChanged(m_proxy->rowCount());
}

int DatasetGrid::shownRowCount() const {
    return m_proxy->rowCount();
}

bool DatasetGrid::currentRowShown() const {
    return dataset()->recNo() >= 0 &&
           m_proxy->mapFromSource(m_model->index(dataset()->recNo(), 0)).isValid();
}

void DatasetGrid::applyColumns() {
    QHeaderView *h = horizontalHeader();
    for (int i = 0; i < m_model->columnCount(); ++i)
        setColumnHidden(i, true);
    int visual = 0;
    for (const GridColumn &c : std::as_const(m_columns)) {
        const int logical = m_model->fieldColumn(c.field);
        if (logical < 0)
            continue;
        setColumnHidden(logical, false);
        h->moveSection(h->visualIndex(logical), visual++);
        setColumnWidth(logical, c.width);
    }
}

void DatasetGrid::followDataset() {
    const int row = dataset()->recNo();
    m_syncing = true;
    if (row < 0) {
        selectionModel()->clearSelection();
    } else {
        int col = 0;
        if (!m_columns.isEmpty())
            col = qMax(0, m_model->fieldColumn(m_columns.first().field));
        const QModelIndex idx = m_proxy->mapFromSource(m_model->index(row, col));
        if (!idx.isValid()) { // hidden by the search
            selectionModel()->clearSelection();
            m_syncing = false;
            return;
        }
        selectionModel()->setCurrentIndex(idx, QItemSelectionModel::ClearAndSelect |
                                                   QItemSelectionModel::Rows);
        // A row picked with the mouse is not scrolled while the button is
        // down: the rows would move under the pointer, and the selection
        // the press makes would land on the next row.
        if (!m_picking)
            scrollTo(idx);
    }
    m_syncing = false;
}

void DatasetGrid::mouseReleaseEvent(QMouseEvent *event) {
    QTableView::mouseReleaseEvent(event);
    // Once the click is done, a half-shown row picked is brought fully into view.
    if (currentIndex().isValid())
        scrollTo(currentIndex());
}

void DatasetGrid::keyPressEvent(QKeyEvent *event) {
    if (m_deleteAllowed && event->key() == Qt::Key_Delete &&
        (event->modifiers() & Qt::ControlModifier) && dataset()->recNo() >= 0) {
        const QString question =
            m_deleteQuestion ? m_deleteQuestion() : QStringLiteral("レコードを削除しますか？");
        if (MessageBox::riskyQuestion(this, question, QMessageBox::Ok | QMessageBox::Cancel) ==
            QMessageBox::Ok)
            dataset()->deleteRecord();
        return;
    }
    QTableView::keyPressEvent(event);
}

} // namespace kepo
