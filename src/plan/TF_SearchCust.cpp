#include "TF_SearchCust.h"

#include "data/TDM.h"
#include "ui/Fonts.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QIdentityProxyModel>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace kepo {

namespace {

struct Column {
    const char *field;
    const char *caption;
};
constexpr Column kColumns[] = {
    {"cid", "顧客番号"}, {"cname1", "顧客名略"}, {"cname2", "顧客名"}, {"cetc1", "備考"}};

// The customer grid's captions over the data source's field names.
class CaptionModel : public QIdentityProxyModel {
public:
    using QIdentityProxyModel::QIdentityProxyModel;
    QVariant headerData(int section, Qt::Orientation o, int role) const override {
        if (o == Qt::Horizontal && role == Qt::DisplayRole) {
            const QString field = QIdentityProxyModel::headerData(section, o, role).toString();
            for (const Column &c : kColumns)
                if (field.compare(QLatin1String(c.field), Qt::CaseInsensitive) == 0)
                    return QString::fromUtf8(c.caption);
        }
        return QIdentityProxyModel::headerData(section, o, role);
    }
};

} // namespace

TF_SearchCust::TF_SearchCust(QWidget *parent) : QDialog(parent) {
    setObjectName(QStringLiteral("F_SearchCust"));
    setWindowTitle(QStringLiteral("追加顧客選択"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setFont(gothicFont(13));
    setFixedSize(645, 310);

    auto *bar = new QWidget;
    bar->setObjectName(QStringLiteral("Panel1"));
    bar->setFixedHeight(65);
    Label1 = new QLabel(QStringLiteral("追加する顧客を選択してください。"));
    B_Ok = new QPushButton(QStringLiteral("選択(&S)"));
    B_Ok->setObjectName(QStringLiteral("B_Ok"));
    B_Ok->setDefault(true);
    B_Cancel = new QPushButton(QStringLiteral("キャンセル(&C)"));
    B_Cancel->setObjectName(QStringLiteral("B_Cancel"));
    auto *barLayout = new QHBoxLayout(bar);
    barLayout->addWidget(Label1);
    barLayout->addStretch();
    for (QPushButton *b : {B_Ok, B_Cancel}) {
        b->setMinimumSize(113, 37);
        barLayout->addWidget(b);
    }

    DBG_Cust = new QTableView;
    DBG_Cust->setObjectName(QStringLiteral("DBG_Cust"));
    DBG_Cust->setAccessibleName(QStringLiteral("顧客一覧"));
    DBG_Cust->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DBG_Cust->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBG_Cust->setSelectionMode(QAbstractItemView::SingleSelection);
    DBG_Cust->verticalHeader()->hide();
    DBG_Cust->horizontalHeader()->setStretchLastSection(true);
    auto *captions = new CaptionModel(this);
    captions->setSourceModel(DM->DS_cust);
    DBG_Cust->setModel(captions);

    auto *top = new QVBoxLayout(this);
    top->setContentsMargins(0, 0, 0, 0);
    top->setSpacing(0);
    top->addWidget(bar);
    top->addWidget(DBG_Cust);

    connect(B_Ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(B_Cancel, &QPushButton::clicked, this, &QDialog::reject);
    // The row chosen in the grid is the dataset's current row, and back.
    connect(DBG_Cust->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [](const QModelIndex &current) {
                if (current.isValid())
                    DM->FD_cust->setRecNo(current.row());
            });
    connect(captions, &QAbstractItemModel::modelReset, this, [this] {
        showColumns();
        followDataset();
    });
    connect(DM->FD_cust, &Dataset::currentChanged, this, &TF_SearchCust::followDataset);
    showColumns();
}

void TF_SearchCust::showColumns() {
    const int n = DBG_Cust->model()->columnCount();
    for (int c = 0; c < n; ++c) {
        bool shown = false;
        for (const Column &col : kColumns)
            shown = shown || DM->DS_cust->fieldColumn(QLatin1String(col.field)) == c;
        DBG_Cust->setColumnHidden(c, !shown);
    }
}

void TF_SearchCust::followDataset() {
    const int row = DM->FD_cust->recNo();
    if (row < 0 || row == DBG_Cust->currentIndex().row())
        return;
    DBG_Cust->setCurrentIndex(DBG_Cust->model()->index(row, DM->DS_cust->fieldColumn("cid")));
}

} // namespace kepo
