#pragma once

#include <QDate>
#include <QList>
#include <QString>

namespace kepo {

// A stretch in which a customer has no visits ("休止期間"), such as a
// hospital stay: from and to both included. A pause without an end date
// lasts until one is entered.
struct CustomerPause {
    QDate from;
    QDate to; // invalid (null): no end yet
    QString note;

    bool operator==(const CustomerPause &) const = default;
};

// Whether `pause` covers `day`. A pause without a valid start, or whose end
// comes before its start, covers no day (the register refuses such a pause:
// see pauseProblem).
bool pauseCovers(const CustomerPause &pause, const QDate &day);

// The first pause of `pauses` that covers `day`, or null.
const CustomerPause *pauseOn(const QList<CustomerPause> &pauses, const QDate &day);

// What is wrong with a pause as the user entered it, as a sentence that says
// what to do; empty when it can be stored.
QString pauseProblem(const CustomerPause &pause);

} // namespace kepo
