/*
 * Draws chart text into the RGB picture by stamping per-character glyph images, each rendered once
 * and cached. Text whose look depends on neighbouring characters goes to the painter instead.
 * glyph renders one character in grayscale, cuts the image to its ink and stores the ink's offset
 * from the pen point on the baseline. draw moves a fractional pen by each advance and darkens the
 * picture's pixels by each glyph's coverage.
 */
#include "ChartText.h"

#include <QPainter>

namespace kepo {

ChartText::ChartText(const QFont &font)
    : m_font(font), m_metrics(font), m_ascent(qRound(m_metrics.ascent())) {}

bool ChartText::needsShaping(const QString &text) {
    for (QChar c : text) {
        // These characters cannot be drawn one QChar at a time: a surrogate is half a pair, marks
        // combine with their base, and right-to-left text reorders.
        if (c.isSurrogate() || c.isMark() || c.category() == QChar::Other_Control ||
            c.category() == QChar::Other_Format || c.direction() == QChar::DirR ||
            c.direction() == QChar::DirAL)
            return true;
    }
    return false;
}

const ChartText::Glyph &ChartText::glyph(QChar c) {
    auto it = m_glyphs.constFind(c.unicode());
    if (it != m_glyphs.constEnd())
        return *it;
    Glyph g;
    // The advance stays fractional and is summed in draw, so the spacing does not drift.
    g.advance = m_metrics.horizontalAdvance(c);
    // Rendered black on white with room around it, then cut to its ink.
    const int pad = m_font.pixelSize();
    // A margin of one pad on each side of the character, with the baseline placed at pad + ascent.
    QImage canvas(int(g.advance) + 3 * pad, 3 * pad, QImage::Format_Grayscale8);
    canvas.fill(255);
    {
        QPainter p(&canvas);
        p.setFont(m_font);
        p.setPen(Qt::black);
        p.drawText(QPoint(pad, pad + m_ascent), QString(c));
    }
    QRect ink;
    // Grows a bounding rectangle over every pixel that is not white.
    for (int y = 0; y < canvas.height(); ++y) {
        const uchar *line = canvas.constScanLine(y);
        for (int x = 0; x < canvas.width(); ++x)
            if (line[x] != 255)
                ink |= QRect(x, y, 1, 1);
    }
    // A character without ink, such as a space, keeps a null image and contributes only its
    // advance.
    if (!ink.isEmpty()) {
        g.keep = canvas.copy(ink);
        // Ink starting at (pad + 1, pad + ascent - 10) gives the offset (1, -10) from the pen on
        // the baseline.
        g.offset = ink.topLeft() - QPoint(pad, pad + m_ascent);
    }
    return *m_glyphs.insert(c.unicode(), g);
}

void ChartText::draw(QImage &picture, QPainter &painter, int x, int baseline, const QString &text) {
    if (needsShaping(text)) {
        painter.save();
        painter.setFont(m_font);
        painter.setPen(Qt::black);
        painter.drawText(QPoint(x, baseline), text);
        painter.restore();
        return;
    }
    const int width = picture.width();
    const int height = picture.height();
    uchar *bits = picture.bits();
    const qsizetype stride = picture.bytesPerLine();
    // The pen position is rounded per glyph only, so the summed advances stay exact.
    qreal pen = x;
    for (QChar c : text) {
        const Glyph &g = glyph(c);
        const QPoint at = QPoint(qRound(pen), baseline) + g.offset;
        pen += g.advance;
        // Text here runs left to right, so once a glyph starts past the right edge, every later
        // one does too.
        if (at.x() >= width)
            break;
        for (int gy = 0; gy < g.keep.height(); ++gy) {
            const int y = at.y() + gy;
            if (y < 0 || y >= height)
                continue;
            const uchar *keep = g.keep.constScanLine(gy);
            uchar *line = bits + y * stride;
            // Limits the glyph's columns to those that fall inside the picture on both sides.
            const int from = qMax(0, -at.x());
            const int to = qMin(g.keep.width(), width - at.x());
            for (int gx = from; gx < to; ++gx) {
                const uint k = keep[gx];
                if (k == 255)
                    continue;
                // Black ink over whatever lies there: each channel scaled by
                // the part of the pixel the ink leaves uncovered.
                uchar *px = line + (at.x() + gx) * 3;
                for (int ch = 0; ch < 3; ++ch) {
                    // k / 255 is the part of the pixel the ink leaves uncovered; (t + (t >> 8)) >>
                    // 8 divides by 255 with rounding. For px = 255 and k = 128, t = 32768, which
                    // gives 128.
                    const uint t = px[ch] * k + 128;
                    px[ch] = uchar((t + (t >> 8)) >> 8);
                }
            }
        }
    }
}

} // namespace kepo
