// Walking the built menu with posted keys: the knob's selection over ordinary, apply, multi-button, tip and
// cabinet-file rows, OK and ESC with the edit flags of each row kind, sub-pages opened and left, the digit LEDs of
// the preset page and the adjust rows, the confirmation dialogs, the self-check window and the About variants.

#include "directoryengineer.h"
#include "dialog_devcheckwin.h"
#include "dialog_factory.h"
#include "menuconfig_names.h"
#include "menutree.h"

#include <QDir>
#include <QFile>
#include <QTableWidget>

#include <ostream>

namespace {

using namespace zorv::fpxtest;
using namespace ZORV;

using ZORV::mi;

// Each test gets its own MenuTree. The usual course is to record a row object, show a page, put
// the selection on a row, post keys, and then compare the journal with the calls expected. Much of
// what is checked, such as m_currentObj, m_currentLayer and m_win, is static state of
// MenuDirectory, so it is read from the class and not from a page.
class Navigation : public FpxTest {
protected:
    void SetUp() override
    {
        FpxTest::SetUp();
        tree.reset(new MenuTree);
        // A failed assertion in SetUp keeps the test body from running, so the tests can use the
        // tree and its home window without checking them again.
        ASSERT_TRUE(tree->built);
        ASSERT_TRUE(tree->homeReady);
    }
    void TearDown() override
    {
        // The tree goes before the base fixture is taken down, in the reverse order of SetUp, so
        // the pages are destroyed while the base environment still stands.
        tree.reset();
        FpxTest::TearDown();
    }
    MenuDirectory* page(int index) { return tree->page(index); }
    // Entries read as row, object number, method and arguments, for example
    // "row232.DownEntry(2357,1)". Tests compare the whole list, so an extra call or a changed
    // order fails just as a lost one does.
    QStringList calls() { return journal().calls(); }
    bool digitsLit() { return KeyEvent::NumberLightingForTest(); }

    std::unique_ptr<MenuTree> tree;
};

// ---------------------------------------------------------------------------------------------------------------
// The knob's selection

struct MoveCase {
    const char* name;
    int page;
    int from;
    int steps; // negative: left
    // Rows moved per detent. The page clamps the result: from row 1, one detent left at speed 3
    // would give -2 and ends on row 0.
    int speed;
    int to;
};

std::ostream& operator<<(std::ostream& os, const MoveCase& c) { return os << c.name; }

// Rows count from 0. On the four-row page 15, row 2 plus speed 5 would be 7 and stops at 3. On
// page 34 row 3 is the tip, so the same speed from row 0 stops at 2, the last row the knob may
// rest on.
const MoveCase kMoves[] = {
    {"LeftAtSpeed3FromRow1ToTheTop", 15, 1, -1, 3, 0},
    {"RightAtSpeed5FromRow2OfFourToTheLast", 15, 2, 1, 5, 3},
    {"RightOneRow", 5, 0, 1, 1, 1},
    {"ThreeDetentsRight", 5, 0, 3, 1, 3},
    {"LeftAtTheTopStays", 5, 0, -1, 1, 0},
    {"RightAtTheBottomStays", 5, 12, 1, 1, 12},
    // The factory-reset page ends with a tip the knob never rests on.
    {"RightOntoTheTipStaysAbove", 34, 2, 1, 1, 2},
    {"RightPastTheTipAtSpeed5", 34, 0, 1, 5, 2},
    {"LeftFromTheTipRow", 34, 3, -1, 1, 2},
};

class Moves : public Navigation, public ::testing::WithParamInterface<MoveCase> {};

TEST_P(Moves, SelectTheRowTheKnobReaches)
{
    const MoveCase& c = GetParam();
    // The second argument is the page or window that ESC goes back to. The moves never use it, but
    // the sub-page tests depend on it.
    tree->show(c.page, tree->home.get());
    // Setting the row directly does not skip tips, which is how the case starting on row 3 of page
    // 34 gets there.
    page(c.page)->SetCurrentRow(static_cast<unsigned char>(c.from));
    tree->turn(c.steps, static_cast<unsigned char>(c.speed));
    EXPECT_EQ(c.to, page(c.page)->CurrentRow());
    // The page and its table widget each hold a current row. Both are checked, since a change that
    // moves only one would highlight a row other than the one OK acts on.
    EXPECT_EQ(c.to, page(c.page)->Table()->currentRow());
    EXPECT_FALSE(page(c.page)->IsEditing());
}

INSTANTIATE_TEST_SUITE_P(Table, Moves, ::testing::ValuesIn(kMoves),
                         [](const ::testing::TestParamInfo<MoveCase>& i) { return std::string(i.param.name); });

TEST_F(Navigation, AnApplyRowIsHighlightedByItsButtonAndLosesItOnTheNextRow)
{
    RecordingRow* reset = tree->record(277); // "Reset" of the LED screen colour page, an apply row
    (void)reset;
    tree->show(163, tree->home.get());
    page(163)->SetCurrentRow(4);
    tree->turn(1);
    EXPECT_EQ(5, page(163)->CurrentRow());
    // An apply row is current in two ways: CurrentRow moves to it as usual, and ApplyRow names it
    // as the row whose button carries the highlight in place of the table's selection.
    EXPECT_EQ(5, page(163)->ApplyRow());
    // selectedItems lists only cells that hold an item, so the selection model is asked as well; a
    // selected cell without an item would otherwise go unnoticed.
    EXPECT_TRUE(page(163)->Table()->selectedItems().isEmpty() && !page(163)->Table()->selectionModel()->hasSelection());
    tree->turn(-1);
    EXPECT_EQ(4, page(163)->CurrentRow());
    EXPECT_EQ(MenuDirectory::kNoApplyRow, page(163)->ApplyRow());
    EXPECT_TRUE(page(163)->Table()->selectionModel()->isRowSelected(4, QModelIndex()));
    // The last argument is the highlight: 1 when the knob arrives on the row, 0 when it leaves.
    // Without the second call the button would stay lit beside the newly selected row 4.
    EXPECT_EQ((QStringList {"row277.ChangeStyleEntry(2394,1)", "row277.ChangeStyleEntry(2394,0)"}), calls());
}

TEST_F(Navigation, AMultiButtonRowTakesTheKnobBeforeThePageMoves)
{
    RecordingRow* apply = tree->record(261); // "Apply" and "Reset" of the network settings
    tree->show(141, tree->home.get());
    page(141)->SetCurrentRow(3);
    tree->turn(1); // onto the row: its first button
    EXPECT_EQ(4, page(141)->CurrentRow());
    // Lets the row take one step for itself, so the next turn changes the button and not the
    // page's row. It has to be set before the turn, because the row is asked while the turn is
    // handled.
    apply->consumeSteps = 1; // the second button
    tree->turn(1);
    tree->turn(1); // nothing below: the row keeps the selection
    EXPECT_EQ(4, page(141)->CurrentRow());
    apply->consumeSteps = 1;
    tree->turn(-1); // back to the first button
    // The step granted above is used up, so this turn is passed on to the page and the selection
    // goes from row 4 to row 3.
    tree->turn(-1); // up and off the row
    EXPECT_EQ(3, page(141)->CurrentRow());
    // The calls do not match the turns one to one: three turns right give four DownEntry calls,
    // two turns left give two UpEntry calls. The last argument tells whether the row sits at the
    // edge of the page in the direction of the turn.
    EXPECT_EQ((QStringList {"row261.DownEntry(2378,1,edge)", "row261.DownEntry(2378,1,edge)",
                            "row261.DownEntry(2378,1,edge)", "row261.DownEntry(2378,1,edge)",
                            "row261.UpEntry(2378,1,inside)", "row261.UpEntry(2378,1,inside)"}),
              calls());
}

TEST_F(Navigation, ThePageWithOnlyRowsTheKnobSkipsKeepsItsSelection)
{
    // Tips only: every step would look for a row further on, and there is none.
    const QMap<int, st_MenuItemInfo> tips = {
        {0, {static_cast<ENUM_ObjectIndex>(900), ENUM_OBJECT_NONE, ENUM_CONTROL_TIP, mi(1064), ENUM_CONFIG_NONE}},
        {1, {static_cast<ENUM_ObjectIndex>(901), ENUM_OBJECT_NONE, ENUM_CONTROL_TIP, mi(2363), ENUM_CONFIG_NONE}},
        {2, {static_cast<ENUM_ObjectIndex>(902), ENUM_OBJECT_NONE, ENUM_CONTROL_TIP, mi(1064), ENUM_CONFIG_NONE}},
    };
    // A copy of the whole configuration, put back as soon as the page is built. The restore stands
    // before the assertions, so a failing one cannot leave the made-up entry 81 in the global
    // table for later tests.
    const QMap<ENUM_ConfigIndex, ST_MenuConfig> table = g_config;
    g_config.insert(static_cast<ENUM_ConfigIndex>(81),
                    ST_MenuConfig(static_cast<ENUM_ObjectIndex>(903), 320, 3, "Tips", "*{}", tips, QString()));
    MenuDirectory* tipsPage = DirectoryEngineer::buildMenu(static_cast<ENUM_ConfigIndex>(81));
    g_config = table;
    ASSERT_NE(nullptr, tipsPage);
    // Registration ties the page to object 903, the number by which show finds it on the next
    // line.
    ASSERT_TRUE(DirectoryEngineer::RegisterPage(static_cast<ENUM_ObjectIndex>(903), tipsPage));
    tree->show(903, tree->home.get());
    for (const int from : {0, 1, 2}) {
        tipsPage->SetCurrentRow(static_cast<unsigned char>(from));
        // Speed 0 asks for no distance at all and 200 goes far past the three rows. Since no row
        // qualifies in either direction, the search has to give up and leave the selection alone;
        // one that went on until it found a row would never return.
        for (const int speed : {1, 0, 200}) {
            tree->turn(1, static_cast<unsigned char>(speed));
            EXPECT_EQ(from, tipsPage->CurrentRow()) << "right at speed " << speed;
            tree->turn(-1, static_cast<unsigned char>(speed));
            EXPECT_EQ(from, tipsPage->CurrentRow()) << "left at speed " << speed;
        }
    }
}

// ---------------------------------------------------------------------------------------------------------------
// OK and ESC on each row kind

struct EditCase {
    const char* name;
    int page;
    int row;    // table row
    int object; // its row object, recorded
    // Key code and key type, posted in order. The table uses releases for OK and ESC and presses
    // for the knob.
    QList<QPair<unsigned char, ZORV::KEY_TYPE>> keys;
    QStringList expected;
    bool editingAfter;
    // Kept apart from editingAfter because the two can differ: decimal and option rows are edited
    // with the digit LEDs dark, while integer and address rows light them.
    bool digitsAfter;
};

std::ostream& operator<<(std::ostream& os, const EditCase& c) { return os << c.name; }

constexpr unsigned char kOk = KEY_OK;
constexpr unsigned char kEsc = KEY_ESC;
constexpr unsigned char kLeft = KEY_KNOB_LEFT;
constexpr unsigned char kRight = KEY_KNOB_RIGHT;
constexpr KEY_TYPE kRel = KEY_RELEASE;
constexpr KEY_TYPE kPress = KEY_PRESS;

// In OptionRowCommits the first OK opens the popup with the flags 0,0, the knob moves inside it,
// and the second OK first asks whether the choice is enabled and only then enters with 1,0. An
// address row differs from the others: a second OK enters it again and editing goes on, so ESC is
// what ends it.
const EditCase kEdits[] = {
    {"IntegerRowOkStartsEditing", 124, 1, 232, {{kOk, kRel}}, {"row232.EnterEntry(2357,0,0)"}, true, true},
    {"IntegerRowSecondOkCommits", 124, 1, 232, {{kOk, kRel}, {kOk, kRel}},
     {"row232.EnterEntry(2357,0,0)", "row232.EnterEntry(2357,1,1)"}, false, false},
    {"IntegerRowKnobStepsTheValue", 124, 1, 232, {{kOk, kRel}, {kRight, kPress}, {kLeft, kPress}},
     {"row232.EnterEntry(2357,0,0)", "row232.DownEntry(2357,1)", "row232.UpEntry(2357,1)"}, true, true},
    {"IntegerRowEscLeaves", 124, 1, 232, {{kOk, kRel}, {kEsc, kRel}},
     {"row232.EnterEntry(2357,0,0)", "row232.EscEntry(2357,1)"}, false, false},
    {"DecimalRowLightsNoDigits", 28, 5, 101, {{kOk, kRel}}, {"row101.EnterEntry(1020,0,0)"}, true, false},
    {"DecimalRowEscLeaves", 28, 5, 101, {{kOk, kRel}, {kEsc, kRel}},
     {"row101.EnterEntry(1020,0,0)", "row101.EscEntry(1020,1)"}, false, false},
    {"OptionRowOpensItsPopup", 28, 4, 100, {{kOk, kRel}, {kRight, kPress}},
     {"row100.EnterEntry(1019,page28,0,0)", "row100.DownEntry(1019)"}, true, false},
    {"OptionRowCommits", 28, 4, 100, {{kOk, kRel}, {kLeft, kPress}, {kOk, kRel}},
     {"row100.EnterEntry(1019,page28,0,0)", "row100.UpEntry(1019)", "row100.CurrentItemEnabled()",
      "row100.EnterEntry(1019,page28,1,0)"},
     false, false},
    {"OptionRowEscCancels", 28, 4, 100, {{kOk, kRel}, {kEsc, kRel}},
     {"row100.EnterEntry(1019,page28,0,0)", "row100.EscEntry(1019)"}, false, false},
    {"AddressRowKeepsEditingOnOk", 141, 1, 258, {{kOk, kRel}, {kOk, kRel}},
     {"row258.EnterEntry(2375)", "row258.EnterEntry(2375)"}, true, true},
    {"AddressRowEscLeaves", 141, 1, 258, {{kOk, kRel}, {kRight, kPress}, {kEsc, kRel}},
     {"row258.EnterEntry(2375)", "row258.DownEntry(2375,1)", "row258.EscEntry(2375,0)"}, false, false},
    {"CheckRow", 28, 0, 102, {{kOk, kRel}, {kOk, kRel}}, {"row102.EnterEntry(1021)", "row102.EnterEntry(1021)"},
     false, false},
    {"ActionRow", 34, 0, 135, {{kOk, kRel}}, {"row135.EnterEntry(1061)"}, false, false},
    {"ApplyRow", 163, 5, 277, {{kOk, kRel}}, {"row277.EnterEntry(2394)"}, false, false},
    {"InformationRowDoesNothing", 134, 0, 251, {{kOk, kRel}}, {}, false, false},
    {"TipRowDoesNothing", 34, 3, 138, {{kOk, kRel}}, {}, false, false},
    {"OkPressAndHoldAreNotOk", 28, 0, 102, {{kOk, kPress}, {kOk, KEY_LONG_PRESS}}, {}, false, false},
};

class Edits : public Navigation, public ::testing::WithParamInterface<EditCase> {};

TEST_P(Edits, GiveTheRowsCallsAndThePagesEditFlag)
{
    const EditCase& c = GetParam();
    tree->record(c.object);
    tree->show(c.page, tree->home.get());
    page(c.page)->SetCurrentRow(static_cast<unsigned char>(c.row));
    // Drops whatever was logged while the page opened and the row was selected, so the expected
    // list holds only what the keys caused.
    journal().clear();
    for (const auto& k : c.keys)
        ASSERT_TRUE(tree->key(k.first, k.second));
    EXPECT_EQ(c.expected, calls());
    EXPECT_EQ(c.editingAfter, page(c.page)->IsEditing());
    EXPECT_EQ(c.digitsAfter, digitsLit());
    EXPECT_EQ(QStringList {QString::number(c.page)}, tree->visible()); // no key left the page
}

INSTANTIATE_TEST_SUITE_P(Table, Edits, ::testing::ValuesIn(kEdits),
                         [](const ::testing::TestParamInfo<EditCase>& i) { return std::string(i.param.name); });

TEST_F(Navigation, AKnobStepOnAnAdjustRowIsMarkedWhileItIsHandedOver)
{
    RecordingRow* row = tree->record(232);
    tree->show(124, tree->home.get());
    page(124)->SetCurrentRow(1);
    tree->key(kOk, kRel);
    // While the row is being edited, the speed goes to the row as its step (the 4 in DownEntry)
    // and does not move the page's selection.
    tree->turn(1, 4);
    // The recording row samples RotateFlg while its entry runs. The flag is static and must be
    // down again afterwards, or later changes would pass for knob steps too.
    EXPECT_TRUE(row->rotateFlagSeen);
    EXPECT_FALSE(MenuDirectory::RotateFlg);
    EXPECT_TRUE(calls().contains("row232.DownEntry(2357,4)"));
}

TEST_F(Navigation, AnOptionRowWhoseChoiceIsNotEnabledStaysOpen)
{
    RecordingRow* row = tree->record(100);
    // Makes the row answer no when asked about its current choice. The second OK then ends at
    // CurrentItemEnabled: no commit call follows and the page stays in editing.
    row->enabled = false;
    tree->show(28, tree->home.get());
    page(28)->SetCurrentRow(4);
    tree->key(kOk, kRel);
    tree->key(kOk, kRel);
    EXPECT_TRUE(page(28)->IsEditing());
    EXPECT_EQ((QStringList {"row100.EnterEntry(1019,page28,0,0)", "row100.CurrentItemEnabled()"}), calls());
}

TEST_F(Navigation, OkOnADisabledItemDoesNothing)
{
    tree->record(93);
    ASSERT_FALSE(tree->item(1041).Enable); // the mosaic sizes start disabled
    tree->show(26, tree->home.get());
    page(26)->SetCurrentRow(1);
    tree->key(kOk, kRel);
    EXPECT_TRUE(calls().isEmpty());
    EXPECT_FALSE(page(26)->IsEditing());
    // The key is dropped silently: a disabled item brings up no dialog either.
    EXPECT_TRUE(tree->answers.shown.isEmpty());
}

TEST_F(Navigation, TheTestPictureRowOpensNoPopup)
{
    // The test builds this page from configuration 32 and registers it as object 112 itself, so
    // that show can find it.
    MenuDirectory* kind = DirectoryEngineer::buildMenu(static_cast<ENUM_ConfigIndex>(32));
    ASSERT_TRUE(DirectoryEngineer::RegisterPage(static_cast<ENUM_ObjectIndex>(112), kind));
    tree->record(202);
    tree->show(112, tree->home.get());
    kind->SetCurrentRow(1);
    tree->key(kOk, kRel);
    EXPECT_TRUE(calls().isEmpty());
    EXPECT_FALSE(kind->IsEditing());
}

struct ConfirmCase {
    const char* name;
    int answer;
    QStringList expected;
};

std::ostream& operator<<(std::ostream& os, const ConfirmCase& c) { return os << c.name; }

// Only the answer 0 holds the action back. A dialog that ends with 2, without a choice, lets the
// row's entry run just as 1 does.
const ConfirmCase kConfirms[] = {
    {"Refused", 0, {}},
    {"Confirmed", 1, {"row137.EnterEntry(1063)"}},
    {"EndedWithoutAChoice", 2, {"row137.EnterEntry(1063)"}},
};

class Confirm : public Navigation, public ::testing::WithParamInterface<ConfirmCase> {};

TEST_P(Confirm, TheItemsDialogComesFirst)
{
    tree->record(137);
    // The answer is set before the key, because the dialog is asked while OK is being handled. It
    // is stored under 1063, the item's own number, which also appears in the row's EnterEntry
    // call.
    tree->answers.byKey[1063].result = GetParam().answer;
    tree->show(34, tree->home.get());
    page(34)->SetCurrentRow(2);
    tree->key(kOk, kRel);
    ASSERT_EQ(QList<int> {1063}, tree->answers.keys());
    EXPECT_EQ(4, tree->answers.shown.first().buttonType); // "No" and "Yes"
    EXPECT_EQ(GetParam().expected, calls());
}

INSTANTIATE_TEST_SUITE_P(Table, Confirm, ::testing::ValuesIn(kConfirms),
                         [](const ::testing::TestParamInfo<ConfirmCase>& i) { return std::string(i.param.name); });

TEST_F(Navigation, NoConfirmationIsAskedDuringAProductionTestStep)
{
    tree->record(137);
    Factory::m_cur_step = FACTORY_STEP_SELF_TEST;
    tree->show(34, tree->home.get());
    page(34)->SetCurrentRow(2);
    tree->key(kOk, kRel);
    // The step is a static, so it is put back right after the key; left set, it would suppress the
    // confirmation in the tests that follow.
    Factory::m_cur_step = FACTORY_STEP_NONE;
    EXPECT_TRUE(tree->answers.shown.isEmpty());
    EXPECT_EQ(QStringList {"row137.EnterEntry(1063)"}, calls());
}

// ---------------------------------------------------------------------------------------------------------------
// Sub-pages, back, and the LEDs that follow the page

TEST_F(Navigation, OkOpensTheSubPageAndEscGoesBackUpToTheHomeWindow)
{
    tree->record(14);
    // The home window is hidden first so that visible() lists the page alone, and so that its
    // return as "0" at the end is the work of ESC.
    tree->home->hide();
    tree->show(5, tree->home.get());
    page(5)->SetCurrentRow(1);
    ASSERT_TRUE(tree->key(kOk, kRel));
    EXPECT_EQ(QStringList {"15"}, tree->visible());
    // Opening a sub-page stores the page it came from, and ESC follows that pointer. m_currentObj
    // has to move along in both directions.
    EXPECT_EQ(page(5), page(15)->m_pparerentdirectory);
    EXPECT_EQ(15, MenuDirectory::m_currentObj);
    EXPECT_EQ(QStringList {"row14.EnterEntry(2)"}, calls());
    ASSERT_TRUE(tree->key(kEsc, kRel));
    EXPECT_EQ(QStringList {"5"}, tree->visible());
    EXPECT_EQ(5, MenuDirectory::m_currentObj);
    EXPECT_EQ(1, page(5)->CurrentRow()); // the page shows the row it was left on
    ASSERT_TRUE(tree->key(kEsc, kRel));
    EXPECT_EQ(QStringList {"0"}, tree->visible());
    EXPECT_EQ(0, MenuDirectory::m_currentObj);
    EXPECT_EQ(MenuDirectory::kNoLayer, MenuDirectory::m_currentLayer);
}

TEST_F(Navigation, ALayerPageBlinksItsLayerLedUntilItIsLeft)
{
    tree->set(2110, "1");
    tree->store->UpdataItemEnable(mi(2118), true); // the crop row opens once its layer has a crop
    tree->show(17, page(5));
    page(17)->SetCurrentRow(1);
    tree->key(kOk, kRel);
    EXPECT_EQ(51, MenuDirectory::m_currentObj);
    EXPECT_EQ(1, MenuDirectory::m_currentLayer);
    // The LEDs are listed from layer 0. Row 1 of page 17 opens layer 1, so the second LED blinks
    // while the other two keep their state.
    EXPECT_EQ(QStringLiteral("on,blink,off"), tree->layerLeds());
    page(51)->SetCurrentRow(8); // "InputCrop": the crop page belongs to the same layer
    tree->key(kOk, kRel);
    EXPECT_EQ(185, MenuDirectory::m_currentObj);
    EXPECT_EQ(1, MenuDirectory::m_currentLayer);
    // The first ESC leaves the crop page for the layer page, the second leaves the layer. Only
    // then does the LED go from blinking back to steady.
    tree->key(kEsc, kRel);
    tree->key(kEsc, kRel);
    EXPECT_EQ(17, MenuDirectory::m_currentObj);
    EXPECT_EQ(MenuDirectory::kNoLayer, MenuDirectory::m_currentLayer);
    EXPECT_EQ(QStringLiteral("on,on,off"), tree->layerLeds());
}

TEST_F(Navigation, ThePresetPageLightsTheDigitsAndADigitLoadsAPreset)
{
    // Two saved presets: the first and the tenth.
    for (const int preset : {1026, 1035}) {
        // The item is changed as a copy and stored back. The presets are numbered from 1026, so
        // the tenth is 1026 + 9 = 1035; text in strCurValue is what sets these two apart from
        // blank ones.
        ST_ItemInfo r = tree->item(preset);
        r.strCurValue = QStringLiteral("Saved");
        tree->storeItem(preset, r);
    }
    tree->show(5, tree->home.get());
    page(5)->SetCurrentRow(4);
    tree->key(kOk, kRel);
    EXPECT_EQ(23, MenuDirectory::m_currentObj);
    EXPECT_TRUE(digitsLit());
    // Clears what opening the page may have sent, so the log holds the two digit keys only.
    tree->proto->log.clear();
    tree->key(14, kRel); // freeze: the digit 0, the tenth preset
    tree->key(6, kRel);  // the digit 1, the first
    // The first argument is the preset's index from 0: digit 1 gives 0, and digit 0 stands for the
    // tenth preset and gives 9.
    EXPECT_EQ((QStringList {"slot_ValueChanged(9,1037)", "slot_ValueChanged(0,1037)"}), tree->proto->log.calls());
    EXPECT_EQ(QStringList {"23"}, tree->visible()); // digits do not switch sources here
    tree->key(kEsc, kRel);
    EXPECT_EQ(5, MenuDirectory::m_currentObj);
    EXPECT_FALSE(digitsLit());
}

TEST_F(Navigation, ABlankPresetFromTheKeysShowsItsDialog)
{
    tree->show(23, page(5));
    tree->key(17, kRel); // the preset key is the digit 5 here
    EXPECT_EQ(QList<int> {3110}, tree->answers.keys());
    // A blank preset stops at the dialog: nothing is sent to the cards.
    EXPECT_TRUE(tree->proto->log.calls().isEmpty());
}

TEST_F(Navigation, TheDigitsOfAnEditedIntegerRowGoToTheRow)
{
    tree->record(232);
    tree->show(124, tree->home.get());
    page(124)->SetCurrentRow(1);
    tree->key(kOk, kRel);
    // These keys carry the digits 1, 2, 0, 9, 5 and 6 in this order. The digits are the same as on
    // the preset page, but here the row being edited receives them.
    for (const unsigned char key : {6, 7, 14, 15, 17, 10})
        tree->key(key, kRel);
    EXPECT_EQ((QStringList {"row232.EnterEntry(2357,0,0)", "row232.NumberEntry(2357,1)", "row232.NumberEntry(2357,2)",
                            "row232.NumberEntry(2357,0)", "row232.NumberEntry(2357,9)", "row232.NumberEntry(2357,5)",
                            "row232.NumberEntry(2357,6)"}),
              calls());
    EXPECT_EQ(QStringList {"124"}, tree->visible()); // no source key switched a source
}

TEST_F(Navigation, TheBrightnessIsSavedToTheCardsWhenItsRowIsLeft)
{
    // Both ways out have to save, so a confirmed and a cancelled edit go through the same checks.
    // The passes share one tree, which is why the dialogs and the log are cleared on each.
    for (const unsigned char leave : {kOk, kEsc}) {
        tree->record(13);
        tree->show(5, tree->home.get());
        page(5)->SetCurrentRow(0);
        tree->answers.shown.clear();
        tree->proto->log.clear();
        tree->key(kOk, kRel);
        // OK only raises the flag and sends nothing yet. Leaving the row sends the one save, shows
        // dialog 3420 and lowers the flag, so the next edit starts afresh.
        EXPECT_TRUE(MenuDirectory::bSetScreenBrightness);
        EXPECT_TRUE(tree->proto->log.calls().isEmpty());
        tree->key(leave, kRel);
        EXPECT_EQ(QStringList {"slot_ValueChanged(,1002)"}, tree->proto->log.calls()) << leave;
        EXPECT_EQ(QList<int> {3420}, tree->answers.keys()) << leave;
        EXPECT_FALSE(MenuDirectory::bSetScreenBrightness);
    }
}

TEST_F(Navigation, TheSelfCheckWindowTakesThePageAndItsClosingEscIsSwallowed)
{
    tree->record(131);
    tree->show(32, page(5));
    page(32)->SetCurrentRow(2);
    tree->key(kOk, kRel);
    ASSERT_NE(nullptr, MenuDirectory::m_win);
    EXPECT_TRUE(MenuDirectory::m_win->isVisible());
    EXPECT_FALSE(page(32)->isVisible());
    EXPECT_EQ(QStringList {"row131.EnterEntry(1059)"}, calls());
    // The signal is raised directly in place of a real key in the window. Its handler must clear
    // m_win and show page 32 again before emit returns, as the next two lines check.
    emit MenuDirectory::m_win->signal_devchk_end(); // the user closed it with ESC
    EXPECT_EQ(nullptr, MenuDirectory::m_win);
    EXPECT_EQ(QStringList {"32"}, tree->visible());
    // The window closes on the press, so the release still reaches the page. If it were not
    // swallowed, one ESC would close the window and leave page 32 as well; the next ESC goes back
    // to page 5 as usual.
    tree->key(kEsc, kRel); // the release of that ESC
    EXPECT_EQ(QStringList {"32"}, tree->visible());
    tree->key(kEsc, kRel);
    EXPECT_EQ(QStringList {"5"}, tree->visible());
}

struct AboutCase {
    const char* name;
    const char* logo;
    int variant;
    int rows;
};

std::ostream& operator<<(std::ostream& os, const AboutCase& c) { return os << c.name; }

const AboutCase kAbout[] = {{"WithLogo", "1", 3013, 6}, {"WithoutLogo", "0", 3012, 2}};

class AboutVariant : public Navigation, public ::testing::WithParamInterface<AboutCase> {};

TEST_P(AboutVariant, IsBuiltOnItsFirstEntryAndKeptForTheNext)
{
    const AboutCase& c = GetParam();
    // Set before OK, because the variant is chosen when the row is entered: "1" gives page 3013
    // with six rows, "0" gives page 3012 with two.
    tree->set(3091, c.logo);
    tree->show(32, page(5));
    page(32)->SetCurrentRow(3);
    tree->key(kOk, kRel);
    // Looked up only after OK, since the variant does not exist until the first entry builds it.
    MenuDirectory* about = page(c.variant);
    ASSERT_NE(nullptr, about);
    EXPECT_NE(page(134), about);
    EXPECT_EQ(QStringList {QString::number(c.variant)}, tree->visible());
    EXPECT_EQ(c.rows, about->RowCount());
    // The current object stays 134, the number of the About page itself, although the visible page
    // is registered under the variant's number.
    EXPECT_EQ(134, MenuDirectory::m_currentObj);
    tree->key(kEsc, kRel);
    EXPECT_EQ(32, MenuDirectory::m_currentObj);
    tree->key(kOk, kRel);
    // The same pointer shows that the second entry reused the page and did not build another.
    EXPECT_EQ(about, page(c.variant));
    EXPECT_EQ(QStringList {QString::number(c.variant)}, tree->visible());
}

INSTANTIATE_TEST_SUITE_P(Table, AboutVariant, ::testing::ValuesIn(kAbout),
                         [](const ::testing::TestParamInfo<AboutCase>& i) { return std::string(i.param.name); });

TEST_F(Navigation, ASubPageOpeningOnAPictureRowShowsItsChoice)
{
    MenuDirectory* custom = DirectoryEngineer::buildMenu(static_cast<ENUM_ConfigIndex>(33));
    ASSERT_TRUE(DirectoryEngineer::RegisterPage(static_cast<ENUM_ObjectIndex>(113), custom));
    tree->record(208);
    tree->show(113, page(28));
    custom->SetCurrentRow(1);
    tree->key(kOk, kRel);
    EXPECT_EQ(QStringList {"204"}, tree->visible());
    // Opening the page is enough to make row 208 show its choice through SetParaEntry; no
    // EnterEntry is logged.
    EXPECT_EQ(QStringList {"row208.SetParaEntry(-1,,0)"}, calls());
    EXPECT_EQ(113, MenuDirectory::m_currentObj); // the page entered last stays the one it was
}

// ---------------------------------------------------------------------------------------------------------------
// The cabinet-file page

class Cabinets : public Navigation {
protected:
    // Writes the cabinet files and the index that names them. The rows come out in the order of
    // the names given here.
    void files(const QStringList& names)
    {
        const QString dir = QString::fromStdString(tree->root.at("/usr/zorv/etc/fpx/cabCfg"));
        ASSERT_TRUE(QDir().mkpath(dir));
        QByteArray index;
        for (int i = 0; i < names.size(); ++i) {
            ASSERT_TRUE(zorv::test::writeFile((dir + QStringLiteral("/%1").arg(names[i])).toStdString(), "x"));
            // One fixed record of 64 bytes per name, in UTF-16 with the low byte first: 机 (U+673A)
            // becomes 3A 67. The rest stays zero, so a name may have at most 31 units if a
            // terminating zero is to remain.
            QByteArray record(64, '\0');
            for (int u = 0; u < names[i].size(); ++u) {
                record[2 * u] = static_cast<char>(names[i].at(u).unicode() & 0xFF);
                record[2 * u + 1] = static_cast<char>(names[i].at(u).unicode() >> 8);
            }
            index += record;
        }
        // A record of zeros ends the list. With no names the index consists of this record alone.
        index += QByteArray(64, '\0');
        QFile file(dir + QStringLiteral("/AllCabCfgFileName"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // The data is surely on disk once the QFile is destroyed at the end of the function,
        // before openCabinets has the page read it.
        file.write(index);
    }
    // The file list is read when OK opens the page, so files() has to be called first.
    void openCabinets()
    {
        tree->show(15, page(5));
        page(15)->SetCurrentRow(1);
        tree->key(kOk, kRel);
    }
};

TEST_F(Cabinets, ThreeFilesShowThreeRowsAndTheKnobStopsOnTheLast)
{
    // All eight rows are recorded, so the journal would also show a name given to one of the five
    // unused rows.
    for (int r = 151; r <= 158; ++r)
        tree->record(r);
    files({"104.rcfgx", QString::fromUtf8("机柜.rcfgx"), "zz.rcfgx"});
    openCabinets();
    EXPECT_EQ(QStringList {"44"}, tree->visible());
    MenuDirectory* cabinets = page(44);
    EXPECT_EQ(3, cabinets->RowCount());
    EXPECT_EQ((QStringList {"row151.UpdateTagName(2004,104.rcfgx)",
                            QString::fromUtf8("row152.UpdateTagName(2005,机柜.rcfgx)"),
                            "row153.UpdateTagName(2006,zz.rcfgx)"}),
              calls());
    for (int i = 0; i < 8; ++i) {
        // The table keeps its eight rows and hides the unused ones, while RowCount reports only
        // the three in use. Items 2004 to 2011 belong to the rows in order, and EnableSelect
        // follows the same limit.
        EXPECT_EQ(i >= 3, cabinets->Table()->isRowHidden(i)) << i;
        const ST_ItemInfo file = tree->item(2004 + i);
        EXPECT_EQ(i < 3, file.EnableSelect) << i;
        if (i < 3) {
            EXPECT_EQ(QString::number(i), file.strPixValue);
        }
    }
    EXPECT_EQ(QString::fromUtf8("机柜.rcfgx"), tree->item(2005).Tag);
    cabinets->SetCurrentRow(0);
    // Five detents from row 0 would reach row 5, which is hidden, so the selection stops on row 2.
    // The turn at speed 7 checks that a single long step is held there too.
    tree->turn(5);
    EXPECT_EQ(2, cabinets->CurrentRow());
    tree->turn(1, 7);
    EXPECT_EQ(2, cabinets->CurrentRow());
}

TEST_F(Cabinets, NoFileShowsItsDialogAndStaysOnThePage)
{
    files({});
    openCabinets();
    EXPECT_EQ(QList<int> {3102}, tree->answers.keys());
    EXPECT_EQ(QStringList {"15"}, tree->visible());
    // The dialog replaces the page change: page 44 is never entered and page 15 stays current.
    EXPECT_EQ(15, MenuDirectory::m_currentObj);
}

TEST_F(Cabinets, TenFilesShowTheFirstEight)
{
    QStringList names;
    for (int i = 0; i < 10; ++i)
        names << QStringLiteral("cab%1.rcfgx").arg(i);
    files(names);
    // Capturing starts before the page is opened, since the message about too many files is logged
    // during that step.
    LogCapture log;
    openCabinets();
    EXPECT_TRUE(log.contains("too many file"));
    EXPECT_EQ(8, page(44)->RowCount());
    // The last row's item is 2004 + 7 = 2011 and holds cab7; cab8 and cab9 get no row.
    EXPECT_EQ(QStringLiteral("cab7.rcfgx"), tree->item(2011).Tag);
    for (int i = 0; i < 8; ++i)
        EXPECT_FALSE(page(44)->Table()->isRowHidden(i));
}

} // namespace
