// The road of a change made on the panel, with the real programs in one root: knob and OK keys through the keypad
// FIFO on the main layer's rows become register writes that gridd applies to the FPGA and keeps in flash, and PC
// software reads the new window back through the relay. Knob steps on one item are held back while the knob turns:
// the first goes out at once, the newest of the rest when the send timer fires.

#include "panelsim.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace zorv::test {
namespace {

constexpr int kKeyLayerMain = 2;
constexpr int kKeyDigit7 = 11; // the OPT1-1 input key enters 7 while a row is edited
constexpr int kKeyOk = 34;

constexpr uint32_t kWindow0 = 0x13020010; // the whole record, 48 bytes
constexpr long kWindow0InFlash = 0xE800 + 16;
// Layer 0's scaler block in the video FPGA: its output record from 0x40, its transparency at 0x6A.
constexpr uint32_t kLayer0OutScaler = 0x20040;
constexpr uint32_t kLayer0Transparency = 0x2006A;

constexpr int kWidthItem = 2103;
constexpr int kHeightItem = 2104;
constexpr int kXItem = 2105;
constexpr int kYItem = 2106;
constexpr int kOpacityItem = 2109;
constexpr int kLockItem = 3232;

std::string hex32(uint32_t v)
{
    return hexOf({static_cast<uint8_t>(v), static_cast<uint8_t>(v >> 8), static_cast<uint8_t>(v >> 16),
                  static_cast<uint8_t>(v >> 24)});
}

// Window 0's record as PC software reads it through the relay, in hex; "" when the read failed.
std::string window0(const PanelDevice& d)
{
    const ToolRun r = d.read(kWindow0, 48);
    return r.status == 0 ? fieldOf(r.output, "data") : std::string();
}

// The record of a window shown (byte 0) with its place and size (bytes 5 to 20) and transparency (byte 47).
std::string withWindow(std::string record, uint32_t x, uint32_t y, uint32_t w, uint32_t h, uint8_t opacity)
{
    if (record.size() != 96)
        return std::string();
    record.replace(0, 2, "01");
    record.replace(10, 32, hex32(x) + hex32(y) + hex32(w) + hex32(h));
    record.replace(94, 2, hexOf({opacity}));
    return record;
}

bool readsBack(const PanelDevice& d, const std::string& record)
{
    return waitFor([&] { return window0(d) == record; }, kSimWait);
}

// The device with the panel, and gridd with its trace and the FPGA's write log, which the road is read from.
class ChangeRoad {
public:
    // Started, and through the first-start language question to the home window with the link up.
    bool toHomeWindow()
    {
        return start() && d.waitForWindow("dialog_languageSelect") && d.press(kKeyOk) && d.waitForWindow("MainWindow")
               && d.waitForLink();
    }

    bool start(std::vector<std::string> panelEnv = {})
    {
        panelEnv.push_back("ZORV_FPX_WATCH_TICK_MS=100"); // the watch's second is 100 ms
        return d.prepare() && (boards.empty() || writeFile(d.at("/etc/sim/boards.conf"), boards)) && d.startRelay()
               && d.startPlinthd()
               && daemon.start(GRIDD_PATH, {"-debug"}, {"ZORV_ROOT=" + d.path(), "ZORV_FPGA_WRITE_LOG=1"})
               && d.startPanel(panelEnv);
    }

    PanelDevice d;
    ChildProcess daemon; // stopped first, as it goes first
    std::string boards;  // the board file in place of the usual fit
};

// The window-position writes gridd has handled so far.
int positionWrites(const ChangeRoad& road)
{
    std::istringstream lines(traceOf(road.d.path(), road.daemon.pid()));
    int n = 0;
    for (std::string line; std::getline(lines, line);)
        n += line.find("Begin Window Pos Para") != std::string::npos && line.find("to plinthd") == std::string::npos;
    return n;
}

// The bytes of the video FPGA's writes to `addr`, in order, as the FPGA layer logged them.
std::vector<std::string> fpgaWrites(const PanelDevice& d, uint32_t addr)
{
    char name[16];
    std::snprintf(name, sizeof name, "0x%08X", addr);
    std::vector<std::string> out;
    std::istringstream lines(readFile(d.at("/var/fpga/writes.log")));
    for (std::string line; std::getline(lines, line);) {
        std::istringstream f(line);
        std::string index, at, length, bytes;
        if (f >> index >> at >> length >> bytes && index == "0" && at == name)
            out.push_back(bytes);
    }
    return out;
}

std::string fpgaBytes(const PanelDevice& d, uint32_t addr, size_t length)
{
    return hexOf(fileBytes(d.at("/var/fpga/dev0.bin"), addr, length));
}

TEST(PanelChangeRoad, KnobAndOkOnTheMainLayerRowsReachTheDaemonTheFpgaAndFlash)
{
    ChangeRoad road;
    ASSERT_TRUE(road.toHomeWindow()) << road.d.panelOutput();
    PanelDevice& d = road.d;

    // PC software shows window 0 at 100, 50, 640 x 480, fully opaque; the report brings the panel's items along
    // (so the layer key finds the window shown and switches nothing).
    const std::string placed = withWindow(window0(d), 100, 50, 640, 480, 100);
    ASSERT_FALSE(placed.empty());
    ASSERT_EQ(0, d.write(kWindow0, placed).status);
    ASSERT_TRUE(readsBack(d, placed)) << window0(d);
    ASSERT_TRUE(d.waitForItem(kWidthItem, "640") && d.waitForItem(kHeightItem, "480") && d.waitForItem(kXItem, "100")
                && d.waitForItem(kYItem, "50") && d.waitForItem(kOpacityItem, "100"))
        << d.panelOutput();
    // The copy of the PC's write locked the panel; a heartbeat and its silence (16 ticks) release it.
    ASSERT_TRUE(d.waitForItem(kLockItem, "1"));
    ASSERT_EQ(0, d.read(0x13001004, 1).status);
    ASSERT_TRUE(d.waitForItem(kLockItem, "0"));
    ASSERT_EQ("MainWindow", d.window());
    const int writesBefore = positionWrites(road);
    const std::string scalerBefore = fpgaBytes(d, kLayer0OutScaler, 40);

    // The layer key opens the main layer's page on its first row; three knob steps down is the width row, OK edits.
    ASSERT_TRUE(d.press(kKeyLayerMain));
    // Keys go to the window on top: the knob waits for the page.
    ASSERT_TRUE(d.waitForWindow("ZORV::MenuDirectory")) << d.window();
    ASSERT_TRUE(d.knob(+3));
    ASSERT_TRUE(d.press(kKeyOk));

    // The first knob step goes out at once.
    ASSERT_TRUE(d.knob(+1));
    const std::string wider = withWindow(placed, 100, 50, 641, 480, 100);
    ASSERT_TRUE(readsBack(d, wider)) << window0(d) << "\n" << d.panelOutput();
    ASSERT_TRUE(waitFor([&] { return positionWrites(road) == writesBefore + 1; }, kSimWait));
    EXPECT_EQ(0, d.panelLines("mSendFlg == "));

    // Nine more steps of the knob at once: each is held and replaces the one held before, and the send timer sends
    // the newest without OK, so the daemon is written far fewer times than the knob stepped.
    ASSERT_TRUE(d.knob(+9));
    const std::string widest = withWindow(placed, 100, 50, 650, 480, 100);
    ASSERT_TRUE(readsBack(d, widest)) << window0(d) << "\n" << d.panelOutput();
    ASSERT_TRUE(d.waitForPanelLine("mSendFlg == ", 9));
    const int held = positionWrites(road) - writesBefore - 1;
    // Sound: one write (the nine steps reach the panel within milliseconds, the send timer fires after 100 ms),
    // beside 15 busy processes too; the fault, each step sent as it comes, nine.
    EXPECT_GE(held, 1);
    EXPECT_LT(held, 9);
    EXPECT_EQ(9, d.panelLines("mSendFlg == ")); // every step of the turn was held
    EXPECT_EQ(10, d.panelLines("parsedata: 64 00 00 00 32 00 00 00"));

    // OK commits the width: sent at once again, with nothing left held.
    ASSERT_TRUE(d.press(kKeyOk));
    ASSERT_TRUE(waitFor([&] { return positionWrites(road) == writesBefore + 1 + held + 1; }, kSimWait))
        << positionWrites(road) - writesBefore;
    EXPECT_EQ(widest, window0(d));
    ASSERT_TRUE(d.waitForItem(kWidthItem, "650"));

    // The daemon laid the wider window out for the FPGA and keeps it in flash.
    EXPECT_NE(scalerBefore, fpgaBytes(d, kLayer0OutScaler, 40));
    EXPECT_TRUE(waitFor([&] { return hexOf(fileBytes(d.at("/var/flash.bin"), kWindow0InFlash, 48)) == widest; },
                        kSimWait))
        << hexOf(fileBytes(d.at("/var/flash.bin"), kWindow0InFlash, 48));

    // Six rows further down is the opacity: three steps up send 99, 98 and 97 % at once, each one frame.
    ASSERT_TRUE(d.knob(+6));
    ASSERT_TRUE(d.press(kKeyOk));
    ASSERT_TRUE(d.knob(-3));
    const std::string clearer = withWindow(placed, 100, 50, 650, 480, 97);
    ASSERT_TRUE(readsBack(d, clearer)) << window0(d) << "\n" << d.panelOutput();
    ASSERT_TRUE(d.press(kKeyOk));
    ASSERT_TRUE(d.waitForItem(kOpacityItem, "97"));
    EXPECT_EQ(9, d.panelLines("mSendFlg == ")); // the opacity is never held
    // The FPGA counts transparency in 128ths: 97 % is 0x7c.
    ASSERT_TRUE(waitFor([&] { return fpgaBytes(d, kLayer0Transparency, 1) == "7c"; }, kSimWait))
        << fpgaBytes(d, kLayer0Transparency, 1);
    // A write a step, in the order turned; the commit's repeat of 97 % may be left out as no change. A step still
    // queued behind the one before when the next arrives is replaced by it in the daemon's queue (a busy host), so
    // the steps before the last may be missing, never out of order.
    std::vector<std::string> transparency = fpgaWrites(d, kLayer0Transparency);
    while (transparency.size() > 1 && transparency.back() == "7c" && transparency[transparency.size() - 2] == "7c")
        transparency.pop_back();
    const auto isStep = [](const std::string& w) { return w == "7e" || w == "7d" || w == "7c"; };
    const std::vector<std::string> steps(std::find_if_not(transparency.rbegin(), transparency.rend(), isStep).base(),
                                         transparency.end());
    ASSERT_FALSE(steps.empty()) << ::testing::PrintToString(transparency);
    EXPECT_EQ("7c", steps.back());
    EXPECT_TRUE(std::adjacent_find(steps.begin(), steps.end(), std::less_equal<>()) == steps.end())
        << ::testing::PrintToString(transparency);
    EXPECT_TRUE(waitFor([&] { return hexOf(fileBytes(d.at("/var/flash.bin"), kWindow0InFlash, 48)) == clearer; },
                        kSimWait));
}

// A source key for an input that gridd reported no source for: the panel sends nothing, and keeps the source gridd
// has, in its item file and on its screen; gridd's window keeps it too.
TEST(PanelChangeRoad, ASourceKeyForAnInputWithoutASourceKeepsTheSourceGriddHas)
{
    constexpr int kKeySecondOptical = 12; // source 6
    constexpr int kMainSourceItem = 2101;
    ChangeRoad road;
    // Two HDMI boards: gridd reports them, the two optical inputs, the mosaic and the genlock reference, so the
    // panel's maps hold sources 0 to 5.
    road.boards = "input  0x0000 HDMI14 sta=1 h_active=1920 v_active=1080 field_time=16666\n"
                  "input  0x0100 HDMI14 sta=1 h_active=1920 v_active=1080 field_time=16666\n"
                  "output 0x0001\n"
                  "mcu    temp=452 vol=5020 hw_adc=2600 version=V2.1.0-20190611\n";
    ASSERT_TRUE(road.toHomeWindow()) << road.d.panelOutput();
    PanelDevice& d = road.d;
    // The sources gridd reports at its start, up to their end mark (0xFE), make the panel's maps.
    ASSERT_TRUE(d.waitForPanelLine("SourceCode 254")) << d.panelOutput();
    const std::string source = d.items()[kMainSourceItem].value;
    const std::string name = d.shown("labLayerSrc1_Name");
    ASSERT_FALSE(source.empty());
    ASSERT_FALSE(name.empty());
    const std::string before = window0(d);
    ASSERT_FALSE(before.empty());
    const size_t from = d.panelOutput().size();

    ASSERT_TRUE(d.press(kKeySecondOptical));
    const std::string refused = "Invalid Source Name: 6";
    ASSERT_TRUE(d.waitForPanelLine(refused)) << d.panelOutput();
    // The item file is rewritten a second after the key, by a rewrite that begins after the key's change; a whole
    // save ends with its time alone on a line.
    static const std::regex saved(R"(slot_updateXml(.*\n)*?\d\d:\d\d:\d\d\.\d{3} MenuAnalysis::saveFile\n(.*\n)*?)"
                                  R"(\d\d:\d\d:\d\d\.\d{3}\n)");
    ASSERT_TRUE(waitFor(
        [&] {
            const std::string out = d.panelOutput();
            const size_t at = out.find(refused, from);
            return at != std::string::npos && std::regex_search(out.substr(at), saved);
        },
        kPanelWait))
        << d.panelOutput();
    EXPECT_EQ(source, d.items()[kMainSourceItem].value);
    EXPECT_TRUE(waitFor([&] { return d.window() == "MainWindow"; }, kSimWait));
    EXPECT_EQ(name, d.shown("labLayerSrc1_Name"));
    EXPECT_EQ(before, window0(d));
}

// Window 0's start x (bytes 5 to 8 of its record) and opacity (byte 47) as the daemon holds them; -1 when the
// record could not be read.
long startX(const PanelDevice& d)
{
    const std::vector<uint8_t> r = bytesOf(window0(d));
    return r.size() == 48 ? static_cast<int32_t>(r[5] | r[6] << 8 | r[7] << 16 | uint32_t(r[8]) << 24) : -1;
}

long opacity(const PanelDevice& d)
{
    const std::vector<uint8_t> r = bytesOf(window0(d));
    return r.size() == 48 ? r[47] : -1;
}

TEST(PanelChangeRoad, AValueTypedWhileAKnobStepIsHeldIsTheOneTheDaemonKeeps)
{
    ChangeRoad road;
    // A held step waits a minute for the send timer: the keys below reach the panel while it is held.
    ASSERT_TRUE(road.start({"ZORV_FPX_SEND_HELD_MS=60000"}));
    PanelDevice& d = road.d;
    ASSERT_TRUE(d.waitForWindow("dialog_languageSelect")) << d.panelOutput();
    ASSERT_TRUE(d.press(kKeyOk));
    ASSERT_TRUE(d.waitForWindow("MainWindow")) << d.panelOutput();
    ASSERT_TRUE(d.waitForLink());
    ASSERT_EQ(0, startX(d));

    // Initial X of the main layer, five rows down: two knob steps, the first sent at once, the second held.
    ASSERT_TRUE(d.press(kKeyLayerMain));
    ASSERT_TRUE(d.waitForWindow("ZORV::MenuDirectory")) << d.window();
    ASSERT_TRUE(d.knob(+5));
    ASSERT_TRUE(d.press(kKeyOk));
    ASSERT_TRUE(d.knob(+2));
    ASSERT_TRUE(waitFor([&] { return startX(d) == 1; }, kSimWait)) << startX(d);
    ASSERT_TRUE(d.waitForPanelLine("mSendFlg == ")) << d.panelOutput();
    // 7 typed and committed while 2 is held.
    ASSERT_TRUE(d.press(kKeyDigit7));
    ASSERT_TRUE(d.press(kKeyOk));
    ASSERT_TRUE(d.waitForItem(kXItem, "7"));

    // Four rows down the opacity, a register of its own: one step down goes out at once, after whatever the commit
    // sent, so once the daemon has it the window's start is final.
    ASSERT_TRUE(d.knob(+4));
    ASSERT_TRUE(d.press(kKeyOk));
    ASSERT_TRUE(d.knob(-1));
    ASSERT_TRUE(waitFor([&] { return opacity(d) == 99; }, kSimWait)) << opacity(d);
    EXPECT_EQ(7, startX(d));
    ASSERT_TRUE(d.press(kKeyOk));
    ASSERT_TRUE(d.waitForItem(kOpacityItem, "99"));
    EXPECT_EQ(7, startX(d));
}

} // namespace
} // namespace zorv::test
