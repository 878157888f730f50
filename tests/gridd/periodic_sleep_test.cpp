// The periodic task between passes: it sleeps until its next job is due or a report arrives, and its jobs run at
// the ticks they run at when every tick is a pass.

#include "data_common.h"
#include "griddharness.h"
#include "mcuasyntask.h"
#include "mcuprocessthread.h"
#include "registermap.h"

#include <cstring>
#include <limits>
#include <mutex>
#include <ostream>
#include <string>
#include <vector>

using namespace ZORV_VNTC;
using namespace zorv::test;

namespace {

// What the loop did at one tick.
struct Event {
    uint32_t tick;
    std::string what;
    bool operator==(const Event& o) const { return tick == o.tick && what == o.what; }
};

void PrintTo(const Event& e, std::ostream* os) { *os << e.tick << " " << e.what; }

// An input report of the FPGA report thread reaching the task at a tick, or an access of PC software to the
// global data registers, which counts the accesses and wakes the task.
enum class Kind { Report, PcAccess };
struct Arrival {
    uint32_t tick;
    int32_t ch;
    uint8_t state;
    Kind kind = Kind::Report;
};

struct SleepCase {
    const char* name;
    std::vector<Arrival> arrivals;
    std::vector<Event> events; // through tick 20000
    bool windowOn;
};

void PrintTo(const SleepCase& c, std::ostream* os) { *os << c.name; }

enum class Mode { EveryTick, Sleeping };

void PrintTo(Mode m, std::ostream* os) { *os << (m == Mode::EveryTick ? "every tick a pass" : "sleeping"); }

class PeriodicSleep : public GriddHarness, public ::testing::WithParamInterface<std::tuple<SleepCase, Mode>> {
protected:
    void SetUp() override
    {
        GriddHarness::SetUp();
        Data_Global::getInstance();
        task()->TakeFilterListForTest();
        task()->SetPanelCheckForTest([] { return true; });
        McuIProcessThread::instance()->SetDispatchForTest([this](MCUProcessDataBlock* b) {
            _input_para_t r;
            std::memcpy(&r, b->getData(), sizeof r);
            std::lock_guard<std::mutex> lock(m_mutex);
            m_changes.push_back("input ch " + std::to_string(r.ch) + " state "
                                + std::to_string(r.fpga_reg.timing_state));
        });
        // The power-up reached state 3 with the panel found.
        Data_Global::getInstance()->qipc_fpx_alive = 1;
        setPowerUpState(kPowerUpLinked);
    }
    void TearDown() override
    {
        task()->TakeFilterListForTest();
        task()->SetPanelCheckForTest(nullptr);
        McuIProcessThread::instance()->SetDispatchForTest(nullptr);
        GriddHarness::TearDown();
    }

    static McuAsynTask* task() { return McuAsynTask::instance(); }

    static void arrive(const Arrival& a)
    {
        if (a.kind == Kind::PcAccess) {
            ++Data_Global::getInstance()->software_connt;
            task()->Wake();
            return;
        }
        auto* r = new _input_para_t;
        std::memset(r, 0, sizeof *r);
        r->ch = a.ch;
        r->fpga_reg.timing_state = a.state;
        task()->addMessageToList(r);
    }

    // What the pass at `tick` did: input-change messages, the state-4 report, the output enable, the no-signal
    // word (common to the ports: once a pass), PC software found gone.
    void record(uint32_t tick)
    {
        runChanges();
        std::vector<std::string> what;
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            what.swap(m_changes);
        }
        for (const SentFrame& f : decodeFrames(sent()))
            if (f.reg == zorv::reg::kIpReport && f.uiid == kFpxTask)
                what.push_back("IP report");
        std::string word;
        for (const FpgaWrite& w : fpgaWrites()) {
            if (w.index == 1 && w.addr == kFpgaOutputEnable)
                what.push_back("outputs enabled");
            if (w.index == 0 && w.addr == 0x3040 && w.data.size() == 2)
                word = w.data[0] != 0 ? "no signal" : "picture";
        }
        if (!word.empty())
            what.push_back("no-signal word: " + word);
        const bool pc = Data_Global::getInstance()->software_connt.load() != 0;
        if (m_pc && !pc)
            what.push_back("PC gone");
        m_pc = pc;
        clearSent();
        clearFpgaWrites();
        for (const std::string& w : what)
            m_events.push_back(Event {tick, w});
        ++m_passes;
    }

    std::mutex m_mutex;
    std::vector<std::string> m_changes;
    std::vector<Event> m_events;
    uint32_t m_passes = 0;
    bool m_pc = false;
};

constexpr uint32_t kEnd = 20000;

TEST_P(PeriodicSleep, JobsRunAtTheirTicks)
{
    const SleepCase& c = std::get<0>(GetParam());
    for (WinVal_T& w : Data_Layer::getInstance()->WindowParaReg.Win)
        w.Switch = 0;
    Data_Layer::getInstance()->WindowParaReg.Win[0].Switch = c.windowOn ? 1 : 0;
    task()->BeginLoop();
    clearSent();
    clearFpgaWrites();
    size_t next = 0;
    if (std::get<1>(GetParam()) == Mode::EveryTick) {
        for (uint32_t tick = 1; tick <= kEnd; ++tick) {
            while (next < c.arrivals.size() && c.arrivals[next].tick == tick)
                arrive(c.arrivals[next++]);
            task()->RunOnePass();
            record(tick);
        }
    } else {
        uint64_t tick = 0;
        for (;;) {
            // The next due job, or the next report, whose Wake() brings a pass at once.
            const uint32_t left = task()->TicksToNextJob();
            uint64_t at = left == McuAsynTask::kNoJobDue ? std::numeric_limits<uint64_t>::max() : tick + left;
            if (next < c.arrivals.size() && c.arrivals[next].tick <= at) {
                at = c.arrivals[next].tick;
                while (next < c.arrivals.size() && c.arrivals[next].tick == at)
                    arrive(c.arrivals[next++]);
            }
            if (at > kEnd)
                break;
            task()->RunPassAt(at);
            tick = at;
            record(static_cast<uint32_t>(tick));
        }
        // At rest the task wakes for its jobs of each second and for the delays, not every tick.
        EXPECT_LT(m_passes, 40u);
    }
    EXPECT_EQ(c.events, m_events);
}

// The settings set and the state-4 report both carry the IP settings.
const Event kState4 {101, "IP report"};
// Display mode 0 (the record as the task finds it here) shows the picture: the end of the power-up arms the
// no-signal word for that, 30 ticks on.
const Event kPictureAfterWindowOn {5032, "no-signal word: picture"};
const Event kPictureAfterNoWindow {32, "no-signal word: picture"};

INSTANTIATE_TEST_SUITE_P(
    Cases, PeriodicSleep,
    ::testing::Combine(
        ::testing::Values(
            SleepCase {"AtRest", {}, {kState4, kState4, {5001, "outputs enabled"}, kPictureAfterWindowOn}, true},
            SleepCase {"NoWindowOn", {}, {{1, "outputs enabled"}, kPictureAfterNoWindow, kState4, kState4}, false},
            // The filter runs every 501 ticks from the loop's start: 501, 1002, ... whether a report waits or not.
            SleepCase {"ReportsWhileAsleep",
                       {{700, 2, 1}, {2600, 3, 3}, {2601, 3, 3}, {9000, 10, 2}, {9000, 10, 3}},
                       {kState4,
                        kState4,
                        {1002, "input ch 2 state 1"},
                        {3006, "input ch 3 state 3"},
                        {5001, "outputs enabled"},
                        kPictureAfterWindowOn,
                        {9018, "input ch 10 state 2"},
                        {9018, "input ch 10 state 3"}},
                       true},
            SleepCase {"ReportAtTheFilterTick",
                       {{1002, 4, 0}},
                       {{1, "outputs enabled"}, kPictureAfterNoWindow, kState4, kState4, {1002, "input ch 4 state 0"}},
                       false},
            // PC software counts as gone 15000 ticks after its last access, at the pass that finds it.
            SleepCase {"PcSoftwarePollsAndGoes",
                       {{1000, 0, 0, Kind::PcAccess}, {3000, 0, 0, Kind::PcAccess}},
                       {kState4, kState4, {5001, "outputs enabled"}, kPictureAfterWindowOn, {18001, "PC gone"}},
                       true}),
        ::testing::Values(Mode::EveryTick, Mode::Sleeping)),
    [](const ::testing::TestParamInfo<std::tuple<SleepCase, Mode>>& info) {
        return std::string(std::get<0>(info.param).name)
               + (std::get<1>(info.param) == Mode::EveryTick ? "_EveryTick" : "_Sleeping");
    });

} // namespace
