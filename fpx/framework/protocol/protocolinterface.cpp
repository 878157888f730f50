#include "protocolinterface.h"

namespace ZORV {

ProtocolInterface::ProtocolInterface(ENUM_ObjectIndex index) : ZorvGeneralObject(index) {}

bool ProtocolInterface::GetValueByIndexSYN(ENUM_MenuIndex, QString*) { return true; }

void ProtocolInterface::slot_ValueChanged(QString, ENUM_MenuIndex) {}

} // namespace ZORV
