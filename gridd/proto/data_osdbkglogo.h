#pragma once
// The OSD, background and logo pictures: the picture store, its upload into the FPGA and the picture-send thread
// that loads the stored pictures once at power-up.

#include "data_basic.h"

#include <atomic>
#include <cstdint>
#include <mutex>

namespace ZORV_VNTC {

class Data_OSDBKGLOGO : public Data_Basic {
public:
    static Data_OSDBKGLOGO* getInstance();
    static void deleteInstance();

    // Starts the picture-send thread; 0 or 0x80005001.
    int CreatSendPicThread();

    // True once the picture-send thread has loaded the stored pictures; the OSD is re-applied only then.
    std::atomic<bool> OSDLoadOverFlag {false};

private:
    Data_OSDBKGLOGO() = default;
    static Data_OSDBKGLOGO* m_pInstance;
    static std::mutex m_lock;
};

} // namespace ZORV_VNTC
