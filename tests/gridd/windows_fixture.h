#pragma once
// A device with the default board fit (groups 0 and 1 HDMI 1.4, 2 and 3 DVI, 4 SDI, 5 and 6 optical, 7 the mosaic),
// every input 1920 x 1080 with stable timing, a 1920 x 1080 screen, and window 0 on, full screen, showing group 0.

#include "addr_global.h"
#include "data_common.h"
#include "griddharness.h"
#include "inputSource.h"
#include "mcuprocessthread.h"
#include "scaler.h"
#include "tprocess_ctl.h"

#include <cstring>

namespace zorv::test {

template <class Record>
Bytes bytesOf(const Record& r)
{
    Bytes b(sizeof r);
    std::memcpy(b.data(), &r, sizeof r);
    return b;
}

inline Bytes le32(int32_t v)
{
    const uint32_t u = static_cast<uint32_t>(v);
    return {static_cast<uint8_t>(u), static_cast<uint8_t>(u >> 8), static_cast<uint8_t>(u >> 16),
            static_cast<uint8_t>(u >> 24)};
}

inline Bytes cat(std::initializer_list<Bytes> parts)
{
    Bytes out;
    for (const Bytes& p : parts)
        out.insert(out.end(), p.begin(), p.end());
    return out;
}

class WindowsFixture : public GriddHarness {
protected:
    static constexpr uint8_t kHdmiA = 0x61; // group 0
    static constexpr uint8_t kHdmiB = 0x62; // group 1
    static constexpr uint8_t kSdi = 0x30;   // group 4
    static constexpr uint8_t kMosaic = 0xE0;
    static constexpr uint8_t kMosaicGroup = 7;

    void SetUp() override
    {
        GriddHarness::SetUp();
        buildSourceTable();
        setPowerUpState(ZORV_VNTC::kPowerUpReady);
        using namespace ZORV_VNTC;
        for (int g = 0; g < EN_INPUT_GROUP_NUM; ++g) {
            ISfromFPGA_T& r = layer()->InputSolutionSaveAllTimes[g];
            const source_t* s = InputSource::getInstance()->GetSourceByGroup(static_cast<en_input_group_t>(g));
            r.InSourceCode = s != nullptr ? static_cast<uint8_t>(s->src_code) : 0xFF;
            r.InSourceTimeState = 3;
            r.InSourceWidth = 1920;
            r.InSourceHeight = 1080;
            r.GroupNo = static_cast<uint8_t>(g);
        }
        ScreenPara_T& screen = Data_Screen::getInstance()->Screen2ParaReg;
        screen.ScrNo[0] = ScreenPos_T {0, 0, 1920, 1080};
        WindowPara_T& rec = layer()->WindowParaReg;
        rec.WinMax = 3;
        rec.WinTotal = 1;
        for (uint8_t w = 0; w < 3; ++w) {
            WinVal_T& win = rec.Win[w];
            win.WinNo = w;
            win.Priority = w;
            win.GrpNo = w;
            win.InputSource = layer()->InputSolutionSaveAllTimes[w].InSourceCode;
            win.WinWidth = 960;
            win.WinHeight = 540;
            win.TransparencyLevel = 100;
        }
        rec.Win[0].Switch = 1;
        rec.Win[0].WinWidth = 1920;
        rec.Win[0].WinHeight = 1080;
        settledMosaic();
        clearFpgaWrites();
        clearSent();
    }

    // The mosaic joins groups 0 and 1 side by side, and its input has long been reported: group 7 holds what the
    // mosaic logic makes of them (1920 x 1080, stable, at the 60 Hz it takes without a frame value of its inputs).
    void settledMosaic()
    {
        using namespace ZORV_VNTC;
        _InputMosaicPara_t& m = global()->MosaicPara;
        std::memset(&m, 0, sizeof m);
        m.RegionNum = 2;
        m.PresetRow = 1;
        m.PresetCol = 2;
        m.RegionEnable[0] = m.RegionEnable[1] = 1;
        m.InputPara[0] = MosaicPara_t {kHdmiA, 0, 0, 0, 960, 1080, {}};
        m.InputPara[1] = MosaicPara_t {kHdmiB, 1, 960, 0, 960, 1080, {}};
        layer()->InputSolutionSaveAllTimes[kMosaicGroup].InSourceFramerate = 16666;
        global()->mosaic_state_old = 3;
    }

    static ZORV_VNTC::Data_Layer* layer() { return ZORV_VNTC::Data_Layer::getInstance(); }
    static ZORV_VNTC::Data_Global* global() { return ZORV_VNTC::Data_Global::getInstance(); }
    static WinVal_T& win(int w) { return layer()->WindowParaReg.Win[w]; }
    static uint8_t flag(int n) { return ZORV_VNTC::Addr_GlobalData::getInstance()->GlobalData[n]; }

    // Queues one change message as a register block or the daemon itself would.
    template <class Record>
    void post(int32_t key, const Record& record, uint32_t uiid = kPcTask)
    {
        auto* block = new ZORV_VNTC::MCUProcessDataBlock();
        block->ipcHeader.uiid = uiid;
        block->m_key = key;
        ASSERT_TRUE(block->setData(&record, sizeof record));
        ZORV_VNTC::McuIProcessThread::instance()->addMessageToList(block);
    }

    // The frames sent to the panel at `reg` since the last clear.
    std::vector<SentFrame> reportsAt(uint32_t reg)
    {
        std::vector<SentFrame> out;
        for (const SentFrame& f : decodeFrames(sent()))
            if (f.reg == reg && f.uiid == kFpxTask && f.code == 0)
                out.push_back(f);
        return out;
    }

    // The FPGA writes of the video device, addresses only.
    std::vector<uint32_t> writeAddresses()
    {
        std::vector<uint32_t> out;
        for (const FpgaWrite& w : fpgaWrites())
            if (w.index == 0)
                out.push_back(w.addr);
        return out;
    }

    // Both scaler records as the scaler calculation makes them from `pair`.
    static std::pair<Bytes, Bytes> scalerRecords(uint8_t scaler, const ZORV_VNTC::_scaler_pair_param_t& pair)
    {
        ZORV_VNTC::_scaler_cal_param_t result {};
        ZORV_VNTC::ScalerPairConfig(scaler, &pair, &result);
        const auto in = ZORV_VNTC::InScalerRecordBytes(result.scaler_in);
        const auto out = ZORV_VNTC::OutScalerRecordBytes(result.scaler_out);
        return {Bytes(in.begin(), in.end()), Bytes(out.begin(), out.end())};
    }

    static ZORV_VNTC::_scaler_pair_param_t pairOf(uint8_t ctrl, uint8_t ch, uint8_t priority,
                                                  ZORV_VNTC::_pos_t source, ZORV_VNTC::_pos_t layerPos,
                                                  ZORV_VNTC::_pos_t output = {0, 0, 1920, 1080})
    {
        ZORV_VNTC::_scaler_pair_param_t p {};
        p.ctrl = ctrl;
        p.ch = ch;
        p.priority = priority;
        p.source_pos = source;
        p.layer_pos = layerPos;
        p.output_pos = output;
        return p;
    }

    static uint8_t channelOf(int group)
    {
        return static_cast<uint8_t>(
            ZORV_VNTC::InputSource::getInstance()->GetSourceByGroup(static_cast<en_input_group_t>(group))->input_ch);
    }
};

} // namespace zorv::test
