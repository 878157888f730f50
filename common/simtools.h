#pragma once
// The device's tools "fpga" and "stm32" as the host plays them, from the text file $ZORV_ROOT/etc/sim/tools.conf.
// The file holds one section per command line the tool answers: a line "[tool arguments...]" (the argv joined
// by single blanks) and, up to the next such line, the lines the tool prints for it. A tool the file names in no
// section is not installed; a command line of a named tool without a section prints nothing and exits with 1.
// Lines starting with "#" outside a section are comments. The command runner plays these tools on the host.

#include "commandrunner.h"

#include <string>
#include <vector>

namespace zorv {

// Whether the host plays `name` from the file.
bool isSimTool(const std::string& name);

// The result of argv as the file describes it; status -1 (not started) when the tool is not installed.
CommandResult playSimTool(const std::vector<std::string>& argv);

// Writes the file of a sound device: the FPGA answers with its version and a working memory, the
// microcontroller with a version of this century. True when the file is in place.
bool writeDefaultSimTools();

} // namespace zorv
