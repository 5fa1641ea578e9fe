/*
 * Draws one block on the day board and holds the visit it shows, since the panel is itself a
 * Visit. calchn turns the visit's start, duration and car into a place on the board through the
 * lanes' scale; calcxy reads the panel's position back into start time and car, for example after
 * the panel has been moved. Both then rebuild the caption and tool tip in setTexts and emit
 * layoutChanged. The crew marks and crew line are extra state that paintEvent draws over the visit
 * text.
 */
#include "TMyPanel.h"

#include "BoardGeometry.h"
#include "data/store/CodeNames.h"
#include "data/text/SearchFold.h"
#include "plan/day/VisitResult.h"
#include "ui/Fonts.h"

#include <QApplication>
#include <QPainter>
#include <QPalette>
#include <qdrawutil.h>

namespace kepo {

namespace {
// Caption and hint lines are joined with CRLF. It is replaced by a space for accessibility, and by
// a newline or a space when drawn.
const QString kLineBreak = QStringLiteral("\r\n");
}

TMyPanel::TMyPanel(QWidget *parent) : QWidget(parent), m_color(normalColor()) {
    setFont(gothicFont(13));
    // paintEvent fills the whole rectangle, so Qt does not need to clear the background first.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

QColor TMyPanel::normalColor() {
    return QApplication::palette().color(QPalette::Button);
}

// Returns early on the same caption, so rebuilding the texts with nothing changed causes no
// repaint.
void TMyPanel::setCaption(const QString &caption) {
    if (caption == m_caption)
        return;
    m_caption = caption;
    setAccessibleName(QString(caption).replace(kLineBreak, QStringLiteral(" ")));
    update();
}

void TMyPanel::setHint(const QString &hint) {
    m_hint = hint;
    setToolTip(hint);
    setAccessibleDescription(QString(hint).replace(kLineBreak, QStringLiteral(" ")));
}

void TMyPanel::setCrewMarks(const QString &marks, const QString &reasons, bool fault) {
    if (marks == m_crewMarks && reasons == m_crewReasons && fault == m_crewFault)
        return;
    m_crewMarks = marks;
    m_crewReasons = reasons;
    m_crewFault = fault;
    // The tool tip shows the crew reasons, so only a visit needs its texts rebuilt.
    if (isVisit())
        setTexts();
    update();
}

void TMyPanel::setCrewLine(const QString &line) {
    if (line == m_crewLine)
        return;
    m_crewLine = line;
    // For a visit, the next setTexts replaces this hint with its own.
    setHint(line.isEmpty() ? QString() : QStringLiteral("乗務員：") + line);
    update();
}

void TMyPanel::setColor(const QColor &color) {
    if (color == m_color)
        return;
    m_color = color;
    update();
}

QString TMyPanel::getpm1() const {
    return board::hhmm(ss1, ss2);
}

QString TMyPanel::getpm2() const {
    return board::endHhmm(ss1, ss2, sss);
}

const board::Lanes &TMyPanel::lanes() const {
    // Without lanes set, a default-constructed shared Lanes is used, so the geometry can be worked
    // out before the panel joins a board.
    static const board::Lanes everyCar;
    return m_lanes ? *m_lanes : everyCar;
}

void TMyPanel::setVisit(const Visit &visit) {
    static_cast<Visit &>(*this) = visit;
    calchn();
}

void TMyPanel::calchn() {
    const board::Scale &scale = lanes().scale();
    const int left = board::timeToX(ss1, ss2);
    // The width is the difference between the scaled end and the scaled start, so the right edge
    // falls exactly where a panel starting at the end time begins.
    setGeometry(scale.x(left), scale.y(lanes().top(carid)), scale.x(left + sss) - scale.x(left),
                scale.laneHeight);
    setTexts();
    emit layoutChanged();
}

void TMyPanel::calcxy() {
    const board::Scale &scale = lanes().scale();
    // Converts pixel x back to board units before deriving hour and minute. The duration sss is
    // kept, and the height goes back to a full lane.
    const int left = scale.unitsX(x());
    ss1 = board::hourAtX(left);
    ss2 = board::minuteAtX(left);
    carid = lanes().carAt(scale.unitsY(y()));
    resize(scale.x(left + sss) - scale.x(left), scale.laneHeight);
    setTexts();
    emit layoutChanged();
}

QString TMyPanel::shownName() const {
    // With numbers shown, a short name and cid 12 give "name（12）".
    return m_numberShown ? QStringLiteral("%1（%2）").arg(cname1).arg(cid) : cname1;
}

void TMyPanel::setNumberShown(bool shown) {
    if (shown == m_numberShown)
        return;
    m_numberShown = shown;
    setTexts();
}

void TMyPanel::setTexts() {
    // A visit with a result shows its mark after the time (実, 清, 中), in
    // words as well as in the struck-through text of a cancelled one.
    const QString mark = resultMark(visit());
    setCaption(getpm1() + (mark.isEmpty() ? QString() : QStringLiteral(" 【%1】").arg(mark)) +
               kLineBreak + shownName() + kLineBreak + nname1);
    // The tool tip: the time, the customer's number, short and full name
    // (namesakes differ), the short note and the result.
    const QString result = resultSummary(visit());
    // The customer entry is trimmed; an empty result or empty crew reasons add no line.
    setHint(getpm1() + QStringLiteral("～") + getpm2() + kLineBreak +
            customerEntry(cid, cname1, cname2).trimmed() + kLineBreak + setc1 +
            (result.isEmpty() ? QString() : kLineBreak + QStringLiteral("実績：") + result) +
            (m_crewReasons.isEmpty() ? QString() : kLineBreak + m_crewReasons));
}

void TMyPanel::paintEvent(QPaintEvent *) {
    QPainter p(this);
    const QPalette pal = QApplication::palette();
    // Raised one-pixel bevel, then the colour inside it.
    p.fillRect(rect(), pal.color(QPalette::Button));
    qDrawShadePanel(&p, rect(), pal, false, 1);
    // The colour is filled inside the bevel, two pixels in from the left and top and a little less
    // at the bottom.
    p.fillRect(QRect(QPoint(2, 2), QPoint(width() - 2, height() - 3)), m_color);
    // Left and top aligned, lines only at the breaks, cut at the edges.
    const QRect textRect(QPoint(2, 2), QPoint(width() - 3, height() - 3));
    p.setClipRect(textRect);
    p.setPen(pal.color(QPalette::ButtonText));
    QFont face = font();
    face.setStrikeOut(isVisit() && sstate == VisitState::Cancelled);
    p.setFont(face);
    // A visit sharing its lane in a strip shows its lines on one line.
    const QString lineBreak = height() < lanes().scale().laneHeight && isVisit()
                                  ? QStringLiteral(" ")
                                  : QStringLiteral("\n");
    // TextDontClip lets the text run on, but the painter's clip rectangle still cuts it at
    // textRect.
    p.drawText(textRect, Qt::AlignLeft | Qt::AlignTop | Qt::TextDontClip,
               QString(m_caption).replace(kLineBreak, lineBreak));
    if (!m_crewMarks.isEmpty() && isVisit()) {
        QFont small = font();
        // QFont::pixelSize() is -1 for a font sized in points, so the floor gives 9 there; a
        // 13-pixel font gives 10.
        small.setPixelSize(std::max(9, font().pixelSize() - 3));
        const QFontMetrics metrics(small);
        const QRect band(2, height() - 3 - metrics.height(), width() - 4, metrics.height());
        p.setClipping(false);
        // The crew marks band is red with white text when fault is set, and amber with black text
        // otherwise.
        p.fillRect(band, m_crewFault ? QColor(200, 0, 0) : QColor(230, 160, 0));
        p.setPen(m_crewFault ? QColor(Qt::white) : QColor(Qt::black));
        p.setFont(small);
        p.drawText(band.adjusted(2, 0, -2, 0), Qt::AlignLeft | Qt::AlignVCenter,
                   metrics.elidedText(m_crewMarks, Qt::ElideRight, band.width() - 4));
    }
    if (!m_crewLine.isEmpty()) {
        QFont small = font();
        small.setPixelSize(std::max(9, font().pixelSize() - 3));
        p.setFont(small);
        const QFontMetrics metrics(small);
        p.drawText(textRect, Qt::AlignLeft | Qt::AlignBottom,
                   metrics.elidedText(m_crewLine, Qt::ElideRight, textRect.width()));
    }
    if (hasFocus()) {
        // The keyboard's visit: a thick dark frame with a light line inside,
        // seen on the normal colour and on red alike.
        p.setClipping(false);
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(pal.color(QPalette::WindowText), 3));
        p.drawRect(QRectF(rect()).adjusted(1.5, 1.5, -1.5, -1.5));
        p.setPen(QPen(pal.color(QPalette::Base), 1, Qt::DashLine));
        p.drawRect(QRectF(rect()).adjusted(3.5, 3.5, -3.5, -3.5));
    }
}

// Repaints so the focus frame appears; focusOutEvent does the same so it disappears.
void TMyPanel::focusInEvent(QFocusEvent *event) {
    QWidget::focusInEvent(event);
    update();
}

void TMyPanel::focusOutEvent(QFocusEvent *event) {
    QWidget::focusOutEvent(event);
    update();
}

} // namespace kepo
