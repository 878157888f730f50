// The mosaic screen: several devices drive one large screen, each knowing the total size (1041, 1042) and the area
// it loads itself (1043 to 1046). Switching it on forces the main layer on, to full size at the origin, switches
// both picture-in-picture layers off and blocks the scaling choices that do not fit; switching it off gives them
// back where the picture fits.

#include "paraprocess.h"

#include "menuanalysis.h"
#include "paraprocess_steps.h"
#include "zorvuiobject.h"

namespace ZORV {

namespace {

using namespace steps;

constexpr uint64_t kPictureLimit = 3249999; // pixels a scaling choice may show

// A layer's items and the rows the switch touches.
struct Layer {
    ItemRow status;
    int window; // its window indicator on the home window
    ENUM_MenuIndex source;
    ItemRow scaling;
    ItemRow size[4]; // width, height, x, y
    ENUM_MenuIndex customWidth;
    ENUM_MenuIndex crop; // crop status, then width and height
};

constexpr Layer pipLayer(int n)
{
    using namespace itemRows;
    return {kLayerStatus[n],
            n,
            kLayerSource[n].item,
            kLayerScaling[n],
            {kLayerWidth[n], kLayerHeight[n], kLayerX[n], kLayerY[n]},
            mi(items::kMainCustomWidth + items::kCustomItemStride * n),
            kCropStatus[n].item};
}

constexpr Layer kPip1 = pipLayer(1);
constexpr Layer kPip2 = pipLayer(2);

QString doubled(const QString& text) { return QString::number(2 * (text.toInt() & 0xFFFF)); }

} // namespace

void ParaProcess::MosaicScreenBody(BodyCall& call)
{
    Rows rows(call.store);
    MenuAnalysis* menu = call.store;
    const auto text = [this](int item) { return GetParaFromIndex(mi(item)); };
    const auto storeValue = [menu](int item, const QString& v) { menu->UpdataItemCurValue(mi(item), v); };
    const bool userEdit = call.mode == ENUM_MODE_USER_EDIT;
    // Enables the item, shows `v` on its row and sends `sent`, all only with the row.
    const auto enableSetSend = [menu, &rows](ItemRow ir, const QString& v, const QString& sent) {
        if (rowObject(ir.row) == nullptr)
            return false;
        menu->UpdataItemEnable(ir.item, true);
        rows.set(ir, v);
        rows.send(ir, sent);
        return true;
    };

    switch (static_cast<int>(call.index)) {
    case items::kLoadAreaWidth:
    case items::kLoadAreaHeight: {
        // The start position is checked again against the new size: the row corrects it when it no longer fits.
        const int k = call.index - items::kMosaicTotalWidth;
        const ItemRow start = itemRows::kMosaicScreenRows[k + 2];
        rows.set(start, text(start.item));
        standardForwarding(call, itemRows::kMosaicScreenRows[k].row);
        return;
    }
    case items::kMosaicTotalWidth:
    case items::kMosaicTotalHeight: {
        const bool width = call.index == items::kMosaicTotalWidth;
        const ItemRow layer = width ? itemRows::kLayerWidth[0] : itemRows::kLayerHeight[0];
        if (userEdit) {
            if (rows.set(layer, call.value))
                rows.send(layer, call.value);
            storeValue(width ? items::kMainCustomWidth : items::kMainLayerHeight, call.value);
        } else if (call.mode == ENUM_MODE_DEVICE_REPORT) {
            if (ZorvUiObject* r = rowObject((width ? itemRows::kMosaicTotalWidth : itemRows::kMosaicTotalHeight).row))
                r->SetParaEntry(call.index, call.value, ENUM_MODE_DEVICE_REPORT);
        }
        return;
    }
    case items::kMosaicReset: {
        const QString w = text(items::kStoredOutputWidth);
        const QString h = text(items::kStoredOutputHeight);
        const QString w2 = doubled(w);
        const QString h2 = doubled(h);
        const bool on = text(items::kMosaicStatus) == QLatin1String("1");
        rows.set(itemRows::kLoadAreaWidth, w);
        rows.set(itemRows::kLoadAreaHeight, h);
        rows.set(itemRows::kLoadAreaX, QStringLiteral("0"));
        if (rows.set(itemRows::kLoadAreaY, QStringLiteral("0")) && on)
            rows.send(itemRows::kLoadAreaY, QStringLiteral("0"));
        rows.set(itemRows::kMosaicTotalWidth, w2);
        if (on) {
            if (rows.set(itemRows::kLayerWidth[0], w2))
                rows.send(itemRows::kLayerWidth[0], w2);
            storeValue(items::kMainCustomWidth, w2);
        }
        rows.set(itemRows::kMosaicTotalHeight, h2);
        if (on) {
            if (rows.set(itemRows::kLayerHeight[0], h2))
                rows.send(itemRows::kLayerHeight[0], h2);
            storeValue(items::kMainLayerHeight, h2);
        }
        return;
    }
    default:
        break;
    }

    // The switch, 1040.
    const bool on = call.value == QLatin1String("1");
    const bool sendingCard = text(items::kWorkingMode) == QLatin1String("2");
    const auto setOptions = [](ST_ItemInfo& r, std::initializer_list<const char*> keys, const QString& state) {
        for (const char* key : keys)
            r.Params1.insert(QLatin1String(key), state);
    };
    if (userEdit && on) {
        if (text(items::kMainLayerStatus) != QLatin1String("1")) {
            enableSetSend(itemRows::kLayerStatus[0], QStringLiteral("1"), QStringLiteral("1"));
            if (m_pMainWindow != nullptr)
                m_pMainWindow->SetWindowState(0, 0);
        }
        rows.editRecord(itemRows::kLayerSource[0], [](ST_ItemInfo& r) {
            for (auto it = r.Params.cbegin(); it != r.Params.cend(); ++it) {
                if (it.value() == QLatin1String("MOSAIC"))
                    r.Params1.insert(it.key(), kEnable);
            }
        }, true);
        // The load area is the output; the total is twice it each way.
        const QString w = text(items::kStoredOutputWidth);
        const QString h = text(items::kStoredOutputHeight);
        const auto loadArea = [&](ItemRow ir, const QString& v) {
            if (rowObject(ir.row) == nullptr)
                return;
            storeValue(ir.item, v);
            rows.set(ir, v);
            rows.send(ir, v);
        };
        loadArea(itemRows::kLoadAreaWidth, w);
        loadArea(itemRows::kLoadAreaHeight, h);
        storeValue(items::kMosaicTotalWidth, doubled(w));
        storeValue(items::kMosaicTotalHeight, doubled(h));
        const QString t1 = text(items::kMosaicTotalWidth);
        const QString t2 = text(items::kMosaicTotalHeight);
        // The main layer to the whole total at the origin.
        if (!sendingCard && enableSetSend(itemRows::kLayerWidth[0], t1, t1))
            storeValue(items::kMainCustomWidth, t1);
        if (!sendingCard && enableSetSend(itemRows::kLayerHeight[0], t2, t2))
            storeValue(items::kMainLayerHeight, t2);
        for (const ItemRow start : {itemRows::kLayerX[0], itemRows::kLayerY[0]}) {
            // The window goes whole with its position: the value sent is not read.
            if (enableSetSend(start, QStringLiteral("0"), QString()))
                storeValue(start.item, QStringLiteral("0"));
        }
        for (const Layer& layer : {kPip1, kPip2}) {
            if (text(layer.status.item) != QLatin1String("0")) {
                enableSetSend(layer.status, QStringLiteral("0"), QStringLiteral("0"));
                if (m_pMainWindow != nullptr)
                    m_pMainWindow->SetWindowState(layer.window, 1);
            }
            if (rows.editRecord(layer.scaling, [&](ST_ItemInfo& r) { setOptions(r, {"0", "1"}, kDisable); }, false))
                rows.set(layer.scaling, QStringLiteral("2"));
            for (const ItemRow size : layer.size)
                rows.enable(size);
            storeValue(layer.customWidth, text(layer.size[0].item));
        }
        ST_ItemInfo source;
        GetInfoFromIndex(items::kMainLayerSource, source);
        if (text(items::k3DStatus) == QLatin1String("0")
            && source.Params.value(text(items::kMainLayerSource)) != QLatin1String("MOSAIC") && !sendingCard) {
            rows.enable(itemRows::kTransition);
            rows.enable(itemRows::kTransitionDuration);
        }
        if (text(items::kSyncStatus) != QLatin1String("1") && rows.set(itemRows::kSyncStatus, QStringLiteral("1")))
            rows.send(itemRows::kSyncStatus, QStringLiteral("1"));
        if (text(items::kLayout) != QLatin1String("2"))
            rows.set(itemRows::kLayout, QStringLiteral("2"));
        SaveProcessData(QString::number(GetLowLayerNum()), items::kLowestLayer);
    } else if (userEdit) {
        // A scaling choice comes back when its picture fits: full screen the output, pixel to pixel the source.
        const auto fits = [](uint64_t w, uint64_t h) { return w * h <= kPictureLimit; };
        for (const Layer& layer : {kPip1, kPip2}) {
            const bool cropped = text(layer.crop) == QLatin1String("1");
            const auto s = static_cast<unsigned>(text(layer.source).toInt());
            const uint64_t sw =
                (cropped ? text(layer.crop + 1) : steps::slotValue(*this, items::kSlotWidth, s)).toUInt() & 0xFFFF;
            const uint64_t sh =
                (cropped ? text(layer.crop + 2) : steps::slotValue(*this, items::kSlotHeight, s)).toUInt() & 0xFFFF;
            const bool output = fits(item16(items::kStoredOutputWidth), item16(items::kStoredOutputHeight));
            rows.editRecord(layer.scaling, [&](ST_ItemInfo& r) {
                if (output)
                    r.Params1.insert(QStringLiteral("0"), kEnable);
                if (fits(sw, sh))
                    r.Params1.insert(QStringLiteral("1"), kEnable);
            }, true);
        }
        SaveProcessData(QString::number(GetLowLayerNum()), items::kLowestLayer);
    }

    // Every mode: the main layer's fixed scaling choices and the rows of the total and the load area.
    if (on) {
        const ItemRow scaling = itemRows::kLayerScaling[0];
        if (rows.editRecord(scaling, [&](ST_ItemInfo& r) { setOptions(r, {"0", "1"}, kDisable); }, false))
            rows.set(scaling, QStringLiteral("2"));
    } else {
        rows.editRecord(itemRows::kLayerScaling[0], [&](ST_ItemInfo& r) { setOptions(r, {"0", "1"}, kEnable); }, true);
    }
    ENUM_ObjectIndex forwardRow = itemRows::kMosaicStatus.row;
    if (userEdit && on) {
        rows.send(itemRows::kMosaicStatus, call.value);
        forwardRow = ENUM_OBJECT_NONE; // sent once, above
    }
    for (int k = 0; k < itemRows::kMosaicScreenRows.count; ++k) {
        const ItemRow ir = itemRows::kMosaicScreenRows[k];
        if (!rows.enable(ir, on))
            continue;
        const bool sent = ir.item == items::kMosaicTotalWidth || ir.item == items::kMosaicTotalHeight
                          || ir.item == items::kLoadAreaY;
        if (userEdit && on && sent)
            rows.send(ir, text(ir.item));
    }
    standardForwarding(call, forwardRow);
}

} // namespace ZORV
