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

constexpr int kKinds = 5;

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
    const int pattern = index - items::kPureColor;
    if (pattern >= 0 && pattern < itemRows::kPatterns.count) {
        SaveProcessData(QString::number(pattern), items::kPatternGroup);
        standardForwarding(call, itemRows::kPatterns[pattern].row);
        return;
    }
    if (index == items::kSnapshot) {
        ZorvObject* storage = page(pages::kSnapshotStorage);
        if (storage == nullptr) {
            storage = buildPage(pages::kSnapshotStorageConfig);
            if (!installPage(pages::kSnapshotStorage, storage)) {
                delete storage;
                storage = nullptr;
            }
        }
        ZorvObject* custom = page(pages::kCustomPattern);
        if (custom != nullptr && storage != nullptr)
            showPageOver(storage, custom);
        return;
    }
    if (index != items::kPatternType) {
        // A storage place was chosen: the storage page closes as if ESC had been released on it.
        if (QWidget* active = QApplication::activeWindow())
            QCoreApplication::postEvent(active, new KeypadEvent(KEY_RELEASE, KEY_ESC, 1, false));
        return;
    }

    qDebug().noquote() << "ParaProcess::SetParaToXml===ENUM_MENUINDEX_SCREEN_CONTROL_PIC_TEST_TYPE_MENU:para=="
                              + call.value;
    // The row that chose the kind; building the kind's page registers a new one under the same number.
    QPointer<ZorvUiObject> own = rowObject(itemRows::kPatternType.row);
    ZorvObject* current = page(pages::kTestPattern);
    if (current != nullptr)
        current->hide();
    call.value = QString::number(call.value.toInt());
    const int kind = call.value.toInt();
    ZorvObject* chosen = current;
    bool built = false;
    if (kind >= 0 && kind < kKinds) {
        chosen = page(pages::kPureColorPattern + kind);
        if (chosen == nullptr) {
            chosen = buildPage(pages::kPureColorPatternConfig + kind);
            built = chosen != nullptr;
        }
        if (kind < itemRows::kPatterns.count && call.mode == ENUM_MODE_USER_EDIT) {
            Rows(call.store).send(itemRows::kPatterns[kind], GetParaFromIndex(itemRows::kPatterns[kind].item));
        }
    } else {
        qDebug().noquote() << "param is invalid!" << call.value;
    }
    SaveProcessData(call.value, items::kPatternGroup);
    if (chosen != nullptr && chosen != current && !installPage(pages::kTestPattern, chosen)) {
        if (built)
            delete chosen;
        chosen = nullptr;
    }
    ZorvObject* displayControl = page(pages::kDisplayControl);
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
