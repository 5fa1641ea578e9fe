#pragma once

#include "ReportModel.h"

#include <QString>

class QPainter;
class QPrinter;
class QPagedPaintDevice;

// Draws the page table on any paint device: the preview widget, a printer
// or a PDF file. The painter is expected in layout units (96 per inch) with
// its origin at the top-left corner of the printable area.
namespace kepo {

class CellTextCache;

void paintPage(QPainter &painter, const ReportPage &page);
// The same, shaping each distinct cell text once over all the pages that
// share `cells`.
void paintPage(QPainter &painter, const ReportPage &page, CellTextCache &cells);

// The page set-up of a document: A4, its orientation, 10 mm margins.
void applyPageLayout(QPagedPaintDevice &device, PageOrientation orientation);

// Writes every page into a PDF file. On failure returns false with a
// message for the user in `error`.
bool writePdf(const ReportDocument &doc, const QString &fileName, QString *error);

// Prints every page (or the printer's chosen range) on a set-up printer.
bool printDocument(const ReportDocument &doc, QPrinter &printer, QString *error);

} // namespace kepo
