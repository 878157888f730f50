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

constexpr int kInputs = 4;
constexpr int kFirstMode = 3018; // HDMI1; the other inputs follow 12 items, 22 rows and pages apart
constexpr int kItemStride = 12;
constexpr int kObjectStride = 22;
constexpr int kFirstRow = 306;        // Mode row; Resolution, FrameRate and Apply rows follow
constexpr int kFirstSlotPage = 297;   // the EDID page shown
constexpr int kFirstInputPage = 61;   // input pages 61, 63, 65, 67
constexpr int kFirstStandardConfig = 49; // 49, 54, 59, 64; the custom variant the one after
constexpr int kConfigStride = 5;
constexpr int kFirstTemplate = 3216;  // frame rates allowed for resolution option r: item 3216 + r
constexpr int kResolutions = 16;

const char* const kModeTrace[kInputs] = {nullptr, "ENUM_MENUINDEX_HDMI2_EDID_IN_MENU setValue:",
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
    const int k = (call.index - kFirstMode) / kItemStride;
    const int field = (call.index - kFirstMode) % kItemStride; // 0 Mode, 1 Resolution, 3 Apply
    const int base = kFirstMode + k * kItemStride;
    const int rowBase = kFirstRow + k * kObjectStride;
    const auto option = [this](int item) {
        ST_ItemInfo record;
        GetInfoFromIndex(mi(item), record);
        return record.Params.value(record.strCurValue);
    };

    if (field == 0) {
        const int slot = kFirstSlotPage + k * kObjectStride;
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
                chosen = buildPage(kFirstStandardConfig + k * kConfigStride + variant - 1);
                built = chosen != nullptr;
            }
        }
        if (chosen != nullptr && !installPage(slot, chosen)) {
            if (built)
                delete chosen;
            chosen = nullptr;
        }
        qDebug() << "switch insert after, pMenuDirectory:" << chosen;
        ZorvObject* input = pageAt(kFirstInputPage + 2 * k);
        if (input != nullptr && chosen != nullptr)
            showPageOver(chosen, input);
        return;
    }

    if (field == 1) {
        int r = call.value.toInt();
        if (r < 0 || r >= kResolutions)
            r = 0;
        ST_ItemInfo rates;
        GetInfoFromIndex(mi(kFirstTemplate + r), rates);
        if (ZorvUiObject* row = rowObject(rowBase + 2)) {
            ST_ItemInfo record;
            GetInfoFromIndex(mi(base + 2), record);
            record.strCurValue = rates.strCurValue;
            record.Params = rates.Params;
            record.Params1 = rates.Params1;
            call.store->updataMenuItem(mi(base + 2), record);
            row->SetParaEntry(mi(base + 2), QString(), ENUM_MODE_STORE_ONLY);
        }
        return;
    }

    // Apply.
    if (call.mode != ENUM_MODE_USER_EDIT) {
        standardForwarding(call, static_cast<ENUM_ObjectIndex>(rowBase + 3));
        return;
    }
    if (GetParaFromIndex(mi(base)) == QLatin1String("0")) {
        const QString resolution = option(base + 1);
        const int star = resolution.indexOf(QLatin1Char('*'));
        const QString width = star < 0 ? resolution : resolution.left(star);
        const QString height = star < 0 ? QString() : resolution.mid(star + 1);
        call.value = width + QLatin1Char('x') + height + QLatin1Char('x') + option(base + 2);
    } else {
        call.value = GetParaFromIndex(mi(base + 4)) + QLatin1Char('x') + GetParaFromIndex(mi(base + 5))
                     + QLatin1Char('x') + option(base + 6);
    }
    RunDialog(mi(3104));
    protocolForwarding(call, static_cast<ENUM_ObjectIndex>(rowBase + 3));
}

} // namespace ZORV
