#pragma once
// The FPGA blocks of the input mosaic, in the register block of input channel 8: the two input regions at 0x18000
// and 0x18100 and the mosaic's output timing at 0x18200. Packed, little-endian; horizontal timing values count
// clocks of two pixels.

#include "flashrecords.h"

#include <cstddef>
#include <cstdint>

namespace ZORV_VNTC {

constexpr uint32_t kFpgaMosaicInBase = 0x18000;
constexpr uint32_t kFpgaMosaicInStride = 0x100;
constexpr uint32_t kFpgaMosaicOut = 0x18200;

#pragma pack(push, 1)

// One region: which input, how much of it, and where its cell lies in the mosaic.
struct MosaicFpgaInPara_t {
    uint8_t En;
    uint8_t SrcSel; // FPGA input channel of the region's input
    uint16_t StartHPos;
    uint16_t HDisp;
    uint16_t StartVPos;
    uint16_t VDisp;
    uint32_t DdrStartPixel;
    uint16_t DdrLineOffset;
    uint16_t OutDeHStart;
    uint16_t OutDeHEnd;
    uint16_t OutDeVStart;
    uint16_t OutDeVEnd;
};

// The mosaic's output timing.
struct MosaicFpgaOutPara_t {
    uint8_t En;
    uint8_t SyncSrcSel; // the FPGA input channel whose frame timing the mosaic follows
    uint16_t StartHPos;
    uint16_t HDisp;
    uint16_t StartVPos;
    uint16_t VDisp;
    uint8_t ModeSel;
    uint32_t DdrBaseAddr;
    uint8_t SplcieBackUpEn;
    uint8_t PolInvert;
    uint16_t HsTotal;
    uint16_t VsTotal;
    uint16_t HsSyncStart;
    uint16_t VsSyncStart;
    uint16_t HsDeStart;
    uint16_t VsDeStart;
    uint16_t HsDeEnd;
    uint16_t VsDeEnd;
    uint16_t VsFreq; // the frame period in microseconds
    uint8_t OutTimingChangeUpdate;
};

struct MosaicFpgaPara_t {
    MosaicFpgaInPara_t InPara[2];
    MosaicFpgaOutPara_t OutPara;
};

#pragma pack(pop)

static_assert(zorv::isFlashRecord<MosaicFpgaPara_t>, "FPGA blocks move as bytes");
static_assert(sizeof(MosaicFpgaInPara_t) == 24, "region block size");
static_assert(offsetof(MosaicFpgaInPara_t, DdrStartPixel) == 10 && offsetof(MosaicFpgaInPara_t, DdrLineOffset) == 14
                  && offsetof(MosaicFpgaInPara_t, OutDeHStart) == 16 && offsetof(MosaicFpgaInPara_t, OutDeVEnd) == 22,
              "region block layout");
static_assert(sizeof(MosaicFpgaOutPara_t) == 36, "output block size");
static_assert(offsetof(MosaicFpgaOutPara_t, ModeSel) == 10 && offsetof(MosaicFpgaOutPara_t, DdrBaseAddr) == 11
                  && offsetof(MosaicFpgaOutPara_t, SplcieBackUpEn) == 15 && offsetof(MosaicFpgaOutPara_t, HsTotal) == 17
                  && offsetof(MosaicFpgaOutPara_t, VsFreq) == 33
                  && offsetof(MosaicFpgaOutPara_t, OutTimingChangeUpdate) == 35,
              "output block layout");
static_assert(sizeof(MosaicFpgaPara_t) == 84, "mosaic blocks size");

} // namespace ZORV_VNTC
