// The link's threads as the daemon runs them, with the relay as a process: the wait thread queues, the receive
// thread takes, answers and sleeps.

#include "data_common.h"
#include "griddharness.h"
#include "mcukrxthread.h"
#include "registermap.h"
#include "relaytest.h"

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
    }
    void TearDown() override
    {
        m_link->StopAndJoin(); // also when a check failed half-way
        GriddHarness::TearDown();
    }
};

// The link's own threads with the relay: the receive thread sleeps while nothing arrives and wakes for each
// message the wait thread queues; a stop wakes both.
TEST_F(LinkThreads, TheThreadsAnswerWhatArrivesAfterTheReceiverFellAsleep)
{
    ChildProcess relay;
    ASSERT_TRUE(relay.start(ZORV_RELAY_PATH, {"--root", m_root.path()}));
    ASSERT_TRUE(relay.waitForSocket(m_root.at("/run/qipc.sock"), SOCK_SEQPACKET, std::chrono::seconds(20)));
    McuKRXThread::SetSendHookForTest(nullptr); // answers go out through the IPC library
    ASSERT_EQ(0, m_link->Init());
    Party pc;
    ASSERT_EQ(0, pc.start(kPcTask));
    ASSERT_TRUE(waitFor([&] { return pc.client().isConnected(zorv::kTaskGridd) == 0; }, std::chrono::seconds(20)));
    for (uint8_t serial = 1; serial <= 3; ++serial) {
        ASSERT_TRUE(waitFor([&] { return m_link->ReceiverAsleepForTest(); }, std::chrono::seconds(20)));
        const Bytes read = readFrame(serial, zorv::reg::kInputMosaicReport, 48);
        ASSERT_EQ(0, pc.send(zorv::kTaskRelayFpx, ipcMessage(zorv::kTaskGridd, read, zorv::kLabelThirdProto, 1)));
        Bytes m;
        ASSERT_TRUE(pc.receive(m, std::chrono::seconds(20))) << "read " << int(serial) << " not answered";
        ASSERT_GE(m.size(), 28u + 20u);
        EXPECT_EQ(0xAA, m[28]);
        EXPECT_EQ(serial, m[28 + 3]);
    }
    m_link->StopAndJoin();
    EXPECT_FALSE(m_link->ReceiverAsleepForTest());
    pc.stop();
    relay.stop();
}

} // namespace
