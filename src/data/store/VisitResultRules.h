#pragma once

#include <QDate>
#include <QString>
#include <QStringList>
#include <QVariantMap>

// The rules a visit's result keeps wherever it is entered (a window, a file
// from elsewhere): each code in its range and each text within its width,
// a 中止 with its reason, the reason その他 with its text, the end after the
// start, and nothing but 未入力 for a visit after today. The store keeps
// all but the last itself; checked here first, the user hears of them
// before anything is written, in the store's own sentences.
namespace kepo {

// The result's columns of t_s, in the table's order (sstate … srnote).
const QStringList &visitResultColumns();

// Why the result `result` (the columns of visitResultColumns by name, null
// where none; a column missing from the map counts as null) of a visit on
// `visitDate` breaks the rules, `today` being the program's today; empty
// when it keeps them.
QString visitResultBreach(const QVariantMap &result, const QDate &visitDate, const QDate &today);

} // namespace kepo
