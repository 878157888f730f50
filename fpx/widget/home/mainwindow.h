#pragma once
// The home screen of the video-controller working mode (and, with a reduced look, of the sending-card mode):
// device name and IP, lock badge, the three window rows with their layer, source and resolution, screen
// resolution and brightness, the ten Ethernet ports, synchronisation, PC connection and test-mode badges. The
// parameter processor drives it through the setters; its key dispatcher serves all three home windows, which
// share the class-wide state below.

#include "homewindowaccess.h"
#include "zorvuiobject.h"

#include <QList>
#include <QMutex>
#include <QString>

#include <cstdint>
#include <functional>

class KeypadEvent;
class Lock;
class QDialog;
class QImage;
class QLabel;
class QTimer;
class QWidget;
class Ui_MainWindow;

namespace ZORV {

class MenuDirectory;
class ParaProcess;
class transport;

enum ENUM_CommonState : int32_t {
    COMMON_STATE_ON = 0,
    COMMON_STATE_OFF = 1,
};

enum ENUM_MainWindowWindowIndex : int32_t {
    MAINWINDOW_WINDOW_MAIN = 0,
    MAINWINDOW_WINDOW_PIP1 = 1,
    MAINWINDOW_WINDOW_PIP2 = 2,
};

enum ENUM_MainWindowLayerIndex : int32_t {
    MAINWINDOW_LAYER_MAIN = 0,
    MAINWINDOW_LAYER_PIP1 = 1,
    MAINWINDOW_LAYER_PIP2 = 2,
};

enum ENUM_MainWindowLayerState : int32_t {
    MAINWINDOW_LAYER_SIGNAL = 0,
    MAINWINDOW_LAYER_NO_SIGNAL = 1,
};

// 0 to 9: the Ethernet ports 1 to 10.
enum ENUM_MainWindowNetIndex : int32_t {
    MAINWINDOW_NET_FIRST = 0,
    MAINWINDOW_NET_LAST = 9,
};

enum ENUM_MainWindowNetState : int32_t {
    MAINWINDOW_NET_NO_LINK = 0,
    MAINWINDOW_NET_LINK = 1,
    MAINWINDOW_NET_HOT_BACKUP = 2,
    MAINWINDOW_NET_HOT_BACKUP_BLINK = 3,
    MAINWINDOW_NET_NOT_SHOWN = 4, // only the start value of a stored state: the first call of every port draws
};

enum ENUM_MainWindowSynState : int32_t {
    MAINWINDOW_SYN_ON = 0,
    MAINWINDOW_SYN_OFF = 1,
    MAINWINDOW_SYN_WAITING = 2,
    MAINWINDOW_SYN_FAILED = 3,
};

enum ENUM_MainWindowTESTMode : int32_t {
    MAINWINDOW_TEST_NORMAL = 0,
    MAINWINDOW_TEST_PATTERN = 1,
    MAINWINDOW_TEST_FREEZE = 2,
    MAINWINDOW_TEST_BLACK = 3,
};

enum ENUM_MainWindowConnectState : int32_t {
    MAINWINDOW_CONNECT_ETHERNET = 0,
    MAINWINDOW_CONNECT_USB_LOOP = 1,
    MAINWINDOW_CONNECT_NONE = 2,
    MAINWINDOW_CONNECT_USB = 3,
};

enum ENUM_MainWindowLockState : int32_t {
    MAINWINDOW_LOCK = 0,
    MAINWINDOW_UNLOCK = 1,
};

} // namespace ZORV

class MainWindow : public ZORV::ZorvUiObject, public ZORV::MainWindowAccess, public ZORV::HomeNoticeAccess {
    Q_OBJECT

public:
    static constexpr int kPorts = 10;
    static constexpr int kLayers = 3;
    static constexpr unsigned int m_TwinkledisplayTimer = 1000; // ms, period of the shared display timer
    static constexpr unsigned int m_ip2DeviceRenameTime = 2000; // ms between two alternations of the IP label
    static constexpr int kLockDialogMs = 2000;

    explicit MainWindow(ZORV::ENUM_ObjectIndex index);
    ~MainWindow() override;

    bool Init();
    void InitLayer();
    void InitWindow();
    void InitSynMode();
    void InitNetState();
    bool SetMainWindowBackGroundImg();
    bool SetQLabelIcon(QString path, QLabel* label);
    bool SetBackGroundImg(QString path, QWidget* widget);
    // Image helpers: a new 32-bit ARGB image, owned by the caller.
    QImage* inverseColor(QImage* image);
    QImage* ChangeR2B(QImage* image);

    // Status setters. A value outside its enumeration writes a debug line, changes nothing and gives false.
    bool SetScreenRes(QString text) override;
    bool SetBrightNess(QString text) override;
    bool SetSynMode(QString text) override;
    void ChangeDevName(QString text) override;
    bool SetDevNameState(ZORV::ENUM_CommonState state); // only state 1 hides the name
    void SetDevNameState(int state) override;
    bool SetIp(QString ip) override;
    bool SetDeviceRename(QString name) override;
    bool SetWindowName(ZORV::ENUM_MainWindowWindowIndex index, QString text);
    bool SetWindowColor(ZORV::ENUM_MainWindowWindowIndex index, QString style);
    bool SetWindowState(ZORV::ENUM_MainWindowWindowIndex index, ZORV::ENUM_CommonState state);
    bool SetLayerName(ZORV::ENUM_MainWindowLayerIndex index, QString name);
    bool SetLayerRes(ZORV::ENUM_MainWindowLayerIndex index, QString text);
    bool SetLayerColor(ZORV::ENUM_MainWindowLayerIndex index, QString style);
    bool SetLayerAlignmentCenter(ZORV::ENUM_MainWindowLayerIndex index);
    bool SetLayerVisible(ZORV::ENUM_MainWindowLayerIndex index, bool visible);
    bool SetLayerState(ZORV::ENUM_MainWindowLayerIndex index, ZORV::ENUM_MainWindowLayerState state);
    bool SetTestMode(ZORV::ENUM_MainWindowTESTMode mode);
    bool SetSynModeState(ZORV::ENUM_MainWindowSynState state);
    void SetDotDisplay(bool on) override;
    bool SetConnectState(ZORV::ENUM_MainWindowConnectState state);
    bool SetNetState(ZORV::ENUM_MainWindowNetIndex index, ZORV::ENUM_MainWindowNetState state);
    bool InitLayerShow() override;
    void SetdeviceStartComplate() override;
    void UpdateLayerLedStatus(unsigned char layer);

    // The parameter processor's view of this window: the setters above with plain numbers for their enumerations.
    void SetTestMode(int mode) override;
    void SetNetState(int port, int state) override;
    void SetSynModeState(int state) override;
    void SetConnectState(int state) override;
    void SetLayerVisible(int layer, bool visible) override;
    void SetLayerName(int layer, QString name) override;
    void SetLayerAlignmentCenter(int layer) override;
    void SetLayerColor(int layer, QString style) override;
    void SetWindowColor(int window, QString style) override;
    void SetWindowState(int window, int state) override;
    QString LastIpText() const override { return m_strIp; }

    // Lock (state 0 locks, 1 unlocks), with the lock dialog for 2 s when `showDialog`.
    bool SetLockState(ZORV::ENUM_MainWindowLockState state, bool showDialog);

    // Key handlers of the home windows.
    void keypadLayerEvent(KeypadEvent* e);
    void keypadLayerLongEvent(KeypadEvent* e);
    void keypadScaleEvent(KeypadEvent* e);
    void keypadSourceEvent(KeypadEvent* e);
    void keypadSourceLongEvent(KeypadEvent* e);
    void keypadFnEvent(KeypadEvent* e);
    void keypadFreezeEvent(KeypadEvent* e);
    void keypadTestEvent(KeypadEvent* e);
    void keypadPresetEvent(KeypadEvent* e);
    void keypadLockEvent(KeypadEvent* e);
    void keypadEscLongEvent(KeypadEvent* e);
    // The input of an input key, 0 to 7; 255 for any other key.
    static unsigned char GetSourceNum(unsigned char key);

    Ui_MainWindow* form() const { return ui; }
    Lock* lockDialog() const { return m_pLockDialog; }

    static QString m_strIp;
    static QString m_strDeviceRename;
    static bool m_bLockFlag;
    static bool lock_mode; // the lock was taken by PC control software
    static ZORV::transport* tran;
    static ZORV::MenuDirectory* m_pMainMenu;
    static ZORV::MenuDirectory* m_pUserHideMenu;
    static ZORV::MenuDirectory* m_pProductHideMenu;
    static QTimer* m_pTwinkledisplayTimer;
    static QDialog* CalibratingDialog;
    static bool m_deviceStartComplate;
    static QMutex m_mutex;

    // Tests: back to the state of a fresh start; the shared timers are deleted, nothing else.
    static void ResetForTest();

public slots:
    bool UpdateSourceLedStatus();
    void slot_SetLayerState(int index, int state);
    void slot_SetResState(int index, QString state);
    void slot_SetWinodwState(int index, int state);
    void slot_SetSynModeState(int state);
    void slot_SetSynModeState(signed char stable, QString state);
    void slot_ReturnToMainSoft(bool mode) override;
    void slot_update(unsigned char mode, unsigned short cnt) override;
    void slot_softDeviceBackup(unsigned char type) override;
    void slot_softDeviceRestore(unsigned char type) override;
    void slot_soft_calibrate(unsigned char type) override;
    void slot_FactoryRest();
    void slot_CreateDialog();
    void slot_popup_window(unsigned int index);

protected:
    bool event(QEvent* e) override;

    // The parameter processor through `tran`, or null.
    static ZORV::ParaProcess* paraProcess();
    static QString item(int index);
    // The lock becomes PC control's (lock_mode), and the processor watches the reports until its end.
    static void takePcLock();
    // Locks or unlocks the panel on the form of `window`, a home window that has built one: its lock label and its
    // lock dialog (made on first use), shown for 2 s when asked; the lock item follows, and an unlock that ends a
    // PC lock reads the device's parameters again.
    static bool applyLockState(ZORV::ENUM_MainWindowLockState state, bool showDialog, QWidget* window,
                               QLabel* lockLabel, Lock*& dialog, const std::function<void()>& closeDialog);

    QDialog* m_pSynDialog = nullptr;
    int m_hotBackupTwinkleTime = 1000; // ms between two blink steps of the ports in hot backup

private slots:
    void slot_Twinkledisplay();
    void slot_cancelLockDialog();

private:
    struct LayerRow {
        QLabel* window;
        QLabel* name;
        QLabel* res;
        QLabel* off;
    };
    bool layerRow(int index, LayerRow& row) const;
    // Opens the first page of `chain` (page, row) with the others as its way back; false when a page is missing.
    bool openChain(const QList<QPair<int, int>>& chain);
    void showDialogByKey(int key);
    void runUpdateNotices();
    void returnFromPage(QWidget* active);
    void saveBrightnessToCards();
    void lockFromKey(KeypadEvent* e);
    // The key table of the home windows and the handlers it names beside the public ones.
    struct HomeKey;
    static const HomeKey* homeKey(unsigned char code);
    void homeLockKey(KeypadEvent* e);
    void homeSelfTestKey(KeypadEvent* e);
    void homeBackKey(KeypadEvent* e);
    void homeNextPageKey(KeypadEvent* e);
    void homeMainMenuKey(KeypadEvent* e);
    void homeHiddenMenuKey(KeypadEvent* e);
    void openMenuFromHome(ZORV::MenuDirectory* menu);

    Ui_MainWindow* ui;
    Lock* m_pLockDialog = nullptr;
    QList<QLabel*> m_listNetLabel;
    QList<ZORV::ENUM_MainWindowNetState> m_listNetState;
    bool m_bTwinkleHotBackup = true;
    bool m_bShowRename = true;
    unsigned int m_cycle = 0; // ticks of the display timer

    // The upgrade notice: one box at a time; a newer report ends it and is shown after it.
    QDialog* m_updateBox = nullptr;
    bool m_updatePending = false;
    int m_updateKey = 0;
    QString m_updateText;
    signed char m_synDialogMode = -1;
    signed char m_synDialogModeOld = -1;
};
