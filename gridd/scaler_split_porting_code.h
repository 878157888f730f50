#pragma once
// Stripe arithmetic of the two FPGA scalers of a layer: the front (input) scaler that shrinks the source into the
// layer's DDR buffer, and the back (output) scaler that enlarges the visible part of that buffer onto the output.
// One call handles one direction; the vertical direction uses the same records with heights. Steps and phases are
// 16.16 fixed point, input pixels per output pixel.

#include <cstdint>

namespace ZORV_VNTC {

enum TT_SPLIT_ERROR {
    TT_ERROR_FRONT_IN_PARM = 0,
    TT_SPLIT_SUCCEED = 1,
};

// Filter kinds of the scalers; they differ in how many neighbour pixels the filter reads.
enum en_scaler_split_type {
    EN_SCALER_SPLIT_TYPE_LQ = 0,
    EN_SCALER_SPLIT_TYPE_MQ_10 = 1,
    EN_SCALER_SPLIT_TYPE_MQ_15 = 2,
    EN_SCALER_SPLIT_TYPE_HQ_10 = 3,
    EN_SCALER_SPLIT_TYPE_NUM = 4,
};

enum en_scaler_split_extra_data {
    EN_SCALER_SPLIT_EXTRA_DATA_LEFT = 0,
    EN_SCALER_SPLIT_EXTRA_DATA_RIGHT = 1,
    EN_SCALER_SPLIT_EXTRA_DATA_UP = 2,
    EN_SCALER_SPLIT_EXTRA_DATA_DOWN = 3,
    EN_SCALER_SPLIT_EXTRA_DATA_CUT = 4,
    EN_SCALER_SPLIT_EXTRA_DATA_NUM = 5,
};

struct DDR_FRONT_SPLIT_PARM_IN {
    bool SrcLeftBd = false;  // the stripe touches the left (top) edge of the source
    bool SrcRightBd = false; // the stripe touches the right (bottom) edge of the source
    uint32_t SrcInHSize = 0;  // source size before scaling
    uint32_t SrcOutHSize = 0; // source size after scaling
    uint32_t InCellStartHPos = 0; // the stripe of the source
    uint32_t InCellHSize = 0;
    uint8_t SrcCutLeftExtraDataNum = 0; // margins the filter needs beside a cut
    uint8_t SrcCutRightExtraDataNum = 0;
    uint8_t ScalerCalLeftExtraDataNum = 0;
    uint8_t ScalerCalRightExtraDataNum = 0;
    bool SupportMagnifyEn = false;
};

struct DDR_FRONT_SPLIT_PARM_OUT {
    uint32_t OutFrontScalerHStep = 0;      // 16.16
    uint32_t OutFrontScalerHInitPhase = 0; // 16.16, relative to OutSrcInHStartPos
    uint32_t OutFrontScalerHInSize = 0;
    uint32_t OutFrontScalerHOutSize = 0;
    uint32_t OutSrcInHStartPos = 0;  // first source pixel the scaler reads
    uint32_t OutSrcOutHStartPos = 0; // first scaled pixel the scaler writes
    uint8_t OutCellLeftExtraOutNum = 0;
    uint8_t OutCellRightExtraOutNum = 0;
};

struct DDR_BACK_SPLIT_PARM_IN {
    bool SrcLeftBd = false;
    bool SrcRightBd = false;
    uint32_t SrcInHSize = 0;  // size of the buffered (front-scaled) layer
    uint32_t SrcOutHSize = 0; // layer size on the output
    uint32_t InCellOutStartHPos = 0; // visible stripe of the enlarged layer
    uint32_t InCellOutHSize = 0;
    uint8_t ScalerCalLeftExtraDataNum = 0;
    uint8_t ScalerCalRightExtraDataNum = 0;
    uint8_t ScalerUnvalidDataNum = 0; // output pixels produced beside a cut and discarded
    bool SupportShrinkEn = false;
    bool MirrorEn = false;
};

struct DDR_BACK_SPLIT_PARM_OUT {
    uint32_t OutBackScalerHStep = 0;
    uint32_t OutBackScalerHInitPhase = 0;
    uint32_t OutBackScalerHInSize = 0;
    uint32_t OutBackScalerHOutSize = 0;
    uint32_t OutBackInHStartPos = 0;
    uint32_t OutBackOutHStartPos = 0;
    uint8_t OutBackOutLeftUnVldNum = 0;
    uint8_t OutBackOutRightUnVldNum = 0;
};

// Extra filter pixels of one scaler type on one side; 0 for a type or side outside the table.
uint8_t scaler_split_get_extra_data(en_scaler_split_type type, en_scaler_split_extra_data side);

// Front scaler of one stripe. Refuses (TT_ERROR_FRONT_IN_PARM) a zero size or stripe, and a stripe that holds no
// output pixel.
TT_SPLIT_ERROR DDRFrontSplit(const DDR_FRONT_SPLIT_PARM_IN* in, DDR_FRONT_SPLIT_PARM_OUT* out);

// Back scaler of one visible stripe. Refuses a zero size or stripe, and a stripe whose discarded pixels would start
// before the layer.
TT_SPLIT_ERROR DDRBackSplit(const DDR_BACK_SPLIT_PARM_IN* in, DDR_BACK_SPLIT_PARM_OUT* out);

} // namespace ZORV_VNTC
