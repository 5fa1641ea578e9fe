/*
 * Starts a write by passing the connection to beginWriteStatement and returning its result
 * unchanged.
 */
#include "WriteTransaction.h"

#include "ServerStore.h"

namespace kepo {

bool beginWrite(QSqlDatabase &db, QSqlError *error) {
    return beginWriteStatement(db, error);
}

} // namespace kepo
