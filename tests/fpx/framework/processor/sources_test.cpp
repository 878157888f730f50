// Layer source panels, the output frame-rate check after start, the SDI options, the device name and address
// from flash, presets from the keypad and the names of inputs and sources.

#include "proto3rdreceiveparse.h"
#include "storeharness.h"

#include "flashlayout.h"
#include "zorv_fault.h"
#include "zorv_flash.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

#include <cstring>

namespace {

using namespace zorv::fpxtest;
using ZORV::ENUM_MenuIndex;

// Lets the tests pass plain item numbers where the processor takes its enum.
ENUM_MenuIndex item(int index) { return static_cast<ENUM_MenuIndex>(index); }

// Fixture for every test here: the store harness plus a flash library started on the test's own
// root. Tests put items into the store, call one processor method and compare what the window,
// rows, protocol and dialogs logged, or what the store then holds.
class Sources : public StoreHarness {
protected:
    void SetUp() override
    {
        StoreHarness::SetUp();
        // Cleared before Flash_Init, so that a fault left armed earlier cannot disturb the start
        // of the flash library.
        zorv_fault_clear_all();
        ASSERT_EQ(0, Flash_Init()); // the flash library on this test's root
    }
    void TearDown() override
    {
        // Two tests arm a flash read fault and leave it armed; this is where it ends.
        zorv_fault_clear_all();
        StoreHarness::TearDown();
    }
    // Fills one input slot. A slot's items lie 7 apart, so slot 2 has its code in 3261, its state
    // in 3263 and its period in 3266. The code also goes into the parser's static map, where a
    // second insert under the same key replaces the first.
    void slot(int k, unsigned char code, const char* state, const char* period)
    {
        const auto key = static_cast<unsigned char>(k);
        ZORV::Proto3rdReceiveParse::inputSourceCode.insert(key, {key, code});
        set(3247 + 7 * k, QString::number(code));
        set(3249 + 7 * k, state);
        set(3252 + 7 * k, period);
    }
    // Returns only the calls that arrive through the event loop. The log is cleared first, so the
    // direct calls of the method under test must be checked before this is called.
    QStringList delivered()
    {
        window->log.clear();
        QCoreApplication::processEvents();
        return window->log.calls();
    }
};

// ---------------------------------------------------------------------------------------------------------------
// Layer panels

TEST_F(Sources, APictureInPicturePanelShowsItsSourceAndWhetherItHasASignal)
{
    set(2111, "3");
    set(3249 + 7 * 3, "3");
    // Item 2111 picks slot 3, whose state item is 3249 + 21 = 3270. State 3 counts as a signal and
    // reaches the window as 0; no signal is 1.
    EXPECT_TRUE(processor->SetLayerSrc_Res(1));
    EXPECT_EQ((QStringList {"SetLayerVisible(1,true)", "SetLayerName(1,DVI2)"}), window->log.calls());
    EXPECT_EQ(QStringList {"slot_SetLayerState(1,0)"}, delivered());
    set(2121, "9"); // no such slot: no signal, no name
    // The log still holds the queued call that the last delivered() collected.
    window->log.clear();
    // A source without a slot still makes the panel visible and returns true; its name is sent
    // empty, which clears the old one.
    EXPECT_TRUE(processor->SetLayerSrc_Res(2));
    EXPECT_EQ((QStringList {"SetLayerVisible(2,true)", "SetLayerName(2,)"}), window->log.calls());
    EXPECT_EQ(QStringList {"slot_SetLayerState(2,1)"}, delivered());
}

// Panel 1 shows slot 0 with state 3 and panel 2 shows slot 1 with state 2, so one has a signal and
// the other has none.
TEST_F(Sources, BothPanelsTakeTheirLayoutAndSignalStates)
{
    set(2111, "0");
    set(3249, "3");
    set(2121, "1");
    set(3249 + 7, "2");
    processor->ChangeLayerSrc();
    const QStringList calls = window->log.calls();
    // Must stop the test on a mismatch, because the entries up to calls[6] are indexed below.
    ASSERT_EQ(7, calls.size());
    EXPECT_EQ((QStringList {"SetLayerAlignmentCenter(1)", "SetLayerColor(1,color: #050a2d;)",
                            "SetLayerAlignmentCenter(2)", "SetLayerColor(2,color: #050a2d;)"}),
              calls.mid(0, 4));
    // Cuts the 17 characters of the call's opening and its closing bracket, which leaves the style
    // sheet alone.
    const QString style = calls[4].mid(QStringLiteral("SetWindowColor(1,").size()).chopped(1);
    // The exact length catches changes to the style that the contains checks below would miss.
    EXPECT_EQ(149, style.size()) << style.toStdString();
    EXPECT_TRUE(style.contains("\"Arial\"") && style.contains("15px") && style.contains("bold"));
    EXPECT_TRUE(style.contains("#WinState[switch=true]{color: #2d91aa;}"));
    EXPECT_TRUE(style.contains("#WinState[switch=false]{color: #1c4a55;}"));
    const int prefix = QStringLiteral("SetWindowColor(1,").size();
    // The opening is equally long for both panels, so one offset serves to compare their styles.
    EXPECT_EQ(calls[4].mid(prefix), calls[5].mid(prefix));
    EXPECT_EQ("SetDotDisplay(true)", calls[6]);
    EXPECT_EQ((QStringList {"slot_SetLayerState(1,0)", "slot_SetLayerState(2,1)"}), delivered());
}

// ---------------------------------------------------------------------------------------------------------------
// Output frame rate after start

struct SyncCase {
    // Also becomes the test's name, so it must be unique and hold only letters, digits and
    // underscores.
    const char* name;
    const char* workingMode;
    const char* syncOn;
    // "0" is the slot 0 reference with code 254; a number n from 1 picks slot n - 1.
    const char* source;   // item 2351
    const char* state;    // of the reference slot
    // 16683 is about 59.94 Hz, 16666 about 60 Hz and 20000 is 50 Hz. "0" means that no period is
    // known.
    const char* period;   // microseconds
    bool signalled;       // signal_sync_state(state, "4")
};

std::ostream& operator<<(std::ostream& os, const SyncCase& c) { return os << c.name; }

// The output runs at 60 Hz. A reference of 59.94 Hz is close enough, one of 50 Hz is not. A
// missing period passes in working mode 2, where it counts as 60 Hz, but is signalled in mode 0.
const SyncCase kSync[] = {
    {"SyncOffChecksNothing", "0", "0", "0", "0", "20000", false},
    {"SendingCardReferenceAtTheOutputRate", "2", "1", "0", "3", "16683", false},
    {"SendingCardReferenceWithoutSignal", "2", "1", "0", "0", "16683", true},
    {"SendingCardReferenceWithoutPeriodCountsAs60Hz", "2", "1", "0", "3", "0", false},
    {"ReferenceCloseToTheOutputRate", "0", "1", "0", "3", "16683", false},
    {"ReferenceFarFromTheOutputRate", "0", "1", "0", "3", "20000", true},
    {"ReferenceWithoutPeriodNeverDivides", "0", "1", "0", "3", "0", true},
    {"ChosenInputAsReference", "0", "1", "2", "3", "16666", false},
};

class SyncAfterStart : public Sources, public ::testing::WithParamInterface<SyncCase> {};

TEST_P(SyncAfterStart, SignalsWhenTheReferenceDoesNotFitTheOutput)
{
    const SyncCase& c = GetParam();
    set(3210, c.workingMode);
    set(2350, c.syncOn);
    set(2351, c.source);
    set(3209, "0");
    set(2015, "9"); // "60"
    // The output rate is held in hundredths of a hertz, so 6000 is 60 Hz.
    processor->SaveProcessData("6000", item(3241));
    // Source "2" gives slot 1, while "0" stays at slot 0 instead of becoming -1.
    const int k = QString(c.source).toInt() == 0 ? 0 : QString(c.source).toInt() - 1;
    slot(k, QString(c.source).toInt() == 0 ? 254 : 105, c.state, c.period);
    processor->SyncInit();
    const QStringList got = delivered();
    // The signal carries the reference's state: 20000 microseconds with state 3 gives
    // slot_SetSynModeState(3,4). Where nothing is signalled, no other queued call may arrive
    // either.
    EXPECT_EQ(c.signalled ? QStringList {QStringLiteral("slot_SetSynModeState(%1,4)").arg(c.state)} : QStringList(),
              got);
}

INSTANTIATE_TEST_SUITE_P(Table, SyncAfterStart, ::testing::ValuesIn(kSync),
                         [](const ::testing::TestParamInfo<SyncCase>& i) { return std::string(i.param.name); });

// ---------------------------------------------------------------------------------------------------------------
// SDI options

TEST_F(Sources, WithoutAnSdiInputItsOptionsAreDisabledAndWithOneEnabled)
{
    // The rows must exist before the call, since without them the options are not stored, as the
    // next test shows.
    for (int r : {68, 410, 166, 177, 188, 226})
        row(r);
    processor->HideSdiMenu(false);
    for (int source : {2101, 2111, 2121})
        EXPECT_EQ("Disable", record(source).Params1.value("4")) << source;
    EXPECT_EQ("Disable", record(2351).Params1.value("5"));
    EXPECT_FALSE(record(1017).Enable);
    EXPECT_FALSE(record(3084).Enable);
    // A static flag, shared by all processors and not reset with the item records.
    EXPECT_FALSE(ZORV::ParaProcess::bHaveSDI);
    EXPECT_EQ(QStringList {"SetParaEntry(2351,,2)"}, row(226).log.calls());
    EXPECT_EQ(QStringList {"SetParaEntry(1017,,2)"}, row(68).log.calls());

    processor->HideSdiMenu(true);
    for (int source : {2101, 2111, 2121})
        EXPECT_EQ("Enable", record(source).Params1.value("4")) << source;
    EXPECT_EQ("Enable", record(2351).Params1.value("5"));
    EXPECT_TRUE(record(1017).Enable);
    EXPECT_TRUE(ZORV::ParaProcess::bHaveSDI);

    set(3210, "2"); // sending-card mode: the sync option keeps what it had
    // The option was enabled before these two calls and is disabled after them, so in this mode
    // off and on is not the round trip it was above.
    processor->HideSdiMenu(false);
    processor->HideSdiMenu(true);
    EXPECT_EQ("Disable", record(2351).Params1.value("5"));
}

TEST_F(Sources, WithoutTheRowsTheOptionsAreNotStored)
{
    // A copy of the whole record, so that a change to any compared field shows.
    const ZORV::ST_ItemInfo before = record(2101);
    processor->HideSdiMenu(false);
    EXPECT_EQ(before, record(2101));
    EXPECT_TRUE(record(1017).Enable);
    // The flag follows the call even when no row exists and the items stay as they were.
    EXPECT_FALSE(ZORV::ParaProcess::bHaveSDI);
}

// ---------------------------------------------------------------------------------------------------------------
// Device name

struct NameCase {
    const char* name;
    // Only 154 marks a stored name; 0 and 153 both lead to the address.
    uint8_t flag;
    std::u16string stored; // written as UTF-16LE units; the rest of the 64 bytes zero
    bool fillAll;          // all 32 units written, no zero unit
    const char* shown;     // UTF-8
    bool showsAddress;
};

std::ostream& operator<<(std::ostream& os, const NameCase& c) { return os << c.name; }

// The name with a zero unit inside is built with its length, 5, because a plain literal would end
// at the zero and leave "CD" out of flash.
const NameCase kNames[] = {
    {"AsciiName", 154, u"Hall-A", false, "Hall-A", false},
    {"NameOutsideAscii", 154, u"大厅屏幕", false, "大厅屏幕", false},
    {"NameOfAllUnitsIsBounded", 154, u"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdef", true, "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdef",
     false},
    {"NameEndsAtTheFirstZeroUnit", 154, std::u16string(u"AB\0CD", 5), false, "AB", false},
    {"NoNameStored", 0, u"Ignored", false, "", true},
    {"OtherFlag", 153, u"Ignored", false, "", true},
};

class DeviceName : public Sources, public ::testing::WithParamInterface<NameCase> {};

TEST_P(DeviceName, IsShownOrTheAddressIs)
{
    const NameCase& c = GetParam();
    // Zeroed, so a name shorter than 32 units is followed by a zero unit that ends it.
    uint8_t bytes[zorv::kFlashDeviceNameLength] = {};
    for (size_t i = 0; i < c.stored.size() && i < 32; ++i) {
        // Low byte first: the unit 0x5927 is stored as 0x27, 0x59.
        bytes[2 * i] = static_cast<uint8_t>(c.stored[i] & 0xFF);
        bytes[2 * i + 1] = static_cast<uint8_t>(c.stored[i] >> 8);
    }
    ASSERT_EQ(0, WriteDataToFlashx(zorv::kFlashDeviceRenameFlag, 1, &c.flag));
    ASSERT_EQ(0, WriteDataToFlashx(zorv::kFlashDeviceName, sizeof bytes, bytes));
    // A name of all 32 units has no zero unit to end it, so reading past the field would add a
    // character made from this byte to the shown name.
    const uint8_t after = 'Z'; // the byte after the name: never read
    ASSERT_EQ(0, WriteDataToFlashx(zorv::kFlashDeviceName + sizeof bytes, 1, &after));
    window->lastIp = "10.0.0.7";
    processor->UpdataDevRename();
    // The name is set in every case, empty when none is stored, and the address follows it.
    QStringList expected {QStringLiteral("SetDeviceRename(%1)").arg(QString::fromUtf8(c.shown))};
    if (c.showsAddress)
        expected << "SetIp(10.0.0.7)";
    EXPECT_EQ(expected, window->log.calls());
}

INSTANTIATE_TEST_SUITE_P(Table, DeviceName, ::testing::ValuesIn(kNames),
                         [](const ::testing::TestParamInfo<NameCase>& i) { return std::string(i.param.name); });

TEST_F(Sources, AFlagThatCannotBeReadShowsTheAddress)
{
    const uint8_t flag = 154;
    ASSERT_EQ(0, WriteDataToFlashx(zorv::kFlashDeviceRenameFlag, 1, &flag));
    // Armed after the write, so the flash holds a valid flag and only reading it fails.
    ASSERT_EQ(0, zorv_fault_arm(ZORV_FAULT_FLASH_READ, -1));
    processor->UpdataDevRename();
    EXPECT_EQ((QStringList {"SetDeviceRename()", "SetIp(192.168.0.10)"}), window->log.calls());
}

// ---------------------------------------------------------------------------------------------------------------
// Address from flash

void writeGeneral(uint8_t dhcp, const uint16_t ip[4], const uint8_t gateway[4])
{
    // Zeroed, so the fields not set below are written as 0.
    GeneralVal_T g {};
    for (int i = 0; i < 4; ++i) {
        g.IpAdr[i] = ip[i];
        g.GateWay[i] = gateway[i];
    }
    g.DhcpEn = dhcp;
    uint8_t bytes[sizeof g];
    std::memcpy(bytes, &g, sizeof g);
    // A failed assertion here leaves only this helper; the calling test goes on.
    ASSERT_EQ(0, WriteDataToFlashx(zorv::kFlashGeneralRecord, sizeof bytes, bytes));
}

TEST_F(Sources, AStaticAddressIsReloadedIntoItsRows)
{
    const uint16_t ip[4] = {10, 1, 2, 3};
    const uint8_t gw[4] = {10, 1, 2, 254};
    writeGeneral(0, ip, gw);
    row(258);
    row(260);
    processor->UpdateIp();
    EXPECT_EQ("10.1.2.3", value(2375));
    EXPECT_EQ("10.1.2.254", value(2377));
    // The row gets an empty value and mode 2, not the address itself.
    EXPECT_EQ(QStringList {"SetParaEntry(2375,,2)"}, row(258).log.calls());
    EXPECT_EQ(QStringList {"SetParaEntry(2377,,2)"}, row(260).log.calls());
}

TEST_F(Sources, AnAddressByDhcpIsNotReloaded)
{
    const uint16_t ip[4] = {10, 1, 2, 3};
    const uint8_t gw[4] = {10, 1, 2, 254};
    // 0xA8 is the stored mark for DHCP; 0 above is a static address.
    writeGeneral(0xA8, ip, gw);
    row(258);
    const QString before = value(2375);
    processor->UpdateIp();
    EXPECT_EQ(before, value(2375));
    EXPECT_TRUE(row(258).log.calls().isEmpty());
}

TEST_F(Sources, AnErasedOrUnreadableRecordShowsTheBroadcastAddress)
{
    row(258);
    // Erased flash reads as 0xFF bytes. The DHCP byte is then not 0xA8, so the address is taken as
    // static, and each 16-bit part is limited to 255.
    ASSERT_EQ(0, zorv_flash_erase_image()); // address parts of 65535 show as 255
    processor->UpdateIp();
    EXPECT_EQ("255.255.255.255", value(2375));
    set(2375, "1.1.1.1");
    // The item was set to another address first, so the expected value cannot be left from the
    // erased record.
    ASSERT_EQ(0, zorv_fault_arm(ZORV_FAULT_FLASH_READ, -1)); // the defaults: not DHCP, 255.255.255.255
    processor->UpdateIp();
    EXPECT_EQ("255.255.255.255", value(2375));
}

// ---------------------------------------------------------------------------------------------------------------
// Presets from the keypad

TEST_F(Sources, ABlankPresetIsNotLoaded)
{
    set(1026 + 3, "Blank");
    // Preset n has its record at item 1026 + n and its rows at 72 + n and 82 + n.
    row(72 + 3);
    processor->QuickLoadScene(3);
    // The refusal comes before anything is sent to the device.
    EXPECT_TRUE(proto->log.calls().isEmpty());
    EXPECT_EQ((QStringList {"Create(PresetLoadNullFaild)", "Exec(PresetLoadNullFaild)",
                            "Dispose(PresetLoadNullFaild,later)"}),
              dialogs->log.calls());
}

TEST_F(Sources, LoadingAPresetMarksItUsedAndTheOneInUseSaved)
{
    set(1026 + 2, "Saved");
    set(1026 + 5, "Used");
    // Item 3394 holds the number of the preset in use, here 5, which is how the load finds the one
    // to set back to "Saved".
    processor->SaveProcessData("5", item(3394));
    for (int r : {72 + 2, 82 + 2, 72 + 5, 82 + 5})
        row(r);
    processor->QuickLoadScene(2);
    // The preset's number is sent as the value of item 1037.
    EXPECT_EQ(QStringList {"slot_ValueChanged(2,1037)"}, proto->log.calls());
    EXPECT_EQ((QStringList {"Create(Waiting)", "Exec(Waiting)", "Dispose(Waiting,now)", "Create(PresetLoadSucceed)",
                            "Exec(PresetLoadSucceed)", "Dispose(PresetLoadSucceed,now)"}),
              dialogs->log.calls());
    // 1028 is preset 2, now loaded, and 1031 is preset 5, used before; state and icon change
    // together.
    EXPECT_EQ("Used", record(1028).strCurValue);
    EXPECT_EQ(":/resource/image/sceneSetting/sceneused.png", record(1028).Icon);
    EXPECT_EQ("Saved", record(1031).strCurValue);
    EXPECT_EQ(":/resource/image/sceneSetting/sceneunused.png", record(1031).Icon);
    EXPECT_EQ(QStringList {"UpdateALLUI(1028)"}, row(82 + 2).log.calls());
    EXPECT_EQ(QStringList {"UpdateALLUI(1031)"}, row(72 + 5).log.calls());
    EXPECT_EQ("2", value(3394));
}

TEST_F(Sources, NoPresetInUseOrAnUnknownOneIsLeftAlone)
{
    set(1026, "Saved");
    processor->SaveProcessData("10", item(3394)); // no preset 10: nothing to mark "Saved"
    // Copies of presets 1 to 9; preset n is at index n - 1.
    QList<ZORV::ST_ItemInfo> others;
    for (int n = 1; n < 10; ++n)
        others << record(1026 + n);
    processor->QuickLoadScene(0);
    EXPECT_EQ("Used", record(1026).strCurValue);
    for (int n = 1; n < 10; ++n)
        EXPECT_EQ(others[n - 1], record(1026 + n)) << n;
    EXPECT_EQ("0", value(3394));
    dialogs->log.clear();
    // Presets run from 0 to 9, so 10 is refused without a dialog and preset 0 stays in use.
    processor->QuickLoadScene(10); // no such preset
    EXPECT_EQ("0", value(3394));
    EXPECT_TRUE(dialogs->log.calls().isEmpty());
}

TEST_F(Sources, AMissingWaitDialogEndsTheLoadAfterItWasSent)
{
    set(1026 + 1, "Saved");
    row(72 + 1);
    // Makes creating the waiting dialog fail.
    ZORV::g_dialogConfig[item(3104)].flag = false;
    LogCapture log;
    processor->QuickLoadScene(1);
    EXPECT_EQ(QStringList {"slot_ValueChanged(1,1037)"}, proto->log.calls());
    EXPECT_TRUE(log.contains("qDialog create faild! index: 3104"));
    // The command has gone out, but the preset is not marked as used because the load ends at the
    // missing dialog.
    EXPECT_EQ("Saved", record(1027).strCurValue);
}

// ---------------------------------------------------------------------------------------------------------------
// Names

TEST_F(Sources, InputAndSourceNames)
{
    EXPECT_EQ("MOSAIC", processor->GetInputNameByIndex("7"));
    // Past the last input the name is empty, not an error.
    EXPECT_EQ("", processor->GetInputNameByIndex("8"));
    EXPECT_EQ("HDMI1.03", processor->GetSourceNameByCode(0x12));
    EXPECT_EQ("HDMI1.42", processor->GetSourceNameByCode(0x61));
    EXPECT_EQ("SDI 1", processor->GetSourceNameByCode(0x30));
    // The number is the offset within the type plus one: 0x34 - 0x30 + 1 = 5.
    EXPECT_EQ("SDI 5", processor->GetSourceNameByCode(0x34)); // by its type, 0x30
    EXPECT_EQ("Demo16", processor->GetSourceNameByCode(0xFF));
    // A code of no known type gives an empty name.
    EXPECT_EQ("", processor->GetSourceNameByCode(0xC0));
}

} // namespace
