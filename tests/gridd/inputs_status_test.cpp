/*
 * Feeds timing reports to InputSource and checks what comes of them: the stored record and source
 * state of each group, the frames sent out and the copy in flash. A report is either passed
 * straight to the refresh call or written to the simulated FPGA block of a channel, from which the
 * power-up refresh reads it. The source table must exist first, because groups are matched to its
 * entries, so the fixture builds it before each test. Tests that count frames after rebuilding the
 * table or placing reports clear the earlier ones first.
 */
#include "data_common.h"
#include "flashlayout.h"
#include "griddharness.h"
#include "inputSource.h"
#include "registermap.h"
#include "zorv_fpga.h"

#include <cstring>
#include <string>
#include <vector>

using namespace ZORV_VNTC;
using namespace zorv::test;

namespace {

constexpr uint16_t kPeriod60Hz = 16666; // microseconds

// Builds a report as the FPGA would give it. The height is that of one field when interlaced is
// set, and the member called frame_rate takes a period in microseconds, not a rate.
fpag_in_res_reg_t report(uint8_t state, uint16_t width, uint16_t height, uint8_t interlaced = 0,
                         uint16_t period = kPeriod60Hz)
{
    fpag_in_res_reg_t r;
    // Clears the members not set below and any padding too, since fpgaReport copies the struct as
    // raw bytes.
    std::memset(&r, 0, sizeof r);
    r.timing_state = state;
    r.active_width = width;
    r.active_height = height;
    r.interlace_mode = interlaced;
    r.frame_rate = period;
    return r;
}

using Report = SentFrame;

// Gives the record as raw bytes, so that a comparison covers every member, including those a test
// does not name.
Bytes recordBytes(const ISfromFPGA_T& r)
{
    Bytes b(sizeof r);
    std::memcpy(b.data(), &r, sizeof r);
    return b;
}

class InputStatus : public GriddHarness {
protected:
    void SetUp() override
    {
        // The harness must be set up before the table is built on top of it.
        GriddHarness::SetUp();
        buildSourceTable();
    }
    InputSource* in() { return InputSource::getInstance(); }
    // Returns the live record, so tests can preset members through it; g must be 0 to 7.
    ISfromFPGA_T& stored(int g) { return Data_Layer::getInstance()->InputSolutionSaveAllTimes[g]; }

    // Puts a report where the refresh reads it: each channel has its own block of 0x1000
    // addresses, starting at 0x10000 for channel 0.
    void fpgaReport(uint32_t channel, const fpag_in_res_reg_t& r)
    {
        uint8_t bytes[sizeof r];
        std::memcpy(bytes, &r, sizeof r);
        ASSERT_EQ(0, WriteFPGABlock(0, 0x10000 + channel * 0x1000, sizeof bytes, bytes));
    }
};

// One report and what must be stored for it. In these cases the result is 1 for timing state 3 and
// 2 for a lower state, and the expected size can differ from the reported one.
struct RefreshCase {
    const char* label;
    int group;
    fpag_in_res_reg_t in;
    int result;
    uint16_t width;
    uint16_t height;
    uint16_t period;
    int32_t signal;
};

class Refresh : public InputStatus, public ::testing::WithParamInterface<RefreshCase> {};

// Differs from the reported 16666, so the test can tell a period that was kept from one that was
// overwritten.
constexpr uint16_t kEarlierPeriod = 20000;

TEST_P(Refresh, StoresTheInputRecordAndTheSourceState)
{
    const RefreshCase& c = GetParam();
    // Both values must be in place before the refresh: the period is kept for unstable inputs, and
    // the colour space is not part of the report.
    stored(c.group).InSourceFramerate = kEarlierPeriod;
    stored(c.group).ColorSpace = 5;

    EXPECT_EQ(c.result, in()->RefreshInputSourceStatus(static_cast<uint8_t>(c.group), c.in));

    const ISfromFPGA_T& s = stored(c.group);
    EXPECT_EQ(+in()->gsource[c.group].src_code, +s.InSourceCode);
    EXPECT_EQ(c.group, +s.GroupNo);
    EXPECT_EQ(c.in.timing_state, +s.InSourceTimeState);
    EXPECT_EQ(c.in.interlace_mode, +s.InSourceInterlanced);
    EXPECT_EQ(c.width, +s.InSourceWidth);
    EXPECT_EQ(c.height, +s.InSourceHeight);
    EXPECT_EQ(c.period, +s.InSourceFramerate);
    EXPECT_EQ(5, +s.ColorSpace) << "the colour space carries over";
    EXPECT_EQ(0, +s.InSourceHTotal);

    const source_t& src = in()->gsource[c.group];
    EXPECT_EQ(c.signal, +src.signal_state);
    // is_stable takes the raw timing state, for example 3 or 1, and not just true or false.
    EXPECT_EQ(c.in.timing_state, +src.res.is_stable);
    EXPECT_EQ(c.width, +src.res.h_active);
    EXPECT_EQ(c.height, +src.res.v_active);
    EXPECT_EQ(c.period, +src.res.v_period_us);
}

// Interlaced HDMI doubles the field height, 540 to 1080, while SDI in group 4 keeps 540. An
// unstable input is stored as 1920x1080 whatever it reports, and interlacing doubles that to 2160.
// The mosaic is the exception: with nothing reported, its size and period become 0 and the earlier
// 20000 is not kept. State 0 means no signal, and a stable input needs a width above 64 to count
// as linked.
INSTANTIATE_TEST_SUITE_P(
    Reports, Refresh,
    ::testing::Values(
        RefreshCase {"HdmiInterlacedDoubled", 0, report(3, 1920, 540, 1), 1, 1920, 1080, kPeriod60Hz,
                     EN_SSS_SIGNAL_LINK},
        RefreshCase {"SdiInterlacedKept", 4, report(3, 1920, 540, 1), 1, 1920, 540, kPeriod60Hz, EN_SSS_SIGNAL_LINK},
        RefreshCase {"UnstableForcedSize", 2, report(1, 720, 576), 2, 1920, 1080, kEarlierPeriod, EN_SSS_SIGNAL_LINK},
        RefreshCase {"UnstableInterlaced", 2, report(1, 720, 576, 1), 2, 1920, 2160, kEarlierPeriod,
                     EN_SSS_SIGNAL_LINK},
        RefreshCase {"NoTiming", 1, report(0, 0, 0), 2, 1920, 1080, kEarlierPeriod, EN_SSS_NOSIGNAL},
        RefreshCase {"MosaicNothing", 7, report(0, 0, 0, 0, 0), 2, 0, 0, 0, EN_SSS_NOSIGNAL},
        RefreshCase {"Width64IsNoPicture", 3, report(3, 64, 1080), 1, 64, 1080, kPeriod60Hz, EN_SSS_NOSIGNAL},
        RefreshCase {"Width65IsAPicture", 3, report(3, 65, 1080), 1, 65, 1080, kPeriod60Hz, EN_SSS_SIGNAL_LINK}),
    [](const ::testing::TestParamInfo<RefreshCase>& info) { return info.param.label; });

TEST_F(InputStatus, GroupWithoutSourceIsMarkedAbsentAndInvalidSourceIsLeftAlone)
{
    ASSERT_TRUE(writeFile(m_root.at("/etc/sim/boards.conf"), "input 0x0000 HDMI14\noutput 0x0001\n"));
    in()->InputBoardInit(); // groups 0 to 3
    ASSERT_EQ(4, in()->RealSourceNum);
    stored(6).InSourceWidth = 1234;
    // One board and three fixed sources fill groups 0 to 3, so group 6 has no entry: the call
    // fails, but still writes the code 0xFF and the group number.
    EXPECT_EQ(-1, in()->RefreshInputSourceStatus(6, report(3, 1920, 1080)));
    EXPECT_EQ(0xFF, +stored(6).InSourceCode);
    EXPECT_EQ(6, +stored(6).GroupNo);
    EXPECT_EQ(1234, +stored(6).InSourceWidth) << "the rest of the record stays";

    const Bytes before = recordBytes(stored(0));
    // An invalid source is skipped before anything is stored, and even a stable report does not
    // bring it back.
    in()->gsource[0].signal_state = EN_SSS_INVALID;
    EXPECT_EQ(-1, in()->RefreshInputSourceStatus(0, report(3, 1280, 720)));
    EXPECT_EQ(before, recordBytes(stored(0)));
    EXPECT_EQ(EN_SSS_INVALID, +in()->gsource[0].signal_state);

    // A group beyond the eight records touches nothing.
    Bytes all(256);
    std::memcpy(all.data(), Data_Layer::getInstance()->InputSolutionSaveAllTimes, all.size());
    EXPECT_EQ(-1, in()->RefreshInputSourceStatus(8, report(3, 1920, 1080)));
    // 255 is also what the index lookups return on a miss, so passing such a result on must do no
    // harm.
    EXPECT_EQ(-1, in()->RefreshInputSourceStatus(255, report(3, 1920, 1080)));
    EXPECT_EQ(0, std::memcmp(all.data(), Data_Layer::getInstance()->InputSolutionSaveAllTimes, all.size()));
}

TEST_F(InputStatus, PowerUpRefreshReportsEveryGroupAndTheGenlockReference)
{
    fpgaReport(EN_FPGA_IN_CH1, report(3, 1920, 1080));
    fpgaReport(EN_FPGA_IN_CH5, report(3, 1920, 540, 1));
    fpgaReport(EN_FPGA_IN_GENLOCK, report(3, 0, 0, 0, 20000));
    // Drops the frames sent so far, so that the count below covers the refresh alone.
    clearSent();

    // Numbers are stored low byte first: in the record below, 1920 is 0x0780 and appears as 80 07,
    // and 16666 is 0x411A and appears as 1A 41.
    in()->InputSourceParaInit();

    // Group 0: code 0x61, stable, 1920x1080, period 16666 us, group 0.
    EXPECT_EQ(hexBytes("61 00 03 80 07 38 04 1A 41 00 00 00 00 00 00 00 "
                       "00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00"),
              recordBytes(stored(0)));
    // Group 4, SDI: the field height is the frame height.
    EXPECT_EQ(540, +stored(4).InSourceHeight);
    // Groups without a report: no signal, carried as 1920x1080.
    EXPECT_EQ(EN_SSS_NOSIGNAL, +in()->gsource[2].signal_state);
    EXPECT_EQ(1920, +stored(2).InSourceWidth);
    EXPECT_EQ(3, Data_Global::getInstance()->genlock_state);

    const std::vector<Report> out = decodeFrames(sent());
    ASSERT_EQ(10u, out.size());
    for (int g = 0; g < 8; ++g) {
        // Records are 32 bytes long and their registers follow each other without a gap.
        EXPECT_EQ(zorv::reg::inputStatusReport(0) + 32u * g, out[g].reg);
        EXPECT_EQ(recordBytes(stored(g)), out[g].data);
    }
    // The reference is reported as group 8, after the eight sources.
    EXPECT_EQ(0x13010101u, out[8].reg);
    EXPECT_EQ(hexBytes("FE 00 03 00 00 00 00 20 4E 00 00 00 00 00 00 00 "
                       "00 00 00 00 00 08 00 00 00 00 00 00 00 00 00 00"),
              out[8].data);
    // Genlock runs again last; it is off, so the panel hears "off".
    EXPECT_EQ(zorv::reg::kGenlockStatusReport, out[9].reg);
    EXPECT_EQ(Bytes {1}, out[9].data);

    Bytes all(256);
    std::memcpy(all.data(), Data_Layer::getInstance()->InputSolutionSaveAllTimes, all.size());
    EXPECT_EQ(all, flash(zorv::kFlashWorkingSceneInputResRecords, 256));
    // Pins the address itself, because the check above would still pass if the constant moved.
    EXPECT_EQ(0xF401u, zorv::kFlashWorkingSceneInputResRecords);
}

// The first refresh fills the mosaic record with zeros; a second one must not wipe the size set in
// between.
TEST_F(InputStatus, MosaicRecordIsRefreshedOnlyOnce)
{
    in()->InputSourceParaInit();
    EXPECT_EQ(0xE0, +stored(7).InSourceCode);
    EXPECT_EQ(0, +stored(7).InSourceWidth);
    stored(7).InSourceWidth = 3840; // as the mosaic logic leaves it
    in()->InputSourceParaInit();
    EXPECT_EQ(3840, +stored(7).InSourceWidth);
}

TEST_F(InputStatus, TableWithFewerSourcesMarksTheRestAbsent)
{
    ASSERT_TRUE(writeFile(m_root.at("/etc/sim/boards.conf"), "input 0x0000 HDMI14\noutput 0x0001\n"));
    in()->InputBoardInit();
    clearSent();
    in()->InputSourceParaInit();
    for (int g = 4; g < 8; ++g) {
        EXPECT_EQ(0xFF, +stored(g).InSourceCode);
        EXPECT_EQ(g, +stored(g).GroupNo);
    }
    const std::vector<Report> out = decodeFrames(sent());
    // Absent groups are marked in memory but send no frame, so the reference follows directly as
    // group 4 instead of 8.
    ASSERT_EQ(6u, out.size()) << "four sources, the reference and the genlock status";
    EXPECT_EQ(zorv::reg::inputStatusReport(0) + 32u * 4, out[4].reg);
    EXPECT_EQ(0xFE, out[4].data[0]);
    EXPECT_EQ(4, out[4].data[21]);
}

TEST_F(InputStatus, ResendReportsTheStoredRecordsWithoutReadingOrStoring)
{
    // The stored width and the one waiting in the channel differ on purpose, so a read of the
    // channel would show as 1920.
    stored(1).InSourceWidth = 1280;
    fpgaReport(EN_FPGA_IN_CH2, report(3, 1920, 1080));
    fpgaReport(EN_FPGA_IN_GENLOCK, report(0, 0, 0, 0, 0));
    in()->GenlockParaSendToFpx();

    EXPECT_EQ(1280, +stored(1).InSourceWidth) << "the channels are not read";
    const std::vector<Report> out = decodeFrames(sent());
    // Eight records and the reference; unlike the power-up refresh, no genlock status frame
    // follows.
    ASSERT_EQ(9u, out.size());
    // Bytes 3 and 4 hold the width, low byte first: 0x00 and 0x05 give 1280.
    EXPECT_EQ(1280, out[1].data[3] | out[1].data[4] << 8);
    EXPECT_EQ(0xFE, out[8].data[0]);
    // The area still reads 0xFF throughout, so the resend saved nothing to flash.
    EXPECT_EQ(Bytes(256, 0xFF), flash(zorv::kFlashWorkingSceneInputResRecords, 256));
}

} // namespace
