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

constexpr int kWorkingMode = 3210; // "0" video controller, "1" fiber converter, "2" sending card
constexpr ENUM_ObjectIndex kIdleTimer = ENUM_GLOBAL_TIMER;

// The main-menu entries the fiber-converter mode disables, with their rows, in the order they are switched.
constexpr std::pair<int, int> kFiberLocked[] = {{1, 13}, {2, 14}, {3, 16}, {4, 18}, {6, 22},
                                               {7, 25}, {8, 27}, {9, 29}, {11, 33}};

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
    rows.send(2105, 170, QStringLiteral("0"));
    rows.send(2106, 171, QStringLiteral("0"));
}

void enterVideoController(ParaProcess& p, Rows& rows, bool leftSendingCard)
{
    MenuAnalysis* store = rows.store();
    rows.editRecord(2351, 226, [](ST_ItemInfo& sync) {
        for (int k = 1; k < sync.Params.size(); ++k)
            sync.Params1.insert(QString::number(k), kEnable);
        const unsigned char sdi = ParaProcess::FindKeyByValue(kSdiCode);
        if (sdi != 255)
            sync.Params1.insert(QString::number(sdi + 1), ParaProcess::bHaveSDI ? kEnable : kDisable);
    }, true);
    store->UpdataItemCurValue(mi(kWorkingMode), QStringLiteral("0"));
    rows.mark(1067, 142, SELECTED);
    if (rows.mark(1068, 143, UNSELECTED)) {
        rows.refresh(1068, 143);
        rows.send(1068, 143, QStringLiteral("0"));
    }
    if (rows.mark(1069, 144, UNSELECTED)) {
        rows.refresh(1069, 144);
        rows.send(1069, 144, QStringLiteral("0"));
        rows.send(3397, 144, QStringLiteral("0"));
    }
    rows.enable(2110, 176);
    rows.enable(1006, 52);
    if (leftSendingCard)
        resendMainPosition(rows);
    rows.editRecord(2356, 231, [](ST_ItemInfo& audio) {
        audio.Params1.insert(QStringLiteral("2"), kEnable);
        audio.Params1.insert(QStringLiteral("3"), kEnable);
    }, true);
    if (p.m_pMainWindow != nullptr) {
        p.m_pMainWindow->SetDevNameState(p.GetParaFromIndex(mi(3091)) != QLatin1String("1") ? 1 : 0);
        p.m_pMainWindow->ChangeDevName(QStringLiteral("RW5400"));
    }
    for (int layer = 1; layer <= 2; ++layer) {
        if (p.GetParaFromIndex(mi(2100 + 10 * layer)) == QLatin1String("0")) {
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
        rows.disable(entry.first, entry.second);
    rows.store()->UpdataItemCurValue(mi(kWorkingMode), QStringLiteral("1"));
    if (rows.mark(1067, 142, UNSELECTED))
        rows.refresh(1067, 142);
    if (rows.mark(1068, 143, SELECTED))
        rows.send(1068, 143, QStringLiteral("1"));
    if (rows.mark(1069, 144, UNSELECTED)) {
        rows.refresh(1069, 144);
        rows.send(3397, 144, QStringLiteral("0"));
    }
    if (leftSendingCard)
        resendMainPosition(rows);
}

} // namespace

void ParaProcess::WorkingModeBody(BodyCall& call)
{
    static const QString kTarget[] = {QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("2")};
    const int target = call.index - 1067;
    // A report shows itself on the chosen mode's row; a user's choice is marked by the row.
    ENUM_ObjectIndex row = ENUM_OBJECT_NONE;
    if (call.mode == ENUM_MODE_DEVICE_REPORT && target != 1)
        row = static_cast<ENUM_ObjectIndex>(target == 0 ? 142 : 144);
    const QString current = GetParaFromIndex(mi(kWorkingMode));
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
                rows.enable(entry.first, entry.second);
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
