#pragma once
// The FPGA report thread: waits for report packets of the video FPGA and hands input timings to the periodic
// task's filter and genlock measurements to the data model.

#include <atomic>
#include <pthread.h>

namespace ZORV_VNTC {

class FpgaReportThread {
public:
    FpgaReportThread() = default;
    ~FpgaReportThread() { UnInit(); }

    int Init();
    int CreateThread();
    int Release();
    int UnInit() { return Release(); }

private:
    pthread_t m_dwFpgaReportThreadID {};
    pthread_t m_hFpgaReportThread {};
    std::atomic<bool> m_bExitFpgaReportThread {false};
};

} // namespace ZORV_VNTC
