#pragma once

#include "TestDataFolder.h"
#include "TestServer.h"

#include "app/Program.h"
#include "app/TF_NyuMain.h"
#include "data/base/ProgramValues.h"
#include "data/records/TDM.h"

#include <QTest>

// The whole program started as the office starts it, on a fresh data folder
// and the store the run asks for (ProgramStore): the main menu is told its
// store before its start-up opens it. ready() waits for that start-up.
struct StartedProgram {
    TestDataFolder folder;
    ProgramStore store;
    kepo::Program program;

    StartedProgram() {
        kepo::DefaultServiceMinutes = 0;
        program.mainWindow()->useStore(store.server());
    }
    // The start-up has opened the database (it reads the office's default
    // service minutes, 45 in the template), and on the store asked for.
    bool ready() const {
        if (!QTest::qWaitFor([] { return kepo::DefaultServiceMinutes == 45; }))
            return false;
        const kepo::Connection &connection = program.dataModule()->FDConnection1;
        return connection.isOpen() && connection.isServer() == store.server().isSet() &&
               connection.server() == store.server();
    }
};
