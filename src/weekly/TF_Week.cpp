/*
 * Builds the weekly pattern register: a customer grid over DS_cust on top and, below, a
 * RecordPanelList bound to FD_w in which each panel edits one weekly row. Each panel's widgets are
 * found by object name and bound to columns by name. execute opens FD_cust, refusing while it is
 * empty, then fills the service and car choices, reopens FD_w, runs the dialog modally and closes
 * both datasets afterwards. Every way out (閉じる, Escape, reject) goes through B_CloseClick, which
 * posts a pending edit first and keeps the window open when the store refuses it. Resizing the
 * window changes how many panels are shown.
 */
#include "TF_Week.h"
#include "data/base/Clock.h"

#include "WindowParts.h"

#include "data/calendar/WeekRule.h"
#include "data/records/TDM.h"
#include "data/store/ColumnCatalogue.h"
#include "ui/CustomerSearch.h"
#include "ui/DBNavigator.h"
#include "ui/DatasetGrid.h"
#include "ui/DateInput.h"
#include "ui/Fonts.h"
#include "ui/MessageBox.h"
#include "ui/RecordPanelList.h"
#include "ui/ScreenFit.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>
#include <bit>

namespace kepo {

namespace {

// Each panel is 836 by 92 pixels; resizeEvent divides the list's height by kPanelHeight, so the
// panel count follows the window height.
constexpr int kPanelWidth = 836;
constexpr int kPanelHeight = 92;
constexpr int kVisiblePanels = 4;

// Places a 24-pixel-high label at absolute coordinates; the buddy ties the label to that control,
// so a mnemonic in its text would move focus there.
QLabel *label(QWidget *parent, const QString &text, int x, int y, int w, QWidget *buddy = nullptr) {
    auto *l = new QLabel(text, parent);
    l->setGeometry(x, y, w, 24);
    if (buddy)
        l->setBuddy(buddy);
    return l;
}

// The object name is how setComboItems and findChild reach this combo inside each panel (e.g.
// "C_nid"); the accessible name carries the caption because the visible label is a separate
// widget.
QComboBox *combo(QWidget *parent, const char *name, const QString &caption, int x, int y, int w) {
    auto *c = new QComboBox(parent);
    c->setObjectName(QString::fromLatin1(name));
    c->setAccessibleName(caption);
    c->setGeometry(x, y, w, 24);
    c->setFocusPolicy(Qt::StrongFocus);
    return c;
}

// Adds from, from+step, ... up to and including to, each item holding its number as data: 8..20 by
// 1 gives 13 hours, 0..55 by 5 gives 12 minute steps, 30..90 by 5 gives 13 durations.
void fillNumbers(QComboBox *c, int from, int to, int step) {
    for (int v = from; v <= to; v += step)
        c->addItem(QString::number(v), v);
}

// The weeks the row visits: every week, every other week from a start date,
// or chosen weeks of the month ("第1・第3週": the first and third such
// weekday of the month).
void buildWeekRuleLine(RecordPanel *p, int y) {
    // Rule data 0, 1 and 2 are the values stored in wrule; the handler below tests 1 for every
    // other week and 2 for chosen weeks.
    auto *rule = combo(p, "C_wrule", QStringLiteral("週の指定"), 80, y, 84);
    label(p, QStringLiteral("週の指定："), 6, y, 74, rule);
    rule->addItem(QStringLiteral("毎週"), 0);
    rule->addItem(QStringLiteral("隔週"), 1);
    rule->addItem(QStringLiteral("第n週"), 2);
    auto *start = new DateInput(p);
    start->setObjectName(QStringLiteral("C_wstart"));
    start->setAccessibleName(QStringLiteral("隔週の開始日"));
    start->setGeometry(280, y, 120, 24);
    start->setDisplayFormat(QStringLiteral("yyyy/MM/dd"));
    start->setCalendarPopup(true);
    // At the minimum of this range the field shows the special value text, and the handler below
    // treats that minimum as having no start date.
    start->setDateRange(QDate(2015, 12, 31), QDate(2099, 12, 31));
    start->setSpecialValueText(QStringLiteral("（なし）")); // no date stored
    start->setToolTip(QStringLiteral("隔週のとき、最初に訪問する週の日"));
    label(p, QStringLiteral("隔週の開始日："), 176, y, 104, start);
    auto *weeks = combo(p, "C_wweeks", QStringLiteral("第何週"), 480, y, 150);
    label(p, QStringLiteral("第何週："), 412, y, 68, weeks);
    weeks->setToolTip(
        QStringLiteral("第n週のとき、訪問する週（第2週は、その月の2回目のその曜日）"));
    // Every choice of weeks, fewer weeks first: 第1週 ... 第1・第3週 ...
    QList<unsigned> masks;
    // Every nonzero five-bit mask, 1 to 31, one per combination of weeks.
    for (unsigned m = 1; m < 32; ++m)
        masks << m;
    // stable_sort keeps masks with the same number of set bits in numeric order, so single weeks
    // come first (1, 2, 4, 8, 16), pairs follow starting 3, 5, 6, and 31 comes last; with "（なし）"
    // the combo holds 32 items.
    std::stable_sort(masks.begin(), masks.end(),
                     [](unsigned a, unsigned b) { return std::popcount(a) < std::popcount(b); });
    weeks->addItem(QStringLiteral("（なし）"), 0);
    for (unsigned m : masks)
        weeks->addItem(weekRuleText({WeekRule::WeeksOfMonth, {}, m}), int(m));
    p->bindCombo(rule, QStringLiteral("wrule"));
    p->bindDate(start, QStringLiteral("wstart"));
    p->bindCombo(weeks, QStringLiteral("wweeks"));
    // Choosing a rule that needs a start date or weeks offers one at once,
    // so the row never holds a rule that visits no day.
    QObject::connect(rule, &QComboBox::activated, p, [rule, start, weeks] {
        // activated fires only on the user's choice, not when the combo follows a record move, so
        // loading a stored row never rewrites its start date or weeks.
        if (rule->currentData().toInt() == 1 && start->date() == start->minimumDate())
            start->setDate(currentDate());
        if (rule->currentData().toInt() == 2 && weeks->currentData().toInt() == 0) {
            const int firstAndThird = weeks->findData(int(kWeekBit(1) | kWeekBit(3)));
            weeks->setCurrentIndex(firstAndThird);
            emit weeks->activated(firstAndThird); // stored as the user's choice is
        }
    });
}

// One weekly row: service, car, start, duration, the seven weekdays, notes,
// and the week rule.
void buildWeeklyPanel(RecordPanel *p) {
    // y1 and y2 are the first two lines of the 92-pixel panel; buildWeekRuleLine puts the third at
    // 64.
    const int y1 = 6, y2 = 35;
    auto *nid = combo(p, "C_nid", QStringLiteral("サービス内容"), 100, y1, 84);
    label(p, QStringLiteral("サービス内容："), 6, y1, 94, nid);
    auto *car = combo(p, "C_carid", QStringLiteral("車両"), 236, y1, 116);
    label(p, QStringLiteral("車両："), 194, y1, 42, car);
    auto *ws1 = combo(p, "C_ws1", QStringLiteral("サービス開始時間（時）"), 482, y1, 52);
    label(p, QStringLiteral("サービス開始時間："), 362, y1, 120, ws1);
    label(p, QStringLiteral("時"), 536, y1, 16);
    auto *ws2 = combo(p, "C_ws2", QStringLiteral("サービス開始時間（分）"), 552, y1, 52);
    label(p, QStringLiteral("分"), 606, y1, 16);
    auto *wss = combo(p, "C_wss", QStringLiteral("サービス提供時間"), 750, y1, 52);
    label(p, QStringLiteral("サービス提供時間："), 630, y1, 120, wss);
    label(p, QStringLiteral("分"), 804, y1, 16);
    fillNumbers(ws1, 8, 20, 1);
    fillNumbers(ws2, 0, 55, 5);
    fillNumbers(wss, 30, 90, 5);
    p->bindCombo(nid, QStringLiteral("nid"));
    p->bindCombo(car, QStringLiteral("carid"));
    p->bindCombo(ws1, QStringLiteral("ws1"));
    p->bindCombo(ws2, QStringLiteral("ws2"));
    p->bindCombo(wss, QStringLiteral("wss"));

    // Index d-1 puts Sunday first, matching wno1 = Sunday ... wno7 = Saturday; each box sits 44
    // pixels right of the previous one.
    const QStringList days = {"日", "月", "火", "水", "木", "金", "土"};
    for (int d = 1; d <= 7; ++d) {
        auto *check = new QCheckBox(days.at(d - 1), p);
        check->setObjectName(QStringLiteral("C_wno%1").arg(d));
        check->setAccessibleName(days.at(d - 1));
        check->setGeometry(8 + (d - 1) * 44, y2, 42, 24);
        p->bindCheck(check, QStringLiteral("wno%1").arg(d));
    }
    // wetc1 is the short note and wetc2 the full one, hence the widths 70 and 288.
    auto *etc1 = new QLineEdit(p);
    etc1->setObjectName(QStringLiteral("E_wetc1"));
    etc1->setAccessibleName(QStringLiteral("備考（略）"));
    etc1->setGeometry(414, y2, 70, 24);
    label(p, QStringLiteral("備考（略）："), 330, y2, 84, etc1);
    auto *etc2 = new QLineEdit(p);
    etc2->setObjectName(QStringLiteral("E_wetc2"));
    etc2->setAccessibleName(QStringLiteral("備考"));
    etc2->setGeometry(540, y2, 288, 24);
    label(p, QStringLiteral("備考："), 496, y2, 44, etc2);
    p->bindEdit(etc1, QStringLiteral("wetc1"));
    p->bindEdit(etc2, QStringLiteral("wetc2"));
    buildWeekRuleLine(p, 64);
}

} // namespace

TF_Week::TF_Week(QWidget *parent) : QDialog(parent) {
    // The window can be made larger or smaller: the weekly rows' list shows
    // as many rows as its height holds, so a small screen needs no scrolling
    // around it and a large one shows more rows.
    setObjectName(QStringLiteral("TF_Week"));
    setWindowTitle(QStringLiteral("週間予定登録"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowMaximizeButtonHint);
    setFont(gothicFont(13));
    setSizeGripEnabled(true);

    QPushButton *close = nullptr;
    QFrame *top = closeBand(this, &close);

    m_grid = new DatasetGrid(DM->DS_cust,
                             {{QStringLiteral("cid"), QStringLiteral("顧客番号"), 80},
                              {QStringLiteral("cname1"), QStringLiteral("顧客名略"), 100},
                              {QStringLiteral("cname2"), QStringLiteral("顧客名"), 200},
                              {QStringLiteral("cetc1"), QStringLiteral("備考略"), 100},
                              {QStringLiteral("cflag"), columnCaption(QStringLiteral("cflag")), 90}},
                             this);
    m_grid->setObjectName(QStringLiteral("DBGrid_cust"));
    m_grid->setAccessibleName(QStringLiteral("顧客一覧"));
    // The customer list keeps a fixed height, so growing the window only gives room to the weekly
    // rows, which take the layout's stretch.
    m_grid->setFixedHeight(156);
    auto *custNav = new DBNavigator(
        DM->FD_cust,
        DBNavigator::First | DBNavigator::Prior | DBNavigator::Next | DBNavigator::Last, this);
    custNav->setObjectName(QStringLiteral("DBNavigator_cust"));
    auto *hint = new QLabel(
        QStringLiteral("上部ペインで顧客を選択して、下部ペインで週間予定を入力します。"), this);

    // Starts with kVisiblePanels panels; resizeEvent replaces that count once the layout has sized
    // the list.
    m_panels = new RecordPanelList(DM->FD_w, {kPanelWidth, kPanelHeight}, buildWeeklyPanel,
                                   kVisiblePanels, this);
    m_panels->setObjectName(QStringLiteral("DBCtrlGrid_week"));
    m_panels->setNoRowHint(
        QStringLiteral("この顧客の週間予定はまだありません。週間予定は顧客ごとの行なので、"
                       "「新規レコード」で行を追加してから入力してください。"));
    // A minimum of one panel height keeps height / kPanelHeight at 1 or more in resizeEvent, so at
    // least one row stays visible.
    m_panels->setMinimumHeight(kPanelHeight);

    // The weekly navigator has delete, edit and post but no insert; new rows come from 新規レコード,
    // which also moves focus into the new panel.
    m_weekNavigator = new DBNavigator(DM->FD_w,
                                      DBNavigator::First | DBNavigator::Prior | DBNavigator::Next |
                                          DBNavigator::Last | DBNavigator::Delete |
                                          DBNavigator::Edit | DBNavigator::Post,
                                      this);
    m_weekNavigator->setObjectName(QStringLiteral("DBNavigator_week"));
    QPushButton *addNew = makeButton(this, "B_AddNew", QStringLiteral("新規レコード"));
    QPushButton *cancel =
        makeButton(this, "B_Cancel", QStringLiteral("選択データ変更のキャンセル"));

    auto *custRow = new QHBoxLayout;
    custRow->addWidget(custNav);
    custRow->addSpacing(12);
    custRow->addWidget(hint, 1);
    auto *weekRow = new QHBoxLayout;
    weekRow->addWidget(m_weekNavigator);
    weekRow->addSpacing(12);
    weekRow->addWidget(addNew);
    weekRow->addWidget(cancel);
    weekRow->addStretch();

    auto *page = new QVBoxLayout(this);
    page->setContentsMargins(0, 0, 0, 8);
    page->setSpacing(6);
    page->addWidget(top);
    auto *body = new QVBoxLayout;
    body->setContentsMargins(10, 0, 10, 0);
    body->setSpacing(6);
    body->addWidget(listWithSearch(m_grid, &m_search));
    body->addLayout(custRow);
    body->addSpacing(4);
    body->addWidget(m_panels, 1);
    body->addLayout(weekRow);
    page->addLayout(body, 1);
    // Designed for four rows.
    setMinimumWidth(880);
    // Width 880 leaves room for the 836-pixel panels and margins; the height follows the layout's
    // size hint before fitToScreen is applied.
    resize(880, sizeHint().height());
    fitToScreen(this);

    connect(close, &QPushButton::clicked, this, &TF_Week::B_CloseClick);
    connect(addNew, &QPushButton::clicked, this, &TF_Week::B_AddNewClick);
    connect(cancel, &QPushButton::clicked, this, &TF_Week::B_CancelClick);
}

void TF_Week::resizeEvent(QResizeEvent *event) {
    QDialog::resizeEvent(event);
    // Integer division: a list 400 pixels high holds 400 / 92 = 4 panels, one 300 pixels high only
    // 3.
    m_panels->setPanelCount(m_panels->height() / kPanelHeight);
}

// Called by execute before FD_w is reopened; the service combo lists nname1 with nid as the stored
// value, the car combo carname1 with carid.
void TF_Week::fillChoices() {
    m_panels->setComboItems(QStringLiteral("C_nid"), DM->FD_n, QStringLiteral("nname1"),
                            QStringLiteral("nid"));
    // The vehicle master always holds exactly the eleven cars.
    m_panels->setComboItems(QStringLiteral("C_carid"), DM->FD_car, QStringLiteral("carname1"),
                            QStringLiteral("carid"), 11);
}

int TF_Week::execute() {
    Dataset *cust = DM->FD_cust;
    // Closing before opening makes every execute read the customers again rather than reuse an
    // open result.
    cust->close();
    if (!cust->open())
        return Rejected;
    // With no customer there is nothing to attach weekly rows to; the dialog is not shown and the
    // dataset opened above is closed again.
    if (cust->isEmpty()) {
        MessageBox::question(parentWidget(), QStringLiteral("最初に顧客登録を行ってください"),
                             QMessageBox::Ok, QMessageBox::Information);
        cust->close();
        return Rejected;
    }
    fillChoices();
    DM->FD_w->close();
    DM->FD_w->open();
    // exec blocks until the dialog ends; both datasets are closed afterwards whatever it returns.
    const int result = exec();
    DM->FD_w->close();
    cust->close();
    return result;
}

// The close button and reject both land here, and the only way out is accept, so a dialog that was
// shown always ends with Accepted.
void TF_Week::B_CloseClick() {
    // A refused save keeps the window open with the row and the user's input.
    if (DM->FD_w->isEditing() && !DM->FD_w->post())
        return;
    accept();
}

void TF_Week::reject() {
    // Escape and any other reject request pass through the same save, so leaving never drops a
    // pending edit without trying to post it.
    B_CloseClick();
}

void TF_Week::B_AddNewClick() {
    // append opens a new FD_w row; when a panel shows that row (found by its recNo), focus goes to
    // its service combo, the panel's first field.
    if (DM->FD_w->append())
        if (RecordPanel *p = m_panels->panelForRow(DM->FD_w->recNo()))
            p->findChild<QComboBox *>(QStringLiteral("C_nid"))->setFocus();
}

void TF_Week::B_CancelClick() {
    // Discards the pending insert or edit of the current weekly row.
    DM->FD_w->cancel();
}

} // namespace kepo
