// The window crop of the three layers. A layer that shows its source pixel to pixel keeps the size of what it
// shows: the crop while the crop is on, else the whole source.

#include "paraprocess.h"

#include "menuanalysis.h"
#include "zorvuiobject.h"

namespace ZORV {

namespace {

constexpr int kCrop = 3000;          // + 6n: status, width, height, horizontal start, vertical start, reset
constexpr int kCropRow = 278;        // + 6n, the rows of the first five
constexpr int kCropStride = 6;
constexpr int kLayerSource = 2101;   // + 10n
constexpr int kLayerScaling = 2102;  // + 10n, then the layer's width and height
constexpr int kLayerScalingRow = 167; // + 11n, then the rows of the layer's width and height
constexpr int kScreenConfig = 1040;
constexpr int kWorkingMode = 3210;
constexpr int kSlotWidth = 3;
constexpr int kSlotHeight = 4;

enum Field { Status, Width, Height, StartX, StartY, Reset };

ENUM_MenuIndex mi(int index) { return static_cast<ENUM_MenuIndex>(index); }

ZorvUiObject* rowObject(int objectIndex)
{
    return dynamic_cast<ZorvUiObject*>(ZorvObject::GetObjectFromPool(static_cast<ENUM_ObjectIndex>(objectIndex)));
}

// A crop item of layer n and its row.
int cropItem(int layer, int field) { return kCrop + kCropStride * layer + field; }
int cropRow(int layer, int field) { return kCropRow + kCropStride * layer + field; }

} // namespace

struct ParaProcess::CropSteps {
    ParaProcess& p;
    const BodyCall& call;
    int layer;

    QString value(int index) const { return p.GetParaFromIndex(mi(index)); }
    bool is(int index, const char* text) const { return value(index) == QLatin1String(text); }
    int scaling() const { return kLayerScaling + 10 * layer; }
    int scalingRow() const { return kLayerScalingRow + 11 * layer; }

    // The dependent-row steps: each is done only when its row object exists.
    static void refresh(int row, int index, const QString& v)
    {
        if (ZorvUiObject* r = rowObject(row))
            r->SetParaEntry(mi(index), v, ENUM_MODE_STORE_ONLY);
    }
    static void send(int row, int index, const QString& v)
    {
        if (rowObject(row) != nullptr)
            ZorvUiObject::CallProtocol(v, mi(index));
    }
    static void show(int row, int index, const QString& v)
    {
        if (ZorvUiObject* r = rowObject(row))
            r->SetParaEntry(mi(index), v, ENUM_MODE_DEVICE_REPORT);
    }

    // The size of the layer's source as its input slot reported it.
    QString sourceWidth() const { return p.slotValue(value(kLayerSource + 10 * layer).toInt(), kSlotWidth); }
    QString sourceHeight() const { return p.slotValue(value(kLayerSource + 10 * layer).toInt(), kSlotHeight); }
    static QString u16(const QString& v) { return QString::number(static_cast<uint16_t>(v.toInt())); }

    // The main layer's size follows, stored through its rows.
    static void mainFollow(const QString& w, const QString& h)
    {
        refresh(168, 2103, w);
        refresh(169, 2104, h);
        send(169, 2104, h);
    }

    // A picture-in-picture layer's size follows while it shows its source pixel to pixel; otherwise the
    // pixel-to-pixel choice, which another body may have blocked, is offered again.
    void pipFollow(const QString& w, const QString& h) const
    {
        const int width = scaling() + 1;
        const int height = scaling() + 2;
        ST_ItemInfo record;
        call.store->GetMenuItem(mi(scaling()), record);
        if (record.strCurValue == QLatin1String("1")) {
            call.store->UpdataItemCurValue(mi(width), u16(w));
            call.store->UpdataItemCurValue(mi(height), u16(h));
            refresh(scalingRow() + 1, width, u16(w));
            refresh(scalingRow() + 2, height, u16(h));
            send(scalingRow() + 2, height, u16(h));
        } else if (is(kScreenConfig, "0") && record.Params1.value(QStringLiteral("1")) != QLatin1String("Enable")) {
            record.Params1.insert(QStringLiteral("1"), QStringLiteral("Enable"));
            if (rowObject(scalingRow()) != nullptr) {
                call.store->updataMenuItem(mi(scaling()), record);
                refresh(scalingRow(), scaling(), QString());
            }
        }
    }

    void status() const;
    void size(int field) const;
    void startY() const;
    void reset() const;
};

void ParaProcess::WindowCropBody(BodyCall& call)
{
    const int layer = (call.index - kCrop) / kCropStride;
    const CropSteps steps {*this, call, layer};
    switch ((call.index - kCrop) % kCropStride) {
    case Status:
        steps.status();
        break;
    case Width:
    case Height:
        steps.size((call.index - kCrop) % kCropStride);
        break;
    case StartY:
        steps.startY();
        break;
    case Reset:
        steps.reset();
        break;
    default:
        break; // the horizontal start has a plain body
    }
}

void ParaProcess::CropSteps::status() const
{
    if (layer == 0) {
        if (is(kLayerScaling, "1")) {
            const bool crop = is(cropItem(0, Status), "1") || is(kWorkingMode, "2");
            mainFollow(crop ? value(cropItem(0, Width)) : sourceWidth(),
                       crop ? value(cropItem(0, Height)) : sourceHeight());
        }
    } else {
        const bool crop = call.value == QLatin1String("1");
        pipFollow(crop ? value(cropItem(layer, Width)) : sourceWidth(),
                  crop ? value(cropItem(layer, Height)) : sourceHeight());
    }
    standardForwarding(call, static_cast<ENUM_ObjectIndex>(cropRow(layer, Status)));
}

void ParaProcess::CropSteps::size(int field) const
{
    const int row = cropRow(layer, field);
    if (call.mode != ENUM_MODE_USER_EDIT) {
        show(row, call.index, call.value);
        return;
    }
    if (layer == 0) {
        if (is(kLayerScaling, "1") && is(cropItem(0, Status), "1")) {
            const int layerItem = field == Width ? 2103 : 2104;
            const int layerRow = field == Width ? 168 : 169;
            refresh(layerRow, layerItem, call.value);
            send(layerRow, layerItem, call.value);
        }
    } else if (is(cropItem(layer, Status), "1")) {
        if (field == Width)
            pipFollow(call.value, value(cropItem(layer, Height)));
        else
            pipFollow(value(cropItem(layer, Width)), call.value);
    }
    protocolForwarding(call, static_cast<ENUM_ObjectIndex>(row));
}

void ParaProcess::CropSteps::startY() const
{
    const auto row = static_cast<ENUM_ObjectIndex>(cropRow(layer, StartY));
    if (call.mode == ENUM_MODE_USER_EDIT) {
        standardForwarding(call, row);
        return;
    }
    // A crop report ends with the vertical start: all five values are stored by now.
    const QString w = value(cropItem(layer, Width));
    const QString h = value(cropItem(layer, Height));
    if (layer == 0 && is(kLayerScaling, "1") && is(cropItem(0, Status), "1"))
        mainFollow(w, h);
    else if (layer != 0 && is(cropItem(layer, Status), "1"))
        pipFollow(w, h);
    show(row, call.index, call.value);
}

void ParaProcess::CropSteps::reset() const
{
    const QString w = layer == 0 ? sourceWidth() : u16(sourceWidth());
    const QString h = layer == 0 ? sourceHeight() : u16(sourceHeight());
    refresh(cropRow(layer, StartX), cropItem(layer, StartX), QStringLiteral("0"));
    refresh(cropRow(layer, StartY), cropItem(layer, StartY), QStringLiteral("0"));
    refresh(cropRow(layer, Width), cropItem(layer, Width), w);
    refresh(cropRow(layer, Height), cropItem(layer, Height), h);
    send(cropRow(layer, Height), cropItem(layer, Height), h);
    if (layer == 0 && is(kLayerScaling, "1"))
        mainFollow(w, h);
    else if (layer != 0 && call.mode == ENUM_MODE_USER_EDIT)
        pipFollow(w, h);
}

} // namespace ZORV
