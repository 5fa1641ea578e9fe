#pragma once

#include "data/base/ProgramValues.h"
#include "data/records/TDM.h"

#include <memory>

// A second desk in the same process: a data module of its own on the same
// database (file or server), as a second copy of the program would have. The program's
// windows work on the module `DM` points to; `Use` switches it for a while.
struct SecondDesk {
    std::unique_ptr<kepo::TDM> dm;

    SecondDesk() {
        kepo::TDM *first = kepo::DM;
        dm = std::make_unique<kepo::TDM>();
        dm->FDConnection1.setFileName(kepo::DbFileName);
        if (first && first->FDConnection1.isServer()) // the same server database
            dm->FDConnection1.setServer(first->FDConnection1.server());
        kepo::DM = first; // the module's constructor made itself the program's
    }

    // While it lives, the windows work on `desk`.
    struct Use {
        kepo::TDM *before;
        explicit Use(kepo::TDM *desk) : before(kepo::DM) { kepo::DM = desk; }
        ~Use() { kepo::DM = before; }
        Use(const Use &) = delete;
        Use &operator=(const Use &) = delete;
    };
};
