#pragma once
// The screen and output data model: output resolutions, the screen record and the output clock. Output 0 is the
// programme output, output 1 the preview (monitor) output.

#include "data_basic.h"
#include "flashrecords.h"

#include <cstddef>
#include <cstdint>
#include <mutex>

#pragma pack(push, 1)
// The timing record of one output block (0x30000 + output x 0x1000). Horizontal values count FPGA clocks of two
// pixels; every position counts from the start of the sync pulse.
struct _OutputResPara {
    uint8_t SynPolInvert; // bit 0 inverts the horizontal sync, bit 1 the vertical sync
    uint16_t HsTotal;     // clocks per line
    uint16_t VsTotal;     // lines per frame
    uint16_t HsSyncStart; // horizontal sync width in clocks
    uint16_t VsSyncStart; // vertical sync width in lines
    uint16_t HsDeStart;   // first active clock of the line
    uint16_t VsDeStart;   // first active line
    uint16_t HsDeEnd;     // clock after the last active one
    uint16_t VsDeEnd;     // line after the last active one
    uint16_t VsFreq;      // frame period in microseconds
};
#pragma pack(pop)
static_assert(zorv::isFlashRecord<_OutputResPara>, "_OutputResPara is copied as bytes");
static_assert(sizeof(_OutputResPara) == 19, "_OutputResPara size");
static_assert(offsetof(_OutputResPara, HsTotal) == 1 && offsetof(_OutputResPara, VsTotal) == 3
                  && offsetof(_OutputResPara, HsSyncStart) == 5 && offsetof(_OutputResPara, VsSyncStart) == 7
                  && offsetof(_OutputResPara, HsDeStart) == 9 && offsetof(_OutputResPara, VsDeStart) == 11
                  && offsetof(_OutputResPara, HsDeEnd) == 13 && offsetof(_OutputResPara, VsDeEnd) == 15
                  && offsetof(_OutputResPara, VsFreq) == 17,
              "_OutputResPara layout");

namespace ZORV_VNTC {

// One standard timing, in pixels and lines.
struct OutputRestTimingPara_t {
    uint16_t rate; // hundredths of a hertz
    uint16_t h_active;
    uint16_t v_active;
    uint16_t h_total;
    uint16_t v_total;
    uint16_t h_sync;
    uint16_t v_sync;
    uint16_t h_de_start;
    uint16_t v_de_start;
    uint8_t polarity; // bit 0 horizontal, bit 1 vertical sync inverted
};

constexpr int kStandardTimingCount = 25;
extern const OutputRestTimingPara_t OutputResPara[kStandardTimingCount];

// FPGA output registers (device 254).
constexpr uint32_t kFpgaOutputBase = 0x30000;
constexpr uint32_t kFpgaOutputStride = 0x1000;
constexpr uint32_t kFpgaOutputLatchOffset = 0x20; // 1 takes the timing record over

// The smallest output size the timing is computed for.
constexpr uint16_t kMinOutputSize = 16;
// Frame rates an output is timed at, hundredths of a hertz: 24 to 120 Hz.
constexpr uint16_t kMinOutputFrameRate = 2400;
constexpr uint16_t kMaxOutputFrameRate = 12000;
constexpr bool OutputFrameRateOk(uint16_t frame)
{
    return frame >= kMinOutputFrameRate && frame <= kMaxOutputFrameRate;
}

class Data_Screen : public Data_Basic {
public:
    static Data_Screen* getInstance();
    static void deleteInstance();

    // Computes and writes the timing of one output: clock chip, timing record, output latch. `frame` in
    // hundredths of a hertz. A frame rate of 0 or a size below 16 has no timing and is refused.
    void OutputResSet(uint8_t output, uint16_t hor, uint16_t ver, uint16_t frame);
    // Genlock's correction: the programme output's clock in Hz, nothing else.
    void OutputResSet(double clock);
    // Applies a changed resolution: output_num 0 the programme output, nonzero the preview output.
    void OutputChangeHandler(uint8_t output_num, uint8_t change_mode);
    // Reports the resolutions, and with send_screen 1 the screen, to the panel.
    void SendSolutionPara(uint8_t send_screen);
    // Re-programs every layer and the preview scaler after a screen or resolution change.
    void ScreenChangeHandler();

    OutReSulution_T SolutionPara {}; // declared, not used
    _OutputResPara OutputTiming {};  // the record last written to output 0
    ScreenPara_T Screen2ParaReg {};
    OutResPara_T SolutionParaReg {};
    // 1 while the programme output runs at the preview resolution and shows the preview layout.
    uint8_t pvw_output_change_flg = 0;
    uint8_t output_change_flg = 0; // set by the output-resolution register block; read by nothing
    double PgmOutputclock = 0;     // Hz; one clock carries two pixels

private:
    Data_Screen();
    void writeTiming(uint8_t output, const _OutputResPara& rec, double clock);
    static Data_Screen* m_pInstance;
    static std::mutex m_lock;

    // The preview flag at the end of the previous OutputChangeHandler (0xFF before the first), and whether the
    // programme output has changed since start. The object lives as long as the process, so these last as long.
    uint8_t m_lastPvwFlag = 0xFF;
    bool m_programmeChanged = false;
};

} // namespace ZORV_VNTC
