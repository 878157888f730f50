// Input colour range and the test patterns: a pattern kind has a page of its own, which takes the place of the
// test-pattern page in use (object 107) under "DisplayControl"; process data 3391 names the kind.

#include "paraprocess.h"

#include "keypadevent.h"
#include "menuanalysis.h"
#include "paraprocess_steps.h"
#include "zorvuiobject.h"

#include <QApplication>
#include <QDebug>
#include <QPointer>

namespace ZORV {

namespace {

using namespace steps;

constexpr int kType = 2325;
constexpr int kTypeRow = 198;
constexpr int kFirstPattern = 2326; // pure colour, gradient, grid: items 2326 to 2328, rows 199 to 201
constexpr int kFirstPatternRow = 199;
constexpr int kCapture = 2335;
constexpr int kPatternGroup = 3391;
constexpr int kPatternPage = 107;
constexpr int kDisplayControlPage = 28;
constexpr int kFirstKindPage = 109; // kinds "0" to "4": pages 109 to 113, configurations 29 to 33
constexpr int kFirstKindConfig = 29;
constexpr int kKinds = 5;
constexpr int kCustomPage = 204;
constexpr int kStoragePage = 210;
constexpr int kStorageConfig = 35;

// A page of the pool as a widget, or null when the object is not a page.
ZorvObject* page(int object)
{
    return pageObject(object) != nullptr ? ZorvObject::GetObjectFromPool(static_cast<ENUM_ObjectIndex>(object))
                                         : nullptr;
}

} // namespace

void ParaProcess::TestPatternBody(BodyCall& call)
{
    const int index = call.index;
    if (index >= kFirstPattern && index < kFirstPattern + 3) {
        SaveProcessData(QString::number(index - kFirstPattern), mi(kPatternGroup));
        standardForwarding(call, static_cast<ENUM_ObjectIndex>(kFirstPatternRow + index - kFirstPattern));
        return;
    }
    if (index == kCapture) {
        ZorvObject* storage = page(kStoragePage);
        if (storage == nullptr) {
            storage = buildPage(kStorageConfig);
            if (!installPage(kStoragePage, storage)) {
                delete storage;
                storage = nullptr;
            }
        }
        ZorvObject* custom = page(kCustomPage);
        if (custom != nullptr && storage != nullptr)
            showPageOver(storage, custom);
        return;
    }
    if (index != kType) {
        // A storage place was chosen: the storage page closes as if ESC had been released on it.
        if (QWidget* active = QApplication::activeWindow())
            QCoreApplication::postEvent(active, new KeypadEvent(KEY_RELEASE, KEY_ESC, 1, false));
        return;
    }

    qDebug().noquote() << "ParaProcess::SetParaToXml===ENUM_MENUINDEX_SCREEN_CONTROL_PIC_TEST_TYPE_MENU:para=="
                              + call.value;
    // The row that chose the kind; building the kind's page registers a new one under the same number.
    QPointer<ZorvUiObject> own = rowObject(kTypeRow);
    ZorvObject* current = page(kPatternPage);
    if (current != nullptr)
        current->hide();
    call.value = QString::number(call.value.toInt());
    const int kind = call.value.toInt();
    ZorvObject* chosen = current;
    bool built = false;
    if (kind >= 0 && kind < kKinds) {
        chosen = page(kFirstKindPage + kind);
        if (chosen == nullptr) {
            chosen = buildPage(kFirstKindConfig + kind);
            built = chosen != nullptr;
        }
        if (kind < 3 && call.mode == ENUM_MODE_USER_EDIT) {
            Rows(call.store).send(kFirstPattern + kind, kFirstPatternRow + kind,
                                  GetParaFromIndex(mi(kFirstPattern + kind)));
        }
    } else {
        qDebug().noquote() << "param is invalid!" << call.value;
    }
    SaveProcessData(call.value, mi(kPatternGroup));
    if (chosen != nullptr && chosen != current && !installPage(kPatternPage, chosen)) {
        if (built)
            delete chosen;
        chosen = nullptr;
    }
    ZorvObject* displayControl = page(kDisplayControlPage);
    if (displayControl == nullptr)
        return;
    if (chosen != nullptr)
        showPageOver(chosen, displayControl);
    if (own == nullptr)
        return;
    if (call.mode == ENUM_MODE_USER_EDIT)
        own->CallProtocol(call.value, call.index);
    else if (call.mode == ENUM_MODE_DEVICE_REPORT)
        own->SetParaEntry(call.index, call.value, ENUM_MODE_DEVICE_REPORT);
}

} // namespace ZORV
