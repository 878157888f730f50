#pragma once
// The HTTP request package: where each part of a request is kept among the attributes, with typed accessors, and
// two members beside them: the multipart parameters and the options (read by the worker, never sent).

#include "package.h"
#include "parameters.h"

#include <QByteArray>

class QObject;

namespace Communicator_New {

namespace Zorv4th_New {

class HttpPackage : public Package {
public:
    // The parent is not kept; callers pass null.
    explicit HttpPackage(QObject* parent = nullptr);
    HttpPackage(const HttpPackage&) = default;
    HttpPackage& operator=(const HttpPackage&) = default;
    ~HttpPackage() override;

    void setUrl(const QString& url);         // the path after the base address
    void setMethod(const QString& method);   // "get", "put", "post" or "del"
    void setAddress(const QString& address); // the base address, as the tunnel forms it
    QString getUrl() const;
    QString method() const;
    QString address() const;

    // The body; kept in the group "responseheader" under "data", so responseHeader() lists it.
    void setRequestData(const QByteArray& data);
    QByteArray requestData() const;

    void addRequestHeader(const QString& name, const QString& value);
    void addParameters(const QString& name, const QString& value);
    void addPlaceHolders(const QString& name, const QString& value);
    void addResponseHeader(const QString& name, const QString& value);
    QString requestHeader(const QString& name) const;
    QString parameters(const QString& name) const;
    QString placeHolders(const QString& name) const;
    QString responseHeader(const QString& name) const;
    // Whole groups: merged into what is stored (a later value replaces an earlier one of the same name).
    void setRequestHeader(const QMap<QString, QString>& values);
    void setParameters(const QMap<QString, QString>& values);
    void setPlaceHolders(const QMap<QString, QString>& values);
    void setResponseHeader(const QMap<QString, QString>& values);
    QMap<QString, QString> requestHeader() const;
    QMap<QString, QString> parameters() const;
    QMap<QString, QString> placeHolders() const;
    QMap<QString, QString> responseHeader() const;

    void setMultiPartParameters(const Parameters& parameters);
    Parameters multiPartParameters() const;

    // Options of the request that are not sent: "timeout" (int, seconds), "saveTo" (std::string, a file path).
    Parameters_ options;

private:
    void setGroup(const QString& group, const QMap<QString, QString>& values);

    Parameters m_multiPart;
};

} // namespace Zorv4th_New

} // namespace Communicator_New
