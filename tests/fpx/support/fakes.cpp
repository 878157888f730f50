#include "fakes.h"

namespace zorv::fpxtest {

namespace {

// Joins the arguments with bare commas: "Lock" with "2" gives "Lock(2)", and no arguments give
// "initlize()". Nothing is quoted, so a value that contains a comma looks like two arguments in
// the log.
QString call(const char* name, const QStringList& args = {})
{
    return QString::fromLatin1(name) + "(" + args.join(',') + ")";
}

QString num(int v) { return QString::number(v); }

} // namespace

void CallLog::add(const QString& c)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_calls.append(c);
}

// Returns a copy made under the lock, so a test can walk through it while other calls are still
// being added.
QStringList CallLog::calls() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_calls;
}

void CallLog::clear()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_calls.clear();
}

// Logs before it compares, so a step that is told to fail still appears in the log. With failing
// set to "StartRest", that step returns false and the others return true.
bool StandInLink::step(const char* name)
{
    log.add(QString::fromLatin1(name) + QStringLiteral("()"));
    return failing != QLatin1String(name);
}

bool StandInLink::CreateLinkObjects() { return step("CreateLinkObjects"); }
// The result is dropped because the interface returns nothing here; naming this step in failing
// has no effect. The same goes for OpenEndpoint.
void StandInLink::CreateRestObjects() { step("CreateRestObjects"); }

// A plain lookup that is not logged, so the log holds the steps alone. An index the test did not
// fill in gives a null pointer.
ZORV::ZorvObject* StandInLink::Object(ZORV::ENUM_ObjectIndex index)
{
    const auto it = objects.find(index);
    return it == objects.end() ? nullptr : it->second;
}

bool StandInLink::InitFlashArea() { return step("InitFlashArea"); }
void StandInLink::OpenEndpoint() { step("OpenEndpoint"); }
bool StandInLink::StartLink() { return step("StartLink"); }
bool StandInLink::StartThirdProtocol() { return step("StartThirdProtocol"); }
bool StandInLink::StartRest() { return step("StartRest"); }

// Logs the request even when it cannot be met: index 5 leaves "Create(5)" and returns null,
// because there are three slots, 0 to 2.
ZORV::ZorvObject* GivenHomeWindows::CreateHomeWindow(ZORV::ENUM_ObjectIndex index)
{
    log.add(call("Create", {num(index)}));
    return index >= 0 && index < 3 ? windows[index] : nullptr;
}

// Identifies a window by its address and returns the first slot that matches, or -1 for a
// stranger. A null pointer matches the first slot that is null itself.
int GivenHomeWindows::numberOf(const ZORV::ZorvObject* window) const
{
    for (int n = 0; n < 3; ++n) {
        if (windows[n] == window)
            return n;
    }
    return -1;
}

bool GivenHomeWindows::InitHomeWindow(ZORV::ZorvObject* window)
{
    const int n = numberOf(window);
    log.add(call("Init", {num(n)}));
    // Without a real factory the window counts as built. With one, the call is passed on after it
    // was logged, and its answer is used.
    const bool built = m_real == nullptr || m_real->InitHomeWindow(window);
    // A window outside the slots is logged as "Init(-1)" and has no place in initResults, hence
    // the check before indexing.
    if (n >= 0)
        initResults[n] = built;
    return built;
}

// Passes the call on when a real factory is set; otherwise the log entry is the whole effect.
void GivenHomeWindows::LockHomeWindow(ZORV::ZorvObject* window)
{
    log.add(call("Lock", {num(numberOf(window))}));
    if (m_real != nullptr)
        m_real->LockHomeWindow(window);
}

FakeMenuAnalysis::FakeMenuAnalysis() : MenuAnalysis(ZORV::ENUM_MENUANALYSIS, nullptr) {}

bool FakeMenuAnalysis::initlize()
{
    log.add(call("initlize"));
    return initResult;
}

bool FakeMenuAnalysis::GetMenuItem(ZORV::ENUM_MenuIndex index, ZORV::ST_ItemInfo& record)
{
    log.add(call("GetMenuItem", {num(index)}));
    // A record counts as present only when its own Index field equals the key it is stored under,
    // so one filed under the wrong number is refused. On false the caller's record is left
    // untouched.
    if (index >= ZORV::ENUM_MENUINDEX_NONE || !records.contains(index) || records.value(index).Index != index)
        return false;
    record = records.value(index);
    return true;
}

// Overwrites or adds without a check, and logs just the current value out of the whole record. A
// record whose Index differs from the key is stored but not found by GetMenuItem afterwards.
void FakeMenuAnalysis::updataMenuItem(ZORV::ENUM_MenuIndex index, ZORV::ST_ItemInfo& record)
{
    log.add(call("updataMenuItem", {num(index), record.strCurValue}));
    records.insert(index, record);
}

// Uses the same three conditions as GetMenuItem, so an item reported as existing here can also be
// read there.
bool FakeMenuAnalysis::IsEixstItemFromXMLFile(ZORV::ENUM_MenuIndex index)
{
    log.add(call("IsEixstItemFromXMLFile", {num(index)}));
    return index < ZORV::ENUM_MENUINDEX_NONE && records.contains(index) && records.value(index).Index == index;
}

bool FakeMenuAnalysis::AddMenuItem(ZORV::ENUM_MenuIndex index, ZORV::ST_ItemInfo record)
{
    // Logs the key and the record's own Index side by side, which makes a mismatch between them
    // visible to the test.
    log.add(call("AddMenuItem", {num(index), num(record.Index), record.Tag}));
    if (index >= ZORV::ENUM_MENUINDEX_NONE)
        return false;
    // The first record wins: adding an index a second time keeps the old one and still returns
    // true.
    if (!records.contains(index))
        records.insert(index, record);
    return true;
}

FakeParaProcess::FakeParaProcess() : ParaProcess(ZORV::ENUM_PARAPROCESS) {}

bool FakeParaProcess::Initialize()
{
    log.add(call("Initialize"));
    return initResult;
}

void FakeParaProcess::InitReadParaFrom20M() { log.add(call("InitReadParaFrom20M")); }
void FakeParaProcess::InitializeMainWindow() { log.add(call("InitializeMainWindow")); }
void FakeParaProcess::InitdefaultValue() { log.add(call("InitdefaultValue")); }
// Unlike its neighbours this one runs the real method too, so the real connections for reported
// values are made.
void FakeParaProcess::WatchReportedValues()
{
    log.add(call("WatchReportedValues"));
    ParaProcess::WatchReportedValues();
}

// Returns true even for an unknown index and then leaves the caller's record as it was. The return
// value therefore does not tell whether a record was found.
bool FakeParaProcess::GetInfoFromIndex(ZORV::ENUM_MenuIndex index, ZORV::ST_ItemInfo& record)
{
    log.add(call("GetInfoFromIndex", {num(index)}));
    if (records.contains(index))
        record = records.value(index);
    return true;
}

// Reads from values, which is separate from records. An index that was not set gives an empty
// string.
QString FakeParaProcess::GetParaFromIndex(ZORV::ENUM_MenuIndex index)
{
    log.add(call("GetParaFromIndex", {num(index)}));
    return values.value(index);
}

// Stores the value so that GetParaFromIndex returns it next; records stays as it was. The mode is
// logged but does not change what happens.
void FakeParaProcess::SetParaToXml(QString value, ZORV::ENUM_MenuIndex index, ZORV::ENUM_MODE_SET_XML mode)
{
    log.add(call("SetParaToXml", {value, num(index), num(mode)}));
    values.insert(index, value);
}

// Applies no limit: the value comes back as it went in, so tests see exactly what the caller
// passed.
QString FakeParaProcess::CalParaLimit(QString value, ZORV::ENUM_MenuIndex index)
{
    log.add(call("CalParaLimit", {value, num(index)}));
    return value;
}

// No box is built, so callers get a null pointer and the text can be checked in the log.
dialog_msgBox* FakeParaProcess::CreateDialog(ZORV::ENUM_MenuIndex key, const QString& text)
{
    log.add(call("CreateDialog", {num(key), text}));
    return nullptr;
}

FakeDirectoryEngineer::FakeDirectoryEngineer() : DirectoryEngineer(ZORV::ENUM_DIRECTORY_ENGINEER) {}

bool FakeDirectoryEngineer::CreateAllMenu()
{
    log.add(call("CreateAllMenu"));
    return result;
}

FakeProto3rd::FakeProto3rd() : Proto3rd(ZORV::ENUM_PROTOCOINTERFER_3RD) {}

bool FakeProto3rd::initialize()
{
    log.add(call("initialize"));
    return initResult;
}

void FakeProto3rd::slot_ValueChanged(QString value, ZORV::ENUM_MenuIndex index)
{
    log.add(call("slot_ValueChanged", {value, num(index)}));
    // With toSender set the value also goes through the real third protocol. Otherwise the log is
    // the end of the line, as it is for the fourth protocol below.
    if (toSender)
        Proto3rd::slot_ValueChanged(value, index);
}

// Returns 1 and fills *value for a known index, and 0 without touching it for an unknown one. The
// pointer is used only on a hit, and the request is logged in both cases.
int FakeProto3rd::GetValueByIndexSYN(ZORV::ENUM_MenuIndex index, QString* value)
{
    log.add(call("GetValueByIndexSYN", {num(index)}));
    if (!values.contains(index))
        return 0;
    *value = values.value(index);
    return 1;
}

FakeProto4rd::FakeProto4rd() : Proto4rd(ZORV::ENUM_PROTOCOINTERFER_4RD) {}

bool FakeProto4rd::initialize()
{
    log.add(call("initialize"));
    return initResult;
}

void FakeProto4rd::slot_ValueChanged(QString value, ZORV::ENUM_MenuIndex index)
{
    log.add(call("slot_ValueChanged", {value, num(index)}));
}

int FakeProto4rd::GetValueByIndexSYN(ZORV::ENUM_MenuIndex index, QString* value)
{
    log.add(call("GetValueByIndexSYN", {num(index)}));
    if (!values.contains(index))
        return 0;
    *value = values.value(index);
    return 1;
}

FakeProtoMemory20M::FakeProtoMemory20M() : ProtoMemory20M(ZORV::ENUM_PROTOMEMORY_20M) {}

bool FakeProtoMemory20M::initialize()
{
    log.add(call("initialize"));
    return initResult;
}

FakeQiPCService::FakeQiPCService() : QiPCService(ZORV::ENUM_COMMUNICATION_QIPC) {}

void FakeQiPCService::QipcInit() { log.add(call("QipcInit")); }

bool FakeQiPCService::Initalize()
{
    log.add(call("Initalize"));
    return initResult;
}

bool FakeQiPCService::SendMsg(void* msg)
{
    // A null message is refused before anything is logged, so a refused send leaves no trace in
    // the log.
    if (msg == nullptr)
        return false;
    // The pointer must refer to a QByteArray, because the cast cannot check it. The bytes are
    // logged as lower-case hex: 0x01 0xAB becomes "SendMsg(01ab)".
    log.add(call("SendMsg", {QString::fromLatin1(static_cast<const QByteArray*>(msg)->toHex())}));
    return true;
}

FakeHttpService::FakeHttpService() : httpService(ZORV::ENUM_COMMUNICATION_HTTP) {}

bool FakeHttpService::SendMsg(void* msg)
{
    if (msg == nullptr)
        return false;
    // The message is not looked into here, so a test can count the sends but not read their
    // contents.
    log.add(call("SendMsg"));
    return true;
}

} // namespace zorv::fpxtest

#include "paraprocess.h"

namespace zorv::fpxtest {

namespace {
// Builds on call() from the unnamed namespace above, which is the same one within this source
// file; both helpers give the same format.
QString cat(const char* name, std::initializer_list<QString> args) { return call(name, QStringList(args)); }
QString flag(bool on) { return on ? QStringLiteral("true") : QStringLiteral("false"); }
} // namespace

FakeRow::FakeRow(int objectIndex) : ZorvUiObject(static_cast<ZORV::ENUM_ObjectIndex>(objectIndex)) {}

void FakeRow::SetParaEntry(ZORV::ENUM_MenuIndex index, QString value, ZORV::ENUM_MODE_SET_XML mode)
{
    log.add(cat("SetParaEntry", {num(index), value, num(mode)}));
}

void FakeRow::UpdateALLUI(ZORV::ENUM_MenuIndex index) { log.add(cat("UpdateALLUI", {num(index)})); }
void FakeRow::setTwoArrow(bool on) { log.add(cat("setTwoArrow", {flag(on)})); }
void FakeRow::updateSplite(QString value) { log.add(cat("updateSplite", {value})); }
void FakeRow::updatePixValue(QString text) { log.add(cat("updatePixValue", {text})); }
void FakeRow::UpdateTagName(ZORV::ENUM_MenuIndex index, QString text)
{
    log.add(cat("UpdateTagName", {num(index), text}));
}

// Behaves like a row that really saves: it logs the entry and then hands it to the processor found
// in the object pool.
void StoringRow::SetParaEntry(ZORV::ENUM_MenuIndex index, QString value, ZORV::ENUM_MODE_SET_XML mode)
{
    FakeRow::SetParaEntry(index, value, mode);
    // The cast gives null both when the pool has no processor and when the object there is of
    // another type, and then nothing is stored.
    auto* processor = dynamic_cast<ZORV::ParaProcess*>(GetObjectFromPool(ZORV::ENUM_PARAPROCESS));
    // An empty value, a negative index and a value reported by the device are logged but not
    // stored. A device report therefore stops at the row.
    if (processor != nullptr && !value.isEmpty() && mode != ZORV::ENUM_MODE_DEVICE_REPORT && index >= 0)
        processor->SetParaToXml(value, index, mode);
}

void StoringRow::SetRightTextEnable(bool on)
{
    log.add(QStringLiteral("SetRightTextEnable(%1)").arg(on ? "true" : "false"));
}

FakeMainWindow::FakeMainWindow() : ZorvUiObject(ZORV::ENUM_MAINWINDOW) {}
void FakeMainWindow::SetTestMode(int mode) { log.add(cat("SetTestMode", {num(mode)})); }
void FakeMainWindow::SetNetState(int port, int state) { log.add(cat("SetNetState", {num(port), num(state)})); }
void FakeMainWindow::SetSynModeState(int state) { log.add(cat("SetSynModeState", {num(state)})); }
void FakeMainWindow::SetConnectState(int state) { log.add(cat("SetConnectState", {num(state)})); }
void FakeMainWindow::SetLayerVisible(int layer, bool visible)
{
    log.add(cat("SetLayerVisible", {num(layer), flag(visible)}));
}
void FakeMainWindow::SetLayerName(int layer, QString name) { log.add(cat("SetLayerName", {num(layer), name})); }
void FakeMainWindow::SetLayerAlignmentCenter(int layer) { log.add(cat("SetLayerAlignmentCenter", {num(layer)})); }
void FakeMainWindow::SetLayerColor(int layer, QString style) { log.add(cat("SetLayerColor", {num(layer), style})); }
void FakeMainWindow::SetWindowColor(int window, QString style)
{
    log.add(cat("SetWindowColor", {num(window), style}));
}
void FakeMainWindow::SetDotDisplay(bool on) { log.add(cat("SetDotDisplay", {flag(on)})); }
// The setters that return bool report success without a condition, so callers take their normal
// path.
bool FakeMainWindow::SetDeviceRename(QString name)
{
    log.add(cat("SetDeviceRename", {name}));
    return true;
}
bool FakeMainWindow::SetIp(QString text)
{
    log.add(cat("SetIp", {text}));
    return true;
}
bool FakeMainWindow::SetBrightNess(QString text)
{
    log.add(cat("SetBrightNess", {text}));
    return true;
}
bool FakeMainWindow::SetScreenRes(QString text)
{
    log.add(cat("SetScreenRes", {text}));
    return true;
}
bool FakeMainWindow::SetSynMode(QString text)
{
    log.add(cat("SetSynMode", {text}));
    return true;
}
void FakeMainWindow::SetWindowState(int window, int state)
{
    log.add(cat("SetWindowState", {num(window), num(state)}));
}
void FakeMainWindow::ChangeDevName(QString name) { log.add(cat("ChangeDevName", {name})); }
void FakeMainWindow::SetDevNameState(int state) { log.add(cat("SetDevNameState", {num(state)})); }
// The StartupHome cases look for the entry "InitLayerShow()" to recognise the sending-card mode.
bool FakeMainWindow::InitLayerShow()
{
    log.add(cat("InitLayerShow", {}));
    return true;
}
void FakeMainWindow::SetdeviceStartComplate() { log.add(cat("SetdeviceStartComplate", {})); }
// Shares its logged name with the overload below, and the number of arguments tells them apart.
// num() takes an int, so the qint8 appears as digits and not as a character.
void FakeMainWindow::slot_SetSynModeState(qint8 state, QString text)
{
    log.add(cat("slot_SetSynModeState", {num(state), text}));
}
void FakeMainWindow::slot_SetSynModeState(qint32 state) { log.add(cat("slot_SetSynModeState", {num(state)})); }
void FakeMainWindow::slot_SetWinodwState(qint32 window, qint32 state)
{
    log.add(cat("slot_SetWinodwState", {num(window), num(state)}));
}
void FakeMainWindow::slot_FactoryRest() { log.add(cat("slot_FactoryRest", {})); }
void FakeMainWindow::slot_soft_calibrate(quint8 state) { log.add(cat("slot_soft_calibrate", {num(state)})); }
void FakeMainWindow::slot_CreateDialog() { log.add(cat("slot_CreateDialog", {})); }
void FakeMainWindow::slot_popup_window(quint32 dialog)
{
    // The cast turns the unsigned number into an int for logging, so the largest quint32 value
    // would show as -1.
    log.add(cat("slot_popup_window", {num(static_cast<int>(dialog))}));
}
void FakeMainWindow::slot_ReturnToMainSoft(bool taken) { log.add(cat("slot_ReturnToMainSoft", {flag(taken)})); }
void FakeMainWindow::UpdateSourceLedStatus() { log.add(cat("UpdateSourceLedStatus", {})); }
void FakeMainWindow::slot_SetLayerState(qint32 layer, qint32 state)
{
    log.add(cat("slot_SetLayerState", {num(layer), num(state)}));
}
void FakeMainWindow::slot_SetResState(qint32 layer, QString text)
{
    log.add(cat("slot_SetResState", {num(layer), text}));
}

FakeMainWindow2::FakeMainWindow2() : ZorvUiObject(ZORV::ENUM_MAINWINDOW2) {}
void FakeMainWindow2::SetNetState(int port, int state) { log.add(cat("SetNetState", {num(port), num(state)})); }
void FakeMainWindow2::SetLightState(int port, int state) { log.add(cat("SetLightState", {num(port), num(state)})); }
void FakeMainWindow2::SetPortName(QString name) { log.add(cat("SetPortName", {name})); }
void FakeMainWindow2::SetOPTLinkState(int port, int state)
{
    log.add(cat("SetOPTLinkState", {num(port), num(state)}));
}
void FakeMainWindow2::SetOptMode(int mode) { log.add(cat("SetOptMode", {num(mode)})); }
void FakeMainWindow2::SetDevNameState(int state) { log.add(cat("SetDevNameState", {num(state)})); }


FakeMainWindowFiber::FakeMainWindowFiber() : ZorvUiObject(ZORV::ENUM_MAINWINDOW_FIBER) {}
// Returns a fixed 1, whatever port and state are given.
int FakeMainWindowFiber::SetOPTLinkState(int port, int state)
{
    log.add(cat("SetOPTLinkState", {num(port), num(state)}));
    return 1;
}
void FakeMainWindowFiber::SetNetActState(int port, int state)
{
    log.add(cat("SetNetActState", {num(port), num(state)}));
}

FakeMainMenu::FakeMainMenu() : ZorvUiObject(ZORV::ENUM_MAIN_MENU) {}
bool FakeMainMenu::UpdateSourceLedStatus()
{
    log.add(cat("UpdateSourceLedStatus", {}));
    return true;
}

// Installs this object as the dialog runner of the whole program for as long as it lives.
ScriptedDialogs::ScriptedDialogs() { ZORV::ParaProcess::SetDialogRunner(this); }

// Sets the runner to null rather than to a previous one, so two of these objects must not overlap:
// the first to go would also switch off the other.
ScriptedDialogs::~ScriptedDialogs() { ZORV::ParaProcess::SetDialogRunner(nullptr); }

dialog_msgBox* ScriptedDialogs::Create(QWidget*, const ZORV::ST_DialogInfo& info, const QString& text)
{
    log.add(cat("Create", {info.text}));
    texts << info.text + ":" + text;
    m_boxes.push_back(info.text);
    // The address of the stored text serves as the handle, so m_boxes has to keep its elements in
    // place while it grows. Dispose leaves the element there, which keeps a later dialog from
    // getting the same handle.
    const void* token = &m_boxes.back();
    m_open.emplace(token, info.text);
    // Only ever handed back to this runner, never used as a box.
    return reinterpret_cast<dialog_msgBox*>(const_cast<void*>(token));
}

int ScriptedDialogs::Exec(dialog_msgBox* box)
{
    // A handle that is unknown or already disposed of is logged as "?" instead of failing.
    const QString text = m_open.count(box) != 0 ? m_open.at(box) : QStringLiteral("?");
    log.add(cat("Exec", {text}));
    // Answers are looked up by the dialog's text, and 1 is the answer for a text the test did not
    // script.
    return answers.value(text, 1);
}

int ScriptedDialogs::RunScene(QWidget*, const ZORV::SceneChoice& choice)
{
    lastScene = choice;
    log.add(cat("Scene", {choice.title, choice.disabled, num(choice.first)}));
    // Scripted answers are used up from the front, and 0 follows when none is left: with 2 and 3
    // queued, three calls return 2, 3 and 0.
    if (sceneAnswers.empty())
        return 0;
    const int answer = sceneAnswers.front();
    sceneAnswers.pop_front();
    return answer;
}

// The text is read before the handle is erased, since it could not be found afterwards. The later
// flag shows in the log only; the handle is gone at once either way.
void ScriptedDialogs::Dispose(dialog_msgBox* box, bool later)
{
    const QString text = m_open.count(box) != 0 ? m_open.at(box) : QStringLiteral("?");
    log.add(cat("Dispose", {text, later ? QStringLiteral("later") : QStringLiteral("now")}));
    m_open.erase(box);
}

} // namespace zorv::fpxtest
