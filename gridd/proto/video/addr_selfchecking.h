#pragma once
// The self-test block (space 0x1380): the self-test report text.

#include "tshl_ctl.h"

#include <mutex>

namespace ZORV_VNTC {

class addr_selfchecking {
public:
    static addr_selfchecking* getInstance();
    static void deleteInstance();

    // Appends the self-test report text to `data`, a buffer cleared to zeros, without a terminating zero.
    void GetDevData(char* data);
    // The FPGA's temperature in degrees Celsius from its self-test block; -273.6777 when the block cannot be read.
    double GetFpgaTemp();

private:
    addr_selfchecking() = default;
    static addr_selfchecking* m_pInstance;
    static std::mutex m_lock;
};

} // namespace ZORV_VNTC
