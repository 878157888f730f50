/*
 * Holds the data of one HTTP exchange as named attributes, in groups for base data, request
 * headers, parameters, placeholders and response headers. The setters and getters are thin
 * wrappers that agree on a group and a name: they store through addAttrib and read back through
 * value or group. The multipart parameters are the exception and have a member of their own.
 */
#include "httppackage.h"

namespace Communicator_New {

namespace Zorv4th_New {

namespace {

// A setter and its getter have to use the same one of these names, or the getter looks in another
// group.
const QString kBase = QStringLiteral("base");
const QString kHeader = QStringLiteral("header");
const QString kParameter = QStringLiteral("parameter");
const QString kPlaceHolders = QStringLiteral("placeholders");
const QString kResponseHeader = QStringLiteral("responseheader");

} // namespace

// The argument is ignored, so passing a parent does not hand over ownership of the package.
HttpPackage::HttpPackage(QObject*) {}

HttpPackage::~HttpPackage() = default;

void HttpPackage::setUrl(const QString& url) { addAttrib(kBase, QStringLiteral("uri"), url); }
void HttpPackage::setMethod(const QString& method) { addAttrib(kBase, QStringLiteral("method"), method); }
void HttpPackage::setAddress(const QString& address) { addAttrib(kBase, QStringLiteral("address"), address); }
QString HttpPackage::getUrl() const { return value(kBase, QStringLiteral("uri")).toString(); }
QString HttpPackage::method() const { return value(kBase, QStringLiteral("method")).toString(); }
QString HttpPackage::address() const { return value(kBase, QStringLiteral("address")).toString(); }

// The body lies in the response header group under "data", the same place that addResponseHeader
// and responseHeader use for a header of that name.
void HttpPackage::setRequestData(const QByteArray& data) { addAttrib(kResponseHeader, QStringLiteral("data"), data); }
QByteArray HttpPackage::requestData() const { return value(kResponseHeader, QStringLiteral("data")).toByteArray(); }

void HttpPackage::addRequestHeader(const QString& name, const QString& value) { addAttrib(kHeader, name, value); }
void HttpPackage::addParameters(const QString& name, const QString& value) { addAttrib(kParameter, name, value); }
void HttpPackage::addPlaceHolders(const QString& name, const QString& value) { addAttrib(kPlaceHolders, name, value); }
void HttpPackage::addResponseHeader(const QString& name, const QString& value)
{
    addAttrib(kResponseHeader, name, value);
}

QString HttpPackage::requestHeader(const QString& name) const { return value(kHeader, name).toString(); }
QString HttpPackage::parameters(const QString& name) const { return value(kParameter, name).toString(); }
QString HttpPackage::placeHolders(const QString& name) const { return value(kPlaceHolders, name).toString(); }
QString HttpPackage::responseHeader(const QString& name) const { return value(kResponseHeader, name).toString(); }

// addAttrib is given a whole group as QVariant values, so each string is wrapped first and keeps
// its key. An empty map is passed on too.
void HttpPackage::setGroup(const QString& group, const QMap<QString, QString>& values)
{
    QMap<QString, QVariant> variants;
    for (auto entry = values.cbegin(); entry != values.cend(); ++entry)
        variants.insert(entry.key(), QVariant(entry.value()));
    addAttrib(group, variants);
}

void HttpPackage::setRequestHeader(const QMap<QString, QString>& values) { setGroup(kHeader, values); }
void HttpPackage::setParameters(const QMap<QString, QString>& values) { setGroup(kParameter, values); }
void HttpPackage::setPlaceHolders(const QMap<QString, QString>& values) { setGroup(kPlaceHolders, values); }
void HttpPackage::setResponseHeader(const QMap<QString, QString>& values) { setGroup(kResponseHeader, values); }

QMap<QString, QString> HttpPackage::requestHeader() const { return group(kHeader); }
QMap<QString, QString> HttpPackage::parameters() const { return group(kParameter); }
QMap<QString, QString> HttpPackage::placeHolders() const { return group(kPlaceHolders); }
QMap<QString, QString> HttpPackage::responseHeader() const { return group(kResponseHeader); }

// Overwrites the earlier parameters as a whole; the group setters and getters do not touch them.
void HttpPackage::setMultiPartParameters(const Parameters& parameters) { m_multiPart = parameters; }
Parameters HttpPackage::multiPartParameters() const { return m_multiPart; }

} // namespace Zorv4th_New

} // namespace Communicator_New
