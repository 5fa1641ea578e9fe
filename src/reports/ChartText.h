#pragma once

#include <QFont>
#include <QFontMetricsF>
#include <QHash>
#include <QImage>

class QPainter;

namespace kepo {

// Black text on the chart's RGB888 picture, stamped from a cache of each
// character's rendered shape. A day's chart writes some 250 short texts;
// the painter's general text path on a 24-bit picture costs more than the
// picture's JPEG encoding, while stamping cached shapes costs a fraction.
// Each shape is rendered once by QPainter in the same font, so the text
// looks the same as drawn directly. Texts that need shaping (surrogate
// pairs, combining marks) are drawn by the painter.
class ChartText {
public:
    explicit ChartText(const QFont &font);

    int ascent() const { return m_ascent; }
    const QFont &font() const { return m_font; }

    // Draws `text` with its baseline at `baseline`, starting at `x`; what
    // falls outside the picture is lost. `painter` is active on `picture`.
    void draw(QImage &picture, QPainter &painter, int x, int baseline, const QString &text);

private:
    struct Glyph {
        QImage keep;   // per pixel, how much of the picture stays: 255 = no ink
        QPoint offset; // of keep's top-left from the pen position on the baseline
        qreal advance = 0;
    };
    const Glyph &glyph(QChar c);
    static bool needsShaping(const QString &text);

    QFont m_font;
    QFontMetricsF m_metrics;
    int m_ascent;
    QHash<char16_t, Glyph> m_glyphs;
};

} // namespace kepo
