/*
 * Measures each label and value by trying taller cells with setCellText until the text fits
 * unshrunk and uncut. It then appends framed label and value cells of the taller height, stacked
 * from the given y.
 */
#include "FieldRows.h"

#include "CellText.h"

#include <algorithm>

namespace kepo {

double wholeTextHeight(const QString &text, double width, int fontPx) {
    // A line more at a time (the face's line is a little under the row's).
    double height = kFieldLineHeight;
    // The heights tried are 18.90, then 34.96, 51.02 and so on, each step 0.85 of a row. After 199
    // tries the last height is returned even if the text still does not fit.
    for (int lines = 1; lines < 200; ++lines, height += kFieldLineHeight * 0.85) {
        const CellTextSetting set = setCellText(text, fontPx, QSizeF(width, height), false, false);
        if (!set.cut && set.scale >= 1.0)
            return height;
    }
    return height;
}

double appendFieldRows(Band &band, double y, double width, double labelWidth,
                       const QList<QPair<QString, QString>> &rows, int fontPx) {
    const double valueWidth = width - labelWidth;
    for (const auto &[label, value] : rows) {
        // The row takes the larger of the two heights, so the label and value cells are equally
        // tall and both fit.
        const double h = std::max(wholeTextHeight(label, labelWidth, fontPx),
                                  wholeTextHeight(value, valueWidth, fontPx));
        band.items.append(textCell(0, y, labelWidth, h, label, fontPx, true));
        band.items.append(textCell(labelWidth, y, valueWidth, h, value, fontPx, true));
        y += h;
    }
    return y;
}

} // namespace kepo
