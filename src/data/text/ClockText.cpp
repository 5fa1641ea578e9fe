/*
 * Formats minutes as zero-padded hours and minutes: 545 gives "09:05".
 */
#include "ClockText.h"

namespace kepo {

QString clockText(int minutes) {
    return QStringLiteral("%1:%2")
        .arg(minutes / 60, 2, 10, QLatin1Char('0'))
        .arg(minutes % 60, 2, 10, QLatin1Char('0'));
}

} // namespace kepo
