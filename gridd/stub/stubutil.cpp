/*
 * Connects the parts of the message link: start-up loading, creation of the two communication
 * threads, and the handling of one received request. A request passes through onDataRecvFromKRX,
 * where it is address-checked, dispatched to Tshl_ctl if it qualifies, and then answered through
 * the link. m_stubMenux is held over that whole path, so requests are handled one after another.
 */
#include "stubutil.h"

#include "data_common.h"
#include "driverutil.h"
#include "fpgareportthread.h"
#include "mcukrxthread.h"
#include "mcuprocessthread.h"
#include "modellock.h"
#include "startupreports.h"
#include "tshl_ctl.h"
#include "vntcresult.h"
#include "vntctrace.h"
#include "vntcutil.h"

namespace ZORV_VNTC {

StubUtil* StubUtil::getInstance()
{
    static StubUtil hub;
    return &hub;
}

StubUtil::~StubUtil() { DriverUtil::getInstance()->unInitialize(); }

void StubUtil::initialize()
{
    StartupReports::getInstance(); // made here, before any thread that reports starts
    VNTC_LOG(kTraceInfo, "initialize... enter InitParaTableFromFlash ");
    Data_Global::getInstance()->InitParaTableFromFlash();
    VNTC_LOG(kTraceInfo, "initialize. RK7P .. ");
    McuIProcessThread::instance()->Init();
}

bool StubUtil::creatKRXComm()
{
    // The object is made once and stays even when Init fails, so a later call runs Init again on
    // the same one.
    if (!m_McuKRXThreadPtr)
        m_McuKRXThreadPtr = std::make_shared<McuKRXThread>();
    return m_McuKRXThreadPtr->Init() == VNTC_OK;
}

bool StubUtil::creatFpgaComm()
{
    if (!m_FpgaReportThreadPtr)
        m_FpgaReportThreadPtr = std::make_shared<FpgaReportThread>();
    return m_FpgaReportThreadPtr->Init() == VNTC_OK;
}

void StubUtil::sendMsg(KRX_proto3rd* record) { McuKRXThread::SendMsg(record); }

bool StubUtil::checkSelfDeviceRequest(KRX_proto3rd* record)
{
    const ThirdProtoVNTCMsg& msg = record->proto;
    VNTC_LOG(kTraceInfo, "Check sequence number, protoReply m_ucDestinationAddrerss = "
                             << CTrace::hex << static_cast<unsigned int>(msg.m_ucDestinationAddrerss)
                             << ", sequse id = " << CTrace::hex << m_DeviceSequseID);
    if (msg.m_ucDestinationAddrerss != m_DeviceSequseID) {
        // Accepted all the same; a check-value error is kept, so such a frame is never dispatched.
        VNTC_LOG(kTraceError, "=== checkSelfDeviceRequest ===Not this ZVN7700's Msg, addr = "
                                  << CTrace::hex << static_cast<unsigned int>(msg.m_ucDestinationAddrerss)
                                  << " sequse id = " << CTrace::hex << m_DeviceSequseID);
    }
    return true;
}

void StubUtil::onDataRecvFromKRX(KRX_proto3rd* record)
{
    CMutexGuardT<CMutexThread> guard(m_stubMenux);
    checkSelfDeviceRequest(record);
    // A record with another ack or device type skips the dispatch but is still answered, for
    // example one that arrives with ack 2 for a wrong check value.
    if (record->proto.m_ucAck == JSHL_OK && record->proto.m_ucDeviceType == 0) {
        // Taken inside m_stubMenux and released before the answer; code that needs both locks must
        // keep this order.
        ModelGuard model;
        Tshl_ctl::getInstance()->Ssh_startSendCard(record);
    }
    if (m_McuKRXThreadPtr)
        m_McuKRXThreadPtr->ReplyMsg(record);
}

void StubUtil::StopLinkForTest()
{
    // The threads are joined before the pointer is dropped; whoever got it from link() still keeps
    // the object alive.
    if (m_McuKRXThreadPtr)
        m_McuKRXThreadPtr->StopAndJoin();
    m_McuKRXThreadPtr.reset();
}

} // namespace ZORV_VNTC
