// What the panel's item store costs with the built-in table, in a temporary root: a flush after every item
// changed (the changes pass, the write of config.xml, its backup and the sync), a full save alone, and the
// start-up load with the three item files present (the check of the working file and its backup, then its load).
// The debug log is silenced so that the figures are the store's, not the terminal's. Real time includes the
// waits of the disk (the flush syncs); the processor time beside it does not.

#include "menuanalysis.h"
#include "menuconfig.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace {

using ZORV::ENUM_MenuIndex;
using ZORV::MenuAnalysis;

std::string g_root;

// The host is shared and its load changes from run to run: each figure is taken five times, and the smallest
// (the run least disturbed) is reported beside the median.
void measured(benchmark::internal::Benchmark* b)
{
    b->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(1.0)->Repetitions(5)->ReportAggregatesOnly(true);
    b->ComputeStatistics("min", [](const std::vector<double>& v) { return *std::min_element(v.begin(), v.end()); });
}

void quiet(QtMsgType, const QMessageLogContext&, const QString&) {}

// A root of its own with the item files of a first start (all three from the built-in table).
void makeRoot()
{
    // Under $TMPDIR (/tmp by default): a tmpfs there (TMPDIR=/dev/shm) leaves the disk's own waits out.
    const char* tmp = std::getenv("TMPDIR");
    std::string dir = std::string(tmp != nullptr && *tmp != '\0' ? tmp : "/tmp") + "/fpx_store_bench.XXXXXX";
    if (::mkdtemp(dir.data()) == nullptr) {
        std::perror("mkdtemp");
        std::exit(1);
    }
    g_root = dir;
    ::setenv("ZORV_ROOT", dir.c_str(), 1);
    if (!QDir().mkpath(QString::fromStdString(g_root + "/usr/zorv/etc/fpx/config")))
        std::exit(1);
    MenuAnalysis first(ZORV::ENUM_MENUANALYSIS, nullptr);
    first.initlize();
}

std::unique_ptr<MenuAnalysis> started()
{
    auto store = std::make_unique<MenuAnalysis>(ZORV::ENUM_MENUANALYSIS, nullptr);
    store->initlize();
    store->m_pUpdateTimer->stop();
    return store;
}

void BM_FlushEveryItemChanged(benchmark::State& state)
{
    auto store = started();
    int round = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const QString value = QStringLiteral("bench%1").arg(++round);
        int changed = 0;
        for (auto it = ZORV::g_MenuXmlConfig.cbegin(); it != ZORV::g_MenuXmlConfig.cend(); ++it)
            changed += store->UpdataItemCurValue(it.key(), value) ? 1 : 0;
        state.counters["items"] = changed;
        state.ResumeTiming();
        store->slot_updateXml();
    }
}
BENCHMARK(BM_FlushEveryItemChanged)->Apply(measured);

void BM_FullSave(benchmark::State& state)
{
    auto store = started();
    for (auto _ : state)
        benchmark::DoNotOptimize(store->saveFile());
}
BENCHMARK(BM_FullSave)->Apply(measured);

void BM_StartWithTheThreeFiles(benchmark::State& state)
{
    for (auto _ : state) {
        auto store = std::make_unique<MenuAnalysis>(ZORV::ENUM_MENUANALYSIS, nullptr);
        store->initlize();
        state.PauseTiming(); // the panel's store lives on: its end is no part of the start
        store.reset();
        state.ResumeTiming();
    }
    state.counters["items"] = ZORV::g_MenuXmlConfig.size();
}
BENCHMARK(BM_StartWithTheThreeFiles)->Apply(measured);

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    benchmark::Initialize(&argc, argv);
    QApplication app(argc, argv);
    qInstallMessageHandler(quiet);
    makeRoot();
    std::printf("item store root: %s (%zu items in the built-in table)\n", g_root.c_str(),
                static_cast<size_t>(ZORV::g_MenuXmlConfig.size()));
    benchmark::RunSpecifiedBenchmarks();
    QDir(QString::fromStdString(g_root)).removeRecursively();
    return 0;
}
