// Start-up of the parameter store: the flash parameter area as the daemon's record code leaves it, and erased,
// decoded into item values and presets; the home windows filled from it on the first start and on later ones; the
// device start once both daemons have reported ready.

#include "store/driverutil.h"
#include "flashlayout.h"
#include "menuconfig_names.h"
#include "menudirectory.h"
#include "menutree.h"
#include "proto3rdreceiveparse.h"
#include "storeharness.h"

// The daemon's side: its flash access and record helpers (the two programs' headers share a name).
#include "../../gridd/driverutil.h"

#include "zorv_flash.h"
#include "zorv_sysconf.h"

#include <QApplication>
#include <QCoreApplication>
#include <QRegularExpression>
#include <QTextCodec>

#include <cstring>
#include <functional>
#include <map>
#include <ostream>
#include <vector>

namespace {

using namespace zorv::fpxtest;
using ZORV_VNTC::DriverUtil;

using ZORV::mi;

const QString kUsedIcon = QStringLiteral(":/resource/image/sceneSetting/sceneused.png");
const QString kUnusedIcon = QStringLiteral(":/resource/image/sceneSetting/sceneunused.png");

// What the daemon stores, record by record; the test changes fields before writing it.
struct DaemonImage {
    GeneralVal_T general {};
    _3D_Para_t threeD {};
    uint8_t outputChanged = 0;
    _LoadScene_T loaded {};
    OutResPara_T output {};
    _InputBackupPara_t backup {};
    InputSetPara_T inputs {};
    ScreenPara_T screen {};
    WinValues_T windows {};
    IMQua_T quality {};
    WinCutPara_T cuts {};

    DaemonImage()
    {
        general.SourceEffect = 0;
        general.SourceEffectTime = 50;
        general.TestPatten = 0x13;
        general.FtbTime = 200;
        general.TestBriValue = 4;
        general.TestSpaceValue = 5;
        general.TestSpdValue = 6;
        general.DhcpEn = 0;
        const uint16_t ip[4] = {192, 168, 0, 10};
        for (int i = 0; i < 4; ++i) {
            general.IpAdr[i] = ip[i];
            general.SubMask[i] = i < 3 ? 255 : 0;
            general.GateWay[i] = static_cast<uint8_t>(i < 3 ? ip[i] : 1);
        }
        general.SplicSwitch = 5;
        general.AudioOutputSelect = 0xF0;
        general.AudioVolume = 77;

        threeD = {zorv::k3DOn, 50, zorv::k3DTopBottom, {960, 540}, 1, {0x58, 0x1B, 0x00}};
        loaded = {2, 2};
        output.OutputRes = {1, 7, 8, 1920, 1080, 5994};
        output.MvrRes = {2, 1280, 720, 6000};

        backup.SetPara.Switch = 0x5B;
        backup.SetPara.InputBackupPara[0].BackupPara.InputCode = 3;
        backup.SetPara.InputBackupPara[1].BackupPara.InputCode = 0xFF;
        backup.SetPara.InputBackupPara[2].BackupPara.InputCode = 0;

        const uint8_t audio[8] = {1, 0, 0, 2, 1, 0, 3, 0};
        for (int g = 0; g < 8; ++g)
            inputs.InPlus[g] = {static_cast<uint8_t>(g == 0 ? 1 : 0), audio[g]};

        screen.ScrTotal = 1;
        screen.ScrNo[0] = {-16, 8, 3840, 2160};

        windows.Win[0].GrpNo = 0;
        windows.Win[0].WinWidth = 3840;
        windows.Win[0].WinHeight = 1080;
        windows.Win[1].GrpNo = 3;
        windows.Win[2].GrpNo = 9; // no such group

        for (int e = 0; e < 8; ++e) {
            ImageQuality_T& q = quality.ImageQulityParaReg[e];
            q.InputSrcBrightness = static_cast<uint8_t>(10 + e);
            q.InputSrcConstrast = static_cast<uint8_t>(20 + e);
            q.InputSrcSharpness = 99;
            q.InputSrcSaturation = static_cast<uint8_t>(30 + e);
            q.InputSrcHue = static_cast<int16_t>(e == 1 ? -30 : 5 * e);
            q.InputColorRange = static_cast<uint8_t>(e % 2);
        }
        cuts.WinCut[0].WinPaste[0] = {0, 0, 1, 10, 20, 640, 360, {}};
        cuts.WinCut[1].WinPaste[0] = {0, 0, 1, 1, 1, 1, 1, {}}; // not the group window 1 shows
        cuts.WinCut[1].WinPaste[3] = {0, 3, 0, 4, 6, 1000, 500, {}};
        cuts.WinCut[2].WinPaste[0] = {0, 0, 1, 2, 2, 2, 2, {}};
    }

    void write() const
    {
        DriverUtil* d = DriverUtil::getInstance();
        d->WriteRecordToFlash(zorv::kFlashGeneralRecord, general, "general record");
        d->WriteRecordToFlash(zorv::kFlash3DRecord, threeD, "3D record");
        d->WriteDataToFlash(zorv::kFlashParamAreaNumber, zorv::kFlashPreviewOutputFlag, 1, &outputChanged, "flag");
        d->WriteRecordToFlash(zorv::kFlashLoadSceneRecord, loaded, "scene-load record");
        d->WriteRecordToFlash(zorv::kFlashOutputResRecord, output, "output record");
        d->WriteRecordToFlash(zorv::kFlashInputBackupRecord, backup, "input backup");
        d->WriteRecordToFlash(zorv::kFlashInputSetRecord, inputs, "input settings");
        d->WriteRecordToFlash(zorv::kFlashScreenRecord, screen, "screen record");
        const std::vector<uint8_t> scene(zorv::kFlashSceneSlotLength, 0);
        d->WriteDataToFlash(zorv::kFlashParamAreaNumber, zorv::kFlashWorkingScene, static_cast<uint32_t>(scene.size()),
                            scene.data(), "working scene");
        d->WriteRecordToFlash(zorv::kFlashWorkingScene + zorv::kSceneSlotWindows, windows, "windows");
        d->WriteRecordToFlash(zorv::kFlashWorkingScene + zorv::kSceneSlotImageQuality, quality, "image quality");
        d->WriteRecordToFlash(zorv::kFlashWorkingScene + zorv::kSceneSlotWindowCuts, cuts, "window cuts");
    }
};

// A scene slot as a save and a rename leave it: the valid marker and the name field.
void writePreset(uint32_t slot, const QByteArray& nameField)
{
    DriverUtil* d = DriverUtil::getInstance();
    const uint32_t at = zorv::flashSceneSlot(slot);
    const uint8_t marker = zorv::kSceneValidMarker;
    d->WriteDataToFlash(zorv::kFlashParamAreaNumber, at + zorv::kSceneHeaderValidMarker, 1, &marker, "marker");
    QByteArray field = nameField.left(static_cast<int>(zorv::kSceneSlotNameLength));
    field.append(QByteArray(static_cast<int>(zorv::kSceneSlotNameLength) - field.size(), '\0'));
    d->WriteDataToFlash(zorv::kFlashParamAreaNumber, at + zorv::kSceneSlotName, zorv::kSceneSlotNameLength,
                        reinterpret_cast<const uint8_t*>(field.constData()), "name");
}

class Startup : public StoreHarness {
protected:
    void SetUp() override
    {
        StoreHarness::SetUp();
        ASSERT_EQ(1, DriverUtil::getInstance()->initialize()); // the flash library on this root, as the daemon
        ZORV::driverutil::getInstance();
    }

    void TearDown() override
    {
        StoreHarness::TearDown();
        deleteMenus(); // the copy-target page the decoding builds, with its rows
    }

    void decode()
    {
        processor->InitReadParaFrom20M();
        ASSERT_TRUE(processor->InitParaFrom20M());
    }

    // The first option key of `index` whose label is `label`, from the configuration table.
    QString key(int index, const QString& label)
    {
        const ZORV::ST_ItemInfo r = record(index);
        for (auto i = r.Params.constBegin(); i != r.Params.constEnd(); ++i) {
            if (i.value() == label)
                return i.key();
        }
        ADD_FAILURE() << "item " << index << " has no option " << label.toStdString();
        return QString();
    }
};

struct Expected {
    int item;
    const char* value;
};

void expectValues(Startup& t, const std::vector<Expected>& table, const std::function<QString(int)>& value)
{
    (void)t;
    for (const Expected& e : table)
        EXPECT_EQ(QString::fromUtf8(e.value), value(e.item)) << "item " << e.item;
}

TEST_F(Startup, TheDaemonsImageGivesTheItemValues)
{
    set(3088, "1"); // HDCP status: the stored HDCP of the first input is taken
    const QString keep3012 = value(3012);
    const QString keep3016 = value(3016);
    DaemonImage().write();
    decode();
    const std::vector<Expected> table = {
        // Display and test pattern.
        {1019, "1"}, {1020, "0.5"}, {3391, "2"}, {2328, "3"}, {1024, "2.0"}, {2331, "4"}, {2332, "5"}, {2333, "6"},
        // Static network address.
        {2374, "0"}, {2375, "192.168.0.10"}, {2376, "255.255.255.0"}, {2377, "192.168.0.1"},
        // Image quality of inputs 0 to 4; sharpness is not read.
        {3025, "10"}, {3026, "20"}, {3027, "30"}, {3028, "0"}, {2302, "0"},
        {3037, "11"}, {3038, "21"}, {3039, "31"}, {3040, "-30"}, {2307, "1"},
        {3049, "12"}, {3050, "22"}, {3051, "32"}, {3052, "10"}, {2312, "0"},
        {3061, "13"}, {3062, "23"}, {3063, "33"}, {3064, "15"}, {2317, "1"},
        {3066, "14"}, {3067, "24"}, {3068, "34"}, {3069, "20"},
        // Crops of the group each window shows.
        {3000, "1"}, {3001, "640"}, {3002, "360"}, {3003, "10"}, {3004, "20"},
        {3006, "0"}, {3007, "1000"}, {3008, "500"}, {3009, "4"}, {3010, "6"},
        // Audio, output size of the main output, splicing, 3D.
        {2356, "4"}, {2357, "77"}, {3209, "0"}, {3239, "1920"}, {3240, "1080"},
        {1040, "5"}, {1041, "3840"}, {1042, "1080"}, {1043, "3840"}, {1044, "2160"}, {1045, "-16"}, {1046, "8"},
        {2359, "1"}, {2360, "1"}, {3077, "540"}, {2361, "1"}, {3078, "56"}, {3079, "1"},
        // Loaded scene, input backup, HDCP, the inputs' audio.
        {3394, "2"}, {2340, "1"}, {2341, "1"}, {2342, "0"}, {2343, "1"}, {1054, "0"},
        {3080, "0"}, {3081, "1"}, {3082, "0"}, {3083, "1"}, {3084, "1"}, {3085, "0"}, {3086, "1"}, {3087, "0"},
    };
    expectValues(*this, table, [this](int i) { return value(i); });
    // The output choices whose labels match the stored rates and size.
    EXPECT_EQ(key(2015, "59.94"), value(2015));
    EXPECT_EQ(key(2353, "1280*720"), value(2353));
    EXPECT_EQ(key(2354, "60"), value(2354));
    // Window 2 names group 9, which has no crop: its crop items keep their values.
    EXPECT_EQ(keep3012, value(3012));
    EXPECT_EQ(keep3016, value(3016));
}

// Each test-pattern family writes its own pattern item; an unknown family writes nothing.
struct PatternCase {
    const char* name;
    uint8_t pattern;
    int item;         // 0: none
    const char* kind; // process data 3391
};

std::ostream& operator<<(std::ostream& os, const PatternCase& c) { return os << c.name; }

class TestPatterns : public Startup, public ::testing::WithParamInterface<PatternCase> {};

TEST_P(TestPatterns, GoToTheirFamilysItem)
{
    const PatternCase& c = GetParam();
    set(2326, "1");
    set(2327, "1");
    set(2328, "1");
    processor->SaveProcessData("9", mi(3391));
    DaemonImage image;
    image.general.TestPatten = c.pattern;
    image.write();
    decode();
    EXPECT_EQ(c.kind, value(3391));
    for (const int item : {2326, 2327, 2328})
        EXPECT_EQ(item == c.item ? QString::number(c.pattern & 0x0F) : QStringLiteral("1"), value(item)) << item;
}

INSTANTIATE_TEST_SUITE_P(Table, TestPatterns,
                         ::testing::Values(PatternCase {"PureColour", 0x04, 2326, "0"},
                                           PatternCase {"Grid", 0x13, 2328, "2"},
                                           PatternCase {"Gradient", 0x25, 2327, "1"},
                                           PatternCase {"UnknownFamily", 0x40, 0, "9"}),
                         [](const ::testing::TestParamInfo<PatternCase>& i) { return std::string(i.param.name); });

TEST_F(Startup, AnAddressFromDhcpAndAnOutputChangedOnThePreviewKeepTheirRules)
{
    set(2374, "1");
    set(2375, "10.0.0.5");
    DaemonImage image;
    image.general.DhcpEn = 0xA8;
    image.general.SplicSwitch = 0;
    image.general.AudioOutputSelect = 2;
    image.general.SourceEffect = 3;
    image.outputChanged = 1;
    image.threeD = {zorv::k3DOff, 100, zorv::k3DSideBySide, {960, 540}, 0, {0, 0, 0}};
    const QString keep1041 = value(1041);
    image.write();
    decode();
    EXPECT_EQ("1", value(2374));
    EXPECT_EQ("10.0.0.5", value(2375));
    EXPECT_EQ("0", value(1040));
    EXPECT_EQ(keep1041, value(1041)); // splicing off leaves its sizes
    EXPECT_EQ("2", value(2356));
    EXPECT_EQ("0", value(1019));
    EXPECT_EQ("1", value(3209));
    EXPECT_EQ("1280", value(3239)); // the preview output's size
    EXPECT_EQ("720", value(3240));
    EXPECT_EQ("0", value(2359));
    EXPECT_EQ("0", value(2360));
    EXPECT_EQ("960", value(3077));
    EXPECT_EQ("0", value(2361));
    EXPECT_EQ("0", value(3078));
    EXPECT_EQ("0", value(3079));
}

TEST_F(Startup, PresetsTakeTheirStateNameAndIconFromTheirSlots)
{
    QTextCodec* gb2312 = QTextCodec::codecForName("GB2312");
    ASSERT_NE(nullptr, gb2312);
    writePreset(0, QByteArray(1, '\x05') + gb2312->fromUnicode(QStringLiteral("演示A")) + QByteArray(1, '\0'));
    writePreset(1, QByteArray(1, '\0') + QByteArray("ignored"));
    writePreset(4, QByteArray(40, 'N')); // no end within the field: the name is cut at what the panel reads
    // Saved but never named: the name field is as erased flash reads (its first unit 0xFFFF).
    writePreset(5, QByteArray(static_cast<int>(zorv::kSceneSlotNameLength), '\xFF'));
    writePreset(6, QByteArray("\xFF\xFF") + QByteArray("stale"));
    DaemonImage image;
    image.loaded = {2, 0}; // slot 2 is blank and loaded
    image.write();
    row(72);
    decode();
    struct Preset {
        int k;
        const char* value;
        QString tag;
        bool used;
        bool saved;
    };
    const Preset presets[] = {
        {1, "Saved", QStringLiteral("演示A"), false, true},
        {2, "Saved", QStringLiteral("Preset2"), false, true},
        {3, "Used", QStringLiteral("Preset3"), true, false},
        {4, "Blank", QStringLiteral("Preset4"), false, false},
        {5, "Saved", QString(18, QLatin1Char('N')), false, true},
        {6, "Saved", QStringLiteral("Preset6"), false, true},
        {7, "Saved", QStringLiteral("Preset7"), false, true},
        {10, "Blank", QStringLiteral("Preset10"), false, false},
    };
    for (const Preset& p : presets) {
        const ZORV::ST_ItemInfo r = record(1025 + p.k);
        EXPECT_EQ(p.value, r.strCurValue) << p.k;
        EXPECT_EQ(p.tag, r.Tag) << p.k;
        EXPECT_EQ(p.used ? kUsedIcon : kUnusedIcon, r.Icon) << p.k;
        EXPECT_EQ(p.saved ? 1 : 0, processor->m_aucSceneState[static_cast<size_t>(p.k - 1)]) << p.k;
    }
    EXPECT_EQ("2", value(3394));
    // The row of preset 1 on the save page is refreshed (82, on the load page, is then the copy list's own).
    EXPECT_EQ(QStringList {"UpdateALLUI(1026)"}, row(72).log.calls());
}

TEST_F(Startup, TheCopyTargetPageIsBuiltOnceWithItsRows)
{
    DaemonImage().write();
    ASSERT_EQ(nullptr, ZORV::ZorvObject::GetObjectFromPool(static_cast<ZORV::ENUM_ObjectIndex>(24)));
    decode();
    auto* page = dynamic_cast<ZORV::MenuDirectory*>(
        ZORV::ZorvObject::GetObjectFromPool(static_cast<ZORV::ENUM_ObjectIndex>(24)));
    ASSERT_NE(nullptr, page);
    EXPECT_EQ("PresetCopyTo", page->TitleKey());
    EXPECT_EQ(10, page->MenuItems().size());
    decode(); // an unlock decodes again
    EXPECT_EQ(page, ZORV::ZorvObject::GetObjectFromPool(static_cast<ZORV::ENUM_ObjectIndex>(24)));
    EXPECT_EQ(1, [] {
        int pages = 0;
        for (QWidget* w : QApplication::topLevelWidgets())
            pages += dynamic_cast<ZORV::MenuDirectory*>(w) != nullptr ? 1 : 0;
        return pages;
    }());
}

// Every item the panel holds, store and process data, by index.
std::map<int, QString> allValues(Startup& t, const std::function<QString(int)>& value)
{
    (void)t;
    std::map<int, QString> out;
    for (int i = 1; i < ZORV::ENUM_MENUINDEX_NONE; ++i)
        out[i] = value(i);
    return out;
}

// The items whose values differ between two snapshots, with both values.
std::vector<std::string> changed(const std::map<int, QString>& before, const std::map<int, QString>& after)
{
    std::vector<std::string> out;
    for (const auto& [index, value] : after) {
        if (before.at(index) != value)
            out.push_back(std::to_string(index) + ": " + before.at(index).toStdString() + " -> " + value.toStdString());
    }
    return out;
}

// What flash that was never written holds is nothing the daemon stored: erased records give no values, nothing is
// corrected and sent back, and the panel keeps what it holds. A new device's daemon has written its general record
// alone when the panel reads, with the mosaic switch still erased; every other record is still erased.
struct ErasedCase {
    const char* name;
    bool general; // the daemon's general record is written
    std::vector<int> taken; // the items that change, all from the general record, in order
};

std::ostream& operator<<(std::ostream& os, const ErasedCase& c) { return os << c.name; }

class ErasedFlash : public Startup, public ::testing::WithParamInterface<ErasedCase> {};

TEST_P(ErasedFlash, GivesOnlyWhatTheDaemonWrote)
{
    set(3088, "1"); // HDCP status: the HDCP of the first input would be taken
    set(1040, "0");
    set(3239, "1920");
    set(3240, "1080");
    ASSERT_EQ(0, zorv_flash_erase_image());
    if (GetParam().general) {
        DaemonImage image;
        image.general.TestSpaceValue = 7;
        const uint16_t ip[4] = {10, 0, 0, 5};
        for (int i = 0; i < 4; ++i) {
            image.general.IpAdr[i] = ip[i];
            image.general.SubMask[i] = i == 0 ? 255 : 0;
            image.general.GateWay[i] = static_cast<uint8_t>(i < 3 ? ip[i] : 1);
        }
        image.general.SplicSwitch = 0xFF;
        ASSERT_EQ(0, DriverUtil::getInstance()->WriteRecordToFlash(zorv::kFlashGeneralRecord, image.general,
                                                                    "general record"));
    }
    const auto read = [this](int i) { return value(i); };
    const std::map<int, QString> before = allValues(*this, read);
    proto->log.clear();
    decode();
    std::vector<std::string> expected;
    const std::map<int, QString> after = allValues(*this, read);
    for (int index : GetParam().taken)
        expected.push_back(std::to_string(index) + ": " + before.at(index).toStdString() + " -> "
                           + after.at(index).toStdString());
    EXPECT_EQ(expected, changed(before, after));
    for (int index : GetParam().taken)
        EXPECT_NE(before.at(index), after.at(index)) << index;
    EXPECT_TRUE(proto->log.calls().filter("slot_ValueChanged").isEmpty()) << proto->log.calls().join(' ').toStdString();
    for (int k = 1; k <= 10; ++k) {
        EXPECT_EQ("Blank", record(1025 + k).strCurValue) << k;
        EXPECT_EQ(kUnusedIcon, record(1025 + k).Icon) << k;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Startup, ErasedFlash,
    ::testing::Values(ErasedCase {"Whole", false, {}},
                      // Transition, fade time, test pattern and its levels, genlock source, static address (and
                      // its arrival, 3212), audio.
                      ErasedCase {"ButTheGeneralRecord", true,
                                  {1019, 1024, 2328, 2331, 2332, 2333, 2351, 2356, 2357, 2375, 2376, 2377, 3212,
                                   3391}}),
    [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------------------------------------------------------
// The windows of the working scene: taken as their reports would give them, once the daemon has stored the scene

// The working scene's valid marker, as the daemon's store of the scene leaves it.
void markWorkingScene()
{
    const uint8_t marker = zorv::kSceneValidMarker;
    DriverUtil::getInstance()->WriteDataToFlash(zorv::kFlashParamAreaNumber,
                                                zorv::kFlashWorkingScene + zorv::kSceneHeaderValidMarker, 1, &marker,
                                                "marker");
}

WinVal_T windowRecord(uint8_t on, uint8_t group, uint8_t priority, int32_t x, int32_t y, int32_t width,
                      int32_t height, uint8_t transparency)
{
    WinVal_T w {};
    w.Switch = on;
    w.GrpNo = group;
    w.Priority = priority;
    w.InputSource = 0x69; // a source code: not an item
    w.WinStartX = x;
    w.WinStartY = y;
    w.WinWidth = width;
    w.WinHeight = height;
    w.TransparencyLevel = transparency;
    return w;
}

TEST_F(Startup, AStoredWorkingSceneGivesEveryWindowItsItemsWithoutSendingThem)
{
    for (int r : {165, 170, 175, 176, 181, 187, 188})
        row(r); // the main layer's status, X and opacity; PIP 1's status and X; PIP 2's status and source
    DaemonImage image;
    image.windows.Win[0] = windowRecord(1, 2, 1, -100, 50, 1280, 720, 200);
    image.windows.Win[1] = windowRecord(1, 3, 0, 640, 360, 320, 240, 255);
    image.windows.Win[2] = windowRecord(0, 1, 2, 0, -8, 64, 96, 0);
    image.write();
    markWorkingScene();
    proto->log.clear();
    decode();
    const std::vector<Expected> table = {
        // Status, input group, width, height, x, y, priority, opacity of each window.
        {2100, "1"}, {2101, "2"}, {2103, "1280"}, {2104, "720"}, {2105, "-100"}, {2106, "50"}, {2107, "1"},
        {2109, "200"},
        {2110, "1"}, {2111, "3"}, {2113, "320"}, {2114, "240"}, {2115, "640"}, {2116, "360"}, {2117, "0"},
        {2119, "255"},
        {2120, "0"}, {2121, "1"}, {2123, "64"}, {2124, "96"}, {2125, "0"}, {2126, "-8"}, {2127, "2"}, {2129, "0"},
    };
    expectValues(*this, table, [this](int i) { return value(i); });
    // In the device-report mode: the rows show the values, and nothing goes back to the daemon.
    for (const auto& [r, call] : std::map<int, const char*> {{170, "SetParaEntry(2105,-100,0)"},
                                                             {175, "SetParaEntry(2109,200,0)"},
                                                             {176, "SetParaEntry(2110,1,0)"},
                                                             {188, "SetParaEntry(2121,1,0)"}})
        EXPECT_TRUE(rows[r]->log.calls().contains(call)) << r << ": " << rows[r]->log.calls().join(' ').toStdString();
    for (const QString& c : proto->log.calls())
        EXPECT_FALSE(c.contains(QRegularExpression("slot_ValueChanged\\(.*,21[0-2][0-9]\\)"))) << c.toStdString();
}

// Window 0 held by the panel at 40,0 1920x1080 at its source's size; the working scene's record of it. The read
// may end a PC lock during which the daemon reported the window at another start: it stores its record only after
// the report (after its settling waits), so the read may find the record the report replaced.
struct StoredWindowCase {
    const char* name;
    bool marked; // the daemon stored the working scene
    int32_t x;   // the record's start
    const char* x2105;
    const char* scaling2102; // null: not looked at
    bool shown;              // the X row was given the record's start
    const char* reported = nullptr; // the start reported during a PC lock before the read
};

std::ostream& operator<<(std::ostream& os, const StoredWindowCase& c) { return os << c.name; }

class StoredWindow : public Startup, public ::testing::WithParamInterface<StoredWindowCase> {};

TEST_P(StoredWindow, IsTakenWholeOnlyWhenTheDaemonChangedIt)
{
    const StoredWindowCase& c = GetParam();
    for (const auto& [index, v] : std::map<int, const char*> {{2100, "1"}, {2101, "0"}, {2102, "1"}, {2103, "1920"},
                                                               {2104, "1080"}, {2105, "40"}, {2106, "0"}, {2107, "0"},
                                                               {2109, "255"}})
        set(index, v);
    // The scaling row stores what it is given, as the real row does.
    auto scaling = std::make_unique<StoringRow>(167);
    ZORV::ZorvObject::CreateObjectToPool(static_cast<ZORV::ENUM_ObjectIndex>(167), scaling.get());
    rows[167] = std::move(scaling);
    row(170);
    DaemonImage image;
    image.windows.Win[0] = windowRecord(1, 0, 0, c.x, 0, 1920, 1080, 255);
    image.write();
    if (c.marked)
        markWorkingScene();
    if (c.reported != nullptr) {
        processor->WatchReportedValues();
        ZORV::ParaProcess* const before = ZORV::Proto3rdReceiveParse::pParaProcess;
        ZORV::Proto3rdReceiveParse::pParaProcess = processor.get();
        ZORV::Proto3rdReceiveParse::ReportMsgToParaProcess(ZORV::mi(2105), QString::fromUtf8(c.reported));
        ZORV::Proto3rdReceiveParse::pParaProcess = before;
        rows[170]->log.clear();
    }
    decode();
    EXPECT_EQ(c.x2105, value(2105));
    // A report of the window's size takes a layer at its source's size to a custom one.
    if (c.scaling2102 != nullptr) {
        EXPECT_EQ(c.scaling2102, value(2102));
    }
    EXPECT_EQ(c.shown, rows[170]->log.calls().contains(QStringLiteral("SetParaEntry(2105,%1,0)").arg(c.x)))
        << rows[170]->log.calls().join(' ').toStdString();
    if (c.reported != nullptr && c.marked) {
        // The read ended the watch: a later read takes the record as it is.
        decode();
        EXPECT_EQ(QString::number(c.x), value(2105));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Startup, StoredWindow,
    ::testing::Values(StoredWindowCase {"TheSameWindowChangesNothing", true, 40, "40", "1", false},
                      StoredWindowCase {"AWindowMovedWhileThePanelWasAwayIsReported", true, 200, "200", "2", true},
                      StoredWindowCase {"AWorkingSceneNotStoredYetIsNotRead", false, 200, "40", "1", false},
                      StoredWindowCase {"ARecordAReportReplacedDuringAPcLockIsNotTakenBack", true, 40, "200", nullptr,
                                        false, "200"},
                      StoredWindowCase {"ARecordChangedAgainAfterItsReportIsTaken", true, 300, "300", nullptr, true,
                                        "200"}),
    [](const auto& info) { return std::string(info.param.name); });

// The display mode of the general record, taken as its report would be: only when the panel holds another one.
struct StoredModeCase {
    const char* name;
    uint8_t stored; // DispMode, as the daemon reports it
    const char* before;
    const char* after; // item 3390
    const char* marks; // the choices of 1021 normal, 1022 freeze, 1023 black
};

std::ostream& operator<<(std::ostream& os, const StoredModeCase& c) { return os << c.name; }

class StoredDisplayMode : public Startup, public ::testing::WithParamInterface<StoredModeCase> {};

TEST_P(StoredDisplayMode, IsTakenWhenThePanelHoldsAnother)
{
    const StoredModeCase& c = GetParam();
    for (int r : {102, 103, 104})
        row(r); // the rows of normal, freeze and black
    set(3390, c.before);
    const QString before = QString::fromLatin1(c.before);
    for (int k = 0; k < 3; ++k)
        store->UpdataItemCurChoice(mi(1021 + k), before == QString::number(k) ? "1" : "0");
    DaemonImage image;
    image.general.DispMode = c.stored;
    image.write();
    decode();
    EXPECT_EQ(c.after, value(3390));
    QString marks;
    for (int k = 0; k < 3; ++k)
        marks += record(1021 + k).Choice;
    EXPECT_EQ(c.marks, marks);
}

INSTANTIATE_TEST_SUITE_P(Startup, StoredDisplayMode,
                         ::testing::Values(StoredModeCase {"FreezeSetWhileThePanelWasAway", 4, "0", "1", "010"},
                                           StoredModeCase {"BlackSetWhileThePanelWasAway", 5, "0", "2", "001"},
                                           StoredModeCase {"NormalAgainAfterAFreeze", 3, "1", "0", "100"},
                                           StoredModeCase {"TheModeThePanelHolds", 4, "1", "1", "010"},
                                           StoredModeCase {"NoModeOfTheDaemons", 0xFF, "0", "0", "100"}),
                         [](const auto& info) { return std::string(info.param.name); });

// The genlock bytes of the general record: each value that differs from the panel's is stored as its report would be.
struct StoredSyncCase {
    const char* name;
    uint8_t on, reference; // SyncModeState, SyncModeSel
    const char* status2350;
    const char* source2351;
    QStringList shown; // the rows of 2350 and 2351 given a value
};

std::ostream& operator<<(std::ostream& os, const StoredSyncCase& c) { return os << c.name; }

class StoredSync : public Startup, public ::testing::WithParamInterface<StoredSyncCase> {};

TEST_P(StoredSync, TakesTheValuesThatDiffer)
{
    const StoredSyncCase& c = GetParam();
    set(2350, "0");
    set(2351, "2");
    DaemonImage image;
    image.general.SyncModeState = c.on;
    image.general.SyncModeSel = c.reference;
    image.write();
    processor->InitReadParaFrom20M();
    for (int r : {225, 226})
        row(r).log.clear();
    ASSERT_TRUE(processor->InitParaFrom20M());
    EXPECT_EQ(c.status2350, value(2350));
    EXPECT_EQ(c.source2351, value(2351));
    QStringList shown;
    for (int r : {225, 226})
        shown << rows[r]->log.calls().filter(QRegularExpression("^SetParaEntry\\(235[01],"));
    EXPECT_EQ(c.shown, shown);
}

INSTANTIATE_TEST_SUITE_P(
    Startup, StoredSync,
    ::testing::Values(StoredSyncCase {"SwitchedOnWhileThePanelWasAway", 1, 2, "1", "2", {"SetParaEntry(2350,1,0)"}},
                      StoredSyncCase {"AnotherReference", 0, 5, "0", "5", {"SetParaEntry(2351,5,0)"}},
                      StoredSyncCase {"AsThePanelHoldsIt", 0, 2, "0", "2", {}}),
    [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------------------------------------------------------
// The home windows filled from what the device stored

// The calls of the home-screen fill, in order; the others the decoding's bodies make are left out.
QStringList homeCalls(const QStringList& calls)
{
    static const QStringList kNames = {"SetBrightNess", "SetScreenRes", "SetSynModeState", "SetWindowState",
                                       "SetLayerName", "SetSynMode", "SetTestMode", "slot_SetSynModeState",
                                       "slot_SetWinodwState", "slot_SetLayerState", "slot_SetResState"};
    QStringList kept;
    for (const QString& c : calls) {
        if (kNames.contains(c.section('(', 0, 0)))
            kept << c;
    }
    return kept;
}

struct HomeCase {
    const char* name;
    bool later; // the home windows were filled before (a start after an unlock)
    QList<QPair<int, const char*>> items;
    void (*image)(DaemonImage&);
    QStringList direct; // made at once
    QStringList queued; // reaching the home window from the event loop
    const char* optMode;
};

std::ostream& operator<<(std::ostream& os, const HomeCase& c) { return os << c.name; }

// Sources 0 (a 1080p signal of 60 Hz), 1 (an interlaced one of 50 Hz) and 2 (no signal, no period).
const QList<QPair<int, const char*>> kSources = {
    {3249, "3"}, {3250, "1920"}, {3251, "1080"}, {3248, "0"}, {3252, "16667"},
    {3256, "3"}, {3257, "1920"}, {3258, "540"}, {3255, "1"}, {3259, "20000"},
    {3263, "0"}, {3264, "1280"}, {3265, "720"}, {3266, "0"},
};

// Brightness 80, a video controller without sync; window 0 on source 0, window 1 off, window 2 on source 2.
QList<QPair<int, const char*>> items(QList<QPair<int, const char*>> more)
{
    QList<QPair<int, const char*>> all = kSources;
    all << QPair<int, const char*> {1, "80"} << QPair<int, const char*> {3210, "0"}
        << QPair<int, const char*> {2350, "0"} << QPair<int, const char*> {2351, "1"}
        << QPair<int, const char*> {2100, "1"} << QPair<int, const char*> {2101, "0"}
        << QPair<int, const char*> {2110, "0"} << QPair<int, const char*> {2111, "1"}
        << QPair<int, const char*> {2120, "1"} << QPair<int, const char*> {2121, "2"}
        << QPair<int, const char*> {3390, "1"} << QPair<int, const char*> {1057, "0"};
    all << more;
    return all;
}

void no3D(DaemonImage& i) { i.threeD = {zorv::k3DOff, 100, zorv::k3DNoOffset, {0, 0}, 0, {0, 0, 0}}; }

const QStringList kLayers = {"slot_SetLayerState(0,0)", "slot_SetResState(0,1920x1080@60)",
                             "slot_SetLayerState(2,1)"};

const HomeCase kHome[] = {
    {"FirstStart", false, items({}), no3D,
     {"SetBrightNess(80%)", "SetScreenRes(1920x1080@59.94)", "SetSynModeState(1)", "SetWindowState(0,0)",
      "SetLayerName(0,HDMI1)", "SetWindowState(1,1)", "SetLayerName(1,HDMI2)", "SetWindowState(2,0)",
      "SetLayerName(2,DVI1)", "SetSynMode(HDMI1)", "SetTestMode(2)"},
     kLayers, "SetOptMode(1)"},
    {"LaterStart", true, items({{3390, "3"}, {1057, "1"}}), no3D,
     {"SetBrightNess(80%)", "SetScreenRes(1920x1080@59.94)", "SetLayerName(0,HDMI1)", "SetLayerName(1,HDMI2)",
      "SetLayerName(2,DVI1)", "SetSynMode(HDMI1)", "SetTestMode(1)"},
     {"slot_SetSynModeState(1)", "slot_SetWinodwState(0,0)", "slot_SetLayerState(0,0)",
      "slot_SetResState(0,1920x1080@60)", "slot_SetWinodwState(1,1)", "slot_SetWinodwState(2,0)",
      "slot_SetLayerState(2,1)"},
     "SetOptMode(0)"},
    {"SyncOnALockedReference", false, items({{2350, "1"}, {3390, "7"}}), no3D,
     {"SetBrightNess(80%)", "SetScreenRes(1920x1080@60)", "SetSynModeState(0)", "SetWindowState(0,0)",
      "SetLayerName(0,HDMI1)", "SetWindowState(1,1)", "SetLayerName(1,HDMI2)", "SetWindowState(2,0)",
      "SetLayerName(2,DVI1)", "SetSynMode(HDMI1)", "SetTestMode(0)"},
     kLayers, "SetOptMode(1)"},
    {"SyncOnAReferenceWithoutSignal", false, items({{2350, "1"}, {2351, "3"}, {3390, "2"}}), no3D,
     {"SetBrightNess(80%)", "SetScreenRes(1920x1080@59.94)", "SetSynModeState(3)", "SetWindowState(0,0)",
      "SetLayerName(0,HDMI1)", "SetWindowState(1,1)", "SetLayerName(1,HDMI2)", "SetWindowState(2,0)",
      "SetLayerName(2,DVI1)", "SetSynMode(DVI1)", "SetTestMode(3)"},
     kLayers, "SetOptMode(1)"},
    {"SyncLaterFailedGoesThroughTheSignal", true, items({{2350, "1"}, {2351, "3"}}), no3D,
     {"SetBrightNess(80%)", "SetScreenRes(1920x1080@59.94)", "SetLayerName(0,HDMI1)", "SetLayerName(1,HDMI2)",
      "SetLayerName(2,DVI1)", "SetSynMode(DVI1)", "SetTestMode(2)"},
     {"slot_SetSynModeState(3)", "slot_SetWinodwState(0,0)", "slot_SetLayerState(0,0)",
      "slot_SetResState(0,1920x1080@60)", "slot_SetWinodwState(1,1)", "slot_SetWinodwState(2,0)",
      "slot_SetLayerState(2,1)"},
     "SetOptMode(1)"},
    // Sync that came back since the last fill is shown too: a later fill sends the state on as well.
    {"SyncLaterOnGoesThroughTheSignal", true, items({{2350, "1"}}), no3D,
     {"SetBrightNess(80%)", "SetScreenRes(1920x1080@60)", "SetLayerName(0,HDMI1)", "SetLayerName(1,HDMI2)",
      "SetLayerName(2,DVI1)", "SetSynMode(HDMI1)", "SetTestMode(2)"},
     {"slot_SetSynModeState(0)", "slot_SetWinodwState(0,0)", "slot_SetLayerState(0,0)",
      "slot_SetResState(0,1920x1080@60)", "slot_SetWinodwState(1,1)", "slot_SetWinodwState(2,0)",
      "slot_SetLayerState(2,1)"},
     "SetOptMode(1)"},
    {"ThreeDDoublesTheShownRate", false, items({{2100, "0"}, {2120, "0"}}),
     [](DaemonImage& i) {
         i.threeD = {zorv::k3DOn, 100, zorv::k3DTopBottom, {0, 540}, 0, {0, 0, 0}};
         i.output.OutputRes.OutResFrame = 6000;
     },
     {"SetBrightNess(80%)", "SetScreenRes(1920x1080@120)", "SetSynModeState(1)", "SetWindowState(0,1)",
      "SetLayerName(0,HDMI1)", "SetWindowState(1,1)", "SetLayerName(1,HDMI2)", "SetWindowState(2,1)",
      "SetLayerName(2,DVI1)", "SetSynMode(HDMI1)", "SetTestMode(2)"},
     {}, "SetOptMode(1)"},
    {"ThreeDWithoutOffsetDoesNotDouble", false, items({{2100, "0"}, {2120, "0"}}),
     [](DaemonImage& i) {
         no3D(i);
         i.threeD.Enable = zorv::k3DOn;
         i.output.OutputRes.OutResFrame = 6000;
     },
     {"SetBrightNess(80%)", "SetScreenRes(1920x1080@60)", "SetSynModeState(1)", "SetWindowState(0,1)",
      "SetLayerName(0,HDMI1)", "SetWindowState(1,1)", "SetLayerName(1,HDMI2)", "SetWindowState(2,1)",
      "SetLayerName(2,DVI1)", "SetSynMode(HDMI1)", "SetTestMode(2)"},
     {}, "SetOptMode(1)"},
    // The sending card: the main layer's source gives the rate; windows 1 and 2 are off and keep their names.
    {"SendingCard", false, items({{3210, "2"}, {2101, "1"}, {2110, "1"}, {3241, "5000"}}), no3D,
     {"SetBrightNess(80%)", "SetScreenRes(1920x1080@50)", "SetSynModeState(1)", "SetWindowState(0,0)",
      "SetLayerName(0,HDMI2)", "SetWindowState(1,1)", "SetWindowState(2,1)", "SetSynMode(HDMI1)",
      "SetTestMode(2)"},
     {"slot_SetLayerState(0,0)", "slot_SetResState(0,1920x540i@50)"}, "SetOptMode(1)"},
};

class HomeFill : public Startup, public ::testing::WithParamInterface<HomeCase> {};

TEST_P(HomeFill, CallsTheHomeWindows)
{
    const HomeCase& c = GetParam();
    DaemonImage image;
    c.image(image);
    // The daemon holds the genlock the panel holds: the decoding leaves it.
    for (const auto& i : c.items) {
        if (i.first == 2350)
            image.general.SyncModeState = static_cast<uint8_t>(QByteArray(i.second).toUInt());
        else if (i.first == 2351)
            image.general.SyncModeSel = static_cast<uint8_t>(QByteArray(i.second).toUInt());
    }
    image.write();
    processor->InitReadParaFrom20M();
    for (const auto& i : c.items)
        set(i.first, QString::fromLatin1(i.second));
    ZORV::ParaProcess::init_20m_flg = c.later;
    QCoreApplication::processEvents();
    window->log.clear();
    window2->log.clear();
    processor->InitializeMainWindow();
    // The decoding comes first: the 3D status and format items (2359, 2360) each give the home window a label from
    // the output known at that point; the fill that follows gives the one that stays.
    const QStringList direct = homeCalls(window->log.calls());
    const QStringList decoding = direct.mid(0, 2);
    ASSERT_EQ(2, decoding.filter(QRegularExpression("^SetScreenRes\\(")).size()) << direct.join(' ').toStdString();
    EXPECT_EQ(c.direct, direct.mid(2));
    EXPECT_EQ(QStringList {c.optMode}, window2->log.calls().filter("SetOptMode"));
    window->log.clear();
    QCoreApplication::processEvents();
    EXPECT_EQ(c.queued, homeCalls(window->log.calls()));
    EXPECT_TRUE(ZORV::ParaProcess::init_20m_flg);
}

INSTANTIATE_TEST_SUITE_P(Table, HomeFill, ::testing::ValuesIn(kHome),
                         [](const ::testing::TestParamInfo<HomeCase>& i) { return std::string(i.param.name); });

TEST_F(Startup, TheHomeFillStoresTheLowestLayerAndTheOutputRate)
{
    DaemonImage image;
    no3D(image);
    image.write();
    processor->InitReadParaFrom20M();
    set(2100, "0");
    set(2110, "1");
    set(2117, "0");
    set(2120, "1");
    set(2127, "1");
    processor->InitializeMainWindow();
    EXPECT_EQ("1", value(3392));
    EXPECT_EQ("5994", value(3241));
}

// ---------------------------------------------------------------------------------------------------------------
// Device start

// The processor with its stores of the start's items recorded: "SetParaToXml(1,2374,1)".
class StartRecorder : public ZORV::ParaProcess {
public:
    StartRecorder() : ParaProcess(ZORV::ENUM_PARAPROCESS) {}
    void SetParaToXml(QString value, ZORV::ENUM_MenuIndex index, ZORV::ENUM_MODE_SET_XML mode) override
    {
        if (index == 2374 || index == 2369)
            log.add(QStringLiteral("SetParaToXml(%1,%2,%3)").arg(value).arg(index).arg(mode));
        ParaProcess::SetParaToXml(value, index, mode);
    }
    CallLog log;
};

class DeviceStart : public Startup {
protected:
    void SetUp() override
    {
        Startup::SetUp();
        (void)processor.release(); // the registry deletes the processor it drops
        ZORV::ZorvObject::DeleteObjectFromPool(ZORV::ENUM_PARAPROCESS);
        auto* recorder = new StartRecorder;
        processor.reset(recorder);
        this->recorder = recorder;
        ASSERT_TRUE(ZORV::ZorvObject::CreateObjectToPool(ZORV::ENUM_PARAPROCESS, recorder));
        ASSERT_TRUE(recorder->Initialize());
        if (rootfs != nullptr) {
            ASSERT_EQ(0, sysconf_openenv());
            ASSERT_EQ(0, sysconf_setenv("ver_rootfs", rootfs));
            sysconf_closeenv();
        }
        set(2369, "V1.0.0.0");
        set(2374, "1");
        set(2350, "1"); // sync on, its reference (DVI1, slot 2) without signal: the start sends the failure
        set(2351, "3");
        QCoreApplication::processEvents();
        window->log.clear();
        recorder->log.clear();
    }

    // A readiness report of item 3427 (gridd) or 3428 (plinthd) as the daemon link stores it.
    void report(int item) { processor->SetParaToXml(QStringLiteral("1"), mi(item), ZORV::ENUM_MODE_DEVICE_REPORT); }

    StartRecorder* recorder = nullptr;
    const char* rootfs = "R3.0.2"; // the root file system's version in the configuration store; null: none
};

struct ReadyCase {
    const char* name;
    bool gridd;   // ready before the report
    bool plinthd;
    int report;
    bool starts;
    const char* logged; // the flags as logged
};

std::ostream& operator<<(std::ostream& os, const ReadyCase& c) { return os << c.name; }

const ReadyCase kReady[] = {
    {"GriddFirst", false, false, 3427, false, "gridd: true ,plinthd: false"},
    {"PlinthdFirst", false, false, 3428, false, "gridd: false ,plinthd: true"},
    {"PlinthdAfterGridd", true, false, 3428, true, "gridd: true ,plinthd: true"},
    {"GriddAfterPlinthd", false, true, 3427, true, "gridd: true ,plinthd: true"},
    {"PlinthdAgainWithoutGridd", false, true, 3428, false, "gridd: false ,plinthd: true"},
    {"GriddAgainWithoutPlinthd", true, false, 3427, false, "gridd: true ,plinthd: false"},
    {"AThirdReportRunsItAgain", true, true, 3427, true, "gridd: true ,plinthd: true"},
    {"AThirdPlinthdReport", true, true, 3428, true, "gridd: true ,plinthd: true"},
};

class Readiness : public DeviceStart, public ::testing::WithParamInterface<ReadyCase> {};

TEST_P(Readiness, StartsTheDeviceOnceBothDaemonsAreReady)
{
    const ReadyCase& c = GetParam();
    processor->m_bGriddReady = c.gridd;
    processor->m_bPlinthdReady = c.plinthd;
    LogCapture log;
    report(c.report);
    EXPECT_TRUE(log.contains(QStringLiteral("DeviceStartComplateHandle, gridd:")));
    EXPECT_TRUE(log.contains(QString::fromLatin1(c.logged)));
    EXPECT_EQ(c.starts, log.contains(QStringLiteral("handle something deviceStartComplate!")));
    EXPECT_EQ(c.starts ? QStringList {"SetdeviceStartComplate()"} : QStringList(),
              window->log.calls().filter("SetdeviceStartComplate"));
    EXPECT_EQ(c.starts ? QStringList({"SetParaToXml(1,2374,1)", "SetParaToXml(R3.0.2,2369,0)"}) : QStringList(),
              recorder->log.calls());
    EXPECT_EQ(c.starts ? "R3.0.2" : "V1.0.0.0", value(2369));
    QCoreApplication::processEvents();
    // The sync state recomputed for the home window.
    EXPECT_EQ(c.starts ? QStringList {"slot_SetSynModeState(0,4)"} : QStringList(),
              window->log.calls().filter("slot_SetSynModeState("));
}

INSTANTIATE_TEST_SUITE_P(Matrix, Readiness, ::testing::ValuesIn(kReady),
                         [](const ::testing::TestParamInfo<ReadyCase>& i) { return std::string(i.param.name); });

TEST_F(DeviceStart, AProcessorAsConstructedWaitsOnlyForGridd)
{
    StartRecorder fresh;
    EXPECT_FALSE(fresh.m_bGriddReady);
    EXPECT_TRUE(fresh.m_bPlinthdReady);
}

struct DhcpCase {
    const char* netMode;
    bool stored;
};

void PrintTo(const DhcpCase& c, std::ostream* os) { *os << '"' << c.netMode << '"'; }

class Dhcp : public DeviceStart, public ::testing::WithParamInterface<DhcpCase> {};

TEST_P(Dhcp, IsHandedOnOnlyWhenStoredAsOn)
{
    set(2374, QString::fromLatin1(GetParam().netMode));
    recorder->log.clear();
    processor->DhcpInit();
    EXPECT_EQ(GetParam().stored ? QStringList {"SetParaToXml(1,2374,1)"} : QStringList(), recorder->log.calls());
}

INSTANTIATE_TEST_SUITE_P(NetModes, Dhcp,
                         ::testing::Values(DhcpCase {"1", true}, DhcpCase {"0", false},
                                           DhcpCase {"11", false}));

class WithoutVersion : public DeviceStart, public ::testing::WithParamInterface<const char*> {
protected:
    WithoutVersion() { rootfs = GetParam(); }
};

TEST_P(WithoutVersion, KeepsTheAboutItem)
{
    processor->m_bGriddReady = true;
    processor->m_bPlinthdReady = true;
    processor->DeviceStartComplateHandle();
    EXPECT_EQ("V1.0.0.0", value(2369));
    EXPECT_EQ(QStringList {"SetParaToXml(1,2374,1)"}, recorder->log.calls());
    EXPECT_EQ(QStringList {"SetdeviceStartComplate()"}, window->log.calls().filter("SetdeviceStartComplate"));
}

INSTANTIATE_TEST_SUITE_P(Values, WithoutVersion, ::testing::Values("", nullptr),
                         [](const ::testing::TestParamInfo<const char*>& i) {
                             return std::string(i.param != nullptr ? "Empty" : "Absent");
                         });

} // namespace
