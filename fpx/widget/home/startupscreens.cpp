/*
 * Creates, initialises and locks the home window chosen by index, runs the language and wait
 * dialogs, and has the menus built. A window has to go through InitHomeWindow before
 * LockHomeWindow, since locking touches widgets that Init creates.
 */
#include "startupscreens.h"

#include "dialog_languageselect.h"
#include "dialog_wait_chinese.h"
#include "dialog_wait_english.h"
#include "directoryengineer.h"
#include "firstpaint.h"
#include "mainwindow.h"
#include "mainwindow2.h"
#include "mainwindowfiber.h"
#include "modaldialog.h"

namespace ZORV {

namespace {

ZorvObject* newHomeWindow(ENUM_ObjectIndex index)
{
    switch (index) {
    case ENUM_MAINWINDOW:
        return new MainWindow(index);
    case ENUM_MAINWINDOW2:
        return new MainWindow2(index);
    case ENUM_MAINWINDOW_FIBER:
        return new MainWindowFiber(index);
    default:
        return nullptr;
    }
}

} // namespace

// The watch is set before the caller gets the window and can show it. An index that is no home
// window gives null.
ZorvObject* StartupScreens::CreateHomeWindow(ENUM_ObjectIndex index)
{
    ZorvObject* window = newHomeWindow(index);
    WatchFirstPaint(window);
    return window;
}

bool StartupScreens::InitHomeWindow(ZorvObject* window)
{
    // The fibre window and the second page are MainWindows too: the most derived class first.
    if (auto* fibre = dynamic_cast<MainWindowFiber*>(window))
        return fibre->Init();
    if (auto* second = dynamic_cast<MainWindow2*>(window))
        return second->Init();
    if (auto* home = dynamic_cast<MainWindow*>(window))
        return home->Init();
    // Null ends here too, as every cast of it fails.
    return false;
}

// The fibre window comes first because the base overload would use the base form's lock label; it
// also shows its dialog, while the others lock without one.
void StartupScreens::LockHomeWindow(ZorvObject* window)
{
    if (auto* fibre = dynamic_cast<MainWindowFiber*>(window))
        fibre->SetLockState(MAINWINDOW_LOCK);
    else if (auto* home = dynamic_cast<MainWindow*>(window))
        home->SetLockState(MAINWINDOW_LOCK, false);
}

int StartupScreens::AskLanguage()
{
    dialog_languageSelect dialog;
    return ModalDialog::exec(&dialog, MODAL_KEY_LANGUAGE);
}

// Returns only once the notice has closed, as exec blocks and the dialog lives on the stack.
void StartupScreens::ShowWaitNotice(bool english)
{
    if (english) {
        Dialog_Wait_English notice;
        ModalDialog::exec(&notice, MODAL_KEY_WAIT);
    } else {
        Dialog_Wait_Chinese notice;
        ModalDialog::exec(&notice, MODAL_KEY_WAIT);
    }
}

// The builder is gone on return, so nothing may keep a pointer to it.
bool StartupScreens::CreateAllMenu()
{
    DirectoryEngineer builder(ENUM_DIRECTORY_ENGINEER);
    return builder.CreateAllMenu();
}

} // namespace ZORV
