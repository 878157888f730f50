#ifndef ZORV_FPGA_H
#define ZORV_FPGA_H
/* FPGA message library (host form). State under $ZORV_ROOT:
 *
 *   var/fpga/dev0.bin, dev1.bin  the byte-addressed register spaces of FPGA index 0 (the video FPGA) and index 1,
 *                                ZORV_FPGA_SPACE_SIZE bytes each, zero-initialised and allocated whole (every byte
 *                                has its block of the file system: posix_fallocate or equal), shared: what one
 *                                process writes, another reads (through the library or from the file). A missing
 *                                file is made whole in a temporary file and linked into place; one that an older
 *                                run left sparse or short is allocated whole in place, keeping its bytes. Registers
 *                                are read and written through the file (pread, pwrite), never a map, so that a full
 *                                file system never turns an access into a signal: what it refuses fails the call.
 *   var/fpga/stream.bin          every byte written to the picture data port ZORV_FPGA_STREAM_PORT of index 0, in
 *                                order; writes that start there are not mapped.
 *   var/fpga/cards.log           one line per receiving-card packet:
 *       link=<n> port=<p> DeviceType=<d> ProtAddr=<p> BoardAddr=0x<%04X> code=<c> PacketType=<t>
 *       RegisterAddr=0x<%08X> length=<n> checksum=0x<%04X> data=<bytes in hex>
 *   var/fpga/writes.log          only when $ZORV_FPGA_WRITE_LOG is non-empty at FPGA_UDP_Init: one line per
 *                                successful block write, "<index> 0x<addr %08X> <length> <bytes in hex>", with
 *                                "stream" in place of the bytes for the picture data port.
 *   run/fpga-report.sock         Unix datagram socket of the report packets, one ZORV_FPGA_REPORT_SIZE-byte packet a
 *                                datagram. The receiving process binds it at its first RecvFpgaReportMsg (a socket
 *                                file left behind is replaced), so that other processes may open the link to
 *                                reach the registers without taking the reports away from the daemon.
 *
 * The link is opened by FPGA_UDP_Init for the device root in force then. Until it has succeeded, after a failed
 * FPGA_UDP_Init, after zorv_fpga_close and under another root ($ZORV_ROOT changed, as between tests) every block
 * access, card packet and report receive fails.
 *
 * Results: 0 success, negative failure; a failed file call leaves its errno (ENOSPC: FPGA_UDP_Init could not
 * allocate a register file whole, or a stream or card-log append found the file system full). A block access of an
 * index other than 0 or 1, or beyond ZORV_FPGA_SPACE_SIZE, fails and moves nothing. Calls from several threads at
 * once are safe; block writes land, and are seen by the write observer, one after the other.
 */

#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Bytes of each FPGA's register space (16 MiB). */
#define ZORV_FPGA_SPACE_SIZE 0x1000000u

/* The picture data port of the video FPGA (index 0): a stream, not a register. */
#define ZORV_FPGA_STREAM_PORT 0x41000u

/* Bytes of one FPGA report packet. */
#define ZORV_FPGA_REPORT_SIZE 73u

/* Fault switches (platform/fault). A call refused for its arguments or an unopened link uses up no count. */
#define ZORV_FAULT_FPGA_LINK "fpga.link"   /* the link is down: FPGA_UDP_Init, block accesses, card packets and
                                            * report receives fail */
#define ZORV_FAULT_FPGA_READ "fpga.read"   /* the next block reads fail and move nothing */
#define ZORV_FAULT_FPGA_WRITE "fpga.write" /* the next block writes fail and move nothing */

/* Head of one receiving-card packet; packed, little-endian, 18 bytes. */
typedef struct __attribute__((packed)) RECVCARD_MESG_T {
    uint8_t DeviceType;
    uint8_t ProtAddr;      /* sending port */
    uint16_t BoardAddr;    /* receiving-card address on that port */
    uint8_t code;          /* 1 write */
    uint8_t PacketType;
    uint32_t RegisterAddr; /* receiving-card register address */
    uint16_t length;       /* data bytes */
    uint32_t data;         /* a pointer on the 32-bit device, never filled: the data travel as their own argument */
    uint16_t checksum;
} RECVCARD_MESG_T;

#ifdef __cplusplus
#define ZORV_FPGA_STATIC_ASSERT static_assert
#else
#define ZORV_FPGA_STATIC_ASSERT _Static_assert
#endif
ZORV_FPGA_STATIC_ASSERT(sizeof(RECVCARD_MESG_T) == 18, "RECVCARD_MESG_T is 18 bytes");
ZORV_FPGA_STATIC_ASSERT(offsetof(RECVCARD_MESG_T, DeviceType) == 0, "DeviceType at 0");
ZORV_FPGA_STATIC_ASSERT(offsetof(RECVCARD_MESG_T, ProtAddr) == 1, "ProtAddr at 1");
ZORV_FPGA_STATIC_ASSERT(offsetof(RECVCARD_MESG_T, BoardAddr) == 2, "BoardAddr at 2");
ZORV_FPGA_STATIC_ASSERT(offsetof(RECVCARD_MESG_T, code) == 4, "code at 4");
ZORV_FPGA_STATIC_ASSERT(offsetof(RECVCARD_MESG_T, PacketType) == 5, "PacketType at 5");
ZORV_FPGA_STATIC_ASSERT(offsetof(RECVCARD_MESG_T, RegisterAddr) == 6, "RegisterAddr at 6");
ZORV_FPGA_STATIC_ASSERT(offsetof(RECVCARD_MESG_T, length) == 10, "length at 10");
ZORV_FPGA_STATIC_ASSERT(offsetof(RECVCARD_MESG_T, data) == 12, "data at 12");
ZORV_FPGA_STATIC_ASSERT(offsetof(RECVCARD_MESG_T, checksum) == 16, "checksum at 16");
#undef ZORV_FPGA_STATIC_ASSERT

/* Opens the link: opens both register spaces of the current root, creating them or allocating them whole first.
 * 0, or -1 when it cannot be opened (a register file that cannot be allocated whole: errno ENOSPC). */
int FPGA_UDP_Init(void);

/* Writes `length` bytes from `data` to FPGA `index` (0 or 1) at register address `addr`. */
int WriteFPGABlock(int index, uint32_t addr, uint16_t length, const uint8_t* data);

/* Reads `length` bytes of FPGA `index` (0 or 1) from register address `addr` into `data`. */
int ReadFPGABlock(int index, uint32_t addr, uint16_t length, uint8_t* data);

/* Sends head->length bytes from `data` to the receiving card that `head` names, through sending port `port`;
 * recorded in var/fpga/cards.log. `link` is the FPGA link of the cards (1) and is recorded as given. */
int WriteFPGAToRecvCard(int link, const RECVCARD_MESG_T* head, uint8_t port, const uint8_t* data);

/* Waits at most 100 ms for the next report packet and copies its ZORV_FPGA_REPORT_SIZE bytes to `packet`;
 * 0 when one arrived, -1 when none did. Datagrams of another size are dropped. `channel` is the report channel
 * (2) and has no further meaning here. */
int RecvFpgaReportMsg(int channel, uint8_t* packet);

/* Host helper (device simulator, tests): sends `length` bytes as one report datagram to the receiving process of
 * the current root; waits up to 1 s while its queue is full. 0 when sent, -1 when nobody receives or on failure. */
int zorv_fpga_send_report(const uint8_t* packet, size_t length);

/* Host helper (tests): `cb` is called after every successful block write, in the order the writes landed, with
 * the library's lock held (it may read and write the FPGA itself). NULL removes it. */
typedef void (*zorv_fpga_write_observer_t)(void* user, int index, uint32_t addr, const uint8_t* data, uint16_t len);
void zorv_fpga_set_write_observer(zorv_fpga_write_observer_t cb, void* user);

/* Host helper (tests): closes the link as if it had never been opened, and gives up the report socket. */
void zorv_fpga_close(void);

#ifdef __cplusplus
}
#endif

#endif
