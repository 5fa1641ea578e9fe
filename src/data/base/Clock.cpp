/*
 * Keeps a process-wide fixed "now" in a function-local static. While it holds a valid QDateTime
 * every caller gets that value; otherwise the computer's clock is read.
 */
#include "Clock.h"

namespace kepo {
namespace {

QDateTime &fixedNow() {
    static QDateTime now;
    return now;
}

} // namespace

QDateTime currentDateTime() {
    return fixedNow().isValid() ? fixedNow() : QDateTime::currentDateTime();
}

QDate currentDate() {
    return currentDateTime().date();
}

void setCurrentDateTime(const QDateTime &now) {
    fixedNow() = now;
}

} // namespace kepo
