#include "genlock.h"

#include "data_common.h"
#include "driverutil.h"
#include "hardwarewaits.h"
#include "singleton.h"
#include "vntctrace.h"

#include <cmath>
#include <cstring>

namespace ZORV_VNTC {

namespace {

using Guard = CMutexGuardT<CMutexThreadRecursive>;

constexpr size_t kMeasureLength = 12;
constexpr size_t kMeasureCycleOffset = 3; // reference frame period, 5 ns ticks, little-endian u32
constexpr double kTickNs = 5.0;
constexpr double kNsPerSecond = 1000000000.0;
constexpr uint8_t kPhasePositive = 2; // the sign byte of the measurement

// Control-law gains on the phase error in ns.
constexpr double kGainProportional = 0.6;
constexpr double kGainIntegral = 0.00002;
constexpr double kGainDerivative = 50.0;

void writeAndLatch(uint32_t addr, uint8_t value)
{
    DriverUtil::getInstance()->FPGA_WriteOneWord(kFpgaVideo, addr, value);
    Data_Basic::getInstance()->FPGA_Para_Apply(EN_BASIC_PARA);
}

bool bypassOn() { return Data_Global::getInstance()->VR_State.VideoBypass == 1; }

} // namespace

VNTC_SINGLETON(Genlock)

void Genlock::genlock_src_open(uint8_t src)
{
    g_genlock_switch = 1;
    writeAndLatch(kFpgaGenlockSource, src);
}

// The source register keeps what it holds: with the switch off nothing follows it.
void Genlock::genlock_src_close() { g_genlock_switch = 0; }

void Genlock::genlock_phase_calc_close()
{
    writeAndLatch(kFpgaGenlockPhaseCalc, 0);
    VNTC_LOG(kTraceInfo, "genlock_phase_calc_close");
}

int Genlock::genlock_phase_calc_open()
{
    Data_Basic::getInstance()->Sys_Delay(kGenlockOpenSettleMs);
    Guard lock(m_genlockMutex);
    return checkAndStart();
}

int Genlock::checkAndStart()
{
    uint8_t block[kMeasureLength];
    std::memset(block, 0, sizeof block);
    DriverUtil::getInstance()->FPGA_ReadBlock(kFpgaVideo, kFpgaGenlockMeasure, sizeof block, block);
    uint32_t cycle = 0;
    std::memcpy(&cycle, block + kMeasureCycleOffset, sizeof cycle);

    Data_Screen* screen = Data_Screen::getInstance();
    const _OutputResPara& timing = screen->OutputTiming;
    const double temp = cycle * kTickNs; // reference frame period in ns
    VNTC_LOG(kTraceInfo, "cycle = " << cycle);
    VNTC_LOG(kTraceInfo, "temp = " << temp);
    VNTC_LOG(kTraceInfo, "HsTotal = " << timing.HsTotal);
    VNTC_LOG(kTraceInfo, "VsTotal = " << timing.VsTotal);
    // No reference frame measured: there is no rate to lock to.
    if (cycle == 0) {
        VNTC_LOG(kTraceError, "GENLOCK_STATE_ERROR, no reference period");
        return 1;
    }

    // The output clock that gives exactly one output frame per reference frame.
    double pclk = static_cast<double>(timing.HsTotal) * timing.VsTotal / temp * kNsPerSecond;
    VNTC_LOG(kTraceInfo, "pclk = " << pclk);

    const OutResPara_T& res = screen->SolutionParaReg;
    const uint16_t frame = screen->pvw_output_change_flg != 0 ? res.MvrRes.OutResFrame : res.OutputRes.OutResFrame;
    const double frameNow = frame / 100.0;
    const int curFrameMax = static_cast<int>(frameNow * 1.005);
    const int curFrameMin = static_cast<int>(frameNow * 0.995);
    // The reference rate rounded to whole hertz.
    const float tempF = static_cast<float>(temp);
    const int curFrame = static_cast<int>((tempF / 2.0f + 1000000000.0f) / tempF);
    VNTC_LOG(kTraceInfo, "cur_frame == " << curFrame);
    VNTC_LOG(kTraceInfo, "cur_clk_max = " << curFrameMax);
    VNTC_LOG(kTraceInfo, "cur_clk_min = " << curFrameMin);
    if (pclk > kGenlockMaxClock || curFrame > curFrameMax || curFrame < curFrameMin) {
        VNTC_LOG(kTraceError, "GENLOCK_STATE_ERROR");
        return 1;
    }

    // Frame-sequential 3D runs the programme output at twice the rate.
    const _3D_Para_t& threeD = Data_Global::getInstance()->_3DPara;
    if (threeD.Enable == zorv::k3DOn
        && (threeD.VideoType == zorv::k3DTopBottom || threeD.VideoType == zorv::k3DSideBySide))
        pclk *= 2;

    screen->OutputResSet(pclk);
    gen_total_phase = 0;
    gen_last_phase = 0;
    writeAndLatch(kFpgaGenlockPhaseCalc, 0);
    writeAndLatch(kFpgaGenlockPhaseCalc, 1);
    return 0;
}

// The wait runs without the genlock lock, so that the FPGA report thread is never held up by it (and, as Sys_Delay
// gives the model lock up, it cannot wait on this thread for the genlock lock while this thread waits on it for
// the model lock). A restart that comes meanwhile takes over; this one then leaves the state to it.
void Genlock::openAndSettle(uint64_t ticket)
{
    Data_Basic::getInstance()->Sys_Delay(kGenlockOpenSettleMs);
    Guard lock(m_genlockMutex);
    if (ticket != m_restarts) {
        VNTC_LOG(kTraceInfo, "genlock open superseded by a later restart");
        return;
    }
    m_openPending = false;
    if (checkAndStart() != 0) {
        g_genlock_state = GENLOCK_STATE_ERROR;
        g_genlock_state_last = GENLOCK_STATE_ERROR;
    } else {
        g_genlock_state = GENLOCK_STATE_ADJ;
    }
}

void Genlock::genlock_set_adj(uint8_t is_on, uint8_t src, uint8_t stable)
{
    uint64_t ticket = 0;
    {
        Guard lock(m_genlockMutex);
        VNTC_LOG(kTraceInfo, "is_on = " << is_on);
        VNTC_LOG(kTraceInfo, "src = " << src);
        VNTC_LOG(kTraceInfo, "stable = " << stable);
        ticket = ++m_restarts;
        m_openPending = false;
        if (is_on != 1) {
            genlock_src_close();
            genlock_phase_calc_close();
            g_genlock_state = GENLOCK_STATE_IDLE;
            g_genlock_state_last = GENLOCK_STATE_IDLE;
            return;
        }
        g_genlock_src = src;
        genlock_src_open(src);
        if (stable == 0) {
            genlock_phase_calc_close();
            g_genlock_state = GENLOCK_STATE_ERROR;
            g_genlock_state_last = GENLOCK_STATE_ERROR;
            return;
        }
        // In video bypass the output follows the reference by itself: no clock work.
        if (bypassOn()) {
            g_genlock_state = Data_Global::getInstance()->genlock_state != 0 ? GENLOCK_STATE_LOCK : GENLOCK_STATE_ERROR;
            return;
        }
        m_openPending = true;
    }
    openAndSettle(ticket);
}

void Genlock::genlock_set_rst(uint8_t src, uint8_t stable)
{
    uint64_t ticket = 0;
    {
        Guard lock(m_genlockMutex);
        if (g_genlock_switch != 1 || g_genlock_state == GENLOCK_STATE_IDLE
            || (src != g_genlock_src && src != kGenlockNoSource))
            return;
        ticket = ++m_restarts;
        m_openPending = false;
        if (stable != 1) {
            genlock_phase_calc_close();
            g_genlock_state = GENLOCK_STATE_ERROR;
            g_genlock_state_last = GENLOCK_STATE_ERROR;
            return;
        }
        if (bypassOn()) {
            g_genlock_state = GENLOCK_STATE_LOCK;
            return;
        }
        m_openPending = true;
    }
    openAndSettle(ticket);
}

double Genlock::genlock_phase_calc(const genlock_param_t& p)
{
    if (g_genlock_state == GENLOCK_STATE_IDLE || g_genlock_state == GENLOCK_STATE_ERROR)
        return 0;
    VNTC_LOG(kTraceInfo, "en = " << p.en);
    VNTC_LOG(kTraceInfo, "phase = " << p.phase);
    VNTC_LOG(kTraceInfo, "ref_vs_cnt_at_sysclk = " << p.ref_vs_cnt_at_sysclk);
    VNTC_LOG(kTraceInfo, "compare_out_num = " << p.compare_out_num);
    VNTC_LOG(kTraceInfo, "+++++++++++++++++++++++++++++++++++++++");
    g_ref_vs_cnt_at_sysclk = p.ref_vs_cnt_at_sysclk;

    const double magnitude = p.compare_out_num * kTickNs;
    const double freshPhase = p.phase == kPhasePositive ? magnitude : -magnitude;
    gen_total_phase += freshPhase;
    const double incrPhase = kGainProportional * freshPhase + kGainIntegral * gen_total_phase
                             + kGainDerivative * (freshPhase - gen_last_phase);

    Data_Screen* screen = Data_Screen::getInstance();
    const double clock = screen->PgmOutputclock;
    const uint16_t hsTotal = screen->OutputTiming.HsTotal;
    const uint16_t vsTotal = screen->OutputTiming.VsTotal;
    double freshFreq = 0;
    // Without a programmed output there is no frame rate to correct against.
    if (hsTotal != 0 && vsTotal != 0 && clock > 0) {
        const double genVs = clock / hsTotal / vsTotal;
        const double incrFreqPercent = incrPhase / genVs / kNsPerSecond;
        freshFreq = clock * (1 + incrFreqPercent);
        VNTC_LOG(kTraceInfo, "gen_fresh_phase : " << freshPhase);
        VNTC_LOG(kTraceInfo, "gen_total_phase : " << gen_total_phase);
        VNTC_LOG(kTraceInfo, "incr_phase : " << incrPhase);
        VNTC_LOG(kTraceInfo, "gen_vs : " << genVs);
        VNTC_LOG(kTraceInfo, "incr_freq_percent : " << incrFreqPercent);
        VNTC_LOG(kTraceInfo, "fk : " << freshFreq);
    } else {
        VNTC_LOG(kTraceError, "no programme output timing, no correction");
    }
    gen_last_phase = freshPhase;

    const en_genlock_state next = std::fabs(freshPhase) < kGenlockLockWindowNs ? GENLOCK_STATE_LOCK : GENLOCK_STATE_ADJ;
    if (next != g_genlock_state) {
        const char* line = next == GENLOCK_STATE_LOCK ? "------------------GENLOCK_STATE_LOCK--------------------"
                                                      : "------------------GENLOCK_STATE_ADJ--------------------";
        VNTC_LOG(kTraceInfo, line);
        g_genlock_state = next;
    }
    return freshFreq;
}

uint8_t Genlock::genlock_get_feq() const
{
    if (g_genlock_state == GENLOCK_STATE_IDLE || g_ref_vs_cnt_at_sysclk == 0)
        return 0;
    return static_cast<uint8_t>(static_cast<uint32_t>(10000000.0 / (5.0 * g_ref_vs_cnt_at_sysclk) + 0.5));
}

} // namespace ZORV_VNTC
