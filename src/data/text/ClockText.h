#pragma once

#include <QString>

namespace kepo {

// A time of day as every window and paper writes it: "09:05" for 545
// minutes since midnight ("24:00" at the end of the day).
QString clockText(int minutesSinceMidnight);

} // namespace kepo
