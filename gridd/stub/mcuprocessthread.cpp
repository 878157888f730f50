#include "mcuprocessthread.h"

#include "mcuasyntask.h"
#include "modellock.h"
#include "tprocess_ctl.h"
#include "vntcresult.h"
#include "vntctrace.h"

#include <chrono>
#include <memory>

namespace ZORV_VNTC {

McuIProcessThread* McuIProcessThread::instance()
{
    static McuIProcessThread worker;
    return &worker;
}

McuIProcessThread::McuIProcessThread() { VNTC_LOG(kTraceDebug, "MCU process thread begin:"); }

McuIProcessThread::~McuIProcessThread()
{
    Release();
    for (MCUProcessDataBlock* block : m_messageList)
        delete block;
}

int McuIProcessThread::Init()
{
    return m_thread.Start([this] { doProcess(); });
}

void McuIProcessThread::addMessageToList(MCUProcessDataBlock* block)
{
    if (block == nullptr)
        return;
    {
        std::lock_guard<std::mutex> lock(m_processLstMenux);
        m_messageList.push_back(block);
    }
    m_changed.notify_all();
}

void McuIProcessThread::addWorkToList(std::function<void()> work)
{
    if (!work)
        return;
    auto* block = new MCUProcessDataBlock();
    block->m_work = std::move(work);
    addMessageToList(block);
}

int McuIProcessThread::Release()
{
    m_thread.RequestStop();
    wake();
    return 0;
}

// Taking the queue lock once orders the stop flag before the worker's next check of it.
void McuIProcessThread::wake()
{
    { std::lock_guard<std::mutex> lock(m_processLstMenux); }
    m_changed.notify_all();
}

void McuIProcessThread::dispatch(MCUProcessDataBlock* block)
{
    // One handler at a time sees and changes the data model as a whole.
    ModelGuard model;
    if (m_dispatchForTest)
        m_dispatchForTest(block);
    else if (block->m_work)
        block->m_work();
    else
        Tprocess_ctl::getInstance()->onProcessDealwith(block);
}

// Takes the first block out and runs its handler with the queue unlocked, so producers never wait for a handler.
bool McuIProcessThread::handleOne(std::unique_lock<std::mutex>& lock)
{
    if (m_messageList.empty())
        return false;
    std::unique_ptr<MCUProcessDataBlock> block(m_messageList.front());
    m_messageList.pop_front();
    m_busy = true;
    lock.unlock();
    if (block)
        dispatch(block.get());
    block.reset();
    // Handlers set fields that the periodic jobs watch (window switches, input-backup and no-signal requests).
    McuAsynTask::instance()->Wake();
    lock.lock();
    m_busy = false;
    m_changed.notify_all();
    return true;
}

void McuIProcessThread::doProcess()
{
    std::unique_lock<std::mutex> lock(m_processLstMenux);
    while (!m_thread.StopRequested()) {
        if (!handleOne(lock))
            m_changed.wait(lock, [this] { return m_thread.StopRequested() || !m_messageList.empty(); });
    }
}

void McuIProcessThread::StopAndJoin() { m_thread.StopAndJoin([this] { wake(); }); }

bool McuIProcessThread::WaitIdle(int timeoutMs)
{
    std::unique_lock<std::mutex> lock(m_processLstMenux);
    return m_changed.wait_for(lock, std::chrono::milliseconds(timeoutMs),
                              [this] { return m_messageList.empty() && !m_busy; });
}

int McuIProcessThread::ProcessPending()
{
    int handled = 0;
    std::unique_lock<std::mutex> lock(m_processLstMenux);
    while (handleOne(lock))
        ++handled;
    return handled;
}

void McuIProcessThread::SetDispatchForTest(std::function<void(MCUProcessDataBlock*)> dispatch)
{
    std::lock_guard<std::mutex> lock(m_processLstMenux);
    m_dispatchForTest = std::move(dispatch);
}

size_t McuIProcessThread::PendingCount()
{
    std::lock_guard<std::mutex> lock(m_processLstMenux);
    return m_messageList.size();
}

} // namespace ZORV_VNTC
