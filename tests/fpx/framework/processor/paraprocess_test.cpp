// The parameter processor itself: process data, reads through it, its start-up, its signals to the home window
// and its message boxes.

#include "storeharness.h"

#include "zorv_sysconf.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

namespace {

using namespace zorv::fpxtest;
using ZORV::ENUM_MenuIndex;

ENUM_MenuIndex item(int index) { return static_cast<ENUM_MenuIndex>(index); }

// ---------------------------------------------------------------------------------------------------------------
// Process data

struct ProcessCase {
    const char* name;
    int index;
    const char* stored;
    int readIndex;
    const char* read;
};

std::ostream& operator<<(std::ostream& os, const ProcessCase& c) { return os << c.name; }

const ProcessCase kProcess[] = {
    {"CabinetWidthKeepsItsLow16Bits", 3235, "70000", 3235, "4464"},
    {"NegativeFrameRateIsItsLow16Bits", 3241, "-1", 3241, "65535"},
    {"BypassWidthSharesTheOutputWidth", 3243, "1280", 3237, "1280"},
    {"BypassHeightSharesTheOutputHeight", 3244, "720", 3238, "720"},
    {"OutputHeightReadAsBypassHeight", 3238, "1080", 3244, "1080"},
    {"NotKept3242", 3242, "5", 3242, ""},
    {"NotKept3245", 3245, "5", 3245, ""},
    {"SlotSourceCodeIs8Bits", 3247, "300", 3247, "44"},
    {"SlotWidthIs16Bits", 3250 + 7 * 8, "70000", 3250 + 7 * 8, "4464"},
    {"SlotFramePeriod", 3252, "16683", 3252, "16683"},
    {"LastSlotColourSpace", 3309, "10", 3309, "10"},
    {"PortLinkIs8Bits", 3310, "257", 3310, "1"},
    {"PortBackupIsKeptButNotReadBack", 3320, "1", 3320, ""},
    {"OpticalPortLinkIsKeptButNotReadBack", 3389, "1", 3389, ""},
    {"DisplayModeThatIsNoNumberIsZero", 3390, "x", 3390, "0"},
    {"SceneInUse", 3394, "255", 3394, "255"},
    {"AboveTheKeptRange", 3397, "5", 3397, ""},
    {"LastOfTheRange", 3420, "5", 3420, ""},
};

class ProcessData : public StoreHarness, public ::testing::WithParamInterface<ProcessCase> {};

TEST_P(ProcessData, IsKeptInItsFieldAndReadBack)
{
    const ProcessCase& c = GetParam();
    EXPECT_EQ(0, processor->SaveProcessData(c.stored, item(c.index)));
    EXPECT_EQ(QString::fromUtf8(c.read), value(c.readIndex));
    // Process data never reaches the item store.
    EXPECT_FALSE(store->IsEixstItemFromXMLFile(item(c.index)));
}

INSTANTIATE_TEST_SUITE_P(Table, ProcessData, ::testing::ValuesIn(kProcess),
                         [](const ::testing::TestParamInfo<ProcessCase>& i) { return std::string(i.param.name); });

struct BannerCase {
    const char* mode;
    int banner; // 0 normal, 1 test, 2 freeze, 3 black
};

class DisplayModeBanner : public StoreHarness, public ::testing::WithParamInterface<BannerCase> {};

TEST_P(DisplayModeBanner, FollowsTheStoredMode)
{
    processor->SaveProcessData(GetParam().mode, item(3390));
    EXPECT_EQ(QStringList {QStringLiteral("SetTestMode(%1)").arg(GetParam().banner)}, window->log.calls());
}

INSTANTIATE_TEST_SUITE_P(Modes, DisplayModeBanner,
                         ::testing::Values(BannerCase {"0", 0}, BannerCase {"1", 2}, BannerCase {"2", 3},
                                           BannerCase {"3", 1}, BannerCase {"x", 0}, BannerCase {"4", 0}));

// ---------------------------------------------------------------------------------------------------------------
// Reads

TEST_F(StoreHarness, ItemsOutsideTheProcessRangeAreReadFromTheStore)
{
    store->UpdataItemCurValue(item(1), "64");
    EXPECT_EQ("64", value(1));
    EXPECT_EQ("", value(5));    // not in the store
    EXPECT_EQ("", value(3433)); // out of range
    ZORV::ST_ItemInfo r;
    EXPECT_TRUE(processor->GetInfoFromIndex(item(1), r));
    EXPECT_EQ("64", r.strCurValue);
    ZORV::ST_ItemInfo untouched;
    untouched.Tag = "kept";
    EXPECT_TRUE(processor->GetInfoFromIndex(item(3235), untouched)); // process data has no record
    EXPECT_TRUE(processor->GetInfoFromIndex(item(5), untouched));
    EXPECT_EQ("kept", untouched.Tag);

    resetRegistry(); // no item store
    EXPECT_EQ("", processor->GetParaFromIndex(item(1)));
    EXPECT_TRUE(processor->GetInfoFromIndex(item(1), untouched));
    EXPECT_EQ("kept", untouched.Tag);
}

// ---------------------------------------------------------------------------------------------------------------
// Start-up

TEST_F(StoreHarness, InitializeWithoutAnItemStoreFails)
{
    resetRegistry();
    ZORV::ParaProcess p(ZORV::ENUM_PARAPROCESS);
    LogCapture log;
    EXPECT_FALSE(p.Initialize());
    EXPECT_TRUE(log.contains("pmenu is null"));
}

TEST_F(StoreHarness, InitializeResetsTheDerivedItems)
{
    for (int i : {3018, 3030, 3042, 3054, 2325, 2327, 2328})
        set(i, "3");
    set(2304, "YCbCr");
    store->UpdataItemEnable(item(2108), true);
    store->UpdataItemEnable(item(1022), false);
    store->UpdataItemCurChoice(item(1021), "0");
    store->UpdataItemCurChoice(item(1023), "1");
    set(3088, "0");
    set(1054, "1");
    set(3208, "2");
    store->UpdataItemCurChoice(item(2347), "0");
    ASSERT_TRUE(processor->Initialize());

    for (int i : {3018, 3030, 3042, 3054, 2325, 2327, 2328, 1054})
        EXPECT_EQ("0", value(i)) << i;
    for (int i : {2304, 2309, 2314, 2319})
        EXPECT_EQ("RGB 4:4:4", value(i)) << i;
    EXPECT_EQ("YCbCr 4:2:2", value(2322));
    EXPECT_EQ("5", value(2326));
    EXPECT_EQ("3", value(2331));
    EXPECT_EQ("5", value(2332));
    EXPECT_EQ("3", value(2333));
    for (int i : {2108, 2118, 2128})
        EXPECT_FALSE(record(i).Enable) << i;
    EXPECT_EQ("1", record(1021).Choice);
    EXPECT_TRUE(record(1022).Enable);
    EXPECT_EQ("0", record(1022).Choice);
    EXPECT_EQ("0", record(1023).Choice);
    EXPECT_EQ("1", record(2347).Choice); // Fn function 2
}

TEST_F(StoreHarness, InitializeClearsTheProcessDataToZero)
{
    processor->SaveProcessData("1920", item(3239));
    processor->SaveProcessData("1", item(3310));
    ASSERT_TRUE(processor->Initialize());
    EXPECT_EQ("0", value(3239));
    EXPECT_EQ("0", value(3310));
}

TEST_F(StoreHarness, AStoredFnFunctionOutsideTheFiveRowsMarksNoRow)
{
    set(3208, "5"); // 2345 + 5 would be the synchronisation switch
    const QString before = record(2350).Choice;
    ASSERT_TRUE(processor->Initialize());
    EXPECT_EQ(before, record(2350).Choice);
}

struct ScreenConfigCase {
    const char* kind; // item 3138
    bool quick;       // dialog 1000
    bool advanced;    // dialog 2012
};

class ScreenConfigDialogs : public StoreHarness, public ::testing::WithParamInterface<ScreenConfigCase> {};

TEST_P(ScreenConfigDialogs, FollowTheStoredKind)
{
    set(3138, GetParam().kind);
    ASSERT_TRUE(processor->Initialize());
    EXPECT_EQ(GetParam().quick, ZORV::g_dialogConfig.value(item(1000)).flag);
    EXPECT_EQ(GetParam().advanced, ZORV::g_dialogConfig.value(item(2012)).flag);
}

INSTANTIATE_TEST_SUITE_P(Kinds, ScreenConfigDialogs,
                         ::testing::Values(ScreenConfigCase {"0", false, true}, ScreenConfigCase {"1", true, false},
                                           ScreenConfigCase {"2", true, false}));

TEST_F(StoreHarness, InitializeTakesTheRootFileSystemVersionFromTheConfigurationStore)
{
    ASSERT_EQ(0, sysconf_openenv());
    ASSERT_EQ(0, sysconf_setenv("ver_rootfs", "R2.4.1"));
    sysconf_closeenv();
    ASSERT_TRUE(processor->Initialize());
    EXPECT_EQ("R2.4.1", value(2369));
}

struct SignalCase {
    const char* name;
    void (*emitIt)(ZORV::ParaProcess&);
    const char* reached;
};

std::ostream& operator<<(std::ostream& os, const SignalCase& c) { return os << c.name; }

const SignalCase kSignals[] = {
    {"SyncStateWithText", [](ZORV::ParaProcess& p) { emit p.signal_sync_state(qint8(3), QString("4")); },
     "slot_SetSynModeState(3,4)"},
    {"SyncState", [](ZORV::ParaProcess& p) { emit p.signal_sync_state(qint32(2)); }, "slot_SetSynModeState(2)"},
    {"WindowState", [](ZORV::ParaProcess& p) { emit p.signal_window_state(1, 0); }, "slot_SetWinodwState(1,0)"},
    {"FactoryReset", [](ZORV::ParaProcess& p) { emit p.signal_factory_reset(); }, "slot_FactoryRest()"},
    {"SoftCalibrate", [](ZORV::ParaProcess& p) { emit p.signal_soft_calibrate(5); }, "slot_soft_calibrate(5)"},
    {"CreateDialog", [](ZORV::ParaProcess& p) { emit p.signal_createdialog(); }, "slot_CreateDialog()"},
    {"PopupWindow", [](ZORV::ParaProcess& p) { emit p.signal_popup_window(3104); }, "slot_popup_window(3104)"},
    {"ReturnMain", [](ZORV::ParaProcess& p) { emit p.signal_return_main(true); }, "slot_ReturnToMainSoft(true)"},
    {"LedState", [](ZORV::ParaProcess& p) { emit p.signal_Update_LedState(); }, "UpdateSourceLedStatus()"},
    {"LayerState", [](ZORV::ParaProcess& p) { emit p.signal_Layer_state(2, 1); }, "slot_SetLayerState(2,1)"},
    {"ResolutionText", [](ZORV::ParaProcess& p) { emit p.signal_SetRes_state(0, "1920x1080@60"); },
     "slot_SetResState(0,1920x1080@60)"},
};

class Signals : public StoreHarness, public ::testing::WithParamInterface<SignalCase> {};

TEST_P(Signals, ReachTheHomeWindowQueued)
{
    GetParam().emitIt(*processor);
    EXPECT_TRUE(window->log.calls().isEmpty()); // queued: nothing before the event loop runs
    QCoreApplication::processEvents();
    EXPECT_EQ(QStringList {GetParam().reached}, window->log.calls());
}

INSTANTIATE_TEST_SUITE_P(Table, Signals, ::testing::ValuesIn(kSignals),
                         [](const ::testing::TestParamInfo<SignalCase>& i) { return std::string(i.param.name); });

TEST_F(StoreHarness, DefaultValuesSwitchTheIndicatorsOff)
{
    processor->InitdefaultValue();
    QStringList expected;
    for (int p = 0; p < 10; ++p)
        expected << QStringLiteral("SetNetState(%1,0)").arg(p);
    expected << "SetSynModeState(1)"
             << "SetConnectState(2)";
    EXPECT_EQ(expected, window->log.calls());
    window->log.clear();
    QCoreApplication::processEvents();
    EXPECT_EQ((QStringList {"slot_SetLayerState(0,1)", "slot_SetLayerState(1,1)", "slot_SetLayerState(2,1)"}),
              window->log.calls());
}

// ---------------------------------------------------------------------------------------------------------------
// Message boxes

TEST_F(StoreHarness, AConfiguredDialogIsMadeAndAnUnconfiguredOneIsNot)
{
    EXPECT_NE(nullptr, processor->CreateDialog(item(3104), QString()));
    EXPECT_EQ(QStringList {"Create(Waiting)"}, dialogs->log.calls());
    ASSERT_FALSE(ZORV::g_dialogConfig.contains(item(5)));
    EXPECT_EQ(nullptr, processor->CreateDialog(item(5), QString()));
    EXPECT_TRUE(ZORV::g_dialogConfig.contains(item(5))); // the table's own lookup leaves a default record
    ZORV::g_dialogConfig[item(3104)].type = 1;            // only message boxes are shown
    EXPECT_EQ(nullptr, processor->CreateDialog(item(3104), QString()));
    EXPECT_EQ(1, dialogs->log.calls().size());
}

TEST_F(StoreHarness, DuringAProductionTestOnlyItsOwnDialogIsMade)
{
    FakeRow mainMenu(5);
    ASSERT_TRUE(ZORV::ZorvObject::CreateObjectToPool(ZORV::ENUM_MAIN_MENU, &mainMenu));
    dialogs->productionTest = true;
    ZORV::g_dialogConfig[item(3411)] = ZORV::ST_DialogInfo(2, "FactoryTest", "", 5, true, 1000);
    EXPECT_EQ(nullptr, processor->CreateDialog(item(3104), QString()));
    EXPECT_NE(nullptr, processor->CreateDialog(item(3411), QString()));
    dialogs->productionTest = false;
    EXPECT_NE(nullptr, processor->CreateDialog(item(3104), QString()));
    EXPECT_EQ((QStringList {"Create(FactoryTest)", "Create(Waiting)"}), dialogs->log.calls());
}

TEST_F(StoreHarness, ARunDialogIsShownThenDeleted)
{
    dialogs->answers["OverLoad"] = 0;
    EXPECT_EQ(0, processor->RunDialog(item(3125)));
    EXPECT_EQ(-1, processor->RunDialog(item(1000))); // flag false: none
    EXPECT_EQ((QStringList {"Create(OverLoad)", "Exec(OverLoad)", "Dispose(OverLoad,now)"}), dialogs->log.calls());
    EXPECT_EQ(0, dialogs->alive());
    dialogs.reset(); // no maker installed: no dialog, a log line
    LogCapture log;
    EXPECT_EQ(nullptr, processor->CreateDialog(item(3104), QString()));
    EXPECT_TRUE(log.contains("no message box maker"));
}

} // namespace
