#pragma once
// The change queue and its worker: register blocks, input reports and the periodic task append parameter-change
// messages; one worker thread hands them, in order and one at a time, to the change-handler table.

#include "griddthread.h"
#include "mcuprocessdatablock.h"

#include <atomic>
#include <condition_variable>
#include <functional>
#include <list>
#include <mutex>

namespace ZORV_VNTC {

class McuIProcessThread {
public:
    static McuIProcessThread* instance();

    // Starts the worker; 0, or VNTC_E_FAIL when the thread cannot be started.
    int Init();

    // Appends a block; the queue owns it from then on and deletes it after its handler has run.
    void addMessageToList(MCUProcessDataBlock* block);
    // Appends work that runs on the worker, in order with the change messages and under the model lock, after
    // the request that asked for it has been answered.
    void addWorkToList(std::function<void()> work);

    // Asks the worker to stop after the handler it is running; 0.
    int Release();

    int CloseAllSessions() { return 0; }
    int OnDisConnect() { return 0; }
    int OnConnectError(int) { return 0; }

    // Tests: stop and join the worker; wait until every queued block has been handled; run the queued blocks on
    // the calling thread; replace the dispatch of the queued blocks, work included (an empty function restores the
    // change-handler table and the work).
    void StopAndJoin();
    bool WaitIdle(int timeoutMs);
    int ProcessPending();
    void SetDispatchForTest(std::function<void(MCUProcessDataBlock*)> dispatch);
    size_t PendingCount();

private:
    McuIProcessThread();
    ~McuIProcessThread();
    void doProcess();
    void wake();
    void dispatch(MCUProcessDataBlock* block);
    bool handleOne(std::unique_lock<std::mutex>& lock);

    GriddThread m_thread {"McuIProcessThread::CreateThread()"};
    [[maybe_unused]] int32_t m_iStatus = 0; // not changed
    std::mutex m_processLstMenux;
    std::condition_variable m_changed;
    std::list<MCUProcessDataBlock*> m_messageList;
    bool m_busy = false;
    std::function<void(MCUProcessDataBlock*)> m_dispatchForTest;
};

} // namespace ZORV_VNTC
