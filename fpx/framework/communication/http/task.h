#pragma once
// The REST client's one worker thread: it takes request packages from the request queue, sends each as one HTTP
// request to the device HTTP API service, waits for the reply under the request's time-out, reads it into a result
// tree and posts the outcome to the queue's GUI-thread slot. One request at a time, in queue order.

#include "httppackage.h"
#include "resultset.h"
#include "tunnel.h"

#include <QMap>
#include <QNetworkRequest>
#include <QString>
#include <QThread>

#include <condition_variable>
#include <vector>

class QHttpMultiPart;
class QNetworkAccessManager;
class QNetworkReply;

class Task : public QThread {
    Q_OBJECT

public:
    explicit Task(QObject* parent = nullptr);
    ~Task() override;

    // Performs one request; returns once its outcome has been posted.
    void process(Communicator_New::Zorv4th_New::HttpPackage& package, Communicator_New::PTicket ticket);

    QString composeUrl(const QString& url, const QMap<QString, QString>& parameters,
                       const QMap<QString, QString>& placeHolders);
    QNetworkRequest createRequest(const QString& address, const QString& url, const QMap<QString, QString>& headers);
    // The mixed multipart body: per id, a part with the file (named by its base name), one with the text, one with
    // the id. Null, when the file cannot be opened for reading. The caller owns it.
    QHttpMultiPart* makeMultiPart(const QString& file, const QString& text, const std::vector<unsigned long long>& ids);
    PResultSet parseJson(const QString& text);

    // The condition the worker sleeps on while the queue is empty; the queue notifies it.
    std::condition_variable& wakeCondition() { return m_wake; }
    // From any thread: aborts the request in flight, in the worker's own thread.
    void abortInFlight();

signals:
    void signal_finished(bool success, Communicator_New::PTicket ticket, PResultSet result, QString url);

protected:
    void run() override;

private:
    void fail(const Communicator_New::PTicket& ticket, const QString& why, const QString& url);
    // Posts an outcome to the pool's thread, under the pool's hand-over lock.
    void report(bool success, const Communicator_New::PTicket& ticket, const PResultSet& result, const QString& url);

    QNetworkAccessManager* m_manager = nullptr; // made in the worker thread
    std::condition_variable m_wake;
    QNetworkReply* m_inFlight = nullptr; // worker thread only
};
