#include "WriteTransaction.h"

#include <QSqlQuery>

namespace kepo {

bool beginWrite(QSqlDatabase &db, QSqlError *error) {
    QSqlQuery q(db);
    if (q.exec(QStringLiteral("BEGIN IMMEDIATE")))
        return true;
    if (error)
        *error = q.lastError();
    return false;
}

} // namespace kepo
