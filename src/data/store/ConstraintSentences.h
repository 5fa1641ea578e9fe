#pragma once

#include <QString>

namespace kepo {

// The sentence for a refused constraint of the schema (a width, an empty or
// missing value, a date, a number), by the constraint names both stores
// give (cetc2_max_20, cname1_not_empty, ...); empty for other texts.
QString describeConstraint(const QString &driverText);

} // namespace kepo
