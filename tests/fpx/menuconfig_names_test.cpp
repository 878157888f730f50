// The names of the panel's numbers against the tables that define them: every item named with its row is the
// item the page table shows on that row, but for the rows the processor addresses that no page builds; the pages
// are the page table's; the input keys select the input their names say.

#include "fpxtest.h"
#include "keypadevent.h"
#include "menuconfig_names.h"

#include <gtest/gtest.h>

#include <cctype>
#include <map>
#include <ostream>
#include <set>
#include <string>
#include <vector>

namespace {

using namespace ZORV;

struct NamedRow {
    std::string name;
    ItemRow pair;
};

void PrintTo(const NamedRow& r, std::ostream* os) { *os << r.name << " (" << r.pair.item << ", " << r.pair.row << ")"; }

std::vector<NamedRow> namedRows()
{
    std::vector<NamedRow> all;
#define ZORV_NAMED_ROW(name, row) all.push_back({#name, itemRows::name});
    ZORV_ITEM_ROWS(ZORV_NAMED_ROW)
#undef ZORV_NAMED_ROW
#define ZORV_NAMED_FAMILY(name, ...)                                                                               \
    for (int k = 0; k < itemRows::name.count; ++k)                                                                 \
        all.push_back({#name "[" + std::to_string(k) + "]", itemRows::name[k]});
    ZORV_ITEM_ROW_FAMILIES(ZORV_NAMED_FAMILY)
#undef ZORV_NAMED_FAMILY
    return all;
}

// The rows the processor addresses that are not the page table's, by name, each with its reason.
const std::map<std::string, const char*> kOwnRows = {
    {"kLayout", "the layout template's row 54: no page of the table shows the item, its refreshes find no row"},
    {"kOsdChoice", "the OSD items 1008 to 1012 have rows 55 to 59 of their own, which no page of the table builds"},
    {"kSendingCardModeKey", "a protocol key only, sent through the sending-card row"},
    {"kFnFunctions[3]", "the two untagged Fn functions are not shown: their rows 223 and 224 are not built"},
    {"kFnFunctions[4]", "the two untagged Fn functions are not shown: their rows 223 and 224 are not built"},
    {"kNetAddressRows[4]", "NetReset is the second button of the Apply row 261; its own row 262 is not built"},
};

// Every item a row object shows, over all pages of the table.
std::set<int> itemsShownOn(ENUM_ObjectIndex row)
{
    std::set<int> shown;
    for (const ST_MenuConfig& page : g_config) {
        for (const st_MenuItemInfo& r : page.items) {
            if (r.objectIndex == row)
                shown.insert(r.menuIndex);
        }
    }
    return shown;
}

class NamedItemRows : public ::testing::TestWithParam<NamedRow> {};

TEST_P(NamedItemRows, ShowTheirItemOnTheirRowOfThePageTable)
{
    const NamedRow& named = GetParam();
    const std::set<int> shown = itemsShownOn(named.pair.row);
    const bool agrees = shown == std::set<int> {named.pair.item};
    const auto own = kOwnRows.find(named.name);
    if (own == kOwnRows.end())
        EXPECT_TRUE(agrees) << "row " << named.pair.row << " shows " << ::testing::PrintToString(shown);
    else
        EXPECT_FALSE(agrees) << "listed as the processor's own row, yet the page table agrees: " << own->second;
}

INSTANTIATE_TEST_SUITE_P(Header, NamedItemRows, ::testing::ValuesIn(namedRows()),
                         [](const ::testing::TestParamInfo<NamedRow>& info) {
                             std::string name;
                             for (const char c : info.param.name)
                                 name += std::isalnum(static_cast<unsigned char>(c)) != 0 ? c : '_';
                             return name;
                         });

TEST(NamedItemRowsOwn, EveryListedRowIsANameOfTheHeader)
{
    std::set<std::string> names;
    for (const NamedRow& r : namedRows())
        names.insert(r.name);
    for (const auto& own : kOwnRows)
        EXPECT_EQ(1u, names.count(own.first)) << own.first;
}

TEST(NamedItemRowsOwn, TheFamiliesStepAsTheirFirstTwoMembersDo)
{
    EXPECT_EQ(2110, itemRows::kLayerStatus[1].item);
    EXPECT_EQ(176, itemRows::kLayerStatus[1].row);
    EXPECT_EQ(3042, itemRows::kEdidMode[2].item);
    EXPECT_EQ(350, itemRows::kEdidMode[2].row);
    EXPECT_EQ(1035, itemRows::kPresetCopyTargets[9].item);
    EXPECT_EQ(91, itemRows::kPresetCopyTargets[9].row);
}

// Pages: the object and, where code builds the page, its configuration.
struct NamedPage {
    const char* name;
    ENUM_ObjectIndex object;
    int config; // -1: built from the page table only
};

const NamedPage kPages[] = {
    {"kMainMenu", pages::kMainMenu, pages::kMainMenuConfig},
    {"kUserHiddenMenu", pages::kUserHiddenMenu, pages::kUserHiddenMenuConfig},
    {"kProductHiddenMenu", pages::kProductHiddenMenu, pages::kProductHiddenMenuConfig},
    {"kLayerSettings", pages::kLayerSettings, -1},
    {"kInputSettings", pages::kInputSettings, -1},
    {"kPresetSettings", pages::kPresetSettings, -1},
    {"kPresetCopyTo", pages::kPresetCopyTo, pages::kPresetCopyToConfig},
    {"kDisplayControl", pages::kDisplayControl, -1},
    {"kAdvancedSetting", pages::kAdvancedSetting, -1},
    {"kLanguage", pages::kLanguage, -1},
    {"kLoadCabFiles", pages::kLoadCabFiles, -1},
    {"kMainLayer", pages::kMainLayer, -1},
    {"kPip1", pages::kPip1, -1},
    {"kPip2", pages::kPip2, -1},
    {"kHdmi1", pages::kHdmi1, -1},
    {"kHdmi2", pages::kHdmi2, -1},
    {"kDvi1", pages::kDvi1, -1},
    {"kDvi2", pages::kDvi2, -1},
    {"kSdi", pages::kSdi, -1},
    {"kMosaicSplit", pages::kMosaicSplit, -1},
    {"kTestPattern", pages::kTestPattern, -1},
    {"kPureColorPattern", pages::kPureColorPattern, pages::kPureColorPatternConfig},
    {"kMainCrop", pages::kMainCrop, -1},
    {"kPip1Crop", pages::kPip1Crop, -1},
    {"kPip2Crop", pages::kPip2Crop, -1},
    {"kSynchronization", pages::kSynchronization, -1},
    {"kHdmiOutput", pages::kHdmiOutput, -1},
    {"kAboutUs", pages::kAboutUs, pages::kAboutUsConfig},
    {"kCustomPattern", pages::kCustomPattern, -1},
    {"kSnapshotStorage", pages::kSnapshotStorage, pages::kSnapshotStorageConfig},
    {"kHdmi1Edid", pages::kHdmi1Edid, -1},
};

TEST(NamedPages, AreThePageTablesPagesUnderTheirConfigurations)
{
    for (const NamedPage& p : kPages) {
        bool listed = false;
        for (const ST_MenuConfig& page : g_config)
            listed = listed || page.pageObjectIndex == p.object;
        EXPECT_TRUE(listed) << p.name;
        if (p.config >= 0) {
            ASSERT_TRUE(g_config.contains(static_cast<ENUM_ConfigIndex>(p.config))) << p.name;
            EXPECT_EQ(p.object, g_config.value(static_cast<ENUM_ConfigIndex>(p.config)).pageObjectIndex) << p.name;
        }
    }
}

TEST(NamedPages, TheEdidAndAboutBuildsAreTheirPagesVariants)
{
    // The EDID page shown (297) takes the standard (298) or custom (299) build of configurations 49 and 50.
    EXPECT_EQ(pages::kHdmi1Edid + 1, g_config.value(pages::kHdmi1EdidStandardConfig).pageObjectIndex);
    EXPECT_EQ(pages::kHdmi1Edid + 2,
              g_config.value(static_cast<ENUM_ConfigIndex>(pages::kHdmi1EdidStandardConfig + 1)).pageObjectIndex);
    // The about page's two builds have objects of their own; their configurations show the about page.
    for (const ENUM_ConfigIndex c : {pages::kAboutWithLogoConfig, pages::kAboutWithoutLogoConfig})
        EXPECT_EQ(pages::kAboutUs, g_config.value(c).pageObjectIndex) << c;
    for (const ENUM_ObjectIndex o : {pages::kAboutWithLogo, pages::kAboutWithoutLogo}) {
        for (const ST_MenuConfig& page : g_config)
            EXPECT_NE(o, page.pageObjectIndex);
    }
}

TEST(InputKeys, SelectTheInputTheirNamesSay)
{
    // The inputs as the processor names them: "0" HDMI1 to "7" MOSAIC.
    const std::pair<KeyCode, int> keys[] = {
        {KEY_INPUT_HDMI1, 0}, {KEY_INPUT_HDMI2, 1},  {KEY_INPUT_DVI1, 2},   {KEY_INPUT_DVI2, 3},
        {KEY_INPUT_SDI, 4},   {KEY_INPUT_OPT1_1, 5}, {KEY_INPUT_OPT1_2, 6}, {KEY_INPUT_MOSAIC, 7},
    };
    for (const auto& k : keys)
        EXPECT_EQ(k.second, keyInfo(k.first).input) << int {k.first};
}

} // namespace
