/*
 * Forwards each request to the Action function of the same verb, under the tunnel name set by
 * SetAddress. Every request method first runs ConnectTo, which gets the HTTP tunnel of that name
 * and gives it the adapter's host and port, and then returns the ticket of the Action call
 * unchanged. SetAddress therefore has to come before the first request. The adapter keeps no
 * record of its requests; its only state is the name, host and port.
 */
#include "httpadapter.h"

#include "action.h"
#include "tunnelmanager.h"

#include <QDebug>

namespace ZORV {

// The three fields change together or not at all, so a refused call leaves the earlier binding in
// force without telling the caller. The port is not checked. Rebinding to a new name affects later
// calls and does not touch the tunnel of the old name.
void httpadapter::SetAddress(QString host, quint16 port, std::string name)
{
    if (host.isEmpty() || name.empty())
        return;
    m_name = std::move(name);
    m_host = std::move(host);
    m_port = port;
}

// Runs on every request, so two adapters that share a name but differ in host or port each hand
// their own address to the same tunnel before using it.
void httpadapter::ConnectTo()
{
    const PTunnel tunnel = TunnelManager::getInstance()->create(m_name, HTTP);
    // Both callbacks ignore their argument and a null tunnel is skipped, so a failed connection
    // does not show here: the request method goes on to its Action call regardless.
    if (tunnel)
        tunnel->connectTo(m_host, m_port, [](bool) {}, [](int) {});
}

// The order matters: the Action call is given only the name of its tunnel, so the tunnel has to be
// in place first.
ResourceManager::PTicket httpadapter::get(const std::string& key)
{
    ConnectTo();
    return Action::get(key, m_name);
}

ResourceManager::PTicket httpadapter::get(const std::string& key, quint64 id)
{
    ConnectTo();
    return Action::get(key, m_name, id);
}

ResourceManager::PTicket httpadapter::get(const std::string& key, quint64 id, const QMap<QString, QString>& map)
{
    ConnectTo();
    return Action::get(key, m_name, id, map);
}

// The adapter stores neither callback, so they do not depend on its lifetime.
ResourceManager::PTicket httpadapter::get(const std::string& key, const Parameters& p,
                                          std::function<void(Parameters, std::string, PResultSet)> onResult,
                                          std::function<void()> onFail)
{
    ConnectTo();
    return Action::get(key, m_name, p, onResult, onFail);
}

ResourceManager::PTicket httpadapter::put(const std::string& key, const Parameters& p,
                                          std::function<void(Parameters, std::string)> onDone,
                                          std::function<void()> onFail)
{
    ConnectTo();
    return Action::put(key, m_name, p, onDone, onFail);
}

ResourceManager::PTicket httpadapter::put(const std::string& key, const std::vector<Parameters>& v,
                                          std::function<void(std::vector<Parameters>, std::string)> onDone,
                                          std::function<void()> onFail)
{
    ConnectTo();
    return Action::put(key, m_name, v, onDone, onFail);
}

ResourceManager::PTicket httpadapter::post(const std::string& key, const Parameters& p,
                                           std::function<void(Parameters, std::string)> onDone,
                                           std::function<void()> onFail)
{
    ConnectTo();
    return Action::post(key, m_name, p, onDone, onFail);
}

ResourceManager::PTicket httpadapter::post(const std::string& key, const std::vector<Parameters>& v,
                                           std::function<void(std::vector<Parameters>, std::string)> onDone,
                                           std::function<void()> onFail)
{
    ConnectTo();
    return Action::post(key, m_name, v, onDone, onFail);
}

// quint64 is unsigned long long in Qt, so the callback already has the type that Action::put
// takes. The id goes into the request as a placeholder and comes back as the callback's second
// argument.
ResourceManager::PTicket httpadapter::put(const std::string& key, quint64 id, const Parameters& p,
                                          std::function<void(Parameters, quint64, std::string)> onDone,
                                          std::function<void()> onFail)
{
    qDebug() << "ResourceManager::PTicket id:" << id;
    ConnectTo();
    return Action::put(key, m_name, id, p, onDone, onFail);
}

ResourceManager::PTicket httpadapter::put(const std::string& key, quint64 id, const std::vector<Parameters>& v,
                                          std::function<void(std::vector<Parameters>, quint64, std::string)> onDone,
                                          std::function<void()> onFail)
{
    ConnectTo();
    return Action::put(key, m_name, id, v, onDone, onFail);
}

ResourceManager::PTicket httpadapter::post(const std::string& key, quint64 id, const Parameters& p,
                                           std::function<void(Parameters, quint64, std::string)> onDone,
                                           std::function<void()> onFail)
{
    ConnectTo();
    return Action::post(key, m_name, id, p, onDone, onFail);
}

ResourceManager::PTicket httpadapter::post(const std::string& key, quint64 id, const std::vector<Parameters>& v,
                                           std::function<void(std::vector<Parameters>, quint64, std::string)> onDone,
                                           std::function<void()> onFail)
{
    ConnectTo();
    return Action::post(key, m_name, id, v, onDone, onFail);
}

ResourceManager::PTicket httpadapter::put(const std::string& key, const Parameters& p)
{
    ConnectTo();
    return Action::put(key, m_name, p);
}

ResourceManager::PTicket httpadapter::post(const std::string& key, const Parameters& p)
{
    ConnectTo();
    return Action::post(key, m_name, p);
}

// Without callbacks the id goes into the query map, not the placeholder map, so adding callbacks
// to a call changes where its id is sent.
ResourceManager::PTicket httpadapter::put(const std::string& key, quint64 id, const Parameters& p)
{
    ConnectTo();
    return Action::put(key, m_name, id, p);
}

ResourceManager::PTicket httpadapter::put(const std::string& key, const std::vector<Parameters>& v)
{
    ConnectTo();
    return Action::put(key, m_name, v);
}

ResourceManager::PTicket httpadapter::post(const std::string& key, const std::vector<Parameters>& v)
{
    ConnectTo();
    return Action::post(key, m_name, v);
}

// nextAction names the action to invoke on success; a name that the manager does not find invokes
// nothing.
ResourceManager::PTicket httpadapter::put(const std::string& key, const Parameters& p, const std::string& nextAction,
                                          std::function<void()> onFail)
{
    ConnectTo();
    return Action::put(key, m_name, p, nextAction, onFail);
}

ResourceManager::PTicket httpadapter::post(const std::string& key, const Parameters& p, const std::string& nextAction,
                                           std::function<void()> onFail)
{
    ConnectTo();
    return Action::post(key, m_name, p, nextAction, onFail);
}

// The id is not put into this request's maps; it goes to the follow-up action as "id", unless the
// values already have such an entry.
ResourceManager::PTicket httpadapter::put(const std::string& key, quint64 id, const Parameters& p,
                                          const std::string& nextAction, std::function<void()> onFail)
{
    ConnectTo();
    return Action::put(key, m_name, id, p, nextAction, onFail);
}

ResourceManager::PTicket httpadapter::post(const std::string& key, quint64 id, const Parameters& p,
                                           const std::string& nextAction, std::function<void()> onFail)
{
    ConnectTo();
    return Action::post(key, m_name, id, p, nextAction, onFail);
}

} // namespace ZORV
