// The image quality of an input group turned into the colour conversion of the FPGA channel that carries it.

#include "data_imagequality.h"

#include "data_common.h"
#include "driverutil.h"
#include "imagequality.h"
#include "inputSource.h"
#include "singleton.h"
#include "vntctrace.h"

#include <cstring>

namespace ZORV_VNTC {

namespace {

// The colour format a board reports as the conversion's colour standard.
en_csc_std_t standardOf(uint8_t csc)
{
    // 4:4:4 and 4:2:2 share a result because only the matrix and the range count here, not the
    // chroma sampling. 4:2:0 is taken as limited-range BT.709, and full-range RGB and any unlisted
    // value end in the default.
    switch (csc) {
    case EN_CSC_RGB_LIMIT:
        return EN_CSC_STD_LIMIT_RGB;
    case EN_CSC_YUV444_BT601_FULL:
    case EN_CSC_YUV422_BT601_FULL:
        return EN_CSC_STD_BT601;
    case EN_CSC_YUV444_BT601_LIMIT:
    case EN_CSC_YUV422_BT601_LIMIT:
        return EN_CSC_STD_LIMIT_BT601;
    case EN_CSC_YUV444_BT709_FULL:
    case EN_CSC_YUV422_BT709_FULL:
        return EN_CSC_STD_BT709;
    case EN_CSC_YUV444_BT709_LIMIT:
    case EN_CSC_YUV422_BT709_LIMIT:
    case EN_CSC_YUV420:
        return EN_CSC_STD_LIMIT_BT709;
    default:
        return EN_CSC_STD_RGB;
    }
}

// The channel's conversion mode: RGB passes, YCbCr 4:2:2 is taken apart by the channel (mode 11 on the channels of
// groups 0 to 3, 9 on the others), every other YCbCr form is 8. From the second hardware version on, bit 1 is
// clear.
uint8_t conversionMode(uint8_t csc, uint8_t group)
{
    // The 4:2:2 test below is a range comparison, so it depends on the four 4:2:2 values lying
    // together in the enum.
    uint8_t mode = 8;
    if (csc == EN_CSC_RGB_FULL || csc == EN_CSC_RGB_LIMIT)
        mode = 0;
    else if (csc >= EN_CSC_YUV422_BT601_FULL && csc <= EN_CSC_YUV422_BT709_LIMIT)
        mode = group <= EN_INPUT_D ? 11 : 9;
    // Clearing bit 1 turns 11 (binary 1011) into 9 (1001) and leaves 0, 8 and 9 as they are, so
    // here all groups share one 4:2:2 mode.
    if (Data_Global::getInstance()->HwVersion[1] > 1)
        mode = static_cast<uint8_t>(mode & ~0x02);
    return mode;
}

// Takes the full-width code, not the byte kept in the records, so a larger code cannot wrap into
// the SDI range.
bool isSdiCode(int32_t code) { return code >= EN_SC_SDI_1 && code <= 0x3F; }

void traceRecord(uint8_t group, const ImageQuality_T& q)
{
    VNTC_LOG(kTraceInfo, " input = " << group);
    VNTC_LOG(kTraceInfo, " input GrpNo= " << q.GrpNo);
    VNTC_LOG(kTraceInfo, " input InputSrcCode= " << q.InputSrcCode);
    VNTC_LOG(kTraceInfo, " input InputSrcBrightness= " << q.InputSrcBrightness);
    VNTC_LOG(kTraceInfo, " input InputSrcConstrast= " << q.InputSrcConstrast);
    VNTC_LOG(kTraceInfo, " input InputSrcSaturation= " << q.InputSrcSaturation);
    VNTC_LOG(kTraceInfo, " input InputSrcHue= " << q.InputSrcHue);
    VNTC_LOG(kTraceInfo, " input InputSrcColorR= " << q.InputSrcColorR << " InputSrcColorG= " << q.InputSrcColorG
                                                 << " InputSrcColorB= " << q.InputSrcColorB);
    VNTC_LOG(kTraceInfo, " input InputSrcGamma= " << q.InputSrcGamma);
    VNTC_LOG(kTraceInfo, " input InputColorRange= " << q.InputColorRange);
}

} // namespace

VNTC_SINGLETON(Data_Imagequality)

void Data_Imagequality::IMQualityChangeHandler(uint8_t group)
{
    // The group indexes both the stored input and the image quality records below, so it is
    // checked before either is touched.
    if (group >= EN_INPUT_GROUP_NUM) {
        VNTC_LOG(kTraceError, "IMQualityChangeHandler invalid input group " << group);
        return;
    }
    const source_t* src = InputSource::getInstance()->GetSourceByGroup(static_cast<en_input_group_t>(group));
    if (src == nullptr) {
        VNTC_LOG(kTraceError,
                 "=============Error! IMQualityChangeHandler GetSourceByGroup is NULL!!!! ===================");
        return;
    }
    const uint8_t code = static_cast<uint8_t>(src->src_code);
    ISfromFPGA_T& stored = Data_Layer::getInstance()->InputSolutionSaveAllTimes[group];
    // Corrected ahead of the channel check, so a group whose channel has no conversion still gets
    // its stored source code updated.
    if (stored.InSourceCode != code) {
        VNTC_LOG(kTraceInfo, "============================ ReadPara SrcCode error changed! src_code:" << code);
        stored.InSourceCode = code;
    }
    uint8_t csc = stored.ColorSpace;
    // A negative channel would wrap to a huge value in the unsigned address calculation below.
    if (src->input_ch < 0 || src->input_ch >= kFpgaCscChannels) {
        VNTC_LOG(kTraceInfo, "======== IMQualityChangeHandler input_ch= " << src->input_ch);
        return;
    }
    // SDI carries RGB to the channel, whatever the board reports.
    if (isSdiCode(src->src_code))
        csc = EN_CSC_RGB_FULL;
    const en_csc_std_t standard = standardOf(csc);

    DriverUtil* driver = DriverUtil::getInstance();
    // The address follows the source's channel, not the group: channel 3 gives 0x13000, so its
    // mode is at 0x13106 and its values start at 0x13200.
    const uint32_t block = kFpgaInputChannelBase + static_cast<uint32_t>(src->input_ch) * kFpgaInputChannelStride;
    const uint8_t yuv_para = conversionMode(csc, group);
    VNTC_LOG(kTraceInfo, "yuv_para = " << yuv_para);
    driver->FPGA_WriteOneWord(kFpgaVideo, block + kFpgaCscModeOffset, yuv_para);

    ImageQuality_T& record = IMParaReg.ImageQulityParaReg[group];
    traceRecord(group, record);
    if (record.InputSrcCode != code) {
        record.InputSrcCode = code;
        VNTC_LOG(kTraceInfo, "Update ImageQuality Src = " << code);
    }

    int16_t values[kFpgaQualityValues];
    // The array starts uninitialised and is sent whole, so the calculation has to fill every
    // entry.
    ImgQualityParaCalc(static_cast<uint8_t>(standard), record, values);
    uint8_t bytes[2 * kFpgaQualityValues];
    // Low byte first: -2 becomes 0xFFFE and is sent as FE, FF.
    for (int i = 0; i < kFpgaQualityValues; ++i) {
        const uint16_t v = static_cast<uint16_t>(values[i]);
        bytes[2 * i] = static_cast<uint8_t>(v);
        bytes[2 * i + 1] = static_cast<uint8_t>(v >> 8);
    }
    driver->FPGA_WriteBlock(kFpgaVideo, block + kFpgaCscValuesOffset, sizeof bytes, bytes);
    driver->FPGA_WriteOneWord(kFpgaVideo, block + kFpgaCscEndOffset, 0);
    // Comes last, so the mode, the values and the closing 0 are all written before the input
    // parameters are latched.
    FPGA_Para_Apply(EN_INPUT_PARA);
}

} // namespace ZORV_VNTC
