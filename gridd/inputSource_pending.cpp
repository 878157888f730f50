// Operations of the input sources that the daemon does not do yet (EDID images and board services): each logs and
// changes nothing.

#include "inputSource.h"
#include "pending.h"

namespace ZORV_VNTC {

void InputSource::ReadEDIDInfo(uint8_t, uint8_t, uint8_t*) { VNTC_NOT_BUILT("ReadEDIDInfo"); }

void InputSource::EDIDSetByMode(uint8_t, uint16_t, uint16_t, uint16_t) { VNTC_NOT_BUILT("EDIDSetByMode"); }

void InputSource::InputMcuPackDeal(int, const unsigned char*) { VNTC_NOT_BUILT("input-board report"); }

// 0 is what an input whose board cannot be read gives: RGB full range.
uint8_t InputSource::ReadCscFromMcu(uint8_t)
{
    VNTC_NOT_BUILT("ReadCscFromMcu");
    return 0;
}

void InputSource::InputHdcpSet(uint8_t, uint8_t) { VNTC_NOT_BUILT("InputHdcpSet"); }

uint8_t InputSource::SetMcuFunSpeed(uint8_t, uint8_t)
{
    VNTC_NOT_BUILT("SetMcuFunSpeed");
    return 1;
}

uint8_t InputSource::GetHwVersion()
{
    VNTC_NOT_BUILT("GetHwVersion");
    return 0;
}

void InputSource::OutputRest() { VNTC_NOT_BUILT("OutputRest"); }

} // namespace ZORV_VNTC
