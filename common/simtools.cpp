/*
 * Answers a tool's command line by looking it up in a text file instead of running a program.
 * Playback reads the file afresh on each call, joins the argument vector into one line and gathers
 * the text under matching headers. The default writer fills the same path, so its next result is
 * what playback reads.
 */
#include "simtools.h"

#include "devicepath.h"

#include <fstream>

namespace zorv {

namespace {

const char* const kToolsFile = "/etc/sim/tools.conf";

const char* const kDefaultTools = "# The device's tools as the host plays them: [command line], then what it prints.\n"
                                  "[fpga -v]\n"
                                  "FPGA version : V1.0.6\n"
                                  "[fpga r v 0x101f 1]\n"
                                  "0x101f : 0x01\n"
                                  "[stm32 -v]\n"
                                  "mcu version : 20240318\n";

std::string joined(const std::vector<std::string>& argv)
{
    std::string line;
    for (const std::string& a : argv) {
        if (!line.empty())
            line += ' ';
        line += a;
    }
    return line;
}

bool sectionHeader(const std::string& line, std::string& command)
{
    // An output line that begins with "[" and ends with "]" would itself count as a header, so it
    // cannot be played.
    if (line.size() < 2 || line.front() != '[' || line.back() != ']')
        return false;
    command = line.substr(1, line.size() - 2);
    return true;
}

} // namespace

bool isSimTool(const std::string& name) { return name == "fpga" || name == "stm32"; }

CommandResult playSimTool(const std::vector<std::string>& argv)
{
    CommandResult result;
    if (argv.empty())
        return result;
    std::ifstream in(devicePath(kToolsFile));
    const std::string wanted = joined(argv);
    bool installed = false;
    bool inSection = false;
    bool found = false;
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        std::string command;
        if (sectionHeader(line, command)) {
            inSection = command == wanted;
            found = found || inSection;
            // The blank in the prefix keeps "fpga" from matching a header like "fpga2 -v". With
            // only "[fpga -v]" on file, "fpga -x" sets installed but not found, giving status 1.
            installed = installed || command == argv[0] || command.compare(0, argv[0].size() + 1, argv[0] + " ") == 0;
            continue;
        }
        if (inSection)
            result.output += line + "\n";
    }
    if (installed)
        result.status = found ? 0 : 1;
    return result;
}

bool writeDefaultSimTools()
{
    const std::string path = devicePath(kToolsFile);
    const std::string dir = path.substr(0, path.rfind('/'));
    if (!makeDirs(dir, 0755))
        return false;
    std::ofstream out(path, std::ios::trunc);
    out << kDefaultTools;
    // Closing flushes the buffer, so a failed write shows in the stream state tested next.
    out.close();
    return static_cast<bool>(out);
}

} // namespace zorv
