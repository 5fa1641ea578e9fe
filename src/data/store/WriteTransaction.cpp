#include "WriteTransaction.h"

#include "StoreIdentity.h"

#include <QSqlQuery>

namespace kepo {

bool beginWrite(QSqlDatabase &db, QSqlError *error) {
    QSqlQuery q(db);
    if (!isServer(db)) {
        if (q.exec(QStringLiteral("BEGIN IMMEDIATE")))
            return true;
        if (error)
            *error = q.lastError();
        return false;
    }
    // The program's writer lock, a transaction-level advisory lock keyed by
    // the application id: every write transaction takes it first, so the
    // writes of several desks never interleave on the server either.
    if (q.exec(QStringLiteral("BEGIN")) &&
        q.exec(QStringLiteral("SELECT pg_advisory_xact_lock(%1)").arg(kApplicationId)))
        return true;
    if (error)
        *error = q.lastError();
    QSqlQuery(db).exec(QStringLiteral("ROLLBACK"));
    return false;
}

} // namespace kepo
