// The EDID of the four inputs. Mode swaps the EDID page between its standard and its custom variant, a new page
// each time, in the place of the one shown (object 297 and its counterparts); Resolution loads the frame rates
// allowed for it; Apply sends the one text "width x height x rate" from which gridd builds the EDID image.

#include "paraprocess.h"

#include "menuanalysis.h"
#include "paraprocess_steps.h"
#include "zorvuiobject.h"

#include <QDebug>

namespace ZORV {

namespace {

using namespace steps;

constexpr int kPageStride = 22;  // the inputs' EDID pages are 22 objects apart, as their rows are
constexpr int kConfigStride = 5; // and their configurations 5

const char* const kModeTrace[items::kEdidInputs] = {nullptr, "ENUM_MENUINDEX_HDMI2_EDID_IN_MENU setValue:",
                                                    "ENUM_MENUINDEX_DVI1_EDID_IN_MENU setValue:",
                                                    "ENUM_MENUINDEX_DVI2_EDID_IN_MENU setValue:"};

ZorvObject* pageAt(int object)
{
    return pageObject(object) != nullptr ? ZorvObject::GetObjectFromPool(static_cast<ENUM_ObjectIndex>(object))
                                         : nullptr;
}

} // namespace

void ParaProcess::EdidBody(BodyCall& call)
{
    const int k = (call.index - items::kHdmi1EdidMode) / items::kEdidItemStride;
    const int field = (call.index - items::kHdmi1EdidMode) % items::kEdidItemStride; // 0 Mode, 1 Resolution, 3 Apply
    const int step = k * items::kEdidItemStride; // input k's items are HDMI1's + step
    const auto option = [this](int item) {
        ST_ItemInfo record;
        GetInfoFromIndex(mi(item), record);
        return record.Params.value(record.strCurValue);
    };

    if (field == 0) {
        const int slot = pages::kHdmi1Edid + k * kPageStride;
        ZorvObject* shown = pageAt(slot);
        if (shown != nullptr)
            shown->hide();
        if (kModeTrace[k] != nullptr)
            qDebug().noquote() << kModeTrace[k] + call.value;
        ZorvObject* chosen = shown;
        bool built = false;
        const int variant = call.value == QLatin1String("0") ? 1 : call.value == QLatin1String("1") ? 2 : 0;
        if (variant != 0) {
            chosen = pageAt(slot + variant);
            if (chosen == nullptr) {
                chosen = buildPage(pages::kHdmi1EdidStandardConfig + k * kConfigStride + variant - 1);
                built = chosen != nullptr;
            }
        }
        if (chosen != nullptr && !installPage(slot, chosen)) {
            if (built)
                delete chosen;
            chosen = nullptr;
        }
        qDebug() << "switch insert after, pMenuDirectory:" << chosen;
        ZorvObject* input = pageAt(pages::kHdmi1 + 2 * k);
        if (input != nullptr && chosen != nullptr)
            showPageOver(chosen, input);
        return;
    }

    if (field == 1) {
        int r = call.value.toInt();
        if (r < 0 || r >= items::kFrameRateTables)
            r = 0;
        ST_ItemInfo rates;
        GetInfoFromIndex(mi(items::kFrameRateTable1 + r), rates);
        const ItemRow rate = itemRows::kEdidFrameRate[k];
        if (ZorvUiObject* row = rowObject(rate.row)) {
            ST_ItemInfo record;
            GetInfoFromIndex(rate.item, record);
            record.strCurValue = rates.strCurValue;
            record.Params = rates.Params;
            record.Params1 = rates.Params1;
            call.store->updataMenuItem(rate.item, record);
            row->SetParaEntry(rate.item, QString(), ENUM_MODE_STORE_ONLY);
        }
        return;
    }

    // Apply.
    if (call.mode != ENUM_MODE_USER_EDIT) {
        standardForwarding(call, itemRows::kEdidApply[k].row);
        return;
    }
    if (GetParaFromIndex(itemRows::kEdidMode[k].item) == QLatin1String("0")) {
        const QString resolution = option(itemRows::kEdidResolution[k].item);
        const int star = resolution.indexOf(QLatin1Char('*'));
        const QString width = star < 0 ? resolution : resolution.left(star);
        const QString height = star < 0 ? QString() : resolution.mid(star + 1);
        call.value = width + QLatin1Char('x') + height + QLatin1Char('x') + option(itemRows::kEdidFrameRate[k].item);
    } else {
        call.value = GetParaFromIndex(mi(items::kHdmi1EdidWidth + step)) + QLatin1Char('x')
                     + GetParaFromIndex(mi(items::kHdmi1EdidHeight + step)) + QLatin1Char('x')
                     + option(items::kHdmi1EdidCustomRate + step);
    }
    RunDialog(dialogs::kWaiting);
    protocolForwarding(call, itemRows::kEdidApply[k].row);
}

} // namespace ZORV
