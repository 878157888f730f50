// Input hot backup and the function of the Fn key. A backup choice shows whether its inputs all have a signal;
// the Fn function is a setting of the panel only (item 3208) and lights the Fn LED when the display is already in
// the mode that function switches.

#include "paraprocess.h"

#include "keyevent.h"
#include "keypadevent.h"
#include "menuanalysis.h"
#include "paraprocess_steps.h"
#include "zorvuiobject.h"

#include <initializer_list>

namespace ZORV {

namespace {

using namespace steps;

constexpr unsigned char kSignal = 3; // timing state of a stable input

// The source codes whose inputs must all have a signal for the backup of items 2341 to 2343.
const std::initializer_list<unsigned char> kBackupInputs[] = {{97, 98}, {105, 106}, {97, 98, 105, 106}};

// The display mode in which the Fn function j (0 to 4) lights its LED; null: never.
const char* const kFnLedMode[items::kFnFunctions] = {nullptr, nullptr, "2", "1", "3"};

} // namespace

void ParaProcess::HotBackupFnBody(BodyCall& call)
{
    const int index = call.index;
    Rows rows(call.store);
    if (index > items::kInputBackupStatus && index < items::kInputBackupReset) {
        const ItemRow backup = itemRows::kInputBackups[index - items::kInputBackupStatus];
        ZorvUiObject* own = rowObject(backup.row);
        if (own == nullptr)
            return;
        bool available = call.value == QLatin1String("1");
        for (unsigned char code : kBackupInputs[index - items::kInputBackupStatus - 1]) {
            if (!available)
                break;
            available =
                steps::slotValue(*this, items::kSlotTimingState, FindKeyByValue(code)) == QString::number(kSignal);
        }
        own->setTwoArrow(available);
        standardForwarding(call, backup.row);
        return;
    }
    if (index == items::kInputBackupReset) {
        for (int k = 0; k < itemRows::kInputBackups.count; ++k) {
            const ItemRow backup = itemRows::kInputBackups[k];
            ST_ItemInfo record;
            GetInfoFromIndex(backup.item, record);
            record.strCurValue = QStringLiteral("0");
            call.store->updataMenuItem(backup.item, record);
            ZorvUiObject* r = rowObject(backup.row);
            if (r == nullptr)
                continue;
            r->UpdateALLUI(backup.item);
            r->CallProtocol(QStringLiteral("0"), backup.item);
            if (backup.item != items::kInputBackupStatus)
                r->setTwoArrow(false);
        }
        return;
    }

    const int j = index - items::kFnSynchronization;
    for (int k = 0; k < items::kFnFunctions; ++k) {
        if (k != j && rows.mark(itemRows::kFnFunctions[k], UNSELECTED))
            rows.refresh(itemRows::kFnFunctions[k]);
    }
    call.store->UpdataItemCurValue(items::kFnFunction, QString::number(j));
    const char* ledMode = kFnLedMode[j];
    const bool lit = ledMode != nullptr && GetParaFromIndex(items::kDisplayMode) == QLatin1String(ledMode);
    KeyEvent::SendLedCommand(static_cast<unsigned char>(keyInfo(KEY_FN).led), lit ? LED_ON : LED_OFF);
}

} // namespace ZORV
