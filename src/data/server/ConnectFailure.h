#pragma once

#include <QString>

class QSqlError;

namespace kepo {

struct ServerSettings;

// Why connecting to `server` failed, naming what to set right: the host
// that is not found, the port where no server answers, the database that
// does not exist, the password that is wrong or missing, a server that is
// starting or stopping. The client library's own text stays underneath.
QString describeConnectFailure(const ServerSettings &server, const QSqlError &error);

} // namespace kepo
