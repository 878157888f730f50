#pragma once
// The self-test block (space 0x1380): the self-test report text, built anew for every read, and the push of the
// report to the panel when the panel asks for it; and the FPGA temperature that the fan job follows.

#include "tshl_ctl.h"

#include <cstddef>
#include <mutex>

namespace ZORV_VNTC {

class addr_selfchecking {
public:
    static addr_selfchecking* getInstance();
    static void deleteInstance();

    // The text never reaches this length: its buffers hold it with the zero that ends it.
    static constexpr size_t kTextBufferSize = 4096;

    JSHL_Type_e Ssh_cmd(KRX_proto3rd* msg, Fshl_cmd* row, int validDataBegin);
    JSHL_Type_e Ssh_print(KRX_proto3rd* msg);
    JSHL_Type_e Ssh_cmdCheckAndExcute(unsigned int registerAddress, KRX_proto3rd* msg);
    // Reads answer bytes of the text; the panel's one-byte write at offset 0 queues the push (key 34).
    JSHL_Type_e Dev_Selfchecking(KRX_proto3rd* msg);

    // Appends the self-test report text to `data`, a buffer of kTextBufferSize bytes cleared to zeros, without a
    // terminating zero.
    void GetDevData(char* data);
    // The FPGA's own temperature in degrees Celsius; -273.6777 when the FPGA cannot be read.
    double GetFpgaTemp();

private:
    addr_selfchecking();
    static addr_selfchecking* m_pInstance;
    static std::mutex m_lock;
    MAP_INT_Fshl_cmd m_mapProtoOffsetShl;
    Fshl_cmd cmd_tblOffset[1];
};

} // namespace ZORV_VNTC
