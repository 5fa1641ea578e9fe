#pragma once

#include "data/server/ServerSettings.h"

#include <QString>
#include <QStringList>

namespace kepo {

// Where this start of the program keeps its data, chosen once at start:
//   --server "host=... port=... dbname=... user=..."  that server, this once;
//   --file                                            the database file, this once;
//   otherwise the server this user registered (サーバー接続の設定), if any;
//   otherwise the database file.
struct StoreChoice {
    ServerSettings server; // not set: the database file
    QString error;         // the command line is wrong: the program must not start
    bool ok() const { return error.isEmpty(); }
};

// `arguments` as the program received them (the program's name first).
StoreChoice chooseStore(const QStringList &arguments);

} // namespace kepo
