// The working-mode switch (items 1067 video controller, 1068 fiber converter, 1069 sending card): it leaves the
// current mode (item 3210), enters the chosen one, moves the check marks, tells the device, enables or disables the
// menu entries the mode does not offer and changes the home window the panel returns to.

#include "paraprocess.h"

#include "keyevent.h"
#include "menuanalysis.h"
#include "menupageaccess.h"
#include "paraprocess_steps.h"
#include "zorvuiobject.h"

namespace ZORV {

namespace {

using namespace steps;

constexpr ENUM_ObjectIndex kIdleTimer = ENUM_GLOBAL_TIMER;

// The main-menu entries the fiber-converter mode disables, with their rows, in the order they are switched.
constexpr ItemRow kFiberLocked[] = {
    itemRows::kScreenBrightness,     itemRows::kScreenSettingEntry,   itemRows::kLayerSettingsEntry,
    itemRows::kInputSettingsEntry,   itemRows::kPresetSettingsEntry,  itemRows::kImageMosaicEntry,
    itemRows::kDisplayControlEntry,  itemRows::kAdvancedSettingEntry, itemRows::kFactoryResetEntry,
};

// The idle timer returns to home window `window` from now on, the main menu gives way to it, and it is hidden:
// the menu stays on screen and the window shows when the menu is left.
void switchHome(ParaProcess& p, ENUM_ObjectIndex window)
{
    QWidget* home = ZorvObject::GetObjectFromPool(window);
    const bool isHome = window == ENUM_MAINWINDOW_FIBER
                            ? dynamic_cast<MainWindowFiberAccess*>(home) != nullptr
                            : dynamic_cast<MainWindowAccess*>(home) != nullptr;
    if (!isHome)
        home = nullptr;
    if (auto* timer = dynamic_cast<IdleTimerAccess*>(ZorvObject::GetObjectFromPool(kIdleTimer)))
        timer->ChangeMainWindow(home);
    if (window == ENUM_MAINWINDOW_FIBER && p.m_pMainWindow != nullptr)
        p.m_pMainWindow->SetDotDisplay(false);
    if (home == nullptr)
        return;
    if (auto* menu = dynamic_cast<MenuPageAccess*>(ZorvObject::GetObjectFromPool(ENUM_MAIN_MENU)))
        menu->SetParentPage(home);
    home->hide();
}

// After the sending-card mode the main layer's position reaches the device again.
void resendMainPosition(Rows& rows)
{
    rows.send(itemRows::kLayerX[0], QStringLiteral("0"));
    rows.send(itemRows::kLayerY[0], QStringLiteral("0"));
}

void enterVideoController(ParaProcess& p, Rows& rows, bool leftSendingCard)
{
    MenuAnalysis* store = rows.store();
    rows.editRecord(itemRows::kSyncSource, [](ST_ItemInfo& sync) {
        for (int k = 1; k < sync.Params.size(); ++k)
            sync.Params1.insert(QString::number(k), kEnable);
        const unsigned char sdi = ParaProcess::FindKeyByValue(kSdiCode);
        if (sdi != 255)
            sync.Params1.insert(QString::number(sdi + 1), ParaProcess::bHaveSDI ? kEnable : kDisable);
    }, true);
    store->UpdataItemCurValue(items::kWorkingMode, QStringLiteral("0"));
    rows.mark(itemRows::kVideoController, SELECTED);
    if (rows.mark(itemRows::kFiberConverter, UNSELECTED)) {
        rows.refresh(itemRows::kFiberConverter);
        rows.send(itemRows::kFiberConverter, QStringLiteral("0"));
    }
    if (rows.mark(itemRows::kSendingCard, UNSELECTED)) {
        rows.refresh(itemRows::kSendingCard);
        rows.send(itemRows::kSendingCard, QStringLiteral("0"));
        rows.send(itemRows::kSendingCardModeKey, QStringLiteral("0"));
    }
    rows.enable(itemRows::kLayerStatus[1]);
    rows.enable(itemRows::kPip2Entry);
    if (leftSendingCard)
        resendMainPosition(rows);
    rows.editRecord(itemRows::kAudioOutput, [](ST_ItemInfo& audio) {
        audio.Params1.insert(QStringLiteral("2"), kEnable);
        audio.Params1.insert(QStringLiteral("3"), kEnable);
    }, true);
    if (p.m_pMainWindow != nullptr) {
        p.m_pMainWindow->SetDevNameState(p.GetParaFromIndex(items::kManufacturerLogo) != QLatin1String("1") ? 1 : 0);
        p.m_pMainWindow->ChangeDevName(QStringLiteral("RW5400"));
    }
    for (int layer = 1; layer <= 2; ++layer) {
        if (p.GetParaFromIndex(itemRows::kLayerStatus[layer].item) == QLatin1String("0")) {
            if (p.m_pMainWindow != nullptr)
                p.m_pMainWindow->SetWindowState(layer, 1);
        } else {
            p.SetLayerSrc_Res(layer);
        }
    }
    p.ChangeLayerSrc();
}

void enterFiberConverter(ParaProcess& p, Rows& rows, bool leftSendingCard)
{
    switchHome(p, ENUM_MAINWINDOW_FIBER);
    for (const auto& entry : kFiberLocked)
        rows.disable(entry);
    rows.store()->UpdataItemCurValue(items::kWorkingMode, QStringLiteral("1"));
    if (rows.mark(itemRows::kVideoController, UNSELECTED))
        rows.refresh(itemRows::kVideoController);
    if (rows.mark(itemRows::kFiberConverter, SELECTED))
        rows.send(itemRows::kFiberConverter, QStringLiteral("1"));
    if (rows.mark(itemRows::kSendingCard, UNSELECTED)) {
        rows.refresh(itemRows::kSendingCard);
        rows.send(itemRows::kSendingCardModeKey, QStringLiteral("0"));
    }
    if (leftSendingCard)
        resendMainPosition(rows);
}

} // namespace

void ParaProcess::WorkingModeBody(BodyCall& call)
{
    static const QString kTarget[] = {QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("2")};
    const int target = call.index - items::kVideoController;
    // A report shows itself on the chosen mode's row; a user's choice is marked by the row.
    ENUM_ObjectIndex row = ENUM_OBJECT_NONE;
    if (call.mode == ENUM_MODE_DEVICE_REPORT && target != 1)
        row = target == 0 ? itemRows::kVideoController.row : itemRows::kSendingCard.row;
    const QString current = GetParaFromIndex(items::kWorkingMode);
    if (current == kTarget[target]) {
        if (target != 1)
            standardForwarding(call, row);
        return;
    }

    Rows rows(call.store);
    bool leftSendingCard = false;
    switch (target) {
    case 0:
        if (current == QLatin1String("1")) {
            KeyEvent::LightFiber(false);
            for (const auto& entry : kFiberLocked)
                rows.enable(entry);
            switchHome(*this, ENUM_MAINWINDOW);
        } else if (current == QLatin1String("2")) {
            leaveSendingCard(*this, call.store, call.mode, false);
            leftSendingCard = true;
        }
        enterVideoController(*this, rows, leftSendingCard);
        standardForwarding(call, row);
        return;
    case 1:
        KeyEvent::LightFiber(true); // every key LED saved and dark
        if (current == QLatin1String("2")) {
            leaveSendingCard(*this, call.store, call.mode, true);
            leftSendingCard = true;
        }
        enterFiberConverter(*this, rows, leftSendingCard);
        return;
    default:
        if (current == QLatin1String("1")) {
            KeyEvent::LightFiber(false);
            switchHome(*this, ENUM_MAINWINDOW);
        }
        enterSendingCard(*this, call.store, call.mode);
        standardForwarding(call, row);
        return;
    }
}

} // namespace ZORV
