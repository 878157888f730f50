#pragma once
// The REST wire rules that the tunnel and the worker share: how a request URL is composed from the package and
// which headers go with it.

#include <QMap>
#include <QNetworkRequest>
#include <QString>

namespace Communicator_New {

namespace wire {

// `url` with every "{name}" of `placeHolders` replaced by its value, percent-encoded as a path segment (so a value
// cannot add segments or a query), in ascending name order; then "?" and the query of `parameters`, name=value
// pairs in ascending name order joined by "&", both sides percent-encoded (RFC 3986: letters, digits, "-", ".",
// "_" and "~" stay). No "?" without parameters; names without a value stay in braces.
QString composeUrl(const QString& url, const QMap<QString, QString>& parameters,
                   const QMap<QString, QString>& placeHolders);

// False when a value is "." or "..": those are steps of the path, not names, and the network layer resolves them
// whatever their encoding, so such a request would reach another resource. It is not sent.
bool placeholdersAreSegments(const QMap<QString, QString>& placeHolders);

// A request for `base` followed directly by `path` (tolerant parsing), with `headers` in name order, leaving out
// a header whose value still holds "{". "User-Agent" defaults to "Zorv Vemask"; "Content-Type" to
// "application/json;charset=utf-8" unless `jsonContentType` is false (a multipart body names its own). Header names
// compare without regard to case.
QNetworkRequest createRequest(const QString& base, const QString& path, const QMap<QString, QString>& headers,
                              bool jsonContentType = true, bool verifyTls = false);

} // namespace wire

} // namespace Communicator_New
