#pragma once

#include <QString>

namespace kepo {

// Where an office that shares its schedule keeps the database: a
// PostgreSQL server. Without a server the program works on its file.
struct ServerSettings {
    QString host;
    int port = 5432;
    QString database;
    QString user;
    // Typed at start for this start only; never stored. Without it the
    // server's client library reads its password file (~/.pgpass) or the
    // service file, as every PostgreSQL program does.
    QString password;

    bool isSet() const { return !database.isEmpty(); }
    // "user@host:port/database", as the main menu shows the connection.
    QString describe() const;
    bool operator==(const ServerSettings &o) const {
        return host == o.host && port == o.port && database == o.database && user == o.user &&
               password == o.password;
    }
};

// The connection this user chose, kept per user (QSettings group "server");
// not set when the office works on its file. The password is never stored.
ServerSettings storedServerSettings();
void storeServerSettings(const ServerSettings &server);
void forgetServerSettings();

// Reads a connection written as the server's client library writes one:
// "host=db.office port=5432 dbname=kepo user=desk1" (the keywords host,
// hostaddr, port, dbname, user; values may be quoted with single quotes).
// False with a Japanese message naming what is wrong.
bool parseServerSettings(const QString &text, ServerSettings *server, QString *error);

// Why the file's backup, restoring and compaction are not this program's
// work on a server.
QString serverLooksAfterItsDatabase();

} // namespace kepo
