// The input mosaic: the mosaic record becomes the FPGA blocks of its two regions and of its output timing in the
// block of input channel 8, and a result that differs from the mosaic group's input record is queued as an input
// report of channel 8.

#include "changekeys.h"
#include "data_common.h"
#include "flashlayout.h"
#include "griddharness.h"
#include "inputSource.h"
#include "mcuprocessthread.h"

#include <cstring>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

using namespace ZORV_VNTC;
using namespace zorv::test;

namespace {

template <class Record>
Bytes bytesOf(const Record& r)
{
    Bytes b(sizeof r);
    std::memcpy(b.data(), &r, sizeof r);
    return b;
}

constexpr uint32_t kRegion0 = 0x18000, kRegion1 = 0x18100, kOutput = 0x18200;
constexpr uint8_t kMosaicGroup = 7;

ISfromFPGA_T& stored(int g) { return Data_Layer::getInstance()->InputSolutionSaveAllTimes[g]; }
WinVal_T& w0() { return Data_Layer::getInstance()->WindowParaReg.Win[0]; }

class InputMosaic : public GriddHarness {
protected:
    void SetUp() override
    {
        GriddHarness::SetUp();
        buildSourceTable();
        setPowerUpState(kPowerUpReady);
        for (int g = 0; g < EN_INPUT_GROUP_NUM; ++g) {
            ISfromFPGA_T& r = stored(g);
            r.InSourceCode = static_cast<uint8_t>(InputSource::getInstance()->gsource[g].src_code);
            r.InSourceTimeState = 3;
            r.InSourceWidth = 1920;
            r.InSourceHeight = 1080;
            r.InSourceFramerate = 16666;
            r.GroupNo = static_cast<uint8_t>(g);
        }
        // Both regions 1920 x 1080 side by side: HDMI1.4-1 (channel 0) and HDMI1.4-2 (channel 1).
        _InputMosaicPara_t& m = global()->MosaicPara;
        m.RegionNum = 2;
        m.PresetRow = 1;
        m.PresetCol = 2;
        m.RegionEnable[0] = m.RegionEnable[1] = 1;
        m.InputPara[0] = MosaicPara_t {0x61, 0, 0, 0, 1920, 1080, {}};
        m.InputPara[1] = MosaicPara_t {0x62, 1, 1920, 0, 1920, 1080, {}};
        // Layer 0 shows the mosaic, switched on.
        w0().Switch = 1;
        w0().GrpNo = kMosaicGroup;
        w0().InputSource = 0xE0;
        McuIProcessThread::instance()->SetDispatchForTest([this](MCUProcessDataBlock* b) {
            ASSERT_EQ(InputSourceKey, b->m_key);
            ASSERT_EQ(18, b->m_dataLen);
            _input_para_t r;
            std::memcpy(&r, b->getData(), sizeof r);
            m_reports.push_back(r);
        });
        clearFpgaWrites();
    }
    void TearDown() override
    {
        McuIProcessThread::instance()->SetDispatchForTest(nullptr);
        GriddHarness::TearDown();
    }

    static Data_Global* global() { return Data_Global::getInstance(); }

    // The last write of the video FPGA at `addr`, if any.
    std::optional<Bytes> written(uint32_t addr)
    {
        std::optional<Bytes> last;
        for (const FpgaWrite& w : fpgaWrites())
            if (w.index == 0 && w.addr == addr)
                last = w.data;
        return last;
    }

    // Runs the handler and takes the reports it queued.
    std::vector<_input_para_t> handle()
    {
        m_reports.clear();
        global()->InputMosaicHandler();
        McuIProcessThread::instance()->ProcessPending();
        return m_reports;
    }

    std::vector<_input_para_t> m_reports;
};

// The worked example: TW 3840, TH 1080; VsTotal 1104, HsTotal ((16666 x 2000) / 1104 + 9) / 10 = 3020, HsDeEnd
// (3840 + 1) / 2 + 20 = 1940, VsDeEnd 1084, VsFreq 16666, the timing of region 0's channel; the report 3840 x 1080
// at 16666, stable.
TEST_F(InputMosaic, TheWorkedExampleReachesTheFpgaAndQueuesTheMosaicInput)
{
    const std::vector<_input_para_t> reports = handle();

    EXPECT_EQ(hexBytes("01 00 00 00 80 07 00 00 38 04 00 00 00 00 00 00 00 00 80 07 00 00 38 04"), written(kRegion0));
    EXPECT_EQ(hexBytes("01 01 00 00 80 07 00 00 38 04 80 07 00 00 00 00 80 07 00 0F 00 00 38 04"), written(kRegion1));
    EXPECT_EQ(hexBytes("01 00 00 00 00 0F 00 00 38 04 00 00 00 00 07 00 00 CC 0B 50 04 0A 00 02 00 14 00 04 00 94 07"
                       " 3C 04 1A 41 01"),
              written(kOutput));
    // Latched as input parameters after the output block.
    const std::vector<FpgaWrite> writes = fpgaWrites();
    ASSERT_FALSE(writes.empty());
    size_t out = 0;
    while (out < writes.size() && writes[out].addr != kOutput)
        ++out;
    ASSERT_LT(out + 1, writes.size());
    EXPECT_EQ(0u, writes[out + 1].addr);
    EXPECT_EQ(Bytes {0x02}, writes[out + 1].data);

    ASSERT_EQ(1u, reports.size());
    EXPECT_EQ(EN_FPGA_IN_MOSAIC, +reports[0].ch);
    EXPECT_EQ(3, +reports[0].fpga_reg.timing_state);
    EXPECT_EQ(3840, +reports[0].fpga_reg.active_width);
    EXPECT_EQ(1080, +reports[0].fpga_reg.active_height);
    EXPECT_EQ(16666, +reports[0].fpga_reg.frame_rate);
    EXPECT_EQ(0, +reports[0].fpga_reg.interlace_mode);
    EXPECT_EQ(bytesOf(global()->MosaicPara), flash(zorv::kFlashWorkingSceneMosaic, 48));

    // The report, applied, makes the mosaic group's record; a second run with the same inputs queues nothing and
    // finds the timing unchanged.
    McuIProcessThread::instance()->SetDispatchForTest(nullptr);
    McuIProcessThread::instance()->addMessageToList([&] {
        auto* b = new MCUProcessDataBlock();
        b->m_key = InputSourceKey;
        b->setData(&reports[0], sizeof reports[0]);
        return b;
    }());
    ASSERT_EQ(1, McuIProcessThread::instance()->ProcessPending());
    EXPECT_EQ(3840, +stored(kMosaicGroup).InSourceWidth);
    EXPECT_EQ(16666, +stored(kMosaicGroup).InSourceFramerate);
    clearFpgaWrites();
    global()->InputMosaicHandler();
    EXPECT_EQ(0u, McuIProcessThread::instance()->PendingCount());
    ASSERT_TRUE(written(kOutput));
    EXPECT_EQ(0, written(kOutput)->back()) << "OutTimingChangeUpdate";
}

struct MosaicCase {
    const char* name;
    void (*setup)();
    int region0En; // -1 not written
    int region1En;
    uint8_t outEn;
    uint8_t syncSource;
    uint16_t frame;
    uint8_t reportState;
};

void PrintTo(const MosaicCase& c, std::ostream* os) { *os << c.name; }

class MosaicCases : public InputMosaic, public ::testing::WithParamInterface<MosaicCase> {};

TEST_P(MosaicCases, ProgramTheRegionsTheOutputAndTheReport)
{
    const MosaicCase& c = GetParam();
    c.setup();
    const std::vector<_input_para_t> reports = handle();
    const std::optional<Bytes> r0 = written(kRegion0), r1 = written(kRegion1), out = written(kOutput);
    EXPECT_EQ(c.region0En >= 0, r0.has_value());
    if (r0 && c.region0En >= 0) {
        EXPECT_EQ(c.region0En, r0->at(0));
    }
    EXPECT_EQ(c.region1En >= 0, r1.has_value());
    if (r1 && c.region1En >= 0) {
        EXPECT_EQ(c.region1En, r1->at(0));
    }
    ASSERT_TRUE(out);
    EXPECT_EQ(c.outEn, out->at(0));
    EXPECT_EQ(c.syncSource, out->at(1));
    EXPECT_EQ(c.frame, out->at(33) | out->at(34) << 8);
    ASSERT_EQ(1u, reports.size()) << "the first run always finds the mosaic input changed";
    EXPECT_EQ(c.reportState, +reports[0].fpga_reg.timing_state);
    EXPECT_EQ(c.frame, +reports[0].fpga_reg.frame_rate);
}

INSTANTIATE_TEST_SUITE_P(
    Layouts, MosaicCases,
    ::testing::Values(
        MosaicCase {"WorkedExample", [] {}, 1, 1, 1, 0, 16666, 3},
        // 2 x 2: regions 0 and 1 take the first row; the second row ends at its first cell.
        MosaicCase {"TwoByTwo", [] { Data_Global::getInstance()->MosaicPara.PresetRow = 2; }, 1, 1, 1, 0, 16666, 3},
        // Region 0 names a group past the table: its row ends, region 1 is never reached.
        MosaicCase {"Region0Invalid", [] { Data_Global::getInstance()->MosaicPara.InputPara[0].CardNo = 8; }, -1, -1,
                    1, 0, 16666, 0},
        MosaicCase {"Region0OpticalIsNoPhysicalChannelProblem",
                    [] { Data_Global::getInstance()->MosaicPara.InputPara[0].SourceCode = 0xE9; }, 1, 1, 1, 6, 16666,
                    3},
        MosaicCase {"Region0MosaicChannelEndsTheRow",
                    [] { Data_Global::getInstance()->MosaicPara.InputPara[0].SourceCode = 0xE0; }, -1, -1, 1, 0,
                    16666, 0},
        MosaicCase {"LayerShowsAnotherSource", [] { w0().InputSource = 0x61; }, 0, 0, 0, 0, 16666, 3},
        MosaicCase {"LayerOnTheMosaicSwitchedOff", [] { w0().Switch = 0; }, 0, 0, 1, 0, 16666, 3},
        MosaicCase {"NoStableRegion",
                    [] {
                        stored(0).InSourceTimeState = 1;
                        stored(1).InSourceTimeState = 0;
                    },
                    1, 1, 1, 0, 16666, 0},
        // The stable region with the largest frame value sets the timing.
        MosaicCase {"SlowerSecondRegionSetsTheTiming", [] { stored(1).InSourceFramerate = 20000; }, 1, 1, 1, 1, 20000,
                    3},
        MosaicCase {"VideoBypass", [] { Data_Global::getInstance()->VR_State.VideoBypass = 1; }, 1, 1, 1, 0, 16666,
                    0}),
    [](const ::testing::TestParamInfo<MosaicCase>& info) { return info.param.name; });

// An input narrower than its cell: the region takes the input's width and ends short of the next cell.
TEST_F(InputMosaic, ANarrowInputEndsShortOfTheNextCell)
{
    stored(0).InSourceWidth = 1280;
    stored(0).InSourceHeight = 720;
    handle();
    const std::optional<Bytes> r0 = written(kRegion0);
    ASSERT_TRUE(r0);
    EXPECT_EQ(hexBytes("01 00 00 00 00 05 00 00 D0 02 00 00 00 00 00 00 00 00 00 05 00 00 D0 02"), *r0);
}

// With the mosaic pairs of the input backup enabled the output says so.
TEST_F(InputMosaic, TheOutputCarriesTheMosaicBackupSwitch)
{
    global()->InputBackup.SetPara.Switch = 0x5B;
    global()->InputBackup.SetPara.InputBackupPara[2].BackupPara.InputCode = 0xE0;
    handle();
    ASSERT_TRUE(written(kOutput));
    EXPECT_EQ(1, written(kOutput)->at(15));
    global()->InputBackup.SetPara.InputBackupPara[2].BackupPara.InputCode = 0xFF;
    handle();
    EXPECT_EQ(0, written(kOutput)->at(15));
}

} // namespace
