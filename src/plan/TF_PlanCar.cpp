#include "TF_PlanCar.h"

#include "BoardConflictView.h"
#include "BoardDrag.h"
#include "BoardGeometry.h"
#include "BoardKeyboard.h"
#include "BoardToolBar.h"
#include "ClosedDayQuestion.h"
#include "CrewDialog.h"
#include "TF_Results.h"
#include "TF_SearchCust.h"
#include "TF_YoteiDlg.h"
#include "TMyPanel.h"
#include "data/base/DataHooks.h"
#include "data/calendar/Holidays.h"
#include "data/records/TDM.h"
#include "data/store/ChangeCheck.h"
#include "data/store/StoreErrors.h"
#include "data/text/FullWidth.h"
#include "plan/day/VisitResult.h"
#include "ui/Fonts.h"
#include "ui/HolidayMarks.h"
#include "ui/MessageBox.h"
#include "ui/ScreenFit.h"

#include <QAccessible>
#include <QApplication>
#include <QCheckBox>
#include <QCursor>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QStyle>
#include <QUndoStack>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace kepo {

namespace {

// The designed window; it is the default size wherever it fits.
constexpr int kWidth = 1064;
constexpr int kHeight = 680;
// The smallest window: the header's two rows and three lanes.
constexpr int kMinWidth = 800;
constexpr int kMinHeight = 300;
constexpr int kScaleHeight = 26;
constexpr int kLastScaleHour = 21;
// The tallest a lane grows on a large window, and the lowest one shrinks
// to when the whole day is fitted to the window.
constexpr int kTallestLane = 2 * board::kLaneHeight;
constexpr int kLowestFittedLane = 24;
const QString kLineBreak = QStringLiteral("\r\n");

QPushButton *button(QWidget *parent, const char *name, const QString &text, const QSize &size) {
    auto *b = new QPushButton(text, parent);
    b->setObjectName(QLatin1String(name));
    b->setMinimumSize(size);
    return b;
}

// A tick of the hour scale or a guide line: a plain painted bar, so the
// style sheet of the program cannot hide it.
class Bar : public QWidget {
public:
    Bar(QWidget *parent, QPalette::ColorRole role) : QWidget(parent), m_role(role) {
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

protected:
    void paintEvent(QPaintEvent *) override {
        QPainter(this).fillRect(rect(), QApplication::palette().color(m_role));
    }

private:
    QPalette::ColorRole m_role;
};

// A scroll area that shows part of the board and follows the lanes' scroll
// bars instead of having its own.
QScrollArea *followingArea(QWidget *parent, QWidget *contents, const char *name) {
    auto *area = new QScrollArea(parent);
    area->setObjectName(QLatin1String(name));
    area->setFrameShape(QFrame::NoFrame);
    area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    area->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    area->setFocusPolicy(Qt::NoFocus);
    area->setWidget(contents);
    return area;
}

void follow(QScrollBar *a, QScrollBar *b) {
    QObject::connect(a, &QScrollBar::valueChanged, b, &QScrollBar::setValue);
    QObject::connect(b, &QScrollBar::valueChanged, a, &QScrollBar::setValue);
}

} // namespace

TF_PlanCar::TF_PlanCar(QWidget *parent) : QDialog(parent) {
    setObjectName(QStringLiteral("F_PlanCar"));
    setWindowTitle(QStringLiteral("訪問予定調整"));
    // No close box: the board is left through 登録 or キャンセル only. The
    // window can be made larger (the lanes grow) or smaller (they scroll
    // under a header that stays).
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowMaximizeButtonHint);
    setFont(gothicFont(13));
    setMinimumSize(kMinWidth, kMinHeight);
    resize(kWidth, kHeight);
    cursorPos = [] { return QCursor::pos(); };

    // The header: the day and the buttons in two rows over the hour scale.
    Panel1 = new QWidget(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    L_DT = new QLabel(Panel1);
    L_DT->setObjectName(QStringLiteral("L_DT"));
    L_DT->setFont(gothicFont(16));
    L_DT->setMinimumWidth(96);
    Label2 = new QLabel(QStringLiteral("の予定"), Panel1);
    Label2->setObjectName(QStringLiteral("Label2"));
    Label2->setFont(gothicFont(16));
    L_Holiday = new QLabel(Panel1);
    L_Holiday->setObjectName(QStringLiteral("L_Holiday"));
    L_Holiday->setFont(gothicFont(16));
    L_Holiday->setProperty("holiday", true);
    B_AddCust = button(Panel1, "B_AddCust", QStringLiteral("顧客追加(&A)"), {146, 28});
    B_Ok = button(Panel1, "B_Ok", QStringLiteral("登録(&S)"), {113, 37});
    B_Cancel = button(Panel1, "B_Cancel", QStringLiteral("キャンセル(&C)"), {113, 37});
    conflictView = new BoardConflictView(Panel1, {249, 26});
    L_CrewMarks = new QLabel(Panel1);
    L_CrewMarks->setObjectName(QStringLiteral("L_CrewMarks"));
    m_fitChoice = new QCheckBox(QStringLiteral("画面に合わせて縮小(&Z)"), this);
    m_fitChoice->setObjectName(QStringLiteral("C_FitDay"));
    m_fitChoice->setAccessibleName(QStringLiteral("画面に合わせて縮小"));
    m_fitChoice->setToolTip(
        QStringLiteral("一日の予定全体をウィンドウの大きさに縮小して表示します"));

    F_YoteiDlg = new TF_YoteiDlg(this);
    F_SearchCust = new TF_SearchCust(this);
    F_Crew = new CrewDialog(this);

    m_day = new DayPlan(this);
    // A step of the history during a drag ends the drag.
    connect(m_day->history(), &QUndoStack::indexChanged, this, [this] { DragOn = false; });
    connect(m_day, &DayPlan::reset, this, &TF_PlanCar::showDay);
    connect(m_day, &DayPlan::visitInserted, this, [this](qsizetype index) {
        TMyPanel *p = insertVisitPanel(index);
        p->setTag(m_day->tag(index));
        p->setVisit(m_day->visits().at(index));
    });
    connect(m_day, &DayPlan::visitRemoved, this,
            [this](qsizetype index) { removeVisit(m_visits.value(index)); });
    connect(m_day, &DayPlan::visitChanged, this, &TF_PlanCar::showChangedVisit);
    // Who rides a car shows under its name in the lane's title.
    connect(m_day, &DayPlan::crewChanged, this, [this](int carid) {
        if (carid >= 1 && carid < int(carp.size()) && carp[size_t(carid)])
            carp[size_t(carid)]->setCrewLine(m_day->crewLine(carid));
        markCrews();
    });
    m_keyboard = std::make_unique<BoardKeyboard>(this, this);
    toolBar = new BoardToolBar(this, m_day->history(), Panel1);
    connect(toolBar, &BoardToolBar::dayRequested, this, [this](const QDate &day) { goToDay(day); });
    connect(toolBar, &BoardToolBar::copyWeekRequested, this, &TF_PlanCar::copyPreviousWeek);
    connect(toolBar, &BoardToolBar::resultsRequested, this, &TF_PlanCar::enterResults);
    connect(toolBar, &BoardToolBar::routeSheetsRequested, this, [this] {
        // The sheets print the day as registered.
        if (!history()->isClean()) {
            MessageBox::information(this, QStringLiteral("この日の変更はまだ登録されていません。\n"
                                                         "先に「登録(S)」で登録してから、印刷して"
                                                         "ください。"));
            return;
        }
        if (onPrintRouteSheets)
            onPrintRouteSheets(date());
    });
    connect(toolBar, &BoardToolBar::addVisitRequested, this, &TF_PlanCar::B_AddCustClick);

    auto *dayRow = new QHBoxLayout;
    dayRow->addWidget(L_DT);
    dayRow->addWidget(Label2);
    dayRow->addSpacing(12);
    dayRow->addWidget(L_Holiday);
    dayRow->addStretch(1);
    dayRow->addWidget(conflictView->summary());
    dayRow->addSpacing(8);
    dayRow->addWidget(L_CrewMarks);
    dayRow->addSpacing(12);
    dayRow->addWidget(B_Ok);
    dayRow->addSpacing(12);
    dayRow->addWidget(B_Cancel);
    auto *toolRow = new QHBoxLayout;
    toolRow->addWidget(B_AddCust);
    toolRow->addSpacing(10);
    toolRow->addWidget(toolBar);
    toolRow->addStretch(1);
    auto *rows = new QVBoxLayout(Panel1);
    rows->setContentsMargins(9, 6, 31, 4);
    rows->setSpacing(4);
    rows->addLayout(dayRow);
    rows->addLayout(toolRow);

    // The body: the hour scale over the lanes and the lane titles beside
    // them; only the lanes have scroll bars, which the other two follow.
    SB_Parent = new QWidget(this);
    SB_Parent->setObjectName(QStringLiteral("SB_Parent"));
    SB_Right = new QWidget;
    SB_Right->setObjectName(QStringLiteral("SB_Right"));
    SB_Right->setAccessibleName(QStringLiteral("訪問予定"));
    SB_Left = new QWidget;
    SB_Left->setObjectName(QStringLiteral("SB_Left"));
    SB_Left->setAccessibleName(QStringLiteral("入浴車"));
    m_timeScale = new QWidget;
    m_timeScale->setObjectName(QStringLiteral("TimeScale"));
    m_timeScale->setAccessibleName(QStringLiteral("時刻"));
    m_laneArea = new QScrollArea(SB_Parent);
    m_laneArea->setObjectName(QStringLiteral("BoardLanes"));
    m_laneArea->setFrameShape(QFrame::NoFrame);
    m_laneArea->setFocusPolicy(Qt::NoFocus);
    m_laneArea->setWidget(SB_Right);
    m_laneArea->viewport()->installEventFilter(this);
    m_titleArea = followingArea(SB_Parent, SB_Left, "BoardLaneTitles");
    m_titleArea->setFixedWidth(board::kLabelWidth + 1);
    m_scaleArea = followingArea(SB_Parent, m_timeScale, "BoardTimeScale");
    m_scaleArea->setFixedHeight(kScaleHeight);
    follow(m_laneArea->verticalScrollBar(), m_titleArea->verticalScrollBar());
    follow(m_laneArea->horizontalScrollBar(), m_scaleArea->horizontalScrollBar());
    auto *grid = new QGridLayout(SB_Parent);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setSpacing(0);
    grid->addWidget(m_scaleArea, 0, 1);
    grid->addWidget(m_titleArea, 1, 0);
    grid->addWidget(m_laneArea, 1, 1);
    buildTimeScale();
    // 12:00, 16:00 and 20:00, behind the panels.
    for (int i = 0; i < 3; ++i)
        m_guides.append(new Bar(SB_Right, QPalette::Dark));

    // Under the lanes, the choice to fit the whole day to the window.
    auto *fitRow = new QHBoxLayout;
    fitRow->setContentsMargins(9, 2, 9, 2);
    fitRow->addWidget(m_fitChoice);
    fitRow->addStretch(1);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(Panel1);
    column->addWidget(SB_Parent, 1);
    column->addLayout(fitRow);
    placeLanes();

    connect(m_fitChoice, &QCheckBox::toggled, this, [this](bool fit) {
        chooseZoomToFit(fit);
        rescale();
    });

    connect(B_AddCust, &QPushButton::clicked, this, &TF_PlanCar::B_AddCustClick);
    connect(B_Ok, &QPushButton::clicked, this, &TF_PlanCar::B_OkClick);
    connect(B_Cancel, &QPushButton::clicked, this, &TF_PlanCar::B_CancelClick);
    fitToScreen(this);
}

// Hour ticks 08時..21時; the tick of 08時 stands over x 0 of the time area.
void TF_PlanCar::buildTimeScale() {
    for (int hour = board::kFirstHour; hour <= kLastScaleHour; ++hour) {
        auto *label =
            new QLabel(QStringLiteral("%1時").arg(hour, 2, 10, QLatin1Char('0')), m_timeScale);
        m_hourTicks.append({new Bar(m_timeScale, QPalette::WindowText), label});
    }
}

board::Scale TF_PlanCar::scaleForWindow() const {
    // A board not on the screen keeps the scale it was last drawn at.
    if (!isVisible())
        return m_lanes.scale();
    // The room the lanes have, less the scroll bars they will need.
    const QSize room = m_laneArea->maximumViewportSize();
    const int bar = style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    const int lanes = std::max<int>(1, int(m_lanes.cars().size()));
    const bool fit = m_fitChoice->isChecked();
    auto scaleIn = [&](QSize r) {
        board::Scale s;
        // In twentieths, so that a pixel more or less of window changes nothing.
        s.minuteWidth = std::floor(r.width() * 20.0 / board::kTimeAreaWidth) / 20.0;
        s.laneHeight = std::min(r.height() / lanes, kTallestLane);
        if (!fit) {
            s.minuteWidth = std::max(1.0, s.minuteWidth);
            s.laneHeight = std::max(board::kLaneHeight, s.laneHeight);
        }
        s.minuteWidth = std::max(0.25, s.minuteWidth);
        s.laneHeight = std::max(kLowestFittedLane, s.laneHeight);
        return s;
    };
    board::Scale s = scaleIn(room);
    if (fit)
        return s;
    const bool down = lanes * s.laneHeight > room.height();
    const bool across = s.x(board::kTimeAreaWidth) > room.width() - (down ? bar : 0);
    if (down || across)
        s = scaleIn(room - QSize(down ? bar : 0, across ? bar : 0));
    return s;
}

void TF_PlanCar::rescale() {
    const board::Scale s = scaleForWindow();
    // Fitted, the whole day is in the lanes' room and needs no scroll bars
    // (unless the window is too small even for the smallest lanes).
    const QSize room = m_laneArea->maximumViewportSize();
    const bool whole = m_fitChoice->isChecked() &&
                       int(m_lanes.cars().size()) * s.laneHeight <= room.height() &&
                       s.x(board::kTimeAreaWidth) <= room.width();
    const auto bars = whole ? Qt::ScrollBarAlwaysOff : Qt::ScrollBarAsNeeded;
    m_laneArea->setHorizontalScrollBarPolicy(bars);
    m_laneArea->setVerticalScrollBarPolicy(bars);
    if (s == m_lanes.scale())
        return;
    m_lanes.setScale(s);
    placeLanes();
}

void TF_PlanCar::placeLanes() {
    const board::Scale &s = m_lanes.scale();
    const int width = s.x(board::kTimeAreaWidth);
    const int height = int(m_lanes.cars().size()) * s.laneHeight;
    const int bar = style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    SB_Right->setFixedSize(width, height);
    // The followers reach as far as the lanes with their scroll bar shown.
    SB_Left->setFixedSize(board::kLabelWidth, height + bar);
    m_timeScale->setFixedSize(width + bar, kScaleHeight);
    for (qsizetype i = 0; i < m_hourTicks.size(); ++i) {
        const int x = s.x(board::timeToX(board::kFirstHour + int(i), 0));
        m_hourTicks[i].first->setGeometry(x, 0, 2, kScaleHeight);
        m_hourTicks[i].second->move(x + 4, 0);
        m_hourTicks[i].second->resize(m_hourTicks[i].second->sizeHint().width(), kScaleHeight);
    }
    const int hours[] = {12, 16, 20};
    for (qsizetype i = 0; i < m_guides.size(); ++i)
        m_guides[i]->setGeometry(s.x(board::timeToX(hours[i], 0)), 0, 1, height - 1);
    for (const Car &car : std::as_const(m_cars))
        if (car.carid >= 1 && car.carid < int(carp.size()) && carp[size_t(car.carid)])
            carp[size_t(car.carid)]->setGeometry(0, s.y(m_lanes.top(car.carid)), board::kLabelWidth,
                                                 s.laneHeight);
    for (TMyPanel *p : std::as_const(m_visits)) {
        QSignalBlocker quiet(p); // placed here, marked once below
        p->calchn();
    }
    conflictView->mark(m_visits);
    markCrews();
}

TF_PlanCar::~TF_PlanCar() = default;

// The choice to fit the whole day is the user's for every window: it is
// read again each time the board comes up.
void TF_PlanCar::showEvent(QShowEvent *event) {
    m_fitChoice->setChecked(zoomToFitChosen());
    QDialog::showEvent(event);
}

bool TF_PlanCar::planDay(const QDate &date, const std::function<void()> &refreshBoldDays) {
    m_refreshBoldDays = refreshBoldDays;
    if (!buildBoard(date))
        return false;
    while (exec() == QDialog::Accepted) {
        const DaySave saved = registerDay();
        if (saved == DaySave::Saved)
            return true;
        if (saved == DaySave::ChangedElsewhere && askAfterChangeElsewhere() &&
            !buildBoard(m_day->date()))
            return false;
    }
    return false;
}

DaySave TF_PlanCar::registerDay() {
    QString error;
    const QDate day = date();
    const DaySave saved = m_day->save(&error);
    if (saved == DaySave::Saved) {
        if (m_refreshBoldDays)
            m_refreshBoldDays();
        return saved;
    }
    if (saved == DaySave::ChangedElsewhere)
        return saved;
    if (error.isEmpty())
        error = DM->FDConnection1.lastError();
    MessageBox::critical(
        isVisible() ? this : parentWidget(),
        QStringLiteral("予定を登録できませんでした。%1の予定は変更されていません。\n%2")
            .arg(day.toString(QStringLiteral("yyyy/MM/dd")), error));
    return saved;
}

bool TF_PlanCar::goToDay(const QDate &day) {
    if (!day.isValid() || day == date())
        return false;
    if (!history()->isClean()) {
        const auto answer = MessageBox::riskyQuestion(
            this,
            QStringLiteral("%1の変更はまだ登録されていません。\n"
                           "登録してから%2へ移りますか？\n\n"
                           "「はい」 登録して移ります。\n"
                           "「いいえ」 変更を破棄して移ります。\n"
                           "「キャンセル」 移らずにこの日の調整を続けます。")
                .arg(date().toString(QStringLiteral("yyyy/MM/dd")),
                     day.toString(QStringLiteral("yyyy/MM/dd"))),
            QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
        if (answer == QMessageBox::Cancel)
            return false;
        if (answer == QMessageBox::Yes) {
            const DaySave saved = registerDay();
            // Changed elsewhere: the board stays on its day, read anew if
            // the user chooses so.
            if (saved == DaySave::ChangedElsewhere && askAfterChangeElsewhere() &&
                !buildBoard(date()))
                QDialog::reject();
            if (saved != DaySave::Saved)
                return false;
        }
    }
    // A day that cannot be read leaves no half-built board to register: the
    // board closes (the user has been told why).
    if (!buildBoard(day)) {
        QDialog::reject();
        return false;
    }
    return true;
}

// The results of the board's day are entered on the day as registered: a
// board with changes not yet registered says so first.
void TF_PlanCar::enterResults() {
    if (!history()->isClean()) {
        MessageBox::information(this, QStringLiteral("この日の変更はまだ登録されていません。\n"
                                                     "先に「登録(S)」で登録してから、実績を入力"
                                                     "してください。"));
        return;
    }
    TF_Results results(this);
    if (results.enterResults(date()))
        buildBoard(date());
}

void TF_PlanCar::copyPreviousWeek() {
    if (m_day->copyPreviousWeek() == 0)
        MessageBox::information(
            this, QStringLiteral("前週の同じ曜日（%1）の予定はありません。")
                      .arg(date().addDays(-7).toString(QStringLiteral("yyyy/MM/dd"))));
}

bool TF_PlanCar::askAfterChangeElsewhere() {
    const QString text = changedElsewhereMessage(
        QStringLiteral("この日（%1）の予定").arg(date().toString(QStringLiteral("yyyy/MM/dd"))), {},
        m_day->changesSinceRead());
    return MessageBox::readAnewQuestion(this, text);
}

bool TF_PlanCar::buildBoard(const QDate &date) {
    toolBar->showDate(date);
    L_DT->setText(date.toString(QStringLiteral("yyyy/MM/dd")));
    L_Holiday->setText(dayMarkText(date));
    L_Holiday->setAccessibleName(L_Holiday->text());
    return m_day->load(date);
}

// The day was read: its lanes and a panel per visit, tagged with the
// visit's place in the day's query.
void TF_PlanCar::showDay() {
    DeleteCarPanel();
    m_movesAllowed.clear();
    // The board has room for eleven cars.
    m_cars.clear();
    for (const DayPlan::Car &car : m_day->cars()) {
        if (m_cars.size() == board::kLaneCount)
            break;
        m_cars.append({car.carid, car.name + kLineBreak + car.note, car.unused});
    }
    // A car marked unused keeps its lane only on a day it has visits.
    QSet<int> withVisits;
    for (const Visit &v : m_day->visits())
        withVisits.insert(v.carid);
    showLanes(withVisits);
    // Placed one by one without marking; the day is marked once, at the end.
    for (qsizetype i = 0; i < m_day->visits().size(); ++i) {
        TMyPanel *p = insertVisitPanel(i);
        p->setTag(m_day->tag(i));
        QSignalBlocker quiet(p);
        p->setVisit(m_day->visits().at(i));
    }
    conflictView->mark(m_visits);
    markCrews();
}

void TF_PlanCar::showLanes(const QSet<int> &withVisits) {
    QList<int> shown;
    for (const Car &car : std::as_const(m_cars))
        if (!car.unused || withVisits.contains(car.carid))
            shown.append(car.carid);
    const board::Scale drawn = m_lanes.scale();
    m_lanes = board::Lanes(shown);
    m_lanes.setScale(drawn);
    m_lanes.setScale(scaleForWindow());
    for (TMyPanel *&label : carp) {
        delete label;
        label = nullptr;
    }
    for (const Car &car : std::as_const(m_cars)) {
        if (!shown.contains(car.carid))
            continue;
        auto *label = new TMyPanel(SB_Left);
        label->setLanes(&m_lanes);
        label->setCaption(car.caption);
        const board::Scale &scale = m_lanes.scale();
        label->setGeometry(0, scale.y(m_lanes.top(car.carid)), board::kLabelWidth,
                           scale.laneHeight);
        label->setTag(-1);
        label->setCrewLine(m_day->crewLine(car.carid));
        label->installEventFilter(this);
        label->show();
        if (car.carid >= 1 && car.carid < int(carp.size()))
            carp[size_t(car.carid)] = label;
    }
    placeLanes();
}

void TF_PlanCar::DeleteCarPanel() {
    DragOn = false;
    for (QWidget *area : {SB_Left, SB_Right}) {
        const QList<TMyPanel *> panels = area->findChildren<TMyPanel *>(Qt::FindDirectChildrenOnly);
        for (auto it = panels.rbegin(); it != panels.rend(); ++it)
            delete *it;
    }
    m_visits.clear();
    carp.fill(nullptr);
}

TMyPanel *TF_PlanCar::insertVisitPanel(qsizetype index) {
    auto *p = new TMyPanel(SB_Right);
    p->setLanes(&m_lanes);
    p->setFocusPolicy(Qt::StrongFocus);
    p->installEventFilter(this);
    connect(p, &TMyPanel::layoutChanged, this, &TF_PlanCar::overwrap);
    m_visits.insert(index, p);
    p->show();
    return p;
}

QString TF_PlanCar::laneTitle(int carid) const {
    if (carid < 1 || carid > board::kLaneCount || !carp[size_t(carid)])
        return {};
    return carp[size_t(carid)]->caption().section(kLineBreak, 0, 0);
}

void TF_PlanCar::changeVisit(TMyPanel *panel, const Visit &before, const Visit &after,
                             const QString &what) {
    const qsizetype index = m_visits.indexOf(panel);
    if (index < 0 || after == before)
        return;
    // What happened at a visit was entered for its place in the plan: a
    // move asks first, once per visit shown.
    if (before.hasResult() && movesPlan(before, after) && !m_movesAllowed.contains(panel->tag())) {
        const QString text =
            QStringLiteral("この予定には実績「%1」が入っています。\n予定を動かしてよろしいですか？")
                .arg(resultSummary(before));
        if (MessageBox::riskyQuestion(this, text, QMessageBox::Yes | QMessageBox::No) !=
            QMessageBox::Yes) {
            panel->setVisit(m_day->visits().at(index)); // back where it was
            return;
        }
        m_movesAllowed.insert(panel->tag());
    }
    m_day->change(index, after, what);
}

// A screen reader reads the focused visit again once it has changed.
void TF_PlanCar::showChangedVisit(qsizetype index) {
    TMyPanel *panel = m_visits.value(index);
    if (!panel)
        return;
    panel->setVisit(m_day->visits().at(index));
    if (focusWidget() != panel)
        return;
    scrollIntoView(panel); // moved by the keyboard, it stays in view
    QAccessibleEvent changed(panel, QAccessible::NameChanged);
    QAccessible::updateAccessibility(&changed);
}

void TF_PlanCar::overwrap() {
    // A visit put in the car of a hidden lane (through the visit dialog)
    // brings that lane back; the visits are placed in the lanes anew.
    QSet<int> withVisits;
    bool hidden = false;
    for (const TMyPanel *p : std::as_const(m_visits)) {
        withVisits.insert(p->carid);
        hidden = hidden || (!m_lanes.cars().contains(p->carid) &&
                            std::any_of(m_cars.cbegin(), m_cars.cend(),
                                        [p](const Car &car) { return car.carid == p->carid; }));
    }
    if (hidden && !DragOn) {
        for (int carid : m_lanes.cars())
            withVisits.insert(carid);
        showLanes(withVisits); // places the visits and marks them
        return;
    }
    conflictView->mark(m_visits);
    markCrews();
}

void TF_PlanCar::markCrews() {
    const crew::DayMarks marks = m_day->crewMarks();
    if (marks.visits.size() != m_visits.size())
        return; // between a change of the day and its panels
    for (qsizetype i = 0; i < m_visits.size(); ++i) {
        QStringList texts, reasons;
        bool fault = false;
        for (const crew::Mark &m : marks.visits[i]) {
            texts << m.text;
            reasons << m.reason;
            fault = fault || m.red();
        }
        m_visits[i]->setCrewMarks(texts.join(QStringLiteral("・")), reasons.join(QLatin1Char(' ')),
                                  fault);
    }
    for (const Car &car : std::as_const(m_cars)) {
        TMyPanel *title =
            car.carid >= 1 && car.carid < int(carp.size()) ? carp[size_t(car.carid)] : nullptr;
        if (!title)
            continue;
        const QString line = m_day->crewLine(car.carid);
        title->setCrewLine(marks.cars.contains(car.carid)
                               ? (line.isEmpty() ? QString() : line + QStringLiteral("　")) +
                                     marks.cars.value(car.carid).text
                               : line);
    }
    const bool used = !m_day->people().isEmpty();
    L_CrewMarks->setVisible(used);
    const QString text =
        QStringLiteral("乗務 要注意 %1件 / 確認 %2件").arg(marks.red).arg(marks.amber);
    if (L_CrewMarks->text() != text) {
        L_CrewMarks->setText(text);
        L_CrewMarks->setAccessibleName(text);
    }
}

bool TF_PlanCar::eventFilter(QObject *watched, QEvent *event) {
    if (watched == m_laneArea->viewport() && event->type() == QEvent::Resize) {
        rescale();
        return false;
    }
    auto *panel = qobject_cast<TMyPanel *>(watched);
    if (panel && !panel->isVisit() && event->type() == QEvent::MouseButtonDblClick) {
        for (size_t carid = 1; carid < carp.size(); ++carid)
            if (carp[carid] == panel) {
                editCrew(int(carid));
                return true;
            }
    }
    if (!panel || !panel->isVisit())
        return QDialog::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
        PanelMouseDown(panel, static_cast<QMouseEvent *>(event)->button(),
                       event->type() == QEvent::MouseButtonDblClick);
        return true;
    case QEvent::MouseMove:
        PanelMouseMove(static_cast<QMouseEvent *>(event)->modifiers());
        return true;
    case QEvent::MouseButtonRelease:
        PanelMouseUp();
        return true;
    case QEvent::KeyPress:
        if (m_keyboard->keyPress(panel, static_cast<QKeyEvent *>(event)))
            return true;
        return QDialog::eventFilter(watched, event);
    default:
        return QDialog::eventFilter(watched, event);
    }
}

void TF_PlanCar::PanelMouseDown(TMyPanel *panel, Qt::MouseButton button, bool doubleClick) {
    // Only the left button drags or opens a visit.
    if (button != Qt::LeftButton)
        return;
    if (doubleClick) {
        DragOn = false;
        editVisit(panel);
        return;
    }
    m_dragged = panel;
    m_dragFrom = panel->visit();
    // In the board's units: the visit's start and its lane's top.
    DragPanelStart = QPoint(board::timeToX(panel->ss1, panel->ss2), m_lanes.top(panel->carid));
    DragOn = true;
    DragCursorStart = cursorPos();
}

void TF_PlanCar::PanelMouseMove(Qt::KeyboardModifiers modifiers) {
    const QPoint cursor = cursorPos();
    // Every move of a drag goes to the panel that was pressed, wherever the
    // cursor is now.
    if (!DragOn || !m_dragged)
        return;
    // The cursor's travel counted in the board's units, at the scale drawn.
    const board::Scale &scale = m_lanes.scale();
    const QPoint travel = cursor - DragCursorStart;
    const QPoint inUnits =
        DragCursorStart + QPoint(qRound(travel.x() / scale.minuteWidth),
                                 travel.y() * board::kLaneHeight / scale.laneHeight);
    const QPoint to =
        board::dragPosition({DragPanelStart, DragCursorStart}, inUnits,
                            modifiers.testFlag(Qt::ShiftModifier), m_lanes.lowestTop());
    m_dragged->move(scale.x(to.x()), scale.y(to.y()));
    m_dragged->calcxy();
}

// The whole drag is one step of the history.
void TF_PlanCar::PanelMouseUp() {
    const bool dragged = DragOn && m_dragged;
    DragOn = false;
    if (dragged)
        changeVisit(m_dragged, m_dragFrom, m_dragged->visit(), QStringLiteral("移動"));
}

void TF_PlanCar::editVisit(TMyPanel *panel) {
    QPointer<TMyPanel> p = panel;
    if (!F_YoteiDlg->intiForm())
        return;
    F_YoteiDlg->setDay(date());
    const Visit before = panel->visit();
    F_YoteiDlg->showVisit(before);
    const int result = F_YoteiDlg->exec();
    if (!p || !m_visits.contains(p))
        return;
    if (result == TF_YoteiDlg::DeleteResult) {
        m_day->remove(m_visits.indexOf(p));
    } else if (result == QDialog::Accepted) {
        Visit after = before;
        F_YoteiDlg->readInto(after);
        changeVisit(p, before, after, QStringLiteral("予定の変更"));
    }
}

void TF_PlanCar::editCrew(int carid) {
    if (!m_lanes.cars().contains(carid))
        return;
    F_Crew->editCrew(m_day, carid);
}

void TF_PlanCar::askRemoveVisit(TMyPanel *panel) {
    QPointer<TMyPanel> p = panel;
    if (TF_YoteiDlg::confirmDelete(this, panel->visit()) && p && m_visits.contains(p))
        m_day->remove(m_visits.indexOf(p));
}

// The panel leaves the board at once; it is destroyed once its own mouse
// handler, which is still running, has returned.
void TF_PlanCar::removeVisit(TMyPanel *panel) {
    if (!panel)
        return;
    m_keyboard->handOnFocus(panel);
    m_visits.removeOne(panel);
    if (m_dragged == panel)
        DragOn = false;
    panel->removeEventFilter(this);
    panel->hide();
    panel->deleteLater();
    overwrap();
}

void TF_PlanCar::B_AddCustClick() {
    Dataset *cust = DM->FD_cust;
    if (cust->isOpen())
        cust->close();
    // Retired customers are not offered.
    cust->setFilter(QStringLiteral("cflag = 0"), {});
    cust->setFiltered(true);
    const bool opened = cust->open();
    const int result = opened ? F_SearchCust->exec() : QDialog::Rejected;
    const bool chosen = opened && cust->recNo() >= 0;
    const int cid = cust->asInt(QStringLiteral("cid"));
    const QString cname1 = cust->asString(QStringLiteral("cname1"));
    const QString cname2 = cust->asString(QStringLiteral("cname2"));
    const QString cetc1 = cust->asString(QStringLiteral("cetc1"));
    const QString cetc2 = cust->asString(QStringLiteral("cetc2"));
    cust->close();
    cust->setFilter({}, {});
    cust->setFiltered(false);
    // An empty list closes with OK too; a visit must name a customer.
    if (result != QDialog::Accepted || !chosen)
        return;

    if (!F_YoteiDlg->intiForm())
        return;
    F_YoteiDlg->setDay(date());
    F_YoteiDlg->L_cid->setText(QString::number(cid));
    F_YoteiDlg->L_cname->setText(cname1);
    F_YoteiDlg->L_cname2->setText(cname2);
    F_YoteiDlg->E_setc1->setText(cetc1);
    F_YoteiDlg->E_setc2->setText(cetc2);
    F_YoteiDlg->B_Delete->hide();
    if (F_YoteiDlg->exec() != QDialog::Accepted)
        return;

    Visit v;
    v.cid = F_YoteiDlg->L_cid->text().toInt();
    v.cname1 = F_YoteiDlg->L_cname->text();
    v.cname2 = F_YoteiDlg->L_cname2->text();
    F_YoteiDlg->readInto(v);
    v.setc1 = ToFullWidth(F_YoteiDlg->E_setc1->text());
    v.setc2 = ToFullWidth(F_YoteiDlg->E_setc2->text());
    m_day->add(v);
    m_visits.last()->setFocus(Qt::OtherFocusReason);
}

bool TF_PlanCar::focusNextPrevChild(bool next) {
    return m_keyboard->focusNextPrev(
        next, [this](bool forward) { return QDialog::focusNextPrevChild(forward); });
}

// On a day the office is closed, the one question of the registration says so.
void TF_PlanCar::B_OkClick() {
    QString text = QStringLiteral("変更を登録します。宜しいですか？");
    const QString closed = closedDayNotice(date());
    if (!closed.isEmpty() && !plannedVisits().isEmpty())
        text = closed + QStringLiteral("\r\n休業日の予定として登録します。宜しいですか？");
    // The crews' marks, once each, before the question.
    const crew::DayMarks marks = m_day->crewMarks();
    QStringList lines;
    for (qsizetype i = 0; i < marks.visits.size() && i < plannedVisits().size(); ++i)
        for (const crew::Mark &m : marks.visits[i])
            lines << QStringLiteral("・%1 %2：%3")
                         .arg(QStringLiteral("%1:%2")
                                  .arg(plannedVisits()[i].ss1, 2, 10, QLatin1Char('0'))
                                  .arg(plannedVisits()[i].ss2, 2, 10, QLatin1Char('0')),
                              plannedVisits()[i].cname1, m.text);
    for (auto it = marks.cars.cbegin(); it != marks.cars.cend(); ++it)
        lines << QStringLiteral("・%1：%2").arg(m_day->carName(it.key()), it->text);
    if (!lines.isEmpty())
        text = QStringLiteral("乗務員について確かめてください。\r\n") +
               lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n\r\n") + text;
    if (MessageBox::question(this, text, QMessageBox::Ok | QMessageBox::Cancel,
                             QMessageBox::NoIcon) == QMessageBox::Ok)
        accept();
}

// A board without changes closes at once; one with changes asks first.
void TF_PlanCar::B_CancelClick() {
    if (history()->isClean()) {
        QDialog::reject();
        return;
    }
    if (MessageBox::riskyQuestion(
            this, QStringLiteral("キャンセルします。変更は登録されませんが宜しいですか？"),
            QMessageBox::Ok | QMessageBox::Cancel, QMessageBox::NoIcon) == QMessageBox::Ok)
        QDialog::reject();
}

void TF_PlanCar::reject() {
    B_CancelClick();
}

} // namespace kepo
