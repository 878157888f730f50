#pragma once
// The second page of the video-controller home screen: the two optical ports, OPT1 in the upper row (or the
// Ethernet outputs while OPT1 carries an optical input) and OPT2 in the lower row with its work mode, ten port
// icons each. Reached with the knob from the video-controller home window; kept current while hidden.

#include "mainwindow.h"

class Ui_MainWindow2;

namespace ZORV {

enum ENUM_Optical_Port_Index : int32_t {
    OPTICAL_PORT_OPT1 = 0,
    OPTICAL_PORT_OPT2 = 1,
};

enum ENUM_Optical_Port_State : int32_t {
    OPTICAL_PORT_NO_LINK = 0,
    OPTICAL_PORT_LINK = 1,
};

// How OPT2 works beside OPT1.
enum ENUM_MainWindowOPTWorkMode : int32_t {
    OPT_WORK_COPY = 0,
    OPT_WORK_BACKUP = 1,
};

// 0 to 9: the lower-row ports 1 to 10.
enum ENUM_MainWindowLightIndex : int32_t {
    MAINWINDOW_LIGHT_FIRST = 0,
    MAINWINDOW_LIGHT_LAST = 9,
};

} // namespace ZORV

class MainWindow2 : public MainWindow, public ZORV::MainWindow2Access {
    Q_OBJECT

public:
    explicit MainWindow2(ZORV::ENUM_ObjectIndex index);
    ~MainWindow2() override;

    bool Init();
    bool SetMainWindowBackGroundImg();
    bool SetIp(QString ip) override;
    bool SetDeviceRename(QString name) override;
    // Only state 1 hides the device name; every other state shows it.
    bool SetDevNameState(ZORV::ENUM_CommonState state);
    // A value outside its enumeration writes a debug line, changes nothing and gives false.
    bool SetOptMode(ZORV::ENUM_MainWindowOPTWorkMode mode);
    void SetPortName(QString name) override;
    // Redraws at every call: the port name may have changed the OPT1 arrow since. Every port but 0 is OPT2,
    // every state but 0 linked.
    bool SetOPTLinkState(ZORV::ENUM_Optical_Port_Index port, ZORV::ENUM_Optical_Port_State state);
    bool SetNetState(ZORV::ENUM_MainWindowNetIndex port, ZORV::ENUM_MainWindowNetState state);
    bool SetLightState(ZORV::ENUM_MainWindowLightIndex port, ZORV::ENUM_MainWindowNetState state);
    bool InitNetState();
    bool InitLightState();

    // The parameter processor's view of this page (plain numbers for the enumerations); the ports are this page's
    // also where the processor sees it as the first page.
    void SetNetState(int port, int state) override;
    void SetLightState(int port, int state) override;
    void SetOPTLinkState(int port, int state) override;
    void SetOptMode(int mode) override;
    void SetDevNameState(int state) override;

    Ui_MainWindow2* form() const { return ui; }

protected:
    bool event(QEvent* e) override;

private slots:
    void slot_Twinkledisplay();

private:
    bool setPortState(bool lower, int port, ZORV::ENUM_MainWindowNetState state);

    Ui_MainWindow2* ui;
    QList<QLabel*> m_listNetLabel;
    QList<ZORV::ENUM_MainWindowNetState> m_listNetState;
    QList<QLabel*> m_listLightLabel;
    QList<ZORV::ENUM_MainWindowNetState> m_listLightState;
    bool m_bShowRename = true;
    bool m_bTwinkleNet = true;
    bool m_bTwinkleLight = true;
    unsigned int m_cycle = 0; // ticks of the display timer
};
