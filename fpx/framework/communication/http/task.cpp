#include "task.h"

#include "requestoptions.h"
#include "taskpool.h"
#include "wireformat.h"

#include <QDebug>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QHttpMultiPart>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QSaveFile>
#include <QTimer>

#include <memory>
#include <mutex>

namespace {

// The multipart items, read in this order; the first that is missing or of another type ends the reading, and
// what was read before it is used.
struct MultiPartItems {
    QString file;
    QString text;
    std::vector<unsigned long long> ids;
};

MultiPartItems readMultiPart(const Parameters& parameters)
{
    MultiPartItems items;
    try {
        items.file = QString::fromStdString(parameters.get<std::string>("file"));
        items.text = QString::fromStdString(parameters.get<std::string>("text"));
        items.ids = parameters.get<std::vector<unsigned long long>>("idList");
    } catch (const std::exception&) {
    }
    return items;
}

bool hasFileItem(const Parameters& parameters)
{
    const auto found = parameters.values.find("file");
    return found != parameters.values.end() && found->second.type() == typeid(std::string)
        && !found->second.cast<std::string>().empty();
}

// The file's base name as a quoted value of a Content-Disposition header: the directories are the panel's own
// business, and a quote or a line end in the name must not end the header (escaped as HTML forms do).
QByteArray quotedFileName(const QString& path)
{
    QByteArray name = QFileInfo(path).fileName().toUtf8();
    name.replace('\r', "%0D").replace('\n', "%0A").replace('"', "%22");
    return name;
}

QHttpPart part(const QByteArray& disposition, const QByteArray& body)
{
    QHttpPart p;
    p.setRawHeader("Content-Disposition", disposition);
    p.setBody(body);
    return p;
}

} // namespace

Task::Task(QObject* parent) : QThread(parent) {}

Task::~Task() = default;

void Task::run()
{
    setPriority(QThread::HighPriority);
    TaskPool* pool = TaskPool::instance();
    m_manager = new QNetworkAccessManager(this);
    for (;;) {
        TaskPool::Entry entry = pool->pop();
        if (entry.first) {
            process(entry.second, entry.first);
            continue;
        }
        if (!pool->waitForEntry(m_wake))
            break;
    }
    delete m_manager;
    m_manager = nullptr;
}

void Task::abortInFlight()
{
    const std::lock_guard<std::mutex> posting(TaskPool::instance()->handOverLock());
    QMetaObject::invokeMethod(
        this,
        [this] {
            // Before anything the call carries is read.
            { const std::lock_guard<std::mutex> taking(TaskPool::instance()->handOverLock()); }
            if (m_inFlight)
                m_inFlight->abort();
        },
        Qt::QueuedConnection);
}

QString Task::composeUrl(const QString& url, const QMap<QString, QString>& parameters,
                         const QMap<QString, QString>& placeHolders)
{
    return Communicator_New::wire::composeUrl(url, parameters, placeHolders);
}

QNetworkRequest Task::createRequest(const QString& address, const QString& url, const QMap<QString, QString>& headers)
{
    return Communicator_New::wire::createRequest(address, url, headers);
}

QHttpMultiPart* Task::makeMultiPart(const QString& file, const QString& text, const std::vector<unsigned long long>& ids)
{
    auto body = std::make_unique<QHttpMultiPart>(QHttpMultiPart::MixedType);
    for (unsigned long long id : ids) {
        if (!file.isEmpty()) {
            // A device of its own per part: each part is read from its start while the request is sent.
            auto* device = new QFile(file, body.get());
            if (!device->open(QIODevice::ReadOnly))
                return nullptr;
            QHttpPart filePart;
            filePart.setRawHeader("Content-Disposition",
                                  "form-data; name=\"file\"; filename=\"" + quotedFileName(file) + "\"");
            filePart.setBodyDevice(device);
            body->append(filePart);
        }
        if (!text.isEmpty())
            body->append(part("form-data; name=\"text\"", text.toUtf8()));
        body->append(part("form-data; name=\"id\"", QByteArray::number(id)));
    }
    return body.release();
}

PResultSet Task::parseJson(const QString& text) { return ResultSet::fromJson(text.toUtf8()); }

void Task::fail(const Communicator_New::PTicket& ticket, const QString& why, const QString& url)
{
    report(false, ticket, parseJson(why), url);
}

void Task::report(bool success, const Communicator_New::PTicket& ticket, const PResultSet& result, const QString& url)
{
    const std::lock_guard<std::mutex> handOver(TaskPool::instance()->handOverLock());
    emit signal_finished(success, ticket, result, url);
}

void Task::process(Communicator_New::Zorv4th_New::HttpPackage& package, Communicator_New::PTicket ticket)
{
    const Parameters multiPart = package.multiPartParameters();
    const QString url = package.getUrl();
    const QMap<QString, QString> headers = package.requestHeader();
    const QMap<QString, QString> parameters = package.parameters();
    const QMap<QString, QString> placeHolders = package.placeHolders();
    const QString method = package.method();
    const QByteArray body = package.requestData();
    const QString address = package.address();
    const int timeoutMs = Communicator_New::requestTimeoutSeconds(package.options) * 1000;
    const QString saveTo = Communicator_New::requestSaveTo(package.options);
    const QString composed = composeUrl(url, parameters, placeHolders);

    if (!Communicator_New::wire::placeholdersAreSegments(placeHolders)) {
        fail(ticket, QStringLiteral("a placeholder value is a step of the path: ") + composed, address + composed);
        return;
    }
    const bool writes = method == QLatin1String("put") || method == QLatin1String("post");
    std::unique_ptr<QHttpMultiPart> multiPartBody;
    if (writes && hasFileItem(multiPart)) {
        const MultiPartItems items = readMultiPart(multiPart);
        multiPartBody.reset(makeMultiPart(items.file, items.text, items.ids));
        if (!multiPartBody) {
            fail(ticket, QStringLiteral("cannot read the file to upload: ") + items.file, address + composed);
            return;
        }
    }
    // A multipart body names its own content type (its kind and boundary).
    const QNetworkRequest request = Communicator_New::wire::createRequest(address, composed, headers, !multiPartBody);

    QNetworkReply* reply = nullptr;
    if (method == QLatin1String("get"))
        reply = m_manager->get(request);
    else if (method == QLatin1String("put"))
        reply = multiPartBody ? m_manager->put(request, multiPartBody.get()) : m_manager->put(request, body);
    else if (method == QLatin1String("post"))
        reply = multiPartBody ? m_manager->post(request, multiPartBody.get()) : m_manager->post(request, body);
    else if (method == QLatin1String("del"))
        reply = m_manager->deleteResource(request);
    if (!reply) {
        qWarning() << "calling http job with invalid method [" << method << "<<";
        // Reported all the same: a request that never ends would hold its ticket for good.
        fail(ticket, QStringLiteral("invalid method ") + method, address + composed);
        return;
    }

    m_inFlight = reply;
    QEventLoop loop;
    bool finished = false;
    TaskPool* pool = TaskPool::instance();
    connect(reply, &QNetworkReply::finished, this, [&] {
        const bool ok = reply->error() == QNetworkReply::NoError;
        if (saveTo.isEmpty()) {
            PResultSet result = ok ? parseJson(QString::fromUtf8(Communicator_New::bodyText(reply->readAll())))
                                   : parseJson(reply->errorString());
            report(ok, ticket, result, reply->url().toString());
        } else {
            // The bytes received go to the file whatever the outcome; the outcome fails when the file does.
            QSaveFile file(saveTo);
            const bool saved = file.open(QIODevice::WriteOnly) && file.write(reply->readAll()) >= 0 && file.commit();
            report(ok && saved, ticket, PResultSet(), reply->url().toString());
        }
        finished = true;
        loop.quit();
    });
    // Every request ends: an answer that does not come in time aborts the reply, which then fails. A precise
    // timer: a coarse one may fire a twentieth early.
    QTimer::singleShot(timeoutMs, Qt::PreciseTimer, reply, [reply] { reply->abort(); });
    if (!pool->beginRequest())
        reply->abort();
    while (!finished)
        loop.exec();
    pool->endRequest();
    m_inFlight = nullptr;
    delete reply;
}
