#include "fpgareportthread.h"

#include "pending.h"
#include "vntcresult.h"

namespace ZORV_VNTC {

int FpgaReportThread::Init() { return CreateThread(); }

int FpgaReportThread::CreateThread()
{
    VNTC_NOT_BUILT("FPGA report thread");
    return VNTC_E_FAIL;
}

int FpgaReportThread::Release()
{
    m_bExitFpgaReportThread = true;
    return 0;
}

} // namespace ZORV_VNTC
