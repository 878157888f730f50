// What the idle panel costs: fpx as a process on a fresh device root (prepared by zorv-devsim, with the platform's
// start flag), its first-start language answered through the keypad, left at its home window. Over 30 s the
// processor share and the wake-ups a second of the whole process and of each thread (the GUI thread with the
// event loop, the key thread, the timer service, Qt's own). The panel runs without the daemon.

#include "processuse.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>

namespace {

using namespace std::chrono_literals;
using namespace zorv::bench;

constexpr auto kIdleWindow = 30s;
constexpr auto kStartWait = 60s;

struct Panel {
    std::string root;
    std::string log;
    pid_t fpx = -1;
    bool ready = false;

    bool logShows(const char* text) const { return fileText(log).find(text) != std::string::npos; }
    void key(const char* what, const char* code) const
    {
        runToEnd({ZORV_DEVSIM_PATH, "--root", root, "key", what, code});
    }
};

Panel g_panel;

bool startPanel()
{
    char dir[] = "/tmp/fpx-bench.XXXXXX";
    if (::mkdtemp(dir) == nullptr)
        return false;
    g_panel.root = dir;
    g_panel.log = g_panel.root + "/var/sim/fpx.log";
    ::setenv("ZORV_ROOT", g_panel.root.c_str(), 1);
    ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    if (runToEnd({ZORV_DEVSIM_PATH, "--root", g_panel.root, "prepare"}) != 0)
        return false;
    if (FILE* flag = std::fopen((g_panel.root + "/etc/init.d/flag_fpgaspi").c_str(), "w"))
        std::fclose(flag);
    g_panel.fpx = spawn({FPX_PATH}, g_panel.log);
    if (g_panel.fpx <= 0 || !waitUntil([] { return g_panel.logShows("file is find!"); }, kStartWait))
        return false;
    // OK takes the language the dialog shows; pressed again should the dialog not have been up yet.
    for (int tries = 0; tries < 5 && !g_panel.logShows("languageSelect:"); ++tries) {
        g_panel.key("press", "34");
        g_panel.key("release", "34");
        waitUntil([] { return g_panel.logShows("languageSelect:"); }, 3s);
    }
    return waitUntil([] { return g_panel.logShows("init OK!"); }, kStartWait);
}

void IdlePanel(benchmark::State& state)
{
    if (!g_panel.ready) {
        state.SkipWithError("the panel did not start");
        return;
    }
    std::this_thread::sleep_for(2s); // the item file written, the wait notice gone
    for (auto _ : state) {
        const auto before = useOf(g_panel.fpx);
        const double statBefore = statSeconds(g_panel.fpx);
        const auto begin = Clock::now();
        std::this_thread::sleep_for(kIdleWindow);
        const double wall = std::chrono::duration<double>(Clock::now() - begin).count();
        const ProcessUse fpx = useBetween(before, useOf(g_panel.fpx), wall, "fpx");
        state.counters["fpx_cpu_pct"] = fpx.cpuPercent;
        state.counters["fpx_stat_cpu_pct"] = 100.0 * (statSeconds(g_panel.fpx) - statBefore) / wall;
        state.counters["fpx_wakeups_per_s"] = fpx.wakeupsPerSecond;
        state.counters["fpx_rss_kib"] = static_cast<double>(statusKib(g_panel.fpx, "VmRSS:"));
    }
}
BENCHMARK(IdlePanel)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    g_panel.ready = startPanel();
    if (!g_panel.ready)
        std::fprintf(stderr, "fpx did not reach its home window; its log: %s\n", g_panel.log.c_str());
    benchmark::RunSpecifiedBenchmarks();
    stopChild(g_panel.fpx);
    if (g_panel.ready)
        removeTree(g_panel.root);
    return 0;
}
