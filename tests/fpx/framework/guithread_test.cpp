// The hand-over to the GUI thread: posted work runs there in order, and the waiting form waits for it with a bound,
// gives up when the program or its own thread stops or the object goes, and refuses to wait on the GUI thread.

#include "fpxtest.h"

#include "guithread.h"

#include <QCoreApplication>
#include <QObject>
#include <QThread>
#include <QTimer>

#include <atomic>
#include <chrono>
#include <memory>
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
    // Sound: at once, or the 100 ms bound; the fault, a give-up that is not noticed, waits out the 60 s bound.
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

TEST_F(HandOver, AWaitForWorkThatGoesUnrunEndsWhenItGoes)
{
    auto* context = new QObject;
    std::atomic<int> outcome {-1};
    std::atomic<bool> ran {false};
    std::thread worker([&] { outcome = static_cast<int>(ZORV::GuiThread::call(context, [&] { ran = true; }, 60000)); });
    // Without turning the event loop: the work is still queued when its object goes.
    while (ZORV::GuiThread::waitingForTest() == 0 && outcome.load() < 0)
        std::this_thread::yield();
    delete context;
    EXPECT_TRUE(waitFor([&] { return outcome.load() >= 0; }, 10000));
    worker.join();
    EXPECT_EQ(static_cast<int>(Wait::Stopped), outcome.load());
    EXPECT_FALSE(ran);
}

// The posting thread is still at work when the GUI thread runs, or drops, what it posted: everything it wrote before
// a post, the work's own copy included, is seen whole where the work ends. Nothing else orders the two threads (no
// join before, and the GUI thread learns of the posts through a relaxed count), so under the thread sanitizer this
// checks the hand-over itself.
struct Ending {
    const char* name;
    bool dropped; // the object goes with every work still queued, or the event loop runs them
};

void PrintTo(const Ending& e, std::ostream* os) { *os << e.name; }

class HandOverSeen : public HandOver, public ::testing::WithParamInterface<Ending> {};

// Carried by one work; it records what it saw when its work runs, or when it goes unrun.
struct Probe {
    const std::vector<int>* written;
    std::vector<int>* seen;
    size_t index;
    std::vector<int> carried; // made by the posting thread, freed where the work ends
    bool ran = false;

    void record() { (*seen)[index] = (*written)[index] + carried.back() - static_cast<int>(index); }
    ~Probe()
    {
        if (!ran)
            record();
    }
};

TEST_P(HandOverSeen, WhatThePostingThreadWroteIsSeenWhereTheWorkEnds)
{
    constexpr int kPosts = 200;
    auto* context = new QObject;
    std::vector<int> written(kPosts, 0);
    std::vector<int> seen(kPosts, -1);
    std::atomic<int> posted {0};
    int ran = 0; // GUI thread only
    std::thread worker([&] {
        for (int i = 0; i < kPosts; ++i) {
            const auto index = static_cast<size_t>(i);
            written[index] = 3 * i + 1;
            auto probe = std::make_shared<Probe>(Probe {&written, &seen, index, std::vector<int>(8, i)});
            ZORV::GuiThread::post(context, [probe = std::move(probe), &ran] {
                probe->ran = true;
                probe->record();
                ++ran;
            });
            posted.store(i + 1, std::memory_order_relaxed);
        }
    });
    if (GetParam().dropped) {
        while (posted.load(std::memory_order_relaxed) < kPosts)
            std::this_thread::yield();
        delete context;
        context = nullptr;
    } else {
        EXPECT_TRUE(waitFor([&] { return ran == kPosts; }));
    }
    worker.join();
    delete context;
    QCoreApplication::processEvents();
    EXPECT_EQ(GetParam().dropped ? 0 : kPosts, ran);
    EXPECT_EQ(written, seen);
}

INSTANTIATE_TEST_SUITE_P(Endings, HandOverSeen,
                         ::testing::Values(Ending {"Run", false}, Ending {"DroppedWithTheirObject", true}),
                         [](const ::testing::TestParamInfo<Ending>& info) { return info.param.name; });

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
