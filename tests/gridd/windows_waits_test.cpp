// Register reads while the change worker runs window handlers that wait for the hardware (the source transition,
// the mosaic's settle time): each read is answered while the handler waits, on its own thread, and shows whole
// records only.

#include "data_basic.h"
#include "modellock.h"
#include "windows_fixture.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

using namespace ZORV_VNTC;
using namespace zorv::test;

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

constexpr uint32_t kWin = 0x13020000;
constexpr uint32_t kCut = 0x13024000;
// How long the handler's first wait for the hardware is held at most, for the reads the test makes meanwhile (it is
// let go as soon as they are done).
constexpr auto kHoldGivesUp = 20s;
// Sound: a request is answered in milliseconds (loaded machines have held one 139 ms); the fault, a request that
// waits for the handler, is answered only once the held wait gives up, after kHoldGivesUp.
constexpr auto kAnswerBound = 5s;
// Reads made while the handler is held in its first wait.
constexpr int kHeldReads = 3;

struct WaitCase {
    const char* name;
    uint16_t effectTime;                          // the transition's length, 10 ms units
    std::function<void(WinVal_T* win)> arrange;   // the windows before the write
    std::function<Bytes(const WindowPara_T& now)> write; // the data written, at the register its length names
};

void PrintTo(const WaitCase& c, std::ostream* os) { *os << c.name; }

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
    void SetUp() override
    {
        WindowsFixture::SetUp();
        // The handler's first wait for the hardware (the model lock already given up) is held until the test lets
        // it go; the later ones are slept as on the device.
        Data_Basic::SetSleepForTest([this](unsigned ms) {
            {
                std::unique_lock<std::mutex> lock(m_holdMutex);
                if (m_hold == Hold::NotYet) {
                    m_hold = Hold::Holding;
                    m_holdChanged.notify_all();
                    const bool letGo = m_holdChanged.wait_for(lock, kHoldGivesUp, [this] { return m_letGo; });
                    m_hold = letGo ? Hold::LetGo : Hold::GaveUp;
                    m_holdChanged.notify_all();
                }
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(ms));
        });
    }
    void TearDown() override
    {
        letGo();
        McuIProcessThread::instance()->StopAndJoin();
        Data_Basic::SetSleepForTest(nullptr);
        WindowsFixture::TearDown();
    }

    enum class Hold { NotYet, Holding, LetGo, GaveUp };

    Hold hold()
    {
        std::lock_guard<std::mutex> lock(m_holdMutex);
        return m_hold;
    }
    bool waitForTheHold()
    {
        std::unique_lock<std::mutex> lock(m_holdMutex);
        return m_holdChanged.wait_for(lock, 30s, [this] { return m_hold != Hold::NotYet; });
    }
    void letGo()
    {
        std::lock_guard<std::mutex> lock(m_holdMutex);
        m_letGo = true;
        m_holdChanged.notify_all();
    }

    // Delivers a request as the wait thread would and returns the answer to the PC; the longest time a request
    // took so far is kept.
    Answer deliverRequest(const Bytes& frame)
    {
        clearSent();
        const auto start = Clock::now();
        deliver(ipcMessage(kPcTask, frame));
        m_longest = std::max(m_longest, Clock::now() - start);
        for (const SentFrame& f : decodeFrames(sent()))
            if (f.uiid == kPcTask)
                return {f.ack, f.data};
        return {0xFF, {}};
    }

    // Both records, read as PC software reads them.
    Bytes readBoth()
    {
        const Answer windows = deliverRequest(readFrame(2, kWin, 160));
        const Answer cuts = deliverRequest(readFrame(3, kCut, 412));
        EXPECT_EQ(0, windows.ack);
        EXPECT_EQ(0, cuts.ack);
        return cat({windows.data, cuts.data});
    }

    long long longestMs() const { return std::chrono::duration_cast<std::chrono::milliseconds>(m_longest).count(); }

    static Bytes records()
    {
        ModelGuard model;
        return cat({bytesOf(layer()->WindowParaReg), bytesOf(layer()->WindowCorpsParaReg)});
    }

    std::mutex m_holdMutex;
    std::condition_variable m_holdChanged;
    Hold m_hold = Hold::NotYet;
    bool m_letGo = false;
    Clock::duration m_longest {};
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

    const uint32_t reg = data.size() == 3 ? kWin + 0x12 : data.size() == 48 ? kWin + 0x10 + 48u * data[1] : kWin;
    ASSERT_EQ(0, deliverRequest(requestFrame(1, 1, reg, data)).ack);
    EXPECT_LT(longestMs(), std::chrono::milliseconds(kAnswerBound).count()) << "the write waited (ms)";
    EXPECT_TRUE(hold() != Hold::GaveUp) << "the write waited for the handler: its held wait gave up";

    // Both records, read as PC software reads them, while the handler is held in its first wait, then until it
    // has ended.
    ASSERT_TRUE(waitForTheHold()) << "the handler did not wait for the hardware";
    std::vector<Bytes> seen;
    for (int i = 0; i < kHeldReads; ++i)
        seen.push_back(readBoth());
    EXPECT_TRUE(hold() == Hold::Holding) << "a read waited for the handler: its held wait gave up";
    letGo();
    const auto deadline = Clock::now() + 60s;
    while (!worker->WaitIdle(0) && Clock::now() < deadline)
        seen.push_back(readBoth());
    ASSERT_TRUE(worker->WaitIdle(0)) << "the handler did not end";
    const Bytes after = records();
    EXPECT_LT(longestMs(), std::chrono::milliseconds(kAnswerBound).count()) << "a request waited (ms)";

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
