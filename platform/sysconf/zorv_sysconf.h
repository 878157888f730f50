#ifndef ZORV_SYSCONF_H
#define ZORV_SYSCONF_H
/* System-configuration store of the device, host form.
 *
 * The store is the text file $ZORV_ROOT/etc/sysconf.env, one "key=value" line per key ("#" lines are comments).
 * Every set rewrites the whole file through a temporary file and a rename, under an flock of
 * etc/sysconf.env.lock, so readers in any process see a whole file and concurrent writers never lose each other's
 * keys. Every get reads the file afresh, so what another process set is seen at once.
 *
 * Sessions: sysconf_openenv() opens a session of the calling thread and sysconf_closeenv() closes it; sessions
 * nest. Keys are read and set only inside a session: outside one sysconf_getenv() gives NULL and sysconf_setenv()
 * -1. A close without an open session does nothing, so a caller may close after a failed open.
 *
 * The text sysconf_getenv() returns stays valid and unchanged until the process ends, also across later sets of
 * the same key and across sysconf_closeenv(): equal texts share one copy, so a process keeps one copy of each
 * distinct value it has read. It must not be modified or freed.
 *
 * Date functions: they read and set the device's clock (zorv::wallClockNow / zorv::setWallClock, on the host an
 * offset in var/sim/clock.offset; the host clock is never set) and need no session. The date is the local calendar
 * date of the process's time zone (TZ), the same conversion the daemon's own clock functions make, so the two
 * always agree. The zone name is kept in the store under the key "timezone"; on the host it is a name only and
 * does not shift the local time.
 */

#ifdef __cplusplus
extern "C" {
#endif

/* Size of the caller buffer of the date getters: they write at most this many bytes, the terminating zero
 * included. */
#define ZORV_SYSCONF_DATE_TEXT_MAX 50

/* Fault switch (platform/fault): sysconf_openenv() fails, for the count of the switch. */
#define ZORV_FAULT_SYSCONF_OPEN "sysconf.open"

/* Opens a session; 0 when the store can be used, -1 when it cannot (unreadable file, fault switch). */
int sysconf_openenv(void);

/* The text stored under `key`, or NULL when the key is absent, the key is not a valid key, no session is open or
 * the store cannot be read. */
char* sysconf_getenv(const char* key);

/* Stores `value` under `key`; 0 when the new store is in place. -1 outside a session, for a key that is empty,
 * starts with "#" or holds "=" or a line break, for a value with a line break, or when the file cannot be
 * written. */
int sysconf_setenv(const char* key, const char* value);

/* Closes the innermost session of the calling thread; always 0. */
int sysconf_closeenv(void);

/* Current local date as "%d-%d-%d" (year, month 1 to 12, day, no leading zeros), time as "%d:%d:%d" (hour,
 * minute, second) and the zone name, into `text` (at most ZORV_SYSCONF_DATE_TEXT_MAX bytes). 0 on success, -1
 * when `text` is NULL or the clock or store cannot be read. A store without a zone reports "Asia/Shanghai". */
int sysconf_get_date_ymd(char* text);
int sysconf_get_date_hms(char* text);
int sysconf_get_date_tz(char* text);

/* Set the local date from "year-month-day", the time from "hour:minute:second" (decimal numbers, leading zeros
 * allowed) and the zone from its name. The date keeps the time of day and the time keeps the date; both keep the
 * sub-second part. 0 on success; -1 for a malformed text, a day that does not exist (2024-2-30), a local time that
 * does not exist, a date the clock cannot hold (before 1970, or past 2038 where time_t has 32 bits), or when the
 * clock cannot be set. A zone name is 1 to 49 characters of letters, digits and "/_+-", not starting with "/" and
 * without "..". */
int sysconf_set_date_ymd(const char* text);
int sysconf_set_date_hms(const char* text);
int sysconf_set_date_tz(const char* name);

/* Host only (the device simulator and tests): replaces the store with the factory keys
 *   ver_rootfs=V1.0.0.0  ver_gridd=V1.0.0.0  boot_screen=0  ethmode=0
 *   defaultIp=192.168.0.10  defaultMask=255.255.255.0  defaultGw=192.168.0.1  timezone=Asia/Shanghai
 * ("FACTORY_TEST_COUNT" is absent until the first production test passes). 0 on success, -1 on failure. */
int zorv_sysconf_write_defaults(void);

#ifdef __cplusplus
}
#endif

#endif
