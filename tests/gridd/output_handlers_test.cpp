// The change handlers of the screen position, the output resolutions and the image quality, fed by change messages
// and by the register blocks through the real receive path: what reaches the FPGA, the clock chip, the flash, the
// panel and the change flags that PC software polls.

#include "commandrunner.h"
#include "data_imagequality.h"
#include "mcuprocessthread.h"
#include "registermap.h"
#include "windows_fixture.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <ostream>
#include <sstream>
#include <string>

using namespace ZORV_VNTC;
using namespace zorv::test;

namespace {

// The programme output's timing record is written at block 0 and the preview output's at block 1.
constexpr uint32_t kTimingBlock0 = 0x30000;
constexpr uint32_t kTimingBlock1 = 0x31000;
constexpr uint32_t kOut = 0x13040000;
constexpr uint32_t kScr = 0x13030000;
constexpr uint32_t kIq = 0x13050000;

// Timing records of the standard table, horizontal values in clocks of two pixels.
const char* const k1080p50 = "00 28 05 65 04 16 00 05 00 60 00 29 00 20 04 61 04 20 4E";
const char* const k720p60 = "00 39 03 EE 02 14 00 05 00 82 00 19 00 02 03 E9 02 1A 41";
// 720p60 on the programme output is below its lowest clock: padded to 896 clocks of 744 lines.
const char* const k720p60Padded = "00 80 03 E8 02 0A 00 02 00 14 00 04 00 94 02 D4 02 1A 41";

// One request to the clock chip as logged: in these tests outSelect 2 goes with the programme
// output and 1 with the preview.
struct ClockRequest {
    unsigned long hz;
    int outSelect;
    bool operator==(const ClockRequest& o) const { return hz == o.hz && outSelect == o.outSelect; }
};

std::ostream& operator<<(std::ostream& os, const ClockRequest& c) { return os << c.hz << "@" << c.outSelect; }

// Names a case after its `name` member. GoogleTest needs these names unique within a suite and
// made of letters, digits or underscores.
template <class Case>
std::string nameOf(const ::testing::TestParamInfo<Case>& info)
{
    return info.param.name;
}

class OutputHandlers : public WindowsFixture {
protected:
    void SetUp() override
    {
        // The base set-up goes first, so the values below stand whatever it leaves in the model.
        WindowsFixture::SetUp();
        OutResPara_T& r = screen()->SolutionParaReg;
        // Rates are in hundredths of a hertz: 6000 is 60 Hz. The tests below count on this start,
        // 1920 x 1080 for the programme and 1280 x 720 for the preview.
        r.OutputRes = OutputReSulution_T {0, 5, 2, 1920, 1080, 6000};
        r.MvrRes = MvrReSulution_T {0, 1280, 720, 6000};
        for (int g = 0; g < EN_INPUT_GROUP_NUM; ++g) {
            ImageQuality_T& q = quality().ImageQulityParaReg[g];
            std::memset(&q, 0, sizeof q);
            // All groups start equal at 50, so a test that changes one value knows which group
            // differs.
            q.InputSrcBrightness = q.InputSrcConstrast = q.InputSrcSaturation = 50;
            q.InputSrcColorR = q.InputSrcColorG = q.InputSrcColorB = 50;
            q.GrpNo = static_cast<uint8_t>(g);
        }
    }

    static Data_Screen* screen() { return Data_Screen::getInstance(); }
    static IMQua_T& quality() { return Data_Imagequality::getInstance()->IMParaReg; }

    std::vector<ClockRequest> clockRequests()
    {
        std::vector<ClockRequest> out;
        std::istringstream lines(readFile(m_root.at("/var/sim/clock.log")));
        std::string line;
        while (std::getline(lines, line)) {
            // The value starts right after the key, 7 characters for "fre_hz=" and 11 for
            // "out_select=", and the number ends at the first character that is not a digit. A
            // line lacking either key is skipped.
            const size_t hz = line.find("fre_hz=");
            const size_t sel = line.find("out_select=");
            if (hz != std::string::npos && sel != std::string::npos)
                out.push_back(ClockRequest {std::stoul(line.substr(hz + 7)), std::stoi(line.substr(sel + 11))});
        }
        return out;
    }

    // Data of the writes that start exactly at `addr`, in the order sent, so back() is the latest.
    // A write that starts lower and runs across `addr` is not found.
    std::vector<Bytes> writesAt(uint32_t addr)
    {
        std::vector<Bytes> out;
        for (const FpgaWrite& w : fpgaWrites())
            if (w.index == 0 && w.addr == addr)
                out.push_back(w.data);
        return out;
    }

    // Numbers come out ascending, so expected lists must be written in that order.
    std::vector<int> raisedFlags()
    {
        std::vector<int> out;
        for (int n = 0; n < 100; ++n)
            if (flag(n) != 0)
                out.push_back(n);
        return out;
    }

    // One write request from `sender`, answered, and the change it queued run.
    uint8_t writeRegister(uint32_t reg, const Bytes& data, uint32_t sender = kPcTask)
    {
        // The ack is settled before the queued change runs: 0 means the request was accepted, not
        // that the handler applied it.
        const Answer a = request(requestFrame(1, 1, reg, data), sender);
        runChanges();
        return a.ack;
    }

    _OutReSend_T resolution(uint8_t output, uint16_t w, uint16_t h, uint16_t f)
    {
        // The second field is the change mode, 1 for the programme and 0 for the preview, the same
        // pair the register block queues. The three bytes before the width stay 0.
        return _OutReSend_T {output, static_cast<uint8_t>(output == 0 ? 1 : 0), OutputReSulution_T {0, 0, 0, w, h, f}};
    }
};

// ---------------------------------------------------------------------------------------------------------------
// Output resolution

TEST_F(OutputHandlers, ProgrammeRateSetThroughTheRegistersRetimesTheOutput)
{
    // Bytes 7 and 8 of the output record are the programme rate, low byte first: 88 13 is 0x1388,
    // or 5000. Width and height are not written and come from the stored record.
    ASSERT_EQ(0, writeRegister(kOut + 7, hexBytes("88 13"))); // 50 Hz

    // Table row 21: 1920 x 1080 at 50 Hz, 2640 x 1125 in all, 74.25 MHz.
    ASSERT_EQ(1u, writesAt(kTimingBlock0).size());
    EXPECT_EQ(hexBytes(k1080p50), writesAt(kTimingBlock0)[0]);
    EXPECT_EQ((std::vector<Bytes> {{0x01}}), writesAt(kTimingBlock0 + 0x20));
    // The first programme change since start programs the preview output too.
    ASSERT_EQ(1u, writesAt(kTimingBlock1).size());
    EXPECT_EQ(hexBytes(k720p60), writesAt(kTimingBlock1)[0]);
    // Two pixels pass per clock, so the chip is asked for half the pixel rate: 2640 x 1125 x 50 is
    // 148.5 MHz, halved to 74.25 MHz. The programme's request comes before the preview's.
    EXPECT_EQ((std::vector<ClockRequest> {{74250000, 2}, {37125000, 1}}), clockRequests());

    // Stored, synced, reported and flagged.
    EXPECT_EQ(hexBytes("00 05 02 80 07 38 04 88 13 00 00 05 D0 02 70 17"), flash(zorv::kFlashOutputResRecord, 16));
    EXPECT_NE(std::string::npos, readFile(m_root.at("/var/sim/commands.log")).find("sync"));
    const std::vector<SentFrame> flagReports = reportsAt(zorv::reg::kPreviewOutputFlagReport);
    ASSERT_EQ(1u, flagReports.size());
    // The switch was 0 already, yet a programme change still reports it.
    EXPECT_EQ(Bytes {0x00}, flagReports[0].data);
    const std::vector<SentFrame> resReports = reportsAt(zorv::reg::kOutputResolutionReport);
    ASSERT_FALSE(resReports.empty());
    // Earlier reports of the same register may precede this one; the last must carry the new rate.
    EXPECT_EQ(hexBytes("80 07 38 04 88 13"), resReports.back().data);
    EXPECT_EQ((std::vector<int> {4, 7, 8}), raisedFlags());
}

// The preview-output switch set by the PC, then a preview resolution: both outputs run the preview's; a later
// programme change clears the switch and tells the panel.
TEST_F(OutputHandlers, PreviewSwitchThenPreviewResolutionThroughTheRegisters)
{
    // Delivered without running the queue, which shows that the report to the panel leaves at once
    // and not with a queued change.
    deliver(ipcMessage(kPcTask, requestFrame(1, 1, kOut + 0x2007, {0x01})));
    EXPECT_EQ(1u, reportsAt(zorv::reg::kPreviewOutputFlagReport).size());
    runChanges();
    EXPECT_TRUE(fpgaWrites().empty()) << "the switch waits for the next resolution change";

    // Width 00 05 is 1280, height D0 02 is 720 and rate 70 17 is 6000.
    ASSERT_EQ(0, writeRegister(kOut + 0x1401, hexBytes("00 05 D0 02 70 17")));
    // With the switch on, the programme block also gets a 720p60 timing, but the padded one, while
    // the preview block gets the plain one.
    EXPECT_EQ((std::vector<Bytes> {hexBytes(k720p60Padded)}), writesAt(kTimingBlock0));
    EXPECT_EQ((std::vector<Bytes> {hexBytes(k720p60)}), writesAt(kTimingBlock1));
    EXPECT_EQ(Bytes {0x01}, flash(zorv::kFlashPreviewOutputFlag, 1));
    // The screen covers the preview-sized output.
    EXPECT_EQ(1280, +screen()->Screen2ParaReg.ScrNo[0].ScrWidth);
    // The unary plus makes a plain int of the field, so EXPECT_EQ takes no reference into the
    // record.
    EXPECT_EQ(720, +screen()->Screen2ParaReg.ScrNo[0].ScrHeight);

    // Drops what the first change sent and wrote, so the counts below belong to the programme
    // change alone.
    clearSent();
    clearFpgaWrites();
    ASSERT_EQ(0, writeRegister(kOut + 7, hexBytes("70 17")));
    EXPECT_EQ(0, screen()->pvw_output_change_flg);
    EXPECT_EQ(Bytes {0x00}, flash(zorv::kFlashPreviewOutputFlag, 1));
    const std::vector<SentFrame> flagReports = reportsAt(zorv::reg::kPreviewOutputFlagReport);
    ASSERT_EQ(1u, flagReports.size());
    EXPECT_EQ(Bytes {0x00}, flagReports[0].data);
    EXPECT_EQ(1u, writesAt(kTimingBlock0).size());
}

struct FlagCase {
    const char* name;
    uint8_t output;
    uint32_t sender;
    std::vector<int> flags;
    bool previewReported; // the new preview size reported at 0x13041401
};

// Without a printer GoogleTest would show the parameter as raw bytes in its messages.
void PrintTo(const FlagCase& c, std::ostream* os) { *os << c.name; }

class OutputChangeFlags : public OutputHandlers, public ::testing::WithParamInterface<FlagCase> {};

TEST_P(OutputChangeFlags, RaisedOrReported)
{
    const FlagCase& c = GetParam();
    // Both resolutions differ from the ones set up, 50 Hz against 60 and 1024 x 768 against 1280 x
    // 720, so neither is taken for an unchanged one.
    post(OutResParaKey, c.output == 0 ? resolution(0, 1920, 1080, 5000) : resolution(1, 1024, 768, 6000), c.sender);
    runChanges();
    EXPECT_EQ(c.flags, raisedFlags());
    const std::vector<SentFrame> preview = reportsAt(zorv::reg::kPreviewResolutionReport);
    if (c.previewReported) {
        ASSERT_EQ(1u, preview.size());
        // 00 04 is 1024, 00 03 is 768 and 70 17 is 6000, each low byte first.
        EXPECT_EQ(hexBytes("00 04 00 03 70 17"), preview[0].data);
    } else {
        EXPECT_TRUE(preview.empty());
    }
}

// A programme change raises 4, 7 and 8 whoever sent it. A preview change depends on the sender:
// from the panel it raises 4 and 7, from the PC it raises none and is reported instead.
INSTANTIATE_TEST_SUITE_P(Senders, OutputChangeFlags,
                         ::testing::Values(FlagCase {"ProgrammeFromThePc", 0, kPcTask, {4, 7, 8}, false},
                                           FlagCase {"ProgrammeFromThePanel", 0, kFpxTask, {4, 7, 8}, false},
                                           FlagCase {"PreviewFromThePanel", 1, kFpxTask, {4, 7}, false},
                                           FlagCase {"PreviewFromThePc", 1, kPcTask, {}, true}),
                         nameOf<FlagCase>);

// With the programme showing the preview layout, writing the preview resolution it already has changes nothing the
// second time; the first time after start it goes through.
TEST_F(OutputHandlers, UnchangedPreviewIsAppliedOnlyOnce)
{
    // The skip of an unchanged preview applies just while this switch is 1; the next test covers
    // 0.
    screen()->pvw_output_change_flg = 1;
    post(OutResParaKey, resolution(1, 1280, 720, 6000), kFpxTask);
    runChanges();
    EXPECT_FALSE(writesAt(kTimingBlock1).empty());
    EXPECT_EQ((std::vector<int> {4, 7}), raisedFlags());

    // Flags stay raised until cleared, so those of the first change would pass for new ones.
    Addr_GlobalData::getInstance()->GlobalData[4] = Addr_GlobalData::getInstance()->GlobalData[7] = 0;
    clearFpgaWrites();
    clearSent();
    // A rewrite of the same record would leave the same bytes and go unseen; the 0xEE filling
    // makes any store visible.
    writeFlash(zorv::kFlashOutputResRecord, Bytes(16, 0xEE));
    post(OutResParaKey, resolution(1, 1280, 720, 6000), kFpxTask);
    runChanges();
    EXPECT_TRUE(fpgaWrites().empty());
    EXPECT_TRUE(sent().empty());
    EXPECT_TRUE(raisedFlags().empty());
    EXPECT_EQ(Bytes(16, 0xEE), flash(zorv::kFlashOutputResRecord, 16));

    // A different preview size goes through again.
    post(OutResParaKey, resolution(1, 1024, 768, 6000), kFpxTask);
    runChanges();
    EXPECT_FALSE(writesAt(kTimingBlock1).empty());
}

TEST_F(OutputHandlers, UnchangedPreviewWithoutThePreviewLayoutIsAppliedAgain)
{
    // Each applied before the next is queued: a queued one would be replaced by the second.
    post(OutResParaKey, resolution(1, 1280, 720, 6000));
    runChanges();
    post(OutResParaKey, resolution(1, 1280, 720, 6000));
    runChanges();
    // One timing write for each post: with the switch at 0 an equal resolution is not skipped.
    EXPECT_EQ(2u, writesAt(kTimingBlock1).size());
}

TEST_F(OutputHandlers, BypassReportsTheOutputSettingsBeforeTheOutputChanges)
{
    global()->VR_State.VideoBypass = 1;
    post(OutResParaKey, resolution(0, 1920, 1080, 5000));
    runChanges();
    std::vector<uint32_t> regs;
    // Keeps the order of sending, which is what the check of the first register rests on.
    for (const SentFrame& f : decodeFrames(sent()))
        regs.push_back(f.reg);
    ASSERT_FALSE(regs.empty());
    EXPECT_EQ(zorv::reg::kBypassResolutionReport, regs[0]);
    const auto flagAt = std::find(regs.begin(), regs.end(), zorv::reg::kPreviewOutputFlagReport);
    EXPECT_NE(regs.end(), flagAt);
}

// The handler pushes the output record out to the flash ("sync") with the model lock given up, as it waits for the
// clock chip: a register read from PC software is answered while the storage takes its time.
TEST_F(OutputHandlers, ARegisterReadIsAnsweredWhileTheOutputChangeWaitsForTheStorage)
{
    std::mutex mutex;
    std::condition_variable changed;
    bool syncing = false;
    bool released = false;
    // Stands in for the storage: commands other than "sync" run as usual, while "sync" announces
    // itself and then holds its caller until released.
    zorv::setCommandRunner([&](const std::vector<std::string>& argv) {
        if (argv.empty() || argv[0] != "sync")
            return zorv::runCommandDirect(argv);
        std::unique_lock<std::mutex> lock(mutex);
        syncing = true;
        changed.notify_all();
        // If the read below were stuck behind the storage, this test could not reach the release.
        // The 3 s limit ends that deadlock and turns it into a measurable delay.
        changed.wait_for(lock, std::chrono::seconds(3), [&] { return released; });
        return zorv::CommandResult {0, ""};
    });
    McuIProcessThread* worker = McuIProcessThread::instance();
    // The change has to run on the worker's own thread here; with runChanges() the test thread
    // would not be free to send the read.
    ASSERT_EQ(0, worker->Init());
    post(OutResParaKey, resolution(1, 1280, 720, 6000));
    {
        std::unique_lock<std::mutex> lock(mutex);
        // The read must start while the worker is inside "sync", or its time would prove nothing.
        // The 30 s is just a ceiling for a slow machine.
        ASSERT_TRUE(changed.wait_for(lock, std::chrono::seconds(30), [&] { return syncing; }));
    }
    const auto begin = std::chrono::steady_clock::now();
    const Answer a = request(readFrame(1, kOut + 0x1401, 6));
    const auto took = std::chrono::steady_clock::now() - begin;
    {
        std::lock_guard<std::mutex> lock(mutex);
        // Set under the mutex, so the change cannot slip between the worker's check of the
        // predicate and its wait, which would lose the wake-up.
        released = true;
    }
    changed.notify_all();
    // The runner refers to local variables of this test, so the worker is drained and joined
    // first, and then the runner is taken out before they go.
    EXPECT_TRUE(worker->WaitIdle(30000));
    worker->StopAndJoin();
    zorv::setCommandRunner(nullptr);
    EXPECT_EQ(0, a.ack);
    // Sound: under a millisecond; the fault, a read that waits for the storage, waits until the sync above gives up
    // (3 s).
    EXPECT_LT(took, std::chrono::seconds(1)) << "the read waited for the storage";
}

struct RefusedRate {
    const char* name;
    uint8_t output;
    uint16_t frame;
};

void PrintTo(const RefusedRate& c, std::ostream* os) { *os << c.name; }

class OutputRateRefused : public OutputHandlers, public ::testing::WithParamInterface<RefusedRate> {};

// A rate no output is timed at is dropped whoever queued it: nothing is programmed, stored, reported or flagged.
TEST_P(OutputRateRefused, ChangesNothing)
{
    const RefusedRate& c = GetParam();
    const Bytes before = bytesOf(screen()->SolutionParaReg);
    // Posted straight to the queue, past the register block that refuses such rates itself, so the
    // handler's own check is what is tested.
    post(OutResParaKey, resolution(c.output, 1920, 1080, c.frame), kFpxTask);
    runChanges();
    EXPECT_EQ(before, bytesOf(screen()->SolutionParaReg));
    EXPECT_TRUE(fpgaWrites().empty());
    EXPECT_TRUE(clockRequests().empty());
    EXPECT_TRUE(sent().empty());
    EXPECT_TRUE(raisedFlags().empty());
    // Still the 0xFF of unwritten flash.
    EXPECT_EQ(Bytes(16, 0xFF), flash(zorv::kFlashOutputResRecord, 16));
}

// The accepted range is 2400 to 12000, that is 24 to 120 Hz; 2399 and 12001 are its nearest
// neighbours outside, and 0 and 65535 the ends of the field.
INSTANTIATE_TEST_SUITE_P(Rates, OutputRateRefused,
                         ::testing::Values(RefusedRate {"ProgrammeZero", 0, 0}, RefusedRate {"Programme2399", 0, 2399},
                                           RefusedRate {"Programme12001", 0, 12001},
                                           RefusedRate {"PreviewZero", 1, 0},
                                           RefusedRate {"Preview65535", 1, 0xFFFF}),
                         nameOf<RefusedRate>);

TEST_F(OutputHandlers, RatesAtTheLimitsAreTimed)
{
    // Both limits are inclusive. The first change runs before the second is posted, since a
    // waiting one would be replaced.
    post(OutResParaKey, resolution(1, 1280, 720, 2400));
    runChanges();
    post(OutResParaKey, resolution(1, 800, 600, 12000));
    runChanges();
    EXPECT_EQ(2u, writesAt(kTimingBlock1).size());
    EXPECT_EQ(12000, +screen()->SolutionParaReg.MvrRes.OutResFrame);
}

// ---------------------------------------------------------------------------------------------------------------
// Screen position

struct ScreenCase {
    const char* name;
    // Selects the output that bounds the screen: 0 the programme's 1920 x 1080, 1 the preview's
    // 1280 x 720.
    uint8_t previewFlag;
    ScreenPos_T written;
    uint16_t width, height; // as kept inside the output
};

void PrintTo(const ScreenCase& c, std::ostream* os) { *os << c.name; }

class ScreenPosition : public OutputHandlers, public ::testing::WithParamInterface<ScreenCase> {};

TEST_P(ScreenPosition, KeptInsideTheOutputStoredAndFlagged)
{
    const ScreenCase& c = GetParam();
    // Without splicing the handler drops the position, so each case turns it on first.
    global()->VR_State.SplicSwitch = 1;
    screen()->pvw_output_change_flg = c.previewFlag;
    post(ScreenParaKey, _ScrPara_T {0, c.written}, kFpxTask);
    runChanges();

    const ScreenPara_T& r = screen()->Screen2ParaReg;
    // The start is stored as written, even when negative; just the size is limited.
    EXPECT_EQ(+c.written.ScrStartX, +r.ScrNo[0].ScrStartX);
    EXPECT_EQ(+c.written.ScrStartY, +r.ScrNo[0].ScrStartY);
    EXPECT_EQ(c.width, +r.ScrNo[0].ScrWidth);
    EXPECT_EQ(c.height, +r.ScrNo[0].ScrHeight);
    // Whatever the counts were before, the handler leaves a layout of one screen in one row and
    // one column.
    EXPECT_EQ(1, +r.ScrTotal);
    EXPECT_EQ(1, +r.ScrRow);
    EXPECT_EQ(1, +r.ScrCols);
    EXPECT_EQ(bytesOf(r), flash(zorv::kFlashScreenRecord, zorv::kFlashScreenRecordLength));
    // The layers follow the screen: layer blocks written, the layer parameters latched last.
    EXPECT_FALSE(writesAt(0x20000).empty());
    ASSERT_FALSE(writesAt(0x0000).empty());
    EXPECT_EQ(Bytes {0x04}, writesAt(0x0000).back());
    EXPECT_EQ((std::vector<int> {4, 8}), raisedFlags());
}

// A size above the output is cut to it, 1921 to 1920, and one below 16 becomes the full output
// size, so 15 x 15 gives 1920 x 1080 while 16 is kept. The start does not enter into it: at X 8
// the width may still be 1920, past the right edge.
INSTANTIATE_TEST_SUITE_P(
    Positions, ScreenPosition,
    ::testing::Values(ScreenCase {"InsideTheOutput", 0, {100, 50, 640, 480}, 640, 480},
                      ScreenCase {"LeftOfAndAboveTheOutput", 0, {-200, -10, 1920, 1080}, 1920, 1080},
                      ScreenCase {"WiderAndTallerThanTheOutput", 0, {0, 0, 1921, 1081}, 1920, 1080},
                      ScreenCase {"BelowSixteen", 0, {8, 8, 15, 15}, 1920, 1080},
                      ScreenCase {"Sixteen", 0, {8, 8, 16, 16}, 16, 16},
                      ScreenCase {"PreviewLayoutBoundsByThePreview", 1, {0, 0, 1920, 1080}, 1280, 720}),
    nameOf<ScreenCase>);

TEST_F(OutputHandlers, ScreenPositionWithoutSplicingIsDropped)
{
    // SplicSwitch is left as the set-up has it, unlike in the tests around this one.
    const Bytes before = bytesOf(screen()->Screen2ParaReg);
    post(ScreenParaKey, _ScrPara_T {0, {100, 50, 640, 480}}, kFpxTask);
    runChanges();
    EXPECT_EQ(before, bytesOf(screen()->Screen2ParaReg));
    EXPECT_TRUE(fpgaWrites().empty());
    EXPECT_TRUE(raisedFlags().empty());
    EXPECT_EQ(Bytes(28, 0xFF), flash(zorv::kFlashScreenRecord, 28));
}

TEST_F(OutputHandlers, ScreenPositionFromThePcRaisesNoFlag)
{
    global()->VR_State.SplicSwitch = 1;
    post(ScreenParaKey, _ScrPara_T {0, {100, 50, 640, 480}}, kPcTask);
    runChanges();
    // The position is applied as it is for the panel; the sender decides just about the flags.
    EXPECT_EQ(640, +screen()->Screen2ParaReg.ScrNo[0].ScrWidth);
    EXPECT_TRUE(raisedFlags().empty());
}

// The record holds the screen of output 0 alone; another number indexes nothing.
TEST_F(OutputHandlers, ScreenOfAnotherOutputIsIgnored)
{
    global()->VR_State.SplicSwitch = 1;
    const Bytes before = bytesOf(screen()->Screen2ParaReg);
    post(ScreenParaKey, _ScrPara_T {1, {100, 50, 640, 480}}, kFpxTask);
    post(ScreenParaKey, _ScrPara_T {255, {100, 50, 640, 480}}, kFpxTask);
    runChanges();
    EXPECT_EQ(before, bytesOf(screen()->Screen2ParaReg));
    EXPECT_TRUE(fpgaWrites().empty());
    EXPECT_TRUE(raisedFlags().empty());
}

struct FieldWrite {
    const char* name;
    uint32_t reg;
    Bytes data;
    ScreenPos_T after;
};

void PrintTo(const FieldWrite& c, std::ostream* os) { *os << c.name; }

class ScreenFieldWrites : public OutputHandlers, public ::testing::WithParamInterface<FieldWrite> {};

// The panel writes the start position 4 bytes at a time and the size 2 bytes at a time: each write changes its
// field and nothing else.
TEST_P(ScreenFieldWrites, ChangeExactlyTheirField)
{
    const FieldWrite& c = GetParam();
    global()->VR_State.SplicSwitch = 1;
    // Four different values, one of them negative, so a write that lands in a neighbouring field
    // or loses the sign shows.
    screen()->Screen2ParaReg.ScrNo[0] = ScreenPos_T {100, -20, 640, 480};
    ASSERT_EQ(0, writeRegister(c.reg, c.data, kFpxTask));
    // Compares the whole 12-byte entry, which covers the fields that must not change as well.
    EXPECT_EQ(bytesOf(c.after), bytesOf(screen()->Screen2ParaReg.ScrNo[0]));
    EXPECT_EQ(bytesOf(screen()->Screen2ParaReg), flash(zorv::kFlashScreenRecord, 28));
}

// The entry starts at 0x10: X and Y take 4 bytes each as signed numbers, width and height 2 bytes
// each. 38 FF FF FF is 0xFFFFFF38, or -200; 00 04 is 1024.
INSTANTIATE_TEST_SUITE_P(
    Widths, ScreenFieldWrites,
    ::testing::Values(FieldWrite {"StartX", kScr + 0x10, hexBytes("38 FF FF FF"), {-200, -20, 640, 480}},
                      FieldWrite {"StartY", kScr + 0x14, hexBytes("0A 00 00 00"), {100, 10, 640, 480}},
                      FieldWrite {"Width", kScr + 0x18, hexBytes("00 04"), {100, -20, 1024, 480}},
                      FieldWrite {"Height", kScr + 0x1A, hexBytes("00 03"), {100, -20, 640, 768}},
                      FieldWrite {"WholeEntry", kScr + 0x10, hexBytes("00 00 00 00 00 00 00 00 80 07 38 04"),
                                  {0, 0, 1920, 1080}}),
    nameOf<FieldWrite>);

// ---------------------------------------------------------------------------------------------------------------
// Image quality

TEST_F(OutputHandlers, OneGroupsImageQualityIsConvertedAndStored)
{
    // The registers go by group but the FPGA blocks by input channel, 0x1000 apart from 0x10000:
    // channel 2 would be at 0x12000. The channel is looked up, as it need not equal the group
    // number.
    const int32_t ch = InputSource::getInstance()->GetSourceByGroup(EN_INPUT_D)->input_ch;
    const uint32_t block = 0x10000 + static_cast<uint32_t>(ch) * 0x1000;
    // Entries are 20 bytes long with the brightness at byte 1, so group 3's is byte 61 of the
    // record.
    ASSERT_EQ(0, writeRegister(kIq + 3 * 20 + 1, {60}, kFpxTask)); // group 3's brightness

    EXPECT_EQ(60, +quality().ImageQulityParaReg[3].InputSrcBrightness);
    std::vector<uint32_t> addrs;
    for (const FpgaWrite& w : fpgaWrites())
        addrs.push_back(w.addr);
    // The exact list also shows that no other input was touched, and that the write at address 0
    // follows the three to the channel's block. The gain 4915 below is 0x1333, sent as 33 13.
    EXPECT_EQ((std::vector<uint32_t> {block + 0x106, block + 0x200, block + 0x21A, 0x0000}), addrs);
    // An RGB input at brightness 60: every gain 1.2 (4915 at shift 1).
    EXPECT_EQ((std::vector<Bytes> {hexBytes("33 13 00 00 00 00 00 00 00 00 33 13 00 00 00 00 00 00 00 00 33 13 00 00 "
                                            "01 00")}),
              writesAt(block + 0x200));
    // One changed byte stores the whole record, 8 groups of 20 bytes.
    EXPECT_EQ(bytesOf(quality()), flash(zorv::kFlashWorkingSceneImageQuality, 160));
    // Unlike a screen or preview change from the panel, image quality raises no flag.
    EXPECT_TRUE(raisedFlags().empty());
    for (const SentFrame& f : decodeFrames(sent()))
        EXPECT_NE(kFpxTask, f.uiid) << "nothing goes to the panel but the copy of a PC request";
}

TEST_F(OutputHandlers, OneGroupOutsideTheRecordIsDropped)
{
    _ImageQualityData_T p;
    std::memset(&p, 0, sizeof p);
    // The record holds groups 0 to 7, so 8 is the first number past its end.
    p.group = 8;
    p.para.InputSrcBrightness = 90;
    const Bytes before = bytesOf(quality());
    post(ImageQulityParaKey, p);
    runChanges();
    EXPECT_EQ(before, bytesOf(quality()));
    EXPECT_TRUE(fpgaWrites().empty());
    EXPECT_EQ(Bytes(160, 0xFF), flash(zorv::kFlashWorkingSceneImageQuality, 160));
}

// An all-groups write converts only the groups it changed, and only those of the real inputs.
TEST_F(OutputHandlers, AllGroupsConvertOnlyChangedRealInputs)
{
    InputSource::getInstance()->InputMosaicGroup = EN_INPUT_E; // four real inputs
    // Starts from the present record, so the two contrasts set below are the only differences the
    // handler can find.
    IMQua_T all = quality();
    all.ImageQulityParaReg[3].InputSrcConstrast = 70;
    all.ImageQulityParaReg[5].InputSrcConstrast = 70;
    post(ImageQulityParaAllKey, all);
    runChanges();

    const int32_t ch3 = InputSource::getInstance()->GetSourceByGroup(EN_INPUT_D)->input_ch;
    std::vector<uint32_t> addrs;
    // Leaves out the writes below the channel blocks, such as the one at address 0.
    for (const FpgaWrite& w : fpgaWrites())
        if (w.addr >= 0x10000)
            addrs.push_back(w.addr);
    const uint32_t block = 0x10000 + static_cast<uint32_t>(ch3) * 0x1000;
    EXPECT_EQ((std::vector<uint32_t> {block + 0x106, block + 0x200, block + 0x21A}), addrs);
    EXPECT_EQ(70, +quality().ImageQulityParaReg[3].InputSrcConstrast);
    // Group 5 lies beyond the four real inputs: its new 70 is not even kept in the record, which
    // stays at 50.
    EXPECT_EQ(50, +quality().ImageQulityParaReg[5].InputSrcConstrast);
    EXPECT_EQ(bytesOf(quality()), flash(zorv::kFlashWorkingSceneImageQuality, 160));
}

} // namespace
