/*
 * Implements the chart canvas twice. PictureCanvas writes three-byte pixels straight into the
 * image for dotted lines and white boxes. It keeps a painter on the same image for frames, clipped
 * text and shaped text. PainterCanvas turns the same calls into painter lines, fills and text,
 * with pens set so that its output covers the pixels the picture would. The helpers for title
 * boxes, labels and the small face are shared, so both canvases draw those identically.
 */
#include "ChartCanvas.h"

#include "ChartText.h"
#include "ui/Fonts.h"

#include <QFontMetricsF>

#include <cstring>

namespace kepo {

namespace {

// The frames' solid pen and the grid's dotted one, in picture pixels.
constexpr int kThickPen = 4;
// The painter's dotted pen uses this width; the picture draws the same width as two adjacent rows
// or columns.
constexpr int kDottedPen = 2;
// A dotted 2-pixel pen: dots of 2 pixels every 6.
constexpr int kDotOn = 2;
// With kDotOn, each period of 6 pixels has its first 2 black and the other 4 left untouched.
constexpr int kDotPeriod = 6;

// The square cap and miter join close the frame's corners, with no notch where two sides meet.
QPen thickPen() {
    return QPen(Qt::black, kThickPen, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin);
}

constexpr int kTextFlags = Qt::AlignLeft | Qt::AlignTop;

void drawTitleBox(QPainter &p, const QRect &r) {
    p.save();
    p.setPen(thickPen());
    p.setBrush(Qt::white);
    p.drawRect(r);
    p.restore();
}

void drawLabel(QPainter &p, QPoint topLeft, const QString &text) {
    // A 1x1 rectangle with TextDontClip anchors the text's top-left corner at topLeft and lets it
    // run past the rectangle.
    p.drawText(QRect(topLeft, QSize(1, 1)), kTextFlags | Qt::TextDontClip, text);
}

// The small face: 16 pixels, two lines in the 32 left under a lane's note.
constexpr int kSmallFontPx = 16;

void drawSmallText(QPainter &p, const QRect &r, const QString &text) {
    p.save();
    // IntersectClip keeps any clip that is already set, and restore drops this one again.
    p.setClipRect(r, Qt::IntersectClip);
    p.setFont(gothicFont(kSmallFontPx));
    p.drawText(r, kTextFlags | Qt::TextWrapAnywhere, text);
    p.restore();
}

} // namespace

PictureCanvas::PictureCanvas(QImage &picture, ChartText &text)
    : m_picture(picture), m_text(text), m_painter(&picture) {
    m_painter.setFont(text.font());
    m_painter.setPen(Qt::black);
}

int PictureCanvas::ascent() const {
    return m_text.ascent();
}

void PictureCanvas::titleBox(const QRect &r) {
    drawTitleBox(m_painter, r);
}

void PictureCanvas::clippedText(const QRect &r, const QString &text) {
    m_painter.drawText(r, kTextFlags, text);
}

void PictureCanvas::label(QPoint topLeft, const QString &text) {
    drawLabel(m_painter, topLeft, text);
}

void PictureCanvas::smallText(const QRect &r, const QString &text) {
    drawSmallText(m_painter, r, text);
}

void PictureCanvas::setBlack(int x, int y) {
    // Pixels outside the picture are silently skipped; x * 3 addresses one RGB888 pixel.
    if (x >= 0 && y >= 0 && x < m_picture.width() && y < m_picture.height())
        std::memset(m_picture.scanLine(y) + x * 3, 0, 3);
}

// Rows y - 1 and y.
void PictureCanvas::dottedHLine(int x0, int x1, int y) {
    for (int x = x0; x <= x1; ++x) {
        // For x0 = 10, pixels 10, 11, 16, 17 and so on are set, so each dot starts at the line's
        // first pixel.
        if ((x - x0) % kDotPeriod < kDotOn) {
            setBlack(x, y - 1);
            setBlack(x, y);
        }
    }
}

// Columns x - 1 and x.
void PictureCanvas::dottedVLine(int x, int y0, int y1) {
    for (int y = y0; y <= y1; ++y) {
        if ((y - y0) % kDotPeriod < kDotOn) {
            setBlack(x - 1, y);
            setBlack(x, y);
        }
    }
}

void PictureCanvas::whiteBox(const QRect &box) {
    // Clipping to the picture first keeps memset inside the image; an empty intersection runs no
    // rows.
    const QRect r = box & m_picture.rect();
    for (int y = r.top(); y <= r.bottom(); ++y)
        std::memset(m_picture.scanLine(y) + r.left() * 3, 0xFF, size_t(r.width()) * 3);
}

void PictureCanvas::text(int x, int baseline, const QString &text) {
    // ChartText chooses between stamping cached glyphs and drawing through m_painter.
    m_text.draw(m_picture, m_painter, x, baseline, text);
}

PainterCanvas::PainterCanvas(QPainter &painter)
    : m_painter(painter), m_ascent(qRound(QFontMetricsF(painter.font()).ascent())) {
    m_dotted = QPen(Qt::black, kDottedPen, Qt::CustomDashLine, Qt::FlatCap);
    // Dash lengths are in pen widths: 2 / 2 = 1 on and 4 / 2 = 2 off, which is 2 pixels on and 4
    // off, like the picture's dots.
    m_dotted.setDashPattern({qreal(kDotOn) / kDottedPen, qreal(kDotPeriod - kDotOn) / kDottedPen});
    m_painter.setPen(Qt::black);
    m_painter.setBrush(Qt::NoBrush);
}

int PainterCanvas::ascent() const {
    return m_ascent;
}

void PainterCanvas::titleBox(const QRect &r) {
    drawTitleBox(m_painter, r);
}

void PainterCanvas::clippedText(const QRect &r, const QString &text) {
    m_painter.save();
    m_painter.setClipRect(r, Qt::IntersectClip);
    m_painter.drawText(r, kTextFlags, text);
    m_painter.restore();
}

void PainterCanvas::smallText(const QRect &r, const QString &text) {
    drawSmallText(m_painter, r, text);
}

void PainterCanvas::label(QPoint topLeft, const QString &text) {
    drawLabel(m_painter, topLeft, text);
}

// The line covers the same pixels as the picture's: centred on y, from the
// first pixel's left edge to the last one's right edge.
void PainterCanvas::dottedHLine(int x0, int x1, int y) {
    m_painter.save();
    m_painter.setPen(m_dotted);
    // A flat-capped 2-wide line centred on y covers rows y - 1 and y, and ending at x1 + 1
    // includes pixel x1.
    m_painter.drawLine(QLineF(x0, y, x1 + 1, y));
    m_painter.restore();
}

void PainterCanvas::dottedVLine(int x, int y0, int y1) {
    m_painter.save();
    m_painter.setPen(m_dotted);
    m_painter.drawLine(QLineF(x, y0, x, y1 + 1));
    m_painter.restore();
}

void PainterCanvas::whiteBox(const QRect &r) {
    // fillRect with a QRect fills width times height pixels, so both corners are covered.
    m_painter.fillRect(r, Qt::white);
}

void PainterCanvas::text(int x, int baseline, const QString &text) {
    // A point passed to drawText gives the baseline's start, which matches the picture's text.
    m_painter.drawText(QPointF(x, baseline), text);
}

} // namespace kepo
