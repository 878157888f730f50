// The FPGA report thread: report packets arrive on the FPGA library's report socket; input timings go to the
// periodic task's filter list with their channel, genlock measurements into the data model.

#include "data_common.h"
#include "fpgareportthread.h"
#include "griddharness.h"
#include "mcuasyntask.h"
#include "modellock.h"
#include "waitfor.h"
#include "zorv_fpga.h"

#include <chrono>
#include <cstring>
#include <ostream>
#include <memory>
#include <thread>
#include <vector>

using namespace ZORV_VNTC;
using namespace zorv::test;

namespace {

// A 73-byte packet: kind, 16-bit label, 32-bit address, 16-bit length, 64 data bytes.
Bytes packet(uint8_t kind, uint32_t addr, const Bytes& data)
{
    // Zero-filled, so bytes the caller does not supply stay 0. The data must fit the 64 bytes
    // after the 9-byte header, since the copy below does not check its length.
    Bytes p(ZORV_FPGA_REPORT_SIZE, 0);
    p[0] = kind;
    p[1] = 0x34;
    p[2] = 0x12;
    // Low byte first: 0x13000 goes out as 00 30 01 00.
    for (int i = 0; i < 4; ++i)
        p[3 + i] = static_cast<uint8_t>(addr >> (8 * i));
    // The length field says 64 however short the data is; its high byte, p[8], stays 0.
    p[7] = 64;
    std::copy(data.begin(), data.end(), p.begin() + 9);
    return p;
}

// The 14-byte input block: seq, interlace, state 3, 1920 x 1080, period 16666, DE counts, attribute; then bytes
// that are not part of it.
const Bytes kInputBlock = hexBytes("07 00 03 80 07 38 04 1A 41 11 22 33 44 55 AA BB");

class FpgaReports : public GriddHarness {
protected:
    void SetUp() override
    {
        GriddHarness::SetUp();
        // The task is a singleton shared by the tests, so records left by an earlier one would be
        // counted in this one.
        McuAsynTask::instance()->TakeFilterListForTest();
        Data_Global::getInstance(); // before the thread, as in the daemon
        m_thread = std::make_unique<FpgaReportThread>();
        ASSERT_EQ(0, m_thread->Init());
    }
    void TearDown() override
    {
        // The thread ends before the list is emptied, so no late record can slip in for the next
        // test.
        m_thread->StopAndJoin();
        McuAsynTask::instance()->TakeFilterListForTest();
        GriddHarness::TearDown();
    }

    // Sends one packet (the thread binds the socket at its first receive) and waits until the thread dealt with it.
    void send(const Bytes& p)
    {
        // Read before sending; read afterwards, it could already include this packet and the
        // second wait would run out. The count also moves for packets that are dropped, which lets
        // the tests for ignored packets finish without a fixed sleep.
        const uint32_t before = m_thread->HandledForTest();
        // Sending fails until the socket is bound, so it is retried rather than tried once.
        ASSERT_TRUE(waitFor([&] { return zorv_fpga_send_report(p.data(), p.size()) == 0; }, std::chrono::seconds(30)))
            << "no receiver";
        ASSERT_TRUE(waitFor([&] { return m_thread->HandledForTest() != before; }, std::chrono::seconds(30)))
            << "packet not handled";
    }

    static std::vector<_input_para_t> records() { return McuAsynTask::instance()->TakeFilterListForTest(); }

    static genlock_param_t genlock()
    {
        // The guard is held while the return value is copied, so the caller gets a consistent
        // snapshot and needs no lock.
        ModelGuard model;
        return Data_Global::getInstance()->fpga_para;
    }

    std::unique_ptr<FpgaReportThread> m_thread;
};

struct InputCase {
    const char* label;
    uint8_t kind;
    uint32_t addr;
    int32_t channel; // -1: nothing reaches the filter
};

void PrintTo(const InputCase& c, std::ostream* os) { *os << c.label; }

class FpgaReportInputs : public FpgaReports, public ::testing::WithParamInterface<InputCase> {};

TEST_P(FpgaReportInputs, ChannelOfTheBlock)
{
    const InputCase& c = GetParam();
    setPowerUpState(kPowerUpLinked);
    send(packet(c.kind, c.addr, kInputBlock));
    const std::vector<_input_para_t> got = records();
    // send() has waited for the packet to be handled, so an empty list here means dropped, not
    // late.
    if (c.channel < 0) {
        EXPECT_TRUE(got.empty());
        return;
    }
    ASSERT_EQ(1u, got.size());
    // Unary plus yields a temporary integer, so the macro binds no reference to the struct member
    // and prints a number on failure.
    EXPECT_EQ(c.channel, +got[0].ch);
    // Sized by the struct, so the comparison below also fails if its layout is no longer exactly
    // 14 bytes.
    Bytes block(sizeof got[0].fpga_reg);
    std::memcpy(block.data(), &got[0].fpga_reg, block.size());
    EXPECT_EQ(Bytes(kInputBlock.begin(), kInputBlock.begin() + 14), block);
    EXPECT_EQ(3, got[0].fpga_reg.timing_state);
    EXPECT_EQ(16666, +got[0].fpga_reg.frame_rate);
}

// For the first eight inputs the channel is (addr - 0x10000) / 0x1000 rounded down: 0x10004 gives
// 0 and 0x17FFF gives 7. The genlock input is matched at its exact address only: 0x1A000 gives 10,
// 0x1A004 nothing.
INSTANTIATE_TEST_SUITE_P(Cases, FpgaReportInputs,
                         ::testing::Values(InputCase {"input 4", 0x10, 0x13000, 3},
                                           InputCase {"inside channel 0's block", 0x10, 0x10004, 0},
                                           InputCase {"first input", 0x10, 0x10000, 0},
                                           InputCase {"second optical input", 0x10, 0x17000, 7},
                                           InputCase {"last byte before the mosaic", 0x10, 0x17FFF, 7},
                                           InputCase {"genlock reference input", 0x10, 0x1A000, 10},
                                           InputCase {"mosaic channel", 0x10, 0x18000, -1},
                                           InputCase {"channel 9", 0x10, 0x19000, -1},
                                           InputCase {"inside the genlock input's block", 0x10, 0x1A004, -1},
                                           InputCase {"below the inputs", 0x10, 0xFFFF, -1},
                                           InputCase {"another packet kind", 0x11, 0x13000, -1}),
                         [](const ::testing::TestParamInfo<InputCase>& info) {
                             // The labels hold spaces and apostrophes, which test names may not
                             // contain, so the index names the case and PrintTo shows the label.
                             return "case" + std::to_string(info.index);
                         });

TEST_F(FpgaReports, GenlockBlockIsStored)
{
    setPowerUpState(kPowerUpLinked);
    // source 7, stable 1, en 1, cycle 0x01020304, num 0x0A0B0C0D, phase 0x42
    send(packet(0x10, 0x2000, hexBytes("07 01 01 04 03 02 01 0D 0C 0B 0A 42")));
    const genlock_param_t g = genlock();
    EXPECT_EQ(1, g.en);
    EXPECT_EQ(0x42, g.phase);
    EXPECT_EQ(0x01020304u, g.ref_vs_cnt_at_sysclk);
    EXPECT_EQ(0x0A0B0C0Du, g.compare_out_num);
    EXPECT_TRUE(records().empty());
}

TEST_F(FpgaReports, EverythingBeforeState3IsDropped)
{
    for (uint8_t state : {kPowerUpStart, kPowerUpFpgaLoaded}) {
        setPowerUpState(state);
        send(packet(0x10, 0x13000, kInputBlock));
        send(packet(0x10, 0x2000, hexBytes("07 01 01 04 03 02 01 0D 0C 0B 0A 42")));
        EXPECT_TRUE(records().empty());
        const genlock_param_t g = genlock();
        EXPECT_EQ(0, g.en);
        EXPECT_EQ(0u, g.ref_vs_cnt_at_sysclk);
    }
    // The same packet counts from state 3 on.
    setPowerUpState(kPowerUpLinked);
    // Exactly one record also shows that the packets sent in the earlier states were discarded,
    // not held back for later.
    send(packet(0x10, 0x13000, kInputBlock));
    EXPECT_EQ(1u, records().size());
}

TEST_F(FpgaReports, ReportsKeepTheirOrder)
{
    setPowerUpState(kPowerUpReady);
    for (uint8_t seq = 0; seq < 20; ++seq) {
        Bytes block = kInputBlock;
        block[0] = seq;
        // The address cycles through channels 0 to 7 while byte 0 keeps counting: seq 9 goes to
        // 0x11000, channel 1.
        send(packet(0x10, 0x10000 + (seq % 8) * 0x1000u, block));
    }
    const std::vector<_input_para_t> got = records();
    ASSERT_EQ(20u, got.size());
    for (uint8_t seq = 0; seq < 20; ++seq) {
        EXPECT_EQ(seq, got[seq].fpga_reg.seq_num);
        EXPECT_EQ(seq % 8, +got[seq].ch);
    }
}

TEST_F(FpgaReports, StopsAndStartsAgain)
{
    m_thread->StopAndJoin();
    // The same object is started a second time; TearDown then stops this second run.
    ASSERT_EQ(0, m_thread->Init());
    setPowerUpState(kPowerUpLinked);
    send(packet(0x10, 0x11000, kInputBlock));
    const std::vector<_input_para_t> got = records();
    ASSERT_EQ(1u, got.size());
    EXPECT_EQ(1, +got[0].ch);
}

} // namespace
