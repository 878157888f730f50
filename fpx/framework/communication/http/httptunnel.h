#pragma once
// The HTTP tunnel: it fixes the base address of the device HTTP API service and hands each request, with a new
// handle, to the request queue, whose worker performs the exchange; the handle's callback runs on the GUI thread.

#include "tunnel.h"

#include <QNetworkAccessManager>
#include <QNetworkRequest>
#include <QObject>

namespace ZORV {

class HTTPTunnel : public QObject, public Communicator_New::Tunnel {
    Q_OBJECT

public:
    HTTPTunnel();
    ~HTTPTunnel() override;

    using Communicator_New::Tunnel::bind;
    bool bind(quint16 port) override;
    // The base address becomes "http://HOST:PORT"; the connection is opened ahead of the first request. Neither
    // callback is called; the handle is empty.
    Communicator_New::PTicket connectTo(const QString& host, quint16 port, std::function<void(bool)> onConnected,
                                        std::function<void(int)> onError) override;
    // Stamps the base address into `package` and queues it; an empty handle for a package that is no HTTP package.
    Communicator_New::PTicket send(Communicator_New::Package& package,
                                   std::function<void(bool, PResultSet)> onResult) override;
    Communicator_New::PTicket recieve(std::function<void(const QHostAddress&, quint16, PResultSet)> onReceive) override;
    bool isActived() override;

    void setAddress(const QString& address);
    const QString& baseAddress() const { return m_address; }
    void setSSLEnabled(bool enabled);
    void clearCache();

    // The request for `base` + `path` with `headers`; the caller deletes it.
    QNetworkRequest* createRequest(const QString& base, const QString& path, const QMap<QString, QString>& headers);
    QString composeUrl(const QString& url, const QMap<QString, QString>& parameters,
                       const QMap<QString, QString>& placeholders);

    // A GET sent at once by this tunnel's own network access manager (not through the queue); `onResult` gets
    // the reply body read as a result tree, once, bounded by the package's "timeout" option like any request.
    Communicator_New::PTicket downloadFile(Communicator_New::Package& package,
                                           std::function<void(bool, PResultSet)> onResult,
                                           std::function<void(long, long)> onProgress);

private:
    QNetworkAccessManager m_manager;
    QString m_address;
    bool m_sslEnabled = false;
};

} // namespace ZORV
