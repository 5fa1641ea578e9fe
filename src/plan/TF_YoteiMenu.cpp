/*
 * Builds the schedule menu as a fixed-size dialog in three columns: a calendar with the expansion
 * and plan list buttons on the left, the chosen day and its board, results and route-sheet buttons
 * in the middle, and a print range with print and CSV buttons on the right. Almost every action
 * runs through one of the std::function members that the program sets; each is checked when its
 * button is clicked, so an unset one does nothing. The print range follows what is chosen in the
 * calendar through followChosenDays until either date edit is changed by hand. Bold days come
 * month by month from DTP_sdateGetMonthBoldInfo and are read again after each action that can
 * change visits.
 */
#include "TF_YoteiMenu.h"
#include "data/base/Clock.h"

#include "TF_Results.h"
#include "TF_ShowPlan.h"

#include "data/calendar/Holidays.h"
#include "data/records/TDM.h"
#include "ui/DateInput.h"
#include "ui/Fonts.h"
#include "ui/HolidayMarks.h"
#include "ui/ScreenFit.h"
#include "weekly/TF_WeekToPlan.h"
#include "weekly/WindowParts.h"

#include <QAbstractItemView>
#include <QCalendarWidget>
#include <QCheckBox>
#include <QDateEdit>
#include <QFrame>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace kepo {

// Builds a 32-bit mask with bit d-1 set for each day d that FDQ_PlanExistDay returns between the
// month's first and last day. For example, rows for days 1 and 3 give 0b101, that is 5. A day
// outside 1..31 is skipped, so the shift never goes past bit 31, and a day that comes back twice
// sets the same bit again.
quint32 DTP_sdateGetMonthBoldInfo(int month, int year) {
    const QDate first(year, month, 1);
    Dataset *q = DM->FDQ_PlanExistDay;
    // The shared query may still be open from the previous month; it has to be closed before its
    // parameters are changed.
    q->close();
    q->setParam(QStringLiteral("sd"), first);
    q->setParam(QStringLiteral("ed"), QDate(year, month, first.daysInMonth()));
    quint32 mask = 0;
    if (!q->open())
        return mask; // already reported; the month shows no bold day
    for (q->first(); !q->eof(); q->next()) {
        const int day = q->asInt(QStringLiteral("sd"));
        if (day >= 1 && day <= 31)
            mask |= 1u << (day - 1);
    }
    q->close();
    return mask;
}

namespace {

// Builds one end of the print range: a DateInput, shown as yyyy/MM/dd with a calendar popup, that
// takes no day before its minimum date.
QDateEdit *rangeEdit(QWidget *parent, const char *name, const QString &caption, const QDate &date) {
    auto *e = new DateInput(date, parent);
    e->setObjectName(QString::fromLatin1(name));
    e->setAccessibleName(caption);
    e->setDisplayFormat(QStringLiteral("yyyy/MM/dd"));
    e->setCalendarPopup(true);
    e->setMinimumDate(QDate(2016, 1, 1));
    return e;
}

// Month and day are padded to two digits, so the label keeps the same width from day to day.
QString planDateText(const QDate &d) {
    return d.toString(QStringLiteral("yyyy年MM月dd日"));
}

} // namespace

TF_YoteiMenu::TF_YoteiMenu(QWidget *parent) : QDialog(parent) {
    setObjectName(QStringLiteral("TF_YoteiMenu"));
    setWindowTitle(QStringLiteral("予定メニュー"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    setFont(gothicFont(13));
    setFixedSize(806, 528);
    // Runs after setFixedSize, so it works on the final 806×528 size.
    fitToScreen(this);

    m_weekToPlan = new TF_WeekToPlan(this);
    m_showPlan = new TF_ShowPlan(this);

    QPushButton *close = nullptr;
    QFrame *top = closeBand(this, &close);

    // Left: the expansion, the plan list and the calendar.
    auto *heading = new QLabel(QStringLiteral("予定作成"), this);
    QFont big = gothicFont(20);
    big.setBold(true);
    heading->setFont(big);
    QPushButton *weekToPlan =
        makeButton(this, "B_WeekToPlan", QStringLiteral("週間予定から月間予定展開"));
    QPushButton *showPlan = makeButton(this, "B_ShowPlan", QStringLiteral("訪問予定一覧表示"));
    DTP_sdate = new MarkedCalendar(this);
    DTP_sdate->setObjectName(QStringLiteral("DTP_sdate"));
    DTP_sdate->setAccessibleName(QStringLiteral("予定日"));
    // The day grid inside is what takes the focus: it carries the name too.
    if (auto *grid = DTP_sdate->findChild<QAbstractItemView *>())
        grid->setAccessibleName(DTP_sdate->accessibleName());
    // Japanese month and weekday names, with the week starting on Sunday as in the office's
    // printed calendars.
    DTP_sdate->setLocale(QLocale(QLocale::Japanese, QLocale::Japan));
    DTP_sdate->setFirstDayOfWeek(Qt::Sunday);
    DTP_sdate->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
    DTP_sdate->setHorizontalHeaderFormat(QCalendarWidget::ShortDayNames);
    DTP_sdate->setFixedSize(300, 240);
    DTP_sdate->setSelectedDate(currentDate());
    useOfficeWeekColours(DTP_sdate);
    auto *legend = new QLabel(QStringLiteral("予定のある日にちは太字"), this);
    QFont bold = gothicFont(13);
    bold.setBold(true);
    legend->setFont(bold);
    auto *left = new QVBoxLayout;
    left->setSpacing(8);
    left->addWidget(heading);
    left->addWidget(weekToPlan);
    left->addWidget(showPlan);
    left->addSpacing(6);
    left->addWidget(DTP_sdate);
    left->addWidget(legend);
    left->addStretch();

    // Middle: the chosen day and the day board.
    auto *hint = new QLabel(QStringLiteral("（調整したい日を左のカレンダーからクリック）"), this);
    hint->setWordWrap(true);
    // Takes its text from the calendar's selection, which was set to today just above.
    L_PlanDate = new QLabel(planDateText(DTP_sdate->selectedDate()), this);
    L_PlanDate->setObjectName(QStringLiteral("L_PlanDate"));
    L_PlanDate->setFont(bold);
    auto *dayRow = new QHBoxLayout;
    dayRow->addWidget(L_PlanDate);
    dayRow->addWidget(new QLabel(QStringLiteral("の予定を調整"), this));
    dayRow->addStretch();
    QPushButton *planCar = makeButton(this, "B_PlanCar", QStringLiteral("訪問予定調整"));
    planCar->setMinimumHeight(40);
    QPushButton *results = makeButton(this, "B_Results", QStringLiteral("実績入力"));
    results->setMinimumHeight(40);
    results->setToolTip(QStringLiteral("選んだ日（今日まで）の訪問の実績を入力します"));
    QPushButton *routes = makeButton(this, "B_RouteSheets", QStringLiteral("車両別訪問表印刷"));
    routes->setMinimumHeight(40);
    routes->setToolTip(
        QStringLiteral("選んだ日の車両ごとの訪問先（住所・電話・注意事項など）を印刷します"));
    auto *middle = new QVBoxLayout;
    middle->setSpacing(10);
    middle->addSpacing(40);
    middle->addWidget(hint);
    middle->addLayout(dayRow);
    middle->addWidget(planCar);
    middle->addWidget(results);
    middle->addWidget(routes);
    middle->addStretch();

    // Right: the print range, masking and the print buttons.
    auto *print = new QGroupBox(QStringLiteral("予定一覧印刷"), this);
    // The print range starts as the current month: the first plus one month minus one day is the
    // last day, for example the 30th in a 30-day month.
    const QDate today = currentDate();
    const QDate monthStart(today.year(), today.month(), 1);
    dtp_from = rangeEdit(print, "dtp_from", QStringLiteral("印刷開始日"), monthStart);
    dtp_to = rangeEdit(print, "dtp_to", QStringLiteral("印刷終了日"),
                       monthStart.addMonths(1).addDays(-1));
    auto *range = new QHBoxLayout;
    range->addWidget(dtp_from);
    range->addWidget(new QLabel(QStringLiteral("～"), print));
    range->addWidget(dtp_to);
    CB_IsKuro = new QCheckBox(QStringLiteral("名前の偶数番目を●"), print);
    CB_IsKuro->setObjectName(QStringLiteral("CB_IsKuro"));
    CB_IsKuro->setAccessibleName(CB_IsKuro->text());
    auto *printLayout = new QVBoxLayout(print);
    printLayout->setContentsMargins(10, 24, 10, 10);
    printLayout->setSpacing(8);
    printLayout->addLayout(range);
    printLayout->addWidget(CB_IsKuro);
    // The tag is kept as the dynamic "Tag" property. Tag 0 goes to the daily charts; 1, 2 and 3 go
    // to BR_TableRClick, which reads the tag back from the button that sent the click.
    struct PrintButton {
        const char *name;
        const char *caption;
        int tag;
    };
    for (const PrintButton &p : {PrintButton{"BR_TableR", "予定一覧印刷（略）印刷", 1},
                                 PrintButton{"BR_TableN", "予定一覧印刷（標準）印刷", 2},
                                 PrintButton{"BR_TableRN", "予定一覧印刷（略＋標準）印刷", 3},
                                 PrintButton{"BR_DayPlan", "日別訪問予定表印刷", 0}}) {
        QPushButton *b = makeButton(print, p.name, QString::fromUtf8(p.caption));
        b->setProperty("Tag", p.tag);
        b->setMinimumHeight(32);
        printLayout->addWidget(b);
        if (p.tag == 0)
            connect(b, &QPushButton::clicked, this, &TF_YoteiMenu::BR_DayPlanClick);
        else
            connect(b, &QPushButton::clicked, this, &TF_YoteiMenu::BR_TableRClick);
    }
    // Who rides what on each day of the range, and what happened at the
    // visits: each printed, or as a CSV file, in a row of two buttons.
    using RangeAction = std::function<void(const QDate &, const QDate &)> TF_YoteiMenu::*;
    // The action is a pointer to a member std::function, so the lambda reads the member when the
    // button is clicked, not when it is built. Callbacks assigned after construction therefore
    // still take effect.
    auto rangeButton = [this, print](QHBoxLayout *row, const char *name, const char *caption,
                                     RangeAction action) {
        QPushButton *b = makeButton(print, name, QString::fromUtf8(caption));
        b->setMinimumHeight(32);
        row->addWidget(b);
        // An unset callback makes the click do nothing. The two dates are passed as they stand in
        // the edits, even if from is later than to.
        connect(b, &QPushButton::clicked, this, [this, action] {
            if (this->*action)
                (this->*action)(printFrom(), printTo());
        });
    };
    auto *crewRow = new QHBoxLayout;
    rangeButton(crewRow, "BR_CrewTable", "乗務表印刷", &TF_YoteiMenu::onPrintCrewTable);
    rangeButton(crewRow, "BR_CrewCsv", "乗務表CSV出力", &TF_YoteiMenu::onExportCrewTable);
    printLayout->addLayout(crewRow);
    auto *resultsRow = new QHBoxLayout;
    rangeButton(resultsRow, "BR_Results", "月間実績印刷", &TF_YoteiMenu::onPrintResults);
    rangeButton(resultsRow, "BR_ResultsCsv", "実績CSV出力", &TF_YoteiMenu::onExportResults);
    printLayout->addLayout(resultsRow);
    printLayout->addStretch();
    auto *right = new QVBoxLayout;
    right->addWidget(print);

    auto *columns = new QHBoxLayout;
    columns->setContentsMargins(12, 6, 12, 12);
    columns->setSpacing(16);
    columns->addLayout(left);
    columns->addLayout(middle, 1);
    columns->addLayout(right);
    auto *page = new QVBoxLayout(this);
    page->setContentsMargins(0, 0, 0, 0);
    page->addWidget(top);
    page->addLayout(columns, 1);

    connect(close, &QPushButton::clicked, this, &QDialog::accept);
    connect(weekToPlan, &QPushButton::clicked, this, &TF_YoteiMenu::B_WeekToPlanClick);
    connect(showPlan, &QPushButton::clicked, this, &TF_YoteiMenu::B_ShowPlanClick);
    connect(planCar, &QPushButton::clicked, this, &TF_YoteiMenu::B_PlanCarClick);
    // The route sheets use the chosen calendar day, not the print range.
    connect(routes, &QPushButton::clicked, this, [this] {
        if (onPrintRouteSheets)
            onPrintRouteSheets(chosenDate());
    });
    // A new TF_Results is built on the stack for each click and is destroyed when the lambda
    // returns.
    connect(results, &QPushButton::clicked, this, [this] {
        TF_Results window(this);
        window.enterResults(chosenDate());
    });
    connect(CB_IsKuro, &QCheckBox::toggled, this, &TF_YoteiMenu::CB_IsKuroClick);
    // Two handlers are connected to selectionChanged: this one updates the label and the
    // accessible text, and the lambda below moves the print range.
    connect(DTP_sdate, &QCalendarWidget::selectionChanged, this, &TF_YoteiMenu::DTP_sdateClick);
    // currentPageChanged passes the year and month, which showBoldDays does not use; it marks
    // whatever page the calendar now shows.
    connect(DTP_sdate, &QCalendarWidget::currentPageChanged, this, &TF_YoteiMenu::showBoldDays);
    // Choosing a day prints that day; turning to a month without choosing
    // a day in it prints that month.
    connect(DTP_sdate, &QCalendarWidget::selectionChanged, this,
            [this] { followChosenDays(chosenDate(), chosenDate()); });
    // Moving to the month that holds the chosen day changes nothing. Moving to any other month
    // sets the range to that month's first to last day.
    connect(DTP_sdate, &QCalendarWidget::currentPageChanged, this, [this](int year, int month) {
        const QDate first(year, month, 1);
        const QDate chosen = chosenDate();
        if (chosen.year() != year || chosen.month() != month)
            followChosenDays(first, first.addMonths(1).addDays(-1));
    });
    // Any date change outside followChosenDays counts as set by the user. Nothing in this class
    // clears m_rangeSetByUser again, so from then on the range stays as the user left it.
    for (QDateEdit *e : {dtp_from, dtp_to})
        connect(e, &QDateEdit::dateChanged, this, [this] {
            if (!m_following)
                m_rangeSetByUser = true;
        });
    // Runs without a bold-day source, so no query is made while the dialog is being built.
    markCalendarDays(DTP_sdate); // the holidays; days with visits come at the first showing
    // Fills L_PlanDate and the accessible description for the starting day.
    DTP_sdateClick();
}

// Reloads the closed days and the bold days before each modal showing, and returns exec()'s result
// code.
int TF_YoteiMenu::execute() {
    reloadClosedDays(); // the office settings may have changed them
    RefreshBoldDays();  // visits may have changed since the menu was last shown
    DTP_sdateClick();
    return exec();
}

QDate TF_YoteiMenu::chosenDate() const {
    return DTP_sdate->selectedDate();
}
QDate TF_YoteiMenu::printFrom() const {
    return dtp_from->date();
}
QDate TF_YoteiMenu::printTo() const {
    return dtp_to->date();
}

// A public name for showBoldDays, which is also the slot that follows page changes.
void TF_YoteiMenu::RefreshBoldDays() {
    showBoldDays();
}

// The calendar's grid reaches into the months before and after the one it
// shows; their days are marked as well, holidays included.
void TF_YoteiMenu::showBoldDays() {
    // Without DM there is no query to read, so only the holidays are marked and the dialog can
    // still be built.
    if (DM)
        markCalendarDays(DTP_sdate, DTP_sdateGetMonthBoldInfo);
    else
        markCalendarDays(DTP_sdate);
}

// A screen reader hears the chosen day's holiday with the calendar.
void TF_YoteiMenu::DTP_sdateClick() {
    L_PlanDate->setText(planDateText(chosenDate()));
    DTP_sdate->setAccessibleDescription(dayMarkText(chosenDate()));
    if (auto *grid = DTP_sdate->findChild<QAbstractItemView *>())
        grid->setAccessibleDescription(DTP_sdate->accessibleDescription());
}

// m_following is true only while the two setDate calls run, so the dateChanged handler does not
// count these moves as the user's.
void TF_YoteiMenu::followChosenDays(const QDate &from, const QDate &to) {
    if (m_rangeSetByUser)
        return;
    m_following = true;
    dtp_from->setDate(from);
    dtp_to->setDate(to);
    m_following = false;
}

// The flag lives on DM where the print code reads it; when DM is absent the tick only changes the
// box.
void TF_YoteiMenu::CB_IsKuroClick() {
    if (DM)
        DM->isKuro = CB_IsKuro->isChecked();
}

// The expansion can add visits, so the bold days are read again once it returns.
void TF_YoteiMenu::B_WeekToPlanClick() {
    m_weekToPlan->runExpansion();
    RefreshBoldDays();
}

// The plan list can change visits, so the bold days are read again when it closes.
void TF_YoteiMenu::B_ShowPlanClick() {
    m_showPlan->execute();
    RefreshBoldDays();
}

// With no board callback set, the click returns at once and the bold days are not read again.
void TF_YoteiMenu::B_PlanCarClick() {
    if (!onOpenBoard)
        return;
    onOpenBoard(chosenDate());
    RefreshBoldDays();
}

void TF_YoteiMenu::BR_TableRClick() {
    // With no sender, as in a direct call, the tag is 0.
    const int tag = sender() ? sender()->property("Tag").toInt() : 0;
    if (onPrintVisitList)
        onPrintVisitList(tag, printFrom(), printTo());
}

// Unlike the board and the route sheets, the daily charts use the print range, not the chosen day.
void TF_YoteiMenu::BR_DayPlanClick() {
    if (onPrintDayCharts)
        onPrintDayCharts(printFrom(), printTo());
}

} // namespace kepo
