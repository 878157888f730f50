#pragma once
// What the parameter processor does to the three home windows (objects 0, 1 and 2) and how it shows a message
// box. The windows and the message box are widgets of their own; the processor reaches them only through these
// operations, so that each side is built and tested on its own. A home window takes part by deriving from its
// access class as well; the numbers are the windows' enumerations.

#include "menuconfig.h"

#include <QString>

class QWidget;
class dialog_msgBox;

namespace ZORV {

// MainWindow (object 0): the home window of the video-controller and sending-card modes.
class MainWindowAccess {
public:
    virtual ~MainWindowAccess() = default;

    virtual void SetTestMode(int mode) = 0;                // 0 normal, 1 test, 2 freeze, 3 black
    virtual void SetNetState(int port, int state) = 0;     // port 0 to 9; 0 disabled, 1 enabled, 2 and 3 backup
    virtual void SetSynModeState(int state) = 0;           // 0 on, 1 off, 2 waiting, 3 failed
    virtual void SetConnectState(int state) = 0;           // 2 none
    virtual void SetLayerVisible(int layer, bool visible) = 0;
    virtual void SetLayerName(int layer, QString name) = 0;
    virtual void SetLayerAlignmentCenter(int layer) = 0;
    virtual void SetLayerColor(int layer, QString style) = 0;
    virtual void SetWindowColor(int window, QString style) = 0;
    virtual void SetDotDisplay(bool on) = 0;
    virtual bool SetDeviceRename(QString name) = 0;        // empty: no name, the address is shown
    virtual bool SetIp(QString text) = 0;
    virtual QString LastIpText() const = 0;                // MainWindow::m_strIp: the address text last shown
    virtual bool SetBrightNess(QString text) = 0;          // "80%"
    virtual bool SetScreenRes(QString text) = 0;           // "1920x1080@60"
    virtual bool SetSynMode(QString text) = 0;             // the sync source's label
    virtual void SetWindowState(int window, int state) = 0; // window 0 to 2; 0 on, 1 off
    virtual void ChangeDevName(QString name) = 0;
    virtual void SetDevNameState(int state) = 0;           // 1 hides the device name, any other value shows it
    virtual bool InitLayerShow() = 0;                      // the sending-card layout
    virtual void SetdeviceStartComplate() = 0;             // from now on the home window takes keys
};

// MainWindow2 (object 1): the second home page with the port and optical-output indicators.
class MainWindow2Access {
public:
    virtual ~MainWindow2Access() = default;

    virtual void SetNetState(int port, int state) = 0;
    virtual void SetLightState(int port, int state) = 0;
    virtual void SetPortName(QString name) = 0;            // "Port": the ten sending ports; else the optical view
    virtual void SetOPTLinkState(int port, int state) = 0; // optical output 0 or 1; non-zero shows the link
    virtual void SetOptMode(int mode) = 0;                 // work mode of OPT2: 0 copy, 1 backup
    virtual void SetDevNameState(int state) = 0;           // 1 hides the device name, any other value shows it
};

// MainWindowFiber (object 2): the home window of the fiber-converter mode.
class MainWindowFiberAccess {
public:
    virtual ~MainWindowFiberAccess() = default;

    virtual int SetOPTLinkState(int port, int state) = 0;
    virtual void SetNetActState(int port, int state) = 0;  // activity of net port 0 to 9
};

// What the daemon link and the third protocol tell the home window (object 0), queued: upgrade progress (mode 0
// with a count, 1 done), the USB-disk backup and restore requests, the PC's lock (false: home and locked) and its
// release (true), and the calibration's start (1) and end (0).
class HomeNoticeAccess {
public:
    virtual ~HomeNoticeAccess() = default;

    virtual void slot_update(unsigned char mode, unsigned short cnt) = 0;
    virtual void slot_softDeviceBackup(unsigned char type) = 0;
    virtual void slot_softDeviceRestore(unsigned char type) = 0;
    virtual void slot_ReturnToMainSoft(bool release) = 0;
    virtual void slot_soft_calibrate(unsigned char state) = 0;
};

// The main menu page (object 5) and the production test that runs from it.
class MainMenuAccess {
public:
    virtual ~MainMenuAccess() = default;

    // The source-key LEDs again from the input slots and the sources of the enabled layers.
    virtual bool UpdateSourceLedStatus() = 0;
    // The production test's step (Factory::m_cur_step: 0 none, 3 the input and output port test) and the input
    // slot under test (Factory::InputTestNumCur).
    virtual int ProductionTestStep() const = 0;
    virtual unsigned char InputUnderTest() const = 0;
    // The screen brightness was changed and not yet saved to the receiving cards: true once, then forgotten.
    virtual bool TakeUnsavedBrightness() = 0;
};

// The scene-operation choice of a preset: four options, each an icon and a label key, some of them not to be
// chosen, one of them focused first.
struct SceneChoice {
    QString title;
    QString icons[4];
    QString labels[4];
    QString disabled; // option numbers 1 to 4 joined by "."
    int first;        // 1 to 4
};

// Makes, runs and disposes of the message boxes the processor shows (dialog_msgBox). The screens install theirs
// at start-up; tests install one that scripts the answers. Without one no dialog is shown.
class DialogRunner {
public:
    virtual ~DialogRunner() = default;

    // A new, not yet shown box for `info` with `text`, parented to `parent`; null when none can be made.
    virtual dialog_msgBox* Create(QWidget* parent, const ST_DialogInfo& info, const QString& text) = 0;
    // The same for the dialog-table row `key`, which a runner may need to run the box under; by default Create.
    virtual dialog_msgBox* CreateFor(ENUM_MenuIndex key, QWidget* parent, const ST_DialogInfo& info,
                                     const QString& text)
    {
        (void)key;
        return Create(parent, info, text);
    }
    // Runs the box modally; its answer (0 refused).
    virtual int Exec(dialog_msgBox* box) = 0;
    // Deletes the box, at once or (`later`) when control returns to the event loop.
    virtual void Dispose(dialog_msgBox* box, bool later) = 0;
    // A production-test step is running (Factory::m_cur_step not 0): dialogs are held back.
    virtual bool ProductionTestRunning() const = 0;
    // Runs the scene-operation choice (Dialog_scene) modally: the option chosen, 1 to 4, or 0 after ESC.
    virtual int RunScene(QWidget* parent, const SceneChoice& choice) = 0;
};

} // namespace ZORV
