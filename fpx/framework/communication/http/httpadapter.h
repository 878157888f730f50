#pragma once
// Binds one tunnel name to a host and port and forwards REST requests to the Action entry points, after making
// sure that the HTTP tunnel of that name exists and carries the base address of that host and port. The caller
// owns the adapter; the tunnel outlives it in the registry, shared by every adapter of the same name.

#include "parameters.h"
#include "resultset.h"
#include "ticket.h"

#include <QMap>
#include <QString>

#include <functional>
#include <string>
#include <vector>

namespace ZORV {

class httpadapter {
public:
    httpadapter() = default;

    // Binds (or rebinds) the adapter; an empty host or name changes nothing. Must succeed before any request.
    void SetAddress(QString host, quint16 port, std::string name);
    // The registry's HTTP tunnel of the adapter's name, made when there is none, connected to host and port.
    void ConnectTo();

    const std::string& name() const { return m_name; }
    const QString& host() const { return m_host; }
    quint16 port() const { return m_port; }

    ResourceManager::PTicket get(const std::string& key);
    ResourceManager::PTicket get(const std::string& key, quint64 id);
    ResourceManager::PTicket get(const std::string& key, quint64 id, const QMap<QString, QString>& map);
    ResourceManager::PTicket get(const std::string& key, const Parameters& p,
                                 std::function<void(Parameters, std::string, PResultSet)> onResult,
                                 std::function<void()> onFail);
    ResourceManager::PTicket put(const std::string& key, const Parameters& p,
                                 std::function<void(Parameters, std::string)> onDone, std::function<void()> onFail);
    ResourceManager::PTicket put(const std::string& key, const std::vector<Parameters>& v,
                                 std::function<void(std::vector<Parameters>, std::string)> onDone,
                                 std::function<void()> onFail);
    ResourceManager::PTicket post(const std::string& key, const Parameters& p,
                                  std::function<void(Parameters, std::string)> onDone, std::function<void()> onFail);
    ResourceManager::PTicket post(const std::string& key, const std::vector<Parameters>& v,
                                  std::function<void(std::vector<Parameters>, std::string)> onDone,
                                  std::function<void()> onFail);
    ResourceManager::PTicket put(const std::string& key, quint64 id, const Parameters& p,
                                 std::function<void(Parameters, quint64, std::string)> onDone,
                                 std::function<void()> onFail);
    ResourceManager::PTicket put(const std::string& key, quint64 id, const std::vector<Parameters>& v,
                                 std::function<void(std::vector<Parameters>, quint64, std::string)> onDone,
                                 std::function<void()> onFail);
    ResourceManager::PTicket post(const std::string& key, quint64 id, const Parameters& p,
                                  std::function<void(Parameters, quint64, std::string)> onDone,
                                  std::function<void()> onFail);
    ResourceManager::PTicket post(const std::string& key, quint64 id, const std::vector<Parameters>& v,
                                  std::function<void(std::vector<Parameters>, quint64, std::string)> onDone,
                                  std::function<void()> onFail);
    ResourceManager::PTicket put(const std::string& key, const Parameters& p);
    ResourceManager::PTicket post(const std::string& key, const Parameters& p);
    ResourceManager::PTicket put(const std::string& key, quint64 id, const Parameters& p);
    ResourceManager::PTicket put(const std::string& key, const std::vector<Parameters>& v);
    ResourceManager::PTicket post(const std::string& key, const std::vector<Parameters>& v);
    ResourceManager::PTicket put(const std::string& key, const Parameters& p, const std::string& nextAction,
                                 std::function<void()> onFail);
    ResourceManager::PTicket post(const std::string& key, const Parameters& p, const std::string& nextAction,
                                  std::function<void()> onFail);
    ResourceManager::PTicket put(const std::string& key, quint64 id, const Parameters& p,
                                 const std::string& nextAction, std::function<void()> onFail);
    ResourceManager::PTicket post(const std::string& key, quint64 id, const Parameters& p,
                                  const std::string& nextAction, std::function<void()> onFail);

private:
    std::string m_name;
    QString m_host;
    quint16 m_port = 0;
};

} // namespace ZORV
