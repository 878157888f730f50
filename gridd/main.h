#pragma once
// Start-up of the daemon: its option, the single-instance lock and the fixed order in which it brings up its parts.

#include "vntcresult.h"

#include <string>

namespace ZORV_VNTC {

enum JSHL_Console_Type_e : int {
    JSHL_Invalid = -1,
    JSHL_TYPE_EXIT = 0,
    JSHL_CMDALL = 1,
    JSHL_CMDOffset = 2,
    JSHL_CMD_READ = 3,
    JSHL_CMD_WRITE = 4,
    JSHL_CMDKRX = 5,
};

// The program's file name from "/proc/self/exe"; VNTC_E_FAIL when it cannot be read.
VNTC_RESULT getCurrentExeName(std::string& name);

// True when this process now holds the instance lock, false when another process holds it; exits the process
// with status 1 when the lock file cannot be used.
bool runSingleInstance();

// The console command splitter; nothing calls it.
JSHL_Console_Type_e main_split(char* line, char rows[][256]);

// The daemon: start-up in order, then the ready loop; returns only when another instance runs.
int GriddMain(int argc, char** argv);

} // namespace ZORV_VNTC
