/*
 * Builds the customer register: a searchable grid beside a form bound to DM->FD_cust. Under the
 * grid sit the care level, the doctor's confirmation and its date; under the form sits a
 * CustomerPausePanel for the customer's pauses. A ReadingCapture turns what the input method shows
 * for the full name into the kana column. The pause panel is told the current customer on every
 * change of current row or state, and gets 0 while no saved customer is current. Deleting from the
 * grid asks customerDeleteQuestion first, and closing needs both names filled.
 */
#include "TF_cust.h"

#include "CustomerPausePanel.h"

#include "CustomerDeletion.h"
#include "ReadingCapture.h"

#include "data/records/TDM.h"
#include "data/store/CodeNames.h"
#include "data/store/ColumnCatalogue.h"
#include "ui/CustomerSearch.h"
#include "ui/DBNavigator.h"
#include "ui/DataBinding.h"
#include "ui/DatasetGrid.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace kepo {

namespace {

// There is one message per required name, so a refusal says which name is empty.
const QString kShortNameEmpty =
    QStringLiteral("顧客名略称に文字が入っていないので閉じれません。\r\n"
                   "変更を元に戻す場合は「変更のキャンセル」を押してください");
const QString kFullNameEmpty =
    QStringLiteral("顧客名に文字が入っていないので閉じれません。\r\n"
                   "変更を元に戻す場合は「変更のキャンセル」を押してください");

} // namespace

TF_cust::TF_cust(QWidget *parent)
    : MasterDialog(QStringLiteral("顧客情報登録"), QSize(754, 545), parent) {
    setObjectName(QStringLiteral("F_cust"));
    Dataset *ds = DM->FD_cust;
    // A customer stands alone: typing into an empty register starts one.
    setInputStartsRow(ds);

    B_Close = dialogButton(QStringLiteral("閉じる(&X)"), "B_Close");
    DBGrid1 =
        new DatasetGrid(DM->DS_cust, {{QStringLiteral("cid"), QStringLiteral("顧客番号"), 60},
                                      {QStringLiteral("cname1"), QStringLiteral("顧客名略称"), 80},
                                      {QStringLiteral("cname2"), QStringLiteral("顧客名"), 120},
                                      {QStringLiteral("ckana"), QStringLiteral("カナ"), 100},
                                      {QStringLiteral("cflag"), columnCaption(QStringLiteral("cflag")), 72}});
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->setAccessibleName(QStringLiteral("顧客一覧"));
    DBGrid1->setDeleteAllowed(true);
    // The question is built at delete time from the cid of the current row.
    DBGrid1->setDeleteQuestion(
        [ds] { return customerDeleteQuestion(DM, ds->asInt(QStringLiteral("cid"))); });
    DBNavigator1 = recordNavigator(ds);
    B_AddNew = dialogButton(QStringLiteral("新しい顧客の追加"), "B_AddNew");
    B_Cancel = dialogButton(QStringLiteral("選択データ変更のキャンセル"), "B_Cancel");

    DBT_cid = fieldValue(ds, QStringLiteral("cid"), QStringLiteral("顧客番号"), 80);
    DBE_cname1 = fieldEdit(ds, QStringLiteral("cname1"), ImeMode::Hiragana);
    DBE_cname2 = fieldEdit(ds, QStringLiteral("cname2"), ImeMode::Hiragana);
    DBE_ckana = fieldEdit(ds, QStringLiteral("ckana"), ImeMode::Katakana);
    DBE_cetc1 = fieldEdit(ds, QStringLiteral("cetc1"), ImeMode::Hiragana);
    DBE_cetc2 = fieldEdit(ds, QStringLiteral("cetc2"), ImeMode::Hiragana);
    DBC_cflag = new QCheckBox(columnCaption(QStringLiteral("cflag")));
    DBC_cflag->setObjectName(QStringLiteral("DBC_cflag"));
    bindCheck(DBC_cflag, ds, QStringLiteral("cflag"));
    // What the day board's crew checks need of the customer.
    DBC_ccare = new QComboBox;
    DBC_ccare->setObjectName(QStringLiteral("DBC_ccare"));
    // Each care level carries its position in careLevelNames as item data.
    for (qsizetype level = 0; level < careLevelNames().size(); ++level)
        DBC_ccare->addItem(careLevelNames().at(level), int(level));
    bindCombo(DBC_ccare, ds, QStringLiteral("ccare"));
    DBC_cdoctor = new QCheckBox(columnCaption(QStringLiteral("cdoctor")));
    DBC_cdoctor->setObjectName(QStringLiteral("DBC_cdoctor"));
    // The tooltip says a customer whose attending doctor has found bathing no cause for worry may
    // be visited by care staff alone, without nursing staff, at a reduced rate.
    DBC_cdoctor->setToolTip(QStringLiteral("主治医が、入浴しても心配がないと認めた顧客は、"
                                           "看護職員なしで介護職員だけで訪問できます（減算）"));
    bindCheck(DBC_cdoctor, ds, QStringLiteral("cdoctor"));
    DBD_cdoctordate = new QDateEdit;
    DBD_cdoctordate->setObjectName(QStringLiteral("DBD_cdoctordate"));
    DBD_cdoctordate->setCalendarPopup(true);
    DBD_cdoctordate->setDisplayFormat(QStringLiteral("yyyy/MM/dd"));
    // A QDateEdit shows its special value text in place of its minimum date, so 2000/01/01 reads
    // as （なし）. No earlier date can be chosen.
    DBD_cdoctordate->setMinimumDate(QDate(2000, 1, 1));
    DBD_cdoctordate->setSpecialValueText(QStringLiteral("（なし）"));
    bindDate(DBD_cdoctordate, ds, QStringLiteral("cdoctordate"));

    QFormLayout *fields = fieldForm();
    fields->addRow(new QLabel(QStringLiteral("顧客番号：")), DBT_cid);
    fields->addRow(fieldLabel(QStringLiteral("顧客名略称："), DBE_cname1, true), DBE_cname1);
    // Both names get true as fieldLabel's third argument, matching the two fields B_CloseClick
    // requires.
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
    // The pause panel sits under the form and above the stretch, so spare height goes below it.
    pauses = new CustomerPausePanel(this);
    right->addWidget(pauses);
    right->addStretch();

    auto *top = new QHBoxLayout;
    top->addStretch();
    top->addWidget(B_Close);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top);
    // Under the list, what the crews of the day board need of the customer.
    auto *care = new QGridLayout;
    care->setContentsMargins(0, 4, 0, 0);
    care->addWidget(fieldLabel(QStringLiteral("要介護度："), DBC_ccare), 0, 0);
    care->addWidget(DBC_ccare, 0, 1);
    care->addWidget(fieldLabel(QStringLiteral("医師の確認日："), DBD_cdoctordate), 0, 2);
    care->addWidget(DBD_cdoctordate, 0, 3);
    // The doctor's check spans all four columns on its own row. Only the field columns 1 and 3
    // stretch, so the labels keep their width.
    care->addWidget(DBC_cdoctor, 1, 0, 1, 4);
    care->setColumnStretch(1, 1);
    care->setColumnStretch(3, 1);
    auto *listAndCare = new QWidget;
    auto *listColumn = new QVBoxLayout(listAndCare);
    listColumn->setContentsMargins(0, 0, 0, 0);
    listColumn->addWidget(listWithSearch(DBGrid1, &E_Search), 1);
    listColumn->addLayout(care);
    layout->addLayout(listBesideFields(listAndCare, DBNavigator1, right, 270), 1);
    // The keyboard goes through the customer's fields, then these, then the pauses.
    setTabOrder(DBC_cflag, DBC_ccare);
    setTabOrder(DBC_ccare, DBC_cdoctor);
    setTabOrder(DBC_cdoctor, DBD_cdoctordate);
    setTabOrder(DBD_cdoctordate, pauses);

    // The capture watches the full name, not the short one, and writes its readings to ckana.
    m_capture = new ReadingCapture(DBE_cname2, ds, QStringLiteral("ckana"), this);

    // The pauses follow the customer shown; a row not yet saved has none.
    auto followCustomer = [this, ds] {
        // The panel gets 0 for a closed or empty dataset and for a row being inserted, which has
        // no cid yet. Because stateChanged is connected too, the panel is asked again when Insert
        // ends and can pick up the new cid.
        pauses->showCustomer(ds->isOpen() && ds->state() != Dataset::Insert && ds->recordCount() > 0
                                 ? ds->asInt(QStringLiteral("cid"))
                                 : 0);
    };
    connect(ds, &Dataset::currentChanged, this, followCustomer);
    connect(ds, &Dataset::stateChanged, this, followCustomer);
    setCloseButton(B_Close);
    connect(B_Close, &QPushButton::clicked, this, &TF_cust::B_CloseClick);
    connect(B_AddNew, &QPushButton::clicked, this, &TF_cust::B_AddNewClick);
    connect(B_Cancel, &QPushButton::clicked, this, &TF_cust::B_CancelClick);
}

void TF_cust::execute() {
    showOn(DM->FD_cust, false);
}

void TF_cust::B_CloseClick() {
    // The short name is checked before the full name, and each empty one has its own message.
    if (savePendingForClose(DM->FD_cust,
                            {{DBE_cname1, kShortNameEmpty}, {DBE_cname2, kFullNameEmpty}}))
        accept();
}

void TF_cust::B_AddNewClick() {
    // Unlike the service form, adding leaves focus where it is.
    DM->FD_cust->append();
}

void TF_cust::B_CancelClick() {
    DM->FD_cust->cancel();
}

} // namespace kepo
