/*
 * Answers the C calls for the simulated address, Ethernet mode and PC links. Queries read the
 * files afresh, so they see what earlier calls stored; nothing is cached here between calls.
 * Setters write to net.state, except that the mode goes to the system-configuration store.
 */
#include "zorv_netinfo.h"

#include "netsettings.h"
#include "zorv_fault.h"
#include "zorv_kvfile.h"

#include <cstdio>
#include <string>

namespace {

using namespace zorv::platform;

struct Address {
    std::string ip, mask, gw;
};

int ethMode()
{
    // A missing or non-numeric mode counts as static; other non-zero numbers, such as 2, count as
    // DHCP.
    const auto text = kvGet(sysconfStorePath(), "ethmode");
    return text && kvParseInt(*text).value_or(0) != 0 ? 1 : 0;
}

bool lookupAddress(const NetSettings& s, const char* ipKey, const char* maskKey, const char* gwKey, Address& out)
{
    const auto ip = s.get(ipKey);
    const auto mask = s.get(maskKey);
    const auto gw = s.get(gwKey);
    // All three or none: `out` stays untouched when one is absent. Each key is resolved alone, so
    // they may come from different files.
    if (!ip || !mask || !gw)
        return false;
    out = {*ip, *mask, *gw};
    return true;
}

// What a DHCP query answers now.
bool dhcpAddress(const NetSettings& s, Address& out)
{
    if (zorv_fault_take(ZORV_FAULT_NETINFO_DHCP))
        return false;
    const std::string answer = s.get("dhcp").value_or("ok");
    if (answer == "pending") {
        out = {"0.0.0.0", "0.0.0.0", "0.0.0.0"};
        return true;
    }
    // An absent "dhcp" key counts as ok; words other than ok and pending fail the query.
    return answer == "ok" && lookupAddress(s, "dhcp_ip", "dhcp_mask", "dhcp_gw", out);
}

void copyAddress(char* to, const std::string& from) { std::snprintf(to, ZORV_NETINFO_ADDR_MAX, "%s", from.c_str()); }

} // namespace

extern "C" int netinfo_get_curr_ip(char* ip, char* mask, char* gw, int* value)
{
    if (ip == nullptr || mask == nullptr || gw == nullptr)
        return -1;
    const NetSettings settings;
    const int mode = ethMode();
    Address a;
    const bool known = mode == 1 ? dhcpAddress(settings, a) : lookupAddress(settings, "ip", "mask", "gw", a);
    // All three are checked before the first copy, so a bad gateway cannot leave a new ip beside
    // an old mask.
    if (!known || !isDottedAddress(a.ip.c_str()) || !isDottedAddress(a.mask.c_str())
        || !isDottedAddress(a.gw.c_str()))
        return -1;
    copyAddress(ip, a.ip);
    copyAddress(mask, a.mask);
    copyAddress(gw, a.gw);
    if (value != nullptr)
        *value = mode;
    return 0;
}

extern "C" int netinfo_set_curr_ip(const char* ip, const char* mask, const char* gw)
{
    // This also refuses NULL, before the texts go into the update list.
    if (!isDottedAddress(ip) || !isDottedAddress(mask) || !isDottedAddress(gw))
        return -1;
    if (zorv_fault_take(ZORV_FAULT_NETINFO_SETIP))
        return -1;
    // Stored in DHCP mode too, but reported only once the mode is static.
    return setNetState({{"ip", ip}, {"mask", mask}, {"gw", gw}}) ? 0 : -1;
}

extern "C" int netinfo_set_eth_mode(int mode)
{
    if (mode != 0 && mode != 1)
        return -1;
    if (zorv_fault_take(ZORV_FAULT_NETINFO_MODE))
        return -1;
    return kvUpdate(sysconfStorePath(), {{"ethmode", mode == 1 ? "1" : "0"}}) ? 0 : -1;
}

extern "C" int get_usb_otg_status(void) { return NetSettings().getInt("usb_otg", 0); }

extern "C" int get_eth1_status(void) { return NetSettings().getInt("eth1", 0); }

extern "C" int get_pc_connect_priority(void) { return NetSettings().getInt("pc_priority", 1); }

extern "C" int set_pc_connect_priority(int priority)
{
    return setNetState({{"pc_priority", priority != 0 ? "1" : "0"}}) ? 0 : -1;
}

extern "C" int zorv_netinfo_write_defaults(void)
{
    static const char kDefaults[] =
        "# Simulated network of the device (host form of the network-information library).\n"
        "# Static address\n"
        "ip=192.168.0.10\n"
        "mask=255.255.255.0\n"
        "gw=192.168.0.1\n"
        "# What a DHCP query gives: ok (the lease below), pending (no lease yet) or fail\n"
        "dhcp=ok\n"
        "dhcp_ip=192.168.0.100\n"
        "dhcp_mask=255.255.255.0\n"
        "dhcp_gw=192.168.0.1\n"
        "# Links of the PC connection (non-zero = linked) and the preferred one (non-zero = Ethernet)\n"
        "usb_otg=0\n"
        "eth1=1\n"
        "pc_priority=1\n"
        "# Fixed processor figures for the self test; measured on the host when absent\n"
        "#arm_teamp=45\n"
        "#arm_mem=30\n"
        "#arm_cpu=12\n"
        "#arm_emmc=20\n"
        "#arm_program=0\n";
    // The state goes only after net.conf is written, as its keys would override the defaults. The
    // Ethernet mode is not reset.
    return kvReplace(netConfPath(), kDefaults) && kvRemove(netStatePath()) ? 0 : -1;
}

extern "C" int zorv_netinfo_set_link_state(int usb_otg, int eth1)
{
    return setNetState({{"usb_otg", usb_otg != 0 ? "1" : "0"}, {"eth1", eth1 != 0 ? "1" : "0"}}) ? 0 : -1;
}
