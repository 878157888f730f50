#!/usr/bin/env python3
"""Writes network_cases.inc: what Apply of a manual network configuration must do, decided by Python's
ipaddress module rather than by the panel's own arithmetic. Run from this directory after changing CASES:
    python3 network_oracle.py > network_cases.inc
"""
import ipaddress

# name, address, mask, gateway
CASES = [
    ("Valid", "192.168.0.10", "255.255.255.0", "192.168.0.1"),
    ("ValidClassA", "10.1.2.3", "255.0.0.0", "10.200.0.1"),
    ("HostMaskOfOnes", "192.168.0.10", "255.255.255.255", "192.168.0.10"),
    ("AllZeroMask", "192.168.0.10", "0.0.0.0", "8.8.8.8"),
    ("ShortPrefix", "172.16.5.4", "255.240.0.0", "172.31.255.254"),
    ("LongPrefix", "192.168.0.10", "255.255.255.252", "192.168.0.9"),
    ("HolesInTheMaskClassA", "10.1.2.3", "255.0.255.0", "10.1.2.1"),
    ("HolesInTheMaskClassB", "172.16.0.5", "255.255.0.255", "172.16.0.1"),
    ("HolesInTheMaskClassC", "200.1.1.1", "255.255.254.1", "200.1.1.2"),
    ("InvertedMask", "192.168.0.10", "0.255.255.255", "192.168.0.1"),
    ("HolesWithoutAClass", "230.0.0.1", "255.0.255.0", "230.0.0.2"),
    ("HolesWithFirstNumberZero", "0.1.2.3", "255.0.255.0", "0.1.2.4"),
    ("Loopback", "127.0.0.1", "255.0.0.0", "127.0.0.2"),
    ("LoopbackOtherHost", "127.10.20.30", "255.255.255.0", "127.10.20.1"),
    ("LoopbackWithHoles", "127.0.0.1", "255.0.255.0", "127.0.0.2"),
    ("GatewayInAnotherSubnet", "192.168.0.10", "255.255.255.0", "192.168.1.1"),
    ("GatewayJustOutsideAShortPrefix", "172.16.5.4", "255.240.0.0", "172.32.0.1"),
    ("GatewayInsideALongerSubnet", "192.168.0.10", "255.255.0.0", "192.168.200.1"),
    ("GatewayOutsideALongPrefix", "192.168.0.10", "255.255.255.252", "192.168.0.13"),
]

CLASSES = [(ipaddress.ip_network("0.0.0.0/1"), "255.0.0.0"), (ipaddress.ip_network("128.0.0.0/2"), "255.255.0.0"),
           (ipaddress.ip_network("192.0.0.0/3"), "255.255.255.0")]
NO_CLASS = [ipaddress.ip_network("0.0.0.0/8"), ipaddress.ip_network("127.0.0.0/8")]


def contiguous(mask):
    try:
        net = ipaddress.IPv4Network("0.0.0.0/" + mask)
    except ValueError:
        return False
    return str(net.netmask) == mask  # not read as a host mask


def class_mask(address):
    a = ipaddress.IPv4Address(address)
    if any(a in n for n in NO_CLASS):
        return ""
    for net, mask in CLASSES:
        if a in net:
            return mask
    return ""


def main():
    print("// Made by network_oracle.py from Python's ipaddress module; do not edit by hand.")
    print("// name, address, mask, gateway, dialogs, mask after, address and gateway reloaded, applied")
    for name, address, mask, gateway in CASES:
        loopback = ipaddress.IPv4Address(address).is_loopback
        good_mask = contiguous(mask)
        mask_after = mask
        reloaded = False
        applied = False
        if loopback and not good_mask:
            dialogs = ["IpMaskErr"]
            reloaded = True
            mask_after = class_mask(address) or mask
        elif loopback:
            dialogs = ["IpErr"]
            reloaded = True
        elif not good_mask:
            dialogs = ["MaskErr"]
            mask_after = class_mask(address) or mask
        elif (ipaddress.IPv4Interface(address + "/" + mask).network
              != ipaddress.IPv4Interface(gateway + "/" + mask).network):
            dialogs = ["GateWayErr"]
            reloaded = True
        else:
            dialogs = ["Waiting", "NetParameSetSucceed"]
            applied = True
        quoted = ", ".join('"%s"' % d for d in dialogs)
        print('{"%s", "%s", "%s", "%s",' % (name, address, mask, gateway))
        print('    {%s}, "%s", %s, %s},' % (quoted, mask_after, str(reloaded).lower(), str(applied).lower()))


main()
