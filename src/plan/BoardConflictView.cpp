#include "BoardConflictView.h"

#include "BoardGeometry.h"
#include "TMyPanel.h"
#include "ui/ScreenFit.h"

#include <QPainter>
#include <QPushButton>

#include <algorithm>

namespace kepo {

namespace {

const char kSameCustomer[] = "sameCustomer";

// The mark of a visit whose customer has another visit at the same time: a
// blue border in place of the bevel and a blue corner at the bottom right,
// clear of the text and readable on red as well as on the normal face.
class SameCustomerFrame : public QWidget {
public:
    explicit SameCustomerFrame(QWidget *panel) : QWidget(panel) {
        setObjectName(QStringLiteral("sameCustomerFrame"));
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setGeometry(panel->rect());
    }

protected:
    void paintEvent(QPaintEvent *) override {
        const QColor blue(0, 40, 200);
        QPainter p(this);
        p.setPen(QPen(blue, 2));
        p.drawRect(QRectF(rect()).adjusted(1, 1, -1, -1));
        const int corner = std::min({8, width() / 2, height() / 2});
        const QPoint br = rect().bottomRight();
        p.setPen(Qt::NoPen);
        p.setBrush(blue);
        p.drawPolygon(
            QPolygon({br + QPoint(1, 1 - corner), br + QPoint(1, 1), br + QPoint(1 - corner, 1)}));
    }
};

void setSameCustomer(TMyPanel *panel, bool on) {
    auto *frame = panel->findChild<SameCustomerFrame *>(QString(), Qt::FindDirectChildrenOnly);
    panel->setProperty(kSameCustomer, on);
    if (!on) {
        delete frame;
        return;
    }
    if (!frame) {
        frame = new SameCustomerFrame(panel);
        frame->show();
    }
    frame->setGeometry(panel->rect());
}

// The visit keeps its start, length and lane; only its height and its
// place within the lane follow its strip.
void placeInStrip(TMyPanel *panel, const board::Strip &strip) {
    const int top = panel->lanes().top(panel->carid);
    const int y0 = top + board::kLaneHeight * strip.row / strip.rows;
    const int y1 = top + board::kLaneHeight * (strip.row + 1) / strip.rows;
    const QRect place(panel->x(), y0, panel->width(), y1 - y0);
    if (panel->geometry() != place)
        panel->setGeometry(place);
}

} // namespace

BoardConflictView::BoardConflictView(QWidget *bar, const QRect &place) : QObject(bar) {
    m_summary = new QPushButton(bar);
    m_summary->setObjectName(QStringLiteral("B_Conflicts"));
    m_summary->setFlat(true);
    m_summary->setGeometry(place);
    m_summary->setToolTip(QStringLiteral("クリックすると次の重複へ移ります"));
    connect(m_summary, &QPushButton::clicked, this, &BoardConflictView::focusNext);
    mark({});
}

void BoardConflictView::mark(const QList<TMyPanel *> &visits) {
    m_visits = visits;
    QList<board::ConflictVisit> day;
    day.reserve(visits.size());
    for (const TMyPanel *p : visits)
        day.append({p->carid, p->cid, p->ss1 * 60 + p->ss2, p->sss});
    m_day = board::findConflicts(day);
    for (qsizetype i = 0; i < visits.size(); ++i) {
        TMyPanel *p = visits[i];
        p->setColor(m_day.carOverlap[i] ? TMyPanel::overlapColor() : TMyPanel::normalColor());
        placeInStrip(p, m_day.strips[i]);
        if (m_day.sameCustomer[i] || p->property(kSameCustomer).toBool())
            setSameCustomer(p, m_day.sameCustomer[i]);
    }
    const QString text = QStringLiteral("重複 %1件 / 同一顧客 %2件")
                             .arg(m_day.carOverlapCount)
                             .arg(m_day.sameCustomerCount);
    if (m_summary->text() != text) {
        m_summary->setText(text);
        m_summary->setAccessibleName(text);
    }
    m_summary->setProperty("conflicts", !m_day.conflicts.isEmpty());
}

bool BoardConflictView::sameCustomerMarked(const TMyPanel *panel) {
    return panel->property(kSameCustomer).toBool() &&
           panel->findChild<QWidget *>(QStringLiteral("sameCustomerFrame"));
}

void BoardConflictView::focusNext() {
    if (m_day.conflicts.isEmpty())
        return;
    if (m_next >= m_day.conflicts.size())
        m_next = 0;
    TMyPanel *panel = m_visits.value(m_day.conflicts[m_next++].visits.front());
    if (!panel)
        return;
    // On a small screen the board scrolls: bring the visit into view first.
    scrollIntoView(panel);
    panel->setFocus(Qt::OtherFocusReason);
}

} // namespace kepo
