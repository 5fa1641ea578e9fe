#include "TF_PlanCar.h"

#include "BoardConflictView.h"
#include "BoardDrag.h"
#include "BoardGeometry.h"
#include "TF_SearchCust.h"
#include "TF_YoteiDlg.h"
#include "TMyPanel.h"
#include "data/FullWidth.h"
#include "data/Holidays.h"
#include "data/TDM.h"
#include "ui/FixedDialog.h"
#include "ui/Fonts.h"
#include "ui/MessageBox.h"
#include "ui/ScreenFit.h"

#include <QApplication>
#include <QCursor>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>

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

bool TF_PlanCar::planDay(const QDate &date, const std::function<void()> &refreshBoldDays) {
    if (!buildBoard(date))
        return false;
    while (exec() == QDialog::Accepted) {
        QString error;
        if (DM->FDConnection1.ensureOpen() &&
            saveDay(DM->FDConnection1.database(), date, plannedVisits(), &error)) {
            if (refreshBoldDays)
                refreshBoldDays();
            return true;
        }
        if (error.isEmpty())
            error = DM->FDConnection1.lastError();
        MessageBox::critical(
            parentWidget(),
            QStringLiteral("予定を登録できませんでした。%1の予定は変更されていません。\n%2")
                .arg(date.toString(QStringLiteral("yyyy/MM/dd")), error));
    }
    return false;
}

bool TF_PlanCar::buildBoard(const QDate &date) {
    Dataset *cars = DM->FD_car;
    if (cars->isOpen())
        cars->close();
    DeleteCarPanel();
    m_date = date;
    if (!cars->open())
        return false;
    L_DT->setText(date.toString(QStringLiteral("yyyy/MM/dd")));
    L_DT->adjustSize();
    L_Holiday->setText(holidayName(date));
    L_Holiday->setAccessibleName(L_Holiday->text());
    L_Holiday->resize(L_Holiday->sizeHint().width(), Label2->height()); // on Label2's line
    // Lane i for the i-th car; the board has room for eleven.
    int i = 1;
    for (cars->first(); !cars->eof() && i <= board::kLaneCount; cars->next(), ++i) {
        auto *label = new TMyPanel(SB_Left);
        label->setCaption(cars->asString(QStringLiteral("carname1")) + kLineBreak +
                          cars->asString(QStringLiteral("caretc1")));
        label->setGeometry(0, (i - 1) * board::kLaneHeight, board::kLabelWidth, board::kLaneHeight);
        label->setTag(-1);
        label->show();
        carp[size_t(i)] = label;
    }
    cars->close();

    Dataset *plan = DM->FDQ_Plan;
    if (plan->isOpen())
        plan->close();
    plan->setParam(QStringLiteral("sdate"), date);
    if (!plan->open())
        return false;
    int n = 0;
    for (plan->first(); !plan->eof(); plan->next(), ++n) {
        TMyPanel *p = newVisitPanel(n);
        auto text = [plan](const char *f) { return plan->asString(QLatin1String(f)); };
        auto number = [plan](const char *f) { return plan->asInt(QLatin1String(f)); };
        p->sid = number("sid");
        p->cid = number("cid");
        p->cname1 = text("cname1");
        p->cname2 = text("cname2");
        p->carid = number("carid");
        p->carname1 = text("carname1");
        p->carname2 = text("carname2");
        p->nid = number("nid");
        p->nname1 = text("nname1");
        p->nname2 = text("nname2");
        p->ss1 = number("ss1");
        p->ss2 = number("ss2");
        p->sss = number("sss");
        p->setc1 = text("setc1");
        p->setc2 = text("setc2");
        p->calchn();
    }
    plan->close();
    return true;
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

TMyPanel *TF_PlanCar::newVisitPanel(int tag) {
    auto *p = new TMyPanel(SB_Right);
    p->setTag(tag);
    p->installEventFilter(this);
    connect(p, &TMyPanel::layoutChanged, this, &TF_PlanCar::overwrap);
    m_visits.append(p);
    p->show();
    return p;
}

void TF_PlanCar::overwrap() {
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
                                          modifiers.testFlag(Qt::ShiftModifier));
    m_dragged->move(to);
    m_dragged->calcxy();
}

void TF_PlanCar::PanelMouseUp() {
    DragOn = false;
}

void TF_PlanCar::editVisit(TMyPanel *panel) {
    QPointer<TMyPanel> p = panel;
    if (!F_YoteiDlg->intiForm())
        return;
    F_YoteiDlg->showVisit(*panel);
    const int result = F_YoteiDlg->exec();
    if (!p)
        return;
    if (result == TF_YoteiDlg::DeleteResult) {
        removeVisit(p);
    } else if (result == QDialog::Accepted) {
        F_YoteiDlg->readInto(*p);
        p->calchn();
    }
}

// The panel leaves the board at once; it is destroyed once its own mouse
// handler, which is still running, has returned.
void TF_PlanCar::removeVisit(TMyPanel *panel) {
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
    F_YoteiDlg->L_cid->setText(QString::number(cid));
    F_YoteiDlg->L_cname->setText(cname1);
    F_YoteiDlg->L_cname2->setText(cname2);
    F_YoteiDlg->E_setc1->setText(cetc1);
    F_YoteiDlg->E_setc2->setText(cetc2);
    F_YoteiDlg->B_Delete->hide();
    if (F_YoteiDlg->exec() != QDialog::Accepted)
        return;

    TMyPanel *p = newVisitPanel(0);
    p->cid = F_YoteiDlg->L_cid->text().toInt();
    p->cname1 = F_YoteiDlg->L_cname->text();
    p->cname2 = F_YoteiDlg->L_cname2->text();
    F_YoteiDlg->readInto(*p);
    p->setc1 = ToFullWidth(F_YoteiDlg->E_setc1->text());
    p->setc2 = ToFullWidth(F_YoteiDlg->E_setc2->text());
    p->calchn();
}

void TF_PlanCar::B_OkClick() {
    if (MessageBox::question(this, QStringLiteral("変更を登録します。宜しいですか？"),
                             QMessageBox::Ok | QMessageBox::Cancel,
                             QMessageBox::NoIcon) == QMessageBox::Ok)
        accept();
}

void TF_PlanCar::B_CancelClick() {
    if (MessageBox::riskyQuestion(
            this, QStringLiteral("キャンセルします。変更は登録されませんが宜しいですか？"),
            QMessageBox::Ok | QMessageBox::Cancel, QMessageBox::NoIcon) == QMessageBox::Ok)
        QDialog::reject();
}

void TF_PlanCar::reject() {
    B_CancelClick();
}

} // namespace kepo
