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

constexpr int kBackupStatus = 2340;
constexpr int kBackupReset = 2344;
constexpr int kFirstBackupRow = 215; // rows 215 to 218 of items 2340 to 2343
constexpr int kFirstFn = 2345;       // items 2345 to 2349, rows 220 to 224
constexpr int kFnCount = 5;
constexpr int kFirstFnRow = 220;
constexpr int kFnFunction = 3208;
constexpr int kDisplayMode = 3390;
constexpr unsigned char kSignal = 3; // timing state of a stable input

// The source codes whose inputs must all have a signal for the backup of items 2341 to 2343.
const std::initializer_list<unsigned char> kBackupInputs[] = {{97, 98}, {105, 106}, {97, 98, 105, 106}};

// The display mode in which the Fn function j (0 to 4) lights its LED; null: never.
const char* const kFnLedMode[kFnCount] = {nullptr, nullptr, "2", "1", "3"};

} // namespace

void ParaProcess::HotBackupFnBody(BodyCall& call)
{
    const int index = call.index;
    Rows rows(call.store);
    if (index > kBackupStatus && index < kBackupReset) {
        ZorvUiObject* own = rowObject(kFirstBackupRow + index - kBackupStatus);
        if (own == nullptr)
            return;
        bool available = call.value == QLatin1String("1");
        for (unsigned char code : kBackupInputs[index - kBackupStatus - 1]) {
            if (!available)
                break;
            available = steps::slotValue(*this, kSlotState, FindKeyByValue(code)) == QString::number(kSignal);
        }
        own->setTwoArrow(available);
        standardForwarding(call, static_cast<ENUM_ObjectIndex>(kFirstBackupRow + index - kBackupStatus));
        return;
    }
    if (index == kBackupReset) {
        for (int item = kBackupStatus; item < kBackupReset; ++item) {
            ST_ItemInfo record;
            GetInfoFromIndex(mi(item), record);
            record.strCurValue = QStringLiteral("0");
            call.store->updataMenuItem(mi(item), record);
            ZorvUiObject* r = rowObject(kFirstBackupRow + item - kBackupStatus);
            if (r == nullptr)
                continue;
            r->UpdateALLUI(mi(item));
            r->CallProtocol(QStringLiteral("0"), mi(item));
            if (item != kBackupStatus)
                r->setTwoArrow(false);
        }
        return;
    }

    const int j = index - kFirstFn;
    for (int k = 0; k < kFnCount; ++k) {
        if (k != j && rows.mark(kFirstFn + k, kFirstFnRow + k, UNSELECTED))
            rows.refresh(kFirstFn + k, kFirstFnRow + k);
    }
    call.store->UpdataItemCurValue(mi(kFnFunction), QString::number(j));
    const char* ledMode = kFnLedMode[j];
    const bool lit = ledMode != nullptr && GetParaFromIndex(mi(kDisplayMode)) == QLatin1String(ledMode);
    KeyEvent::SendLedCommand(static_cast<unsigned char>(keyInfo(KEY_FN).led), lit ? LED_ON : LED_OFF);
}

} // namespace ZORV
