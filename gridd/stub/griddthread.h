#pragma once
// One long-running thread of the daemon (receive, change worker, periodic task, FPGA report thread): started
// joinable, with a stop flag its body polls and a join path. The daemon never stops its threads; tests do.

#include <atomic>
#include <functional>
#include <pthread.h>
#include <string>

namespace ZORV_VNTC {

class GriddThread {
public:
    // `logPrefix` starts every log line about the thread ("McuIProcessThread::CreateThread()").
    explicit GriddThread(std::string logPrefix) : m_logPrefix(std::move(logPrefix)) {}
    ~GriddThread() = default;
    GriddThread(const GriddThread&) = delete;
    GriddThread& operator=(const GriddThread&) = delete;

    // Clears the stop flag and starts `body`; VNTC_OK (also when it already runs), VNTC_E_FAIL with an Error line
    // when the thread cannot be created.
    int Start(std::function<void()> body);
    // Raises the stop flag; the body ends at its next check.
    void RequestStop() { m_stop = true; }
    bool StopRequested() const { return m_stop.load(); }
    // Raises the stop flag, runs `wake` (to wake a body that waits), joins the thread and clears the flag again.
    void StopAndJoin(const std::function<void()>& wake = {});
    bool Started() const { return m_started; }

private:
    static void* Run(void* self);

    std::string m_logPrefix;
    std::function<void()> m_body;
    std::atomic<bool> m_stop {false};
    pthread_t m_handle {};
    bool m_started = false;
};

} // namespace ZORV_VNTC
