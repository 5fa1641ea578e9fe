#include "TF_car.h"

#include "data/TDM.h"
#include "ui/DBNavigator.h"
#include "ui/DataBinding.h"
#include "ui/DatasetGrid.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace kepo {

namespace {

const QString kCarNameEmpty = QStringLiteral("車両名略称が未入力です");

QLineEdit *carEdit(const char *name, const QString &field) {
    auto *e = new QLineEdit;
    e->setObjectName(QString::fromLatin1(name));
    bindEdit(e, DM->FD_car, field);
    setImeMode(e, ImeMode::Hiragana);
    return e;
}

} // namespace

TF_car::TF_car(QWidget *parent)
    : MasterDialog(QStringLiteral("車両名編集"), QSize(715, 386), parent) {
    setObjectName(QStringLiteral("F_car"));
    Dataset *ds = DM->FD_car;

    L_Hint = new QLabel(QStringLiteral("左ペインでデータを選択して、右ペインで編集"));
    L_Hint->setObjectName(QStringLiteral("L_Hint"));
    B_Close = new QPushButton(QStringLiteral("閉じる(&X)"));
    B_Close->setObjectName(QStringLiteral("B_Close"));
    B_Close->setAutoDefault(false);

    DBGrid1 =
        new DatasetGrid(DM->DS_car, {{QStringLiteral("carid"), QStringLiteral("車両ID"), 50},
                                     {QStringLiteral("carname1"), QStringLiteral("車両名略"), 100},
                                     {QStringLiteral("carname2"), QStringLiteral("車両名"), 110},
                                     {QStringLiteral("caretc1"), QStringLiteral("備考略"), 70}});
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->setAccessibleName(QStringLiteral("車両一覧"));
    DBNavigator1 =
        new DBNavigator(ds, DBNavigator::First | DBNavigator::Prior | DBNavigator::Next |
                                DBNavigator::Last | DBNavigator::Post | DBNavigator::Cancel);
    DBNavigator1->setObjectName(QStringLiteral("DBNavigator1"));

    B_Cancel = new QPushButton(QStringLiteral("選択データ変更のキャンセル"));
    B_Cancel->setObjectName(QStringLiteral("B_Cancel"));
    B_Cancel->setAutoDefault(false);

    DBT_carid = new QLabel;
    DBT_carid->setObjectName(QStringLiteral("DBT_carid"));
    DBT_carid->setFrameShape(QFrame::StyledPanel);
    DBT_carid->setFrameShadow(QFrame::Sunken);
    DBT_carid->setFixedWidth(60);
    DBT_carid->setAccessibleName(QStringLiteral("車両ID"));
    bindLabel(DBT_carid, ds, QStringLiteral("carid"));
    DBE_carname1 = carEdit("DBE_carname1", QStringLiteral("carname1"));
    DBE_carname2 = carEdit("DBE_carname2", QStringLiteral("carname2"));
    DBE_caretc1 = carEdit("DBE_caretc1", QStringLiteral("caretc1"));
    DBE_caretc2 = carEdit("DBE_caretc2", QStringLiteral("caretc2"));

    auto *fields = new QFormLayout;
    fields->setLabelAlignment(Qt::AlignRight | Qt::AlignVCenter);
    fields->setVerticalSpacing(10);
    fields->addRow(new QLabel(QStringLiteral("車両ID：")), DBT_carid);
    fields->addRow(fieldLabel(QStringLiteral("車両名略称："), DBE_carname1, true), DBE_carname1);
    fields->addRow(fieldLabel(QStringLiteral("車両名："), DBE_carname2), DBE_carname2);
    fields->addRow(fieldLabel(QStringLiteral("備考略："), DBE_caretc1), DBE_caretc1);
    fields->addRow(fieldLabel(QStringLiteral("備考："), DBE_caretc2), DBE_caretc2);

    auto *right = new QVBoxLayout;
    right->setContentsMargins(0, 0, 0, 0);
    right->addWidget(B_Cancel);
    right->addSpacing(12);
    right->addLayout(fields);
    right->addStretch();
    auto *rightBox = new QWidget;
    rightBox->setFixedWidth(300);
    rightBox->setLayout(right);

    auto *left = new QVBoxLayout;
    left->addWidget(DBGrid1, 1);
    left->addWidget(DBNavigator1);

    auto *panes = new QHBoxLayout;
    panes->addLayout(left, 1);
    panes->addWidget(rightBox);

    auto *top = new QHBoxLayout;
    top->addWidget(L_Hint);
    top->addStretch();
    top->addWidget(B_Close);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addLayout(panes, 1);

    connect(B_Close, &QPushButton::clicked, this, &TF_car::B_CloseClick);
    connect(B_Cancel, &QPushButton::clicked, ds, &Dataset::cancel);
}

void TF_car::execute() {
    showOn(DM->FD_car, false);
}

void TF_car::B_CloseClick() {
    if (savePendingForClose(DM->FD_car, {{DBE_carname1, kCarNameEmpty}}))
        accept();
}

} // namespace kepo
