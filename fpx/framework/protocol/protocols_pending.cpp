/*
 * Answers false from initialize, so a caller that tests the result takes this protocol as not
 * ready; the slots and ResetTimer only invoke FPX_NOT_BUILT with their names.
 */
#include "proto3rd.h"

#include "pending.h"

namespace ZORV {

Proto3rd::Proto3rd(ENUM_ObjectIndex index) : ProtocolInterface(index) {}

bool Proto3rd::initialize()
{
    FPX_NOT_BUILT("Proto3rd::initialize");
    return false;
}

void Proto3rd::slot_ValueChanged(QString, ENUM_MenuIndex) { FPX_NOT_BUILT("Proto3rd::slot_ValueChanged"); }

void Proto3rd::slot_ComLinkState() { FPX_NOT_BUILT("Proto3rd::slot_ComLinkState"); }

void Proto3rd::ResetTimer() { FPX_NOT_BUILT("Proto3rd::ResetTimer"); }

void Proto3rd::slot_SendData() { FPX_NOT_BUILT("Proto3rd::slot_SendData"); }

} // namespace ZORV
