// The keys of the home screens: the dispatcher as a table (window, working mode, lock, key and key type to the
// calls on the pages, rows and processor, the screen shown and the way back from it), the knob paging, the key
// clicks of the Fn and preset LEDs, and the production-test key.

#include "screens.h"

#include "dialog_factory.h"
#include "dialog_lock.h"
#include "globaltimer.h"
#include "objectpool.h"

#include <QApplication>
#include <QTableWidget>

#include <functional>
#include <ostream>

namespace {

using namespace zorv::fpxtest;
using namespace ZORV;

// The values double as the names the cases expect: 0, 1 and 2 are the entries of the visible list
// for these windows, and the number that ends a chain. In "5:0<2" the way back from page 5 ends at
// FIBRE. Renumbering the enum would leave those strings behind.
enum Window { VIDEO = 0, PAGE2 = 1, FIBRE = 2 };

// One row of the table: the state before the key, the key itself, and the state expected after it.
// The members are filled by position in kKeyCases, so a new one belongs at the end or needs every
// row changed. The name becomes part of the test's name and has to be unique, made of letters,
// digits and underscores.
struct KeyCase {
    const char* name;
    Window window; // shown and active when the key comes
    const char* mode;
    bool locked;
    unsigned char key;
    KEY_TYPE type;
    // Plain item values as number and text, applied after the mode. {{3392, "1"}} selects PIP1
    // before the scale key comes, for example.
    std::vector<std::pair<int, const char*>> items;
    // For state that a plain item value can't express, such as a disabled option; an empty
    // function is skipped.
    std::function<void(PanelWorld&)> setUp;
    // The full list in the order the calls were made; an empty list demands that the key caused
    // none.
    QStringList calls;
    // Windows and pages appear by their number as text, the production-test screen as "factory". A
    // page replaces the home window here: layer key 2 leaves {"49"}, not {"0", "49"}.
    QStringList visible;
    const char* chain;   // of the page shown; "" when no page is shown
    const char* lock;    // "locked" or "unlocked", with the window whose lock dialog is up
};

// googletest finds this by argument-dependent lookup, so it has to stay in the namespace of
// KeyCase. Without it a failing case would be printed as raw bytes.
void PrintTo(const KeyCase& c, std::ostream* os) { *os << c.name; }

// The item store's record of `index` with its value (and an option disabled).
std::function<void(PanelWorld&)> record(int index, const char* value, const char* disabled = nullptr)
{
    // The lambda copies the pointers, not the texts, and runs later than this call, so the
    // arguments have to outlive it, as string literals do. record(2101, "0", "3") gives item 2101
    // the value 0 with option 3 disabled, which is why key 9, the key of input 3, has no effect in
    // its case.
    return [=](PanelWorld& w) { w.setRecord(index, QString::fromLatin1(value), disabled); };
}

// Builds a new PanelWorld for each test and gives the readers that turn its state into comparable
// text. Static state such as MainWindow::m_bLockFlag lives outside that object, so the table test
// sets the flag itself.
class HomeKey : public FpxTest, public ::testing::WithParamInterface<KeyCase> {
protected:
    void SetUp() override
    {
        // The base fixture comes up before the world that is built on it; TearDown goes the
        // opposite way.
        FpxTest::SetUp();
        m_world.reset(new PanelWorld);
        // These are pages the keys open or pass on the way back: the chain "49:0<17:0<5:2<0" needs
        // 49 and 17 from here. Page 5 isn't in the list, yet the tests find it in the world. A
        // case that leads to a new page needs that page in the world too.
        for (int page : {17, 23, 28, 30, 49, 51, 53, 61, 63, 65, 67, 69, 71, 107, 120, 122})
            m_world->addPage(page);
        // The row count matters: the mosaic key asks for row 7, which a table of six rows doesn't
        // have.
        m_world->addPage(19, 6);
        // Rows that the keys write to or enter. Their calls reach the journal as, for instance,
        // "row166.SetParaEntry(2101,2,1)".
        for (int row : {102, 103, 104, 106, 165, 166, 167, 176, 178, 187, 189, 199, 200, 201})
            m_world->addRow(row);
    }
    void TearDown() override
    {
        // The world goes first, while what the base fixture set up still exists.
        m_world.reset();
        FpxTest::TearDown();
    }

    QWidget* window(Window w)
    {
        // The casts give the branches of the conditional one common type, QWidget*.
        return w == VIDEO ? static_cast<QWidget*>(m_world->home.get())
               : w == PAGE2 ? static_cast<QWidget*>(m_world->page2.get())
                            : static_cast<QWidget*>(m_world->fibre.get());
    }
    // Joins the lock flag and the visible lock dialogs in one text, so that one comparison also
    // catches a dialog on the wrong window. With both dialogs up it would read "locked video
    // fibre", which no case expects. "unlocked video" is a valid result: unlocking also shows the
    // dialog.
    QString lockState() const
    {
        QString s = MainWindow::m_bLockFlag ? QStringLiteral("locked") : QStringLiteral("unlocked");
        // The dialog pointer can be null, so it is tested before its visibility.
        if (m_world->home->lockDialog() != nullptr && m_world->home->lockDialog()->isVisible())
            s += QStringLiteral(" video");
        if (m_world->fibre->lockDialog() != nullptr && m_world->fibre->lockDialog()->isVisible())
            s += QStringLiteral(" fibre");
        return s;
    }
    // Describes the first visible page in the order of the container; a second visible page would
    // show up in the visible list instead. The text runs from the page back to the window, as
    // page:row. "63:0<19:1<5:3<0" is page 63, reached from row 1 of page 19, that from row 3 of
    // page 5, that from window 0.
    QString shownPageChain() const
    {
        for (const auto& p : m_world->pages) {
            if (p.second->isVisible())
                return m_world->chain(p.first);
        }
        // A null QString compares equal to the "" of the cases that show no page.
        return QString();
    }

    // Owns the windows, pages and stores of the test; the pointers handed out by window() are
    // valid until TearDown.
    std::unique_ptr<PanelWorld> m_world;
};

// Runs one row of the table. The order is state, lock, activation, empty journal, key, and the
// four comparisons then cover the calls, the screens, the way back and the lock.
TEST_P(HomeKey, MakesItsCallsAndShowsItsScreen)
{
    const KeyCase& c = GetParam();
    // The mode goes in first, so the items and setUp that follow are applied on top of it.
    m_world->setItem(3210, c.mode);
    for (const auto& i : c.items)
        m_world->setItem(i.first, i.second);
    if (c.setUp)
        c.setUp(*m_world);
    // The flag is written directly, without a lock key, so a locked case starts with no lock
    // dialog raised by that key. It is static, and setting it in both directions keeps a case from
    // inheriting the lock of the one before.
    MainWindow::m_bLockFlag = c.locked;
    m_world->activate(window(c.window));
    // Comes after the activation, so that calls made while preparing the state don't count as
    // calls of the key.
    journal().clear();

    m_world->key(c.key, c.type);

    // Order and number count. The test key has to turn the pattern on through row 106 before row
    // 200 sends its kind; the reverse order fails.
    EXPECT_EQ(c.calls, journal().calls());
    EXPECT_EQ(c.visible, m_world->visible());
    EXPECT_EQ(c.chain, shownPageChain());
    EXPECT_EQ(c.lock, lockState());
}

// Item values the cases start from (PanelWorld): mode "0", main layer on with HDMI1, PIP1 and PIP2 off, normal
// display, Fn mode "0", test pattern kind "0", selected layer "0", main scaling "0".
const KeyCase kKeyCases[] = {
    // Layer keys.
    {"LayerKeyOpensTheLayerPage", VIDEO, "0", false, 2, KEY_RELEASE, {}, {}, {}, {"49"}, "49:0<17:0<5:2<0",
     "unlocked"},
    {"LayerKeySwitchesAnOffPipOn", VIDEO, "0", false, 3, KEY_RELEASE, {}, {}, {"row176.SetParaEntry(2110,1,1)"},
     {"51"}, "51:0<17:1<5:2<0", "unlocked"},
    {"LayerKeyLeavesAPipOffWhileTheMainLayerShowsTheMosaic", VIDEO, "0", false, 4, KEY_RELEASE, {},
     record(2101, "7"), {}, {"53"}, "53:0<17:2<5:2<0", "unlocked"},
    {"LayerKeyHeldSwitchesTheLayerOff", VIDEO, "0", false, 2, KEY_LONG_PRESS, {}, {},
     {"row165.SetParaEntry(2100,0,1)"}, {"0"}, "", "unlocked"},
    {"LayerKeyHeldOnAnOffLayerDoesNothing", VIDEO, "0", false, 4, KEY_LONG_PRESS, {}, {}, {}, {"0"}, "", "unlocked"},
    {"LayerKeyPressDoesNothing", VIDEO, "0", false, 2, KEY_PRESS, {}, {}, {}, {"0"}, "", "unlocked"},
    {"LayerKeysDoNothingForASendingCard", VIDEO, "2", false, 3, KEY_RELEASE, {}, {}, {}, {"0"}, "", "unlocked"},
    // Scale key.
    {"ScaleTurnsTheMainLayerToCustomSize", VIDEO, "0", false, 5, KEY_RELEASE, {}, {},
     {"row167.SetParaEntry(2102,2,1)"}, {"0"}, "", "unlocked"},
    {"ScaleTurnsTheMainLayerBackToFullScreen", VIDEO, "0", false, 5, KEY_RELEASE, {{2102, "1"}}, {},
     {"row167.SetParaEntry(2102,0,1)"}, {"0"}, "", "unlocked"},
    {"ScaleTurnsPip1ToFullScreen", VIDEO, "0", false, 5, KEY_RELEASE, {{3392, "1"}}, record(2112, "1"),
     {"row178.SetParaEntry(2112,0,1)"}, {"0"}, "", "unlocked"},
    {"ScaleTurnsPip2FromFullScreenToCustom", VIDEO, "0", false, 5, KEY_RELEASE, {{3392, "2"}}, record(2122, "0"),
     {"row189.SetParaEntry(2122,2,1)"}, {"0"}, "", "unlocked"},
    {"ScaleLeavesAPipWhoseFullScreenIsDisabled", VIDEO, "0", false, 5, KEY_RELEASE, {{3392, "2"}},
     record(2122, "2", "0"), {}, {"0"}, "", "unlocked"},
    {"ScaleDoesNothingWhileTheImageMosaicIsOn", VIDEO, "0", false, 5, KEY_RELEASE, {{1040, "1"}}, {}, {}, {"0"}, "",
     "unlocked"},
    {"ScaleDoesNothingWithoutASelectedLayer", VIDEO, "0", false, 5, KEY_RELEASE, {{3392, "255"}}, {}, {}, {"0"}, "",
     "unlocked"},
    {"ScaleDoesNothingForASendingCard", VIDEO, "2", false, 5, KEY_RELEASE, {}, {}, {}, {"0"}, "", "unlocked"},
    // Input keys.
    {"InputKeyShowsItsInputOnTheMainLayer", VIDEO, "0", false, 8, KEY_RELEASE, {}, {},
     {"row166.SetParaEntry(2101,2,1)"}, {"0"}, "", "unlocked"},
    {"InputKeyOfADisabledInputDoesNothing", VIDEO, "0", false, 9, KEY_RELEASE, {}, record(2101, "0", "3"), {},
     {"0"}, "", "unlocked"},
    {"InputKeysWorkForASendingCard", VIDEO, "2", false, 15, KEY_RELEASE, {}, {}, {"row166.SetParaEntry(2101,7,1)"},
     {"0"}, "", "unlocked"},
    {"InputKeysDoNothingOnAFibreConverter", FIBRE, "1", false, 6, KEY_RELEASE, {}, {}, {}, {"2"}, "", "unlocked"},
    {"InputKeyHeldOpensItsInputPage", VIDEO, "0", false, 7, KEY_LONG_PRESS, {}, {}, {}, {"63"}, "63:0<19:1<5:3<0",
     "unlocked"},
    {"MosaicKeyHeldOpensTheMosaicSplitPage", VIDEO, "0", false, 15, KEY_LONG_PRESS, {}, {}, {}, {"71"},
     "71:0<19:7<5:3<0", "unlocked"},
    {"OptInputKeysHeldOpenNothing", VIDEO, "0", false, 11, KEY_LONG_PRESS, {}, {}, {}, {"0"}, "", "unlocked"},
    {"MosaicKeyHeldOpensNothingForASendingCard", VIDEO, "2", false, 15, KEY_LONG_PRESS, {}, {}, {}, {"0"}, "",
     "unlocked"},
    // Fn key by its mode.
    {"FnOpensTheSyncPage", VIDEO, "0", false, 13, KEY_RELEASE, {{3208, "0"}}, {}, {}, {"120"}, "120:0<30:2<5:7<0",
     "unlocked"},
    {"FnOpensTheHdmiOutputPage", VIDEO, "0", false, 13, KEY_RELEASE, {{3208, "1"}}, {}, {}, {"122"},
     "122:0<30:4<5:7<0", "unlocked"},
    {"FnTurnsBlackOn", VIDEO, "0", false, 13, KEY_RELEASE, {{3208, "2"}}, {}, {"row104.EnterEntry(1023)"}, {"0"}, "",
     "unlocked"},
    {"FnTurnsBlackOff", VIDEO, "0", false, 13, KEY_RELEASE, {{3208, "2"}, {3390, "2"}}, {},
     {"row102.EnterEntry(1021)"}, {"0"}, "", "unlocked"},
    {"FnBlackDoesNothingDuringTheTestPattern", VIDEO, "0", false, 13, KEY_RELEASE, {{3208, "2"}, {3390, "3"}}, {},
     {}, {"0"}, "", "unlocked"},
    {"FnFreezes", VIDEO, "0", false, 13, KEY_RELEASE, {{3208, "3"}}, {}, {"row103.EnterEntry(1022)"}, {"0"}, "",
     "unlocked"},
    {"FnUnfreezes", VIDEO, "0", false, 13, KEY_RELEASE, {{3208, "3"}, {3390, "1"}}, {}, {"row102.EnterEntry(1021)"},
     {"0"}, "", "unlocked"},
    {"FnFreezeDoesNothingDuringTheTestPattern", VIDEO, "0", false, 13, KEY_RELEASE, {{3208, "3"}, {3390, "3"}}, {},
     {}, {"0"}, "", "unlocked"},
    {"FnTurnsTheTestPatternOn", VIDEO, "0", false, 13, KEY_RELEASE, {{3208, "4"}}, {}, {"row106.EnterEntry(1025)"},
     {"0"}, "", "unlocked"},
    {"FnTurnsTheTestPatternOff", VIDEO, "0", false, 13, KEY_RELEASE, {{3208, "4"}, {3390, "3"}}, {},
     {"row102.EnterEntry(1021)"}, {"0"}, "", "unlocked"},
    {"FnModeOutsideDoesNothing", VIDEO, "0", false, 13, KEY_RELEASE, {{3208, "5"}}, {}, {}, {"0"}, "", "unlocked"},
    {"FnDoesNothingOnAFibreConverter", FIBRE, "1", false, 13, KEY_RELEASE, {{3208, "2"}}, {}, {}, {"2"}, "",
     "unlocked"},
    // Freeze and test pattern keys.
    {"FreezeKeyFreezes", VIDEO, "0", false, 14, KEY_RELEASE, {}, {}, {"row103.EnterEntry(1022)"}, {"0"}, "",
     "unlocked"},
    {"FreezeKeyUnfreezes", VIDEO, "0", false, 14, KEY_RELEASE, {{3390, "1"}}, {}, {"row102.EnterEntry(1021)"},
     {"0"}, "", "unlocked"},
    {"FreezeKeyDoesNothingDuringTheTestPattern", VIDEO, "0", false, 14, KEY_RELEASE, {{3390, "3"}}, {}, {}, {"0"},
     "", "unlocked"},
    {"TestKeyTurnsThePatternOnSendsItsKindAndOpensItsPage", VIDEO, "0", false, 16, KEY_RELEASE, {{3391, "1"}}, {},
     {"row106.EnterEntry(1025)", "row200.SetParaEntry(2327,1,1)"}, {"107"}, "107:0<28:6<5:6<0", "unlocked"},
    {"TestKeyTurnsThePatternOffAndOpensDisplayControl", VIDEO, "0", false, 16, KEY_RELEASE, {{3390, "3"}}, {},
     {"row102.EnterEntry(1021)"}, {"28"}, "28:0<5:6<0", "unlocked"},
    {"TestKeyDoesNothingWhileFrozen", VIDEO, "0", false, 16, KEY_RELEASE, {{3390, "1"}}, {}, {}, {"0"}, "",
     "unlocked"},
    {"TestKeyDoesNothingWhileBlack", VIDEO, "0", false, 16, KEY_RELEASE, {{3390, "2"}}, {}, {}, {"0"}, "",
     "unlocked"},
    // Preset key.
    {"PresetKeyOpensThePresetPage", VIDEO, "0", false, 17, KEY_RELEASE, {}, {}, {}, {"23"}, "23:0<5:4<0",
     "unlocked"},
    {"PresetKeyDoesNothingForASendingCard", VIDEO, "2", false, 17, KEY_RELEASE, {}, {}, {}, {"0"}, "", "unlocked"},
    // OK and ESC open the menus.
    {"OkOpensTheMainMenu", VIDEO, "0", false, 34, KEY_RELEASE, {}, {}, {}, {"5"}, "5:0<0", "unlocked"},
    {"OkPressDoesNothing", VIDEO, "0", false, 34, KEY_PRESS, {}, {}, {}, {"0"}, "", "unlocked"},
    {"OkHeldOpensTheUserHiddenMenu", VIDEO, "0", false, 34, KEY_LONG_PRESS, {}, {}, {}, {"6"}, "6:0<0", "unlocked"},
    {"EscHeldOpensTheProductHiddenMenu", VIDEO, "0", false, 35, KEY_LONG_PRESS, {}, {}, {}, {"7"}, "7:0<0",
     "unlocked"},
    {"EscOnTheFirstPageDoesNothing", VIDEO, "0", false, 35, KEY_RELEASE, {}, {}, {}, {"0"}, "", "unlocked"},
    {"AKeyNoHomeWindowHandlesDoesNothing", VIDEO, "0", false, 25, KEY_RELEASE, {}, {}, {}, {"0"}, "", "unlocked"},
    // The knob pages between the two video-controller pages.
    {"KnobRightShowsPageTwo", VIDEO, "0", false, 33, KEY_PRESS, {}, {}, {}, {"1"}, "", "unlocked"},
    {"KnobLeftOnTheFirstPageStays", VIDEO, "0", false, 32, KEY_PRESS, {}, {}, {}, {"0"}, "", "unlocked"},
    {"KnobLeftReturnsFromPageTwo", PAGE2, "0", false, 32, KEY_PRESS, {}, {}, {}, {"0"}, "", "unlocked"},
    {"KnobRightOnPageTwoStays", PAGE2, "0", false, 33, KEY_PRESS, {}, {}, {}, {"1"}, "", "unlocked"},
    {"EscPressReturnsFromPageTwo", PAGE2, "0", false, 35, KEY_PRESS, {}, {}, {}, {"0"}, "", "unlocked"},
    {"EscReleaseReturnsFromPageTwo", PAGE2, "0", false, 35, KEY_RELEASE, {}, {}, {}, {"0"}, "", "unlocked"},
    {"OkOnPageTwoReturnsThere", PAGE2, "0", false, 34, KEY_RELEASE, {}, {}, {}, {"5"}, "5:0<1", "unlocked"},
    {"LayerKeyOnPageTwoReturnsThere", PAGE2, "0", false, 2, KEY_RELEASE, {}, {}, {}, {"49"}, "49:0<17:0<5:2<1",
     "unlocked"},
    {"LockKeyOnPageTwoLocksOnTheFirstPage", PAGE2, "0", false, 18, KEY_LONG_PRESS, {}, {}, {}, {"0"}, "",
     "locked video"},
    {"KnobOnTheFibreWindowDoesNothing", FIBRE, "1", false, 33, KEY_PRESS, {}, {}, {}, {"2"}, "", "unlocked"},
    {"LayerKeyOnTheFibreWindowDoesNothing", FIBRE, "1", false, 2, KEY_RELEASE, {}, {}, {}, {"2"}, "", "unlocked"},
    {"OkOnTheFibreWindowReturnsThere", FIBRE, "1", false, 34, KEY_RELEASE, {}, {}, {}, {"5"}, "5:0<2", "unlocked"},
    // The lock key and a locked panel.
    {"LockKeyLocks", VIDEO, "0", false, 18, KEY_LONG_PRESS, {}, {}, {}, {"0"}, "", "locked video"},
    {"LockKeyUnlocks", VIDEO, "0", true, 18, KEY_LONG_PRESS, {}, {}, {}, {"0"}, "", "unlocked video"},
    {"LockKeyLocksTheFibreWindow", FIBRE, "1", false, 18, KEY_LONG_PRESS, {}, {}, {}, {"2"}, "", "locked fibre"},
    {"ALockedPanelOnlyShowsTheLockAgain", VIDEO, "0", true, 2, KEY_RELEASE, {}, {}, {}, {"0"}, "", "locked video"},
    {"ALockedPanelShowsTheLockAlsoOnAPress", VIDEO, "0", true, 34, KEY_PRESS, {}, {}, {}, {"0"}, "",
     "locked video"},
    {"ALockedFibreWindowShowsItsOwnLock", FIBRE, "1", true, 34, KEY_RELEASE, {}, {}, {}, {"2"}, "", "locked fibre"},
    // The production test.
    {"SelfTestKeyStartsTheProductionTest", VIDEO, "0", false, 19, KEY_LONG_PRESS, {}, {}, {"SetParaToXml(,1059,0)"},
     {"factory"}, "", "unlocked"},
    {"SelfTestKeyOnPageTwo", PAGE2, "0", false, 19, KEY_LONG_PRESS, {}, {}, {"SetParaToXml(,1059,0)"}, {"factory"},
     "", "unlocked"},
    {"SelfTestKeyOnTheFibreWindow", FIBRE, "1", false, 19, KEY_LONG_PRESS, {}, {}, {"SetParaToXml(,1059,0)"},
     {"factory"}, "", "unlocked"},
};

// The lambda makes the case name the suffix of the test name, so a failure or a filter names the
// case and not its position in the table.
INSTANTIATE_TEST_SUITE_P(Cases, HomeKey, ::testing::ValuesIn(kKeyCases),
                         [](const ::testing::TestParamInfo<KeyCase>& info) { return info.param.name; });

// Reuses the world of HomeKey for tests that need several keys or other checks than the table has.
// They run without a parameter, so GetParam must not be called in them.
class HomeKeys : public HomeKey {};

// Follows three keys in a row through the static menu state. Key 3 stands for layer 1, so
// m_currentLayer becomes 1, page 51 is the open one and LED 1 blinks, while LED 0 stays lit for
// the main layer, which is on but not open.
TEST_F(HomeKeys, TheLayerKeyMakesItsLayerTheOpenOneAndBlinksItsLed)
{
    m_world->activate(m_world->home.get());
    m_world->key(3, KEY_RELEASE);
    EXPECT_EQ(1, MenuDirectory::m_currentLayer);
    EXPECT_EQ(51, MenuDirectory::m_currentObj);
    EXPECT_EQ(LED_BLINK, m_world->leds()[1].state);
    EXPECT_EQ(LED_ON, m_world->leds()[0].state);
    // The input page of a held input key is the open page; no layer is.
    MenuDirectory::m_currentLayer = MenuDirectory::kNoLayer;
    // The previous key left a page on the screen; the home window has to be active again to get
    // the next key.
    m_world->activate(m_world->home.get());
    m_world->key(10, KEY_LONG_PRESS);
    EXPECT_EQ(69, MenuDirectory::m_currentObj);
    // Page 19 has six rows: the row of the mosaic key, 7, leaves the table's selection.
    m_world->activate(m_world->home.get());
    m_world->key(15, KEY_LONG_PRESS);
    // Row 4 is left from key 10, whose input is 4. Row 7 doesn't exist among rows 0 to 5, so the
    // selection stays where it was, although the way back still records 7.
    EXPECT_EQ(4, m_world->pages.at(19)->tableRow());
}

// Key 32 on the first page changes no screen, which leaves the restarts as the effect to look at.
// A press and a release are sent, so two restarts are expected from each counter.
TEST_F(HomeKeys, EveryKeyRestartsTheIdleTimeAndTheItemFileWrite)
{
    // Set before the timer is initialised, so the value is in place whenever the timer reads it.
    m_world->setItem(1058, "30");
    GlobalTimer::getInstance()->Initialize(m_world->home.get());
    m_world->activate(m_world->home.get());
    for (KEY_TYPE type : {KEY_PRESS, KEY_RELEASE})
        m_world->key(32, type);
    EXPECT_EQ(2, m_world->store.restarts);
    EXPECT_EQ(QStringList({"RestartUpdateXmlTimer(1000)", "RestartUpdateXmlTimer(1000)"}), m_world->store.log.calls());
    // Item 1058 is in seconds and the timer in milliseconds: 30 gives 30000.
    EXPECT_EQ(30000, GlobalTimer::getInstance()->interval());
    // A bound and not an exact value, because some time passes between the last key and this line;
    // one second is allowed for it.
    EXPECT_GT(GlobalTimer::getInstance()->remainingTime(), 29000);
}

// Checks the LED log at two moments: directly after the handler returns, and again once events
// have been processed.
TEST_F(HomeKeys, FnAndPresetLightTheirKeyBrieflyWithoutHoldingTheEventLoop)
{
    m_world->activate(m_world->home.get());
    m_world->key(13, KEY_RELEASE);
    // The LED was switched on; the switch-off comes from the event loop, not from a sleep in the handler.
    const std::string afterKey = m_world->ledLog();
    EXPECT_NE(std::string::npos, afterKey.find("mask=0x0800 switch=on"));
    EXPECT_EQ(std::string::npos, afterKey.find("mask=0x0800 switch=off"));
    EXPECT_TRUE(waitFor([this] { return m_world->ledLog().find("mask=0x0800 switch=off") != std::string::npos; }));

    // The Fn key, in mode "0", opened the sync page, so the home window is made active again for
    // the preset key.
    m_world->activate(m_world->home.get());
    m_world->key(17, KEY_RELEASE);
    // The log still holds the Fn entries. They can't satisfy this search, because their mask is
    // 0x0800 and the preset key's is 0x8000.
    EXPECT_NE(std::string::npos, m_world->ledLog().find("mask=0x8000 switch=on"));
    EXPECT_TRUE(waitFor([this] { return m_world->ledLog().find("mask=0x8000 switch=off") != std::string::npos; }));
    KeyEvent::LightNumber(false);
}

// The return value is the point here: false means the window didn't take the event. Keys are sent
// to each window by name, since the production-test screen is the one now shown.
TEST_F(HomeKeys, DuringTheProductionTestTheHomeWindowsRefuseEveryEvent)
{
    m_world->activate(m_world->home.get());
    // These two are assertions because the loop proves nothing unless the production test has
    // really started.
    ASSERT_TRUE(m_world->key(19, KEY_LONG_PRESS));
    ASSERT_EQ(FACTORY_STEP_SELF_TEST, Factory::m_cur_step);
    for (Window w : {VIDEO, PAGE2, FIBRE}) {
        // Starting the test wrote a SetParaToXml call, and that must not count against the first
        // window.
        journal().clear();
        EXPECT_FALSE(m_world->key(window(w), 34, KEY_RELEASE));
        EXPECT_FALSE(m_world->key(window(w), 18, KEY_LONG_PRESS));
        // An event that is no key, to show that the refusal isn't limited to keys.
        QEvent paint(QEvent::UpdateRequest);
        EXPECT_FALSE(QCoreApplication::sendEvent(window(w), &paint));
        EXPECT_TRUE(journal().calls().isEmpty());
    }
    // The held lock key sent to the three windows would have set this flag if one of them had
    // handled it.
    EXPECT_FALSE(MainWindow::m_bLockFlag);
}

// Takes away one required object at a time and sends the same OK key, which would otherwise open
// page 5.
TEST_F(HomeKeys, WithoutTheMainMenuOrTheProcessorKeysAreRefused)
{
    m_world->activate(m_world->home.get());
    ObjectPool::getInstance()->RemoveByIndex(ENUM_MAIN_MENU);
    delete MenuDirectory::m_factory; // made by the first event the windows had
    // Cleared along with the delete, so that the pointer doesn't dangle and a screen made by the
    // next event would be noticed.
    MenuDirectory::m_factory = nullptr;
    EXPECT_FALSE(m_world->key(34, KEY_RELEASE));
    EXPECT_EQ(nullptr, MenuDirectory::m_factory) << "no production-test screen without the main menu";
    // The menu is put back first. Otherwise the second refusal would still be due to the missing
    // menu and would say nothing about the processor.
    ZorvObject::CreateObjectToPool(ENUM_MAIN_MENU, m_world->pages.at(5).get());
    ZorvObject::CreateObjectToPool(ENUM_PARAPROCESS, &m_world->tran); // no processor under its index
    EXPECT_FALSE(m_world->key(34, KEY_RELEASE));
    // Neither of the two keys may have changed the screen.
    EXPECT_EQ(QStringList({"0"}), m_world->visible());
}

// Sends OK before and after the device reports its start; the same key has no effect on the screen
// at first and then opens the main menu.
TEST_F(HomeKeys, KeysWaitForTheDeviceToHaveStarted)
{
    m_world->activate(m_world->home.get());
    MainWindow::m_deviceStartComplate = false;
    // Has to exist before the key is sent, or the message would be missed.
    LogCapture log;
    m_world->key(34, KEY_RELEASE);
    EXPECT_TRUE(log.contains("device start no complate!!!!"));
    EXPECT_EQ(QStringList({"0"}), m_world->visible());
    // Goes through the window's own method instead of writing the flag, so the test also covers
    // the way the keys become usable.
    m_world->home->SetdeviceStartComplate();
    m_world->key(m_world->home.get(), 34, KEY_RELEASE);
    EXPECT_EQ(QStringList({"5"}), m_world->visible());
}

// Needs no world, as GetSourceNum is called without a window object. Keys 6 to 12 give the key
// minus 6, so key 9 is input 3. Key 15 breaks the run with input 7, because 13 and 14 are Fn and
// freeze. A key without an input gives 255.
TEST(HomeKeySources, InputKeysNameTheEightInputs)
{
    const std::pair<unsigned char, unsigned char> keys[] = {{6, 0},  {7, 1},   {8, 2},   {9, 3},  {10, 4},
                                                            {11, 5}, {12, 6},  {15, 7},  {13, 255}, {5, 255},
                                                            {16, 255}, {0, 255}, {35, 255}};
    // The key is cast to int for the message, since an unsigned char would be printed as a
    // character.
    for (const auto& k : keys)
        EXPECT_EQ(k.second, MainWindow::GetSourceNum(k.first)) << int(k.first);
}

} // namespace
