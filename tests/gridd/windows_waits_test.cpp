// Register reads while the change worker runs window handlers that wait for the hardware (the source transition,
// the mosaic's settle time): each read is answered at once, on its own thread, and shows whole records only.

#include "modellock.h"
#include "windows_fixture.h"

#include <chrono>
#include <functional>

using namespace ZORV_VNTC;
using namespace zorv::test;

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

constexpr uint32_t kWin = 0x13020000;
constexpr uint32_t kCut = 0x13024000;
// Below the handlers' whole waits (the mosaic's 200 ms settle to the transition's second): a read that waited for a
// whole handler takes at least that. Answers take a few milliseconds; loaded machines have held one read 111 ms
// here, 128 ms under the thread sanitizer and 139 ms under the emulator.
constexpr auto kAnswerBound = 200ms;

struct WaitCase {
    const char* name;
    uint16_t effectTime;                          // the transition's length, 10 ms units
    std::function<void(WinVal_T* win)> arrange;   // the windows before the write
    std::function<Bytes(const WindowPara_T& now)> write; // the data written, at the register its length names
};

void PrintTo(const WaitCase& c, std::ostream* os) { *os << c.name; }

long long ms(Clock::duration d) { return std::chrono::duration_cast<std::chrono::milliseconds>(d).count(); }

const WaitCase kWaitCases[] = {
    {"SourceWriteWithTransition", 100, [](WinVal_T*) {}, [](const WindowPara_T&) { return Bytes {1, 0, 0}; }},
    {"WholeWindowSourceOnlyWithTransition", 100, [](WinVal_T*) {},
     [](const WindowPara_T& now) {
         WinVal_T w = now.Win[0];
         w.GrpNo = 1;
         w.InputSource = 0x62;
         return bytesOf(w);
     }},
    // Every whole-window write but one onto the mosaic waits for the mosaic to settle.
    {"WholeWindowMoveWithSettleTime", 0, [](WinVal_T*) {},
     [](const WindowPara_T& now) {
         WinVal_T w = now.Win[1];
         w.WinStartX = 40;
         return bytesOf(w);
     }},
    {"AllWindowsLeavingTheMosaic", 0,
     [](WinVal_T* win) {
         win[0].GrpNo = 7;
         win[0].InputSource = 0xE0;
     },
     [](const WindowPara_T& now) {
         WindowPara_T all = now;
         all.Win[0].GrpNo = 0;
         all.Win[0].InputSource = 0x61;
         all.Win[2].WinStartX = 960;
         return bytesOf(all);
     }},
};

class HandlerWaits : public WindowsFixture, public ::testing::WithParamInterface<WaitCase> {
protected:
    void TearDown() override
    {
        McuIProcessThread::instance()->StopAndJoin();
        WindowsFixture::TearDown();
    }

    // Delivers a request as the wait thread would and returns the answer to the PC, with how long it took.
    Answer timedRequest(const Bytes& frame, Clock::duration& took)
    {
        clearSent();
        const auto start = Clock::now();
        deliver(ipcMessage(kPcTask, frame));
        took = Clock::now() - start;
        for (const SentFrame& f : decodeFrames(sent()))
            if (f.uiid == kPcTask)
                return {f.ack, f.data};
        return {0xFF, {}};
    }

    static Bytes records()
    {
        ModelGuard model;
        return cat({bytesOf(layer()->WindowParaReg), bytesOf(layer()->WindowCorpsParaReg)});
    }
};

TEST_P(HandlerWaits, ReadsAreAnsweredAtOnceAndSeeWholeRecords)
{
    const WaitCase& c = GetParam();
    global()->VR_State.SourceEffect = 1;
    global()->VR_State.SourceEffectTime = c.effectTime;
    c.arrange(layer()->WindowParaReg.Win);
    const Bytes data = c.write(layer()->WindowParaReg);
    const Bytes before = records();
    McuIProcessThread* worker = McuIProcessThread::instance();
    ASSERT_EQ(0, worker->Init());

    Clock::duration took {};
    const uint32_t reg = data.size() == 3 ? kWin + 0x12 : data.size() == 48 ? kWin + 0x10 + 48u * data[1] : kWin;
    ASSERT_EQ(0, timedRequest(requestFrame(1, 1, reg, data), took).ack);
    EXPECT_LT(ms(took), ms(kAnswerBound)) << "the write waited";

    // Both records, read as PC software reads them, until the handler has ended.
    std::vector<Bytes> seen;
    size_t whileBusy = 0;
    Clock::duration longest {};
    const auto deadline = Clock::now() + 60s;
    while (!worker->WaitIdle(0) && Clock::now() < deadline) {
        const Answer windows = timedRequest(readFrame(2, kWin, 160), took);
        longest = std::max(longest, took);
        const Answer cuts = timedRequest(readFrame(3, kCut, 412), took);
        longest = std::max(longest, took);
        ASSERT_EQ(0, windows.ack);
        ASSERT_EQ(0, cuts.ack);
        seen.push_back(cat({windows.data, cuts.data}));
        whileBusy += worker->WaitIdle(0) ? 0 : 1;
    }
    ASSERT_TRUE(worker->WaitIdle(0)) << "the handler did not end";
    const Bytes after = records();

    EXPECT_LT(ms(longest), ms(kAnswerBound)) << "a read waited for the handler (ms)";
    EXPECT_LE(3u, whileBusy) << "reads are answered while the handler waits";
    ASSERT_NE(before, after);
    // Before the handler the records as they were; from its first wait on, whole and as it leaves them, never back.
    bool current = false;
    for (size_t i = 0; i < seen.size(); ++i) {
        current = current || seen[i] == after;
        if (seen[i] == after || (seen[i] == before && !current))
            continue;
        size_t at = 0;
        while (at < after.size() && seen[i][at] == after[at])
            ++at;
        ADD_FAILURE() << "read " << i << " of " << seen.size() << " saw a record in between: byte " << at
                      << " (window record 0 to 159, crop record from 160) is " << int(seen[i][at]) << ", not "
                      << int(after[at]);
        break;
    }
}

INSTANTIATE_TEST_SUITE_P(Windows, HandlerWaits, ::testing::ValuesIn(kWaitCases),
                         [](const ::testing::TestParamInfo<WaitCase>& i) { return std::string(i.param.name); });

} // namespace
