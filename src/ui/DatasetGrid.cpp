#include "DatasetGrid.h"

#include "MessageBox.h"

#include "data/DatasetModel.h"

#include <QHeaderView>
#include <QIdentityProxyModel>
#include <QKeyEvent>
#include <QTimer>

namespace kepo {

// Puts the grid's captions over the data source's field names.
class CaptionProxy : public QIdentityProxyModel {
public:
    CaptionProxy(DatasetModel *source, QObject *parent)
        : QIdentityProxyModel(parent), m_source(source) {
        setSourceModel(source);
    }
    QHash<QString, QString> captions;

    QVariant headerData(int section, Qt::Orientation o, int role) const override {
        if (o == Qt::Horizontal && role == Qt::DisplayRole) {
            const QString field = m_source->headerData(section, o, role).toString();
            return captions.value(field.toLower(), field);
        }
        return QIdentityProxyModel::headerData(section, o, role);
    }

private:
    DatasetModel *m_source;
};

DatasetGrid::DatasetGrid(DatasetModel *model, const QList<GridColumn> &columns, QWidget *parent)
    : QTableView(parent), m_model(model), m_proxy(new CaptionProxy(model, this)),
      m_columns(columns) {
    for (const GridColumn &c : columns)
        m_proxy->captions.insert(c.field.toLower(), c.caption);
    setModel(m_proxy);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setAlternatingRowColors(true);
    verticalHeader()->setDefaultSectionSize(20);
    verticalHeader()->setMinimumWidth(18);
    horizontalHeader()->setHighlightSections(false);

    connect(m_proxy, &QAbstractItemModel::modelReset, this, [this] {
        applyColumns();
        followDataset();
    });
    connect(dataset(), &Dataset::currentChanged, this, &DatasetGrid::followDataset);
    connect(selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex &current) {
                if (m_syncing || !current.isValid())
                    return;
                if (current.row() == dataset()->recNo())
                    return;
                m_picking = true;
                const bool moved = dataset()->setRecNo(current.row());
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
        const QModelIndex idx = m_proxy->index(row, col);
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
