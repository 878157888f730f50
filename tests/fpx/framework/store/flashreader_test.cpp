// The panel's flash reader: the nine blocks of the parameter area as the daemon's own record code wrote them, an
// erased flash, and the retries of a failing read.

#include "store/driverutil.h"
#include "fakes.h"
#include "flashlayout.h"
#include "fpxtest.h"
#include "paraprocess.h"
#include "temproot.h"

// The daemon's side: its flash access and record helpers (the two programs' headers share a name).
#include "../../gridd/driverutil.h"

#include "zorv_fault.h"
#include "zorv_flash.h"

#include <cstring>
#include <vector>

#include <gtest/gtest.h>

namespace {

using namespace zorv::fpxtest;
using ZORV::ParaProcess;
using ZORV_VNTC::DriverUtil;

std::vector<unsigned int> g_pauses;
void countPause(unsigned int us) { g_pauses.push_back(us); }

class FlashTest : public FpxTest {
protected:
    void SetUp() override
    {
        FpxTest::SetUp();
        zorv_fault_clear_all();
        g_pauses.clear();
        ZORV::driverutil::SetPauseForTest(countPause);
        ASSERT_EQ(1, DriverUtil::getInstance()->initialize()); // the library on this root, as the daemon starts
        ZORV::driverutil::getInstance();
    }
    void TearDown() override
    {
        zorv_fault_clear_all();
        ZORV::driverutil::SetPauseForTest(nullptr);
        FpxTest::TearDown();
    }

    std::vector<uint8_t> image(uint32_t offset, uint32_t length) const
    {
        const std::string all = zorv::test::readFile(m_root.at("/var/flash.bin"));
        return std::vector<uint8_t>(all.begin() + offset, all.begin() + offset + length);
    }

    zorv::test::TempRoot m_root;
};

template <class Record>
std::vector<uint8_t> bytesOf(const Record& r)
{
    std::vector<uint8_t> v(sizeof r);
    std::memcpy(v.data(), &r, sizeof r);
    return v;
}

// The blocks the processor holds, with where they lie.
struct Block {
    const char* name;
    uint32_t offset;
    uint32_t length;
    std::vector<uint8_t> (*held)(const ParaProcess&);
};

std::ostream& operator<<(std::ostream& os, const Block& b) { return os << b.name; }

const Block kBlocks[] = {
    {"General", zorv::kFlashGeneralRecord, 161, [](const ParaProcess& p) { return bytesOf(p.m_stGeneralVal); }},
    {"ThreeD", zorv::kFlash3DRecord, 11, [](const ParaProcess& p) { return bytesOf(p.m_st3DPara); }},
    {"PreviewOutputFlag", zorv::kFlashPreviewOutputFlag, 1,
     [](const ParaProcess& p) { return bytesOf(p.m_ucPvwOutputChangeFlg); }},
    {"LoadScene", zorv::kFlashLoadSceneRecord, 2, [](const ParaProcess& p) { return bytesOf(p.m_stLoadScene); }},
    {"OutputResolution", zorv::kFlashOutputResRecord, 16,
     [](const ParaProcess& p) { return bytesOf(p.m_stOutResPara); }},
    {"InputBackup", zorv::kFlashInputBackupRecord, 53,
     [](const ParaProcess& p) { return bytesOf(p.m_stInputBackupPara); }},
    {"InputSettings", zorv::kFlashInputSetRecord, 64, [](const ParaProcess& p) { return bytesOf(p.m_stInputSetPara); }},
    {"Screen", zorv::kFlashScreenRecord, 28, [](const ParaProcess& p) { return bytesOf(p.m_stScreenPara); }},
    {"WorkingScene", zorv::kFlashWorkingScene, 4608,
     [](const ParaProcess& p) { return std::vector<uint8_t>(p.m_aucWorkScene.begin(), p.m_aucWorkScene.end()); }},
};

// An image as the daemon leaves it: each record stored through its own record helper.
void writeDaemonImage()
{
    DriverUtil* d = DriverUtil::getInstance();
    GeneralVal_T general {};
    general.SourceEffect = 1;
    general.SourceEffectTime = 120;
    general.DispMode = NormalDisp;
    general.TestPatten = 7;
    const uint16_t ip[4] = {192, 168, 3, 44};
    for (int i = 0; i < 4; ++i) {
        general.IpAdr[i] = ip[i];
        general.SubMask[i] = i < 3 ? 255 : 0;
        general.GateWay[i] = static_cast<uint8_t>(i < 3 ? ip[i] : 1);
    }
    general.SceneNo = 4;
    general.SyncModeState = 1;
    general.FtbTime = 150;
    general.AudioVolume = 77;
    general.VideoBypass = 1;
    d->WriteRecordToFlash(zorv::kFlashGeneralRecord, general, "general record");

    _3D_Para_t threeD {zorv::k3DOn, 100, zorv::k3DSideBySide, {960, 540}, 1, {0x10, 0x27, 0x00}};
    d->WriteRecordToFlash(zorv::kFlash3DRecord, threeD, "3D record");
    const uint8_t preview = 1;
    d->WriteDataToFlash(zorv::kFlashParamAreaNumber, zorv::kFlashPreviewOutputFlag, 1, &preview, "preview flag");
    d->WriteRecordToFlash(zorv::kFlashLoadSceneRecord, _LoadScene_T {6, 2}, "scene-load record");

    OutResPara_T out {};
    out.OutputRes = {1, 7, 8, 1920, 1080, 5994};
    out.MvrRes = {2, 1280, 720, 6000};
    d->WriteRecordToFlash(zorv::kFlashOutputResRecord, out, "output record");

    _InputBackupPara_t backup;
    std::memset(&backup, 0, sizeof backup);
    reinterpret_cast<uint8_t*>(&backup)[0] = 0xA5; // any bytes: the panel copies the record whole
    reinterpret_cast<uint8_t*>(&backup)[sizeof backup - 1] = 0x5A;
    d->WriteRecordToFlash(zorv::kFlashInputBackupRecord, backup, "input backup");

    InputSetPara_T inputs {};
    for (int g = 0; g < 8; ++g) {
        inputs.InRes[g] = {static_cast<uint16_t>(1920 + g), static_cast<uint16_t>(1080 + g), 6000};
        inputs.InPlus[g] = {static_cast<uint8_t>(g & 1), 1};
    }
    d->WriteRecordToFlash(zorv::kFlashInputSetRecord, inputs, "input settings");

    ScreenPara_T screen {};
    screen.ScrTotal = 1;
    screen.ScrRow = 2;
    screen.ScrCols = 3;
    screen.ScrNo[0] = {-16, 8, 3840, 2160};
    d->WriteRecordToFlash(zorv::kFlashScreenRecord, screen, "screen record");

    // The working scene: the records the daemon keeps there, over a slot filled with a counting pattern.
    std::vector<uint8_t> slot(zorv::kFlashSceneSlotLength);
    for (size_t i = 0; i < slot.size(); ++i)
        slot[i] = static_cast<uint8_t>(i * 7 + 3);
    d->WriteDataToFlash(zorv::kFlashParamAreaNumber, zorv::kFlashWorkingScene, static_cast<uint32_t>(slot.size()),
                        slot.data(), "working scene");
    _InputMosaicPara_t mosaic {};
    mosaic.RegionNum = 2;
    mosaic.InputPara[1].Width = 1920;
    d->WriteRecordToFlash(zorv::kFlashWorkingSceneMosaic, mosaic, "mosaic record");
}

class DaemonImage : public FlashTest, public ::testing::WithParamInterface<Block> {};

TEST_P(DaemonImage, TheBlockIsHeldAsTheDaemonWroteIt)
{
    writeDaemonImage();
    ParaProcess p(ZORV::ENUM_PARAPROCESS);
    p.InitReadParaFrom20M();
    const Block& b = GetParam();
    EXPECT_EQ(image(b.offset, b.length), b.held(p));
    EXPECT_TRUE(g_pauses.empty()); // every read succeeded at once
}

INSTANTIATE_TEST_SUITE_P(Blocks, DaemonImage, ::testing::ValuesIn(kBlocks),
                         [](const ::testing::TestParamInfo<Block>& i) { return std::string(i.param.name); });

TEST_F(FlashTest, TheDaemonsFieldsArriveInThePanelsRecords)
{
    writeDaemonImage();
    ParaProcess p(ZORV::ENUM_PARAPROCESS);
    LogCapture log;
    p.InitReadParaFrom20M();
    EXPECT_EQ(192, +p.m_stGeneralVal.IpAdr[0]);
    EXPECT_EQ(44, +p.m_stGeneralVal.IpAdr[3]);
    EXPECT_EQ(150, +p.m_stGeneralVal.FtbTime);
    EXPECT_EQ(77, +p.m_stGeneralVal.AudioVolume);
    EXPECT_EQ(540, +p.m_st3DPara.StartPosRight[1]);
    EXPECT_EQ(1, +p.m_ucPvwOutputChangeFlg);
    EXPECT_EQ(6, +p.m_stLoadScene.LoadPVW);
    EXPECT_EQ(5994, +p.m_stOutResPara.OutputRes.OutResFrame);
    EXPECT_EQ(720, +p.m_stOutResPara.MvrRes.OutResVer);
    EXPECT_EQ(1927, +p.m_stInputSetPara.InRes[7].InResHor);
    EXPECT_EQ(-16, +p.m_stScreenPara.ScrNo[0].ScrStartX);
    _InputMosaicPara_t mosaic;
    std::memcpy(&mosaic, p.m_aucWorkScene.data() + zorv::kSceneSlotMosaic, sizeof mosaic);
    EXPECT_EQ(1920, +mosaic.InputPara[1].Width);
    EXPECT_TRUE(log.contains("<- InitReadParaFrom20M start"));
    EXPECT_TRUE(log.contains("<- InitReadParaFrom20M end"));
}

TEST_F(FlashTest, AnErasedFlashIsReadAsErasedBytes)
{
    ASSERT_EQ(0, zorv_flash_erase_image());
    ParaProcess p(ZORV::ENUM_PARAPROCESS);
    p.InitReadParaFrom20M();
    for (const Block& b : kBlocks)
        EXPECT_EQ(std::vector<uint8_t>(b.length, 0xFF), b.held(p)) << b.name;
}

TEST_F(FlashTest, BlocksWhoseReadsAllFailKeepTheConstructorsGeneralRecord)
{
    writeDaemonImage();
    ParaProcess p(ZORV::ENUM_PARAPROCESS);
    ASSERT_EQ(0, zorv_fault_arm(ZORV_FAULT_FLASH_READ, -1));
    p.InitReadParaFrom20M();
    EXPECT_EQ(bytesOf(ParaProcess::GeneralDefaults()), bytesOf(p.m_stGeneralVal));
    EXPECT_EQ(50, +p.m_stGeneralVal.SourceEffectTime);
    EXPECT_EQ(0xFF, +p.m_stGeneralVal.TestPatten);
    EXPECT_EQ(255, +p.m_stGeneralVal.IpAdr[2]);
    EXPECT_EQ(1, +p.m_stGeneralVal.FtbSupport);
    EXPECT_EQ(0, +p.m_stLoadScene.LoadPVW);
    EXPECT_EQ(0, +p.m_ucPvwOutputChangeFlg);
    EXPECT_EQ(9u * 3, g_pauses.size()); // three pauses for each of the nine blocks
    // The next load after the fault is gone takes the daemon's bytes, and a later failing one keeps them.
    zorv_fault_clear_all();
    p.InitReadParaFrom20M();
    EXPECT_EQ(192, +p.m_stGeneralVal.IpAdr[0]);
    ASSERT_EQ(0, zorv_fault_arm(ZORV_FAULT_FLASH_READ, -1));
    p.InitReadParaFrom20M();
    EXPECT_EQ(192, +p.m_stGeneralVal.IpAdr[0]);
}

// The panel starting before the daemon: it reads the image as it finds it and never makes or changes it; what the
// image does not hold reads erased, and one line says so.
struct PanelFirstCase {
    const char* name;
    long size;        // of the image before the panel starts, -1: none
    const char* line; // the one line said, null: none
};

std::ostream& operator<<(std::ostream& os, const PanelFirstCase& c) { return os << c.name; }

const PanelFirstCase kPanelFirst[] = {
    {"NoImage", -1, "flash image missing: the panel reads erased bytes (0xFF) until the daemon makes it"},
    // The image ends 16 bytes into the general record.
    {"ShortImage", 0x2010, "flash image of 8208 bytes, 16777216 expected: the panel reads erased bytes (0xFF) past its end"},
    {"WholeImage", ZORV_FLASH_SIZE, nullptr},
};

class PanelFirst : public FpxTest, public ::testing::WithParamInterface<PanelFirstCase> {
protected:
    void SetUp() override
    {
        FpxTest::SetUp();
        zorv_fault_clear_all();
        g_pauses.clear();
        ZORV::driverutil::SetPauseForTest(countPause);
        ZORV::driverutil::StartAgainForTest(); // the panel's own start on this root
    }
    void TearDown() override
    {
        ZORV::driverutil::SetPauseForTest(nullptr);
        ZORV::driverutil::StartAgainForTest();
        FpxTest::TearDown();
    }
    std::string imagePath() const { return m_root.at("/var/flash.bin"); }

    zorv::test::TempRoot m_root;
};

TEST_P(PanelFirst, ReadsTheImageAsItIsAndNeverMakesOrChangesIt)
{
    const PanelFirstCase& c = GetParam();
    std::string before;
    if (c.size >= 0) {
        before.resize(static_cast<size_t>(c.size));
        for (size_t i = 0; i < before.size(); ++i)
            before[i] = static_cast<char>(i < 0x2000 ? 0xFF : i * 5 + 1);
        ASSERT_TRUE(zorv::test::writeFile(imagePath(), before));
    }
    LogCapture log;
    ParaProcess p(ZORV::ENUM_PARAPROCESS);
    p.InitReadParaFrom20M();
    uint8_t byte = 0x3C;
    EXPECT_NE(0, ZORV::driverutil::getInstance()->WriteDataToFile(0x2000, 1, &byte)); // the daemon's to write

    EXPECT_EQ(c.size >= 0, zorv::test::fileExists(imagePath()));
    EXPECT_EQ(before, zorv::test::readFile(imagePath()));
    const QStringList lines = log.lines().filter("flash image");
    if (c.line != nullptr) {
        EXPECT_EQ(QStringList {c.line}, lines);
    } else {
        EXPECT_TRUE(lines.isEmpty()) << lines.join('\n').toStdString();
    }
    // Every block the image holds reads as it is there, and everything past its end erased.
    for (const Block& b : kBlocks) {
        std::vector<uint8_t> expected(b.length, 0xFF);
        for (uint32_t i = 0; i < b.length; ++i) {
            if (b.offset + i < before.size())
                expected[i] = static_cast<uint8_t>(before[b.offset + i]);
        }
        EXPECT_EQ(expected, b.held(p)) << b.name;
    }
    EXPECT_EQ(3u, g_pauses.size()); // only the refused write tried again

    // The daemon starting afterwards finds the image as it was, makes it whole and writes; the panel reads that.
    ASSERT_EQ(1, DriverUtil::getInstance()->initialize());
    GeneralVal_T general {};
    general.SceneNo = 6;
    DriverUtil::getInstance()->WriteRecordToFlash(zorv::kFlashGeneralRecord, general, "general record");
    p.InitReadParaFrom20M();
    EXPECT_EQ(6, +p.m_stGeneralVal.SceneNo);
}

INSTANTIATE_TEST_SUITE_P(Images, PanelFirst, ::testing::ValuesIn(kPanelFirst),
                         [](const ::testing::TestParamInfo<PanelFirstCase>& i) { return std::string(i.param.name); });

struct RetryCase {
    const char* name;
    int failing;    // reads the fault switch fails (-1: all)
    int result;     // 0 success
    size_t pauses;  // 100 us each
    int leftOver;   // the switch's count afterwards: how many tries were made
};

std::ostream& operator<<(std::ostream& os, const RetryCase& c) { return os << c.name; }

const RetryCase kRetries[] = {
    {"FirstTrySucceeds", 0, 0, 0, 0},
    {"SecondTrySucceedsAfterOnePause", 1, 0, 1, 0},
    {"ThirdTrySucceedsAfterTwoPauses", 2, 0, 2, 0},
    {"ThreeFailuresPauseThreeTimesAndFail", 3, -1, 3, 0},
    {"NoMoreThanThreeTries", 5, -1, 3, 2},
    {"EveryTryFailing", -1, -1, 3, -1},
};

class Retries : public FlashTest, public ::testing::WithParamInterface<RetryCase> {};

TEST_P(Retries, ReadAndWriteTryUpToThreeTimes)
{
    const RetryCase& c = GetParam();
    uint8_t value = 0x3C;
    for (const char* fault : {ZORV_FAULT_FLASH_WRITE, ZORV_FAULT_FLASH_READ}) {
        g_pauses.clear();
        ASSERT_EQ(0, zorv_fault_arm(fault, c.failing));
        ZORV::driverutil* flash = ZORV::driverutil::getInstance();
        uint8_t read = 0;
        const int result = fault == std::string(ZORV_FAULT_FLASH_WRITE)
                               ? flash->WriteDataToFile(0x800000, 1, &value)
                               : flash->ReadDataFromFile(0x800000, 1, &read);
        EXPECT_EQ(c.result, result) << fault;
        EXPECT_EQ(std::vector<unsigned int>(c.pauses, 100), g_pauses) << fault;
        EXPECT_EQ(c.leftOver, zorv_fault_peek(fault)) << fault;
        zorv_fault_arm(fault, 0);
        if (fault == std::string(ZORV_FAULT_FLASH_READ) && c.result == 0) {
            EXPECT_EQ(0x3C, read); // what the write of the same case stored
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Table, Retries, ::testing::ValuesIn(kRetries),
                         [](const ::testing::TestParamInfo<RetryCase>& i) { return std::string(i.param.name); });

} // namespace
