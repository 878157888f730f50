#ifndef ZORV_KEYPAD_H
#define ZORV_KEYPAD_H
/* The front panel's key and LED device "/dev/keypad0".
 *
 * Keys: read() gives 16-bit little-endian key records. Low byte: the key code, bit 7 (0x80) set when the key came
 * up; high byte: the knob's turning speed.
 *
 * LEDs: one ioctl(ZORV_KEYPAD_LED_IOCTL) with a 76-byte request of 19 little-endian 32-bit words switches the LEDs
 * of a mask on or off; the others keep their state.
 *   word 0   76, the record size
 *   word 1   6
 *   word 6   mask bits 0 to 7 (LEDs 0 to 7) in the low byte
 *   word 7   mask bits 8 to 15 (LEDs 8 to 15) in the low byte
 *   word 10  ZORV_KEYPAD_LED_ON or ZORV_KEYPAD_LED_OFF
 *   others   0
 */

#define ZORV_KEYPAD_DEVICE "/dev/keypad0"
#define ZORV_KEYPAD_LED_IOCTL 0xC04C6BB4UL /* read-write, type 'k', number 0xB4, 76 bytes */
#define ZORV_KEYPAD_LED_RECORD_SIZE 76
#define ZORV_KEYPAD_LED_COUNT 16
#define ZORV_KEYPAD_LED_WORD_SIZE 0
#define ZORV_KEYPAD_LED_WORD_KIND 1
#define ZORV_KEYPAD_LED_WORD_MASK_LOW 6
#define ZORV_KEYPAD_LED_WORD_MASK_HIGH 7
#define ZORV_KEYPAD_LED_WORD_SWITCH 10
#define ZORV_KEYPAD_LED_KIND 6
#define ZORV_KEYPAD_LED_ON 6
#define ZORV_KEYPAD_LED_OFF 7
#define ZORV_KEYPAD_KEY_UP 0x80 /* bit of the key code: the key came up */

#endif
