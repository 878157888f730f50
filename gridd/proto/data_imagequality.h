#pragma once
// The image quality of every input group and the colour conversion that the FPGA applies to it.

#include "data_basic.h"
#include "flashrecords.h"

#include <cstdint>
#include <mutex>

namespace ZORV_VNTC {

// The colour conversion of input channel ch, in its block 0x10000 + ch x 0x1000 of the video FPGA.
constexpr uint32_t kFpgaInputChannelBase = 0x10000;
constexpr uint32_t kFpgaInputChannelStride = 0x1000;
constexpr uint32_t kFpgaCscModeOffset = 0x106;  // conversion mode: 0 RGB, 8, 9 or 11 YCbCr
constexpr uint32_t kFpgaCscValuesOffset = 0x200; // 13 signed 16-bit values (imagequality.h)
constexpr uint32_t kFpgaCscEndOffset = 0x21A;    // written 0 after the values
// Channels from here on (the mosaic and the genlock reference) have no conversion.
constexpr int32_t kFpgaCscChannels = 8;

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
