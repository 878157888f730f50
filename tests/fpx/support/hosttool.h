#pragma once
// A tool of the build machine (xmllint, cvt) run by a test as an outside oracle: argv-style, its standard output
// collected. It runs natively also in the cross build (no emulator prefix), is waited for and never signalled.

#include <string>
#include <vector>

namespace zorv::fpxtest {

// The tool's exit status (0 success), or -1 when it could not be run or did not exit normally.
int runTool(const std::string& program, const std::vector<std::string>& args, std::string* output = nullptr);

} // namespace zorv::fpxtest
