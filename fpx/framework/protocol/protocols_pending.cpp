#include "proto4rd.h"

#include "pending.h"

namespace ZORV {

Proto4rd::Proto4rd(ENUM_ObjectIndex index) : ProtocolInterface(index) {}

// Start-up goes on to its end while the REST protocol is not there.
bool Proto4rd::initialize()
{
    FPX_NOT_BUILT("Proto4rd::initialize");
    return true;
}

void Proto4rd::HandleMenuValueChanged(ENUM_MenuIndex, const QString&)
{
    FPX_NOT_BUILT("Proto4rd::HandleMenuValueChanged");
}

void Proto4rd::slot_ValueChanged(QString, ENUM_MenuIndex) { FPX_NOT_BUILT("Proto4rd::slot_ValueChanged"); }

} // namespace ZORV
