// SetParaToXml: the store, the modes, and the body every dispatched item reaches; the plain bodies send through
// the third protocol on a user edit and refresh their row on a device report.

#include "storeharness.h"

#include <QSet>

#include <gtest/gtest.h>

#include <vector>

namespace {

using namespace zorv::fpxtest;
using ZORV::ENUM_MenuIndex;

// Turns a plain number into the item type without any check, which also allows indexes that no
// body or store knows, such as 3500.
ENUM_MenuIndex item(int index) { return static_cast<ENUM_MenuIndex>(index); }

// The last value is included when the step lands on it: range(3155, 3200, 5) gives ten items, from
// 3155 to 3200. The step must be positive.
std::vector<int> range(int first, int last, int step = 1)
{
    std::vector<int> v;
    for (int i = first; i <= last; i += step)
        v.push_back(i);
    return v;
}

std::vector<int> join(std::initializer_list<std::vector<int>> parts)
{
    std::vector<int> v;
    for (const auto& p : parts)
        v.insert(v.end(), p.begin(), p.end());
    return v;
}

// Every item with a body, by family, with the body it reaches; the plain items of each family are listed apart
// below with their rows.
struct Family {
    // Also the name of the test instance, so it must be unique and a valid identifier part.
    const char* body;
    std::vector<int> indexes;
};

std::ostream& operator<<(std::ostream& os, const Family& f) { return os << f.body; }

// The list is built on the first call, so it is ready when the test instances are registered,
// whatever the order in which static objects are initialised. The reference stays valid for the
// whole run.
const std::vector<Family>& families()
{
    // Gaps inside a family are items that have only the plain body: 3003, 3009 and 3015 are
    // missing from the window crop and stand in plains() instead. Moving an item between the two
    // kinds means changing both lists.
    static const std::vector<Family> kFamilies = {
        {"BrightnessQuickConfigBody", {1, 1000, 1002}},
        {"LayoutTemplateBody", {1007}},
        {"DisplayModeBody", {1021, 1022, 1023, 1025}},
        {"PresetBody", range(1026, 1035)},
        {"MosaicScreenBody", join({range(1040, 1044), {1047}})},
        {"DeviceSettingBody", {1048, 1055, 1057, 1059}},
        {"FactoryResetBody", {1061, 1062, 1063, 1065}},
        {"WorkingModeBody", {1067, 1068, 1069}},
        {"LanguageBody", {1070, 1071}},
        {"CabinetScreenBody", join({range(2000, 2011), {2012, 2015, 3429}})},
        {"LayerEnableBody", {2100, 2101, 2110, 2111, 2120, 2121}},
        {"LayerScalingBody", join({range(2102, 2106), range(2112, 2116), range(2122, 2126)})},
        {"LayerPriorityBody", {2107, 2117, 2127}},
        {"TestPatternBody", join({range(2325, 2328), range(2335, 2339)})},
        {"HotBackupFnBody", range(2341, 2349)},
        {"SyncHdmiBody", {2350, 2351, 2352, 2353, 2355}},
        {"Audio3DBody", {2359, 2360}},
        {"NetworkBody", {2374, 2375, 2378, 2379}},
        {"AdvancedScreenBody", range(2380, 2388)},
        {"LedColourBody", {2390, 2394}},
        {"WindowCropBody", join({range(3000, 3002), range(3004, 3008), range(3010, 3014), {3016, 3017}})},
        {"EdidBody", {3018, 3019, 3021, 3030, 3031, 3033, 3042, 3043, 3045, 3054, 3055, 3057}},
        {"ImageQualityBody", {3029, 3041, 3053, 3065, 3070}},
        {"InputMosaicBody", range(3071, 3076)},
        {"Emitter3DBody", range(3077, 3079)},
        {"HiddenMenuBody", {3089, 3090, 3091}},
        {"PortWiringBody", range(3155, 3200, 5)},
        {"OutputResolutionReportBody", {3238, 3244}},
        {"InputSlotReportBody", join({range(3252, 3308, 7), range(3253, 3281, 7)})},
        {"PortReportBody", join({{3284, 3291}, range(3310, 3389), {3395, 3396}})},
        {"DeviceReportBody", join({{3393, 3408}, range(3412, 3419), {3427, 3428}})},
    };
    return kFamilies;
}

// Plain items: the standard forwarding through the row object given, nothing else.
struct Plain {
    int index;
    // The row object through which the item is sent and shown; without it the value is merely
    // stored.
    int row;
};

std::ostream& operator<<(std::ostream& os, const Plain& p) { return os << p.index; }

const std::vector<Plain>& plains()
{
    // A lambda fills the list, so that it can be const and still take its regular runs from loops.
    static const std::vector<Plain> kPlain = [] {
        std::vector<Plain> v = {{1019, 100}, {1020, 101}, {1024, 105}, {1045, 97}, {1046, 98}, {1054, 125},
                                {2013, 161}, {2109, 175}, {2119, 186}, {2129, 197}, {2302, 302}, {2307, 324},
                                {2312, 346}, {2317, 368}, {2331, 205}, {2332, 206}, {2333, 207}, {2340, 215},
                                {2354, 229}, {2356, 231}, {2357, 232}, {2361, 237}, {2369, 252}, {2376, 259},
                                {2377, 260}, {2389, 272}, {2391, 274}, {2392, 275}, {2393, 276}, {3003, 281},
                                {3009, 287}, {3015, 293}};
        for (int i = 0; i < 5; ++i)
            v.push_back({1008 + i, 55 + i}); // OSD
        const int quality[5][2] = {{3025, 313}, {3037, 335}, {3049, 357}, {3061, 379}, {3066, 392}};
        // Four neighbouring items on four neighbouring rows per group: 3025 to 3028 on rows 313 to
        // 316. The next item, 3029, has a body of its own in families().
        for (const auto& q : quality) {
            for (int i = 0; i < 4; ++i)
                v.push_back({q[0] + i, q[1] + i});
        }
        for (int i = 0; i < 8; ++i)
            v.push_back({3080 + i, 406 + i}); // audio source of each input
        return v;
    }();
    return kPlain;
}

// Compares the table in both directions: a listed item without a body fails, and so does a
// dispatched item that is in neither list. A new body therefore needs an entry here and new totals
// below.
TEST(DispatchTable, TheDispatchedIndexesAreExactlyTheBodiesItems)
{
    QSet<int> expected;
    for (const Family& f : families())
        for (int i : f.indexes)
            expected.insert(i);
    for (const Plain& p : plains())
        expected.insert(p.index);

    QSet<int> dispatched;
    int bodies = 0;
    int count = 0;
    const ZORV::ParaProcess::BodyRow* rows = ZORV::ParaProcess::bodyTable(count);
    for (int r = 0; r < count; ++r) {
        int n = 0;
        // A table row covers first to last inclusive in steps, and n counts its items.
        for (int i = rows[r].first; i <= rows[r].last; i += rows[r].step, ++n) {
            // Checked before the insert, because the set would swallow an index covered by two
            // table rows.
            EXPECT_FALSE(dispatched.contains(i)) << i << " is dispatched twice";
            dispatched.insert(i);
        }
        // A shared row is one body for all its items; otherwise each item of the row has its own.
        bodies += rows[r].shared ? 1 : n;
    }
    EXPECT_EQ(expected, dispatched);
    // 282 items of the families and 65 plain ones.
    EXPECT_EQ(347, dispatched.size());
    EXPECT_EQ(226, bodies);
}

TEST(DispatchTable, EachPlainBodysRowIsTheRowThatShowsItsItem)
{
    QMap<int, int> rowOf; // item -> row object on the pages
    // If an item stood on several rows, the last one read would win, since insert replaces the
    // earlier entry.
    for (const ZORV::ST_MenuConfig& page : ZORV::g_config)
        for (const ZORV::st_MenuItemInfo& r : page.items)
            rowOf.insert(r.menuIndex, r.objectIndex);
    QStringList offPage;
    for (const Plain& p : plains()) {
        if (!rowOf.contains(p.index)) {
            // Items on no page are collected rather than failed at once, and the list is compared
            // as a whole afterwards, in the order of plains().
            offPage << QString::number(p.index);
            continue;
        }
        EXPECT_EQ(p.row, rowOf.value(p.index)) << p.index;
    }
    // The OSD items stand on no page of the built-in menu: their rows are never made, and they are only stored.
    EXPECT_EQ((QStringList {"1008", "1009", "1010", "1011", "1012"}), offPage);
}

// Every family's body is built; its own tests show what each item does.
class FamilyBodies : public StoreHarness, public ::testing::WithParamInterface<Family> {};

TEST_P(FamilyBodies, EveryItemReachesABuiltBody)
{
    for (int index : GetParam().indexes) {
        // A fresh capture for each item, so that the lines of the previous one cannot satisfy or
        // spoil the checks. The store is not reset in between: the items of a family run one after
        // another on the same state.
        LogCapture log;
        processor->SetParaToXml("1", item(index), ZORV::ENUM_MODE_USER_EDIT);
        EXPECT_TRUE(log.contains(QStringLiteral("index == %1").arg(index))) << index;
        EXPECT_EQ(0, log.count("not built yet")) << index;
    }
}

INSTANTIATE_TEST_SUITE_P(Families, FamilyBodies, ::testing::ValuesIn(families()),
                         [](const ::testing::TestParamInfo<Family>& i) { return std::string(i.param.body); });

class PlainBodies : public StoreHarness, public ::testing::WithParamInterface<Plain> {};

// The three modes run on one fixture with different values (12, 13, 14), so a call left over from
// an earlier step cannot pass for the present one.
TEST_P(PlainBodies, AUserEditIsSentAReportRefreshesTheRowAndStoreOnlyDoesNeither)
{
    const Plain& p = GetParam();
    // Starts from the built-in entry; for an item that has none, value() returns a default one, so
    // the index is written explicitly before the entry is stored.
    ZORV::ST_ItemInfo own = ZORV::g_MenuXmlConfig.value(item(p.index));
    own.Index = item(p.index);
    store->AddMenuItem(item(p.index), own); // as its row does when it is built
    // Asking for the row creates it, and it has to exist before the edit or nothing would be sent.
    FakeRow& r = row(p.row);
    processor->SetParaToXml("12", item(p.index), ZORV::ENUM_MODE_USER_EDIT);
    EXPECT_EQ(QStringList {QStringLiteral("slot_ValueChanged(12,%1)").arg(p.index)}, proto->log.calls());
    EXPECT_TRUE(r.log.calls().isEmpty());
    EXPECT_EQ("12", value(p.index));

    proto->log.clear();
    processor->SetParaToXml("13", item(p.index), ZORV::ENUM_MODE_DEVICE_REPORT);
    EXPECT_EQ(QStringList {QStringLiteral("SetParaEntry(%1,13,0)").arg(p.index)}, r.log.calls());
    EXPECT_TRUE(proto->log.calls().isEmpty());

    r.log.clear();
    LogCapture log;
    processor->SetParaToXml("14", item(p.index), ZORV::ENUM_MODE_STORE_ONLY);
    EXPECT_TRUE(r.log.calls().isEmpty());
    EXPECT_TRUE(proto->log.calls().isEmpty());
    // The body writes this line when it is reached, so its absence shows that the mode stops
    // before the dispatch and not inside the body.
    EXPECT_FALSE(log.contains("index == "));
    EXPECT_EQ("14", value(p.index));
}

// The same preparation without the call of row(), so no row object exists. Both modes still store,
// and the later value, 16, is what remains.
TEST_P(PlainBodies, WithoutItsRowTheValueIsStoredButNeitherSentNorShown)
{
    const Plain& p = GetParam();
    ZORV::ST_ItemInfo own = ZORV::g_MenuXmlConfig.value(item(p.index));
    own.Index = item(p.index);
    store->AddMenuItem(item(p.index), own);
    processor->SetParaToXml("15", item(p.index), ZORV::ENUM_MODE_USER_EDIT);
    processor->SetParaToXml("16", item(p.index), ZORV::ENUM_MODE_DEVICE_REPORT);
    EXPECT_TRUE(proto->log.calls().isEmpty());
    EXPECT_EQ("16", value(p.index));
}

INSTANTIATE_TEST_SUITE_P(Items, PlainBodies, ::testing::ValuesIn(plains()),
                         [](const ::testing::TestParamInfo<Plain>& i) { return std::to_string(i.param.index); });

// ---------------------------------------------------------------------------------------------------------------
// The frame around the bodies

TEST_F(StoreHarness, AnItemWithoutABodyIsStoredAndLoggedOnly)
{
    // Item 2 is in neither list. The log line appears all the same, so that line alone does not
    // prove that a body ran.
    LogCapture log;
    processor->SetParaToXml("7", item(2), ZORV::ENUM_MODE_USER_EDIT);
    EXPECT_TRUE(log.contains("index == 2"));
    EXPECT_EQ("7", value(2));
    EXPECT_EQ(0, log.count("not built yet"));
    EXPECT_TRUE(proto->log.calls().isEmpty());
}

TEST_F(StoreHarness, ProcessDataIsStoredInTheProcessorThenItsBodyRuns)
{
    LogCapture log;
    processor->SetParaToXml("1", item(3310), ZORV::ENUM_MODE_DEVICE_REPORT);
    EXPECT_EQ("1", value(3310));
    // The value can be read although the item store does not know the item, so it must be held by
    // the processor.
    EXPECT_FALSE(store->IsEixstItemFromXMLFile(item(3310)));
    EXPECT_EQ(QStringList {"SetNetState(0,1)"}, window->log.calls()); // the port's icon, from the stored link
    // Cleared so that the icon of the first report is not taken for an effect of the second.
    window->log.clear();
    processor->SetParaToXml("9", item(3300), ZORV::ENUM_MODE_DEVICE_REPORT); // no body
    EXPECT_EQ("9", value(3300));
    EXPECT_TRUE(log.contains("index == 3300"));
    EXPECT_TRUE(window->log.calls().isEmpty());
}

// Being refused by the store does not suppress the log line; the edit must still not reach the
// protocol.
TEST_F(StoreHarness, AnIndexTheStoreRefusesIsLoggedAndNothingElse)
{
    LogCapture log;
    processor->SetParaToXml("1", item(3500), ZORV::ENUM_MODE_USER_EDIT);
    EXPECT_TRUE(log.contains("index == 3500"));
    EXPECT_EQ(0, log.count("not built yet"));
    EXPECT_TRUE(proto->log.calls().isEmpty());
}

TEST_F(StoreHarness, AnEmptyValueKeepsTheStoredOneYetTheBodyRunsWithIt)
{
    // The plain body sends through this row, so without it the expected call could not appear.
    row(259);
    set(2376, "255.255.0.0");
    processor->SetParaToXml("", item(2376), ZORV::ENUM_MODE_USER_EDIT);
    EXPECT_EQ("255.255.0.0", value(2376));
    EXPECT_EQ(QStringList {"slot_ValueChanged(,2376)"}, proto->log.calls());
}

TEST_F(StoreHarness, WithoutTheItemStoreNothingHappens)
{
    row(259);
    // After the reset the protocol and the row are registered again, which is all the plain body
    // needs to send. The silence that follows can then only come from the missing store.
    resetRegistry();
    ASSERT_TRUE(ZORV::ZorvObject::CreateObjectToPool(ZORV::ENUM_PROTOCOINTERFER_3RD, proto.get()));
    ASSERT_TRUE(ZORV::ZorvObject::CreateObjectToPool(static_cast<ZORV::ENUM_ObjectIndex>(259), &row(259)));
    LogCapture log;
    processor->SetParaToXml("1.2.3.4", item(2376), ZORV::ENUM_MODE_USER_EDIT);
    EXPECT_TRUE(log.lines().isEmpty());
    EXPECT_TRUE(proto->log.calls().isEmpty());
    QString stored;
    // The store object still exists and is just not registered, so it can be asked directly
    // whether the value got through.
    store->GetItemCurValue(item(2376), stored);
    EXPECT_NE("1.2.3.4", stored);
}

} // namespace
