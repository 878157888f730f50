#pragma once
// The OSD, logo and background block (space 0x1341): the OSD control record of the data model, the inventory of
// the stored pictures, and the picture selection that opens a transfer of the picture block (space 0x1340).

#include "tshl_ctl.h"

#include <cstdint>
#include <mutex>

#pragma pack(push, 1)
// The stored pictures as a read of 0x13410400 answers them, built afresh for every read.
struct OSDUnionFilePara_T {
    uint8_t validPICTotal; // 0 to 8
    uint8_t Reserved[127]; // the numbers of the valid pictures in ascending order, then 0xFF
};
static_assert(sizeof(OSDUnionFilePara_T) == 128, "OSDUnionFilePara_T size");
#pragma pack(pop)

namespace ZORV_VNTC {

// A write from anyone but the panel tells the panel that PC software is still there (register 0x13001004, byte 0).
void ReportPcPresence(const KRX_proto3rd* msg);

class Addr_OSD_BKG_LOGOCtrl {
public:
    static Addr_OSD_BKG_LOGOCtrl* getInstance();
    static void deleteInstance();

    JSHL_Type_e Ssh_cmd(KRX_proto3rd* msg, Fshl_cmd* row, int validDataBegin);
    JSHL_Type_e Ssh_print(KRX_proto3rd* msg);
    JSHL_Type_e Ssh_cmdCheckAndExcute(unsigned int offset, KRX_proto3rd* msg);
    JSHL_Type_e PictureCtrl_Paras(KRX_proto3rd* msg);
    // Pictures 0 to 7 whose stored head can be read and marks a valid picture of some size.
    static OSDUnionFilePara_T Load_PICInfo();

private:
    Addr_OSD_BKG_LOGOCtrl();
    JSHL_Type_e writeRecord(KRX_proto3rd* msg, uint32_t offset);

    static Addr_OSD_BKG_LOGOCtrl* m_pInstance;
    static std::mutex m_lock;
    MAP_INT_Fshl_cmd m_mapProtoOffsetShl;
    Fshl_cmd cmd_tblOffset[22];
    [[maybe_unused]] uint32_t m_baseRegisterAddr = 0x13410000; // printed by listings only
};

} // namespace ZORV_VNTC
