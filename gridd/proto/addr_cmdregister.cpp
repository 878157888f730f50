/*
 * Serves the command register that returns the device to its factory settings. A request enters
 * through Ssh_cmd, is matched against the index by the low half of its address, passes the row's
 * check and reaches ReturnFactorySet; a write with data then queues the reset on the worker and
 * returns without waiting for it. Table, index and base are static, so a request needs no
 * instance.
 */
#include "addr_cmdregister.h"

#include "addr_statictable.h"
#include "data_common.h"
#include "mcuprocessthread.h"
#include "vntctrace.h"

#include <algorithm>
#include <cstring>

namespace ZORV_VNTC {

namespace {

constexpr uint32_t kCommandBase = 0x01000000;
constexpr uint32_t kFactorySetRegister = 2;
// Bounds both the length given to the row's check and the local buffer of the write handler, so
// the two stay in step.
constexpr size_t kMaxWrite = 512;

std::mutex g_cmdregisterLock;
Addr_CMDRegister* g_cmdregisterInstance = nullptr;

Fshl_cmd factorySetRow()
{
    Fshl_cmd row;
    row.RegisterAddr = kFactorySetRegister;
    row.cmd_str = "ReturnFactorySet";
    row.cmd_exp = "Return Factory Set";
    row.cmdType = PROTO_RW;
    row.cmdLen = Fcmd_len(1, static_cast<int>(kMaxWrite));
    row.called_fun = &Addr_CMDRegister::ReturnFactorySet;
    row.check_fun = &Ssh_checkFun;
    return row;
}

} // namespace

Fshl_cmd Addr_CMDRegister::cmd_tblOffset[2] = {factorySetRow(), Fshl_cmd()};
MAP_INT_Fshl_cmd Addr_CMDRegister::m_mapProtoOffsetShl;
uint32_t Addr_CMDRegister::m_baseRegisterAddr = 0;
std::mutex Addr_CMDRegister::m_indexLock;

Addr_CMDRegister::Addr_CMDRegister() { initMap(); }

Addr_CMDRegister* Addr_CMDRegister::getInstance()
{
    // The constructor runs under this lock and takes m_indexLock inside it, so code that holds
    // m_indexLock must not call getInstance.
    std::lock_guard<std::mutex> lock(g_cmdregisterLock);
    if (g_cmdregisterInstance == nullptr)
        g_cmdregisterInstance = new Addr_CMDRegister();
    return g_cmdregisterInstance;
}

void Addr_CMDRegister::deleteInstance()
{
    std::lock_guard<std::mutex> lock(g_cmdregisterLock);
    delete g_cmdregisterInstance;
    g_cmdregisterInstance = nullptr;
}

int Addr_CMDRegister::initMap()
{
    std::lock_guard<std::mutex> lock(m_indexLock);
    m_baseRegisterAddr = kCommandBase;
    m_mapProtoOffsetShl.clear();
    BuildRegisterIndex(cmd_tblOffset, sizeof cmd_tblOffset / sizeof cmd_tblOffset[0], m_mapProtoOffsetShl, false);
    return 0;
}

const MAP_INT_Fshl_cmd& Addr_CMDRegister::index()
{
    {
        std::lock_guard<std::mutex> lock(m_indexLock);
        if (!m_mapProtoOffsetShl.empty())
            return m_mapProtoOffsetShl;
    }
    // The lock is released first because initMap takes the same non-recursive mutex; calling it
    // inside the block above would deadlock.
    initMap();
    return m_mapProtoOffsetShl;
}

JSHL_Type_e Addr_CMDRegister::Ssh_cmd(KRX_proto3rd* frame, Fshl_cmd*, int)
{
    return RunStaticTableRow(index(), frame->proto.m_uiRegisterUnitAddress & 0xFFFF, frame);
}

JSHL_Type_e Addr_CMDRegister::Ssh_print(KRX_proto3rd*) { return PrintStaticTable(index(), m_baseRegisterAddr); }

JSHL_Type_e Addr_CMDRegister::ReturnFactorySet(KRX_proto3rd* frame, Fshl_cmd*, int)
{
    if (frame->proto.m_ucCode == JSHL_PROTOREAD)
        return JSHL_OK;
    return WriteFactorySetting(frame);
}

JSHL_Type_e Addr_CMDRegister::WriteFactorySetting(KRX_proto3rd* frame)
{
    const ThirdProtoVNTCMsg& proto = frame->proto;
    uint8_t data[kMaxWrite] = {};
    // Announced length, bytes present and buffer size all bound the copy: 4 announced with 1
    // present gives n = 1.
    const size_t n = std::min({static_cast<size_t>(proto.m_usValidDataLength), proto.m_data.size(), kMaxWrite});
    if (n != 0)
        std::memcpy(data, proto.m_data.data(), n);
    VNTC_LOG(kTraceInfo, "do return to default factory setting command begin.");
    // An empty write queues nothing but is still answered with JSHL_OK.
    if (n != 0) {
        // The job captures this byte by value, since the local buffer is gone when the worker
        // runs.
        const uint8_t mode = data[0];
        // The reset ends in a restart and waits 5 s before it: it runs on the worker after this answer.
        McuIProcessThread::instance()->addWorkToList(
            [mode] { Data_Global::getInstance()->ReturnToDefaultVideo(mode); });
    }
    VNTC_LOG(kTraceInfo, "do return to default factory setting command end.");
    return JSHL_OK;
}

} // namespace ZORV_VNTC
