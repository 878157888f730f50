// The menu records and the built-in tables: every page and its rows, the default record of every item, the
// message boxes and the routing, as the panel's menus need them.

#include "fpxtest.h"
#include "menuconfig.h"

#include <gtest/gtest.h>

#include <QSet>

#include <ostream>
#include <set>
#include <string>
#include <vector>

namespace {

using ZORV::ENUM_MenuIndex;
using ZORV::g_config;
using ZORV::g_dialogConfig;
using ZORV::g_MenuXmlConfig;
using ZORV::ST_ItemInfo;

// The tests keep item numbers as plain ints and cast them here. The cast checks nothing, so a
// number without a record, such as 3234, passes through and can be used to test a failed lookup.
ENUM_MenuIndex item(int index) { return static_cast<ENUM_MenuIndex>(index); }
// The same unchecked cast for page configurations; the page-table test relies on it to ask for
// every number from 0 to 88, present or not.
ZORV::ENUM_ConfigIndex config(int index) { return static_cast<ZORV::ENUM_ConfigIndex>(index); }
// The expected tables below hold bare file names, and this prefix is put before them when they are
// compared. The trailing slash is part of it, so "arrow.png" becomes
// ":/resource/image/mainMenu/arrow.png".
const QString kRoot = QStringLiteral(":/resource/image/mainMenu/");

// ---------------------------------------------------------------------------------------------------------------
// Records

TEST(MenuRecords, ADefaultItemIsNoItemWithTheTableDefaults)
{
    // QMap::value() hands out a record built like this one when a key is absent. These defaults
    // are therefore also what a lookup of an unknown item yields, and Index 3433 is how such a
    // result can be told from a real item.
    const ST_ItemInfo r;
    EXPECT_EQ(3433, r.Index);
    EXPECT_EQ("0", r.Max);
    EXPECT_EQ("0", r.Min);
    EXPECT_EQ("0", r.Step);
    // This default shows through in the item table: 65 items still carry "1920" there, and a later
    // test counts them. Changing the default here changes that count as well.
    EXPECT_EQ("1920", r.strPerBase);
    EXPECT_EQ("1920", r.strPixValue);
    EXPECT_TRUE(r.Enable);
    EXPECT_FALSE(r.EnableSelect);
    EXPECT_EQ(36u, r.rowHeight);
    EXPECT_TRUE(r.selectable);
    EXPECT_EQ(0, r.Col);
    EXPECT_EQ(0, r.Row);
    for (const QString& s : {r.Icon, r.Tag, r.strCurValue, r.IconEx, r.Unit, r.Choice})
        EXPECT_TRUE(s.isEmpty());
    EXPECT_TRUE(r.Params.isEmpty());
    EXPECT_TRUE(r.Params1.isEmpty());
}

// Many neighbouring arguments are strings, so two swapped ones would still compile. Each string
// therefore gets a text of its own, and each of the three flags is the opposite of its default,
// which makes a swapped or dropped argument show.
TEST(MenuRecords, TheFullConstructorTakesEnableFourthAndTheRightIconBeforeTheValue)
{
    // Both maps use key "0" but hold different texts, so exchanging Params and Params1 would fail
    // the two comparisons below.
    const QMap<QString, QString> params {{"0", "Off"}};
    const QMap<QString, QString> states {{"0", "Enable"}};
    const ST_ItemInfo r("icon", "tag", item(7), false, "x", "7", 1, 2, "9", "3", "base", "pix", "step", "%",
                        "1", true, params, states, 72, false);
    EXPECT_EQ("icon", r.Icon);
    EXPECT_EQ("tag", r.Tag);
    EXPECT_EQ(7, r.Index);
    EXPECT_FALSE(r.Enable);
    EXPECT_EQ("x", r.IconEx);
    EXPECT_EQ("7", r.strCurValue);
    EXPECT_EQ(1, r.Col);
    EXPECT_EQ(2, r.Row);
    EXPECT_EQ("9", r.Max);
    EXPECT_EQ("3", r.Min);
    EXPECT_EQ("base", r.strPerBase);
    EXPECT_EQ("pix", r.strPixValue);
    EXPECT_EQ("step", r.Step);
    EXPECT_EQ("%", r.Unit);
    EXPECT_EQ("1", r.Choice);
    EXPECT_TRUE(r.EnableSelect);
    EXPECT_EQ(params, r.Params);
    EXPECT_EQ(states, r.Params1);
    EXPECT_EQ(72u, r.rowHeight);
    EXPECT_FALSE(r.selectable);
}

// Pins the state of the source after a move: texts and maps are handed over and read as empty,
// while numbers and flags are merely copied and stay. Code that moves a record may still read its
// Index, but not its texts.
TEST(MenuRecords, AMovedItemLeavesEmptyTextsAndMapsAndKeepsItsNumbersAndFlags)
{
    // Item 3074 suits this test because it has filled option maps, a pixel text and a row height
    // of 108 where the default is 36, so a lost field is noticed.
    ST_ItemInfo source = g_MenuXmlConfig.value(item(3074));
    // These three fields are set away from their defaults (true, false and 0). A move that reset
    // the source or skipped a flag would otherwise go unseen.
    source.Enable = false;
    source.EnableSelect = true;
    source.Col = 5;
    // The copy has to be taken before the move, since afterwards the source no longer holds the
    // texts to compare the moved record with.
    const ST_ItemInfo copy = source;
    const ST_ItemInfo moved(std::move(source));
    EXPECT_EQ(copy, moved);
    for (const QString& s : {source.Icon, source.Tag, source.strCurValue, source.IconEx, source.Max, source.Min,
                             source.strPerBase, source.strPixValue, source.Step, source.Unit, source.Choice})
        EXPECT_TRUE(s.isEmpty());
    EXPECT_TRUE(source.Params.isEmpty());
    EXPECT_TRUE(source.Params1.isEmpty());
    EXPECT_EQ(3074, source.Index);
    EXPECT_EQ(5, source.Col);
    EXPECT_FALSE(source.Enable);
    EXPECT_TRUE(source.EnableSelect);
    EXPECT_EQ(108u, source.rowHeight);
    EXPECT_TRUE(source.selectable);
}

// QMap and QString share their data between copies until one is written to. The write through
// Params["3"] must detach the copy first; otherwise the record taken from the table would change
// along with it.
TEST(MenuRecords, AnEditOfACopyNeverShowsInTheOriginal)
{
    const ST_ItemInfo original = g_MenuXmlConfig.value(item(2015));
    ST_ItemInfo copy = original;
    copy.Params["3"] = "changed";
    copy.strCurValue = "1";
    EXPECT_EQ("29.97", original.Params.value("3"));
    EXPECT_EQ("9", original.strCurValue);
}

// These are the values a lookup gets for an item that has no dialog and for a configuration that
// has no page. The false flag and ENUM_OBJECT_NONE are what a caller can test after such a lookup,
// and the tests of both tables below do so.
TEST(MenuRecords, TheDefaultDialogShowsNothingAndTheDefaultPageIsNone)
{
    const ZORV::ST_DialogInfo d;
    EXPECT_EQ(2, d.type);
    EXPECT_TRUE(d.text.isEmpty());
    EXPECT_TRUE(d.text2.isEmpty());
    EXPECT_EQ(0, d.buttonType);
    EXPECT_FALSE(d.flag);
    EXPECT_EQ(0, d.timeout);

    const ZORV::ST_MenuConfig page;
    EXPECT_EQ(ZORV::ENUM_OBJECT_NONE, page.pageObjectIndex);
    EXPECT_EQ(0, page.width);
    EXPECT_EQ(0, page.rows);
    EXPECT_TRUE(page.title.isEmpty());
    EXPECT_TRUE(page.styleSheet.isEmpty());
    EXPECT_TRUE(page.extraStyleSheet.isEmpty());
    EXPECT_TRUE(page.items.isEmpty());
}

TEST(MenuRecords, SharedConstantsHaveTheirValues)
{
    // The icon paths expected in this file spell this prefix out instead of building on the
    // constant. Moving the images means changing kRoot and the other literal paths here too.
    EXPECT_EQ(":/resource/image/", ZORV::imgPath);
    EXPECT_EQ("1", ZORV::SELECTED);
    EXPECT_EQ("0", ZORV::UNSELECTED);
    EXPECT_EQ("SELECTED", ZORV::SELECTED_TAG);
    EXPECT_TRUE(ZORV::UNSELECTED_TAG.isEmpty()); // empty, not a blank
    EXPECT_EQ("ChineseLanguage", ZORV::CN);
    EXPECT_EQ("EnglishLanguage", ZORV::EN);
    EXPECT_EQ("@local", ZORV::DESPORTNAME);
    EXPECT_EQ("/root/.local/share/Velkor/fpxlogs/dmp", ZORV::strdmpPath);
    EXPECT_EQ("/root/.local/share/Velkor/fpxlogs/log", ZORV::strLogPath);
    EXPECT_TRUE(ZORV::g_mapParam.isEmpty());
    EXPECT_TRUE(ZORV::g_mapParam1.isEmpty());
    EXPECT_TRUE(ZORV::g_ItemList.isEmpty());
}

// ---------------------------------------------------------------------------------------------------------------
// Page table

const QString kStyleA = QString::fromUtf8(
    "*{font-family: \"宋体\";font-size: 22px;color: #b8b4cc;background-color:rgba(0,0,0,0);}"
    "QTableWidget::item:selected{background:rgba(39,25,99);}");
// Differs from kStyleA only in the selection colour: alpha 0 leaves the selected row without a
// visible background, where kStyleA paints rgba(39,25,99). Only the about pages are expected to
// have it.
const QString kStyleB = QString::fromUtf8(
    "*{font-family: \"宋体\";font-size: 22px;color: #b8b4cc;background-color:rgba(0,0,0,0);}"
    "QTableWidget::item:selected{background:rgba(0,0,0,0);}");
// The second style sheet of the about pages, with another font and a size of 20px instead of 22px.
// All other pages are expected to have an empty extraStyleSheet.
const QString kStyleX = QString::fromUtf8(
    "*{font-family: \"Arial\";font-size: 20px;color: #b8b4cc;background-color:rgba(0,0,0,0);}"
    "QTableWidget::item:selected{background:rgba(0,0,0,0);}");

// One expected page of g_config. The list is held by address and compared by content when the test
// runs, so several configurations can point to the same list.
struct PageRow {
    // The key in g_config, unique within kPages; the test name is made from it, too.
    int config;
    // Not unique: configurations 43, 86 and 87 all show object 134.
    int pageObject;
    const char* title;
    // The page's own row count, which need not be the size of its list. Configuration 87 has 2
    // rows although AboutUSList holds 6; in the other entries the two numbers agree.
    int rows;
    const QMap<int, ZORV::st_MenuItemInfo>* list;
    // Selects the expected style sheets: kStyleB with kStyleX when true, kStyleA with an empty
    // extra sheet when false.
    bool about;
};

// GoogleTest finds this function through the namespace of PageRow, so it has to stay beside the
// type. Without it a failure would print the parameter as raw bytes.
void PrintTo(const PageRow& p, std::ostream* os) { *os << "config " << p.config; }

// A new page needs an entry here, and the count of 73 further down has to grow with it; if its
// number is among the missing ones listed there, it must leave that list. Only the addresses of
// the row lists are taken here. Their contents are read once the tests run, when static objects
// have been set up.
const std::vector<PageRow> kPages = {
    {0, 5, "MainMenu", 13, &ZORV::Menulist, false},
    {1, 15, "ScreenSetting", 4, &ZORV::SCREENCONFIGList, false},
    {2, 17, "LayerSettings", 3, &ZORV::Picturelist, false},
    {3, 19, "InputSettings", 6, &ZORV::InputList, false},
    {5, 23, "PresetSettings", 10, &ZORV::SceneList, false},
    {6, 26, "ImageMosaic", 8, &ZORV::MosList, false},
    {7, 28, "DisplayControl", 7, &ZORV::ScreenList, false},
    {8, 30, "AdvancedSetting", 9, &ZORV::AdvancedList, false},
    {9, 32, "SystemSetting", 4, &ZORV::SystemList, false},
    {10, 34, "FactoryReset", 4, &ZORV::FactoryList, false},
    {11, 36, "CommunicationSettings", 2, &ZORV::CommunicationList, false},
    {12, 38, "WorkingMode", 3, &ZORV::OperatingList, false},
    {13, 40, "Language", 2, &ZORV::LanguageList, false},
    {14, 42, "QuickConfiguration", 4, &ZORV::FastPointList, false},
    {15, 44, "LoadCabFiles", 8, &ZORV::LoadCabFileList, false},
    {16, 47, "MoreSettings", 4, &ZORV::ScreenMoreSettingList, false},
    {17, 49, "MainLayer", 10, &ZORV::LayerMainList, false},
    {18, 51, "PIP1", 10, &ZORV::LayePIP1List, false},
    {19, 53, "PIP2", 10, &ZORV::LayePIP2List, false},
    {20, 61, "HDMI1", 4, &ZORV::Hdmi1List, false},
    {21, 63, "HDMI2", 4, &ZORV::Hdmi2List, false},
    {22, 65, "DVI1", 4, &ZORV::Dvi1List, false},
    {23, 67, "DVI2", 4, &ZORV::Dvi2List, false},
    {24, 69, "SDI", 2, &ZORV::SdiList, false},
    {25, 71, "MosaicSplit", 5, &ZORV::MosaicSpliceList, false},
    {26, 24, "PresetCopyTo", 10, &ZORV::SceneListCopyTo, false},
    {27, 107, "TestPattern", 6, &ZORV::SceneTestNoTypeList, false},
    {28, 108, "TestPattern", 4, &ZORV::SceneTestList, false},
    {29, 109, "TestPattern", 5, &ZORV::SceneTestPureList, false},
    {30, 110, "TestPattern", 5, &ZORV::SceneTestGurdList, false},
    {31, 111, "TestPattern", 5, &ZORV::SceneTestGridList, false},
    {32, 112, "TestPattern", 5, &ZORV::SceneTestZorvTestImageList, false},
    {33, 113, "TestPattern", 5, &ZORV::SceneTestCustomList, false},
    {34, 204, "自定义", 2, &ZORV::SceneTestCustomInList, false},
    {35, 210, "选择存储位置", 4, &ZORV::SceneTestCustomSnapshotList, false},
    {36, 116, "InputBackup", 5, &ZORV::InputSourceHotBackList, false},
    {37, 118, "Fn", 3, &ZORV::FnSettingList, false},
    {38, 120, "Synchronization", 2, &ZORV::SynSettingList, false},
    {39, 122, "HDMIOutput", 4, &ZORV::HDMIOutputSettingList, false},
    {40, 124, "AudioSetting", 2, &ZORV::AudioSettingList, false},
    {41, 128, "Mode3D", 5, &ZORV::Settingof3DList, false},
    {42, 132, "SelfTestResult", 4, &ZORV::DeviceSelfCheckList, false},
    {43, 134, "AboutUs", 6, &ZORV::AboutUSList, true},
    {44, 141, "NetworkSettings", 5, &ZORV::CommunicationNetworkList, false},
    {45, 174, "InputCrop", 6, &ZORV::MainInpuCutList, false},
    {46, 185, "InputCrop", 6, &ZORV::PIP1InpuCutList, false},
    {47, 196, "InputCrop", 6, &ZORV::PIP2InpuCutList, false},
    {48, 297, "EDID", 4, &ZORV::Hdmi1EDIDList, false},
    {49, 298, "EDID", 4, &ZORV::Hdmi1EDIDList, false},
    {50, 299, "EDID", 5, &ZORV::Hdmi1EDIDCustomList, false},
    {51, 301, "InputColor", 5, &ZORV::Hdmi1InputImageList, false},
    {53, 319, "EDID", 4, &ZORV::Hdmi2EDIDList, false},
    {54, 320, "EDID", 4, &ZORV::Hdmi2EDIDList, false},
    {55, 321, "EDID", 5, &ZORV::Hdmi2EDIDCustomList, false},
    {56, 323, "InputColor", 5, &ZORV::Hdmi2InputImageList, false},
    {58, 341, "EDID", 4, &ZORV::Dvi1EDIDList, false},
    {59, 342, "EDID", 4, &ZORV::Dvi1EDIDList, false},
    {60, 343, "EDID", 5, &ZORV::Dvi1EDIDCustomList, false},
    {61, 345, "InputColor", 5, &ZORV::Dvi1InputImageList, false},
    {63, 363, "EDID", 4, &ZORV::Dvi2EDIDList, false},
    {64, 364, "EDID", 4, &ZORV::Dvi2EDIDList, false},
    {65, 365, "EDID", 5, &ZORV::Dvi2EDIDCustomList, false},
    {66, 367, "InputColor", 5, &ZORV::Dvi2InputImageList, false},
    {68, 385, "InputColor", 5, &ZORV::SdiInputImageList, false},
    {70, 390, "MosaicSplit", 5, &ZORV::MosaicSpliceList, false},
    {71, 160, "AdvancedCfg", 8, &ZORV::AdvancedTouchScreenList, false},
    {72, 163, "LEDScreenColor", 6, &ZORV::LEDScreenQualityList, false},
    {73, 239, "MoreSettings", 3, &ZORV::Adviced3DMoreSettingList, false},
    {74, 234, "AudioInputSet", 8, &ZORV::InputSourceAudioSettingList, false},
    {79, 6, "HiddenMenu", 1, &ZORV::UserHideMenuList, false},
    {80, 7, "HiddenMenu", 3, &ZORV::ProductHideMenuList, false},
    {86, 134, "AboutUs", 6, &ZORV::AboutUSList, true},
    {87, 134, "AboutUs", 2, &ZORV::AboutUSList, true},
};

class PageTable : public ::testing::TestWithParam<PageRow> {};

// Runs once for each entry of kPages and compares the whole page record, including the content of
// its row list. Since the lists are maps, the positions of the rows count as well as the rows
// themselves.
TEST_P(PageTable, HoldsThePageWithItsRowsAndStyles)
{
    const PageRow& p = GetParam();
    // Has to come before value(), which would quietly return a default page for an absent key and
    // turn one missing page into a series of misleading failures.
    ASSERT_TRUE(g_config.contains(config(p.config)));
    const ZORV::ST_MenuConfig page = g_config.value(config(p.config));
    EXPECT_EQ(p.pageObject, page.pageObjectIndex);
    EXPECT_EQ(320, page.width);
    EXPECT_EQ(p.rows, page.rows);
    EXPECT_EQ(QString::fromUtf8(p.title), page.title);
    EXPECT_EQ(*p.list, page.items);
    EXPECT_EQ(p.about ? kStyleB : kStyleA, page.styleSheet);
    EXPECT_EQ(p.about ? kStyleX : QString(), page.extraStyleSheet);
}

INSTANTIATE_TEST_SUITE_P(Configurations, PageTable, ::testing::ValuesIn(kPages),
                         [](const ::testing::TestParamInfo<PageRow>& info) {
                             // The names must be unique and may not contain blanks or punctuation.
                             // The configuration number is unique, so entry 43 becomes "Config43",
                             // even though 43, 86 and 87 share object and title.
                             return "Config" + std::to_string(info.param.config);
                         });

// Checks the table in both directions: each configuration of kPages is present, and each other
// number up to 88 is absent. Together with the size of 73 this leaves no room for a key outside
// the range.
TEST(PageTables, HoldsSeventyThreePagesAndNoOthers)
{
    EXPECT_EQ(73, g_config.size());
    // The range goes one past 87, the last configuration in use, so that its upper end is tested
    // too.
    for (int c = 0; c <= 88; ++c) {
        bool listed = false;
        for (const PageRow& p : kPages)
            listed = listed || p.config == c;
        EXPECT_EQ(listed, g_config.contains(config(c))) << "config " << c;
    }
    // Looking up a missing configuration gives the default page and does not add an entry to the
    // map. Code that opens a page can thus recognise a gap by ENUM_OBJECT_NONE or by the zero
    // width.
    for (int missing : {4, 52, 57, 62, 67, 69, 75, 76, 77, 78, 81, 82, 83, 84, 85}) {
        const ZORV::ST_MenuConfig page = g_config.value(config(missing));
        EXPECT_EQ(ZORV::ENUM_OBJECT_NONE, page.pageObjectIndex) << missing;
        EXPECT_EQ(0, page.width);
        EXPECT_EQ(0, page.rows);
        EXPECT_TRUE(page.title.isEmpty());
        EXPECT_TRUE(page.items.isEmpty());
    }
}

// One row list with its expected length. The name serves only the failure messages, because a map
// cannot tell what it is called.
struct RowList {
    const char* name;
    const QMap<int, ZORV::st_MenuItemInfo>* list;
    int size;
};

// Holds each list once, although pages may share one. The 73 pages need only 66 lists:
// configurations 49, 54, 59 and 64 reuse the list of the one before them, 70 reuses that of 25,
// and 86 and 87 reuse that of 43. The tests below walk this table rather than g_config, so that a
// shared row is counted once.
const std::vector<RowList> kRowLists = {
    {"Menulist", &ZORV::Menulist, 13},
    {"SCREENCONFIGList", &ZORV::SCREENCONFIGList, 4},
    {"Picturelist", &ZORV::Picturelist, 3},
    {"InputList", &ZORV::InputList, 6},
    {"SceneList", &ZORV::SceneList, 10},
    {"SceneListCopyTo", &ZORV::SceneListCopyTo, 10},
    {"MosList", &ZORV::MosList, 8},
    {"ScreenList", &ZORV::ScreenList, 7},
    {"AdvancedList", &ZORV::AdvancedList, 9},
    {"SystemList", &ZORV::SystemList, 4},
    {"FactoryList", &ZORV::FactoryList, 4},
    {"CommunicationList", &ZORV::CommunicationList, 2},
    {"OperatingList", &ZORV::OperatingList, 3},
    {"LanguageList", &ZORV::LanguageList, 2},
    {"FastPointList", &ZORV::FastPointList, 4},
    {"LoadCabFileList", &ZORV::LoadCabFileList, 8},
    {"ScreenMoreSettingList", &ZORV::ScreenMoreSettingList, 4},
    {"LayerMainList", &ZORV::LayerMainList, 10},
    {"LayePIP1List", &ZORV::LayePIP1List, 10},
    {"LayePIP2List", &ZORV::LayePIP2List, 10},
    {"Hdmi1List", &ZORV::Hdmi1List, 4},
    {"Hdmi2List", &ZORV::Hdmi2List, 4},
    {"Dvi1List", &ZORV::Dvi1List, 4},
    {"Dvi2List", &ZORV::Dvi2List, 4},
    {"SdiList", &ZORV::SdiList, 2},
    {"SceneTestList", &ZORV::SceneTestList, 4},
    {"SceneTestNoTypeList", &ZORV::SceneTestNoTypeList, 6},
    {"SceneTestPureList", &ZORV::SceneTestPureList, 5},
    {"SceneTestGurdList", &ZORV::SceneTestGurdList, 5},
    {"SceneTestGridList", &ZORV::SceneTestGridList, 5},
    {"SceneTestZorvTestImageList", &ZORV::SceneTestZorvTestImageList, 5},
    {"SceneTestCustomList", &ZORV::SceneTestCustomList, 5},
    {"SceneTestCustomInList", &ZORV::SceneTestCustomInList, 2},
    {"SceneTestCustomSnapshotList", &ZORV::SceneTestCustomSnapshotList, 4},
    {"InputSourceHotBackList", &ZORV::InputSourceHotBackList, 5},
    {"FnSettingList", &ZORV::FnSettingList, 3},
    {"SynSettingList", &ZORV::SynSettingList, 2},
    {"HDMIOutputSettingList", &ZORV::HDMIOutputSettingList, 4},
    {"AudioSettingList", &ZORV::AudioSettingList, 2},
    {"Settingof3DList", &ZORV::Settingof3DList, 5},
    {"DeviceSelfCheckList", &ZORV::DeviceSelfCheckList, 4},
    {"AboutUSList", &ZORV::AboutUSList, 6},
    {"CommunicationNetworkList", &ZORV::CommunicationNetworkList, 5},
    {"AdvancedTouchScreenList", &ZORV::AdvancedTouchScreenList, 8},
    {"LEDScreenQualityList", &ZORV::LEDScreenQualityList, 6},
    {"MainInpuCutList", &ZORV::MainInpuCutList, 6},
    {"PIP1InpuCutList", &ZORV::PIP1InpuCutList, 6},
    {"PIP2InpuCutList", &ZORV::PIP2InpuCutList, 6},
    {"Hdmi1EDIDList", &ZORV::Hdmi1EDIDList, 4},
    {"Hdmi1EDIDCustomList", &ZORV::Hdmi1EDIDCustomList, 5},
    {"Hdmi1InputImageList", &ZORV::Hdmi1InputImageList, 5},
    {"Hdmi2EDIDList", &ZORV::Hdmi2EDIDList, 4},
    {"Hdmi2EDIDCustomList", &ZORV::Hdmi2EDIDCustomList, 5},
    {"Hdmi2InputImageList", &ZORV::Hdmi2InputImageList, 5},
    {"Dvi1EDIDList", &ZORV::Dvi1EDIDList, 4},
    {"Dvi1EDIDCustomList", &ZORV::Dvi1EDIDCustomList, 5},
    {"Dvi1InputImageList", &ZORV::Dvi1InputImageList, 5},
    {"Dvi2EDIDList", &ZORV::Dvi2EDIDList, 4},
    {"Dvi2EDIDCustomList", &ZORV::Dvi2EDIDCustomList, 5},
    {"Dvi2InputImageList", &ZORV::Dvi2InputImageList, 5},
    {"SdiInputImageList", &ZORV::SdiInputImageList, 5},
    {"MosaicSpliceList", &ZORV::MosaicSpliceList, 5},
    {"Adviced3DMoreSettingList", &ZORV::Adviced3DMoreSettingList, 3},
    {"InputSourceAudioSettingList", &ZORV::InputSourceAudioSettingList, 8},
    {"UserHideMenuList", &ZORV::UserHideMenuList, 1},
    {"ProductHideMenuList", &ZORV::ProductHideMenuList, 3}
};

// Checks the length of each list and that its keys run from 0 without a gap. The sum of 339 is a
// second check on the sizes written into kRowLists.
TEST(PageTables, SixtySixRowListsHold339RowsAtContiguousPositions)
{
    EXPECT_EQ(66u, kRowLists.size());
    int rows = 0;
    // Collects addresses, not contents. If a list were entered twice under two names, the table
    // would still have 66 entries but this set would hold fewer.
    std::set<const void*> distinct;
    for (const RowList& l : kRowLists) {
        distinct.insert(l.list);
        EXPECT_EQ(l.size, l.list->size()) << l.name;
        rows += l.list->size();
        // QMap iterates in ascending key order, so counting along with the iterator is enough to
        // find a gap or a start other than 0.
        int position = 0;
        for (auto it = l.list->begin(); it != l.list->end(); ++it)
            EXPECT_EQ(position++, it.key()) << l.name;
    }
    EXPECT_EQ(66u, distinct.size());
    EXPECT_EQ(339, rows);
}

// Configuration 7 shows that the key of a row list decides the order on screen. Its first row is
// object 102, while object 100, the lowest, stands fifth. Sorting the rows by object would
// rearrange the page.
TEST(PageTables, RowsKeepTheOrderOfTheirPositionsNotOfTheirObjects)
{
    std::vector<int> objects;
    for (const ZORV::st_MenuItemInfo& r : g_config.value(config(7)).items)
        objects.push_back(r.objectIndex);
    EXPECT_EQ((std::vector<int> {102, 103, 104, 106, 100, 101, 105}), objects);
}

// A sub-page row names its target twice, by configuration and by object. Both have to lead to the
// same page, so changing the object of a page means changing the row that opens it.
TEST(PageTables, EverySubPageRowOpensAPageOfTheTableUnderThatPagesObject)
{
    int subPageRows = 0;
    for (const RowList& l : kRowLists) {
        for (const ZORV::st_MenuItemInfo& r : *l.list) {
            if (r.controlType != ZORV::ENUM_CONTROL_SUBPAGE)
                continue;
            // The count guards against an empty success: if no row had the sub-page control type,
            // the checks below would be skipped and the loops would still pass.
            ++subPageRows;
            // Ends the test at the first unknown target. Going on would compare the row with the
            // default page that value() returns.
            ASSERT_TRUE(g_config.contains(r.subPageConfigIndex)) << l.name << " row " << r.objectIndex;
            EXPECT_EQ(g_config.value(r.subPageConfigIndex).pageObjectIndex, r.subPageObjectIndex)
                << l.name << " row " << r.objectIndex;
        }
    }
    EXPECT_EQ(49, subPageRows);
}

// The counterpart of the test above: a row of another control type must not carry a target, so
// code can trust ENUM_CONFIG_NONE to mean that nothing opens. Object 45 is the single exception in
// the object field, and even there the configuration is none.
TEST(PageTables, RowsThatOpenNoPageNameNone_ButTheSaveToCardRowNamesItself)
{
    for (const RowList& l : kRowLists) {
        for (const ZORV::st_MenuItemInfo& r : *l.list) {
            if (r.controlType == ZORV::ENUM_CONTROL_SUBPAGE)
                continue;
            EXPECT_EQ(ZORV::ENUM_CONFIG_NONE, r.subPageConfigIndex) << l.name << " row " << r.objectIndex;
            EXPECT_EQ(r.objectIndex == 45 ? 45 : ZORV::ENUM_OBJECT_NONE, r.subPageObjectIndex)
                << l.name << " row " << r.objectIndex;
        }
    }
    // Looks the exception up directly at position 2 of its list. The loop alone would also pass if
    // object 45 were missing from all lists.
    const ZORV::st_MenuItemInfo save = ZORV::SCREENCONFIGList.value(2);
    EXPECT_EQ(45, save.objectIndex);
    EXPECT_EQ(1002, save.menuIndex);
    EXPECT_EQ(ZORV::ENUM_CONTROL_BUTTON, save.controlType);
}

// The test-pattern page 27 opens from the display-control page, the custom-picture page 34 from page 33.
TEST(PageTables, OnlyTheStartPagesAndThoseBuiltOnDemandAreReachedByNoRow)
{
    // Holds the configurations that some row opens. They are taken from the lists, so a list
    // shared by several pages adds its targets only once.
    std::set<int> reached;
    for (const RowList& l : kRowLists) {
        for (const ZORV::st_MenuItemInfo& r : *l.list) {
            if (r.controlType == ZORV::ENUM_CONTROL_SUBPAGE)
                reached.insert(r.subPageConfigIndex);
        }
    }
    // Whatever is left in the page table once the reached pages are taken out. Code has to build
    // these pages by their number, as no row leads to them.
    std::set<int> unreached;
    for (auto it = g_config.begin(); it != g_config.end(); ++it) {
        if (reached.count(it.key()) == 0)
            unreached.insert(it.key());
    }
    // These are 24 of the 73 pages, which leaves 49 reached ones. As there are also 49 sub-page
    // rows, each reached page is opened by exactly one row. A second row leading to a page already
    // reached would leave this set alone but raise the count in the earlier test.
    EXPECT_EQ((std::set<int> {0, 26, 28, 29, 30, 31, 32, 33, 35, 42, 49, 50, 54, 55, 59, 60, 64, 65, 70, 74, 79, 80,
                              86, 87}),
              unreached);
}

// Ties the three tables together: a row's menuIndex must have a record in g_MenuXmlConfig, or the
// row would be shown from the default record with its empty texts.
TEST(PageTables, EveryRowShowsAnItemOfTheItemTableWithAKnownControlType)
{
    // The control types a row may have. The numbers have gaps, for instance 8 and 10 to 16, and a
    // row using one of those fails until the number is added here.
    const std::set<int> known = {0, 1, 2, 3, 4, 5, 6, 7, 9, 17, 22, 23, 24, 25, 26};
    for (const RowList& l : kRowLists) {
        for (const ZORV::st_MenuItemInfo& r : *l.list) {
            EXPECT_TRUE(g_MenuXmlConfig.contains(r.menuIndex)) << l.name << " item " << r.menuIndex;
            EXPECT_EQ(1u, known.count(r.controlType)) << l.name << " row " << r.objectIndex;
        }
    }
}

// Neither an object nor an item number identifies a row alone. The ten presets appear under two
// sets of objects, and one object with its item can stand in two lists. Code that looks up a row
// needs to know which page it is on.
TEST(PageTables, AnObjectMayStandInSeveralListsAndAnItemUnderSeveralObjects)
{
    // Reduces a list to pairs of object and item in the order of the positions, so that a row can
    // be compared by its index.
    const auto objectsOf = [](const QMap<int, ZORV::st_MenuItemInfo>& list) {
        std::vector<std::pair<int, int>> rows;
        for (const ZORV::st_MenuItemInfo& r : list)
            rows.emplace_back(r.objectIndex, r.menuIndex);
        return rows;
    };
    // The same item sits ten objects apart in the two lists: at n = 3, item 1029 is on object 75
    // of SceneList and on object 85 of SceneListCopyTo.
    for (int n = 0; n < 10; ++n) {
        EXPECT_EQ(std::make_pair(72 + n, 1026 + n), objectsOf(ZORV::SceneList)[static_cast<size_t>(n)]);
        EXPECT_EQ(std::make_pair(82 + n, 1026 + n), objectsOf(ZORV::SceneListCopyTo)[static_cast<size_t>(n)]);
    }
    EXPECT_EQ(std::make_pair(306, 3018), objectsOf(ZORV::Hdmi1EDIDList)[0]);
    EXPECT_EQ(std::make_pair(306, 3018), objectsOf(ZORV::Hdmi1EDIDCustomList)[0]);
    EXPECT_EQ(std::make_pair(198, 2325), objectsOf(ZORV::SceneTestPureList)[0]);
    EXPECT_EQ(std::make_pair(198, 2325), objectsOf(ZORV::SceneTestGridList)[0]);
}

// ---------------------------------------------------------------------------------------------------------------
// Item table

TEST(ItemTable, Holds399ItemsFrom400RecordsEachUnderItsOwnIndex)
{
    // The first number counts the records as written, the second the map built from them. A map
    // holds one record for each key, so the repeated index makes the difference of one.
    EXPECT_EQ(400, ZORV::menuItemListSize()); // 1055 is listed twice
    EXPECT_EQ(399, g_MenuXmlConfig.size());
    for (auto it = g_MenuXmlConfig.begin(); it != g_MenuXmlConfig.end(); ++it) {
        // The key and the Index inside the record are stored separately. They must agree, since
        // code that holds only the record uses Index to find its way back to the table.
        EXPECT_EQ(it.key(), it.value().Index);
        EXPECT_GE(it.key(), 1);
        // The upper bound also keeps 3433, the Index of a default record, out of the table;
        // otherwise an unknown item could not be told from a real one.
        EXPECT_LE(it.key(), 3233);
    }
}

// Sorts all items by the icon on their right and counts each kind, checking the option maps on the
// way. The counts add up to all 399 items, so a record with an unexpected icon path upsets at
// least one of them.
TEST(ItemTable, TheKindsOfRowCountAsTheirRightHandIconsTell)
{
    std::map<QString, int> byIcon;
    int options = 0;
    for (const ST_ItemInfo& r : g_MenuXmlConfig) {
        ++byIcon[r.IconEx];
        if (!r.Params.isEmpty()) {
            ++options;
            // Params holds what each option shows and Params1 its state, under the same keys. An
            // option added to only one of the two maps fails here.
            EXPECT_EQ(r.Params.keys(), r.Params1.keys()) << r.Index;
            for (const QString& state : r.Params1)
                EXPECT_EQ("Enable", state) << r.Index;
            // The current value of an option row is a key of its map, not the text shown. Item
            // 1019 has "0", for which the map gives "Fade".
            EXPECT_TRUE(r.Params.contains(r.strCurValue)) << r.Index << " default " << r.strCurValue.toStdString();
        }
    }
    EXPECT_EQ(99, options);
    EXPECT_EQ(56, byIcon[kRoot + "arrow.png"]); // 50 arrow rows, 2330, 2358, 2364 to 2367
    EXPECT_EQ(12, byIcon[kRoot + "hook.png"]);
    EXPECT_EQ(97, byIcon[kRoot + "drop_down.png"]); // every option row but 2329 and 3074
    EXPECT_EQ(168, byIcon[kRoot + "edit.png"]);
    EXPECT_EQ(11, byIcon[kRoot + "popup.png"]);
    // The remaining 55 items have no icon on the right. Writing the number as a difference makes
    // the six kinds cover the table completely.
    EXPECT_EQ(399 - 56 - 12 - 97 - 168 - 11, byIcon[QString()]);
}

// A group of items with the same default, limits and step. All four are compared as texts, because
// the record keeps them as texts: "2.0" and "2" would be different here.
struct NumberRow {
    std::vector<int> items;
    const char* value;
    const char* min;
    const char* max;
    const char* step;
};

// Reads the first item, as the test name does too, so a group must not be empty and no two groups
// may start with the same item.
void PrintTo(const NumberRow& r, std::ostream* os) { *os << "items from " << r.items.front(); }

// The groups list 168 items, as many as have the edit icon, so a new edit row belongs in one of
// them. The limits are pinned as written and are not a range that the default must fit: item 3201
// has "1920" with both limits "0", and item 3138 has empty limits.
const std::vector<NumberRow> kNumberRows = {
    {{1}, "60", "0", "100", "1"},
    {{1020}, "0.5", "0.5", "2.0", "0.1"},
    {{1024}, "0", "0.0", "2.0", "0.1"},
    {{1041, 1042, 1043, 1044}, "128", "64", "32768", "1"},
    {{1045, 1046, 3003, 3004, 3009, 3010, 3015, 3016}, "0", "0", "32768", "1"},
    {{1058}, "60", "30", "3600", "1"},
    {{2000, 2001, 2382, 2383, 3151, 3152, 3156, 3157, 3161, 3162, 3166, 3167, 3171, 3172, 3176, 3177,
      3181, 3182, 3186, 3187, 3191, 3192, 3196, 3197}, "1", "1", "255", "1"},
    {{2002}, "1", "1", "65535", "1"},
    {{2103, 2113, 2123, 3139, 3143, 3147}, "800", "64", "32768", "1"},
    {{2104, 2114, 2124, 3140, 3144, 3148}, "600", "64", "32768", "1"},
    {{2105, 2106}, "0", "-32768", "32768", "1"},
    {{2109, 2119, 2129}, "100", "0", "100", "1"},
    {{2115, 2126}, "100", "-32768", "32768", "1"},
    {{2116}, "50", "-32768", "32768", "1"},
    {{2125}, "200", "-32768", "32768", "1"},
    {{2331, 2333}, "3", "1", "4", "1"},
    {{2332}, "5", "1", "8", "1"},
    {{2357, 3025, 3026, 3027, 3037, 3038, 3039, 3049, 3050, 3051, 3061, 3062, 3063, 3066, 3067,
      3068}, "50", "0", "100", "1"},
    {{2375}, "192.168.0.10", "0", "100", "1"},
    {{2376}, "255.255.255.0", "0", "100", "1"},
    {{2377}, "192.168.0.1", "0", "100", "1"},
    {{2381}, "1", "1", "10", "1"},
    {{2384}, "0", "0", "10240", "1"},
    {{2385, 3153, 3154, 3158, 3159, 3163, 3164, 3168, 3169, 3173, 3174, 3178, 3179, 3183, 3184, 3188,
      3189, 3193, 3194, 3198, 3199}, "0", "0", "8192", "1"},
    {{2389}, "2.8", "1.0", "4.0", "0.1"},
    {{2391}, "255", "0", "255", "1"},
    {{2392}, "249", "0", "255", "1"},
    {{2393}, "253", "0", "255", "1"},
    {{3001, 3007, 3013}, "3840", "64", "32768", "1"},
    {{3002, 3008, 3014}, "1080", "64", "32768", "1"},
    {{3022, 3034, 3046, 3058}, "1920", "800", "4092", "2"},
    {{3023, 3035, 3047, 3059}, "1080", "600", "4092", "1"},
    {{3028, 3040, 3052, 3064, 3069}, "0", "-180", "180", "1"},
    {{3072}, "1920", "64", "2048", "1"},
    {{3073}, "1080", "64", "2048", "1"},
    {{3077}, "960", "0", "8192", "1"},
    {{3078}, "7000", "0", "20000", "1"},
    {{3138}, "0", "", "", "1"},
    {{3141, 3142, 3145, 3146, 3149, 3150}, "0", "-32767", "32768", "1"},
    {{3155, 3160, 3165, 3170, 3175, 3180, 3185, 3190, 3195, 3200}, "0", "0", "7", "1"},
    {{3201, 3204}, "1920", "0", "0", "1"},
    {{3202, 3205}, "1080", "0", "0", "1"},
    {{3203, 3206}, "2", "0", "0", "1"},
    {{3207, 3208, 3209, 3210, 3211, 3212, 3232}, "0", "0", "0", "1"},
    {{3213}, "960", "0", "0", "1"},
    {{3214}, "540", "0", "0", "1"},
    {{3215, 3233}, " ", "0", "0", "1"},
};

class ItemNumbers : public ::testing::TestWithParam<NumberRow> {};

// Checks the items of a group one after the other. The icon is checked as well, because it is what
// marks these rows as edit rows.
TEST_P(ItemNumbers, NumberRowsHaveTheirDefaultLimitsAndStep)
{
    const NumberRow& n = GetParam();
    for (int i : n.items) {
        // Stops this group at the first item the table lacks, so the items after it are not
        // checked in that run; the other groups still are.
        ASSERT_TRUE(g_MenuXmlConfig.contains(item(i))) << i;
        const ST_ItemInfo r = g_MenuXmlConfig.value(item(i));
        EXPECT_EQ(kRoot + "edit.png", r.IconEx) << i;
        EXPECT_EQ(QString::fromUtf8(n.value), r.strCurValue) << i;
        EXPECT_EQ(QString::fromUtf8(n.min), r.Min) << i;
        EXPECT_EQ(QString::fromUtf8(n.max), r.Max) << i;
        EXPECT_EQ(QString::fromUtf8(n.step), r.Step) << i;
    }
}

INSTANTIATE_TEST_SUITE_P(Table, ItemNumbers, ::testing::ValuesIn(kNumberRows),
                         [](const ::testing::TestParamInfo<NumberRow>& info) {
                             return "From" + std::to_string(info.param.items.front());
                         });

// Walks the whole table and collects the items that deviate from the usual value of a field, then
// compares each collection as a whole. That way a flag or height set on the wrong item fails just
// like one missing from the right item.
TEST(ItemTable, TheFlagsHeightsColumnsAndUnitsStandOnlyWhereTheyBelong)
{
    std::set<int> disabled, tall, unselectable, units, pix;
    std::map<int, int> cols;
    std::set<int> base1920;
    for (const ST_ItemInfo& r : g_MenuXmlConfig) {
        if (!r.Enable)
            disabled.insert(r.Index);
        // Item and height are packed into one number so that a set can hold both: item 1064 with
        // height 72 gives 1064072. This stays readable as long as heights are below 1000.
        if (r.rowHeight != 36)
            tall.insert(r.Index * 1000 + static_cast<int>(r.rowHeight));
        if (!r.selectable)
            unselectable.insert(r.Index);
        if (!r.Unit.isEmpty()) {
            EXPECT_EQ("%", r.Unit);
            units.insert(r.Index);
        }
        if (r.Col != 0)
            cols[r.Index] = r.Col;
        if (!r.strPixValue.isEmpty())
            pix.insert(r.Index);
        // Finds the records that kept the default of strPerBase. A record that gives this field an
        // empty text or another value is not counted.
        if (r.strPerBase == "1920")
            base1920.insert(r.Index);
        // Row and EnableSelect have the same value in every record of the table. They are
        // therefore checked inside the loop and need no set.
        EXPECT_EQ(0, r.Row);
        EXPECT_FALSE(r.EnableSelect);
    }
    EXPECT_EQ((std::set<int> {1041, 1042, 1043, 1044, 1045, 1046, 1047, 2381, 2382, 2383, 2384, 2385, 2386, 2387,
                              2388, 2391, 2392, 2393}),
              disabled);
    EXPECT_EQ((std::set<int> {1064072, 2334108, 2363072, 3074108}), tall);
    EXPECT_EQ((std::set<int> {1064, 2334, 2363}), unselectable);
    EXPECT_EQ((std::set<int> {1, 2109, 2119, 2129}), units);
    EXPECT_EQ((std::map<int, int> {{2003, 3}, {2326, 3}, {2327, 3}, {2328, 3}, {2329, 3}, {2386, 3}, {3071, 2}}),
              cols);
    // Only five items have a pixel text. Two of them, 2334 and 3074, are also in the set of tall
    // rows.
    EXPECT_EQ((std::set<int> {2334, 2378, 2387, 3074, 3075}), pix);
    // The rows without a value of their own: the arrow and choice rows and the three action buttons.
    EXPECT_EQ(50u + 12u + 3u, base1920.size());
    // Samples from the 65 items, among them the arrow row 2, the choice rows 1021 and 2345 and the
    // button 1061. The six arrow rows that are not counted have a given strPerBase, which is why
    // the sum uses 50 and not the 56 arrow icons.
    for (int i : {1061, 1062, 1063, 1021, 2345, 2, 2362})
        EXPECT_EQ(1u, base1920.count(i)) << i;
    EXPECT_EQ("1", g_MenuXmlConfig.value(item(3074)).strPerBase);
}

// "1" marks the chosen item of a group and "0" the others, the same texts as SELECTED and
// UNSELECTED. The chosen one need not come first: of the two languages, 1070 has "0" and 1071 has
// "1". The map has 12 entries, one for each item with the hook icon.
TEST(ItemTable, ChoiceGroupsStartWithTheirDefaultChosen)
{
    std::map<int, QString> choices;
    for (const ST_ItemInfo& r : g_MenuXmlConfig) {
        if (!r.Choice.isEmpty())
            choices[r.Index] = r.Choice;
    }
    EXPECT_EQ((std::map<int, QString> {{1021, "1"}, {1022, "0"}, {1023, "0"}, {1067, "1"}, {1068, "0"}, {1069, "0"},
                                        {1070, "0"}, {1071, "1"}, {1072, "1"}, {2345, "1"}, {2346, "0"}, {2347, "0"}}),
              choices);
}

TEST(ItemTable, TheMainMenuItemsCarryTheirIcons)
{
    // The numbers in the file names do not follow the item numbers: item 6 has 05_scene.png and
    // item 9 has 9_advanced.png without a zero. A path therefore cannot be worked out from the
    // item. There is no entry for 5, an index the table lacks.
    const std::map<int, const char*> icons = {
        {1, "01_brightness.png"},  {2, "02_itellPan.png"}, {3, "03_layer.png"},         {4, "04_input.png"},
        {6, "05_scene.png"},       {7, "06_splic.png"},    {8, "07_picControl.png"},    {9, "9_advanced.png"},
        {10, "system.png"},        {11, "10_factoryReset.png"}, {12, "13_Communication.png"},
        {13, "14_workingmod.png"}, {14, "15_language.png"},
    };
    for (const auto& i : icons)
        EXPECT_EQ(kRoot + i.second, g_MenuXmlConfig.value(item(i.first)).Icon) << i.first;
    // The ten presets differ only in their tag, which counts from 1: item 1026 is Preset1 and item
    // 1035 is Preset10.
    for (int preset = 1026; preset <= 1035; ++preset) {
        const ST_ItemInfo r = g_MenuXmlConfig.value(item(preset));
        EXPECT_EQ(":/resource/image/sceneSetting/sceneunused.png", r.Icon);
        EXPECT_EQ("Blank", r.strCurValue);
        EXPECT_EQ(QString("Preset%1").arg(preset - 1025), r.Tag);
    }
    // In these three records Icon holds a plain word and not the path of an image. Code that loads
    // Icon as a picture must expect this, and iconPath() below leaves such words as they are.
    EXPECT_EQ("NetReset", g_MenuXmlConfig.value(item(2378)).Icon);
    EXPECT_EQ("Reset", g_MenuXmlConfig.value(item(2387)).Icon);
    EXPECT_EQ("Reset", g_MenuXmlConfig.value(item(3075)).Icon);
}

// The keys are texts, so QMap puts "10" to "16" between "1" and "2". The position of an option in
// the list is therefore not its key: the third option has key "10", and the default "9" comes last
// of the 17. Options must be looked up by key.
TEST(ItemTable, OptionMapsOrderTheirKeysAsText)
{
    const ST_ItemInfo rates = g_MenuXmlConfig.value(item(2015));
    EXPECT_EQ((QStringList {"0", "1", "10", "11", "12", "13", "14", "15", "16", "2", "3", "4", "5", "6", "7", "8",
                            "9"}),
              rates.Params.keys());
    EXPECT_EQ("120", rates.Params.value("16"));
    EXPECT_EQ("9", rates.strCurValue);
}

TEST(ItemTable, OptionsThatTheEdgesOfTheTableDependOn)
{
    // The main layer offers one option more than the two PIP layers: key "7", MOSAIC. A value
    // copied from item 2101 to 2111 or 2121 can thus lack an option there.
    EXPECT_EQ(8, g_MenuXmlConfig.value(item(2101)).Params.size());
    EXPECT_EQ("MOSAIC", g_MenuXmlConfig.value(item(2101)).Params.value("7"));
    for (int pip : {2111, 2121}) {
        EXPECT_EQ(7, g_MenuXmlConfig.value(item(pip)).Params.size()) << pip;
        EXPECT_FALSE(g_MenuXmlConfig.value(item(pip)).Params.contains("7")) << pip;
    }
    // The first two pictures are crossed, key "0" showing grid_01.png and key "1" grid_00.png,
    // while key "5" matches its file. The file name cannot be formed from the key.
    const QMap<QString, QString> grids = g_MenuXmlConfig.value(item(2328)).Params;
    EXPECT_EQ(":/resource/image/imageControl/grid_01.png", grids.value("0"));
    EXPECT_EQ(":/resource/image/imageControl/grid_00.png", grids.value("1"));
    EXPECT_EQ(":/resource/image/imageControl/grid_05.png", grids.value("5"));
    EXPECT_EQ("VelkorPattern", g_MenuXmlConfig.value(item(2325)).Params.value("3"));
    EXPECT_EQ("Video Output", g_MenuXmlConfig.value(item(2352)).Params.value("1"));
    // For these sixteen items Step is empty, whereas the option rows spelled out in kFullRows have
    // "1". Code that turns Step into a number has to cope with an empty text.
    for (int i = 3216; i <= 3231; ++i)
        EXPECT_TRUE(g_MenuXmlConfig.value(item(i)).Step.isEmpty()) << i;
    EXPECT_EQ((QStringList {"30"}), g_MenuXmlConfig.value(item(3231)).Params.values());
}

// Compares spellings that look alike but are not equal: item 2304 has no blank after RGB, while
// 2314, 2319 and 2322 have one. Code that compares these texts depends on each character.
TEST(ItemTable, TextsOfTheTableAreExactlyAsWritten)
{
    EXPECT_EQ(" ", g_MenuXmlConfig.value(item(3215)).strCurValue); // one blank, not empty
    EXPECT_EQ(" ", g_MenuXmlConfig.value(item(3233)).strCurValue);
    EXPECT_EQ("RGB4:4:4", g_MenuXmlConfig.value(item(2304)).strCurValue);
    EXPECT_EQ("YCbCr 4:4:4", g_MenuXmlConfig.value(item(2309)).strCurValue);
    for (int i : {2314, 2319, 2322})
        EXPECT_EQ("RGB 4:4:4", g_MenuXmlConfig.value(item(i)).strCurValue) << i;
    // The literal is not ASCII, so it is converted explicitly from UTF-8 on the expected side, as
    // are the Chinese tags below.
    EXPECT_EQ(QString::fromUtf8("正常"), g_MenuXmlConfig.value(item(2365)).strCurValue);
    EXPECT_EQ("V1.0.0.0", g_MenuXmlConfig.value(item(2369)).strCurValue);
    EXPECT_EQ("OfficialWebsiteContext", g_MenuXmlConfig.value(item(2371)).strCurValue);
    EXPECT_TRUE(g_MenuXmlConfig.value(item(2373)).strCurValue.contains('@'));
    EXPECT_EQ(QString::fromUtf8("佐孚测试图"), g_MenuXmlConfig.value(item(2329)).Tag);
    EXPECT_EQ(QString::fromUtf8("锁屏"), g_MenuXmlConfig.value(item(3232)).Tag);
}

// Tries a gap at the low end, one in the middle and the number right after 3233, the highest
// allowed index. An unknown item raises no error; the caller gets a usable record whose Index is
// 3433.
TEST(ItemTable, AnIndexTheTableLacksYieldsTheDefaultRecord)
{
    for (int missing : {5, 1008, 3234}) {
        EXPECT_FALSE(g_MenuXmlConfig.contains(item(missing))) << missing;
        EXPECT_EQ(ST_ItemInfo(), g_MenuXmlConfig.value(item(missing))) << missing;
    }
}

// Every field of the rows that other code names, in the constructor's argument order.
struct FullRow {
    // Becomes the key of the lookup, the expected Index and the name of the test, so it must be
    // unique within kFullRows.
    int index;
    // A file name or a plain word. iconPath() adds the directory to names ending in .png and
    // passes the rest on unchanged; the same holds for iconEx.
    const char* icon;
    const char* tag;
    bool enable;
    const char* iconEx;
    const char* value;
    int col;
    int row;
    // Max stands before min, as in the constructor. Both are texts, so exchanging them would
    // compile and only show as a failed comparison.
    const char* max;
    const char* min;
    // "1920" stands here for the records that kept the default; the others have an empty text or,
    // for item 3074, "1".
    const char* perBase;
    const char* pixValue;
    const char* step;
    const char* unit;
    const char* choice;
    bool enableSelect;
    bool options; // the item's map in the option table, "Enable" for each key
    unsigned int rowHeight;
    bool selectable;
};

void PrintTo(const FullRow& r, std::ostream* os) { *os << "item " << r.index; }

const char* const E = ""; // empty
// Two patterns recur. Records such as item 2 keep the defaults: limits "0", base "1920" and step
// "0". Records such as item 3005 have empty limits, an empty base and step "1". Mixing the two up
// when a record is edited changes the count of "1920" bases as well.
const std::vector<FullRow> kFullRows = {
    {1, "01_brightness.png", "ScreenBrightness", true, "edit.png", "60", 0, 0, "100", "0", E, E, "1", "%", E, false,
     false, 36, true},
    {2, "02_itellPan.png", "ScreenSetting", true, "arrow.png", E, 0, 0, "0", "0", "1920", E, "0", E, E, false, false,
     36, true},
    {1019, E, "MainLayerTransition", true, "drop_down.png", "0", 0, 0, E, E, E, E, "1", E, E, false, true, 36, true},
    {1021, E, "Normal", true, "hook.png", E, 0, 0, "0", "0", "1920", E, "0", E, "1", false, false, 36, true},
    {1024, E, "FTBDuration", true, "edit.png", "0", 0, 0, "2.0", "0.0", E, E, "0.1", E, E, false, false, 36, true},
    {1058, E, "ReturntoHome", true, "edit.png", "60", 0, 0, "3600", "30", E, E, "1", E, E, false, false, 36, true},
    {1059, E, "SelfTest", true, "arrow.png", E, 0, 0, "0", "0", "1920", E, "0", E, E, false, false, 36, true},
    {1061, E, "SaveIP", true, E, E, 0, 0, "0", "0", "1920", E, "0", E, E, false, false, 36, true},
    {1064, E, "TipReset", true, E, "0", 0, 0, E, E, E, E, "1", E, E, false, false, 72, false},
    {1067, E, "VideoController", true, "hook.png", E, 0, 0, "0", "0", "1920", E, "0", E, "1", false, false, 36, true},
    {1068, E, "FiberConverter", true, "hook.png", E, 0, 0, "0", "0", "1920", E, "0", E, "0", false, false, 36, true},
    {1069, E, "SendingCard", true, "hook.png", E, 0, 0, "0", "0", "1920", E, "0", E, "0", false, false, 36, true},
    {1070, E, "LanguageEn", true, "hook.png", E, 0, 0, "0", "0", "1920", E, "0", E, "0", false, false, 36, true},
    {1071, E, "LanguageZh", true, "hook.png", E, 0, 0, "0", "0", "1920", E, "0", E, "1", false, false, 36, true},
    {1072, E, E, true, "hook.png", "0", 0, 0, "0", "0", "1920", E, "0", E, "1", false, false, 36, true},
    {2003, E, "FlowWay", true, "drop_down.png", "0", 3, 0, E, E, E, E, "1", E, E, false, true, 36, true},
    {2334, E, E, true, E, "1", 0, 0, E, E, E, "0001", "1", E, E, false, false, 108, false},
    {2341, E, "HDMI1", true, "drop_down.png", "0", 0, 0, E, E, E, E, "1", E, E, false, true, 36, true},
    {2364, E, "ProgramVersion", true, "arrow.png", E, 0, 0, E, E, E, E, "1", E, E, false, false, 36, true},
    {2375, E, "IPAddress", true, "edit.png", "192.168.0.10", 0, 0, "100", "0", E, E, "1", E, E, false, false, 36,
     true},
    {2378, "NetReset", "Apply", true, E, "0", 0, 0, E, E, E, "128.128", "1", E, E, false, false, 36, true},
    {3005, E, "Reset", true, E, "0", 0, 0, E, E, E, E, "1", E, E, false, false, 36, true},
    {3074, E, "Arrangement", true, E, "2", 0, 0, E, E, "1", "3840x1080", "1", E, E, false, true, 108, true},
    {3091, E, "ManufacturerLogo", true, "drop_down.png", "1", 0, 0, E, E, E, E, "1", E, E, false, true, 36, true},
    {3210, E, "设备工作模式暂存", true, "edit.png", "0", 0, 0, "0", "0", E, E, "1", E, E, false, false, 36, true},
    {3232, E, "锁屏", true, "edit.png", "0", 0, 0, "0", "0", E, E, "1", E, E, false, false, 36, true},
    {3233, E, "设备首次语言设置", true, "edit.png", " ", 0, 0, "0", "0", E, E, "1", E, E, false, false, 36, true},
};

// Gives the path for a .png name and returns anything else as it is, so "edit.png" gets the
// main-menu directory while "NetReset" and the empty text stay unchanged. One function thus serves
// both kinds of Icon.
QString iconPath(const char* icon)
{
    const QString s = QString::fromUtf8(icon);
    return s.endsWith(".png") ? kRoot + s : s;
}

class ItemRows : public ::testing::TestWithParam<FullRow> {};

// Compares a record field by field rather than with the equality operator, so a failure names the
// field that differs.
TEST_P(ItemRows, HaveEveryFieldAsSpelledOut)
{
    const FullRow& f = GetParam();
    ASSERT_TRUE(g_MenuXmlConfig.contains(item(f.index)));
    const ST_ItemInfo r = g_MenuXmlConfig.value(item(f.index));
    EXPECT_EQ(iconPath(f.icon), r.Icon);
    EXPECT_EQ(QString::fromUtf8(f.tag), r.Tag);
    EXPECT_EQ(f.index, r.Index);
    EXPECT_EQ(f.enable, r.Enable);
    EXPECT_EQ(iconPath(f.iconEx), r.IconEx);
    EXPECT_EQ(QString::fromUtf8(f.value), r.strCurValue);
    EXPECT_EQ(f.col, r.Col);
    EXPECT_EQ(f.row, r.Row);
    EXPECT_EQ(QString::fromUtf8(f.max), r.Max);
    EXPECT_EQ(QString::fromUtf8(f.min), r.Min);
    EXPECT_EQ(QString::fromUtf8(f.perBase), r.strPerBase);
    EXPECT_EQ(QString::fromUtf8(f.pixValue), r.strPixValue);
    EXPECT_EQ(QString::fromUtf8(f.step), r.Step);
    EXPECT_EQ(QString::fromUtf8(f.unit), r.Unit);
    EXPECT_EQ(QString::fromUtf8(f.choice), r.Choice);
    EXPECT_EQ(f.enableSelect, r.EnableSelect);
    // Tells only whether the item has options at all. The texts of some of these maps are checked
    // in the test after this one.
    EXPECT_EQ(f.options, !r.Params.isEmpty());
    EXPECT_EQ(r.Params.keys(), r.Params1.keys());
    EXPECT_EQ(f.rowHeight, r.rowHeight);
    EXPECT_EQ(f.selectable, r.selectable);
}

INSTANTIATE_TEST_SUITE_P(Telling, ItemRows, ::testing::ValuesIn(kFullRows),
                         [](const ::testing::TestParamInfo<FullRow>& info) {
                             // Unique because each item has only one entry in kFullRows; a second
                             // entry for the same item would give two tests one name.
                             return "Item" + std::to_string(info.param.index);
                         });

// Adds the option texts that FullRow reduces to a flag. Whole maps are compared, so an extra
// option fails as well as a changed one.
TEST(ItemTable, TheSpelledOptionMapsOfTheTellingRows)
{
    EXPECT_EQ((QMap<QString, QString> {{"0", "Fade"}, {"1", "Cut"}}), g_MenuXmlConfig.value(item(1019)).Params);
    EXPECT_EQ((QMap<QString, QString> {{"0", "N/A"}, {"1", "HDMI2"}}), g_MenuXmlConfig.value(item(2341)).Params);
    EXPECT_EQ((QMap<QString, QString> {{"0", "Off"}, {"1", "On"}}), g_MenuXmlConfig.value(item(3091)).Params);
    // These keys differ from those of the input items: here "4" is OPT1-1, so a key taken from
    // this map must not be used to select an input elsewhere.
    EXPECT_EQ((QMap<QString, QString> {{"0", "HDMI1"}, {"1", "HDMI2"}, {"2", "DVI1"}, {"3", "DVI2"}, {"4", "OPT1-1"},
                                       {"5", "OPT1-2"}}),
              g_MenuXmlConfig.value(item(3074)).Params);
    const QMap<QString, QString> ways = g_MenuXmlConfig.value(item(2003)).Params;
    // Checked first, so that with the loop over keys "0" to "7" there can be no further key. The
    // picture follows from the key: "3" gives RoutingWay_03.png.
    ASSERT_EQ(8, ways.size());
    for (int k = 0; k < 8; ++k)
        EXPECT_EQ(QString(":/resource/image/screen/RoutingWay/RoutingWay_0%1.png").arg(k),
                  ways.value(QString::number(k)));
}

// ---------------------------------------------------------------------------------------------------------------
// Dialog and routing tables

struct DialogGroup {
    // The button type, timeout and flag together tell the groups apart, and the test names are
    // built from them. Two groups with the same three values would clash.
    int buttonType;
    int timeout;
    bool flag;
    std::vector<int> keys;
};

void PrintTo(const DialogGroup& g, std::ostream* os) { *os << "button type " << g.buttonType << " " << g.timeout; }

// Each dialog belongs to one group. Button types 0, 1 and 4 appear only with timeout 0, and type 5
// only with a timeout above 0. Item 1000 stands alone because it is the only dialog whose flag is
// false.
const std::vector<DialogGroup> kDialogGroups = {
    {0, 0, true, {3131, 3132, 3133, 3135, 3136, 3137, 3409}},
    {1, 0, true, {3117, 3118, 3422, 3430, 3431, 3432}},
    {4, 0, false, {1000}},
    {4, 0, true, {1002, 1059, 1061, 1062, 1063, 1069, 2012, 2379, 2388, 2394, 3029, 3041, 3053, 3065, 3070, 3089,
                  3098, 3107, 3111, 3122, 3123}},
    {5, 1000, true, {1070, 1071}},
    {5, 2000, true, {3093, 3095, 3096, 3097, 3100, 3101, 3102, 3103, 3104, 3105, 3106, 3108, 3109, 3110, 3112, 3113,
                     3114, 3115, 3116, 3119, 3120, 3121, 3124, 3125, 3129, 3400, 3401, 3402, 3403, 3404, 3405, 3406,
                     3407, 3411, 3420, 3423, 3424, 3425, 3426}},
    {5, 3000, true, {3410}},
    {5, 5000, true, {3099, 3126, 3130, 3134}},
    {5, 6000, true, {3094}},
};

class DialogTable : public ::testing::TestWithParam<DialogGroup> {};

// Checks what all dialogs have in common (type 2, a text and no second text) along with the three
// values of the group.
TEST_P(DialogTable, GroupsOfMessageBoxes)
{
    const DialogGroup& g = GetParam();
    for (int key : g.keys) {
        ASSERT_TRUE(g_dialogConfig.contains(item(key))) << key;
        const ZORV::ST_DialogInfo d = g_dialogConfig.value(item(key));
        EXPECT_EQ(2, d.type) << key;
        EXPECT_FALSE(d.text.isEmpty()) << key;
        EXPECT_TRUE(d.text2.isEmpty()) << key;
        EXPECT_EQ(g.buttonType, d.buttonType) << key;
        EXPECT_EQ(g.flag, d.flag) << key;
        EXPECT_EQ(g.timeout, d.timeout) << key;
    }
}

INSTANTIATE_TEST_SUITE_P(Groups, DialogTable, ::testing::ValuesIn(kDialogGroups),
                         [](const ::testing::TestParamInfo<DialogGroup>& info) {
                             // The flag has to be part of the name: the two groups of type 4 both
                             // have timeout 0 and would otherwise both be called "Type4After0".
                             return "Type" + std::to_string(info.param.buttonType) + "After"
                                    + std::to_string(info.param.timeout) + (info.param.flag ? "Shown" : "Hidden");
                         });

// Item 2388 is defined twice, and the later row is the one that counts, with button type 4 and no
// timeout. The order of the rows therefore matters: exchanging the two would give the item the
// other dialog.
TEST(DialogTables, Holds82MessageBoxesFrom83RowsAndTheLaterDefinitionOf2388)
{
    EXPECT_EQ(83, ZORV::dialogListSize());
    EXPECT_EQ(82, g_dialogConfig.size());
    // The group sizes add up to 82, the size of the map. As DialogTable finds each grouped key in
    // the map, a dialog added to the table without a place in a group fails here.
    size_t grouped = 0;
    for (const DialogGroup& g : kDialogGroups)
        grouped += g.keys.size();
    EXPECT_EQ(82u, grouped);
    const ZORV::ST_DialogInfo reset = g_dialogConfig.value(item(2388));
    EXPECT_EQ(4, reset.buttonType);
    EXPECT_EQ(0, reset.timeout);
    EXPECT_EQ("IfResetAdvancedScreenCfg", reset.text);
}

// The text of a dialog is normally a key, but items 1070 and 1071 hold the message itself, one in
// English and one in Chinese. The keys are compared letter for letter, so respelling one here
// means changing it wherever it is looked up.
TEST(DialogTables, TextKeysAndTheTwoLiteralWaitTexts)
{
    EXPECT_EQ("Please wait...", g_dialogConfig.value(item(1070)).text);
    EXPECT_EQ(QString::fromUtf8("请稍等..."), g_dialogConfig.value(item(1071)).text);
    EXPECT_EQ("OPENQuickConfigurationWaring", g_dialogConfig.value(item(1000)).text);
    EXPECT_EQ("InOutTestSaveResult", g_dialogConfig.value(item(3411)).text);
    // Items 3094 and 3420 share this text but not their timeout: 6000 for the first and 2000 for
    // the second. The text does not identify a dialog.
    EXPECT_EQ("SaveingHardwareInfomation", g_dialogConfig.value(item(3094)).text);
    EXPECT_EQ("SaveingHardwareInfomation", g_dialogConfig.value(item(3420)).text);
    for (int key : {3029, 3041, 3053, 3065, 3070, 2394})
        EXPECT_EQ("IfResetToDefaultColor", g_dialogConfig.value(item(key)).text) << key;
}

// A caller may look up any item and test the flag, because the default record has it false. The
// reverse does not hold: item 1000 has a dialog although its flag is false, so only contains()
// tells whether there is one.
TEST(DialogTables, AnItemWithoutADialogShowsNone)
{
    for (int key : {1, 2, 3000, 3433}) {
        EXPECT_FALSE(g_dialogConfig.contains(item(key))) << key;
        EXPECT_FALSE(g_dialogConfig.value(item(key)).flag) << key;
    }
}

TEST(RoutingTable, IsEmptySoEveryItemGoesToTheThirdProtocol)
{
    EXPECT_TRUE(ZORV::g_protocolType.isEmpty());
    // With an empty map, value() returns its second argument. The fallback thus comes from the
    // caller, and leaving it out would give a zero-initialised enum value instead.
    EXPECT_EQ(ZORV::ENUM_PROTOCOL_3RD, ZORV::g_protocolType.value(item(1), ZORV::ENUM_PROTOCOL_3RD));
}

} // namespace
