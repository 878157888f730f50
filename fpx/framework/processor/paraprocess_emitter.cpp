// The 3D emitter settings. The right-eye start is remembered for the side-by-side and the top-and-bottom format
// each, so that the 3D format body can bring back the one of the format chosen.

#include "paraprocess.h"

#include "menuanalysis.h"
#include "paraprocess_steps.h"

namespace ZORV {

void ParaProcess::Emitter3DBody(BodyCall& call)
{
    if (call.index == items::kRightEyeStart) {
        const QString format = GetParaFromIndex(items::k3DFormat);
        if (format == QLatin1String("0"))
            call.store->UpdataItemCurValue(items::kSideBySideStart, call.value);
        else if (format == QLatin1String("1"))
            call.store->UpdataItemCurValue(items::kTopBottomStart, call.value);
    }
    // A reported delay or emitter setting is only shown: it came from the device and goes nowhere back.
    standardForwarding(call, itemRows::kEmitterRows[call.index - items::kRightEyeStart].row);
}

} // namespace ZORV
