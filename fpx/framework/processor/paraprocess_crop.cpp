// The window crop of the three layers. A layer that shows its source pixel to pixel keeps the size of what it
// shows: the crop while the crop is on, else the whole source.

#include "paraprocess.h"

#include "menuanalysis.h"
#include "zorvuiobject.h"

namespace ZORV {

namespace {

// The crop items of a layer, in this order; the reset has no row of its own.
enum Field { Status, Width, Height, StartX, StartY, Reset };

ZorvUiObject* rowObject(int objectIndex)
{
    return dynamic_cast<ZorvUiObject*>(ZorvObject::GetObjectFromPool(static_cast<ENUM_ObjectIndex>(objectIndex)));
}

// A crop item of layer n with its row.
ItemRow crop(int layer, int field)
{
    static constexpr ItemRowFamily kFields[] = {itemRows::kCropStatus, itemRows::kCropWidth, itemRows::kCropHeight,
                                                itemRows::kCropX, itemRows::kCropY};
    return kFields[field][layer];
}

} // namespace

struct ParaProcess::CropSteps {
    ParaProcess& p;
    const BodyCall& call;
    int layer;

    QString value(int index) const { return p.GetParaFromIndex(mi(index)); }
    bool is(int index, const char* text) const { return value(index) == QLatin1String(text); }
    ItemRow scaling() const { return itemRows::kLayerScaling[layer]; }

    // The dependent-row steps: each is done only when its row object exists.
    static void refresh(ItemRow ir, const QString& v)
    {
        if (ZorvUiObject* r = rowObject(ir.row))
            r->SetParaEntry(ir.item, v, ENUM_MODE_STORE_ONLY);
    }
    static void send(ItemRow ir, const QString& v)
    {
        if (rowObject(ir.row) != nullptr)
            ZorvUiObject::CallProtocol(v, ir.item);
    }
    static void show(ItemRow ir, const QString& v)
    {
        if (ZorvUiObject* r = rowObject(ir.row))
            r->SetParaEntry(ir.item, v, ENUM_MODE_DEVICE_REPORT);
    }

    // The size of the layer's source as its input slot reported it.
    int source() const { return value(itemRows::kLayerSource[layer].item).toInt(); }
    QString sourceWidth() const { return p.slotValue(source(), items::kSlotWidth); }
    QString sourceHeight() const { return p.slotValue(source(), items::kSlotHeight); }
    static QString u16(const QString& v) { return QString::number(static_cast<uint16_t>(v.toInt())); }

    // The main layer's size follows, stored through its rows.
    static void mainFollow(const QString& w, const QString& h)
    {
        refresh(itemRows::kLayerWidth[0], w);
        refresh(itemRows::kLayerHeight[0], h);
        send(itemRows::kLayerHeight[0], h);
    }

    // A picture-in-picture layer's size follows while it shows its source pixel to pixel; otherwise the
    // pixel-to-pixel choice, which another body may have blocked, is offered again.
    void pipFollow(const QString& w, const QString& h) const
    {
        const ItemRow width = itemRows::kLayerWidth[layer];
        const ItemRow height = itemRows::kLayerHeight[layer];
        ST_ItemInfo record;
        call.store->GetMenuItem(scaling().item, record);
        if (record.strCurValue == QLatin1String("1")) {
            call.store->UpdataItemCurValue(width.item, u16(w));
            call.store->UpdataItemCurValue(height.item, u16(h));
            refresh(width, u16(w));
            refresh(height, u16(h));
            send(height, u16(h));
        } else if (is(items::kMosaicStatus, "0")
                   && record.Params1.value(QStringLiteral("1")) != QLatin1String("Enable")) {
            record.Params1.insert(QStringLiteral("1"), QStringLiteral("Enable"));
            if (rowObject(scaling().row) != nullptr) {
                call.store->updataMenuItem(scaling().item, record);
                refresh(scaling(), QString());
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
    const int layer = (call.index - items::kMainCropStatus) / items::kCropItemStride;
    const int field = (call.index - items::kMainCropStatus) % items::kCropItemStride;
    const CropSteps steps {*this, call, layer};
    switch (field) {
    case Status:
        steps.status();
        break;
    case Width:
    case Height:
        steps.size(field);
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
        if (is(items::kMainLayerScaling, "1")) {
            const bool cropped = is(crop(0, Status).item, "1") || is(items::kWorkingMode, "2");
            mainFollow(cropped ? value(crop(0, Width).item) : sourceWidth(),
                       cropped ? value(crop(0, Height).item) : sourceHeight());
        }
    } else {
        const bool cropped = call.value == QLatin1String("1");
        pipFollow(cropped ? value(crop(layer, Width).item) : sourceWidth(),
                  cropped ? value(crop(layer, Height).item) : sourceHeight());
    }
    standardForwarding(call, crop(layer, Status).row);
}

void ParaProcess::CropSteps::size(int field) const
{
    const ItemRow own = crop(layer, field);
    if (call.mode != ENUM_MODE_USER_EDIT) {
        show(own, call.value);
        return;
    }
    if (layer == 0) {
        if (is(items::kMainLayerScaling, "1") && is(crop(0, Status).item, "1")) {
            const ItemRow size = field == Width ? itemRows::kLayerWidth[0] : itemRows::kLayerHeight[0];
            refresh(size, call.value);
            send(size, call.value);
        }
    } else if (is(crop(layer, Status).item, "1")) {
        if (field == Width)
            pipFollow(call.value, value(crop(layer, Height).item));
        else
            pipFollow(value(crop(layer, Width).item), call.value);
    }
    protocolForwarding(call, own.row);
}

void ParaProcess::CropSteps::startY() const
{
    const ItemRow own = crop(layer, StartY);
    if (call.mode == ENUM_MODE_USER_EDIT) {
        standardForwarding(call, own.row);
        return;
    }
    // A crop report ends with the vertical start: all five values are stored by now.
    const QString w = value(crop(layer, Width).item);
    const QString h = value(crop(layer, Height).item);
    if (layer == 0 && is(items::kMainLayerScaling, "1") && is(crop(0, Status).item, "1"))
        mainFollow(w, h);
    else if (layer != 0 && is(crop(layer, Status).item, "1"))
        pipFollow(w, h);
    show(own, call.value);
}

void ParaProcess::CropSteps::reset() const
{
    const QString w = layer == 0 ? sourceWidth() : u16(sourceWidth());
    const QString h = layer == 0 ? sourceHeight() : u16(sourceHeight());
    refresh(crop(layer, StartX), QStringLiteral("0"));
    refresh(crop(layer, StartY), QStringLiteral("0"));
    refresh(crop(layer, Width), w);
    refresh(crop(layer, Height), h);
    send(crop(layer, Height), h);
    if (layer == 0 && is(items::kMainLayerScaling, "1"))
        mainFollow(w, h);
    else if (layer != 0 && call.mode == ENUM_MODE_USER_EDIT)
        pipFollow(w, h);
}

} // namespace ZORV
