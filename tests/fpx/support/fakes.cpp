#include "fakes.h"

namespace zorv::fpxtest {

namespace {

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

FakeMenuAnalysis::FakeMenuAnalysis() : MenuAnalysis(ZORV::ENUM_MENUANALYSIS, nullptr) {}

bool FakeMenuAnalysis::initlize()
{
    log.add(call("initlize"));
    return initResult;
}

bool FakeMenuAnalysis::GetMenuItem(ZORV::ENUM_MenuIndex index, ZORV::ST_ItemInfo& record)
{
    log.add(call("GetMenuItem", {num(index)}));
    if (index >= ZORV::ENUM_MENUINDEX_NONE || !records.contains(index) || records.value(index).Index != index)
        return false;
    record = records.value(index);
    return true;
}

void FakeMenuAnalysis::updataMenuItem(ZORV::ENUM_MenuIndex index, ZORV::ST_ItemInfo& record)
{
    log.add(call("updataMenuItem", {num(index), record.strCurValue}));
    records.insert(index, record);
}

bool FakeMenuAnalysis::IsEixstItemFromXMLFile(ZORV::ENUM_MenuIndex index)
{
    log.add(call("IsEixstItemFromXMLFile", {num(index)}));
    return index < ZORV::ENUM_MENUINDEX_NONE && records.contains(index) && records.value(index).Index == index;
}

bool FakeMenuAnalysis::AddMenuItem(ZORV::ENUM_MenuIndex index, ZORV::ST_ItemInfo record)
{
    log.add(call("AddMenuItem", {num(index), num(record.Index), record.Tag}));
    if (index >= ZORV::ENUM_MENUINDEX_NONE)
        return false;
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

bool FakeParaProcess::GetInfoFromIndex(ZORV::ENUM_MenuIndex index, ZORV::ST_ItemInfo& record)
{
    log.add(call("GetInfoFromIndex", {num(index)}));
    if (records.contains(index))
        record = records.value(index);
    return true;
}

QString FakeParaProcess::GetParaFromIndex(ZORV::ENUM_MenuIndex index)
{
    log.add(call("GetParaFromIndex", {num(index)}));
    return values.value(index);
}

void FakeParaProcess::SetParaToXml(QString value, ZORV::ENUM_MenuIndex index, ZORV::ENUM_MODE_SET_XML mode)
{
    log.add(call("SetParaToXml", {value, num(index), num(mode)}));
    values.insert(index, value);
}

QString FakeParaProcess::CalParaLimit(QString value, ZORV::ENUM_MenuIndex index)
{
    log.add(call("CalParaLimit", {value, num(index)}));
    return value;
}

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
}

bool FakeProto3rd::GetValueByIndexSYN(ZORV::ENUM_MenuIndex index, QString* value)
{
    log.add(call("GetValueByIndexSYN", {num(index)}));
    if (!values.contains(index))
        return false;
    *value = values.value(index);
    return true;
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

bool FakeProto4rd::GetValueByIndexSYN(ZORV::ENUM_MenuIndex index, QString* value)
{
    log.add(call("GetValueByIndexSYN", {num(index)}));
    if (!values.contains(index))
        return false;
    *value = values.value(index);
    return true;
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

bool FakeQiPCService::SendMsg(const QByteArray& message)
{
    log.add(call("SendMsg", {QString::fromLatin1(message.toHex())}));
    return true;
}

FakeHttpService::FakeHttpService() : httpService(ZORV::ENUM_COMMUNICATION_HTTP) {}

bool FakeHttpService::SendMsg(const QByteArray& message)
{
    log.add(call("SendMsg", {QString::fromLatin1(message.toHex())}));
    return true;
}

} // namespace zorv::fpxtest
