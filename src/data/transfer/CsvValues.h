#pragma once

#include "data/store/ColumnCatalogue.h"

#include <QString>
#include <QVariant>

// One field of a CSV file and the value it stands for, both ways.
namespace kepo {

// The value a CSV field stands for in the column of `rule`, or a null
// QVariant: for a text column, an empty field without quotes (a null
// QString) is null and "" is empty text; for any other kind an empty field
// is null ("not given"). When the field is no value of the kind, `problem`
// says why, naming the column. `cleaned` is set when a text lost control
// characters or line breaks (what the edits would not have taken).
//
// - Integer: a whole number ("  12 " taken as 12); its range is the rule's.
//   A column that stores a code (CodeNames: 職種, 状態, 中止理由 ...) takes
//   the code's name as well as its number, and is written as the name.
// - YesNo: 1 or 0, -1 (yes as an older program stored it), TRUE or FALSE.
// - Date: 2016-01-31, 2016/1/31 (as spreadsheet programs save dates), and
//   01/31/16 00:00:00 (month/day/two-digit year, with a time of day that is
//   passed over; years 69–99 are 1969–1999, 00–68 are 2000–2068): the date
//   as text yyyy-mm-dd.
// - Real: a number with or without a fraction.
// - WeekRule: 毎週, 隔週, 第n週 (or 0, 1, 2).
// - WeekSet: the weeks of the month as digits 1–5 ("13": the first and the
//   third), separators allowed.
// - Text: the field, cleaned as an edit cleans what is pasted, and with the
//   mark csvFieldText puts before a formula-like text taken off again.
QVariant csvFieldValue(const QString &field, const ColumnRule &rule, QString *problem,
                       bool *cleaned = nullptr);

// The field a stored value is written as. A text a spreadsheet would run as
// a formula (starting with =, +, -, @, a Tab or a CR) gets a leading
// apostrophe, as is usual for CSV files; a text that already starts with
// apostrophes before such a character gets one more, so that
// csvFieldValue gives back exactly the stored text.
QString csvFieldText(const QVariant &value, const ColumnRule &rule);

// The year of a two-digit year as the POSIX %y conversion reads it.
int fullYear(int twoDigits);

} // namespace kepo
