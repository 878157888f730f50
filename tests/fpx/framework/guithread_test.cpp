// The hand-over to the GUI thread: posted work runs there in order, and the waiting form waits for it with a bound,
// gives up when the program or its own thread stops or the object goes, and refuses to wait on the GUI thread.

#include "fpxtest.h"

#include "guithread.h"

#include <QCoreApplication>
#include <QEvent>
#include <QObject>
#include <QThread>
#include <QTimer>

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

namespace {

using namespace zorv::fpxtest;
using ZORV::GuiThread::Wait;
using Clock = std::chrono::steady_clock;

class HandOver : public FpxTest {
protected:
    void TearDown() override
    {
        ZORV::GuiThread::resumeWaitingForTest();
        FpxTest::TearDown();
    }

    QObject m_context; // lives in the GUI thread, like the key driver's
};

TEST_F(HandOver, PostedWorkRunsOnTheGuiThreadInTheOrderPosted)
{
    std::vector<int> ran;
    std::atomic<bool> allOnGui {true};
    QThread* gui = QThread::currentThread();
    std::thread worker([&] {
        for (int i = 0; i < 100; ++i) {
            ZORV::GuiThread::post(&m_context, [&, i] {
                allOnGui = allOnGui && QThread::currentThread() == gui;
                ran.push_back(i);
            });
        }
    });
    worker.join();
    ASSERT_TRUE(waitFor([&] { return ran.size() == 100; }));
    for (int i = 0; i < 100; ++i)
        ASSERT_EQ(i, ran[static_cast<size_t>(i)]);
    EXPECT_TRUE(allOnGui);
}

TEST_F(HandOver, WorkForAnObjectThatWentIsDropped)
{
    bool ran = false;
    EXPECT_FALSE(ZORV::GuiThread::post(nullptr, [&] { ran = true; }));
    auto* context = new QObject;
    std::thread worker([&] { EXPECT_TRUE(ZORV::GuiThread::post(context, [&] { ran = true; })); });
    worker.join();
    delete context;
    QCoreApplication::processEvents();
    EXPECT_FALSE(ran);
}

TEST_F(HandOver, AWaitingThreadGetsTheResultOfTheWork)
{
    int result = 0;
    std::atomic<int> outcome {-1};
    QThread* gui = QThread::currentThread();
    bool onGui = false;
    std::thread worker([&] {
        const Wait w = ZORV::GuiThread::call(
            &m_context,
            [&] {
                onGui = QThread::currentThread() == gui;
                result = 42;
            },
            5000);
        outcome = static_cast<int>(w);
        EXPECT_EQ(42, result); // written on the GUI thread, read here after the hand-over
    });
    ASSERT_TRUE(waitFor([&] { return outcome.load() >= 0; }));
    worker.join();
    EXPECT_EQ(static_cast<int>(Wait::Done), outcome.load());
    EXPECT_TRUE(onGui);
}

TEST_F(HandOver, TheWaitingFormRefusesTheGuiThreadItself)
{
    bool ran = false;
    EXPECT_EQ(Wait::Refused, ZORV::GuiThread::call(&m_context, [&] { ran = true; }, 5000));
    EXPECT_EQ(Wait::Refused, ZORV::GuiThread::call(nullptr, [&] { ran = true; }, 5000));
    QCoreApplication::processEvents();
    EXPECT_FALSE(ran);
}

// The GUI thread does not turn while the worker waits: each way of giving up ends the wait, and the work, handed
// over but never started, does not run later either.
struct GiveUp {
    const char* name;
    Wait expected;
    int boundMs;
    bool programStops;
    bool threadStops;
};

void PrintTo(const GiveUp& g, std::ostream* os) { *os << g.name; }

class HandOverGiveUp : public HandOver, public ::testing::WithParamInterface<GiveUp> {};

TEST_P(HandOverGiveUp, EndsTheWaitAndTheWorkNeverRuns)
{
    const GiveUp& g = GetParam();
    std::atomic<bool> stop {false};
    std::atomic<bool> ran {false};
    std::atomic<int> outcome {-1};
    std::thread worker([&] {
        outcome = static_cast<int>(ZORV::GuiThread::call(&m_context, [&] { ran = true; }, g.boundMs, &stop));
    });
    // Until the worker waits: each way is to end a wait that has begun.
    while (ZORV::GuiThread::waitingForTest() == 0 && outcome.load() < 0)
        std::this_thread::yield();
    const auto begin = Clock::now();
    if (g.programStops)
        ZORV::GuiThread::stopWaiting();
    if (g.threadStops) {
        stop = true;
        ZORV::GuiThread::wakeWaiters();
    }
    worker.join(); // without processing events: the work is still queued
    EXPECT_LT(Clock::now() - begin, std::chrono::seconds(10));
    EXPECT_EQ(static_cast<int>(g.expected), outcome.load());
    QCoreApplication::processEvents();
    EXPECT_FALSE(ran);
}

INSTANTIATE_TEST_SUITE_P(Ways, HandOverGiveUp,
                         ::testing::Values(GiveUp {"TheBoundPasses", Wait::TimedOut, 100, false, false},
                                           GiveUp {"TheProgramStops", Wait::Stopped, 60000, true, false},
                                           GiveUp {"ItsThreadStops", Wait::Stopped, 60000, false, true}),
                         [](const ::testing::TestParamInfo<GiveUp>& info) { return info.param.name; });

// An object that lets queued calls go unrun, as an object deleted with calls still queued does.
class DroppingContext : public QObject {
public:
    bool event(QEvent* e) override
    {
        if (e->type() == QEvent::MetaCall)
            return true;
        return QObject::event(e);
    }
};

TEST_F(HandOver, AWaitForWorkThatGoesUnrunEndsWhenItGoes)
{
    DroppingContext context;
    std::atomic<int> outcome {-1};
    std::atomic<bool> ran {false};
    std::thread worker([&] { outcome = static_cast<int>(ZORV::GuiThread::call(&context, [&] { ran = true; }, 60000)); });
    ASSERT_TRUE(waitFor([&] { return outcome.load() >= 0; }, 10000));
    worker.join();
    EXPECT_EQ(static_cast<int>(Wait::Stopped), outcome.load());
    EXPECT_FALSE(ran);
}

TEST_F(HandOver, OnceTheEventLoopHasEndedNoThreadWaits)
{
    ZORV::GuiThread::stopWaitingOnQuit(qApp);
    QTimer::singleShot(0, qApp, &QCoreApplication::quit);
    QCoreApplication::exec();
    bool ran = false;
    std::atomic<int> outcome {-1};
    std::thread worker([&] { outcome = static_cast<int>(ZORV::GuiThread::call(&m_context, [&] { ran = true; }, 60000)); });
    worker.join();
    EXPECT_EQ(static_cast<int>(Wait::Stopped), outcome.load());
    QCoreApplication::processEvents();
    EXPECT_FALSE(ran);
}

} // namespace
