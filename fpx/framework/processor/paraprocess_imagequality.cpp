// Image quality of the five inputs: each adjustment goes to the device on its own; Reset puts the four of its
// input back to neutral on the panel and sends only itself, the device resetting its side.

#include "paraprocess.h"

#include "menuanalysis.h"
#include "paraprocess_steps.h"

namespace ZORV {

namespace {

using namespace steps;

// Per input: its first item (Brightness; Contrast, Saturation, Hue and Reset follow) and the row of that item.
struct Input {
    int item;
    int row;
};
constexpr Input kInputs[] = {{3025, 313}, {3037, 335}, {3049, 357}, {3061, 379}, {3066, 392}};
const char* const kNeutral[] = {"50", "50", "50", "0"};

} // namespace

void ParaProcess::ImageQualityBody(BodyCall& call)
{
    for (const Input& input : kInputs) {
        if (call.index != input.item + 4)
            continue;
        Rows rows(call.store);
        for (int k = 0; k < 4; ++k)
            rows.set(input.item + k, input.row + k, QLatin1String(kNeutral[k]));
        standardForwarding(call, static_cast<ENUM_ObjectIndex>(input.row + 4));
        return;
    }
}

} // namespace ZORV
