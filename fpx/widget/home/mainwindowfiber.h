#pragma once
// The home screen of the fibre-converter working mode: device label, IP alternating with the device name, lock
// icon, the link of the two optical ports, and for each of the ten Ethernet ports a link icon with an activity
// icon under it that blinks while the port carries traffic.

#include "mainwindow2.h"

class Ui_MainWindowFiber;

namespace ZORV {

enum ENUM_MainWindowNetActState : int32_t {
    MAINWINDOW_NETACT_TRAFFIC = 0,    // the activity icon blinks
    MAINWINDOW_NETACT_NO_TRAFFIC = 1, // lit steadily
    MAINWINDOW_NETACT_NOT_SHOWN = 2,  // only the start value of a stored state
};

} // namespace ZORV

class MainWindowFiber : public MainWindow, public ZORV::MainWindowFiberAccess {
    Q_OBJECT

public:
    static constexpr int kActivityBlinkMs = 300;

    explicit MainWindowFiber(ZORV::ENUM_ObjectIndex index);
    ~MainWindowFiber() override;

    bool Init();
    bool SetMainWindowBackGroundImg();
    bool SetIp(QString ip) override;
    bool SetDeviceRename(QString name) override;
    bool SetLockState(ZORV::ENUM_MainWindowLockState state);
    bool keypadLockEvent(KeypadEvent* e);
    // A value outside its enumeration writes a debug line, changes nothing and gives false.
    bool SetOPTLinkState(ZORV::ENUM_Optical_Port_Index port, ZORV::ENUM_Optical_Port_State state);
    bool InitOptLinkState();
    // The parameter processor's view: the link of optical port 0 or 1 (0 no link, 1 link); 1 when it was shown.
    int SetOPTLinkState(int port, int state) override;
    bool SetNetLinkState(ZORV::ENUM_MainWindowNetIndex port, ZORV::ENUM_MainWindowNetState state);
    bool InitNetLinkState();
    bool SetNetActState(ZORV::ENUM_MainWindowNetIndex port, ZORV::ENUM_MainWindowNetActState state);
    void SetNetActState(int port, int state) override;
    bool InitNetActState();

    Ui_MainWindowFiber* form() const { return ui; }
    Lock* lockDialog() const { return m_pLockDialog; }

    static QTimer* m_pNetActWinkTimer;

protected:
    bool event(QEvent* e) override;

private slots:
    void slot_Twinkledisplay();
    void slot_NetActWink();
    void slot_cancelLockDialog();

private:
    Ui_MainWindowFiber* ui;
    bool m_bShowRename = true;
    Lock* m_pLockDialog = nullptr;
    QList<QLabel*> m_listNetLabel;
    QList<ZORV::ENUM_MainWindowNetState> m_listNetState;
    QList<QLabel*> m_listNetActLabel;
    QList<ZORV::ENUM_MainWindowNetActState> m_listNetActState;
    QList<QLabel*> m_listOptLabel;
    QList<QLabel*> m_listOptIcon;
    QList<ZORV::ENUM_Optical_Port_State> m_listOptState;
    unsigned int m_cycle = 0;     // ticks of the display timer
    bool m_bNetActWink = true;    // blink phase of the activity icons: true shows the dark icon
};
