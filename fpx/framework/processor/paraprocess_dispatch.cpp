// SetParaToXml: the store of every value change and the dispatch to the body of its item.

#include "paraprocess.h"

#include "menuanalysis.h"
#include "protocol/protocolinterface.h"
#include "zorvuiobject.h"

#include <QDebug>
#include <QHash>

namespace ZORV {

namespace {

using P = ParaProcess;

// A body of its own family; one per index unless shared.
constexpr P::BodyRow body(int first, int last, int step, bool shared, P::Body b, const char* name)
{
    // The two trailing zeros are the row numbers, which runBody reads only for a plain body; a
    // family body finds its rows itself.
    return {first, last, step, shared, b, name, 0, 0};
}
// A plain body: the standard forwarding through the item's row object, nothing else.
constexpr P::BodyRow plain(int first, int last, int step, int rowFirst, int rowStep)
{
    // The null body pointer is the mark by which runBody recognises a plain row. The object is
    // rowFirst + k * rowStep for the k-th item: items 2302, 2307, 2312 and 2317 with 302 and 22
    // give rows 302, 324, 346 and 368.
    return {first, last, step, false, nullptr, "PlainBody", rowFirst, rowStep};
}

// One argument yields both the member pointer and its text, so the name in the table cannot drift
// from the function called.
#define FAMILY(first, last, step, shared, fn) body(first, last, step, shared, &P::fn, #fn)

} // namespace

// Hands out a static table and its length. The dispatch map in runBody keeps pointers into it, so
// the rows must stay in place for the life of the program.
const P::BodyRow* ParaProcess::bodyTable(int& count)
{
    // Ranges include their last item and may interleave: 2100 to 2120 and 2101 to 2121, both in
    // steps of 10, share no item. An item listed twice would silently go to the later row, because
    // inserting into the map replaces the earlier entry. A step must be positive, or building the
    // map would not end.
    static const BodyRow kRows[] = {
        FAMILY(1, 1, 1, false, BrightnessQuickConfigBody),
        FAMILY(1000, 1002, 2, false, BrightnessQuickConfigBody),
        FAMILY(1007, 1007, 1, false, LayoutTemplateBody),
        plain(1008, 1012, 1, 55, 1), // OSD switch, choice, start, priority
        plain(1019, 1020, 1, 100, 1), // transition and its duration
        FAMILY(1021, 1023, 1, false, DisplayModeBody),
        plain(1024, 1024, 1, 105, 0), // fade-to-black duration
        FAMILY(1025, 1025, 1, false, DisplayModeBody),
        FAMILY(1026, 1035, 1, true, PresetBody),
        FAMILY(1040, 1044, 1, false, MosaicScreenBody),
        plain(1045, 1046, 1, 97, 1), // load-area start
        FAMILY(1047, 1047, 1, false, MosaicScreenBody),
        FAMILY(1048, 1048, 1, false, DeviceSettingBody),
        plain(1054, 1054, 1, 125, 0), // HDCP
        FAMILY(1055, 1055, 1, false, DeviceSettingBody),
        FAMILY(1057, 1059, 2, false, DeviceSettingBody),
        FAMILY(1061, 1063, 1, false, FactoryResetBody),
        FAMILY(1065, 1065, 1, false, FactoryResetBody),
        FAMILY(1067, 1069, 1, false, WorkingModeBody),
        FAMILY(1070, 1071, 1, false, LanguageBody),
        FAMILY(2000, 2003, 1, false, CabinetScreenBody),
        FAMILY(2004, 2011, 1, true, CabinetScreenBody),
        FAMILY(2012, 2012, 1, false, CabinetScreenBody),
        plain(2013, 2013, 1, 161, 0), // mapping
        FAMILY(2015, 2015, 1, false, CabinetScreenBody),
        FAMILY(2100, 2120, 10, false, LayerEnableBody),
        FAMILY(2101, 2121, 10, false, LayerEnableBody),
        FAMILY(2102, 2106, 1, false, LayerScalingBody),
        FAMILY(2112, 2116, 1, false, LayerScalingBody),
        FAMILY(2122, 2126, 1, false, LayerScalingBody),
        FAMILY(2107, 2127, 10, false, LayerPriorityBody),
        plain(2109, 2129, 10, 175, 11), // layer opacity
        plain(2302, 2317, 5, 302, 22), // colour range of four inputs
        FAMILY(2325, 2328, 1, false, TestPatternBody),
        plain(2331, 2333, 1, 205, 1), // test-pattern brightness, spacing, speed
        FAMILY(2335, 2335, 1, false, TestPatternBody),
        FAMILY(2336, 2339, 1, true, TestPatternBody),
        plain(2340, 2340, 1, 215, 0), // input hot backup switch
        FAMILY(2341, 2349, 1, false, HotBackupFnBody),
        FAMILY(2350, 2353, 1, false, SyncHdmiBody),
        plain(2354, 2354, 1, 229, 0), // HDMI output frame rate
        FAMILY(2355, 2355, 1, false, SyncHdmiBody),
        plain(2356, 2357, 1, 231, 1), // audio output and volume
        FAMILY(2359, 2360, 1, false, Audio3DBody),
        plain(2361, 2361, 1, 237, 0), // 3D eye priority
        plain(2369, 2369, 1, 252, 0), // version text
        FAMILY(2374, 2375, 1, false, NetworkBody),
        plain(2376, 2377, 1, 259, 1), // subnet mask, gateway
        FAMILY(2378, 2379, 1, false, NetworkBody),
        FAMILY(2380, 2388, 1, false, AdvancedScreenBody),
        plain(2389, 2389, 1, 272, 0), // gamma
        FAMILY(2390, 2390, 1, false, LedColourBody),
        plain(2391, 2393, 1, 274, 1), // colour gains
        FAMILY(2394, 2394, 1, false, LedColourBody),
        FAMILY(3000, 3002, 1, false, WindowCropBody),
        plain(3003, 3003, 1, 281, 0), // crop start x of the three layers
        FAMILY(3004, 3008, 1, false, WindowCropBody),
        plain(3009, 3009, 1, 287, 0),
        FAMILY(3010, 3014, 1, false, WindowCropBody),
        plain(3015, 3015, 1, 293, 0),
        FAMILY(3016, 3017, 1, false, WindowCropBody),
        FAMILY(3018, 3054, 12, false, EdidBody),
        FAMILY(3019, 3055, 12, false, EdidBody),
        FAMILY(3021, 3057, 12, false, EdidBody),
        plain(3025, 3028, 1, 313, 1), // image quality of HDMI1, HDMI2, DVI1, DVI2, SDI; each with its reset
        FAMILY(3029, 3029, 1, false, ImageQualityBody),
        plain(3037, 3040, 1, 335, 1),
        FAMILY(3041, 3041, 1, false, ImageQualityBody),
        plain(3049, 3052, 1, 357, 1),
        FAMILY(3053, 3053, 1, false, ImageQualityBody),
        plain(3061, 3064, 1, 379, 1),
        FAMILY(3065, 3065, 1, false, ImageQualityBody),
        plain(3066, 3069, 1, 392, 1),
        FAMILY(3070, 3070, 1, false, ImageQualityBody),
        FAMILY(3071, 3076, 1, false, InputMosaicBody),
        FAMILY(3077, 3079, 1, false, Emitter3DBody),
        plain(3080, 3087, 1, 406, 1), // audio source of each input
        FAMILY(3089, 3091, 1, false, HiddenMenuBody),
        FAMILY(3155, 3200, 5, true, PortWiringBody),
        FAMILY(3238, 3244, 6, false, OutputResolutionReportBody),
        FAMILY(3252, 3308, 7, true, InputSlotReportBody),
        FAMILY(3253, 3281, 7, true, InputSlotReportBody),
        FAMILY(3284, 3291, 7, true, PortReportBody),
        FAMILY(3310, 3319, 1, true, PortReportBody),
        FAMILY(3320, 3329, 1, true, PortReportBody),
        FAMILY(3330, 3339, 1, true, PortReportBody),
        FAMILY(3340, 3349, 1, true, PortReportBody),
        FAMILY(3350, 3359, 1, true, PortReportBody),
        FAMILY(3360, 3369, 1, true, PortReportBody),
        FAMILY(3370, 3379, 1, true, PortReportBody),
        FAMILY(3380, 3389, 1, true, PortReportBody),
        FAMILY(3393, 3393, 1, false, DeviceReportBody),
        FAMILY(3395, 3396, 1, true, PortReportBody),
        FAMILY(3408, 3408, 1, false, DeviceReportBody),
        FAMILY(3412, 3419, 1, true, DeviceReportBody),
        FAMILY(3427, 3428, 1, false, DeviceReportBody),
        FAMILY(3429, 3429, 1, false, CabinetScreenBody),
    };
    count = static_cast<int>(sizeof kRows / sizeof kRows[0]);
    return kRows;
}

#undef FAMILY

// Stores a change, runs the body of its item and, for a user edit, watches whether the protocol
// refused the value. A refusal leads to a second pass with the previous value as a device report.
void ParaProcess::SetParaToXml(QString value, ENUM_MenuIndex index, ENUM_MODE_SET_XML mode)
{
    // The previous value has to be read here, before runBody overwrites it in the store; the
    // fallback after a refusal depends on it.
    BodyCall call {value, index, mode, GetParaFromIndex(index), nullptr, ENUM_OBJECT_NONE};
    call.store = store();
    // Without a store nothing is kept, shown or sent.
    if (call.store == nullptr)
        return;
    // Only a user edit is watched. For the other modes the pointer stays null, which also skips
    // the check after the body.
    ProtocolInterface* protocol = mode == ENUM_MODE_USER_EDIT ? ZorvUiObject::ProtocolOf(index) : nullptr;
    // Only the difference of this counter matters, not its value: a change by the time runBody
    // returns means that a send for this item was refused meanwhile.
    const int refusals = protocol != nullptr ? protocol->refusals(index) : 0;
    runBody(call);
    if (protocol != nullptr && protocol->refusals(index) != refusals && call.previous != value) {
        // The device never took the value and still holds the one before: the panel takes that back as the
        // device's report of it, so the store, the file, the row and what the body showed agree with the device.
        qDebug().noquote() << QStringLiteral("value refused, item %1 keeps \"%2\"").arg(index).arg(call.previous);
        // This goes one level deep at most, since a device report has no protocol to watch and so
        // cannot start another fallback.
        SetParaToXml(call.previous, index, ENUM_MODE_DEVICE_REPORT);
    }
}

// Stores first and dispatches second, so a body that reads its own item back finds the new value.
void ParaProcess::runBody(BodyCall& call)
{
    const QString& value = call.value;
    const ENUM_MenuIndex index = call.index;
    const ENUM_MODE_SET_XML mode = call.mode;
    // Both ends belong to the process range. The choice affects only where the value is kept; a
    // process value with a table row still reaches its body.
    if (index >= items::kFirstProcessValue && index <= items::kLastProcessValue)
        SaveProcessData(value, index);
    else
        call.store->UpdataItemCurValue(index, value);
    // Stops before any body, so no row changes, no related item is adjusted and nothing is sent.
    if (mode == ENUM_MODE_STORE_ONLY)
        return;
    qDebug().noquote() << QStringLiteral("index == %1").arg(index);

    // Index to (row of the table, position in the row), made once.
    struct Entry {
        const BodyRow* row;
        int k;
    };
    // Built on the first dispatch and only read afterwards. A new table row is picked up here
    // without further code.
    static const QHash<int, Entry> kDispatch = [] {
        QHash<int, Entry> map;
        int count = 0;
        const BodyRow* rows = bodyTable(count);
        for (int r = 0; r < count; ++r) {
            // k counts the items of a row, not the distance from the first: 3018 to 3054 in steps
            // of 12 gives k = 0, 1, 2, 3 for 3018, 3030, 3042 and 3054.
            for (int i = rows[r].first, k = 0; i <= rows[r].last; i += rows[r].step, ++k)
                map.insert(i, Entry {&rows[r], k});
        }
        return map;
    }();
    const auto it = kDispatch.constFind(index);
    // An item without a table row is legitimate: its value stays stored and nothing else happens.
    if (it == kDispatch.constEnd())
        return;
    const BodyRow& row = *it->row;
    if (row.body == nullptr) {
        // Item 2119 is k = 1 of its row, so its object is 175 + 1 * 11 = 186. A rowStep of 0
        // serves rows with a single item. PlainBody relies on this assignment; for family bodies
        // call.row stays ENUM_OBJECT_NONE.
        call.row = static_cast<ENUM_ObjectIndex>(row.rowFirst + it->k * row.rowStep);
        PlainBody(call);
        return;
    }
    (this->*row.body)(call);
}

// The mode decides the direction: a user edit goes out through the row's protocol call, a device
// report only into the row, so a report is not echoed to the device. Any other mode does nothing.
void ParaProcess::standardForwarding(const BodyCall& call, ENUM_ObjectIndex row)
{
    auto* object = dynamic_cast<ZorvUiObject*>(GetObjectFromPool(row));
    // The cast gives null both for an absent object and for one of another type. The value is
    // already stored by then, so only showing or sending is skipped.
    if (object == nullptr)
        return;
    // The two calls take value and index in opposite order.
    if (call.mode == ENUM_MODE_USER_EDIT)
        object->CallProtocol(call.value, call.index);
    else if (call.mode == ENUM_MODE_DEVICE_REPORT)
        object->SetParaEntry(call.index, call.value, ENUM_MODE_DEVICE_REPORT);
}

// Sends whatever the mode, so the caller must have ruled out device reports first, as EdidBody
// does before its Apply step; otherwise a reported value would go out again.
void ParaProcess::protocolForwarding(const BodyCall& call, ENUM_ObjectIndex row)
{
    if (auto* object = dynamic_cast<ZorvUiObject*>(GetObjectFromPool(row)))
        object->CallProtocol(call.value, call.index);
}

void ParaProcess::PlainBody(BodyCall& call) { standardForwarding(call, call.row); }

} // namespace ZORV
