// The whole device on the host, every part a real process in one root: the relay, plinthd (`zorv-devsim serve`),
// gridd, the panel (`fpx -snapshot`) and the HTTP API service (zorv-httpapi), with PC software as zorv-regctl runs
// through the relay. A person works the panel through its keypad FIFO (the language at first start, a window
// moved, a source switched, a preset saved and loaded, the network page, a factory reset) while PC software polls
// the daemon from a thread of its own; PC software's writes come between the person's steps, as each one takes the
// panel over until its heartbeat ends. Afterwards the panel's item file, the daemon's flash image and what PC
// software reads hold the same value of each setting. Either program killed by its pid and started again
// in the middle: the other one reconnects, the restarted one is filled again, and the session goes on.

#include "panelsim.h"
#include "registermap.h"

#ifdef ZORV_HTTPAPI_PATH
#include "httpapistandin.h"
#endif

#include <gtest/gtest.h>

#include <atomic>
#include <cstdio>
#include <csignal>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

namespace zorv::test {
namespace {

using namespace std::chrono_literals;

constexpr int kKeyLayerMain = 2;
constexpr int kKeyHdmi2 = 7;
constexpr int kKeyPreset = 17;
constexpr int kKeyOk = 34;
constexpr int kKeyEsc = 35;

// Items of the panel's store.
constexpr int kLanguageChosen = 1072;
constexpr int kNormal = 1021;
constexpr int kFreeze = 1022;
constexpr int kPreset1 = 1026;
constexpr int kSource = 2101;
constexpr int kWidth = 2103;
constexpr int kHeight = 2104;
constexpr int kX = 2105;
constexpr int kY = 2106;
constexpr int kOpacity = 2109;
constexpr int kPip1Status = 2110;
constexpr int kSyncStatus = 2350;
constexpr int kSyncSource = 2351;
constexpr int kIpAddress = 2375;
constexpr int kSubnetMask = 2376;
constexpr int kGateway = 2377;

// The daemon's registers as PC software reads them, and where it keeps them in flash.
constexpr uint32_t kWindow0 = 0x13020010; // 48 bytes: on, input group, source, x, y, width, height, ...
constexpr long kWindow0InFlash = 0xE800 + 16;
constexpr uint32_t kWindow1 = 0x13020040;
constexpr long kWindow1InFlash = kWindow0InFlash + 48;
constexpr uint32_t kNetwork = 0x13000006; // 20 bytes: address and mask as 16-bit octets, the gateway's bytes
constexpr long kNetworkInFlash = 0x2000 + 6;
constexpr uint32_t kSceneList = 0x13511000; // count, then slot and type
constexpr uint32_t kLoadedScene = 0x13510100;
constexpr uint32_t kOsd = 0x13411000; // the OSD record
constexpr uint32_t kAudioVolume = 0x1300009F;
constexpr uint32_t kHeartbeat = 0x13001004; // PC software's poll of the change flags
constexpr long kAudioVolumeInFlash = 0x2000 + 159;
constexpr uint32_t kDisplayMode = 0x13000004; // 3 normal, 4 freeze
constexpr long kDisplayModeInFlash = 0x2000 + 4;
constexpr uint32_t kSync = 0x1300002A; // genlock on, its reference
constexpr long kSyncInFlash = 0x2000 + 42;
constexpr int kAudioVolumeItem = 2357;
constexpr int kLock = 3232;

// The rows of the pages, from the top: the main layer's X, the main menu's entries, the network page's.
constexpr int kXRow = 5;
constexpr int kFactoryResetRow = 9;
constexpr int kCommunicationRow = 10;
constexpr int kNetworkSettingsRow = 1;
constexpr int kIpRow = 1;
constexpr int kApplyRow = 4;

// The main layer's place, size and source, as each side holds it.
struct Window {
    std::string group, source, x, y, width, height;
    bool operator==(const Window& o) const
    {
        return group == o.group && source == o.source && x == o.x && y == o.y && width == o.width
               && height == o.height;
    }
};

std::ostream& operator<<(std::ostream& os, const Window& w)
{
    return os << "{group " << w.group << ", source " << w.source << ", " << w.x << "," << w.y << " " << w.width
              << "x" << w.height << "}";
}

uint32_t le32(const std::vector<uint8_t>& b, size_t at)
{
    return static_cast<uint32_t>(b[at]) | static_cast<uint32_t>(b[at + 1]) << 8
           | static_cast<uint32_t>(b[at + 2]) << 16 | static_cast<uint32_t>(b[at + 3]) << 24;
}

// The registers of the daemon's settings set that `log` (a panel's output) never took in.
std::string setRegistersMissing(const std::string& log)
{
    std::vector<uint32_t> set = {zorv::reg::inputStatusReport(0), zorv::reg::kOutputResolutionReport,
                                 zorv::reg::kInputMosaicReport, zorv::reg::kGenlockStatusReport};
    for (uint32_t n = 0; n < 8; ++n)
        set.push_back(zorv::reg::picturePresentReport(n));
    std::string missing;
    for (uint32_t reg : set) {
        char line[40];
        std::snprintf(line, sizeof line, "Proto3rd addr:[%#x]", reg);
        if (log.find(line) == std::string::npos)
            missing += std::string(line) + " ";
    }
    return missing;
}

// Window 0's record as the daemon holds it: its input group (the panel's source number) and its geometry.
Window windowOfRecord(const std::string& hex)
{
    const std::vector<uint8_t> b = bytesOf(hex);
    if (b.size() != 48)
        return {};
    return {std::to_string(b[2]), std::to_string(b[4]), std::to_string(static_cast<int32_t>(le32(b, 5))),
            std::to_string(static_cast<int32_t>(le32(b, 9))), std::to_string(le32(b, 13)),
            std::to_string(le32(b, 17))};
}

// The network settings as dotted text from the daemon's 20 bytes.
struct Network {
    std::string address, mask, gateway;
    bool operator==(const Network& o) const
    {
        return address == o.address && mask == o.mask && gateway == o.gateway;
    }
};

std::ostream& operator<<(std::ostream& os, const Network& n)
{
    return os << "{" << n.address << " " << n.mask << " " << n.gateway << "}";
}

Network networkOfRecord(const std::string& hex)
{
    const std::vector<uint8_t> b = bytesOf(hex);
    if (b.size() != 20)
        return {};
    const auto octets16 = [&](size_t at) {
        return std::to_string(b[at]) + "." + std::to_string(b[at + 2]) + "." + std::to_string(b[at + 4]) + "."
               + std::to_string(b[at + 6]);
    };
    return {octets16(0), octets16(8),
            std::to_string(b[16]) + "." + std::to_string(b[17]) + "." + std::to_string(b[18]) + "."
                + std::to_string(b[19])};
}

// PC software's polls meanwhile, from a thread and a relay task of its own: the window, network, scene and OSD
// registers, over and over. A read is not a take-over: the person at the panel keeps it. (A PC write is one: see
// pcWrites.)
class PcPolls {
public:
    explicit PcPolls(const PanelDevice& d) : m_d(d) {}
    ~PcPolls() { stop(); }

    void start()
    {
        m_run = true;
        m_thread = std::thread([this] { loop(); });
    }
    void stop()
    {
        m_run = false;
        if (m_thread.joinable())
            m_thread.join();
    }
    int rounds() const { return m_rounds; }
    // Read once the thread has ended.
    const std::vector<std::string>& failures() const { return m_failures; }

private:
    void loop()
    {
        while (m_run) {
            for (const auto& [reg, length] : {std::pair<uint32_t, unsigned> {kWindow0, 48}, {kNetwork, 20},
                                              {kSceneList, 5}, {kOsd, 40}}) {
                const ToolRun r = m_d.sim().regctl({"--task", "0x000B1300", "--timeout", "5000", "read",
                                                    registerText(reg), std::to_string(length)});
                if (r.status != 0 || fieldOf(r.output, "ack") != "0" || fieldOf(r.output, "data").size() != 2 * length)
                    m_failures.push_back("read " + registerText(reg) + ": " + r.output);
            }
            ++m_rounds;
        }
    }

    const PanelDevice& m_d;
    std::atomic<bool> m_run {false};
    std::thread m_thread;
    std::atomic<int> m_rounds {0};
    std::vector<std::string> m_failures;
};

class WholeDevice : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The watch's second is 100 ms: a PC's take-over ends 1.6 s after its last heartbeat.
        m_panelEnv.push_back("ZORV_FPX_WATCH_TICK_MS=100");
    }

    void TearDown() override
    {
        if (HasFailure()) {
            const std::string all = d.panelOutput();
            std::printf("--- the panel's log, its end:\n%s\n",
                        all.substr(all.size() > 4000 ? all.size() - 4000 : 0).c_str());
            // With gridd traced: what its periodic task found of the panel, and the tasks the relay saw come and go.
            std::printf("--- gridd on the panel:\n%s--- the relay's tasks:\n%s",
                        linesWith(d.daemonTrace(), "RK7P  ,panel").c_str(),
                        linesWith(d.relayLog(), "task 0x").c_str());
        }
    }

    // A new device up to its home window: the language asked at first start, English chosen with OK.
    bool firstStart()
    {
        if (!d.prepare())
            return false;
#ifdef ZORV_HTTPAPI_PATH
        // The panel's REST client talks to the HTTP API service of this root.
        if (!m_rest.start(ZORV_HTTPAPI_PATH, d.path()))
            return false;
        m_panelEnv.push_back("ZORV_HTTPAPI_PORT=" + std::to_string(m_rest.port()));
#endif
        return d.startRelay() && d.startPlinthd() && d.launchDaemon() && d.startPanel(m_panelEnv)
               && d.waitForWindow("dialog_languageSelect") && d.press(kKeyOk)
               && d.waitForWindow("MainWindow") && d.waitForItem(kLanguageChosen, "1") && d.waitForLink();
    }

    // A key, then the window it opens (by its class, and by its title when one is given: the first label without
    // a name). False when it did not come.
    bool key(int code, const std::string& window, const std::string& title = std::string())
    {
        return d.press(code) && d.waitForWindow(window) && (title.empty() || d.waitForShown("", title));
    }
    bool page(int code, const std::string& title) { return key(code, "ZORV::MenuDirectory", title); }
    // From the top row of the page on the screen to row `row` (no row at the top of these pages takes the knob).
    bool toRow(int row) { return d.knob(-20) && (row == 0 || d.knob(row)); }
    bool home()
    {
        for (int i = 0; i < 4 && d.window() != "MainWindow"; ++i) {
            const std::string before = d.shown("");
            if (!d.press(kKeyEsc) || !waitFor([&] { return d.shown("") != before || d.window() == "MainWindow"; },
                                              kPanelWait))
                return false;
        }
        return d.window() == "MainWindow";
    }

    std::string item(int index) const
    {
        const auto all = d.items();
        const auto it = all.find(index);
        return it == all.end() ? std::string("<none>") : it->second.value;
    }
    std::string choice(int index) const
    {
        const auto all = d.items();
        const auto it = all.find(index);
        return it == all.end() ? std::string("<none>") : it->second.choice;
    }
    std::string pcRead(uint32_t reg, unsigned length) const
    {
        const ToolRun r = d.read(reg, length);
        return r.status == 0 ? fieldOf(r.output, "data") : std::string();
    }
    std::string flash(long offset, size_t length) const
    {
        return hexOf(fileBytes(d.at("/var/flash.bin"), offset, length));
    }

    Window panelWindow() const
    {
        return {item(kSource), "", item(kX), item(kY), item(kWidth), item(kHeight)};
    }
    Window pcWindow() const { return windowOfRecord(pcRead(kWindow0, 48)); }
    Window flashWindow() const { return windowOfRecord(flash(kWindow0InFlash, 48)); }
    Network panelNetwork() const { return {item(kIpAddress), item(kSubnetMask), item(kGateway)}; }
    Network pcNetwork() const { return networkOfRecord(pcRead(kNetwork, 20)); }
    Network flashNetwork() const { return networkOfRecord(flash(kNetworkInFlash, 20)); }

    // The panel's item file, what PC software reads and the daemon's flash image agree on window 0 (the source
    // byte the panel names by its input group); `expected` when given.
    void windowsAgree(const Window& expected = {})
    {
        Window pc;
        EXPECT_TRUE(waitFor(
            [&] {
                pc = pcWindow();
                pc.source.clear();
                return pc == panelWindow() && (expected.x.empty() || pc == expected);
            },
            kSimWait))
            << "PC " << pc << " panel " << panelWindow() << " expected " << expected;
        Window inFlash;
        EXPECT_TRUE(waitFor(
            [&] {
                inFlash = flashWindow();
                inFlash.source.clear();
                return inFlash == pc;
            },
            kSimWait))
            << "flash " << inFlash << " PC " << pc;
    }
    void networksAgree(const Network& expected)
    {
        EXPECT_TRUE(waitFor([&] { return panelNetwork() == expected; }, kSimWait)) << panelNetwork();
        EXPECT_EQ(expected, pcNetwork());
        EXPECT_TRUE(waitFor([&] { return flashNetwork() == expected; }, kSimWait)) << flashNetwork();
    }

    // On the main layer's page (the layer key opens it on its top row): X edited by `steps` of the knob, until
    // PC software reads `x` back.
    bool moveWindow(int steps, const std::string& x)
    {
        return page(kKeyLayerMain, "Main Layer") && toRow(kXRow) && d.press(kKeyOk) && d.knob(steps)
               && d.press(kKeyOk) && waitFor([&] { return pcWindow().x == x; }, kSimWait) && home();
    }

    // Preset 1 on the preset page (the preset key opens it on preset 1): the scene choice opens on Save for a blank
    // preset and on Load for a saved one; OK takes it, the wait notice and the box with `done` follow, then the
    // preset page again.
    bool preset1(const std::string& done)
    {
        return page(kKeyPreset, "Presets") && key(kKeyOk, "Dialog_scene")
               && d.press(kKeyOk) && d.waitForShown("lab_Info", done)
               && d.waitForWindow("ZORV::MenuDirectory") && d.waitForShown("", "Presets") && home();
    }

    // A write of PC software takes the panel over (home, keys locked); its heartbeat and the silence after it
    // give the panel back.
    bool pcWrites(uint32_t reg, const std::string& hex)
    {
        return d.write(reg, hex).status == 0 && d.waitForItem(kLock, "1") && d.read(kHeartbeat, 1).status == 0
               && d.waitForItem(kLock, "0") && d.window() == "MainWindow";
    }

    PanelDevice d;
    std::vector<std::string> m_panelEnv;
#ifdef ZORV_HTTPAPI_PATH
    HttpApiStandIn m_rest;
#endif
};

TEST_F(WholeDevice, APersonAtThePanelWhilePcSoftwarePollsAndWrites)
{
    {
        SCOPED_TRACE("first start: the language");
        ASSERT_TRUE(firstStart()) << d.panelOutput();
    }
    PcPolls polls(d);
    polls.start();
    const Window before = pcWindow();
    ASSERT_FALSE(before.x.empty());
    const std::string movedX = std::to_string(std::stoi(before.x) + 40);
    {
        SCOPED_TRACE("a window moved");
        ASSERT_TRUE(moveWindow(40, movedX)) << d.window() << " " << d.shown("");
        windowsAgree();
    }
    {
        SCOPED_TRACE("a source switched: the HDMI 2 key");
        ASSERT_TRUE(d.press(kKeyHdmi2));
        ASSERT_TRUE(waitFor([&] { return pcWindow().group == "1"; }, kSimWait)) << pcWindow();
        ASSERT_TRUE(d.waitForItem(kSource, "1"));
        windowsAgree();
    }
    const Window saved = pcWindow();
    {
        SCOPED_TRACE("preset 1 saved");
        ASSERT_TRUE(preset1("Preset saved")) << d.window();
        EXPECT_TRUE(d.waitForItem(kPreset1, "Saved"));
        // Slot 0 is a stored scene beside the working one (slot 10).
        EXPECT_TRUE(waitFor([&] { return pcRead(kSceneList, 5) == "0200000a02"; }, kSimWait))
            << pcRead(kSceneList, 5);
    }
    {
        SCOPED_TRACE("the window moved again, then preset 1 loaded");
        const std::string furtherX = std::to_string(std::stoi(movedX) + 20);
        ASSERT_TRUE(moveWindow(20, furtherX)) << d.window() << " " << d.shown("");
        ASSERT_TRUE(d.waitForItem(kX, furtherX));
        ASSERT_TRUE(preset1("Preset loaded")) << d.window();
        EXPECT_TRUE(d.waitForItem(kPreset1, "Used"));
        EXPECT_TRUE(waitFor([&] { return pcRead(kLoadedScene, 1) == "00"; }, kSimWait)) << pcRead(kLoadedScene, 1);
        Window back = saved;
        back.source.clear();
        windowsAgree(back);
    }
    {
        SCOPED_TRACE("the network page: the address's last octet one up, applied");
        networksAgree({"192.168.0.10", "255.255.255.0", "192.168.0.1"});
        ASSERT_TRUE(key(kKeyOk, "ZORV::MenuDirectory", "Main Menu"));
        ASSERT_TRUE(toRow(kCommunicationRow));
        ASSERT_TRUE(page(kKeyOk, "Communication"));
        ASSERT_TRUE(toRow(kNetworkSettingsRow));
        ASSERT_TRUE(page(kKeyOk, "Network Settings"));
        ASSERT_TRUE(toRow(kIpRow));
        // OK edits the first octet, each OK after it the next one.
        for (int i = 0; i < 4; ++i)
            ASSERT_TRUE(d.press(kKeyOk));
        ASSERT_TRUE(d.knob(+1));
        ASSERT_TRUE(d.press(kKeyEsc));
        ASSERT_TRUE(d.waitForItem(kIpAddress, "192.168.0.11"));
        ASSERT_TRUE(toRow(kApplyRow));
        ASSERT_TRUE(d.press(kKeyOk));
        ASSERT_TRUE(waitFor([&] { return pcNetwork().address == "192.168.0.11"; }, kSimWait)) << pcNetwork();
        networksAgree({"192.168.0.11", "255.255.255.0", "192.168.0.1"});
        ASSERT_TRUE(d.waitForWindow("ZORV::MenuDirectory"));
        ASSERT_TRUE(home());
    }
    {
        SCOPED_TRACE("PC software writes: the panel is taken over, then released, and shows the new volume");
        ASSERT_TRUE(pcWrites(kAudioVolume, "19"));
        EXPECT_TRUE(d.waitForItem(kAudioVolumeItem, "25")) << item(kAudioVolumeItem);
        EXPECT_EQ("19", pcRead(kAudioVolume, 1));
    }
    {
        SCOPED_TRACE("the person goes on: the window moved once more");
        ASSERT_TRUE(moveWindow(7, std::to_string(std::stoi(movedX) + 7))) << d.window() << " " << d.shown("");
        windowsAgree();
    }
    polls.stop();
    {
        SCOPED_TRACE("PC software's polls meanwhile");
        EXPECT_GE(polls.rounds(), 3);
        EXPECT_TRUE(polls.failures().empty()) << polls.failures().front();
    }
    {
        SCOPED_TRACE("all of it once more, side by side");
        windowsAgree();
        networksAgree({"192.168.0.11", "255.255.255.0", "192.168.0.1"});
        EXPECT_EQ("Used", item(kPreset1));
        EXPECT_EQ("00", pcRead(kLoadedScene, 1));
    }
#ifdef ZORV_HTTPAPI_PATH
    // No menu item is routed to the REST protocol: every change above went by the daemon's link, none to the
    // HTTP API service.
    EXPECT_TRUE(m_rest.records().empty()) << m_rest.records().front().target;
#endif
    EXPECT_TRUE(d.panelRunning());
}

TEST_F(WholeDevice, AFactoryResetKeepsTheAddressAndBothSidesAgreeAfterTheRestart)
{
    ASSERT_TRUE(firstStart()) << d.panelOutput();
    const Window factory = pcWindow();
    ASSERT_FALSE(factory.x.empty());
    {
        SCOPED_TRACE("the user's settings: a window moved, preset 1 saved, a new address");
        ASSERT_TRUE(moveWindow(40, std::to_string(std::stoi(factory.x) + 40)));
        ASSERT_TRUE(preset1("Preset saved"));
        // PC software sets the address; its write takes the panel over until its heartbeat ends.
        ASSERT_TRUE(pcWrites(kNetwork, "c000a80000002100ff00ff00ff000000c0a80001"));
        networksAgree({"192.168.0.33", "255.255.255.0", "192.168.0.1"});
    }
    const auto restarts = [&] {
        const std::string log = readFile(d.at("/var/sim/commands.log"));
        int n = 0;
        for (size_t at = log.find("reboot -f"); at != std::string::npos; at = log.find("reboot -f", at + 1))
            ++n;
        return n;
    };
    const int restartsBefore = restarts();
    {
        SCOPED_TRACE("the factory reset that keeps the address, confirmed with Yes");
        ASSERT_TRUE(key(kKeyOk, "ZORV::MenuDirectory", "Main Menu"));
        ASSERT_TRUE(toRow(kFactoryResetRow));
        ASSERT_TRUE(page(kKeyOk, "Factory Reset"));
        ASSERT_TRUE(key(kKeyOk, "dialog_msgBox"));
        ASSERT_TRUE(d.knob(-1)); // from No to Yes
        ASSERT_TRUE(d.press(kKeyOk));
        ASSERT_TRUE(d.waitForShown("lab_Info", "Factory settings restored, restarting.")) << d.shown("lab_Info");
        // The daemon stores its defaults and restarts the device: on the host the restart is recorded.
        ASSERT_TRUE(waitFor([&] { return restarts() == restartsBefore + 1; }, kSimWait));
    }
    {
        SCOPED_TRACE("the device restarted: both programs again on the same root");
        d.stopPanel();
        d.stopDaemon();
        ASSERT_TRUE(d.launchDaemon());
        ASSERT_TRUE(d.startPanel(m_panelEnv));
        ASSERT_TRUE(d.waitForWindow("MainWindow")) << d.window(); // the language is not asked again
        ASSERT_TRUE(d.waitForLink());
    }
    {
        SCOPED_TRACE("after the restart: the factory window, the kept address, the kept preset");
        Window expected = {"2", "", "0", "0", "800", "600"};
        windowsAgree(expected);
        networksAgree({"192.168.0.33", "255.255.255.0", "192.168.0.1"});
        EXPECT_TRUE(d.waitForItem(kPreset1, "Saved")) << item(kPreset1);
        EXPECT_EQ("0200000a02", pcRead(kSceneList, 5));
    }
}

TEST_F(WholeDevice, EitherProgramRestartedInTheMiddleTheOtherReconnectsAndIsFilledAgain)
{
    d.traceDaemon(); // a failure shows what the daemon found of the panel
    ASSERT_TRUE(firstStart()) << d.panelOutput();
    const Window start = pcWindow();
    ASSERT_FALSE(start.x.empty());
    const std::string movedX = std::to_string(std::stoi(start.x) + 30);
    ASSERT_TRUE(moveWindow(30, movedX));
    windowsAgree();
    {
        SCOPED_TRACE("gridd killed; the main layer's input gets its signal meanwhile; gridd started again");
        const int linksBefore = d.panelLines("QIPC Init success!");
        const int readyBefore = d.panelLines("StartComplate: 1");
        ASSERT_EQ("No Signal", d.shown("labLayerSrc1_Res"));
        ASSERT_TRUE(d.daemon().signal(SIGKILL));
        ASSERT_NE(-1, d.daemon().wait(10s));
        ASSERT_EQ(0, d.sim().devsim({"signal", "g2", "1920", "1080", "16666", "--no-report"}).status); // DVI 1 measures 1080p60
        ASSERT_TRUE(d.startDaemon());
        ASSERT_TRUE(d.waitForLink());
        // The panel kept its link; the new daemon's start-up reports fill it again, the input's signal too.
        EXPECT_EQ(linksBefore, d.panelLines("QIPC Init success!"));
        EXPECT_TRUE(waitFor([&] { return d.shown("labLayerSrc1_Res").find("1920x1080") != std::string::npos; },
                            kSimWait))
            << d.shown("labLayerSrc1_Res");
        EXPECT_EQ("MainWindow", d.window());
        // The new daemon's ready report ends its start-up: from now on a report the panel misses is lost.
        EXPECT_TRUE(d.waitForPanelLine("StartComplate: 1", readyBefore + 1));
        // The daemon came back with the window where the panel left it.
        windowsAgree();
        // A source key works on with the new daemon.
        ASSERT_TRUE(d.press(kKeyHdmi2));
        ASSERT_TRUE(waitFor([&] { return pcWindow().group == "1"; }, kSimWait)) << pcWindow();
        ASSERT_TRUE(d.waitForItem(kSource, "1"));
        windowsAgree();
    }
    const std::string furtherX = std::to_string(std::stoi(movedX) + 10);
    {
        SCOPED_TRACE("the session goes on with the new daemon");
        ASSERT_TRUE(moveWindow(10, furtherX)) << d.window() << " " << d.shown("");
        windowsAgree();
    }
    {
        SCOPED_TRACE("fpx killed; PC software moves window 0, changes its opacity, switches window 1 on, sets the "
                     "volume, freezes the output and switches the genlock on meanwhile; fpx started again");
        ASSERT_TRUE(d.panel().signal(SIGKILL));
        ASSERT_NE(-1, d.panel().wait(10s));
        ASSERT_TRUE(waitFor([&] { return !d.panelConnected(); }, kPanelWait));
        ASSERT_TRUE(d.daemonAnswers());
        std::string window0 = pcRead(kWindow0, 48);
        ASSERT_EQ(96u, window0.size());
        window0.replace(10, 8, "c8000000"); // x = 200
        window0.replace(18, 8, "64000000"); // y = 100
        window0.replace(94, 2, "3c");       // opacity 60 %
        window0.replace(4, 2, "02");        // DVI 1 (input group 2), which the new panel's source key leaves
        window0.replace(8, 2, "69");
        ASSERT_EQ(0, d.write(kWindow0, window0).status);
        std::string window1 = pcRead(kWindow1, 48);
        ASSERT_EQ(96u, window1.size());
        window1.replace(0, 4, "0101"); // on; the window the record names is window 1
        ASSERT_EQ(0, d.write(kWindow1, window1).status);
        ASSERT_EQ(0, d.write(kAudioVolume, "2a").status); // 42
        ASSERT_EQ(0, d.write(kDisplayMode, "04").status); // freeze
        std::string sync = pcRead(kSync, 2);
        ASSERT_EQ(4u, sync.size());
        ASSERT_EQ("00", sync.substr(0, 2));
        sync.replace(0, 2, "01"); // genlock on, to the reference it names
        ASSERT_EQ(0, d.write(kSync, sync).status);
        ASSERT_TRUE(waitFor([&] { return flashWindow().x == "200" && flashWindow().y == "100"; }, kSimWait))
            << flashWindow();
        ASSERT_TRUE(waitFor([&] { return flash(kWindow1InFlash, 1) == "01"; }, kSimWait)) << flash(kWindow1InFlash, 1);
        ASSERT_EQ("3c", pcRead(kWindow0, 48).substr(94, 2));
        ASSERT_TRUE(waitFor([&] { return flash(kAudioVolumeInFlash, 1) == "2a"; }, kSimWait));
        ASSERT_TRUE(waitFor([&] { return flash(kDisplayModeInFlash, 1) == "04"; }, kSimWait));
        ASSERT_TRUE(waitFor([&] { return flash(kSyncInFlash, 2) == sync; }, kSimWait)) << flash(kSyncInFlash, 2);
        Window moved = pcWindow();
        ASSERT_EQ("200", moved.x);
        moved.source.clear();

        const size_t oldLog = d.panelOutput().size();
        ASSERT_TRUE(d.startPanel(m_panelEnv));
        ASSERT_TRUE(d.waitForWindow("MainWindow")) << d.window();
        ASSERT_TRUE(d.waitForLink());
        // What the daemon keeps in memory and tells a panel once: its settings set reaches the new panel too. The
        // genlock's state in it (on, not locked to its reference, which has a signal) brings the panel's notice,
        // as it would on a panel that had seen the genlock switched on.
        EXPECT_TRUE(waitFor([&] { return setRegistersMissing(d.panelOutput().substr(oldLog)).empty(); }, kSimWait))
            << setRegistersMissing(d.panelOutput().substr(oldLog));
        // Its source map is whole: the end mark came.
        EXPECT_NE("", linesWith(linesWith(d.panelOutput().substr(oldLog), "BuildMap"), "SourceCode 254"))
            << linesWith(d.panelOutput().substr(oldLog), "BuildMap");
        ASSERT_TRUE(d.waitForWindow("dialog_msgBox")) << d.window();
        EXPECT_EQ("The sync source does not match the output.", d.shown("lab_Info"));
        ASSERT_TRUE(d.press(kKeyOk));
        ASSERT_TRUE(d.waitForWindow("MainWindow")) << d.window();
        // The new panel starts from its item file and the daemon's flash area: what changed while it was away too.
        windowsAgree(moved);
        EXPECT_TRUE(d.waitForItem(kOpacity, "60")) << item(kOpacity);
        EXPECT_TRUE(d.waitForItem(kPip1Status, "1")) << item(kPip1Status);
        EXPECT_TRUE(d.waitForItem(kAudioVolumeItem, "42")) << item(kAudioVolumeItem);
        // The home window shows window 1 on: its source's name in place of the off notice.
        EXPECT_TRUE(waitFor([&] { return !d.shown("labLayerSrc2_Name").empty(); }, kSimWait)) << d.shown("");
        EXPECT_EQ("", d.shown("labWindowOffDisplay_2"));
        EXPECT_TRUE(d.waitForItem(kSyncStatus, "1")) << item(kSyncStatus);
        EXPECT_TRUE(d.waitForItem(kSyncSource, std::to_string(std::stoi(sync.substr(2, 2), nullptr, 16))))
            << item(kSyncSource);
        // Frozen: the freeze row carries the mark, the normal one not.
        EXPECT_TRUE(waitFor([&] { return choice(kFreeze) == "1" && choice(kNormal) == "0"; }, kSimWait))
            << choice(kFreeze) << choice(kNormal);
    }
    {
        SCOPED_TRACE("PC software ends the freeze and the genlock: the new panel follows the daemon's reports");
        ASSERT_TRUE(pcWrites(kDisplayMode, "03"));
        EXPECT_TRUE(waitFor([&] { return choice(kNormal) == "1" && choice(kFreeze) == "0"; }, kSimWait))
            << choice(kNormal) << choice(kFreeze);
        std::string sync = pcRead(kSync, 2);
        ASSERT_EQ(4u, sync.size());
        sync.replace(0, 2, "00");
        ASSERT_TRUE(pcWrites(kSync, sync));
        EXPECT_TRUE(d.waitForItem(kSyncStatus, "0")) << item(kSyncStatus);
    }
    {
        SCOPED_TRACE("PC software moves the window: the new panel follows the daemon's report");
        std::string record = pcRead(kWindow0, 48);
        ASSERT_EQ(96u, record.size());
        record.replace(10, 8, "2c010000"); // x = 300
        record.replace(18, 8, "78000000"); // y = 120
        ASSERT_TRUE(pcWrites(kWindow0, record));
        EXPECT_TRUE(d.waitForItem(kX, "300")) << item(kX);
        EXPECT_TRUE(d.waitForItem(kY, "120")) << item(kY);
        windowsAgree();
    }
    {
        SCOPED_TRACE("a source key on the new panel: the daemon gave it the input sources again");
        ASSERT_TRUE(d.press(kKeyHdmi2));
        EXPECT_TRUE(waitFor([&] { return pcWindow().group == "1"; }, kSimWait))
            << pcWindow() << linesWith(d.panelOutput(), "Invalid Source Name");
        EXPECT_TRUE(d.waitForItem(kSource, "1")) << item(kSource);
        windowsAgree();
    }
    {
        SCOPED_TRACE("the session goes on with the new panel");
        ASSERT_TRUE(moveWindow(5, "305")) << d.window() << " " << d.shown("");
        windowsAgree({"1", "", "305", "120", item(kWidth), item(kHeight)});
    }
}

} // namespace
} // namespace zorv::test
