#pragma once
// The screen and output data model: output resolutions, the screen record and the output clock.

#include "data_basic.h"
#include "flashrecords.h"

#include <cstdint>
#include <mutex>

namespace ZORV_VNTC {

class Data_Screen : public Data_Basic {
public:
    static Data_Screen* getInstance();
    static void deleteInstance();

    OutResPara_T SolutionParaReg {};
    ScreenPara_T Screen2ParaReg {};
    uint8_t pvw_output_change_flg = 0;

private:
    Data_Screen() = default;
    static Data_Screen* m_pInstance;
    static std::mutex m_lock;
};

} // namespace ZORV_VNTC
