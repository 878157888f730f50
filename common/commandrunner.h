#pragma once
// The one way the programs run a device tool or shell command ("sync", "reboot -f", "sysconfig ...", "fpga",
// "stm32", "cp", "rm"). Commands are argv vectors started without a shell, so no text taken from data can change
// what runs. On the host, commands that would change the machine ("reboot", "sysconfig set") are recorded in
// $ZORV_ROOT/var/sim/commands.log and not run, and the device tools "fpga" and "stm32" are played from
// $ZORV_ROOT/etc/sim/tools.conf (simtools.h).

#include <functional>
#include <string>
#include <vector>

namespace zorv {

struct CommandResult {
    int status = -1;      // exit status; -1 when the command could not be started or did not exit normally
    std::string output;   // what it wrote on standard output
};

using CommandRunner = std::function<CommandResult(const std::vector<std::string>& argv)>;

// Runs argv[0] (looked up on PATH) with the given arguments, waits for it and collects its standard output.
CommandResult runCommand(const std::vector<std::string>& argv);

// Replaces the runner (tests); an empty function restores the built-in one.
void setCommandRunner(CommandRunner runner);

// The built-in runner, for a replacement that passes some commands through.
CommandResult runCommandDirect(const std::vector<std::string>& argv);

} // namespace zorv
