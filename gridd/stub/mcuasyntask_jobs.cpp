// The periodic task's time-driven jobs beside the power-up and the input filter: the output kept in step with the
// stored screen size, the end of a transient device mode, the hold-off of input backup, the delayed no-signal
// switching of the output ports, DHCP, the fan level and the watch on PC software.

#include "mcuasyntask.h"

#include "addr_selfchecking.h"
#include "data_common.h"
#include "changekeys.h"
#include "driverutil.h"
#include "inputSource.h"
#include "mcuprocessdatablock.h"
#include "mcuprocessthread.h"
#include "vntctrace.h"

#include <cstring>
#include <memory>

namespace ZORV_VNTC {

namespace {

// The fan level by FPGA temperature, in degrees Celsius; both ends of a row belong to it.
struct _FpgsTempLevel_t {
    const char* level_note;
    uint8_t level_para;
    double temp_min;
    double temp_max;
};
constexpr _FpgsTempLevel_t TempChengeLevel[] = {
    {"Low_speed", 25, 0, 75},
    {"Middle_speed", 60, 75, 80},
    {"High_speed", 100, 80, 1000},
};
constexpr uint8_t kFanHub = 0;

// A stored screen side of this or less is no size: it is repaired to kScreenSideRepair.
constexpr uint32_t kScreenSideMin = 15;
constexpr uint32_t kScreenSideRepair = 128;
// A stored side above what an output resolution holds (erased flash reads 0xFFFFFFFF) names no size at all.
constexpr uint32_t kScreenSideMax = 0xFFFF;

uint32_t u32At(const uint8_t* p)
{
    return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 | static_cast<uint32_t>(p[2]) << 16
           | static_cast<uint32_t>(p[3]) << 24;
}

void putU32(uint8_t* p, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        p[i] = static_cast<uint8_t>(v >> (8 * i));
}

// Ticks until a delay of `length` ticks from `start` has run out at `now`: it does at the first tick more than
// `length` ticks after its start.
uint32_t ticksLeft(uint32_t now, uint32_t start, uint32_t length)
{
    const uint32_t elapsed = now - start;
    return elapsed > length ? 1 : length + 1 - elapsed;
}

} // namespace

void McuAsynTask::SetFpgaTempForTest(std::function<double()> temperature)
{
    std::lock_guard<std::mutex> lock(m_panelCheckMutex);
    m_fpgaTempForTest = std::move(temperature);
}

double McuAsynTask::fpgaTemperature()
{
    {
        std::lock_guard<std::mutex> lock(m_panelCheckMutex);
        if (m_fpgaTempForTest)
            return m_fpgaTempForTest();
    }
    return addr_selfchecking::getInstance()->GetFpgaTemp();
}

void McuAsynTask::resetJobs()
{
    std::memset(outR, 0, sizeof outR);
    output_changed_cnt = 0;
    output_changed_cnt_old = 0;
    for (int i = 0; i < kNoSignalPorts; ++i) {
        novs_change_delay_time[i] = 0;
        novs_change_delay_time_max[i] = kNoSignalFirstDelay;
    }
    m_novsTraced = false;
    m_backupDelayArmed = 0;
    m_backupDelayStart = 0;
    fpga_temp = 0;
    temp_speed_level = 0;
    software_connt_old = 0;
}

void McuAsynTask::OutputWatchJob()
{
    DriverUtil* driver = DriverUtil::getInstance();
    Data_Global* global = Data_Global::getInstance();
    Data_Screen* screen = Data_Screen::getInstance();
    // A read that fails leaves the values seen last.
    uint8_t size[zorv::kFlashScreenSizeLength];
    if (driver->ReadBytesFromFlash(zorv::kFlashParamAreaNumber, zorv::kFlashScreenSize, sizeof size, size) == 0) {
        outR[0] = u32At(size);
        outR[1] = u32At(size + 4);
    }
    uint8_t counter = output_changed_cnt;
    if (driver->ReadBytesFromFlash(zorv::kFlashParamAreaNumber, zorv::kFlashOutputChangeCounter, 1, &counter) == 0)
        output_changed_cnt = counter;

    const OutputReSulution_T& res = screen->SolutionParaReg.OutputRes;
    const uint32_t hor = res.OutResHor, ver = res.OutResVer;
    const bool stored = outR[0] <= kScreenSideMax && outR[1] <= kScreenSideMax;
    const bool inStep = outR[0] == hor && outR[1] == ver && outR[0] > kScreenSideMin && outR[1] > kScreenSideMin
                        && output_changed_cnt == output_changed_cnt_old;
    if (stored && !inStep) {
        VNTC_LOG(kTraceInfo, "outR[0] == " << outR[0]);
        VNTC_LOG(kTraceInfo, "outR[1] == " << outR[1]);
        VNTC_LOG(kTraceInfo, "pvw_output_change_flg ==" << screen->pvw_output_change_flg);
        VNTC_LOG(kTraceInfo, "OutResFrame*100 == " << res.OutResFrame);
        output_changed_cnt_old = output_changed_cnt;
        for (int side = 0; side < 2; ++side) {
            if (outR[side] > kScreenSideMin)
                continue;
            outR[side] = kScreenSideRepair;
            VNTC_LOG(kTraceInfo, "RecvMsg: RK7P : SCREEN_SIZE ");
            putU32(size, outR[0]);
            putU32(size + 4, outR[1]);
            driver->WriteDataToFlash(zorv::kFlashParamAreaNumber, zorv::kFlashScreenSize, sizeof size, size,
                                     "screen size");
        }
        if (!(outR[0] == hor && outR[1] == ver && screen->pvw_output_change_flg == 0)) {
            OutResSend_T change;
            std::memset(&change, 0, sizeof change);
            change.OutRes.OutResHor = static_cast<uint16_t>(outR[0]);
            change.OutRes.OutResVer = static_cast<uint16_t>(outR[1]);
            change.OutRes.OutResFrame = res.OutResFrame;
            auto block = std::make_unique<MCUProcessDataBlock>();
            block->m_key = OutResParaKey;
            block->setData(&change, sizeof change);
            McuIProcessThread::instance()->addMessageToList(block.release());
            global->software_connt = 0;
        }
    }
    // A device mode set by a register write lasts until here; the no-signal state is judged again without it.
    if (global->device_mode != 0) {
        global->device_mode = 0;
        global->OutputNovsHandler();
    }
}

void McuAsynTask::InputBackupDelayJob()
{
    Data_Global* global = Data_Global::getInstance();
    if (global->InputBackupSkipFlg == 0) {
        m_backupDelayArmed = 0;
        return;
    }
    // Setting the flag again while the delay runs does not restart it.
    if (m_backupDelayArmed == 0) {
        m_backupDelayArmed = 1;
        m_backupDelayStart = Tim_GetSysTime();
    }
    if (Tim_DiffTimeFromNow(m_backupDelayStart) > kInputBackupHoldOff) {
        m_backupDelayArmed = 0;
        global->InputBackupSkipFlg = 0;
        global->InputBackupHandler();
    }
}

uint32_t McuAsynTask::inputBackupDue() const
{
    if (Data_Global::getInstance()->InputBackupSkipFlg == 0)
        return kNoJobDue;
    if (m_backupDelayArmed == 0)
        return 1;
    return ticksLeft(Tim_GetSysTime(), m_backupDelayStart, kInputBackupHoldOff);
}

void McuAsynTask::NoSignalDelayJob()
{
    Data_Global* global = Data_Global::getInstance();
    if (!m_novsTraced) {
        m_novsTraced = true;
        VNTC_LOG(kTraceInfo, "-----start FpgaSendNovs----");
    }
    const uint32_t now = Tim_GetSysTime();
    for (int i = 0; i < kNoSignalPorts; ++i) {
        // 0 nothing pending; 1 a delay runs; 2 the default delay; any other value a delay of that many ticks.
        uint32_t& request = global->novs_change_flg[i];
        if (request == 0)
            continue;
        if (request != 1) {
            novs_change_delay_time[i] = now;
            novs_change_delay_time_max[i] = request == 2 ? kNoSignalDefaultDelay : request;
            request = 1;
        }
        if (now - novs_change_delay_time[i] > novs_change_delay_time_max[i]) {
            request = 0;
            global->FpgaSendNovs(static_cast<uint8_t>(i), global->no_vs_state[i]);
        }
    }
}

uint32_t McuAsynTask::noSignalDue() const
{
    const Data_Global* global = Data_Global::getInstance();
    const uint32_t now = Tim_GetSysTime();
    uint32_t next = kNoJobDue;
    for (int i = 0; i < kNoSignalPorts; ++i) {
        const uint32_t request = global->novs_change_flg[i];
        if (request == 0)
            continue;
        const uint32_t left =
            request != 1 ? 1 : ticksLeft(now, novs_change_delay_time[i], novs_change_delay_time_max[i]);
        next = left < next ? left : next;
    }
    return next;
}

void McuAsynTask::DhcpFanJob()
{
    Data_Global::getInstance()->DhcpHandle();
    fpga_temp = fpgaTemperature();
    // The first row that holds the temperature decides, so a temperature on the border of two rows keeps one level.
    for (const _FpgsTempLevel_t& row : TempChengeLevel) {
        if (fpga_temp < row.temp_min || fpga_temp > row.temp_max)
            continue;
        if (row.level_para != temp_speed_level) {
            VNTC_LOG(kTraceInfo, "FPGA tmp is:" << fpga_temp << " leval:" << row.level_para << " is:"
                                                << row.level_note);
            temp_speed_level = row.level_para;
            InputSource::getInstance()->SetMcuFunSpeed(kFanHub, temp_speed_level);
        }
        break;
    }
}

void McuAsynTask::PcConnectionJob()
{
    Data_Global* global = Data_Global::getInstance();
    const uint32_t count = global->software_connt.load();
    if (count == 0)
        return;
    if (count != software_connt_old) {
        VNTC_LOG(kTraceInfo, "======== SoftWare connt once========");
        global->software_connt_time = Tim_GetSysTime();
        software_connt_old = count;
    } else if (Tim_DiffTimeFromNow(global->software_connt_time) > kPcSilence) {
        VNTC_LOG(kTraceInfo, "======== SoftWare diss connt ========");
        global->software_connt = 0;
        software_connt_old = 0;
    }
}

uint32_t McuAsynTask::pcWatchDue() const
{
    const Data_Global* global = Data_Global::getInstance();
    const uint32_t count = global->software_connt.load();
    if (count == 0)
        return kNoJobDue;
    if (count != software_connt_old)
        return 1;
    return ticksLeft(Tim_GetSysTime(), global->software_connt_time, kPcSilence);
}

} // namespace ZORV_VNTC
