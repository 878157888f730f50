// The input mosaic: two inputs of one pair joined side by side (layout "1") or one above the other ("0"). Only
// Apply reaches gridd; the other items keep the panel's picture consistent: the total size on the Arrangement
// row (its strPixValue), the partner source (its strPerBase) and the part size remembered for each layout.

#include "paraprocess.h"

#include "menuanalysis.h"
#include "paraprocess_steps.h"
#include "zorvuiobject.h"

#include <QDebug>

namespace ZORV {

namespace {

using namespace steps;

QString total(uint32_t width, uint32_t height) { return QString::number(width) + 'x' + QString::number(height); }

// The two numbers of a total "3840x1080".
uint32_t totalWidth(const QString& pix) { return pix.section(QLatin1Char('x'), 0, 0).toUInt(); }
uint32_t totalHeight(const QString& pix) { return pix.section(QLatin1Char('x'), 1, 1).toUInt(); }

// The other input of a source's pair: HDMI1 and HDMI2, DVI1 and DVI2, OPT1-1 and OPT1-2; empty for none.
QString partner(const QString& source)
{
    bool ok = false;
    const int s = source.toInt(&ok);
    if (!ok || s < 0 || s > 5)
        return QString();
    return QString::number(s ^ 1);
}

} // namespace

void ParaProcess::InputMosaicBody(BodyCall& call)
{
    Rows rows(call.store);
    MenuAnalysis* store = call.store;
    const auto text = [this](int item) { return GetParaFromIndex(mi(item)); };
    const auto put = [store](int item, const QString& value) { store->UpdataItemCurValue(mi(item), value); };
    ST_ItemInfo arrangement;
    store->GetMenuItem(items::kArrangement, arrangement);
    const uint32_t value = call.value.toUInt();

    switch (static_cast<int>(call.index)) {
    case items::kMosaicLayout: {
        qDebug().noquote() << "MOSAIC_SPLICE_MODEL" << call.value;
        const bool side = call.value == QLatin1String("1");
        const QString w = text(side ? items::kMosaicSideWidth : items::kMosaicStackedWidth);
        const QString h = text(side ? items::kMosaicSideHeight : items::kMosaicStackedHeight);
        arrangement.strPixValue = side ? total(2 * w.toUInt(), h.toUInt()) : total(w.toUInt(), 2 * h.toUInt());
        put(items::kInputMosaicWidth, w);
        rows.refresh(itemRows::kInputMosaicWidth);
        put(items::kInputMosaicHeight, h);
        rows.refresh(itemRows::kInputMosaicHeight);
        store->updataMenuItem(items::kArrangement, arrangement);
        if (ZorvUiObject* r = rowObject(itemRows::kArrangement.row)) {
            r->updateSplite(call.value);
            qDebug().noquote() << "mosaic_source.strPixValue" << arrangement.strPixValue;
            r->updatePixValue(arrangement.strPixValue);
        }
        if (call.mode == ENUM_MODE_DEVICE_REPORT)
            standardForwarding(call, itemRows::kMosaicLayout.row);
        return;
    }
    case items::kInputMosaicWidth:
    case items::kInputMosaicHeight: {
        const bool width = call.index == items::kInputMosaicWidth;
        const QString layout = text(items::kMosaicLayout);
        // The two sizes test the layout from opposite sides: another value counts as "0" for the width and as
        // "1" for the height.
        const bool side = width ? layout == QLatin1String("1") : layout != QLatin1String("0");
        if (width) {
            put(side ? items::kMosaicSideWidth : items::kMosaicStackedWidth, call.value);
            arrangement.strPixValue = total(side ? 2 * value : value, totalHeight(arrangement.strPixValue));
        } else {
            put(side ? items::kMosaicSideHeight : items::kMosaicStackedHeight, call.value);
            arrangement.strPixValue = total(totalWidth(arrangement.strPixValue), side ? value : 2 * value);
        }
        store->updataMenuItem(items::kArrangement, arrangement);
        rows.refresh(itemRows::kArrangement);
        if (call.mode == ENUM_MODE_DEVICE_REPORT)
            rows.refresh(width ? itemRows::kInputMosaicWidth : itemRows::kInputMosaicHeight);
        return;
    }
    case items::kArrangement: {
        if (call.mode == ENUM_MODE_USER_EDIT) {
            const QString second = partner(call.value);
            if (!second.isEmpty())
                arrangement.strPerBase = second;
        } else {
            // Reported as first "/" second; without a second part the partner stays as it was.
            const int slash = call.value.indexOf(QLatin1Char('/'));
            const QString first = slash < 0 ? call.value : call.value.left(slash);
            arrangement.strCurValue = first;
            if (slash >= 0)
                arrangement.strPerBase = call.value.mid(slash + 1);
            call.value = first;
            qDebug().noquote() << "mosaic_source.strCurValue" << first << "mosaic_source.strPerBase"
                               << arrangement.strPerBase;
        }
        store->updataMenuItem(items::kArrangement, arrangement);
        if (text(items::kMosaicLayout) == QLatin1String("0")) {
            qDebug().noquote() << "mosaic mode0" << call.value;
            put(items::kMosaicStackedSource, call.value);
        } else {
            qDebug().noquote() << "mosaic mode1" << call.value;
            put(items::kMosaicSideSource, call.value);
        }
        rows.refresh(itemRows::kArrangement);
        return;
    }
    case items::kInputMosaicApply: {
        RunDialog(dialogs::kWaiting);
        call.value = QStringLiteral("0");
        if (rowObject(itemRows::kLayerSource[0].row) != nullptr
            && label(*this, items::kMainLayerSource) == QLatin1String("MOSAIC"))
            call.value = QStringLiteral("1");
        standardForwarding(call, itemRows::kInputMosaicApply.row);
        return;
    }
    default: // Reset: the defaults on the panel; the user applies them
        rows.set(itemRows::kMosaicLayout, QStringLiteral("1"));
        put(items::kInputMosaicWidth, QStringLiteral("1920"));
        rows.refresh(itemRows::kInputMosaicWidth);
        put(items::kMosaicSideWidth, QStringLiteral("1920"));
        put(items::kMosaicStackedWidth, QStringLiteral("1920"));
        put(items::kInputMosaicHeight, QStringLiteral("1080"));
        rows.refresh(itemRows::kInputMosaicHeight);
        put(items::kMosaicSideHeight, QStringLiteral("1080"));
        put(items::kMosaicStackedHeight, QStringLiteral("1080"));
        store->GetMenuItem(items::kArrangement, arrangement);
        arrangement.strPixValue = total(2 * 1920, 1080);
        arrangement.strPerBase = QStringLiteral("3");
        store->updataMenuItem(items::kArrangement, arrangement);
        rows.set(itemRows::kArrangement, QStringLiteral("2"));
        put(items::kMosaicStackedSource, QStringLiteral("2"));
        put(items::kMosaicSideSource, QStringLiteral("2"));
        if (ZorvUiObject* r = rowObject(itemRows::kArrangement.row))
            r->updateSplite(QStringLiteral("1"));
        return;
    }
}

} // namespace ZORV
