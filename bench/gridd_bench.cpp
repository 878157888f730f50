// What the daemon costs and how fast it answers, with its neighbours as real processes in a temporary root: the
// relay, the simulated device (panel stand-in and plinthd) and gridd. Measured in one run, side by side: the time
// from exec to the first answered register read; the idle daemon's processor share and wake-ups (and the relay's);
// a PC register read through the relay from one and from four clients (median, p99, reads a second) beside the
// bare two-hop relay round trip of a register-sized message and beside a Modbus TCP server on loopback answering a
// one-register read (libmodbus, when it was found at configure time), each with the scheduler placing the
// processes and with all of them on one CPU; the frame decoder and encoder per frame; the peak resident memory of
// the daemon and the relay. The echo party, the PC clients and the Modbus server are this program again, started
// with "--party", "--client" and "--modbus-server".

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

std::atomic<bool> g_stop {false};

void onStop(int) { g_stop = true; }

int queueMessage(__qsess_st*, void* context, void* message, unsigned int length)
{
    return qipc_enq(&message, context, message, length) >= 0 ? 0 : 3;
}

unsigned int relayTask(unsigned int code) { return qcard_bit_self() << 24 | code; }

// The echo party: the programs' two receive threads (the library's wait loop, and a taker that retries every
// 100 us), returning every message to its sender.
int runParty()
{
    std::signal(SIGTERM, onStop);
    if (qipc_init(kEchoTask, 0) != 0)
        return 2;
    std::thread waiter([] {
        while (!g_stop && qipc_loop_wait(nullptr, queueMessage) != 0) {
        }
    });
    while (!g_stop) {
        void* handle = nullptr;
        if (qipc_deq(&handle) < 0) {
            std::this_thread::sleep_for(100us);
            continue;
        }
        auto* bytes = static_cast<uint8_t*>(qipc_que_attach(handle));
        if (bytes != nullptr) {
            const uint32_t length = zorv::decodeIpcHeader(bytes).payloadLength;
            qipc_send(relayTask(zorv::kTaskRelayGridd), bytes,
                      static_cast<unsigned int>(zorv::kIpcHeaderSize + length));
        }
        qipc_que_detach(handle, bytes);
    }
    zorv_qipc_shutdown();
    waiter.join();
    return 0;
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

struct World {
    std::string root;
    pid_t relay = -1;
    pid_t devsim = -1;
    pid_t party = -1;
    pid_t gridd = -1;
    pid_t modbus = -1;
    std::thread waiter;
    bool ready = false;
    uint8_t serial = 0;
};

World g_world;

bool setUp()
{
    char pattern[] = "/tmp/zorv-gridd-bench-XXXXXX";
    if (::mkdtemp(pattern) == nullptr)
        return false;
    g_world.root = pattern;
    ::setenv("ZORV_ROOT", pattern, 1);
    if (runToEnd({ZORV_DEVSIM_PATH, "--root", g_world.root, "prepare", "--flag-fpgaload"}) != 0)
        return false;
    g_world.relay = spawn({ZORV_RELAY_PATH, "--root", g_world.root}, kQuiet);
    if (!waitUntil([] { return relayAccepts(g_world.root + "/run/qipc.sock"); }, 10s))
        return false;
    g_world.devsim = spawn({ZORV_DEVSIM_PATH, "--root", g_world.root, "serve", "--role", "all", "--quiet"});
    if (!waitUntil([] { return ::access((g_world.root + "/run/devsim-panel.ready").c_str(), F_OK) == 0; }, 10s))
        return false;
    if (qipc_init(relayTask(kPcTask), 0) != 0)
        return false;
    g_world.waiter = std::thread([] {
        while (!g_stop && qipc_loop_wait(nullptr, queueMessage) != 0) {
        }
    });
    g_world.party = spawn({"/proc/self/exe", "--party"});
    g_world.ready = waitUntil([] { return qipc_connect_chk_task_by_taskid(kEchoTask) == 0; }, 10s);
    return g_world.ready;
}

void tearDown()
{
    stopChild(g_world.gridd);
    stopChild(g_world.party);
    stopChild(g_world.modbus);
    g_stop = true;
    zorv_qipc_shutdown();
    if (g_world.waiter.joinable())
        g_world.waiter.join();
    stopChild(g_world.devsim);
    stopChild(g_world.relay);
    if (!g_world.root.empty())
        removeTree(g_world.root);
}

// Takes the next message off the queue (qipc_deq waits on an empty queue itself), or nothing by `deadline`.
bool takeMessage(std::vector<uint8_t>& out, Clock::time_point deadline)
{
    for (;;) {
        void* handle = nullptr;
        if (qipc_deq(&handle) == 0) {
            auto* bytes = static_cast<uint8_t*>(qipc_que_attach(handle));
            if (bytes != nullptr)
                out.assign(bytes, bytes + zorv::kIpcHeaderSize + zorv::decodeIpcHeader(bytes).payloadLength);
            qipc_que_detach(handle, bytes);
            return bytes != nullptr;
        }
        if (Clock::now() >= deadline)
            return false;
    }
}

void dropQueued()
{
    std::vector<uint8_t> scrap;
    while (takeMessage(scrap, Clock::now())) {
    }
}

// A read request as PC software sends it: to the relay task 0x070300, the daemon named in the envelope.
std::vector<uint8_t> readRequest(uint8_t serial, uint32_t reg = kMosaicRecord, uint16_t length = kMosaicLength)
{
    std::vector<uint8_t> f = {0x55, 0xAA, 0x00, serial, 0, 0, 0, 0, 0, 0, 0x00, 0};
    for (unsigned shift = 0; shift < 32; shift += 8)
        f.push_back(static_cast<uint8_t>(reg >> shift));
    f.push_back(static_cast<uint8_t>(length));
    f.push_back(static_cast<uint8_t>(length >> 8));
    unsigned sum = 0x5555;
    for (size_t i = 2; i < f.size(); ++i)
        sum += f[i];
    f.push_back(static_cast<uint8_t>(sum));
    f.push_back(static_cast<uint8_t>(sum >> 8));
    std::vector<uint8_t> m(zorv::kIpcHeaderSize);
    ipcHeaderInfo h;
    h.uiid = relayTask(zorv::kTaskGridd);
    h.labelCount = 1;
    h.size = static_cast<uint32_t>(m.size() + f.size());
    h.smallLabel = 1;
    h.largeLabel = zorv::kLabelThirdProto;
    h.payloadLength = static_cast<uint32_t>(f.size());
    zorv::encodeIpcHeader(h, m.data());
    m.insert(m.end(), f.begin(), f.end());
    return m;
}

// Sends one read and waits for its answer (header AA 55, the same serial number) until `deadline`.
bool readOnce(Clock::time_point deadline, uint32_t reg = kMosaicRecord, uint16_t length = kMosaicLength)
{
    const uint8_t serial = static_cast<uint8_t>(++g_world.serial == 0 ? ++g_world.serial : g_world.serial);
    const std::vector<uint8_t> request = readRequest(serial, reg, length);
    if (qipc_send(relayTask(zorv::kTaskRelayFpx), request.data(), static_cast<unsigned int>(request.size())) != 0)
        return false;
    std::vector<uint8_t> m;
    while (takeMessage(m, deadline)) {
        const size_t f = zorv::kIpcHeaderSize;
        if (m.size() >= f + 20 && m[f] == 0xAA && m[f + 1] == 0x55 && m[f + 3] == serial)
            return true;
    }
    return false;
}

// A fresh daemon; the time from its exec to the first answered read, or a negative value when none came.
double startDaemon()
{
    stopChild(g_world.gridd);
    dropQueued();
    const auto begin = Clock::now();
    g_world.gridd = spawn({GRIDD_PATH}, kQuiet);
    const auto deadline = begin + 20s;
    while (Clock::now() < deadline) {
        // Frames are not answered before the power-up reaches state 3, and are then dropped unanswered: ask again.
        if (readOnce(Clock::now() + 2ms))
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

// Round trips of one kind, with the scheduler placing the processes (arg 0) or all of them on CPU 0 (arg 1).
template <typename RoundTrip>
void measure(benchmark::State& state, RoundTrip roundTrip)
{
    const int cpu = state.range(0) == 1 ? 0 : -1;
    const std::vector<pid_t> all = {g_world.relay, g_world.devsim, g_world.party, g_world.gridd, g_world.modbus,
                                    ::getpid()};
    for (pid_t pid : all)
        if (pid > 0)
            placeProcess(pid, cpu);
    std::vector<double> samples;
    samples.reserve(static_cast<size_t>(state.max_iterations));
    for (auto _ : state) {
        const auto begin = Clock::now();
        if (!roundTrip(begin + 1s)) {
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
}

// A register read of PC software: to the relay, to the daemon's receive thread, dispatch and answer, back to the
// relay and here. The daemon also copies the request to the panel, as it does for every read.
void PcRegisterRead(benchmark::State& state)
{
    if (!g_world.ready || !daemonReady()) {
        state.SkipWithError("daemon not ready");
        return;
    }
    dropQueued();
    measure(state, [](Clock::time_point deadline) { return readOnce(deadline); });
}
BENCHMARK(PcRegisterRead)->Arg(0)->Arg(1)->UseManualTime()->Iterations(5000)->Unit(benchmark::kMicrosecond);

// The same round trip for a read that the daemon answers and copies to nobody.
void PcUncopiedRead(benchmark::State& state)
{
    if (!g_world.ready || !daemonReady()) {
        state.SkipWithError("daemon not ready");
        return;
    }
    dropQueued();
    measure(state, [](Clock::time_point deadline) { return readOnce(deadline, kUncopiedRecord, kUncopiedLength); });
}
BENCHMARK(PcUncopiedRead)->Arg(0)->Arg(1)->UseManualTime()->Iterations(5000)->Unit(benchmark::kMicrosecond);

// One of several PC programs reading at once: after a first answered read it says so ("PATH.ready"), waits for
// "GO", makes `count` reads back to back and writes their wall time and each round trip (seconds, microseconds) to
// PATH.
int runClient(unsigned int task, int count, const std::string& path, const std::string& go)
{
    std::signal(SIGTERM, onStop);
    if (qipc_init(relayTask(task), 0) != 0)
        return 2;
    std::thread waiter([] {
        while (!g_stop && qipc_loop_wait(nullptr, queueMessage) != 0) {
        }
    });
    int rc = 0;
    if (!waitUntil([] { return readOnce(Clock::now() + 100ms); }, 20s)) {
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
        if (!readOnce(t0 + 1s))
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
    g_stop = true;
    zorv_qipc_shutdown();
    waiter.join();
    return rc;
}

// Register reads from several PC programs at once (arg 0 how many; arg 1: 0 the scheduler places the processes,
// 1 all of them on CPU 0): each client's round trips, and the reads a second of all of them together.
void PcRegisterReadClients(benchmark::State& state)
{
    if (!g_world.ready || !daemonReady()) {
        state.SkipWithError("daemon not ready");
        return;
    }
    const int n = static_cast<int>(state.range(0));
    const int cpu = state.range(1) == 1 ? 0 : -1;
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
    dropQueued();
    std::vector<uint8_t> message(zorv::kIpcHeaderSize + kFrameBytes, 0x11);
    ipcHeaderInfo h;
    h.uiid = kEchoTask;
    h.labelCount = 1;
    h.size = static_cast<uint32_t>(message.size());
    h.smallLabel = 1;
    h.largeLabel = zorv::kLabelThirdProto;
    h.payloadLength = kFrameBytes;
    zorv::encodeIpcHeader(h, message.data());
    measure(state, [&message](Clock::time_point deadline) {
        std::vector<uint8_t> m;
        return qipc_send(relayTask(zorv::kTaskRelayGridd), message.data(), static_cast<unsigned int>(message.size()))
                   == 0
               && takeMessage(m, deadline);
    });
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
    measure(state, [ctx](Clock::time_point) {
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
    const std::vector<uint8_t> message = readRequest(1);
    const std::vector<uint8_t> frame(message.begin() + zorv::kIpcHeaderSize, message.end());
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
    const std::vector<uint8_t> message = readRequest(1);
    ZORV_VNTC::ThirdProtoVNTCMsg msg;
    int length = static_cast<int>(message.size() - zorv::kIpcHeaderSize);
    if (msg.Decode(message.data() + zorv::kIpcHeaderSize, length) != 0) {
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
    benchmark::Initialize(&argc, argv);
    if (!setUp())
        std::fprintf(stderr, "gridd_bench: relay, device simulation or echo party did not come up\n");
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    tearDown();
    return 0;
}
