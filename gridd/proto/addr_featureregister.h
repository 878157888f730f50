#pragma once
// The feature register block (space 0x0200): a static table keyed by the space, so that every register reaches the
// one "feature info" row and the handler tells the registers apart by their offset from 0x02000000: the 3D output
// parameters, the screen size and the device mode.

#include "tshl_ctl.h"

#include <mutex>

namespace ZORV_VNTC {

class Addr_FeatureRegister {
public:
    static Addr_FeatureRegister* getInstance();
    static void deleteInstance();
    static JSHL_Type_e Ssh_cmd(KRX_proto3rd* frame, Fshl_cmd* row, int validDataBegin);
    static JSHL_Type_e Ssh_print(KRX_proto3rd* frame);
    // Sets the register base and builds the index from the table; 0.
    static int initMap();

    // The row's handler: code 0 reads, code 1 writes. Its result never reaches the ack.
    static JSHL_Type_e DoFeatureInfo(KRX_proto3rd* frame, Fshl_cmd* row, int validDataBegin);
    static JSHL_Type_e ReadFromFeatureInfo(KRX_proto3rd* frame);
    static JSHL_Type_e WriteToFeatureInfo(KRX_proto3rd* frame);

private:
    Addr_FeatureRegister();
    // The index, built from the table at the first request when the table was still empty before.
    static const MAP_INT_Fshl_cmd& index();

    static Fshl_cmd cmd_tblOffset[2];
    static MAP_INT_Fshl_cmd m_mapProtoOffsetShl;
    static uint32_t m_baseRegisterAddr;
    static std::mutex m_indexLock;
};

} // namespace ZORV_VNTC
