#include "simtest.h"

#include "commandrunner.h"

#include <cstdlib>
#include <sstream>
#include <sys/socket.h>
#include <thread>

namespace zorv::test {

using namespace std::chrono_literals;

ToolRun runTool(const std::string& program, const std::vector<std::string>& args)
{
    std::vector<std::string> argv;
    if (const char* emulator = std::getenv("ZORV_TEST_EMULATOR")) {
        std::istringstream words(emulator);
        std::string w;
        while (words >> w)
            argv.push_back(w);
    }
    argv.push_back(program);
    argv.insert(argv.end(), args.begin(), args.end());
    const CommandResult r = runCommandDirect(argv);
    return {r.status, r.output};
}

std::vector<uint8_t> bytesOf(const std::string& hex)
{
    auto nibble = [](char c) {
        if (c >= '0' && c <= '9')
            return c - '0';
        if (c >= 'a' && c <= 'f')
            return c - 'a' + 10;
        if (c >= 'A' && c <= 'F')
            return c - 'A' + 10;
        return -1;
    };
    std::vector<uint8_t> out;
    for (size_t i = 0; i + 1 < hex.size(); i += 2) {
        const int hi = nibble(hex[i]);
        const int lo = nibble(hex[i + 1]);
        if (hi < 0 || lo < 0)
            break;
        out.push_back(static_cast<uint8_t>(hi << 4 | lo));
    }
    return out;
}

std::string hexOf(const std::vector<uint8_t>& bytes)
{
    static const char digits[] = "0123456789abcdef";
    std::string text;
    for (uint8_t b : bytes) {
        text.push_back(digits[b >> 4]);
        text.push_back(digits[b & 0x0F]);
    }
    return text;
}

uint32_t LoggedMessage::registerAddress() const
{
    if (payload.size() < 20)
        return 0;
    return static_cast<uint32_t>(payload[12]) | static_cast<uint32_t>(payload[13]) << 8
           | static_cast<uint32_t>(payload[14]) << 16 | static_cast<uint32_t>(payload[15]) << 24;
}

std::vector<uint8_t> LoggedMessage::data() const
{
    if (payload.size() < 20)
        return {};
    const size_t n = static_cast<size_t>(payload[16] | payload[17] << 8);
    const size_t carried = payload.size() - 20;
    return std::vector<uint8_t>(payload.begin() + 18, payload.begin() + 18 + static_cast<long>(std::min(n, carried)));
}

namespace {

std::string fieldOf(const std::string& line, const std::string& name)
{
    const std::string key = " " + name + "=";
    const size_t at = line.find(key);
    if (at == std::string::npos)
        return {};
    const size_t start = at + key.size();
    return line.substr(start, line.find(' ', start) - start);
}

} // namespace

std::vector<LoggedMessage> loggedMessages(const std::string& logPath)
{
    std::vector<LoggedMessage> out;
    std::istringstream lines(readFile(logPath));
    std::string line;
    while (std::getline(lines, line)) {
        const std::string from = fieldOf(line, "from");
        const std::string label = fieldOf(line, "label");
        if (from.empty() || label.find('/') == std::string::npos)
            continue;
        LoggedMessage m;
        m.line = line;
        m.from = static_cast<uint32_t>(std::strtoul(from.c_str(), nullptr, 16));
        m.largeLabel = static_cast<unsigned>(std::strtoul(label.c_str(), nullptr, 10));
        m.smallLabel = static_cast<unsigned>(std::strtoul(label.c_str() + label.find('/') + 1, nullptr, 10));
        const std::string frame = fieldOf(line, "frame");
        m.payload = bytesOf(frame.empty() ? fieldOf(line, "payload") : frame);
        out.push_back(std::move(m));
    }
    return out;
}

std::vector<LoggedMessage> framesAt(const std::vector<LoggedMessage>& messages, uint32_t registerAddress)
{
    std::vector<LoggedMessage> out;
    for (const LoggedMessage& m : messages) {
        if (m.largeLabel == 28 && m.registerAddress() == registerAddress)
            out.push_back(m);
    }
    return out;
}


SimRoot::SimRoot() = default;

ToolRun SimRoot::devsim(const std::vector<std::string>& args) const
{
    std::vector<std::string> all = {"--root", path()};
    all.insert(all.end(), args.begin(), args.end());
    return runTool(ZORV_DEVSIM_PATH, all);
}

ToolRun SimRoot::regctl(const std::vector<std::string>& args) const
{
    std::vector<std::string> all = {"--root", path()};
    all.insert(all.end(), args.begin(), args.end());
    return runTool(ZORV_REGCTL_PATH, all);
}

bool SimRoot::startRelay(ChildProcess& relay) const
{
    return relay.start(ZORV_RELAY_PATH, {"--root", path()})
           && relay.waitForSocket(at("/run/qipc.sock"), SOCK_SEQPACKET, 20s);
}

bool SimRoot::startRole(ChildProcess& party, const std::string& role) const
{
    return party.start(ZORV_DEVSIM_PATH, {"--root", path(), "serve", "--role", role, "--quiet"})
           && party.waitForPath(at("/run/devsim-" + role + ".ready"), 20s);
}

} // namespace zorv::test
