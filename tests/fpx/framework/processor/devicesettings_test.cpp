// Brightness on the home window, entering the quick screen configuration, saving to the receiving cards, and the
// device settings: hot backup and the second optical output's mode on the port lights, the self test, and low
// latency against synchronisation and the screen wiring.

#include "modeharness.h"

#include "dialog_msgbox.h"
#include "modaldialog.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

using namespace zorv::fpxtest;
using ZORV::ENUM_MenuIndex;
using ZORV::ENUM_MODE_DEVICE_REPORT;
using ZORV::ENUM_MODE_USER_EDIT;

// Lets the tests write items by their number. The cast checks nothing, so a mistyped number still
// compiles and simply addresses another item.
ENUM_MenuIndex item(int index) { return static_cast<ENUM_MenuIndex>(index); }

// Adds the rows these settings need to the mode harness, and two helpers that write port links and
// wiring straight into the starting state.
class DeviceSettings : public ModeHarness {
protected:
    void SetUp() override
    {
        ModeHarness::SetUp();
        // Some bodies send or refresh only through their row: the plain item 1054, for one, needs
        // row 125. Row 13 shows the brightness, 126 the low latency and 45 belongs to the save. A
        // test that edits a further item may have to add its row here.
        for (int r : {13, 45, 114, 125, 126, 127, 129, 131, 150, 225, 263})
            storingRow(r);
        storingRows(264, 270);
    }
    // Ports count from 0, so p runs from 0 to 9 and port 4 is item 3314.
    void linkPort(int p) { set(3310 + p, "1"); }
    // The arguments do not follow the index order: the direction is 2003, while rows, columns and
    // cabinets per port are 2000 to 2002.
    void wiring(const char* flow, const char* rows, const char* columns, const char* perPort)
    {
        set(2003, flow);
        set(2000, rows);
        set(2001, columns);
        set(2002, perPort);
    }
};

// ---------------------------------------------------------------------------------------------------------------
// Brightness

TEST_F(DeviceSettings, BrightnessShowsAsPercentOnTheHomeWindowInEveryMode)
{
    // A report refreshes the row and the home window but must not be sent back to the device.
    processor->SetParaToXml("75", item(1), ENUM_MODE_DEVICE_REPORT);
    EXPECT_EQ((QStringList {"SetBrightNess(75%)"}), window->log.calls());
    EXPECT_EQ((QStringList {"SetParaEntry(1,75,0)"}), row(13).log.calls());
    EXPECT_TRUE(sent().isEmpty());
    clearLogs();
    processor->SetParaToXml("40", item(1), ENUM_MODE_USER_EDIT);
    EXPECT_EQ((QStringList {"SetBrightNess(40%)"}), window->log.calls());
    // A sent item is logged as value@index, so this is 40 for item 1.
    EXPECT_EQ(QStringList {"40@1"}, sent());
}

// ---------------------------------------------------------------------------------------------------------------
// Quick configuration and the receiving cards

TEST_F(DeviceSettings, EnteringTheQuickConfigurationFromItChecksOnlyThePortLinks)
{
    // No port is linked yet, so the entry ends in the warning.
    processor->SetParaToXml("0", item(1000), ENUM_MODE_USER_EDIT);
    EXPECT_EQ(QStringList {"ScreenConfigFailWaring"}, shown());
    EXPECT_TRUE(sent().isEmpty());
    clearLogs();
    // One linked port is enough, whichever it is; the first one is deliberately not used here.
    linkPort(4);
    processor->SetParaToXml("0", item(1000), ENUM_MODE_USER_EDIT);
    EXPECT_TRUE(shown().isEmpty());
    EXPECT_TRUE(sent().isEmpty());
}

TEST_F(DeviceSettings, EnteringTheQuickConfigurationFromTheAdvancedOneTurnsTheAdvancedOneOff)
{
    set(3138, "1");
    set(3211, "1");
    set(2003, "5");
    // Without a linked port the entry would stop at the warning and change nothing below.
    linkPort(0);
    // Both warning flags, the enables of 2381 to 2387 and that of 1056 start as the opposite of
    // what is expected later, so a body that leaves them alone fails the test.
    ZORV::g_dialogConfig[item(1000)].flag = true;
    ZORV::g_dialogConfig[item(2012)].flag = false;
    for (int i = 2381; i <= 2387; ++i)
        store->UpdataItemEnable(item(i), true);
    store->UpdataItemEnable(item(1056), false);
    processor->SetParaToXml("0", item(1000), ENUM_MODE_USER_EDIT);
    EXPECT_EQ("0", value(3138));
    EXPECT_EQ("0", value(3211));
    EXPECT_EQ("0", value(3209));
    EXPECT_FALSE(ZORV::g_dialogConfig[item(1000)].flag); // entering the quick one no longer warns
    EXPECT_TRUE(ZORV::g_dialogConfig[item(2012)].flag);  // entering the advanced one does
    EXPECT_EQ(QStringList {"5@2003"}, sent());           // the wiring again
    EXPECT_EQ("0", value(2380));
    for (int i = 2381; i <= 2387; ++i)
        EXPECT_FALSE(record(i).Enable) << i;
    EXPECT_TRUE(record(1056).Enable);
    EXPECT_TRUE(shown().isEmpty());
}

// With low latency on, entering the quick configuration checks that the cabinets of one port fill whole columns
// (columns x rows against columns x ceil(per port / columns)) when the wiring direction is even.
struct WiringCase {
    const char* name;
    // Only the parity matters to the check: 0 and 2 are checked, 3 is not.
    const char* flow;
    const char* rows;
    const char* columns;
    const char* perPort;
    // Whether 1055 is still 1 afterwards; if not, it is also sent as 0 and the user is told.
    bool keeps;
};

// Google Test prints the parameter through this operator when a case fails; without it the message
// would show the raw bytes of the struct.
std::ostream& operator<<(std::ostream& os, const WiringCase& c) { return os << c.name; }

// With 4 rows of 5 columns the screen has 20 cabinets. 20 per port gives 5 x ceil(20 / 5) = 20,
// which matches; 25 gives 5 x 5 = 25, which does not. Zero columns are taken as one, so 1 x 4
// equals 1 x ceil(4 / 1), and the division by zero is avoided. The last case compares 4294836225
// with 65535 x 1.
const WiringCase kWiring[] = {
    {"FilledColumns", "2", "4", "5", "20", true},
    {"AColumnLeftPartly", "2", "4", "5", "25", false},
    {"OddDirectionIsNotChecked", "3", "4", "5", "25", true},
    {"NoColumnsCountAsOne", "0", "4", "0", "4", true},
    {"OneColumnOfAllRows", "0", "65535", "1", "65535", true},
    // 65535 x 65535 does not fit 32 bits signed.
    {"LargestCountsDoNotWrap", "0", "65535", "65535", "65535", false},
};

class QuickWiring : public DeviceSettings, public ::testing::WithParamInterface<WiringCase> {};

TEST_P(QuickWiring, LowLatencyStaysOnlyWhenTheCabinetsFillColumns)
{
    const WiringCase& c = GetParam();
    set(3138, "1");
    set(1055, "1");
    wiring(c.flow, c.rows, c.columns, c.perPort);
    // Gets the entry past the check of the port links, which comes before the wiring is looked at.
    linkPort(9);
    clearLogs();
    processor->SetParaToXml("0", item(1000), ENUM_MODE_USER_EDIT);
    EXPECT_EQ(c.keeps ? "1" : "0", value(1055));
    // Leaving the advanced configuration (3138 is 1) sends the wiring again, so the list is
    // narrowed to the low latency item before it is compared.
    const QStringList lowLatencySent = sent().filter("@1055");
    EXPECT_EQ(c.keeps ? QStringList() : QStringList {"0@1055"}, lowLatencySent);
    EXPECT_EQ(c.keeps ? QStringList() : QStringList {"FlowWayCauseCloseLowLatency"}, shown());
}

// The case name becomes part of the test name, so it must be unique in its table and hold no
// spaces or punctuation. The other tables of this file follow the same rule.
INSTANTIATE_TEST_SUITE_P(Table, QuickWiring, ::testing::ValuesIn(kWiring),
                         [](const ::testing::TestParamInfo<WiringCase>& i) { return std::string(i.param.name); });

TEST_F(DeviceSettings, SavingToTheReceivingCardsNeedsALinkedPort)
{
    // First without any link: the box asks for the receiving cards to be checked and the save is
    // not sent.
    processor->SetParaToXml("1", item(1002), ENUM_MODE_USER_EDIT);
    EXPECT_EQ(QStringList {"CheckReceiveCard"}, shown());
    EXPECT_TRUE(sent().isEmpty());
    clearLogs();
    set(3370 + 2, "1"); // a port behind the first optical output
    rows.erase(45);     // the save is sent whether or not its row is built
    // The pool is emptied and just the store, the processor and the third protocol are put back.
    // No row object is registered any more, so a save that looked for its row would find none and
    // the send would be missing.
    resetRegistry();
    ZORV::ZorvObject::CreateObjectToPool(ZORV::ENUM_MENUANALYSIS, store.get());
    ZORV::ZorvObject::CreateObjectToPool(ZORV::ENUM_PARAPROCESS, processor.get());
    ZORV::ZorvObject::CreateObjectToPool(ZORV::ENUM_PROTOCOINTERFER_3RD, proto.get());
    processor->SetParaToXml("1", item(1002), ENUM_MODE_USER_EDIT);
    EXPECT_EQ(QStringList {"1@1002"}, sent());
    EXPECT_EQ((QStringList {"SaveingHardwareInfomation", "SaveHardWareInformationSucceed"}), shown());
}

// The two boxes of the save close by themselves on their own timers: the panel keeps handling its events (timers,
// queued signals) while they show, and the body goes on only after each has closed.
TEST_F(DeviceSettings, TheSavingBoxesCloseByThemselvesWhileTheEventLoopRuns)
{
    // The other tests use the harness's dialogs, which only record and answer. This one needs real
    // message boxes with their own event loop, so the real runner is installed until the save has
    // returned.
    ZORV::ModalDialog::installMessageBoxRunner();
    // Each box gets 60 milliseconds, which keeps the test short and sets the lower bound checked
    // at the end.
    ZORV::g_dialogConfig[item(3094)].timeout = 60;
    ZORV::g_dialogConfig[item(3095)].timeout = 60;
    linkPort(0);
    clearLogs();
    QStringList seen; // the box on screen whenever a timer of the panel fires during the save
    QTimer tick;
    tick.setInterval(5);
    // Runs inside the event loop of the open box, so any message collected here proves that the
    // panel's timers still fire during the save.
    QObject::connect(&tick, &QTimer::timeout, [&seen] {
        if (auto* box = qobject_cast<dialog_msgBox*>(QApplication::activeModalWidget())) {
            // A box of 60 ms is met by several ticks of 5 ms; a message is added only when it
            // differs from the last one, which leaves one entry per box in the order shown.
            if (seen.isEmpty() || seen.back() != box->message())
                seen << box->message();
        }
    });
    bool stuck = false; // a box still open after the deadline is closed here, and the test fails
    // Declared after the flag it captures by reference, as the tick is after its list, so the
    // timers are destroyed before the variables their handlers write to.
    QTimer deadline;
    deadline.setSingleShot(true);
    QObject::connect(&deadline, &QTimer::timeout, [&stuck] {
        if (QWidget* open = QApplication::activeModalWidget()) {
            stuck = true;
            // Closing the box ends its event loop and lets the save return; otherwise the test
            // would hang instead of failing.
            open->close();
        }
    });
    // Both timers must run before the save starts, because that call does not return until the
    // boxes have closed.
    tick.start();
    deadline.start(5000);
    QElapsedTimer clock;
    clock.start();
    processor->SetParaToXml("1", item(1002), ENUM_MODE_USER_EDIT);
    const qint64 took = clock.elapsed();
    tick.stop();
    deadline.stop();
    // Puts the fixture's dialogs back before the checks, so that no later dialog opens a real box.
    ZORV::ParaProcess::SetDialogRunner(dialogs.get());

    EXPECT_FALSE(stuck);
    EXPECT_EQ(QStringList {"1@1002"}, sent());
    EXPECT_EQ((QStringList {"SaveingHardwareInfomation", "SaveHardWareInformationSucceed"}), seen);
    // Two boxes of 60 ms one after the other take about 120 ms; 10 ms are left for timers that
    // fire a little early. Boxes shown at the same time would take about 60 and fail.
    EXPECT_GE(took, 110);
    EXPECT_EQ(nullptr, QApplication::activeModalWidget());
}

// ---------------------------------------------------------------------------------------------------------------
// Hot backup and the second optical output

struct BackupCase {
    const char* name;
    int index;
    const char* value;
    const char* opt2Mode;  // 1057 before
    // One character per port, read by position, so the string must have ten of them.
    const char* states;    // backup states of ports 0 to 9
    const char* lights;    // the port lights of the second home page after (1 link, 2 backup shown)
    // Empty for the hot backup cases, since an edit of 1048 does not touch the work mode shown.
    QStringList workMode;  // what the second home page shows as the optical work mode
};

std::ostream& operator<<(std::ostream& os, const BackupCase& c) { return os << c.name; }

// The mode in force after the edit decides the lights. With 1057 at 0 a state of 1 gives light 1
// and a state of 0 gives light 2, so 1110111111 becomes 1112111111; with 1057 at 1 it is the other
// way round. An edit of 1048 uses the mode already stored. The work mode shown is the opposite
// digit of 1057.
const BackupCase kBackups[] = {
    {"BackupModeShowsTheStatesInverted", 1057, "0", "1", "1110111111", "1112111111", {"SetOptMode(1)"}},
    {"CopyModeShowsTheStates", 1057, "1", "0", "1110111111", "2221222222", {"SetOptMode(0)"}},
    {"HotBackupUnderTheCopyMode", 1048, "1", "1", "0000011111", "1111122222", {}},
    {"HotBackupUnderTheBackupMode", 1048, "0", "0", "0000011111", "2222211111", {}},
};

class OpticalBackup : public DeviceSettings, public ::testing::WithParamInterface<BackupCase> {};

TEST_P(OpticalBackup, ThePortLightsShowTheBackupStatesByTheMode)
{
    const BackupCase& c = GetParam();
    set(1057, c.opt2Mode);
    // The backup state of port p is 3320 + p and its link behind the second output 3380 + p.
    for (int p = 0; p < 10; ++p) {
        set(3320 + p, QString(c.states[p]));
        set(3380 + p, "1"); // linked behind the second optical output
    }
    // Drops whatever the preparation has shown, because the whole call list is compared below.
    window2->log.clear();
    processor->SetParaToXml(c.value, item(c.index), ENUM_MODE_USER_EDIT);
    QStringList lights;
    for (int p = 0; p < 10; ++p)
        lights << QStringLiteral("SetLightState(%1,%2)").arg(p).arg(c.lights[p]);
    // The order counts as well: the work mode first, then the lights from port 0 to port 9.
    EXPECT_EQ(c.workMode + lights, window2->log.calls());
    EXPECT_EQ(QStringList {QStringLiteral("%1@%2").arg(c.value).arg(c.index)}, sent());
}

INSTANTIATE_TEST_SUITE_P(Table, OpticalBackup, ::testing::ValuesIn(kBackups),
                         [](const ::testing::TestParamInfo<BackupCase>& i) { return std::string(i.param.name); });

TEST_F(DeviceSettings, TheSelfTestIsSentAndItsBoxShownOnlyFromItsRow)
{
    processor->SetParaToXml("1", item(1059), ENUM_MODE_USER_EDIT);
    EXPECT_EQ(QStringList {"1@1059"}, sent());
    EXPECT_EQ(QStringList {"SelfTesting"}, shown());
    clearLogs();
    // An empty value is still sent, here from a report, where a plain item would send nothing; the
    // box is left out.
    processor->SetParaToXml("", item(1059), ENUM_MODE_DEVICE_REPORT); // the self-test keys
    EXPECT_EQ(QStringList {"@1059"}, sent());
    EXPECT_TRUE(shown().isEmpty());
}

// A plain item: the edit goes out through row 125, which the fixture has built, with no check or
// question before it.
TEST_F(DeviceSettings, HdcpIsSentAsItIs)
{
    processor->SetParaToXml("1", item(1054), ENUM_MODE_USER_EDIT);
    EXPECT_EQ(QStringList {"1@1054"}, sent());
}

// ---------------------------------------------------------------------------------------------------------------
// Low latency

struct LatencyCase {
    const char* name;
    ZORV::ENUM_MODE_SET_XML mode;
    const char* value;
    const char* workingMode;
    const char* sync;       // 2350 before
    // 1 gives the synchronisation up; 0 and 2 both keep it, so leaving the box with Esc must count
    // as a refusal.
    int syncAnswer;         // of "OpenLowLatencyNeedToCloseSyn"
    const char* pcScreen;   // 3211: the screen was configured by the PC
    const char* advanced;   // 3138
    const char* flow;
    const char* perPort;    // with 4 rows of 5 columns
    // Port p has its vertical start in 3154 + 5 * p, so 3 puts the odd value into 3169.
    int oddPort;            // -1, or an advanced-configured port whose vertical start differs
    // A refused edit must end at 0 again, not at the 1 that was asked for.
    const char* after;      // 1055 after
    QStringList sent;
    QStringList shown;
    const char* syncAfter;
};

std::ostream& operator<<(std::ostream& os, const LatencyCase& c) { return os << c.name; }

// Switching on passes two gates in order. With working mode 2 and 2350 at 1 the user is asked
// first, and a yes sends 0@2350. Then the wiring is checked: by cabinets per port in the quick
// configuration, by equal vertical starts in the advanced one, not at all for a screen set up by
// the PC. A refusal at the second gate does not bring the synchronisation back, so that case ends
// with both at 0. Switching off and reports pass neither gate.
const LatencyCase kLatency[] = {
    {"OffIsSentAtOnce", ENUM_MODE_USER_EDIT, "0", "0", "0", 1, "0", "0", "0", "25", -1, "0", {"0@1055"}, {}, "0"},
    {"QuickWiringFilled", ENUM_MODE_USER_EDIT, "1", "0", "0", 1, "0", "0", "0", "20", -1, "1", {"1@1055"},
     {"OpenLowLatencyTip"}, "0"},
    {"QuickWiringOddDirection", ENUM_MODE_USER_EDIT, "1", "0", "0", 1, "0", "0", "1", "25", -1, "1", {"1@1055"},
     {"OpenLowLatencyTip"}, "0"},
    {"QuickWiringRefused", ENUM_MODE_USER_EDIT, "1", "0", "0", 1, "0", "0", "0", "25", -1, "0", {},
     {"CantOpenLowLatencyTip"}, "0"},
    {"PcConfiguredScreenIsNotChecked", ENUM_MODE_USER_EDIT, "1", "0", "0", 1, "1", "0", "0", "25", -1, "1",
     {"1@1055"}, {"OpenLowLatencyTip"}, "0"},
    {"AdvancedPortsAlike", ENUM_MODE_USER_EDIT, "1", "0", "0", 1, "0", "1", "0", "25", -1, "1", {"1@1055"},
     {"OpenLowLatencyTip"}, "0"},
    {"AdvancedPortOutOfLine", ENUM_MODE_USER_EDIT, "1", "0", "0", 1, "0", "1", "0", "20", 3, "0", {},
     {"CantOpenLowLatencyTip"}, "0"},
    {"SendingCardSyncRefused", ENUM_MODE_USER_EDIT, "1", "2", "1", 0, "1", "0", "0", "20", -1, "0", {},
     {"OpenLowLatencyNeedToCloseSyn"}, "1"},
    {"SendingCardSyncLeftWithEsc", ENUM_MODE_USER_EDIT, "1", "2", "1", 2, "1", "0", "0", "20", -1, "0", {},
     {"OpenLowLatencyNeedToCloseSyn"}, "1"},
    {"SendingCardSyncGivenUp", ENUM_MODE_USER_EDIT, "1", "2", "1", 1, "1", "0", "0", "20", -1, "1",
     {"0@2350", "1@1055"}, {"OpenLowLatencyNeedToCloseSyn", "OpenLowLatencyTip"}, "0"},
    {"SendingCardSyncGivenUpThenWiringRefused", ENUM_MODE_USER_EDIT, "1", "2", "1", 1, "0", "0", "0", "25", -1, "0",
     {"0@2350"}, {"OpenLowLatencyNeedToCloseSyn", "CantOpenLowLatencyTip"}, "0"},
    {"SendingCardWithoutSyncAsksNothing", ENUM_MODE_USER_EDIT, "1", "2", "0", 0, "1", "0", "0", "25", -1, "1",
     {"1@1055"}, {"OpenLowLatencyTip"}, "0"},
    {"ReportedOnlyRefreshesItsRow", ENUM_MODE_DEVICE_REPORT, "1", "2", "1", 0, "0", "0", "0", "25", -1, "1", {}, {},
     "1"},
};

class LowLatency : public DeviceSettings, public ::testing::WithParamInterface<LatencyCase> {};

TEST_P(LowLatency, InterlocksWithSynchronisationAndTheWiring)
{
    const LatencyCase& c = GetParam();
    set(3210, c.workingMode);
    set(2350, c.sync);
    set(3211, c.pcScreen);
    set(3138, c.advanced);
    wiring(c.flow, "4", "5", c.perPort);
    for (int p = 0; p < 10; ++p)
        set(3154 + 5 * p, p == c.oddPort ? "64" : "0");
    set(3239, "1920");
    set(3240, "1080");
    set(3241, "6000");
    set(2101, "2");
    set(3252 + 7 * 2, "16666");
    // The answer is keyed by the message of the box. It is set for every case, also those that
    // must not ask; there the list of shown boxes catches a needless question.
    dialogs->answers.insert("OpenLowLatencyNeedToCloseSyn", c.syncAnswer);
    clearLogs();

    processor->SetParaToXml(c.value, item(1055), c.mode);

    EXPECT_EQ(c.after, value(1055));
    EXPECT_EQ(c.sent, sent());
    EXPECT_EQ(c.shown, shown());
    EXPECT_EQ(c.syncAfter, value(2350));
    // The table has one report and its value is 1, so the expected call can be written out. For
    // user edits the calls of the row are not checked.
    if (c.mode == ENUM_MODE_DEVICE_REPORT) {
        EXPECT_EQ(QStringList {"SetParaEntry(1055,1,0)"}, row(126).log.calls());
    }
}

INSTANTIATE_TEST_SUITE_P(Table, LowLatency, ::testing::ValuesIn(kLatency),
                         [](const ::testing::TestParamInfo<LatencyCase>& i) { return std::string(i.param.name); });

struct UnlockCase {
    const char* name;
    // In microseconds: 1000000 / 16683 is 59.94 Hz.
    const char* period; // of the main layer's input
    const char* label;  // of the home window's screen resolution
    // In hundredths of a hertz, so 59.94 Hz is stored as 5994.
    const char* rate;   // 3241 after
};

std::ostream& operator<<(std::ostream& os, const UnlockCase& c) { return os << c.name; }

// The label drops the decimals of a whole rate: 60, but 59.94. A period of 0 cannot be divided by
// and falls back to 60 Hz.
const UnlockCase kUnlock[] = {
    {"SixtyHertz", "16666", "1920x1080@60", "6000"},
    {"FractionalRate", "16683", "1920x1080@59.94", "5994"},
    {"NoPeriodGivesSixtyHertz", "0", "1920x1080@60", "6000"},
};

class GivingUpSynchronisation : public DeviceSettings, public ::testing::WithParamInterface<UnlockCase> {};

// The output starts at 5000, a rate no case expects, so it has to be changed by the edit. 3211 at
// 1 skips the wiring check, and 3210 with 2350 leads to the question about the synchronisation. No
// answer is set here, so the test relies on the harness's default one giving it up.
TEST_P(GivingUpSynchronisation, TheOutputFollowsTheMainLayersInput)
{
    const UnlockCase& c = GetParam();
    set(3210, "2");
    set(2350, "1");
    set(3211, "1");
    set(3239, "1920");
    set(3240, "1080");
    set(3241, "5000");
    set(2101, "2");
    set(3252 + 7 * 2, c.period);
    LogCapture log;
    processor->SetParaToXml("1", item(1055), ENUM_MODE_USER_EDIT);
    // The new resolution is shown before the synchronisation state, and nothing else may reach the
    // home window.
    EXPECT_EQ((QStringList {QStringLiteral("SetScreenRes(%1)").arg(c.label), "SetSynModeState(1)"}),
              window->log.calls());
    EXPECT_EQ(c.rate, value(3241));
    EXPECT_TRUE(log.contains(QStringLiteral("10659 ----------------- Set Sres Res ----------------- %1").arg(c.label)));
}

INSTANTIATE_TEST_SUITE_P(Table, GivingUpSynchronisation, ::testing::ValuesIn(kUnlock),
                         [](const ::testing::TestParamInfo<UnlockCase>& i) { return std::string(i.param.name); });

} // namespace
