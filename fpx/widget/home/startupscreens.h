#pragma once
// What start-up makes of the panel's widgets: the three home windows, the menu tree and the first-start dialogs.
// The program hands these to the start-up sequence; a harness that builds the real widgets uses them too.

#include "startupsequence.h"

namespace ZORV {

class StartupScreens : public HomeWindowFactory, public FirstStartDialogs {
public:
    // MainWindow (0), MainWindow2 (1), MainWindowFiber (2); null for another index.
    ZorvObject* CreateHomeWindow(ENUM_ObjectIndex index) override;
    bool InitHomeWindow(ZorvObject* window) override;
    void LockHomeWindow(ZorvObject* window) override;

    // The language dialog, without a time-out, through the modal-dialog runner (0 Chinese, 1 English).
    int AskLanguage() override;
    void ShowWaitNotice(bool english) override;

    // Every menu page and row built and registered by a menu tree builder of its own (object 3), which goes when
    // it is done; the pages stay. False when one of the three trees could not be built.
    static bool CreateAllMenu();
};

} // namespace ZORV
