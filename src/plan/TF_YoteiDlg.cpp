/*
 * Edits the plan of one visit in a fixed dialog: the customer shown in labels, the car and service
 * chosen from lists, start hour, minute and duration from stepped lists, and two notes. intiForm
 * reads the car and service masters into the lists with the parallel id lists stlcar and stlnai
 * and sets the default choices; showVisit puts a visit in and remembers it, readInto writes the
 * chosen plan back into a visit. Each list entry and the id at the same index belong together,
 * which fillChoices and selectId both keep. 登録 asks the closed-day question for m_day before
 * accepting, and 予定削除 ends with DeleteResult after confirmDelete.
 */
#include "TF_YoteiDlg.h"

#include "ClosedDayQuestion.h"

#include "data/base/ProgramValues.h"
#include "data/records/TDM.h"
#include "plan/day/Visit.h"
#include "plan/day/VisitResult.h"
#include "ui/FixedDialog.h"
#include "ui/MessageBox.h"
#include "ui/TextInput.h"
#include "ui/ValueLabel.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <algorithm>

namespace kepo {

namespace {

// The lists of times: hours 8..20, minutes 0..55 and durations 30..90 by 5.
struct Steps {
    // The first entry, the last entry and the step between entries.
    int first, last, step;
};
constexpr Steps kHours{8, 20, 1};
constexpr Steps kMinutes{0, 55, 5};
constexpr Steps kDurations{30, 90, 5};

// Entries carry text only; readInto reads the chosen number back from the text.
QComboBox *stepsBox(const Steps &s, const char *name) {
    auto *box = new QComboBox;
    box->setObjectName(QLatin1String(name));
    for (int v = s.first; v <= s.last; v += s.step)
        box->addItem(QString::number(v));
    return box;
}

// Selects the entry of `value`: a value between two entries takes the lower
// one (9:57 shows 9:55), as the lists have always done. A value outside the
// list gets an entry of its own for this showing, so that nothing changes
// unless the user picks another entry.
void selectStep(QComboBox *box, const Steps &s, int value) {
    // Inside the range the index rounds down: minute 57 gives (57 - 0) / 5 = 11, the "55" entry.
    // Hour 21 fails 21 < 20 + 1 and gets an entry "21" of its own.
    if (value >= s.first && value < s.last + s.step) {
        box->setCurrentIndex((value - s.first) / s.step);
        return;
    }
    box->addItem(QString::number(value));
    box->setCurrentIndex(box->count() - 1);
}

// Selects the entry whose id is `id`; an id the list does not hold is added
// under `name`, for the same reason.
void selectId(QComboBox *box, QStringList &ids, int id, const QString &name) {
    // ids holds the ids as text, one per entry; appending to both keeps them aligned.
    int i = int(ids.indexOf(QString::number(id)));
    if (i < 0) {
        ids.append(QString::number(id));
        box->addItem(name);
        i = box->count() - 1;
    }
    box->setCurrentIndex(i);
}

// The caption becomes the buddy's label for its mnemonic and its accessible name; a value label
// takes it through setValueCaption instead.
QLabel *caption(const char *text, QWidget *buddy) {
    auto *l = new QLabel(QString::fromUtf8(text));
    l->setBuddy(buddy);
    if (auto *value = qobject_cast<QLabel *>(buddy))
        setValueCaption(value, l->text());
    else
        buddy->setAccessibleName(l->text());
    return l;
}

} // namespace

TF_YoteiDlg::TF_YoteiDlg(QWidget *parent) : QDialog(parent) {
    setUpFixedDialog(this, QStringLiteral("F_YoteiDlg"), QStringLiteral("予定の登録"),
                     QSize(519, 310));

    L_cid = new QLabel;
    L_cid->setObjectName(QStringLiteral("L_cid"));
    L_cname = new QLabel;
    L_cname->setObjectName(QStringLiteral("L_cname"));
    L_cname2 = new QLabel;
    L_cname2->setObjectName(QStringLiteral("L_cname2"));
    L_cname2->setAccessibleName(QStringLiteral("顧客名（全体）"));
    CB_carid = new QComboBox;
    CB_carid->setObjectName(QStringLiteral("CB_carid"));
    CB_nid = new QComboBox;
    CB_nid->setObjectName(QStringLiteral("CB_nid"));
    CB_ss1 = stepsBox(kHours, "CB_ss1");
    CB_ss2 = stepsBox(kMinutes, "CB_ss2");
    CB_sss = stepsBox(kDurations, "CB_sss");
    E_setc1 = new QLineEdit;
    E_setc1->setObjectName(QStringLiteral("E_setc1"));
    // The short note takes at most 4 characters, the long one 20.
    limitInput(E_setc1, 4);
    E_setc2 = new QLineEdit;
    E_setc2->setObjectName(QStringLiteral("E_setc2"));
    limitInput(E_setc2, 20);

    auto *grid = new QGridLayout;
    grid->setHorizontalSpacing(8);
    grid->setVerticalSpacing(8);
    // Caption right aligned in the first column; the widgets in a line pushed left in the second.
    auto row = [grid](int r, QLabel *label, std::initializer_list<QWidget *> widgets) {
        label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        grid->addWidget(label, r, 0);
        auto *line = new QHBoxLayout;
        for (QWidget *w : widgets)
            line->addWidget(w);
        line->addStretch();
        grid->addLayout(line, r, 1);
    };
    row(0, caption("顧客番号：", L_cid), {L_cid});
    row(1, caption("顧客名：", L_cname), {L_cname, L_cname2});
    row(2, caption("入浴車：", CB_carid), {CB_carid});
    row(3, caption("サービス内容：", CB_nid), {CB_nid});
    // The caption names only the hour box, so the minute box gets its own name.
    CB_ss2->setAccessibleName(QStringLiteral("サービス開始時間（分）"));
    row(4, caption("サービス開始時間：", CB_ss1),
        {CB_ss1, new QLabel(QStringLiteral("時")), CB_ss2, new QLabel(QStringLiteral("分"))});
    row(5, caption("サービス提供時間：", CB_sss), {CB_sss, new QLabel(QStringLiteral("分"))});
    row(6, caption("備考（略）：", E_setc1), {E_setc1});
    row(7, caption("備考：", E_setc2), {E_setc2});
    CB_carid->setMinimumWidth(160);
    CB_nid->setMinimumWidth(160);
    E_setc1->setFixedWidth(80);
    E_setc2->setFixedWidth(300);

    B_Ok = new QPushButton(QStringLiteral("登録(&R)"));
    B_Ok->setObjectName(QStringLiteral("B_Ok"));
    B_Ok->setDefault(true);
    B_Delete = new QPushButton(QStringLiteral("予定削除(&D)"));
    B_Delete->setObjectName(QStringLiteral("B_Delete"));
    B_Cancel = new QPushButton(QStringLiteral("キャンセル(&C)"));
    B_Cancel->setObjectName(QStringLiteral("B_Cancel"));
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    for (QPushButton *b : {B_Ok, B_Delete, B_Cancel}) {
        b->setMinimumSize(113, 37);
        buttons->addWidget(b);
    }
    buttons->addStretch();

    auto *top = new QVBoxLayout(this);
    top->setContentsMargins(24, 16, 24, 16);
    top->addLayout(grid);
    top->addStretch();
    top->addLayout(buttons);

    connect(B_Ok, &QPushButton::clicked, this, &TF_YoteiDlg::B_OkClick);
    connect(B_Cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(B_Delete, &QPushButton::clicked, this, &TF_YoteiDlg::B_DeleteClick);
}

// The master is closed first so it is read afresh. When it cannot open, the list and the ids stay
// empty and false is returned.
bool TF_YoteiDlg::fillChoices(Dataset *master, const QString &idField, const QString &nameField,
                              QComboBox *box, QStringList *ids) {
    if (master->isOpen())
        master->close();
    box->clear();
    ids->clear();
    if (!master->open())
        return false;
    for (master->first(); !master->eof(); master->next()) {
        box->addItem(master->asString(nameField));
        ids->append(QString::number(master->asInt(idField)));
    }
    master->close();
    return true;
}

// False when either master cannot be read; a car failure leaves the services unread.
bool TF_YoteiDlg::intiForm() {
    if (!fillChoices(DM->FD_car, QStringLiteral("carid"), QStringLiteral("carname1"), CB_carid,
                     &stlcar) ||
        !fillChoices(DM->FD_n, QStringLiteral("nid"), QStringLiteral("nname1"), CB_nid, &stlnai))
        return false;
    // The time lists may carry an extra entry from the visit shown last.
    for (auto [box, s] : {std::pair{CB_ss1, kHours}, {CB_ss2, kMinutes}, {CB_sss, kDurations}})
        while (box->count() > (s.last - s.first) / s.step + 1)
            box->removeItem(box->count() - 1);

    CB_carid->setCurrentIndex(10); // the eleventh car: unassigned
    CB_nid->setCurrentIndex(0);
    CB_ss1->setCurrentIndex(0); // 8
    CB_ss2->setCurrentIndex(0); // 0
    // The office's default duration; a setting outside the list (or none read
    // yet) takes the nearest entry rather than a duration no list offers.
    const int minutes = std::clamp(DefaultServiceMinutes, kDurations.first, kDurations.last);
    CB_sss->setCurrentIndex((minutes - kDurations.first) / kDurations.step);
    L_cid->clear();
    L_cname->clear();
    L_cname2->clear();
    E_setc1->clear();
    E_setc2->clear();
    return true;
}

// The visit is kept for 予定削除; an id or time off the lists gets an entry of its own, a car without
// a name shows its number.
void TF_YoteiDlg::showVisit(const Visit &visit) {
    m_shown = visit;
    B_Delete->setVisible(true);
    L_cid->setText(QString::number(visit.cid));
    L_cname->setText(visit.cname1);
    L_cname2->setText(visit.cname2);
    selectId(CB_carid, stlcar, visit.carid,
             visit.carname1.isEmpty() ? QString::number(visit.carid) : visit.carname1);
    selectId(CB_nid, stlnai, visit.nid, visit.nname1);
    selectStep(CB_ss1, kHours, visit.ss1);
    selectStep(CB_ss2, kMinutes, visit.ss2);
    selectStep(CB_sss, kDurations, visit.sss);
    E_setc1->setText(visit.setc1);
    E_setc2->setText(visit.setc2);
}

void TF_YoteiDlg::readInto(Visit &visit) const {
    // QList::value gives an empty string for no selection, so the id then reads as 0; the times
    // come from the entry texts, so an added entry keeps its number. The customer and the date are
    // not written.
    visit.carid = stlcar.value(CB_carid->currentIndex()).toInt();
    visit.nid = stlnai.value(CB_nid->currentIndex()).toInt();
    visit.nname1 = CB_nid->currentText();
    visit.ss1 = CB_ss1->currentText().toInt();
    visit.ss2 = CB_ss2->currentText().toInt();
    visit.sss = CB_sss->currentText().toInt();
    visit.setc1 = E_setc1->text();
    visit.setc2 = E_setc2->text();
}

// With a result the question names it and carries a warning icon; only Ok confirms.
bool TF_YoteiDlg::confirmDelete(QWidget *parent, const Visit &visit) {
    QString text = QStringLiteral("この予定を削除してよろしいですか？");
    if (visit.hasResult())
        text = QStringLiteral("この予定には実績「%1」が入っています。削除すると実績も消えます。\n")
                   .arg(resultSummary(visit)) +
               text;
    return MessageBox::riskyQuestion(parent, text, QMessageBox::Ok | QMessageBox::Cancel,
                                     visit.hasResult()
                                         ? QMessageBox::Warning
                                         : QMessageBox::Information) == QMessageBox::Ok;
}

void TF_YoteiDlg::B_OkClick() {
    // The dialog closes only when the closed-day question allows the day.
    if (confirmClosedDay(this, m_day))
        accept();
}

void TF_YoteiDlg::B_DeleteClick() {
    // Ends with its own code, apart from Accepted and Rejected.
    if (confirmDelete(this, m_shown))
        done(DeleteResult);
}

} // namespace kepo
