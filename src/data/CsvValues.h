#pragma once

#include "CsvTables.h"

#include <QString>
#include <QVariant>

namespace kepo {

// The value a CSV field stands for in a column of kind `value`, or a null
// QVariant with `problem` saying why the field cannot be taken (naming the
// column by `caption`). An empty field is null (yes/no: no).
//
// - Integer: a whole number of 32 bits ("  12 " taken as 12).
// - YesNo: 1 or 0, -1 (yes as an older program stored it), TRUE or FALSE.
// - Date: 2016-01-31, 2016/1/31 (as spreadsheet programs save dates), and
//   01/31/16 00:00:00 (month/day/two-digit year of the 2000s, with a time of
//   day that is passed over): the date as text yyyy-mm-dd.
// - Real: a number with or without a fraction.
// - Text: the field as it stands.
QVariant csvFieldValue(const QString &field, CsvValue value, const QString &caption,
                       QString *problem);

} // namespace kepo
