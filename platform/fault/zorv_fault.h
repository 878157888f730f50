#ifndef ZORV_FAULT_H
#define ZORV_FAULT_H
/* Fault switches of the host platform layer, for tests of retry and failure paths.
 *
 * A switch has a name and a count: 0 off, N > 0 fails the next N calls that consult it, -1 fails every call.
 * Switches are set in-process with zorv_fault_arm(), or for another process before it starts in the file
 * $ZORV_ROOT/var/sim/faults.conf ("name count" per line), which a process reads once at its first consultation.
 *
 * Each library names the switches it consults, with what they do, in its own header (ZORV_FAULT_* in qipc.h,
 * zorv_board.h, zorv_devfile.h, zorv_flash.h, zorv_fpga.h, zorv_netinfo.h, zorv_sysconf.h).
 */

#ifdef __cplusplus
extern "C" {
#endif

/* Sets switch `name` to `count`; 0 on success, -1 when the name is empty or too long. */
int zorv_fault_arm(const char* name, int count);

/* Consulted by a platform call: 1 when this call must fail (a positive count is used up by one), else 0. */
int zorv_fault_take(const char* name);

/* Exit status of a process that a cut switch ended. */
#define ZORV_FAULT_CUT_STATUS 86

/* Consulted where a platform call plays a power cut: a switch set to N > 0 ends the process at once
 * (_exit(ZORV_FAULT_CUT_STATUS)) at the N-th call that consults it, before that call acts; -1 at the next one. The
 * calls before it go ahead. Returns only when the call may go ahead. */
void zorv_fault_cut(const char* name);

/* The current count of `name` without using it up. */
int zorv_fault_peek(const char* name);

/* Turns every switch off and forgets the file, which is read again at the next consultation. */
void zorv_fault_clear_all(void);

#ifdef __cplusplus
}
#endif

#endif
