// The working-scene load as the power-up runs it first and a scene load runs it later: what it takes from the
// working slot, what it stores back, what it tells the panel in each kind of run.

#include "scenes_fixture.h"

using namespace ZORV_VNTC;
using namespace zorv::test;

namespace {

constexpr uint32_t kWorking = 0xE400;

class WorkingSceneLoad : public GriddHarness {
protected:
    void SetUp() override
    {
        GriddHarness::SetUp();
        buildSourceTable();
        // What the power-up has measured before the load: every group with a source 1920 x 1080 and stable.
        for (int g = 0; g < 8; ++g) {
            ISfromFPGA_T& r = layer()->InputSolutionSaveAllTimes[g];
            r.InSourceCode = codeOfGroup(g);
            r.InSourceTimeState = 3;
            r.InSourceWidth = 1920;
            r.InSourceHeight = 1080;
            r.GroupNo = static_cast<uint8_t>(g);
        }
        Data_Screen::getInstance()->Screen2ParaReg.ScrNo[0] = ScreenPos_T {0, 0, 1920, 1080};
    }

    static Data_Layer* layer() { return Data_Layer::getInstance(); }
    static Data_Global* global() { return Data_Global::getInstance(); }

    // A stored working scene: window w on, showing group w; window 0's crop of group 0 the top left quarter as
    // fractions, with a pixel crop that does not match them; the given 3D record; an OSD record of its own.
    void storeWorkingScene(const Bytes& threeD)
    {
        writeFlash(kWorking, savedHeader(2));
        WinValues_T w;
        std::memset(&w, 0, sizeof w);
        w.WinMax = 3;
        w.WinTotal = 3;
        for (int i = 0; i < 3; ++i) {
            w.Win[i].Switch = 1;
            w.Win[i].WinNo = static_cast<uint8_t>(i);
            w.Win[i].GrpNo = static_cast<uint8_t>(i);
            w.Win[i].Priority = static_cast<uint8_t>(i);
            w.Win[i].InputSource = codeOfGroup(i);
            w.Win[i].WinStartX = 200 * i;
            w.Win[i].WinWidth = 640;
            w.Win[i].WinHeight = 360;
            w.Win[i].TransparencyLevel = 100;
        }
        m_windows = bytesOf(w);
        writeFlash(kWorking + 1024, m_windows);
        m_quality = pattern(160, 3, 1);
        writeFlash(kWorking + 1536, m_quality);
        Bytes fractions;
        for (int e = 0; e < 24; ++e)
            fractions = cat({fractions, hexBytes(e == 0 ? "00 00 00 00 00 40 00 40" : "00 00 00 00 00 80 00 80")});
        writeFlash(kWorking + 2048, fractions);
        WinCutPara_T cuts;
        std::memset(&cuts, 0, sizeof cuts);
        cuts.WinTotal = 3;
        cuts.SgnTotal = 8;
        for (int j = 0; j < 3; ++j) {
            cuts.WinCut[j].WinNo = static_cast<uint8_t>(j);
            for (int k = 0; k < 8; ++k) {
                cuts.WinCut[j].WinPaste[k].GrpNo = static_cast<uint8_t>(k);
                cuts.WinCut[j].WinPaste[k].InCropWidth = 100;
                cuts.WinCut[j].WinPaste[k].InCropHeight = 100;
            }
        }
        writeFlash(kWorking + 2560, bytesOf(cuts));
        m_mosaic = pattern(48, 1, 0x30);
        writeFlash(kWorking + 3840, m_mosaic);
        writeFlash(kWorking + 4416, hexBytes("03 28 00 00 00 00 00 00 00 00"));
        writeFlash(kWorking + 4432, threeD);
        m_osd = pattern(64, 1, 0x90);
        writeFlash(kWorking + 4448, m_osd);
    }

    std::vector<std::pair<uint32_t, Bytes>> panelReports()
    {
        std::vector<std::pair<uint32_t, Bytes>> out;
        for (const SentFrame& f : decodeFrames(sent()))
            if (f.uiid == kFpxTask && f.code == 0)
                out.emplace_back(f.reg, f.data);
        return out;
    }
    std::vector<uint32_t> panelRegisters()
    {
        std::vector<uint32_t> out;
        for (const auto& r : panelReports())
            out.push_back(r.first);
        return out;
    }
    Bytes reportAt(uint32_t reg)
    {
        for (const auto& r : panelReports())
            if (r.first == reg)
                return r.second;
        return {};
    }
    // The bytes written to the freeze register, in order.
    Bytes freezeWrites()
    {
        Bytes out;
        for (const FpgaWrite& w : fpgaWrites())
            if (w.index == 0 && w.addr == kFpgaFreeze)
                out.push_back(w.data.at(0));
        return out;
    }

    // The stored image-quality record as the load leaves it: the conversion of each group below the mosaic group
    // notes the source code it was applied to in the group's entry.
    Bytes appliedQuality() const
    {
        Bytes q = m_quality;
        InputSource* in = InputSource::getInstance();
        for (int g = 0; g < static_cast<int>(in->InputMosaicGroup); ++g)
            if (const source_t* s = in->GetSourceByGroup(static_cast<en_input_group_t>(g)))
                q[20 * g + offsetof(ImageQuality_T, InputSrcCode)] = static_cast<uint8_t>(s->src_code);
        return q;
    }

    Bytes m_windows, m_quality, m_mosaic, m_osd;
};

const Bytes k3DSideBySide = hexBytes("A8 32 28 C0 03 1C 02 07 01 02 03");

const std::vector<uint32_t> kStartUpReports = {0x02002001, 0x02002002, 0x13411000};

TEST_F(WorkingSceneLoad, OnAnErasedFlashTheDefaultSceneIsStoredAndLoaded)
{
    layer()->InputSolutionSaveAllTimes[4].InSourceFramerate = 16666;
    const Bytes inputs = bytesOf(layer()->InputSolutionSaveAllTimes);
    layer()->UpLoadPVWScene();

    EXPECT_EQ(kStartUpReports, panelRegisters());
    EXPECT_EQ(Bytes {0}, reportAt(0x02002001));
    EXPECT_EQ(hexBytes("F8 59 0D"), reportAt(0x02002002));
    EXPECT_EQ(Bytes(64, 0), reportAt(0x13411000));

    // The slot is a valid working scene now, so that what is changed later is kept over a restart.
    const Bytes s = flash(kWorking, 4608);
    EXPECT_EQ(savedHeader(2), slice(s, 0, 512));
    EXPECT_EQ(bytesOf(defaults(true).windows), slice(s, 1024, 160)) << "window 0 on, as after a factory reset";
    EXPECT_EQ(bytesOf(defaults(true).windows), bytesOf(layer()->WindowParaReg));
    EXPECT_EQ(inputs, slice(s, 4097, 256)) << "the measured inputs stay in the slot";
    EXPECT_EQ(hexBytes("00 00 28 C0 03 C0 03 00 F8 59 0D"), flash(0x2400, 11));
    EXPECT_EQ(Bytes(64, 0), bytesOf(global()->_OSDPara));
    EXPECT_TRUE(freezeWrites().empty());
}

TEST_F(WorkingSceneLoad, AtStartUpAStoredSceneIsLoadedWithItsOsdAndItsCropsRecomputed)
{
    storeWorkingScene(k3DSideBySide);
    // The power-up loads the stored 3D record first: the same record in the scene needs no new output timing.
    writeFlash(0x2400, k3DSideBySide);
    global()->Init3DPara();
    layer()->UpLoadPVWScene();

    EXPECT_EQ(kStartUpReports, panelRegisters());
    EXPECT_EQ(Bytes {0x07}, reportAt(0x02002001));
    EXPECT_EQ(hexBytes("01 02 03"), reportAt(0x02002002));
    EXPECT_EQ(m_osd, reportAt(0x13411000));
    EXPECT_EQ(m_osd, bytesOf(global()->_OSDPara));

    EXPECT_EQ(m_windows, bytesOf(layer()->WindowParaReg));
    EXPECT_EQ(appliedQuality(), bytesOf(Data_Imagequality::getInstance()->IMParaReg));
    EXPECT_EQ(m_mosaic, bytesOf(global()->MosaicPara));
    EXPECT_EQ(k3DSideBySide, bytesOf(global()->_3DPara));
    EXPECT_EQ(k3DSideBySide, flash(0x2400, 11));
    EXPECT_EQ(3, global()->VR_State.AudioOutputSelect);
    EXPECT_EQ(40, global()->VR_State.AudioVolume);

    // The pixel crop follows the fractions: a quarter of a 1920 x 1080 input is 960 x 540 at 0, 0.
    const SourcePara_T& c = layer()->WindowCorpsParaReg.WinCut[0].WinPaste[0];
    EXPECT_EQ(960, +c.InCropWidth);
    EXPECT_EQ(540, +c.InCropHeight);
    EXPECT_EQ(bytesOf(layer()->WindowCorpsParaReg), flash(0xEE00, 412));
    EXPECT_EQ(m_windows, flash(0xE800, 160));
    EXPECT_EQ(appliedQuality(), flash(0xEA00, 160));
    EXPECT_TRUE(freezeWrites().empty());
}

TEST_F(WorkingSceneLoad, AStoredAudioOutOfRangeIsRepairedAsTheGeneralRecordIs)
{
    struct Case {
        Bytes stored;
        uint8_t output;
        uint8_t volume;
    };
    const Case cases[] = {{hexBytes("F0 64"), 0xF0, 100}, {hexBytes("04 00"), 4, 0}, {hexBytes("05 65"), 0, 50},
                          {hexBytes("FF FF"), 0, 50}};
    for (const Case& c : cases) {
        storeWorkingScene(k3DSideBySide);
        writeFlash(kWorking + 4416, c.stored);
        layer()->UpLoadPVWScene();
        EXPECT_EQ(c.output, global()->VR_State.AudioOutputSelect) << +c.stored[0];
        EXPECT_EQ(c.volume, global()->VR_State.AudioVolume) << +c.stored[1];
    }
}

// A scene load copies the scene's whole slot, its OSD record too, over the working slot: the reload keeps the live
// OSD record, tells the panel that one, and stores it back in the working slot for the next start.
TEST_F(WorkingSceneLoad, AReloadKeepsTheLiveOsdRecord)
{
    storeWorkingScene(k3DSideBySide);
    layer()->UpLoadPVWScene(); // the power-up's run takes the stored one
    ASSERT_EQ(m_osd, bytesOf(global()->_OSDPara));
    const Bytes live = pattern(64, 3, 0x11);
    std::memcpy(&global()->_OSDPara, live.data(), live.size());
    writeFlash(kWorking + 4448, pattern(64, 5, 0x22)); // the loaded scene's own
    clearSent();

    layer()->UpLoadPVWScene();
    EXPECT_EQ(live, bytesOf(global()->_OSDPara));
    EXPECT_EQ(live, reportAt(0x13411000));
    EXPECT_EQ(live, flash(kWorking + 4448, 64));
}

struct ReloadCase {
    const char* name;
    Bytes threeD;
    std::vector<std::pair<uint32_t, Bytes>> rightEye; // the right-eye start report, if any
};

void PrintTo(const ReloadCase& c, std::ostream* os) { *os << c.name; }

class WorkingSceneReload : public WorkingSceneLoad, public ::testing::WithParamInterface<ReloadCase> {};

TEST_P(WorkingSceneReload, FreezesAndTellsThePanelEveryRecordLoaded)
{
    const ReloadCase& c = GetParam();
    storeWorkingScene(c.threeD);
    layer()->UpLoadPVWScene(); // the power-up's run
    // A scene load has replaced the slot's crop record: a reload takes it as it is.
    WinCutPara_T cuts;
    std::memcpy(&cuts, flash(0xEE00, 412).data(), sizeof cuts);
    cuts.WinCut[0].WinPaste[0].InCropWidth = 100;
    writeFlash(0xEE00, bytesOf(cuts));
    clearSent();
    clearFpgaWrites();

    layer()->UpLoadPVWScene();

    std::vector<uint32_t> expected;
    for (uint32_t w = 0; w < 3; ++w) {
        expected.push_back(zorv::reg::layerReport(w));
        expected.push_back(zorv::reg::windowCropReport(w, w));
    }
    expected.push_back(0x1300009E);
    for (uint32_t reg : {0x02000039u, 0x02000041u, 0x02000042u})
        expected.push_back(reg);
    for (const auto& r : c.rightEye)
        expected.push_back(r.first);
    expected.push_back(0x02002001);
    expected.push_back(0x02002002);
    for (uint32_t g = 0; g < 7; ++g) // the groups below the mosaic group, which is 7 with this fit
        expected.push_back(zorv::reg::imageQualityReport(g));
    expected.push_back(0x13411000);
    expected.push_back(0x13060000);
    EXPECT_EQ(expected, panelRegisters());

    EXPECT_EQ(slice(m_windows, 16, 48), reportAt(zorv::reg::layerReport(0)));
    EXPECT_EQ(hexBytes("03 28"), reportAt(0x1300009E));
    EXPECT_EQ(slice(c.threeD, 0, 1), reportAt(0x02000039));
    EXPECT_EQ(slice(c.threeD, 1, 1), reportAt(0x02000041));
    EXPECT_EQ(slice(c.threeD, 2, 1), reportAt(0x02000042));
    for (const auto& r : c.rightEye)
        EXPECT_EQ(r.second, reportAt(r.first));
    EXPECT_EQ(slice(appliedQuality(), 120, 20), reportAt(zorv::reg::imageQualityReport(6)));
    EXPECT_EQ(m_osd, reportAt(0x13411000));
    EXPECT_EQ(m_mosaic, reportAt(0x13060000));

    EXPECT_EQ(100, +layer()->WindowCorpsParaReg.WinCut[0].WinPaste[0].InCropWidth) << "not recomputed";
    // Frozen for the load, released after it.
    EXPECT_EQ(hexBytes("FF 00"), freezeWrites());
}

INSTANTIATE_TEST_SUITE_P(
    ThreeD, WorkingSceneReload,
    ::testing::Values(ReloadCase {"SideBySide", k3DSideBySide, {{0x02000089, hexBytes("C0 03")}}},
                      ReloadCase {"TopAndBottom", hexBytes("A8 32 08 C0 03 1C 02 07 01 02 03"),
                                  {{0x0200008B, hexBytes("1C 02")}}},
                      ReloadCase {"WithoutOffset", hexBytes("A8 32 18 C0 03 1C 02 07 01 02 03"), {}}),
    [](const ::testing::TestParamInfo<ReloadCase>& info) { return std::string(info.param.name); });

} // namespace
