/*
 * Turns one request record into one call on an adapter. The untyped SendMsg unpacks the record
 * into the typed SendMsg, which makes an adapter for this call, binds it to the tunnel and passes
 * both to AdapterInterface. There the kind picks the get, put or post and the callback whose
 * signature fits it. The adapter must be bound before the dispatch, and it is destroyed when the
 * typed SendMsg returns.
 */
#include "httpservice.h"

#include "httpadapter.h"
#include "httpapiport.h"

#include <QDebug>

#include <memory>
#include <new>

namespace ZORV {

namespace {

// A callback that is handed on must be callable: the outcome arrives on the GUI thread, where an empty one would
// throw out of the event loop. An empty one does nothing.
template <typename... Args>
std::function<void(Args...)> orNothing(std::function<void(Args...)> callback)
{
    // An empty std::function tests false, so a callable one passes through unchanged and only an
    // empty one is replaced. The signature stays the same, so the result can stand wherever the
    // original was expected.
    if (callback)
        return callback;
    return [](Args...) {};
}

} // namespace

// A record that is filled in no further is a put of a single parameter set with id 0 and an empty
// key, so a sender must set the kind for anything else.
ST_Protocol4rdMsg::ST_Protocol4rdMsg() : key(), methonType(PUT_PARAMS), id(0) {}

ST_Protocol4rdMsg::~ST_Protocol4rdMsg() = default;

httpService::httpService(ENUM_ObjectIndex index) : CommunicationClientInterface(index) {}

httpService::~httpService() = default;

// No handshake takes place: both arguments are ignored and the answer is true.
bool httpService::BuildHandshake(const ZorvObject*, QMap<QString, QString>) { return true; }

bool httpService::SendMsg(void* msg)
{
    // The cast from void* checks nothing, so the pointer must be to a ST_Protocol4rdMsg or null.
    // The record is only read: its callbacks are copied out, which leaves it intact for the
    // sender.
    const auto* record = static_cast<const ST_Protocol4rdMsg*>(msg);
    if (record == nullptr)
        return false;
    SendMsg(record->key, record->methonType, record->id, record->stringMap, record->params, record->paramsList,
            record->onDone, record->onResult, record->onListDone, record->onListResult, record->onIdDone,
            record->onIdListDone, record->onFail);
    return true;
}

bool httpService::SendMsg(std::string url, methontype type, quint64 id, const QMap<QString, QString>& stringMap,
                          const Parameters& params, const std::vector<Parameters>& paramsList,
                          std::function<void(Parameters, std::string)> onDone,
                          std::function<void(Parameters, std::string, PResultSet)> onResult,
                          std::function<void(std::vector<Parameters>, std::string)> onListDone,
                          std::function<void(std::vector<Parameters>, std::string, PResultSet)> onListResult,
                          std::function<void(Parameters, quint64, std::string)> onIdDone,
                          std::function<void(std::vector<Parameters>, quint64, std::string)> onIdListDone,
                          std::function<void()> onFail)
{
    // One adapter per request, gone with this call: the registry keeps the tunnel and the ticket its address.
    std::unique_ptr<httpadapter> adapter(new (std::nothrow) httpadapter());
    // The nothrow form of new gives null when memory runs out, and this is the one case that
    // returns false here.
    if (!adapter)
        return false;
    // The port is asked for at each send and not kept, so a request uses the value valid at that
    // moment.
    adapter->SetAddress(QString::fromLatin1(kHost), zorv::httpApiPort(), kTunnelName);
    qDebug() << "httpService::SendMsg:" << id;
    // The adapter is only lent for the call; the unique_ptr keeps ownership. The url and the
    // callbacks are moved, so they must not be used after this line.
    AdapterInterface(std::move(url), type, adapter.get(), id, stringMap, params, paramsList, std::move(onDone),
                     std::move(onResult), std::move(onListDone), std::move(onListResult), std::move(onIdDone),
                     std::move(onIdListDone), std::move(onFail));
    return true;
}

void httpService::AdapterInterface(std::string url, methontype type, httpadapter* adapter, quint64 id,
                                   const QMap<QString, QString>& stringMap, const Parameters& params,
                                   const std::vector<Parameters>& paramsList,
                                   std::function<void(Parameters, std::string)> onDone,
                                   std::function<void(Parameters, std::string, PResultSet)> onResult,
                                   std::function<void(std::vector<Parameters>, std::string)> onListDone,
                                   std::function<void(std::vector<Parameters>, std::string, PResultSet)>,
                                   std::function<void(Parameters, quint64, std::string)> onIdDone,
                                   std::function<void(std::vector<Parameters>, quint64, std::string)> onIdListDone,
                                   std::function<void()> onFail)
{
    qDebug() << "httpService::AdapterInterface type:" << static_cast<int>(type);
    if (adapter == nullptr)
        return;
    // Wrapped once for the nine kinds that take a failure callback. The success callbacks are
    // wrapped in their own case, because only the one matching the kind is passed on.
    const std::function<void()> fail = orNothing(std::move(onFail));
    // The ticket each request gives back is dropped: kinds 0 to 2 are then discarded unsent, the others have been
    // committed already and go on.
    switch (static_cast<int>(type)) {
    // The three plain gets take neither the parameters nor a callback, so their sender hears of no
    // outcome.
    case GET_URL:
        adapter->get(url);
        break;
    case GET_URL_ID:
        adapter->get(url, id);
        break;
    case GET_URL_ID_MAP:
        adapter->get(url, id, stringMap);
        break;
    // This get sends the parameters and reports through onResult, whose signature adds a
    // PResultSet to the parameters and the string.
    case GET_RESULT:
        adapter->get(url, params, orNothing(std::move(onResult)), fail);
        break;
    case PUT_PARAMS:
        adapter->put(url, params, orNothing(std::move(onDone)), fail);
        break;
    case PUT_LIST:
        adapter->put(url, paramsList, orNothing(std::move(onListDone)), fail);
        break;
    case POST_PARAMS:
        adapter->post(url, params, orNothing(std::move(onDone)), fail);
        break;
    case POST_LIST:
        adapter->post(url, paramsList, orNothing(std::move(onListDone)), fail);
        break;
    case PUT_ID_PARAMS:
        adapter->put(url, id, params, orNothing(std::move(onIdDone)), fail);
        break;
    case PUT_ID_LIST:
        adapter->put(url, id, paramsList, orNothing(std::move(onIdListDone)), fail);
        break;
    case POST_ID_PARAMS:
        adapter->post(url, id, params, orNothing(std::move(onIdDone)), fail);
        break;
    case POST_ID_LIST:
        adapter->post(url, id, paramsList, orNothing(std::move(onIdListDone)), fail);
        break;
    // A number outside the known kinds ends here without a request, and neither the success nor
    // the failure callback is called.
    default:
        break;
    }
}

} // namespace ZORV
