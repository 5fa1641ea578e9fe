#include "ReportPainter.h"

#include "ui/Fonts.h"

#include <QFileInfo>
#include <QFontMetricsF>
#include <QHash>
#include <QImageReader>
#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <QTextLayout>

#include <algorithm>

namespace kepo {

namespace {

// Space between a cell's border and its text.
constexpr double kGapX = 2.0;
constexpr double kGapY = 1.0;

// Fonts and their metrics by pixel size, built once per painting run.
class FontCache {
public:
    const QFont &font(int px) {
        auto it = m_fonts.find(px);
        if (it == m_fonts.end())
            it = m_fonts.insert(px, Entry{gothicFont(px), QFontMetricsF(gothicFont(px))});
        return it->font;
    }
    const QFontMetricsF &metrics(int px) {
        font(px);
        return m_fonts.find(px)->metrics;
    }

private:
    struct Entry {
        QFont font;
        QFontMetricsF metrics;
    };
    QHash<int, Entry> m_fonts;
};

void drawText(QPainter &p, const ReportItem &item, FontCache &fonts) {
    if (item.text.isEmpty())
        return;
    const QFont &font = fonts.font(item.fontPx);
    const QFontMetricsF &fm = fonts.metrics(item.fontPx);
    const QRectF inner = item.rect.adjusted(kGapX, kGapY, -kGapX, -kGapY);
    if (p.font() != font)
        p.setFont(font);

    // Most cells hold one short line: draw it straight, no layout, no clip.
    const bool oneLine = !item.text.contains(QLatin1Char('\n'));
    const double advance = oneLine ? fm.horizontalAdvance(item.text) : 0;
    if (oneLine && advance <= inner.width() && fm.height() <= inner.height()) {
        double x = inner.left();
        if (item.hCenter)
            x += (inner.width() - advance) / 2;
        double y = inner.top();
        if (item.vCenter)
            y += (inner.height() - fm.height()) / 2;
        p.drawText(QPointF(x, y + fm.ascent()), item.text);
        return;
    }

    // Otherwise wrap inside the cell (at word boundaries, or anywhere in a
    // word too long for the cell). The cell never grows: lines that do not
    // fit whole are left out, and the rest is clipped at the border.
    QString text = item.text;
    text.replace(QLatin1Char('\n'), QChar::LineSeparator);
    QTextLayout layout(text, font);
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    option.setAlignment(item.hCenter ? Qt::AlignHCenter : Qt::AlignLeft);
    layout.setTextOption(option);
    layout.beginLayout();
    double height = 0;
    int shown = 0;
    for (;;) {
        QTextLine line = layout.createLine();
        if (!line.isValid())
            break;
        line.setLineWidth(inner.width());
        line.setPosition(QPointF(0, height));
        if (shown > 0 && height + line.height() > inner.height() + 0.5)
            break;
        height += line.height();
        ++shown;
    }
    layout.endLayout();
    double y = inner.top();
    if (item.vCenter && height < inner.height())
        y += (inner.height() - height) / 2;
    p.save();
    p.setClipRect(item.rect, Qt::IntersectClip);
    for (int i = 0; i < shown; ++i)
        layout.lineAt(i).draw(&p, QPointF(inner.left(), y));
    p.restore();
}

void drawPicture(QPainter &p, const ReportItem &item) {
    // Read only now, so a long run of chart pages holds one picture at a time.
    QImageReader reader(item.text);
    const QSize size = reader.size();
    if (!size.isValid())
        return; // a missing picture leaves its box empty
    const QSizeF fitted = QSizeF(size).scaled(item.rect.size(), Qt::KeepAspectRatio);
    const QImage image = reader.read();
    if (image.isNull())
        return;
    p.drawImage(QRectF(item.rect.topLeft(), fitted), image);
}

// The frames of a page as lines: cells of a table share their borders, so
// each border is drawn once, and collinear borders that meet are joined
// (a column's left border runs down the whole table as one line).
QList<QLineF> frameLines(const ReportPage &page) {
    struct Segment {
        double at, from, to;
    };
    QList<Segment> horizontal, vertical;
    for (const ReportItem &item : page.items) {
        if (!item.framed)
            continue;
        const QRectF &r = item.rect;
        horizontal.append({r.top(), r.left(), r.right()});
        horizontal.append({r.bottom(), r.left(), r.right()});
        vertical.append({r.left(), r.top(), r.bottom()});
        vertical.append({r.right(), r.top(), r.bottom()});
    }
    constexpr double eps = 0.01;
    auto merge = [](QList<Segment> &segments) {
        std::sort(segments.begin(), segments.end(), [](const Segment &a, const Segment &b) {
            if (qAbs(a.at - b.at) > eps)
                return a.at < b.at;
            return a.from < b.from;
        });
        QList<Segment> merged;
        for (const Segment &s : segments) {
            if (!merged.isEmpty() && qAbs(merged.last().at - s.at) <= eps &&
                s.from <= merged.last().to + eps)
                merged.last().to = qMax(merged.last().to, s.to);
            else
                merged.append(s);
        }
        return merged;
    };
    QList<QLineF> lines;
    for (const Segment &s : merge(horizontal))
        lines.append(QLineF(s.from, s.at, s.to, s.at));
    for (const Segment &s : merge(vertical))
        lines.append(QLineF(s.at, s.from, s.at, s.to));
    return lines;
}

bool paintDocument(const ReportDocument &doc, QPagedPaintDevice &device, QPainter &painter,
                   double resolution, int fromPage, int toPage) {
    const double scale = resolution / 96.0;
    for (int i = fromPage; i <= toPage; ++i) {
        if (i > fromPage && !device.newPage())
            return false;
        painter.save();
        painter.scale(scale, scale);
        paintPage(painter, doc.pages[i]);
        painter.restore();
    }
    return true;
}

} // namespace

void paintPage(QPainter &painter, const ReportPage &page) {
    FontCache fonts;
    painter.save();
    painter.setPen(QPen(Qt::black, 1.0));
    painter.setBrush(Qt::NoBrush);
    const QList<QLineF> frames = frameLines(page);
    painter.drawLines(frames.constData(), int(frames.size()));
    for (const ReportItem &item : page.items) {
        switch (item.kind) {
        case ReportItem::Text:
            drawText(painter, item, fonts);
            break;
        case ReportItem::Line:
            painter.drawLine(item.rect.topLeft(), item.rect.bottomRight());
            break;
        case ReportItem::Picture:
            drawPicture(painter, item);
            break;
        case ReportItem::Drawing:
            if (item.draw) {
                painter.save();
                item.draw(painter, item.rect);
                painter.restore();
            }
            break;
        }
    }
    painter.restore();
}

void applyPageLayout(QPagedPaintDevice &device, PageOrientation orientation) {
    device.setPageLayout(QPageLayout(
        QPageSize(QPageSize::A4),
        orientation == PageOrientation::Landscape ? QPageLayout::Landscape : QPageLayout::Portrait,
        QMarginsF(kPageMarginMm, kPageMarginMm, kPageMarginMm, kPageMarginMm),
        QPageLayout::Millimeter));
}

bool writePdf(const ReportDocument &doc, const QString &fileName, QString *error) {
    QPdfWriter writer(fileName);
    writer.setResolution(600);
    writer.setTitle(doc.title);
    writer.setCreator(QStringLiteral("kepo"));
    applyPageLayout(writer, doc.orientation);
    QPainter painter;
    if (!painter.begin(&writer)) {
        if (error)
            *error = QStringLiteral("PDFファイルに書き込めません。\r\n%1")
                         .arg(QFileInfo(fileName).absoluteFilePath());
        return false;
    }
    const bool ok =
        paintDocument(doc, writer, painter, writer.resolution(), 0, int(doc.pages.size()) - 1);
    painter.end();
    if (!ok && error)
        *error = QStringLiteral("PDFファイルの書き込みに失敗しました。\r\n%1").arg(fileName);
    return ok;
}

bool printDocument(const ReportDocument &doc, QPrinter &printer, QString *error) {
    if (doc.pages.isEmpty())
        return true;
    applyPageLayout(printer, doc.orientation);
    int from = 0;
    int to = int(doc.pages.size()) - 1;
    if (printer.printRange() == QPrinter::PageRange && printer.fromPage() > 0) {
        from = qBound(0, printer.fromPage() - 1, to);
        to = qBound(from, printer.toPage() > 0 ? printer.toPage() - 1 : to, to);
    }
    printer.setDocName(doc.title);
    QPainter painter;
    if (!painter.begin(&printer)) {
        if (error)
            *error = QStringLiteral("印刷を開始できません。プリンタの設定を確認してください。");
        return false;
    }
    const bool ok = paintDocument(doc, printer, painter, printer.resolution(), from, to);
    painter.end();
    if (!ok && error)
        *error = QStringLiteral("印刷に失敗しました。");
    return ok;
}

} // namespace kepo
