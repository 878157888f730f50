#pragma once
// The decoder of the daemon's reports. What the parameter store reads of it so far: the input slots in the order
// in which the daemon reported them, with their source codes.

#include <QMap>

namespace ZORV {

// One reported input slot.
struct inputSource {
    unsigned char slot = 0;       // the slot number
    unsigned char sourceCode = 0; // 97 and 98 the HDMI inputs, 105 and 106 the DVI inputs, 254 the sync reference
};

class Proto3rdReceiveParse {
public:
    // Key: the slot in report order, from 0.
    static QMap<unsigned char, inputSource> inputSourceCode;
};

} // namespace ZORV
