// The device's Ethernet address. The network library holds it; the general record keeps a copy that the panel
// shows and PC software reads. Addresses travel to and from the library as dotted texts in 16-byte buffers, and
// every text is taken only when it is a whole address (four parts 0 to 255), so that no field is filled from a
// part of one and no buffer is written past its end.

#include "data_common.h"
#include "driverutil.h"
#include "hardwarewaits.h"
#include "ipaddress.h"
#include "mcuasyntask.h"
#include "tprocess_ctl.h"
#include "vntctrace.h"
#include "zorv_netinfo.h"

#include <cstddef>
#include <cstring>

namespace ZORV_VNTC {

namespace {

static_assert(kIpTextSize == ZORV_NETINFO_ADDR_MAX, "the library's address buffers");

// Used when the library cannot tell the static address at start-up.
const char kDefaultIp[] = "192.168.0.10";
const char kDefaultMask[] = "255.255.255.0";
const char kDefaultGw[] = "192.168.0.1";

struct AddressTexts {
    char ip[kIpTextSize] = {};
    char mask[kIpTextSize] = {};
    char gw[kIpTextSize] = {};
};

template <class Part>
void store(const uint16_t (&parts)[4], Part (&field)[4])
{
    for (int i = 0; i < 4; ++i)
        field[i] = static_cast<Part>(parts[i]);
}

// The address, mask and gateway of the record as the panel's report carries them (20 bytes from IpAdr on).
void reportAddress(const GeneralVal_T& v)
{
    uint8_t bytes[sizeof(GeneralVal_T)];
    std::memcpy(bytes, &v, sizeof bytes);
    Tprocess_ctl::SendIpNotify(bytes + offsetof(GeneralVal_T, IpAdr));
}

} // namespace

void Data_Global::Init_IP()
{
    VR_State.DhcpEn = DriverUtil::getInstance()->GetDhcpMode() != 0 ? kDhcpOn : 0;
    // With DHCP the fields keep what flash held; the lease is read after the next change to DHCP.
    if (VR_State.DhcpEn == kDhcpOn)
        return;

    AddressTexts t;
    int mode = 0;
    const int result = netinfo_get_curr_ip(t.ip, t.mask, t.gw, &mode);
    uint16_t ip[4], mask[4], gw[4];
    bool taken = result == 0;
    if (!taken)
        VNTC_LOG(kTraceError, "get curip error:" << result);
    else if (!ParseDottedAddress(t.ip, ip) || !ParseDottedAddress(t.mask, mask) || !ParseDottedAddress(t.gw, gw)) {
        VNTC_LOG(kTraceError, "get curip error: not an address, ip " << t.ip << " mask " << t.mask << " gw " << t.gw);
        taken = false;
    }
    if (!taken) {
        std::memcpy(t.ip, kDefaultIp, sizeof kDefaultIp);
        std::memcpy(t.mask, kDefaultMask, sizeof kDefaultMask);
        std::memcpy(t.gw, kDefaultGw, sizeof kDefaultGw);
        ParseDottedAddress(t.ip, ip);
        ParseDottedAddress(t.mask, mask);
        ParseDottedAddress(t.gw, gw);
    }
    store(ip, VR_State.IpAdr);
    store(mask, VR_State.SubMask);
    store(gw, VR_State.GateWay);
    VNTC_LOG(kTraceInfo, "IP=" << t.ip);
    VNTC_LOG(kTraceInfo, "MASK" << t.mask);
    VNTC_LOG(kTraceInfo, "GW" << t.gw);
}

void Data_Global::IpChangedHandler()
{
    AddressTexts t;
    if (VR_State.DhcpEn == kDhcpOn) {
        const int result = netinfo_set_eth_mode(1);
        Data_Basic::getInstance()->Sys_Delay(kDhcpSwitchSettleMs);
        dhcp_flg = true;
        // The DHCP job of the periodic task now has a lease to wait for.
        McuAsynTask::instance()->Wake();
        if (result != 0)
            VNTC_LOG(kTraceError, "set dhcp error:" << result);
        return;
    }

    dhcp_flg = false;
    VNTC_LOG(kTraceInfo, "Global_StatusWithIPChanged enter:");
    // A part above 255 is no address: the interface keeps the one it has.
    if (!FormatDottedAddress(VR_State.IpAdr, t.ip) || !FormatDottedAddress(VR_State.SubMask, t.mask)
        || !FormatDottedAddress(VR_State.GateWay, t.gw)) {
        VNTC_LOG(kTraceError, "set curip error: a part above 255, ipaddr:" << IpAddressText(VR_State));
        return;
    }
    VNTC_LOG(kTraceInfo, "ipaddr:" << t.ip << ", netmask: " << t.mask << ", gw:" << t.gw);
    netinfo_set_eth_mode(0);
    const int result = netinfo_set_curr_ip(t.ip, t.mask, t.gw);
    if (result != 0)
        VNTC_LOG(kTraceError, "set curip error:" << result);
}

void Data_Global::DhcpHandle()
{
    if (!dhcp_flg)
        return;
    AddressTexts t;
    int mode = 0;
    const int result = netinfo_get_curr_ip(t.ip, t.mask, t.gw, &mode);
    // A query that failed has no lease in it: the record keeps its address and the next call asks again.
    if (result != 0) {
        VNTC_LOG(kTraceError, "get curip error:" << result);
        return;
    }
    uint16_t ip[4], mask[4], gw[4];
    if (!ParseDottedAddress(t.ip, ip) || !ParseDottedAddress(t.mask, mask) || !ParseDottedAddress(t.gw, gw)) {
        VNTC_LOG(kTraceError, "get curip error: not an address, ip " << t.ip << " mask " << t.mask << " gw " << t.gw);
        return;
    }

    store(ip, VR_State.IpAdr);
    for (int i = 0; i < 4; ++i)
        VNTC_LOG(kTraceInfo, "IpChangedHandler : VR_State.IpAdr[i]:" << VR_State.IpAdr[i]);
    // 0.0.0.0: DHCP has given no address yet.
    if (VR_State.IpAdr[0] == 0)
        return;
    store(mask, VR_State.SubMask);
    if (VR_State.SubMask[0] == 0)
        return;
    store(gw, VR_State.GateWay);
    if (VR_State.GateWay[0] == 0)
        return;

    VNTC_LOG(kTraceInfo, "IP=" << t.ip);
    VNTC_LOG(kTraceInfo, "MASK" << t.mask);
    VNTC_LOG(kTraceInfo, "GW" << t.gw);
    dhcp_flg = false;
    VNTC_LOG(kTraceInfo, "IpChangedHandler : ipaddr00:" << IpAddressText(VR_State));
    reportAddress(VR_State);
}

} // namespace ZORV_VNTC
