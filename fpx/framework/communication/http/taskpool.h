#pragma once
// The request queue between the GUI thread, where every request is made and every outcome delivered, and the one
// worker thread that performs the HTTP exchanges, oldest first. The queue's mutex guards the queue; outcomes come
// back by one queued call into slot_taskFinished, posted under the hand-over lock (handOverLock).

#include "cache.h"
#include "httppackage.h"
#include "tunnel.h"

#include <QObject>

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <mutex>
#include <utility>
#include <vector>

class Task;

class TaskPool : public QObject {
    Q_OBJECT

public:
    using Entry = std::pair<Communicator_New::PTicket, Communicator_New::Zorv4th_New::HttpPackage>;

    // The one pool; the first call makes it and starts its worker.
    static TaskPool* instance();

    // Queues (ticket, a copy of the package) and wakes the worker; a package that is no HTTP package is ignored,
    // and so is everything once the pool has stopped.
    void push_back(Communicator_New::PTicket ticket, Communicator_New::Package& package);
    // The oldest entry, taken out; an empty ticket and package when there is none or the pool has stopped.
    Entry pop();
    // The number of entries the worker has not taken yet.
    std::size_t pending();
    // Whether a worker thread still runs (none once the pool has stopped).
    bool workersRunning() const;

    QByteArray loadFromCache(const QString& key);
    void clearCache();

    // The worker's sleep: until an entry is queued or the pool stops; false once it has stopped.
    bool waitForEntry(std::condition_variable& wake);
    // The worker's request in flight, begun once its reply exists and ended once it has finished: a stop aborts
    // only a request in flight, so that it never posts into a worker thread that is ending. False when the pool
    // has stopped already (the reply is to be aborted at once).
    bool beginRequest();
    void endRequest();
    // Held by a thread while it posts to the other (an outcome, an abort) and taken by the other before it touches
    // what was posted. Qt orders a post before its delivery by a lock of its own that the thread sanitizer cannot
    // follow; this one shows the same order.
    std::mutex& handOverLock() { return m_handOver; }

    // Stops the worker for good and waits for it: a request in flight is aborted, entries still queued and
    // outcomes not yet delivered are dropped without their callbacks. Also run when the application object
    // goes, and at exit.
    void stop();

public slots:
    // On the GUI thread: the outcome of one request, handed to the ticket's callback while the ticket is valid.
    // The arguments are the posted outcome's own, read only once the hand-over lock has been taken.
    void slot_taskFinished(bool success, const Communicator_New::PTicket& ticket, const PResultSet& result,
                           const QString& url);

private:
    TaskPool();
    ~TaskPool() override;
    static void stopAtExit();

    Cache m_cache;
    std::mutex m_mutex;
    std::mutex m_handOver;
    std::deque<Entry> m_queue;
    bool m_stopping = false; // under m_mutex
    bool m_inFlight = false; // under m_mutex
    std::vector<Task*> m_workers;
};
