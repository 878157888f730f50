// What every frame of the system pays for the IPC layer: the round trip of a register-sized message (28-byte
// envelope and a 30-byte frame) through the relay to a party in another process and back, and what the relay and
// a party cost while nothing arrives. The party is this program again, started with "--party".

#include "ipcheader.h"
#include "qipc.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <sched.h>
#include <ftw.h>
#include <spawn.h>
#include <string>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace {

using namespace std::chrono_literals;

constexpr unsigned int kBenchTask = zorv::kTaskGridd;
constexpr unsigned int kPartyTask = zorv::kTaskFpx;
constexpr size_t kFrameBytes = 30;

std::atomic<bool> g_stop {false};

void onStop(int) { g_stop = true; }

int queueMessage(__qsess_st*, void* context, void* message, unsigned int length)
{
    return qipc_enq(&message, context, message, length) >= 0 ? 0 : 3;
}

// The party: the programs' two receive threads (the library's wait loop, and a poller that retries every 100 us),
// returning every message to its sender.
int runParty()
{
    std::signal(SIGTERM, onStop);
    if (qipc_init(kPartyTask, 0) != 0)
        return 2;
    std::thread waiter([] {
        while (!g_stop && qipc_loop_wait(nullptr, queueMessage) != 0) {
        }
    });
    const unsigned int relay = qcard_bit_self() << 24 | zorv::kTaskRelayGridd;
    while (!g_stop) {
        void* handle = nullptr;
        if (qipc_deq(&handle) < 0) {
            std::this_thread::sleep_for(100us);
            continue;
        }
        auto* bytes = static_cast<uint8_t*>(qipc_que_attach(handle));
        if (bytes != nullptr)
            qipc_send(relay, bytes, static_cast<unsigned int>(zorv::kIpcHeaderSize + zorv::decodeIpcHeader(bytes).payloadLength));
        qipc_que_detach(handle, bytes);
    }
    zorv_qipc_shutdown();
    waiter.join();
    return 0;
}

pid_t spawn(const std::vector<std::string>& args)
{
    std::vector<char*> argv;
    for (const std::string& a : args)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    pid_t pid = -1;
    return ::posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), environ) == 0 ? pid : -1;
}

void stopChild(pid_t pid)
{
    if (pid <= 0)
        return;
    ::kill(pid, SIGTERM);
    ::waitpid(pid, nullptr, 0);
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

// The threads of process `pid`.
std::vector<pid_t> threadsOf(pid_t pid)
{
    std::vector<pid_t> tids;
    const std::string dir = "/proc/" + std::to_string(pid) + "/task";
    if (DIR* d = ::opendir(dir.c_str())) {
        while (dirent* e = ::readdir(d))
            if (e->d_name[0] != '.')
                tids.push_back(static_cast<pid_t>(std::atoi(e->d_name)));
        ::closedir(d);
    }
    return tids;
}

// CPU seconds that process `pid` has used so far: the nanosecond run times of its threads (schedstat), which
// resolve far better than the clock ticks of /proc/PID/stat.
double processCpuSeconds(pid_t pid)
{
    unsigned long long total = 0;
    for (pid_t tid : threadsOf(pid)) {
        const std::string path = "/proc/" + std::to_string(pid) + "/task/" + std::to_string(tid) + "/schedstat";
        if (FILE* f = std::fopen(path.c_str(), "r")) {
            unsigned long long ns = 0;
            if (std::fscanf(f, "%llu", &ns) == 1)
                total += ns;
            std::fclose(f);
        }
    }
    return static_cast<double>(total) * 1e-9;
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
    pid_t party = -1;
    std::thread waiter;
    bool ready = false;
};

World g_world;

bool setUp()
{
    char pattern[] = "/tmp/zorv-bench-XXXXXX";
    if (::mkdtemp(pattern) == nullptr)
        return false;
    g_world.root = pattern;
    ::setenv("ZORV_ROOT", pattern, 1);
    const std::string socket = g_world.root + "/run/qipc.sock";
    g_world.relay = spawn({ZORV_RELAY_PATH, "--root", g_world.root});
    for (int i = 0; i < 5000 && !relayAccepts(socket); ++i)
        std::this_thread::sleep_for(2ms);
    if (qipc_init(kBenchTask, 0) != 0)
        return false;
    g_world.waiter = std::thread([] {
        while (!g_stop && qipc_loop_wait(nullptr, queueMessage) != 0) {
        }
    });
    g_world.party = spawn({"/proc/self/exe", "--party"});
    for (int i = 0; i < 5000 && qipc_connect_chk_task_by_taskid(kPartyTask) != 0; ++i)
        std::this_thread::sleep_for(2ms);
    g_world.ready = qipc_connect_chk_task_by_taskid(kPartyTask) == 0;
    return g_world.ready;
}

int removeEntry(const char* path, const struct stat*, int, struct FTW*) { return ::remove(path); }

void tearDown()
{
    stopChild(g_world.party);
    g_stop = true;
    zorv_qipc_shutdown();
    if (g_world.waiter.joinable())
        g_world.waiter.join();
    stopChild(g_world.relay);
    if (!g_world.root.empty())
        ::nftw(g_world.root.c_str(), removeEntry, 16, FTW_DEPTH | FTW_PHYS);
}

// Takes the next message as the programs' receive threads do (retry every 100 us); false after 1 s.
bool receiveOne()
{
    const auto deadline = std::chrono::steady_clock::now() + 1s;
    for (;;) {
        void* handle = nullptr;
        if (qipc_deq(&handle) == 0) {
            qipc_que_detach(handle, qipc_que_attach(handle));
            return true;
        }
        if (std::chrono::steady_clock::now() >= deadline)
            return false;
        std::this_thread::sleep_for(100us);
    }
}

// Arg 0: the scheduler places the processes; arg 1: the relay, the party and this process share one CPU, which
// shows the cost of the layer itself where a wake-up on another, idle CPU is dear (tens of us in a virtual machine).
void RoundTripRegisterMessage(benchmark::State& state)
{
    if (!g_world.ready) {
        state.SkipWithError("relay or party not running");
        return;
    }
    const int cpu = state.range(0) == 1 ? 0 : -1;
    for (pid_t pid : {g_world.relay, g_world.party, ::getpid()})
        placeProcess(pid, cpu);
    std::vector<uint8_t> message(zorv::kIpcHeaderSize + kFrameBytes, 0x11);
    ipcHeaderInfo h;
    h.uiid = kPartyTask;
    h.labelCount = 1;
    h.size = static_cast<uint32_t>(message.size());
    h.smallLabel = 1;
    h.largeLabel = zorv::kLabelThirdProto;
    h.payloadLength = kFrameBytes;
    zorv::encodeIpcHeader(h, message.data());
    const unsigned int relay = qcard_bit_self() << 24 | zorv::kTaskRelayGridd;
    std::vector<double> samples;
    samples.reserve(200000);
    for (auto _ : state) {
        const auto begin = std::chrono::steady_clock::now();
        if (qipc_send(relay, message.data(), static_cast<unsigned int>(message.size())) != 0 || !receiveOne()) {
            state.SkipWithError("round trip lost");
            break;
        }
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
        state.SetIterationTime(seconds);
        samples.push_back(seconds * 1e6);
    }
    for (pid_t pid : {g_world.relay, g_world.party, ::getpid()})
        placeProcess(pid, -1);
    std::sort(samples.begin(), samples.end());
    if (!samples.empty()) {
        state.counters["median_us"] = samples[samples.size() / 2];
        state.counters["p99_us"] = samples[std::min(samples.size() - 1, samples.size() * 99 / 100)];
    }
}
BENCHMARK(RoundTripRegisterMessage)->Arg(0)->Arg(1)->UseManualTime()->Iterations(20000)->Unit(benchmark::kMicrosecond);

// Nothing is sent for two seconds: the relay waits in epoll, the party in qipc_loop_wait and the 100 us qipc_deq
// retry loop, and so does this process (its own waiting thread, and the measuring thread retrying qipc_deq).
void IdleCpu(benchmark::State& state)
{
    if (!g_world.ready) {
        state.SkipWithError("relay or party not running");
        return;
    }
    for (auto _ : state) {
        const double relayBegin = processCpuSeconds(g_world.relay);
        const double partyBegin = processCpuSeconds(g_world.party);
        const double selfBegin = processCpuSeconds(::getpid());
        const auto begin = std::chrono::steady_clock::now();
        while (std::chrono::steady_clock::now() - begin < 2s) {
            void* handle = nullptr;
            if (qipc_deq(&handle) == 0)
                qipc_que_detach(handle, qipc_que_attach(handle));
            else
                std::this_thread::sleep_for(100us);
        }
        const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
        state.counters["relay_pct"] = 100 * (processCpuSeconds(g_world.relay) - relayBegin) / wall;
        state.counters["party_pct"] = 100 * (processCpuSeconds(g_world.party) - partyBegin) / wall;
        state.counters["deq_loop_pct"] = 100 * (processCpuSeconds(::getpid()) - selfBegin) / wall;
    }
}
BENCHMARK(IdleCpu)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    if (argc > 1 && std::strcmp(argv[1], "--party") == 0)
        return runParty();
    benchmark::Initialize(&argc, argv);
    if (!setUp())
        std::fprintf(stderr, "qipc_bench: relay or party did not come up\n");
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    tearDown();
    return 0;
}
