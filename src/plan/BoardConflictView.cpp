/*
 * Turns the result of board::findConflicts into marks on the day's visit panels and a summary
 * button. mark is the entry point: it recomputes the conflicts from the panels, recolours each
 * panel, fits it into its strip of the lane, adds or removes the same-customer frame, and rewrites
 * its accessible description. Focus and hover events of the marked panels show a label listing
 * their car-overlap group, and the button walks the conflicts in turn through m_next. Indices into
 * m_visits match those findConflicts reports, so every lookup by index depends on the last mark.
 */
#include "BoardConflictView.h"

#include "BoardGeometry.h"
#include "TMyPanel.h"
#include "ui/ScreenFit.h"

#include <QApplication>
#include <QEvent>
#include <QHash>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QSet>

#include <algorithm>

namespace kepo {

namespace {

// Name of the dynamic property on a panel that records it carries the same-customer mark.
const char kSameCustomer[] = "sameCustomer";

// The mark of a visit whose customer has another visit at the same time: a
// blue border in place of the bevel and a blue corner at the bottom right,
// clear of the text and readable on red as well as on the normal face.
class SameCustomerFrame : public QWidget {
public:
    explicit SameCustomerFrame(QWidget *panel) : QWidget(panel) {
        setObjectName(QStringLiteral("sameCustomerFrame"));
        // Clicks and hovers pass through the frame to the panel beneath.
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setGeometry(panel->rect());
    }

protected:
    void paintEvent(QPaintEvent *) override {
        const QColor blue(0, 40, 200);
        QPainter p(this);
        p.setPen(QPen(blue, 2));
        p.drawRect(QRectF(rect()).adjusted(1, 1, -1, -1));
        // The corner is at most 8 pixels but shrinks to half the panel's width or height: a 12 by
        // 30 panel gets 6.
        const int corner = std::min({8, width() / 2, height() / 2});
        const QPoint br = rect().bottomRight();
        p.setPen(Qt::NoPen);
        p.setBrush(blue);
        // The points sit one pixel past bottomRight, because QRect's bottomRight lies one pixel
        // inside the widget's edge.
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
    // An existing frame is kept and only refitted, since placeInStrip may have resized the panel.
    if (!frame) {
        frame = new SameCustomerFrame(panel);
        frame->show();
    }
    frame->setGeometry(panel->rect());
}

// The visit keeps its start, length and lane; only its height and its
// place within the lane follow its strip.
void placeInStrip(TMyPanel *panel, const board::Strip &strip) {
    const board::Scale &scale = panel->lanes().scale();
    const int top = scale.y(panel->lanes().top(panel->carid));
    // Both edges come from the same formula, so neighbouring strips neither gap nor overlap: a
    // 50-pixel lane in three strips gives row 1 the pixels 16 to 33 below the lane top.
    const int y0 = top + scale.laneHeight * strip.row / strip.rows;
    const int y1 = top + scale.laneHeight * (strip.row + 1) / strip.rows;
    const QRect place(panel->x(), y0, panel->width(), y1 - y0);
    // Geometry is set only when it differs, so a mark does not move or repaint panels that stay
    // put.
    if (panel->geometry() != place)
        panel->setGeometry(place);
}

} // namespace

BoardConflictView::BoardConflictView(QWidget *bar, const QSize &size) : QObject(bar) {
    m_summary = new QPushButton(bar);
    m_summary->setObjectName(QStringLiteral("B_Conflicts"));
    m_summary->setFlat(true);
    m_summary->setMinimumSize(size);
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
    markNamesakes();
    // Each visit's clash group, and each group's lines, made once.
    QList<qsizetype> groupOfVisit(visits.size(), -1);
    QStringList groupLines;
    for (const board::Conflict &c : std::as_const(m_day.conflicts)) {
        if (c.kind != board::Conflict::CarOverlap)
            continue;
        for (int i : c.visits)
            if (i >= 0 && i < visits.size() && groupOfVisit[i] < 0)
                groupOfVisit[i] = groupLines.size();
        groupLines << groupText(c.visits);
    }
    for (qsizetype i = 0; i < visits.size(); ++i) {
        TMyPanel *p = visits[i];
        p->setColor(m_day.carOverlap[i] ? TMyPanel::overlapColor() : TMyPanel::normalColor());
        placeInStrip(p, m_day.strips[i]);
        // The frame is touched only when the visit needs it now or had it before, so unmarked
        // panels are left alone.
        if (m_day.sameCustomer[i] || p->property(kSameCustomer).toBool())
            setSameCustomer(p, m_day.sameCustomer[i]);
        p->installEventFilter(this);
        // A screen reader hears the visit's hint, and the group it clashes in.
        QString description =
            QString(p->hint()).replace(QStringLiteral("\r\n"), QStringLiteral(" "));
        if (groupOfVisit[i] >= 0)
            description += QStringLiteral("\n重複している予定：\n") + groupLines[groupOfVisit[i]];
        if (p->accessibleDescription() != description)
            p->setAccessibleDescription(description);
    }
    // With no hovered panel this refreshes the label for the focused visit, since the groups have
    // just been rebuilt.
    showGroup();
    const QString text = QStringLiteral("重複 %1件 / 同一顧客 %2件")
                             .arg(m_day.carOverlapCount)
                             .arg(m_day.sameCustomerCount);
    if (m_summary->text() != text) {
        m_summary->setText(text);
        m_summary->setAccessibleName(text);
    }
    // A dynamic property, true while the day has a conflict of any kind.
    m_summary->setProperty("conflicts", !m_day.conflicts.isEmpty());
}

bool BoardConflictView::sameCustomerMarked(const TMyPanel *panel) {
    // Both the property and a descendant named sameCustomerFrame must be present.
    return panel->property(kSameCustomer).toBool() &&
           panel->findChild<QWidget *>(QStringLiteral("sameCustomerFrame"));
}

void BoardConflictView::markNamesakes() {
    // A name two customers share: the first customer seen with each name,
    // and the names seen with another.
    QHash<QString, int> firstCustomer;
    firstCustomer.reserve(m_visits.size());
    QSet<QString> shared;
    for (const TMyPanel *p : std::as_const(m_visits)) {
        // firstCustomer holds the number of the first customer seen with each short name; a later
        // visit with that name but another number puts the name in shared, while two visits of one
        // customer do not.
        const auto seen = firstCustomer.constFind(p->cname1);
        if (seen == firstCustomer.cend())
            firstCustomer.insert(p->cname1, p->cid);
        else if (*seen != p->cid)
            shared.insert(p->cname1);
    }
    for (TMyPanel *p : std::as_const(m_visits))
        p->setNumberShown(!shared.isEmpty() && shared.contains(p->cname1));
}

QList<int> BoardConflictView::groupOf(const TMyPanel *panel) const {
    // indexOf wants a non-const pointer; the cast serves only the comparison.
    const int index = int(m_visits.indexOf(const_cast<TMyPanel *>(panel)));
    if (index < 0)
        return {};
    // The first car-overlap conflict holding the index wins, the same group mark gives the visit.
    for (const board::Conflict &c : m_day.conflicts)
        if (c.kind == board::Conflict::CarOverlap && c.visits.contains(index))
            return c.visits;
    return {};
}

QString BoardConflictView::groupText(const QList<int> &group) const {
    QStringList lines;
    for (int i : group) {
        const TMyPanel *p = m_visits.value(i);
        if (p)
            lines << QStringLiteral("%1～%2 %3（%4） %5")
                         .arg(p->getpm1(), p->getpm2(), p->cname1)
                         .arg(p->cid)
                         .arg(p->nname1);
    }
    return lines.join(QLatin1Char('\n'));
}

void BoardConflictView::showGroup(const TMyPanel *hovered) {
    // A focused visit that belongs to a group wins over the hovered one, so moving the mouse keeps
    // the group of the visit being worked on.
    const auto *focused = qobject_cast<const TMyPanel *>(QApplication::focusWidget());
    const TMyPanel *of =
        focused && m_visits.contains(const_cast<TMyPanel *>(focused)) && !groupOf(focused).isEmpty()
            ? focused
            : hovered;
    const QList<int> group = of ? groupOf(of) : QList<int>();
    if (group.isEmpty()) {
        if (m_groupView)
            m_groupView->hide();
        return;
    }
    QWidget *lanes = of->parentWidget();
    // The label lives in the widget holding the visit's lanes; when the visit sits in another
    // widget, a new label is made there.
    if (!m_groupView || m_groupView->parentWidget() != lanes) {
        delete m_groupView;
        m_groupView = new QLabel(lanes);
        m_groupView->setObjectName(QStringLiteral("clashGroup"));
        m_groupView->setAccessibleName(QStringLiteral("重複している予定"));
        m_groupView->setFrameShape(QFrame::Box);
        m_groupView->setAutoFillBackground(true);
        m_groupView->setBackgroundRole(QPalette::ToolTipBase);
        m_groupView->setForegroundRole(QPalette::ToolTipText);
        m_groupView->setMargin(3);
        m_groupView->setAttribute(Qt::WA_TransparentForMouseEvents);
    }
    m_groupView->setText(groupText(group));
    m_groupView->adjustSize();
    // Under the group's lane, from its first visit; above it where the
    // lanes end.
    int left = lanes->width();
    // left starts at the lanes' width and falls to the smallest x among the group's visits.
    for (int i : group)
        left = qMin(left, m_visits[i]->x());
    const board::Scale &scale = of->lanes().scale();
    const int top = scale.y(of->lanes().top(of->carid));
    int y = top + scale.laneHeight;
    // With lanes 550 high, the lane's top at 500, 50-pixel lanes and a 60-pixel label, 550 + 60
    // passes 550, so the label moves up to 440.
    if (y + m_groupView->height() > lanes->height())
        y = qMax(0, top - m_groupView->height());
    // The label stays inside the lanes sideways; qMax keeps the upper bound at 0 when the label is
    // wider than the lanes.
    left = qBound(0, left, qMax(0, lanes->width() - m_groupView->width()));
    m_groupView->move(left, y);
    m_groupView->raise();
    m_groupView->show();
}

bool BoardConflictView::eventFilter(QObject *watched, QEvent *event) {
    auto *panel = qobject_cast<TMyPanel *>(watched);
    if (panel && m_visits.contains(panel)) {
        switch (event->type()) {
        // Focus or mouse arriving shows this visit's group; losing either falls back to the
        // focused visit's group, or hides the label.
        case QEvent::FocusIn:
        case QEvent::Enter:
            showGroup(panel);
            break;
        case QEvent::FocusOut:
        case QEvent::Leave:
            showGroup();
            break;
        default:
            break;
        }
    }
    // The event is never consumed, so the panel still handles it.
    return QObject::eventFilter(watched, event);
}

void BoardConflictView::focusNext() {
    if (m_day.conflicts.isEmpty())
        return;
    // m_next wraps to the first conflict after the last, and also when a new mark has left fewer
    // conflicts.
    if (m_next >= m_day.conflicts.size())
        m_next = 0;
    // The panel is found by the conflict's first visit index; value() gives null for an index no
    // longer in the list.
    TMyPanel *panel = m_visits.value(m_day.conflicts[m_next++].visits.front());
    if (!panel)
        return;
    // On a small screen the board scrolls: bring the visit into view first.
    scrollIntoView(panel);
    panel->setFocus(Qt::OtherFocusReason);
}

} // namespace kepo
