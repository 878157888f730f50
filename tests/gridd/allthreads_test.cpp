// Every long-running thread of the daemon at once, as the daemon runs them: the link's wait thread
// with the relay as a process, the change worker, the periodic task with its power-up (which starts the
// picture-send thread and the FPGA report thread), under load: PC clients reading and writing through the relay
// from their own threads, input reports from the FPGA, a picture sent over the picture registers. Every request is
// answered, every change is applied and every report handled; under ThreadSanitizer this is where the threads meet.

#include "data_common.h"
#include "data_osdbkglogo.h"
#include "fpgareportthread.h"
#include "inputSource.h"
#include "mcuasyntask.h"
#include "mcukrxthread.h"
#include "mcuprocessthread.h"
#include "pictures_fixture.h"
#include "registermap.h"
#include "relaytest.h"
#include "startupreports.h"
#include "stubutil.h"
#include "waitfor.h"
#include "zorv_fpga.h"

#include <atomic>
#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

using namespace ZORV_VNTC;
using namespace zorv::test;

namespace {

using namespace std::chrono_literals;

constexpr auto kDeadline = 60s; // the machine is loaded and ThreadSanitizer is slow
constexpr int kClients = 4;
constexpr int kRoundsPerClient = 100;
constexpr int kReports = 200;

// A 73-byte FPGA report packet with an input block for channel `ch`: 1920 x 1080, state 3.
Bytes inputReport(uint32_t ch, uint8_t seq)
{
    Bytes p(ZORV_FPGA_REPORT_SIZE, 0);
    p[0] = 0x10;
    const uint32_t addr = 0x10000 + ch * 0x1000;
    for (int i = 0; i < 4; ++i)
        p[3 + i] = static_cast<uint8_t>(addr >> (8 * i));
    p[7] = 64;
    const Bytes block = hexBytes("00 00 03 80 07 38 04 1A 41 11 22 33 44 55");
    std::copy(block.begin(), block.end(), p.begin() + 9);
    p[9] = seq;
    return p;
}

// A PC program on the relay: sends a frame and waits for the answer with the frame's serial number.
class Client {
public:
    explicit Client(uint32_t task) : m_task(task) {}
    int start() { return m_party.start(m_task); }
    void stop() { m_party.stop(); }

    // The ack of the answer, its data in `data`; 0xFF when none came.
    uint8_t ask(Bytes frame, Bytes* data = nullptr)
    {
        const uint8_t serial = ++m_serial == 0 ? ++m_serial : m_serial;
        frame[3] = serial;
        unsigned sum = 0x5555;
        for (size_t i = 2; i + 2 < frame.size(); ++i)
            sum += frame[i];
        frame[frame.size() - 2] = static_cast<uint8_t>(sum);
        frame[frame.size() - 1] = static_cast<uint8_t>(sum >> 8);
        if (m_party.send(zorv::kTaskRelayFpx, ipcMessage(zorv::kTaskGridd, frame, zorv::kLabelThirdProto, 1)) != 0)
            return 0xFF;
        const auto deadline = std::chrono::steady_clock::now() + kDeadline;
        Bytes m;
        while (std::chrono::steady_clock::now() < deadline) {
            if (!m_party.receive(m, 1000ms))
                continue;
            constexpr size_t f = zorv::kIpcHeaderSize;
            if (m.size() >= f + 20 && m[f] == 0xAA && m[f + 1] == 0x55 && m[f + 3] == serial) {
                if (data != nullptr)
                    data->assign(m.begin() + f + 18, m.end() - 2);
                return m[f + 2];
            }
        }
        return 0xFF;
    }

private:
    uint32_t m_task;
    uint8_t m_serial = 0;
    Party m_party;
};

class AllThreads : public PictureFixture {
protected:
    void SetUp() override
    {
        PictureFixture::SetUp();
        setPowerUpState(kPowerUpStart);
        // The data model exists before the daemon's threads start, as in the daemon.
        Data_Global::getInstance();
        Data_Layer::getInstance();
        Data_Screen::getInstance();
        Data_OSDBKGLOGO::getInstance();
        InputSource::getInstance();
        StartupReports::getInstance();
        McuAsynTask::instance()->TakeFilterListForTest();
    }
    void TearDown() override
    {
        // Also when a check failed half-way: the producers first, the worker last.
        m_panelStop = true;
        if (m_panelDrain.joinable())
            m_panelDrain.join();
        m_link->StopAndJoin();
        McuAsynTask::instance()->StopAndJoin();
        if (StubUtil::getInstance()->fpgaReports())
            StubUtil::getInstance()->fpgaReports()->StopAndJoin();
        Data_OSDBKGLOGO::StopSendPicThreadForTest();
        McuIProcessThread::instance()->StopAndJoin();
        McuAsynTask::instance()->TakeFilterListForTest();
        m_panel.stop();
        m_relay.stop();
        PictureFixture::TearDown();
    }

    ChildProcess m_relay;
    Party m_panel;
    std::atomic<bool> m_panelStop {false};
    std::atomic<int> m_panelMessages {0};
    std::thread m_panelDrain;
};

TEST_F(AllThreads, EveryThreadAtOnceUnderLoad)
{
    // A stored picture for the picture-send thread to load at power-up.
    storePicture(2, pictureHead(32, 16), pixels(32, 16, 2));
    ASSERT_TRUE(m_relay.start(ZORV_RELAY_PATH, {"--root", m_root.path()}));
    ASSERT_TRUE(m_relay.waitForSocket(m_root.at("/run/qipc.sock"), SOCK_SEQPACKET, 20s));
    McuKRXThread::SetSendHookForTest(nullptr); // answers and reports go out through the IPC library
    ASSERT_EQ(0, m_link->Init());
    // The panel stand-in takes what the daemon tells it and its copies of the requests.
    ASSERT_EQ(0, m_panel.start(kFpxTask));
    m_panelDrain = std::thread([this] {
        Bytes m;
        while (!m_panelStop)
            if (m_panel.receive(m, 100ms))
                ++m_panelMessages;
    });
    ASSERT_EQ(0, McuIProcessThread::instance()->Init());
    ASSERT_TRUE(writeFile(m_root.at("/etc/init.d/flag_fpgaload"), ""));
    ASSERT_EQ(0, McuAsynTask::instance()->Init());

    Data_Global* global = Data_Global::getInstance();
    ASSERT_TRUE(waitFor([&] { return global->fpga_load_finish.load() >= kPowerUpPanelSent; }, kDeadline))
        << "power-up stopped at state " << int(global->fpga_load_finish.load());
    // What the main thread does next.
    uint8_t expected = kPowerUpPanelSent;
    global->fpga_load_finish.compare_exchange_strong(expected, kPowerUpReady);
    const std::shared_ptr<FpgaReportThread> reports = StubUtil::getInstance()->fpgaReports();
    ASSERT_TRUE(reports) << "the power-up did not start the report thread";

    std::vector<std::unique_ptr<Client>> clients;
    for (int i = 0; i < kClients; ++i) {
        clients.push_back(std::make_unique<Client>(0x0B1100u + static_cast<uint32_t>(i) * 0x100u));
        ASSERT_EQ(0, clients.back()->start());
    }
    Client pictures(0x0B2000);
    ASSERT_EQ(0, pictures.start());

    std::atomic<int> refused {0};
    std::atomic<int> lost {0};
    auto count = [&](uint8_t ack) {
        if (ack == 0xFF)
            ++lost;
        else if (ack != 0)
            ++refused;
    };
    std::vector<std::thread> load;
    for (int i = 0; i < kClients; ++i) {
        load.emplace_back([&, i] {
            Client& c = *clients[static_cast<size_t>(i)];
            for (int r = 0; r < kRoundsPerClient; ++r) {
                Bytes data;
                count(c.ask(readFrame(1, zorv::reg::kInputMosaicReport, 48), &data));
                if (data.size() != 48)
                    ++lost;
                count(c.ask(readFrame(1, 0x13000000, 161)));
                Bytes pos(16);
                for (size_t b = 0; b < pos.size(); ++b)
                    pos[b] = static_cast<uint8_t>(b + static_cast<size_t>(r % 8));
                const uint32_t window = static_cast<uint32_t>(i % 3);
                count(c.ask(requestFrame(1, 1, 0x13020015 + window * 48, pos)));
                count(c.ask(requestFrame(1, 1, 0x13000004, {static_cast<uint8_t>(r % 2)})));
            }
        });
    }
    load.emplace_back([&] {
        for (int n = 0; n < kReports; ++n) {
            const Bytes p = inputReport(static_cast<uint32_t>(n % 4), static_cast<uint8_t>(n));
            if (!waitFor([&] { return zorv_fpga_send_report(p.data(), p.size()) == 0; }, kDeadline))
                ++lost;
        }
    });
    load.emplace_back([&] {
        const uint32_t width = 40, height = 20;
        const Bytes pixel = pixels(width, height, 7);
        count(pictures.ask(requestFrame(1, 1, kPictureSelect, {4, 0})));
        count(pictures.ask(requestFrame(1, 1, kPictureFile, pictureHead(width, height))));
        for (size_t at = 0; at < pixel.size(); at += 600) {
            const size_t n = std::min<size_t>(600, pixel.size() - at);
            count(pictures.ask(requestFrame(1, 1, kPictureFile, Bytes(pixel.begin() + static_cast<long>(at),
                                                                       pixel.begin() + static_cast<long>(at + n)))));
        }
    });
    for (std::thread& t : load)
        t.join();

    EXPECT_EQ(0, lost.load()) << "requests without an answer";
    EXPECT_EQ(0, refused.load()) << "requests refused";
    EXPECT_TRUE(waitFor([&] { return reports->HandledForTest() >= static_cast<uint32_t>(kReports); }, kDeadline))
        << reports->HandledForTest() << " of " << kReports << " reports handled";
    EXPECT_TRUE(waitFor([] { return McuIProcessThread::instance()->WaitIdle(100); }, kDeadline))
        << "changes still queued";
    EXPECT_TRUE(waitFor([] { return Data_OSDBKGLOGO::getInstance()->OSDLoadOverFlag.load(); }, kDeadline))
        << "the picture-send thread did not finish";
    EXPECT_TRUE(fileExists(pixelFile(4))) << "the sent picture was not stored";
    EXPECT_GT(m_panelMessages.load(), kClients * kRoundsPerClient) << "the panel missed its copies";
    // The worker applied the changes: window 1, written by client 1 alone, holds its last position. And the
    // daemon still answers after all of it.
    Bytes data;
    EXPECT_EQ(0, clients[1]->ask(readFrame(1, 0x13020015 + 48, 16), &data));
    Bytes last(16);
    for (size_t b = 0; b < last.size(); ++b)
        last[b] = static_cast<uint8_t>(b + static_cast<size_t>((kRoundsPerClient - 1) % 8));
    EXPECT_EQ(last, data);

    for (auto& c : clients)
        c->stop();
    pictures.stop();
}

} // namespace
