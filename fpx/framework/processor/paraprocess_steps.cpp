/*
 * Helpers that the parameter-processing steps use to reach pooled objects, open pages and change
 * menu items. Row operations first look up the row's object in the pool and report false if it is
 * absent, before touching the menu store. Changes then go to the store, to the row object, or to
 * both. The remaining functions read parameter values by item index and turn them into labels,
 * frame rates and a wiring check.
 */
#include "paraprocess_steps.h"

#include "menuanalysis.h"
#include "menupageaccess.h"
#include "pagebuilder.h"
#include "zorvuiobject.h"

#include <QDebug>

namespace ZORV {
namespace steps {

const QString kEnable = QStringLiteral("Enable");
const QString kDisable = QStringLiteral("Disable");

// A pool entry of another type gives null as well, because of the dynamic_cast, so callers test a
// single result for both cases.
ZorvUiObject* rowObject(int object)
{
    return dynamic_cast<ZorvUiObject*>(ZorvObject::GetObjectFromPool(static_cast<ENUM_ObjectIndex>(object)));
}

MenuPageAccess* pageObject(int object)
{
    return dynamic_cast<MenuPageAccess*>(ZorvObject::GetObjectFromPool(static_cast<ENUM_ObjectIndex>(object)));
}

ZorvObject* buildPage(int config)
{
    PageBuilder* builder = pageBuilder();
    if (builder == nullptr) {
        qDebug() << "no menu builder for configuration" << config;
        return nullptr;
    }
    return builder->BuildPage(static_cast<ENUM_ConfigIndex>(config));
}

bool installPage(int object, ZorvObject* page)
{
    if (page == nullptr)
        return false;
    const auto index = static_cast<ENUM_ObjectIndex>(object);
    // With a builder present, its result is final; the direct pool insertion is used only when
    // there is no builder.
    if (PageBuilder* builder = pageBuilder())
        return builder->InstallPage(index, page);
    return ZorvObject::CreateObjectToPool(index, page);
}

// Both pointers must be non-null. The parent is linked before the swap, and only for pages that
// are a MenuPageAccess.
void showPageOver(ZorvObject* page, QWidget* parent)
{
    if (auto* access = dynamic_cast<MenuPageAccess*>(page))
        access->SetParentPage(parent);
    parent->hide();
    page->show();
}

bool Rows::enable(ItemRow ir, bool on)
{
    ZorvUiObject* r = rowObject(ir.row);
    if (r == nullptr)
        return false;
    // The flag goes into the store before the row is called, so the row's entry call runs against
    // the updated item.
    m_store->UpdataItemEnable(ir.item, on);
    r->SetParaEntry(ir.item, QString(), ENUM_MODE_STORE_ONLY);
    return true;
}

bool Rows::refresh(ItemRow ir)
{
    ZorvUiObject* r = rowObject(ir.row);
    if (r == nullptr)
        return false;
    r->SetParaEntry(ir.item, QString(), ENUM_MODE_STORE_ONLY);
    return true;
}

bool Rows::set(ItemRow ir, const QString& value)
{
    ZorvUiObject* r = rowObject(ir.row);
    if (r == nullptr)
        return false;
    r->SetParaEntry(ir.item, value, ENUM_MODE_STORE_ONLY);
    return true;
}

bool Rows::send(ItemRow ir, const QString& value)
{
    ZorvUiObject* r = rowObject(ir.row);
    if (r == nullptr)
        return false;
    r->CallProtocol(value, ir.item);
    return true;
}

bool Rows::mark(ItemRow ir, const QString& choice)
{
    // The row only has to exist here; the choice goes to the store and the row itself is not
    // called.
    if (rowObject(ir.row) == nullptr)
        return false;
    m_store->UpdataItemCurChoice(ir.item, choice);
    return true;
}

bool Rows::editRecord(ItemRow ir, const std::function<void(ST_ItemInfo&)>& edit, bool refreshAfter)
{
    ZorvUiObject* r = rowObject(ir.row);
    if (r == nullptr)
        return false;
    editRecord(ir.item, edit);
    if (refreshAfter)
        r->SetParaEntry(ir.item, QString(), ENUM_MODE_STORE_ONLY);
    return true;
}

// Edits a local copy and writes it back whole. An unknown item is skipped silently, so the row
// overload still returns true for it.
void Rows::editRecord(int item, const std::function<void(ST_ItemInfo&)>& edit)
{
    ST_ItemInfo record;
    if (!m_store->GetMenuItem(mi(item), record))
        return;
    edit(record);
    m_store->updataMenuItem(mi(item), record);
}

QString label(ParaProcess& p, int item)
{
    ST_ItemInfo record;
    p.GetInfoFromIndex(mi(item), record);
    // A current value with no entry in Params yields an empty label.
    return record.Params.value(p.GetParaFromIndex(mi(item)));
}

uint16_t labelRate(const QString& text)
{
    // Single precision, as the device's own tables were made: "59.94" gives 5994.
    const float rate = text.toFloat() * 100.0f;
    // The fraction is cut off, and text that is not a number gives 0.
    return static_cast<uint16_t>(static_cast<uint32_t>(rate));
}

QString rateText(uint16_t rate)
{
    if (rate % 100 == 0)
        return QString::number(rate / 100);
    // Six significant digits hide the single-precision error, so 5994 prints as 59.94, while 6000
    // took the whole-number branch and prints as 60.
    return QString::number(static_cast<double>(static_cast<float>(rate) / 100.0f), 'g', 6);
}

QString resolutionLabel(const QString& width, const QString& height, uint16_t rate)
{
    return width + QLatin1Char('x') + height + QLatin1Char('@') + rateText(ParaProcess::FrameRateAdj(rate));
}

QString slotValue(ParaProcess& p, int baseItem, unsigned k)
{
    // An out-of-range slot reads as empty text, which slotRate turns into period 0.
    if (k >= static_cast<unsigned>(items::kSlots))
        return QString();
    return p.GetParaFromIndex(mi(baseItem + items::kSlotStride * static_cast<int>(k)));
}

uint16_t slotRate(ParaProcess& p, unsigned k)
{
    const auto period = static_cast<uint16_t>(slotValue(p, items::kSlotPeriod, k).toUInt());
    return ParaProcess::FrameRateOfPeriod(period);
}

bool wiringFillsColumns(ParaProcess& p)
{
    const auto number = [&p](int item) { return static_cast<uint64_t>(p.GetParaFromIndex(mi(item)).toInt() & 0xFFFF); };
    const uint64_t rows = number(items::kCabinetRows);
    uint64_t columns = number(items::kCabinetColumns);
    if (columns == 0)
        columns = 1;
    const uint64_t perPort = number(items::kCabinetsPerPort);
    // The division rounds up to whole rows. With 3 columns and 10 cabinets per port, (3 + 10 - 1)
    // / 3 = 4, so 4 rows match; 9 per port gives 3 and does not. Zero columns became 1 above to
    // keep the division valid.
    return columns * rows == columns * ((columns + perPort - 1) / columns);
}

} // namespace steps
} // namespace ZORV
