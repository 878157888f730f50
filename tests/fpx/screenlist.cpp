/*
 * Lists the pictures the screenshot test takes, each row pairing a file name and an expected size
 * with a function that produces the widget to grab. Some functions fill a window the PanelWorld
 * already holds, so their rows set owned to false; the others make a widget on the heap, which the
 * test deletes after the grab. Each row runs with a new PanelWorld, so values set on it do not
 * reach the next picture, but the device-check row fills a static map that outlives its window.
 */
#include "screenlist.h"

#include "dialog_devcheckwin.h"
#include "dialog_factory.h"
#include "dialog_languageselect.h"
#include "dialog_lock.h"
#include "dialog_msgbox.h"
#include "dialog_scene.h"
#include "dialog_wait_chinese.h"
#include "dialog_wait_english.h"
#include "simtools.h"

namespace zorv::fpxtest {

using namespace ZORV;

namespace {

// The returned window still belongs to the world, so a row using this function must keep owned
// false, or it would be deleted twice.
QWidget* homeWithValues(PanelWorld& w)
{
    MainWindow& h = *w.home;
    h.SetIp("192.168.0.10");
    h.SetScreenRes("1920x1080@60");
    h.SetBrightNess("80%");
    h.SetLayerName(MAINWINDOW_LAYER_MAIN, "HDMI1");
    h.SetLayerRes(MAINWINDOW_LAYER_MAIN, "1920x1080@60");
    h.SetLayerState(MAINWINDOW_LAYER_MAIN, MAINWINDOW_LAYER_SIGNAL);
    h.SetWindowState(MAINWINDOW_WINDOW_PIP2, COMMON_STATE_OFF);
    h.SetTestMode(MAINWINDOW_TEST_NORMAL);
    h.SetConnectState(MAINWINDOW_CONNECT_ETHERNET);
    h.SetSynModeState(MAINWINDOW_SYN_ON);
    for (int p = 0; p < 4; ++p)
        h.SetNetState(ENUM_MainWindowNetIndex(p), MAINWINDOW_NET_LINK);
    h.SetNetState(ENUM_MainWindowNetIndex(4), MAINWINDOW_NET_HOT_BACKUP);
    return &h;
}

// The window is made without a parent, so the caller has to delete it: its rows set owned to true.
QWidget* factoryInStep(PanelWorld&, _en_factory_step step)
{
    auto* f = new Factory(nullptr);
    // For the self-test step InitDisp is not called: that picture shows the window as its
    // constructor leaves it.
    if (step != FACTORY_STEP_SELF_TEST)
        f->InitDisp(step);
    if (step == FACTORY_STEP_PORT_TEST) {
        f->slot_UpdateMenuItem(INOUT_NET1, ITEM_PASSED);
        f->slot_UpdateMenuItem(INOUT_USB, ITEM_PASSED);
    }
    return f;
}

} // namespace

// The file name up to the dot becomes the test name, with underscores turned into X:
// dialog_lock.png runs as dialogXlock. It must be unique and hold only letters, digits and
// underscores.
const Shot kShots[] = {
    {"mainwindow.png", QSize(320, 240), homeWithValues, false},
    {"mainwindow_sendingcard.png", QSize(320, 240),
     [](PanelWorld& w) {
         w.setItem(3210, "2");
         w.home->InitLayerShow();
         return static_cast<QWidget*>(w.home.get());
     },
     false},
    {"mainwindow2.png", QSize(320, 240),
     [](PanelWorld& w) {
         w.page2->SetOptMode(OPT_WORK_BACKUP);
         w.page2->SetNetState(ENUM_MainWindowNetIndex(0), MAINWINDOW_NET_LINK);
         w.page2->SetLightState(ENUM_MainWindowLightIndex(1), MAINWINDOW_NET_HOT_BACKUP);
         return static_cast<QWidget*>(w.page2.get());
     },
     false},
    {"mainwindowfiber.png", QSize(320, 240),
     [](PanelWorld& w) {
         w.fibre->SetOPTLinkState(OPTICAL_PORT_OPT1, OPTICAL_PORT_LINK);
         w.fibre->SetNetLinkState(ENUM_MainWindowNetIndex(2), MAINWINDOW_NET_LINK);
         return static_cast<QWidget*>(w.fibre.get());
     },
     false},
    {"dialog_lock.png", QSize(140, 98),
     [](PanelWorld& w) {
         // The lock is handed the home window and has to go first: the test's owner pointer
         // deletes it before TearDown resets the world.
         auto* l = new Lock(w.home.get());
         l->SetLockState(true);
         return static_cast<QWidget*>(l);
     },
     true},
    {"dialog_msgbox_check.png", QSize(250, 206),
     [](PanelWorld&) -> QWidget* { return new dialog_msgBox(nullptr, "SyncNoSignalTip", MSGBOX_CHECK, 0, ""); },
     true},
    {"dialog_msgbox_noyes.png", QSize(250, 206),
     [](PanelWorld&) -> QWidget* { return new dialog_msgBox(nullptr, "IFResetAll", MSGBOX_NO_YES, 0, ""); }, true},
    {"dialog_msgbox_progress.png", QSize(250, 206),
     [](PanelWorld&) -> QWidget* { return new dialog_msgBox(nullptr, "UpdateStart", MSGBOX_NO_BUTTON, 0, " 45%"); },
     true},
    {"dialog_scene.png", QSize(286, 190),
     [](PanelWorld&) -> QWidget* {
         return new Dialog_scene(nullptr, "Scene1", ":/resource/image/sceneSetting/save.png", "Save",
                                 ":/resource/image/sceneSetting/load.png", "Load",
                                 ":/resource/image/sceneSetting/delete.png", "Clear",
                                 ":/resource/image/sceneSetting/copy.png", "CopyTo", "3", 2);
     },
     true},
    {"dialog_languageselect.png", QSize(320, 240),
     [](PanelWorld&) -> QWidget* { return new dialog_languageSelect(nullptr); }, true},
    {"dialog_wait_english.png", QSize(320, 240),
     [](PanelWorld&) -> QWidget* { return new Dialog_Wait_English(nullptr); }, true},
    {"dialog_wait_chinese.png", QSize(320, 240),
     [](PanelWorld&) -> QWidget* { return new Dialog_Wait_Chinese(nullptr); }, true},
    {"factory_selftest.png", QSize(320, 240),
     [](PanelWorld& w) { return factoryInStep(w, FACTORY_STEP_SELF_TEST); }, true},
    {"factory_keytest.png", QSize(320, 240), [](PanelWorld& w) { return factoryInStep(w, FACTORY_STEP_KEY_TEST); },
     true},
    {"factory_porttest.png", QSize(320, 240), [](PanelWorld& w) { return factoryInStep(w, FACTORY_STEP_PORT_TEST); },
     true},
    {"dialog_devcheckwin.png", QSize(320, 240),
     [](PanelWorld&) -> QWidget* {
         zorv::writeDefaultSimTools();
         auto* win = new DevCheckWin(nullptr);
         {
             // The first items as the daemon's self-test report gives them (the version's four fields in hexadecimal).
             const std::pair<const char*, const char*> items[] = {
                 {"18 B 1C 17", "normal"}, {"1", "normal"},       {"0.95(V)", "normal"},
                 {"1.80(V)", "normal"},    {"0.96(V)", "normal"}, {"72.50(C)", "warning"},
             };
             // The map is static, hence the mutex. The inner block releases it before
             // InitDefaultItems, which could not lock a std::mutex this thread still held.
             std::lock_guard<std::mutex> lock(DevCheckWin::m_mapMutex);
             // The bound has to match the number of items. Keys run from "0" to "5"; i = 5 stores
             // 72.50(C) with the only warning.
             for (int i = 0; i < 6; ++i) {
                 DevCheckWin::m_mapDevChkItems[QString::number(i)].value = QString::fromLatin1(items[i].first);
                 DevCheckWin::m_mapDevChkItems[QString::number(i)].status = QString::fromLatin1(items[i].second);
             }
         }
         win->InitDefaultItems(false);
         return win;
     },
     true},
};

// Counted here because the header declares the array without a bound, so sizeof would not compile
// there.
const int kShotCount = int(sizeof kShots / sizeof kShots[0]);

} // namespace zorv::fpxtest
