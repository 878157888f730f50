#pragma once
// The hub of the message link: owns the link and the FPGA report thread, and the lock over the destination
// check, the dispatch and the answer of one request.

#include "TimerWrapper.h"
#include "vntcmessagestruct.h"

#include <list>
#include <memory>

namespace ZORV_VNTC {

class McuKRXThread;
class FpgaReportThread;

class StubUtil {
public:
    static StubUtil* getInstance();

    // Loads every parameter record from flash and starts the change worker.
    void initialize();
    // Opens the IPC link and starts its threads; true when that worked.
    bool creatKRXComm();
    // Starts the FPGA report thread; true when that worked.
    bool creatFpgaComm();
    // Hands a report to the send path; a refusal is only logged.
    void sendMsg(KRX_proto3rd* record);
    // Destination check, dispatch and answer of one request.
    void onDataRecvFromKRX(KRX_proto3rd* record);
    bool checkSelfDeviceRequest(KRX_proto3rd* record);

    std::shared_ptr<McuKRXThread> link() const { return m_McuKRXThreadPtr; }
    std::shared_ptr<FpgaReportThread> fpgaReports() const { return m_FpgaReportThreadPtr; }

    // Tests: stop the link's threads and forget the link; or use a link whose threads were never started.
    void StopLinkForTest();
    void UseLinkForTest(std::shared_ptr<McuKRXThread> link) { m_McuKRXThreadPtr = std::move(link); }

private:
    StubUtil() = default;
    ~StubUtil();

    [[maybe_unused]] bool m_bInitOk = false; // not read anywhere
    CMutexThread m_stubMenux;
    std::list<KRX_proto3rd> m_lstThirdProtoVNTCMsg;
    std::shared_ptr<McuKRXThread> m_McuKRXThreadPtr;
    std::shared_ptr<FpgaReportThread> m_FpgaReportThreadPtr;
    uint32_t m_DeviceSequseID = 0;
};

} // namespace ZORV_VNTC
