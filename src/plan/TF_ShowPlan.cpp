/*
 * Builds the month plan editor: a top band with the year and month lists, a customer search and
 * the column headings; a RecordPanelList of visit panels bound to DM->FD_Plan; and a bottom band
 * with a navigator and the add and cancel buttons. execute() reads the customers, cars and
 * services into the panels' choices, filters FD_Plan to the current month and opens it only for
 * the modal run. Choosing a month or typing a search filters FD_Plan again, and the before-post
 * hook checks every save. After a save that moves a visit out of the month, stateChanged queues
 * dropRowsOutsideMonth, which refreshes FD_Plan once no edit or popup is open. Closing, Escape and
 * 閉じる(&X) all post a pending edit first and keep the window open when that post is refused.
 */
#include "TF_ShowPlan.h"
#include "data/base/Clock.h"

#include "ClosedDayQuestion.h"
#include "day/BoardSaveDay.h"

#include "data/records/TDM.h"
#include "data/server/ServerStore.h"
#include "data/store/CodeNames.h"
#include "data/store/ColumnCatalogue.h"
#include "data/store/VisitResultRules.h"
#include "data/text/SearchFold.h"
#include "ui/CustomerSearch.h"
#include "ui/DBNavigator.h"
#include "ui/DateInput.h"
#include "ui/Fonts.h"
#include "ui/HolidayMarks.h"
#include "ui/MessageBox.h"
#include "ui/RecordPanelList.h"
#include "ui/ScreenFit.h"
#include "ui/WidePopupCombo.h"
#include "weekly/TF_WeekToPlan.h"
#include "weekly/WindowParts.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QDateEdit>
#include <QFrame>
#include <QHBoxLayout>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>

namespace kepo {

namespace {

// Fixed heights of the two bands; panelCountFor takes them off the client height, and the minimum
// size adds one panel height to them.
constexpr int kTopHeight = 83;
constexpr int kBottomHeight = 41;
// The size of each visit panel; the window's minimum width is this width plus 20.
constexpr int kPanelWidth = 842;
constexpr int kPanelHeight = 80;

// Columns of a visit panel; the headings of the top band stand over them.
struct Column {
    // The control's object name; caption is the heading text, x and width place both the control
    // in the panel and its heading in the band.
    const char *name;
    const char *caption;
    int x;
    int width;
};
constexpr Column kDate{"C_sid", "予定日", 4, 118};
constexpr Column kCustomer{"C_cid", "顧客", 126, 120};
constexpr Column kCar{"C_carid", "車両", 250, 120};
constexpr Column kService{"C_nid", "サービス内容", 374, 110};
constexpr Column kHour{"C_ss1", "サービス開始時間", 488, 52};
// An empty caption leaves the minute out of the headings. The hour box spans 488..540 and its unit
// label 542..560 (x + width + 2, 18 wide), so the minute box starts at 560; the same arithmetic
// puts the duration at 636.
constexpr Column kMinute{"C_ss2", "", 560, 52};
constexpr Column kDuration{"C_sss", "サービス提供時間", 636, 52};
// The result, on the third line, by the stored column; its control and its
// heading carry the catalogue's caption.
struct ResultColumn {
    // Chooses the control buildVisitPanel makes: Code a code combo, CodeOrNone the same with an
    // empty first entry that stores null, Time the five-minute time combo, Text a line edit.
    enum Kind { Code, CodeOrNone, Time, Text };
    const char *column;
    Kind kind;
    int x;
    int width;
    // field is the stored column, e.g. "sstate"; name prefixes "C_" to give "C_sstate".
    QString field() const { return QLatin1String(column); }
    QString name() const { return QStringLiteral("C_") + field(); }
    QString caption() const { return columnCaption(field()); }
};
// Left to right along the third line; each x is the previous x plus its width plus 4 (4 + 70 + 4 =
// 78 for sbath), and the last ends at 704 + 134 = 838, inside the 842 wide panel.
constexpr ResultColumn kResultColumns[] = {
    {"sstate", ResultColumn::Code, 4, 70},    {"sbath", ResultColumn::Code, 78, 100},
    {"steam", ResultColumn::Code, 182, 152},  {"srfrom", ResultColumn::Time, 338, 60},
    {"srto", ResultColumn::Time, 402, 60},    {"scancel", ResultColumn::CodeOrNone, 466, 120},
    {"scnote", ResultColumn::Text, 590, 110}, {"srnote", ResultColumn::Text, 704, 134}};
// The y of the three lines, 26 apart: with 22 high controls each line leaves a 4 pixel gap, and
// the third ends at 77, inside the 80 high panel.
constexpr int kLine1 = 3;
constexpr int kLine2 = 29;
constexpr int kLine3 = 55;
constexpr int kControlHeight = 22;

// Places a combo on the first line at the column's x and width; the caller binds it to its field.
QComboBox *combo(QWidget *parent, const Column &c, const QString &accessible) {
    // Narrow in the row; open, the list shows its entries whole.
    auto *box = new WidePopupCombo(parent);
    box->setObjectName(QString::fromLatin1(c.name));
    box->setAccessibleName(accessible);
    box->setGeometry(c.x, kLine1, c.width, kControlHeight);
    box->setFocusPolicy(Qt::StrongFocus);
    return box;
}

// Entries from `from` to `to` by `step`, each storing its number as data; hours 8..20 by 1 give 13
// entries. The unit label goes 2 pixels right of the box and belongs to the parent, so only the
// box is returned.
QComboBox *numberCombo(QWidget *parent, const Column &c, const QString &accessible, int from,
                       int to, int step, const QString &unit) {
    QComboBox *box = combo(parent, c, accessible);
    for (int v = from; v <= to; v += step)
        box->addItem(QString::number(v), v);
    auto *l = new QLabel(unit, parent);
    l->setGeometry(c.x + c.width + 2, kLine1, 18, kControlHeight);
    return box;
}

// A note edit on the second line; the caller binds it.
QLineEdit *edit(QWidget *parent, const char *name, const QString &accessible, int x, int width) {
    auto *e = new QLineEdit(parent);
    e->setObjectName(QString::fromLatin1(name));
    e->setAccessibleName(accessible);
    e->setGeometry(x, kLine2, width, kControlHeight);
    return e;
}

// A combo of the result's third line: its entries' data are the stored
// values (null for an empty entry).
QComboBox *resultCombo(RecordPanel *p, const ResultColumn &c, const QStringList &texts,
                       const QVariantList &values) {
    // Entry i shows texts[i] and stores values[i], so `values` must be at least as long as
    // `texts`.
    auto *box = new WidePopupCombo(p);
    box->setObjectName(c.name());
    box->setAccessibleName(c.caption());
    box->setGeometry(c.x, kLine3, c.width, kControlHeight);
    box->setFocusPolicy(Qt::StrongFocus);
    for (qsizetype i = 0; i < texts.size(); ++i)
        box->addItem(texts.at(i), values.at(i));
    p->bindCombo(box, c.field());
    return box;
}

// The names of a code; `none` offers an empty entry first, which stores null.
void codeCombo(RecordPanel *p, const ResultColumn &c, bool none = false) {
    // Entry i stores code i. With `none` the empty entry takes index 0, so the stored code 0 sits
    // at index 1.
    const QStringList &names = *codeNamesOf(QStringLiteral("t_s"), c.field());
    QStringList texts;
    QVariantList values;
    if (none) {
        texts << QString();
        values << QVariant();
    }
    for (qsizetype i = 0; i < names.size(); ++i) {
        texts << names.at(i);
        values << int(i);
    }
    resultCombo(p, c, texts, values);
}

// The times a visit took place, every five minutes of the day (a time off
// that grid, from a file, shows empty and stays as stored).
void timeCombo(RecordPanel *p, const ResultColumn &c) {
    // The empty first entry stores null; then minutes 0..1440 by 5, 289 entries, storing minutes
    // since midnight: 545 shows "9:05" and 1440 shows "24:00".
    QStringList texts{QString()};
    QVariantList values{QVariant()};
    for (int m = 0; m <= 24 * 60; m += 5) {
        texts << QStringLiteral("%1:%2").arg(m / 60).arg(m % 60, 2, 10, QLatin1Char('0'));
        values << m;
    }
    resultCombo(p, c, texts, values);
}

// A text result on the third line, bound to its column.
void resultEdit(RecordPanel *p, const ResultColumn &c) {
    auto *e = new QLineEdit(p);
    e->setObjectName(c.name());
    e->setAccessibleName(c.caption());
    e->setGeometry(c.x, kLine3, c.width, kControlHeight);
    p->bindEdit(e, c.field());
}

// One visit: date, customer, car, service, start, duration; the two notes
// below; its result on the third line.
void buildVisitPanel(RecordPanel *p) {
    // The visit's date, bound to sdate; dates before 2016/01/01 cannot be chosen.
    auto *date = new DateInput(p);
    date->setObjectName(QString::fromLatin1(kDate.name));
    date->setAccessibleName(QStringLiteral("予定日"));
    date->setGeometry(kDate.x, kLine1, kDate.width, kControlHeight);
    date->setDisplayFormat(QStringLiteral("yyyy/MM/dd"));
    date->setCalendarPopup(true);
    date->setMinimumDate(QDate(2016, 1, 1));
    date->setFocusPolicy(Qt::StrongFocus);
    followHolidays(date);
    p->bindDate(date, QStringLiteral("sdate"));
    QComboBox *customer = combo(p, kCustomer, QStringLiteral("顧客"));
    p->bindCombo(customer, QStringLiteral("cid"));
    p->bindCombo(combo(p, kCar, QStringLiteral("車両")), QStringLiteral("carid"));
    p->bindCombo(combo(p, kService, QStringLiteral("サービス内容")), QStringLiteral("nid"));
    p->bindCombo(numberCombo(p, kHour, QStringLiteral("サービス開始時間（時）"), 8, 20, 1,
                             QStringLiteral("時")),
                 QStringLiteral("ss1"));
    p->bindCombo(numberCombo(p, kMinute, QStringLiteral("サービス開始時間（分）"), 0, 55, 5,
                             QStringLiteral("分")),
                 QStringLiteral("ss2"));
    p->bindCombo(numberCombo(p, kDuration, QStringLiteral("サービス提供時間"), 30, 90, 5,
                             QStringLiteral("分")),
                 QStringLiteral("sss"));
    // The short note sits under the customer. The long note runs from the car's x 250 to 632, the
    // end of the minute's unit label (560 + 52 + 2 + 18), a width of 382.
    p->bindEdit(edit(p, "C_setc1", QStringLiteral("備考略"), kCustomer.x, kCustomer.width),
                QStringLiteral("setc1"));
    p->bindEdit(
        edit(p, "C_setc2", QStringLiteral("備考"), kCar.x, kMinute.x + kMinute.width + 20 - kCar.x),
        QStringLiteral("setc2"));
    // Each result column gets the control its kind asks for, in kResultColumns order.
    for (const ResultColumn &c : kResultColumns) {
        if (c.kind == ResultColumn::Time)
            timeCombo(p, c);
        else if (c.kind == ResultColumn::Text)
            resultEdit(p, c);
        else
            codeCombo(p, c, c.kind == ResultColumn::CodeOrNone);
    }
}

// The plan of a visit in the list as registering compares it: the date,
// then the columns of the day's plan.
QVariantList planOf(const Dataset &plan, bool asRead) {
    // sdate first, then visitPlanColumns(); asRead takes each column's value as read, otherwise
    // its current value. The before-post hook compares the two lists.
    QVariantList values;
    for (const QString &c : QStringList{QStringLiteral("sdate")} + visitPlanColumns())
        values << (asRead ? plan.originalValue(c) : plan.value(c));
    return values;
}

} // namespace

// Builds the bands and panels once; execute() does the per-opening reading.
TF_ShowPlan::TF_ShowPlan(QWidget *parent) : QDialog(parent) {
    setObjectName(QStringLiteral("TF_ShowPlan"));
    setWindowTitle(QStringLiteral("F_ShowPlan"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint);
    setFont(gothicFont(13));
    setSizeGripEnabled(true);

    auto *top = new QFrame(this);
    top->setObjectName(QStringLiteral("band"));
    top->setFixedHeight(kTopHeight);
    auto *bar = new QHBoxLayout;
    // The year and month lists go at the start of the bar; their indexes map to years from
    // kFirstPlanYear and months from 1.
    const MonthLists lists = addMonthLists(top, bar);
    CB_Year = lists.year;
    CB_Month = lists.month;
    QPushButton *close = makeButton(top, "B_Close", QStringLiteral("閉じる(&X)"));
    bar->addSpacing(16);
    m_search = new CustomerSearch(top);
    m_search->setFixedWidth(300);
    bar->addWidget(m_search);
    bar->addStretch();
    // Tab goes left to right along the band.
    setTabOrder(CB_Month, m_search);
    setTabOrder(m_search, close);
    bar->addWidget(close);
    auto *headings = new QWidget(top);
    headings->setFixedHeight(36);
    // Plan headings on the heading row's top line, result headings 18 pixels lower, each 2 pixels
    // right of its control's x.
    for (const Column &c : {kDate, kCustomer, kCar, kService, kHour, kDuration}) {
        auto *h = new QLabel(QString::fromUtf8(c.caption), headings);
        h->move(c.x + 2, 0);
    }
    for (const ResultColumn &c : kResultColumns) {
        auto *h = new QLabel(c.caption(), headings);
        h->move(c.x + 2, 18);
    }
    auto *topLayout = new QVBoxLayout(top);
    topLayout->setContentsMargins(6, 6, 6, 2);
    topLayout->setSpacing(4);
    topLayout->addLayout(bar);
    topLayout->addStretch();
    topLayout->addWidget(headings);

    // Starts with panelCountFor(655) = (655 - 83 - 41) / 80 = 6 panels for the initial height;
    // resizeEvent adjusts the count afterwards.
    m_panels = new RecordPanelList(DM->FD_Plan, {kPanelWidth, kPanelHeight}, buildVisitPanel,
                                   panelCountFor(655), this);
    m_panels->setObjectName(QStringLiteral("DBCtrlGrid_plan"));
    m_panels->setNoRowHint(
        QStringLiteral("この月の訪問予定はありません。訪問予定は顧客を選んで作る行なので、"
                       "「新規レコード」で行を追加してから入力してください。"));

    auto *bottom = new QFrame(this);
    bottom->setObjectName(QStringLiteral("band"));
    bottom->setFixedHeight(kBottomHeight);
    // Rows are added through 新規レコード, which also puts the focus on the new panel's date.
    auto *nav = new DBNavigator(DM->FD_Plan,
                                DBNavigator::First | DBNavigator::Prior | DBNavigator::Next |
                                    DBNavigator::Last | DBNavigator::Delete | DBNavigator::Edit |
                                    DBNavigator::Post,
                                bottom);
    nav->setObjectName(QStringLiteral("DBNavigator_plan"));
    QPushButton *addNew = makeButton(bottom, "B_AddNew", QStringLiteral("新規レコード"));
    QPushButton *cancel =
        makeButton(bottom, "B_Cancel", QStringLiteral("選択データ変更のキャンセル"));
    auto *bottomLayout = new QHBoxLayout(bottom);
    bottomLayout->setContentsMargins(6, 4, 6, 4);
    bottomLayout->addWidget(nav);
    bottomLayout->addSpacing(12);
    bottomLayout->addWidget(addNew);
    bottomLayout->addWidget(cancel);
    bottomLayout->addStretch();

    auto *page = new QVBoxLayout(this);
    page->setContentsMargins(0, 0, 0, 0);
    page->setSpacing(0);
    page->addWidget(top);
    // Stretch 1 gives the panels the height left over by the fixed bands.
    page->addWidget(m_panels, 1, Qt::AlignLeft | Qt::AlignTop);
    page->addWidget(bottom);

    // 83 + 41 + 80 = 204 high at least, so one panel always fits.
    setMinimumSize(kPanelWidth + 20, kTopHeight + kBottomHeight + kPanelHeight);
    resize(859, 655);
    fitToScreen(this);

    const QDate today = currentDate();
    selectMonth(today.year(), today.month());

    connect(close, &QPushButton::clicked, this, &TF_ShowPlan::B_CloseClick);
    connect(addNew, &QPushButton::clicked, this, &TF_ShowPlan::B_AddNewClick);
    connect(cancel, &QPushButton::clicked, this, &TF_ShowPlan::B_CancelClick);
    // activated fires only on the user's choice, so selectMonth's setCurrentIndex does not call
    // monthChosen again.
    connect(CB_Year, &QComboBox::activated, this, &TF_ShowPlan::monthChosen);
    connect(CB_Month, &QComboBox::activated, this, &TF_ShowPlan::monthChosen);
    connect(m_search, &CustomerSearch::textChanged, this, &TF_ShowPlan::searchChanged);
    connect(DM->FD_Plan, &Dataset::stateChanged, this,
            [this](Dataset::State s) { stateChanged(s); });
    // Runs before each post of FD_Plan; returning false refuses the post and leaves the edit in
    // place.
    DM->FD_Plan->setBeforePost([this](Dataset &plan) {
        const QDate day = plan.asDate(QStringLiteral("sdate"));
        // The result keeps the rules it keeps wherever it is entered.
        QVariantMap result;
        // The result columns are read from the row's current values.
        for (const QString &c : visitResultColumns())
            result.insert(c, plan.value(c));
        if (const QString breach = visitResultBreach(result, day, currentDate());
            !breach.isEmpty()) {
            MessageBox::warning(this,
                                breach + QStringLiteral("\n入力した内容は画面に残っています。"));
            return false;
        }
        // A visit put on a day the office is closed is registered only when
        // the user says so, as on the day board.
        if ((plan.state() == Dataset::Insert ||
             plan.originalValue(QStringLiteral("sdate")).toDate() != day) &&
            !confirmClosedDay(this, day))
            return false;
        // A visit the expansion made whose plan is changed here is hand work,
        // as when the day board registers it.
        const QVariant mark = plan.value(QStringLiteral("swid"));
        // Set only on an edit of a visit with a non-zero swid, not yet marked, whose plan differs
        // from the read one; planOf covers only the date and the plan columns, so a change of the
        // result alone leaves shand as it was.
        if (plan.state() == Dataset::Edit && !mark.isNull() && mark.toInt() != 0 &&
            !plan.asBool(QStringLiteral("shand")) &&
            changedByHand(false, planOf(plan, true), planOf(plan, false)))
            plan.setValue(QStringLiteral("shand"), true);
        return true;
    });
}

// qMax keeps the count at 0 rather than negative for a client under 124 pixels; 655 gives 6.
int TF_ShowPlan::panelCountFor(int clientHeight) {
    return qMax(0, clientHeight - kTopHeight - kBottomHeight) / kPanelHeight;
}

// A year outside the lists shows the nearest listed year.
void TF_ShowPlan::selectMonth(int year, int month) {
    // The remembered month that firstDay, lastDay and monthChosen use; the year index assumes one
    // list entry per year from kFirstPlanYear.
    m_year = qBound(kFirstPlanYear, year, kLastPlanYear);
    m_month = qBound(1, month, 12);
    CB_Year->setCurrentIndex(m_year - kFirstPlanYear);
    CB_Month->setCurrentIndex(m_month - 1);
}

QDate TF_ShowPlan::firstDay() const {
    return QDate(m_year, m_month, 1);
}

QDate TF_ShowPlan::lastDay() const {
    // The day before the next month's first, e.g. February 2024 gives 2024/02/29.
    return firstDay().addMonths(1).addDays(-1);
}

// The filter replaces any earlier one; `between` keeps both ends of the month.
void TF_ShowPlan::SetFilter() {
    QString condition = QStringLiteral("sdate between :first_day and :last_day");
    QVariantMap params{{QStringLiteral("first_day"), firstDay()},
                       {QStringLiteral("last_day"), lastDay()}};
    // A search text keeps the visits of the customers it finds.
    const QString needle = searchFold(m_search->text());
    // The found ids go in as one compact JSON array text bound to :cids; numbersOfJsonArray gives
    // the SQL put inside in(...) for this connection's database.
    if (!needle.isEmpty()) {
        QJsonArray cids;
        for (const Customer &c : std::as_const(m_customers))
            if (c.key.contains(needle))
                cids.append(c.cid);
        condition +=
            QStringLiteral(" and cid in (%1)")
                .arg(numbersOfJsonArray(DM->FDConnection1.database(), QStringLiteral(":cids")));
        params.insert(QStringLiteral("cids"),
                      QString::fromUtf8(QJsonDocument(cids).toJson(QJsonDocument::Compact)));
    }
    DM->FD_Plan->setFilter(condition, params);
    DM->FD_Plan->setFiltered(true);
}

// The customer boxes offer the customers the search finds (all without one),
// each as number, short name and full name.
void TF_ShowPlan::offerCustomers() {
    // Filled from m_customers, so it offers what fillChoices last read.
    const QString needle = searchFold(m_search->text());
    QStringList texts;
    QVariantList values;
    for (const Customer &c : std::as_const(m_customers))
        if (needle.isEmpty() || c.key.contains(needle)) {
            texts << c.entry;
            values << c.cid;
        }
    m_panels->setComboItems(QStringLiteral("C_cid"), texts, values);
}

void TF_ShowPlan::searchChanged() {
    // Before execute opens FD_Plan only the choices follow the search; execute filters itself.
    offerCustomers();
    if (DM->FD_Plan->isOpen())
        SetFilter();
}

// checkBrowseMode false puts the lists back on m_year and m_month, which still hold the shown
// month.
void TF_ShowPlan::monthChosen() {
    // A visit that cannot be saved keeps the list on its month.
    if (!DM->FD_Plan->checkBrowseMode()) {
        selectMonth(m_year, m_month);
        return;
    }
    // List indexes back to a year and a month, e.g. index 0 of the month list is January.
    selectMonth(kFirstPlanYear + CB_Year->currentIndex(), 1 + CB_Month->currentIndex());
    SetFilter();
}

void TF_ShowPlan::fillChoices() {
    // Every customer, flagged ones included: old months still name them.
    m_customers.clear();
    Dataset *cust = DM->FD_cust;
    cust->close();
    if (cust->open()) {
        for (cust->first(); !cust->eof(); cust->next()) {
            const int cid = cust->asInt(QStringLiteral("cid"));
            const QString n1 = cust->asString(QStringLiteral("cname1"));
            const QString n2 = cust->asString(QStringLiteral("cname2"));
            m_customers.append({cid, customerEntry(cid, n1, n2),
                                searchKey({QString::number(cid), n1, n2,
                                           cust->asString(QStringLiteral("ckana"))})});
        }
        cust->close();
    }
    offerCustomers();
    // Cars and services come from FD_car and FD_n, shown by short name and storing the id.
    m_panels->setComboItems(QStringLiteral("C_carid"), DM->FD_car, QStringLiteral("carname1"),
                            QStringLiteral("carid"));
    m_panels->setComboItems(QStringLiteral("C_nid"), DM->FD_n, QStringLiteral("nname1"),
                            QStringLiteral("nid"));
}

int TF_ShowPlan::execute() {
    // Cleared before fillChoices, then the month and filter are set before FD_Plan is reopened, so
    // the first read already has this opening's filter.
    m_search->clear(); // every opening lists every customer's visits
    fillChoices();
    const QDate today = currentDate();
    selectMonth(today.year(), today.month());
    SetFilter();
    DM->FD_Plan->close();
    // When FD_Plan cannot be opened the window is not shown at all.
    if (!DM->FD_Plan->open())
        return Rejected;
    const int result = exec();
    // Closed whatever the dialog returned.
    DM->FD_Plan->close();
    return result;
}

void TF_ShowPlan::resizeEvent(QResizeEvent *event) {
    QDialog::resizeEvent(event);
    // The count follows the whole dialog's height.
    m_panels->setPanelCount(panelCountFor(height()));
}

void TF_ShowPlan::showEvent(QShowEvent *event) {
    QDialog::showEvent(event);
    // Each showing puts the window at the top left of its screen's available area.
    if (QScreen *s = screen())
        move(s->availableGeometry().topLeft());
}

// After a save the visit may lie in another month: it leaves the list. The
// list is read again only when no edit and no open choice list would see
// its rows move under them.
void TF_ShowPlan::stateChanged(int state) {
    // Acts only on the step from Edit or Insert to Browse, and only once per queued refresh.
    const bool wasEditing = m_lastState == Dataset::Edit || m_lastState == Dataset::Insert;
    m_lastState = state;
    if (!wasEditing || state != Dataset::Browse || m_refreshQueued)
        return;
    const QDate d = DM->FD_Plan->asDate(QStringLiteral("sdate"));
    // No current row, or a date still in the month, needs no refresh.
    if (DM->FD_Plan->recNo() < 0 || (d >= firstDay() && d <= lastDay()))
        return;
    m_refreshQueued = true;
    // Delayed to the event loop so the state change in progress finishes before the rows are read
    // again.
    QTimer::singleShot(0, this, &TF_ShowPlan::dropRowsOutsideMonth);
}

void TF_ShowPlan::dropRowsOutsideMonth() {
    Dataset *plan = DM->FD_Plan;
    if (!plan->isOpen()) {
        m_refreshQueued = false;
        return;
    }
    // Retried every 100 ms while a row is edited or a choice list is open.
    if (plan->isEditing() || QApplication::activePopupWidget()) {
        QTimer::singleShot(100, this, &TF_ShowPlan::dropRowsOutsideMonth);
        return;
    }
    m_refreshQueued = false;
    // Reading again under the month filter drops the moved visit from the list.
    plan->refresh();
}

// True with nothing being edited, otherwise the result of the post.
bool TF_ShowPlan::saveBeforeClosing() {
    // A refused save keeps the window open with the visit and the user's input.
    return !DM->FD_Plan->isEditing() || DM->FD_Plan->post();
}

void TF_ShowPlan::B_CloseClick() {
    if (saveBeforeClosing())
        accept();
}

// Escape therefore posts and then accepts, not rejects.
void TF_ShowPlan::reject() {
    B_CloseClick();
}

// Ignoring the event keeps the window open after a refused post.
void TF_ShowPlan::closeEvent(QCloseEvent *event) {
    if (saveBeforeClosing())
        QDialog::closeEvent(event);
    else
        event->ignore();
}

// A new row that has no panel on show gets no focus.
void TF_ShowPlan::B_AddNewClick() {
    if (DM->FD_Plan->append())
        if (RecordPanel *p = m_panels->panelForRow(DM->FD_Plan->recNo()))
            p->findChild<QDateEdit *>(QString::fromLatin1(kDate.name))->setFocus();
}

void TF_ShowPlan::B_CancelClick() {
    // Drops the unsaved changes of the current row.
    DM->FD_Plan->cancel();
}

} // namespace kepo
