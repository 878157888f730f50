#ifndef ZORV_DEVFILE_H
#define ZORV_DEVFILE_H
/* Device-file seam: every device file the programs open goes through here.
 *
 * On the host the clock chip "/dev/i2cdev9" is played: opening it gives a handle whose clock-configuration ioctl
 * (ZORV_I2CDEV_IOCTL_ACCESS with an i2cdev_ioctl_access_t, zorv_clockchip.h) appends one line to
 * $ZORV_ROOT/var/sim/clock.log and returns 0:
 *   length=<header length> type=<t> cmd=<c> subtype=<s> devtype=<d> out_clk=0x<%02X> fre_hz=<Hz>
 *   out_select=<n> mode_select=<m>
 * A request that is not a clock configuration of the chip (type T_I2CDEV, cmd COMIF_WRITE, subtype
 * T_I2CDEV_CLK_CFG, devtype T_I2CDEV_DEVTYPE_IDT6965, header length 256) is refused with EINVAL and leaves no
 * line; another request number gets ENOTTY; reads and writes of the handle get EINVAL.
 * The keypad "/dev/keypad0" (zorv_keypad.h) is the FIFO of that name under the root, opened read-write whatever
 * was asked (so that opening waits for no writer and reading never meets end of file); its reads are the key
 * records written into the FIFO. Its LED request (ZORV_KEYPAD_LED_IOCTL with the 76-byte record) appends one line
 * to $ZORV_ROOT/var/sim/leds.log and updates $ZORV_ROOT/var/sim/leds.state (16 characters '0'/'1', LED 0 first):
 *   mask=0x<4 hex> switch=on|off record=<the 76 bytes in hex>
 * A record whose word 0 is not 76, word 1 not 6 or word 10 neither 6 nor 7 is refused with EINVAL, another
 * request number with ENOTTY.
 * Every other path is opened for real under the device root (zorv::devicePath), and the calls pass through.
 *
 * Results and errno as the C library's. A handle must be closed with zorv_dev_close.
 */

#include <stddef.h>
#include <sys/types.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Fault switches (platform/fault). */
#define ZORV_FAULT_CLOCK_OPEN "clock.open"     /* the clock chip cannot be opened (ENODEV) */
#define ZORV_FAULT_CLOCK_IOCTL "clock.ioctl"   /* its next ioctl fails (EIO) and programs nothing */
#define ZORV_FAULT_KEYPAD_OPEN "keypad.open"   /* the keypad cannot be opened */
#define ZORV_FAULT_KEYPAD_IOCTL "keypad.ioctl" /* its next LED request fails (EIO) */

/* open(2) of the device file `path` with `flags` (a file it creates gets mode 0666 less the umask). */
int zorv_dev_open(const char* path, int flags);

/* ioctl(2) with one pointer argument. */
int zorv_dev_ioctl(int fd, unsigned long request, void* arg);

int zorv_dev_close(int fd);
ssize_t zorv_dev_read(int fd, void* buf, size_t len);
ssize_t zorv_dev_write(int fd, const void* buf, size_t len);

#ifdef __cplusplus
}
#endif

#endif
