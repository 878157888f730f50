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

#include <QStringList>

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
    bool GetValueByIndexSYN(ZORV::ENUM_MenuIndex index, QString* value) override;

    QMap<ZORV::ENUM_MenuIndex, QString> values;
    bool initResult = true;
    CallLog log;
};

class FakeProto4rd : public ZORV::Proto4rd {
public:
    FakeProto4rd();
    bool initialize() override;
    void slot_ValueChanged(QString value, ZORV::ENUM_MenuIndex index) override;
    bool GetValueByIndexSYN(ZORV::ENUM_MenuIndex index, QString* value) override;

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
    bool SendMsg(const QByteArray& message) override;

    bool initResult = true;
    CallLog log;
};

class FakeHttpService : public ZORV::httpService {
public:
    FakeHttpService();
    bool SendMsg(const QByteArray& message) override;

    CallLog log;
};

} // namespace zorv::fpxtest
