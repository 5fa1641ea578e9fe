#pragma once

#include "Visit.h"

#include <QDate>
#include <QList>

namespace kepo {

// The visits of `date` as the board shows them (the day's query), in its
// order. False when the store could not be read (already reported).
bool readDayVisits(const QDate &date, QList<Visit> *visits);

} // namespace kepo
