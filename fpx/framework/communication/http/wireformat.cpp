/*
 * Builds the text of a request URL and the QNetworkRequest that carries it. composeUrl fills the
 * placeholders and appends the query; createRequest joins a base and a path into the address,
 * copies the caller's headers and then fills in defaults. The check for "." and ".." is not run by
 * composeUrl, so a caller has to ask placeholdersAreSegments before sending. Nothing here keeps
 * state between calls.
 */
#include "wireformat.h"

#include <QByteArray>
#include <QUrl>

#ifndef QT_NO_SSL
#include <QSslConfiguration>
#include <QSslSocket>
#endif

namespace Communicator_New {

namespace wire {

namespace {

QString encoded(const QString& text) { return QString::fromLatin1(QUrl::toPercentEncoding(text)); }

bool hasHeader(const QNetworkRequest& request, const char* name)
{
    const QByteArray wanted(name);
    for (const QByteArray& header : request.rawHeaderList()) {
        if (header.compare(wanted, Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

} // namespace

QString composeUrl(const QString& url, const QMap<QString, QString>& parameters,
                   const QMap<QString, QString>& placeHolders)
{
    QString text = url;
    // Values go in encoded, so a brace inside one becomes %7B and a later round cannot take it for
    // a placeholder. With "a/b" for "id", "/x/{id}" becomes "/x/a%2Fb".
    for (auto entry = placeHolders.cbegin(); entry != placeHolders.cend(); ++entry)
        text.replace(QLatin1Char('{') + entry.key() + QLatin1Char('}'), encoded(entry.value()), Qt::CaseSensitive);
    if (parameters.isEmpty())
        return text;
    QString query;
    for (auto entry = parameters.cbegin(); entry != parameters.cend(); ++entry) {
        if (!query.isEmpty())
            query += QLatin1Char('&');
        query += encoded(entry.key()) + QLatin1Char('=') + encoded(entry.value());
    }
    return text + QLatin1Char('?') + query;
}

bool placeholdersAreSegments(const QMap<QString, QString>& placeHolders)
{
    for (const QString& value : placeHolders) {
        if (value == QLatin1String(".") || value == QLatin1String(".."))
            return false;
    }
    return true;
}

QNetworkRequest createRequest(const QString& base, const QString& path, const QMap<QString, QString>& headers,
                              bool jsonContentType, bool verifyTls)
{
    QNetworkRequest request(QUrl(base + path, QUrl::TolerantMode));
    for (auto entry = headers.cbegin(); entry != headers.cend(); ++entry) {
        // A value that still holds a placeholder was never filled in: it is not sent at all.
        if (entry.value().contains(QLatin1Char('{')))
            continue;
        request.setRawHeader(entry.key().toUtf8(), entry.value().toUtf8());
    }
    // Looked up after the copy loop: a Content-Type skipped there for its brace gets the default,
    // while one the caller spelled "content-type" is kept.
    if (jsonContentType && !hasHeader(request, "Content-Type"))
        request.setRawHeader("Content-Type", "application/json;charset=utf-8");
    if (!hasHeader(request, "User-Agent"))
        request.setRawHeader("User-Agent", "Zorv Vemask");
#ifndef QT_NO_SSL
    if (verifyTls) {
        // The mode is set on a copy, so the process-wide default configuration stays as it was.
        QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
        tls.setPeerVerifyMode(QSslSocket::VerifyPeer);
        request.setSslConfiguration(tls);
    }
#else
    (void)verifyTls;
#endif
    return request;
}

} // namespace wire

} // namespace Communicator_New
