#pragma once
// The FPGA report thread: waits for report packets of the video FPGA and hands input timings to the periodic
// task's filter and genlock measurements to the data model.

#include "griddthread.h"

#include <atomic>
#include <cstddef>
#include <cstdint>

#pragma pack(push, 1)
// One report packet as the FPGA message library delivers it.
struct _fpga_up_pack_t {
    uint8_t pack_type; // 0x10 a register report
    uint16_t lable;    // not used
    uint32_t addr;     // FPGA register address of the reported block
    uint16_t lenth;    // not used
    uint8_t data[64];  // the reported register bytes, from addr on
};

// The genlock measurement block at 0x2000.
struct genlock_fpga_param_t {
    uint8_t source;
    uint8_t stable;
    uint8_t en;
    uint32_t cycle; // reference frame period in system clocks
    uint32_t num;
    uint8_t phase;
};
#pragma pack(pop)
static_assert(sizeof(_fpga_up_pack_t) == 73, "_fpga_up_pack_t size");
static_assert(offsetof(_fpga_up_pack_t, lable) == 1 && offsetof(_fpga_up_pack_t, addr) == 3
                  && offsetof(_fpga_up_pack_t, lenth) == 7 && offsetof(_fpga_up_pack_t, data) == 9,
              "_fpga_up_pack_t layout");
static_assert(sizeof(genlock_fpga_param_t) == 12, "genlock_fpga_param_t size");
static_assert(offsetof(genlock_fpga_param_t, en) == 2 && offsetof(genlock_fpga_param_t, cycle) == 3
                  && offsetof(genlock_fpga_param_t, num) == 7 && offsetof(genlock_fpga_param_t, phase) == 11,
              "genlock_fpga_param_t layout");

namespace ZORV_VNTC {

constexpr uint8_t kFpgaRegisterReport = 0x10;
constexpr uint32_t kFpgaInputBlocks = 0x10000;    // input channel ch at + ch x 0x1000
constexpr uint32_t kFpgaMosaicBlock = 0x18000;    // not reported as an input
constexpr uint32_t kFpgaGenlockInput = 0x1A000;   // channel 10, the genlock reference input
constexpr uint32_t kFpgaGenlockBlock = 0x2000;

class FpgaReportThread {
public:
    FpgaReportThread() = default;
    ~FpgaReportThread() { StopAndJoin(); }
    FpgaReportThread(const FpgaReportThread&) = delete;
    FpgaReportThread& operator=(const FpgaReportThread&) = delete;

    // Starts the thread; 0, or 0x80005001.
    int Init();
    int CreateThread();
    // The loop of the thread; 0 when asked to exit.
    int ActiveReport();
    // Asks the loop to end; 0.
    int Release();
    int UnInit() { return Release(); }

    // Stops and joins the thread (the receive waits at most 100 ms); the daemon never does.
    void StopAndJoin();
    // Tests: packets received and dealt with (kept or dropped) since construction.
    uint32_t HandledForTest() const { return m_handled.load(); }

private:
    void handlePacket(const uint8_t* packet);

    GriddThread m_thread {"FpgaReportThread::CreateThread()"};
    std::atomic<uint32_t> m_handled {0};
};

} // namespace ZORV_VNTC
