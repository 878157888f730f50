// Synchronisation and the HDMI output: the output frame rate with synchronisation off and on, the reference
// input, the 3D doubling, the screen label of the home window, the interlock with low latency, and the HDMI
// output's resolution, frame-rate table and Apply.

#include "modeharness.h"

#include "proto3rdreceiveparse.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

namespace {

using namespace zorv::fpxtest;
using ZORV::ENUM_MenuIndex;
using ZORV::ENUM_MODE_DEVICE_REPORT;
using ZORV::ENUM_MODE_USER_EDIT;

// Drives the parameter processor through its synchronisation and HDMI items and checks what a
// change leaves behind. A test puts values into the store, calls SetParaToXml with a value, an
// item index and a mode, then compares the send log, the stored values, the home window's calls
// and the dialogs shown. The mode matters: a user's edit acts on the home window at once, while a
// device report after the start-up arrives there through the event queue. For that reason the
// tests of the queued path set init_20m_flg and run processEvents before they look. Entries of the
// send log read "value@item", in the order sent.
ENUM_MenuIndex item(int index) { return static_cast<ENUM_MenuIndex>(index); }

// The starting point is an output of 1920x1080 at 60 Hz. Item 3241 holds the rate in hundredths of
// a hertz, so 6000 is 60 Hz, whereas 2015, 2353 and 2354 hold option keys whose labels are noted
// beside them.
class Synchronisation : public ModeHarness {
protected:
    void SetUp() override
    {
        ModeHarness::SetUp();
        // The number is the object index a row is registered under. HdmiResolution shows why they
        // are needed: without row 229 the frame-rate item 2354 is left as it was.
        for (int r : {126, 127, 164, 168, 169, 225, 226, 227, 229, 230, 235})
            storingRow(r);
        storingRows(178, 180);
        storingRows(189, 191);
        set(3239, "1920");
        set(3240, "1080");
        set(3241, "6000");
        set(2015, "9"); // "60"
        set(2353, "7"); // "1920*1080"
        set(2354, "8"); // "60"
    }
    // Gives input slot k a source code and a frame period in microseconds. A slot takes seven
    // consecutive items, so the period of slot 2 is item 3266 and that of slot 4 is 3280. The code
    // goes into a static map keyed by slot, beside the store.
    void slot(int k, unsigned char code, const char* period)
    {
        const auto key = static_cast<unsigned char>(k);
        ZORV::Proto3rdReceiveParse::inputSourceCode.insert(key, {key, code});
        set(3252 + 7 * k, period);
    }
    // The filter matches part of a call, so "SynModeState" finds both the direct SetSynModeState
    // and the queued slot_SetSynModeState, while "SetScreenRes" finds the label with whatever
    // arguments it was given.
    QStringList homeCalls(const char* name) { return window->log.calls().filter(QLatin1String(name)); }
};

// One change of item 2350 with its surroundings and results. The text fields go into the store or
// are compared with it as they stand.
struct SyncCase {
    const char* name;
    ZORV::ENUM_MODE_SET_XML mode;
    const char* value;
    const char* previous;
    const char* workingMode;
    const char* outputMode;  // 3209: "0" monitor, "1" video output
    const char* source;      // 2351
    const char* period;      // of the reference (genlock slot 4, or the chosen input), or the main layer's input
    const char* lowLatency;
    int answer;              // of "OpenSynNeedToCloseLowLatency"; -1: the box is not shown
    // One character per item: "10" turns 3D on with format 0, "12" turns it on with format 2, the
    // frame-sequential one that does not double the label.
    const char* threeD;      // 2359, 2360
    QStringList sent;
    // Stays undoubled under 3D: with a period of 16683 it is 5994 while the label shows 119.88.
    const char* rate;        // 3241 after
    const char* label;       // the screen label, "" none
    const char* syncAfter;
    const char* lowLatencyAfter;
};

std::ostream& operator<<(std::ostream& os, const SyncCase& c) { return os << c.name; }

// Rates follow from the period as 1000000 / period: 16683 gives 59.94 Hz and 20000 gives 50 Hz.
// With synchronisation on, 59.94 is close enough to the 60 Hz output to be taken, but 50 is not
// and 6000 stays. The sending card (working mode 2) takes 50 in both directions. A period of 0
// leaves 6000. When the low-latency box is answered with 0 or 2 nothing is sent and
// synchronisation stays off; answer 1 sends 0@1055 before 1@2350.
const SyncCase kCases[] = {
    {"OffSendsTheOutputRateOnAChange", ENUM_MODE_USER_EDIT, "0", "1", "0", "0", "0", "0", "0", -1, "00",
     {"0@2350", "60@2015", "0@2350"}, "6000", "1920x1080@60", "0", "0"},
    {"OffUnchangedSendsOnlyItself", ENUM_MODE_USER_EDIT, "0", "0", "0", "0", "0", "0", "0", -1, "00", {"0@2350"},
     "6000", "1920x1080@60", "0", "0"},
    {"OffReportedSendsTheOutputRateOnly", ENUM_MODE_DEVICE_REPORT, "0", "1", "0", "0", "0", "0", "0", -1, "00",
     {"60@2015"}, "6000", "1920x1080@60", "0", "0"},
    {"OffWithTheHdmiOutputSendsItsResolution", ENUM_MODE_USER_EDIT, "0", "1", "0", "1", "0", "0", "0", -1, "00",
     {"0@2350", "1920x1080x59.94@2355", "0@2350"}, "6000", "1920x1080@59.94", "0", "0"},
    {"OffDoubledBy3D", ENUM_MODE_USER_EDIT, "0", "0", "0", "0", "0", "0", "0", -1, "10", {"0@2350"}, "6000",
     "1920x1080@120", "0", "0"},
    {"OffFrameSequential3DNotDoubled", ENUM_MODE_USER_EDIT, "0", "0", "0", "0", "0", "0", "0", -1, "12",
     {"0@2350"}, "6000", "1920x1080@60", "0", "0"},
    {"OffSendingCardFollowsItsInput", ENUM_MODE_USER_EDIT, "0", "1", "2", "0", "0", "20000", "0", -1, "00",
     {"0@2350"}, "5000", "1920x1080@50", "0", "0"},
    {"OffSendingCardInputWithoutPeriod", ENUM_MODE_USER_EDIT, "0", "1", "2", "0", "0", "0", "0", -1, "00",
     {"0@2350"}, "6000", "1920x1080@60", "0", "0"},
    {"OnGenlockCloseToTheOutput", ENUM_MODE_USER_EDIT, "1", "0", "0", "0", "0", "16683", "0", -1, "00", {"1@2350"},
     "5994", "1920x1080@59.94", "1", "0"},
    {"OnInputFarFromTheOutputKeepsIt", ENUM_MODE_USER_EDIT, "1", "0", "0", "0", "3", "20000", "0", -1, "00",
     {"1@2350"}, "6000", "1920x1080@60", "1", "0"},
    {"OnReferenceWithoutPeriod", ENUM_MODE_USER_EDIT, "1", "0", "0", "0", "0", "0", "0", -1, "00", {"1@2350"},
     "6000", "1920x1080@60", "1", "0"},
    {"OnDoubledBy3D", ENUM_MODE_USER_EDIT, "1", "0", "0", "0", "0", "16683", "0", -1, "10", {"1@2350"}, "5994",
     "1920x1080@119.88", "1", "0"},
    {"OnSendingCardTakesTheReference", ENUM_MODE_USER_EDIT, "1", "0", "2", "0", "3", "20000", "0", -1, "00",
     {"1@2350"}, "5000", "1920x1080@50", "1", "0"},
    {"OnSendingCardLowLatencyKept", ENUM_MODE_USER_EDIT, "1", "0", "2", "0", "0", "16683", "1", 0, "00", {}, "6000",
     "", "0", "1"},
    {"OnSendingCardLowLatencyKeptByEsc", ENUM_MODE_USER_EDIT, "1", "0", "2", "0", "0", "16683", "1", 2, "00", {},
     "6000", "", "0", "1"},
    {"OnSendingCardLowLatencyGivenUp", ENUM_MODE_USER_EDIT, "1", "0", "2", "0", "0", "16683", "1", 1, "00",
     {"0@1055", "1@2350"}, "5994", "1920x1080@59.94", "1", "0"},
};

class SyncStatus : public Synchronisation, public ::testing::WithParamInterface<SyncCase> {};

// The logs are cleared after the set-up, so the comparisons see just what the one SetParaToXml
// call caused.
TEST_P(SyncStatus, TheOutputRateTheLabelAndWhatIsSent)
{
    const SyncCase& c = GetParam();
    set(2350, c.previous);
    set(3210, c.workingMode);
    set(3209, c.outputMode);
    set(2351, c.source);
    set(1055, c.lowLatency);
    set(2359, QString(c.threeD[0]));
    set(2360, QString(c.threeD[1]));
    set(2354, c.outputMode[0] == '1' ? "7" : "8"); // the HDMI output at 59.94
    set(2101, "2");
    // Puts the period where the processor will look for it. Switching off in the sending-card mode
    // reads the main layer's input, slot 2 to match item 2101. Otherwise source 0 is genlock in
    // slot 4, and a chosen input sits one slot below its source number, so source 3 is slot 2.
    if (QString(c.workingMode) == "2" && QString(c.value) == "0")
        slot(2, 105, c.period); // the main layer's input
    else if (QString(c.source) == "0")
        slot(4, 254, c.period); // the genlock reference, reported as slot 4
    else
        slot(QString(c.source).toInt() - 1, 105, c.period);
    // Cases that expect no box clear the flag of item 3123; the others leave it alone and queue
    // the answer under the dialog's name. The last check then demands exactly that dialog, or
    // none.
    if (c.answer < 0)
        ZORV::g_dialogConfig[item(3123)].flag = false;
    else
        dialogs->answers.insert("OpenSynNeedToCloseLowLatency", c.answer);
    clearLogs();

    processor->SetParaToXml(c.value, item(2350), c.mode);

    EXPECT_EQ(c.sent, sent());
    EXPECT_EQ(c.rate, value(3241));
    const QString label(c.label);
    // An empty label means the request was refused: neither the screen label nor the
    // synchronisation state may be touched. With a label, one call of each is required, so a
    // repeated update fails too.
    EXPECT_EQ(label.isEmpty() ? QStringList() : QStringList {"SetScreenRes(" + label + ")"}, homeCalls("SetScreenRes"));
    EXPECT_EQ(label.isEmpty() ? QStringList() : QStringList {"SetSynModeState(1)"}, homeCalls("SetSynModeState"));
    EXPECT_EQ(c.syncAfter, value(2350));
    EXPECT_EQ(c.lowLatencyAfter, value(1055));
    EXPECT_EQ(c.answer < 0 ? QStringList() : QStringList {"OpenSynNeedToCloseLowLatency"}, shown());
}

INSTANTIATE_TEST_SUITE_P(Table, SyncStatus, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<SyncCase>& i) { return std::string(i.param.name); });

// The first check runs before processEvents and proves that the report made no direct call; the
// second finds it delivered as a slot. The logs are cleared before the user's edit, which must
// appear without the event loop running.
TEST_F(Synchronisation, AfterTheStartUpAReportedStatusReachesTheHomeWindowThroughTheQueue)
{
    ZORV::ParaProcess::init_20m_flg = true;
    processor->SetParaToXml("0", item(2350), ENUM_MODE_DEVICE_REPORT);
    EXPECT_TRUE(homeCalls("SynModeState").isEmpty());
    QCoreApplication::processEvents();
    EXPECT_EQ(QStringList {"slot_SetSynModeState(1)"}, homeCalls("SynModeState"));
    clearLogs();
    processor->SetParaToXml("0", item(2350), ENUM_MODE_USER_EDIT); // a user's edit is shown at once
    EXPECT_EQ(QStringList {"SetSynModeState(1)"}, homeCalls("SynModeState"));
}

TEST_F(Synchronisation, TheSourceShowsItsLabelOnTheHomeWindowAndIsSent)
{
    processor->SetParaToXml("3", item(2351), ENUM_MODE_USER_EDIT);
    EXPECT_EQ(QStringList {"SetSynMode(DVI1)"}, window->log.calls());
    EXPECT_EQ(QStringList {"3@2351"}, sent());
}

// An edit of 2352 is stored but held back until 2355 is applied. A report is passed to row 227
// once init_20m_flg is set, and not before.
TEST_F(Synchronisation, TheHdmiOutputModeGoesWithApplyOnly)
{
    processor->SetParaToXml("1", item(2352), ENUM_MODE_USER_EDIT);
    EXPECT_TRUE(sent().isEmpty());
    EXPECT_EQ("1", value(2352));
    processor->SetParaToXml("0", item(2352), ENUM_MODE_DEVICE_REPORT); // before the start-up: not shown
    EXPECT_TRUE(row(227).log.calls().isEmpty());
    ZORV::ParaProcess::init_20m_flg = true;
    processor->SetParaToXml("1", item(2352), ENUM_MODE_DEVICE_REPORT);
    EXPECT_EQ(QStringList {"SetParaEntry(2352,1,0)"}, row(227).log.calls());
}

struct ResolutionCase {
    const char* name;
    const char* value;
    // The table's item is 3216 plus the resolution key: key 0 gives 3216 and key 7 gives 3223.
    int table;        // the frame-rate table taken, 0 none
    bool withRow;
};

std::ostream& operator<<(std::ostream& os, const ResolutionCase& c) { return os << c.name; }

// The last three cases must leave the rate record alone: the row is absent, key 16 would lead to
// 3232, or the text is not a number.
const ResolutionCase kResolutions[] = {
    {"FullHdTakesItsNineRates", "7", 3223, true},
    {"XgaTakesItsSixRates", "0", 3216, true},
    {"WithoutTheRateRowNothingChanges", "7", 0, false},
    {"ATableBeyondTheLastIsNotTaken", "16", 0, true},
    {"NoNumberTakesNoTable", "x", 0, true},
};

class HdmiResolution : public Synchronisation, public ::testing::WithParamInterface<ResolutionCase> {};

// Choosing a resolution copies the options, their states and the current value of the matching
// table into item 2354 and refreshes row 229, without sending anything.
TEST_P(HdmiResolution, TheFrameRatesOfTheResolution)
{
    const ResolutionCase& c = GetParam();
    // A single-option record is written first, so that a copied table shows as a change and an
    // untouched record can be compared as a whole.
    ZORV::ST_ItemInfo before = record(2354);
    before.Params = {{"0", "1"}};
    before.Params1 = {{"0", "Enable"}};
    before.strCurValue = "0";
    store->updataMenuItem(item(2354), before);
    // Emptying the registry drops the rows; the store and the processor are put back because the
    // call still needs them.
    if (!c.withRow) {
        resetRegistry();
        ZORV::ZorvObject::CreateObjectToPool(ZORV::ENUM_MENUANALYSIS, store.get());
        ZORV::ZorvObject::CreateObjectToPool(ZORV::ENUM_PARAPROCESS, processor.get());
    }
    processor->SetParaToXml(c.value, item(2353), ENUM_MODE_USER_EDIT);
    const ZORV::ST_ItemInfo rate = record(2354);
    if (c.table == 0) {
        EXPECT_EQ(before, rate);
        return;
    }
    const ZORV::ST_ItemInfo table = record(c.table);
    EXPECT_EQ(table.Params, rate.Params);
    EXPECT_EQ(table.Params1, rate.Params1);
    EXPECT_EQ(table.strCurValue, rate.strCurValue);
    EXPECT_EQ("FrameRate", rate.Tag); // the rest of the record is its own
    EXPECT_EQ(QStringList {"SetParaEntry(2354,,2)"}, row(229).log.calls());
    EXPECT_TRUE(sent().isEmpty());
}

INSTANTIATE_TEST_SUITE_P(Table, HdmiResolution, ::testing::ValuesIn(kResolutions),
                         [](const ::testing::TestParamInfo<ResolutionCase>& i) { return std::string(i.param.name); });

// The "0" passed in is not what goes out: the labels of 2353 and 2354 are joined to 1920x1080x60.
// The main layer is at full screen but 800 wide, so an unwanted resize would show in item 2103.
TEST_F(Synchronisation, ApplyOfTheMonitorModeSendsTheResolutionAndResizesNothing)
{
    set(2352, "0");
    set(3209, "1");
    set(2102, "0");
    set(2103, "800");
    processor->SetParaToXml("0", item(2355), ENUM_MODE_USER_EDIT);
    EXPECT_EQ((QStringList {"0@2352", "1920x1080x60@2355"}), sent());
    EXPECT_EQ(QStringList {"Waiting"}, shown());
    EXPECT_EQ("0", value(3209));
    EXPECT_EQ("800", value(2103));
    EXPECT_TRUE(homeCalls("SetScreenRes").isEmpty());
}

// The fixed output turns 3D off first, then resizes the full-screen layers, and sends the mode and
// the resolution last. The new widths are checked in the store, since the send log lists just the
// heights. PIP2 is scaled freely and keeps its size, but its full-screen option becomes available
// again.
TEST_F(Synchronisation, ApplyOfTheVideoOutputFixesTheOutputAndTheFullScreenLayers)
{
    set(2352, "1");
    set(2354, "7"); // "59.94"
    set(2359, "1");
    set(2102, "0"); // the main layer and PIP1 at full screen
    set(2112, "0");
    set(2122, "2"); // PIP2 scaled freely, its full-screen choice blocked
    set(1040, "0");
    // The record is a local copy, so the blocked option takes effect when it is written back to
    // the store.
    ZORV::ST_ItemInfo pip2 = record(2122);
    pip2.Params1.insert("0", "Disable");
    store->updataMenuItem(item(2122), pip2);
    store->UpdataItemEnable(item(1056), true);
    LogCapture log;
    processor->SetParaToXml("0", item(2355), ENUM_MODE_USER_EDIT);

    EXPECT_EQ((QStringList {"0@2359", "1080@2104", "1080@2114", "1@2352", "1920x1080x59.94@2355"}), sent());
    EXPECT_EQ("1", value(3209));
    EXPECT_EQ("1920", value(3239));
    EXPECT_EQ("1080", value(3240));
    EXPECT_EQ("5994", value(3241));
    EXPECT_EQ(QStringList {"SetScreenRes(1920x1080@59.94)"}, homeCalls("SetScreenRes"));
    EXPECT_TRUE(log.contains("----------------- Set Sres Res ----------------- 1920x1080@59.94"));
    EXPECT_FALSE(record(1056).Enable); // no 3D at a fixed resolution
    EXPECT_EQ("0", value(2359));
    EXPECT_EQ("1920", value(2103));
    EXPECT_EQ("1080", value(2104));
    EXPECT_EQ("1920", value(2113));
    EXPECT_EQ("1080", value(2114));
    EXPECT_EQ("Enable", record(2122).Params1.value("0"));
}

// Three reports in turn: before the start-up the box opens directly; after it with m_bGriddReady
// unset nothing opens; once that flag is set the home window gets slot_CreateDialog through the
// queue.
TEST_F(Synchronisation, ApplyReportedShowsTheWaitingBoxBeforeTheStartUpAndAfterItOnceTheDaemonIsReady)
{
    set(2352, "0");
    processor->SetParaToXml("0", item(2355), ENUM_MODE_DEVICE_REPORT);
    EXPECT_EQ(QStringList {"Waiting"}, shown());
    EXPECT_EQ(QStringList {"SetParaEntry(2355,1920x1080x60,0)"}, row(230).log.calls());
    clearLogs();
    ZORV::ParaProcess::init_20m_flg = true;
    processor->SetParaToXml("0", item(2355), ENUM_MODE_DEVICE_REPORT);
    // Events are run before the negative checks, otherwise a call still waiting in the queue would
    // pass as absent.
    QCoreApplication::processEvents();
    EXPECT_TRUE(shown().isEmpty());
    EXPECT_TRUE(homeCalls("slot_CreateDialog").isEmpty());
    processor->m_bGriddReady = true;
    processor->SetParaToXml("0", item(2355), ENUM_MODE_DEVICE_REPORT);
    QCoreApplication::processEvents();
    EXPECT_EQ(QStringList {"slot_CreateDialog()"}, homeCalls("slot_CreateDialog"));
}

} // namespace
