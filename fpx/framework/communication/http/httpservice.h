#pragma once
// The HTTP client (object 3008) of the device's HTTP API service. It takes one request record of the REST protocol,
// binds a fresh adapter to the tunnel "lcd" on the loopback address and hands the request to the adapter's get, put
// or post of its kind. Outcomes reach the record's callbacks later, on the GUI thread. GUI thread only; no state.

#include "communicationclientinterface.h"
#include "protocol4rdmsg.h"

#include <QMap>
#include <QString>

#include <functional>
#include <string>
#include <vector>

namespace ZORV {

class httpadapter;

class httpService : public CommunicationClientInterface {
    Q_OBJECT

public:
    // Where every request goes: the tunnel of this name to the service on the loopback address, at
    // zorv::httpApiPort() (8001 on the device).
    static constexpr const char* kTunnelName = "lcd";
    static constexpr const char* kHost = "127.0.0.1";

    explicit httpService(ENUM_ObjectIndex index);
    ~httpService() override;

    bool BuildHandshake(const ZorvObject* peer, QMap<QString, QString> params) override;
    // `msg` is a ST_Protocol4rdMsg; its pieces go to the other SendMsg. True for any record, false for none.
    bool SendMsg(void* msg) override;
    // False when no adapter could be made (nothing sent, no callback), else true once the request is handed on.
    virtual bool SendMsg(std::string url, methontype type, quint64 id, const QMap<QString, QString>& stringMap,
                         const Parameters& params, const std::vector<Parameters>& paramsList,
                         std::function<void(Parameters, std::string)> onDone,
                         std::function<void(Parameters, std::string, PResultSet)> onResult,
                         std::function<void(std::vector<Parameters>, std::string)> onListDone,
                         std::function<void(std::vector<Parameters>, std::string, PResultSet)> onListResult,
                         std::function<void(Parameters, quint64, std::string)> onIdDone,
                         std::function<void(std::vector<Parameters>, quint64, std::string)> onIdListDone,
                         std::function<void()> onFail);

    // The adapter's request of kind `type`; a kind above 11 sends nothing.
    void AdapterInterface(std::string url, methontype type, httpadapter* adapter, quint64 id,
                          const QMap<QString, QString>& stringMap, const Parameters& params,
                          const std::vector<Parameters>& paramsList,
                          std::function<void(Parameters, std::string)> onDone,
                          std::function<void(Parameters, std::string, PResultSet)> onResult,
                          std::function<void(std::vector<Parameters>, std::string)> onListDone,
                          std::function<void(std::vector<Parameters>, std::string, PResultSet)> onListResult,
                          std::function<void(Parameters, quint64, std::string)> onIdDone,
                          std::function<void(std::vector<Parameters>, quint64, std::string)> onIdListDone,
                          std::function<void()> onFail);
};

} // namespace ZORV
