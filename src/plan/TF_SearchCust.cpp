#include "TF_SearchCust.h"

#include "data/records/Dataset.h"
#include "data/records/TDM.h"
#include "ui/CustomerSearch.h"
#include "ui/DatasetGrid.h"
#include "ui/FixedDialog.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace kepo {

TF_SearchCust::TF_SearchCust(QWidget *parent) : QDialog(parent) {
    setUpFixedDialog(this, QStringLiteral("F_SearchCust"), QStringLiteral("追加顧客選択"),
                     QSize(645, 310));

    auto *bar = new QWidget;
    bar->setObjectName(QStringLiteral("Panel1"));
    bar->setFixedHeight(65);
    Label1 = new QLabel(QStringLiteral("追加する顧客を選択してください。"));
    B_Ok = new QPushButton(QStringLiteral("選択(&S)"));
    B_Ok->setObjectName(QStringLiteral("B_Ok"));
    B_Cancel = new QPushButton(QStringLiteral("キャンセル(&C)"));
    B_Cancel->setObjectName(QStringLiteral("B_Cancel"));
    auto *barLayout = new QHBoxLayout(bar);
    barLayout->addWidget(Label1);
    barLayout->addStretch();
    for (QPushButton *b : {B_Ok, B_Cancel}) {
        b->setMinimumSize(113, 37);
        barLayout->addWidget(b);
    }

    DBG_Cust =
        new DatasetGrid(DM->DS_cust, {{QStringLiteral("cid"), QStringLiteral("顧客番号"), 80},
                                      {QStringLiteral("cname1"), QStringLiteral("顧客名略"), 90},
                                      {QStringLiteral("cname2"), QStringLiteral("顧客名"), 160},
                                      {QStringLiteral("cetc1"), QStringLiteral("備考"), 90}});
    DBG_Cust->setObjectName(QStringLiteral("DBG_Cust"));
    DBG_Cust->setAccessibleName(QStringLiteral("顧客一覧"));
    DBG_Cust->horizontalHeader()->setStretchLastSection(true);

    auto *top = new QVBoxLayout(this);
    top->setContentsMargins(0, 0, 0, 0);
    top->setSpacing(0);
    top->addWidget(bar);
    QWidget *list = listWithSearch(DBG_Cust, &E_Search);
    list->layout()->setContentsMargins(8, 6, 8, 0);
    top->addWidget(list);
    // Enter chooses, wherever the focus is but on "キャンセル(&C)". Set once
    // the button is in the window: a button without its dialog cannot
    // become the dialog's default, and the dialog would take the first
    // button in the tab order.
    B_Ok->setDefault(true);
    // Typing finds the customer at once; Enter or a double-click chooses.
    setTabOrder(E_Search, DBG_Cust);
    E_Search->setFocus();

    connect(B_Ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(DBG_Cust, &QAbstractItemView::doubleClicked, B_Ok, &QPushButton::click);
    // With no customer in the list there is nobody to choose.
    connect(DBG_Cust, &DatasetGrid::shownRowsChanged, this, &TF_SearchCust::updateChoice);
    connect(DM->FD_cust, &Dataset::currentChanged, this, &TF_SearchCust::updateChoice);
    connect(DM->FD_cust, &Dataset::rowsReset, this, &TF_SearchCust::updateChoice);
    connect(B_Cancel, &QPushButton::clicked, this, &QDialog::reject);
}

void TF_SearchCust::updateChoice() {
    B_Ok->setEnabled(DBG_Cust->currentRowShown());
}

} // namespace kepo
