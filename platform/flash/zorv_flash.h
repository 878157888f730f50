#ifndef ZORV_FLASH_H
#define ZORV_FLASH_H
/* Flash library (host form): the flash parameter area is the file $ZORV_ROOT/var/flash.bin, ZORV_FLASH_SIZE bytes,
 * shared by gridd and fpx. Every read and write goes straight to the file (pread/pwrite), so a write of one process
 * is seen by the next read of any other, and calls from several threads at once are safe.
 *
 * Erased flash reads 0xFF. The image is a plain file that holds the flash bytes as they are, 0xFF wherever nothing
 * was written, so a dump of the file is what the programs read. Flash_Init creates a missing image erased (filled
 * in a temporary file and linked into place, so the other program starting at the same moment never sees it half
 * filled) and pads an image shorter than ZORV_FLASH_SIZE (one a test prepared) with 0xFF to the full size. It also
 * gives every byte of the area its block of the file system (posix_fallocate or equal; an image with holes keeps
 * its bytes), so that no later write needs a block a full file system no longer has. An image that cannot be made
 * whole (ENOSPC) fails Flash_Init; zorv_flash_image_found tells what a successful one found.
 *
 * The library is started for the device root in force when Flash_Init succeeds. Reads and writes fail until then,
 * and after a failed Flash_Init; they fail as well under another root ($ZORV_ROOT changed, as between tests) until
 * Flash_Init runs there.
 *
 * The panel only reads the area, which the daemon owns: it starts the library with zorv_flash_init_reader instead,
 * which never creates, pads or changes the image. Its reads give erased bytes for what the image does not hold (all
 * of a missing image, the part past the end of a short one), as flash that was never written reads, and its writes
 * fail.
 *
 * Results: 0 success, -1 failure, with errno as the failed file call left it (ENOSPC, ENOENT for an image deleted
 * after Flash_Init). A read or write of bytes past ZORV_FLASH_SIZE fails and moves nothing.
 */

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Size of the parameter area in bytes (16 MiB). */
#define ZORV_FLASH_SIZE 0x1000000u

/* Erased flash reads as this byte. */
#define ZORV_FLASH_ERASED 0xFFu

/* Fault switches (platform/fault). Only calls that would otherwise go ahead use up a count. */
#define ZORV_FAULT_FLASH_INIT "flash.init"   /* Flash_Init fails; the library counts as not started */
#define ZORV_FAULT_FLASH_READ "flash.read"   /* the next reads fail and move nothing */
#define ZORV_FAULT_FLASH_WRITE "flash.write" /* the next writes fail and move nothing */
#define ZORV_FAULT_FLASH_CUT "flash.cut"     /* a cut switch (zorv_fault_cut): the process ends at that write */

/* What the last successful start of the current root found of the image (zorv_flash_image_found). */
#define ZORV_FLASH_IMAGE_UNKNOWN (-1) /* no successful start for this root */
#define ZORV_FLASH_IMAGE_WHOLE 0      /* an image of ZORV_FLASH_SIZE bytes, taken as it was */
#define ZORV_FLASH_IMAGE_CREATED 1    /* none: an erased one was created */
#define ZORV_FLASH_IMAGE_PADDED 2     /* a shorter one: padded with erased bytes */
#define ZORV_FLASH_IMAGE_LONG 3       /* a longer one: used as it is, bytes past the area never touched */
#define ZORV_FLASH_IMAGE_MISSING 4    /* a reader's start: none, everything reads erased until one appears */
#define ZORV_FLASH_IMAGE_SHORT 5      /* a reader's start: a shorter one, the bytes past its end read erased */

/* Starts the library for the current device root, creating the image erased when it is missing. */
int Flash_Init(void);

/* Host helper (the panel's start, in place of Flash_Init): starts the library for the current root for reading
 * only, as the header's text says. A reader's start after Flash_Init of the same root (a test that plays the daemon
 * in the same process) keeps the writes Flash_Init allowed. zorv_flash_image_found then tells what it found:
 * ZORV_FLASH_IMAGE_WHOLE, _LONG, _MISSING or _SHORT. */
int zorv_flash_init_reader(void);

/* Copies `length` bytes of the parameter area from byte address `addr` into `data`. */
int ReadDataFromFlashx(uint32_t addr, uint32_t length, uint8_t* data);

/* Copies `length` bytes from `data` into the parameter area at byte address `addr`. */
int WriteDataToFlashx(uint32_t addr, uint32_t length, const uint8_t* data);

/* Host helper (the device simulator): the image of the current root becomes a fresh erased one, created when
 * missing. The file is erased in place, so processes that use it keep using it. Needs no Flash_Init. */
int zorv_flash_erase_image(void);

/* Host helper (the daemon's start): one of ZORV_FLASH_IMAGE_*; `size` (may be NULL) receives the bytes the image
 * had before Flash_Init (0 when it was missing or the answer is ZORV_FLASH_IMAGE_UNKNOWN). */
int zorv_flash_image_found(long long* size);

#ifdef __cplusplus
}
#endif

#endif
