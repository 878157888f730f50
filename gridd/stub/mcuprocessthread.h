#pragma once
// The change queue and its worker: register blocks, input reports and the periodic task append parameter-change
// messages; one worker thread hands them, in order and one at a time, to the change-handler table.
//
// The queue is bounded. A producer is never made to wait (the worker itself, the periodic task and the report
// threads add what they must); the message link instead asks for room before it dispatches a write
// (`WaitForRoom`), and while the queue is full it reads nothing more, so that the relay holds the writers back. A
// queued setting is replaced by a later one of the same key and record (process/changesupersede.h), so that a
// client repeating one setting never fills the queue.

#include "changesupersede.h"
#include "griddthread.h"
#include "mcuprocessdatablock.h"

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <functional>
#include <list>
#include <mutex>
#include <unordered_map>

namespace ZORV_VNTC {

class McuIProcessThread {
public:
    // What the queued blocks may hold before a write from the link waits: some ten thousand window changes, seconds
    // of the worker's work, and a small part of the device's memory.
    static constexpr size_t kQueueByteLimit = 2u << 20;

    static McuIProcessThread* instance();

    // Starts the worker; 0, or VNTC_E_FAIL when the thread cannot be started.
    int Init();

    // Appends a block; the queue owns it from then on and deletes it after its handler has run (or when a later
    // block of the same setting takes its place). Never waits.
    void addMessageToList(MCUProcessDataBlock* block);
    // Appends work that runs on the worker, in order with the change messages and under the model lock, after
    // the request that asked for it has been answered.
    void addWorkToList(std::function<void()> work);

    // Waits while the queued blocks hold kQueueByteLimit bytes or more, until the worker has made room or `stop`
    // says so; true when there is room. Called without any lock held, before a write is dispatched.
    bool WaitForRoom(const std::function<bool()>& stop);

    // Asks the worker to stop after the handler it is running; 0.
    int Release();

    int CloseAllSessions() { return 0; }
    int OnDisConnect() { return 0; }
    int OnConnectError(int) { return 0; }

    // Tests: stop and join the worker; wait until every queued block has been handled; run the queued blocks on
    // the calling thread; replace the dispatch of the queued blocks, work included (an empty function restores the
    // change-handler table and the work); what the queue holds.
    void StopAndJoin();
    bool WaitIdle(int timeoutMs);
    int ProcessPending();
    void SetDispatchForTest(std::function<void(MCUProcessDataBlock*)> dispatch);
    size_t PendingCount();
    size_t QueuedBytes();

private:
    McuIProcessThread();
    ~McuIProcessThread();
    void doProcess();
    void wake();
    void dispatch(MCUProcessDataBlock* block);
    bool handleOne(std::unique_lock<std::mutex>& lock);
    void supersede(const ChangeOrder& order);
    static size_t cost(const MCUProcessDataBlock& block);

    GriddThread m_thread {"McuIProcessThread::CreateThread()"};
    [[maybe_unused]] int32_t m_iStatus = 0; // not changed
    std::mutex m_processLstMenux;
    std::condition_variable m_changed;
    std::list<MCUProcessDataBlock*> m_messageList;
    // The last queued block of each setting since the last barrier, which a later one of its setting replaces.
    std::unordered_map<uint32_t, std::list<MCUProcessDataBlock*>::iterator> m_latest;
    size_t m_queuedBytes = 0;
    bool m_busy = false;
    std::function<void(MCUProcessDataBlock*)> m_dispatchForTest;
};

} // namespace ZORV_VNTC
