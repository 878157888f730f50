#pragma once
// Reports to the panel made while the daemon starts, up to its ready report. The panel builds its picture of the
// device from them once; a report that cannot be sent then (the panel's task not yet known to the link, the relay
// busy or restarting) is kept, with every start-up report made after it, and sent again in order at the next runs
// of the periodic task's panel link, so that the panel gets each of them once the link works. Of several reports
// of one register only the last is kept. After the ready report, or when nothing could be sent for
// kMaxStalledRuns runs of the panel link, failed reports are only logged, as any other send.

#include <cstddef>
#include <cstdint>
#include <deque>
#include <mutex>
#include <vector>

namespace ZORV_VNTC {

class StartupReports {
public:
    static StartupReports* getInstance();
    static void deleteInstance();

    // Reports one register write to `uiid` through the relay task `task`. True with `result` the send's when it
    // was tried now (0: sent); false when it waits behind earlier start-up reports that are still kept.
    bool Send(uint32_t task, uint32_t uiid, uint32_t reg, const uint8_t* bytes, size_t length, int& result);

    // The panel link's run: sends the kept reports in order until one fails.
    void Resend();

    // Whether reports wait to be sent again.
    bool Pending();

    // Reports kept at most (one a register), and the runs of the panel link without any progress before the kept
    // reports are given up.
    static constexpr size_t kMaxKept = 64;
    static constexpr unsigned kMaxStalledRuns = 300; // the panel link runs every 100 ticks: about 30 s

private:
    StartupReports() = default;
    ~StartupReports() = default;

    struct Kept {
        uint32_t task;
        uint32_t reg;
        std::vector<uint8_t> bytes;
    };
    void keep(uint32_t task, uint32_t reg, const uint8_t* bytes, size_t length);
    void sent(uint32_t reg);

    static StartupReports* m_pInstance;
    static std::mutex m_lock;

    std::mutex m_mutex; // held while the kept reports are sent, so that a new one never overtakes them
    std::deque<Kept> m_kept;
    bool m_startupOver = false;
    unsigned m_stalledRuns = 0;
};

} // namespace ZORV_VNTC
