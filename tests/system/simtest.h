#pragma once
// What the system tests share: the programs of the simulation started in a temporary root, the tools run to their
// end with their output, the logs of the simulated parties read back, the whole simulated device with the daemon
// (`SimDevice`), and PC software in the test's own process (`PcSoftware`).

#include "childprocess.h"
#include "relaytest.h"
#include "temproot.h"
#include "waitfor.h"

#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <sys/types.h>
#include <thread>
#include <vector>

namespace zorv::test {

constexpr uint32_t kGriddTask = 0x000A3A00; // slot 0
constexpr uint32_t kPanelTask = 0x000A3900;
// The main thread looks at the power-up state every 5 s; each wait allows for that and for a slow emulator.
constexpr std::chrono::milliseconds kSimWait = std::chrono::seconds(60);

// True when our programs run under an emulator (qemu-arm in the cross build): several times slower than here.
inline bool underEmulator()
{
    const char* emulator = std::getenv("ZORV_TEST_EMULATOR");
    return emulator && *emulator;
}

struct ToolRun {
    int status = -1;    // exit status, -1 when it did not exit normally
    std::string output; // standard output
};

// Runs one of our programs to its end (under $ZORV_TEST_EMULATOR when that is set). The tools' own waits are seconds
// at most: one still running after `bound` is stuck, so it is killed with its process group and its run fails
// (status -1), and a wait that polls with it tries again instead of blocking until ctest's time-out.
ToolRun runTool(const std::string& program, const std::vector<std::string>& args,
                std::chrono::milliseconds bound = std::chrono::seconds(60));

// Hex digits (any case, no separators) to bytes; the test's own reading of what the tools print.
std::vector<uint8_t> bytesOf(const std::string& hex);

// Bytes as lower-case hex digits.
std::string hexOf(const std::vector<uint8_t>& bytes);

// The value of "NAME=" in the output of one of the tools ("" when it has none).
std::string fieldOf(const std::string& output, const std::string& name);

// A register address as the tools take it: "0x13060000".
std::string registerText(uint32_t reg);

// The lines of `text` that hold any of `parts`, in their order.
std::string linesWith(const std::string& text, const std::vector<std::string>& parts);
inline std::string linesWith(const std::string& text, const std::string& part)
{
    return linesWith(text, std::vector<std::string> {part});
}

// The resident memory of process `pid` (VmRSS), in kB; -1 when it cannot be read.
long rssKb(pid_t pid);

// The resident memory of a process sampled every 50 ms while the watch lives: the most, and the samples in order.
class RssWatch {
public:
    explicit RssWatch(pid_t pid);
    ~RssWatch();
    RssWatch(const RssWatch&) = delete;
    RssWatch& operator=(const RssWatch&) = delete;
    long most() const { return m_most; }
    std::vector<long> samples();

private:
    void run();

    pid_t m_pid;
    std::atomic<bool> m_stop {false};
    std::atomic<long> m_most {0};
    std::mutex m_mutex;
    std::vector<long> m_samples;
    std::thread m_thread;
};

// Every trace line that process `pid` wrote under the root (log/gridd/gridd_info_<date>_<n>.<pid>.log); of every
// run for a `pid` of 0. The files in the order of their names.
std::string traceOf(const std::string& root, pid_t pid);

// A request as PC software sends it: header 55 AA, the serial number in the labels byte, little-endian fields and
// the check value 0x5555 plus the bytes from the ack on. `length` is the data length field: what a read asks for.
std::vector<uint8_t> requestFrame(uint8_t serial, uint8_t code, uint32_t reg, uint16_t length,
                                  const std::vector<uint8_t>& data = {});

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

// The simulated device with the daemon on it, each a real process in one fresh root: the relay, the panel stand-in
// and plinthd of `zorv-devsim serve`, and gridd. Whatever was started is stopped, in the reverse order, when the
// device goes (or by stop()).
class SimDevice {
public:
    SimDevice() = default;
    ~SimDevice() { stop(); }
    SimDevice(const SimDevice&) = delete;
    SimDevice& operator=(const SimDevice&) = delete;

    SimRoot& sim() { return m_sim; }
    const SimRoot& sim() const { return m_sim; }
    const std::string& path() const { return m_sim.path(); }
    std::string at(const std::string& devicePath) const { return m_sim.at(devicePath); }
    ChildProcess& daemon() { return m_daemon; }
    ChildProcess& relay() { return m_relay; }

    // `zorv-devsim prepare`, with the FPGA flag file when `fpgaLoaded`.
    bool prepare(bool fpgaLoaded = true);
    bool startRelay() { return m_sim.startRelay(m_relay); }
    bool startPanel() { return m_sim.startRole(m_panel, "panel"); }
    bool startPlinthd() { return m_sim.startRole(m_plinthd, "plinthd"); }
    // Prepared with the FPGA flag file, the relay, the panel and plinthd, then the daemon up to its ready report.
    bool start(const std::vector<std::string>& args = {}, const std::vector<std::string>& env = {});

    // Starts gridd on the root and waits until its next ready report has reached the panel; false when none came
    // or the daemon ended first.
    bool startDaemon(const std::vector<std::string>& args = {}, const std::vector<std::string>& env = {});
    // Starts gridd and does not wait.
    bool launchDaemon(const std::vector<std::string>& args = {}, const std::vector<std::string>& env = {});
    // Waits until the panel has more than `before` ready reports.
    bool waitForReady(size_t before, std::chrono::milliseconds timeout = kSimWait);
    void stopDaemon() { m_daemon.stop(); }
    // Stops gridd and starts it again on the same root, up to its ready report.
    bool restartDaemon(const std::vector<std::string>& args = {}, const std::vector<std::string>& env = {});
    void stop();

    // What reached the panel stand-in, and how many ready reports did.
    std::vector<LoggedMessage> panel() const { return loggedMessages(m_sim.panelLog()); }
    size_t readyReports() const;
    // Every trace line of the daemon now running (or last run).
    std::string trace() const { return traceOf(m_sim.path(), m_daemonPid); }

    // One access with `zorv-regctl`, as PC software makes it.
    ToolRun read(uint32_t reg, unsigned length, unsigned timeoutMs = 5000) const;
    ToolRun write(uint32_t reg, const std::string& hex, unsigned timeoutMs = 5000) const;
    ToolRun write(uint32_t reg, const std::vector<uint8_t>& data, unsigned timeoutMs = 5000) const
    {
        return write(reg, hexOf(data), timeoutMs);
    }
    // The data of a read answered with ack 0, in hex; "" otherwise.
    std::string readData(uint32_t reg, unsigned length) const;
    // Waits until a read of `reg` answers `hex`: the change worker applies a write after its answer.
    bool readsBack(uint32_t reg, unsigned length, const std::string& hex,
                   std::chrono::milliseconds timeout = kSimWait) const;

    // Flash bytes of the parameter area, in hex.
    std::string flashHex(long offset, size_t length) const
    {
        return hexOf(fileBytes(m_sim.at("/var/flash.bin"), offset, length));
    }

private:
    SimRoot m_sim;
    ChildProcess m_relay;
    ChildProcess m_plinthd;
    ChildProcess m_panel;
    ChildProcess m_daemon;
    pid_t m_daemonPid = -1;
};

// One answer as PC software reads it.
struct PcReply {
    bool answered = false;
    uint8_t ack = 0xFF;
    std::vector<uint8_t> data;
    uint32_t reg = 0;
    std::chrono::steady_clock::duration took {};
};

// PC configuration software in the test's own process: one task with the relay; requests go to the relay task
// 0x070300 naming the daemon, and answers are matched to their requests by serial number and register (an answer
// that comes before its turn is kept for it).
class PcSoftware {
public:
    explicit PcSoftware(uint32_t task = 0x000B1500) : m_task(task) {}
    int start() { return m_party.start(m_task); }
    void stop() { m_party.stop(); }
    bool daemonConnected() { return m_party.client().isConnected(kGriddTask) == 0; }
    Party& party() { return m_party; }

    // Sends one request; its serial number, 0 when it could not be sent.
    uint8_t send(uint8_t code, uint32_t reg, uint16_t length, const std::vector<uint8_t>& data = {});
    // Sends a frame exactly as given (its serial number in byte 3); 0 when it could not be sent.
    uint8_t sendFrame(const std::vector<uint8_t>& frame);
    // The answer to request `serial` at `reg`, timed from its send; not answered after `timeout`.
    PcReply answer(uint8_t serial, uint32_t reg, std::chrono::milliseconds timeout = std::chrono::seconds(10));

    PcReply ask(uint8_t code, uint32_t reg, uint16_t length, const std::vector<uint8_t>& data = {})
    {
        const uint8_t serial = send(code, reg, length, data);
        return serial == 0 ? PcReply {} : answer(serial, reg);
    }
    PcReply read(uint32_t reg, uint16_t length) { return ask(0, reg, length); }
    PcReply write(uint32_t reg, const std::vector<uint8_t>& data)
    {
        return ask(1, reg, static_cast<uint16_t>(data.size()), data);
    }

private:
    uint32_t m_task;
    Party m_party;
    uint8_t m_serial = 0;
    std::map<uint8_t, std::chrono::steady_clock::time_point> m_sentAt;
    std::map<uint8_t, PcReply> m_early;
};

// PC software on a thread of its own: `run` is given the PC once started and returns when `stopping()` says so;
// stop() (or the destructor) asks it to, waits for it and closes the PC's connection.
class PcThread {
public:
    explicit PcThread(uint32_t task) : m_pc(task) {}
    ~PcThread() { stop(); }
    PcThread(const PcThread&) = delete;
    PcThread& operator=(const PcThread&) = delete;

    // The PC's start result; `run` runs only when it is 0.
    int start(std::function<void(PcSoftware& pc)> run);
    void stop();
    bool stopping() const { return m_stop; }

private:
    PcSoftware m_pc;
    std::thread m_thread;
    std::atomic<bool> m_stop {false};
};

} // namespace zorv::test
