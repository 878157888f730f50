#include "taskpool.h"

#include "task.h"

#include <QCoreApplication>
#include <QNetworkAccessManager>
#include <QThread>

TaskPool* TaskPool::instance()
{
    static TaskPool pool;
    return &pool;
}

TaskPool::TaskPool()
{
    // Made by the GUI thread, with the application object there.
    Q_ASSERT(QCoreApplication::instance() != nullptr
             && QCoreApplication::instance()->thread() == QThread::currentThread());
    qRegisterMetaType<Communicator_New::PTicket>("Communicator_New::PTicket");
    qRegisterMetaType<PResultSet>("PResultSet");
    // The first network object of the process starts Qt's network-configuration service, a thread of Qt's own that
    // Qt stops when the application object goes, but only once the GUI thread has registered that stop: made by
    // the worker, the registration waited for the GUI thread's event loop, so that the service outlived the
    // application object into the static destructors when the program ended soon, or was stopped before the
    // worker that still used it. Made here first, its stop is registered now, before the worker's below, and the
    // stops run the other way round: the worker first, then Qt's service.
    { const QNetworkAccessManager first; }
    auto* task = new Task();
    // The task object, its network objects and its per-request event loops all belong to the worker thread.
    task->moveToThread(task);
    connect(task, &Task::signal_finished, this, &TaskPool::slot_taskFinished, Qt::QueuedConnection);
    m_workers.push_back(task);
    task->start();
    // The worker must be gone before the application object (its network objects use it), before Qt's network
    // service (see above) and before the queue.
    qAddPostRoutine(&TaskPool::stopAtExit);
}

TaskPool::~TaskPool() { stop(); }

void TaskPool::stopAtExit() { instance()->stop(); }

void TaskPool::push_back(Communicator_New::PTicket ticket, Communicator_New::Package& package)
{
    auto* http = dynamic_cast<Communicator_New::Zorv4th_New::HttpPackage*>(&package);
    if (!http)
        return;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (m_stopping)
            return;
        try {
            m_queue.emplace_back(std::move(ticket), *http);
        } catch (...) {
            return;
        }
    }
    for (Task* task : m_workers)
        task->wakeCondition().notify_one();
}

TaskPool::Entry TaskPool::pop()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_queue.empty() || m_stopping)
        return Entry(Communicator_New::PTicket(), Communicator_New::Zorv4th_New::HttpPackage(nullptr));
    Entry entry = std::move(m_queue.front());
    m_queue.pop_front();
    return entry;
}

std::size_t TaskPool::pending()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_queue.size();
}

bool TaskPool::workersRunning() const
{
    for (const Task* task : m_workers) {
        if (task->isRunning())
            return true;
    }
    return false;
}

bool TaskPool::waitForEntry(std::condition_variable& wake)
{
    std::unique_lock<std::mutex> lock(m_mutex);
    wake.wait(lock, [this] { return !m_queue.empty() || m_stopping; });
    return !m_stopping;
}

bool TaskPool::beginRequest()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_inFlight = !m_stopping;
    return m_inFlight;
}

void TaskPool::endRequest()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_inFlight = false;
}

QByteArray TaskPool::loadFromCache(const QString& key) { return m_cache.get(key.toLocal8Bit()); }

void TaskPool::clearCache() { m_cache.clear(); }

void TaskPool::stop()
{
    std::deque<Entry> dropped;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_stopping = true;
        dropped.swap(m_queue);
        // A request in flight keeps its worker thread in its event loop until the abort has been handled.
        if (m_inFlight) {
            for (Task* task : m_workers)
                task->abortInFlight();
        }
    }
    for (Task* task : m_workers) {
        task->wakeCondition().notify_all();
        task->wait();
        delete task;
    }
    m_workers.clear();
    // Outcomes posted by the worker and not yet delivered would keep their tickets and results to the end. Their
    // removal touches what was posted, so it takes the hand-over lock as a delivery does.
    const std::lock_guard<std::mutex> handOver(m_handOver);
    QCoreApplication::removePostedEvents(this);
}

void TaskPool::slot_taskFinished(bool success, const Communicator_New::PTicket& ticket, const PResultSet& result,
                                 const QString&)
{
    { const std::lock_guard<std::mutex> handOver(m_handOver); }
    if (!ticket || !ticket->valid || !ticket->callback)
        return;
    const auto callback = ticket->callback;
    callback(success, result);
}
