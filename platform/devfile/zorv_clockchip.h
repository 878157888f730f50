#ifndef ZORV_CLOCKCHIP_H
#define ZORV_CLOCKCHIP_H
/* Request record of the clock-chip driver "/dev/i2cdev9": one ioctl(ZORV_I2CDEV_IOCTL_ACCESS) with an
 * i2cdev_ioctl_access_t programs one output of the IDT6965 clock generator to a frequency in Hz; the driver
 * computes the chip's registers itself. Little-endian, 32-bit fields, 256 bytes; a request is best zeroed before
 * it is filled, since most fields are not used for a clock configuration. Enumerated fields are held as uint32_t,
 * the width they have in the record on every ABI; the enumerations give their values.
 */

#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

#define ZORV_CLOCKCHIP_DEVICE "/dev/i2cdev9"
#define ZORV_I2CDEV_IOCTL_ACCESS 0xC10065A0UL

typedef enum comif_type_e { T_I2CDEV = 1 } comif_type_e;
typedef enum comif_cmd_e { COMIF_WRITE = 2 } comif_cmd_e;
typedef enum i2cdev_subtype_e { T_I2CDEV_CLK_CFG = 6 } i2cdev_subtype_e;
typedef enum i2cdev_devtype_e { T_I2CDEV_DEVTYPE_IDT6965 = 9 } i2cdev_devtype_e;

/* Common head of every request of the device-file interface, 24 bytes. */
typedef struct comif_ioctl_t {
    uint32_t length; /* bytes of the whole request */
    uint32_t type;   /* comif_type_e */
    uint32_t cmd;    /* comif_cmd_e */
    uint32_t index;
    uint32_t error;
    uint32_t data_len;
} comif_ioctl_t;

/* What the driver-specific part of a request addresses, 8 bytes. */
typedef struct i2cdev_header_t {
    uint32_t subtype; /* i2cdev_subtype_e */
    uint32_t devtype; /* i2cdev_devtype_e */
} i2cdev_header_t;

/* Bus address of the chip, 4 bytes; the clock driver knows it and leaves it unused. */
typedef union i2cdev_addr_u {
    uint32_t value;
    uint8_t bytes[4];
} i2cdev_addr_u;

/* One clock-output configuration, 24 bytes. */
typedef struct i2cdev_clk_config_t {
    uint8_t header[8];
    uint32_t out_clk;     /* output register selector of the chip */
    uint32_t fre_hz;      /* output frequency in Hz */
    uint32_t out_select;  /* output number, 1 or 2 */
    uint32_t mode_select;
} i2cdev_clk_config_t;

/* Driver-specific part of the request, 40 bytes. */
typedef struct i2cdev_extra_t {
    i2cdev_header_t header;
    i2cdev_addr_u addr;
    i2cdev_clk_config_t clk_config;
    uint32_t length;
} i2cdev_extra_t;

typedef struct i2cdev_ioctl_access_t {
    comif_ioctl_t header;
    uint32_t value[24];
    uint32_t mask[24];
    i2cdev_extra_t extra;
} i2cdev_ioctl_access_t;

#ifdef __cplusplus
#define ZORV_CLOCKCHIP_STATIC_ASSERT static_assert
#else
#define ZORV_CLOCKCHIP_STATIC_ASSERT _Static_assert
#endif
ZORV_CLOCKCHIP_STATIC_ASSERT(sizeof(comif_ioctl_t) == 24, "comif_ioctl_t is 24 bytes");
ZORV_CLOCKCHIP_STATIC_ASSERT(sizeof(i2cdev_header_t) == 8, "i2cdev_header_t is 8 bytes");
ZORV_CLOCKCHIP_STATIC_ASSERT(sizeof(i2cdev_addr_u) == 4, "i2cdev_addr_u is 4 bytes");
ZORV_CLOCKCHIP_STATIC_ASSERT(sizeof(i2cdev_clk_config_t) == 24, "i2cdev_clk_config_t is 24 bytes");
ZORV_CLOCKCHIP_STATIC_ASSERT(sizeof(i2cdev_extra_t) == 40, "i2cdev_extra_t is 40 bytes");
ZORV_CLOCKCHIP_STATIC_ASSERT(sizeof(i2cdev_ioctl_access_t) == 256, "i2cdev_ioctl_access_t is 256 bytes");
ZORV_CLOCKCHIP_STATIC_ASSERT(offsetof(i2cdev_ioctl_access_t, header.length) == 0, "header.length at 0");
ZORV_CLOCKCHIP_STATIC_ASSERT(offsetof(i2cdev_ioctl_access_t, header.type) == 4, "header.type at 4");
ZORV_CLOCKCHIP_STATIC_ASSERT(offsetof(i2cdev_ioctl_access_t, header.cmd) == 8, "header.cmd at 8");
ZORV_CLOCKCHIP_STATIC_ASSERT(offsetof(i2cdev_ioctl_access_t, header.index) == 12, "header.index at 12");
ZORV_CLOCKCHIP_STATIC_ASSERT(offsetof(i2cdev_ioctl_access_t, header.error) == 16, "header.error at 16");
ZORV_CLOCKCHIP_STATIC_ASSERT(offsetof(i2cdev_ioctl_access_t, header.data_len) == 20, "header.data_len at 20");
ZORV_CLOCKCHIP_STATIC_ASSERT(offsetof(i2cdev_ioctl_access_t, value) == 24, "value at 24");
ZORV_CLOCKCHIP_STATIC_ASSERT(offsetof(i2cdev_ioctl_access_t, mask) == 120, "mask at 120");
ZORV_CLOCKCHIP_STATIC_ASSERT(offsetof(i2cdev_ioctl_access_t, extra.header.subtype) == 216, "subtype at 216");
ZORV_CLOCKCHIP_STATIC_ASSERT(offsetof(i2cdev_ioctl_access_t, extra.header.devtype) == 220, "devtype at 220");
ZORV_CLOCKCHIP_STATIC_ASSERT(offsetof(i2cdev_ioctl_access_t, extra.addr) == 224, "addr at 224");
ZORV_CLOCKCHIP_STATIC_ASSERT(offsetof(i2cdev_ioctl_access_t, extra.clk_config.header) == 228, "clk header at 228");
ZORV_CLOCKCHIP_STATIC_ASSERT(offsetof(i2cdev_ioctl_access_t, extra.clk_config.out_clk) == 236, "out_clk at 236");
ZORV_CLOCKCHIP_STATIC_ASSERT(offsetof(i2cdev_ioctl_access_t, extra.clk_config.fre_hz) == 240, "fre_hz at 240");
ZORV_CLOCKCHIP_STATIC_ASSERT(offsetof(i2cdev_ioctl_access_t, extra.clk_config.out_select) == 244, "out_select at 244");
ZORV_CLOCKCHIP_STATIC_ASSERT(offsetof(i2cdev_ioctl_access_t, extra.clk_config.mode_select) == 248, "mode at 248");
ZORV_CLOCKCHIP_STATIC_ASSERT(offsetof(i2cdev_ioctl_access_t, extra.length) == 252, "extra.length at 252");
#undef ZORV_CLOCKCHIP_STATIC_ASSERT

#ifdef __cplusplus
}
#endif

#endif
