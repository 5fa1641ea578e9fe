#pragma once

#include <QString>

class QSqlError;

namespace kepo {

// Turns a refusal of the store into a sentence for the office staff, with the
// store's own message kept underneath for support. The constraint names of
// the schema (cetc2_max_20, cname1_not_empty, ...) say what was refused.
QString describeStoreError(const QSqlError &error);
QString describeStoreError(const QString &driverText);

} // namespace kepo
