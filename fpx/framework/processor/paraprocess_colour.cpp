// The LED screen's colour: a colour-temperature preset fills in and locks the three gains (only the gains go to
// the device), the custom preset unlocks them, and Reset restores gamma, gains and the standard preset.

#include "paraprocess.h"

#include "menuanalysis.h"
#include "paraprocess_steps.h"
#include "zorvuiobject.h"

namespace ZORV {

namespace {

using namespace steps;

constexpr int kCustom = 3;

// The gains R, G, B of the presets Standard, Cool and Warm.
const char* const kPresetGains[3][3] = {{"255", "249", "253"}, {"191", "211", "255"}, {"255", "213", "161"}};

} // namespace

void ParaProcess::LedColourBody(BodyCall& call)
{
    Rows rows(call.store);
    // Each gain disabled, shown with its value and sent, in the order R, G, B.
    const auto lockGains = [&](const char* const* gains) {
        for (int k = 0; k < 3; ++k) {
            const QString gain = gains != nullptr ? QLatin1String(gains[k]) : QString();
            const ItemRow own = itemRows::kGains[k];
            if (ZorvUiObject* r = rowObject(own.row)) {
                call.store->UpdataItemEnable(own.item, false);
                r->SetParaEntry(own.item, gain, ENUM_MODE_STORE_ONLY);
                r->CallProtocol(gain, own.item);
            }
        }
    };
    const auto unlockGains = [&] {
        for (int k = 0; k < 3; ++k)
            rows.enable(itemRows::kGains[k]);
    };

    if (call.index == items::kColorTemp) {
        bool ok = false;
        const int preset = call.value.toInt(&ok);
        if (call.mode == ENUM_MODE_USER_EDIT && !(ok && preset == kCustom)) {
            lockGains(ok && preset >= 0 && preset < 3 ? kPresetGains[preset] : nullptr);
            return;
        }
        unlockGains();
        if (call.mode == ENUM_MODE_DEVICE_REPORT) {
            if (ZorvUiObject* r = rowObject(itemRows::kColorTemp.row))
                r->SetParaEntry(items::kColorTemp, call.value, ENUM_MODE_DEVICE_REPORT);
        }
        return;
    }

    // Reset.
    if (ZorvUiObject* r = rowObject(itemRows::kGamma.row)) {
        r->SetParaEntry(items::kGamma, QStringLiteral("2.8"), ENUM_MODE_STORE_ONLY);
        r->CallProtocol(QStringLiteral("2.8"), items::kGamma);
    }
    lockGains(kPresetGains[0]);
    rows.set(itemRows::kColorTemp, QStringLiteral("0"));
}

} // namespace ZORV
