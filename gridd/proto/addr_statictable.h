#pragma once
// The request path of the two static-table blocks (command and feature): the key is looked up in the block's
// index, the row's check runs on the request, then the row's handler, whose result never reaches the ack.

#include "tshl_ctl.h"
#include "vntctrace.h"

#include <cstdio>

namespace ZORV_VNTC {

inline JSHL_Type_e RunStaticTableRow(const MAP_INT_Fshl_cmd& index, uint32_t key, KRX_proto3rd* msg)
{
    const auto it = index.find(key);
    if (it == index.end()) {
        msg->proto.m_ucAck = JSHL_invalidCMD;
        VNTC_LOG(kTraceError, "invalid register access");
        return JSHL_OK;
    }
    Fshl_cmd* row = it->second.cmd;
    if (row == nullptr || row->called_fun == nullptr || row->check_fun == nullptr)
        return JSHL_OK;
    Fcheck_func check;
    check.cmdType = row->cmdType;
    check.cmdLen = row->cmdLen;
    const JSHL_Type_e checked = row->check_fun(&check, msg);
    if (checked != JSHL_OK) {
        msg->proto.m_ucAck = JSHL_invalidCMD;
        return checked;
    }
    return row->called_fun(msg, row, 0);
}

// The listing of a static-table block: one line per index entry.
inline JSHL_Type_e PrintStaticTable(const MAP_INT_Fshl_cmd& index, uint32_t base)
{
    for (const auto& entry : index)
        std::printf("register base=0x%08X offset=0x%06X :%s\n", base, entry.second.cmd->RegisterAddr,
                    entry.second.cmd->cmd_exp != nullptr ? entry.second.cmd->cmd_exp : "");
    return JSHL_OK;
}

} // namespace ZORV_VNTC
