/*
 * Sends HTTP requests to one base address along two routes. The usual one, send, stamps the
 * address into the package and leaves the exchange to the TaskPool; downloadFile builds the
 * request here and runs it on the tunnel's own network manager. Both read m_address, so connectTo
 * or setAddress has to come first. The SSL switch is read in createRequest, and so acts on
 * requests built there.
 */
#include "httptunnel.h"

#include "httppackage.h"
#include "requestoptions.h"
#include "taskpool.h"
#include "wireformat.h"

#include <QNetworkReply>
#include <QTimer>

namespace ZORV {

using Communicator_New::PTicket;
using Communicator_New::Zorv4th_New::HttpPackage;

HTTPTunnel::HTTPTunnel() = default;

HTTPTunnel::~HTTPTunnel() = default;

// The tunnel is a client only, so binding to a local port is refused.
bool HTTPTunnel::bind(quint16) { return false; }

PTicket HTTPTunnel::connectTo(const QString& host, quint16 port, std::function<void(bool)>, std::function<void(int)>)
{
    m_address = QStringLiteral("http://%1:%2").arg(host).arg(port);
    m_manager.connectToHost(host, port);
    return PTicket();
}

PTicket HTTPTunnel::send(Communicator_New::Package& package, std::function<void(bool, PResultSet)> onResult)
{
    // Another kind of package is turned away before anything is queued, and its callback is then
    // not called.
    auto* http = dynamic_cast<HttpPackage*>(&package);
    if (!http)
        return PTicket();
    http->setAddress(m_address);
    auto ticket = std::make_shared<Communicator_New::Ticket>();
    // The callback is put into the ticket before queueing, because the worker may take up the
    // request as soon as it is in the pool.
    ticket->callback = std::move(onResult);
    TaskPool::instance()->push_back(ticket, *http);
    return ticket;
}

PTicket HTTPTunnel::recieve(std::function<void(const QHostAddress&, quint16, PResultSet)>) { return PTicket(); }

bool HTTPTunnel::isActived() { return true; }

// Replaces the whole base address, scheme included, and opens no connection, unlike connectTo.
void HTTPTunnel::setAddress(const QString& address) { m_address = address; }

void HTTPTunnel::setSSLEnabled(bool enabled) { m_sslEnabled = enabled; }

void HTTPTunnel::clearCache() { TaskPool::instance()->clearCache(); }

QNetworkRequest* HTTPTunnel::createRequest(const QString& base, const QString& path,
                                           const QMap<QString, QString>& headers)
{
    // The wire function returns the request by value; the copy on the heap belongs to the caller.
    return new QNetworkRequest(Communicator_New::wire::createRequest(base, path, headers, true, m_sslEnabled));
}

QString HTTPTunnel::composeUrl(const QString& url, const QMap<QString, QString>& parameters,
                               const QMap<QString, QString>& placeholders)
{
    return Communicator_New::wire::composeUrl(url, parameters, placeholders);
}

PTicket HTTPTunnel::downloadFile(Communicator_New::Package& package, std::function<void(bool, PResultSet)> onResult,
                                 std::function<void(long, long)> onProgress)
{
    auto* http = dynamic_cast<HttpPackage*>(&package);
    if (!http)
        return PTicket();
    const QString path = composeUrl(http->getUrl(), http->parameters(), http->placeHolders());
    std::unique_ptr<QNetworkRequest> request(createRequest(m_address, path, http->requestHeader()));
    // Only a "get" whose placeholders pass the segment check goes out. Otherwise the ticket is
    // empty and neither callback is called.
    if (http->method() != QLatin1String("get") || !Communicator_New::wire::placeholdersAreSegments(http->placeHolders()))
        return PTicket();
    QNetworkReply* reply = m_manager.get(*request);
    auto ticket = std::make_shared<Communicator_New::Ticket>();
    const int timeoutMs = Communicator_New::requestTimeoutSeconds(http->options) * 1000;
    // The limit covers the whole transfer, however well it progresses: an option of 5 gives 5000
    // ms. With the reply as context the timer lapses once the reply is deleted, so abort() cannot
    // reach a dead object.
    QTimer::singleShot(timeoutMs, Qt::PreciseTimer, reply, [reply] { reply->abort(); });
    connect(reply, &QNetworkReply::downloadProgress, this, [onProgress, ticket](qint64 received, qint64 total) {
        if (onProgress)
            onProgress(static_cast<long>(received), static_cast<long>(total));
    });
    // Errors end in finished() as well, so the one handler reports every outcome.
    connect(reply, &QNetworkReply::finished, this, [onResult, ticket, reply] {
        const bool ok = reply->error() == QNetworkReply::NoError;
        const QByteArray text = ok ? Communicator_New::bodyText(reply->readAll()) : reply->errorString().toUtf8();
        // The reply is still emitting its own signal here, so deletion has to wait for the event
        // loop.
        reply->deleteLater();
        // Clearing valid in the ticket silences the result, but the transfer itself runs on and
        // the reply is still released.
        if (ticket->valid && onResult)
            onResult(ok, ResultSet::fromJson(text));
    });
    return ticket;
}

} // namespace ZORV
