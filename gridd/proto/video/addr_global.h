#pragma once
// The global group (space 0x1300): general status, date and the change flags that PC software polls.

#include "tshl_ctl.h"

#include <cstdint>
#include <mutex>

namespace ZORV_VNTC {

// Bytes of the change-flag area: 4 "something changed", then one topic byte.
constexpr int kChangeFlagAny = 4;
constexpr int kChangeFlagInputs = 6;
constexpr int kChangeFlagOutput = 7;
constexpr int kChangeFlagScreen = 8;
constexpr int kChangeFlagWindows = 9;

class Addr_GlobalData {
public:
    static Addr_GlobalData* getInstance();
    static void deleteInstance();

    JSHL_Type_e Ssh_cmd(KRX_proto3rd* msg, Fshl_cmd* row, int validDataBegin);

    uint8_t GlobalData[100] = {};

private:
    Addr_GlobalData() = default;
    static Addr_GlobalData* m_pInstance;
    static std::mutex m_lock;
};

} // namespace ZORV_VNTC
