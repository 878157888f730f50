// The link's wait thread as the daemon runs it, with the relay as a process: it answers each request as the IPC
// library hands it over; a write that waits for room in the change queue holds back its sender's later requests,
// not those of another sender.

#include "data_common.h"
#include "griddharness.h"
#include "mcukrxthread.h"
#include "modellock.h"
#include "mcuprocessthread.h"
#include "registermap.h"
#include "relaytest.h"
#include "tprocess_ctl.h"

#include <atomic>
#include <chrono>

using namespace ZORV_VNTC;
using namespace zorv::test;

namespace {

class LinkThreads : public GriddHarness {
protected:
    void SetUp() override
    {
        GriddHarness::SetUp();
        setPowerUpState(kPowerUpReady);
        ASSERT_TRUE(m_relay.start(ZORV_RELAY_PATH, {"--root", m_root.path()}));
        ASSERT_TRUE(m_relay.waitForSocket(m_root.at("/run/qipc.sock"), SOCK_SEQPACKET, std::chrono::seconds(20)));
        McuKRXThread::SetSendHookForTest(nullptr); // answers go out through the IPC library
        ASSERT_EQ(0, m_link->Init());
        ASSERT_EQ(0, m_pc.start(kPcTask));
        ASSERT_TRUE(waitFor([&] { return m_pc.client().isConnected(zorv::kTaskGridd) == 0; },
                            std::chrono::seconds(20)));
    }
    void TearDown() override
    {
        m_link->StopAndJoin(); // also when a check failed half-way
        m_release = true;
        McuIProcessThread::instance()->StopAndJoin();
        McuIProcessThread::instance()->ProcessPending(); // through the test's dispatch, when it set one
        McuIProcessThread::instance()->SetDispatchForTest(nullptr);
        m_pc.stop();
        m_relay.stop();
        GriddHarness::TearDown();
    }

    void send(const Bytes& frame, Party& pc) const
    {
        ASSERT_EQ(0, pc.send(zorv::kTaskRelayFpx, ipcMessage(zorv::kTaskGridd, frame, zorv::kLabelThirdProto, 1)));
    }
    void send(const Bytes& frame) { send(frame, m_pc); }
    // The serial number of the next answer, -1 when none came in `timeout`.
    static int answered(std::chrono::milliseconds timeout, Party& pc)
    {
        Bytes m;
        if (!pc.receive(m, timeout) || m.size() < 28u + 20u || m[28] != 0xAA)
            return -1;
        return m[28 + 3];
    }
    int answered(std::chrono::milliseconds timeout) { return answered(timeout, m_pc); }

    // The worker holds on to its change without the model lock, so that register accesses go on meanwhile.
    void holdTheWorker()
    {
        McuIProcessThread::instance()->SetDispatchForTest([this](MCUProcessDataBlock*) {
            m_holding = true;
            ModelReleased released;
            waitFor([this] { return m_release.load(); }, std::chrono::seconds(60));
        });
    }

    ChildProcess m_relay;
    Party m_pc;
    std::atomic<bool> m_release {false};
    std::atomic<bool> m_holding {false};
};

TEST_F(LinkThreads, EachRequestIsAnsweredAsItArrivesAndAStopEndsTheThread)
{
    for (uint8_t serial = 1; serial <= 3; ++serial) {
        send(readFrame(serial, zorv::reg::kInputMosaicReport, 48));
        EXPECT_EQ(serial, answered(std::chrono::seconds(20))) << "read " << int(serial);
    }
    m_link->StopAndJoin(); // returns once the thread has left the IPC library and ended
    EXPECT_TRUE(waitFor([&] { return m_pc.client().isConnected(zorv::kTaskGridd) == -1; }, std::chrono::seconds(20)));
}

// A full change queue holds the link back: the write is answered once the worker has made room, and the read behind
// it after the write, in the order they came.
TEST_F(LinkThreads, AWriteWaitsForRoomInTheChangeQueueAndHoldsBackWhatFollows)
{
    McuIProcessThread* worker = McuIProcessThread::instance();
    holdTheWorker();
    ASSERT_EQ(0, worker->Init());
    // Changes of the daemon's own (they never wait): the first is taken and held by the worker, then the queue is
    // filled past its bound behind it. Taken after the filling, the first would leave room (a slow start of the
    // worker's thread, as under the emulator).
    const Bytes payload(1024, 0x11);
    auto queueChange = [&] {
        auto* b = new MCUProcessDataBlock();
        b->m_key = InputSourceKey;
        ASSERT_TRUE(b->setData(payload.data(), static_cast<int>(payload.size())));
        worker->addMessageToList(b);
    };
    queueChange();
    ASSERT_TRUE(waitFor([this] { return m_holding.load(); }, std::chrono::seconds(30)));
    while (worker->QueuedBytes() < McuIProcessThread::kQueueByteLimit)
        queueChange();
    const Bytes mosaic(48, 0);
    send(requestFrame(1, 1, zorv::reg::kInputMosaicReport, mosaic));
    send(readFrame(2, zorv::reg::kInputMosaicReport, 48));
    EXPECT_EQ(-1, answered(std::chrono::milliseconds(500))) << "answered while the queue was full";

    m_release = true;
    EXPECT_EQ(1, answered(std::chrono::seconds(30)));
    EXPECT_EQ(2, answered(std::chrono::seconds(30)));
    EXPECT_TRUE(worker->WaitIdle(30000));
}

// Scene loads the PC wrote before fill the queue past its share for that PC: its next write waits, and its read
// behind it; another PC, with nothing queued, is answered at once meanwhile, read and write.
TEST_F(LinkThreads, AWriteWaitingForRoomHoldsBackOnlyItsOwnSendersRequests)
{
    McuIProcessThread* worker = McuIProcessThread::instance();
    holdTheWorker();
    ASSERT_EQ(0, worker->Init());
    auto queueSceneLoad = [&](uint8_t scene) {
        auto* b = new MCUProcessDataBlock();
        b->ipcHeader.uiid = kPcTask;
        b->m_key = SceneParaKey;
        Bytes load(static_cast<size_t>(ChangeKeyRecordLength(SceneParaKey)), 0);
        load[8] = scene;
        ASSERT_TRUE(b->setData(load.data(), static_cast<int>(load.size())));
        worker->addMessageToList(b);
    };
    queueSceneLoad(1);
    ASSERT_TRUE(waitFor([this] { return m_holding.load(); }, std::chrono::seconds(30)));
    while (worker->QueuedWorkMs() < McuIProcessThread::kBusySenderWorkLimitMs)
        queueSceneLoad(2);
    ASSERT_LT(worker->QueuedWorkMs(), McuIProcessThread::kWorkLimitMs);

    Party other;
    constexpr uint32_t kOtherPc = 0x0B1200;
    ASSERT_EQ(0, other.start(kOtherPc));
    ASSERT_TRUE(waitFor([&] { return other.client().isConnected(zorv::kTaskGridd) == 0; }, std::chrono::seconds(20)));
    const Bytes mosaic(48, 0);
    send(requestFrame(1, 1, zorv::reg::kInputMosaicReport, mosaic));
    send(readFrame(2, zorv::reg::kInputMosaicReport, 48));
    send(readFrame(7, zorv::reg::kInputMosaicReport, 48), other);
    send(requestFrame(8, 1, zorv::reg::kInputMosaicReport, mosaic), other);
    EXPECT_EQ(7, answered(std::chrono::seconds(20), other)) << "another PC's read waited behind the write";
    EXPECT_EQ(8, answered(std::chrono::seconds(20), other)) << "another PC's write waited behind the write";
    EXPECT_EQ(-1, answered(std::chrono::milliseconds(300))) << "answered while the PC's share was taken";

    m_release = true;
    EXPECT_EQ(1, answered(std::chrono::seconds(30)));
    EXPECT_EQ(2, answered(std::chrono::seconds(30)));
    EXPECT_TRUE(worker->WaitIdle(30000));
    other.stop();
}

} // namespace
