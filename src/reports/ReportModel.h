#pragma once

#include <QList>
#include <QRectF>
#include <QSizeF>
#include <QString>

#include <functional>

class QPainter;

// The page table of a printed report: every page as a list of framed text
// cells, lines and pictures at fixed positions. Layout produces it without
// any window or printer; painting (screen, printer, PDF) only reads it.
//
// Units are screen pixels at 96 dpi, measured from the top-left corner of
// the printable area (A4 inside 10 mm margins).
namespace kepo {

inline constexpr double kUnitsPerMm = 96.0 / 25.4;
inline constexpr double kPageMarginMm = 10.0;

enum class PageOrientation { Portrait, Landscape };

// The printable area of an A4 page in layout units.
QSizeF printableSize(PageOrientation orientation);

struct ReportItem {
    enum Kind {
        Text,    // a text cell, optionally framed
        Line,    // from rect.topLeft() to rect.bottomRight()
        Picture, // an image file scaled into rect with its proportions kept
        Drawing, // painted by `draw` into rect (lines and text, not a picture)
    };
    Kind kind = Text;
    QRectF rect;
    QString text; // Text: the text ("\n" breaks a line); Picture: the file
    int fontPx = 13;
    bool framed = false;
    bool hCenter = false; // otherwise left-aligned
    bool vCenter = false; // otherwise top-aligned
    // Drawing: paints into the box given in layout units; the painter's
    // state is restored afterwards.
    std::function<void(QPainter &painter, const QRectF &box)> draw;
};

// Field markers resolved once the page count is known.
inline const QString kPageField = QStringLiteral("[Page#]");
inline const QString kTotalPagesField = QStringLiteral("[TotalPages#]");

struct ReportPage {
    QList<ReportItem> items;
};

struct ReportDocument {
    QString name;  // the layout's name, such as frxr_cust
    QString title; // what the preview shows in its title bar
    PageOrientation orientation = PageOrientation::Portrait;
    QList<ReportPage> pages;

    QSizeF pageSize() const { return printableSize(orientation); }
    // Every text of a page in drawing order (tests, search).
    QStringList texts(int page) const;
};

// A horizontal strip of a report: page header, one data row, a master
// block, a page footer. Item positions are relative to the band's top.
struct Band {
    double height = 0;
    QList<ReportItem> items;
    // A master block is not left alone at the foot of a page: it moves to
    // the next page unless the band after it fits below it.
    bool keepWithNext = false;
    // The heading of a block (a customer and its rows): the `blockBands`
    // bands from this one on stay on one page when they fit on one. A longer
    // block continues on the next page under `continuation`, the heading
    // drawn again (at this band's height) with a mark that it is continued.
    int blockBands = 0;
    QList<ReportItem> continuation;
};

struct BandReport {
    QString name;
    QString title;
    PageOrientation orientation = PageOrientation::Portrait;
    Band pageHeader;  // at the top of every page
    Band pageFooter;  // at the bottom of every page
    QList<Band> body; // data, master and detail rows in print order
};

// Pages the body bands between header and footer. The first pass decides
// where each page breaks; the second builds the pages with "[Page#]" and
// "[TotalPages#]" filled in. A report without rows has one page.
ReportDocument paginate(const BandReport &report);

// A text cell as the list layouts use them.
ReportItem textCell(double x, double y, double w, double h, const QString &text, int fontPx,
                    bool framed);

} // namespace kepo
