// The mosaic screen: switched on from the panel it takes the main layer to the whole total and both
// picture-in-picture layers off and blocks the scaling choices; switched off it gives back the choices whose
// picture fits; the total size, the load area and the reset.

#include "modeharness.h"

#include <gtest/gtest.h>

namespace {

using namespace zorv::fpxtest;
using ZORV::ENUM_MenuIndex;
using ZORV::ENUM_MODE_DEVICE_REPORT;
using ZORV::ENUM_MODE_USER_EDIT;

ENUM_MenuIndex item(int index) { return static_cast<ENUM_MenuIndex>(index); }

class MosaicScreen : public ModeHarness {
protected:
    void SetUp() override
    {
        ModeHarness::SetUp();
        storingRows(92, 101);
        storingRows(165, 193);
        storingRow(225);
        storingRow(54);
        set(3239, "1920");
        set(3240, "1080");
    }
    // The states "0" and "1" of a scaling item's choices: "ED" is full screen enabled, pixel to pixel disabled.
    std::string choices(int scaling)
    {
        const ZORV::ST_ItemInfo r = record(scaling);
        std::string s;
        for (const char* key : {"0", "1"})
            s += r.Params1.value(key) == "Enable" ? 'E' : r.Params1.value(key) == "Disable" ? 'D' : '?';
        return s;
    }
    void blockScaling()
    {
        for (int scaling : {2102, 2112, 2122}) {
            ZORV::ST_ItemInfo r = record(scaling);
            r.Params1.insert("0", "Disable");
            r.Params1.insert("1", "Disable");
            store->updataMenuItem(item(scaling), r);
        }
    }
};

TEST_F(MosaicScreen, SwitchedOnTheMainLayerFillsTheTotalAndThePicturesInPictureGoOff)
{
    set(2100, "0");
    set(2110, "1");
    set(2120, "1");
    set(2101, "2");
    clearLogs();
    processor->SetParaToXml("1", item(1040), ENUM_MODE_USER_EDIT);

    EXPECT_EQ((QStringList {"1@2100", "1920@1043", "1080@1044", "3840@2103", "2160@2104", "@2105", "@2106", "0@2110",
                            "0@2120", "1@2350", "1@1040", "3840@1041", "2160@1042", "0@1046"}),
              sent());
    EXPECT_EQ("1920", value(1043));
    EXPECT_EQ("1080", value(1044));
    EXPECT_EQ("0", value(1045)); // the start stays
    EXPECT_EQ("3840", value(1041));
    EXPECT_EQ("2160", value(1042));
    EXPECT_EQ("3840", value(2103));
    EXPECT_EQ("2160", value(2104));
    EXPECT_EQ("3840", value(3139));
    EXPECT_EQ("0", value(2105));
    EXPECT_EQ("0", value(2106));
    EXPECT_EQ("1", value(2100));
    EXPECT_EQ("0", value(2110));
    EXPECT_EQ("0", value(2120));
    for (int scaling : {2102, 2112, 2122}) {
        EXPECT_EQ("DD", choices(scaling)) << scaling;
        EXPECT_EQ("2", value(scaling)) << scaling;
    }
    EXPECT_EQ("1", value(2350));
    EXPECT_EQ("2", value(1007));
    EXPECT_EQ("0", value(3392)); // the main layer is the only one on
    for (int i = 1041; i <= 1047; ++i)
        EXPECT_TRUE(record(i).Enable) << i;
    EXPECT_TRUE(record(1019).Enable);
    EXPECT_EQ((QStringList {"SetWindowState(0,0)", "SetWindowState(1,1)", "SetWindowState(2,1)"}),
              window->log.calls().filter("SetWindowState"));
}

TEST_F(MosaicScreen, SwitchedOnInTheSendingCardModeTheMainLayersSizeIsLeft)
{
    set(3210, "2");
    set(2103, "800");
    processor->SetParaToXml("1", item(1040), ENUM_MODE_USER_EDIT);
    EXPECT_EQ("800", value(2103));
    EXPECT_FALSE(sent().contains("3840@2103"));
    EXPECT_TRUE(sent().contains("1@1040"));
}

TEST_F(MosaicScreen, AReportedSwitchOnlyBlocksTheMainLayersChoicesAndEnablesTheRows)
{
    set(2110, "1");
    clearLogs();
    processor->SetParaToXml("1", item(1040), ENUM_MODE_DEVICE_REPORT);
    EXPECT_TRUE(sent().isEmpty());
    EXPECT_EQ("DD", choices(2102));
    EXPECT_EQ("EE", choices(2112));
    EXPECT_EQ("1", value(2110));
    for (int i = 1041; i <= 1047; ++i)
        EXPECT_TRUE(record(i).Enable) << i;
    EXPECT_EQ((QStringList {"SetParaEntry(1040,1,0)"}), row(92).log.calls());
}

TEST_F(MosaicScreen, SwitchedOffTheRowsAreDisabledAndTheSwitchSentOnce)
{
    processor->SetParaToXml("1", item(1040), ENUM_MODE_USER_EDIT);
    clearLogs();
    processor->SetParaToXml("0", item(1040), ENUM_MODE_USER_EDIT);
    EXPECT_EQ(QStringList {"0@1040"}, sent());
    EXPECT_EQ("EE", choices(2102));
    for (int i = 1041; i <= 1047; ++i)
        EXPECT_FALSE(record(i).Enable) << i;
}

// Switched off, a picture-in-picture layer gets full screen back when the output fits and pixel to pixel when its
// source (its crop when cropping) fits, each within 3249999 pixels.
struct FitCase {
    const char* name;
    const char* outW;
    const char* outH;
    const char* srcW; // the size reported for the layer's input, or its crop
    const char* srcH;
    bool cropped;
    const char* choices;
};

std::ostream& operator<<(std::ostream& os, const FitCase& c) { return os << c.name; }

const FitCase kFits[] = {
    {"BothFit", "1920", "1080", "1920", "1080", false, "EE"},
    {"SourceAboveTheLimit", "1920", "1080", "3840", "2160", false, "ED"},
    {"OutputAboveTheLimit", "2000", "2000", "1280", "720", false, "DE"},
    {"SourceJustAtTheLimit", "1920", "1080", "2549", "1275", false, "EE"},
    {"SourceJustAboveTheLimit", "1920", "1080", "2550", "1275", false, "ED"},
    {"CropFitsWhereTheInputDoesNot", "1920", "1080", "1280", "720", true, "EE"},
    // 65535 x 65535 is beyond 32 bits signed: it must not wrap into a small number that fits.
    {"SizesOfSixteenBitsDoNotWrap", "65535", "65535", "65535", "65535", false, "DD"},
};

class MosaicOff : public MosaicScreen, public ::testing::WithParamInterface<FitCase> {};

TEST_P(MosaicOff, GivesBackTheScalingChoicesThatFit)
{
    const FitCase& c = GetParam();
    blockScaling();
    set(3239, c.outW);
    set(3240, c.outH);
    set(2111, "3"); // PIP1 shows input 3
    set(2121, "3");
    set(3250 + 7 * 3, c.cropped ? "3840" : c.srcW);
    set(3251 + 7 * 3, c.cropped ? "2160" : c.srcH);
    set(3006, c.cropped ? "1" : "0");
    set(3007, c.srcW);
    set(3008, c.srcH);
    set(3012, c.cropped ? "1" : "0");
    set(3013, c.srcW);
    set(3014, c.srcH);
    processor->SetParaToXml("0", item(1040), ENUM_MODE_USER_EDIT);
    EXPECT_EQ(c.choices, choices(2112));
    EXPECT_EQ(c.choices, choices(2122));
    EXPECT_EQ("EE", choices(2102)); // the main layer's come back whatever the size
}

INSTANTIATE_TEST_SUITE_P(Table, MosaicOff, ::testing::ValuesIn(kFits),
                         [](const ::testing::TestParamInfo<FitCase>& i) { return std::string(i.param.name); });

TEST_F(MosaicScreen, WithoutTheRowOfAScalingItemItsChoicesAreNotStored)
{
    blockScaling();
    resetRegistry();
    rows.erase(178);
    ZORV::ZorvObject::CreateObjectToPool(ZORV::ENUM_MENUANALYSIS, store.get());
    ZORV::ZorvObject::CreateObjectToPool(ZORV::ENUM_PARAPROCESS, processor.get());
    ZORV::ZorvObject::CreateObjectToPool(ZORV::ENUM_PROTOCOINTERFER_3RD, proto.get());
    for (auto& r : rows)
        ZORV::ZorvObject::CreateObjectToPool(static_cast<ZORV::ENUM_ObjectIndex>(r.first), r.second.get());
    processor->SetParaToXml("0", item(1040), ENUM_MODE_USER_EDIT);
    EXPECT_EQ("DD", choices(2112));
    EXPECT_EQ("EE", choices(2122));
}

struct ResetCase {
    const char* name;
    const char* status;
    QStringList sent;
    const char* mainWidth; // 2103 after
    const char* customWidth;
};

std::ostream& operator<<(std::ostream& os, const ResetCase& c) { return os << c.name; }

const ResetCase kResets[] = {
    {"MosaicOnSendsTheMainLayerAndTheLoadAreaStart", "1", {"0@1046", "3840@2103", "2160@2104"}, "3840", "3840"},
    {"MosaicOffOnlyShowsTheValues", "0", {}, "640", "111"},
};

class MosaicReset : public MosaicScreen, public ::testing::WithParamInterface<ResetCase> {};

TEST_P(MosaicReset, TheTotalIsTwiceTheOutputAndTheLoadAreaTheOutputAtTheOrigin)
{
    const ResetCase& c = GetParam();
    set(1040, c.status);
    set(2103, "640");
    set(3139, "111");
    set(1045, "100");
    set(1046, "50");
    clearLogs();
    processor->SetParaToXml("0", item(1047), ENUM_MODE_USER_EDIT);
    EXPECT_EQ(c.sent, sent());
    EXPECT_EQ("1920", value(1043));
    EXPECT_EQ("1080", value(1044));
    EXPECT_EQ("0", value(1045));
    EXPECT_EQ("0", value(1046));
    EXPECT_EQ("3840", value(1041));
    EXPECT_EQ("2160", value(1042));
    EXPECT_EQ(c.mainWidth, value(2103));
    EXPECT_EQ(c.customWidth, value(3139));
}

INSTANTIATE_TEST_SUITE_P(Table, MosaicReset, ::testing::ValuesIn(kResets),
                         [](const ::testing::TestParamInfo<ResetCase>& i) { return std::string(i.param.name); });

TEST_F(MosaicScreen, TheTotalWidthIsTheMainLayersWidthOnAUserEditAndOnlyShownOnAReport)
{
    processor->SetParaToXml("2000", item(1041), ENUM_MODE_USER_EDIT);
    EXPECT_EQ(QStringList {"2000@2103"}, sent());
    EXPECT_EQ("2000", value(2103));
    EXPECT_EQ("2000", value(3139));
    clearLogs();
    processor->SetParaToXml("1200", item(1042), ENUM_MODE_USER_EDIT);
    EXPECT_EQ(QStringList {"1200@2104"}, sent());
    EXPECT_EQ("1200", value(2104));
    clearLogs();
    processor->SetParaToXml("3000", item(1041), ENUM_MODE_DEVICE_REPORT);
    EXPECT_TRUE(sent().isEmpty());
    EXPECT_EQ(QStringList {"SetParaEntry(1041,3000,0)"}, row(93).log.calls());
    EXPECT_EQ("2000", value(2103));
}

TEST_F(MosaicScreen, ANewLoadAreaSizeChecksItsStartAgainAndIsSent)
{
    set(1045, "300");
    clearLogs();
    processor->SetParaToXml("1024", item(1043), ENUM_MODE_USER_EDIT);
    EXPECT_EQ(QStringList {"SetParaEntry(1045,300,2)"}, row(97).log.calls());
    EXPECT_EQ(QStringList {"1024@1043"}, sent());
}

} // namespace
