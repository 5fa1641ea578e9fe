/*
 * Builds the staff register: a searchable grid with the person's leave under it, beside a form
 * bound to DM->FD_staff with name, kana, job, the driving and active flags, the weekdays off and a
 * note. A ReadingCapture fills the kana column from what the input method shows while the name is
 * typed. The leave panel is told which person to show on every change of current row or state, and
 * gets 0 while no saved person is current. Rows may be deleted from the grid after
 * staffDeleteQuestion's question, and closing is refused while the name is empty.
 */
#include "TF_Staff.h"

#include "PeriodPanel.h"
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
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace kepo {

namespace {

// Shown when closing is refused for an empty name: the window cannot close, and the cancel button
// undoes the change.
const QString kNameEmpty =
    QStringLiteral("氏名に文字が入っていないので閉じれません。\r\n"
                   "変更を元に戻す場合は「変更のキャンセル」を押してください");

// Leave rows live in t_leave, keyed by lid and owned through stid, with a kind taken from
// leaveKindNames, no open end and a note field 20 wide.
PeriodRows leaveRows() {
    return {QStringLiteral("休暇"),
            QStringLiteral("Leave"),
            QStringLiteral("t_leave"),
            QStringLiteral("stid"),
            QStringLiteral("lid"),
            QStringLiteral("lfrom"),
            QStringLiteral("lto"),
            QStringLiteral("lnote"),
            QStringLiteral("lkind"),
            leaveKindNames(),
            false,
            20,
            QStringLiteral("休暇は、スタッフを登録してから入力できます"),
            [](const QDate &from, const QDate &to) {
                // Only an end strictly before the start is refused. A leave from the 3rd to the
                // 3rd passes; one from the 3rd to the 2nd does not.
                return to < from ? QStringLiteral("休暇の終了日が開始日より前です。終了日を"
                                                  "開始日以降にしてください。")
                                 : QString();
            }};
}

} // namespace

QString staffDeleteQuestion(int stid) {
    // A local Dataset on DM->FDConnection1 counts this person's t_crew rows.
    Dataset counts(QStringLiteral("FDQ_staffRows"), &DM->FDConnection1);
    counts.setSql(QStringLiteral("select count(*) as crews from t_crew where stid = :stid"));
    counts.setParam(QStringLiteral("stid"), stid);
    // If the query cannot open or returns no row, the count reads ?, and the question is still
    // asked.
    QString crews = QStringLiteral("?");
    if (counts.open() && !counts.isEmpty())
        crews = counts.asString(QStringLiteral("crews"));
    counts.close();
    // Each t_crew row is counted as one day in the message. The message names the 在籍 column by its
    // catalogue caption, so the advice matches the checkbox's text.
    return QStringLiteral("レコードを削除しますか？\r\n"
                          "このスタッフは%1日分の乗務に入っています。削除しても乗務の記録は"
                          "残りますが、名前は表示されなくなります。休暇と既定の乗務員の指定は"
                          "削除されます。\r\n"
                          "辞めたスタッフは、削除せずに「%2」を外してください。")
        .arg(crews, columnCaption(QStringLiteral("stactive")));
}

TF_Staff::TF_Staff(QWidget *parent)
    : MasterDialog(QStringLiteral("スタッフ登録"), QSize(754, 545), parent) {
    setObjectName(QStringLiteral("F_Staff"));
    Dataset *ds = DM->FD_staff;
    setInputStartsRow(ds);

    B_Close = dialogButton(QStringLiteral("閉じる(&X)"), "B_Close");
    DBGrid1 =
        new DatasetGrid(DM->DS_staff, {{QStringLiteral("stid"), QStringLiteral("職員番号"), 60},
                                       {QStringLiteral("stname"), QStringLiteral("氏名"), 110},
                                       {QStringLiteral("stkana"), QStringLiteral("カナ"), 110},
                                       {QStringLiteral("stjobname"), QStringLiteral("職種"), 80},
                                       {QStringLiteral("stactive"), QStringLiteral("在籍"), 48}});
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->setAccessibleName(QStringLiteral("スタッフ一覧"));
    DBGrid1->setDeleteAllowed(true);
    // The question is built when a delete is asked, from the stid of the row that is current at
    // that moment.
    DBGrid1->setDeleteQuestion(
        [ds] { return staffDeleteQuestion(ds->asInt(QStringLiteral("stid"))); });
    DBNavigator1 = recordNavigator(ds);
    B_AddNew = dialogButton(QStringLiteral("新しいスタッフの追加"), "B_AddNew");
    B_Cancel = dialogButton(QStringLiteral("選択データ変更のキャンセル"), "B_Cancel");

    DBT_stid = fieldValue(ds, QStringLiteral("stid"), QStringLiteral("職員番号"), 80);
    DBE_stname = fieldEdit(ds, QStringLiteral("stname"), ImeMode::Hiragana);
    DBE_stkana = fieldEdit(ds, QStringLiteral("stkana"), ImeMode::Katakana);
    DBC_stjob = new QComboBox;
    DBC_stjob->setObjectName(QStringLiteral("DBC_stjob"));
    // Each job carries its position in staffJobNames as item data.
    for (qsizetype job = 0; job < staffJobNames().size(); ++job)
        DBC_stjob->addItem(staffJobNames().at(job), int(job));
    bindCombo(DBC_stjob, ds, QStringLiteral("stjob"));
    DBC_stdrive = new QCheckBox(columnCaption(QStringLiteral("stdrive")));
    DBC_stdrive->setObjectName(QStringLiteral("DBC_stdrive"));
    bindCheck(DBC_stdrive, ds, QStringLiteral("stdrive"));
    DBC_stactive = new QCheckBox(columnCaption(QStringLiteral("stactive")));
    DBC_stactive->setObjectName(QStringLiteral("DBC_stactive"));
    bindCheck(DBC_stactive, ds, QStringLiteral("stactive"));
    auto *daysOff = new QWidget;
    daysOff->setAccessibleName(columnCaption(QStringLiteral("stdaysoff")));
    auto *dayRow = new QHBoxLayout(daysOff);
    dayRow->setContentsMargins(0, 0, 0, 0);
    dayRow->setSpacing(6);
    const QString weekdays = QStringLiteral("日月火水木金土");
    // There are seven checks, Sunday first as in the weekday string, named CK_DayOff0 to
    // CK_DayOff6. CK_DaysOff keeps that order when it is handed to bindBits together with the
    // single column stdaysoff.
    for (int d = 0; d < 7; ++d) {
        auto *check = new QCheckBox(weekdays.mid(d, 1));
        check->setObjectName(QStringLiteral("CK_DayOff%1").arg(d));
        check->setAccessibleName(QStringLiteral("%1曜日は休み").arg(weekdays.at(d)));
        dayRow->addWidget(check);
        CK_DaysOff << check;
    }
    dayRow->addStretch();
    bindBits(CK_DaysOff, ds, QStringLiteral("stdaysoff"));
    DBE_stnote = fieldEdit(ds, QStringLiteral("stnote"), ImeMode::Hiragana);

    QFormLayout *fields = fieldForm();
    fields->addRow(new QLabel(QStringLiteral("職員番号：")), DBT_stid);
    fields->addRow(fieldLabel(QStringLiteral("氏名："), DBE_stname, true), DBE_stname);
    fields->addRow(fieldLabel(QStringLiteral("カナ："), DBE_stkana), DBE_stkana);
    fields->addRow(fieldLabel(QStringLiteral("職種："), DBC_stjob), DBC_stjob);
    fields->addRow(QString(), DBC_stdrive);
    fields->addRow(QString(), DBC_stactive);
    // The weekdays take the column's whole width, under their caption.
    auto *daysOffLabel = new QLabel(QStringLiteral("休みの曜日："));
    // A label's buddy is one widget, so the Sunday check stands for the whole row.
    daysOffLabel->setBuddy(CK_DaysOff.first());
    fields->addRow(daysOffLabel);
    fields->addRow(daysOff);
    fields->addRow(fieldLabel(QStringLiteral("備考："), DBE_stnote), DBE_stnote);

    auto *right = new QVBoxLayout;
    right->addWidget(B_AddNew);
    right->addWidget(B_Cancel);
    right->addSpacing(12);
    right->addLayout(fields);
    right->addStretch();
    // Under the list, the person's leave.
    leave = new PeriodPanel(leaveRows(), this);
    auto *listAndLeave = new QWidget;
    auto *listColumn = new QVBoxLayout(listAndLeave);
    listColumn->setContentsMargins(0, 0, 0, 0);
    listColumn->addWidget(listWithSearch(DBGrid1, &E_Search, staffSubject()), 1);
    listColumn->addWidget(leave);

    auto *top = new QHBoxLayout;
    top->addStretch();
    top->addWidget(B_Close);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addLayout(listBesideFields(listAndLeave, DBNavigator1, right, 290), 1);
    // After the note, the keyboard moves into the leave panel instead of following the layout
    // order.
    setTabOrder(DBE_stnote, leave);

    // The capture watches the name edit and appends readings to stkana; the dialog owns it as its
    // parent.
    m_capture = new ReadingCapture(DBE_stname, ds, QStringLiteral("stkana"), this);

    // The leave follows the person shown; a row not yet saved has none.
    auto followPerson = [this, ds] {
        // The panel gets 0 for a closed dataset, an empty one, and a row being inserted, which has
        // no stid yet. Because stateChanged is connected too, leaving Insert calls this again and
        // hands the panel the person's number.
        leave->showOwner(ds->isOpen() && ds->state() != Dataset::Insert && ds->recordCount() > 0
                             ? ds->asInt(QStringLiteral("stid"))
                             : 0);
    };
    connect(ds, &Dataset::currentChanged, this, followPerson);
    connect(ds, &Dataset::stateChanged, this, followPerson);
    setCloseButton(B_Close);
    connect(B_Close, &QPushButton::clicked, this, &TF_Staff::B_CloseClick);
    // ds is the context of both connections. Unlike the service form, adding does not move focus.
    connect(B_AddNew, &QPushButton::clicked, ds, [ds] { ds->append(); });
    connect(B_Cancel, &QPushButton::clicked, ds, [ds] { ds->cancel(); });
}

void TF_Staff::execute() {
    showOn(DM->FD_staff, false);
}

void TF_Staff::B_CloseClick() {
    // Only the name must hold text for the dialog to close.
    if (savePendingForClose(DM->FD_staff, {{DBE_stname, kNameEmpty}}))
        accept();
}

} // namespace kepo
