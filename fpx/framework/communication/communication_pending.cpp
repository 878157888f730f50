#include "http/httpservice.h"
#include "qipcservice.h"

#include "pending.h"

namespace ZORV {

CommunicationClientInterface::CommunicationClientInterface(ENUM_ObjectIndex index) : ZorvGeneralObject(index) {}

bool CommunicationClientInterface::SendMsg(const QByteArray&)
{
    FPX_NOT_BUILT("CommunicationClientInterface::SendMsg");
    return false;
}

QiPCService::QiPCService(ENUM_ObjectIndex index) : CommunicationClientInterface(index) {}

void QiPCService::QipcInit() { FPX_NOT_BUILT("QiPCService::QipcInit"); }

bool QiPCService::Initalize()
{
    FPX_NOT_BUILT("QiPCService::Initalize");
    return false;
}

httpService::httpService(ENUM_ObjectIndex index) : CommunicationClientInterface(index) {}

} // namespace ZORV
