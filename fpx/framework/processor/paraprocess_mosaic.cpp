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

constexpr int kStatus = 1040;
constexpr int kStatusRow = 92;
constexpr int kOutputWidth = 3239;
constexpr int kOutputHeight = 3240;
constexpr uint64_t kPictureLimit = 3249999; // pixels a scaling choice may show

// A layer's items and the rows the switch touches.
struct Layer {
    int status;
    int statusRow;
    int window; // its window indicator on the home window
    int source;
    int scaling;
    int scalingRow;
    int size;   // first of width, height, x, y
    int sizeRow;
    int customWidth;
    int crop;   // crop status, then width and height
};

constexpr Layer kPip1 = {2110, 176, 1, 2111, 2112, 178, 2113, 179, 3143, 3006};
constexpr Layer kPip2 = {2120, 187, 2, 2121, 2122, 189, 2123, 190, 3147, 3012};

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
    const auto enableSetSend = [menu, &rows](int item, int row, const QString& v, const QString& sent) {
        if (rowObject(row) == nullptr)
            return false;
        menu->UpdataItemEnable(mi(item), true);
        rows.set(item, row, v);
        rows.send(item, row, sent);
        return true;
    };

    switch (static_cast<int>(call.index)) {
    case 1043:
    case 1044: {
        // The start position is checked again against the new size: the row corrects it when it no longer fits.
        const int start = call.index + 2;
        rows.set(start, 97 + (call.index - 1043), text(start));
        standardForwarding(call, static_cast<ENUM_ObjectIndex>(95 + (call.index - 1043)));
        return;
    }
    case 1041:
    case 1042: {
        const int layerItem = call.index == 1041 ? 2103 : 2104;
        const int layerRow = call.index == 1041 ? 168 : 169;
        if (userEdit) {
            if (rows.set(layerItem, layerRow, call.value))
                rows.send(layerItem, layerRow, call.value);
            storeValue(call.index == 1041 ? 3139 : 2104, call.value);
        } else if (call.mode == ENUM_MODE_DEVICE_REPORT) {
            if (ZorvUiObject* r = rowObject(call.index == 1041 ? 93 : 94))
                r->SetParaEntry(call.index, call.value, ENUM_MODE_DEVICE_REPORT);
        }
        return;
    }
    case 1047: {
        const QString w = text(kOutputWidth);
        const QString h = text(kOutputHeight);
        const QString w2 = doubled(w);
        const QString h2 = doubled(h);
        const bool on = text(kStatus) == QLatin1String("1");
        rows.set(1043, 95, w);
        rows.set(1044, 96, h);
        rows.set(1045, 97, QStringLiteral("0"));
        if (rows.set(1046, 98, QStringLiteral("0")) && on)
            rows.send(1046, 98, QStringLiteral("0"));
        rows.set(1041, 93, w2);
        if (on) {
            if (rows.set(2103, 168, w2))
                rows.send(2103, 168, w2);
            storeValue(3139, w2);
        }
        rows.set(1042, 94, h2);
        if (on) {
            if (rows.set(2104, 169, h2))
                rows.send(2104, 169, h2);
            storeValue(2104, h2);
        }
        return;
    }
    default:
        break;
    }

    // The switch, 1040.
    const bool on = call.value == QLatin1String("1");
    const bool sendingCard = text(3210) == QLatin1String("2");
    const auto setOptions = [](ST_ItemInfo& r, std::initializer_list<const char*> keys, const QString& state) {
        for (const char* key : keys)
            r.Params1.insert(QLatin1String(key), state);
    };
    if (userEdit && on) {
        if (text(2100) != QLatin1String("1")) {
            enableSetSend(2100, 165, QStringLiteral("1"), QStringLiteral("1"));
            if (m_pMainWindow != nullptr)
                m_pMainWindow->SetWindowState(0, 0);
        }
        rows.editRecord(2101, 166, [](ST_ItemInfo& r) {
            for (auto it = r.Params.cbegin(); it != r.Params.cend(); ++it) {
                if (it.value() == QLatin1String("MOSAIC"))
                    r.Params1.insert(it.key(), kEnable);
            }
        }, true);
        // The load area is the output; the total is twice it each way.
        const QString w = text(kOutputWidth);
        const QString h = text(kOutputHeight);
        const auto loadArea = [&](int item, int row, const QString& v) {
            if (rowObject(row) == nullptr)
                return;
            storeValue(item, v);
            rows.set(item, row, v);
            rows.send(item, row, v);
        };
        loadArea(1043, 95, w);
        loadArea(1044, 96, h);
        storeValue(1041, doubled(w));
        storeValue(1042, doubled(h));
        const QString t1 = text(1041);
        const QString t2 = text(1042);
        // The main layer to the whole total at the origin.
        if (!sendingCard && enableSetSend(2103, 168, t1, t1))
            storeValue(3139, t1);
        if (!sendingCard && enableSetSend(2104, 169, t2, t2))
            storeValue(2104, t2);
        for (const int item : {2105, 2106}) {
            // The window goes whole with its position: the value sent is not read.
            if (enableSetSend(item, item == 2105 ? 170 : 171, QStringLiteral("0"), QString()))
                storeValue(item, QStringLiteral("0"));
        }
        for (const Layer& layer : {kPip1, kPip2}) {
            if (text(layer.status) != QLatin1String("0")) {
                enableSetSend(layer.status, layer.statusRow, QStringLiteral("0"), QStringLiteral("0"));
                if (m_pMainWindow != nullptr)
                    m_pMainWindow->SetWindowState(layer.window, 1);
            }
            if (rows.editRecord(layer.scaling, layer.scalingRow,
                                [&](ST_ItemInfo& r) { setOptions(r, {"0", "1"}, kDisable); }, false))
                rows.set(layer.scaling, layer.scalingRow, QStringLiteral("2"));
            for (int i = 0; i < 4; ++i)
                rows.enable(layer.size + i, layer.sizeRow + i);
            storeValue(layer.customWidth, text(layer.size));
        }
        ST_ItemInfo source;
        GetInfoFromIndex(mi(2101), source);
        if (text(2359) == QLatin1String("0") && source.Params.value(text(2101)) != QLatin1String("MOSAIC")
            && !sendingCard) {
            rows.enable(1019, 100);
            rows.enable(1020, 101);
        }
        if (text(2350) != QLatin1String("1") && rows.set(2350, 225, QStringLiteral("1")))
            rows.send(2350, 225, QStringLiteral("1"));
        if (text(1007) != QLatin1String("2"))
            rows.set(1007, 54, QStringLiteral("2"));
        SaveProcessData(QString::number(GetLowLayerNum()), mi(3392));
    } else if (userEdit) {
        // A scaling choice comes back when its picture fits: full screen the output, pixel to pixel the source.
        const auto fits = [](uint64_t w, uint64_t h) { return w * h <= kPictureLimit; };
        for (const Layer& layer : {kPip1, kPip2}) {
            const bool cropped = text(layer.crop) == QLatin1String("1");
            const auto s = static_cast<unsigned>(text(layer.source).toInt());
            const uint64_t sw = (cropped ? text(layer.crop + 1) : steps::slotValue(*this, kSlotWidth, s)).toUInt() & 0xFFFF;
            const uint64_t sh = (cropped ? text(layer.crop + 2) : steps::slotValue(*this, kSlotHeight, s)).toUInt() & 0xFFFF;
            const bool output = fits(item16(kOutputWidth), item16(kOutputHeight));
            rows.editRecord(layer.scaling, layer.scalingRow, [&](ST_ItemInfo& r) {
                if (output)
                    r.Params1.insert(QStringLiteral("0"), kEnable);
                if (fits(sw, sh))
                    r.Params1.insert(QStringLiteral("1"), kEnable);
            }, true);
        }
        SaveProcessData(QString::number(GetLowLayerNum()), mi(3392));
    }

    // Every mode: the main layer's fixed scaling choices and the rows of the total and the load area.
    if (on) {
        if (rows.editRecord(2102, 167, [&](ST_ItemInfo& r) { setOptions(r, {"0", "1"}, kDisable); }, false))
            rows.set(2102, 167, QStringLiteral("2"));
    } else {
        rows.editRecord(2102, 167, [&](ST_ItemInfo& r) { setOptions(r, {"0", "1"}, kEnable); }, true);
    }
    ENUM_ObjectIndex forwardRow = static_cast<ENUM_ObjectIndex>(kStatusRow);
    if (userEdit && on) {
        rows.send(kStatus, kStatusRow, call.value);
        forwardRow = ENUM_OBJECT_NONE; // sent once, above
    }
    for (int item = 1041; item <= 1047; ++item) {
        const int row = 93 + (item - 1041);
        if (!rows.enable(item, row, on))
            continue;
        if (userEdit && on && (item == 1041 || item == 1042 || item == 1046))
            rows.send(item, row, text(item));
    }
    standardForwarding(call, forwardRow);
}

} // namespace ZORV
