// The working-mode switch: every current mode against every target, with what is sent, the main-menu entries
// enabled, the home window the panel returns to, the key LEDs and the check marks; the sending-card mode's
// entering and leaving sequences as ordered send logs, their frame rates, priorities, Fn key and layer lines.

#include "modeharness.h"

#include "keyevent.h"
#include "proto3rdreceiveparse.h"

#include <QCoreApplication>
#include <QRegularExpression>

#include <gtest/gtest.h>

namespace {

using namespace zorv::fpxtest;
using ZORV::ENUM_MenuIndex;
using ZORV::ENUM_MODE_DEVICE_REPORT;
using ZORV::ENUM_MODE_USER_EDIT;

// Checks the switch between the panel's working modes, requested by writing 1 to item 1067, 1068
// or 1069 and kept as a value in item 3210. A matrix of current and target modes covers what the
// switches have in common: messages, locked menu entries, check marks, the key LED and the home
// window. Further tests follow the long sequences that enter and leave the sending-card mode,
// where the order of the messages is part of the result. They build the old mode by hand in the
// store, clear the logs, make one call and compare. Home-window calls made directly must be read
// before delivered(), which empties that log.
ENUM_MenuIndex item(int index) { return static_cast<ENUM_MenuIndex>(index); }

// The order fixes the meaning of the nine-character strings: "111100111" has zeros at the fifth
// and sixth places, so entries 6 and 7 are locked.
const int kEntries[] = {1, 2, 3, 4, 6, 7, 8, 9, 11}; // the main-menu entries the modes lock

// Adds to the harness the rows these switches write through, the idle timer and helpers that turn
// groups of records into short strings.
class WorkingModes : public ModeHarness {
protected:
    void SetUp() override
    {
        ModeHarness::SetUp();
        for (int r : {13, 14, 16, 18, 22, 25, 27, 29, 33, 50, 52, 54, 70, 100, 101, 121, 127, 183, 187, 194, 218,
                      225, 226, 231, 235, 413})
            storingRow(r);
        storingRows(142, 144);
        storingRows(164, 176);
        storingRows(220, 222);
        page(5);
        // The pool receives a bare pointer and the fixture keeps the ownership, so the timer has
        // to outlive its use by the processor.
        timer = std::make_unique<FakeIdleTimer>();
        ZORV::ZorvObject::CreateObjectToPool(ZORV::ENUM_GLOBAL_TIMER, timer.get());
        set(3239, "1920");
        set(3240, "1080");
        set(3241, "6000");
        set(1005, "0");
        set(1006, "0");
        // Both windows start visible, which lets a test see that a switch has hidden one of them.
        window->show();
        fiber->show();
    }
    void TearDown() override
    {
        // The harness is taken down first; freeing the timer before that would leave the pool's
        // pointer dangling meanwhile.
        ModeHarness::TearDown();
        timer.reset();
    }
    // Input slot k as the device reported it.
    void slot(int k, unsigned char code, const char* state, const char* width, const char* height,
              const char* period, const char* interlaced = "0")
    {
        // The items of a slot are consecutive: for slot 2 they run from 3261 (code) through 3263
        // (state) to 3266 (period). The tests below use state "3" for an input with a signal and
        // "0" for one without.
        const auto key = static_cast<unsigned char>(k);
        ZORV::Proto3rdReceiveParse::inputSourceCode.insert(key, {key, code});
        set(3247 + 7 * k, QString::number(code));
        set(3248 + 7 * k, interlaced);
        set(3249 + 7 * k, state);
        set(3250 + 7 * k, width);
        set(3251 + 7 * k, height);
        set(3252 + 7 * k, period);
    }
    // Needs one character for each element of kEntries, '1' for enabled. The loop's 9 must follow
    // the array if it changes.
    void entries(const char* enabled)
    {
        for (int i = 0; i < 9; ++i)
            store->UpdataItemEnable(item(kEntries[i]), enabled[i] == '1');
    }
    std::string entries()
    {
        std::string s;
        for (int e : kEntries)
            s += record(e).Enable ? '1' : '0';
        return s;
    }
    // Joins the Choice of 1067, 1068 and 1069, so "001" means that the sending card alone is
    // ticked.
    std::string marks()
    {
        std::string s;
        for (int i = 1067; i <= 1069; ++i)
            s += record(i).Choice.toStdString();
        return s;
    }
    // Keeps the send order while dropping other items. The "@" and the end anchor tie the match to
    // the whole item number, so a value that happens to contain it does not count.
    QStringList sentFor(const char* indexes)
    {
        return sent().filter(QRegularExpression(QStringLiteral("@(%1)$").arg(indexes)));
    }
    // The home-window calls delivered through the queue.
    QStringList delivered()
    {
        // Throws away the direct calls made so far, so the returned list holds just what the event
        // loop delivers.
        window->log.clear();
        QCoreApplication::processEvents();
        return window->log.calls();
    }

    std::unique_ptr<FakeIdleTimer> timer;
};

// Each mode as it leaves the panel: the locked entries and the check marks.
struct ModeState {
    const char* value; // 3210
    const char* entries;
    const char* marks;
};

// SwitchCase refers to these by position, not by the value of 3210: position 3 is the mode stored
// as "7".
const ModeState kStates[] = {
    {"0", "111111111", "100"}, // video controller
    {"1", "000000000", "010"}, // fiber converter
    {"2", "111100111", "001"}, // sending card: no presets, no image mosaic
    {"7", "111111111", "000"}, // none of the three
};

// One cell of the matrix. The fields current and after are positions in kStates, while index is
// the item written.
struct SwitchCase {
    const char* name;
    int current; // row of kStates
    int index;   // 1067, 1068 or 1069
    int after;   // row of kStates the panel is left in
    QStringList modeSent; // what is sent for 1067, 1068, 1069 and 3397
    // False where the sending card is entered or left, because those sequences send many more
    // items; they are compared in full by the SendingCard tests.
    bool allSent;         // nothing else is sent
    // Set when exactly one side of the switch is the fiber converter: 2 on entering it, 0 on
    // leaving it.
    int home;             // the home window the idle timer is given: 0 or 2; -1 none
    char led5;            // a key LED lit before the switch, after it
};

std::ostream& operator<<(std::ostream& os, const SwitchCase& c) { return os << c.name; }

// The three lists give the mode messages in send order. Item 1067 appears in none of them: the
// video controller is announced by switching 1068 and 1069 off.
const QStringList kToVideo = {"0@1068", "0@1069", "0@3397"};
const QStringList kToFiber = {"1@1068", "0@3397"};
const QStringList kToCard = {"1@1069", "1@3397", "0@1068"};

// Four starting modes times three targets. Choosing the mode already in force expects no messages
// and no move of the home window.
const SwitchCase kSwitches[] = {
    {"VideoToVideo", 0, 1067, 0, {}, true, -1, '1'},
    {"FiberToVideo", 1, 1067, 0, kToVideo, true, 0, '1'},
    {"CardToVideo", 2, 1067, 0, kToVideo, false, -1, '1'},
    {"NoneToVideo", 3, 1067, 0, kToVideo, true, -1, '1'},
    {"VideoToFiber", 0, 1068, 1, kToFiber, true, 2, '0'},
    {"FiberToFiber", 1, 1068, 1, {}, true, -1, '0'},
    {"CardToFiber", 2, 1068, 1, kToFiber, false, 2, '0'},
    {"NoneToFiber", 3, 1068, 1, kToFiber, true, 2, '0'},
    {"VideoToCard", 0, 1069, 2, kToCard, false, -1, '1'},
    {"FiberToCard", 1, 1069, 2, kToCard, false, 0, '1'},
    {"CardToCard", 2, 1069, 2, {}, true, -1, '1'},
    {"NoneToCard", 3, 1069, 2, kToCard, false, -1, '1'},
};

class ModeSwitch : public WorkingModes, public ::testing::WithParamInterface<SwitchCase> {};

// The old mode is written straight into the store instead of being reached by a switch, so a fault
// in one switch cannot disturb the starting point of another case.
TEST_P(ModeSwitch, SendsEntriesHomeWindowLedsAndMarks)
{
    const SwitchCase& c = GetParam();
    const ModeState& from = kStates[c.current];
    set(3210, from.value);
    entries(from.entries);
    for (int i = 0; i < 3; ++i)
        store->UpdataItemCurChoice(item(1067 + i), QString(from.marks[i]));
    // Lit beforehand so that both outcomes mean something: the LED must be out in the
    // fiber-converter mode and on in the others.
    KeyEvent::SendLedCommand(5, ZORV::LED_ON);
    if (QString(from.value) == "1")
        KeyEvent::LightFiber(true); // as entering the fiber-converter mode left the LEDs
    clearLogs();

    processor->SetParaToXml("1", item(c.index), ENUM_MODE_USER_EDIT);

    const ModeState& to = kStates[c.after];
    EXPECT_EQ(to.value, value(3210));
    // Compares the mode messages in order, even when a sending-card sequence surrounds them.
    EXPECT_EQ(c.modeSent, sentFor("1067|1068|1069|3397"));
    if (c.allSent) {
        EXPECT_EQ(c.modeSent, sent());
    }
    // Leaving the sending-card mode sends the main layer's position again, last.
    if (c.current == 2 && c.index != 1069) {
        EXPECT_EQ((QStringList {"0@2105", "0@2106"}), sent().mid(sent().size() - 2));
    }
    EXPECT_EQ(to.entries, entries());
    EXPECT_EQ(to.marks, marks());
    EXPECT_EQ(c.led5, led(5));
    // Without a change of home window, the timer and page 5 must stay untouched and both windows
    // visible. Otherwise both are told the new number, and the window belonging to that number is
    // hidden.
    if (c.home < 0) {
        EXPECT_TRUE(timer->log.calls().isEmpty());
        EXPECT_TRUE(page(5).log.calls().isEmpty());
        EXPECT_TRUE(window->isVisible());
        EXPECT_TRUE(fiber->isVisible());
    } else {
        EXPECT_EQ(QStringList {QStringLiteral("ChangeMainWindow(%1)").arg(c.home)}, timer->log.calls());
        EXPECT_EQ(QStringList {QStringLiteral("SetParentPage(%1)").arg(c.home)}, page(5).log.calls());
        EXPECT_FALSE((c.home == 0 ? static_cast<QWidget*>(window.get()) : fiber.get())->isVisible());
        EXPECT_EQ(c.home == 2, window->log.calls().contains("SetDotDisplay(false)"));
    }
}

INSTANTIATE_TEST_SUITE_P(Matrix, ModeSwitch, ::testing::ValuesIn(kSwitches),
                         [](const ::testing::TestParamInfo<SwitchCase>& i) { return std::string(i.param.name); });

// The report carries an empty value and still counts as a request for the mode; row 142 gets it
// unchanged. Nothing is sent because the panel is already the video controller.
TEST_F(WorkingModes, AReportedModeShowsOnItsRowAndSendsNothingWhenAlreadyIn)
{
    processor->SetParaToXml("", item(1067), ENUM_MODE_DEVICE_REPORT);
    EXPECT_EQ(QStringList {"SetParaEntry(1067,,0)"}, row(142).log.calls());
    EXPECT_TRUE(sent().isEmpty());
}

// The reference options are all disabled first, so those found enabled afterwards were enabled by
// the switch. Option 4 is SDI, one above its slot 3, and it follows bHaveSDI even though the slot
// reports a signal. PIP2 is on with source 3, hence the name DVI2 for layer 2.
TEST_F(WorkingModes, EnteringTheVideoControllerSetsTheSdiReferenceByTheInputsAndTheAudioOutputs)
{
    ZORV::ST_ItemInfo sync = record(2351);
    for (auto it = sync.Params1.begin(); it != sync.Params1.end(); ++it)
        it.value() = "Disable";
    store->updataMenuItem(item(2351), sync);
    slot(3, 48, "3", "1920", "1080", "16666"); // the SDI input, reported as slot 3
    ZORV::ParaProcess::bHaveSDI = false;
    set(3210, "7");
    set(3091, "1");
    set(2110, "0");
    set(2120, "1");
    set(2121, "3");
    processor->SetParaToXml("1", item(1067), ENUM_MODE_USER_EDIT);
    const ZORV::ST_ItemInfo after = record(2351);
    EXPECT_EQ("Disable", after.Params1.value("0")); // genlock keeps its state
    for (int k = 1; k <= 7; ++k)
        EXPECT_EQ(k == 4 ? "Disable" : "Enable", after.Params1.value(QString::number(k))) << k;
    EXPECT_EQ("Enable", record(2356).Params1.value("2"));
    EXPECT_EQ("Enable", record(2356).Params1.value("3"));
    const QStringList calls = window->log.calls();
    EXPECT_TRUE(calls.contains("SetDevNameState(0)"));
    EXPECT_TRUE(calls.contains("ChangeDevName(RW5400)"));
    EXPECT_TRUE(calls.contains("SetWindowState(1,1)"));
    EXPECT_TRUE(calls.contains("SetLayerName(2,DVI2)"));

    ZORV::ParaProcess::bHaveSDI = true;
    set(3210, "7");
    // Item 3210 was set back to 7 before this call; without that the mode would already be in
    // force and the call would change nothing.
    processor->SetParaToXml("1", item(1067), ENUM_MODE_USER_EDIT);
    EXPECT_EQ("Enable", record(2351).Params1.value("4"));
}

// ---------------------------------------------------------------------------------------------------------------
// The sending-card mode

class SendingCard : public WorkingModes {
protected:
    void SetUp() override
    {
        WorkingModes::SetUp();
        // The period 16683 gives 1000000 / 16683 = 59.94 Hz, different from the 60 Hz of item
        // 2015, so a test can tell which of the two set the rate.
        slot(2, 106, "3", "1920", "1080", "16683", "1"); // DVI1, interlaced 59.94
        set(2101, "0");
        set(2015, "9"); // "60"
    }
};

// The starting values are chosen so that the steps have something to undo: the main layer lies
// lowest, 3D and synchronisation are on, and the Fn key is on the HDMI output. The rate message
// goes first and the release of the fiber converter last. Between them the main layer gets its
// source, full size, position and top priority.
TEST_F(SendingCard, EnteringSendsItsTwentyNineStepsInOrder)
{
    set(3209, "1");
    set(2107, "2");
    set(2117, "0");
    set(2127, "1");
    set(2359, "1");
    set(3208, "1");
    set(2350, "1");
    set(2351, "3");
    clearLogs();
    processor->SetParaToXml("1", item(1069), ENUM_MODE_USER_EDIT);

    EXPECT_EQ((QStringList {"60@2015", "1@1069", "1@3397", "1@2100", "0@2110", "0@2120", "1@2356", "2@2101",
                            "1920@2103", "1080@2104", "0@2105", "0@2106", "1@2117", "2@2127", "0@2107", "100@2109",
                            "1@1019", "0@2351", "0@2350", "0@2359", "0@2343", "0@1068"}),
              sent());
    EXPECT_EQ("2", value(3210));
    EXPECT_EQ("0", value(3209));
    // Wider than the send log: items such as 2102, 1007 and 3208 change in the store without a
    // message of their own.
    for (const auto& v : {std::pair<int, const char*> {2101, "2"}, {2102, "1"}, {2103, "1920"}, {2104, "1080"},
                          {2105, "0"}, {2106, "0"}, {2107, "0"}, {2117, "1"}, {2127, "2"}, {2109, "100"}, {1007, "2"},
                          {1019, "1"}, {2343, "0"}, {2356, "1"}, {2350, "0"}, {2351, "0"}, {2359, "0"}, {2110, "0"},
                          {2120, "0"}, {2100, "1"}, {3208, "0"}})
        EXPECT_EQ(v.second, value(v.first)) << v.first;
    for (int i : {2015, 2100, 2102, 2103, 2104, 2107, 2108, 2109, 1005, 1006, 1007, 1018, 6, 7, 1019, 1020, 3087,
                  2346, 1052, 1056, 2343})
        EXPECT_FALSE(record(i).Enable) << i;
    // The position items 2105 and 2106 stay editable although size and scaling are locked.
    for (int i : {2110, 2120, 2105, 2106, 1, 2, 3, 4, 8, 9, 11})
        EXPECT_TRUE(record(i).Enable) << i;
    EXPECT_EQ("1", record(2345).Choice); // the Fn key moves from the HDMI output to the synchronisation
    EXPECT_EQ("0", record(2346).Choice);
    EXPECT_EQ("0", record(2347).Choice);
    // Key 0, genlock, is left out: it is the one reference the mode goes back to.
    for (int k = 1; k <= 7; ++k)
        EXPECT_EQ("Disable", record(2351).Params1.value(QString::number(k))) << k;
    EXPECT_EQ("Disable", record(2356).Params1.value("2"));
    EXPECT_EQ("Disable", record(2356).Params1.value("3"));
    EXPECT_EQ("Disable", record(2101).Params1.value("7")); // the mosaic source
    EXPECT_EQ("0", value(3392));
    EXPECT_EQ("5994", value(3241));
    EXPECT_EQ("001", marks());
    EXPECT_EQ('0', led(3));
    EXPECT_EQ(QStringList {"SetRightTextEnable(false)"}, row(218).log.calls().filter("SetRightTextEnable"));
    // The whole log is compared, so an extra or reordered call fails. This has to come before
    // delivered(), which clears it.
    EXPECT_EQ((QStringList {"SetWindowState(0,0)", "SetLayerName(0,DVI1)", "SetWindowState(1,1)",
                            "SetWindowState(2,1)", "SetSynMode(Genlock)", "SetSynModeState(1)",
                            "SetScreenRes(1920x1080@59.94)", "InitLayerShow()"}),
              window->log.calls());
    // The "i" in the resolution comes from the interlaced flag set for slot 2, and the 59.94 from
    // its period.
    EXPECT_EQ((QStringList {"UpdateSourceLedStatus()", "slot_SetLayerState(0,0)",
                            "slot_SetResState(0,1920x1080i@59.94)"}),
              delivered());
}

// What the sending-card mode disables and its leaving enables again.
const int kCardLocked[] = {2015, 2100, 2102, 2103, 2104, 2107, 2108, 2109, 1005, 1006, 1007, 1018, 6, 7, 1019, 1020,
                           2346, 2351, 1052, 1056, 2343, 3087};

// The main layer returns to free scaling at 800x600 in the corner, and 3139 to 3142 hold the same
// four numbers. The position goes out twice, within the sequence and again after the mode
// messages. Option 7 of item 2015 is 50 Hz: 3241 becomes 5000, and 3D doubles just the label to
// 100.
TEST_F(SendingCard, LeavingForTheVideoControllerSendsItsStepsThenTheModeThenThePosition)
{
    set(3210, "2");
    for (int i : kCardLocked)
        store->UpdataItemEnable(item(i), false);
    set(2015, "7"); // "50"
    set(2359, "1");
    set(2360, "0");
    clearLogs();
    processor->SetParaToXml("1", item(1067), ENUM_MODE_USER_EDIT);
    EXPECT_EQ((QStringList {"2@2101", "800@2103", "600@2104", "0@2105", "0@2106", "0@1068", "0@1069", "0@3397",
                            "0@2105", "0@2106"}),
              sent());
    for (const auto& v : {std::pair<int, const char*> {2101, "2"}, {2102, "2"}, {2103, "800"}, {2104, "600"},
                          {3139, "800"}, {3140, "600"}, {3141, "0"}, {3142, "0"}, {3210, "0"}})
        EXPECT_EQ(v.second, value(v.first)) << v.first;
    for (int i : kCardLocked)
        EXPECT_TRUE(record(i).Enable) << i;
    EXPECT_EQ("Enable", record(2101).Params1.value("7"));
    EXPECT_EQ("5000", value(3241));
    EXPECT_TRUE(window->log.calls().contains("SetScreenRes(1920x1080@100)")); // 3D shows both eyes' frames
    EXPECT_EQ(QStringList {"SetRightTextEnable(true)"}, row(218).log.calls().filter("SetRightTextEnable"));
}

// Differs from leaving for the video controller in two items: the crop 2108 is enabled even though
// state "0" means no signal, and 3087 stays locked.
TEST_F(SendingCard, LeavingForTheFiberConverterEnablesTheCropWhateverTheInputAndNotTheMosaicAudio)
{
    set(3210, "2");
    set(3249 + 7 * 2, "0"); // the main layer's input without a signal
    store->UpdataItemEnable(item(2108), false);
    store->UpdataItemEnable(item(3087), false);
    clearLogs();
    processor->SetParaToXml("1", item(1068), ENUM_MODE_USER_EDIT);
    EXPECT_EQ((QStringList {"2@2101", "800@2103", "600@2104", "0@2105", "0@2106", "1@1068", "0@3397", "0@2105",
                            "0@2106"}),
              sent());
    EXPECT_TRUE(record(2108).Enable);
    EXPECT_FALSE(record(3087).Enable);
    EXPECT_FALSE(record(1).Enable); // and then the fiber converter locks the entries
    EXPECT_TRUE(delivered().contains("slot_SetLayerState(0,1)"));
}

// The counterpart of the test before: with the same missing signal, this target leaves the crop
// locked.
TEST_F(SendingCard, LeavingForTheVideoControllerEnablesTheCropOnlyWithASignal)
{
    set(3210, "2");
    set(3249 + 7 * 2, "0");
    store->UpdataItemEnable(item(2108), false);
    processor->SetParaToXml("1", item(1067), ENUM_MODE_USER_EDIT);
    EXPECT_FALSE(record(2108).Enable);
}

// Item 1005 at "1" holds back two of the unlocks that leaving otherwise performs. In
// SetWindowState(1,0) the 0 marks layer 1 as on; a layer that is off gets 1.
TEST_F(SendingCard, LeavingWithAPictureInPicturePageOnKeepsTheMosaicSourceAndTheTransitionLocked)
{
    set(3210, "2");
    set(1005, "1");
    store->UpdataItemEnable(item(1019), false);
    processor->SetParaToXml("1", item(1067), ENUM_MODE_USER_EDIT);
    EXPECT_EQ("Disable", record(2101).Params1.value("7"));
    EXPECT_FALSE(record(1019).Enable);
    EXPECT_TRUE(window->log.calls().contains("SetWindowState(1,0)"));
}

// The output frame rate the leaving sequence leaves: the output's own rate with synchronisation off, the
// reference's with it on.
struct LeaveRateCase {
    const char* name;
    // Decides which of the other fields counts: "0" takes the rate from item 2015's option, "1"
    // from the period of the reference.
    const char* sync;
    const char* source;  // 2351
    const char* period;  // of the reference
    const char* label;   // item 2015's option
    const char* threeD;  // 2359, 2360
    const char* rate;    // 3241 after
    const char* screen;
};

std::ostream& operator<<(std::ostream& os, const LeaveRateCase& c) { return os << c.name; }

// With synchronisation off, option 7 gives 5000 although the genlock period says 59.94. With it
// on, source 2 is read from slot 1, where 20000 gives 5000. A reference with period 0 leaves 60
// Hz. As on entering, 3D doubles the screen line and not item 3241, except for format 2.
const LeaveRateCase kLeaveRates[] = {
    {"SyncOffTakesTheOutputRate", "0", "0", "16683", "7", "00", "5000", "1920x1080@50"},
    {"SyncOffDoubledBy3D", "0", "0", "16683", "7", "10", "5000", "1920x1080@100"},
    {"SyncOffFrameSequentialNotDoubled", "0", "0", "16683", "7", "12", "5000", "1920x1080@50"},
    {"SyncOnGenlock", "1", "0", "16683", "9", "00", "5994", "1920x1080@59.94"},
    {"SyncOnChosenInput", "1", "2", "20000", "9", "00", "5000", "1920x1080@50"},
    {"SyncOnReferenceWithoutPeriod", "1", "0", "0", "9", "00", "6000", "1920x1080@60"},
};

class LeavingRate : public SendingCard, public ::testing::WithParamInterface<LeaveRateCase> {};

TEST_P(LeavingRate, TheOutputRateAndTheScreenLine)
{
    const LeaveRateCase& c = GetParam();
    set(3210, "2");
    set(2350, c.sync);
    set(2351, c.source);
    set(2015, c.label);
    set(2359, QString(c.threeD[0]));
    set(2360, QString(c.threeD[1]));
    // Places the period where the chosen reference is read: genlock in slot 4, an input one slot
    // below its source number.
    if (QString(c.source) == "0")
        slot(4, 254, "3", "0", "0", c.period);
    else
        slot(QString(c.source).toInt() - 1, 97, "3", "1920", "1080", c.period);
    clearLogs();
    processor->SetParaToXml("1", item(1067), ENUM_MODE_USER_EDIT);
    EXPECT_EQ(c.rate, value(3241));
    EXPECT_EQ(QStringList {QStringLiteral("SetScreenRes(%1)").arg(c.screen)}, window->log.calls().filter("ScreenRes"));
}

INSTANTIATE_TEST_SUITE_P(Table, LeavingRate, ::testing::ValuesIn(kLeaveRates),
                         [](const ::testing::TestParamInfo<LeaveRateCase>& i) { return std::string(i.param.name); });

// Priorities of the three layers before and after entering, 0 being the top. The flag also tells
// whether messages are expected.
struct PriorityCase {
    const char* name;
    const char* main;
    const char* pip1;
    const char* pip2;
    const char* pip1After;
    const char* pip2After;
    bool written; // 3392 written
};

std::ostream& operator<<(std::ostream& os, const PriorityCase& c) { return os << c.name; }

// Layers above the main one move down by one; a layer already below keeps its number. With main 1,
// PIP1 2 and PIP2 0, PIP2 becomes 1 and PIP1 stays at 2.
const PriorityCase kPriorities[] = {
    {"MainLayerBelowBoth", "2", "0", "1", "1", "2", true},
    {"MainLayerBetween", "1", "2", "0", "2", "1", true},
    {"MainLayerOnTopAlready", "0", "1", "2", "1", "2", false},
};

class EnteringPriorities : public SendingCard, public ::testing::WithParamInterface<PriorityCase> {};

TEST_P(EnteringPriorities, TheMainLayerGoesOnTopAndThoseItPassesMoveDown)
{
    const PriorityCase& c = GetParam();
    set(2107, c.main);
    set(2117, c.pip1);
    set(2127, c.pip2);
    set(3392, "255");
    clearLogs();
    processor->SetParaToXml("1", item(1069), ENUM_MODE_USER_EDIT);
    EXPECT_EQ(c.pip1After, value(2117));
    EXPECT_EQ(c.pip2After, value(2127));
    EXPECT_EQ(c.written ? "0" : c.main, value(2107));
    // The 255 written beforehand is a marker: it survives only if the sequence left item 3392
    // alone.
    EXPECT_EQ(c.written ? "0" : "255", value(3392));
    EXPECT_FALSE(record(2107).Enable);
    const QStringList priorities = sent().filter(QRegularExpression("@(2107|2117|2127)$"));
    // When the main layer moves, both PIP priorities are sent, even one that did not change, and
    // the main layer's follows them. When it is already on top there is no message, though item
    // 2107 is locked all the same.
    const QStringList moved = {QStringLiteral("%1@2117").arg(c.pip1After), QStringLiteral("%1@2127").arg(c.pip2After),
                               "0@2107"};
    EXPECT_EQ(c.written ? moved : QStringList(), priorities);
}

INSTANTIATE_TEST_SUITE_P(Table, EnteringPriorities, ::testing::ValuesIn(kPriorities),
                         [](const ::testing::TestParamInfo<PriorityCase>& i) { return std::string(i.param.name); });

// The Fn key is moved just when it sits on the HDMI output, as in the full sequence above. Here
// 3208 is "2", so it stays, while the HDMI choice 2346 is locked as usual.
TEST_F(SendingCard, EnteringWithTheFnKeyOnFadeToBlackLeavesItThere)
{
    set(3208, "2");
    store->UpdataItemCurChoice(item(2347), "1");
    processor->SetParaToXml("1", item(1069), ENUM_MODE_USER_EDIT);
    EXPECT_EQ("2", value(3208));
    EXPECT_EQ("1", record(2347).Choice);
    EXPECT_FALSE(record(2346).Enable);
}

// Without a signal the queue brings the layer state with a 1 and no resolution text. The rate is
// still worked out from the period: 20000 gives 5000.
TEST_F(SendingCard, EnteringWithoutASignalOnItsInputTakesThePlainRateOfTheInput)
{
    set(3249 + 7 * 2, "0");
    set(3252 + 7 * 2, "20000");
    processor->SetParaToXml("1", item(1069), ENUM_MODE_USER_EDIT);
    EXPECT_EQ((QStringList {"UpdateSourceLedStatus()", "slot_SetLayerState(0,1)"}), delivered());
    EXPECT_EQ("5000", value(3241));
}

// Switching synchronisation off goes through its row, so taking that row away keeps item 2350 on.
// The reference then runs at 50 Hz and the main layer's input at 59.94, which shows whose rate was
// taken.
TEST_F(SendingCard, EnteringWithSynchronisationLeftOnTakesTheReferencesRate)
{
    set(2350, "1");
    // The registry is emptied before the row is destroyed, as the pool holds bare pointers. The
    // objects the switch needs are then registered again, among them the protocol and the
    // remaining rows.
    resetRegistry();
    rows.erase(225); // the synchronisation row is missing: it stays on
    ZORV::ZorvObject::CreateObjectToPool(ZORV::ENUM_MENUANALYSIS, store.get());
    ZORV::ZorvObject::CreateObjectToPool(ZORV::ENUM_PARAPROCESS, processor.get());
    ZORV::ZorvObject::CreateObjectToPool(ZORV::ENUM_PROTOCOINTERFER_3RD, proto.get());
    for (auto& r : rows)
        ZORV::ZorvObject::CreateObjectToPool(static_cast<ZORV::ENUM_ObjectIndex>(r.first), r.second.get());
    slot(4, 254, "3", "0", "0", "20000");
    processor->SetParaToXml("1", item(1069), ENUM_MODE_USER_EDIT);
    EXPECT_EQ("1", value(2350));
    EXPECT_EQ("5000", value(3241));
    EXPECT_TRUE(window->log.calls().contains("SetScreenRes(1920x1080@50)"));
}

// The direct filter does not catch the queued calls, because the slot is spelt
// slot_SetWinodwState; the second filter has to use that spelling. The empty value is passed on to
// row 144 as it came.
TEST_F(SendingCard, AReportedSwitchAfterTheStartUpMovesTheWindowsThroughTheQueue)
{
    ZORV::ParaProcess::init_20m_flg = true;
    processor->SetParaToXml("", item(1069), ENUM_MODE_DEVICE_REPORT);
    EXPECT_TRUE(window->log.calls().filter("SetWindowState").isEmpty());
    const QStringList queued = delivered();
    EXPECT_EQ((QStringList {"slot_SetWinodwState(0,0)", "slot_SetWinodwState(1,1)", "slot_SetWinodwState(2,1)"}),
              queued.filter("slot_SetWinodwState"));
    EXPECT_EQ(QStringList {"SetParaEntry(1069,,0)"}, row(144).log.calls().filter("(1069,,0)"));
}

} // namespace
