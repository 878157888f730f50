// The three layers: switch and source (with the mosaic and transition rules), scaling, size and position,
// priority, and the layout templates that place all three at once.

#include "paraprocess.h"

#include "menuanalysis.h"
#include "zorvuiobject.h"

#include <QDebug>

namespace ZORV {

namespace {

// Asked of FindKeyByValue when the sync status reads "1"; the key it returns then serves as the
// slot number.
constexpr unsigned char kSyncReference = 254;
// Stands in when the slot's period is 0, because no rate can be derived from a zero period.
constexpr uint16_t kDefaultRate = 6000;

// Flags for Params1, which holds one flag under the key of each choice in Params; a change of flag
// leaves the choice selected in strCurValue as it is.
const QString kEnable = QStringLiteral("Enable");
const QString kDisable = QStringLiteral("Disable");
// Compared with the text of a source, not its key, so the mosaic entry is found at whatever place
// it has in the list.
const QString kMosaic = QStringLiteral("MOSAIC");
// Text form of the timing state that slotStable tests as the number 3; the two must agree.
const QString kStableState = QStringLiteral("3");

// Gives null when the pool has no object under the index or the object is not a ZorvUiObject. The
// steps below take null to mean that the row does not exist and skip their work.
ZorvUiObject* rowObject(int objectIndex)
{
    return dynamic_cast<ZorvUiObject*>(ZorvObject::GetObjectFromPool(static_cast<ENUM_ObjectIndex>(objectIndex)));
}

// Scaling, then width, height, x and y, of layer n: [field][n].
constexpr ItemRowFamily kGeometry[] = {itemRows::kLayerScaling, itemRows::kLayerWidth, itemRows::kLayerHeight,
                                       itemRows::kLayerX, itemRows::kLayerY};

} // namespace

// Nested in ParaProcess, so its static functions can use private members through the reference p.
// The small steps come first; the five functions declared at the end are the handlers to which the
// Body methods pass a call once they have split its index into layer and field.
struct ParaProcess::LayerSteps {
    // The index is a plain int so that callers can compute it, as in crop + 1 or custom + 3; mi
    // turns it into a menu index.
    static QString value(ParaProcess& p, int index) { return p.GetParaFromIndex(mi(index)); }
    // Compares texts, not numbers: "01" or an empty value does not match "1" or "0".
    static bool is(ParaProcess& p, int index, const char* text) { return value(p, index) == QLatin1String(text); }

    // The dependent-row steps: each is done only when its row object exists, item-store calls included.
    static void refresh(ItemRow ir, const QString& v = QString())
    {
        if (ZorvUiObject* r = rowObject(ir.row))
            r->SetParaEntry(ir.item, v, ENUM_MODE_STORE_ONLY);
    }
    // Sending is tied to the row as storing is, so a value whose row does not exist is not sent to
    // the device either.
    static void send(ItemRow ir, const QString& v)
    {
        if (rowObject(ir.row) != nullptr)
            ZorvUiObject::CallProtocol(v, ir.item);
    }
    // The enable state is stored before the row gets its entry. Nothing is sent to the device; a
    // caller that wants that adds send.
    static void setEnabled(MenuAnalysis* store, ItemRow ir, bool on, const QString& v = QString())
    {
        if (ZorvUiObject* r = rowObject(ir.row)) {
            store->UpdataItemEnable(ir.item, on);
            r->SetParaEntry(ir.item, v, ENUM_MODE_STORE_ONLY);
        }
    }

    // Choices "0" and "1" are the templates, and LayoutTemplateBody moves nothing for "2". Setting
    // "2" therefore says that the layers no longer follow a template, without touching their
    // geometry.
    static void layoutRelease(ParaProcess& p)
    {
        if (!is(p, items::kLayout, "2"))
            refresh(itemRows::kLayout, QStringLiteral("2"));
    }
    // Run after changes of switch, scaling, priority or template so that the saved number follows
    // them; the source and geometry handlers leave it alone.
    static void lowestLayerRefresh(ParaProcess& p)
    {
        p.SaveProcessData(QString::number(p.GetLowLayerNum()), items::kLowestLayer);
    }
    // The window state is the inverse of the switch: value "0" gives state 1, any other value
    // gives 0. A device report with init_20m_flg set goes out as a signal, other calls go straight
    // to the main window, which may be null.
    static void windowState(ParaProcess& p, const BodyCall& call, int layer)
    {
        const int state = call.value == QLatin1String("0") ? 1 : 0;
        if (call.mode == ENUM_MODE_DEVICE_REPORT && init_20m_flg)
            emit p.signal_window_state(layer, state);
        else if (p.m_pMainWindow != nullptr)
            p.m_pMainWindow->SetWindowState(layer, state);
    }

    // The transition is forced to "1" both in its row and on the device, so the two agree while
    // the user cannot change it. The duration is only disabled and nothing is sent for it.
    static void transitionLock(MenuAnalysis* store)
    {
        if (rowObject(itemRows::kTransition.row) != nullptr) {
            setEnabled(store, itemRows::kTransition, false, QStringLiteral("1"));
            send(itemRows::kTransition, QStringLiteral("1"));
        }
        setEnabled(store, itemRows::kTransitionDuration, false);
    }
    // Makes both rows editable again but restores and sends no earlier transition. The conditions
    // for releasing are the caller's to check: other layers off, 3D off, no mosaic and no
    // sending-card mode.
    static void transitionRelease(MenuAnalysis* store)
    {
        setEnabled(store, itemRows::kTransition, true);
        setEnabled(store, itemRows::kTransitionDuration, true);
    }

    // Reads the stored choice of the main layer: strCurValue is a key and Params gives its text. A
    // key that is not in the list gives an empty text and so false.
    static bool mainShowsMosaic(MenuAnalysis* store)
    {
        ST_ItemInfo record;
        store->GetMenuItem(items::kMainLayerSource, record);
        return record.Params.value(record.strCurValue) == kMosaic;
    }
    // Marks the mosaic choice of the main layer's source list.
    static void mosaicChoice(MenuAnalysis* store, const QString& flag)
    {
        ST_ItemInfo record;
        store->GetMenuItem(items::kMainLayerSource, record);
        // Relies on the keys being the numbers from 0 to size - 1 as text; an entry under another
        // key would not be found.
        for (int i = 0; i < record.Params.size(); ++i) {
            const QString key = QString::number(i);
            if (record.Params.value(key) == kMosaic)
                record.Params1.insert(key, flag);
        }
        // The flags were changed in a local copy of the record. Without the row that copy is
        // dropped and the stored list keeps its old flags.
        if (rowObject(itemRows::kLayerSource[0].row) != nullptr) {
            store->updataMenuItem(items::kMainLayerSource, record);
            refresh(itemRows::kLayerSource[0]);
        }
    }

    // Source line of a layer: "1920x1080@60", "1920x1080i@50".
    static QString sourceLine(ParaProcess& p, int k, uint16_t rate)
    {
        const bool interlaced = p.slotValue(k, items::kSlotInterlaced).toInt() != 0;
        return p.slotValue(k, items::kSlotWidth) + "x" + p.slotValue(k, items::kSlotHeight)
               + (interlaced ? "i@" : "@") + rateText(rate);
    }
    // The period is turned into a rate first and FrameRateAdj then adjusts it. A period of 0 has
    // to be handled before the call, as the output rate in source does.
    static uint16_t slotRate(ParaProcess& p, int k)
    {
        return FrameRateAdj(FrameRateOfPeriod(static_cast<uint16_t>(p.slotValue(k, items::kSlotPeriod).toInt())));
    }
    static bool slotStable(ParaProcess& p, int k)
    {
        return static_cast<uint8_t>(p.slotValue(k, items::kSlotTimingState).toInt()) == 3;
    }

    static void status(ParaProcess& p, BodyCall& call, int layer);
    static void source(ParaProcess& p, BodyCall& call, int layer);
    static void scalingMode(ParaProcess& p, BodyCall& call, int layer);
    static void geometry(ParaProcess& p, BodyCall& call, int layer, int field);
    static void enableWindow(ParaProcess& p, MenuAnalysis* store, int layer);
};


// ---------------------------------------------------------------------------------------------------------------
// Switch and source

void ParaProcess::LayerEnableBody(BodyCall& call)
{
    // Each layer's items lie kLayerItemStride apart: the quotient is the layer and remainder 0 is
    // its switch. Index kMainLayerStatus + kLayerItemStride, for instance, is the switch of layer
    // 1. Any other remainder is handled as the source.
    const int layer = (call.index - items::kMainLayerStatus) / items::kLayerItemStride;
    if ((call.index - items::kMainLayerStatus) % items::kLayerItemStride == 0)
        LayerSteps::status(*this, call, layer);
    else
        LayerSteps::source(*this, call, layer);
}

// The main layer has no exclusions to check and is just shown and forwarded. Layers 1 and 2
// compete with the mosaic source and with transitions, so switching one on or off also decides
// whether those two may be chosen.
void ParaProcess::LayerSteps::status(ParaProcess& p, BodyCall& call, int layer)
{
    const ItemRow own = itemRows::kLayerStatus[layer];
    if (layer == 0) {
        layoutRelease(p);
        windowState(p, call, 0);
        lowestLayerRefresh(p);
        standardForwarding(call, own.row);
        return;
    }
    MenuAnalysis* store = call.store;
    // The remaining picture-in-picture layer: 2 for layer 1, and 1 for layer 2.
    const ENUM_MenuIndex other = itemRows::kLayerStatus[layer == 1 ? 2 : 1].item;
    if (call.value == QLatin1String("1") && mainShowsMosaic(store)) {
        // The mosaic source takes the whole scaler: no picture-in-picture beside it.
        if (rowObject(own.row) != nullptr) {
            // The switch is put back to "0" in store and row, and the return below comes before
            // standardForwarding, so the refused "1" is not forwarded.
            store->UpdataItemCurValue(call.index, QStringLiteral("0"));
            refresh(own);
        }
        if (call.mode == ENUM_MODE_DEVICE_REPORT && init_20m_flg)
            emit p.signal_popup_window(dialogs::kMosaicInUse);
        else
            p.RunDialog(dialogs::kMosaicInUse);
        return;
    }
    if (call.value == QLatin1String("1")) {
        mosaicChoice(store, kDisable);
        transitionLock(store);
        p.SetLayerSrc_Res(layer);
    } else {
        // Mosaic may be chosen again only when both of these layers are off. If layer 1 goes off
        // while layer 2 is on, alone is false and both the mosaic ban and the transition lock
        // stay. The sending-card mode, "2", keeps them too.
        const bool alone = is(p, other, "0") && !is(p, items::kWorkingMode, "2");
        mosaicChoice(store, alone ? kEnable : kDisable);
        // Transitions have two more conditions than the mosaic choice: 3D must be off and the main
        // layer must not be showing the mosaic.
        if (alone && is(p, items::k3DStatus, "0") && !mainShowsMosaic(store))
            transitionRelease(store);
    }
    if (rowObject(own.row) != nullptr)
        layoutRelease(p);
    windowState(p, call, layer);
    lowestLayerRefresh(p);
    standardForwarding(call, own.row);
}

// The value is the number of an input slot, whose timing decides what is shown. For the main layer
// the source also settles the templates and transitions and, in the sending-card mode, the output
// rate. Forwarding comes last, after all dependent rows.
void ParaProcess::LayerSteps::source(ParaProcess& p, BodyCall& call, int layer)
{
    MenuAnalysis* store = call.store;
    const bool sendingCard = is(p, items::kWorkingMode, "2");
    const int k = call.value.toInt();
    // Cropping needs a known input size, so its entry opens only for a stable slot. The main
    // layer's entry is left untouched in the sending-card mode.
    if (layer != 0 || !sendingCard)
        setEnabled(store, itemRows::kLayerCropEntry[layer], slotStable(p, k));

    if (layer == 0) {
        ST_ItemInfo own;
        store->GetMenuItem(items::kMainLayerSource, own);
        // Looks up the value of this call, not the stored choice that mainShowsMosaic reads, so
        // the result holds for the source now being set.
        const bool mosaic = own.Params.value(call.value) == kMosaic;
        ST_ItemInfo layout;
        store->GetMenuItem(items::kLayout, layout);
        // The templates split the screen into three layers, which the mosaic source leaves no room for.
        layout.Params1.insert(QStringLiteral("0"), mosaic ? kDisable : kEnable);
        layout.Params1.insert(QStringLiteral("1"), mosaic ? kDisable : kEnable);
        if (rowObject(itemRows::kLayout.row) != nullptr) {
            store->updataMenuItem(items::kLayout, layout);
            refresh(itemRows::kLayout);
        }
        // There are three outcomes: mosaic locks the transition, a main layer on its own releases
        // it, and in every other case the rows keep the state they have.
        if (mosaic)
            transitionLock(store);
        else if (is(p, itemRows::kLayerStatus[1].item, "0") && is(p, itemRows::kLayerStatus[2].item, "0")
                 && is(p, items::k3DStatus, "0") && !sendingCard)
            transitionRelease(store);
    }

    if (layer == 0 || !sendingCard) {
        // An unstable slot reports state 1 and no resolution, since its stored size cannot be
        // relied on. A stable one reports state 0 first and its resolution line after that.
        if (p.slotValue(k, items::kSlotTimingState) != kStableState) {
            emit p.signal_Layer_state(layer, 1);
        } else {
            const QString line = sourceLine(p, k, slotRate(p, k));
            emit p.signal_Layer_state(layer, 0);
            if (layer == 0)
                qDebug().noquote() << "----------------- Set Sres Res -----------------" << line;
            emit p.signal_SetRes_state(layer, line);
        }
        if (p.m_pMainWindow != nullptr)
            p.m_pMainWindow->SetLayerName(layer, p.m_mapInputName.value(call.value));
    }

    if (layer == 0 && sendingCard) {
        // The sending card runs at the rate of the reference when it is locked, else at that of the main source.
        const int k2 = is(p, items::kSyncStatus, "1") ? FindKeyByValue(kSyncReference) : k;
        const auto period = static_cast<uint16_t>(p.slotValue(k2, items::kSlotPeriod).toInt());
        // The zero test must come before slotRate. The chosen rate is used for the screen text and
        // saved as the output rate, so the two cannot differ.
        const uint16_t rate = period == 0 ? kDefaultRate : slotRate(p, k2);
        const QString line = value(p, items::kStoredOutputWidth) + "x" + value(p, items::kStoredOutputHeight) + "@"
                             + rateText(rate);
        qDebug().noquote() << "----------------- Set Sres Res -----------------" << line;
        if (p.m_pMainWindow != nullptr)
            p.m_pMainWindow->SetScreenRes(line);
        p.SaveProcessData(QString::number(rate), items::kOutputRate);
    }
    standardForwarding(call, itemRows::kLayerSource[layer].row);
}

// ---------------------------------------------------------------------------------------------------------------
// Scaling, size and position

void ParaProcess::LayerScalingBody(BodyCall& call)
{
    // The same split as for the switches, but here the remainder also indexes kGeometry: 0 is
    // scaling and 1 to 4 are width, height, x and y. A remainder above 4 would read past that
    // table, so only these items may be routed here.
    const int layer = (call.index - items::kMainLayerScaling) / items::kLayerItemStride;
    const int field = (call.index - items::kMainLayerScaling) % items::kLayerItemStride;
    if (field == 0)
        LayerSteps::scalingMode(*this, call, layer);
    else
        LayerSteps::geometry(*this, call, layer, field);
}

// Width and height editable (the main layer's only outside the sending-card mode, where the screen sets them),
// and the start position.
void ParaProcess::LayerSteps::enableWindow(ParaProcess& p, MenuAnalysis* store, int layer)
{
    // In the sending-card mode the main layer's size rows are skipped, not disabled: they keep the
    // state they had.
    if (layer != 0 || !is(p, items::kWorkingMode, "2")) {
        setEnabled(store, itemRows::kLayerWidth[layer], true);
        setEnabled(store, itemRows::kLayerHeight[layer], true);
    }
    setEnabled(store, itemRows::kLayerX[layer], true);
    setEnabled(store, itemRows::kLayerY[layer], true);
}

// Values are "0" to fill the output, "1" for the size of the source and "2" for custom. Only a
// user's choice computes a new window. A device report just opens the rows and is forwarded,
// because the device sends its own geometry.
void ParaProcess::LayerSteps::scalingMode(ParaProcess& p, BodyCall& call, int layer)
{
    MenuAnalysis* store = call.store;
    const ItemRow w = itemRows::kLayerWidth[layer], h = itemRows::kLayerHeight[layer];
    const ItemRow x = itemRows::kLayerX[layer], y = itemRows::kLayerY[layer];
    if (call.mode == ENUM_MODE_DEVICE_REPORT) {
        enableWindow(p, store, layer);
        lowestLayerRefresh(p);
        standardForwarding(call, itemRows::kLayerScaling[layer].row);
        return;
    }
    // A store-only call, such as refresh makes, stops here, so showing a scaling value does not
    // recompute the window.
    if (call.mode != ENUM_MODE_USER_EDIT)
        return;

    const auto size = [&](const QString& width, const QString& height) {
        if (layer != 0) { // the picture-in-picture sizes are stored before their rows show them
            store->UpdataItemCurValue(w.item, width);
            store->UpdataItemCurValue(h.item, height);
        }
    };
    const bool mainSendingCard = layer == 0 && is(p, items::kWorkingMode, "2");
    // The size is the crop's when cropping is on, else the slot's: a 1920x1080 source cropped to
    // 800x600 gives 800x600. Size rows are locked because the source dictates them, while the
    // start stays free.
    if (call.value == QLatin1String("1")) {
        const int crop = itemRows::kCropStatus[layer].item;
        const int k = value(p, itemRows::kLayerSource[layer].item).toInt();
        const bool cropped = is(p, crop, "1");
        const QString width =
            QString::number(cropped ? p.item16(crop + 1) : p.slotValue(k, items::kSlotWidth).toUShort());
        const QString height =
            QString::number(cropped ? p.item16(crop + 2) : p.slotValue(k, items::kSlotHeight).toUShort());
        size(width, height);
        setEnabled(store, w, false, width);
        setEnabled(store, h, false, height);
        // Sent after both size rows have been given their new values, not between them.
        send(h, height);
        setEnabled(store, x, true);
        setEnabled(store, y, true);
    } else if (call.value == QLatin1String("0")) {
        const QString width = QString::number(p.item16(items::kStoredOutputWidth));
        const QString height = QString::number(p.item16(items::kStoredOutputHeight));
        size(width, height);
        setEnabled(store, w, false, width);
        setEnabled(store, h, false, height);
        setEnabled(store, x, false, QStringLiteral("0"));
        setEnabled(store, y, false, QStringLiteral("0"));
        // Choosing "2" again while it is already set must not reload the stored window, hence the
        // test of the previous value.
        send(y, QStringLiteral("0")); // the window goes with the start it now holds
    } else if (call.value == QLatin1String("2") && call.previous != QLatin1String("2")) {
        // Each layer has four consecutive custom items: width, height, x and y. geometry fills
        // them while scaling is "2", so returning to custom brings back the last custom window.
        const int custom = items::kMainCustomWidth + items::kCustomItemStride * layer;
        const QString width = value(p, custom), height = value(p, custom + 1);
        const QString cx = value(p, custom + 2), cy = value(p, custom + 3);
        size(width, height);
        // The main layer's size belongs to the screen in the sending-card mode; only its start is
        // restored then.
        if (!mainSendingCard) {
            setEnabled(store, w, true, width);
            setEnabled(store, h, true, height);
        }
        setEnabled(store, x, true, cx);
        setEnabled(store, y, true, cy);
        send(y, cy);
    }
    // Choosing the same scaling again leaves an active template marked.
    if (call.previous != call.value)
        layoutRelease(p);
    lowestLayerRefresh(p);
}

void ParaProcess::LayerSteps::geometry(ParaProcess& p, BodyCall& call, int layer, int field)
{
    MenuAnalysis* store = call.store;
    const ItemRow scaling = itemRows::kLayerScaling[layer];
    const ItemRow own = kGeometry[field][layer];
    const bool size = field == 1 || field == 2;
    if (call.mode == ENUM_MODE_DEVICE_REPORT) {
        // The device moved or resized the layer: it no longer fills the screen or keeps its source's size.
        const bool toCustom = size ? !is(p, scaling.item, "2") : is(p, scaling.item, "0");
        if (toCustom) {
            refresh(scaling, QStringLiteral("2"));
            enableWindow(p, store, layer);
        }
    }
    // The scaling is read afresh because the report branch may just have set it to "2". Under "0"
    // or "1" the custom items stay untouched and keep the window to return to. The offset field -
    // 1 turns fields 1 to 4 into items 0 to 3.
    if (is(p, scaling.item, "2"))
        store->UpdataItemCurValue(mi(items::kMainCustomWidth + items::kCustomItemStride * layer + field - 1),
                                  call.value);
    layoutRelease(p);
    if (layer == 0) {
        // While the mosaic is on, the main layer's size is also shown as the mosaic's total size.
        if (size && is(p, items::kMosaicStatus, "1"))
            refresh(field == 1 ? itemRows::kMosaicTotalWidth : itemRows::kMosaicTotalHeight, call.value);
        // In the sending-card mode a new start of the main layer also triggers kMainStartToSender,
        // which is passed an empty text instead of the coordinate.
        if (!size && is(p, items::kWorkingMode, "2") && rowObject(own.row) != nullptr)
            ZorvUiObject::CallProtocol(QString(), items::kMainStartToSender);
    }
    standardForwarding(call, own.row);
}

// ---------------------------------------------------------------------------------------------------------------
// Priority

void ParaProcess::LayerPriorityBody(BodyCall& call)
{
    const int layer = (call.index - items::kMainLayerPriority) / items::kLayerItemStride;
    const ENUM_ObjectIndex ownRow = itemRows::kLayerPriority[layer].row;
    if (call.mode != ENUM_MODE_USER_EDIT) { // a reported priority is the device's, as it stands
        LayerSteps::lowestLayerRefresh(*this);
        standardForwarding(call, ownRow);
        return;
    }
    const auto oldPlace = static_cast<uint8_t>(call.previous.toInt());
    const auto newPlace = static_cast<uint8_t>(call.value.toInt());
    // No other layer has to move, so the value is only passed to the protocol.
    if (oldPlace == newPlace) {
        protocolForwarding(call, ownRow);
        return;
    }
    // The layers between the old and the new place move one step towards the old place.
    for (int other = 0; other < items::kLayers; ++other) {
        if (other == layer)
            continue;
        const ItemRow priority = itemRows::kLayerPriority[other];
        auto place = static_cast<uint8_t>(item(priority.item));
        // Places 0, 1, 2 with a layer going from 0 to 2: the others step from 1 and 2 down to 0
        // and 1. Going from 2 to 0 they step from 0 and 1 up to 1 and 2. Distinct places thus stay
        // distinct.
        if (oldPlace < newPlace && oldPlace < place && place <= newPlace)
            --place;
        else if (oldPlace > newPlace && newPlace <= place && place < oldPlace)
            ++place;
        // Each other layer is shown and sent even if its place did not change; the layer being
        // moved follows at the end through standardForwarding.
        if (ZorvUiObject* row = rowObject(priority.row)) {
            row->SetParaEntry(priority.item, QString::number(place), ENUM_MODE_STORE_ONLY);
            ZorvUiObject::CallProtocol(QString::number(place), priority.item);
        }
    }
    LayerSteps::lowestLayerRefresh(*this);
    standardForwarding(call, ownRow);
}

// ---------------------------------------------------------------------------------------------------------------
// Layout templates

void ParaProcess::LayoutTemplateBody(BodyCall& call)
{
    // A report only updates the layout itself; the layers are not moved for it.
    if (call.mode == ENUM_MODE_DEVICE_REPORT) {
        standardForwarding(call, itemRows::kLayout.row);
        return;
    }
    const bool thirds = call.value == QLatin1String("0");
    if (call.mode != ENUM_MODE_USER_EDIT || (!thirds && call.value != QLatin1String("1")))
        return;
    MenuAnalysis* store = call.store;
    const uint16_t W = item16(items::kStoredOutputWidth);
    const uint16_t H = item16(items::kStoredOutputHeight);
    // Width of each side layer; the main layer takes what is left, including the remainder. W =
    // 1920 gives 640 each for thirds, or 480, 960 and 480 for quarters. W = 1000 in thirds gives
    // 333, 334 and 333, with the right layer starting at 667.
    const auto a = static_cast<uint16_t>(thirds ? W / 3 : W / 4);
    const auto text = [](uint32_t v) { return QString::number(static_cast<uint16_t>(v)); };
    // Width, height, x, y of the main layer in the middle and the two others to its left and right.
    const QString geometry[items::kLayers][4] = {
        {text(W - 2u * a), text(H), text(a), QStringLiteral("0")},
        {text(a), text(H), QStringLiteral("0"), QStringLiteral("0")},
        {text(a), text(H), text(W - a), QStringLiteral("0")},
    };
    // Custom scaling is set for all layers before any geometry, because "0" and "1" impose a size
    // of their own.
    for (int layer = 0; layer < items::kLayers; ++layer) {
        const ItemRow scaling = itemRows::kLayerScaling[layer];
        if (!LayerSteps::is(*this, scaling.item, "2"))
            LayerSteps::refresh(scaling, QStringLiteral("2"));
    }
    const bool sendingCard = LayerSteps::is(*this, items::kWorkingMode, "2");
    for (int layer = 0; layer < items::kLayers; ++layer) {
        // As in scalingMode, the sizes of layers 1 and 2 are stored before their rows show them.
        if (layer != 0) {
            store->UpdataItemCurValue(itemRows::kLayerWidth[layer].item, geometry[layer][0]);
            store->UpdataItemCurValue(itemRows::kLayerHeight[layer].item, geometry[layer][1]);
        }
        for (int f = 0; f < 4; ++f) {
            const ItemRow own = kGeometry[f + 1][layer];
            // In the sending-card mode the screen sets the main layer's size, so its rows stay as they are.
            const bool shown = layer != 0 || f >= 2 || !sendingCard;
            if (shown && rowObject(own.row) != nullptr) {
                LayerSteps::setEnabled(store, own, true, geometry[layer][f]);
                if (f == 3) // the handler of the vertical start sends the whole window
                    LayerSteps::send(own, geometry[layer][f]);
            }
            // The main layer's width goes to its custom store; item 2103 holds what its row stored.
            store->UpdataItemCurValue(layer == 0 && f == 0 ? items::kMainCustomWidth : own.item, geometry[layer][f]);
        }
        const ItemRow status = itemRows::kLayerStatus[layer];
        // Layers already on are not switched again. For the others, window state 0 means shown,
        // the inverse of the switch value "1".
        if (!LayerSteps::is(*this, status.item, "1")) {
            if (rowObject(status.row) != nullptr) {
                LayerSteps::setEnabled(store, status, true, QStringLiteral("1"));
                LayerSteps::send(status, QStringLiteral("1"));
            }
            if (m_pMainWindow != nullptr)
                m_pMainWindow->SetWindowState(layer, 0);
        }
    }
    // All three layers are on now, so the same exclusions apply as when status switches on layer 1
    // or 2.
    LayerSteps::mosaicChoice(store, kDisable);
    LayerSteps::transitionLock(store);
    LayerSteps::lowestLayerRefresh(*this);
}

} // namespace ZORV
