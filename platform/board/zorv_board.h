#ifndef ZORV_BOARD_H
#define ZORV_BOARD_H
/* Board low-level library (host form): the input and output boards of the device and the microcontroller of its
 * main board, as the file $ZORV_ROOT/etc/sim/boards.conf describes them (format in platform/README.md).
 *
 * Objects are found by walking handles (0 asks for the first, 0 comes back after the last); each object has a
 * 16-bit id whose low byte is the board position and high byte the port on that board. Results are ll_ret_t
 * values: 0 success, negative failure. An input declared "late=N" answers ll_ret_not_ready to its first N info
 * reads, and to every other call for it until then, as a board still starting up does; the walks list it all
 * along.
 *
 * Every set call appends one line to $ZORV_ROOT/var/sim/boards.log:
 *   <function> id=0x<id> len=<length> result=<result> data=<bytes in hex>
 * (data is empty when the call was refused before its buffer was read). A taken HDCP switch shows in the "hdcp"
 * byte of the board's later ll_get_input_status records.
 *
 * Calls are safe from several threads at once. The file is read by ll_initial, or by the first call of any kind.
 */

#include <stdint.h>

#ifdef __cplusplus
/* Enumeration fields are 32-bit on the device; C++ must accept any value that arrives in them. */
#define ZORV_BOARD_ENUM32 : int32_t
extern "C" {
#else
#define ZORV_BOARD_ENUM32
#endif

typedef uint16_t obj_id_t;
typedef uint32_t ll_handle_t;

typedef enum ll_ret_t ZORV_BOARD_ENUM32 {
    ll_ret_ok = 0,
    ll_ret_fail = -1,
    ll_ret_obj_absent = -2,
    ll_ret_comm_err = -3,
    ll_ret_unexpected = -4,
    ll_ret_not_ready = -5,
    ll_ret_sem_err = -6
} ll_ret_t;

/* Fault switches (platform/fault): the call fails with ll_ret_comm_err and changes nothing; a set call is still
 * logged. A late board answers ll_ret_not_ready before any switch is consulted. */
#define ZORV_FAULT_BOARD_INFO "board.info"       /* ll_get_input_info */
#define ZORV_FAULT_BOARD_STATUS "board.status"   /* ll_get_input_status */
#define ZORV_FAULT_BOARD_SLOT "board.slot"       /* ll_get_slot_num */
#define ZORV_FAULT_BOARD_EDID "board.edid"       /* ll_input_set_edid */
#define ZORV_FAULT_BOARD_HDCP "board.hdcp"       /* ll_input_set_hdcp_switch */
#define ZORV_FAULT_BOARD_FAN "board.fan"         /* ll_input_set_fun_level */
#define ZORV_FAULT_BOARD_RESET "board.reset"     /* ll_output_set_reset */
#define ZORV_FAULT_BOARD_TEMP "board.temp"       /* ll_get_temp */
#define ZORV_FAULT_BOARD_VOL "board.vol"         /* ll_get_vol */
#define ZORV_FAULT_BOARD_VERSION "board.version" /* ll_get_mcu_version */

typedef enum en_if_type ZORV_BOARD_ENUM32 {
    EN_IF_T_DVI = 0,
    EN_IF_T_DDVI = 1,
    EN_IF_T_HDMI14 = 2,
    EN_IF_T_HDMI20 = 3,
    EN_IF_T_DP11 = 4,
    EN_IF_T_DP12 = 5,
    EN_IF_T_DP14 = 6,
    EN_IF_T_SDI3G = 7,
    EN_IF_T_SDI6G = 8,
    EN_IF_T_SDI12G = 9,
    EN_IF_T_VGA = 10,
    EN_IF_T_NUM = 11
} en_if_type;

/* What an input can take (24 bytes, natural alignment): flg 1 when the figures are known; bandwidth in MHz of
 * pixel clock; the largest totals and active size of a mode. */
typedef struct ll_video_if_cap_t {
    uint16_t flg;
    uint32_t bandwidth;
    uint32_t htotal;
    uint32_t vtotal;
    uint32_t weidth;
    uint32_t height;
} ll_video_if_cap_t;

/* The signal an input sees now (14 bytes): sta 1 with signal; inte 1 interlaced; active size; field_time in
 * microseconds; hdcp 1 on; dc colour depth in bits; dr 0 full / 1 limited range; cs 1 YCbCr 4:4:4, 2 YCbCr 4:2:2,
 * else RGB; hdr; gamut 1 BT.601, 2 BT.709. */
typedef struct ll_video_signal_t {
    uint8_t sta;
    uint8_t inte;
    uint16_t h_active;
    uint16_t v_active;
    uint16_t field_time;
    uint8_t hdcp;
    uint8_t dc;
    uint8_t dr;
    uint8_t cs;
    uint8_t hdr;
    uint8_t gamut;
} ll_video_signal_t;

/* Loads the board file (again: counters and set state start afresh). ll_ret_fail when a line of it was refused
 * (each with a message on standard error; the other lines still count), else ll_ret_ok. */
int ll_initial(void);

/* The next object after `handle` (0: the first) of its kind, or 0 after the last. */
ll_handle_t ll_find_input_next(ll_handle_t handle);
ll_handle_t ll_find_output_next(ll_handle_t handle);
/* Nonzero when `handle` is an input (output) object, with its id in *id. */
int ll_find_input_filter_all(ll_handle_t handle, uint16_t* id);
int ll_find_output_filter_all(ll_handle_t handle, uint16_t* id);

int ll_get_input_info(obj_id_t id, en_if_type* type, ll_video_if_cap_t* cap);
int ll_get_input_status(obj_id_t id, ll_video_signal_t* signal);

/* A 6-byte record: byte 0 the board slot ($ZORV_BOARD_SLOT, 0 when unset), bytes 1-3 zero, bytes 4-5 the
 * hardware-version voltage reading of the main board (ADC counts, low byte first). */
int ll_get_slot_num(unsigned char* record);

/* EDID image of 128 or 256 bytes. */
int ll_input_set_edid(obj_id_t id, const unsigned char* edid, int length);
/* One byte each: HDCP 1 on / 0 off; the fan level; 1 to reset the output board. */
int ll_input_set_hdcp_switch(obj_id_t id, const unsigned char* value, int length);
int ll_input_set_fun_level(obj_id_t id, const unsigned char* level, int length);
int ll_output_set_reset(obj_id_t id, const unsigned char* value, int length);

/* Main-board microcontroller. Temperature: tenths of a degree Celsius in bytes 1 (low) and 2 (high) of a buffer
 * of at least 3 bytes. Voltage: millivolts in bytes 3 (low) and 4 (high) of at least 5 bytes. Version: its text,
 * NUL-terminated and cut to fit `length`. */
int ll_get_temp(unsigned char* buffer, int length);
int ll_get_vol(unsigned char* buffer, int length);
int ll_get_mcu_version(char* buffer, int length);

/* Writes the default board file (the usual fit: HDMI 1.4 inputs 0x0000 and 0x0100, DVI inputs 0x0200 and 0x0300,
 * an SDI input 0x0002, the output board 0x0001 and the main board), replacing any there. 0 on success, -1 when it
 * cannot be written. */
int zorv_board_write_default_conf(void);

#ifdef __cplusplus
}
#endif

#endif
