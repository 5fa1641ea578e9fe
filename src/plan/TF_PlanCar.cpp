#include "TF_PlanCar.h"

#include "BoardCommands.h"
#include "BoardConflictView.h"
#include "BoardDrag.h"
#include "BoardGeometry.h"
#include "BoardKeyboard.h"
#include "BoardToolBar.h"
#include "ClosedDayQuestion.h"
#include "TF_SearchCust.h"
#include "TF_YoteiDlg.h"
#include "TMyPanel.h"
#include "data/ChangeCheck.h"
#include "data/DataHooks.h"
#include "data/FullWidth.h"
#include "data/Holidays.h"
#include "data/StoreErrors.h"
#include "data/TDM.h"
#include "ui/FixedDialog.h"
#include "ui/Fonts.h"
#include "ui/HolidayMarks.h"
#include "ui/MessageBox.h"
#include "ui/ScreenFit.h"

#include <QAccessible>
#include <QApplication>
#include <QCursor>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QSignalBlocker>
#include <QUndoStack>

#include <algorithm>

namespace kepo {

namespace {

constexpr int kWidth = 1064;
constexpr int kHeight = 680;
constexpr int kTopBarHeight = 113;
constexpr int kScaleY = 86;
constexpr int kLastScaleHour = 21;
const QString kLineBreak = QStringLiteral("\r\n");

QPushButton *button(QWidget *parent, const char *name, const QString &text, const QRect &r) {
    auto *b = new QPushButton(text, parent);
    b->setObjectName(QLatin1String(name));
    b->setGeometry(r);
    return b;
}

// A tick of the hour scale or a guide line: a plain painted bar, so the
// style sheet of the program cannot hide it.
class Bar : public QWidget {
public:
    Bar(QWidget *parent, const QRect &r, QPalette::ColorRole role) : QWidget(parent), m_role(role) {
        setGeometry(r);
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

protected:
    void paintEvent(QPaintEvent *) override {
        QPainter(this).fillRect(rect(), QApplication::palette().color(m_role));
    }

private:
    QPalette::ColorRole m_role;
};

} // namespace

TF_PlanCar::TF_PlanCar(QWidget *parent) : QDialog(parent) {
    // No close box: the board is left through 登録 or キャンセル only.
    setUpFixedDialog(this, QStringLiteral("F_PlanCar"), QStringLiteral("訪問予定調整"),
                     QSize(kWidth, kHeight));
    // Screen distances count as board pixels also while the board is drawn
    // zoomed to fit a small screen.
    cursorPos = [this] { return QCursor::pos() / screenZoom(this); };

    Panel1 = new QWidget(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setGeometry(0, 0, kWidth, kTopBarHeight);
    L_DT = new QLabel(Panel1);
    L_DT->setObjectName(QStringLiteral("L_DT"));
    L_DT->setFont(gothicFont(16));
    L_DT->move(9, 12);
    L_DT->setMinimumWidth(96);
    Label2 = new QLabel(QStringLiteral("の予定"), Panel1);
    Label2->setObjectName(QStringLiteral("Label2"));
    Label2->setFont(gothicFont(16));
    Label2->move(109, 12);
    L_Holiday = new QLabel(Panel1);
    L_Holiday->setObjectName(QStringLiteral("L_Holiday"));
    L_Holiday->setFont(gothicFont(16));
    L_Holiday->setProperty("holiday", true);
    L_Holiday->move(Label2->x() + Label2->sizeHint().width() + 12, Label2->y());
    B_AddCust = button(Panel1, "B_AddCust", QStringLiteral("顧客追加(&A)"), {9, 34, 146, 46});
    B_Ok = button(Panel1, "B_Ok", QStringLiteral("登録(&S)"), {784, 12, 113, 37});
    B_Cancel = button(Panel1, "B_Cancel", QStringLiteral("キャンセル(&C)"), {920, 12, 113, 37});
    buildTimeScale();
    // Under the two buttons, above the hour scale.
    conflictView = new BoardConflictView(Panel1, {784, 54, 249, 26});

    SB_Parent = new QWidget(this);
    SB_Parent->setObjectName(QStringLiteral("SB_Parent"));
    SB_Parent->setGeometry(0, kTopBarHeight, kWidth, kHeight - kTopBarHeight);
    SB_Left = new QWidget(SB_Parent);
    SB_Left->setObjectName(QStringLiteral("SB_Left"));
    SB_Left->setAccessibleName(QStringLiteral("入浴車"));
    SB_Left->setGeometry(1, 1, board::kLabelWidth, 565);
    SB_Right = new QWidget(SB_Parent);
    SB_Right->setObjectName(QStringLiteral("SB_Right"));
    SB_Right->setAccessibleName(QStringLiteral("訪問予定"));
    SB_Right->setGeometry(1 + board::kLabelWidth, 1, kWidth - 2 - board::kLabelWidth, 565);
    // 12:00, 16:00 and 20:00, behind the panels.
    for (int hour : {12, 16, 20})
        new Bar(SB_Right, {board::timeToX(hour, 0), 0, 1, 564}, QPalette::Dark);

    F_YoteiDlg = new TF_YoteiDlg(this);
    F_SearchCust = new TF_SearchCust(this);

    m_history = new QUndoStack(this);
    // A step of the history during a drag ends the drag.
    connect(m_history, &QUndoStack::indexChanged, this, [this] { DragOn = false; });
    m_keyboard = std::make_unique<BoardKeyboard>(this);
    toolBar = new BoardToolBar(this, m_history, Panel1);
    toolBar->setGeometry(165, 52, 610, 28);

    connect(B_AddCust, &QPushButton::clicked, this, &TF_PlanCar::B_AddCustClick);
    connect(B_Ok, &QPushButton::clicked, this, &TF_PlanCar::B_OkClick);
    connect(B_Cancel, &QPushButton::clicked, this, &TF_PlanCar::B_CancelClick);
}

// Hour ticks 08時..21時; the tick of 08時 stands over x 0 of the time area.
void TF_PlanCar::buildTimeScale() {
    for (int hour = board::kFirstHour; hour <= kLastScaleHour; ++hour) {
        const int x = board::kLabelWidth + board::timeToX(hour, 0);
        new Bar(Panel1, {x, kScaleY, 2, 26}, QPalette::WindowText);
        auto *label = new QLabel(QStringLiteral("%1時").arg(hour, 2, 10, QLatin1Char('0')), Panel1);
        label->move(x + 4, kScaleY);
    }
}

TF_PlanCar::~TF_PlanCar() = default;

bool TF_PlanCar::planDay(const QDate &date, const std::function<void()> &refreshBoldDays) {
    m_refreshBoldDays = refreshBoldDays;
    if (!buildBoard(date))
        return false;
    while (exec() == QDialog::Accepted) {
        const DaySave saved = registerDay();
        if (saved == DaySave::Saved)
            return true;
        if (saved == DaySave::ChangedElsewhere && askAfterChangeElsewhere() && !buildBoard(m_date))
            return false;
    }
    return false;
}

DaySave TF_PlanCar::registerDay() {
    QString error;
    DaySave saved = DaySave::Failed;
    // Told once, below: a store that cannot be opened is what failed.
    if (DM->FDConnection1.open())
        saved =
            saveDayAsRead(DM->FDConnection1.database(), m_date, m_asRead, plannedVisits(), &error);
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
            .arg(m_date.toString(QStringLiteral("yyyy/MM/dd")), error));
    return saved;
}

bool TF_PlanCar::goToDay(const QDate &day) {
    if (!day.isValid() || day == m_date)
        return false;
    if (!m_history->isClean()) {
        const auto answer = MessageBox::riskyQuestion(
            this,
            QStringLiteral("%1の変更はまだ登録されていません。\n"
                           "登録してから%2へ移りますか？\n\n"
                           "「はい」 登録して移ります。\n"
                           "「いいえ」 変更を破棄して移ります。\n"
                           "「キャンセル」 移らずにこの日の調整を続けます。")
                .arg(m_date.toString(QStringLiteral("yyyy/MM/dd")),
                     day.toString(QStringLiteral("yyyy/MM/dd"))),
            QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
        if (answer == QMessageBox::Cancel)
            return false;
        if (answer == QMessageBox::Yes) {
            const DaySave saved = registerDay();
            // Changed elsewhere: the board stays on its day, read anew if
            // the user chooses so.
            if (saved == DaySave::ChangedElsewhere && askAfterChangeElsewhere() &&
                !buildBoard(m_date))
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

void TF_PlanCar::copyPreviousWeek() {
    const QDate from = m_date.addDays(-7);
    QList<VisitValues> visits;
    if (!readDayVisits(from, &visits))
        return;
    if (visits.isEmpty()) {
        MessageBox::information(this, QStringLiteral("前週の同じ曜日（%1）の予定はありません。")
                                          .arg(from.toString(QStringLiteral("yyyy/MM/dd"))));
        return;
    }
    m_history->beginMacro(QStringLiteral("前週の同じ曜日から複写"));
    for (VisitValues v : std::as_const(visits)) {
        // New visits of this day: registered with the day like added ones.
        v.sid = 0;
        v.tag = 0;
        m_history->push(
            new VisitPresenceCommand(this, VisitPresenceCommand::Adds, m_visits.size(), v));
    }
    m_history->endMacro();
}

bool TF_PlanCar::askAfterChangeElsewhere() {
    QList<BoardVisit> now;
    for (const TMyPanel *p : std::as_const(m_visits))
        now.append(boardVisitOf(*p));
    const QString text = changedElsewhereMessage(
        QStringLiteral("この日（%1）の予定").arg(m_date.toString(QStringLiteral("yyyy/MM/dd"))), {},
        describeBoardChanges(m_loaded, now, m_carNames));
    return MessageBox::readAnewQuestion(this, text);
}

bool TF_PlanCar::buildBoard(const QDate &date) {
    Dataset *cars = DM->FD_car;
    if (cars->isOpen())
        cars->close();
    DeleteCarPanel();
    m_history->clear();
    m_carNames.clear();
    m_date = date;
    toolBar->showDate(date);
    if (!cars->open())
        return false;
    L_DT->setText(date.toString(QStringLiteral("yyyy/MM/dd")));
    L_DT->adjustSize();
    L_Holiday->setText(dayMarkText(date));
    L_Holiday->setAccessibleName(L_Holiday->text());
    L_Holiday->resize(L_Holiday->sizeHint().width(), Label2->height()); // on Label2's line
    // The board has room for eleven cars.
    m_cars.clear();
    for (cars->first(); !cars->eof() && m_cars.size() < board::kLaneCount; cars->next()) {
        const int carid = cars->asInt(QStringLiteral("carid"));
        m_cars.append({carid,
                        cars->asString(QStringLiteral("carname1")) + kLineBreak +
                            cars->asString(QStringLiteral("caretc1")),
                        cars->asBool(QStringLiteral("carunused"))});
        m_carNames.insert(carid, cars->asString(QStringLiteral("carname1")));
    }
    cars->close();

    // What the day is before it is read: registering checks it again.
    QSqlError unread;
    m_asRead = fingerprintOf(DM->FDConnection1.database(), dayVisits(date), &unread);
    if (m_asRead.isEmpty()) {
        reportError(describeStoreError(unread));
        return false;
    }
    QList<VisitValues> visits;
    if (!readDayVisits(date, &visits))
        return false;
    // A car marked unused keeps its lane only on a day it has visits.
    QSet<int> withVisits;
    for (const VisitValues &v : std::as_const(visits))
        withVisits.insert(v.carid);
    showLanes(withVisits);
    for (const VisitValues &v : std::as_const(visits))
        v.applyTo(*insertVisitPanel(m_visits.size()));
    m_loaded.clear();
    for (const TMyPanel *p : std::as_const(m_visits))
        m_loaded.append(boardVisitOf(*p));
    return true;
}

void TF_PlanCar::showLanes(const QSet<int> &withVisits) {
    QList<int> shown;
    for (const Car &car : std::as_const(m_cars))
        if (!car.unused || withVisits.contains(car.carid))
            shown.append(car.carid);
    m_lanes = board::Lanes(shown);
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
        label->setGeometry(0, m_lanes.top(car.carid), board::kLabelWidth, board::kLaneHeight);
        label->setTag(-1);
        label->show();
        if (car.carid >= 1 && car.carid < int(carp.size()))
            carp[size_t(car.carid)] = label;
    }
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

void TF_PlanCar::changeVisit(TMyPanel *panel, const VisitValues &before, const VisitValues &after,
                             const QString &what) {
    const qsizetype index = m_visits.indexOf(panel);
    if (index >= 0 && after != before)
        m_history->push(new ChangeVisitCommand(this, index, before, after, what));
}

// A screen reader reads the focused visit again once it has changed.
void TF_PlanCar::visitChanged(TMyPanel *panel) {
    if (focusWidget() != panel)
        return;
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
        showLanes(withVisits);
        for (TMyPanel *p : std::as_const(m_visits)) {
            QSignalBlocker quiet(p); // placed here, marked once below
            p->calchn();
        }
    }
    conflictView->mark(m_visits);
}

QList<PlannedVisit> TF_PlanCar::plannedVisits() const {
    QList<PlannedVisit> out;
    for (const TMyPanel *p : m_visits)
        out.append({p->cid, p->carid, p->nid, p->ss1, p->ss2, p->sss, p->setc1, p->setc2});
    return out;
}

bool TF_PlanCar::eventFilter(QObject *watched, QEvent *event) {
    auto *panel = qobject_cast<TMyPanel *>(watched);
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
    m_dragFrom = VisitValues::of(*panel);
    DragPanelStart = panel->pos();
    DragOn = true;
    DragCursorStart = cursorPos();
}

void TF_PlanCar::PanelMouseMove(Qt::KeyboardModifiers modifiers) {
    const QPoint cursor = cursorPos();
    // Every move of a drag goes to the panel that was pressed, wherever the
    // cursor is now.
    if (!DragOn || !m_dragged)
        return;
    const QPoint to = board::dragPosition({DragPanelStart, DragCursorStart}, cursor,
                                          modifiers.testFlag(Qt::ShiftModifier), m_lanes.lowestTop());
    m_dragged->move(to);
    m_dragged->calcxy();
}

// The whole drag is one step of the history.
void TF_PlanCar::PanelMouseUp() {
    const bool dragged = DragOn && m_dragged;
    DragOn = false;
    if (dragged)
        changeVisit(m_dragged, m_dragFrom, VisitValues::of(*m_dragged), QStringLiteral("移動"));
}

void TF_PlanCar::editVisit(TMyPanel *panel) {
    QPointer<TMyPanel> p = panel;
    if (!F_YoteiDlg->intiForm())
        return;
    F_YoteiDlg->setDay(m_date);
    const VisitValues before = VisitValues::of(*panel);
    F_YoteiDlg->showVisit(before);
    const int result = F_YoteiDlg->exec();
    if (!p || !m_visits.contains(p))
        return;
    if (result == TF_YoteiDlg::DeleteResult) {
        m_history->push(new VisitPresenceCommand(this, VisitPresenceCommand::Removes,
                                                 m_visits.indexOf(p), before));
    } else if (result == QDialog::Accepted) {
        VisitValues after = before;
        F_YoteiDlg->readInto(after);
        changeVisit(p, before, after, QStringLiteral("予定の変更"));
    }
}

void TF_PlanCar::askRemoveVisit(TMyPanel *panel) {
    QPointer<TMyPanel> p = panel;
    if (TF_YoteiDlg::confirmDelete(this) && p && m_visits.contains(p))
        m_history->push(new VisitPresenceCommand(this, VisitPresenceCommand::Removes,
                                                 m_visits.indexOf(p), VisitValues::of(*p)));
}

// The panel leaves the board at once; it is destroyed once its own mouse
// handler, which is still running, has returned.
void TF_PlanCar::removeVisit(TMyPanel *panel) {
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
    F_YoteiDlg->setDay(m_date);
    F_YoteiDlg->L_cid->setText(QString::number(cid));
    F_YoteiDlg->L_cname->setText(cname1);
    F_YoteiDlg->L_cname2->setText(cname2);
    F_YoteiDlg->E_setc1->setText(cetc1);
    F_YoteiDlg->E_setc2->setText(cetc2);
    F_YoteiDlg->B_Delete->hide();
    if (F_YoteiDlg->exec() != QDialog::Accepted)
        return;

    VisitValues v;
    v.cid = F_YoteiDlg->L_cid->text().toInt();
    v.cname1 = F_YoteiDlg->L_cname->text();
    v.cname2 = F_YoteiDlg->L_cname2->text();
    F_YoteiDlg->readInto(v);
    v.setc1 = ToFullWidth(F_YoteiDlg->E_setc1->text());
    v.setc2 = ToFullWidth(F_YoteiDlg->E_setc2->text());
    m_history->push(new VisitPresenceCommand(this, VisitPresenceCommand::Adds, m_visits.size(), v));
    m_visits.last()->setFocus(Qt::OtherFocusReason);
}

bool TF_PlanCar::focusNextPrevChild(bool next) {
    return m_keyboard->focusNextPrev(
        next, [this](bool forward) { return QDialog::focusNextPrevChild(forward); });
}

// On a day the office is closed, the one question of the registration says so.
void TF_PlanCar::B_OkClick() {
    QString text = QStringLiteral("変更を登録します。宜しいですか？");
    const QString closed = closedDayNotice(m_date);
    if (!closed.isEmpty() && !plannedVisits().isEmpty())
        text = closed + QStringLiteral("\r\n休業日の予定として登録します。宜しいですか？");
    if (MessageBox::question(this, text, QMessageBox::Ok | QMessageBox::Cancel,
                             QMessageBox::NoIcon) == QMessageBox::Ok)
        accept();
}

// A board without changes closes at once; one with changes asks first.
void TF_PlanCar::B_CancelClick() {
    if (m_history->isClean()) {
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
