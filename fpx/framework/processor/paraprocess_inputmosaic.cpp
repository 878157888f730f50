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

constexpr int kLayout = 3071;
constexpr int kWidth = 3072;
constexpr int kHeight = 3073;
constexpr int kArrangement = 3074;
constexpr int kApply = 3075;
constexpr int kLayoutRow = 397;
constexpr int kWidthRow = 398;
constexpr int kHeightRow = 399;
constexpr int kArrangementRow = 400;
constexpr int kApplyRow = 401;
constexpr int kMainSourceRow = 166;
constexpr int kMainSource = 2101;
// Part sizes of layout "1" (side by side) and "0" (one above the other), and the first source of each.
constexpr int kSideWidth = 3201;
constexpr int kSideHeight = 3202;
constexpr int kStackedSource = 3203;
constexpr int kStackedWidth = 3204;
constexpr int kStackedHeight = 3205;
constexpr int kSideSource = 3206;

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
    store->GetMenuItem(mi(kArrangement), arrangement);
    const uint32_t value = call.value.toUInt();

    switch (static_cast<int>(call.index)) {
    case kLayout: {
        qDebug().noquote() << "MOSAIC_SPLICE_MODEL" << call.value;
        const bool side = call.value == QLatin1String("1");
        const QString w = text(side ? kSideWidth : kStackedWidth);
        const QString h = text(side ? kSideHeight : kStackedHeight);
        arrangement.strPixValue = side ? total(2 * w.toUInt(), h.toUInt()) : total(w.toUInt(), 2 * h.toUInt());
        put(kWidth, w);
        rows.refresh(kWidth, kWidthRow);
        put(kHeight, h);
        rows.refresh(kHeight, kHeightRow);
        store->updataMenuItem(mi(kArrangement), arrangement);
        if (ZorvUiObject* r = rowObject(kArrangementRow)) {
            r->updateSplite(call.value);
            qDebug().noquote() << "mosaic_source.strPixValue" << arrangement.strPixValue;
            r->updatePixValue(arrangement.strPixValue);
        }
        if (call.mode == ENUM_MODE_DEVICE_REPORT)
            standardForwarding(call, static_cast<ENUM_ObjectIndex>(kLayoutRow));
        return;
    }
    case kWidth:
    case kHeight: {
        const bool width = call.index == kWidth;
        const QString layout = text(kLayout);
        // The two sizes test the layout from opposite sides: another value counts as "0" for the width and as
        // "1" for the height.
        const bool side = width ? layout == QLatin1String("1") : layout != QLatin1String("0");
        if (width) {
            put(side ? kSideWidth : kStackedWidth, call.value);
            arrangement.strPixValue = total(side ? 2 * value : value, totalHeight(arrangement.strPixValue));
        } else {
            put(side ? kSideHeight : kStackedHeight, call.value);
            arrangement.strPixValue = total(totalWidth(arrangement.strPixValue), side ? value : 2 * value);
        }
        store->updataMenuItem(mi(kArrangement), arrangement);
        rows.refresh(kArrangement, kArrangementRow);
        if (call.mode == ENUM_MODE_DEVICE_REPORT)
            rows.refresh(call.index, width ? kWidthRow : kHeightRow);
        return;
    }
    case kArrangement: {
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
        store->updataMenuItem(mi(kArrangement), arrangement);
        if (text(kLayout) == QLatin1String("0")) {
            qDebug().noquote() << "mosaic mode0" << call.value;
            put(kStackedSource, call.value);
        } else {
            qDebug().noquote() << "mosaic mode1" << call.value;
            put(kSideSource, call.value);
        }
        rows.refresh(kArrangement, kArrangementRow);
        return;
    }
    case kApply: {
        RunDialog(mi(3104));
        call.value = QStringLiteral("0");
        if (rowObject(kMainSourceRow) != nullptr && label(*this, kMainSource) == QLatin1String("MOSAIC"))
            call.value = QStringLiteral("1");
        standardForwarding(call, static_cast<ENUM_ObjectIndex>(kApplyRow));
        return;
    }
    default: // Reset: the defaults on the panel; the user applies them
        rows.set(kLayout, kLayoutRow, QStringLiteral("1"));
        put(kWidth, QStringLiteral("1920"));
        rows.refresh(kWidth, kWidthRow);
        put(kSideWidth, QStringLiteral("1920"));
        put(kStackedWidth, QStringLiteral("1920"));
        put(kHeight, QStringLiteral("1080"));
        rows.refresh(kHeight, kHeightRow);
        put(kSideHeight, QStringLiteral("1080"));
        put(kStackedHeight, QStringLiteral("1080"));
        store->GetMenuItem(mi(kArrangement), arrangement);
        arrangement.strPixValue = total(2 * 1920, 1080);
        arrangement.strPerBase = QStringLiteral("3");
        store->updataMenuItem(mi(kArrangement), arrangement);
        rows.set(kArrangement, kArrangementRow, QStringLiteral("2"));
        put(kStackedSource, QStringLiteral("2"));
        put(kSideSource, QStringLiteral("2"));
        if (ZorvUiObject* r = rowObject(kArrangementRow))
            r->updateSplite(QStringLiteral("1"));
        return;
    }
}

} // namespace ZORV
