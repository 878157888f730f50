// Image quality of the five inputs: each adjustment goes to the device on its own; Reset puts the four of its
// input back to neutral on the panel and sends only itself, the device resetting its side.

#include "paraprocess.h"

#include "menuanalysis.h"
#include "paraprocess_steps.h"

namespace ZORV {

namespace {

using namespace steps;

// Per input: Brightness, Contrast, Saturation, Hue and Reset with their rows.
constexpr ItemRowFamily kInputs[] = {itemRows::kHdmi1Quality, itemRows::kHdmi2Quality, itemRows::kDvi1Quality,
                                     itemRows::kDvi2Quality, itemRows::kSdiQuality};
const char* const kNeutral[] = {"50", "50", "50", "0"};

} // namespace

void ParaProcess::ImageQualityBody(BodyCall& call)
{
    for (const ItemRowFamily& input : kInputs) {
        const ItemRow reset = input[4];
        if (call.index != reset.item)
            continue;
        Rows rows(call.store);
        for (int k = 0; k < 4; ++k)
            rows.set(input[k], QLatin1String(kNeutral[k]));
        standardForwarding(call, reset.row);
        return;
    }
}

} // namespace ZORV
