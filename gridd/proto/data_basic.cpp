/*
 * Drives the video FPGA's shared controls: latch, freeze and fade. Freeze_FPGA and FTB_FPGA write
 * registers and then call FPGA_Para_Apply to put them into effect; the fade paces itself with
 * Sys_Delay, which gives up the model mutex while it waits, so other jobs may change the model
 * between two fade steps.
 */
#include "data_basic.h"

#include "data_common.h"
#include "driverutil.h"
#include "hardwarewaits.h"
#include "modellock.h"
#include "singleton.h"
#include "vntctrace.h"

#include <chrono>
#include <functional>
#include <mutex>
#include <thread>
#include <utility>

namespace ZORV_VNTC {

VNTC_SINGLETON(Data_Basic)

namespace {

std::mutex g_sleepMutex;
std::function<void(unsigned int)> g_sleepForTest;

} // namespace

void Data_Basic::SetSleepForTest(std::function<void(unsigned int ms)> sleep)
{
    std::lock_guard<std::mutex> lock(g_sleepMutex);
    g_sleepForTest = std::move(sleep);
}

void Data_Basic::FPGA_Para_Apply(en_fpga_para_updata_t kind)
{
    const unsigned k = static_cast<unsigned>(kind);
    // Kind 2 gives 1 << 2 = 4; a negative kind turns into a large unsigned value and gives 0.
    const uint8_t latch = k < 8 ? static_cast<uint8_t>(1u << k) : 0; // a kind beyond the byte latches nothing
    DriverUtil::getInstance()->FPGA_WriteOneWord(kFpgaVideo, kFpgaLatch, latch);
}

void Data_Basic::Sys_Delay(unsigned int ms)
{
    {
        // The hardware settles while register accesses and other jobs go on.
        ModelReleased released;
        std::function<void(unsigned int)> sleep;
        {
            std::lock_guard<std::mutex> lock(g_sleepMutex);
            // Copied so that the function runs without g_sleepMutex held and may itself call
            // SetSleepForTest.
            sleep = g_sleepForTest;
        }
        if (sleep)
            sleep(ms);
        else
            std::this_thread::sleep_for(std::chrono::milliseconds(ms));
    }
    VNTC_LOG(kTraceWarning, "Sys_Delay......=" << ms);
}

void Data_Basic::Freeze_FPGA(uint8_t layer, uint8_t on)
{
    if (Data_Global::getInstance()->FreezeDisp_flag != 0)
        return;
    DriverUtil* driver = DriverUtil::getInstance();
    uint8_t value;
    if (layer == 3)
        value = on == 1 ? 0xFF : 0x00;
    else if (on == 1)
        value = static_cast<uint8_t>(1u << (layer & 7));
    else
        value = static_cast<uint8_t>(driver->FPGA_ReadOneWord(kFpgaVideo, kFpgaFreeze) & ~(1u << (layer & 7)));
    driver->FPGA_WriteOneWord(kFpgaVideo, kFpgaFreeze, value);
    FPGA_Para_Apply(EN_BASIC_PARA);
}

void Data_Basic::FTB_FPGA(uint8_t on)
{
    DriverUtil* driver = DriverUtil::getInstance();
    // Read once, before the first delay lets others change FtbTime. The integer division gives 0
    // for short times, and the fade then jumps to its end level in one step.
    const unsigned int stepMs = Data_Global::getInstance()->VR_State.FtbTime * 10u / kFadeSteps;
    // Fills the enable and level registers in one block: level 0x80 when fading out, 0 when fading
    // in.
    const uint8_t start[2] = {1, static_cast<uint8_t>(on << 7)};
    driver->FPGA_WriteBlock(kFpgaVideo, kFpgaFadeEnable, 2, start);
    FPGA_Para_Apply(EN_BASIC_PARA);
    Sys_Delay(kFadeSettleMs);
    if (on == 0) {
        // The normal picture returns while the level is still 0, so it appears dark and the loop
        // below brightens it.
        driver->FPGA_WriteOneWord(kFpgaVideo, kFpgaDisplayMode, 2);
        FPGA_Para_Apply(EN_BASIC_PARA);
    }
    auto step = [&](int level) {
        driver->FPGA_WriteOneWord(kFpgaVideo, kFpgaFadeLevel, static_cast<uint8_t>(level));
        FPGA_Para_Apply(EN_BASIC_PARA);
        if (stepMs > 0)
            Sys_Delay(stepMs);
    };
    if (on == 1) {
        for (int level = stepMs == 0 ? 0 : 127; level >= 0; --level)
            step(level);
        // Black mode is switched on after level 0 is reached, so the change does not cut the fade
        // short.
        driver->FPGA_WriteOneWord(kFpgaVideo, kFpgaDisplayMode, 1);
        FPGA_Para_Apply(EN_BASIC_PARA);
    } else {
        for (int level = stepMs == 0 ? 127 : 0; level <= 127; ++level)
            step(level);
    }
    Sys_Delay(kFadeSettleMs);
    driver->FPGA_WriteOneWord(kFpgaVideo, kFpgaFadeEnable, 0);
}

} // namespace ZORV_VNTC
