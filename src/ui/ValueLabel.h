#pragma once

#include <QString>

class QLabel;

namespace kepo {

// A label that shows a value (a number, a name) beside its caption: screen
// readers announce the value itself, which is the label's text, and give
// `caption` as its description. (An accessible name would hide the value.)
void setValueCaption(QLabel *label, const QString &caption);

} // namespace kepo
