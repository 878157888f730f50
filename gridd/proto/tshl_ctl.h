#pragma once
// The register-space table: picks the register block of a request by the upper 16 bits of its register address.
// The row record is shared by every register block's own table.

#include "vntcmessagestruct.h"

#include <cstddef>
#include <cstdint>
#include <map>

namespace ZORV_VNTC {

struct Fshl_cmd;

struct Fcmd_len {
    Fcmd_len() = default;
    Fcmd_len(int min, int max) : cmdLenMin(min), cmdLenMax(max) {}
    int cmdLenMin = 1;
    int cmdLenMax = 512;
};

struct Fdev_func_tbl {
    uint32_t addr = 0;
    int dev_type = 0;
    int type = 0;
};

// The access fields of a row, handed to its check function.
struct Fcheck_func {
    int cmdType = 0;
    Fcmd_len cmdLen;
};

using Fcalled_fun = JSHL_Type_e (*)(KRX_proto3rd* frame, Fshl_cmd* row, int validDataBegin);
using Fprint_fun = JSHL_Type_e (*)(KRX_proto3rd* frame);
using Fcheck_fun = JSHL_Type_e (*)(Fcheck_func* check, KRX_proto3rd* frame);

// Allowed access codes of a row: bit 0 read, bit 4 write.
enum PROTO_CMD_TYPE : int { PROTO_R = 1, PROTO_W = 16, PROTO_RW = 17 };
enum JSHL_ProtoRequestType_e : int { JSHL_PROTOREAD = 0, JSHL_PROTOWRITE = 1 };

struct Fshl_cmd {
    uint32_t RegisterAddr = 0;
    const char* cmd_str = nullptr; // a row without a name ends its table
    const char* cmd_exp = nullptr;
    int cmdType = 0;
    Fcmd_len cmdLen;
    Fdev_func_tbl dev_tbl;
    ThirdProtoVNTCMsg* paras = nullptr;
    Fcalled_fun called_fun = nullptr;
    Fprint_fun print_fun = nullptr;
    Fcheck_fun check_fun = nullptr;
};

struct Fshl_cmdMap {
    uint32_t NO = 0;
    Fshl_cmd* cmd = nullptr;
};

using MAP_INT_Fshl_cmd = std::map<unsigned int, Fshl_cmdMap>;

// Indexes `rows` by RegisterAddr up to the first row without a name (null, or also empty when `emptyEnds`);
// a later row with the same address replaces an earlier one. Returns the number of rows walked.
size_t BuildRegisterIndex(Fshl_cmd* rows, size_t count, MAP_INT_Fshl_cmd& index, bool emptyEnds);

// The length and access-type check that register blocks run on a request.
JSHL_Type_e Ssh_checkFun(Fcheck_func* check, KRX_proto3rd* frame);

// Prints the rows of a block's index on standard output; 0.
int Ssh_printRegister(const MAP_INT_Fshl_cmd& map, KRX_proto3rd* frame);

class Tshl_ctl {
public:
    static constexpr size_t kRows = 74;

    static Tshl_ctl* getInstance();

    bool initialize();

    // Runs the register access of one decoded request; the entry function's result, JSHL_TYPE_NG when none ran,
    // JSHL_invalidCMD for a null frame.
    int Ssh_startSendCard(KRX_proto3rd* frame);

    int Ssh_cmdOffset(KRX_proto3rd* frame);
    int Ssh_cmdAll();

    const MAP_INT_Fshl_cmd& spaces() const { return m_mapProtoShl; }

private:
    Tshl_ctl();
    ~Tshl_ctl();

    Fshl_cmd cmd_root[kRows];
    MAP_INT_Fshl_cmd m_mapProtoShl;
};

} // namespace ZORV_VNTC
