#ifndef ZORV_QIPC_H
#define ZORV_QIPC_H
/* Platform IPC library, host form: message transport between the device's processes through the relay program
 * zorv-relay (socket $ZORV_ROOT/run/qipc.sock). One registered task per process. Wire format and choices:
 * platform/README.md.
 *
 * A message is a 28-byte envelope (ipcHeaderInfo, common/ipcheader.h) and its payload. Received messages are
 * handed to the callback of qipc_loop_wait(), which moves them into the library's receive queue with qipc_enq();
 * another thread takes them out with qipc_deq(), reads them through qipc_que_attach() and gives them back with
 * qipc_que_detach().
 */

#ifdef __cplusplus
extern "C" {
#define ZORV_QIPC_OPTIONAL(value) = value
#else
#define ZORV_QIPC_OPTIONAL(value)
#endif

/* The connection a message arrived on; passed to the callback, opaque to callers. */
typedef struct __qsess_st __qsess_st;

/* Called by qipc_loop_wait() once per arriving message: `message` is the envelope followed by the payload,
 * `length` its size in bytes. The message stays valid after the callback only when the callback hands it to
 * qipc_enq(); otherwise the library takes it back when the callback returns. */
typedef int (*qipc_callback_t)(__qsess_st* session, void* context, void* message, unsigned int length);

/* Connects to the relay and registers `task_id` (task code with the board slot in bits 24 to 31) as this
 * process's task; `flags` must be 0. 0 on success; -1 relay not reachable, -2 the task id is already registered
 * by a live process, -3 this process already registered another id. After a failure the id is kept, and
 * qipc_loop_wait() keeps trying to connect and register it. */
int qipc_init(unsigned int task_id, int flags);

/* Blocks the calling thread and calls `callback(session, context, message, length)` for every arriving message.
 * Keeps running across a lost relay (reconnecting and registering again); returns 0 only when the link is shut
 * down (zorv_qipc_shutdown), and -1 after a pause of about 100 ms when no task is set (before qipc_init(), or
 * after a shutdown). */
int qipc_loop_wait(void* context, qipc_callback_t callback);

/* Puts the message that the running callback was handed into the receive queue. `*message` must be the callback's
 * `message`; `data` and `length`, when given, must be that message and its length. 0 on success, negative when the
 * message is not the one being delivered or the queue is full (the message is then dropped). */
int qipc_enq(void** message, void* context ZORV_QIPC_OPTIONAL(0), void* data ZORV_QIPC_OPTIONAL(0),
             unsigned int length ZORV_QIPC_OPTIONAL(0));

/* Takes the next message handle out of the receive queue. On an empty queue it waits on the queue for up to
 * 5 ms; 0 with `*message` set when one was taken, -1 (and `*message` null) when nothing was taken. */
int qipc_deq(void** message);

/* The bytes of a taken message (envelope, then payload) or null for an invalid handle. The envelope's
 * payloadLength never exceeds the bytes behind it: the library drops messages that claim more. */
void* qipc_que_attach(void* message);

/* Gives a taken message back to the library; `bytes` is what qipc_que_attach() returned (or null). 0, or -1 for
 * an invalid handle. */
int qipc_que_detach(void* message, void* bytes);

/* Results of qipc_send(). */
#define ZORV_QIPC_SEND_OK 0             /* the relay took the message for a connected task */
#define ZORV_QIPC_SEND_NO_LINK (-1)     /* not registered, the link is down, or the relay took nothing within 1 s */
#define ZORV_QIPC_SEND_BAD_MESSAGE (-2) /* no buffer, or a length outside 28 to 65564 bytes */
#define ZORV_QIPC_SEND_NO_RECEIVER (-3) /* the final receiver is not connected */
#define ZORV_QIPC_SEND_FAULT (-4)       /* refused by the fault switch ZORV_FAULT_IPC_SEND */

/* Fault switch (platform/fault): qipc_send() refuses and sends nothing, for the count of the switch. */
#define ZORV_FAULT_IPC_SEND "ipc.send"

/* Sends `length` bytes (envelope and payload, 28 to 65564 bytes) to `task`. A send to the relay tasks 0x070300 and
 * 0x070400 (any slot) goes to the task named in the envelope's uiid. One of the ZORV_QIPC_SEND_* results above.
 * Never waits for the receiver; it waits at most 1 s for the relay to take the message in. */
int qipc_send(unsigned int task, const void* buffer, unsigned int length);

/* 0 when `task_id` is registered with the relay, -1 when it is not (or the relay cannot be asked). */
int qipc_connect_chk_task_by_taskid(unsigned int task_id);

/* The board slot number of this board: $ZORV_BOARD_SLOT (0 to 255), default 0. */
unsigned int qcard_bit_self(void);

/* Host only, for tests: closes this process's link; a waiting qipc_loop_wait() returns 0, queued messages are
 * released, and qipc_init() may register again afterwards. Must not be called from the callback. */
void zorv_qipc_shutdown(void);

#undef ZORV_QIPC_OPTIONAL

#ifdef __cplusplus
}
#endif

#endif
