#include "TF_cust.h"

#include "ReadingCapture.h"

#include "data/TDM.h"
#include "ui/DBNavigator.h"
#include "ui/DataBinding.h"
#include "ui/DatasetGrid.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace kepo {

namespace {

const QString kShortNameEmpty =
    QStringLiteral("顧客名略称に文字が入っていないので閉じれません。\r\n"
                   "変更を元に戻す場合は「変更のキャンセル」を押してください");
const QString kFullNameEmpty =
    QStringLiteral("顧客名に文字が入っていないので閉じれません。\r\n"
                   "変更を元に戻す場合は「変更のキャンセル」を押してください");

QLineEdit *boundEdit(const char *name, const QString &field, ImeMode mode) {
    auto *e = new QLineEdit;
    e->setObjectName(QString::fromLatin1(name));
    bindEdit(e, DM->FD_cust, field);
    setImeMode(e, mode);
    return e;
}

} // namespace

TF_cust::TF_cust(QWidget *parent)
    : MasterDialog(QStringLiteral("顧客情報登録"), QSize(754, 475), parent) {
    setObjectName(QStringLiteral("F_cust"));
    Dataset *ds = DM->FD_cust;

    B_Close = new QPushButton(QStringLiteral("閉じる(&X)"));
    B_Close->setObjectName(QStringLiteral("B_Close"));
    B_Close->setAutoDefault(false);

    DBGrid1 =
        new DatasetGrid(DM->DS_cust, {{QStringLiteral("cid"), QStringLiteral("顧客番号"), 60},
                                      {QStringLiteral("cname1"), QStringLiteral("顧客名略称"), 80},
                                      {QStringLiteral("cname2"), QStringLiteral("顧客名"), 120},
                                      {QStringLiteral("ckana"), QStringLiteral("カナ"), 100},
                                      {QStringLiteral("cflag"), QStringLiteral("削除フラグ"), 72}});
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->setAccessibleName(QStringLiteral("顧客一覧"));
    DBGrid1->setDeleteAllowed(true);
    DBNavigator1 =
        new DBNavigator(ds, DBNavigator::First | DBNavigator::Prior | DBNavigator::Next |
                                DBNavigator::Last | DBNavigator::Post | DBNavigator::Cancel);
    DBNavigator1->setObjectName(QStringLiteral("DBNavigator1"));

    B_AddNew = new QPushButton(QStringLiteral("新しい顧客の追加"));
    B_AddNew->setObjectName(QStringLiteral("B_AddNew"));
    B_AddNew->setAutoDefault(false);
    B_Cancel = new QPushButton(QStringLiteral("選択データ変更のキャンセル"));
    B_Cancel->setObjectName(QStringLiteral("B_Cancel"));
    B_Cancel->setAutoDefault(false);

    DBT_cid = new QLabel;
    DBT_cid->setObjectName(QStringLiteral("DBT_cid"));
    DBT_cid->setFrameShape(QFrame::StyledPanel);
    DBT_cid->setFrameShadow(QFrame::Sunken);
    DBT_cid->setFixedWidth(80);
    bindLabel(DBT_cid, ds, QStringLiteral("cid"));
    DBE_cname1 = boundEdit("DBE_cname1", QStringLiteral("cname1"), ImeMode::Hiragana);
    DBE_cname2 = boundEdit("DBE_cname2", QStringLiteral("cname2"), ImeMode::Hiragana);
    DBE_ckana = boundEdit("DBE_ckana", QStringLiteral("ckana"), ImeMode::Katakana);
    DBE_cetc1 = boundEdit("DBE_cetc1", QStringLiteral("cetc1"), ImeMode::Hiragana);
    DBE_cetc2 = boundEdit("DBE_cetc2", QStringLiteral("cetc2"), ImeMode::Hiragana);
    DBC_cflag = new QCheckBox(QStringLiteral("削除フラグ"));
    DBC_cflag->setObjectName(QStringLiteral("DBC_cflag"));
    bindCheck(DBC_cflag, ds, QStringLiteral("cflag"));

    auto *fields = new QFormLayout;
    fields->setLabelAlignment(Qt::AlignRight | Qt::AlignVCenter);
    fields->setVerticalSpacing(10);
    auto *cidLabel = new QLabel(QStringLiteral("顧客番号："));
    DBT_cid->setAccessibleName(QStringLiteral("顧客番号"));
    fields->addRow(cidLabel, DBT_cid);
    fields->addRow(fieldLabel(QStringLiteral("顧客名略称："), DBE_cname1, true), DBE_cname1);
    fields->addRow(fieldLabel(QStringLiteral("顧客名："), DBE_cname2, true), DBE_cname2);
    fields->addRow(fieldLabel(QStringLiteral("顧客名カナ："), DBE_ckana), DBE_ckana);
    fields->addRow(fieldLabel(QStringLiteral("備考略："), DBE_cetc1), DBE_cetc1);
    fields->addRow(fieldLabel(QStringLiteral("備考："), DBE_cetc2), DBE_cetc2);
    fields->addRow(QString(), DBC_cflag);

    auto *right = new QVBoxLayout;
    right->addWidget(B_AddNew);
    right->addWidget(B_Cancel);
    right->addSpacing(12);
    right->addLayout(fields);
    right->addStretch();

    auto *left = new QVBoxLayout;
    left->addWidget(DBGrid1, 1);
    left->addWidget(DBNavigator1);

    auto *panes = new QHBoxLayout;
    panes->addLayout(left, 1);
    auto *rightBox = new QWidget;
    rightBox->setFixedWidth(270);
    rightBox->setLayout(right);
    right->setContentsMargins(0, 0, 0, 0);
    panes->addWidget(rightBox);

    auto *top = new QHBoxLayout;
    top->addStretch();
    top->addWidget(B_Close);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addLayout(panes, 1);

    m_capture = new ReadingCapture(DBE_cname2, ds, QStringLiteral("ckana"), this);

    connect(B_Close, &QPushButton::clicked, this, &TF_cust::B_CloseClick);
    connect(B_AddNew, &QPushButton::clicked, this, &TF_cust::B_AddNewClick);
    connect(B_Cancel, &QPushButton::clicked, this, &TF_cust::B_CancelClick);
}

void TF_cust::execute() {
    showOn(DM->FD_cust, false);
}

void TF_cust::B_CloseClick() {
    if (savePendingForClose(DM->FD_cust,
                            {{DBE_cname1, kShortNameEmpty}, {DBE_cname2, kFullNameEmpty}}))
        accept();
}

void TF_cust::B_AddNewClick() {
    DM->FD_cust->append();
}

void TF_cust::B_CancelClick() {
    DM->FD_cust->cancel();
}

} // namespace kepo
