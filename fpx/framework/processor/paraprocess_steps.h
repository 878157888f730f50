#pragma once
// What the value-change bodies of the display, preset, mosaic, settings, synchronisation and working-mode families
// share: the steps they take on a row of a menu page, the labels of list items, the frame rate of a frame period
// and the texts of a resolution.

#include "menuconfig_names.h"
#include "paraprocess.h"

#include <QString>

#include <cstdint>
#include <functional>

namespace ZORV {

class MenuAnalysis;
class MenuPageAccess;
class ZorvUiObject;

namespace steps {

// The row widget registered as `object`, or null.
ZorvUiObject* rowObject(int object);

// The steps on a row. Each looks its row object up first; without it the whole step is skipped, its store updates
// included, and the step answers false.
class Rows {
public:
    explicit Rows(MenuAnalysis* store) : m_store(store) {}

    // Enables (or disables) the item, then refreshes its row.
    bool enable(ItemRow r, bool on = true);
    bool disable(ItemRow r) { return enable(r, false); }
    // The row reloads the item from the store and redraws.
    bool refresh(ItemRow r);
    // The row shows `value` and stores it without running the item's body.
    bool set(ItemRow r, const QString& value);
    // `value` goes to the device as the item's value.
    bool send(ItemRow r, const QString& value);
    // The item's check mark ("1" marked, "0" not).
    bool mark(ItemRow r, const QString& choice);
    // Changes the item's whole record (its options) and stores it; `refreshAfter` refreshes the row as well.
    bool editRecord(ItemRow r, const std::function<void(ST_ItemInfo&)>& edit, bool refreshAfter);
    // The same change without a row: the record is always stored.
    void editRecord(int item, const std::function<void(ST_ItemInfo&)>& edit);

    MenuAnalysis* store() const { return m_store; }

private:
    MenuAnalysis* m_store;
};

// A menu page registered as `object`, or null when there is none or the object is not a page.
MenuPageAccess* pageObject(int object);
// A new page of configuration `config` from the registered menu builder (or one of ours); null when it cannot be
// built. Its rows are registered, the page is not.
ZorvObject* buildPage(int config);
// Registers `page` under `object`. A menu page it replaces is freed with its rows once control is back in the
// event loop, unless it is still registered elsewhere. False for a null page.
bool installPage(int object, ZorvObject* page);
// Shows `page` in the place of `parent`, which ESC leads back to.
void showPageOver(ZorvObject* page, QWidget* parent);

// The label of a list item: its `Params` text for its current value; empty when it has none.
QString label(ParaProcess& p, int item);
// A frame-rate label ("59.94") as a rate in hundredths of a hertz, in single precision, low 16 bits.
uint16_t labelRate(const QString& label);
// The rate text of a rate in hundredths of a hertz: whole hertz as a whole number, else up to six digits.
QString rateText(uint16_t rate);
// Width "x" height "@" the rate text of FrameRateAdj(rate).
QString resolutionLabel(const QString& width, const QString& height, uint16_t rate);
// A process value of input slot k (base item + 7k, k 0 to 8); empty for a slot outside them.
QString slotValue(ParaProcess& p, int baseItem, unsigned k);
// The frame rate of the frame period kept for input slot k; 0 for a period of 0 or a slot outside them.
uint16_t slotRate(ParaProcess& p, unsigned k);
// The low-latency wiring rule of the quick screen configuration: the cabinets of one port fill whole columns
// (C x R equals C x ceil(N / C)), with 16-bit counts multiplied in 64 bits.
bool wiringFillsColumns(ParaProcess& p);
// The sending-card mode (paraprocess_sendingcard.cpp): the sequence that enters it and the one that leaves it, for
// the video-controller or the fiber-converter mode, while item 3210 still holds "2".
void enterSendingCard(ParaProcess& p, MenuAnalysis* store, ENUM_MODE_SET_XML mode);
void leaveSendingCard(ParaProcess& p, MenuAnalysis* store, ENUM_MODE_SET_XML mode, bool toFiber);

constexpr unsigned char kSyncReferenceCode = 254;
constexpr unsigned char kSdiCode = 48;

extern const QString kEnable;
extern const QString kDisable;

} // namespace steps
} // namespace ZORV
