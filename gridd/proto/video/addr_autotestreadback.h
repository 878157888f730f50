#pragma once
// The test read-back block (space 0x13A0): the user test file read back byte by byte. The register address minus
// 0x13A00100 is the offset into the file, the request's length the number of bytes; every request is served as a
// read, afresh from the file.

#include "tshl_ctl.h"

#include <cstdint>
#include <mutex>

namespace ZORV_VNTC {

class Addr_AutoTestReadBack {
public:
    static Addr_AutoTestReadBack* getInstance();
    static void deleteInstance();

    JSHL_Type_e Ssh_cmd(KRX_proto3rd* msg, Fshl_cmd* row, int validDataBegin);
    JSHL_Type_e Ssh_print(KRX_proto3rd* msg);
    // Reads `lenth` bytes of the file from `offset` into `data`, which holds them; the number read, or -1 when the
    // file cannot be read over the whole range.
    int GetDevData(char* data, int32_t offset, uint16_t lenth);

private:
    Addr_AutoTestReadBack();
    static Addr_AutoTestReadBack* m_pInstance;
    static std::mutex m_lock;
    MAP_INT_Fshl_cmd m_mapProtoOffsetShl;
    Fshl_cmd cmd_tblOffset[1];
};

} // namespace ZORV_VNTC
