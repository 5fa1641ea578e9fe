#pragma once

#include "ReportModel.h"

#include <QList>
#include <QPair>
#include <QString>

// Rows of a label and its value, as the route sheet and the customer's
// card print them: each row as tall as its texts need to be set whole at
// their own size (wrapped, never shrunk, never cut).
namespace kepo {

inline constexpr double kFieldLineHeight = 18.89765;

// The height `text` needs in a cell `width` wide to be set whole at
// `fontPx`, measured with the cells' own setting.
double wholeTextHeight(const QString &text, double width, int fontPx);

// Appends the rows to `band` from `y` (labels `labelWidth` wide, values the
// rest of `width`), framed; returns the y under the last row.
double appendFieldRows(Band &band, double y, double width, double labelWidth,
                       const QList<QPair<QString, QString>> &rows, int fontPx);

} // namespace kepo
