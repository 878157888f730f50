#pragma once
// The change queue and its worker: register blocks, input reports and the periodic task append parameter-change
// messages; one worker thread hands them, in order and one at a time, to the change-handler table.
//
// The queue is bounded by the work it holds: each change counts the waits for the hardware its handler is known to
// make (process/changework.h). A producer is never made to wait (the worker itself, the periodic task and the report
// threads add what they must); a request from the message link that would queue a change while the backlog is full
// is held instead, with what its sender sends after it, and the worker runs it in its turn once there is room,
// while other senders' requests go on. Only when many requests are held does the link wait, reading nothing more,
// so that the relay holds the writers back. A queued setting is replaced by a later one of the same key and record
// (process/changesupersede.h), so that a client repeating one setting never fills the queue.

#include "changesupersede.h"
#include "griddthread.h"
#include "mcuprocessdatablock.h"

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <list>
#include <mutex>
#include <unordered_map>

namespace ZORV_VNTC {

class McuIProcessThread {
public:
    // The work queued (and running) before a write from the link waits for room: an answered write is in force
    // within about 2 s of work. A sender with changes of its own queued waits earlier, at 1.5 s, so that while
    // clients flood the queue another client's write still finds room at once.
    static constexpr unsigned kWorkLimitMs = 2000;
    static constexpr unsigned kBusySenderWorkLimitMs = 1500;
    // What the queued blocks may hold in memory, whatever their work: a small part of the device's memory.
    static constexpr size_t kQueueByteLimit = 2u << 20;
    // Requests of the link held for room before the link itself waits: more than the relay keeps unread in the
    // daemon's socket, so that what other senders sent meanwhile is reached.
    static constexpr size_t kHeldLimit = 64;
    static constexpr size_t kHeldByteLimit = 1u << 20;

    static McuIProcessThread* instance();
    // The worker while it exists, else null: at exit a link kept by another static object may go after it.
    static McuIProcessThread* existing();

    // Starts the worker; 0, or VNTC_E_FAIL when the thread cannot be started.
    int Init();

    // Appends a block; the queue owns it from then on and deletes it after its handler has run (or when a later
    // block of the same setting takes its place). Never waits.
    void addMessageToList(MCUProcessDataBlock* block);
    // Appends work that runs on the worker, in order with the change messages and under the model lock, after
    // the request that asked for it has been answered.
    void addWorkToList(std::function<void()> work);

    // Whether a request of `sender` may be handled now, on the calling thread: nothing of the sender is held, and
    // it queues no change (`write` false) or the backlog has room for the sender. Called without any lock held.
    bool MayGoNow(uint32_t sender, bool write);
    // Holds a request that may not go now, behind what its sender has held: the worker runs it, in turn with the
    // other senders' held requests, once it may go. Waits while kHeldLimit requests (or kHeldByteLimit bytes) are
    // held, until the worker has run some or `stop` says so; false then, and the request is dropped. `owner` names
    // who made it, for DropHeld; `bytes` is what it holds in memory.
    bool Hold(uint32_t sender, bool write, size_t bytes, const void* owner, std::function<void()> request,
              const std::function<bool()>& stop);
    // Drops the held requests of `owner` unrun (a link that goes).
    void DropHeld(const void* owner);

    // Asks the worker to stop after the handler it is running; 0.
    int Release();

    int CloseAllSessions() { return 0; }
    int OnDisConnect() { return 0; }
    int OnConnectError(int) { return 0; }

    // Tests: stop and join the worker; wait until every queued block and held request has been handled; run the
    // queued blocks and the held requests that may go on the calling thread (the number of blocks handled);
    // replace the dispatch of the queued blocks, work included (an empty function restores the change-handler
    // table and the work); what the queue holds.
    void StopAndJoin();
    bool WaitIdle(int timeoutMs);
    int ProcessPending();
    void SetDispatchForTest(std::function<void(MCUProcessDataBlock*)> dispatch);
    size_t PendingCount();
    size_t QueuedBytes();
    unsigned long QueuedWorkMs(); // queued and running
    size_t HeldCount();

private:
    McuIProcessThread();
    ~McuIProcessThread();
    struct HeldRequest {
        std::function<void()> run;
        bool write;
        size_t bytes;
        const void* owner;
    };

    void doProcess();
    void wake();
    void dispatch(MCUProcessDataBlock* block);
    bool handleOne(std::unique_lock<std::mutex>& lock);
    bool runHeld(std::unique_lock<std::mutex>& lock);
    bool nextHeld(uint32_t& sender) const;
    bool hasRoom(uint32_t sender) const;
    bool holds(uint32_t sender) const;
    void count(const MCUProcessDataBlock& block);
    void uncount(const MCUProcessDataBlock& block);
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
    // The work of the queued blocks and the running one, in all and by sender (the envelope's task id).
    unsigned long m_queuedWorkMs = 0;
    std::unordered_map<uint32_t, unsigned long> m_workOf;
    // Held requests by sender, in their order; the senders with some, in turn; the sender whose held request runs.
    std::unordered_map<uint32_t, std::deque<HeldRequest>> m_held;
    std::deque<uint32_t> m_heldTurns;
    size_t m_heldCount = 0;
    size_t m_heldBytes = 0;
    bool m_heldRunning = false;
    uint32_t m_heldRunningSender = 0;
    bool m_busy = false;
    std::function<void(MCUProcessDataBlock*)> m_dispatchForTest;
};

} // namespace ZORV_VNTC
