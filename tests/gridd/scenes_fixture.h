#pragma once
// The device of the window tests (default board fit, every input 1920 x 1080 and stable, window 0 on) with the
// scene slots in flash: the helpers read a slot, write through the receive path and run the change worker.

#include "changepayloads.h"
#include "data_imagequality.h"
#include "flashlayout.h"
#include "registermap.h"
#include "windows_fixture.h"

namespace zorv::test {

constexpr uint32_t kSlotLength = 4608;
constexpr uint32_t slotAddr(uint32_t n) { return 0x3000 + n * 0x1200; }

inline Bytes slice(const Bytes& b, size_t from, size_t n)
{
    return Bytes(b.begin() + static_cast<long>(from), b.begin() + static_cast<long>(from + n));
}

inline Bytes pattern(size_t n, unsigned mul, unsigned add)
{
    Bytes b(n);
    for (size_t i = 0; i < n; ++i)
        b[i] = static_cast<uint8_t>(i * mul + add);
    return b;
}

// The header of a saved slot, byte for byte: the length 1453, the valid marker, the kind, and the function table
// of eight entries {id, offset, length} after its length 72.
inline Bytes savedHeader(uint8_t kind)
{
    Bytes h(512, 0);
    h[0] = 0xAD;
    h[1] = 0x05;
    h[10] = 0xA8;
    h[11] = kind;
    const Bytes table = hexBytes("48 00"
                                 " 00 4A 00 00 00 00 01 00 00"
                                 " 01 4A 01 00 00 A0 00 00 00"
                                 " 02 EA 01 00 00 9C 01 00 00"
                                 " 0B 86 03 00 00 A0 00 00 00"
                                 " 10 26 04 00 00 01 01 00 00"
                                 " 11 27 05 00 00 30 00 00 00"
                                 " 12 57 05 00 00 0A 00 00 00"
                                 " 13 61 05 00 00 0B 00 00 00");
    std::copy(table.begin(), table.end(), h.begin() + 256);
    return h;
}

// The default records of a cleared slot, as the device defines them.
struct Defaults {
    WinValues_T windows;
    IMQua_T quality;
    WinCutPara_T cuts;
    Bytes fractions;
    _InputMosaicPara_t mosaic;
};

inline uint8_t codeOfGroup(int g)
{
    const ZORV_VNTC::source_t* s =
        ZORV_VNTC::InputSource::getInstance()->GetSourceByGroup(static_cast<en_input_group_t>(g));
    return s != nullptr ? static_cast<uint8_t>(s->src_code) : 0xFF;
}

inline Defaults defaults(bool firstWindowOn)
{
    Defaults d;
    std::memset(&d.windows, 0, sizeof d.windows);
    d.windows.WinMax = 3;
    for (int i = 0; i < 3; ++i) {
        WinVal_T& w = d.windows.Win[i];
        w.Switch = i == 0 && firstWindowOn ? 1 : 0;
        w.GrpNo = 2;
        w.Priority = static_cast<uint8_t>(i);
        w.InputSource = codeOfGroup(2);
        w.WinStartX = 100 * i;
        w.WinStartY = 50 * i;
        w.WinWidth = 800;
        w.WinHeight = 600;
        w.TransparencyLevel = 100;
    }
    std::memset(&d.quality, 0, sizeof d.quality);
    for (int g = 0; g < 8; ++g) {
        ImageQuality_T& q = d.quality.ImageQulityParaReg[g];
        q.InputSrcCode = codeOfGroup(g);
        q.InputSrcBrightness = q.InputSrcConstrast = q.InputSrcSaturation = 50;
        q.InputSrcColorR = q.InputSrcColorG = q.InputSrcColorB = 50;
        q.GrpNo = static_cast<uint8_t>(g);
        q.InputSrcGamma = 100;
    }
    std::memset(&d.cuts, 0, sizeof d.cuts);
    d.cuts.WinTotal = 3;
    d.cuts.SgnTotal = 8;
    for (int j = 0; j < 3; ++j) {
        WinPastePara_T& c = d.cuts.WinCut[j];
        c.WinNo = static_cast<uint8_t>(j);
        c.GrpNo = 2;
        c.InputSourceCode = codeOfGroup(2);
        for (int k = 0; k < 8; ++k) {
            c.WinPaste[k].InputSourceCode = codeOfGroup(k);
            c.WinPaste[k].GrpNo = static_cast<uint8_t>(k);
            c.WinPaste[k].InCropWidth = 1920;
            c.WinPaste[k].InCropHeight = 1080;
        }
    }
    for (int e = 0; e < 24; ++e)
        d.fractions = cat({d.fractions, hexBytes("00 00 00 00 00 80 00 80")});
    std::memset(&d.mosaic, 0, sizeof d.mosaic);
    d.mosaic.RegionNum = 2;
    d.mosaic.PresetMode = 1;
    d.mosaic.PresetRow = 1;
    d.mosaic.PresetCol = 2;
    d.mosaic.RegionEnable[0] = d.mosaic.RegionEnable[1] = 1;
    for (int r = 0; r < 2; ++r) {
        const auto code = static_cast<ZORV_VNTC::en_source_code_t>(ZORV_VNTC::EN_SC_HDMI1_4_DVI_1 + r);
        const ZORV_VNTC::source_t* s = ZORV_VNTC::InputSource::getInstance()->GetSourceBySrcCode(code);
        d.mosaic.InputPara[r].SourceCode = s != nullptr ? static_cast<uint8_t>(s->src_code) : 0xFF;
        d.mosaic.InputPara[r].CardNo = s != nullptr ? static_cast<uint8_t>(s->group) : 0xFF;
        d.mosaic.InputPara[r].Width = 1920;
        d.mosaic.InputPara[r].Height = 1080;
    }
    return d;
}

// A cleared slot's default records; `inputs`, when given, are the input records the slot holds instead of none.
inline void expectDefaultRecords(const Bytes& s, bool firstWindowOn, const Bytes& inputs = {})
{
    const Defaults d = defaults(firstWindowOn);
    EXPECT_EQ(Bytes(256, 0), slice(s, 512, 256));
    EXPECT_EQ(bytesOf(d.windows), slice(s, 1024, 160));
    EXPECT_EQ(bytesOf(d.quality), slice(s, 1536, 160));
    EXPECT_EQ(d.fractions, slice(s, 2048, 192));
    EXPECT_EQ(bytesOf(d.cuts), slice(s, 2560, 412));
    EXPECT_EQ(bytesOf(d.mosaic), slice(s, 3840, 48));
    EXPECT_EQ(cat({{8}, inputs.empty() ? Bytes(256, 0) : inputs}), slice(s, 4096, 257));
    EXPECT_EQ(hexBytes("00 32 00 00 00 00 00 00 00 00"), slice(s, 4416, 10));
    EXPECT_EQ(hexBytes("00 00 28 C0 03 C0 03 00 F8 59 0D"), slice(s, 4432, 11));
    EXPECT_EQ(Bytes(64, 0), slice(s, 4448, 64));
}

class ScenesFixture : public WindowsFixture {
protected:
    // The device has powered up with the arrangement of the window tests as its working scene; crops take the
    // whole input.
    void SetUp() override
    {
        WindowsFixture::SetUp();
        for (WindowsCoef_T& w : layer()->WindowCoefParaReg)
            for (WindowsCoefPara_T& c : w.WinSrc)
                c = WindowsCoefPara_T {0, 0, 32768, 32768};
        ZORV_VNTC::Data_Preset::getInstance()->SaveScene(10, 1, 0);
        layer()->UpLoadPVWScene();
        clearFpgaWrites();
        clearSent();
    }

    Bytes slot(uint32_t n) { return flash(slotAddr(n), kSlotLength); }

    // A write through the receive path; its ack.
    uint8_t write(uint32_t reg, const Bytes& data, uint32_t sender = kPcTask)
    {
        return request(requestFrame(1, 1, reg, data), sender).ack;
    }
    Answer read(uint32_t reg, uint16_t length) { return request(readFrame(1, reg, length)); }

    // A scene command through the scene-setting registers, applied by the change worker with the changes it
    // queues in turn (`runs` in all).
    void command(uint32_t reg, const Bytes& data, uint32_t sender = kPcTask, int runs = 1)
    {
        ASSERT_EQ(0, write(reg, data, sender));
        ASSERT_EQ(runs, runChanges());
    }

    // Every frame sent to the panel since the last clear, as (register, data).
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

    // Live records with contents of their own, so that a stored copy of each is told apart from the defaults.
    void fillLiveRecords()
    {
        using namespace ZORV_VNTC;
        Data_Global* g = global();
        std::memcpy(&ZORV_VNTC::Data_Imagequality::getInstance()->IMParaReg, pattern(160, 3, 7).data(), 160);
        std::memcpy(layer()->WindowCoefParaReg, pattern(192, 5, 1).data(), 192);
        std::memcpy(&g->MosaicPara, pattern(48, 1, 0x40).data(), 48);
        std::memcpy(&g->_OSDPara, pattern(64, 1, 0x80).data(), 64);
        std::memcpy(&g->_3DPara, hexBytes("28 32 28 C0 03 20 02 00 10 20 30").data(), 11);
        g->VR_State.AudioOutputSelect = 2;
        g->VR_State.AudioVolume = 70;
        layer()->InputSolutionSaveAllTimes[3].InSourceFramerate = 16666;
    }
};

} // namespace zorv::test
