/*
 * Runs a repeating timer whose timeout leaves the open menu page and shows the home window.
 * Initialize makes and starts the timer, ResetReturnToMain starts the count again, and
 * ChangeMainWindow swaps the target without touching the count. The idle time is read from the
 * parameter processor at each start, so a changed setting counts from the next reset, not in the
 * running count.
 */
#include "globaltimer.h"

#include "homewindowaccess.h"
#include "keypadevent.h"
#include "menuconfig_names.h"
#include "menupageaccess.h"
#include "paraprocess.h"
#include "zorvuiobject.h"

#include <QApplication>
#include <QDebug>
#include <QDialog>
#include <QTimer>

namespace ZORV {

GlobalTimer* GlobalTimer::globalTimer = nullptr;

GlobalTimer* GlobalTimer::getInstance()
{
    if (globalTimer == nullptr)
        globalTimer = new GlobalTimer;
    return globalTimer;
}

GlobalTimer::GlobalTimer() : ZorvObject(ENUM_GLOBAL_TIMER, nullptr) {}

bool GlobalTimer::BuildHandshake(const ZorvObject*, QMap<QString, QString>) { return true; }

int GlobalTimer::idleMs()
{
    // Looked up at each call, so a processor registered after Initialize is still found.
    auto* process = dynamic_cast<ParaProcess*>(GetObjectFromPool(ENUM_PARAPROCESS));
    if (process != nullptr)
        m_process = process;
    bool ok = false;
    // Without a processor ok stays false and the default applies. "30" gives 30000 ms; "0" or
    // "abc" gives 60000 ms.
    const int seconds = m_process == nullptr ? 0 : m_process->GetParaFromIndex(items::kReturnToHome).toInt(&ok, 10);
    // A zero interval would return to the home window at every turn of the event loop.
    if (!ok || seconds <= 0) {
        qDebug() << "ReturntoHome is no idle time, taking" << kDefaultIdleSeconds << "s";
        return kDefaultIdleSeconds * 1000;
    }
    return seconds * 1000;
}

namespace {

// The cast crosses from the widget to its access class, so it succeeds only for a window deriving
// from both; null stays null.
QWidget* asHome(QWidget* home) { return dynamic_cast<MainWindowAccess*>(home) != nullptr ? home : nullptr; }

} // namespace

int GlobalTimer::Initialize(QWidget* home)
{
    m_process = dynamic_cast<ParaProcess*>(GetObjectFromPool(ENUM_PARAPROCESS));
    m_home = asHome(home);
    // A second Initialize reuses the timer, so the slot stays connected once and runs once per
    // timeout.
    if (m_timer == nullptr) {
        m_timer = new QTimer;
        connect(m_timer, &QTimer::timeout, this, &GlobalTimer::slot_ReturnToMain);
    }
    m_interval = idleMs();
    qDebug() << "m_returnMainWindow" << m_timer << m_interval;
    m_timer->start(m_interval);
    return 0;
}

int GlobalTimer::ResetReturnToMain()
{
    m_interval = idleMs();
    if (m_timer != nullptr) {
        m_timer->stop();
        m_timer->start(m_interval);
    }
    return 1;
}

int GlobalTimer::remainingTime() const { return m_timer == nullptr ? -1 : m_timer->remainingTime(); }

void GlobalTimer::ResetForTest()
{
    delete m_timer;
    m_timer = nullptr;
    m_home = nullptr;
    m_process = nullptr;
    m_interval = 60;
}

int GlobalTimer::ChangeMainWindow(QWidget* home)
{
    m_home = asHome(home);
    return 1;
}

void GlobalTimer::slot_ReturnToMain()
{
    qDebug() << "slot_ReturnToMain!!!!!!";
    auto* mainMenu = dynamic_cast<MainMenuAccess*>(GetObjectFromPool(ENUM_MAIN_MENU));
    if (mainMenu == nullptr || mainMenu->ProductionTestStep() != 0)
        return;
    // Also equal when no window is active and no home is set.
    QWidget* active = QApplication::activeWindow();
    if (active == m_home)
        return;
    qDebug() << "slot_ReturnToMain start!!!!!!";
    // An open dialog is left alone. The timer repeats, so the next timeout tries again.
    if (qobject_cast<QDialog*>(active) != nullptr) {
        qDebug() << "now in pDialog";
        return;
    }
    if (auto* page = dynamic_cast<MenuPageAccess*>(active)) {
        KeypadEvent esc(KEY_RELEASE, KEY_ESC, 1, false);
        page->keypadEScEvent(&esc);
        page->ForgetSelectedLayer();
        // Asked again because handling ESC may have changed the active window.
        QWidget* now = QApplication::activeWindow();
        if (now != nullptr && now != m_home)
            now->hide();
    }
    // Taking the flag clears it, so this comes after the early returns: a timeout that stops at a
    // dialog leaves it set for a later one.
    if (mainMenu->TakeUnsavedBrightness()) {
        // The brightness row's item goes to its protocol whether or not the row is built.
        ZorvUiObject::CallProtocol(QString(), items::kSaveToReceivingCards);
    }
    qDebug() << "m_pmainwindow:" << m_home;
    qDebug() << "GlobalTimer::slot_ReturnToMain" << m_timer << m_interval;
    if (m_home != nullptr)
        m_home->show();
}

} // namespace ZORV
