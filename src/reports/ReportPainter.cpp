/*
 * Paints page tables onto any painter, and drives whole documents onto paged devices. paintPage
 * draws every cell frame first, as merged lines, then each item by its kind. paintDocument walks a
 * page range, starting a new device page between pages, and scales the painter from 96 units per
 * inch to the device resolution. One CellTextCache is shared over the whole run. writePdf and
 * printDocument set up the A4 layout, begin the painter and turn failures into messages for the
 * user.
 */
#include "ReportPainter.h"

#include "CellText.h"

#include <QFileInfo>
#include <QImageReader>
#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>

#include <algorithm>

namespace kepo {

namespace {

void drawText(QPainter &p, const ReportItem &item, CellTextCache &cells) {
    if (item.text.isEmpty())
        return;
    // The shaped glyphs come from the cache, keyed on text, font size, box size and alignment.
    // Clipping, with its save and restore, is paid only by cells whose text overflows the box.
    const CellTextSetting &set =
        cells.setting(item.text, item.fontPx, item.rect.size(), item.hCenter, item.vCenter);
    if (set.overflows) {
        p.save();
        p.setClipRect(item.rect, Qt::IntersectClip);
    }
    for (const QGlyphRun &run : set.glyphs)
        p.drawGlyphRun(item.rect.topLeft(), run);
    if (set.overflows)
        p.restore();
}

void drawPicture(QPainter &p, const ReportItem &item) {
    // Read only now, so a long run of chart pages holds one picture at a time.
    QImageReader reader(item.text);
    // The size is read before the image is decoded, so a missing or unreadable file returns here
    // without loading anything.
    const QSize size = reader.size();
    if (!size.isValid())
        return; // a missing picture leaves its box empty
    // The picture keeps its proportions and is anchored at the box's top-left, not centred: an
    // 800×600 image in a 400×400 box is drawn 400×300 at the top.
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
        // Each framed rectangle adds its four borders as segments, keyed on the fixed coordinate
        // ("at") and spanning from..to.
        horizontal.append({r.top(), r.left(), r.right()});
        horizontal.append({r.bottom(), r.left(), r.right()});
        vertical.append({r.left(), r.top(), r.bottom()});
        vertical.append({r.right(), r.top(), r.bottom()});
    }
    constexpr double eps = 0.01;
    // Segments are sorted by coordinate, then by start, with equality within 0.01. A segment that
    // starts within eps of the previous one's end extends it. At y = 20, cells spanning 0–100 and
    // 100–250 give one line from 0 to 250.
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
    // At the 600 dpi of a PDF the scale is 6.25, so a one-unit frame is 6.25 device pixels.
    const double scale = resolution / 96.0;
    CellTextCache cells;
    for (int i = fromPage; i <= toPage; ++i) {
        // The painter's begin already opened the first page; only later pages need newPage, and a
        // failure there ends the run with false.
        if (i > fromPage && !device.newPage())
            return false;
        painter.save();
        painter.scale(scale, scale);
        paintPage(painter, doc.pages[i], cells);
        painter.restore();
    }
    return true;
}

} // namespace

void paintPage(QPainter &painter, const ReportPage &page) {
    CellTextCache cells;
    paintPage(painter, page, cells);
}

void paintPage(QPainter &painter, const ReportPage &page, CellTextCache &cells) {
    painter.save();
    // A pen equal to the painter's current one is never passed on to the
    // paint engine, and the PDF engine starts a job with a hairline of its
    // own: clearing the pen first makes every page, the first of a job too,
    // draw its frames one unit wide.
    painter.setPen(Qt::NoPen);
    painter.setPen(QPen(Qt::black, 1.0));
    painter.setBrush(Qt::NoBrush);
    const QList<QLineF> frames = frameLines(page);
    painter.drawLines(frames.constData(), int(frames.size()));
    for (const ReportItem &item : page.items) {
        switch (item.kind) {
        case ReportItem::Text:
            drawText(painter, item, cells);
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
    // The resolution sets the PDF's device units; the painter scale in paintDocument follows it,
    // so the layout keeps its size.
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
    // A document without pages prints nothing and counts as success.
    if (doc.pages.isEmpty())
        return true;
    applyPageLayout(printer, doc.orientation);
    int from = 0;
    int to = int(doc.pages.size()) - 1;
    // The printer's pages count from 1 and the document's from 0, and both ends are clamped to the
    // document. On a 5-page document, a choice of 2–99 prints indices 1 to 4; a toPage of 0 runs
    // to the last page.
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
