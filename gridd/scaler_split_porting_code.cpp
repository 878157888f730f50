#include "scaler_split_porting_code.h"

#include <algorithm>

namespace ZORV_VNTC {

namespace {

// Neighbour pixels the filter of each type reads beside its sample, by side; the last row is the margin of a cut.
constexpr uint8_t scaler_cal_extra_data_num[EN_SCALER_SPLIT_EXTRA_DATA_NUM][EN_SCALER_SPLIT_TYPE_NUM] = {
    {0, 1, 2, 2}, // left
    {1, 2, 3, 3}, // right
    {0, 1, 2, 1}, // up
    {1, 2, 3, 2}, // down
    {4, 4, 6, 6}, // cut
};

constexpr uint64_t kPhaseOne = 1u << 16; // one pixel in 16.16

// ((in - 1) << 16) / (out - 1): the step that lands the last output pixel on the last input pixel. A single output
// pixel leaves that divisor at zero; its one sample sits at phase 0 whatever the step, so the plain ratio in / out
// is used, which is 1:1 when the input is a single pixel as well. Products are formed in 64 bits so that a wide
// picture never wraps. Both sizes are nonzero here.
uint32_t splitStep(uint32_t inSize, uint32_t outSize)
{
    if (outSize == 1)
        return static_cast<uint32_t>(static_cast<uint64_t>(inSize) << 16);
    return static_cast<uint32_t>((static_cast<uint64_t>(inSize - 1) << 16) / (outSize - 1));
}

uint64_t ceilDiv(uint64_t value, uint64_t divisor) { return (value + divisor - 1) / divisor; }

// A stripe of the source that leaves out at least one edge: the scaled pixels whose samples fall inside the stripe,
// and the source window they read, widened by the filter's margins on the cut sides.
TT_SPLIT_ERROR frontStripe(const DDR_FRONT_SPLIT_PARM_IN& in, uint32_t srcIn, uint32_t srcOut, uint32_t step,
                           DDR_FRONT_SPLIT_PARM_OUT& out)
{
    // A step of 0 (a single source pixel, magnified) samples only pixel 0: no stripe but the whole one exists.
    if (step == 0)
        return TT_ERROR_FRONT_IN_PARM;
    const uint64_t cellStart = in.InCellStartHPos;
    const uint64_t cellEnd = cellStart + in.InCellHSize; // one past the stripe
    const uint64_t firstOut = in.SrcLeftBd ? 0 : ceilDiv(cellStart << 16, step);
    uint64_t lastOut = srcOut - 1u;
    if (!in.SrcRightBd) {
        const uint64_t endOut = ceilDiv(cellEnd << 16, step);
        if (endOut == 0)
            return TT_ERROR_FRONT_IN_PARM;
        lastOut = std::min(lastOut, endOut - 1);
    }
    if (firstOut > lastOut)
        return TT_ERROR_FRONT_IN_PARM;

    const uint64_t firstSample = firstOut * step;
    const uint64_t firstPixel = firstSample >> 16;
    const uint64_t lastPixel = (lastOut * step) >> 16;
    const uint64_t leftMargin = in.SrcLeftBd ? 0u : in.SrcCutLeftExtraDataNum + in.ScalerCalLeftExtraDataNum;
    const uint64_t rightMargin = in.SrcRightBd ? 0u : in.SrcCutRightExtraDataNum + in.ScalerCalRightExtraDataNum;
    const uint64_t inStart = firstPixel > leftMargin ? firstPixel - leftMargin : 0;
    const uint64_t inEnd = in.SrcRightBd ? srcIn - 1u : std::min<uint64_t>(srcIn - 1u, lastPixel + rightMargin);
    if (inStart > inEnd)
        return TT_ERROR_FRONT_IN_PARM;

    out.OutFrontScalerHInitPhase = static_cast<uint32_t>(firstSample - inStart * kPhaseOne);
    out.OutFrontScalerHInSize = static_cast<uint32_t>(inEnd - inStart + 1);
    out.OutFrontScalerHOutSize = static_cast<uint32_t>(lastOut - firstOut + 1);
    out.OutSrcInHStartPos = static_cast<uint32_t>(inStart);
    out.OutSrcOutHStartPos = static_cast<uint32_t>(firstOut);
    return TT_SPLIT_SUCCEED;
}

// A visible stripe that leaves out the layer's left edge (and maybe its right edge): the buffer window around the
// samples of its pixels, with the filter's neighbours where the buffer has them.
TT_SPLIT_ERROR backStripe(const DDR_BACK_SPLIT_PARM_IN& in, uint32_t srcIn, uint32_t step, DDR_BACK_SPLIT_PARM_OUT& out)
{
    const uint64_t pos = in.InCellOutStartHPos;
    const uint64_t size = in.InCellOutHSize;
    const uint64_t unvalid = in.ScalerUnvalidDataNum;
    const int64_t left = in.ScalerCalLeftExtraDataNum;
    const int64_t right = in.ScalerCalRightExtraDataNum;
    const int64_t bufSize = srcIn;
    if (pos < unvalid)
        return TT_ERROR_FRONT_IN_PARM; // the discarded pixels would start before the layer

    const uint64_t phaseA = static_cast<uint64_t>(step) * (pos - unvalid);
    const int64_t first = static_cast<int64_t>(phaseA >> 16);
    const uint64_t lastOut = in.SrcRightBd ? pos + size - 1 : pos + size + unvalid - 1;
    const int64_t count = static_cast<int64_t>((static_cast<uint64_t>(step) * lastOut) >> 16) - first + 1;

    int64_t start = 0;
    int64_t inSize = 0;
    if (right < bufSize - first - 1) {
        start = first < left ? 0 : first - left;
        inSize = (first - start) + count + right;
    } else {
        // Near the buffer's right end the window is pulled left so the right neighbours stay inside. A buffer
        // narrower than the filter itself starts at 0.
        start = std::max<int64_t>(0, bufSize - right - left - 1);
        inSize = left + count + right;
    }
    if (start >= bufSize)
        return TT_ERROR_FRONT_IN_PARM;
    inSize = std::min(inSize, bufSize - start);

    out.OutBackScalerHInitPhase = static_cast<uint32_t>(phaseA - static_cast<uint64_t>(start) * kPhaseOne);
    out.OutBackScalerHInSize = static_cast<uint32_t>(inSize);
    out.OutBackInHStartPos = static_cast<uint32_t>(in.MirrorEn ? bufSize - start - inSize : start);
    out.OutBackOutHStartPos = static_cast<uint32_t>(pos - unvalid);
    if (in.SrcRightBd) {
        out.OutBackScalerHOutSize = static_cast<uint32_t>(size + unvalid);
        out.OutBackOutLeftUnVldNum = static_cast<uint8_t>(unvalid);
        out.OutBackOutRightUnVldNum = 0;
    } else {
        out.OutBackScalerHOutSize = static_cast<uint32_t>(size + 2 * unvalid);
        out.OutBackOutLeftUnVldNum = static_cast<uint8_t>(unvalid);
        out.OutBackOutRightUnVldNum = static_cast<uint8_t>(unvalid);
    }
    return TT_SPLIT_SUCCEED;
}

} // namespace

uint8_t scaler_split_get_extra_data(en_scaler_split_type type, en_scaler_split_extra_data side)
{
    const auto t = static_cast<unsigned>(type);
    const auto s = static_cast<unsigned>(side);
    if (t >= EN_SCALER_SPLIT_TYPE_NUM || s >= EN_SCALER_SPLIT_EXTRA_DATA_NUM)
        return 0;
    return scaler_cal_extra_data_num[s][t];
}

TT_SPLIT_ERROR DDRFrontSplit(const DDR_FRONT_SPLIT_PARM_IN* in, DDR_FRONT_SPLIT_PARM_OUT* out)
{
    const uint32_t srcIn = in->SrcInHSize;
    uint32_t srcOut = in->SrcOutHSize;
    if (srcIn == 0 || srcOut == 0 || in->InCellHSize == 0)
        return TT_ERROR_FRONT_IN_PARM;
    // The front scaler only shrinks unless told otherwise; enlarging is the back scaler's work.
    if (!in->SupportMagnifyEn && srcOut > srcIn)
        srcOut = srcIn;

    DDR_FRONT_SPLIT_PARM_OUT result;
    result.OutFrontScalerHStep = splitStep(srcIn, srcOut);
    if (srcIn == srcOut) {
        result.OutFrontScalerHInSize = in->InCellHSize;
        result.OutFrontScalerHOutSize = in->InCellHSize;
        result.OutSrcInHStartPos = in->InCellStartHPos;
        result.OutSrcOutHStartPos = in->InCellStartHPos;
    } else if (in->SrcLeftBd && in->SrcRightBd) {
        result.OutFrontScalerHInSize = srcIn;
        result.OutFrontScalerHOutSize = srcOut;
    } else if (frontStripe(*in, srcIn, srcOut, result.OutFrontScalerHStep, result) != TT_SPLIT_SUCCEED) {
        return TT_ERROR_FRONT_IN_PARM;
    }
    *out = result;
    return TT_SPLIT_SUCCEED;
}

TT_SPLIT_ERROR DDRBackSplit(const DDR_BACK_SPLIT_PARM_IN* in, DDR_BACK_SPLIT_PARM_OUT* out)
{
    uint32_t srcIn = in->SrcInHSize;
    const uint32_t srcOut = in->SrcOutHSize;
    const uint32_t pos = in->InCellOutStartHPos;
    const uint32_t size = in->InCellOutHSize;
    if (srcIn == 0 || srcOut == 0 || size == 0)
        return TT_ERROR_FRONT_IN_PARM;
    // The back scaler only enlarges unless told otherwise: a buffer as large as the layer is taken 1:1.
    bool unscaled = srcIn == srcOut;
    if (!in->SupportShrinkEn && srcIn >= srcOut) {
        unscaled = true;
        srcIn = srcOut;
    }

    DDR_BACK_SPLIT_PARM_OUT result;
    result.OutBackScalerHStep = splitStep(srcIn, srcOut);
    if (unscaled) {
        result.OutBackScalerHInSize = size;
        result.OutBackScalerHOutSize = size;
        const int64_t mirrored = static_cast<int64_t>(srcIn) - size - pos;
        result.OutBackInHStartPos = in->MirrorEn ? static_cast<uint32_t>(std::max<int64_t>(0, mirrored)) : pos;
        result.OutBackOutHStartPos = pos;
    } else if (in->SrcLeftBd && in->SrcRightBd) {
        result.OutBackScalerHInSize = srcIn;
        result.OutBackScalerHOutSize = srcOut;
    } else if (in->SrcLeftBd) {
        const uint64_t reach = (static_cast<uint64_t>(result.OutBackScalerHStep)
                                * (static_cast<uint64_t>(size) + in->ScalerUnvalidDataNum - 1))
                               >> 16;
        const uint64_t inSize = std::min<uint64_t>(srcIn, in->ScalerCalRightExtraDataNum + reach + 1);
        result.OutBackScalerHInSize = static_cast<uint32_t>(inSize);
        result.OutBackInHStartPos = in->MirrorEn ? static_cast<uint32_t>(srcIn - inSize) : 0;
        result.OutBackScalerHOutSize = size;
        result.OutBackOutRightUnVldNum = in->ScalerUnvalidDataNum;
    } else if (backStripe(*in, srcIn, result.OutBackScalerHStep, result) != TT_SPLIT_SUCCEED) {
        return TT_ERROR_FRONT_IN_PARM;
    }
    *out = result;
    return TT_SPLIT_SUCCEED;
}

} // namespace ZORV_VNTC
