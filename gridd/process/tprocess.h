#pragma once
// The change handlers, one per change key (changekeys.h). Each applies one queued parameter change to the data
// model.

#include "changekeys.h"
#include "ipcheader.h"

#include <cstdint>
#include <mutex>

namespace ZORV_VNTC {

class Tprocess {
public:
    static Tprocess* getInstance();
    static void deleteInstance();

#define VNTC_DECLARE_HANDLER(key, handler, record)                                                               \
    static void Sprocess_##handler##Changed(ipcHeaderInfo* ipcHeader, int lenth, char* data);
    VNTC_CHANGE_KEYS(VNTC_DECLARE_HANDLER)
#undef VNTC_DECLARE_HANDLER

    // The window count as a window switch or a whole window changes it (one window on, or one off), without the
    // rest of the change: what a change replaced in the change queue by a later one still does in its turn.
    static void CountWindowSwitch(bool on);

    // The display mode the display-mode handler applied last.
    uint8_t OldDispMode = NormalDisp;

private:
    Tprocess() = default;

    // The preview flag as the previous output-resolution change left it; 0xFF before the first, so that the first
    // write of the preview resolution after start always goes through.
    uint8_t old_pvw_output_change_flg = 0xFF;

    static Tprocess* m_pInstance;
    static std::mutex m_lock;
};

} // namespace ZORV_VNTC
