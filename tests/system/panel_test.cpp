// The panel program with the daemon, each a real process in one root: the panel's start-up (first start with the
// language question answered through the keypad, later starts, either program before or after the other), the
// road of a PC change to the panel's store and screen, the PC-connected lock, and bad input on the link.

#include "panelsim.h"

#include "ipcheader.h"
#include "registermap.h"
#include "relaytest.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

namespace zorv::test {
namespace {

using namespace std::chrono_literals;

constexpr int kKeyLayerMain = 2;
constexpr int kKeyOk = 34;
constexpr int kKeyEsc = 35;

// The panel's items that the reports of these tests fill.
constexpr int kWindow0Width = 2103;
constexpr int kWindow0Height = 2104;
constexpr int kWindow0StartX = 2105;
constexpr int kWindow0StartY = 2106;
constexpr int kCrop0Status = 3000;
constexpr int kCrop0Width = 3001;
constexpr int kCrop0Height = 3002;
constexpr int kCrop0StartX = 3003;
constexpr int kCrop0StartY = 3004;
constexpr int kLoadAreaWidth = 1043;
constexpr int kLock = 3232;

std::string valueOf(const PanelDevice& d, int index)
{
    const auto all = d.items();
    const auto it = all.find(index);
    return it == all.end() ? std::string("<none>") : it->second.value;
}

std::string choiceOf(const PanelDevice& d, int index)
{
    const auto all = d.items();
    const auto it = all.find(index);
    return it == all.end() ? std::string("<none>") : it->second.choice;
}

// A device whose panel has started once already: the language is chosen, the item file written.
bool startedBefore(PanelDevice& d)
{
    if (!d.start() || !d.waitForWindow("dialog_languageSelect") || !d.press(kKeyOk)
        || !d.waitForWindow("MainWindow") || !d.waitForItem(1072, "1") || !d.waitForLink())
        return false;
    d.stopPanel();
    return true;
}

// Little-endian hex of a 32-bit value.
std::string hex32(uint32_t v)
{
    return hexOf({static_cast<uint8_t>(v), static_cast<uint8_t>(v >> 8), static_cast<uint8_t>(v >> 16),
                  static_cast<uint8_t>(v >> 24)});
}

// Window 0's whole record written back by PC software with a new place and size (a write of the whole record is
// what the daemon reports to the panel), on input group `group` (-1: the group it shows); the group, or -1 when the
// record could not be read or written.
int moveWindow0(const PanelDevice& d, uint32_t x, uint32_t y, uint32_t w, uint32_t h, int group = -1)
{
    const ToolRun r = d.read(0x13020010, 48);
    std::string record = fieldOf(r.output, "data");
    if (r.status != 0 || record.size() != 96)
        return -1;
    record.replace(10, 32, hex32(x) + hex32(y) + hex32(w) + hex32(h));
    if (group >= 0)
        record.replace(4, 2, hexOf({static_cast<uint8_t>(group)}));
    if (d.write(0x13020010, record).status != 0)
        return -1;
    return bytesOf(record)[2];
}

// PC software's heartbeat: its read of the change flags, which the daemon copies and reports to the panel.
int heartbeat(const PanelDevice& d) { return d.read(0x13001004, 1).status; }

// The panel of a device that started before, up to its home window and its link.
bool panelBack(PanelDevice& d, const std::vector<std::string>& env = {})
{
    return d.startPanel(env) && d.waitForWindow("MainWindow") && d.waitForLink();
}

// ---------------------------------------------------------------------------------------------------------------
// Start-up

TEST(PanelStartUp, AFirstStartAsksTheLanguageThroughTheKeypadAndALaterStartDoesNot)
{
    PanelDevice d;
    ASSERT_TRUE(d.start());
    ASSERT_TRUE(d.waitForWindow("dialog_languageSelect")) << d.panelOutput();
    EXPECT_EQ(0, d.panelLines("QIPC Init success!")); // the link is the last step
    // English has the focus: OK chooses it, the English wait notice follows, then the home window.
    ASSERT_TRUE(d.press(kKeyOk));
    ASSERT_TRUE(d.waitForWindow("MainWindow")) << d.panelOutput();
    ASSERT_TRUE(d.waitForItem(1072, "1"));
    ASSERT_TRUE(d.waitForLink());
    EXPECT_EQ(1, d.panelLines("QIPC Init success!"));
    EXPECT_EQ("1", valueOf(d, 3233));
    EXPECT_EQ("1", choiceOf(d, 1070));
    EXPECT_EQ("0", choiceOf(d, 1071));
    EXPECT_EQ(1, d.panelLines("languageSelect:EN"));
    EXPECT_EQ(1, d.panelLines("######Install qm ok!"));
    // The steps in their order, the link last.
    const std::string out = d.panelOutput();
    const size_t language = out.find("languageSelect:EN");
    const size_t home = out.find("<- main 14 14 14");
    const size_t link = out.find("<- main 15 15 15");
    const size_t done = out.find("init OK!");
    ASSERT_NE(std::string::npos, done) << out;
    EXPECT_LT(language, home);
    EXPECT_LT(home, link);
    EXPECT_LT(link, done);

    d.stopPanel();
    ASSERT_TRUE(panelBack(d));
    EXPECT_EQ(1, d.panelLines("languageSelect:EN")); // asked once only
    EXPECT_EQ(2, d.panelLines("init OK!"));
}

// The fields of the three windows' records (0x13020010 on, 48 bytes each) as the panel keeps them in its items.
struct WindowField {
    const char* name;
    int item;   // of window 0; the others follow 10 items apart
    int offset; // in the record
    bool word;  // a signed 32-bit number, else a byte
};

constexpr WindowField kWindowFields[] = {{"status", 2100, 0, false}, {"group", 2101, 2, false},
                                         {"x", 2105, 5, true},       {"y", 2106, 9, true},
                                         {"width", 2103, 13, true},  {"height", 2104, 17, true}};

std::string fieldText(const std::vector<uint8_t>& record, const WindowField& f)
{
    if (!f.word)
        return std::to_string(record[static_cast<size_t>(f.offset)]);
    uint32_t v = 0;
    for (int i = 3; i >= 0; --i)
        v = v << 8 | record[static_cast<size_t>(f.offset + i)];
    return std::to_string(static_cast<int32_t>(v));
}

// Where the panel's window items differ from the daemon's records, one line each; "" when they agree.
std::string windowDifferences(const PanelDevice& d)
{
    const ToolRun r = d.read(0x13020010, 3 * 48);
    const std::vector<uint8_t> records = bytesOf(fieldOf(r.output, "data"));
    if (r.status != 0 || records.size() != 3 * 48)
        return "no window records: " + r.output;
    const auto items = d.items();
    std::string out;
    for (int w = 0; w < 3; ++w) {
        const std::vector<uint8_t> record(records.begin() + 48 * w, records.begin() + 48 * (w + 1));
        for (const WindowField& f : kWindowFields) {
            const auto it = items.find(f.item + 10 * w);
            const std::string panel = it == items.end() ? "<none>" : it->second.value;
            if (panel != fieldText(record, f))
                out += "window " + std::to_string(w) + " " + f.name + ": panel " + panel + ", daemon "
                       + fieldText(record, f) + "\n";
        }
    }
    return out;
}

// A new device: what the panel derives from its flash, which the daemon has not written yet, is nothing; its
// windows are the daemon's, and an edit of one item keeps the others as the daemon holds them.
TEST(PanelStartUp, ANewDeviceHoldsTheDaemonsWindowsAndAnEditKeepsTheRest)
{
    PanelDevice d;
    ASSERT_TRUE(d.start());
    ASSERT_TRUE(d.waitForWindow("dialog_languageSelect")) << d.panelOutput();
    ASSERT_TRUE(d.press(kKeyOk));
    ASSERT_TRUE(d.waitForWindow("MainWindow")) << d.panelOutput();
    ASSERT_TRUE(d.waitForLink());
    // The item file is rewritten a second after a change: wait for it to agree rather than read it once.
    EXPECT_TRUE(waitFor([&] { return windowDifferences(d).empty(); }, kSimWait)) << windowDifferences(d);

    // The main layer's page on its first row; five knob steps down is Initial X: OK, ten steps, OK.
    ASSERT_TRUE(d.press(kKeyLayerMain));
    ASSERT_TRUE(d.waitForWindow("ZORV::MenuDirectory")) << d.window();
    ASSERT_TRUE(d.knob(+5));
    ASSERT_TRUE(d.press(kKeyOk));
    ASSERT_TRUE(d.knob(+10));
    ASSERT_TRUE(d.press(kKeyOk));
    ASSERT_TRUE(d.waitForItem(kWindow0StartX, "10")) << d.panelOutput();
    const auto window0 = [&] {
        const ToolRun r = d.read(0x13020010, 48);
        return r.status == 0 ? fieldOf(r.output, "data").substr(10, 32) : std::string();
    };
    // Start 10, 0 and the size the daemon gave the window, 800 x 600.
    const std::string placed = hex32(10) + hex32(0) + hex32(800) + hex32(600);
    EXPECT_TRUE(waitFor([&] { return window0() == placed; }, kSimWait)) << window0();
    EXPECT_TRUE(waitFor([&] { return windowDifferences(d).empty(); }, kSimWait)) << windowDifferences(d);
}

TEST(PanelStartUp, AHomeWindowShowsWhatTheDaemonReports)
{
    PanelDevice d;
    ASSERT_TRUE(startedBefore(d));
    ASSERT_TRUE(panelBack(d));
    // The output frame rate set to 50 Hz by PC software: the daemon reports the new output to the panel.
    ASSERT_EQ(0, d.write(0x13040007, "8813").status);
    ASSERT_TRUE(d.waitForShown("labScreenRes", "1920x1080@50")) << d.shown("labScreenRes");
}

TEST(PanelStartUp, APanelStartedBeforeTheDaemonWaitsForItAndIsFilledOnceItRuns)
{
    PanelDevice d;
    ASSERT_TRUE(startedBefore(d));
    d.stopDaemon();
    ASSERT_TRUE(d.startPanel());
    ASSERT_TRUE(d.waitForWindow("MainWindow"));
    ASSERT_TRUE(d.startDaemon()); // its power-up waits for the panel's task, which is there
    ASSERT_TRUE(d.waitForLink());
    ASSERT_GE(moveWindow0(d, 100, 50, 640, 480), 0);
    EXPECT_TRUE(d.waitForItem(kWindow0StartX, "100"));
    EXPECT_TRUE(d.waitForItem(kWindow0Width, "640"));
}

TEST(PanelStartUp, ARestartedDaemonAndARestartedPanelRefillEachOther)
{
    PanelDevice d;
    ASSERT_TRUE(startedBefore(d));
    ASSERT_TRUE(panelBack(d));
    // The daemon again: the panel, still linked, takes its reports.
    d.stopDaemon();
    ASSERT_TRUE(d.startDaemon());
    ASSERT_EQ(0, d.write(0x13040007, "8813").status);
    ASSERT_TRUE(d.waitForShown("labScreenRes", "1920x1080@50"));
    // The panel again: it reads what the daemon stored in flash and shows it.
    d.stopPanel();
    ASSERT_TRUE(panelBack(d));
    EXPECT_TRUE(d.waitForShown("labScreenRes", "1920x1080@50"));
    // And takes the daemon's reports again.
    ASSERT_GE(moveWindow0(d, 200, 100, 640, 480), 0);
    EXPECT_TRUE(d.waitForItem(kWindow0StartX, "200"));
}

// ---------------------------------------------------------------------------------------------------------------
// The report road

TEST(PanelReports, PcWritesReachThePanelsStoreInOrderAndNothingIsSentBack)
{
    PanelDevice d;
    ASSERT_TRUE(startedBefore(d));
    ASSERT_TRUE(panelBack(d));
    const std::vector<int> reported = {kWindow0StartX, kWindow0StartY, kWindow0Width, kWindow0Height, kCrop0Status,
                                       kCrop0Width, kCrop0Height, kCrop0StartX, kCrop0StartY};
    const auto sends = [&d](int item) { return d.panelLines("; enMenuIndex: " + std::to_string(item)); };
    std::vector<int> sendsBefore;
    for (int item : reported)
        sendsBefore.push_back(sends(item));
    // Window 0 at 100, 50, 640 x 480, then at 10, 20: the last place is the one kept.
    const int group = moveWindow0(d, 100, 50, 640, 480);
    ASSERT_GE(group, 0);
    ASSERT_GE(moveWindow0(d, 10, 20, 640, 480), 0);
    // The crop of window 0 on the group it shows: on, from 8, 4, 320 x 200.
    const std::string g = hexOf({static_cast<uint8_t>(group)});
    ASSERT_EQ(0, d.write(zorv::reg::windowCropReport(0, static_cast<uint32_t>(group)),
                         "00" + g + "0108000400400" "1c800").status);
    // The daemon reports a window's crop when the window takes a group: window 0 to another group and back. A
    // window's whole record written while an earlier one still waits in the daemon's change queue takes its place,
    // and the two writes would be one that changes no group: the move back waits for the crop report of the first.
    const auto cropReports = [&d] { return d.panelLines("winNum: 0 ,"); };
    const int cropsBefore = cropReports();
    ASSERT_GE(moveWindow0(d, 10, 20, 640, 480, (group + 1) % 8), 0);
    ASSERT_TRUE(waitFor([&] { return cropReports() > cropsBefore; }, kPanelWait));
    ASSERT_EQ(group, moveWindow0(d, 10, 20, 640, 480, group));
    // The output at 50 Hz: the daemon reports the output and the screen.
    ASSERT_EQ(0, d.write(0x13040007, "8813").status);
    ASSERT_TRUE(d.waitForItem(kCrop0Width, "320"));
    EXPECT_TRUE(d.waitForItem(kWindow0StartX, "10"));
    EXPECT_EQ("20", valueOf(d, kWindow0StartY));
    EXPECT_EQ("640", valueOf(d, kWindow0Width));
    EXPECT_EQ("480", valueOf(d, kWindow0Height));
    EXPECT_EQ("1", valueOf(d, kCrop0Status));
    EXPECT_EQ("200", valueOf(d, kCrop0Height));
    EXPECT_EQ("8", valueOf(d, kCrop0StartX));
    EXPECT_EQ("4", valueOf(d, kCrop0StartY));
    EXPECT_TRUE(d.waitForShown("labScreenRes", "1920x1080@50"));
    EXPECT_TRUE(d.waitForItem(kLoadAreaWidth, "1920"));
    // Stored in the device-report mode: none of them went to the protocol to be sent back.
    for (size_t i = 0; i < reported.size(); ++i)
        EXPECT_EQ(sendsBefore[i], sends(reported[i])) << reported[i];
}

TEST(PanelReports, APcRequestReturnsThePanelHomeAndLocksItTheHeartbeatKeepsItAndSilenceReleasesIt)
{
    PanelDevice d;
    ASSERT_TRUE(startedBefore(d));
    // The watch's second is 100 ms here: 16 silent ticks are 1.6 s.
    ASSERT_TRUE(panelBack(d, {"ZORV_FPX_WATCH_TICK_MS=100"}));
    ASSERT_TRUE(d.press(kKeyOk)); // into the main menu
    ASSERT_TRUE(waitFor([&] { return d.window() != "MainWindow"; }, kPanelWait)) << d.window();
    ASSERT_EQ(0, d.write(0x13040007, "8813").status);
    ASSERT_TRUE(d.waitForWindow("MainWindow")) << d.window();
    ASSERT_TRUE(d.waitForItem(kLock, "1"));
    // A request copy starts no watchdog: the lock stays until the PC's heartbeats come and go. Sound: it stays;
    // the fault, a watchdog started by the copy, shows the release in the item file about 1 s after the lock.
    std::this_thread::sleep_for(2s);
    EXPECT_EQ("1", valueOf(d, kLock));
    // The PC's heartbeat, its poll of the change flags, keeps the lock past 16 ticks (3 s of heartbeats and
    // more); its end releases it. Sound: released 1.6 s after the last one, in the item file a second later; the
    // fault, the silence counted in seconds instead of the watch's ticks, 17 s.
    for (int i = 0; i < 30; ++i) {
        ASSERT_EQ(0, heartbeat(d));
        std::this_thread::sleep_for(100ms); // the PC's own pace
    }
    EXPECT_EQ("1", valueOf(d, kLock));
    EXPECT_TRUE(d.waitForItem(kLock, "0", 10s));
}

// At the watch's own tick of a second: the links going down release the panel at its next look, where the
// heartbeat's silence would release it only after 16 ticks, so that the two are told apart.
TEST(PanelReports, BothLinksDownReleaseThePanel)
{
    PanelDevice d;
    ASSERT_TRUE(startedBefore(d));
    ASSERT_TRUE(d.link("usb", 1));
    ASSERT_TRUE(d.link("eth1", 1));
    ASSERT_TRUE(panelBack(d));
    ASSERT_EQ(0, heartbeat(d));
    ASSERT_TRUE(d.waitForItem(kLock, "1"));
    ASSERT_TRUE(d.link("usb", 0));
    ASSERT_TRUE(d.link("eth1", 0));
    // Sound: released within a second, in the item file about a second later; the fault, links down not looked
    // at, leaves it to the silence, some 18 s later.
    EXPECT_TRUE(d.waitForItem(kLock, "0", 10s));
}

// ---------------------------------------------------------------------------------------------------------------
// Bad input on the link

// A report as the daemon sends it, straight to the panel's task: header AA 55, the register, the data and the
// check value (0x5555 plus the bytes from the ack on), `checkDelta` added to spoil it.
std::vector<uint8_t> report(uint32_t reg, const std::vector<uint8_t>& data, int lengthField = -1, int checkDelta = 0,
                            uint8_t ack = 0)
{
    const int length = lengthField < 0 ? static_cast<int>(data.size()) : lengthField;
    std::vector<uint8_t> f = {0xAA, 0x55, ack, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    for (int i = 0; i < 4; ++i)
        f.push_back(static_cast<uint8_t>(reg >> (8 * i)));
    f.push_back(static_cast<uint8_t>(length));
    f.push_back(static_cast<uint8_t>(length >> 8));
    f.insert(f.end(), data.begin(), data.end());
    unsigned sum = 0x5555 + static_cast<unsigned>(checkDelta);
    for (size_t i = 2; i < f.size(); ++i)
        sum += f[i];
    f.push_back(static_cast<uint8_t>(sum));
    f.push_back(static_cast<uint8_t>(sum >> 8));
    return f;
}

std::vector<uint8_t> windowRecord(int32_t x)
{
    std::vector<uint8_t> w(48, 0);
    w[0] = 1;
    for (int i = 0; i < 4; ++i)
        w[5 + i] = static_cast<uint8_t>(static_cast<uint32_t>(x) >> (8 * i));
    w[13] = 0x80; // 640
    w[14] = 0x02;
    w[17] = 0xE0; // 480
    w[18] = 0x01;
    return w;
}

TEST(PanelBadInput, DamagedFramesAndFloodsChangeNothingAndEveryDropHasALine)
{
    PanelDevice d;
    ASSERT_TRUE(startedBefore(d));
    ASSERT_TRUE(panelBack(d));
    Party sender; // a party on the link that sends to the panel's task
    ASSERT_EQ(0, sender.start(0x000B1800));
    const auto send = [&](const std::vector<uint8_t>& frame) {
        std::vector<uint8_t> m = ipcMessage(kFpxTask, frame);
        ASSERT_EQ(0, sender.send(kFpxTask, m));
    };
    const uint32_t window0 = 0x13020010;
    const std::vector<uint8_t> shortRecord(10, 1);
    send(report(window0, windowRecord(999), -1, 1));           // bad check value
    send(report(window0, windowRecord(999), 60));              // length says more than it carries
    send(report(window0, windowRecord(999), -1, 0, 4));        // refused (ack 4)
    send(report(window0, shortRecord));                        // fewer bytes than a window record
    send(report(0x13000005, {1}));                             // a register without a parser
    send({0xAA, 0x55, 0, 0, 0, 0, 0});                         // a frame's start, no frame
    send(std::vector<uint8_t>(7, 0x11));                       // neither a frame nor a message
    ASSERT_TRUE(d.waitForPanelLine("No Hander! enMenuIndex: 0"));
    EXPECT_TRUE(d.waitForPanelLine("too short"));
    // The link drops the last two on its receive thread, which may come after the parser's line of the one before.
    EXPECT_TRUE(d.waitForPanelLine("is no frame: dropped"));
    EXPECT_TRUE(d.waitForPanelLine("without its envelope: dropped"));
    EXPECT_GE(d.panelLines("false"), 1);
    EXPECT_EQ(1, d.panelLines("whose length field says 60: dropped"));
    EXPECT_EQ(1, d.panelLines("refused with ack 4: dropped"));
    EXPECT_EQ(1, d.panelLines("is no frame: dropped"));
    EXPECT_EQ(1, d.panelLines("without its envelope: dropped"));

    // A flood of reports straight to the panel: only the newest of a register is decoded, in order.
    for (int x = 0; x < 500; ++x)
        send(report(window0, windowRecord(x)));
    ASSERT_TRUE(d.waitForItem(kWindow0StartX, "499"));
    EXPECT_TRUE(d.panelRunning());
    EXPECT_NE("999", valueOf(d, kWindow0StartX));
    // The panel still takes a sound report.
    send(report(window0, windowRecord(321)));
    EXPECT_TRUE(d.waitForItem(kWindow0StartX, "321"));
    // A flood of PC writes through the daemon: each copy locks the panel, none breaks it. (It comes last: each
    // release of the lock re-reads the daemon's flash, whose window 0 the reports straight to the panel are not.)
    PcSoftware pc;
    ASSERT_EQ(0, pc.start());
    for (int i = 0; i < 500; ++i)
        pc.send(1, 0x13020015, 16, bytesOf("0a000000140000008002000" "0e0010000"));
    ASSERT_TRUE(d.waitForItem(kLock, "1"));
    EXPECT_TRUE(d.panelRunning());
}

} // namespace
} // namespace zorv::test
