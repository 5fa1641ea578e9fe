/*
 * Turns a band report into a page table of positioned items, and gives the printable A4 area in
 * layout units. paginate walks the body bands twice. The first pass measures heights against the
 * space between page header and footer to choose page breaks, keeping blocks and keep-with-next
 * bands together. The second pass places header, body and footer bands on each page through
 * placeBand. placeBand shifts items to their band's top and fills the page-number markers, which
 * are only known once the first pass has counted the pages.
 */
#include "ReportModel.h"

#include <QStringList>

namespace kepo {

namespace {

// Designed heights add up to the page exactly (33 rows of 5 mm); rounding
// in the unit conversion must not push the last row onto the next page.
constexpr double kFitTolerance = 0.001;

// Each item is copied, so one band can be placed on many pages unchanged. The '[' check skips both
// replacements for texts that hold no marker.
void placeBand(ReportPage &page, const Band &band, double top, int pageNo, int totalPages) {
    const QString pageText = QString::number(pageNo);
    const QString totalText = QString::number(totalPages);
    for (ReportItem item : band.items) {
        item.rect.translate(0, top);
        if (item.kind == ReportItem::Text && item.text.contains(QLatin1Char('['))) {
            item.text.replace(kPageField, pageText);
            item.text.replace(kTotalPagesField, totalText);
        }
        page.items.append(std::move(item));
    }
}

} // namespace

// Portrait gives (210 − 20) × 96 / 25.4 ≈ 718.1 by (297 − 20) × 96 / 25.4 ≈ 1046.9 units;
// landscape swaps them.
QSizeF printableSize(PageOrientation orientation) {
    const double shortSide = (210.0 - 2 * kPageMarginMm) * kUnitsPerMm;
    const double longSide = (297.0 - 2 * kPageMarginMm) * kUnitsPerMm;
    return orientation == PageOrientation::Portrait ? QSizeF(shortSide, longSide)
                                                    : QSizeF(longSide, shortSide);
}

QStringList ReportDocument::texts(int page) const {
    QStringList out;
    // An out-of-range page index yields an empty page, so the result is an empty list.
    for (const ReportItem &item : pages.value(page).items) {
        if (item.kind == ReportItem::Text)
            out.append(item.text);
    }
    return out;
}

ReportDocument paginate(const BandReport &report) {
    const double pageHeight = printableSize(report.orientation).height();
    const double bodyTop = report.pageHeader.height;
    const double bodyBottom = pageHeight - report.pageFooter.height + kFitTolerance;

    // Pass 1: the first body band of every page, and the block whose
    // heading is repeated at its top when a block runs on from the page before.
    struct PageStart {
        int first = 0;
        int continuedBlock = -1; // index of the block's heading band
    };
    // The first page always starts at band 0, so a report without bands still has one page.
    QList<PageStart> starts{PageStart{}};
    double y = bodyTop;
    const int count = int(report.body.size());
    int blockHead = -1;
    int blockEnd = -1;
    for (int i = 0; i < count; ++i) {
        const Band &band = report.body[i];
        // Once past the last band of a block, no block is open, so a break here repeats no
        // heading.
        if (i >= blockEnd)
            blockHead = -1;
        double needed = band.height;
        // A block that fits on an empty body moves whole. A longer one needs only its heading plus
        // its first row. With a body of 1000, a 30-unit heading and 40 rows of 30 total 1230, so
        // `needed` is 60.
        if (band.blockBands > 0) {
            blockHead = i;
            blockEnd = qMin(count, i + band.blockBands);
            double blockHeight = 0;
            for (int k = i; k < blockEnd; ++k)
                blockHeight += report.body[k].height;
            if (blockHeight <= bodyBottom - bodyTop)
                needed = blockHeight; // moves whole
            else if (i + 1 < blockEnd)
                needed += report.body[i + 1].height; // at least its first row
        } else if (band.keepWithNext && i + 1 < count) {
            needed += report.body[i + 1].height;
        }
        // A band never breaks before the first band of its page, so a band taller than the body is
        // placed anyway instead of opening endless empty pages.
        const bool pageHasRows = starts.last().first < i;
        if (pageHasRows && y + needed > bodyBottom) {
            PageStart start{i, -1};
            y = bodyTop;
            // A break inside a block, past its heading, marks the block as continued and reserves
            // the repeated heading's height at the new page's top.
            if (blockHead >= 0 && i > blockHead) {
                start.continuedBlock = blockHead;
                y += report.body[blockHead].height;
            }
            starts.append(start);
        }
        y += band.height;
    }

    // Pass 2: the pages themselves, now that the total is known.
    ReportDocument doc;
    doc.name = report.name;
    doc.title = report.title;
    doc.orientation = report.orientation;
    const int total = int(starts.size());
    doc.pages.resize(total);
    for (int p = 0; p < total; ++p) {
        ReportPage &page = doc.pages[p];
        placeBand(page, report.pageHeader, 0, p + 1, total);
        const int end = p + 1 < total ? starts[p + 1].first : count;
        double top = bodyTop;
        if (starts[p].continuedBlock >= 0) {
            const Band &head = report.body[starts[p].continuedBlock];
            Band again;
            again.height = head.height;
            // A heading without its own continuation items is repeated as it is.
            again.items = head.continuation.isEmpty() ? head.items : head.continuation;
            placeBand(page, again, top, p + 1, total);
            top += again.height;
        }
        for (int i = starts[p].first; i < end; ++i) {
            placeBand(page, report.body[i], top, p + 1, total);
            top += report.body[i].height;
        }
        // The footer sits at the true page bottom; the fit tolerance only loosens the break test.
        placeBand(page, report.pageFooter, pageHeight - report.pageFooter.height, p + 1, total);
    }
    return doc;
}

ReportItem textCell(double x, double y, double w, double h, const QString &text, int fontPx,
                    bool framed) {
    ReportItem item;
    item.kind = ReportItem::Text;
    item.rect = QRectF(x, y, w, h);
    item.text = text;
    item.fontPx = fontPx;
    item.framed = framed;
    return item;
}

} // namespace kepo
