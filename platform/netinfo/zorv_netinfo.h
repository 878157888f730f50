#ifndef ZORV_NETINFO_H
#define ZORV_NETINFO_H
/* Network-information library, link-state functions and processor figures of the device, host form.
 *
 * Nothing here touches the host's network. The simulated network is described by $ZORV_ROOT/etc/sim/net.conf
 * (defaults, "key=value" lines) and what was set since lives in $ZORV_ROOT/var/sim/net.state (same form); a key of
 * the state overrides the same key of the configuration. The Ethernet mode is kept in the system-configuration
 * store under "ethmode" ("1" DHCP, "0" static), where the daemon reads it back at its next start.
 *
 * Keys (defaults written by zorv_netinfo_write_defaults):
 *   ip, mask, gw             static address (192.168.0.10, 255.255.255.0, 192.168.0.1)
 *   dhcp                     what a DHCP query gives: "ok" the lease below, "pending" no lease yet (0.0.0.0),
 *                            "fail" the query fails (ok)
 *   dhcp_ip, dhcp_mask, dhcp_gw   the lease (192.168.0.100, 255.255.255.0, 192.168.0.1)
 *   usb_otg, eth1            link of the PC connection over USB and Ethernet, non-zero = linked (0, 1)
 *   pc_priority              non-zero = Ethernet preferred (1)
 *   arm_teamp, arm_mem, arm_cpu, arm_emmc, arm_program   fixed processor figures; without them the figures are
 *                            measured on the host (absent)
 */

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Size of every address buffer: dotted decimal, at most 15 characters and the terminating zero. */
#define ZORV_NETINFO_ADDR_MAX 16

/* Fault switches (platform/fault). */
#define ZORV_FAULT_NETINFO_DHCP "netinfo.dhcp"   /* a DHCP-mode query of netinfo_get_curr_ip fails */
#define ZORV_FAULT_NETINFO_MODE "netinfo.mode"   /* netinfo_set_eth_mode fails and changes nothing */
#define ZORV_FAULT_NETINFO_SETIP "netinfo.setip" /* netinfo_set_curr_ip fails and changes nothing */

/* Processor figures for the self test: temperature in degrees Celsius, used memory, processor load and used
 * storage in percent; `program` and `reserved1` are 0 unless fixed in net.conf. */
typedef struct arm_info_t {
    int32_t teamp;
    int32_t mem;
    int32_t cpu;
    int32_t emmc;
    int32_t program;
    int32_t reserved1;
} arm_info_t;

/* Current address, mask and gateway as dotted text, each into a 16-byte buffer; `value` (may be NULL) receives
 * the Ethernet mode (1 DHCP, 0 static). In DHCP mode the lease is reported; in static mode the address set last,
 * else the configured one. 0 on success; -1 when a buffer is NULL, no address is known, a stored address is not a
 * dotted address, or the DHCP query fails. The buffers are left as they were on failure. */
int netinfo_get_curr_ip(char* ip, char* mask, char* gw, int* value);

/* Sets the static address. Each text must be four decimal parts 0 to 255 separated by "." within 16 bytes. 0 on
 * success, -1 otherwise (nothing is changed). */
int netinfo_set_curr_ip(const char* ip, const char* mask, const char* gw);

/* 1 switches the interface to DHCP, 0 to the static address; 0 on success, -1 for any other mode or when the mode
 * cannot be stored. */
int netinfo_set_eth_mode(int mode);

/* Link of the PC connection over USB (OTG port) and Ethernet: non-zero when linked. */
int get_usb_otg_status(void);
int get_eth1_status(void);

/* Preferred link of the PC connection: non-zero Ethernet, 0 USB. The setter stores 1 for any non-zero value;
 * 0 on success, -1 when it cannot be stored. */
int get_pc_connect_priority(void);
int set_pc_connect_priority(int priority);

/* Fills `info`. A figure fixed in net.conf is taken as it stands; otherwise memory from /proc/meminfo, processor
 * load from /proc/stat (since the previous call of this process, since boot at the first), storage from the file
 * system holding $ZORV_ROOT. 0 when every figure was had, -1 when `info` is NULL or a figure could not be measured
 * (it is then 0). */
int st_get_arm_info(arm_info_t* info);

/* Host only (the device simulator and tests). */

/* Writes net.conf with the defaults above and forgets what was set (var/sim/net.state). 0 on success. */
int zorv_netinfo_write_defaults(void);

/* Plugs or pulls the simulated cables: records both link states in net.state. 0 on success. */
int zorv_netinfo_set_link_state(int usb_otg, int eth1);

#ifdef __cplusplus
}
#endif

#endif
