// The panel's hot keys on a menu page, as a table: each key in its working mode and state, the calls it makes on
// the rows that show the parameters, the page it leaves the panel on (with its way back), the page entered last,
// the selected layer and the layer LEDs afterwards; the source LEDs; the Fn key's flash; the lock key.

#include "menutree.h"

#include <functional>
#include <ostream>

namespace {

using namespace zorv::fpxtest;
using namespace ZORV;

// The rows the hot keys work through.
constexpr int kRows[] = {102, 103, 104, 106, 165, 166, 167, 176, 177, 178, 187, 188, 189, 199, 200, 201, 400};

// One row of the table. The test applies the first part as the starting state (items, then setup,
// then page and layer), sends the key, and compares the rest with what the panel shows afterwards.
// The fields are filled by position, so a new field has to be added to all rows in the same place.
struct HotCase {
    const char* name;
    // Page 5 gets the home window as parent when it is shown. Other pages are shown without a
    // parent and linked to home afterwards, so their way back skips the menus that normally lie
    // between.
    int page;  // on screen and entered last
    int layer; // selected before the key
    // Item number and value text, written over the starting values before the page is shown. An
    // empty list keeps the defaults, with the main layer on and both other layers off.
    QList<QPair<int, const char*>> items;
    // Runs after the items, for state that an item value cannot express, such as a disabled option
    // or an absent SDI board. It may be nullptr.
    std::function<void(MenuTree&)> setup;
    unsigned char key;
    KEY_TYPE type;
    // The complete list in order; an empty list demands that no recorded row is called. Key 8 on
    // page 5 gives row166.SetParaEntry(2101,2,1), which is source 2 for the main layer; key 9
    // gives source 3. With page 51 and layer 1 selected, key 9 goes to item 2111 through row 177
    // instead.
    QStringList calls;
    // Read from left to right towards home: 49:0<17:0<5:2<0 is page 49, which goes back to 17,
    // then to 5, then to the home window 0. A plain 0 means the key went home.
    const char* chain; // the window on screen afterwards, with its way back
    int currentObj;
    int layerAfter;
    // The selected layer blinks, another layer that is on is lit, and one that is off is dark:
    // on,blink,off is layer 1 selected with the main layer on. In LayerKeyHeldSwitchesItsLayerOff
    // LED 0 is still expected on, although the call that sets 2100 to 0 is expected too.
    const char* leds; // layer LEDs 0, 1, 2 afterwards
};

// Lets gtest print the case name in its messages instead of the raw bytes of the struct. It has to
// stay in the namespace of HotCase to be found by argument-dependent lookup.
std::ostream& operator<<(std::ostream& os, const HotCase& c) { return os << c.name; }

constexpr KEY_TYPE kRel = KEY_RELEASE;
constexpr KEY_TYPE kLong = KEY_LONG_PRESS;
// The test casts the layer to unsigned char when it sets it and compares it as an int afterwards,
// so this value must lie within 0 to 255 for the rows that expect it unchanged.
constexpr int kNone = MenuDirectory::kNoLayer;
// The layer LEDs as set before each key: a key that does not refresh them leaves them so.
constexpr const char* kUntouched = "blink,blink,on";

// Marks one option of an item as not selectable. The option is given as its value text: item 2101
// with "2" disables source 2 of the main layer, after which key 8 is expected to make no call.
void disableOption(MenuTree& t, int item, const char* option)
{
    // This is a local copy, so the change below has no effect until storeItem puts the record
    // back.
    ST_ItemInfo r = t.item(item);
    r.Params1.insert(QString::fromLatin1(option), QStringLiteral("Disable"));
    t.storeItem(item, r);
}

// Item values as MenuTree starts them: 2100 "1" (main layer on), 2110 and 2120 "0", sources 0, 1, 2.
const HotCase kHot[] = {
    // Layer keys.
    {"LayerKeyOpensItsLayerAndBlinksItsLed", 5, kNone, {}, nullptr, 2, kRel, {}, "49:0<17:0<5:2<0", 49, 0,
     "blink,off,off"},
    {"LayerKeySwitchesAnOffLayerOn", 5, kNone, {}, nullptr, 3, kRel, {"row176.SetParaEntry(2110,1,1)"},
     "51:0<17:1<5:2<0", 51, 1, "on,blink,off"},
    {"PipStaysOffWhileTheMainLayerShowsTheMosaic", 5, kNone, {{2101, "7"}}, nullptr, 3, kRel, {},
     "51:0<17:1<5:2<0", 51, 1, "on,blink,off"},
    {"LayerKeyOnItsOwnPageGoesHome", 49, 0, {}, nullptr, 2, kRel, {}, "0", 0, kNone, "on,off,off"},
    {"LayerKeyOnItsCropPageGoesHome", 196, 2, {{2120, "1"}}, nullptr, 4, kRel, {}, "0", 0, kNone, "on,off,on"},
    {"LayerKeyOfAnotherLayerMovesThere", 49, 0, {}, nullptr, 4, kRel, {"row187.SetParaEntry(2120,1,1)"},
     "53:0<17:2<5:2<0", 53, 2, "on,off,blink"},
    {"LayerKeyHeldSwitchesItsLayerOff", 5, kNone, {}, nullptr, 2, kLong, {"row165.SetParaEntry(2100,0,1)"},
     "5:0<0", 5, kNone, "on,off,off"},
    {"LayerKeyHeldOnAnOffLayerDoesNothing", 5, kNone, {}, nullptr, 3, kLong, {}, "5:0<0", 5, kNone, "on,off,off"},
    {"LayerKeysAreNoKeysOfTheSendingCard", 5, kNone, {{3210, "2"}}, nullptr, 2, kRel, {}, "5:0<0", 5, kNone,
     kUntouched},
    // Scale.
    {"ScaleTogglesTheMainLayerToItsOwnSize", 5, kNone, {{3392, "0"}}, nullptr, 5, kRel,
     {"row167.SetParaEntry(2102,2,1)"}, "5:0<0", 5, kNone, kUntouched},
    {"ScaleTogglesThePixelToPixelMainLayerToFull", 5, kNone, {{3392, "0"}, {2102, "1"}}, nullptr, 5, kRel,
     {"row167.SetParaEntry(2102,0,1)"}, "5:0<0", 5, kNone, kUntouched},
    {"ScaleOfAPipToItsOwnSize", 5, kNone, {{3392, "1"}, {2112, "0"}}, nullptr, 5, kRel,
     {"row178.SetParaEntry(2112,2,1)"}, "5:0<0", 5, kNone, kUntouched},
    {"ScaleOfAPipWhoseFullScreenIsDisabled", 5, kNone, {{3392, "1"}, {2112, "2"}},
     [](MenuTree& t) { disableOption(t, 2112, "0"); }, 5, kRel, {}, "5:0<0", 5, kNone, kUntouched},
    {"ScaleOfTheSecondPipToFull", 5, kNone, {{3392, "2"}, {2122, "2"}}, nullptr, 5, kRel,
     {"row189.SetParaEntry(2122,0,1)"}, "5:0<0", 5, kNone, kUntouched},
    {"ScaleWithTheMosaicOnDoesNothing", 5, kNone, {{1040, "1"}}, nullptr, 5, kRel, {}, "5:0<0", 5, kNone, kUntouched},
    {"ScaleWithoutALayerDoesNothing", 5, kNone, {{3392, "255"}}, nullptr, 5, kRel, {}, "5:0<0", 5, kNone, kUntouched},
    // Sources.
    {"SourceKeyChoosesTheMainLayersSource", 5, kNone, {}, nullptr, 8, kRel, {"row166.SetParaEntry(2101,2,1)"},
     "5:0<0", 5, kNone, kUntouched},
    {"SourceKeyChoosesTheSourceOfTheOpenPip", 51, 1, {}, nullptr, 9, kRel, {"row177.SetParaEntry(2111,3,1)"},
     "51:0<0", 51, 1, kUntouched},
    {"SourceKeyOfTheSendingCardGoesToTheMainLayer", 51, 1, {{3210, "2"}}, nullptr, 9, kRel,
     {"row166.SetParaEntry(2101,3,1)"}, "51:0<0", 51, 1, kUntouched},
    {"ADisabledSourceIsNotChosen", 5, kNone, {}, [](MenuTree& t) { disableOption(t, 2101, "2"); }, 8, kRel, {},
     "5:0<0", 5, kNone, kUntouched},
    {"SourceKeysAreNoKeysOfTheFiberConverter", 5, kNone, {{3210, "1"}}, nullptr, 8, kRel, {}, "5:0<0", 5, kNone,
     kUntouched},
    {"TheMosaicPageTakesASourceAsItsArrangement", 71, kNone, {}, nullptr, 11, kRel,
     {"row400.SetParaEntry(3074,4,1)"}, "71:0<0", 71, kNone, kUntouched},
    {"TheMosaicPageTakesTheFirstSources", 71, kNone, {}, nullptr, 8, kRel, {"row400.SetParaEntry(3074,2,1)"},
     "71:0<0", 71, kNone, kUntouched},
    {"TheMosaicPageRefusesTheMosaicSource", 71, kNone, {}, nullptr, 15, kRel, {}, "71:0<0", 71, kNone, kUntouched},
    {"TheMosaicPageRefusesTheSdi", 71, kNone, {}, nullptr, 10, kRel, {}, "71:0<0", 71, kNone, kUntouched},
    {"SourceHeldOpensItsInputPage", 5, kNone, {}, nullptr, 7, kLong, {}, "63:0<19:1<5:3<0", 63, kNone, "on,off,off"},
    {"TheMosaicSourceHeldOpensTheMosaicPage", 5, kNone, {}, nullptr, 15, kLong, {}, "71:0<19:5<5:3<0", 71, kNone,
     "on,off,off"},
    {"TheMosaicSourceHeldOfTheSendingCard", 5, kNone, {{3210, "2"}}, nullptr, 15, kLong, {}, "5:0<0", 5, kNone,
     kUntouched},
    {"AnOpticalSourceHeldHasNoPage", 5, kNone, {}, nullptr, 11, kLong, {}, "5:0<0", 5, kNone, kUntouched},
    {"TheSdiHeldWithoutAnSdiBoard", 5, kNone, {}, [](MenuTree&) { ParaProcess::bHaveSDI = false; }, 10, kLong, {},
     "5:0<0", 5, kNone, kUntouched},
    {"TheSdiHeldWithItsBoard", 5, kNone, {}, nullptr, 10, kLong, {}, "69:0<19:4<5:3<0", 69, kNone, "on,off,off"},
    // Fn, freeze, test pattern, preset.
    {"FnOpensTheSynchronisation", 5, kNone, {{3208, "0"}}, nullptr, 13, kRel, {}, "120:0<30:2<5:7<0", 120, kNone,
     "on,off,off"},
    {"FnOnTheSynchronisationGoesHome", 120, kNone, {{3208, "0"}}, nullptr, 13, kRel, {}, "0", 0, kNone, "on,off,off"},
    {"FnOpensTheHdmiOutput", 5, kNone, {{3208, "1"}}, nullptr, 13, kRel, {}, "122:0<30:3<5:7<0", 122, kNone,
     "on,off,off"},
    {"FnFadesToBlack", 5, kNone, {{3208, "2"}}, nullptr, 13, kRel, {"row104.EnterEntry(1023)"}, "5:0<0", 5, kNone,
     kUntouched},
    {"FnBackFromBlack", 5, kNone, {{3208, "2"}, {3390, "2"}}, nullptr, 13, kRel, {"row102.EnterEntry(1021)"},
     "5:0<0", 5, kNone, kUntouched},
    {"FnBlackDuringTheTestPattern", 5, kNone, {{3208, "2"}, {3390, "3"}}, nullptr, 13, kRel, {}, "5:0<0", 5,
     kNone, kUntouched},
    {"FnAsFreeze", 5, kNone, {{3208, "3"}}, nullptr, 13, kRel, {"row103.EnterEntry(1022)"}, "5:0<0", 5, kNone,
     kUntouched},
    {"FnAsTestPatternKey", 5, kNone, {{3208, "4"}, {3390, "3"}}, nullptr, 13, kRel, {"row102.EnterEntry(1021)"},
     "28:0<5:6<0", 28, kNone, "on,off,off"},
    {"FreezeFreezes", 5, kNone, {}, nullptr, 14, kRel, {"row103.EnterEntry(1022)"}, "5:0<0", 5, kNone, kUntouched},
    {"FreezeAgainUnfreezes", 5, kNone, {{3390, "1"}}, nullptr, 14, kRel, {"row102.EnterEntry(1021)"}, "5:0<0", 5,
     kNone, kUntouched},
    {"FreezeDuringTheTestPatternDoesNothing", 5, kNone, {{3390, "3"}}, nullptr, 14, kRel, {}, "5:0<0", 5, kNone,
     kUntouched},
    {"TestShowsThePatternOfItsKind", 5, kNone, {{3391, "1"}, {2327, "4"}}, nullptr, 16, kRel,
     {"row106.EnterEntry(1025)", "row200.SetParaEntry(2327,4,1)"}, "107:0<28:3<5:6<0", 107, kNone, "on,off,off"},
    {"TestAgainEndsItOnTheDisplayPage", 5, kNone, {{3390, "3"}}, nullptr, 16, kRel, {"row102.EnterEntry(1021)"},
     "28:0<5:6<0", 28, kNone, "on,off,off"},
    {"TestDuringFreezeDoesNothing", 5, kNone, {{3390, "1"}}, nullptr, 16, kRel, {}, "5:0<0", 5, kNone, kUntouched},
    {"TestDuringBlackDoesNothing", 5, kNone, {{3390, "2"}}, nullptr, 16, kRel, {}, "5:0<0", 5, kNone, kUntouched},
    {"PresetOpensThePresetPage", 5, kNone, {}, nullptr, 17, kRel, {}, "23:0<5:4<0", 23, kNone, "on,off,off"},
    {"PresetIsNoKeyOfTheSendingCard", 5, kNone, {{3210, "2"}}, nullptr, 17, kRel, {}, "5:0<0", 5, kNone, kUntouched},};

// Serves the table through TEST_P and the single tests through TEST_F. The latter must not call
// GetParam, which has no value outside a parameterized test.
class HotKeys : public FpxTest, public ::testing::WithParamInterface<HotCase> {
protected:
    void SetUp() override
    {
        FpxTest::SetUp();
        tree.reset(new MenuTree);
        // A fatal failure in SetUp keeps gtest from running the test body, so no test goes on with
        // a tree that was not built.
        ASSERT_TRUE(tree->built);
        // A row that is not in kRows has to be recorded by the test that needs it, as
        // AreDigitsWhileARowIsEdited does with 232.
        for (const int r : kRows)
            tree->record(r);
    }
    void TearDown() override
    {
        // Takes the tree down before the base fixture. Left to the destructor of the fixture, it
        // would outlive FpxTest::TearDown.
        tree.reset();
        FpxTest::TearDown();
    }
    std::unique_ptr<MenuTree> tree;
};

TEST_P(HotKeys, ActThroughTheRowsAndOpenTheirPages)
{
    const HotCase& c = GetParam();
    // Values go in before the page is shown, so the page already opens on them.
    for (const auto& i : c.items)
        tree->set(i.first, QString::fromLatin1(i.second));
    if (c.setup)
        c.setup(*tree);
    QWidget* parent = c.page == 5 ? static_cast<QWidget*>(tree->home.get()) : nullptr;
    tree->show(c.page, parent);
    // Gives the page its way back. Where the key leaves page 51 open, the expected chain is
    // therefore 51:0<0, without 17 and 5.
    if (c.page != 5)
        tree->page(c.page)->m_pparerentdirectory = tree->home.get();
    // Set after the page is on screen, so that the key finds the layer of the table whatever
    // showing the page left here.
    MenuDirectory::m_currentLayer = static_cast<unsigned char>(c.layer);
    // No refreshed state in the table has two blinking LEDs, since just the selected layer blinks.
    // This pattern therefore tells a key that refreshed the LEDs from one that left them alone.
    KeyEvent::SendLedCommand(0, LED_BLINK);
    KeyEvent::SendLedCommand(1, LED_BLINK);
    KeyEvent::SendLedCommand(2, LED_ON);
    // Without this check a row that expects kUntouched could fail because the pattern was not set,
    // and the key would be blamed for it.
    ASSERT_EQ(QString::fromLatin1(kUntouched), tree->layerLeds());
    // Drops what the preparation may have recorded, leaving the calls of the key itself.
    journal().clear();
    // True is expected in all rows, including those where the key has no effect; that nothing
    // happened is shown by the comparisons below.
    ASSERT_TRUE(tree->key(c.key, c.type));
    // Order counts: TestShowsThePatternOfItsKind wants the test mode entered through row 106
    // before the pattern is set through row 200.
    EXPECT_EQ(c.calls, journal().calls());
    EXPECT_EQ(QString::fromLatin1(c.chain), tree->chain());
    EXPECT_EQ(c.currentObj, MenuDirectory::m_currentObj);
    EXPECT_EQ(c.layerAfter, MenuDirectory::m_currentLayer);
    EXPECT_EQ(QString::fromLatin1(c.leds), tree->layerLeds());
}

// The case name becomes the last part of the test name. Names must be unique and consist of
// letters, digits and underscores, or gtest refuses to register them.
INSTANTIATE_TEST_SUITE_P(Table, HotKeys, ::testing::ValuesIn(kHot),
                         [](const ::testing::TestParamInfo<HotCase>& i) { return std::string(i.param.name); });

// A key that goes home from a page opened two levels deep leaves only the home window on screen.
TEST_F(HotKeys, GoingHomeFromADeepPageLeavesOnlyTheHomeWindow)
{
    tree->show(5, tree->home.get());
    ASSERT_TRUE(tree->key(2, kRel)); // 49, below 17 and 5
    // Makes sure the page really lies below 17 and 5; otherwise going home would have no deeper
    // windows to close.
    EXPECT_EQ(QStringLiteral("49:0<17:0<5:2<0"), tree->chain());
    tree->show(49);
    // The same key that opened page 49 now leads home, because 49 is the page of its own layer.
    ASSERT_TRUE(tree->key(2, kRel));
    // Looks at all visible windows, because a page left open underneath would not show in the
    // chain.
    EXPECT_EQ(QStringList {"0"}, tree->visible());
    EXPECT_EQ(QStringLiteral("on,off,off"), tree->layerLeds());
}

TEST_F(HotKeys, PresetKeyLightsTheDigits)
{
    tree->show(5, tree->home.get());
    ASSERT_TRUE(tree->key(17, kRel));
    EXPECT_TRUE(KeyEvent::NumberLightingForTest());
}

TEST_F(HotKeys, TheFnLedFlashesAsAKeyClick)
{
    // With 0 here Fn opens page 120; other values give the key other work, such as black or
    // freeze.
    tree->set(3208, "0");
    tree->show(5, tree->home.get());
    // Reads the log anew on each call, so that the wait below sees lines added later.
    const auto ledLog = [this] { return zorv::test::readFile(tree->root.at("/var/sim/leds.log")); };
    // The log is not cleared beforehand, so a switch=off line for this mask written earlier would
    // fail the second check.
    ASSERT_TRUE(tree->key(13, kRel));
    EXPECT_NE(std::string::npos, ledLog().find("mask=0x0800 switch=on"));
    EXPECT_EQ(std::string::npos, ledLog().find("mask=0x0800 switch=off")); // not held up in the handler
    // The LED goes off after the key call has returned, so the line has to be waited for.
    EXPECT_TRUE(waitFor([&] { return ledLog().find("mask=0x0800 switch=off") != std::string::npos; }));
}

TEST_F(HotKeys, TheLockKeyHeldLocksThePanelAndGoesHome)
{
    // Starts two levels below home, so that going home has both page 15 and page 5 to leave.
    tree->show(15, tree->page(5));
    // The flag is static and could be left set by other code; the test means something when the
    // key is what changes it.
    ASSERT_FALSE(MainWindow::m_bLockFlag);
    ASSERT_TRUE(tree->key(KEY_LOCK, kLong));
    EXPECT_TRUE(MainWindow::m_bLockFlag);
    EXPECT_EQ(QStringList {"0"}, tree->visible());
    EXPECT_EQ(0, MenuDirectory::m_currentObj);
}

TEST_F(HotKeys, AreDigitsWhileARowIsEdited)
{
    tree->record(232);
    tree->show(124, tree->home.get());
    tree->page(124)->SetCurrentRow(1);
    // OK on the current row starts editing, which is the state the following keys have to respect.
    ASSERT_TRUE(tree->key(KEY_OK, kRel));
    // The OK press may itself have called the recorded row, which is not what this test looks at.
    journal().clear();
    // In the table 2, 5, 13 and 16 are a layer key, scale, Fn and test pattern. Their return value
    // is not checked here, just their effect.
    for (const unsigned char key : {2, 5, 13, 16, 18})
        tree->key(key, key == 18 ? kLong : kRel);
    EXPECT_TRUE(journal().calls().isEmpty()); // keys without a digit do nothing while editing
    // The page must also stay: outside editing, key 2 would open page 49 and key 13 could open a
    // page as well.
    EXPECT_EQ(QStringList {"124"}, tree->visible());
}

// ---------------------------------------------------------------------------------------------------------------
// Source LEDs

struct SourceLedCase {
    const char* name;
    // In these rows item 3249 + 7 * n holds the signal of source n: for source 2 that is 3263, and
    // "3" there makes LED 4 light steadily.
    QList<QPair<int, const char*>> items;
    // LEDs not listed are not checked. In the row with the enabled pip, 2111 puts source 2 in use
    // and 2101 source 5, both without signal, so LEDs 4 and 9 blink. Sources 0 and 1 feed no
    // enabled layer, which leaves LEDs 6 and 7 off.
    QList<QPair<int, enLedStatus>> leds; // LED number and state
};

std::ostream& operator<<(std::ostream& os, const SourceLedCase& c) { return os << c.name; }

// LEDs 6, 7, 4, 5, 8, 9, 10, 13 belong to the sources 0 to 7.
const SourceLedCase kSourceLeds[] = {
    {"ASignalLightsSteadily", {{3249 + 7 * 2, "3"}}, {{4, LED_ON}, {6, LED_BLINK}, {7, LED_OFF}}},
    {"ASourceOfAnEnabledPipWithoutSignalBlinks", {{2110, "1"}, {2111, "2"}, {2101, "5"}},
     {{4, LED_BLINK}, {9, LED_BLINK}, {6, LED_OFF}, {7, LED_OFF}}},
    {"ASourceOfALayerThatIsOffIsOff", {{2110, "0"}, {2111, "2"}, {2101, "0"}}, {{4, LED_OFF}, {6, LED_BLINK}}},
    {"TheMosaicSource", {{2101, "7"}}, {{13, LED_BLINK}}},
    {"TheMosaicSourceOfTheSendingCardIsOff", {{2101, "7"}, {3210, "2"}, {3249 + 7 * 7, "3"}}, {{13, LED_OFF}}},
};

// Needs no SetUp of its own: the tree is a local of the test body and so is gone before
// FpxTest::TearDown runs.
class SourceLedTable : public FpxTest, public ::testing::WithParamInterface<SourceLedCase> {};

TEST_P(SourceLedTable, FollowSignalAndUse)
{
    MenuTree t;
    ASSERT_TRUE(t.built);
    for (const auto& i : GetParam().items)
        t.set(i.first, QString::fromLatin1(i.second));
    // Called directly, without showing the page or sending a key, so the LEDs depend on the items
    // alone.
    ASSERT_TRUE(t.page(5)->UpdateSourceLedStatus());
    for (const auto& l : GetParam().leds)
        EXPECT_EQ(l.second, t.led(l.first)) << "LED " << l.first;
}

INSTANTIATE_TEST_SUITE_P(Table, SourceLedTable, ::testing::ValuesIn(kSourceLeds),
                         [](const ::testing::TestParamInfo<SourceLedCase>& i) { return std::string(i.param.name); });

} // namespace
