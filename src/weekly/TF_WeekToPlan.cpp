#include "TF_WeekToPlan.h"

#include "Expansion.h"
#include "WindowParts.h"

#include "data/ChangeCheck.h"
#include "data/DataHooks.h"
#include "data/TDM.h"
#include "ui/CustomerSearch.h"
#include "ui/DatasetGrid.h"
#include "ui/FixedDialog.h"
#include "ui/MessageBox.h"

#include <QComboBox>
#include <QDate>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace kepo {

TF_WeekToPlan::TF_WeekToPlan(QWidget *parent) : QDialog(parent) {
    setUpFixedDialog(this, QStringLiteral("TF_WeekToPlan"), QStringLiteral("週間から月間展開"),
                     QSize(645, 405));

    auto *top = new QFrame(this);
    top->setObjectName(QStringLiteral("band"));
    auto *bar = new QHBoxLayout(top);
    bar->setContentsMargins(8, 5, 8, 5);
    const MonthLists lists = addMonthLists(top, bar);
    CB_Year = lists.year;
    CB_Month = lists.month;
    QPushButton *go = makeButton(top, "B_WeekToPlanGo", QStringLiteral("週間から月間展開(&E)"));
    QPushButton *cancel = makeButton(top, "B_WeekToPlanCancel", QStringLiteral("キャンセル(&C)"));
    bar->addSpacing(16);
    bar->addWidget(go);
    bar->addWidget(cancel);
    bar->addStretch();

    m_grid = new DatasetGrid(DM->DS_createplan,
                             {{QStringLiteral("cid"), QStringLiteral("顧客番号"), 90},
                              {QStringLiteral("cname1"), QStringLiteral("顧客名略"), 110},
                              {QStringLiteral("cname2"), QStringLiteral("顧客名"), 200},
                              {QStringLiteral("ccheck"), QStringLiteral("週間から月間展開"), 130}},
                             this);
    m_grid->setObjectName(QStringLiteral("DBGrid_createplan"));
    m_grid->setAccessibleName(QStringLiteral("展開する顧客"));
    m_grid->setDeleteAllowed(true);

    auto *page = new QVBoxLayout(this);
    page->setContentsMargins(0, 0, 0, 0);
    page->setSpacing(0);
    page->addWidget(top);
    QWidget *list = listWithSearch(m_grid, &m_search);
    list->layout()->setContentsMargins(8, 6, 8, 0);
    page->addWidget(list, 1);

    const QDate today = QDate::currentDate();
    selectMonth(today.year(), today.month());

    for (QComboBox *list : {CB_Year, CB_Month})
        connect(list, &QComboBox::currentIndexChanged, this, [this] {
            if (isVisible())
                readChosenMonth();
        });
    connect(go, &QPushButton::clicked, this, &TF_WeekToPlan::B_WeekToPlanGoClick);
    connect(cancel, &QPushButton::clicked, this, &TF_WeekToPlan::B_WeekToPlanCancelClick);
}

int TF_WeekToPlan::selectedYear() const {
    return CB_Year->currentIndex() < 0 ? 0 : kFirstPlanYear + CB_Year->currentIndex();
}

int TF_WeekToPlan::selectedMonth() const {
    return CB_Month->currentIndex() < 0 ? 0 : 1 + CB_Month->currentIndex();
}

// A year outside the list leaves it without a choice, so that a month is
// never rebuilt in a year nobody picked.
void TF_WeekToPlan::selectMonth(int year, int month) {
    const bool listed = year >= kFirstPlanYear && year <= kLastPlanYear;
    CB_Year->setCurrentIndex(listed ? year - kFirstPlanYear : -1);
    CB_Month->setCurrentIndex(month >= 1 && month <= 12 ? month - 1 : -1);
}

bool TF_WeekToPlan::runExpansion() {
    if (!refillCandidates())
        return false;
    Dataset *candidates = DM->FD_createplan;
    candidates->close();
    if (!candidates->open())
        return false;
    readChosenMonth();
    while (exec() == Accepted) {
        bool changed = false;
        if (expandMonth(selectedYear(), selectedMonth(), m_monthAsRead, &changed)) {
            candidates->close();
            return true;
        }
        if (!changed)
            break;
        const QString what =
            QStringLiteral("%1年%2月の予定").arg(selectedYear()).arg(selectedMonth());
        if (askReadAnew(changedElsewhereMessage(
                what, {}, {}, QStringLiteral("展開していません。この画面を開いた後の変更です。"))))
            readChosenMonth();
    }
    candidates->close();
    return false;
}

void TF_WeekToPlan::readChosenMonth() {
    m_monthAsRead.clear();
    if (selectedYear() == 0 || selectedMonth() == 0 || !DM->FDConnection1.ensureOpen())
        return;
    QSqlError unread;
    m_monthAsRead = fingerprintOf(DM->FDConnection1.database(),
                                  monthVisits(selectedYear(), selectedMonth()), &unread);
}

void TF_WeekToPlan::B_WeekToPlanGoClick() {
    if (!DM->FD_createplan->checkBrowseMode())
        return;
    if (selectedYear() == 0 || selectedMonth() == 0) {
        MessageBox::warning(this, QStringLiteral("展開する年と月を選択してください。"));
        return;
    }
    if (MessageBox::riskyQuestion(
            this, QStringLiteral("予定が既にある場合は消去して再作成します。\r\nよろしいですか？"),
            QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes)
        accept();
}

void TF_WeekToPlan::B_WeekToPlanCancelClick() {
    DM->FD_createplan->checkBrowseMode();
    QDialog::reject();
}

void TF_WeekToPlan::reject() {
    B_WeekToPlanCancelClick();
}

} // namespace kepo
