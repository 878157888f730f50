// The hot-key rules as both windows apply them: each case runs its key on the video-controller home window and
// on the main menu page, and both make the same calls on the rows that show the parameters. Where the two
// windows' keys differ on purpose (the Fn key's test pattern), the case says what each does.

#include "screens.h"

#include "menudirectory.h"

#include <QRegularExpression>

#include <functional>
#include <ostream>

namespace {

using namespace zorv::fpxtest;
using namespace ZORV;

struct RuleCase {
    const char* name;
    std::vector<std::pair<int, const char*>> items;
    std::function<void(PanelWorld&)> setUp;
    unsigned char key;
    KEY_TYPE type;
    QStringList calls;
    std::function<QStringList()> pageCalls; // the page's, when they differ
};

void PrintTo(const RuleCase& c, std::ostream* os) { *os << c.name; }

std::function<void(PanelWorld&)> record(int index, const char* value, const char* disabled = nullptr)
{
    return [=](PanelWorld& w) {
        w.setRecord(index, QString::fromLatin1(value), disabled);
        w.setItem(index, QString::fromLatin1(value));
    };
}

std::function<void(PanelWorld&)> noRecord(int index)
{
    return [=](PanelWorld& w) { w.store.records.remove(static_cast<ENUM_MenuIndex>(index)); };
}

constexpr KEY_TYPE kRel = KEY_RELEASE;

// Item values as PanelWorld starts them: video controller, main layer on with source 0, both picture-in-picture
// layers off, normal display, lowest layer 0, main scaling "0", test pattern kind "0".
const RuleCase kRules[] = {
    {"AnOffLayerIsSwitchedOn", {}, {}, 3, kRel, {"row176.SetParaEntry(2110,1,1)"}, {}},
    {"APipStaysOffBesideTheMosaic", {}, record(2101, "7"), 3, kRel, {}, {}},
    // A main source without a record has no label, so it is no mosaic.
    {"APipIsSwitchedOnWithoutARecordOfTheMainSource", {}, noRecord(2101), 3, kRel,
     {"row176.SetParaEntry(2110,1,1)"}, {}},
    {"AnOnLayerIsSwitchedOffByItsKeyHeld", {}, {}, 2, KEY_LONG_PRESS, {"row165.SetParaEntry(2100,0,1)"}, {}},
    {"AnOffLayerStaysOffByItsKeyHeld", {}, {}, 3, KEY_LONG_PRESS, {}, {}},
    {"TheMainLayerToItsOwnSize", {}, {}, 5, kRel, {"row167.SetParaEntry(2102,2,1)"}, {}},
    {"TheMainLayerFromPixelToPixelToFull", {{2102, "1"}}, {}, 5, kRel, {"row167.SetParaEntry(2102,0,1)"}, {}},
    {"APipToFull", {{3392, "1"}}, record(2112, "2"), 5, kRel, {"row178.SetParaEntry(2112,0,1)"}, {}},
    {"APipWhoseFullScreenIsDisabled", {{3392, "2"}}, record(2122, "2", "0"), 5, kRel, {}, {}},
    // A scaling item without a record holds no "0": full screen.
    {"APipWithoutARecordOfItsScalingToFull", {{3392, "1"}}, noRecord(2112), 5, kRel,
     {"row178.SetParaEntry(2112,0,1)"}, {}},
    {"NoScalingWhileTheImageMosaicIsOn", {{1040, "1"}}, {}, 5, kRel, {}, {}},
    {"NoScalingWithoutALayer", {{3392, "255"}}, {}, 5, kRel, {}, {}},
    {"ASourceKeyChoosesTheMainSource", {}, {}, 8, kRel, {"row166.SetParaEntry(2101,2,1)"}, {}},
    {"ADisabledSourceIsNotChosen", {}, record(2101, "0", "2"), 8, kRel, {}, {}},
    {"FreezeOn", {}, {}, 14, kRel, {"row103.EnterEntry(1022)"}, {}},
    {"FreezeOff", {{3390, "1"}}, {}, 14, kRel, {"row102.EnterEntry(1021)"}, {}},
    {"NoFreezeDuringTheTestPattern", {{3390, "3"}}, {}, 14, kRel, {}, {}},
    {"TheTestPatternOnWithItsKindSentAgain", {{3391, "1"}, {2327, "4"}}, {}, 16, kRel,
     {"row106.EnterEntry(1025)", "row200.SetParaEntry(2327,4,1)"}, {}},
    {"TheTestPatternOff", {{3390, "3"}}, {}, 16, kRel, {"row102.EnterEntry(1021)"}, {}},
    {"NoTestPatternWhileBlack", {{3390, "2"}}, {}, 16, kRel, {}, {}},
    {"FnFadesToBlack", {{3208, "2"}}, {}, 13, kRel, {"row104.EnterEntry(1023)"}, {}},
    {"FnBackFromBlack", {{3208, "2"}, {3390, "2"}}, {}, 13, kRel, {"row102.EnterEntry(1021)"}, {}},
    {"FnNoBlackDuringTheTestPattern", {{3208, "2"}, {3390, "3"}}, {}, 13, kRel, {}, {}},
    {"FnFreezes", {{3208, "3"}}, {}, 13, kRel, {"row103.EnterEntry(1022)"}, {}},
    // The home window's Fn toggles the test pattern alone; the page's is its test key.
    {"FnTestPatternWhileFrozen", {{3208, "4"}, {3390, "1"}}, {}, 13, kRel, {"row106.EnterEntry(1025)"},
     [] { return QStringList {}; }},
    {"FnTestPatternOn", {{3208, "4"}, {2326, "5"}}, {}, 13, kRel, {"row106.EnterEntry(1025)"},
     [] { return QStringList {"row106.EnterEntry(1025)", "row199.SetParaEntry(2326,5,1)"}; }},
};

enum Where { HOME, PAGE };

class HotKeyRule : public FpxTest, public ::testing::WithParamInterface<RuleCase> {
protected:
    void SetUp() override
    {
        FpxTest::SetUp();
        m_world.reset(new PanelWorld);
        for (int page : {17, 23, 28, 30, 49, 51, 53, 107, 120, 122})
            m_world->addPage(page);
        for (int row : {102, 103, 104, 106, 165, 166, 167, 176, 178, 187, 189, 199, 200, 201})
            m_world->addRow(row);
    }
    void TearDown() override
    {
        m_world.reset();
        FpxTest::TearDown();
    }

    // The row calls of the case's key on one window.
    QStringList callsOn(Where where)
    {
        const RuleCase& c = GetParam();
        for (const auto& i : c.items)
            m_world->setItem(i.first, i.second);
        if (c.setUp)
            c.setUp(*m_world);
        QWidget* window = m_world->home.get();
        if (where == PAGE) {
            MenuDirectory* page = m_world->pages.at(5).get();
            MenuDirectory::m_currentObj = static_cast<ENUM_ObjectIndex>(5);
            MenuDirectory::m_currentLayer = MenuDirectory::kNoLayer;
            window = page;
        }
        m_world->activate(window);
        journal().clear();
        EXPECT_TRUE(m_world->key(window, c.key, c.type));
        return journal().calls().filter(QRegularExpression("^row"));
    }

    std::unique_ptr<PanelWorld> m_world;
};

TEST_P(HotKeyRule, OnTheHomeWindow) { EXPECT_EQ(GetParam().calls, callsOn(HOME)); }

TEST_P(HotKeyRule, OnAMenuPage)
{
    const RuleCase& c = GetParam();
    EXPECT_EQ(c.pageCalls ? c.pageCalls() : c.calls, callsOn(PAGE));
}

// The source key LEDs follow one rule on both windows: a source with a signal lights its key, a source an enabled
// layer shows without one blinks it; a layer whose source text is no number shows no source.
struct SourceLedCase {
    const char* name;
    std::vector<std::pair<int, const char*>> items;
    enLedStatus hdmi1; // LED 6, the key of source 0
};

void PrintTo(const SourceLedCase& c, std::ostream* os) { *os << c.name; }

const SourceLedCase kSourceLeds[] = {
    {"ShownWithoutSignalBlinks", {}, LED_BLINK},
    {"WithSignalIsOn", {{3249, "3"}}, LED_ON},
    {"ShownByALayerThatIsOffIsOff", {{2100, "0"}}, LED_OFF},
    {"ASourceTextThatIsNoNumberShowsNoSource", {{2101, "x"}}, LED_OFF},
};

class SourceLeds : public FpxTest, public ::testing::WithParamInterface<SourceLedCase> {
protected:
    void SetUp() override
    {
        FpxTest::SetUp();
        m_world.reset(new PanelWorld);
        for (const auto& i : GetParam().items)
            m_world->setItem(i.first, i.second);
    }
    void TearDown() override
    {
        m_world.reset();
        FpxTest::TearDown();
    }
    enLedStatus hdmi1() const
    {
        for (const LedStatus& l : m_world->leds()) {
            if (l.led == 6)
                return l.state;
        }
        return static_cast<enLedStatus>(-1);
    }

    std::unique_ptr<PanelWorld> m_world;
};

TEST_P(SourceLeds, AreTheSameFromBothWindows)
{
    KeyEvent::SendLedCommand(6, LED_ON);
    ASSERT_TRUE(m_world->home->UpdateSourceLedStatus());
    EXPECT_EQ(GetParam().hdmi1, hdmi1()) << "home window";
    KeyEvent::SendLedCommand(6, LED_ON);
    ASSERT_TRUE(m_world->pages.at(5)->UpdateSourceLedStatus());
    EXPECT_EQ(GetParam().hdmi1, hdmi1()) << "menu page";
}

INSTANTIATE_TEST_SUITE_P(Table, SourceLeds, ::testing::ValuesIn(kSourceLeds),
                         [](const ::testing::TestParamInfo<SourceLedCase>& i) { return std::string(i.param.name); });

INSTANTIATE_TEST_SUITE_P(Table, HotKeyRule, ::testing::ValuesIn(kRules),
                         [](const ::testing::TestParamInfo<RuleCase>& i) { return std::string(i.param.name); });

} // namespace
