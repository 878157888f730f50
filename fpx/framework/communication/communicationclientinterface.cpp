/*
 * Passes the registry index on to the general object; nothing else happens.
 */
#include "communicationclientinterface.h"

namespace ZORV {

CommunicationClientInterface::CommunicationClientInterface(ENUM_ObjectIndex index) : ZorvGeneralObject(index) {}

} // namespace ZORV
