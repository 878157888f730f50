// Screen configuration: the advanced configuration port by port with its per-port store and the low-latency
// check, a port's stored items shown on its page, the configuration by cabinets with its wiring and port-load
// checks (32-bit products), the cabinet files from a fixture directory, the output frame rate, and the LED
// screen's colour presets with their send order.

#include "devicepath.h"
#include "fpxtest.h"
#include "menudirectory.h"
#include "modeharness.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>

#include <gtest/gtest.h>

namespace {

using namespace zorv::fpxtest;
using ZORV::ENUM_MenuIndex;
using ZORV::ENUM_MODE_DEVICE_REPORT;
using ZORV::ENUM_MODE_SET_XML;
using ZORV::ENUM_MODE_USER_EDIT;

ENUM_MenuIndex item(int index) { return static_cast<ENUM_MenuIndex>(index); }
// Ports count from 1 here and own five items in a row: rows, columns, horizontal start, vertical
// start and wiring. Port 3's horizontal start is 3151 + 5 * 2 + 2 = 3163. The page items 2382 to
// 2386 follow the same order, so j serves for both.
int stored(int port, int j) { return 3151 + 5 * (port - 1) + j; }

class Screen : public ModeHarness {
protected:
    // An edit by the user and a report from the device take the same path and differ in the mode
    // alone. Many tests below rest on that difference, as a report often stores or shows a value
    // without its side effects.
    void edit(int index, const QString& v) { processor->SetParaToXml(v, item(index), ENUM_MODE_USER_EDIT); }
    void report(int index, const QString& v) { processor->SetParaToXml(v, item(index), ENUM_MODE_DEVICE_REPORT); }
    // Every port starting at line `v`, port `odd` at `at`.
    void verticalStarts(int v, int odd = 0, int at = 0)
    {
        // The default odd port 0 matches none of the ports 1 to 10, so a call with one argument
        // lines them all up.
        for (int p = 1; p <= 10; ++p)
            set(stored(p, 3), QString::number(p == odd ? at : v));
    }
};

// --- The advanced configuration --------------------------------------------------------------------------------

struct StatusCase {
    const char* name;
    const char* value;
    const char* workingMode;
    bool rowsEnabled;
    // The switch enables the entry as a video controller but leaves it disabled in working mode 2.
    bool mode3DEnabled; // 1056 after (before: disabled)
    bool quickWarns;    // dialog 1000 shown on entering the quick configuration
};

std::ostream& operator<<(std::ostream& os, const StatusCase& c) { return os << c.name; }

class AdvancedStatus : public Screen, public ::testing::WithParamInterface<StatusCase> {};

TEST_P(AdvancedStatus, TheRowsTheWarningsAndThe3DEntryFollowTheSwitch)
{
    const StatusCase& c = GetParam();
    // The items from 2380 on lie on the rows from 263 on, in step: 2384 is on row 267 and 2386 on
    // row 269.
    for (int r = 263; r <= 270; ++r)
        row(r);
    row(127);
    set(3210, c.workingMode);
    // The entries start in the state opposite to the expected one, or disabled for 1056, so a
    // switch that changes no entry cannot pass the rows that expect a change.
    store->UpdataItemEnable(item(1056), false);
    for (int i = 2381; i <= 2387; ++i)
        store->UpdataItemEnable(item(i), !c.rowsEnabled);
    edit(2380, c.value);
    for (int i = 2381; i <= 2387; ++i)
        EXPECT_EQ(c.rowsEnabled, record(i).Enable) << i;
    EXPECT_EQ(c.mode3DEnabled, record(1056).Enable);
    // The two dialog flags exclude each other: with the advanced configuration on, entering the
    // quick one warns; with it off, entering the advanced one does.
    EXPECT_EQ(c.quickWarns, ZORV::g_dialogConfig[item(1000)].flag);
    EXPECT_EQ(!c.quickWarns, ZORV::g_dialogConfig[item(2012)].flag);
    EXPECT_EQ(c.rowsEnabled ? "1" : "0", value(3138));
    EXPECT_EQ(QStringList {QStringLiteral("%1@2380").arg(c.value)}, sent());
}

const StatusCase kStatuses[] = {
    {"OnAsAVideoController", "1", "0", true, true, true},
    {"OnAsASendingCard", "1", "2", true, false, true},
    {"Off", "0", "0", false, false, false},
};

INSTANTIATE_TEST_SUITE_P(Switch, AdvancedStatus, ::testing::ValuesIn(kStatuses),
                         [](const auto& info) { return std::string(info.param.name); });

// Choosing a port copies its five stored items onto the page and refreshes the horizontal offset's
// row. It is a change of view, so no value goes to the device.
TEST_F(Screen, ChoosingAPortShowsItsStoredItems)
{
    for (int r = 264; r <= 269; ++r)
        row(r);
    const char* port3[] = {"4", "6", "128", "256", "3"};
    for (int j = 0; j < 5; ++j)
        set(stored(3, j), port3[j]);
    report(2381, "3");
    EXPECT_NE("4", value(2382)); // a reported port changes nothing
    edit(2381, "3");
    for (int j = 0; j < 5; ++j)
        EXPECT_EQ(port3[j], value(2382 + j).toStdString()) << j;
    EXPECT_EQ(QStringList {"SetParaEntry(2384,,2)"}, row(267).log.calls());
    EXPECT_TRUE(sent().isEmpty());
}

struct PortItemCase {
    const char* name;
    int index;
    ZORV::ENUM_MODE_SET_XML mode;
    // Rows and columns set the size of the port's area, so a user's change to them makes both
    // offset rows refresh with their present values, here 32 and 16.
    bool refreshes; // the offset rows apply their limits again
    bool checked;                // the low-latency check runs
};

std::ostream& operator<<(std::ostream& os, const PortItemCase& c) { return os << c.name; }

class PortItems : public Screen, public ::testing::WithParamInterface<PortItemCase> {};

// The port chosen in 2381 decides where a page item is stored. With port 7, item 2384 goes to 3151
// + 5 * 6 + 2 = 3183, and port 6 must stay as it was.
TEST_P(PortItems, ThePageItemGoesToItsPortsStoreAndChecksLowLatency)
{
    const PortItemCase& c = GetParam();
    for (int r = 265; r <= 269; ++r)
        row(r);
    row(126);
    set(2381, "7");
    set(2384, "32");
    set(2385, "16");
    set(1055, "1");
    // The low-latency check has to find a reason to act, or the rows that skip it would look the
    // same as those that run it.
    verticalStarts(0, 7, 16); // port 7 apart from the others
    // Setting up the items can leave calls behind, and the lists below are compared whole.
    clearLogs();
    processor->SetParaToXml("16", item(c.index), c.mode);
    EXPECT_EQ("16", value(stored(7, c.index - 2382)));
    EXPECT_NE("16", value(stored(6, c.index - 2382)));
    EXPECT_EQ(c.refreshes ? QStringList {"SetParaEntry(2384,32,2)"} : QStringList {}, row(267).log.calls());
    EXPECT_EQ(c.refreshes ? QStringList {"SetParaEntry(2385,16,2)"} : QStringList {}, row(268).log.calls());
    EXPECT_EQ(c.checked ? "0" : "1", value(1055).toStdString());
    EXPECT_EQ(c.checked ? QStringList {"0@1055"} : QStringList {}, sent());
    EXPECT_EQ(c.checked ? QStringList {"FlowWayCauseCloseLowLatency"} : QStringList {}, shown());
}

// A report of the rows just stores the value, while a report of the vertical offset still runs the
// check. Wiring does not move a port, so it is left out of the check even when the user edits it.
const PortItemCase kPortItems[] = {
    {"RowsRefreshTheOffsets", 2382, ENUM_MODE_USER_EDIT, true, true},
    {"ColumnsRefreshTheOffsets", 2383, ENUM_MODE_USER_EDIT, true, true},
    {"ReportedRowsOnlyStore", 2382, ENUM_MODE_DEVICE_REPORT, false, false},
    {"HorizontalOffsetChecks", 2384, ENUM_MODE_USER_EDIT, false, true},
    {"ReportedVerticalOffsetChecksToo", 2385, ENUM_MODE_DEVICE_REPORT, false, true},
    {"WiringDoesNotCheck", 2386, ENUM_MODE_USER_EDIT, false, false},
};

INSTANTIATE_TEST_SUITE_P(Items, PortItems, ::testing::ValuesIn(kPortItems),
                         [](const auto& info) { return std::string(info.param.name); });

// The offset has to reach the port's store before the check reads it. In the last edit the ports
// are still in line in the store, and it is the new 64 that sets port 2 apart. With low latency
// already off, the value is stored without a dialog.
TEST_F(Screen, AVerticalOffsetThatSetsAPortApartSwitchesLowLatencyOff)
{
    row(126);
    set(2381, "2");
    verticalStarts(0);
    set(1055, "0");
    edit(2385, "64");
    EXPECT_TRUE(shown().isEmpty());
    EXPECT_EQ("64", value(stored(2, 3)));
    set(1055, "1");
    edit(2385, "0"); // back in line with the others
    EXPECT_TRUE(shown().isEmpty());
    edit(2385, "64");
    EXPECT_EQ("0", value(1055));
    EXPECT_EQ(QStringList {"0@1055"}, sent());
    EXPECT_EQ(QStringList {"FlowWayCauseCloseLowLatency"}, shown());
}

TEST_F(Screen, ApplySwitchesLowLatencyOffOnceWhenThePortsDisagree)
{
    row(126);
    row(270);
    set(1055, "1");
    set(3211, "1");
    // With the ten starts at 8 the ports agree, so low latency stays at 1 and is still on for the
    // second part of the test.
    verticalStarts(8);
    edit(2387, "1");
    EXPECT_EQ(QStringList {"Waiting"}, shown());
    EXPECT_EQ(QStringList {"1@2387"}, sent());
    EXPECT_EQ("0", value(3211));
    clearLogs();
    verticalStarts(8, 4, 0);
    edit(2387, "1");
    EXPECT_EQ((QStringList {"Waiting", "FlowWayCauseCloseLowLatency"}), shown());
    // Low latency goes off on the device before the apply command, so the layout is not applied
    // while the two conflict.
    EXPECT_EQ((QStringList {"0@1055", "1@2387"}), sent());
}

TEST_F(Screen, ResetOnceConfirmedPutsEveryPortBack)
{
    for (int r = 264; r <= 269; ++r)
        row(r);
    for (int p = 1; p <= 10; ++p) {
        // 9 is none of the defaults, so an item the reset skipped would show.
        for (int j = 0; j < 5; ++j)
            set(stored(p, j), "9");
    }
    set(2381, "5");
    // The answer 0 declines and must leave the store alone; the answer 1 confirms.
    dialogs->answers["IfResetAdvancedScreenCfg"] = 0;
    edit(2388, "1");
    EXPECT_EQ("9", value(stored(10, 4)));
    dialogs->answers["IfResetAdvancedScreenCfg"] = 1;
    edit(2388, "1");
    const char* defaults[] = {"1", "1", "0", "0", "0"};
    for (int p = 1; p <= 10; ++p) {
        for (int j = 0; j < 5; ++j)
            EXPECT_EQ(defaults[j], value(stored(p, j)).toStdString()) << p << "/" << j;
    }
    // The page returns to port 1 and shows its defaults, although port 5 was chosen before. The
    // reset itself sends no value to the device.
    EXPECT_EQ("1", value(2381));
    for (int j = 0; j < 5; ++j)
        EXPECT_EQ(defaults[j], value(2382 + j).toStdString()) << j;
    EXPECT_TRUE(sent().isEmpty());
}

// Item 3165 is stored(3, 4), the wiring of port 3 and the last of its five. Its arrival completes
// the set and triggers the copy onto the page, by a report as well.
TEST_F(Screen, APortsWiringBringsItsFiveStoredItemsOntoThePage)
{
    const char* port3[] = {"2", "3", "640", "360", "5"};
    // Four items are stored; the fifth, the 5, comes from the changed item itself and must be in
    // the store before the copy.
    for (int j = 0; j < 4; ++j)
        set(stored(3, j), port3[j]);
    edit(3165, "5"); // without the page's rows nothing is copied
    EXPECT_NE("640", value(2384));
    for (int r = 265; r <= 269; ++r)
        row(r);
    report(3165, "5");
    for (int j = 0; j < 5; ++j)
        EXPECT_EQ(port3[j], value(2382 + j).toStdString()) << j;
    EXPECT_EQ(QStringList {"SetParaEntry(2386,,2)"}, row(269).log.calls());
    EXPECT_TRUE(sent().isEmpty());
}

// --- By cabinets -----------------------------------------------------------------------------------------------

struct WiringCase {
    const char* name;
    int index;         // the item changed
    const char* flow;  // 2003
    // Items 2000, 2001 and 2002: cabinet rows, cabinet columns and cabinets on one port.
    int rows, columns, perPort;
    const char* lowLatency;
    bool switchedOff;
};

std::ostream& operator<<(std::ostream& os, const WiringCase& c) { return os << c.name; }

class Wiring : public Screen, public ::testing::WithParamInterface<WiringCase> {};

// With an even flow value, the cabinets of a port must be a multiple of the columns. 8 on 4
// columns leaves no remainder and keeps low latency; 9 leaves 1 and switches it off. The check
// runs from a change to any of the four items.
TEST_P(Wiring, LowLatencyNeedsTheCabinetsOfAPortToFillWholeColumns)
{
    const WiringCase& c = GetParam();
    for (int r : {126, 127, 147, 148, 149, 150})
        row(r);
    set(2003, c.flow);
    set(2000, QString::number(c.rows));
    set(2001, QString::number(c.columns));
    set(2002, QString::number(c.perPort));
    set(1055, c.lowLatency);
    set(3211, "1");
    set(3209, "1");
    clearLogs();
    const int values[] = {c.rows, c.columns, c.perPort};
    // The item is written with the value it already holds, so the check sees exactly the row's
    // numbers. The index less 2000 picks the matching entry.
    processor->SetParaToXml(c.index == 2003 ? QString(c.flow) : QString::number(values[c.index - 2000]),
                            item(c.index), ENUM_MODE_USER_EDIT);
    EXPECT_EQ(c.switchedOff ? "0" : c.lowLatency, value(1055).toStdString());
    EXPECT_EQ(c.switchedOff, sent().contains("0@1055"));
    EXPECT_EQ(c.switchedOff, shown().contains("FlowWayCauseCloseLowLatency"));
    // A change to the wiring also resets 3211 and 3209, whether or not low latency is switched
    // off.
    EXPECT_EQ("0", value(3211));
    EXPECT_EQ("0", value(3209));
    // The changed item is sent last, so a switch-off of low latency reaches the device before it.
    EXPECT_TRUE(sent().last().endsWith(QStringLiteral("@%1").arg(c.index)));
}

// A column count of 0 is taken as 1, which avoids a division by zero and makes 5 cabinets fit.
// 65025 is 255 x 255, so the largest grid leaves no remainder and stays on. An odd flow value
// skips the check, as does low latency that is already off.
const WiringCase kWirings[] = {
    {"EvenWiringFillingTheColumns", 2000, "0", 2, 4, 8, "1", false},
    {"EvenWiringLeavingAColumnShort", 2002, "0", 2, 4, 9, "1", true},
    {"OddWiringIsNotChecked", 2002, "1", 2, 4, 9, "1", false},
    {"LowLatencyOffIsNotChecked", 2001, "0", 2, 4, 9, "0", false},
    {"NoColumnsCountAsOne", 2000, "2", 5, 0, 5, "1", false},
    {"FlowWayItselfChecks", 2003, "4", 1, 4, 9, "1", true},
    {"ColumnsAtTheirLargest", 2001, "0", 255, 255, 65025, "1", false},
};

INSTANTIATE_TEST_SUITE_P(Cases, Wiring, ::testing::ValuesIn(kWirings),
                         [](const auto& info) { return std::string(info.param.name); });

// 9 cabinets on 4 columns already conflict when the rows are reported, yet low latency stays on;
// only 3211 is reset. The reported cabinets per port do run the check, and the switch-off is sent
// although no user edit caused it.
TEST_F(Screen, ReportedRowsNeitherRefreshNorCheckButReportedCabinetsPerPortDo)
{
    row(126);
    row(149);
    set(1055, "1");
    set(2003, "0");
    set(2001, "4");
    set(2002, "9");
    set(3211, "1");
    report(2000, "2");
    EXPECT_EQ("1", value(1055));
    EXPECT_TRUE(row(149).log.calls().isEmpty());
    EXPECT_EQ("0", value(3211));
    report(2002, "9");
    EXPECT_EQ("0", value(1055));
    EXPECT_EQ(QStringList {"0@1055"}, sent());
}

struct LoadCase {
    const char* name;
    const char* flow;
    int rows, columns, perPort;
    int width, height, rate;
    bool threeD;
    bool overload;
};

std::ostream& operator<<(std::ostream& os, const LoadCase& c) { return os << c.name; }

class PortLoad : public Screen, public ::testing::WithParamInterface<LoadCase> {};

// One port carries at most 39,583,333 pixels a second; its cabinets are counted in whole lines of the wiring.
TEST_P(PortLoad, AnOverloadedPortIsShownAndTheWiringKept)
{
    const LoadCase& c = GetParam();
    row(150);
    set(1055, "0");
    set(2000, QString::number(c.rows));
    set(2001, QString::number(c.columns));
    set(2002, QString::number(c.perPort));
    set(3235, QString::number(c.width));
    set(3236, QString::number(c.height));
    set(3241, QString::number(c.rate));
    set(2359, c.threeD ? "1" : "0");
    set(2360, "0");
    edit(2003, c.flow);
    EXPECT_EQ(c.overload, shown().contains("OverLoad")) << shown().join(' ').toStdString();
    EXPECT_EQ(c.flow, value(2003).toStdString());
    EXPECT_EQ(QStringList {QStringLiteral("%1@2003").arg(c.flow)}, sent());
}

// The pairs lie close to the limit. Three cabinets of 220 x 1000 at 60 Hz make 39,600,000, over
// it, and at 219 wide 39,420,000. Eight at 83 make 39,840,000, and at 82 39,360,000. Eight at 50
// make 24,000,000, which fits until 3D doubles it to 48,000,000.
const LoadCase kLoads[] = {
    // Odd wiring by rows: 2 cabinets on 3 rows take 3 (660 pixels wide, over the limit; 2 would be 440).
    {"OddWiringRoundsUpToTheRows", "1", 3, 1, 2, 220, 1000, 6000, false, true},
    {"OddWiringJustWithin", "1", 3, 1, 2, 219, 1000, 6000, false, false},
    // Even wiring by columns: 6 cabinets on 4 columns take 8.
    {"EvenWiringRoundsUpToWholeColumns", "0", 1, 4, 6, 83, 1000, 6000, false, true},
    {"EvenWiringJustWithin", "0", 1, 4, 6, 82, 1000, 6000, false, false},
    {"ThreeDDoublesTheRate", "0", 1, 4, 6, 50, 1000, 6000, true, true},
    {"ThreeDWithoutItWithin", "0", 1, 4, 6, 50, 1000, 6000, false, false},
    // 512 cabinets 128 pixels wide are 65536 pixels: a 16-bit product would make it an empty port.
    {"FullWidthOfSixteenBitsIsNoEmptyPort", "0", 1, 1, 512, 128, 64, 6000, false, true},
};

INSTANTIATE_TEST_SUITE_P(Cases, PortLoad, ::testing::ValuesIn(kLoads),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Screen, AFileRowSendsItsPositionAndNameThenWaitsForTheLoad)
{
    // The row needs both parts beforehand: the position from strPixValue and the name from Tag are
    // joined by a plus into the sent value.
    ZORV::ST_ItemInfo file = record(2006);
    file.Tag = "hall.rcfgx";
    file.strPixValue = "2";
    store->updataMenuItem(item(2006), file);
    edit(2006, "1");
    // Without a linked port the load stops at the warning, before the file is sent.
    EXPECT_EQ(QStringList {"CheckReceiveCard"}, shown());
    EXPECT_TRUE(sent().isEmpty());

    clearLogs();
    set(3313, "1"); // a link on the fourth port
    bool timerRan = false;
    // Started before the edit and due during its wait. It can fire only if the wait keeps the
    // event loop running; a plain sleep would leave timerRan false.
    QTimer::singleShot(100, [&timerRan] { timerRan = true; });
    QElapsedTimer clock;
    clock.start();
    edit(2006, "1");
    EXPECT_GE(clock.elapsed(), 2900);
    EXPECT_TRUE(timerRan); // the wait is a timer: the panel goes on meanwhile
    EXPECT_EQ(QStringList {"2+hall.rcfgx@2006"}, sent());
    EXPECT_EQ((QStringList {"Waiting", "LodeSucceed"}), shown());
    // The waiting dialog must be gone by the time the edit returns.
    EXPECT_EQ(0, dialogs->alive());
}

// One link anywhere is enough; the tenth port is used because a loop that stops short would miss
// it.
TEST_F(Screen, AdvancedConfigurationWithoutAnyLinkWarns)
{
    edit(2012, "1");
    EXPECT_EQ(QStringList {"ScreenConfigFailWaring"}, shown());
    clearLogs();
    set(3319, "1"); // a link on the tenth port
    edit(2012, "1");
    EXPECT_TRUE(shown().isEmpty());
}

struct RateCase {
    const char* name;
    const char* option;
    bool threeD;
    // In hundredths of a hertz, and not doubled by 3D.
    const char* stored; // 3241
    const char* shownRate;
    const char* sentLabel;
};

std::ostream& operator<<(std::ostream& os, const RateCase& c) { return os << c.name; }

// The rate takes three forms from one option. With 3D, option 8 is stored as 5994 and sent as
// 59.94, while the home window shows 2 x 59.94 = 119.88.
class OutputRate : public Screen, public ::testing::WithParamInterface<RateCase> {};

TEST_P(OutputRate, TheLabelIsStoredShownAndSent)
{
    const RateCase& c = GetParam();
    row(164);
    row(127);
    set(3237, "1920");
    set(3238, "1080");
    set(3209, "1");
    set(2359, c.threeD ? "1" : "0");
    set(2360, "1");
    edit(2015, c.option);
    EXPECT_EQ(c.stored, value(3241).toStdString());
    // The filter drops other calls on the window, so the comparison covers just the resolution
    // text, which must appear once.
    EXPECT_EQ(QStringList {QStringLiteral("SetScreenRes(1920x1080@%1)").arg(c.shownRate)},
              window->log.calls().filter("SetScreenRes"));
    EXPECT_EQ(QStringList {QStringLiteral("%1@2015").arg(c.sentLabel)}, sent());
    EXPECT_EQ("0", value(3209));
}

const RateCase kRates[] = {
    {"FiftyNineNineFour", "8", false, "5994", "59.94", "59.94"},
    {"DoubledBy3D", "8", true, "5994", "119.88", "59.94"},
    {"Sixty", "9", false, "6000", "60", "60"},
    {"TwentyThreeNineEight", "0", false, "2398", "23.98", "23.98"},
};

INSTANTIATE_TEST_SUITE_P(Options, OutputRate, ::testing::ValuesIn(kRates),
                         [](const auto& info) { return std::string(info.param.name); });

// A report refreshes the option on its row but leaves 3241 alone, so the stored 6000 stays
// although option 8 stands for 5994.
TEST_F(Screen, AReportedOutputRateIsOnlyShown)
{
    row(164);
    set(3241, "6000");
    report(2015, "8");
    EXPECT_EQ("6000", value(3241));
    EXPECT_TRUE(sent().isEmpty());
    EXPECT_EQ(QStringList {"SetParaEntry(2015,8,0)"}, row(164).log.calls());
}

// The cabinet list page, open, from a fixture directory of cabinet files.
class CabinetFiles : public Screen {
protected:
    // The base has to run first, as the list is registered in the pool and the rows are built on
    // what it sets up.
    void SetUp() override
    {
        Screen::SetUp();
        list = std::make_unique<ZORV::MenuDirectory>(ZORV::ENUM_LOAD_CABFILE_MENU1);
        ASSERT_TRUE(ZORV::ZorvObject::CreateObjectToPool(ZORV::ENUM_LOAD_CABFILE_MENU1, list.get()));
        for (int r = 151; r <= 158; ++r)
            row(r);
    }
    // The registry was given a plain pointer while the test keeps the ownership. It is emptied
    // before the list is destroyed, so it does not hold a dangling pointer.
    void TearDown() override
    {
        resetRegistry();
        list.reset();
        Screen::TearDown();
    }
    // Builds the index the list reads: records of 64 bytes, one for a name, with a character in
    // every second byte and zero between. That is 16-bit text, low byte first, so a record has
    // room for 32 characters and longer names must not be used here.
    void files(const QStringList& names)
    {
        const QString dir = QString::fromStdString(root->at("/usr/zorv/etc/fpx/cabCfg"));
        ASSERT_TRUE(QDir().mkpath(dir));
        QByteArray index;
        for (int i = 0; i < names.size(); ++i) {
            ASSERT_TRUE(zorv::test::writeFile((dir + QStringLiteral("/f%1.rcfgx").arg(i)).toStdString(), "x"));
            QByteArray r(64, '\0');
            for (int k = 0; k < names[i].size(); ++k)
                r[2 * k] = names[i].at(k).toLatin1();
            index += r;
        }
        QFile file(dir + QStringLiteral("/AllCabCfgFileName"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(index);
    }
    // The refresh happens only while the list is the active window, so this must come before the
    // report. A failed assertion here leaves just this helper, and the test goes on.
    void open()
    {
        list->show();
        QApplication::setActiveWindow(list.get());
        ASSERT_EQ(list.get(), QApplication::activeWindow());
    }
    std::unique_ptr<ZORV::MenuDirectory> list;
};

// Name k goes to item 2004 + k on row 151 + k, together with its position, which is later sent
// with the name. The five rows left over cannot be selected and are not redrawn.
TEST_F(CabinetFiles, ALoadedFileRefreshesTheListWithThreeNames)
{
    files({"a.rcfgx", "b.rcfgx", "c.rcfgx"});
    open();
    report(3429, "1");
    EXPECT_EQ(3, list->RowCount());
    for (int k = 0; k < 3; ++k) {
        EXPECT_EQ(QString("abc").mid(k, 1) + ".rcfgx", record(2004 + k).Tag);
        EXPECT_EQ(QString::number(k), record(2004 + k).strPixValue);
        EXPECT_TRUE(record(2004 + k).EnableSelect);
        EXPECT_EQ(QStringList {QStringLiteral("UpdateTagName(%1,%2)").arg(2004 + k).arg(record(2004 + k).Tag)},
                  row(151 + k).log.calls());
    }
    for (int k = 3; k < 8; ++k) {
        EXPECT_FALSE(record(2004 + k).EnableSelect) << k;
        EXPECT_TRUE(row(151 + k).log.calls().isEmpty());
    }
    EXPECT_TRUE(sent().isEmpty());
}

// The count keeps the full 10 although the page has eight rows, and the surplus is logged. The
// last row, item 2004 + 7 = 2011, holds the eighth name, n7.
TEST_F(CabinetFiles, TenNamesFillTheEightRows)
{
    QStringList names;
    for (int i = 0; i < 10; ++i)
        names << QStringLiteral("n%1").arg(i);
    files(names);
    open();
    LogCapture log;
    report(3429, "1");
    EXPECT_EQ(10, list->RowCount());
    EXPECT_TRUE(log.contains("too many file"));
    EXPECT_EQ("n7", record(2011).Tag);
}

// The list is registered but not opened, so the report finds another window active and leaves both
// the records and the row count alone.
TEST_F(CabinetFiles, WithAnotherWindowActiveNothingChanges)
{
    files({"a.rcfgx"});
    const QString before = record(2004).Tag;
    report(3429, "1");
    EXPECT_EQ(before, record(2004).Tag);
    EXPECT_EQ(0, list->RowCount());
}

// --- LED screen colour -----------------------------------------------------------------------------------------

struct ColourCase {
    const char* name;
    const char* value;
    ZORV::ENUM_MODE_SET_XML mode;
    // The three gains joined by commas, as stored after the change.
    const char* gains;   // R,G,B after
    bool enabled;
    QStringList sent;
};

std::ostream& operator<<(std::ostream& os, const ColourCase& c) { return os << c.name; }

class Colour : public Screen, public ::testing::WithParamInterface<ColourCase> {};

// A preset chosen by the user writes its gains, locks them and sends them in the order red, green,
// blue. The custom entry unlocks them and keeps 10,20,30 without sending.
TEST_P(Colour, APresetFillsAndLocksTheGainsTheCustomOneUnlocksThem)
{
    const ColourCase& c = GetParam();
    storingRows(273, 276);
    set(2391, "10");
    set(2392, "20");
    set(2393, "30");
    // The gains start with the opposite enable state, so both locking and unlocking have to be
    // done by the call itself.
    for (int i = 2391; i <= 2393; ++i)
        store->UpdataItemEnable(item(i), !c.enabled);
    clearLogs();
    processor->SetParaToXml(c.value, item(2390), c.mode);
    EXPECT_EQ(c.gains, (value(2391) + "," + value(2392) + "," + value(2393)).toStdString());
    for (int i = 2391; i <= 2393; ++i)
        EXPECT_EQ(c.enabled, record(i).Enable) << i;
    EXPECT_EQ(c.sent, sent());
}

// Warm, as an edit, replaces 10,20,30 with 255,213,161 and locks them. The same value as a report
// leaves the numbers, unlocks the gains and sends none of them, so a device's report is not echoed
// back to it.
const ColourCase kColours[] = {
    {"Standard", "0", ENUM_MODE_USER_EDIT, "255,249,253", false, {"255@2391", "249@2392", "253@2393"}},
    {"Cool", "1", ENUM_MODE_USER_EDIT, "191,211,255", false, {"191@2391", "211@2392", "255@2393"}},
    {"Warm", "2", ENUM_MODE_USER_EDIT, "255,213,161", false, {"255@2391", "213@2392", "161@2393"}},
    {"CustomKeepsTheUsersGains", "3", ENUM_MODE_USER_EDIT, "10,20,30", true, {}},
    {"ReportedPresetUnlocksTheGains", "2", ENUM_MODE_DEVICE_REPORT, "10,20,30", true, {}},
    {"UnknownPresetSendsEmptyGains", "7", ENUM_MODE_USER_EDIT, "10,20,30", false, {"@2391", "@2392", "@2393"}},
};

INSTANTIATE_TEST_SUITE_P(Presets, Colour, ::testing::ValuesIn(kColours),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Screen, AReportedPresetIsShownOnItsRow)
{
    row(273);
    report(2390, "2");
    EXPECT_EQ(QStringList {"SetParaEntry(2390,2,0)"}, row(273).log.calls());
}

// Gamma goes out before the gains. The preset falls back to 0 in the store but is not sent itself;
// the device gets the three standard gains in its place, and they end up locked as after choosing
// that preset.
TEST_F(Screen, ColourResetSendsGammaThenTheStandardGains)
{
    storingRows(272, 276);
    set(2389, "2.2");
    set(2390, "1");
    clearLogs();
    edit(2394, "1");
    EXPECT_EQ((QStringList {"2.8@2389", "255@2391", "249@2392", "253@2393"}), sent());
    EXPECT_EQ("2.8", value(2389));
    EXPECT_EQ("0", value(2390));
    for (int i = 2391; i <= 2393; ++i)
        EXPECT_FALSE(record(i).Enable) << i;
}

} // namespace
