/*
 * Builds the service-content register: a grid over DM->DS_n above a form whose edits are all bound
 * to DM->FD_n, with new, cancel and close buttons on top. The grid and the form follow the same
 * data, so the row edited below is the one selected above. Closing goes through
 * savePendingForClose with the short name as the field that must hold text, and the dialog is
 * accepted only when that call returns true.
 */
#include "TF_Naiyo.h"

#include "data/records/TDM.h"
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

// Text fields here share the hiragana input mode and a fixed width, so the form column does not
// stretch them.
QLineEdit *textEdit(const QString &field, int width) {
    QLineEdit *e = fieldEdit(DM->FD_n, field, ImeMode::Hiragana);
    e->setFixedWidth(width);
    return e;
}

// Spare numeric columns use a plain line edit bound through bindNumber instead of fieldEdit. It is
// named DBE_<field> by hand and right-aligned at a fixed 120 pixels.
QLineEdit *numberEdit(const QString &field) {
    auto *e = new QLineEdit;
    e->setObjectName(QStringLiteral("DBE_") + field);
    e->setFixedWidth(120);
    e->setAlignment(Qt::AlignRight);
    bindNumber(e, DM->FD_n, field);
    return e;
}

} // namespace

TF_Naiyo::TF_Naiyo(QWidget *parent)
    : MasterDialog(QStringLiteral("サービス内容マスタ登録"), QSize(649, 564), parent) {
    setObjectName(QStringLiteral("F_Naiyo"));
    Dataset *ds = DM->FD_n;
    // A service content stands alone: typing with no row shown starts one.
    setInputStartsRow(ds);

    B_New = dialogButton(QStringLiteral("新規レコード(&N)"), "B_New");
    B_Cancel = dialogButton(QStringLiteral("選択データ変更のキャンセル(&C)"), "B_Cancel");
    B_Close = dialogButton(QStringLiteral("閉じる(&X)"), "B_Close");

    // The grid lists only the id, both names and the note; the six spare columns are edited in the
    // form alone. Deleting is not switched on for this grid, unlike the staff and customer grids.
    DBGrid1 = new DatasetGrid(DM->DS_n,
                              {{QStringLiteral("nid"), QStringLiteral("サービス内容ID"), 100},
                               {QStringLiteral("nname1"), QStringLiteral("サービス内容略"), 110},
                               {QStringLiteral("nname2"), QStringLiteral("サービス内容"), 140},
                               {QStringLiteral("netc"), QStringLiteral("サービス内容備考"), 240}});
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->setAccessibleName(QStringLiteral("サービス内容一覧"));

    DBT_nid = fieldValue(ds, QStringLiteral("nid"), QStringLiteral("サービス内容ID"), 80);
    DBE_nname1 = textEdit(QStringLiteral("nname1"), 80);
    DBE_nname2 = textEdit(QStringLiteral("nname2"), 160);
    DBE_netc = textEdit(QStringLiteral("netc"), 420);
    DBE_netcn1 = numberEdit(QStringLiteral("netcn1"));
    DBE_netcn2 = numberEdit(QStringLiteral("netcn2"));
    DBE_netcd1 = numberEdit(QStringLiteral("netcd1"));
    DBE_netcd2 = numberEdit(QStringLiteral("netcd2"));
    DBE_netcc1 = textEdit(QStringLiteral("netcc1"), 80);
    DBE_netcc2 = textEdit(QStringLiteral("netcc2"), 420);

    QFormLayout *fields = fieldForm();
    fields->setVerticalSpacing(6);
    fields->addRow(new QLabel(QStringLiteral("サービス内容ID：")), DBT_nid);
    // Only the short name gets true as fieldLabel's third argument, and it is the same field
    // B_CloseClick hands to savePendingForClose.
    fields->addRow(fieldLabel(QStringLiteral("サービス内容略："), DBE_nname1, true), DBE_nname1);
    fields->addRow(fieldLabel(QStringLiteral("サービス内容："), DBE_nname2), DBE_nname2);
    fields->addRow(fieldLabel(QStringLiteral("サービス内容備考："), DBE_netc), DBE_netc);
    fields->addRow(fieldLabel(QStringLiteral("予備（整数１）："), DBE_netcn1), DBE_netcn1);
    fields->addRow(fieldLabel(QStringLiteral("予備（整数２）："), DBE_netcn2), DBE_netcn2);
    fields->addRow(fieldLabel(QStringLiteral("予備（実数１）："), DBE_netcd1), DBE_netcd1);
    fields->addRow(fieldLabel(QStringLiteral("予備（実数２）："), DBE_netcd2), DBE_netcd2);
    fields->addRow(fieldLabel(QStringLiteral("予備（文字４）："), DBE_netcc1), DBE_netcc1);
    fields->addRow(fieldLabel(QStringLiteral("予備（文字50）："), DBE_netcc2), DBE_netcc2);

    auto *top = new QHBoxLayout;
    top->addWidget(B_New);
    top->addWidget(B_Cancel);
    top->addStretch();
    top->addWidget(B_Close);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(DBGrid1, 1);
    layout->addLayout(fields);

    connect(B_New, &QPushButton::clicked, this, &TF_Naiyo::B_NewClick);
    connect(B_Cancel, &QPushButton::clicked, this, &TF_Naiyo::B_CancelClick);
    setCloseButton(B_Close);
    connect(B_Close, &QPushButton::clicked, this, &TF_Naiyo::B_CloseClick);
}

void TF_Naiyo::execute() {
    showOn(DM->FD_n, true);
}

void TF_Naiyo::B_NewClick() {
    // Focus moves to the short name only when append succeeds, so a failed append leaves focus
    // where it was.
    if (DM->FD_n->append())
        DBE_nname1->setFocus(Qt::OtherFocusReason);
}

void TF_Naiyo::B_CancelClick() {
    DM->FD_n->cancel();
}

void TF_Naiyo::B_CloseClick() {
    if (savePendingForClose(DM->FD_n, {{DBE_nname1, kServiceNameEmptyMessage}}))
        accept();
}

} // namespace kepo
