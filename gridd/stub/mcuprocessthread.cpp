#include "mcuprocessthread.h"

#include "changesupersede.h"
#include "changework.h"
#include "mcuasyntask.h"
#include "modellock.h"
#include "tprocess_ctl.h"
#include "vntcresult.h"
#include "vntctrace.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <iterator>
#include <memory>
#include <utility>
#include <vector>

namespace ZORV_VNTC {

namespace {
// Set while the worker's function-local static lives; a flag of constant initialisation outlives every object.
std::atomic<McuIProcessThread*> g_existing {nullptr};
} // namespace

McuIProcessThread* McuIProcessThread::instance()
{
    static McuIProcessThread worker;
    return &worker;
}

McuIProcessThread* McuIProcessThread::existing() { return g_existing.load(); }

McuIProcessThread::McuIProcessThread()
{
    VNTC_LOG(kTraceDebug, "MCU process thread begin:");
    g_existing = this;
}

McuIProcessThread::~McuIProcessThread()
{
    g_existing = nullptr;
    Release();
    for (MCUProcessDataBlock* block : m_messageList)
        delete block;
}

// The heap a queued block takes: the block, its data and the list node, each with the allocator's own words.
size_t McuIProcessThread::cost(const MCUProcessDataBlock& block)
{
    constexpr size_t kAllocationOverhead = 64;
    return block.footprint() + kAllocationOverhead;
}

namespace {

// A replaced window change leaves its step of the window count behind, in its place: a block that only counts, its
// steps kept in its data as (on, count) pairs of five bytes, so that a flood of one window leaves a few bytes per
// run of switches instead of a block per write.
constexpr int kStepBytes = 5;

WindowCountSteps stepsIn(const MCUProcessDataBlock& block)
{
    WindowCountSteps steps;
    const unsigned char* d = block.getData();
    for (int at = 0; at + kStepBytes <= block.getDataLen(); at += kStepBytes)
        steps.emplace_back(d[at] != 0, static_cast<uint32_t>(d[at + 1]) | static_cast<uint32_t>(d[at + 2]) << 8
                                           | static_cast<uint32_t>(d[at + 3]) << 16
                                           | static_cast<uint32_t>(d[at + 4]) << 24);
    return steps;
}

MCUProcessDataBlock* countBlock(const MCUProcessDataBlock& replaced, bool on)
{
    auto* block = new MCUProcessDataBlock();
    block->ipcHeader = replaced.ipcHeader;
    block->m_key = replaced.m_key;
    const unsigned char step[kStepBytes] = {static_cast<unsigned char>(on ? 1 : 0), 1, 0, 0, 0};
    block->setData(step, kStepBytes);
    block->m_work = [block] { ApplyWindowCountSteps(stepsIn(*block)); };
    return block;
}

bool isCountBlock(const MCUProcessDataBlock& block) { return block.m_work && block.m_key != BasicDataKey; }

// One more step in a count block; false when it holds as many as a block can.
bool addStep(MCUProcessDataBlock& block, bool on)
{
    const int n = block.getDataLen();
    unsigned char* d = block.getData();
    if (n >= kStepBytes && (d[n - kStepBytes] != 0) == on) {
        uint32_t count = static_cast<uint32_t>(d[n - 4]) | static_cast<uint32_t>(d[n - 3]) << 8
                         | static_cast<uint32_t>(d[n - 2]) << 16 | static_cast<uint32_t>(d[n - 1]) << 24;
        if (count < UINT32_MAX)
            ++count;
        for (int b = 0; b < 4; ++b)
            d[n - 4 + b] = static_cast<unsigned char>(count >> (8 * b));
        return true;
    }
    if (n + kStepBytes > MCUProcessDataBlock::kMaxData)
        return false;
    std::vector<unsigned char> bytes(d, d + n);
    bytes.insert(bytes.end(), {static_cast<unsigned char>(on ? 1 : 0), 1, 0, 0, 0});
    return block.setData(bytes.data(), static_cast<int>(bytes.size()));
}

} // namespace

// Takes out the queued block of the setting `order` names, when no barrier came after it: the later block goes to
// the end of the queue, where its own turn is, and what the replaced one counted stays in its place. Called with
// the queue locked.
void McuIProcessThread::supersede(const ChangeOrder& order)
{
    auto latest = m_latest.find(order.record);
    if (latest == m_latest.end())
        return;
    const auto at = latest->second;
    m_latest.erase(latest);
    MCUProcessDataBlock* old = *at;
    uncount(*old);
    bool on = false;
    MCUProcessDataBlock* before = at != m_messageList.begin() ? *std::prev(at) : nullptr;
    const size_t beforeCost = before != nullptr ? cost(*before) : 0;
    if (!WindowCountStepOf(*old, on)) {
        m_messageList.erase(at);
    } else if (before != nullptr && isCountBlock(*before) && addStep(*before, on)) {
        m_queuedBytes += cost(*before) - beforeCost;
        m_messageList.erase(at);
    } else {
        *at = countBlock(*old, on);
        count(**at);
    }
    delete old;
}

// Called with the queue locked, as a block joins the queue and as it leaves it (replaced, or its handler done).
void McuIProcessThread::count(const MCUProcessDataBlock& block)
{
    m_queuedBytes += cost(block);
    m_queuedWorkMs += block.m_workMs;
    if (block.m_workMs > 0)
        m_workOf[block.ipcHeader.uiid] += block.m_workMs;
}

void McuIProcessThread::uncount(const MCUProcessDataBlock& block)
{
    m_queuedBytes -= cost(block);
    m_queuedWorkMs -= block.m_workMs;
    if (block.m_workMs == 0)
        return;
    auto of = m_workOf.find(block.ipcHeader.uiid);
    if (of != m_workOf.end() && (of->second -= block.m_workMs) == 0)
        m_workOf.erase(of);
}

int McuIProcessThread::Init()
{
    return m_thread.Start([this] { doProcess(); });
}

void McuIProcessThread::addMessageToList(MCUProcessDataBlock* block)
{
    if (block == nullptr)
        return;
    // Before the queue lock: the count reads the settings of the general record under the model lock.
    block->m_workMs = ChangeWorkMs(*block);
    {
        std::lock_guard<std::mutex> lock(m_processLstMenux);
        const ChangeOrder order = OrderOf(*block);
        if (order.barrier)
            m_latest.clear();
        if (order.supersedes)
            supersede(order);
        m_messageList.push_back(block);
        count(*block);
        if (order.supersedes)
            m_latest[order.record] = std::prev(m_messageList.end());
    }
    m_changed.notify_all();
}

// Called with the queue locked.
bool McuIProcessThread::hasRoom(uint32_t sender) const
{
    if (m_queuedBytes >= kQueueByteLimit)
        return false;
    const bool busy = m_workOf.find(sender) != m_workOf.end();
    return m_queuedWorkMs < (busy ? kBusySenderWorkLimitMs : kWorkLimitMs);
}

// Called with the queue locked: whether `sender` has requests held or one running from the held ones.
bool McuIProcessThread::holds(uint32_t sender) const
{
    return m_held.find(sender) != m_held.end() || (m_heldRunning && m_heldRunningSender == sender);
}

bool McuIProcessThread::MayGoNow(uint32_t sender, bool write)
{
    std::lock_guard<std::mutex> lock(m_processLstMenux);
    return !holds(sender) && (!write || hasRoom(sender));
}

bool McuIProcessThread::Hold(uint32_t sender, bool write, size_t bytes, const void* owner,
                             std::function<void()> request, const std::function<bool()>& stop)
{
    // The stop request of the caller's thread does not signal this queue: it is looked at every few milliseconds.
    constexpr auto kStopLook = std::chrono::milliseconds(20);
    std::unique_lock<std::mutex> lock(m_processLstMenux);
    // One request is held however large it is.
    auto full = [&] {
        return m_heldCount >= kHeldLimit || (m_heldCount > 0 && m_heldBytes + bytes > kHeldByteLimit);
    };
    while (full()) {
        if (stop && stop())
            return false;
        m_changed.wait_for(lock, kStopLook, [&] { return !full(); });
    }
    std::deque<HeldRequest>& mine = m_held[sender];
    const bool first = mine.empty();
    mine.push_back(HeldRequest {std::move(request), write, bytes, owner});
    // A sender whose held request is running takes its next turn once that is done.
    if (first && !(m_heldRunning && m_heldRunningSender == sender))
        m_heldTurns.push_back(sender);
    ++m_heldCount;
    m_heldBytes += bytes;
    lock.unlock();
    m_changed.notify_all();
    return true;
}

void McuIProcessThread::DropHeld(const void* owner)
{
    {
        std::lock_guard<std::mutex> lock(m_processLstMenux);
        for (auto it = m_held.begin(); it != m_held.end();) {
            std::deque<HeldRequest>& requests = it->second;
            for (auto r = requests.begin(); r != requests.end();) {
                if (r->owner != owner) {
                    ++r;
                    continue;
                }
                --m_heldCount;
                m_heldBytes -= r->bytes;
                r = requests.erase(r);
            }
            it = requests.empty() ? m_held.erase(it) : std::next(it);
        }
        m_heldTurns.erase(std::remove_if(m_heldTurns.begin(), m_heldTurns.end(),
                                         [this](uint32_t sender) { return m_held.find(sender) == m_held.end(); }),
                          m_heldTurns.end());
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
// Its work counts until the handler is done: a write answered meanwhile waits for it too.
bool McuIProcessThread::handleOne(std::unique_lock<std::mutex>& lock)
{
    if (m_messageList.empty())
        return false;
    std::unique_ptr<MCUProcessDataBlock> block(m_messageList.front());
    if (block) {
        const ChangeOrder order = OrderOf(*block);
        auto latest = m_latest.find(order.record);
        if (order.supersedes && latest != m_latest.end() && latest->second == m_messageList.begin())
            m_latest.erase(latest);
    }
    m_messageList.pop_front();
    m_busy = true;
    lock.unlock();
    if (block)
        dispatch(block.get());
    // Handlers set fields that the periodic jobs watch (window switches, input-backup and no-signal requests).
    McuAsynTask::instance()->Wake();
    lock.lock();
    if (block)
        uncount(*block);
    block.reset();
    m_busy = false;
    m_changed.notify_all();
    return true;
}

// Called with the queue locked: the first sender in turn whose first held request may go.
bool McuIProcessThread::nextHeld(uint32_t& sender) const
{
    for (uint32_t s : m_heldTurns) {
        auto held = m_held.find(s);
        if (held == m_held.end())
            continue; // cannot happen: a sender is in turn while it has requests held
        if (!held->second.front().write || hasRoom(s)) {
            sender = s;
            return true;
        }
    }
    return false;
}

// Runs the first held request that may go, with the queue unlocked; its sender then waits for its next turn.
bool McuIProcessThread::runHeld(std::unique_lock<std::mutex>& lock)
{
    uint32_t sender = 0;
    if (!nextHeld(sender))
        return false;
    auto held = m_held.find(sender);
    HeldRequest request = std::move(held->second.front());
    held->second.pop_front();
    if (held->second.empty())
        m_held.erase(held);
    m_heldTurns.erase(std::find(m_heldTurns.begin(), m_heldTurns.end(), sender));
    --m_heldCount;
    m_heldBytes -= request.bytes;
    m_heldRunning = true;
    m_heldRunningSender = sender;
    m_busy = true;
    lock.unlock();
    m_changed.notify_all(); // room for a request the link holds
    request.run();
    request.run = nullptr;
    lock.lock();
    m_heldRunning = false;
    m_busy = false;
    if (m_held.find(sender) != m_held.end())
        m_heldTurns.push_back(sender);
    m_changed.notify_all();
    return true;
}

void McuIProcessThread::doProcess()
{
    std::unique_lock<std::mutex> lock(m_processLstMenux);
    uint32_t sender = 0;
    while (!m_thread.StopRequested()) {
        // Held requests first, every one that may go: a handler just done has made room for them.
        if (!runHeld(lock) && !handleOne(lock))
            m_changed.wait(lock, [&] {
                return m_thread.StopRequested() || !m_messageList.empty() || nextHeld(sender);
            });
    }
}

void McuIProcessThread::StopAndJoin() { m_thread.StopAndJoin([this] { wake(); }); }

bool McuIProcessThread::WaitIdle(int timeoutMs)
{
    std::unique_lock<std::mutex> lock(m_processLstMenux);
    return m_changed.wait_for(lock, std::chrono::milliseconds(timeoutMs),
                              [this] { return m_messageList.empty() && m_held.empty() && !m_busy; });
}

int McuIProcessThread::ProcessPending()
{
    int handled = 0;
    std::unique_lock<std::mutex> lock(m_processLstMenux);
    for (;;) {
        if (runHeld(lock))
            continue;
        if (!handleOne(lock))
            break;
        ++handled;
    }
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

size_t McuIProcessThread::QueuedBytes()
{
    std::lock_guard<std::mutex> lock(m_processLstMenux);
    return m_queuedBytes;
}

unsigned long McuIProcessThread::QueuedWorkMs()
{
    std::lock_guard<std::mutex> lock(m_processLstMenux);
    return m_queuedWorkMs;
}

size_t McuIProcessThread::HeldCount()
{
    std::lock_guard<std::mutex> lock(m_processLstMenux);
    return m_heldCount;
}

} // namespace ZORV_VNTC
