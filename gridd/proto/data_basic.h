#pragma once
// The FPGA helpers every data-model singleton shares: the parameter latch, the millisecond delay, the picture
// freeze and the fade to and from black.

#include <cstdint>
#include <functional>
#include <mutex>

namespace ZORV_VNTC {

// Kinds of parameter the latch register 0x0000 applies (latch byte 1 << kind).
enum en_fpga_para_updata_t : int {
    EN_BASIC_PARA = 0,  // global control registers 0x2000-0x4000
    EN_INPUT_PARA = 1,  // input channel blocks
    EN_LAYER_PARA = 2,  // layer blocks and screen changes
    EN_OUTPUT_PARA = 3, // defined; output timing latches per output instead
};

// Registers of the video FPGA's global control area.
constexpr uint32_t kFpgaLatch = 0x0000;
constexpr uint32_t kFpgaDisplayMode = 0x3000; // 1 black, 2 normal picture
constexpr uint32_t kFpgaFreeze = 0x3010;      // one bit per layer
constexpr uint32_t kFpgaFadeEnable = 0x3011;
constexpr uint32_t kFpgaFadeLevel = 0x3012;   // 0 black to 127

class Data_Basic {
public:
    static Data_Basic* getInstance();
    static void deleteInstance();

    void FPGA_Para_Apply(en_fpga_para_updata_t kind);
    // Waits `ms` milliseconds with the model mutex given up (modellock.h): the records must be whole when called.
    void Sys_Delay(unsigned int ms);
    // Freezes (on 1) or releases one layer 0..2, or all layers (3); nothing while the freeze display mode holds.
    void Freeze_FPGA(uint8_t layer, uint8_t on);
    // Fades the picture to black (on 1) or back (on 0) over the general record's FtbTime.
    void FTB_FPGA(uint8_t on);

    // Tests: every wait of Sys_Delay goes to `sleep` instead of the clock (still with the model mutex given up);
    // an empty function restores the clock.
    static void SetSleepForTest(std::function<void(unsigned int ms)> sleep);

protected:
    Data_Basic() = default;

private:
    static Data_Basic* m_pInstance;
    static std::mutex m_lock;
};

} // namespace ZORV_VNTC
