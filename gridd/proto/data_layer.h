#pragma once
// The windows (layers) of the output screen: the window record, the crops of every window for every input group
// in pixels and as fractions, and the last stored input resolution of every group. Layer n of the video FPGA draws
// window n; scaler 3 draws the preview output.

#include "data_basic.h"
#include "flashrecords.h"
#include "scaler.h"

#include <cstdint>
#include <mutex>

namespace ZORV_VNTC {

constexpr int kWindowCount = 3;

// Crop fractions count in 1/32768 of the input width or height.
constexpr unsigned kCropFractionShift = 15;
// What a crop is measured against while its group has no valid timing.
constexpr uint16_t kNoTimingWidth = 1920;
constexpr uint16_t kNoTimingHeight = 1080;
// The smallest crop the input scaler takes, in pixels.
constexpr uint32_t kMinCropSize = 64;

// FPGA layer registers (device 254): the scaler block of layer n starts at kFpgaScalerBase + n x kFpgaScalerStride.
constexpr uint32_t kFpgaScalerBase = 0x20000;
constexpr uint32_t kFpgaScalerStride = 0x1000;
constexpr uint32_t kFpgaOutScalerOffset = 0x40;
constexpr uint32_t kFpgaTransparencyOffset = 0x6A;
constexpr uint32_t kFpgaSourceSwitchMix = 0x3013;   // 1 while a source transition mixes two layers
constexpr uint32_t kFpgaSourceSwitchLevel = 0x3014; // mix level 0 to 127
constexpr uint32_t kFpgaPreviewConfig = 0x3015;

// Window and group numbers that arrive in messages and records: outside the three windows or the eight groups they
// would index past the records. False, with an Error line naming `what`, for a number out of range.
bool WindowInRange(unsigned window, const char* what);
bool GroupInRange(unsigned group, const char* what);

// The limits every pixel crop of an input W x H gets: at least 64 x 64, and inside the input (a crop that leaves it
// takes the whole width or height).
void LimitCrop(uint32_t W, uint32_t H, uint32_t& x, uint32_t& y, uint32_t& width, uint32_t& height);

// v x f / 32768 rounded half up: a crop fraction applied to an input size.
uint32_t RoundedFraction(uint16_t v, uint16_t f);
// x as a fraction of `size`, in 1/32768, kept to 16 bits.
uint16_t CropFraction(uint16_t x, uint16_t size);

class Data_Layer : public Data_Basic {
public:
    static Data_Layer* getInstance();
    static void deleteInstance();

    // Layer programming. Programs layer WinIn from window WinIn and latches the layer parameters when `updata` is
    // nonzero; a caller that programs several layers passes 0 and latches once afterwards.
    void WindowsUpdate(uint8_t WinIn, uint8_t updata);
    // Builds the scaler pair of one window; may correct win_para->InputSource from the source table. Without a
    // source for the window's group the pair stays as the caller cleared it (the layer goes off).
    void WinInfoConvert(FromFPGA_T* input_res, WinVal_T* win_para, WinPastePara_T* win_paste_para,
                        WindowsCoefPara_T* win_coef_para, ScreenPos_T* scr_pos, _scaler_pair_param_t* scaler_para);
    // Writes both records of one scaler; latches nothing.
    void SendScalerPara2Fpga(uint8_t scaler_num, _scaler_cal_param_t* scaler_cal_para);
    // Writes the transparency of one layer; the handler form also latches the layer parameters.
    void TransparencyChanged(uint8_t WinIn);
    void TransparencyChangedHnadler(uint8_t WinIn);
    // Programs the preview scaler and latches.
    void PvwWindowsUpdate(uint8_t cfg_mode);

    // Crops. Turns the pixel crops of window WinIn into fractions, stores them and programs the layer.
    void WindowsCutParaHandler(uint8_t WinIn);
    // Recomputes the crops of every window for an input group whose stored resolution was just refreshed.
    void InputSrcChangedModify(uint8_t src);
    // Recomputes one window's pixel crop for one group from its fractions.
    void WinCorpUpdata(uint8_t group, WinPastePara_T* win_paste_para, WindowsCoef_T* win_coef_para);
    // Reports the crop of window WinIn for the group it shows.
    void WindowCutReport(uint8_t WinIn);

    // Window changes. Applies a change of window WinIn's switch, position or whole entry; a change of its source.
    void WindowsChangedHandler(uint8_t WinIn);
    void WindowsSourceChangedHandler(uint8_t WinIn);

    // Working-scene load: applies the scene in the working slot to the data model and the FPGA. The first run after
    // the data model is built is the start-up run, every later one a reload.
    void UpLoadPVWScene();

    // The records of the working scene in flash: the window record, the window crops, the crop fractions and the
    // input records of every group.
    void StoreWindowRecord();
    void StoreWindowCuts();
    void StoreCropFractions();
    void StoreInputRecords();

    WindowsCoef_T WindowCoefParaReg[kWindowCount] {};
    WindowPara_T WindowParaReg {};
    WindowsCutPara_T WindowCorpsParaReg {};
    FromFPGA_T InputSolutionSaveAllTimes[EN_INPUT_GROUP_NUM] {};
    uint8_t LayerSourceChangeOnlyFlg = 0;
    uint8_t LayerSourceChangeFlg = 0;
    uint8_t LayerMainLastGrpNo = 2;

private:
    Data_Layer() = default;
    // Programs layer WinIn from the given window, crops and fractions (WindowsUpdate passes window WinIn's own;
    // the source transition a copy of window 0's); the group and source code corrections go into `win`.
    void programLayer(uint8_t WinIn, WinVal_T& win, WinPastePara_T& cut, WindowsCoef_T& coef, uint8_t updata);
    void writeTransparency(uint8_t layerNo, uint8_t level);
    void softSourceTransition(uint16_t effectTime);
    void holdOldSourceOnLayer1();
    // 0 until the working scene was loaded once: kept with the model, which lives as long as the process.
    uint8_t power_on_flg = 0;
    static Data_Layer* m_pInstance;
    static std::mutex m_lock;
};

} // namespace ZORV_VNTC
