// The change queue's bound on the work it holds: when a request of the link may go, how a request that may not is
// held behind its sender's earlier ones and run by the worker once work is done, and what a replaced change still
// counts. The handlers are replaced by a recorder; the work is counted from the messages as the daemon counts it.

#include "changework.h"
#include "griddharness.h"
#include "mcuprocessthread.h"
#include "tprocess_ctl.h"
#include "waitfor.h"

#include <atomic>
#include <chrono>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

using namespace ZORV_VNTC;
using namespace zorv::test;

namespace {

using namespace std::chrono_literals;

constexpr uint32_t kPcA = 0x0B1500;
constexpr uint32_t kPcB = 0x0B1600;
constexpr uint32_t kDaemon = 0; // changes the daemon queues itself carry no sender

// A change as a register block queues it, padded to its key's record.
MCUProcessDataBlock* change(int32_t key, std::vector<uint8_t> data, uint32_t sender)
{
    auto* b = new MCUProcessDataBlock();
    b->ipcHeader.uiid = sender;
    b->m_key = key;
    data.resize(static_cast<size_t>(ChangeKeyRecordLength(key)), 0);
    b->setData(data.data(), static_cast<int>(data.size()));
    return b;
}
// A scene load: a barrier that waits for the reload to settle.
MCUProcessDataBlock* sceneLoad(uint32_t sender, uint8_t scene = 1)
{
    return change(SceneParaKey, {0, 0, 0, 0, 0, 0, 0, 0, scene}, sender);
}
// Window 1's whole record, its position tagged: it waits for the mosaic to settle.
MCUProcessDataBlock* wholeWindow(uint32_t sender, uint8_t tag)
{
    return change(WindowAllParaKey, {1, 1, 1, 1, 0, tag}, sender);
}

class ChangeBacklog : public GriddHarness {
protected:
    void SetUp() override
    {
        GriddHarness::SetUp();
        McuIProcessThread::instance()->SetDispatchForTest([this](MCUProcessDataBlock* b) {
            note(b->m_work ? "count" : "key" + std::to_string(b->m_key));
        });
    }
    void TearDown() override
    {
        McuIProcessThread* queue = McuIProcessThread::instance();
        queue->StopAndJoin();
        queue->DropHeld(this);
        queue->ProcessPending();
        queue->SetDispatchForTest(nullptr);
        GriddHarness::TearDown();
    }

    void note(const std::string& what)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_ran.push_back(what);
    }
    std::vector<std::string> ran()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_ran;
    }
    // Holds a request of `sender` that notes `what` when it runs.
    bool hold(uint32_t sender, bool write, const std::string& what, const std::function<bool()>& stop = nullptr)
    {
        return McuIProcessThread::instance()->Hold(sender, write, 64, this, [this, what] { note(what); }, stop);
    }

    std::mutex m_mutex;
    std::vector<std::string> m_ran;
};

struct RoomCase {
    const char* name;
    std::function<void(McuIProcessThread*)> queue;
    bool writeOfA; // a write of A, who queued the changes, goes now
    bool writeOfB; // and one of B, who queued nothing
};

void PrintTo(const RoomCase& c, std::ostream* os) { *os << c.name; }

class Room : public ChangeBacklog, public ::testing::WithParamInterface<RoomCase> {};

TEST_P(Room, AWriteGoesWhileTheBacklogHasRoomForItsSender)
{
    const RoomCase& c = GetParam();
    McuIProcessThread* queue = McuIProcessThread::instance();
    c.queue(queue);
    EXPECT_EQ(c.writeOfA, queue->MayGoNow(kPcA, true)) << queue->QueuedWorkMs() << " ms queued";
    EXPECT_EQ(c.writeOfB, queue->MayGoNow(kPcB, true)) << queue->QueuedWorkMs() << " ms queued";
    // Reads queue nothing: they always go.
    EXPECT_TRUE(queue->MayGoNow(kPcA, false));
    EXPECT_TRUE(queue->MayGoNow(kPcB, false));
}

INSTANTIATE_TEST_SUITE_P(
    Queue, Room,
    ::testing::Values(
        RoomCase {"Empty", [](McuIProcessThread*) {}, true, true},
        RoomCase {"TwoSceneLoads",
                  [](McuIProcessThread* q) {
                      for (int i = 0; i < 2; ++i)
                          q->addMessageToList(sceneLoad(kPcA));
                  },
                  true, true},
        // A sender with changes queued leaves the last half second to the others.
        RoomCase {"ThreeSceneLoads",
                  [](McuIProcessThread* q) {
                      for (int i = 0; i < 3; ++i)
                          q->addMessageToList(sceneLoad(kPcA));
                  },
                  false, true},
        RoomCase {"FourSceneLoads",
                  [](McuIProcessThread* q) {
                      for (int i = 0; i < 4; ++i)
                          q->addMessageToList(sceneLoad(kPcA));
                  },
                  false, false},
        RoomCase {"FourSceneLoadsOfTheDaemon",
                  [](McuIProcessThread* q) {
                      for (int i = 0; i < 4; ++i)
                          q->addMessageToList(sceneLoad(kDaemon));
                  },
                  false, false},
        // A hundred whole windows of one window: the queue holds the last, and what the others counted is gone.
        RoomCase {"OneWindowWrittenAHundredTimes",
                  [](McuIProcessThread* q) {
                      for (uint8_t i = 0; i < 100; ++i)
                          q->addMessageToList(wholeWindow(kPcA, i));
                  },
                  true, true},
        // Changes that wait for nothing still count their handler's share.
        RoomCase {"AThousandInputAudioSettings",
                  [](McuIProcessThread* q) {
                      for (int i = 0; i < 1000; ++i)
                          q->addMessageToList(change(InputAudioKey, {static_cast<uint8_t>(i % 8), 1}, kPcA));
                  },
                  false, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ChangeBacklog, AReplacedWholeWindowDoesNotCountTwice)
{
    McuIProcessThread* queue = McuIProcessThread::instance();
    queue->addMessageToList(wholeWindow(kPcA, 1));
    const unsigned long one = queue->QueuedWorkMs();
    EXPECT_GT(one, 100u) << "a whole window waits for the mosaic";
    queue->addMessageToList(wholeWindow(kPcA, 2));
    queue->addMessageToList(wholeWindow(kPcB, 3));
    EXPECT_EQ(one, queue->QueuedWorkMs());
    EXPECT_EQ(2u, queue->PendingCount()) << "the window's count and its last record";
    queue->ProcessPending();
    EXPECT_EQ(0u, queue->QueuedWorkMs());
}

// Four scene loads of the daemon (2 s): A's write is held, and its read behind it; B's read goes by.
TEST_F(ChangeBacklog, AHeldWriteRunsAsWorkIsDoneAndItsSendersLaterRequestsAfterIt)
{
    McuIProcessThread* queue = McuIProcessThread::instance();
    for (int i = 0; i < 4; ++i)
        queue->addMessageToList(sceneLoad(kDaemon, static_cast<uint8_t>(i)));
    ASSERT_FALSE(queue->MayGoNow(kPcA, true));
    ASSERT_TRUE(hold(kPcA, true, "A write"));
    EXPECT_FALSE(queue->MayGoNow(kPcA, false)) << "a read passed the write of its sender";
    ASSERT_TRUE(hold(kPcA, false, "A read"));
    EXPECT_TRUE(queue->MayGoNow(kPcB, false));
    EXPECT_EQ(2u, queue->HeldCount());

    queue->ProcessPending();
    // One load done leaves 1.5 s: A, with nothing queued, may queue again.
    EXPECT_EQ((std::vector<std::string> {"key2", "A write", "A read", "key2", "key2", "key2"}), ran());
    EXPECT_EQ(0u, queue->HeldCount());
    EXPECT_TRUE(queue->MayGoNow(kPcA, true));
}

// While a flooder's writes wait, another sender's write is run first once there is room for it.
TEST_F(ChangeBacklog, TheWriteOfASenderWithNothingQueuedGoesBeforeTheFlooders)
{
    McuIProcessThread* queue = McuIProcessThread::instance();
    for (int i = 0; i < 4; ++i)
        queue->addMessageToList(sceneLoad(kPcA, static_cast<uint8_t>(i)));
    ASSERT_TRUE(hold(kPcA, true, "A write 1"));
    ASSERT_TRUE(hold(kPcA, true, "A write 2"));
    ASSERT_TRUE(hold(kPcB, true, "B write"));
    queue->ProcessPending();
    // After one load B (nothing queued) has room below 2 s; A only below 1.5 s, after the second.
    EXPECT_EQ((std::vector<std::string> {"key2", "B write", "key2", "A write 1", "A write 2", "key2", "key2"}), ran());
}

// The worker's own thread: a held write is answered once the handler before it is done, not before.
TEST_F(ChangeBacklog, TheWorkerRunsAHeldRequestOnceAHandlerHasMadeRoom)
{
    McuIProcessThread* queue = McuIProcessThread::instance();
    std::atomic<bool> release {false};
    std::atomic<int> handled {0};
    queue->SetDispatchForTest([&](MCUProcessDataBlock*) {
        waitFor([&] { return release.load(); }, 30s);
        ++handled;
    });
    for (int i = 0; i < 4; ++i)
        queue->addMessageToList(sceneLoad(kDaemon, static_cast<uint8_t>(i)));
    std::atomic<bool> answered {false};
    ASSERT_TRUE(queue->Hold(kPcA, true, 64, this, [&] { answered = true; }, nullptr));
    ASSERT_EQ(0, queue->Init());
    std::this_thread::sleep_for(200ms); // the worker holds its first handler meanwhile: nothing may answer
    EXPECT_FALSE(answered.load());
    release = true;
    EXPECT_TRUE(waitFor([&] { return answered.load(); }, 30s));
    EXPECT_TRUE(queue->WaitIdle(30000));
    EXPECT_EQ(4, handled.load());
}

TEST_F(ChangeBacklog, TheLinkWaitsOnlyWhileManyRequestsAreHeld)
{
    McuIProcessThread* queue = McuIProcessThread::instance();
    for (int i = 0; i < 4; ++i)
        queue->addMessageToList(sceneLoad(kDaemon, static_cast<uint8_t>(i)));
    for (size_t i = 0; i < McuIProcessThread::kHeldLimit; ++i)
        ASSERT_TRUE(hold(i % 2 == 0 ? kPcA : kPcB, true, "held"));
    std::atomic<bool> stop {false};
    std::atomic<bool> returned {false};
    bool held = true;
    std::thread link([&] {
        held = hold(kPcA, true, "one too many", [&] { return stop.load(); });
        returned = true;
    });
    std::this_thread::sleep_for(200ms);
    EXPECT_FALSE(returned.load()) << "held beyond the bound";
    stop = true;
    link.join();
    EXPECT_FALSE(held);
    EXPECT_EQ(McuIProcessThread::kHeldLimit, queue->HeldCount());

    queue->DropHeld(this);
    EXPECT_EQ(0u, queue->HeldCount());
    EXPECT_TRUE(queue->MayGoNow(kPcB, false));
}

} // namespace
