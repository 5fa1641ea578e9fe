/*
 * Builds the car register: a grid over DM->DS_car beside a form bound to DM->FD_car with the short
 * and full names, two notes, the not-in-use flag and a CarCrewPanel showing the car's usual crew.
 * No button appends a row and setInputStartsRow is not called, so this dialog only edits existing
 * cars; cancel and close are its only actions. The crew panel follows the dataset's current row.
 */
#include "TF_car.h"

#include "CarCrewPanel.h"

#include "data/records/TDM.h"
#include "data/store/ColumnCatalogue.h"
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

TF_car::TF_car(QWidget *parent)
    : MasterDialog(QStringLiteral("車両名編集"), QSize(715, 386), parent) {
    setObjectName(QStringLiteral("F_car"));
    Dataset *ds = DM->FD_car;

    L_Hint = new QLabel(QStringLiteral("左ペインでデータを選択して、右ペインで編集"));
    L_Hint->setObjectName(QStringLiteral("L_Hint"));
    B_Close = dialogButton(QStringLiteral("閉じる(&X)"), "B_Close");
    // The not-in-use column takes its heading from columnCaption, as the checkbox does, so both
    // read the same.
    DBGrid1 =
        new DatasetGrid(DM->DS_car, {{QStringLiteral("carid"), QStringLiteral("車両ID"), 50},
                                     {QStringLiteral("carname1"), QStringLiteral("車両名略"), 100},
                                     {QStringLiteral("carname2"), QStringLiteral("車両名"), 110},
                                     {QStringLiteral("caretc1"), QStringLiteral("備考略"), 70},
                                     {QStringLiteral("carunused"),
                                      columnCaption(QStringLiteral("carunused")), 70}});
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->setAccessibleName(QStringLiteral("車両一覧"));
    DBNavigator1 = recordNavigator(ds);
    B_Cancel = dialogButton(QStringLiteral("選択データ変更のキャンセル"), "B_Cancel");

    DBT_carid = fieldValue(ds, QStringLiteral("carid"), QStringLiteral("車両ID"), 60);
    DBE_carname1 = fieldEdit(ds, QStringLiteral("carname1"), ImeMode::Hiragana);
    DBE_carname2 = fieldEdit(ds, QStringLiteral("carname2"), ImeMode::Hiragana);
    DBE_caretc1 = fieldEdit(ds, QStringLiteral("caretc1"), ImeMode::Hiragana);
    DBE_caretc2 = fieldEdit(ds, QStringLiteral("caretc2"), ImeMode::Hiragana);
    // A car the office does not run now: its lane shows only on days it has visits.
    DBC_carunused = new QCheckBox(columnCaption(QStringLiteral("carunused")));
    DBC_carunused->setObjectName(QStringLiteral("DBC_carunused"));
    // The accessible name repeats the checkbox's caption.
    DBC_carunused->setAccessibleName(DBC_carunused->text());
    DBC_carunused->setToolTip(QStringLiteral("使わない車両は、予定のある日のほかは配車表と日別の"
                                             "チャートに出しません"));
    bindCheck(DBC_carunused, ds, QStringLiteral("carunused"));

    QFormLayout *fields = fieldForm();
    fields->addRow(new QLabel(QStringLiteral("車両ID：")), DBT_carid);
    fields->addRow(fieldLabel(QStringLiteral("車両名略称："), DBE_carname1, true), DBE_carname1);
    fields->addRow(fieldLabel(QStringLiteral("車両名："), DBE_carname2), DBE_carname2);
    fields->addRow(fieldLabel(QStringLiteral("備考略："), DBE_caretc1), DBE_caretc1);
    fields->addRow(fieldLabel(QStringLiteral("備考："), DBE_caretc2), DBE_caretc2);
    fields->addRow(QString(), DBC_carunused);
    crew = new CarCrewPanel(this);

    auto *right = new QVBoxLayout;
    right->addWidget(B_Cancel);
    right->addSpacing(12);
    right->addLayout(fields);
    // The crew panel takes the right column's spare height.
    right->addWidget(crew, 1);

    auto *top = new QHBoxLayout;
    top->addWidget(L_Hint);
    top->addStretch();
    top->addWidget(B_Close);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addLayout(listBesideFields(DBGrid1, DBNavigator1, right, 300), 1);

    // The usual crew follows the car shown.
    connect(ds, &Dataset::currentChanged, this, [this, ds] {
        // The panel gets 0 when the dataset is closed or empty. Unlike the staff and customer
        // forms, this listens only to currentChanged and makes no Insert check; no append is made
        // in this dialog.
        crew->showCar(ds->isOpen() && ds->recordCount() > 0 ? ds->asInt(QStringLiteral("carid"))
                                                            : 0);
    });
    setCloseButton(B_Close);
    connect(B_Close, &QPushButton::clicked, this, &TF_car::B_CloseClick);
    // Cancel is connected straight to Dataset::cancel, with ds as the context.
    connect(B_Cancel, &QPushButton::clicked, ds, &Dataset::cancel);
}

void TF_car::execute() {
    showOn(DM->FD_car, false);
}

void TF_car::B_CloseClick() {
    // Closing is refused while the short name is empty, with a message saying it has not been
    // entered.
    if (savePendingForClose(DM->FD_car, {{DBE_carname1, QStringLiteral("車両名略称が未入力です")}}))
        accept();
}

} // namespace kepo
