#pragma once
// Genlock: locks the programme output's frame timing to a reference input.

#include <cstdint>
#include <mutex>

namespace ZORV_VNTC {

enum en_genlock_state : int32_t {
    GENLOCK_STATE_IDLE = 0,
    GENLOCK_STATE_START = 1,
    GENLOCK_STATE_ADJ = 2,
    GENLOCK_STATE_LOCK = 3,
    GENLOCK_STATE_ERROR = 4,
};
using _en_genlock_state = en_genlock_state;

class Genlock {
public:
    static Genlock* getInstance();
    static void deleteInstance();

    // Restarts locking after a change of the reference (src 0 the reference input, n + 1 FPGA input channel n;
    // 255 any source) or of its stability.
    void genlock_set_rst(uint8_t src, uint8_t stable);

    en_genlock_state g_genlock_state = GENLOCK_STATE_IDLE;

private:
    Genlock() = default;
    static Genlock* m_pInstance;
    static std::mutex m_lock;
};

} // namespace ZORV_VNTC
