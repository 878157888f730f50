// The three layers: switch and source (with the mosaic and transition rules), scaling, size and position,
// priority, and the layout templates that place all three at once.

#include "paraprocess.h"

#include "menuanalysis.h"
#include "zorvuiobject.h"

#include <QDebug>

namespace ZORV {

namespace {

constexpr int kLayers = 3;
constexpr int kLayerItemStride = 10; // layer n's items are 2100 + 10n to 2109 + 10n
constexpr int kLayerRowStride = 11;  // and its rows 165 + 11n to 175 + 11n
constexpr int kStatus = 2100;
constexpr int kSource = 2101;
constexpr int kScaling = 2102;
constexpr int kPriority = 2107;
constexpr int kInputCrop = 2108;
constexpr int kStatusRow = 165;
constexpr int kSourceRow = 166;
constexpr int kScalingRow = 167;
constexpr int kPriorityRow = 172;
constexpr int kInputCropRow = 173;
constexpr int kCustomStore = 3139; // + 4n: width, height, horizontal and vertical start kept for the custom mode
constexpr int kCropStatus = 3000;  // + 6n, then the crop width and height
constexpr int kCropStride = 6;
constexpr int kLayout = 1007;
constexpr int kLayoutRow = 54;
constexpr int kTransition = 1019;
constexpr int kTransitionRow = 100;
constexpr int kTransitionTime = 1020;
constexpr int kTransitionTimeRow = 101;
constexpr int kScreenConfig = 1040;
constexpr int kWorkingMode = 3210;
constexpr int k3DStatus = 2359;
constexpr int kSyncStatus = 2350;
constexpr int kOutputWidth = 3239;
constexpr int kOutputHeight = 3240;
constexpr int kOutputRate = 3241;
constexpr int kLowestLayer = 3392;
constexpr int kMainStartToSender = 3398; // the sending card takes the main layer's start position
constexpr unsigned char kSyncReference = 254;
constexpr uint16_t kDefaultRate = 6000;
constexpr int kSlotInterlaced = 1;
constexpr int kSlotState = 2;
constexpr int kSlotWidth = 3;
constexpr int kSlotHeight = 4;
constexpr int kSlotPeriod = 5;

const QString kEnable = QStringLiteral("Enable");
const QString kDisable = QStringLiteral("Disable");
const QString kMosaic = QStringLiteral("MOSAIC");
const QString kStableState = QStringLiteral("3");

ENUM_MenuIndex mi(int index) { return static_cast<ENUM_MenuIndex>(index); }

ZorvUiObject* rowObject(int objectIndex)
{
    return dynamic_cast<ZorvUiObject*>(ZorvObject::GetObjectFromPool(static_cast<ENUM_ObjectIndex>(objectIndex)));
}

} // namespace

struct ParaProcess::LayerSteps {
    static QString value(ParaProcess& p, int index) { return p.GetParaFromIndex(mi(index)); }
    static bool is(ParaProcess& p, int index, const char* text) { return value(p, index) == QLatin1String(text); }

    // The dependent-row steps: each is done only when its row object exists, item-store calls included.
    static void refresh(int row, int index, const QString& v = QString())
    {
        if (ZorvUiObject* r = rowObject(row))
            r->SetParaEntry(mi(index), v, ENUM_MODE_STORE_ONLY);
    }
    static void send(int row, int index, const QString& v)
    {
        if (rowObject(row) != nullptr)
            ZorvUiObject::CallProtocol(v, mi(index));
    }
    static void setEnabled(MenuAnalysis* store, int row, int index, bool on, const QString& v = QString())
    {
        if (ZorvUiObject* r = rowObject(row)) {
            store->UpdataItemEnable(mi(index), on);
            r->SetParaEntry(mi(index), v, ENUM_MODE_STORE_ONLY);
        }
    }

    static void layoutRelease(ParaProcess& p)
    {
        if (!is(p, kLayout, "2"))
            refresh(kLayoutRow, kLayout, QStringLiteral("2"));
    }
    static void lowestLayerRefresh(ParaProcess& p)
    {
        p.SaveProcessData(QString::number(p.GetLowLayerNum()), mi(kLowestLayer));
    }
    static void windowState(ParaProcess& p, const BodyCall& call, int layer)
    {
        const int state = call.value == QLatin1String("0") ? 1 : 0;
        if (call.mode == ENUM_MODE_DEVICE_REPORT && init_20m_flg)
            emit p.signal_window_state(layer, state);
        else if (p.m_pMainWindow != nullptr)
            p.m_pMainWindow->SetWindowState(layer, state);
    }

    static void transitionLock(MenuAnalysis* store)
    {
        if (rowObject(kTransitionRow) != nullptr) {
            setEnabled(store, kTransitionRow, kTransition, false, QStringLiteral("1"));
            send(kTransitionRow, kTransition, QStringLiteral("1"));
        }
        setEnabled(store, kTransitionTimeRow, kTransitionTime, false);
    }
    static void transitionRelease(MenuAnalysis* store)
    {
        setEnabled(store, kTransitionRow, kTransition, true);
        setEnabled(store, kTransitionTimeRow, kTransitionTime, true);
    }

    static bool mainShowsMosaic(MenuAnalysis* store)
    {
        ST_ItemInfo record;
        store->GetMenuItem(mi(kSource), record);
        return record.Params.value(record.strCurValue) == kMosaic;
    }
    // Marks the mosaic choice of the main layer's source list.
    static void mosaicChoice(MenuAnalysis* store, const QString& flag)
    {
        ST_ItemInfo record;
        store->GetMenuItem(mi(kSource), record);
        for (int i = 0; i < record.Params.size(); ++i) {
            const QString key = QString::number(i);
            if (record.Params.value(key) == kMosaic)
                record.Params1.insert(key, flag);
        }
        if (rowObject(kSourceRow) != nullptr) {
            store->updataMenuItem(mi(kSource), record);
            refresh(kSourceRow, kSource);
        }
    }

    // Source line of a layer: "1920x1080@60", "1920x1080i@50".
    static QString sourceLine(ParaProcess& p, int k, uint16_t rate)
    {
        const bool interlaced = p.slotValue(k, kSlotInterlaced).toInt() != 0;
        return p.slotValue(k, kSlotWidth) + "x" + p.slotValue(k, kSlotHeight) + (interlaced ? "i@" : "@")
               + rateText(rate);
    }
    static uint16_t slotRate(ParaProcess& p, int k)
    {
        return FrameRateAdj(FrameRateOfPeriod(static_cast<uint16_t>(p.slotValue(k, kSlotPeriod).toInt())));
    }
    static bool slotStable(ParaProcess& p, int k)
    {
        return static_cast<uint8_t>(p.slotValue(k, kSlotState).toInt()) == 3;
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
    const int layer = (call.index - kStatus) / kLayerItemStride;
    if ((call.index - kStatus) % kLayerItemStride == 0)
        LayerSteps::status(*this, call, layer);
    else
        LayerSteps::source(*this, call, layer);
}

void ParaProcess::LayerSteps::status(ParaProcess& p, BodyCall& call, int layer)
{
    const int ownRow = kStatusRow + kLayerRowStride * layer;
    if (layer == 0) {
        layoutRelease(p);
        windowState(p, call, 0);
        lowestLayerRefresh(p);
        standardForwarding(call, static_cast<ENUM_ObjectIndex>(ownRow));
        return;
    }
    MenuAnalysis* store = call.store;
    const int other = layer == 1 ? kStatus + 2 * kLayerItemStride : kStatus + kLayerItemStride;
    if (call.value == QLatin1String("1") && mainShowsMosaic(store)) {
        // The mosaic source takes the whole scaler: no picture-in-picture beside it.
        if (rowObject(ownRow) != nullptr) {
            store->UpdataItemCurValue(call.index, QStringLiteral("0"));
            refresh(ownRow, call.index);
        }
        if (call.mode == ENUM_MODE_DEVICE_REPORT && init_20m_flg)
            emit p.signal_popup_window(3103);
        else
            p.RunDialog(mi(3103));
        return;
    }
    if (call.value == QLatin1String("1")) {
        mosaicChoice(store, kDisable);
        transitionLock(store);
        p.SetLayerSrc_Res(layer);
    } else {
        const bool alone = is(p, other, "0") && !is(p, kWorkingMode, "2");
        mosaicChoice(store, alone ? kEnable : kDisable);
        if (alone && is(p, k3DStatus, "0") && !mainShowsMosaic(store))
            transitionRelease(store);
    }
    if (rowObject(ownRow) != nullptr)
        layoutRelease(p);
    windowState(p, call, layer);
    lowestLayerRefresh(p);
    standardForwarding(call, static_cast<ENUM_ObjectIndex>(ownRow));
}

void ParaProcess::LayerSteps::source(ParaProcess& p, BodyCall& call, int layer)
{
    MenuAnalysis* store = call.store;
    const bool sendingCard = is(p, kWorkingMode, "2");
    const int k = call.value.toInt();
    const int cropRow = kInputCropRow + kLayerRowStride * layer;
    const int cropItem = kInputCrop + kLayerItemStride * layer;
    if (layer != 0 || !sendingCard)
        setEnabled(store, cropRow, cropItem, slotStable(p, k));

    if (layer == 0) {
        ST_ItemInfo own;
        store->GetMenuItem(mi(kSource), own);
        const bool mosaic = own.Params.value(call.value) == kMosaic;
        ST_ItemInfo layout;
        store->GetMenuItem(mi(kLayout), layout);
        // The templates split the screen into three layers, which the mosaic source leaves no room for.
        layout.Params1.insert(QStringLiteral("0"), mosaic ? kDisable : kEnable);
        layout.Params1.insert(QStringLiteral("1"), mosaic ? kDisable : kEnable);
        if (rowObject(kLayoutRow) != nullptr) {
            store->updataMenuItem(mi(kLayout), layout);
            refresh(kLayoutRow, kLayout);
        }
        if (mosaic)
            transitionLock(store);
        else if (is(p, kStatus + kLayerItemStride, "0") && is(p, kStatus + 2 * kLayerItemStride, "0")
                 && is(p, k3DStatus, "0") && !sendingCard)
            transitionRelease(store);
    }

    if (layer == 0 || !sendingCard) {
        if (p.slotValue(k, kSlotState) != kStableState) {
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
        const int k2 = is(p, kSyncStatus, "1") ? FindKeyByValue(kSyncReference) : k;
        const auto period = static_cast<uint16_t>(p.slotValue(k2, kSlotPeriod).toInt());
        const uint16_t rate = period == 0 ? kDefaultRate : slotRate(p, k2);
        const QString line = value(p, kOutputWidth) + "x" + value(p, kOutputHeight) + "@" + rateText(rate);
        qDebug().noquote() << "----------------- Set Sres Res -----------------" << line;
        if (p.m_pMainWindow != nullptr)
            p.m_pMainWindow->SetScreenRes(line);
        p.SaveProcessData(QString::number(rate), mi(kOutputRate));
    }
    standardForwarding(call, static_cast<ENUM_ObjectIndex>(kSourceRow + kLayerRowStride * layer));
}

// ---------------------------------------------------------------------------------------------------------------
// Scaling, size and position

void ParaProcess::LayerScalingBody(BodyCall& call)
{
    const int layer = (call.index - kScaling) / kLayerItemStride;
    const int field = (call.index - kScaling) % kLayerItemStride;
    if (field == 0)
        LayerSteps::scalingMode(*this, call, layer);
    else
        LayerSteps::geometry(*this, call, layer, field);
}

// Width and height editable (the main layer's only outside the sending-card mode, where the screen sets them),
// and the start position.
void ParaProcess::LayerSteps::enableWindow(ParaProcess& p, MenuAnalysis* store, int layer)
{
    const int item = kScaling + kLayerItemStride * layer;
    const int row = kScalingRow + kLayerRowStride * layer;
    if (layer != 0 || !is(p, kWorkingMode, "2")) {
        setEnabled(store, row + 1, item + 1, true);
        setEnabled(store, row + 2, item + 2, true);
    }
    setEnabled(store, row + 3, item + 3, true);
    setEnabled(store, row + 4, item + 4, true);
}

void ParaProcess::LayerSteps::scalingMode(ParaProcess& p, BodyCall& call, int layer)
{
    MenuAnalysis* store = call.store;
    const int s = kScaling + kLayerItemStride * layer;
    const int w = s + 1, h = s + 2, x = s + 3, y = s + 4;
    const int rs = kScalingRow + kLayerRowStride * layer;
    const int rw = rs + 1, rh = rs + 2, rx = rs + 3, ry = rs + 4;
    if (call.mode == ENUM_MODE_DEVICE_REPORT) {
        enableWindow(p, store, layer);
        lowestLayerRefresh(p);
        standardForwarding(call, static_cast<ENUM_ObjectIndex>(rs));
        return;
    }
    if (call.mode != ENUM_MODE_USER_EDIT)
        return;

    const auto size = [&](const QString& width, const QString& height) {
        if (layer != 0) { // the picture-in-picture sizes are stored before their rows show them
            store->UpdataItemCurValue(mi(w), width);
            store->UpdataItemCurValue(mi(h), height);
        }
    };
    const bool mainSendingCard = layer == 0 && is(p, kWorkingMode, "2");
    if (call.value == QLatin1String("1")) {
        const int crop = kCropStatus + kCropStride * layer;
        const int k = value(p, kSource + kLayerItemStride * layer).toInt();
        const bool cropped = is(p, crop, "1");
        const QString width = QString::number(cropped ? p.item16(crop + 1) : p.slotValue(k, kSlotWidth).toUShort());
        const QString height =
            QString::number(cropped ? p.item16(crop + 2) : p.slotValue(k, kSlotHeight).toUShort());
        size(width, height);
        setEnabled(store, rw, w, false, width);
        setEnabled(store, rh, h, false, height);
        send(rh, h, height);
        setEnabled(store, rx, x, true);
        setEnabled(store, ry, y, true);
    } else if (call.value == QLatin1String("0")) {
        const QString width = QString::number(p.item16(kOutputWidth));
        const QString height = QString::number(p.item16(kOutputHeight));
        size(width, height);
        setEnabled(store, rw, w, false, width);
        setEnabled(store, rh, h, false, height);
        setEnabled(store, rx, x, false, QStringLiteral("0"));
        setEnabled(store, ry, y, false, QStringLiteral("0"));
        send(ry, y, QStringLiteral("0")); // the window goes with the start it now holds
    } else if (call.value == QLatin1String("2") && call.previous != QLatin1String("2")) {
        const int custom = kCustomStore + 4 * layer;
        const QString width = value(p, custom), height = value(p, custom + 1);
        const QString cx = value(p, custom + 2), cy = value(p, custom + 3);
        size(width, height);
        if (!mainSendingCard) {
            setEnabled(store, rw, w, true, width);
            setEnabled(store, rh, h, true, height);
        }
        setEnabled(store, rx, x, true, cx);
        setEnabled(store, ry, y, true, cy);
        send(ry, y, cy);
    }
    if (call.previous != call.value)
        layoutRelease(p);
    lowestLayerRefresh(p);
}

void ParaProcess::LayerSteps::geometry(ParaProcess& p, BodyCall& call, int layer, int field)
{
    MenuAnalysis* store = call.store;
    const int s = kScaling + kLayerItemStride * layer;
    const int rs = kScalingRow + kLayerRowStride * layer;
    const bool size = field == 1 || field == 2;
    if (call.mode == ENUM_MODE_DEVICE_REPORT) {
        // The device moved or resized the layer: it no longer fills the screen or keeps its source's size.
        const bool toCustom = size ? !is(p, s, "2") : is(p, s, "0");
        if (toCustom) {
            refresh(rs, s, QStringLiteral("2"));
            enableWindow(p, store, layer);
        }
    }
    if (is(p, s, "2"))
        store->UpdataItemCurValue(mi(kCustomStore + 4 * layer + field - 1), call.value);
    layoutRelease(p);
    if (layer == 0) {
        if (size && is(p, kScreenConfig, "1"))
            refresh(field == 1 ? 93 : 94, field == 1 ? 1041 : 1042, call.value);
        if (!size && is(p, kWorkingMode, "2") && rowObject(rs + field) != nullptr)
            ZorvUiObject::CallProtocol(QString(), mi(kMainStartToSender));
    }
    standardForwarding(call, static_cast<ENUM_ObjectIndex>(rs + field));
}

// ---------------------------------------------------------------------------------------------------------------
// Priority

void ParaProcess::LayerPriorityBody(BodyCall& call)
{
    const int layer = (call.index - kPriority) / kLayerItemStride;
    const auto ownRow = static_cast<ENUM_ObjectIndex>(kPriorityRow + kLayerRowStride * layer);
    if (call.mode != ENUM_MODE_USER_EDIT) { // a reported priority is the device's, as it stands
        LayerSteps::lowestLayerRefresh(*this);
        standardForwarding(call, ownRow);
        return;
    }
    const auto oldPlace = static_cast<uint8_t>(call.previous.toInt());
    const auto newPlace = static_cast<uint8_t>(call.value.toInt());
    if (oldPlace == newPlace) {
        protocolForwarding(call, ownRow);
        return;
    }
    // The layers between the old and the new place move one step towards the old place.
    for (int other = 0; other < kLayers; ++other) {
        if (other == layer)
            continue;
        const int index = kPriority + kLayerItemStride * other;
        auto place = static_cast<uint8_t>(item(index));
        if (oldPlace < newPlace && oldPlace < place && place <= newPlace)
            --place;
        else if (oldPlace > newPlace && newPlace <= place && place < oldPlace)
            ++place;
        if (ZorvUiObject* row = rowObject(kPriorityRow + kLayerRowStride * other)) {
            row->SetParaEntry(mi(index), QString::number(place), ENUM_MODE_STORE_ONLY);
            ZorvUiObject::CallProtocol(QString::number(place), mi(index));
        }
    }
    LayerSteps::lowestLayerRefresh(*this);
    standardForwarding(call, ownRow);
}

// ---------------------------------------------------------------------------------------------------------------
// Layout templates

void ParaProcess::LayoutTemplateBody(BodyCall& call)
{
    if (call.mode == ENUM_MODE_DEVICE_REPORT) {
        standardForwarding(call, static_cast<ENUM_ObjectIndex>(kLayoutRow));
        return;
    }
    const bool thirds = call.value == QLatin1String("0");
    if (call.mode != ENUM_MODE_USER_EDIT || (!thirds && call.value != QLatin1String("1")))
        return;
    MenuAnalysis* store = call.store;
    const uint16_t W = item16(kOutputWidth);
    const uint16_t H = item16(kOutputHeight);
    const auto a = static_cast<uint16_t>(thirds ? W / 3 : W / 4);
    const auto text = [](uint32_t v) { return QString::number(static_cast<uint16_t>(v)); };
    // Width, height, x, y of the main layer in the middle and the two others to its left and right.
    const QString geometry[kLayers][4] = {
        {text(W - 2u * a), text(H), text(a), QStringLiteral("0")},
        {text(a), text(H), QStringLiteral("0"), QStringLiteral("0")},
        {text(a), text(H), text(W - a), QStringLiteral("0")},
    };
    for (int layer = 0; layer < kLayers; ++layer) {
        const int s = kScaling + kLayerItemStride * layer;
        if (!LayerSteps::is(*this, s, "2"))
            LayerSteps::refresh(kScalingRow + kLayerRowStride * layer, s, QStringLiteral("2"));
    }
    const bool sendingCard = LayerSteps::is(*this, kWorkingMode, "2");
    for (int layer = 0; layer < kLayers; ++layer) {
        const int w = kScaling + kLayerItemStride * layer + 1;
        const int rw = kScalingRow + kLayerRowStride * layer + 1;
        if (layer != 0) {
            store->UpdataItemCurValue(mi(w), geometry[layer][0]);
            store->UpdataItemCurValue(mi(w + 1), geometry[layer][1]);
        }
        for (int f = 0; f < 4; ++f) {
            // In the sending-card mode the screen sets the main layer's size, so its rows stay as they are.
            const bool shown = layer != 0 || f >= 2 || !sendingCard;
            if (shown && rowObject(rw + f) != nullptr) {
                LayerSteps::setEnabled(store, rw + f, w + f, true, geometry[layer][f]);
                if (f == 3) // the handler of the vertical start sends the whole window
                    LayerSteps::send(rw + f, w + f, geometry[layer][f]);
            }
            // The main layer's width goes to its custom store; item 2103 holds what its row stored.
            store->UpdataItemCurValue(mi(layer == 0 && f == 0 ? kCustomStore : w + f), geometry[layer][f]);
        }
        const int status = kStatus + kLayerItemStride * layer;
        if (!LayerSteps::is(*this, status, "1")) {
            const int row = kStatusRow + kLayerRowStride * layer;
            if (rowObject(row) != nullptr) {
                LayerSteps::setEnabled(store, row, status, true, QStringLiteral("1"));
                LayerSteps::send(row, status, QStringLiteral("1"));
            }
            if (m_pMainWindow != nullptr)
                m_pMainWindow->SetWindowState(layer, 0);
        }
    }
    LayerSteps::mosaicChoice(store, kDisable);
    LayerSteps::transitionLock(store);
    LayerSteps::lowestLayerRefresh(*this);
}

} // namespace ZORV
