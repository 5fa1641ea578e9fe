#pragma once

#include <QDate>
#include <QString>

class QWidget;

namespace kepo {

// The sentence that says a day is one the office is closed, for the
// question asked before visits on it are registered; empty on a day it is
// open.
QString closedDayNotice(const QDate &day);

// Asks before a visit is registered on a day the office is closed (the
// harmless answer first); true on an open day or when the user says so.
bool confirmClosedDay(QWidget *parent, const QDate &day);

} // namespace kepo
