/*
 * Two constructors that only pass the registry index up, and HTTP client overrides that answer
 * false without reading their arguments, so a caller sees the message as not taken.
 */
#include "communicationclientinterface.h"
#include "http/httpservice.h"

#include "pending.h"

namespace ZORV {

CommunicationClientInterface::CommunicationClientInterface(ENUM_ObjectIndex index) : ZorvGeneralObject(index) {}

httpService::httpService(ENUM_ObjectIndex index) : CommunicationClientInterface(index) {}

bool httpService::BuildHandshake(const ZorvObject*, QMap<QString, QString>)
{
    FPX_NOT_BUILT("httpService::BuildHandshake");
    return false;
}

bool httpService::SendMsg(void*)
{
    FPX_NOT_BUILT("httpService::SendMsg");
    return false;
}

} // namespace ZORV
