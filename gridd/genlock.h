#pragma once
// Genlock: locks the programme output's frame timing to a reference. The FPGA measures the reference frame period
// and the phase between reference and output frames; each measurement becomes a small correction of the
// programme output clock.

#include "vntcutil.h"

#include <atomic>
#include <cstdint>
#include <mutex>

namespace ZORV_VNTC {

struct genlock_param_t;

enum en_genlock_state : int32_t {
    GENLOCK_STATE_IDLE = 0,
    GENLOCK_STATE_START = 1, // declared, never entered
    GENLOCK_STATE_ADJ = 2,
    GENLOCK_STATE_LOCK = 3,
    GENLOCK_STATE_ERROR = 4,
};
using _en_genlock_state = en_genlock_state;

// FPGA genlock block (video FPGA).
constexpr uint32_t kFpgaGenlockSource = 0x2000;    // 0 the reference input, n + 1 FPGA input channel n
constexpr uint32_t kFpgaGenlockPhaseCalc = 0x2002; // 0 stop, 1 run
constexpr uint32_t kFpgaGenlockMeasure = 0x2000;   // 12 bytes read: the measurement record
constexpr uint8_t kGenlockNoSource = 255;          // no reference; as an argument of genlock_set_rst: any source

// The highest programme clock the clock chip and the output board can follow, in Hz.
constexpr double kGenlockMaxClock = 403073280.0;
// Below this phase error (ns, either sign) the output counts as locked.
constexpr double kGenlockLockWindowNs = 2000.0;

class Genlock {
public:
    static Genlock* getInstance();
    static void deleteInstance();

    // Switches genlock on with a reference (src as written to the FPGA) whose timing is stable or not, or off.
    void genlock_set_adj(uint8_t is_on, uint8_t src, uint8_t stable);
    // Restarts locking after a change of the reference or of the output timing; src 255 matches any source.
    void genlock_set_rst(uint8_t src, uint8_t stable);
    // One control step on a measurement: the new programme clock in Hz, or 0 when no correction applies. The
    // caller holds m_genlockMutex.
    double genlock_phase_calc(const genlock_param_t& p);
    // Waits for a fresh measurement, checks the reference against the programme output and starts the phase
    // calculation: 0 when locking may start, 1 on error. The caller holds neither the genlock lock nor (beyond
    // what Sys_Delay gives up) the model lock.
    int genlock_phase_calc_open();
    void genlock_phase_calc_close();
    void genlock_src_open(uint8_t src);
    void genlock_src_close();
    en_genlock_state genlock_get_state() const { return g_genlock_state; }
    // The reference frame rate in whole hertz (low byte); 0 while genlock is idle.
    uint8_t genlock_get_feq() const;

    // True while a restart waits for its measurement: reports that arrive meanwhile measured the old timing.
    bool OpenPending() const { return m_openPending.load(); }

    uint32_t g_ref_vs_cnt_at_sysclk = 0; // reference frame period in 5 ns ticks
    uint8_t g_genlock_src = kGenlockNoSource;
    double gen_total_phase = 0; // ns, the integral term
    double gen_last_phase = 0;  // ns
    uint8_t g_genlock_switch = 0;
    en_genlock_state g_genlock_state = GENLOCK_STATE_IDLE;
    en_genlock_state g_genlock_state_last = GENLOCK_STATE_IDLE; // the state last reported to the panel
    CMutexThreadRecursive m_genlockMutex;

private:
    Genlock() = default;
    // The check and start of an open after its wait, with the lock held: 0 or 1 as genlock_phase_calc_open.
    int checkAndStart();
    // Runs the open of restart `ticket` and sets the state it leads to, unless a later restart came meanwhile.
    void openAndSettle(uint64_t ticket);

    uint64_t m_restarts = 0; // counts genlock_set_adj and genlock_set_rst calls
    std::atomic<bool> m_openPending {false};

    static Genlock* m_pInstance;
    static std::mutex m_lock;
};

} // namespace ZORV_VNTC
