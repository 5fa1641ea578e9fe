#pragma once

#include <QString>

namespace kepo {

class TMyPanel;

// The tool tip of a visit on the day board: its time, the customer's
// number, short and full name (namesakes differ), and its short note.
QString visitHint(const TMyPanel &visit);

} // namespace kepo
