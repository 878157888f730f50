#pragma once
// The global group (space 0x1300) and its three blocks: the general status record (0x13000000 to 0x130000FF), the
// date and time (0x13000300 to 0x13000308) and the change flags that PC software polls (0x13001000 to
// 0x130010FF, and 0x13002000).

#include "tshl_ctl.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <string>

namespace ZORV_VNTC {

// Bytes of the change-flag area: 4 "something changed", then one topic byte.
constexpr int kChangeFlagAny = 4;
constexpr int kChangeFlagInputs = 6;
constexpr int kChangeFlagOutput = 7;
constexpr int kChangeFlagScreen = 8;
constexpr int kChangeFlagWindows = 9;
constexpr int kChangeFlagCount = 100;

class Addr_Global {
public:
    static Addr_Global* getInstance();
    static void deleteInstance();

    JSHL_Type_e Ssh_cmd(KRX_proto3rd* msg, Fshl_cmd* row, int validDataBegin);
    JSHL_Type_e Ssh_print(KRX_proto3rd* msg);

private:
    Addr_Global();

    static Addr_Global* m_pInstance;
    static std::mutex m_lock;
    MAP_INT_Fshl_cmd m_mapProtoOffsetShl;
    Fshl_cmd cmd_tblOffset[5];
};

class Addr_GlobalStatus {
public:
    static Addr_GlobalStatus* getInstance();
    static void deleteInstance();

    JSHL_Type_e Ssh_cmd(KRX_proto3rd* msg, Fshl_cmd* row, int validDataBegin);
    JSHL_Type_e Ssh_print(KRX_proto3rd* msg);
    JSHL_Type_e Ssh_cmdCheckAndExcute(unsigned int offset, KRX_proto3rd* msg);
    JSHL_Type_e Global_Status(KRX_proto3rd* msg);

private:
    Addr_GlobalStatus();
    JSHL_Type_e write(KRX_proto3rd* msg);

    static Addr_GlobalStatus* m_pInstance;
    static std::mutex m_lock;
    MAP_INT_Fshl_cmd m_mapProtoOffsetShl;
    Fshl_cmd cmd_tblOffset[35];
    [[maybe_unused]] uint32_t m_baseRegisterAddr = 0x1000000; // printed by listings only
};

#pragma pack(push, 1)
// The date and time registers, 0x13000300 + byte.
struct _DATEconfig_t {
    uint16_t year;
    uint8_t month;
    uint8_t day;
    uint8_t hour;
    uint8_t min;
    uint8_t second;
    uint16_t timezone; // number of the zone in Addr_DATEConfig::tz_list
};
#pragma pack(pop)
static_assert(sizeof(_DATEconfig_t) == 9, "_DATEconfig_t size");
static_assert(offsetof(_DATEconfig_t, month) == 2 && offsetof(_DATEconfig_t, hour) == 4
                  && offsetof(_DATEconfig_t, second) == 6 && offsetof(_DATEconfig_t, timezone) == 7,
              "_DATEconfig_t layout");

// The system-configuration store's date setters, each given its text; 0 on success.
struct DateSetters {
    std::function<int(const char*)> ymd;
    std::function<int(const char*)> hms;
    std::function<int(const char*)> tz;
};

class Addr_DATEConfig {
public:
    static Addr_DATEConfig* getInstance();
    static void deleteInstance();

    JSHL_Type_e Ssh_cmd(KRX_proto3rd* msg, Fshl_cmd* row, int validDataBegin);
    JSHL_Type_e Ssh_print(KRX_proto3rd* msg);
    JSHL_Type_e Ssh_cmdCheckAndExcute(unsigned int reg, KRX_proto3rd* msg);
    JSHL_Type_e DATE_Config(KRX_proto3rd* msg);
    // Refreshes DateConfig from the store.
    void Get_Date();

    // Tests: replaces the setters (empty members: the store's own).
    void SetDateSettersForTest(DateSetters setters);

    _DATEconfig_t DateConfig {};
    std::map<int, std::string> tz_list;

private:
    Addr_DATEConfig();
    void setZone();
    void setDate();
    void setTime();

    static Addr_DATEConfig* m_pInstance;
    static std::mutex m_lock;
    MAP_INT_Fshl_cmd m_mapProtoOffsetShl;
    DateSetters m_setters;
};

class Addr_GlobalData {
public:
    static Addr_GlobalData* getInstance();
    static void deleteInstance();

    JSHL_Type_e Ssh_cmd(KRX_proto3rd* msg, Fshl_cmd* row, int validDataBegin);
    JSHL_Type_e Ssh_print(KRX_proto3rd* msg);
    JSHL_Type_e Ssh_cmdCheckAndExcute(unsigned int offset, KRX_proto3rd* msg);
    JSHL_Type_e Global_data(KRX_proto3rd* msg);

    // Set to 1 by the change handlers and some blocks; a read of the window answers and clears them.
    uint8_t GlobalData[kChangeFlagCount] = {};

private:
    Addr_GlobalData();

    static Addr_GlobalData* m_pInstance;
    static std::mutex m_lock;
    MAP_INT_Fshl_cmd m_mapProtoOffsetShl;
    Fshl_cmd cmd_tblOffset[5];
};

// Entry and listing functions of the group's rows.
JSHL_Type_e Ssh_cmdGlobalStatus(KRX_proto3rd* msg, Fshl_cmd* row, int validDataBegin);
JSHL_Type_e Ssh_printGlobalStatus(KRX_proto3rd* msg);
JSHL_Type_e Ssh_cmdDATEConfig(KRX_proto3rd* msg, Fshl_cmd* row, int validDataBegin);
JSHL_Type_e Ssh_printDATEConfig(KRX_proto3rd* msg);
JSHL_Type_e Ssh_cmdGlobalData(KRX_proto3rd* msg, Fshl_cmd* row, int validDataBegin);
JSHL_Type_e Ssh_printGlobalData(KRX_proto3rd* msg);

} // namespace ZORV_VNTC
