// What the panel program costs and how fast it answers, with the whole device as real processes in a temporary
// root: the relay, zorv-devsim serve --no-panel (plinthd), gridd with its trace and fpx as the panel (its first
// start answered through the keypad). Measured, in this order:
// - fpx's second start, exec to its home window painted (the stamp the panel writes when ZORV_FIRST_PAINT_FILE
//   names a file), beside a minimal Qt Widgets program stamped the same way, the two started in turn; the panel
//   started last stays up for the rest; with them, in turn, a floor under the panel's start: its menu pages as bare
//   tables of plain rows (page_floor), without and with the pages' style sheets;
// - the idle panel's processor share and wake-ups with its link up, over 10 s, thread by thread;
// - a key tapped into the keypad FIFO (the freeze key on the home window) to the daemon's trace line of the panel's
//   write arriving (gridd's receive thread, before its handler), seen through inotify on its output;
// - a PC write of window 0's record to the panel's store (the panel's own log line of the stored value, timed by
//   the monotonic clock it shares with this program);
// - the panel's peak resident memory (VmHWM) after all of it.
// Each latency as median and 99th percentile.

#include "ipcheader.h"
#include "processuse.h"
#include "qipc.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <poll.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <map>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

using namespace std::chrono_literals;
using namespace zorv::bench;

constexpr unsigned int kPcTask = 0x0B1900; // this program as PC configuration software
constexpr uint32_t kWindow0 = 0x13020010;
constexpr uint16_t kWindowLength = 48;
constexpr auto kIdleWindow = 10s;
constexpr int kWrites = 200;
constexpr int kStarts = 10; // of each program
constexpr int kTaps = 200;
// A person's pace: the daemon's display-mode handler takes its time (the device's settling delays) after each.
constexpr auto kTapPace = 150ms;
constexpr uint8_t kFreezeKey = 14;
constexpr uint8_t kKeyUp = 0x80;

unsigned int slotTask(unsigned int code) { return qcard_bit_self() << 24 | code; }

// What a growing file holds from byte `from` on.
std::string fileFrom(const std::string& path, size_t from)
{
    std::ifstream in(path);
    in.seekg(static_cast<std::streamoff>(from));
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

int queueMessage(__qsess_st*, void* context, void* message, unsigned int length)
{
    return qipc_enq(&message, context, message, length) >= 0 ? 0 : 3;
}

struct World {
    std::string root;
    pid_t relay = -1;
    pid_t devsim = -1;
    pid_t gridd = -1;
    pid_t fpx = -1;
    std::thread waiter;
    bool ready = false;
    uint8_t serial = 0;
};

World g_world;

std::string devsim() { return ZORV_DEVSIM_PATH; }

// The panel's log lines carry the monotonic clock in seconds.
std::vector<std::string> panelEnvironment(const std::vector<std::string>& more = {})
{
    std::vector<std::string> env = {"QT_QPA_PLATFORM=offscreen", "QT_MESSAGE_PATTERN=%{time boot} %{message}"};
    env.insert(env.end(), more.begin(), more.end());
    return env;
}

// A frame to the daemon through the relay task, as PC software sends it.
std::vector<uint8_t> request(uint8_t serial, uint8_t code, uint32_t reg, uint16_t length,
                             const std::vector<uint8_t>& data = {})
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
    std::vector<uint8_t> m(zorv::kIpcHeaderSize);
    ipcHeaderInfo h {};
    h.uiid = slotTask(zorv::kTaskGridd);
    h.labelCount = 1;
    h.size = static_cast<uint32_t>(m.size() + f.size());
    h.smallLabel = 1;
    h.largeLabel = zorv::kLabelThirdProto;
    h.payloadLength = static_cast<uint32_t>(f.size());
    zorv::encodeIpcHeader(h, m.data());
    m.insert(m.end(), f.begin(), f.end());
    return m;
}

// Sends one request and waits for its answer; the answer's data, or false.
bool ask(uint8_t code, uint32_t reg, uint16_t length, const std::vector<uint8_t>& data, std::vector<uint8_t>& answer)
{
    const uint8_t serial = ++g_world.serial == 0 ? ++g_world.serial : g_world.serial;
    const std::vector<uint8_t> m = request(serial, code, reg, length, data);
    if (qipc_send(slotTask(zorv::kTaskRelayFpx), m.data(), static_cast<unsigned int>(m.size())) != 0)
        return false;
    const auto deadline = Clock::now() + 3s;
    while (Clock::now() < deadline) {
        void* handle = nullptr;
        if (qipc_deq(&handle) != 0)
            continue;
        auto* bytes = static_cast<uint8_t*>(qipc_que_attach(handle));
        bool mine = false;
        if (bytes != nullptr) {
            const uint32_t n = zorv::decodeIpcHeader(bytes).payloadLength;
            const uint8_t* f = bytes + zorv::kIpcHeaderSize;
            mine = n >= 20 && f[0] == 0xAA && f[1] == 0x55 && f[3] == serial && f[2] == 0;
            if (mine)
                answer.assign(f + 18, f + n - 2);
        }
        qipc_que_detach(handle, bytes);
        if (mine)
            return true;
    }
    return false;
}

bool daemonAnswers()
{
    std::vector<uint8_t> a;
    return ask(0, 0x13060000, 48, {}, a);
}

bool setUp()
{
    char pattern[] = "/tmp/zorv-panel-bench-XXXXXX";
    if (::mkdtemp(pattern) == nullptr)
        return false;
    g_world.root = pattern;
    ::setenv("ZORV_ROOT", pattern, 1);
    if (runToEnd({devsim(), "--root", g_world.root, "prepare", "--flag-fpgaload", "--flag-fpgaspi"}) != 0)
        return false;
    g_world.relay = spawn({ZORV_RELAY_PATH, "--root", g_world.root}, kQuiet);
    if (!waitUntil([] { return ::access((g_world.root + "/run/qipc.sock").c_str(), F_OK) == 0; }, 10s))
        return false;
    g_world.devsim = spawn({devsim(), "--root", g_world.root, "serve", "--no-panel", "--quiet"}, kQuiet);
    if (!waitUntil([] { return ::access((g_world.root + "/run/devsim-plinthd.ready").c_str(), F_OK) == 0; }, 10s))
        return false;
    // With its trace, on its standard output: the key's end point.
    g_world.gridd = spawn({GRIDD_PATH, "-debug"}, g_world.root + "/gridd.out");
    g_world.fpx = spawn({FPX_PATH}, panelEnvironment(), g_world.root + "/fpx.out");
    if (qipc_init(slotTask(kPcTask), 0) != 0)
        return false;
    g_world.waiter = std::thread([] {
        while (qipc_loop_wait(nullptr, queueMessage) != 0) {
        }
    });
    // A new device: the panel asks for its language first; OK chooses English, and its link starts after that.
    waitUntil([] { return fileText(g_world.root + "/fpx.out").find("QIPC Init") != std::string::npos
                          || ::access((g_world.root + "/etc/init.d/flag_fpxspi").c_str(), F_OK) == 0; },
              20s);
    std::this_thread::sleep_for(1s);
    runToEnd({devsim(), "--root", g_world.root, "key", "press", "34"});
    runToEnd({devsim(), "--root", g_world.root, "key", "release", "34"});
    g_world.ready = waitUntil([] { return daemonAnswers(); }, 60s);
    return g_world.ready;
}

void tearDown()
{
    stopChild(g_world.fpx);
    stopChild(g_world.gridd);
    zorv_qipc_shutdown();
    if (g_world.waiter.joinable())
        g_world.waiter.join();
    stopChild(g_world.devsim);
    stopChild(g_world.relay);
    if (!g_world.root.empty())
        removeTree(g_world.root);
}

// The median and the 99th percentile of `samples`, sorted in place; false when there are none.
bool spread(std::vector<double>& samples, double& median, double& p99)
{
    if (samples.empty())
        return false;
    std::sort(samples.begin(), samples.end());
    median = samples[samples.size() / 2];
    p99 = samples[std::min(samples.size() - 1, samples.size() * 99 / 100)];
    return true;
}

double nowMs() { return std::chrono::duration<double, std::milli>(Clock::now().time_since_epoch()).count(); }

// Starts a program that writes its first-paint stamp (monotonic ns) to `stamp` and waits for it: the milliseconds
// from just before the exec to the stamp, or -1. The program is left running in `pid`.
double timedStart(const std::vector<std::string>& args, const std::vector<std::string>& env, const std::string& output,
                  const std::string& stamp, pid_t& pid)
{
    ::unlink(stamp.c_str());
    const double begin = nowMs();
    pid = spawn(args, env, output);
    if (pid <= 0 || !waitUntil([&] { return ::access(stamp.c_str(), F_OK) == 0; }, 30s))
        return -1;
    return std::strtod(fileText(stamp).c_str(), nullptr) * 1e-6 - begin;
}

// fpx's second start with the daemon up (its first start, with the language dialog, was made at set-up), beside a
// minimal Qt Widgets program built with the same flags and the panel's pages built bare, plain and styled: all in
// turn, so that the host's load falls on each.
void StartToFirstPaint(benchmark::State& state)
{
    if (!g_world.ready) {
        state.SkipWithError("device not up");
        return;
    }
    // The first start is in the item file (item 1072 "1") before that panel goes, else the next start would be a
    // first start again: the store writes a second after a change.
    const auto firstStartStored = [] {
        const std::string file = fileText(g_world.root + "/usr/zorv/etc/fpx/config/config.xml");
        const size_t item = file.find("<Items Index=\"1072\"");
        const size_t end = file.find("</Items>", item);
        const size_t value = file.find("<Value>1</Value>", item);
        return item != std::string::npos && value != std::string::npos && value < end;
    };
    if (!waitUntil(firstStartStored, 10s)) {
        state.SkipWithError("the first start was not stored");
        return;
    }
    const std::string log = g_world.root + "/fpx.out";
    const std::string stamp = g_world.root + "/first-paint.stamp";
    const std::string paint = std::string("ZORV_FIRST_PAINT_FILE=") + stamp;
    // Each yardstick runs and is stopped at once.
    const auto yardstick = [&](const std::vector<std::string>& args) {
        pid_t pid = -1;
        const double ms = timedStart(args, {"QT_QPA_PLATFORM=offscreen", paint}, kQuiet, stamp, pid);
        stopChild(pid);
        return ms;
    };
    std::vector<double> panel, minimal, floor, styledFloor;
    for (auto _ : state) {
        for (int i = 0; i < kStarts; ++i) {
            stopChild(g_world.fpx);
            const double p = timedStart({FPX_PATH}, panelEnvironment({paint}), log, stamp, g_world.fpx);
            const double m = yardstick({MINIMAL_WINDOW_PATH});
            const double f = yardstick({PAGE_FLOOR_PATH});
            const double s = yardstick({PAGE_FLOOR_PATH, "--styled"});
            if (p < 0 || m < 0 || f < 0 || s < 0) {
                state.SkipWithError(p < 0 ? "fpx painted no home window" : "a yardstick painted nothing");
                return;
            }
            panel.push_back(p);
            minimal.push_back(m);
            floor.push_back(f);
            styledFloor.push_back(s);
        }
    }
    // The panel started last goes on with its link: the figures below are its.
    if (!waitUntil([] { return daemonAnswers(); }, 30s)) {
        state.SkipWithError("the daemon stopped answering");
        return;
    }
    double fpxMedian = 0, minMedian = 0, floorMedian = 0, styledMedian = 0, p99 = 0;
    spread(panel, fpxMedian, p99);
    spread(minimal, minMedian, p99);
    spread(floor, floorMedian, p99);
    spread(styledFloor, styledMedian, p99);
    state.counters["fpx_median_ms"] = fpxMedian;
    state.counters["fpx_max_ms"] = panel.back();
    state.counters["minimal_median_ms"] = minMedian;
    state.counters["minimal_max_ms"] = minimal.back();
    state.counters["ratio"] = fpxMedian / minMedian;
    state.counters["floor_median_ms"] = floorMedian;
    state.counters["floor_ratio"] = floorMedian / minMedian;
    state.counters["styled_floor_median_ms"] = styledMedian;
    state.counters["styled_floor_ratio"] = styledMedian / minMedian;
}
BENCHMARK(StartToFirstPaint)->Iterations(1)->Unit(benchmark::kMillisecond);

// Nothing reaches the panel for ten seconds, its link up: what its threads cost at rest.
void IdlePanelWithLink(benchmark::State& state)
{
    if (!g_world.ready) {
        state.SkipWithError("device not up");
        return;
    }
    std::this_thread::sleep_for(2s);
    for (auto _ : state) {
        const auto before = useOf(g_world.fpx);
        const auto begin = Clock::now();
        std::this_thread::sleep_for(kIdleWindow);
        const double wall = std::chrono::duration<double>(Clock::now() - begin).count();
        const auto after = useOf(g_world.fpx);
        unsigned long long ns = 0, switches = 0;
        for (const auto& [tid, a] : after) {
            const auto b = before.find(tid);
            const unsigned long long ns0 = b != before.end() ? b->second.ns : 0;
            const unsigned long long sw0 = b != before.end() ? b->second.switches : 0;
            ns += a.ns - ns0;
            switches += a.switches - sw0;
            std::fprintf(stderr, "  fpx thread %-16s %8.1f wake-ups/s %7.3f %% CPU\n", a.name.c_str(),
                         static_cast<double>(a.switches - sw0) / wall,
                         100.0 * static_cast<double>(a.ns - ns0) * 1e-9 / wall);
        }
        state.counters["fpx_cpu_pct"] = 100.0 * static_cast<double>(ns) * 1e-9 / wall;
        state.counters["fpx_wakeups_per_s"] = static_cast<double>(switches) / wall;
    }
}
BENCHMARK(IdlePanelWithLink)->Iterations(1)->Unit(benchmark::kMillisecond);

// Writes a key's press and release into the keypad FIFO at once, as a quick tap; false when nobody reads it.
bool tap(uint8_t code)
{
    const std::string path = g_world.root + "/dev/keypad0";
    const int fd = ::open(path.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return false;
    // Each record the code (bit 7 when the key comes up) and the speed byte.
    const uint8_t records[4] = {code, 0, static_cast<uint8_t>(code | kKeyUp), 0};
    const bool ok = ::write(fd, records, sizeof records) == static_cast<ssize_t>(sizeof records);
    ::close(fd);
    return ok;
}

// The freeze key on the home window sends the display mode (register 0x13000000) to the daemon. From the tap to
// the daemon's trace line of that write arriving; the trace is watched through inotify, so the end is taken when
// gridd writes the line, not at a poll.
void KeyToDaemonWrite(benchmark::State& state)
{
    if (!g_world.ready) {
        state.SkipWithError("device not up");
        return;
    }
    const std::string trace = g_world.root + "/gridd.out";
    const std::string arrival = "RegisterAddr == 0x13000000";
    const int watch = ::inotify_init1(IN_CLOEXEC | IN_NONBLOCK);
    if (watch < 0 || ::inotify_add_watch(watch, trace.c_str(), IN_MODIFY) < 0) {
        state.SkipWithError("cannot watch the daemon's trace");
        if (watch >= 0)
            ::close(watch);
        return;
    }
    std::vector<double> samples;
    for (auto _ : state) {
        for (int i = 0; i < kTaps; ++i) {
            std::this_thread::sleep_for(kTapPace);
            char drain[4096];
            while (::read(watch, drain, sizeof drain) > 0) {
            }
            struct stat st {};
            const size_t from = ::stat(trace.c_str(), &st) == 0 ? static_cast<size_t>(st.st_size) : 0;
            const double sent = nowMs();
            if (!tap(kFreezeKey)) {
                state.SkipWithError("nobody reads the keypad");
                break;
            }
            double arrived = -1;
            const double deadline = sent + 3000;
            while (arrived < 0 && nowMs() < deadline) {
                pollfd p {watch, POLLIN, 0};
                if (::poll(&p, 1, 100) <= 0)
                    continue;
                const double woke = nowMs();
                while (::read(watch, drain, sizeof drain) > 0) {
                }
                if (fileFrom(trace, from).find(arrival) != std::string::npos)
                    arrived = woke;
            }
            if (arrived < 0) {
                state.SkipWithError("a tap's write did not reach the daemon");
                break;
            }
            samples.push_back(arrived - sent);
        }
    }
    ::close(watch);
    double median = 0, p99 = 0;
    if (!spread(samples, median, p99))
        return;
    state.counters["median_ms"] = median;
    state.counters["p99_ms"] = p99;
    state.counters["max_ms"] = samples.back();
    state.counters["taps"] = static_cast<double>(samples.size());
}
BENCHMARK(KeyToDaemonWrite)->Iterations(1)->Unit(benchmark::kMillisecond);

// The monotonic time in ms of the panel's log line containing `text`, searched from `from` on; -1 when none yet.
double lineTime(const std::string& log, const std::string& text, size_t& from)
{
    const size_t at = log.find(text, from);
    if (at == std::string::npos)
        return -1;
    const size_t start = log.rfind('\n', at);
    const size_t b = start == std::string::npos ? 0 : start + 1;
    from = at;
    return std::strtod(log.c_str() + b, nullptr) * 1e3;
}

// PC software writes window 0's whole record with a new start x; the daemon applies it and reports the window;
// the panel stores the value. From the write's send to the panel's store of it.
void PcWriteToPanelStore(benchmark::State& state)
{
    std::vector<uint8_t> record;
    if (!g_world.ready || !ask(0, kWindow0, kWindowLength, {}, record) || record.size() != kWindowLength) {
        state.SkipWithError("device not up");
        return;
    }
    const std::string log = g_world.root + "/fpx.out";
    std::vector<double> samples;
    size_t from = fileText(log).size();
    for (auto _ : state) {
        for (int i = 0; i < kWrites; ++i) {
            const uint32_t x = 1000 + static_cast<uint32_t>(i % 2 == 0 ? i : i + 500);
            for (int b = 0; b < 4; ++b)
                record[5 + b] = static_cast<uint8_t>(x >> (8 * b));
            const double sent = std::chrono::duration<double, std::milli>(Clock::now().time_since_epoch()).count();
            std::vector<uint8_t> answer;
            if (!ask(1, kWindow0, kWindowLength, record, answer)) {
                state.SkipWithError("a write was not answered");
                return;
            }
            const std::string text = "ReportMsgToParaProcess 2105 \"" + std::to_string(x) + "\"";
            double stored = -1;
            // Only what the panel logged since: its log has grown long by now.
            waitUntil(
                [&] {
                    size_t at = 0;
                    stored = lineTime(fileFrom(log, from), text, at);
                    if (stored >= 0)
                        from += at;
                    return stored >= 0;
                },
                5s);
            if (stored < 0) {
                state.SkipWithError("a window report did not reach the panel's store");
                return;
            }
            samples.push_back(stored - sent);
        }
    }
    double median = 0, p99 = 0;
    if (!spread(samples, median, p99))
        return;
    state.counters["median_ms"] = median;
    state.counters["p99_ms"] = p99;
    state.counters["max_ms"] = samples.back();
}
BENCHMARK(PcWriteToPanelStore)->Iterations(1)->Unit(benchmark::kMillisecond);

// After the runs above: the most the panel has held in memory, and what it holds now.
void PanelPeakMemory(benchmark::State& state)
{
    if (!g_world.ready || g_world.fpx <= 0) {
        state.SkipWithError("device not up");
        return;
    }
    for (auto _ : state) {
        state.counters["fpx_vmhwm_kib"] = static_cast<double>(statusKib(g_world.fpx, "VmHWM:"));
        state.counters["fpx_vmrss_kib"] = static_cast<double>(statusKib(g_world.fpx, "VmRSS:"));
    }
}
BENCHMARK(PanelPeakMemory)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (!setUp())
        std::fprintf(stderr, "panel_bench: the device did not come up (see %s/fpx.out)\n", g_world.root.c_str());
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    tearDown();
    return 0;
}
