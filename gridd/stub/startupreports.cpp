/*
 * Sends panel reports through McuKRXThread::Send and holds back those that fail while the start-up
 * lasts. Send appends to the queue and Resend drains it from the front; one mutex guards the
 * queue, the stall counter and the over flag. The start-up ends when the ready report gets out or
 * when Resend gives up, and from then on Send passes reports straight through.
 */
#include "startupreports.h"

#include "mcuasyntask.h"
#include "mcukrxthread.h"
#include "registermap.h"
#include "singleton.h"
#include "slottask.h"
#include "vntctrace.h"

#include <algorithm>

namespace ZORV_VNTC {

VNTC_SINGLETON(StartupReports)

bool StartupReports::Send(uint32_t task, uint32_t uiid, uint32_t reg, const uint8_t* bytes, size_t length,
                          int& result)
{
    bool kept = false;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (uiid != SlotTask(zorv::kTaskFpx) || m_startupOver) {
            result = McuKRXThread::Send(task, bytes, length);
            return true;
        }
        if (!m_kept.empty()) {
            // keep runs before the size is logged, so the queue holds at least this report and
            // size() - 1 cannot wrap.
            keep(task, reg, bytes, length);
            VNTC_LOG(kTraceInfo, "SendMsg: report " << CTrace::hex << reg << " waits behind "
                                                    << static_cast<unsigned long>(m_kept.size() - 1)
                                                    << " start-up reports kept for the panel");
            result = 0;
            return false;
        }
        result = McuKRXThread::Send(task, bytes, length);
        if (result == 0) {
            sent(reg);
            return true;
        }
        keep(task, reg, bytes, length);
        // Wake waits for the end of this scope, so it is called with m_mutex released.
        kept = true;
        VNTC_LOG(kTraceError, "SendMsg: start-up report " << CTrace::hex << reg
                                                          << " kept for the panel, sent again at the panel link");
    }
    // The panel link runs at the next pass of the periodic task, also when it has nothing else to do.
    if (kept)
        McuAsynTask::instance()->Wake();
    // True also for a report just kept: the caller still gets the failing result of the try.
    return true;
}

void StartupReports::Resend()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_kept.empty())
        return;
    bool moved = false;
    while (!m_kept.empty()) {
        const Kept& k = m_kept.front();
        const int result = McuKRXThread::Send(k.task, k.bytes.data(), k.bytes.size());
        if (result != 0) {
            VNTC_LOG(kTraceInfo, "SendMsg: start-up report " << CTrace::hex << k.reg << " still not sent, ret = "
                                                             << result);
            break;
        }
        VNTC_LOG(kTraceInfo, "SendMsg: start-up report " << CTrace::hex << k.reg << " sent again");
        // Copied first, because k refers to the front element that pop_front destroys.
        const uint32_t reg = k.reg;
        m_kept.pop_front();
        moved = true;
        sent(reg);
    }
    // One report sent is progress enough to restart the count; with the limit at 300, stalled runs
    // 1 to 300 return below and the 301st gives up.
    m_stalledRuns = moved ? 0 : m_stalledRuns + 1;
    if (m_kept.empty() || m_stalledRuns <= kMaxStalledRuns)
        return;
    for (const Kept& k : m_kept)
        VNTC_LOG(kTraceError, "SendMsg: start-up report " << CTrace::hex << k.reg << " given up: the panel got "
                                                          << "nothing for " << kMaxStalledRuns << " runs");
    m_kept.clear();
    m_startupOver = true;
}

bool StartupReports::Pending()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return !m_kept.empty();
}

// Called with m_mutex held. The last report of a register stands, in the place of its making.
void StartupReports::keep(uint32_t task, uint32_t reg, const uint8_t* bytes, size_t length)
{
    m_kept.erase(std::remove_if(m_kept.begin(), m_kept.end(), [reg](const Kept& k) { return k.reg == reg; }),
                 m_kept.end());
    // Tested after the erase, so a full queue of 64 replaces a register's report without loss (64,
    // 63, 64), while a new register pushes out the oldest.
    if (m_kept.size() >= kMaxKept) {
        VNTC_LOG(kTraceError, "SendMsg: start-up report " << CTrace::hex << m_kept.front().reg
                                                          << " given up: too many kept for the panel");
        m_kept.pop_front();
    }
    m_kept.push_back(Kept {task, reg, std::vector<uint8_t>(bytes, bytes + length)});
}

// Called with m_mutex held. The ready report is the last of the start-up.
void StartupReports::sent(uint32_t reg)
{
    // Reached after a successful send, so a ready report that is merely kept leaves the start-up
    // open.
    if (reg == zorv::reg::kReadyReport)
        m_startupOver = true;
}

} // namespace ZORV_VNTC
