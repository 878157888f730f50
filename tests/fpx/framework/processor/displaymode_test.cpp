// Display modes: normal, freeze, fade to black and the test pattern exclude one another; the Fn, freeze and test
// key LEDs follow the mode by the Fn key's function; the test pattern starts with its group's stored pattern.

#include "keyevent.h"
#include "modeharness.h"

#include <gtest/gtest.h>

namespace {

using namespace zorv::fpxtest;
using ZORV::ENUM_MenuIndex;
using ZORV::ENUM_MODE_DEVICE_REPORT;
using ZORV::ENUM_MODE_USER_EDIT;

ENUM_MenuIndex item(int index) { return static_cast<ENUM_MenuIndex>(index); }

// The rows of the four modes as each mode leaves them: the marks of 1021, 1022, 1023 and the enable flags of
// 1022, 1023, 1025 ('-': as the mode before left it).
struct Rows {
    const char* marks;   // "100": normal marked
    const char* enabled; // "111": freeze, fade to black and test pattern enabled
};

const Rows kAfter[] = {
    {"100", "111"}, // normal
    {"010", "110"}, // freeze: no test pattern
    {"001", "110"}, // fade to black: no test pattern
    {"000", "00-"}, // test pattern: neither freeze nor fade to black
};

struct ModeCase {
    const char* name;
    int index;
    ZORV::ENUM_MODE_SET_XML mode;
    const char* fn;     // 3208, the Fn key's function
    int before;         // display mode before (3390), its rows as that mode left them
    const char* group;  // 3391, the test-pattern group
    char fnLedBefore;
    const char* leds;   // LEDs 11, 12, 14 after
    QStringList sent;
    int after;          // 3390 after
};

std::ostream& operator<<(std::ostream& os, const ModeCase& c) { return os << c.name; }

const ModeCase kCases[] = {
    {"NormalDarkensTheFnLedOfFreeze", 1021, ENUM_MODE_USER_EDIT, "3", 1, "0", '1', "000", {"1@1021"}, 0},
    {"NormalDarkensTheFnLedOfTheTestPattern", 1021, ENUM_MODE_USER_EDIT, "4", 3, "0", '1', "000", {"1@1021"}, 0},
    {"NormalLeavesTheFnLedOfSynchronisation", 1021, ENUM_MODE_USER_EDIT, "0", 1, "0", '1', "100", {"1@1021"}, 0},
    {"NormalRunsAgainWhenAlreadyNormal", 1021, ENUM_MODE_USER_EDIT, "0", 0, "0", '0', "000", {"1@1021"}, 0},
    {"FreezeLightsTheFnLedAssignedToIt", 1022, ENUM_MODE_USER_EDIT, "3", 0, "0", '0', "110", {"1@1022"}, 1},
    {"FreezeDarkensTheFnLedOfFadeToBlack", 1022, ENUM_MODE_USER_EDIT, "2", 2, "0", '1', "010", {"1@1022"}, 1},
    {"FreezeTwiceSetsOnlyTheLeds", 1022, ENUM_MODE_USER_EDIT, "3", 1, "0", '0', "110", {}, 1},
    {"ReportedFreezeSendsNothing", 1022, ENUM_MODE_DEVICE_REPORT, "3", 0, "0", '0', "110", {}, 1},
    {"BlackLightsTheFnLedAssignedToIt", 1023, ENUM_MODE_USER_EDIT, "2", 0, "0", '0', "100", {"1@1023"}, 2},
    {"BlackDarkensTheFnLedOfFreeze", 1023, ENUM_MODE_USER_EDIT, "3", 1, "0", '1', "000", {"1@1023"}, 2},
    {"BlackLeavesTheFnLedOfTheHdmiOutput", 1023, ENUM_MODE_USER_EDIT, "1", 0, "0", '1', "100", {"1@1023"}, 2},
    {"TestPatternStartsThePureColour", 1025, ENUM_MODE_USER_EDIT, "4", 0, "0", '0', "101", {"7@2326"}, 3},
    {"TestPatternStartsTheGradient", 1025, ENUM_MODE_USER_EDIT, "2", 1, "1", '1', "001", {"6@2327"}, 3},
    {"TestPatternStartsTheGrid", 1025, ENUM_MODE_USER_EDIT, "3", 2, "2", '1', "001", {"4@2328"}, 3},
    {"TestPatternOfAnUnknownGroupStartsNothing", 1025, ENUM_MODE_USER_EDIT, "4", 0, "5", '0', "101", {}, 3},
    {"ReportedTestPatternStartsNothing", 1025, ENUM_MODE_DEVICE_REPORT, "4", 0, "1", '0', "101", {}, 3},
    {"TestPatternAgainSetsOnlyTheLeds", 1025, ENUM_MODE_USER_EDIT, "0", 3, "1", '1', "101", {}, 3},
};

class DisplayModes : public ModeHarness, public ::testing::WithParamInterface<ModeCase> {
protected:
    void SetUp() override
    {
        ModeHarness::SetUp();
        for (int r : {102, 103, 104, 106, 199, 200, 201})
            row(r);
        set(2326, "7");
        set(2327, "6");
        set(2328, "4");
    }
    // The rows as display mode m left them.
    void leaveRowsAs(int m)
    {
        for (int i = 0; i < 3; ++i)
            store->UpdataItemCurChoice(item(1021 + i), QString(kAfter[m].marks[i]));
        const int enables[] = {1022, 1023, 1025};
        for (int i = 0; i < 3; ++i)
            store->UpdataItemEnable(item(enables[i]), kAfter[m].enabled[i] != '0'); // as entered from normal
    }
    std::string marks()
    {
        std::string s;
        for (int i = 0; i < 3; ++i)
            s += record(1021 + i).Choice.toStdString();
        return s;
    }
    std::string enabled()
    {
        std::string s;
        for (int i : {1022, 1023, 1025})
            s += record(i).Enable ? '1' : '0';
        return s;
    }
    std::string modeLeds() { return {led(11), led(12), led(14)}; }
};

TEST_P(DisplayModes, TheModeItsRowsItsLedsAndWhatIsSent)
{
    const ModeCase& c = GetParam();
    set(3208, c.fn);
    set(3390, QString::number(c.before));
    set(3391, c.group);
    leaveRowsAs(c.before);
    // Each LED the body sets starts in the other state, so that setting it shows.
    KeyEvent::SendLedCommand(11, c.fnLedBefore == '1' ? ZORV::LED_ON : ZORV::LED_OFF);
    KeyEvent::SendLedCommand(12, c.leds[1] == '1' ? ZORV::LED_OFF : ZORV::LED_ON);
    KeyEvent::SendLedCommand(14, c.leds[2] == '1' ? ZORV::LED_OFF : ZORV::LED_ON);
    clearLogs();

    processor->SetParaToXml("1", item(c.index), c.mode);

    EXPECT_EQ(c.leds, modeLeds());
    EXPECT_EQ(c.sent, sent());
    EXPECT_EQ(QString::number(c.after), value(3390));
    const int entered = c.index == 1025 ? 3 : c.index - 1021;
    const bool ranThrough = c.index == 1021 || c.before != entered;
    const int rowsOf = ranThrough ? entered : c.before;
    EXPECT_EQ(kAfter[rowsOf].marks, marks());
    std::string expected = kAfter[rowsOf].enabled;
    for (size_t i = 0; i < expected.size(); ++i) {
        if (expected[i] == '-')
            expected[i] = kAfter[c.before].enabled[i] == '0' ? '0' : '1';
    }
    EXPECT_EQ(expected, enabled());
}

INSTANTIATE_TEST_SUITE_P(Table, DisplayModes, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<ModeCase>& i) { return std::string(i.param.name); });

TEST_F(DisplayModes, AReportedFreezeRefreshesItsRowAndTheOthersAsDependents)
{
    processor->SetParaToXml("1", item(1022), ENUM_MODE_DEVICE_REPORT);
    EXPECT_EQ((QStringList {"SetParaEntry(1022,1,0)"}), row(103).log.calls());
    EXPECT_EQ((QStringList {"SetParaEntry(1021,,2)"}), row(102).log.calls());
    EXPECT_EQ((QStringList {"SetParaEntry(1023,,2)"}), row(104).log.calls());
    EXPECT_EQ((QStringList {"SetParaEntry(1025,,2)"}), row(106).log.calls());
    EXPECT_EQ((QStringList {"SetTestMode(2)"}), window->log.calls()); // the freeze banner
}

TEST_F(DisplayModes, WithoutTheirRowsTheOtherModesKeepTheirMarksYetTheModeAndLedsChange)
{
    resetRegistry();
    ZORV::ZorvObject::CreateObjectToPool(ZORV::ENUM_MENUANALYSIS, store.get());
    ZORV::ZorvObject::CreateObjectToPool(ZORV::ENUM_PROTOCOINTERFER_3RD, proto.get());
    ZORV::ZorvObject::CreateObjectToPool(ZORV::ENUM_PARAPROCESS, processor.get());
    set(3208, "3");
    processor->SetParaToXml("1", item(1022), ENUM_MODE_USER_EDIT);
    EXPECT_EQ("1", value(3390));
    EXPECT_EQ('1', led(11));
    EXPECT_EQ('1', led(12));
    EXPECT_EQ("1", record(1021).Choice);
    EXPECT_TRUE(record(1025).Enable);
    EXPECT_TRUE(sent().isEmpty()); // the freeze row forwards, and it is missing
}

TEST_F(DisplayModes, TheModesFollowOneAnotherAsTheUserSeesThem)
{
    processor->SetParaToXml("1", item(1022), ENUM_MODE_USER_EDIT); // freeze: no test pattern
    EXPECT_FALSE(record(1025).Enable);
    processor->SetParaToXml("1", item(1021), ENUM_MODE_USER_EDIT); // normal gives everything back
    EXPECT_TRUE(record(1025).Enable);
    EXPECT_TRUE(record(1022).Enable);
    processor->SetParaToXml("1", item(1025), ENUM_MODE_USER_EDIT); // test pattern: no freeze, no black
    EXPECT_FALSE(record(1022).Enable);
    EXPECT_FALSE(record(1023).Enable);
    processor->SetParaToXml("1", item(1021), ENUM_MODE_USER_EDIT);
    EXPECT_TRUE(record(1022).Enable);
    EXPECT_TRUE(record(1023).Enable);
    EXPECT_EQ((QStringList {"1@1022", "1@1021", "7@2326", "1@1021"}), sent());
}

} // namespace
