#pragma once
// The windows (layers) of the output screen: the window record, the crops of every window for every input group
// in pixels and as fractions, and the last stored input resolution of every group.

#include "data_basic.h"
#include "flashrecords.h"

#include <cstdint>
#include <mutex>

namespace ZORV_VNTC {

constexpr int kWindowCount = 3;

class Data_Layer : public Data_Basic {
public:
    static Data_Layer* getInstance();
    static void deleteInstance();

    // Recomputes the crops of every window for an input group whose stored resolution was just refreshed.
    void InputSrcChangedModify(uint8_t src);

    WindowsCoef_T WindowCoefParaReg[kWindowCount] {};
    WindowPara_T WindowParaReg {};
    WindowsCutPara_T WindowCorpsParaReg {};
    FromFPGA_T InputSolutionSaveAllTimes[EN_INPUT_GROUP_NUM] {};
    uint8_t LayerSourceChangeOnlyFlg = 0;
    uint8_t LayerSourceChangeFlg = 0;
    uint8_t LayerMainLastGrpNo = 2;

private:
    Data_Layer() = default;
    static Data_Layer* m_pInstance;
    static std::mutex m_lock;
};

} // namespace ZORV_VNTC
