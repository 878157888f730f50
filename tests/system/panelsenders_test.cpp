// The panel's changes on the real daemon: the relay, plinthd and gridd are real processes in one root, and this
// process is the panel's link road (daemon link, third protocol, menu-change sender, report decoder) with a
// parameter store of its own. A change goes in where the processor's user-edit mode hands it on (the third
// protocol's value-changed slot); gridd applies it, PC software reading the register through the relay sees what
// the panel sent, and what the daemon reports afterwards reaches the panel's store in the device-report mode. The
// source maps are filled from the daemon's start-up reports, as on the device. What the daemon does not apply
// itself (other device types, registers it does not serve) is seen where it goes: in the copy the daemon makes of
// every request for the other applications, which a sending-card application's task in this process receives.

#include "panelsim.h"

#include "fakes.h"
#include "fpxtest.h"
#include "ipcheader.h"
#include "proto3rd.h"
#include "proto3rdreceiveparse.h"
#include "proto3rdsend.h"
#include "qipcservice.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace zorv::test {
namespace {

using namespace std::chrono_literals;
using zorv::fpxtest::FakeMainMenu;
using zorv::fpxtest::FakeMenuAnalysis;
using zorv::fpxtest::FakeParaProcess;

// An application the daemon copies every request to once it has talked to the daemon (sending-card software).
constexpr uint32_t kCopyWatcher = 0x00120000;

// Fields of a frame behind its envelope, as the daemon copies it.
constexpr size_t kFrameDeviceType = 6;
constexpr size_t kFrameRegister = 12;
constexpr size_t kFrameLength = 16;
constexpr size_t kFrameData = 18;

// Where a change shows once the daemon has it.
enum class Seen {
    PcRead,  // PC software reads `length` bytes at `reg`: `expected`
    Flash,   // the parameter flash holds `expected` at offset `reg`, `length` bytes
    Copied,  // accepted but not applied: the daemon copies the frame (`length` is its device type, `expected` its
             // data) to the other applications, and PC software reading the register is answered with ack 0
    Refused, // a space the daemon does not serve: the frame is copied as above, and a PC read is refused (ack 4)
};

// One change made on the panel and what the daemon makes of it.
struct RoundTrip {
    std::string family;
    int index;
    std::string value;
    std::map<int, std::string> store; // other items the handler reads
    uint32_t reg;
    unsigned length;
    std::string expected; // hex; "." is a digit the daemon chooses
    std::map<int, std::string> back = {}; // items the daemon's reports store on the panel afterwards
    Seen seen = Seen::PcRead;
    // PC software's writes before the change, in order, and the reports of them that have reached the panel's
    // store (the last of each item) once they are done.
    std::vector<std::pair<uint32_t, std::string>> before = {};
    std::map<int, std::string> reported = {};
};

QString deviceReport(int index, const std::string& value)
{
    return QStringLiteral("SetParaToXml(%1,%2,%3)")
        .arg(QString::fromStdString(value))
        .arg(index)
        .arg(ZORV::ENUM_MODE_DEVICE_REPORT);
}

void PrintTo(const RoundTrip& c, std::ostream* os) { *os << c.family; }

bool matches(const std::string& read, const std::string& expected)
{
    if (read.size() != expected.size())
        return false;
    for (size_t i = 0; i < read.size(); ++i) {
        if (expected[i] != '.' && expected[i] != read[i])
            return false;
    }
    return true;
}

// The device with the panel's link road in this process, shared by every case: starting gridd takes seconds.
class PanelRoad : public ::testing::TestWithParam<RoundTrip> {
protected:
    static void SetUpTestSuite()
    {
        s_device = new PanelDevice();
        ASSERT_TRUE(s_device->prepare());
        ASSERT_TRUE(s_device->startRelay());
        ASSERT_TRUE(s_device->startPlinthd());
        ASSERT_TRUE(s_device->launchDaemon());

        zorv::fpxtest::resetRegistry();
        s_store = new FakeParaProcess();
        s_items = new FakeMenuAnalysis();
        s_menu = new FakeMainMenu();
        ZORV::ZorvObject::CreateObjectToPool(ZORV::ENUM_PARAPROCESS, s_store);
        ZORV::ZorvObject::CreateObjectToPool(ZORV::ENUM_MENUANALYSIS, s_items);
        ZORV::ZorvObject::CreateObjectToPool(ZORV::ENUM_MAIN_MENU, s_menu);
        ZORV::Proto3rdReceiveParse::deleteInstance();
        ZORV::Proto3rdReceiveParse::ResetMapsForTest();
        ZORV::ST_ItemInfo mosaic; // the mosaic source row: HDMI 1 left, HDMI 2 right
        mosaic.Index = static_cast<ZORV::ENUM_MenuIndex>(3074);
        mosaic.strCurValue = "0";
        mosaic.strPerBase = "1";
        s_items->records.insert(mosaic.Index, mosaic);
        s_proto = new ZORV::Proto3rd(ZORV::ENUM_PROTOCOINTERFER_3RD);
        ZORV::ZorvObject::CreateObjectToPool(ZORV::ENUM_PROTOCOINTERFER_3RD, s_proto);
        s_link = new ZORV::QiPCService(ZORV::ENUM_COMMUNICATION_QIPC);
        ZORV::ZorvObject::CreateObjectToPool(ZORV::ENUM_COMMUNICATION_QIPC, s_link);
        s_link->QipcInit();
        ASSERT_TRUE(s_link->Initalize());
        ASSERT_TRUE(s_proto->initialize());
        ASSERT_NE(nullptr, ZORV::Proto3rdSend::getInstance());
        // The daemon's power-up waits for the panel's task; then it answers PC software.
        ASSERT_TRUE(zorv::fpxtest::waitFor([] { return s_device->daemonAnswers(); }, 60000));
        // The source maps as the daemon's start-up reports fill them, up to the end mark after the last source.
        ASSERT_TRUE(zorv::fpxtest::waitFor(
            [] {
                for (const ZORV::inputSource& source : ZORV::Proto3rdReceiveParse::inputSourceCode) {
                    if (source.SourceCode == 0xFE)
                        return true;
                }
                return false;
            },
            20000));
        // The daemon copies requests to this application from its first request on.
        s_watcher = new PcSoftware(kCopyWatcher);
        ASSERT_EQ(0, s_watcher->start());
        ASSERT_TRUE(s_watcher->read(0x13000004, 1).answered);
    }

    static void TearDownTestSuite()
    {
        delete s_watcher;
        s_watcher = nullptr;
        ZORV::Proto3rdSend::deleteInstance();
        delete s_device; // the daemon goes before the link that it talks to
        s_device = nullptr;
        if (s_link != nullptr)
            s_link->Terminate();
        delete s_proto; // its drain and decoder threads end here
        // What the decoder handed to this thread last (packages to release).
        QCoreApplication::sendPostedEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        delete s_link;
        ZORV::Proto3rdReceiveParse::deleteInstance();
        zorv::fpxtest::resetRegistry();
        delete s_menu;
        delete s_items;
        delete s_store;
        s_proto = nullptr;
        s_link = nullptr;
    }

    // The register as PC software reads it, lower-case hex ("" when the read fails).
    static std::string pcRead(uint32_t reg, unsigned length)
    {
        const ToolRun r = s_device->read(reg, length);
        return r.status == 0 ? fieldOf(r.output, "data") : std::string();
    }

    static std::string flash(long offset, size_t length)
    {
        return hexOf(fileBytes(s_device->at("/var/flash.bin"), offset, length));
    }

    // What the watcher was copied so far is dropped.
    static void forgetCopies()
    {
        std::vector<uint8_t> message;
        while (s_watcher->party().receive(message, 0ms)) {
        }
    }

    // The data, in hex, of the copy of a frame at `reg` with device type `deviceType` among the copies that have
    // come ("" when none has). It does not wait: the panel's frame leaves on a tick of this thread's event loop.
    static std::string copiedData(uint32_t reg, unsigned deviceType)
    {
        std::vector<uint8_t> message;
        while (s_watcher->party().receive(message, 0ms)) {
            if (message.size() < zorv::kIpcHeaderSize + kFrameData)
                continue;
            const uint8_t* f = message.data() + zorv::kIpcHeaderSize;
            const uint32_t at = static_cast<uint32_t>(f[kFrameRegister] | f[kFrameRegister + 1] << 8
                                                      | f[kFrameRegister + 2] << 16 | f[kFrameRegister + 3] << 24);
            const size_t length = static_cast<size_t>(f[kFrameLength] | f[kFrameLength + 1] << 8);
            if (at != reg || f[kFrameDeviceType] != deviceType
                || message.size() < zorv::kIpcHeaderSize + kFrameData + length)
                continue;
            return hexOf(std::vector<uint8_t>(f + kFrameData, f + kFrameData + length));
        }
        return std::string();
    }

    // What shows the change: a PC read, flash bytes, or the copy of the frame.
    static std::string seen(const RoundTrip& c)
    {
        switch (c.seen) {
        case Seen::PcRead: return pcRead(c.reg, c.length);
        case Seen::Flash: return flash(c.reg, c.length);
        case Seen::Copied:
        case Seen::Refused: return copiedData(c.reg, c.length);
        }
        return std::string();
    }

    static PanelDevice* s_device;
    static FakeParaProcess* s_store;
    static FakeMenuAnalysis* s_items;
    static FakeMainMenu* s_menu;
    static ZORV::Proto3rd* s_proto;
    static ZORV::QiPCService* s_link;
    static PcSoftware* s_watcher;
};

PanelDevice* PanelRoad::s_device = nullptr;
FakeParaProcess* PanelRoad::s_store = nullptr;
FakeMenuAnalysis* PanelRoad::s_items = nullptr;
FakeMainMenu* PanelRoad::s_menu = nullptr;
ZORV::Proto3rd* PanelRoad::s_proto = nullptr;
ZORV::QiPCService* PanelRoad::s_link = nullptr;
PcSoftware* PanelRoad::s_watcher = nullptr;

TEST_P(PanelRoad, TheDaemonAppliesWhatThePanelSends)
{
    const RoundTrip& c = GetParam();
    ASSERT_NE(nullptr, s_device);
    for (const auto& [index, value] : c.store)
        s_store->values.insert(static_cast<ZORV::ENUM_MenuIndex>(index), QString::fromStdString(value));
    const QString value = QString::fromStdString(c.value);
    s_store->values.insert(static_cast<ZORV::ENUM_MenuIndex>(c.index), value);
    s_store->log.clear();
    for (const auto& [reg, data] : c.before)
        ASSERT_EQ(0, s_device->write(reg, data).status) << std::hex << reg;
    for (const auto& [index, reportedValue] : c.reported) {
        const QString stored = deviceReport(index, reportedValue);
        ASSERT_TRUE(zorv::fpxtest::waitFor([&] { return s_store->log.calls().contains(stored); }, 10000))
            << stored.toStdString();
    }
    if (c.seen == Seen::PcRead || c.seen == Seen::Flash)
        ASSERT_FALSE(matches(seen(c), c.expected)) << "the daemon holds the new value already";
    else
        forgetCopies();

    s_store->log.clear();
    s_proto->slot_ValueChanged(value, static_cast<ZORV::ENUM_MenuIndex>(c.index));

    std::string shown;
    EXPECT_TRUE(zorv::fpxtest::waitFor(
        [&] {
            shown = seen(c);
            return matches(shown, c.expected);
        },
        10000))
        << "seen " << shown;
    if (c.seen == Seen::Copied) {
        // Nothing of it is kept: the register reads as zeros.
        const ToolRun r = s_device->read(c.reg, 1);
        EXPECT_EQ("0", fieldOf(r.output, "ack")) << r.output;
        EXPECT_EQ("00", fieldOf(r.output, "data")) << r.output;
    } else if (c.seen == Seen::Refused) {
        const ToolRun r = s_device->read(c.reg, 1);
        EXPECT_EQ("4", fieldOf(r.output, "ack")) << r.output;
    }
    for (const auto& [index, value] : c.back) {
        const QString stored = deviceReport(index, value);
        EXPECT_TRUE(zorv::fpxtest::waitFor([&] { return s_store->log.calls().contains(stored); }, 10000))
            << stored.toStdString();
    }
}

// The daemon started again on the same device: at its power-up it reports the OSD record, the screen and the
// network settings it holds (not the windows, image quality or audio, which the panel keeps in its own item file),
// and the panel's store takes them in the device-report mode. The panel's changes of those families come back to it
// this way; a panel's own change is not reported back to it while the daemon runs.
class PanelRestart : public PanelRoad {};

TEST_F(PanelRestart, ThePanelsChangesComeBackWhenTheDaemonPowersUpAgain)
{
    ASSERT_NE(nullptr, s_device);
    const RoundTrip changes[] = {
        {"Osd", 1010, "-20", {}, 0x13411000, 40,
         "................................................................ecffffff........", {{1010, "-20"}}},
        {"Network", 2378, "", {{2375, "10.1.2.3"}, {2376, "255.255.0.0"}, {2377, "10.1.0.1"}}, 0x13000006, 20,
         "0a00010002000300ff00ff00000000000a010001",
         {{2375, "10.1.2.3"}, {2376, "255.255.0.0"}, {2377, "10.1.0.1"}}},
        // With splicing on, the load area is the daemon's own: the panel keeps its items and does not take the
        // daemon's screen, which PC software reads back unchanged after the restart.
        {"Splicing", 1040, "1", {}, 0x13000053, 1, "a8"},
        {"ScreenLayout", 1044, "540", {{1043, "960"}, {1045, "8"}, {1046, "4"}}, 0x13030010, 12,
         "0800000004000000c0031c02"},
    };
    for (const RoundTrip& c : changes) {
        for (const auto& [index, value] : c.store)
            s_store->values.insert(static_cast<ZORV::ENUM_MenuIndex>(index), QString::fromStdString(value));
        const QString value = QString::fromStdString(c.value);
        s_store->values.insert(static_cast<ZORV::ENUM_MenuIndex>(c.index), value);
        s_proto->slot_ValueChanged(value, static_cast<ZORV::ENUM_MenuIndex>(c.index));
        std::string shown;
        ASSERT_TRUE(zorv::fpxtest::waitFor(
            [&] {
                shown = pcRead(c.reg, c.length);
                return matches(shown, c.expected);
            },
            10000))
            << c.family << " read " << shown;
    }

    s_store->log.clear();
    s_device->stopDaemon();
    ASSERT_TRUE(s_device->launchDaemon());
    ASSERT_TRUE(zorv::fpxtest::waitFor([] { return s_device->daemonAnswers(); }, 60000));
    for (const RoundTrip& c : changes) {
        for (const auto& [index, value] : c.back) {
            const QString stored = deviceReport(index, value);
            EXPECT_TRUE(zorv::fpxtest::waitFor([&] { return s_store->log.calls().contains(stored); }, 10000))
                << c.family << ": " << stored.toStdString();
        }
    }
    // The output is applied last at power-up; its report comes just before the screen is placed on it.
    EXPECT_TRUE(zorv::fpxtest::waitFor(
        [] { return s_store->log.calls().contains(deviceReport(3237, "1920")); }, 10000));
    for (const RoundTrip& c : changes) {
        std::string shown;
        EXPECT_TRUE(zorv::fpxtest::waitFor(
            [&] {
                shown = pcRead(c.reg, c.length);
                return matches(shown, c.expected);
            },
            10000))
            << c.family << " read after the restart " << shown;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Families, PanelRoad,
    ::testing::Values(
        RoundTrip {"WindowGeometry", 2105, "100", {{2103, "640"}, {2104, "480"}, {2106, "50"}}, 0x13020015, 16,
                   "640000003200000080020000e0010000"},
        RoundTrip {"WindowPriority", 2117, "2", {}, 0x13020043, 1, "02"},
        RoundTrip {"WindowOpacity", 2109, "40", {}, 0x1302003F, 1, "28"},
        RoundTrip {"DisplayFreeze", 1022, "1", {}, 0x13000004, 1, "04"},
        RoundTrip {"SwitchTime", 1020, "2.5", {}, 0x13000002, 2, "fa00"},
        RoundTrip {"Osd", 1008, "1", {}, 0x13411000, 1, "01"},
        RoundTrip {"TestPatternBrightness", 2331, "50", {}, 0x13000042, 1, "32"},
        RoundTrip {"ScreenLayout", 1044, "540", {{1043, "960"}, {1045, "8"}, {1046, "4"}}, 0x13030010, 12,
                   "0800000004000000c0031c02"},
        RoundTrip {"Genlock", 2350, "1", {}, 0x1300002A, 1, "01"},
        RoundTrip {"AudioVolume", 2357, "30", {}, 0x1300009F, 1, "1e"},
        // The middle byte is the daemon's own; it reports the window's crop for its new source back to the panel.
        RoundTrip {"WindowSource", 2111, "1", {}, 0x13020042, 3, "01..62", {{3007, "1920"}, {3008, "1080"}}},
        RoundTrip {"Crop", 3003, "16", {{2101, "0"}, {3000, "1"}, {3001, "320"}, {3002, "240"}, {3004, "8"}},
                   0x13024014, 11, "610001100008004001f000"},
        RoundTrip {"InputQuality", 3025, "77", {}, 0x13050001, 1, "4d"},
        RoundTrip {"InputMosaic", 3075, "", {{3071, "1"}, {3072, "960"}, {3073, "540"}}, 0x13060000, 48,
                   "02010102010100000000000000000000610000000000c0031c02000000000000"
                   "6201c0030000c0031c02000000000000"},
        RoundTrip {"TestPattern", 2326, "3", {}, 0x13000004, 2, "0603"},
        RoundTrip {"ThreeD", 2359, "1", {}, 0x02000039, 1, "a8"},
        RoundTrip {"InputHotBackup", 2340, "1", {}, 0x13120000, 1, "5b"},
        RoundTrip {"InputHotBackupDvi", 2342, "1", {}, 0x13120014, 4, "69006a01"},
        RoundTrip {"Splicing", 1040, "1", {}, 0x13000053, 1, "a8"},
        RoundTrip {"OutputRate", 2015, "50", {}, 0x13040007, 2, "8813"},
        RoundTrip {"HdmiOutputResolution", 2355, "1280x720x50", {}, 0x13041401, 6, "0005d0028813"},
        RoundTrip {"InputColourRange", 2307, "1", {}, 0x13050027, 1, "01"},
        RoundTrip {"Network", 2378, "", {{2375, "10.1.2.3"}, {2376, "255.255.0.0"}, {2377, "10.1.0.1"}},
                   0x13000006, 20, "0a00010002000300ff00ff00000000000a010001"},
        // A read anywhere in the OSD record answers the record from its first byte: the start is byte 32.
        RoundTrip {"OsdHorizontalStart", 1010, "-20", {}, 0x13411000, 40,
                   "................................................................ecffffff........"},
        // The input records of the operation block, record 0 first: record 1 is input group 1 (HDMI 2), its audio
        // setting byte 4 (2, the fixed audio channel, for any choice but the input's own).
        RoundTrip {"InputAudioSource", 3081, "1", {}, 0x13019001, 32,
                   "................................" "..01....02......................"},
        // The input-settings record in flash: group 1's presented resolution (width, height, rate x 100).
        RoundTrip {"Edid", 3033, "1280x720x60", {}, 0x015600 + 6, 6, "0005d0027017", {}, Seen::Flash},
        RoundTrip {"FibreConverter", 1068, "1", {}, 0xA3B1DF, 1, "01", {}, Seen::Flash},
        RoundTrip {"LowLatency", 1055, "1", {}, 0x02000074, 0, "78", {}, Seen::Copied},
        RoundTrip {"SecondOpticalPort", 1057, "1", {}, 0x020001DA, 0, "04", {}, Seen::Copied},
        RoundTrip {"ReceivingCardBrightness", 1, "50", {}, 0x02000001, 1, "7f", {}, Seen::Copied},
        // The 3D emitter's registers go with device type 4: answered without a register access, as type 1 is.
        RoundTrip {"ThirdPartyEmitter", 3079, "1", {}, 0x02000001, 4, "01", {}, Seen::Copied},
        RoundTrip {"CabinetRows", 2000, "4", {}, 0x02810016, 0, "04", {}, Seen::Refused},
        RoundTrip {"CabinetFile", 2004, "3+name", {}, 0x0FF00103, 0, "01", {}, Seen::Refused},
        // The scene list: its count, then the valid slots (3 and the working scene).
        RoundTrip {"SceneSave", 1036, "3", {}, 0x13511000, 5, "0203000a02"},
        // PC software saves scene 3 with window 0 at opacity 40, then sets 10. The windows of the scene the panel
        // loads are reported back to it.
        RoundTrip {"SceneLoad", 1037, "3", {}, 0x13510100, 1, "03", {{2109, "40"}}, Seen::PcRead,
                   {{0x1302003F, "28"}, {0x13510102, "03"}, {0x1302003F, "0a"}}, {{2109, "10"}}}),
    [](const auto& info) { return info.param.family; });

} // namespace
} // namespace zorv::test
