#pragma once

#include "data/server/ServerSettings.h"

#include <QSqlDatabase>
#include <QString>

// The PostgreSQL server the suite starts for itself (scripts/pg-test-server).
// A test runs its databases there when KEPO_TEST_STORE=server. The server is
// described by the file KEPO_TEST_SERVER_ENV names (written when the server
// started: its connection and its password file), or else by the variables
// KEPO_TEST_SERVER (and PGPASSFILE) themselves. A run that asks for the
// server and never makes a database there fails when it ends.
class TestServer {
public:
    // The run asks for the server (KEPO_TEST_STORE=server).
    static bool wanted();
    // The server is described and answers; otherwise why not.
    static bool available(QString *why = nullptr);
    // A new, empty database of a unique name, owned by the desk role, and the
    // settings that reach it as that role (the password comes from the
    // password file). Ends the run with the reason when the server cannot
    // be used: a run that asked for the server never falls back to the file.
    static kepo::ServerSettings freshDatabase();
    // Removes a database freshDatabase() made, closing what is still connected.
    static void dropDatabase(const kepo::ServerSettings &database);
    // The server's superuser, on the database `database` (the server's own
    // when empty): for tests that look at the server behind the desk's back.
    static kepo::ServerSettings admin(const QString &database = {});
};

// The store a test starts the whole program on: the data folder's file, or
// on a run that asks for the server a fresh database there, removed again
// when this goes (so it must outlive the program).
class ProgramStore {
public:
    ProgramStore();
    ~ProgramStore();
    ProgramStore(const ProgramStore &) = delete;
    ProgramStore &operator=(const ProgramStore &) = delete;

    // What the main menu is told to use: not set for the file.
    kepo::ServerSettings server() const { return m_server; }

private:
    kepo::ServerSettings m_server;
};

// A connection of its own to a database on the server, closed and removed
// when it goes; for looking at the server beside the program's connection.
class ServerSession {
public:
    explicit ServerSession(const kepo::ServerSettings &server);
    ~ServerSession();
    ServerSession(const ServerSession &) = delete;
    ServerSession &operator=(const ServerSession &) = delete;

    bool isOpen() const { return m_db.isOpen(); }
    QString lastError() const;
    QSqlDatabase database() const { return m_db; }

private:
    QString m_name;
    QSqlDatabase m_db;
};
