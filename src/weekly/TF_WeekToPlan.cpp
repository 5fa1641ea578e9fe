/*
 * Runs the month expansion dialog. runExpansion refills the candidate list, remembers the
 * connection's opening count, sets the scope from the calendar settings and hand work to Keep,
 * then loops over exec. The 展開 button previews and confirms and accepts; the loop then calls
 * expandMonth with the fingerprint the month had when it was chosen. A month changed at another
 * desk leads to a question and a new fingerprint instead of a write, and a remade connection leads
 * to refilled candidates and another round. The year and month combos turn an index into a value
 * through kFirstPlanYear and an offset of 1.
 */
#include "TF_WeekToPlan.h"
#include "data/base/Clock.h"

#include "Expansion.h"
#include "WindowParts.h"

#include "data/base/DataHooks.h"
#include "data/calendar/CalendarStore.h"
#include "data/records/TDM.h"
#include "data/store/ChangeCheck.h"
#include "data/store/StoreErrors.h"
#include "ui/CustomerSearch.h"
#include "ui/DatasetGrid.h"
#include "ui/FixedDialog.h"
#include "ui/MessageBox.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace kepo {

TF_WeekToPlan::TF_WeekToPlan(QWidget *parent) : QDialog(parent) {
    setUpFixedDialog(this, QStringLiteral("TF_WeekToPlan"), QStringLiteral("週間から月間展開"),
                     QSize(645, 405));

    auto *top = new QFrame(this);
    top->setObjectName(QStringLiteral("band"));
    auto *bar = new QHBoxLayout(top);
    bar->setContentsMargins(8, 5, 8, 5);
    // addMonthLists fills the year list from kFirstPlanYear upward, which selectedYear and
    // selectMonth rely on to turn an index into a year.
    const MonthLists lists = addMonthLists(top, bar);
    CB_Year = lists.year;
    CB_Month = lists.month;
    QPushButton *go = makeButton(top, "B_WeekToPlanGo", QStringLiteral("週間から月間展開(&E)"));
    QPushButton *cancel = makeButton(top, "B_WeekToPlanCancel", QStringLiteral("キャンセル(&C)"));
    bar->addSpacing(16);
    bar->addWidget(go);
    bar->addWidget(cancel);
    bar->addStretch();

    // Which visits the run replaces.
    auto *choice = new QFrame(this);
    choice->setObjectName(QStringLiteral("band"));
    auto *choiceRows = new QVBoxLayout(choice);
    choiceRows->setContentsMargins(8, 0, 8, 5);
    choiceRows->setSpacing(2);
    auto *choiceRow = new QHBoxLayout;
    choiceRows->addLayout(choiceRow);
    RB_WholeMonth = new QRadioButton(QStringLiteral("この月の予定をすべて作り直す"), choice);
    RB_WholeMonth->setObjectName(QStringLiteral("RB_WholeMonth"));
    RB_TickedOnly = new QRadioButton(QStringLiteral("選択した顧客の予定のみ作り直す"), choice);
    RB_TickedOnly->setObjectName(QStringLiteral("RB_TickedOnly"));
    // The group makes the two radio buttons exclusive, so scope() only has to ask whether
    // TickedOnly is checked.
    auto *group = new QButtonGroup(choice);
    for (QRadioButton *b : {RB_WholeMonth, RB_TickedOnly}) {
        b->setAccessibleName(b->text());
        group->addButton(b);
        choiceRow->addWidget(b);
    }
    RB_WholeMonth->setToolTip(
        QStringLiteral("この月のすべての顧客の予定を作り直します。実績のある予定は残り、手で追加・"
                       "変更した予定は「手で追加・変更した予定を残す」のとおりになります"));
    RB_TickedOnly->setToolTip(QStringLiteral(
        "チェックした顧客の予定だけを作り直します。ほかの顧客の予定はそのまま残ります"));
    // What was added or changed by hand since the expansion made the month
    // stays unless the user asks for it to go. A visit with a result always
    // stays.
    CB_KeepHandWork = new QCheckBox(QStringLiteral("手で追加・変更した予定を残す(&K)"), choice);
    CB_KeepHandWork->setObjectName(QStringLiteral("CB_KeepHandWork"));
    CB_KeepHandWork->setAccessibleName(QStringLiteral("手で追加・変更した予定を残す"));
    CB_KeepHandWork->setToolTip(QStringLiteral(
        "1日の調整や予定一覧で追加した予定と、1日の調整で時刻・車両などを変えた予定を消さずに"
        "残します。実績（実施・中止）を入力した予定は、この選択にかかわらず残ります"));
    choiceRow->addStretch();
    auto *handRow = new QHBoxLayout;
    handRow->addWidget(CB_KeepHandWork);
    handRow->addStretch();
    choiceRows->addLayout(handRow);
    // Only the starting states; runExpansion sets both again before each run.
    RB_WholeMonth->setChecked(true);
    CB_KeepHandWork->setChecked(true);

    m_grid = new DatasetGrid(DM->DS_createplan,
                             {{QStringLiteral("cid"), QStringLiteral("顧客番号"), 90},
                              {QStringLiteral("cname1"), QStringLiteral("顧客名略"), 110},
                              {QStringLiteral("cname2"), QStringLiteral("顧客名"), 200},
                              {QStringLiteral("ccheck"), QStringLiteral("週間から月間展開"), 130}},
                             this);
    m_grid->setObjectName(QStringLiteral("DBGrid_createplan"));
    m_grid->setAccessibleName(QStringLiteral("展開する顧客"));
    // Deleting a row drops that customer from this run's candidates; refillCandidates builds the
    // list anew at the next run.
    m_grid->setDeleteAllowed(true);

    auto *page = new QVBoxLayout(this);
    page->setContentsMargins(0, 0, 0, 0);
    page->setSpacing(0);
    page->addWidget(top);
    page->addWidget(choice);
    QWidget *list = listWithSearch(m_grid, &m_search);
    list->layout()->setContentsMargins(8, 6, 8, 0);
    page->addWidget(list, 1);

    const QDate today = currentDate();
    // When the current year is outside the listed years the year stays unchosen, and 展開 then asks
    // for one.
    selectMonth(today.year(), today.month());

    for (QComboBox *list : {CB_Year, CB_Month})
        connect(list, &QComboBox::currentIndexChanged, this, [this] {
            // Changes while hidden, such as the selectMonth above, take no fingerprint;
            // runExpansion takes one before showing the dialog, and while it is shown each change
            // of year or month takes a fresh one.
            if (isVisible())
                readChosenMonth();
        });
    connect(go, &QPushButton::clicked, this, &TF_WeekToPlan::B_WeekToPlanGoClick);
    connect(cancel, &QPushButton::clicked, this, &TF_WeekToPlan::B_WeekToPlanCancelClick);
}

int TF_WeekToPlan::selectedYear() const {
    // Index -1 means nothing chosen and gives 0; otherwise the index counts years from
    // kFirstPlanYear, so index 2 is kFirstPlanYear + 2.
    return CB_Year->currentIndex() < 0 ? 0 : kFirstPlanYear + CB_Year->currentIndex();
}

int TF_WeekToPlan::selectedMonth() const {
    // Index 0 is January, so index 11 gives 12.
    return CB_Month->currentIndex() < 0 ? 0 : 1 + CB_Month->currentIndex();
}

// A year outside the list leaves it without a choice, so that a month is
// never rebuilt in a year nobody picked.
void TF_WeekToPlan::selectMonth(int year, int month) {
    const bool listed = year >= kFirstPlanYear && year <= kLastPlanYear;
    CB_Year->setCurrentIndex(listed ? year - kFirstPlanYear : -1);
    // A month outside 1..12 clears the month choice the same way.
    CB_Month->setCurrentIndex(month >= 1 && month <= 12 ? month - 1 : -1);
}

ExpansionScope TF_WeekToPlan::scope() const {
    return RB_TickedOnly->isChecked() ? ExpansionScope::TickedOnly : ExpansionScope::WholeMonth;
}

void TF_WeekToPlan::setScope(ExpansionScope scope) {
    (scope == ExpansionScope::TickedOnly ? RB_TickedOnly : RB_WholeMonth)->setChecked(true);
}

HandWork TF_WeekToPlan::handWork() const {
    return CB_KeepHandWork->isChecked() ? HandWork::Keep : HandWork::Replace;
}

void TF_WeekToPlan::setHandWork(HandWork hand) {
    CB_KeepHandWork->setChecked(hand == HandWork::Keep);
}

bool TF_WeekToPlan::runExpansion() {
    if (!refillCandidates())
        return false;
    // Recorded so candidatesLost can tell whether the connection holding the candidates was made
    // anew since this fill.
    m_candidatesOpening = DM->FDConnection1.openings();
    CalendarSettings settings;
    QSqlError error;
    if (!readCalendarSettings(DM->FDConnection1.database(), &settings, &error)) {
        reportError(describeStoreError(error));
        return false;
    }
    // keepOthers in the office settings makes TickedOnly the default; the user can still switch
    // before confirming.
    setScope(settings.keepOthers ? ExpansionScope::TickedOnly : ExpansionScope::WholeMonth);
    setHandWork(HandWork::Keep);
    Dataset *candidates = DM->FD_createplan;
    candidates->close();
    // A failed open ends the run with false before the dialog is shown.
    if (!candidates->open())
        return false;
    readChosenMonth();
    // Accepted comes only from a confirmed 展開; キャンセル or Escape give Rejected and end the loop with
    // false.
    while (exec() == Accepted) {
        // Checked again because the connection can be remade between the confirmation and this
        // point; the dialog is then shown again with the refilled list.
        if (candidatesLost())
            continue;
        bool changed = false;
        if (expandMonth(selectedYear(), selectedMonth(), scope(), m_monthAsRead, &changed,
                        handWork())) {
            candidates->close();
            return true;
        }
        // Any failure other than a change elsewhere was already reported by expandMonth; the run
        // ends with the month as it was.
        if (!changed)
            break;
        const QString what =
            QStringLiteral("%1年%2月の予定").arg(selectedYear()).arg(selectedMonth());
        // When the user agrees the month is fingerprinted anew and the dialog shown again;
        // otherwise the old fingerprint stays, so another try on this month is refused while its
        // visits differ from it.
        if (askReadAnew(changedElsewhereMessage(
                what, {}, {}, QStringLiteral("展開していません。この画面を開いた後の変更です。"))))
            readChosenMonth();
    }
    candidates->close();
    return false;
}

void TF_WeekToPlan::readChosenMonth() {
    // Cleared first, so no fingerprint of an earlier month survives when nothing is chosen or the
    // connection cannot be opened.
    m_monthAsRead.clear();
    if (selectedYear() == 0 || selectedMonth() == 0 || !DM->FDConnection1.ensureOpen())
        return;
    QSqlError unread;
    // A read error lands in unread and is not reported here.
    m_monthAsRead = fingerprintOf(DM->FDConnection1.database(),
                                  monthVisits(selectedYear(), selectedMonth()), &unread);
}

void TF_WeekToPlan::B_WeekToPlanGoClick() {
    // A pending edit of the candidate list is settled first; when that fails the click does
    // nothing.
    if (!DM->FD_createplan->checkBrowseMode())
        return;
    if (selectedYear() == 0 || selectedMonth() == 0) {
        MessageBox::warning(this, QStringLiteral("展開する年と月を選択してください。"));
        return;
    }
    ExpansionPreview preview;
    // The preview writes nothing; its counts and lists feed the confirmation text.
    if (!previewExpansion(selectedYear(), selectedMonth(), scope(), &preview, handWork()))
        return; // already reported
    if (candidatesLost())
        return;
    if (MessageBox::riskyQuestion(this, preview.confirmation(scope()),
                                  QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes)
        accept();
}

bool TF_WeekToPlan::candidatesLost() {
    // The opening count changes each time the connection is made anew; an equal count means the
    // candidates are still the ones filled.
    if (DM->FDConnection1.openings() == m_candidatesOpening)
        return false;
    Dataset *candidates = DM->FD_createplan;
    candidates->close();
    // When refilling fails the list stays closed and the old count stays, so the next check tries
    // again; the warning shows either way and true stops this expansion.
    if (refillCandidates()) {
        m_candidatesOpening = DM->FDConnection1.openings();
        candidates->open();
    }
    MessageBox::warning(this, QStringLiteral("データベースのサーバーにつなぎ直したため、予定作成の"
                                             "対象者を読み直しました（チェックは初めの状態に戻って"
                                             "います）。\n月間予定は展開していません。対象者を"
                                             "確かめてから、もう一度「週間から月間展開」を押して"
                                             "ください。"));
    return true;
}

void TF_WeekToPlan::B_WeekToPlanCancelClick() {
    // Its result is ignored: キャンセル closes the dialog whatever became of a pending edit.
    DM->FD_createplan->checkBrowseMode();
    QDialog::reject();
}

void TF_WeekToPlan::reject() {
    B_WeekToPlanCancelClick();
}

} // namespace kepo
