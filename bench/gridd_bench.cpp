// What the daemon costs and how fast it answers, with its neighbours as real processes in a temporary root: the
// relay, the simulated device (panel stand-in and plinthd) and gridd. Measured in one run, side by side: the time
// from exec to the first answered register read; the idle daemon's processor share and wake-ups (and the relay's);
// a PC register read through the relay from one and from four clients (median, p99, reads a second) beside the
// bare two-hop relay round trip of a register-sized message, beside the floor of such a round trip
// (relay_floor.c of the shared bench, when --floor=PATH names its program) and beside a Modbus TCP server on
// loopback answering a one-register read (libmodbus, when it was found at configure time), each with the scheduler
// placing the processes and with all of them on one CPU; the frame decoder and encoder per frame; the peak
// resident memory of the daemon and the relay; then the change backlog while four PC clients flood the daemon with
// whole windows, scene loads and scene names, each waiting for its answers (how soon another client's write is in
// force meanwhile, each client's last write and a write after the flood once it stops, the daemon's memory). The PC
// clients speak the relay's wire format themselves; the echo
// party, the further clients and the Modbus server are this program again, started with "--party", "--client" and
// "--modbus-server".

#include "flashlayout.h"
#include "ipcheader.h"
#include "processuse.h"
#include "qipc.h"
#include "vntcmessagestruct.h"

#include <benchmark/benchmark.h>
#if ZORV_HAVE_LIBMODBUS
#include <modbus.h>
#include <netinet/in.h>
#endif

#include <algorithm>
#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <map>
#include <sched.h>
#include <spawn.h>
#include <string>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

using namespace std::chrono_literals;
using namespace zorv::bench;

constexpr unsigned int kPcTask = 0x0B1700;    // this program as PC configuration software
constexpr unsigned int kEchoTask = 0x0B2200;  // the echo party of the bare round trip
constexpr size_t kFrameBytes = 30;            // a register-sized frame, as bench/qipc_bench sends
constexpr uint32_t kMosaicRecord = 0x13060000; // a 48-byte record the daemon serves from its data model
constexpr uint16_t kMosaicLength = 48;
// A read of the OSD registers below the picture list: answered without data, and, as every access of the picture
// spaces, never copied to the panel. Beside the mosaic read it shows what the copy costs.
constexpr uint32_t kUncopiedRecord = 0x13410000;
constexpr uint16_t kUncopiedLength = 2;
constexpr auto kIdleWindow = 30s;
constexpr unsigned int kClientTask = 0x0B1800; // the n-th extra PC client is this + n x 0x100
constexpr int kClientReads = 5000;
constexpr int kFloorRequests = 20000;         // as the floor's README runs it

unsigned int relayTask(unsigned int code) { return qcard_bit_self() << 24 | code; }

// The echo party: returns every message to its sender from the library's wait loop, as the daemon handles what
// arrives.
int echoMessage(__qsess_st*, void*, void* message, unsigned int length)
{
    const uint32_t payload = zorv::decodeIpcHeader(static_cast<const uint8_t*>(message)).payloadLength;
    if (length >= zorv::kIpcHeaderSize + payload)
        qipc_send(relayTask(zorv::kTaskRelayGridd), message, static_cast<unsigned int>(zorv::kIpcHeaderSize + payload));
    return 0;
}

// Ends by SIGTERM's default action.
int runParty()
{
    if (qipc_init(kEchoTask, 0) != 0)
        return 2;
    for (;;)
        qipc_loop_wait(nullptr, echoMessage);
}

bool relayAccepts(const std::string& path)
{
    sockaddr_un addr {};
    addr.sun_family = AF_UNIX;
    std::snprintf(addr.sun_path, sizeof addr.sun_path, "%s", path.c_str());
    const int fd = ::socket(AF_UNIX, SOCK_SEQPACKET, 0);
    const bool ok = ::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0;
    ::close(fd);
    return ok;
}

// Puts every thread of `pid` on `cpu` (-1: on every CPU).
void placeProcess(pid_t pid, int cpu)
{
    cpu_set_t set;
    CPU_ZERO(&set);
    const long count = ::sysconf(_SC_NPROCESSORS_ONLN);
    for (long c = 0; c < count; ++c)
        if (cpu < 0 || c == cpu)
            CPU_SET(static_cast<int>(c), &set);
    for (pid_t tid : threadsOf(pid))
        ::sched_setaffinity(tid, sizeof set, &set);
}

// PC configuration software on a connection of its own that speaks the relay's wire format itself, as any party
// may (platform/README.md): one send per request and one blocking receive per answer, as the floor's client has, so
// that the round trips below measure the relay and the daemon, not a client library.
class WirePc {
public:
    WirePc() : m_buffer(kPacketBytes) {}
    ~WirePc() { close(); }
    WirePc(const WirePc&) = delete;
    WirePc& operator=(const WirePc&) = delete;

    // Connects and registers `task`; true when the relay took it.
    bool open(const std::string& path, uint32_t task)
    {
        sockaddr_un addr {};
        addr.sun_family = AF_UNIX;
        std::snprintf(addr.sun_path, sizeof addr.sun_path, "%s", path.c_str());
        m_fd = ::socket(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0);
        if (m_fd < 0 || ::connect(m_fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0)
            return false;
        return ask(kOpRegister, task) == 0;
    }
    void close()
    {
        if (m_fd >= 0)
            ::close(m_fd);
        m_fd = -1;
    }
    // The relay's answer to whether `task` is connected: 0 yes, 1 no, -1 none.
    int connected(uint32_t task) { return ask(kOpQuery, task); }

    // One register write of the daemon (`data` at `reg`), answered within `timeout`: true with ack 0.
    bool write(uint32_t reg, const std::vector<uint8_t>& data, std::chrono::microseconds timeout)
    {
        m_serial = static_cast<uint8_t>(m_serial % 255 + 1);
        const std::vector<uint8_t> frame = requestFrame(m_serial, 1, reg, static_cast<uint16_t>(data.size()), data);
        const std::vector<uint8_t> p =
            packet(relayTask(zorv::kTaskRelayFpx), relayTask(zorv::kTaskGridd), frame.data(), frame.size());
        if (::send(m_fd, p.data(), p.size(), MSG_NOSIGNAL) != static_cast<ssize_t>(p.size()))
            return false;
        const uint8_t serial = m_serial;
        bool ok = false;
        const bool answered = receive(timeout, [serial, &ok](const uint8_t* m, size_t n) {
            if (n < zorv::kIpcHeaderSize + 20 || m[28] != 0xAA || m[29] != 0x55 || m[31] != serial)
                return false;
            ok = m[30] == 0;
            return true;
        });
        return answered && ok;
    }
    // A register read's data (`length` bytes at `reg`); empty when it was not answered with ack 0 in `timeout`.
    std::vector<uint8_t> readData(uint32_t reg, uint16_t length, std::chrono::microseconds timeout)
    {
        m_serial = static_cast<uint8_t>(m_serial % 255 + 1);
        const std::vector<uint8_t> frame = readFrame(m_serial, reg, length);
        const std::vector<uint8_t> p =
            packet(relayTask(zorv::kTaskRelayFpx), relayTask(zorv::kTaskGridd), frame.data(), frame.size());
        std::vector<uint8_t> data;
        if (::send(m_fd, p.data(), p.size(), MSG_NOSIGNAL) != static_cast<ssize_t>(p.size()))
            return data;
        const uint8_t serial = m_serial;
        receive(timeout, [serial, &data](const uint8_t* m, size_t n) {
            if (n < zorv::kIpcHeaderSize + 20 || m[28] != 0xAA || m[29] != 0x55 || m[31] != serial)
                return false;
            const size_t length = static_cast<size_t>(m[44] | m[45] << 8);
            if (m[30] == 0 && n >= zorv::kIpcHeaderSize + 20 + length)
                data.assign(m + 46, m + 46 + length);
            return true;
        });
        return data;
    }

    // One register read of the daemon, answered (header AA 55, its serial number) within `timeout`. The packet is
    // built once per register; each read only renumbers it.
    bool read(std::chrono::microseconds timeout, uint32_t reg = kMosaicRecord, uint16_t length = kMosaicLength)
    {
        constexpr size_t kFrame = 8 + zorv::kIpcHeaderSize; // where the frame starts in the packet
        if (reg != m_readReg || length != m_readLength || m_read.empty()) {
            const std::vector<uint8_t> frame = readFrame(0, reg, length);
            m_read = packet(relayTask(zorv::kTaskRelayFpx), relayTask(zorv::kTaskGridd), frame.data(), frame.size());
            m_readCheck = static_cast<uint16_t>(frame[frame.size() - 2] | frame[frame.size() - 1] << 8);
            m_readReg = reg;
            m_readLength = length;
        }
        m_serial = static_cast<uint8_t>(m_serial % 255 + 1);
        // The serial number is one of the summed bytes: the check value is serial 0's plus the number.
        const uint16_t check = static_cast<uint16_t>(m_readCheck + m_serial);
        m_read[kFrame + 3] = m_serial;
        m_read[m_read.size() - 2] = static_cast<uint8_t>(check);
        m_read[m_read.size() - 1] = static_cast<uint8_t>(check >> 8);
        if (::send(m_fd, m_read.data(), m_read.size(), MSG_NOSIGNAL) != static_cast<ssize_t>(m_read.size()))
            return false;
        const uint8_t serial = m_serial;
        return receive(timeout, [serial](const uint8_t* m, size_t n) {
            return n >= zorv::kIpcHeaderSize + 20 && m[28] == 0xAA && m[29] == 0x55 && m[31] == serial;
        });
    }
    // A register-sized message to the echo party and back within `timeout`.
    bool echo(std::chrono::microseconds timeout)
    {
        if (m_echo.empty()) {
            const std::vector<uint8_t> payload(kFrameBytes, 0x11);
            m_echo = packet(relayTask(zorv::kTaskRelayGridd), kEchoTask, payload.data(), payload.size());
        }
        return ::send(m_fd, m_echo.data(), m_echo.size(), MSG_NOSIGNAL) == static_cast<ssize_t>(m_echo.size())
               && receive(timeout, [](const uint8_t*, size_t n) { return n == zorv::kIpcHeaderSize + kFrameBytes; });
    }

    // The frame of a read as PC software sends it: 55 AA, the serial number, the register, the length asked for.
    static std::vector<uint8_t> readFrame(uint8_t serial, uint32_t reg, uint16_t length)
    {
        return requestFrame(serial, 0, reg, length, {});
    }
    // A request: code 0 a read of `length` bytes, 1 a write of `data`.
    static std::vector<uint8_t> requestFrame(uint8_t serial, uint8_t code, uint32_t reg, uint16_t length,
                                             const std::vector<uint8_t>& data)
    {
        std::vector<uint8_t> f = {0x55, 0xAA, 0x00, serial, 0, 0, 0, 0, 0, 0, code, 0};
        for (unsigned shift = 0; shift < 32; shift += 8)
            f.push_back(static_cast<uint8_t>(reg >> shift));
        f.push_back(static_cast<uint8_t>(length));
        f.push_back(static_cast<uint8_t>(length >> 8));
        f.insert(f.end(), data.begin(), data.end());
        unsigned sum = 0x5555;
        for (size_t i = 2; i < f.size(); ++i)
            sum += f[i];
        f.push_back(static_cast<uint8_t>(sum));
        f.push_back(static_cast<uint8_t>(sum >> 8));
        return f;
    }

private:
    static constexpr uint32_t kOpRegister = 1, kOpSend = 2, kOpQuery = 3, kOpDeliver = 4;
    static constexpr size_t kPacketBytes = 8 + zorv::kIpcHeaderSize + 65536;

    static void put32(uint8_t* p, uint32_t v)
    {
        for (int b = 0; b < 4; ++b)
            p[b] = static_cast<uint8_t>(v >> (8 * b));
    }
    static uint32_t get32(const uint8_t* p)
    {
        return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 | static_cast<uint32_t>(p[2]) << 16
               | static_cast<uint32_t>(p[3]) << 24;
    }


    // The packet of a send: op 2 to `destination`, the envelope naming `uiid`, then `payload`.
    static std::vector<uint8_t> packet(uint32_t destination, uint32_t uiid, const uint8_t* payload, size_t length)
    {
        std::vector<uint8_t> p(8 + zorv::kIpcHeaderSize + length);
        put32(p.data(), kOpSend);
        put32(p.data() + 4, destination);
        ipcHeaderInfo h;
        h.uiid = uiid;
        h.labelCount = 1;
        h.size = static_cast<uint32_t>(zorv::kIpcHeaderSize + length);
        h.smallLabel = 1;
        h.largeLabel = zorv::kLabelThirdProto;
        h.payloadLength = static_cast<uint32_t>(length);
        zorv::encodeIpcHeader(h, p.data() + 8);
        std::copy(payload, payload + length, p.begin() + 8 + static_cast<long>(zorv::kIpcHeaderSize));
        return p;
    }

    // Receives until a delivery that `wanted` takes (its message: envelope and payload), or `timeout` has passed.
    // (Each receive waits at most `timeout`; only presence notices come unasked.)
    template <typename Wanted>
    bool receive(std::chrono::microseconds timeout, Wanted wanted)
    {
        setTimeout(timeout);
        for (;;) {
            const ssize_t n = ::recv(m_fd, m_buffer.data(), m_buffer.size(), 0);
            if (n < 0)
                return false;
            if (n >= 8 && get32(m_buffer.data()) == kOpDeliver && wanted(m_buffer.data() + 8, static_cast<size_t>(n) - 8))
                return true;
        }
    }

    // Sends op/task and returns the relay's answer (0 or 1), past the presence notices before it; -1 without one.
    int ask(uint32_t op, uint32_t task)
    {
        uint8_t packet[8];
        put32(packet, op);
        put32(packet + 4, task);
        if (::send(m_fd, packet, sizeof packet, MSG_NOSIGNAL) != sizeof packet)
            return -1;
        setTimeout(2s);
        for (;;) {
            const ssize_t n = ::recv(m_fd, m_buffer.data(), m_buffer.size(), 0);
            if (n < 0)
                return -1;
            if (n == 8 && get32(m_buffer.data()) == op)
                return static_cast<int>(get32(m_buffer.data() + 4));
        }
    }

    // The receive time-out, set only when it changes (a system call).
    void setTimeout(std::chrono::microseconds timeout)
    {
        if (timeout == m_timeout)
            return;
        timeval tv {static_cast<time_t>(timeout.count() / 1000000), static_cast<suseconds_t>(timeout.count() % 1000000)};
        ::setsockopt(m_fd, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv);
        m_timeout = timeout;
    }

    int m_fd = -1;
    uint8_t m_serial = 0;
    std::chrono::microseconds m_timeout {0};
    std::vector<uint8_t> m_buffer;
    std::vector<uint8_t> m_read; // the read packet of m_readReg and m_readLength
    uint32_t m_readReg = 0;
    uint16_t m_readLength = 0;
    uint16_t m_readCheck = 0; // its check value with serial number 0
    std::vector<uint8_t> m_echo;
};

struct World {
    std::string root;
    pid_t relay = -1;
    pid_t devsim = -1;
    pid_t party = -1;
    pid_t gridd = -1;
    pid_t modbus = -1;
    bool ready = false;
    WirePc pc;
};

World g_world;

std::string relaySocket() { return g_world.root + "/run/qipc.sock"; }

bool setUp()
{
    // In memory where the host has it: the simulated parties log every message, and the host's disk is not what
    // is measured.
    char pattern[] = "/dev/shm/zorv-gridd-bench-XXXXXX";
    char fallback[] = "/tmp/zorv-gridd-bench-XXXXXX";
    char* root = ::mkdtemp(pattern);
    if (root == nullptr)
        root = ::mkdtemp(fallback);
    if (root == nullptr)
        return false;
    g_world.root = root;
    ::setenv("ZORV_ROOT", root, 1);
    if (runToEnd({ZORV_DEVSIM_PATH, "--root", g_world.root, "prepare", "--flag-fpgaload"}) != 0)
        return false;
    g_world.relay = spawn({ZORV_RELAY_PATH, "--root", g_world.root}, kQuiet);
    if (!waitUntil([] { return relayAccepts(relaySocket()); }, 10s))
        return false;
    g_world.devsim = spawn({ZORV_DEVSIM_PATH, "--root", g_world.root, "serve", "--role", "all", "--quiet"});
    if (!waitUntil([] { return ::access((g_world.root + "/run/devsim-panel.ready").c_str(), F_OK) == 0; }, 10s))
        return false;
    if (!g_world.pc.open(relaySocket(), relayTask(kPcTask)))
        return false;
    g_world.party = spawn({"/proc/self/exe", "--party"});
    g_world.ready = waitUntil([] { return g_world.pc.connected(kEchoTask) == 0; }, 10s);
    return g_world.ready;
}

void tearDown()
{
    stopChild(g_world.gridd);
    stopChild(g_world.party);
    stopChild(g_world.modbus);
    g_world.pc.close();
    stopChild(g_world.devsim);
    stopChild(g_world.relay);
    if (!g_world.root.empty())
        removeTree(g_world.root);
}

// A fresh daemon; the time from its exec to the first answered read, or a negative value when none came.
double startDaemon()
{
    stopChild(g_world.gridd);
    const auto begin = Clock::now();
    g_world.gridd = spawn({GRIDD_PATH}, kQuiet);
    const auto deadline = begin + 20s;
    while (Clock::now() < deadline) {
        // Frames are not answered before the power-up reaches state 3, and are then dropped unanswered: ask again.
        if (g_world.pc.read(2ms))
            return std::chrono::duration<double>(Clock::now() - begin).count();
        std::this_thread::sleep_for(200us);
    }
    return -1;
}

bool daemonReady()
{
    if (g_world.gridd <= 0 && startDaemon() < 0)
        return false;
    // The ready report reaches the panel within 5 s of the power-up.
    return waitUntil([] { return fileText(g_world.root + "/var/sim/panel.log").find("register=0x14000000")
                                     != std::string::npos; },
                     15s);
}

void StartToFirstAnswer(benchmark::State& state)
{
    if (!g_world.ready) {
        state.SkipWithError("relay, device simulation or echo party not running");
        return;
    }
    std::vector<double> samples;
    for (auto _ : state) {
        const double seconds = startDaemon();
        if (seconds < 0) {
            state.SkipWithError("no answer from the daemon within 20 s");
            break;
        }
        state.SetIterationTime(seconds);
        samples.push_back(seconds * 1e3);
    }
    std::sort(samples.begin(), samples.end());
    if (!samples.empty()) {
        state.counters["median_ms"] = samples[samples.size() / 2];
        state.counters["min_ms"] = samples.front();
        state.counters["max_ms"] = samples.back();
    }
}
BENCHMARK(StartToFirstAnswer)->Iterations(7)->UseManualTime()->Unit(benchmark::kMillisecond);

// Nothing reaches the daemon for thirty seconds after its ready report: what its threads and the relay cost at rest.
void IdleDaemon(benchmark::State& state)
{
    if (!g_world.ready || !daemonReady()) {
        state.SkipWithError("daemon not ready");
        return;
    }
    std::this_thread::sleep_for(1s);
    for (auto _ : state) {
        const auto griddBefore = useOf(g_world.gridd);
        const auto relayBefore = useOf(g_world.relay);
        const double griddStat = statSeconds(g_world.gridd);
        const double relayStat = statSeconds(g_world.relay);
        const auto begin = Clock::now();
        std::this_thread::sleep_for(kIdleWindow);
        const double wall = std::chrono::duration<double>(Clock::now() - begin).count();
        const ProcessUse gridd = useBetween(griddBefore, useOf(g_world.gridd), wall, "gridd");
        const ProcessUse relay = useBetween(relayBefore, useOf(g_world.relay), wall, "relay");
        state.counters["gridd_cpu_pct"] = gridd.cpuPercent;
        state.counters["gridd_stat_cpu_pct"] = 100.0 * (statSeconds(g_world.gridd) - griddStat) / wall;
        state.counters["gridd_wakeups_per_s"] = gridd.wakeupsPerSecond;
        state.counters["relay_cpu_pct"] = relay.cpuPercent;
        state.counters["relay_stat_cpu_pct"] = 100.0 * (statSeconds(g_world.relay) - relayStat) / wall;
        state.counters["relay_wakeups_per_s"] = relay.wakeupsPerSecond;
    }
}
BENCHMARK(IdleDaemon)->Iterations(1)->Unit(benchmark::kMillisecond);

// Median, 99th percentile (microseconds) and round trips a second of back-to-back round trips.
void reportSamples(benchmark::State& state, std::vector<double>& samples, double seconds = 0)
{
    if (samples.empty())
        return;
    double total = 0;
    for (double us : samples)
        total += us;
    std::sort(samples.begin(), samples.end());
    state.counters["median_us"] = samples[samples.size() / 2];
    state.counters["p99_us"] = samples[std::min(samples.size() - 1, samples.size() * 99 / 100)];
    state.counters["per_s"] = static_cast<double>(samples.size()) / (seconds > 0 ? seconds : total * 1e-6);
}

// The CPU that the pinned runs (arg 1) share: $ZORV_BENCH_CPU, else the last one, which the system's own work
// leaves alone most often.
int benchCpu()
{
    const char* text = std::getenv("ZORV_BENCH_CPU");
    if (text != nullptr && text[0] != '\0')
        return std::atoi(text);
    return static_cast<int>(::sysconf(_SC_NPROCESSORS_ONLN)) - 1;
}

// The medians the summary line compares: the pinned PC read and the floor of relay_floor.c.
struct Pinned {
    double readMedianUs = -1, readP99Us = -1;
    double floorMedianUs = -1, floorP99Us = -1;
};
Pinned g_pinned;

// Round trips of one kind, with the scheduler placing the processes (arg 0) or all of them on one CPU (arg 1); the
// median and 99th percentile in microseconds through `median` and `p99` when given.
template <typename RoundTrip>
void measure(benchmark::State& state, RoundTrip roundTrip, double* median = nullptr, double* p99 = nullptr)
{
    const int cpu = state.range(0) == 1 ? benchCpu() : -1;
    const std::vector<pid_t> all = {g_world.relay, g_world.devsim, g_world.party, g_world.gridd, g_world.modbus,
                                    ::getpid()};
    for (pid_t pid : all)
        if (pid > 0)
            placeProcess(pid, cpu);
    std::vector<double> samples;
    samples.reserve(static_cast<size_t>(state.max_iterations));
    for (auto _ : state) {
        const auto begin = Clock::now();
        if (!roundTrip(1s)) {
            state.SkipWithError("round trip lost");
            break;
        }
        const double seconds = std::chrono::duration<double>(Clock::now() - begin).count();
        state.SetIterationTime(seconds);
        samples.push_back(seconds * 1e6);
    }
    for (pid_t pid : all)
        if (pid > 0)
            placeProcess(pid, -1);
    reportSamples(state, samples);
    if (!samples.empty() && state.range(0) == 1 && median != nullptr && p99 != nullptr) {
        *median = state.counters["median_us"];
        *p99 = state.counters["p99_us"];
    }
}

// A register read of PC software: to the relay, to the daemon's wait thread, dispatch and answer, back to the
// relay and here. The daemon also copies the request to the panel, as it does for every read.
void PcRegisterRead(benchmark::State& state)
{
    if (!g_world.ready || !daemonReady()) {
        state.SkipWithError("daemon not ready");
        return;
    }
    measure(state, [](std::chrono::microseconds timeout) { return g_world.pc.read(timeout); }, &g_pinned.readMedianUs,
            &g_pinned.readP99Us);
}
BENCHMARK(PcRegisterRead)->Arg(0)->Arg(1)->UseManualTime()->Iterations(5000)->Unit(benchmark::kMicrosecond);

std::string g_floorPath; // the relay_floor program built from ../shared/bench (--floor=PATH), or none

// Spawns one role of relay_floor on `cpu`, standard output to `out` (or /dev/null).
pid_t spawnFloor(const std::vector<std::string>& args, int cpu, int out = -1)
{
    std::vector<char*> argv;
    for (const std::string& a : args)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    ::posix_spawn_file_actions_init(&actions);
    if (out >= 0)
        ::posix_spawn_file_actions_adddup2(&actions, out, STDOUT_FILENO);
    else
        ::posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t pid = -1;
    const int r = ::posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    ::posix_spawn_file_actions_destroy(&actions);
    if (r != 0)
        return -1;
    placeProcess(pid, cpu);
    return pid;
}

double fieldOf(const std::string& text, const std::string& name)
{
    const size_t at = text.find(name + "=");
    return at == std::string::npos ? -1 : std::strtod(text.c_str() + at + name.size() + 1, nullptr);
}

// The floor of a relayed register round trip (relay_floor.c of the shared bench, which scripts/bench finds in
// ../shared/bench beside the checkout or beside the main checkout of a worktree, and builds): its relay, blocking
// echo server and client, all three on the pinned runs' CPU, measured in this run beside ours.
void RelayFloor(benchmark::State& state)
{
    if (g_floorPath.empty()) {
        state.SkipWithError("no relay_floor program (--floor=PATH): the floor is not measured");
        return;
    }
    const int cpu = benchCpu();
    const std::string sock = g_world.root + "/floor.sock";
    for (auto _ : state) {
        const pid_t relay = spawnFloor({g_floorPath, "relay", sock}, cpu);
        pid_t server = -1;
        if (relay > 0 && waitUntil([&sock] { return relayAccepts(sock); }, 10s))
            server = spawnFloor({g_floorPath, "server", sock, "block"}, cpu);
        // The client registers after the server: the first requests of its warm-up would find no route otherwise.
        std::this_thread::sleep_for(200ms);
        int pipefd[2] = {-1, -1};
        std::string text;
        if (server > 0 && ::pipe2(pipefd, O_CLOEXEC) == 0) {
            const pid_t client = spawnFloor({g_floorPath, "client", sock, std::to_string(kFloorRequests), "floor"},
                                            cpu, pipefd[1]);
            ::close(pipefd[1]);
            char chunk[256];
            ssize_t n;
            while ((n = ::read(pipefd[0], chunk, sizeof chunk)) > 0)
                text.append(chunk, static_cast<size_t>(n));
            ::close(pipefd[0]);
            if (client > 0)
                ::waitpid(client, nullptr, 0);
        }
        pid_t s = server, r = relay;
        stopChild(s);
        stopChild(r);
        const double median = fieldOf(text, "median_us");
        const double p99 = fieldOf(text, "p99_us");
        if (median <= 0) {
            state.SkipWithError("relay_floor did not report");
            break;
        }
        state.SetIterationTime(median * 1e-6);
        state.counters["median_us"] = median;
        state.counters["p99_us"] = p99;
        g_pinned.floorMedianUs = median;
        g_pinned.floorP99Us = p99;
    }
}
BENCHMARK(RelayFloor)->Iterations(1)->UseManualTime()->Unit(benchmark::kMicrosecond);

// The same round trip for a read that the daemon answers and copies to nobody.
void PcUncopiedRead(benchmark::State& state)
{
    if (!g_world.ready || !daemonReady()) {
        state.SkipWithError("daemon not ready");
        return;
    }
    measure(state, [](std::chrono::microseconds timeout) {
        return g_world.pc.read(timeout, kUncopiedRecord, kUncopiedLength);
    });
}
BENCHMARK(PcUncopiedRead)->Arg(0)->Arg(1)->UseManualTime()->Iterations(5000)->Unit(benchmark::kMicrosecond);

// One of several PC programs reading at once: after a first answered read it says so ("PATH.ready"), waits for
// "GO", makes `count` reads back to back and writes their wall time and each round trip (seconds, microseconds) to
// PATH.
int runClient(unsigned int task, int count, const std::string& path, const std::string& go)
{
    WirePc pc;
    if (!pc.open(std::string(std::getenv("ZORV_ROOT")) + "/run/qipc.sock", relayTask(task)))
        return 2;
    int rc = 0;
    if (!waitUntil([&pc] { return pc.read(100ms); }, 20s)) {
        rc = 3;
    } else {
        std::ofstream(path + ".ready").put('1');
        if (!waitUntil([&go] { return ::access(go.c_str(), F_OK) == 0; }, 60s))
            rc = 4;
    }
    std::vector<double> samples;
    const auto begin = Clock::now();
    for (int i = 0; rc == 0 && i < count; ++i) {
        const auto t0 = Clock::now();
        if (!pc.read(1s))
            rc = 5;
        samples.push_back(std::chrono::duration<double, std::micro>(Clock::now() - t0).count());
    }
    const double wall = std::chrono::duration<double>(Clock::now() - begin).count();
    if (rc == 0) {
        std::ofstream out(path);
        out << wall << '\n';
        for (double us : samples)
            out << us << '\n';
    }
    return rc;
}

// Register reads from several PC programs at once (arg 0 how many; arg 1: 0 the scheduler places the processes,
// 1 all of them on one CPU): each client's round trips, and the reads a second of all of them together.
void PcRegisterReadClients(benchmark::State& state)
{
    if (!g_world.ready || !daemonReady()) {
        state.SkipWithError("daemon not ready");
        return;
    }
    const int n = static_cast<int>(state.range(0));
    const int cpu = state.range(1) == 1 ? benchCpu() : -1;
    for (auto _ : state) {
        const std::string go = g_world.root + "/bench-go";
        ::unlink(go.c_str());
        std::vector<pid_t> clients;
        std::vector<std::string> files;
        for (int i = 0; i < n; ++i) {
            files.push_back(g_world.root + "/bench-client-" + std::to_string(i));
            ::unlink(files.back().c_str());
            ::unlink((files.back() + ".ready").c_str());
            clients.push_back(spawn({"/proc/self/exe", "--client", std::to_string(kClientTask + 0x100u * i),
                                     std::to_string(kClientReads), files.back(), go}));
        }
        const bool ready = waitUntil(
            [&files] {
                return std::all_of(files.begin(), files.end(),
                                   [](const std::string& f) { return ::access((f + ".ready").c_str(), F_OK) == 0; });
            },
            30s);
        std::vector<pid_t> placed = clients;
        for (pid_t pid : {g_world.relay, g_world.devsim, g_world.party, g_world.gridd, ::getpid()})
            placed.push_back(pid);
        for (pid_t pid : placed)
            placeProcess(pid, cpu);
        if (ready)
            std::ofstream(go).put('1');
        bool complete = ready;
        for (pid_t& pid : clients) {
            int status = 0;
            ::waitpid(pid, &status, 0);
            complete = complete && WIFEXITED(status) && WEXITSTATUS(status) == 0;
            pid = -1;
        }
        for (pid_t pid : placed)
            if (pid > 0)
                placeProcess(pid, -1);
        if (!complete) {
            state.SkipWithError("a client lost a read or never started");
            break;
        }
        std::vector<double> samples;
        double wall = 0;
        for (const std::string& f : files) {
            std::ifstream in(f);
            double w = 0, us = 0;
            in >> w;
            wall = std::max(wall, w);
            while (in >> us)
                samples.push_back(us);
        }
        state.SetIterationTime(wall);
        reportSamples(state, samples, wall);
    }
}
BENCHMARK(PcRegisterReadClients)
    ->Args({4, 0})
    ->Args({4, 1})
    ->UseManualTime()
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

// The same two hops without the daemon: a register-sized message to the echo party and back.
void RelayRoundTrip(benchmark::State& state)
{
    if (!g_world.ready) {
        state.SkipWithError("relay or echo party not running");
        return;
    }
    measure(state, [](std::chrono::microseconds timeout) { return g_world.pc.echo(timeout); });
}
BENCHMARK(RelayRoundTrip)->Arg(0)->Arg(1)->UseManualTime()->Iterations(5000)->Unit(benchmark::kMicrosecond);

#if ZORV_HAVE_LIBMODBUS
// The Modbus TCP server: one connection at a time, holding registers 0 to 15, every request answered at once.
int runModbusServer(int port)
{
    modbus_t* ctx = modbus_new_tcp("127.0.0.1", port);
    modbus_mapping_t* map = modbus_mapping_new(0, 0, 16, 0);
    if (ctx == nullptr || map == nullptr)
        return 2;
    map->tab_registers[0] = 0x1234;
    int listener = modbus_tcp_listen(ctx, 1);
    if (listener < 0)
        return 3;
    uint8_t query[MODBUS_TCP_MAX_ADU_LENGTH];
    while (modbus_tcp_accept(ctx, &listener) >= 0) {
        for (;;) {
            const int n = modbus_receive(ctx, query);
            if (n > 0)
                modbus_reply(ctx, query, n, map);
            else if (n < 0)
                break;
        }
        modbus_close(ctx);
    }
    modbus_mapping_free(map);
    modbus_free(ctx);
    return 0;
}

// A loopback TCP port that was free a moment ago.
int freePort()
{
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr {};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof addr;
    int port = -1;
    if (::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0
        && ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len) == 0)
        port = ntohs(addr.sin_port);
    ::close(fd);
    return port;
}

// For comparison: a one-register read (function 3) from a libmodbus TCP server on loopback in its own process.
void ModbusRead(benchmark::State& state)
{
    const int port = freePort();
    if (g_world.modbus <= 0 && port > 0)
        g_world.modbus = spawn({"/proc/self/exe", "--modbus-server", std::to_string(port)}, kQuiet);
    modbus_t* ctx = modbus_new_tcp("127.0.0.1", port);
    if (g_world.modbus <= 0 || ctx == nullptr
        || !waitUntil([ctx] { return modbus_connect(ctx) == 0; }, 10s)) {
        state.SkipWithError("Modbus server not running");
        if (ctx != nullptr)
            modbus_free(ctx);
        return;
    }
    modbus_set_response_timeout(ctx, 1, 0);
    measure(state, [ctx](std::chrono::microseconds) {
        uint16_t value = 0;
        return modbus_read_registers(ctx, 0, 1, &value) == 1 && value == 0x1234;
    });
    modbus_close(ctx);
    modbus_free(ctx);
    stopChild(g_world.modbus);
}
BENCHMARK(ModbusRead)->Arg(0)->Arg(1)->UseManualTime()->Iterations(5000)->Unit(benchmark::kMicrosecond);
#endif

// The receive path's work on one request frame: check value, then decoding (the 48-byte mosaic read).
void FrameDecode(benchmark::State& state)
{
    const std::vector<uint8_t> frame = WirePc::readFrame(1, kMosaicRecord, kMosaicLength);
    for (auto _ : state) {
        ZORV_VNTC::ThirdProtoVNTCMsg msg;
        int length = static_cast<int>(frame.size());
        const bool checked = ZORV_VNTC::VNTCMsg::Checkout(frame.data(), length);
        const int r = msg.Decode(frame.data(), length);
        benchmark::DoNotOptimize(checked);
        benchmark::DoNotOptimize(r);
        benchmark::DoNotOptimize(msg.m_uiRegisterUnitAddress);
    }
}
BENCHMARK(FrameDecode);

// The answer's encoding: the same read answered with its 48 bytes.
void FrameEncode(benchmark::State& state)
{
    const std::vector<uint8_t> frame = WirePc::readFrame(1, kMosaicRecord, kMosaicLength);
    ZORV_VNTC::ThirdProtoVNTCMsg msg;
    int length = static_cast<int>(frame.size());
    if (msg.Decode(frame.data(), length) != 0) {
        state.SkipWithError("request not decoded");
        return;
    }
    msg.m_usHeader = 0x55AA;
    msg.m_data.assign(kMosaicLength, 0x5A);
    uint8_t buffer[zorv::kFrameMaxSize];
    for (auto _ : state) {
        const int n = msg.Encode(buffer, sizeof buffer);
        benchmark::DoNotOptimize(n);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(FrameEncode);

// Last, after every load above: the most resident memory the daemon and the relay ever had.
void PeakMemory(benchmark::State& state)
{
    if (g_world.gridd <= 0) {
        state.SkipWithError("daemon not running");
        return;
    }
    for (auto _ : state) {
        state.counters["gridd_hwm_kib"] = static_cast<double>(statusKib(g_world.gridd, "VmHWM:"));
        state.counters["gridd_rss_kib"] = static_cast<double>(statusKib(g_world.gridd, "VmRSS:"));
        state.counters["relay_hwm_kib"] = static_cast<double>(statusKib(g_world.relay, "VmHWM:"));
    }
}
BENCHMARK(PeakMemory)->Iterations(1);

// The change backlog, after the peak memory above (the flood leaves stored scenes and names behind): four PC
// clients write for kFloodTime, each waiting for every answer and writing again 20 ms later, one write in ten a whole
// window, one in twenty a scene load, the others the name of its own scene; another client meanwhile names its scene
// and waits each time until flash holds the name. Then each flood client's last write and a window written after
// them: how long until they are in force (the last, the work queued when the flood stopped).
constexpr auto kFloodTime = 20s;
constexpr auto kInForceCap = 300s; // a backlog of minutes is reported as this
constexpr uint32_t kFloodClientTask = 0x0B3000; // client n at + 0x100 n
constexpr uint32_t kQuietClientTask = 0x0B3800;
constexpr uint32_t kBenchWindows = 0x13020010;    // window n's 48 bytes at + 48 n, its position from byte 5
constexpr uint32_t kBenchSceneNames = 0x13201000; // scene n's 256 bytes at + 0x1000 n
constexpr uint32_t kBenchLoadScene = 0x13510100;
constexpr uint32_t kBenchSaveScene = 0x13510102;

std::vector<uint8_t> sceneName(const std::string& text)
{
    std::vector<uint8_t> name(256, 0);
    std::copy(text.begin(), text.end(), name.begin());
    return name;
}

// The name of scene `scene` in flash.
std::string storedSceneName(uint8_t scene)
{
    char name[256] = {};
    const int fd = ::open((g_world.root + "/var/flash.bin").c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return std::string();
    const ssize_t n = ::pread(fd, name, sizeof name - 1, zorv::flashSceneSlot(scene) + zorv::kSceneSlotName);
    ::close(fd);
    return n > 0 ? std::string(name) : std::string();
}

std::vector<uint8_t> benchWindow(uint8_t w, uint32_t i)
{
    std::vector<uint8_t> record(48, 0);
    record[0] = 1;
    record[1] = record[2] = record[3] = w;
    const uint32_t fields[4] = {i % 1000, i / 1000 % 500, 160 + i % 800, 90 + i % 600};
    for (int f = 0; f < 4; ++f)
        for (int b = 0; b < 4; ++b)
            record[5 + 4 * f + b] = static_cast<uint8_t>(fields[f] >> (8 * b));
    return record;
}

double since(Clock::time_point t) { return std::chrono::duration<double>(Clock::now() - t).count(); }

void ChangeBacklog(benchmark::State& state)
{
    if (!g_world.ready || !daemonReady()) {
        state.SkipWithError("daemon not ready");
        return;
    }
    for (uint8_t scene = 0; scene < 3; ++scene)
        if (!g_world.pc.write(kBenchSaveScene, {scene}, 30s)) {
            state.SkipWithError("scene not stored");
            return;
        }
    const long idleKib = statusKib(g_world.gridd, "VmRSS:");
    for (auto _ : state) {
        std::atomic<bool> stop {false};
        std::atomic<long> writes {0};
        std::vector<Clock::time_point> lastAnswer(4);
        std::vector<std::thread> clients;
        for (int c = 0; c < 4; ++c)
            clients.emplace_back([&, c] {
                WirePc pc;
                if (!pc.open(relaySocket(), relayTask(kFloodClientTask + 0x100u * c)))
                    return;
                const uint8_t scene = static_cast<uint8_t>(3 + c);
                for (uint32_t i = 0; !stop; ++i) {
                    const unsigned kind = i % 20;
                    if (kind == 5 || kind == 15)
                        pc.write(kBenchWindows + 48 * (i % 3), benchWindow(static_cast<uint8_t>(i % 3), i), 30s);
                    else if (kind == 10)
                        pc.write(kBenchLoadScene, {static_cast<uint8_t>(i / 20 % 3)}, 30s);
                    else
                        pc.write(kBenchSceneNames + 0x1000 * scene, sceneName("flood " + std::to_string(i)), 30s);
                    ++writes;
                    std::this_thread::sleep_for(20ms);
                }
                if (pc.write(kBenchSceneNames + 0x1000 * scene, sceneName("last " + std::to_string(c)), 30s))
                    lastAnswer[static_cast<size_t>(c)] = Clock::now();
            });
        WirePc quiet;
        std::vector<double> quietSeconds;
        if (quiet.open(relaySocket(), relayTask(kQuietClientTask))) {
            const auto end = Clock::now() + kFloodTime;
            for (int n = 0; Clock::now() < end; ++n) {
                const std::string name = "quiet " + std::to_string(n);
                const auto sent = Clock::now();
                if (!quiet.write(kBenchSceneNames + 0x1000 * 9, sceneName(name), 30s))
                    break;
                waitUntil([&] { return storedSceneName(9) == name; }, kInForceCap);
                quietSeconds.push_back(since(sent));
                std::this_thread::sleep_for(500ms);
            }
        }
        const long floodKib = statusKib(g_world.gridd, "VmRSS:");
        stop = true;
        for (std::thread& t : clients)
            t.join();
        // A window written once the clients have stopped is in force when all that was queued before it is done.
        const auto stopped = Clock::now();
        const std::vector<uint8_t> window = benchWindow(2, 424242);
        const std::vector<uint8_t> position(window.begin() + 5, window.begin() + 21);
        g_world.pc.write(kBenchWindows + 96, window, 30s);
        std::vector<double> lastSeconds(4, -1);
        double windowSeconds = -1;
        waitUntil(
            [&] {
                for (int c = 0; c < 4; ++c)
                    if (lastSeconds[static_cast<size_t>(c)] < 0
                        && storedSceneName(static_cast<uint8_t>(3 + c)) == "last " + std::to_string(c))
                        lastSeconds[static_cast<size_t>(c)] = since(lastAnswer[static_cast<size_t>(c)]);
                if (windowSeconds < 0 && g_world.pc.readData(kBenchWindows + 96 + 5, 16, 1s) == position)
                    windowSeconds = since(stopped);
                return windowSeconds >= 0
                       && std::all_of(lastSeconds.begin(), lastSeconds.end(), [](double d) { return d >= 0; });
            },
            kInForceCap);
        state.SetIterationTime(since(stopped));
        std::sort(quietSeconds.begin(), quietSeconds.end());
        state.counters["writes_per_s"] = static_cast<double>(writes.load()) /
                                         std::chrono::duration<double>(kFloodTime).count();
        if (!quietSeconds.empty()) {
            state.counters["other_write_median_s"] = quietSeconds[quietSeconds.size() / 2];
            state.counters["other_write_max_s"] = quietSeconds.back();
        }
        // -1: not in force within kInForceCap.
        state.counters["last_write_in_force_s"] =
            std::find(lastSeconds.begin(), lastSeconds.end(), -1.0) != lastSeconds.end()
                ? -1.0
                : *std::max_element(lastSeconds.begin(), lastSeconds.end());
        state.counters["queued_work_at_stop_s"] = windowSeconds;
        state.counters["gridd_rss_growth_kib"] = static_cast<double>(floodKib - idleKib);
    }
}
BENCHMARK(ChangeBacklog)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

} // namespace

int main(int argc, char** argv)
{
    if (argc > 1 && std::strcmp(argv[1], "--party") == 0)
        return runParty();
    if (argc == 6 && std::strcmp(argv[1], "--client") == 0)
        return runClient(static_cast<unsigned int>(std::strtoul(argv[2], nullptr, 10)), std::atoi(argv[3]), argv[4],
                         argv[5]);
#if ZORV_HAVE_LIBMODBUS
    if (argc == 3 && std::strcmp(argv[1], "--modbus-server") == 0)
        return runModbusServer(std::atoi(argv[2]));
#endif
    // --floor=PATH: the relay_floor program to measure beside the daemon.
    for (int i = 1; i < argc; ++i) {
        if (std::strncmp(argv[i], "--floor=", 8) != 0)
            continue;
        g_floorPath = argv[i] + 8;
        for (int j = i; j + 1 < argc; ++j)
            argv[j] = argv[j + 1];
        --argc;
        break;
    }
    benchmark::Initialize(&argc, argv);
    if (!setUp())
        std::fprintf(stderr, "gridd_bench: relay, device simulation or echo party did not come up\n");
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    tearDown();
    if (g_pinned.readMedianUs > 0 && g_pinned.floorMedianUs > 0)
        std::printf("pinned to CPU %d: PC register read median %.1f us (p99 %.1f), relay floor median %.1f us "
                    "(p99 %.1f): %.2fx the floor\n",
                    benchCpu(), g_pinned.readMedianUs, g_pinned.readP99Us, g_pinned.floorMedianUs,
                    g_pinned.floorP99Us, g_pinned.readMedianUs / g_pinned.floorMedianUs);
    else if (g_floorPath.empty())
        std::printf("relay floor not measured: no relay_floor program given\n");
    return 0;
}
