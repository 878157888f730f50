#pragma once
// Stand-ins for the panel's neighbouring services, each derived from the class it replaces so that the code
// under test finds it in the registry as the real one. Each records what it is asked, one line per call, and
// answers from what the test gave it.

#include "directoryengineer.h"
#include "http/httpservice.h"
#include "menuanalysis.h"
#include "paraprocess.h"
#include "proto3rd.h"
#include "proto4rd.h"
#include "protomemory20m.h"
#include "qipcservice.h"
#include "startupsequence.h"

#include <QStringList>

#include <map>
#include <mutex>

namespace zorv::fpxtest {

// The calls a fake was asked, as text, e.g. "AddMenuItem(1021,Normal)".
class CallLog {
public:
    void add(const QString& call);
    QStringList calls() const;
    void clear();

private:
    mutable std::mutex m_mutex;
    QStringList m_calls;
};

// The item store: records in memory, with the store's rules for what it holds and refuses.
class FakeMenuAnalysis : public ZORV::MenuAnalysis {
public:
    FakeMenuAnalysis();

    bool initlize() override;
    bool GetMenuItem(ZORV::ENUM_MenuIndex index, ZORV::ST_ItemInfo& record) override;
    void updataMenuItem(ZORV::ENUM_MenuIndex index, ZORV::ST_ItemInfo& record) override;
    bool IsEixstItemFromXMLFile(ZORV::ENUM_MenuIndex index) override;
    bool AddMenuItem(ZORV::ENUM_MenuIndex index, ZORV::ST_ItemInfo record) override;

    QMap<ZORV::ENUM_MenuIndex, ZORV::ST_ItemInfo> records;
    bool initResult = true;
    CallLog log;
};

// The parameter processor: values and records from the test's maps; stores are recorded and kept.
class FakeParaProcess : public ZORV::ParaProcess {
public:
    FakeParaProcess();

    bool Initialize() override;
    void InitReadParaFrom20M() override;
    void InitializeMainWindow() override;
    void InitdefaultValue() override;
    void WatchReportedValues() override;
    bool GetInfoFromIndex(ZORV::ENUM_MenuIndex index, ZORV::ST_ItemInfo& record) override;
    QString GetParaFromIndex(ZORV::ENUM_MenuIndex index) override;
    void SetParaToXml(QString value, ZORV::ENUM_MenuIndex index, ZORV::ENUM_MODE_SET_XML mode) override;
    QString CalParaLimit(QString value, ZORV::ENUM_MenuIndex index) override;
    dialog_msgBox* CreateDialog(ZORV::ENUM_MenuIndex key, const QString& text) override;

    QMap<ZORV::ENUM_MenuIndex, QString> values;
    QMap<ZORV::ENUM_MenuIndex, ZORV::ST_ItemInfo> records;
    bool initResult = true;
    CallLog log;
};

// The menu tree builder.
class FakeDirectoryEngineer : public ZORV::DirectoryEngineer {
public:
    FakeDirectoryEngineer();
    bool CreateAllMenu() override;

    bool result = true;
    CallLog log;
};

// The three protocol objects: changed values and synchronous reads are recorded; a read answers from `values`.
class FakeProto3rd : public ZORV::Proto3rd {
public:
    FakeProto3rd();
    bool initialize() override;
    void slot_ValueChanged(QString value, ZORV::ENUM_MenuIndex index) override;
    int GetValueByIndexSYN(ZORV::ENUM_MenuIndex index, QString* value) override;

    QMap<ZORV::ENUM_MenuIndex, QString> values;
    bool initResult = true;
    bool toSender = false; // a changed value also goes on to the real menu-change sender
    CallLog log;
};

class FakeProto4rd : public ZORV::Proto4rd {
public:
    FakeProto4rd();
    bool initialize() override;
    void slot_ValueChanged(QString value, ZORV::ENUM_MenuIndex index) override;
    int GetValueByIndexSYN(ZORV::ENUM_MenuIndex index, QString* value) override;

    QMap<ZORV::ENUM_MenuIndex, QString> values;
    bool initResult = true;
    CallLog log;
};

class FakeProtoMemory20M : public ZORV::ProtoMemory20M {
public:
    FakeProtoMemory20M();
    bool initialize() override;

    bool initResult = true;
    CallLog log;
};

// The two transports: sends are recorded and succeed.
class FakeQiPCService : public ZORV::QiPCService {
public:
    FakeQiPCService();
    void QipcInit() override;
    bool Initalize() override;
    bool SendMsg(void* msg) override; // a frame: recorded in hexadecimal

    bool initResult = true;
    CallLog log;
};

class FakeHttpService : public ZORV::httpService {
public:
    FakeHttpService();
    bool SendMsg(void* msg) override; // a REST request: recorded as taken

    CallLog log;
};

// The link as the harnesses start it: the protocol stand-ins they give (by object index), registered in their turn
// by start-up; nothing is opened or started. Each step is recorded ("StartLink()"); a step can be made to fail.
class StandInLink : public ZORV::StartupLink {
public:
    bool CreateLinkObjects() override;
    void CreateRestObjects() override;
    ZORV::ZorvObject* Object(ZORV::ENUM_ObjectIndex index) override;
    bool InitFlashArea() override;
    void OpenEndpoint() override;
    bool StartLink() override;
    bool StartThirdProtocol() override;
    bool StartRest() override;

    std::map<int, ZORV::ZorvObject*> objects;
    QString failing; // the step that fails, by name ("StartLink"); none when empty
    CallLog log;

private:
    bool step(const char* name);
};

// Home windows the harness made, handed to start-up in their turn. Building and locking them are recorded
// ("Init(2)", "Lock(0)") and passed on to `real`, the panel's own, when one is given.
class GivenHomeWindows : public ZORV::HomeWindowFactory {
public:
    explicit GivenHomeWindows(ZORV::HomeWindowFactory* real = nullptr) : m_real(real) {}
    ZORV::ZorvObject* CreateHomeWindow(ZORV::ENUM_ObjectIndex index) override;
    bool InitHomeWindow(ZORV::ZorvObject* window) override;
    void LockHomeWindow(ZORV::ZorvObject* window) override;

    ZORV::ZorvObject* windows[3] = {};
    bool initResults[3] = {};
    CallLog log;

private:
    int numberOf(const ZORV::ZorvObject* window) const;
    ZORV::HomeWindowFactory* m_real;
};

} // namespace zorv::fpxtest

#include "homewindowaccess.h"
#include "zorvuiobject.h"

#include <deque>
#include <map>

namespace zorv::fpxtest {

// A row widget: what the processor asks of it, recorded ("SetParaEntry(2375,,2)", "UpdateALLUI(1027)").
class FakeRow : public ZORV::ZorvUiObject {
public:
    explicit FakeRow(int objectIndex);
    void SetParaEntry(ZORV::ENUM_MenuIndex index, QString value, ZORV::ENUM_MODE_SET_XML mode) override;
    void UpdateALLUI(ZORV::ENUM_MenuIndex index) override;
    void setTwoArrow(bool on) override;
    void updateSplite(QString value) override;   // "updateSplite(1)"
    void updatePixValue(QString text) override;  // "updatePixValue(3840x1080)"
    void UpdateTagName(ZORV::ENUM_MenuIndex index, QString text) override; // "UpdateTagName(2004,a.rcfgx)"

    CallLog log;
};

// A number or list row: besides recording, it stores a value it is given as those rows do, through the
// processor with the mode given (1 or 2); mode 0 and an empty value only redraw. It corrects nothing.
class StoringRow : public FakeRow {
public:
    explicit StoringRow(int objectIndex) : FakeRow(objectIndex) {}
    void SetParaEntry(ZORV::ENUM_MenuIndex index, QString value, ZORV::ENUM_MODE_SET_XML mode) override;
    void SetRightTextEnable(bool on) override; // "SetRightTextEnable(true)"
};

// The home windows as the processor reaches them: every call recorded ("SetNetState(3,1)"), and the slots that
// the processor's signals reach by name.
class FakeMainWindow : public ZORV::ZorvUiObject, public ZORV::MainWindowAccess {
    Q_OBJECT

public:
    FakeMainWindow();
    void SetTestMode(int mode) override;
    void SetNetState(int port, int state) override;
    void SetSynModeState(int state) override;
    void SetConnectState(int state) override;
    void SetLayerVisible(int layer, bool visible) override;
    void SetLayerName(int layer, QString name) override;
    void SetLayerAlignmentCenter(int layer) override;
    void SetLayerColor(int layer, QString style) override;
    void SetWindowColor(int window, QString style) override;
    void SetDotDisplay(bool on) override;
    bool SetDeviceRename(QString name) override;
    bool SetIp(QString text) override;
    QString LastIpText() const override { return lastIp; }
    bool SetBrightNess(QString text) override;
    bool SetScreenRes(QString text) override;
    bool SetSynMode(QString text) override;
    void SetWindowState(int window, int state) override;
    void ChangeDevName(QString name) override;
    void SetDevNameState(int state) override;
    bool InitLayerShow() override;
    void SetdeviceStartComplate() override;

    QString lastIp = QStringLiteral("192.168.0.10");
    CallLog log;

public slots:
    void slot_SetSynModeState(qint8 state, QString text);
    void slot_SetSynModeState(qint32 state);
    void slot_SetWinodwState(qint32 window, qint32 state);
    void slot_FactoryRest();
    void slot_soft_calibrate(quint8 state);
    void slot_CreateDialog();
    void slot_popup_window(quint32 dialog);
    void slot_ReturnToMainSoft(bool taken);
    void UpdateSourceLedStatus();
    void slot_SetLayerState(qint32 layer, qint32 state);
    void slot_SetResState(qint32 layer, QString text);
};

class FakeMainWindow2 : public ZORV::ZorvUiObject, public ZORV::MainWindow2Access {
public:
    FakeMainWindow2();
    void SetNetState(int port, int state) override;
    void SetLightState(int port, int state) override;
    void SetPortName(QString name) override;
    void SetOPTLinkState(int port, int state) override;
    void SetOptMode(int mode) override;
    void SetDevNameState(int state) override;

    CallLog log;
};

class FakeMainWindowFiber : public ZORV::ZorvUiObject, public ZORV::MainWindowFiberAccess {
public:
    FakeMainWindowFiber();
    int SetOPTLinkState(int port, int state) override;
    void SetNetActState(int port, int state) override;

    CallLog log;
};

// The main menu page (object 5) with the production test's step and input as the test sets them.
class FakeMainMenu : public ZORV::ZorvUiObject, public ZORV::MainMenuAccess {
public:
    FakeMainMenu();
    bool UpdateSourceLedStatus() override;
    int ProductionTestStep() const override { return step; }
    unsigned char InputUnderTest() const override { return input; }
    bool TakeUnsavedBrightness() override { return false; }

    int step = 0;
    unsigned char input = 0;
    CallLog log;
};

// Message boxes with scripted answers: each box shown is recorded ("3110:PresetLoadNullFaild"), its answer taken
// from `answers` (1 when the test gave none). The boxes are tokens; nothing is drawn.
class ScriptedDialogs : public ZORV::DialogRunner {
public:
    ScriptedDialogs();  // installs itself
    ~ScriptedDialogs() override;

    dialog_msgBox* Create(QWidget* parent, const ZORV::ST_DialogInfo& info, const QString& text) override;
    int Exec(dialog_msgBox* box) override;
    void Dispose(dialog_msgBox* box, bool later) override;
    bool ProductionTestRunning() const override { return productionTest; }
    // Recorded as "Scene(title,disabled,first)"; answered from `sceneAnswers`, 0 (ESC) when they are used up.
    int RunScene(QWidget* parent, const ZORV::SceneChoice& choice) override;

    QMap<QString, int> answers; // by text key
    std::deque<int> sceneAnswers;
    QStringList texts; // the second text of each box made, "key:text"
    ZORV::SceneChoice lastScene {};
    bool productionTest = false;
    CallLog log;     // "Create(OverLoad)", "Exec(OverLoad)", "Dispose(OverLoad,later)"
    int alive() const { return static_cast<int>(m_open.size()); }

private:
    std::deque<QString> m_boxes;                      // one entry per box made; its address is the token
    std::map<const void*, QString> m_open;            // boxes not yet disposed
};

} // namespace zorv::fpxtest
