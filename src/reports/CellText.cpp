#include "CellText.h"

#include "ui/Fonts.h"

#include <QFontMetricsF>
#include <QTextBoundaryFinder>
#include <QTextLayout>

namespace kepo {

namespace {

// Space between a cell's top and bottom border and its text.
constexpr double kGapY = 1.0;
// Half of a frame line (one unit wide, centred on the border): the text
// starts where the line ends.
constexpr double kFrameHalf = 0.5;
// Each try sets the font this much smaller than the one before.
constexpr double kScaleStep = 0.05;
// A line that reaches this little past the cell's foot still counts as inside.
constexpr double kHeightTolerance = 0.5;

// A text laid out at one scale: how many lines fit and whether they hold
// the whole text.
struct Laid {
    int lines = 0;
    double height = 0;
    bool whole = false;
};

Laid layOut(QTextLayout &layout, double width, double height, bool hCenter) {
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    option.setAlignment(hCenter ? Qt::AlignHCenter : Qt::AlignLeft);
    layout.setTextOption(option);
    layout.beginLayout();
    Laid laid;
    int end = 0;
    for (;;) {
        QTextLine line = layout.createLine();
        if (!line.isValid())
            break;
        line.setLineWidth(width);
        line.setPosition(QPointF(0, laid.height));
        if (laid.lines > 0 && laid.height + line.height() > height + kHeightTolerance)
            break;
        laid.height += line.height();
        end = line.textStart() + line.textLength();
        ++laid.lines;
    }
    layout.endLayout();
    laid.whole = end >= layout.text().size();
    return laid;
}

// The text of `rest` up to its first line break, shortened by whole
// characters (never half an emoji or a base without its mark) until it and
// the cut mark fit `width`.
QString cutToFit(const QString &rest, const QFontMetricsF &fm, double width) {
    QString kept = rest.left(rest.indexOf(QChar::LineSeparator));
    QTextBoundaryFinder graphemes(QTextBoundaryFinder::Grapheme, kept);
    graphemes.toEnd();
    while (!kept.isEmpty() && fm.horizontalAdvance(kept + kCutMark) > width) {
        const qsizetype previous = graphemes.toPreviousBoundary();
        kept.truncate(qMax<qsizetype>(0, previous));
    }
    return kept + kCutMark;
}

void collectGlyphs(const QTextLayout &layout, const Laid &laid, double scale, QSizeF cell,
                   bool vCenter, CellTextSetting *out) {
    const double inner = cell.height() - 2 * kGapY;
    double top = kGapY;
    if (vCenter && laid.height * scale < inner)
        top += (inner - laid.height * scale) / 2;
    QStringList lines;
    for (int i = 0; i < laid.lines; ++i) {
        const QTextLine line = layout.lineAt(i);
        lines.append(layout.text().mid(line.textStart(), line.textLength()).trimmed());
        if (line.naturalTextWidth() * scale > cell.width() - 2 * kFrameHalf + 0.01)
            out->overflows = true;
        for (QGlyphRun run : line.glyphRuns()) {
            QList<QPointF> positions = run.positions();
            for (QPointF &p : positions)
                p = QPointF(p.x() * scale + kFrameHalf, p.y() * scale + top);
            run.setPositions(positions);
            if (scale != 1.0) {
                QRawFont font = run.rawFont();
                font.setPixelSize(font.pixelSize() * scale);
                run.setRawFont(font);
            }
            out->glyphs.append(run);
        }
    }
    if (laid.height * scale > inner + kHeightTolerance)
        out->overflows = true;
    out->shown = lines.join(QLatin1Char('\n'));
}

} // namespace

CellTextSetting setCellText(const QString &text, int fontPx, QSizeF cell, bool hCenter,
                            bool vCenter) {
    CellTextSetting setting;
    if (text.isEmpty())
        return setting;
    const QFont font = gothicFont(fontPx);
    QString laidText = text;
    laidText.replace(QLatin1Char('\n'), QChar::LineSeparator);
    const double width = qMax(0.0, cell.width() - 2 * kFrameHalf);
    const double height = qMax(0.0, cell.height() - 2 * kGapY);
    for (int step = 0;; ++step) {
        double scale = 1.0 - step * kScaleStep;
        const bool smallest = scale <= kSmallestFontScale + 1e-9;
        if (smallest)
            scale = kSmallestFontScale;
        QTextLayout layout(laidText, font);
        const Laid laid = layOut(layout, width / scale, height / scale, hCenter);
        if (laid.whole) {
            setting.scale = scale;
            collectGlyphs(layout, laid, scale, cell, vCenter, &setting);
            return setting;
        }
        if (!smallest)
            continue;
        // Even the smallest size cannot hold it: keep the lines that fit and
        // end the last one with the cut mark.
        const QTextLine last = layout.lineAt(laid.lines - 1);
        const QString cut =
            laidText.left(last.textStart()) +
            cutToFit(laidText.mid(last.textStart()), QFontMetricsF(font), width / scale);
        QTextLayout cutLayout(cut, font);
        Laid cutLaid = layOut(cutLayout, width / scale, height / scale, hCenter);
        setting.scale = scale;
        setting.cut = true;
        collectGlyphs(cutLayout, cutLaid, scale, cell, vCenter, &setting);
        return setting;
    }
}

const CellTextSetting &CellTextCache::setting(const QString &text, int fontPx, QSizeF cell,
                                              bool hCenter, bool vCenter) {
    const Key key{text,    fontPx, qRound64(cell.width() * 100), qRound64(cell.height() * 100),
                  hCenter, vCenter};
    auto it = m_settings.constFind(key);
    if (it == m_settings.constEnd())
        it = m_settings.insert(key, setCellText(text, fontPx, cell, hCenter, vCenter));
    return *it;
}

} // namespace kepo
