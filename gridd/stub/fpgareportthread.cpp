/*
 * Receives register reports from the FPGA on a thread of its own and sorts them by address. Init
 * starts the loop in ActiveReport, which passes each received packet to handlePacket. Input
 * timings leave as heap records on the periodic task's list; genlock measurements go straight into
 * Data_Global under the model lock. Packets are dropped until the power-up has passed its
 * FPGA-loaded state.
 */
#include "fpgareportthread.h"

#include "changepayloads.h"
#include "data_common.h"
#include "mcuasyntask.h"
#include "modellock.h"
#include "vntcresult.h"
#include "vntctrace.h"
#include "zorv_fpga.h"

#include <cstring>

namespace ZORV_VNTC {

namespace {
constexpr int kReportChannel = 2;
constexpr uint32_t kChannelShift = 12; // 4 KiB per channel block
} // namespace

int FpgaReportThread::Init() { return CreateThread(); }

int FpgaReportThread::CreateThread()
{
    return m_thread.Start([this] { ActiveReport(); });
}

// Returns while the loop may still be handling a packet. The thread still counts as started, so
// Init starts a new one only after StopAndJoin.
int FpgaReportThread::Release()
{
    m_thread.RequestStop();
    return 0;
}

// The receive waits at most 100 ms, so the loop sees the stop flag within that.
void FpgaReportThread::StopAndJoin() { m_thread.StopAndJoin(); }

int FpgaReportThread::ActiveReport()
{
    uint8_t packet[ZORV_FPGA_REPORT_SIZE];
    std::memset(packet, 0, sizeof packet);
    VNTC_LOG(kTraceDebug, "ActiveReport thread begin:");
    for (;;) {
        if (m_thread.StopRequested()) {
            VNTC_LOG(kTraceDebug, "ActiveReport thread exit.");
            return 0;
        }
        // The library waits for a packet (at most 100 ms), so the loop needs no pause of its own.
        if (RecvFpgaReportMsg(kReportChannel, packet) < 0)
            continue;
        handlePacket(packet);
        // Counted after handling, so a test that sees the new count also sees the packet's
        // effects.
        ++m_handled;
    }
}

void FpgaReportThread::handlePacket(const uint8_t* bytes)
{
    static_assert(sizeof(_fpga_up_pack_t) == ZORV_FPGA_REPORT_SIZE, "one packet is one record");
    _fpga_up_pack_t pack;
    std::memcpy(&pack, bytes, sizeof pack);

    ModelGuard model;
    Data_Global* global = Data_Global::getInstance();
    if (pack.pack_type != kFpgaRegisterReport || global->fpga_load_finish.load() <= kPowerUpFpgaLoaded) {
        VNTC_LOG(kTraceDebug, "Invalid FPGA Pack !!!!!!");
        return;
    }
    const uint32_t addr = pack.addr;
    if ((addr >= kFpgaInputBlocks && addr < kFpgaMosaicBlock) || addr == kFpgaGenlockInput) {
        auto* record = new _input_para_t;
        std::memset(record, 0, sizeof *record);
        // 0x13000 gives channel 3; 0x1A000 gives 10, the highest the filter accepts.
        record->ch = static_cast<int32_t>((addr - kFpgaInputBlocks) >> kChannelShift);
        std::memcpy(&record->fpga_reg, pack.data, sizeof record->fpga_reg);
        VNTC_LOG(kTraceInfo, "-----------FPGA para ch:" << record->ch << "  stable:"
                                                        << record->fpga_reg.timing_state << "-----------------");
        // The list owns the record from here; the filter deletes it, possibly at once on the other
        // thread.
        McuAsynTask::instance()->addMessageToList(record);
    } else if (addr == kFpgaGenlockBlock) {
        genlock_fpga_param_t g;
        std::memcpy(&g, pack.data, sizeof g);
        global->fpga_para.en = g.en;
        global->fpga_para.phase = g.phase;
        global->fpga_para.ref_vs_cnt_at_sysclk = g.cycle;
        global->fpga_para.compare_out_num = g.num;
        global->GenlockFpgaChangeHandler();
    }
}

} // namespace ZORV_VNTC
