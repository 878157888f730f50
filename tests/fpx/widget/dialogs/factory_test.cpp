// The production-test screen and the self-check list: the self-check rows from the item map and the device's
// tools as the host plays them, the key test and its three cycles, the port test of the inputs and the reported
// ports, and the count of passed tests in the system-configuration store, written once per passed test.

#include "screens.h"

#include "dialog_devcheckwin.h"
#include "dialog_factory.h"
#include "simtools.h"
#include "zorv_fault.h"
#include "zorv_sysconf.h"

#include <QCoreApplication>
#include <QLabel>
#include <QListWidget>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTableWidget>
#include <QTranslator>

#include <ostream>

namespace {

using namespace zorv::fpxtest;
using namespace ZORV;

// Taken from the screen's own constants, so the loops over its table follow when its size changes.
constexpr int kRows = Factory::kRows;
constexpr int kCols = Factory::kColumns;

// A new panel for each test with no fault armed. The faults are cleared on both sides of a test,
// so one that was armed and not used up cannot reach the next test.
class Production : public FpxTest {
protected:
    void SetUp() override
    {
        FpxTest::SetUp();
        zorv_fault_clear_all();
        m_world.reset(new PanelWorld);
    }
    void TearDown() override
    {
        // The panel goes while the base fixture is still up, the reverse of the order in SetUp.
        m_world.reset();
        zorv_fault_clear_all();
        FpxTest::TearDown();
    }

    // Delivers the key at once: when this returns the widget has handled it, so the tests can
    // check the result on the next line without an event loop. sendEvent() does not take the event
    // over, which is why it can live on the stack.
    static void key(QWidget* w, unsigned char code, KEY_TYPE type)
    {
        KeypadEvent e(type, code, 1, type == KEY_LONG_PRESS);
        QCoreApplication::sendEvent(w, &e);
    }
    // Reads the stored count back: "?" when the store cannot be opened, "" when no count was
    // written. The two must differ, because a test that expects no count would otherwise pass on
    // an unreadable store.
    std::string testCount()
    {
        if (sysconf_openenv() != 0)
            return "?";
        const char* v = sysconf_getenv("FACTORY_TEST_COUNT");
        // Copied before the store is closed, so that nothing refers to it afterwards.
        const std::string value = v == nullptr ? "" : v;
        sysconf_closeenv();
        return value;
    }
    // A failed ASSERT leaves only this helper and not the test that called it; the test is marked
    // failed but runs on.
    void setTestCount(const char* value)
    {
        ASSERT_EQ(0, sysconf_openenv());
        ASSERT_EQ(0, sysconf_setenv("FACTORY_TEST_COUNT", value));
        sysconf_closeenv();
    }

    std::unique_ptr<PanelWorld> m_world;
};

// ---------------------------------------------------------------------------------------------------------------
// Self-check list

struct Item {
    const char* status;
    const char* value;
};

// Plays a self-test report: every item normal with the value "v" and its number, then the few rows
// that the tests need otherwise. The map is static and shared, hence the lock, which is released
// on return before a window is filled. The keys are row numbers as text.
void fillReport()
{
    std::lock_guard<std::mutex> lock(DevCheckWin::m_mapMutex);
    for (int i = 0; i < DevCheckWin::kItemCount; ++i) {
        ListItemInfo& item = DevCheckWin::m_mapDevChkItems[QString::number(i)];
        item.status = QStringLiteral("normal");
        item.value = QStringLiteral("v%1").arg(i);
    }
    // A warning, whose value keeps its bracket in the list, while the version in row 19 loses its
    // own.
    DevCheckWin::m_mapDevChkItems["5"].status = QStringLiteral("warning"); // F_TEMP
    DevCheckWin::m_mapDevChkItems["5"].value = QStringLiteral("71.50(C)");
    DevCheckWin::m_mapDevChkItems["1"].status = QStringLiteral("error");
    DevCheckWin::m_mapDevChkItems["19"].value = QStringLiteral("V2.3(2024-03-18)");
    DevCheckWin::m_mapDevChkItems["21"].value = QStringLiteral("HW1.0"); // no "(": kept whole
    // Status and value are empty, and an empty status must not pass as normal: the row is shown
    // red.
    DevCheckWin::m_mapDevChkItems["24"] = ListItemInfo();                // a report that left it out
}

// Finds a label of a row by its order among the children: 0 is the name, 1 the value. Gives null
// when the row has no widget or no such label.
QLabel* rowLabel(DevCheckWin& w, int row, int which)
{
    QWidget* cell = w.listWidget()->itemWidget(w.listWidget()->item(row));
    return cell == nullptr ? nullptr : cell->findChildren<QLabel*>().value(which);
}

// Puts a row into one string, such as "F_VERSION=v0 green", so a single comparison covers name,
// value and colour. The colour is known by the label's whole style sheet; any other sheet reads "
// ?". The row must exist and have both labels.
QString rowText(DevCheckWin& w, int row)
{
    QLabel* name = rowLabel(w, row, 0);
    QLabel* value = rowLabel(w, row, 1);
    const bool green = value->styleSheet() == "*{color:#17BC1E;}";
    const bool red = value->styleSheet() == "*{color:#C40F0F;}";
    return name->text() + "=" + value->text() + (green ? " green" : red ? " red" : " ?");
}

struct ToolsCase {
    const char* name;
    const char* conf; // nullptr: the tools of a sound device
    // Read only when `conf` is null: no tools file is written at all, as on a device without the
    // tools.
    bool noFile;
    const char* fpga;
    const char* ddr;
    const char* mcu;
    // Whether the command that reads the memory register must show up in the command log.
    bool ddrAsked;
};

void PrintTo(const ToolsCase& c, std::ostream* os) { *os << c.name; }

class SelfCheckTools : public Production, public ::testing::WithParamInterface<ToolsCase> {};

// The report says normal for rows 27 to 29 too, so a red row there shows that the tools' answers
// overrule the report.
TEST_P(SelfCheckTools, DecideTheLastThreeRows)
{
    const ToolsCase& c = GetParam();
    if (c.conf != nullptr) {
        ASSERT_TRUE(zorv::test::writeFile(m_world->root.at("/etc/sim/tools.conf"), c.conf));
    } else if (!c.noFile) {
        ASSERT_TRUE(zorv::writeDefaultSimTools());
    }
    fillReport();
    DevCheckWin window(nullptr);
    window.InitDefaultItems(false);
    // These three rows show the verdict itself as their value, green for "normal" and red for
    // anything else.
    auto shown = [](const char* name, const char* verdict) {
        return QString(name) + "=" + verdict + (QString(verdict) == "normal" ? " green" : " red");
    };
    EXPECT_EQ(shown("FPGA_STATUS", c.fpga), rowText(window, 27));
    EXPECT_EQ(shown("FPGA_DDR", c.ddr), rowText(window, 28));
    EXPECT_EQ(shown("MCU_STATUS", c.mcu), rowText(window, 29));
    // The log of the commands that were run. It tells a memory row that failed after its register
    // was read from one that failed without being asked.
    const std::string commands = zorv::test::readFile(m_world->root.at("/var/sim/commands.log"));
    EXPECT_EQ(c.ddrAsked, commands.find("fpga r v 0x101f 1") != std::string::npos) << commands;
}

// Each "[command]" line is followed by what that command prints. A silent FPGA makes both its row
// and the memory row an error, and the register is not read. Otherwise register value 0x01 is
// normal and 0x00 an error. The microcontroller needs its version on its own line: "mcu 1999"
// followed by "board 2024" is an error, "mcu 20240318" is normal.
const ToolsCase kToolsCases[] = {
    {"ASoundDevice", nullptr, false, "normal", "normal", "normal", true},
    {"AnFpgaThatIsSilentHasNoMemoryToAsk",
     "[fpga -v]\nno such device\n[fpga r v 0x101f 1]\n0x101f : 0x01\n[stm32 -v]\nmcu 20240318\n", false, "error",
     "error", "normal", false},
    {"AnFpgaLineWithoutAFourthFieldStillAnswers",
     "[fpga -v]\nFPGA\n[fpga r v 0x101f 1]\n0x101f : 0x01\n[stm32 -v]\nmcu 20240318\n", false, "normal", "normal",
     "normal", true},
    {"TheMemoryRegisterReads0x00",
     "[fpga -v]\nFPGA version : V1.0.6\n[fpga r v 0x101f 1]\n0x101f : 0x00\n[stm32 -v]\nmcu 20240318\n", false,
     "normal", "error", "normal", true},
    {"TheMicrocontrollerToolIsMissing", "[fpga -v]\nFPGA version : V1.0.6\n[fpga r v 0x101f 1]\n0x101f : 0x01\n",
     false, "normal", "normal", "error", true},
    {"TheMicrocontrollerAnswersWithoutItsVersion",
     "[fpga -v]\nFPGA version : V1.0.6\n[fpga r v 0x101f 1]\n0x101f : 0x01\n[stm32 -v]\nmcu 1999\nboard 2024\n", false,
     "normal", "normal", "error", true},
    {"NoToolIsInstalled", nullptr, true, "error", "error", "error", false},
};

INSTANTIATE_TEST_SUITE_P(Cases, SelfCheckTools, ::testing::ValuesIn(kToolsCases),
                         [](const ::testing::TestParamInfo<ToolsCase>& info) { return info.param.name; });

TEST_F(Production, SelfCheckRowsShowTheReportGreenOnlyWhenNormal)
{
    // Without the tools file the last three rows would be errors; this test is about the rows of
    // the report.
    ASSERT_TRUE(zorv::writeDefaultSimTools());
    fillReport();
    DevCheckWin window(nullptr);
    window.InitDefaultItems(false);
    ASSERT_EQ(30, window.listWidget()->count());
    EXPECT_EQ(0, window.listWidget()->currentRow());
    EXPECT_EQ("F_VERSION=v0 green", rowText(window, 0));
    EXPECT_EQ("F_CONNECT=v1 red", rowText(window, 1));
    EXPECT_EQ("F_TEMP=71.50(C) red", rowText(window, 5)) << "a warning is not normal";
    // The value was "V2.3(2024-03-18)": for this row the text from the bracket on is dropped.
    EXPECT_EQ("M_VERSION=V2.3 green", rowText(window, 19));
    EXPECT_EQ("H_VERSION=HW1.0 green", rowText(window, 21));
    EXPECT_EQ("H_TEST_COUNT= red", rowText(window, 24));
    EXPECT_EQ(36, window.listWidget()->item(3)->sizeHint().height());
    EXPECT_EQ(QSize(320, 240), window.size());
    // The title takes the upper 24 pixels and the list the rest: 24 + 216 = 240.
    EXPECT_EQ(QRect(0, 24, 320, 216), window.listWidget()->geometry());
    EXPECT_FALSE(window.listWidget()->verticalScrollBar()->styleSheet().isEmpty());
    // The rows are appended: filling the window again shows every item twice.
    window.InitDefaultItems(false);
    EXPECT_EQ(60, window.listWidget()->count());
}

TEST_F(Production, SelfCheckKeysMoveTheRowAndEscLeavesOutsideTheTest)
{
    fillReport();
    DevCheckWin window(nullptr);
    window.InitDefaultItems(false);
    QSignalSpy ended(&window, &DevCheckWin::signal_devchk_end);
    // Returns whether the window took the key, which is checked apart from what the key did.
    auto send = [&window](unsigned char code, KEY_TYPE type) {
        KeypadEvent e(type, code, 1, false);
        return QCoreApplication::sendEvent(&window, &e);
    };
    // At the first row a step up is taken but moves nothing; there is no wrap to the last row.
    EXPECT_TRUE(send(32, KEY_PRESS));
    EXPECT_EQ(0, window.listWidget()->currentRow());
    EXPECT_TRUE(send(33, KEY_PRESS));
    // A long press counts as one more step, so the two events lead from row 0 to row 2.
    EXPECT_TRUE(send(33, KEY_LONG_PRESS));
    EXPECT_EQ(2, window.listWidget()->currentRow());
    EXPECT_TRUE(send(33, KEY_RELEASE));
    EXPECT_EQ(2, window.listWidget()->currentRow()) << "a release does nothing";
    // The last of the 30 rows; a step down must stay there.
    window.listWidget()->setCurrentRow(29);
    EXPECT_TRUE(send(33, KEY_PRESS));
    EXPECT_EQ(29, window.listWidget()->currentRow());

    window.show();
    // While this static flag is set the list belongs to the production test, and Esc neither
    // closes it nor emits its end signal. It is shared by all windows, so it is set back before
    // the normal way out is tried.
    DevCheckWin::test_flg = true;
    EXPECT_TRUE(send(35, KEY_PRESS));
    EXPECT_EQ(0, ended.count());
    EXPECT_TRUE(window.isVisible());
    DevCheckWin::test_flg = false;
    EXPECT_TRUE(send(35, KEY_RELEASE));
    EXPECT_EQ(0, ended.count());
    // Here Esc acts on its press and not on its release: the window hides and its end signal is
    // emitted once.
    EXPECT_TRUE(send(35, KEY_PRESS));
    EXPECT_EQ(1, ended.count());
    EXPECT_FALSE(window.isVisible());

    DevCheckWin empty(nullptr);
    KeypadEvent right(KEY_PRESS, 33, 1, false);
    EXPECT_FALSE(QCoreApplication::sendEvent(&empty, &right)) << "an empty list takes no knob";
}

TEST_F(Production, SelfCheckTitleAndStyleFollowTheLanguage)
{
    QTranslator translator;
    ASSERT_TRUE(translator.load(QStringLiteral(FPX_QM_DIR "/fpx_EN.qm")));
    QCoreApplication::installTranslator(&translator);
    m_world->setEnglish(true);
    DevCheckWin english(nullptr);
    // The title got its text when the window was built, so the translator can go before the check.
    QCoreApplication::removeTranslator(&translator);
    EXPECT_EQ("Self Test", english.titleLabel()->text());
    EXPECT_TRUE(english.listWidget()->styleSheet().startsWith("*{font-family: \"Arial\";font-size: 16px;"));
    EXPECT_EQ("font-family: \"Arial\";font-size: 14px;color: #83818c;", english.titleLabel()->styleSheet());
    m_world->setEnglish(false);
    DevCheckWin chinese(nullptr);
    EXPECT_TRUE(chinese.listWidget()->styleSheet().startsWith("*{font-family: \"宋体\";font-size: 20px;"));
    EXPECT_EQ("font-family: \"宋体\";font-size: 14px;color: #70739c;", chinese.titleLabel()->styleSheet());
    // The map is shared, so the test locks it as fillReport does. value() only reads, where
    // operator[] would add a missing entry. No report was filled in this test: the item name does
    // not come from one.
    std::lock_guard<std::mutex> lock(DevCheckWin::m_mapMutex);
    EXPECT_EQ("MCU_STATUS", DevCheckWin::m_mapDevChkItems.value("29").name);
}

// ---------------------------------------------------------------------------------------------------------------
// Step 1: the self-test report's verdict

TEST_F(Production, ANotNormalReportReplacesTheScreenWithTheSelfCheckForGood)
{
    // The rows 1, 5 and 24 of this report are not normal, which suits the verdict sent below.
    fillReport();
    Factory factory(nullptr);
    factory.show();
    // Set directly, so that the screen waits for the report without the steps that lead there.
    Factory::m_cur_step = FACTORY_STEP_SELF_TEST;
    key(&factory, 34, KEY_RELEASE); // no key but the report's does anything now
    EXPECT_EQ(FACTORY_STEP_SELF_TEST, Factory::m_cur_step);
    EXPECT_FALSE(factory.table()->isVisibleTo(&factory));
    EXPECT_EQ(QString::fromUtf8("生产测试（1）"), factory.titleLabel()->text());
    EXPECT_EQ(QString::fromUtf8("自测试中，请稍等…"), factory.selfTestLabel()->text());
    // The event type carries the verdict: KEY_FACTORY_STEP as a press means that the report was
    // not normal, as a release that it was.
    key(&factory, KEY_FACTORY_STEP, KEY_PRESS);
    EXPECT_FALSE(factory.isVisible());
    // An ASSERT, because the next lines use the pointer.
    ASSERT_NE(nullptr, MenuDirectory::m_win);
    EXPECT_TRUE(MenuDirectory::m_win->isVisible());
    // With this flag set Esc cannot leave the list, so the production test ends here.
    EXPECT_TRUE(DevCheckWin::test_flg);
    EXPECT_EQ(30, MenuDirectory::m_win->listWidget()->count());
}

TEST_F(Production, ANormalReportStartsTheKeyTest)
{
    Factory factory(nullptr);
    Factory::m_cur_step = FACTORY_STEP_SELF_TEST;
    // The release is the good verdict: the key table replaces the notice, and no self-check window
    // is made.
    key(&factory, KEY_FACTORY_STEP, KEY_RELEASE);
    EXPECT_EQ(FACTORY_STEP_KEY_TEST, Factory::m_cur_step);
    EXPECT_FALSE(factory.table()->isHidden());
    EXPECT_TRUE(factory.selfTestLabel()->isHidden());
    EXPECT_EQ(QString::fromUtf8("生产测试（2）"), factory.titleLabel()->text());
    EXPECT_EQ("MAIN", factory.cellLabel(0, 0)->text());
    EXPECT_EQ("", factory.cellLabel(7, 2)->text());
    EXPECT_EQ(nullptr, MenuDirectory::m_win);
}

// ---------------------------------------------------------------------------------------------------------------
// Step 2: the key test

struct KeyCell {
    // The cell and the LED that belong to one key of the panel.
    unsigned char key;
    int row;
    int col;
    int led; // -1 none
};

// The cast matters: an unsigned char would be printed as a character and not as its number.
void PrintTo(const KeyCell& c, std::ostream* os) { *os << "key" << int(c.key); }

// These 17 keys and the two knob directions make the 19 cells that must be marked. The LEDs 0 to
// 15 appear once each, and Esc (35) has none. OK (34) has no cell, because it confirms a finished
// cycle.
const KeyCell kKeyCells[] = {
    {2, 0, 0, 0},   {3, 1, 0, 1},   {4, 2, 0, 2},   {5, 3, 0, 3},   {6, 0, 1, 6},   {7, 1, 1, 7},
    {8, 2, 1, 4},   {9, 3, 1, 5},   {10, 4, 1, 8},  {11, 5, 1, 9},  {12, 6, 1, 10}, {13, 6, 2, 11},
    {14, 4, 2, 12}, {15, 7, 1, 13}, {16, 5, 2, 14}, {17, 3, 2, 15}, {35, 2, 2, -1},
};

class KeyTestCell : public Production, public ::testing::WithParamInterface<KeyCell> {};

// Press and long press must leave the cell alone. The release is sent twice to show that a mark
// stays and is not switched back by the second one.
TEST_P(KeyTestCell, AReleaseMarksItsCellAndLightsItsLed)
{
    const KeyCell& c = GetParam();
    Factory factory(nullptr);
    factory.InitDisp(FACTORY_STEP_KEY_TEST);
    key(&factory, c.key, KEY_PRESS);
    key(&factory, c.key, KEY_LONG_PRESS);
    EXPECT_EQ(ITEM_UNTESTED, factory.cellState(c.row, c.col)) << "only the release counts";
    key(&factory, c.key, KEY_RELEASE);
    key(&factory, c.key, KEY_RELEASE);
    EXPECT_EQ(ITEM_PASSED, factory.cellState(c.row, c.col));
    EXPECT_EQ(true, factory.cellLabel(c.row, c.col)->property("state").toBool());
    int marked = 0;
    // Goes over the whole table, so a key that marked a second cell as well would be found.
    for (int r = 0; r < kRows; ++r) {
        for (int col = 0; col < kCols; ++col)
            marked += factory.cellState(r, col) == ITEM_PASSED ? 1 : 0;
    }
    EXPECT_EQ(1, marked);
    const QList<LedStatus> leds = m_world->leds();
    // All 16 LEDs are compared: only the one of this key may be lit, and for Esc none.
    for (int led = 0; led < 16; ++led)
        EXPECT_EQ(led == c.led ? LED_ON : LED_OFF, leds[led].state) << "LED " << led;
}

INSTANTIATE_TEST_SUITE_P(Cases, KeyTestCell, ::testing::ValuesIn(kKeyCells),
                         [](const ::testing::TestParamInfo<KeyCell>& info) {
                             return "Key" + std::to_string(info.param.key);
                         });

// The knob has no release to wait for, so here a press and a long press both mark the cell. Left
// (32) is UP in row 1, right (33) is DOWN in row 0.
TEST_F(Production, TheKnobMarksUpAndDownOnAnyEvent)
{
    Factory factory(nullptr);
    factory.InitDisp(FACTORY_STEP_KEY_TEST);
    key(&factory, 32, KEY_PRESS);
    EXPECT_EQ(ITEM_PASSED, factory.cellState(1, 2));
    EXPECT_EQ("UP", factory.cellLabel(1, 2)->text());
    key(&factory, 33, KEY_LONG_PRESS);
    EXPECT_EQ(ITEM_PASSED, factory.cellState(0, 2));
    EXPECT_EQ("DOWN", factory.cellLabel(0, 2)->text());
}

TEST_F(Production, ThreeCompleteKeyCyclesLeadToThePortTest)
{
    Factory factory(nullptr);
    factory.InitDisp(FACTORY_STEP_KEY_TEST);
    // Marks all 19 cells once, the knob by its press and the keys by their release.
    auto allKeys = [&] {
        for (const KeyCell& c : kKeyCells)
            key(&factory, c.key, KEY_RELEASE);
        key(&factory, 32, KEY_PRESS);
        key(&factory, 33, KEY_PRESS);
    };
    // Leaves out key 17 alone, whose cell is (3, 2) and whose LED is 15; both are checked again
    // after the cycle is reset.
    for (const KeyCell& c : kKeyCells) {
        if (c.key != 17)
            key(&factory, c.key, KEY_RELEASE);
    }
    key(&factory, 32, KEY_PRESS);
    key(&factory, 33, KEY_PRESS);
    key(&factory, 34, KEY_RELEASE);
    EXPECT_EQ(0, factory.keyTestCycle()) << "one cell unmarked: OK does nothing";
    key(&factory, 17, KEY_RELEASE);
    key(&factory, 34, KEY_PRESS);
    EXPECT_EQ(0, factory.keyTestCycle()) << "OK counts on its release";
    key(&factory, 34, KEY_RELEASE);
    EXPECT_EQ(1, factory.keyTestCycle());
    EXPECT_EQ(FACTORY_STEP_KEY_TEST, Factory::m_cur_step);
    EXPECT_EQ(ITEM_UNTESTED, factory.cellState(3, 2)) << "the next cycle starts unmarked";
    EXPECT_EQ(LED_OFF, m_world->leds()[15].state) << "and with every LED dark";
    allKeys();
    key(&factory, 34, KEY_RELEASE);
    EXPECT_EQ(2, factory.keyTestCycle());
    allKeys();
    key(&factory, 34, KEY_RELEASE);
    // The third OK sets the count from 2 back to 0 and changes to the port test, whose cells start
    // untested with the port names.
    EXPECT_EQ(0, factory.keyTestCycle());
    EXPECT_EQ(FACTORY_STEP_PORT_TEST, Factory::m_cur_step);
    EXPECT_EQ(QString::fromUtf8("生产测试（3）"), factory.titleLabel()->text());
    EXPECT_EQ("HDMI1", factory.cellLabel(0, 0)->text());
    EXPECT_EQ("GENLOCK-IN", factory.cellLabel(7, 2)->text());
    EXPECT_EQ("", factory.cellLabel(5, 0)->text());
    EXPECT_EQ(ITEM_UNTESTED, factory.cellState(0, 0));
}

// ---------------------------------------------------------------------------------------------------------------
// Step 3: the port test

class PortTest : public Production {
protected:
    void SetUp() override
    {
        Production::SetUp();
        // The panel must exist before the screen is built; TearDown removes the screen first for
        // the same reason.
        m_factory.reset(new Factory(nullptr));
        m_factory->InitDisp(FACTORY_STEP_PORT_TEST);
        // Entering the port test writes its device settings to the journal. Cleared, so each test
        // sees only what it causes itself.
        journal().clear();
    }
    void TearDown() override
    {
        m_factory.reset();
        Production::TearDown();
    }
    void ok() { key(m_factory.get(), 34, KEY_RELEASE); }
    // The input under test settles, then holds its signal for the whole test.
    void holdSignal()
    {
        // Plays the timers by calling their slots in the order they would fire, so no test waits
        // in real time. The last of the kInputTicks ticks ends the test of the input.
        m_factory->slot_Start_CountDown();
        m_factory->slot_2StimeOver();
        for (int i = 0; i < Factory::kInputTicks; ++i)
            m_factory->slot_InputTestDone();
    }
    void passEveryOtherPort()
    {
        // The ports that are not tested one by one with OK: the device reports them. With
        // passEveryInput this fills the whole table.
        for (int index = INOUT_NET1; index < INOUT_COUNT; ++index)
            m_factory->slot_UpdateMenuItem(en_inout_test_index(index), ITEM_PASSED);
    }
    void passEveryInput()
    {
        // Each OK starts the next input, and only once the one before has ended, so ok() and
        // holdSignal() must alternate.
        for (int i = 0; i <= INOUT_SDI; ++i) {
            ok();
            holdSignal();
        }
    }

    std::unique_ptr<Factory> m_factory;
};

TEST_F(PortTest, TheDeviceIsSetUpForTheTest)
{
    // A second screen, because the journal of the one from SetUp was already cleared. Clearing
    // again after the constructor leaves exactly the settings that InitDisp writes, in their
    // order.
    Factory factory(nullptr);
    journal().clear();
    factory.InitDisp(FACTORY_STEP_PORT_TEST);
    EXPECT_EQ(QStringList({"SetParaToXml(8,2000,1)", "SetParaToXml(15,2001,1)", "SetParaToXml(12,2002,1)",
                           "SetParaToXml(1,2003,1)", "SetParaToXml(1,2100,1)", "SetParaToXml(0,2101,1)",
                           "SetParaToXml(0,2102,1)", "SetParaToXml(0,2110,1)", "SetParaToXml(0,2120,1)"}),
              journal().calls());
}

TEST_F(PortTest, AnInputPassesWhenItsSignalHoldsThroughTheTest)
{
    ok();
    // Item 2101 gets the number of the input under test: 0 for the first, 1 for the next one
    // below.
    EXPECT_EQ(QStringList({"SetParaToXml(0,2101,1)"}), journal().calls());
    EXPECT_TRUE(m_factory->inputTestRunning());
    EXPECT_EQ(0, Factory::InputTestNumCur);
    m_factory->slot_Start_CountDown();
    m_factory->slot_2StimeOver();
    // One tick short of the full time: the test must still run, and the next tick must end it.
    for (int i = 0; i < Factory::kInputTicks - 1; ++i)
        m_factory->slot_InputTestDone();
    EXPECT_TRUE(m_factory->inputTestRunning());
    m_factory->slot_InputTestDone();
    EXPECT_FALSE(m_factory->inputTestRunning());
    EXPECT_EQ(ITEM_PASSED, m_factory->cellState(0, 0));
    EXPECT_EQ("*{color:#17BC1E;}", m_factory->cellLabel(0, 0)->styleSheet());
    // This static flag is cleared with the end of the test, so the next input has to settle by its
    // own signal.
    EXPECT_FALSE(Factory::InputSoureStable);
    // The next OK tests the next input.
    journal().clear();
    ok();
    EXPECT_EQ(QStringList({"SetParaToXml(1,2101,1)"}), journal().calls());
    EXPECT_EQ(1, Factory::InputTestNumCur);
}

TEST_F(PortTest, ASignalLostAfterSettlingFailsTheInputAtTheNextTick)
{
    ok();
    m_factory->slot_Start_CountDown();
    m_factory->slot_UpdateMenuItem(INOUT_HDMI1, ITEM_FAILED); // before settling: ignored
    m_factory->slot_2StimeOver();
    m_factory->slot_InputTestDone();
    EXPECT_TRUE(m_factory->inputTestRunning());
    m_factory->slot_UpdateMenuItem(INOUT_HDMI2, ITEM_FAILED); // not the input under test: ignored
    m_factory->slot_InputTestDone();
    EXPECT_TRUE(m_factory->inputTestRunning());
    // The failure is only noted here; the following tick ends the test and fails the cell.
    m_factory->slot_UpdateMenuItem(INOUT_HDMI1, ITEM_FAILED);
    m_factory->slot_InputTestDone();
    EXPECT_FALSE(m_factory->inputTestRunning());
    EXPECT_EQ(ITEM_FAILED, m_factory->cellState(0, 0));
    EXPECT_EQ("*{color:#C40F0F;}", m_factory->cellLabel(0, 0)->styleSheet());
    // The report for HDMI2 was ignored and not kept for later: its cell is still untested.
    EXPECT_EQ(ITEM_UNTESTED, m_factory->cellState(1, 0));
}

TEST_F(PortTest, AnInputThatNeverSettlesKeepsItsTestAndFurtherOksStartNoOther)
{
    ok();
    // Without a settled signal the ticks do not count, so the input neither passes nor fails,
    // however many come.
    for (int i = 0; i < 100; ++i)
        m_factory->slot_InputTestDone();
    EXPECT_TRUE(m_factory->inputTestRunning());
    journal().clear();
    // An OK during a running test must not switch the input, which would show as an entry in the
    // journal.
    ok();
    EXPECT_TRUE(journal().calls().isEmpty());
}

TEST_F(PortTest, AStableSignalWhileNoInputIsTestedPassesNothing)
{
    m_factory->slot_Start_CountDown();
    m_factory->slot_2StimeOver();
    EXPECT_EQ(ITEM_UNTESTED, m_factory->cellState(0, 0));
    // Set back by hand, so the input tested next starts unsettled whatever the calls above left in
    // this static flag.
    Factory::InputSoureStable = false;
    // The input tested next settles by its own signal.
    ok();
    holdSignal();
    EXPECT_EQ(ITEM_PASSED, m_factory->cellState(0, 0));
    m_factory->slot_Start_CountDown(); // after its test: nothing either
    EXPECT_EQ(ITEM_UNTESTED, m_factory->cellState(1, 0));
}

TEST_F(PortTest, ReportedPortsAreShownAtOnceAndCellsOutsideAreIgnored)
{
    ok(); // an input test runs meanwhile
    m_factory->slot_UpdateMenuItem(en_inout_test_index(INOUT_NET1 + 8), ITEM_PASSED); // NET9
    EXPECT_EQ(ITEM_PASSED, m_factory->cellState(0, 2));
    EXPECT_EQ("*{color:#17BC1E;}", m_factory->cellLabel(0, 2)->styleSheet());
    m_factory->slot_UpdateMenuItem(INOUT_USB, ITEM_PASSED);
    EXPECT_EQ(ITEM_PASSED, m_factory->cellState(6, 2));
    m_factory->slot_UpdateMenuItem(INOUT_ETHERNET, ITEM_PASSED);
    EXPECT_EQ(ITEM_PASSED, m_factory->cellState(5, 2));
    LogCapture log;
    // Two cells outside the table and a state that does not exist: each is logged once, changes no
    // cell and still returns true.
    EXPECT_TRUE(m_factory->slot_UpdateMenuItem(en_inout_test_index(20), ITEM_PASSED));
    EXPECT_TRUE(m_factory->slot_UpdateMenuItem(en_inout_test_index(-1), ITEM_PASSED));
    EXPECT_TRUE(m_factory->slot_UpdateMenuItem(INOUT_GENLOCK, en_item_state(3)));
    EXPECT_EQ(3, log.count("slot_UpdateMenuItem no such cell or state:"));
    EXPECT_EQ(ITEM_UNTESTED, m_factory->cellState(7, 2));
}

TEST_F(PortTest, ReportsArriveThroughTheProcessorAndTheThirdProtocol)
{
    emit m_world->process.signal_update_menuitem(INOUT_OPT1, ITEM_PASSED);
    emit m_world->proto.signal_update_menuitem(INOUT_USB, ITEM_PASSED);
    EXPECT_EQ(ITEM_UNTESTED, m_factory->cellState(2, 2)) << "queued: handled by the event loop";
    // Waits for the second of the two reports. Both were queued for the same receiver, in order,
    // so the first has been handled by then too.
    EXPECT_TRUE(waitFor([this] { return m_factory->cellState(6, 2) == ITEM_PASSED; }));
    EXPECT_EQ(ITEM_PASSED, m_factory->cellState(2, 2));
    ok();
    // Goes the whole way through the processor's signal instead of calling the slot, as the device
    // would.
    emit m_world->process.signal_Source_Stable();
    EXPECT_TRUE(waitFor([this] { return m_factory->cellState(0, 0) == ITEM_PASSED; }));
}

// The completion check is called again from inside its own result box. The test passes only if the
// screen notes that it is done before it opens the box; otherwise there would be a second box and
// a count of 2.
TEST_F(PortTest, APassedTestIsCountedOnceWithItsResultShown)
{
    DialogAnswers answers;
    // While the result box is up, the completion check fires again, as its timer does.
    answers.byKey[3411].during = [this](QDialog*) { m_factory->slot_InOutTestDone(); };
    passEveryInput();
    passEveryOtherPort();
    // Nothing is written while the ports pass; only the completion check counts.
    EXPECT_EQ("", testCount());
    m_factory->slot_InOutTestDone();
    EXPECT_EQ(QList<int>({3411}), answers.keys());
    EXPECT_EQ("InOutTestSaveResult", answers.texts().value(0));
    EXPECT_EQ("1", testCount());
    EXPECT_TRUE(m_factory->completed());
    // Later OKs and checks count nothing more.
    ok();
    m_factory->slot_InOutTestDone();
    EXPECT_EQ("1", testCount());
    EXPECT_EQ(1, answers.shown.size());
}

TEST_F(PortTest, TheCountGoesOnFromTheStoredOne)
{
    // The count is stored as text and must be read as a number: "7" becomes "8".
    setTestCount("7");
    DialogAnswers answers;
    passEveryInput();
    passEveryOtherPort();
    m_factory->slot_InOutTestDone();
    EXPECT_EQ("8", testCount());
}

TEST_F(PortTest, AStoreThatCannotBeOpenedKeepsTheCountButTheTestCompletes)
{
    DialogAnswers answers;
    passEveryInput();
    passEveryOtherPort();
    // Armed after the ports have passed, so the one open that fails is that of the completion
    // check.
    zorv_fault_arm(ZORV_FAULT_SYSCONF_OPEN, 1);
    m_factory->slot_InOutTestDone();
    EXPECT_TRUE(m_factory->completed());
    EXPECT_EQ(QList<int>({3411}), answers.keys());
    // "" and not "?": the fault was used up, the store opens again, and no count was written to
    // it.
    EXPECT_EQ("", testCount());
}

TEST_F(PortTest, NothingIsCountedUnlessEveryCellPassed)
{
    DialogAnswers answers;
    passEveryOtherPort();
    for (int i = 0; i <= INOUT_SDI; ++i) {
        ok();
        // This one input settles and then loses its signal, so the tick ends its test as failed;
        // the others hold theirs. A single failed cell among passed ones must keep the count from
        // being written.
        if (i == INOUT_DVI2) {
            m_factory->slot_Start_CountDown();
            m_factory->slot_2StimeOver();
            m_factory->slot_UpdateMenuItem(INOUT_DVI2, ITEM_FAILED);
            m_factory->slot_InputTestDone();
        } else {
            holdSignal();
        }
    }
    // Makes sure that the failure is really there, since without it the checks below would mean
    // nothing.
    ASSERT_EQ(ITEM_FAILED, m_factory->cellState(3, 0));
    m_factory->slot_InOutTestDone();
    EXPECT_TRUE(answers.shown.isEmpty());
    EXPECT_EQ("", testCount());
    EXPECT_FALSE(m_factory->completed());
}

TEST_F(PortTest, NothingIsCountedWhileAnInputIsTested)
{
    DialogAnswers answers;
    passEveryOtherPort();
    // Stops before SDI, so that its test is the only one still open when the completion check
    // comes.
    for (int i = 0; i < INOUT_SDI; ++i) {
        ok();
        holdSignal();
    }
    ok();
    m_factory->slot_Start_CountDown(); // SDI's cell reads passed while its test runs
    // Every cell reads passed now, so the cells alone cannot decide: the check must also see that
    // an input test is running.
    m_factory->slot_InOutTestDone();
    EXPECT_TRUE(answers.shown.isEmpty());
    EXPECT_EQ("", testCount());
}

} // namespace
