// The 3D emitter settings. The right-eye start is remembered for the side-by-side and the top-and-bottom format
// each, so that the 3D format body can bring back the one of the format chosen.

#include "paraprocess.h"

#include "menuanalysis.h"
#include "paraprocess_steps.h"

namespace ZORV {

namespace {

using namespace steps;

constexpr int kRightEyeStart = 3077;
constexpr int kFirstRow = 403; // rows 403 to 405 of items 3077 to 3079
constexpr int kFormat3D = 2360;
constexpr int kSideBySideStart = 3213;
constexpr int kTopBottomStart = 3214;

} // namespace

void ParaProcess::Emitter3DBody(BodyCall& call)
{
    if (call.index == kRightEyeStart) {
        const QString format = GetParaFromIndex(mi(kFormat3D));
        if (format == QLatin1String("0"))
            call.store->UpdataItemCurValue(mi(kSideBySideStart), call.value);
        else if (format == QLatin1String("1"))
            call.store->UpdataItemCurValue(mi(kTopBottomStart), call.value);
    }
    // A reported delay or emitter setting is only shown: it came from the device and goes nowhere back.
    standardForwarding(call, static_cast<ENUM_ObjectIndex>(kFirstRow + call.index - kRightEyeStart));
}

} // namespace ZORV
