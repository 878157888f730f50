#pragma once
// The image quality of every input group and the colour conversion that the FPGA applies to it.

#include "data_basic.h"
#include "flashrecords.h"

#include <cstdint>
#include <mutex>

namespace ZORV_VNTC {

class Data_Imagequality : public Data_Basic {
public:
    static Data_Imagequality* getInstance();
    static void deleteInstance();

    // Recomputes and writes the conversion of one input group.
    void IMQualityChangeHandler(uint8_t group);

    IMQua_T IMParaReg;

private:
    Data_Imagequality() = default;
    static Data_Imagequality* m_pInstance;
    static std::mutex m_lock;
};

} // namespace ZORV_VNTC
