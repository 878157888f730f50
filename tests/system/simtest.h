#pragma once
// What the system tests share: the programs of the simulation started in a temporary root, the tools run to their
// end with their output, and the logs of the simulated parties read back.

#include "childprocess.h"
#include "temproot.h"
#include "waitfor.h"

#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

namespace zorv::test {

struct ToolRun {
    int status = -1;    // exit status, -1 when it did not exit normally
    std::string output; // standard output
};

// Runs one of our programs to its end (under $ZORV_TEST_EMULATOR when that is set).
ToolRun runTool(const std::string& program, const std::vector<std::string>& args);

// Hex digits (any case, no separators) to bytes; the test's own reading of what the tools print.
std::vector<uint8_t> bytesOf(const std::string& hex);

// Bytes as lower-case hex digits.
std::string hexOf(const std::vector<uint8_t>& bytes);

// One message as a simulated party logged it (var/sim/<role>.log).
struct LoggedMessage {
    uint32_t from = 0;
    unsigned largeLabel = 0;
    unsigned smallLabel = 0;
    std::vector<uint8_t> payload; // the frame, or the payload of a message that is no frame
    std::string line;

    // Fields of a frame payload, read here byte by byte.
    uint32_t registerAddress() const;
    uint8_t code() const { return payload.size() > 10 ? payload[10] : 0xFF; }
    std::vector<uint8_t> data() const; // the data bytes the frame carries
};

std::vector<LoggedMessage> loggedMessages(const std::string& logPath);
// The frames of `messages` at `registerAddress`.
std::vector<LoggedMessage> framesAt(const std::vector<LoggedMessage>& messages, uint32_t registerAddress);


// A fresh temporary root ($ZORV_ROOT while it lives) and the programs of the simulation in it.
class SimRoot {
public:
    SimRoot();
    const std::string& path() const { return m_root.path(); }
    std::string at(const std::string& devicePath) const { return m_root.at(devicePath); }
    const TempRoot& root() const { return m_root; }

    // `zorv-devsim --root ROOT args...`.
    ToolRun devsim(const std::vector<std::string>& args) const;
    // `zorv-regctl --root ROOT args...`.
    ToolRun regctl(const std::vector<std::string>& args) const;

    // Starts the relay and waits until its socket accepts.
    bool startRelay(ChildProcess& relay) const;
    // Starts `zorv-devsim serve --role ROLE` and waits for its ready file.
    bool startRole(ChildProcess& party, const std::string& role) const;

    std::string panelLog() const { return at("/var/sim/panel.log"); }
    std::string plinthdLog() const { return at("/var/sim/plinthd.log"); }

private:
    TempRoot m_root;
};

} // namespace zorv::test
