// The periodic task: waits until the FPGA is loaded and the panel is connected, opens the FPGA link, applies the
// stored settings once and starts the FPGA report thread; then runs its loop. The input-change filter turns the
// stream of FPGA input reports into input-change messages: within one batch the first report of each unstable
// timing state of a channel goes on at once, and a stable state once at the end, when it is the channel's last.

#include "mcuasyntask.h"

#include "data_common.h"
#include "data_osdbkglogo.h"
#include "devicepath.h"
#include "driverutil.h"
#include "inputSource.h"
#include "mcuprocessdatablock.h"
#include "mcuprocessthread.h"
#include "modellock.h"
#include "qipc.h"
#include "registermap.h"
#include "slottask.h"
#include "startupreports.h"
#include "stubutil.h"
#include "tprocess_ctl.h"
#include "vntcresult.h"
#include "vntctrace.h"
#include "zorv_fpga.h"

#include <algorithm>
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <memory>
#include <unistd.h>

namespace ZORV_VNTC {

namespace {

constexpr unsigned kPowerUpPollUs = 10 * 1000;
constexpr uint8_t kHwVersion4 = 4;  // written to the FPGA as 3
constexpr int kOsdPictures = 8;

const char kFlagFpgaLoad[] = "/etc/init.d/flag_fpgaload";

bool fileExists(const std::string& path) { return ::access(path.c_str(), F_OK) == 0; }

// The network part of the general record as the panel's register 0x13000006 carries it: address, mask, gateway.
void sendIp(const GeneralVal_T& v)
{
    uint8_t bytes[sizeof(GeneralVal_T)];
    std::memcpy(bytes, &v, sizeof bytes);
    Tprocess_ctl::SendIpNotify(bytes + offsetof(GeneralVal_T, IpAdr));
}


} // namespace

McuAsynTask* McuAsynTask::instance()
{
    static McuAsynTask task;
    return &task;
}

McuAsynTask::~McuAsynTask()
{
    UnInit();
    CMutexGuardT<CMutexThreadRecursive> lock(m_filterLstMenux);
    for (_input_para_t* record : m_messagefilterList)
        delete record;
    m_messagefilterList.clear();
}

int McuAsynTask::Init() { return CreateThread(); }

int McuAsynTask::CreateThread()
{
    return m_thread.Start([this] { RecvMsg(); });
}

int McuAsynTask::UnInit()
{
    m_thread.RequestStop();
    Wake();
    return 0;
}

void McuAsynTask::Wake()
{
    {
        std::lock_guard<std::mutex> lock(m_wakeMutex);
        m_wakeRequested = true;
    }
    m_wakeCv.notify_one();
}

void McuAsynTask::StopAndJoin()
{
    m_thread.StopAndJoin([this] { Wake(); });
}

void McuAsynTask::SetPanelCheckForTest(std::function<bool()> check)
{
    std::lock_guard<std::mutex> lock(m_panelCheckMutex);
    m_panelCheckForTest = std::move(check);
}

bool McuAsynTask::fpxConnected()
{
    // The answer is read by whichever thread reads the link; the wait thread may be inside its callback, waiting
    // for the model lock that the jobs run under. Asked with the lock held, the question would wait out its time
    // and read as "not connected", every register access standing still meanwhile.
    ModelReleased unlocked;
    {
        std::lock_guard<std::mutex> lock(m_panelCheckMutex);
        if (m_panelCheckForTest)
            return m_panelCheckForTest();
    }
    return qipc_connect_chk_task_by_taskid(SlotTask(zorv::kTaskFpx)) == 0;
}

void McuAsynTask::RecvMsg()
{
    BeginPowerUp();
    // The daemon waits here without a limit; the exit request lets tests stop a task that never powers up.
    while (!m_thread.StopRequested()) {
        if (PowerUpPoll())
            break;
        ::usleep(kPowerUpPollUs);
    }
    if (!m_thread.StopRequested()) {
        BeginLoop();
        // Tick 0: a tick is a millisecond of this clock, however long the passes take.
        const auto loopStart = std::chrono::steady_clock::now();
        while (!m_thread.StopRequested()) {
            sleepUntilNextPass(loopStart);
            if (m_thread.StopRequested())
                break;
            const auto elapsed = std::chrono::steady_clock::now() - loopStart;
            RunPassAt(static_cast<uint64_t>(std::chrono::duration_cast<std::chrono::milliseconds>(elapsed).count()));
        }
    }
    VNTC_LOG(kTraceDebug, " exit recv proc thread.");
    VNTC_LOG(kTraceInfo, "McuAsynTask out");
}

// ---------------------------------------------------------------------------------------------------------------
// Power-up

void McuAsynTask::BeginPowerUp()
{
    ModelGuard model;
    Data_Global::getInstance()->HwVersion[0] = 1;
    VNTC_LOG(kTraceInfo, "RecvMsg : RK7P  , start wait file /etc/init.d/flag_fpgaload.");
}

bool McuAsynTask::PowerUpPoll()
{
    ModelGuard model;
    Data_Global* global = Data_Global::getInstance();
    if (global->fpga_load_finish.load() >= kPowerUpLinked)
        return true;
    if (fileExists(zorv::devicePath(kFlagFpgaLoad))) {
        global->fpga_load_finish = kPowerUpFpgaLoaded;
        VNTC_LOG(kTraceInfo, "RecvMsg : RK7P  receive file /etc/init.d/flag_fpgaload ,qipc_fpx_alive = "
                                 << global->qipc_fpx_alive);
        if (fpxConnected())
            global->qipc_fpx_alive = 1;
        VNTC_LOG(kTraceInfo, "RecvMsg : RK7P  ,qipc_fpx_alive = " << global->qipc_fpx_alive);
    }
    if (global->fpga_load_finish.load() == kPowerUpFpgaLoaded && global->qipc_fpx_alive == 1)
        PowerUpSteps();
    return global->fpga_load_finish.load() >= kPowerUpLinked;
}

void McuAsynTask::PowerUpSteps()
{
    Data_Global* global = Data_Global::getInstance();
    if (FPGA_UDP_Init() < 0)
        VNTC_LOG(kTraceError, "=== udp_port_init === fail!!!!");
    else
        VNTC_LOG(kTraceInfo, "=== udp_port_init === ok!!!!");
    ::usleep(kPowerUpPollUs);

    Data_OSDBKGLOGO::getInstance()->CreatSendPicThread();

    global->HwVersion[1] = InputSource::getInstance()->GetHwVersion();
    const uint8_t version[2] = {global->HwVersion[0],
                                global->HwVersion[1] == kHwVersion4 ? uint8_t(3) : global->HwVersion[1]};
    DriverUtil::getInstance()->FPGA_WriteBlock(kFpgaVideo, kFpgaHwVersion, sizeof version, version);

    global->GriddBypassHandler();
    global->Init3DPara();
    global->UpdateOutRes();
    global->GenlockChangeHandler();
    InputSource::getInstance()->InputSourceParaInit();
    Data_Layer::getInstance()->UpLoadPVWScene();
    const bool reports = StubUtil::getInstance()->creatFpgaComm();
    if (!reports)
        VNTC_LOG(kTraceError, "creatFpgaComm error:" << reports);
    global->fpga_load_finish = kPowerUpLinked;
}

void McuAsynTask::writePowerOn(uint8_t value)
{
    write_power_on_data = value;
    VNTC_LOG(kTraceInfo, "-----power_up_delay_finish ----");
    DriverUtil::getInstance()->FPGA_WriteBlock(kFpgaSecond, kFpgaPowerOn, 1, &write_power_on_data);
}

void McuAsynTask::writeOutputEnable()
{
    fpga_out_en = kOutputEnabled;
    VNTC_LOG(kTraceInfo, "-----Send FPGA 0x0000_01de << 0x5A----");
    DriverUtil::getInstance()->FPGA_WriteBlock(kFpgaSecond, kFpgaOutputEnable, 1, &fpga_out_en);
}

void McuAsynTask::BeginLoop()
{
    ModelGuard model;
    Data_Global* global = Data_Global::getInstance();
    power_up_delay_time_max = static_cast<uint32_t>(DriverUtil::getInstance()->GetStoredtime()) * 1000u;

    gSysTimerMs = 0;
    m_passTick = 0;
    m_sleptThrough = 0;
    filter_times = 0;
    check_fpx_times = 0;
    m_outputWatchTick = 0;
    m_dhcpFanTick = 0;
    m_settingsSent = false;
    m_panelAway = false;
    m_panelLookTick = 0;
    power_up_delay_flg = 0;
    write_power_on_data = 0;
    fpga_out_en = 0;
    std::memset(para_save, 0, sizeof para_save);
    std::memset(para_last, 0, sizeof para_last);
    for (int i = 0; i < kNoSignalPorts; ++i) {
        global->no_vs_state[i] = 1;
        global->no_vs_state_old[i] = 1;
    }
    resetJobs();
    global->device_mode = 0;

    if (power_up_delay_time_max != 0) {
        power_up_delay_flg = 1;
        writePowerOn(1);
        writeOutputEnable();
    } else {
        power_up_delay_time_max = kDefaultPowerUpDelay;
        writePowerOn(0);
    }
    VNTC_LOG(kTraceInfo, "power_up_delay_time_max == " << power_up_delay_time_max);
    global->InputBackupSkipFlg = 1;
    filter_times = Tim_GetSysTime();
}

// ---------------------------------------------------------------------------------------------------------------
// The loop

const McuAsynTask::Job McuAsynTask::kJobs[] = {
    {"input-change filter", kFilterPeriod, &McuAsynTask::filter_times, nullptr, &McuAsynTask::InputChangeFilter,
     &McuAsynTask::filterIdle, nullptr},
    {"output watch", kOutputWatchPeriod, &McuAsynTask::m_outputWatchTick, nullptr, &McuAsynTask::OutputWatchJob,
     nullptr, nullptr},
    {"power-up completion", 0, nullptr, &McuAsynTask::powerUpPending, &McuAsynTask::PowerUpCompletion, nullptr,
     &McuAsynTask::powerUpDue},
    {"input-backup delay", 0, nullptr, nullptr, &McuAsynTask::InputBackupDelayJob, nullptr,
     &McuAsynTask::inputBackupDue},
    {"no-signal delays", 0, nullptr, nullptr, &McuAsynTask::NoSignalDelayJob, nullptr, &McuAsynTask::noSignalDue},
    {"DHCP and fan", kDhcpFanPeriod, &McuAsynTask::m_dhcpFanTick, nullptr, &McuAsynTask::DhcpFanJob, nullptr,
     nullptr},
    {"panel link", kPanelLinkPeriod, &McuAsynTask::check_fpx_times, nullptr, &McuAsynTask::PanelLink,
     &McuAsynTask::panelLinkIdle, nullptr},
    {"panel watch", 0, nullptr, &McuAsynTask::panelWatched, &McuAsynTask::PanelWatchJob, nullptr,
     &McuAsynTask::panelWatchDue},
    {"PC connection watch", 0, nullptr, nullptr, &McuAsynTask::PcConnectionJob, nullptr, &McuAsynTask::pcWatchDue},
};
const size_t McuAsynTask::kJobCount = sizeof kJobs / sizeof kJobs[0];

bool McuAsynTask::powerUpPending() const { return Data_Global::getInstance()->power_up_done_flg == 0; }

// The delay ends at the first pass after its last tick, or at the next pass when it need not wait.
uint32_t McuAsynTask::powerUpDue() const
{
    const uint32_t now = Tim_GetSysTime();
    if (now > power_up_delay_time_max || powerUpEndsEarly())
        return 1;
    return power_up_delay_time_max + 1 - now;
}

// An empty list: the run only takes the new start tick.
bool McuAsynTask::filterIdle() const
{
    CMutexGuardT<CMutexThreadRecursive> lock(m_filterLstMenux);
    return m_messagefilterList.empty();
}

// The panel has its settings and the power-up is past state 3: a run does nothing.
bool McuAsynTask::panelLinkIdle() const
{
    const Data_Global* global = Data_Global::getInstance();
    return global->qipc_fpx_alive == 1 && m_settingsSent && global->fpga_load_finish.load() != kPowerUpLinked
           && !StartupReports::getInstance()->Pending();
}

void McuAsynTask::RunOnePass() { RunPassAt(m_passTick + 1); }

void McuAsynTask::RunPassAt(uint64_t tick)
{
    static_assert(sizeof kJobs / sizeof kJobs[0] <= 64, "one bit a job");
    m_passTick = tick;
    gSysTimerMs = static_cast<uint32_t>(tick);
    for (size_t i = 0; i < kJobCount; ++i) {
        const Job& job = kJobs[i];
        if (job.lastRun == nullptr)
            continue;
        // The runs of an idle job that fell into the sleep only renewed its tick; the last of them stands.
        uint32_t& last = this->*job.lastRun;
        const uint32_t slept = Tim_GetSysTime() - 1 - last;
        if ((m_sleptThrough >> i & 1) != 0 && slept > job.period)
            last += slept / (job.period + 1) * (job.period + 1);
    }
    for (const Job& job : kJobs) {
        if (job.lastRun != nullptr && Tim_DiffTimeFromNow(this->*job.lastRun) <= job.period)
            continue;
        if (job.when != nullptr && !(this->*job.when)())
            continue;
        ModelGuard model;
        (this->*job.run)();
        if (job.lastRun != nullptr)
            this->*job.lastRun = Tim_GetSysTime();
    }
    ModelGuard model;
    m_sleptThrough = 0;
    for (size_t i = 0; i < kJobCount; ++i) {
        const Job& job = kJobs[i];
        if (job.idle != nullptr && (this->*job.idle)())
            m_sleptThrough |= uint64_t(1) << i;
    }
}

uint32_t McuAsynTask::TicksToNextJob() const
{
    ModelGuard model;
    uint32_t next = kNoJobDue;
    for (size_t i = 0; i < kJobCount; ++i) {
        const Job& job = kJobs[i];
        uint32_t left = kNoJobDue;
        if (job.lastRun != nullptr) {
            if ((m_sleptThrough >> i & 1) == 0) {
                const uint32_t since = Tim_DiffTimeFromNow(this->*job.lastRun);
                left = since > job.period ? 1 : job.period + 1 - since;
            }
        } else if (job.due != nullptr && (job.when == nullptr || (this->*job.when)())) {
            left = (this->*job.due)();
        }
        next = std::min(next, left);
    }
    return next;
}

// Waits for the next due job or a Wake(); a wake within the tick of the last pass waits for the next tick, so that
// passes stay at least a tick apart.
void McuAsynTask::sleepUntilNextPass(std::chrono::steady_clock::time_point loopStart)
{
    const auto tickTime = [loopStart](uint64_t tick) { return loopStart + std::chrono::milliseconds(tick); };
    const uint32_t left = TicksToNextJob();
    std::unique_lock<std::mutex> lock(m_wakeMutex);
    const auto woken = [this] { return m_wakeRequested || m_thread.StopRequested(); };
    if (left == kNoJobDue)
        m_wakeCv.wait(lock, woken);
    else
        m_wakeCv.wait_until(lock, tickTime(m_passTick + left), woken);
    m_wakeRequested = false;
    m_wakeCv.wait_until(lock, tickTime(m_passTick + 1), [this] { return m_thread.StopRequested(); });
}

// Without a stored delay the outputs need not wait while no window is on or a device mode is set.
bool McuAsynTask::powerUpEndsEarly() const
{
    if (power_up_delay_flg != 0)
        return false;
    const WinVal_T* win = Data_Layer::getInstance()->WindowParaReg.Win;
    const bool noWindowOn = win[0].Switch == 0 && win[1].Switch == 0 && win[2].Switch == 0;
    return noWindowOn || Data_Global::getInstance()->device_mode != 0;
}

void McuAsynTask::PowerUpCompletion()
{
    Data_Global* global = Data_Global::getInstance();
    if (Tim_DiffTimeFromNow(0) > power_up_delay_time_max || powerUpEndsEarly())
        global->power_up_done_flg = 1;
    if (global->power_up_done_flg != 1)
        return;
    std::memset(global->no_vs_state_old, 0xFF, sizeof global->no_vs_state_old);
    VNTC_LOG(kTraceInfo, "RecvMsg-----start OutputNovsHandler  ----");
    global->OutputNovsHandler();
    if (write_power_on_data == 1)
        writePowerOn(0);
    if (fpga_out_en == 0)
        writeOutputEnable();
}

void McuAsynTask::PanelLink()
{
    // Start-up reports that could not be sent go first, before anything this run reports.
    StartupReports::getInstance()->Resend();
    Data_Global* global = Data_Global::getInstance();
    if (global->qipc_fpx_alive == 0 || !m_settingsSent) {
        if (fpxConnected()) {
            VNTC_LOG(kTraceInfo, "RecvMsg : RK7P  ,qipc_fpx_alive = " << global->qipc_fpx_alive);
            global->qipc_fpx_alive = 1;
            m_settingsSent = true;
        }
        if (global->qipc_fpx_alive == 1)
            sendSettingsSet();
    }
    if (global->qipc_fpx_alive == 1 && global->fpga_load_finish.load() == kPowerUpLinked) {
        global->DhcpHandle();
        VNTC_LOG(kTraceInfo, "RecvMsg : 00 read flash ipaddr:" << IpAddressText(global->VR_State));
        VNTC_LOG(kTraceInfo, "RecvMsg : RK7P  ,check_dhcp_times = " << Tim_GetSysTime());
        VNTC_LOG(kTraceInfo, "RecvMsg : RK7P  ,fpga_load_finish = " << global->fpga_load_finish.load());
        sendIp(global->VR_State);
        global->fpga_load_finish = kPowerUpPanelSent;
    }
}

// The panel has had the settings set and the power-up is past state 3.
bool McuAsynTask::panelWatched() const
{
    const Data_Global* global = Data_Global::getInstance();
    return global->qipc_fpx_alive == 1 && m_settingsSent && global->fpga_load_finish.load() >= kPowerUpPanelSent;
}

// A panel that was gone (a restart) lost what the daemon tells it once a run: the input sources, the output timing,
// the input mosaic, the genlock, the pictures. While the panel is there its task is looked for at the passes that
// happen anyway (about once a second at rest), at most once a panel-link period; while it is gone the job brings
// its own passes, and the set goes again once the task is back.
void McuAsynTask::PanelWatchJob()
{
    if (Tim_DiffTimeFromNow(m_panelLookTick) <= kPanelLinkPeriod)
        return;
    m_panelLookTick = Tim_GetSysTime();
    if (!fpxConnected()) {
        if (!m_panelAway)
            VNTC_LOG(kTraceInfo, "RecvMsg : RK7P  ,panel gone, settings set again when it is back");
        m_panelAway = true;
        return;
    }
    if (!m_panelAway)
        return;
    m_panelAway = false;
    VNTC_LOG(kTraceInfo, "RecvMsg : RK7P  ,panel back, settings set sent again");
    sendSettingsSet();
}

uint32_t McuAsynTask::panelWatchDue() const
{
    if (!m_panelAway)
        return kNoJobDue;
    const uint32_t since = Tim_DiffTimeFromNow(m_panelLookTick);
    return since > kPanelLinkPeriod ? 1 : kPanelLinkPeriod + 1 - since;
}

void McuAsynTask::sendSettingsSet()
{
    Data_Global* global = Data_Global::getInstance();
    InputSource::getInstance()->InputSourceParaInit();
    sendIp(global->VR_State);
    Data_Screen::getInstance()->SendSolutionPara(1);
    Tprocess_ctl::SendInputMosaicNotify(global->MosaicPara);
    InputSource::getInstance()->GenlockParaSendToFpx();
    global->SendSyncStatustoFPX();
    for (int n = 0; n < kOsdPictures; ++n) {
        VNTC_LOG(kTraceInfo, "~~~~~~~~~~~~~~~~~~~~~~No~~~~~~~~~~~~~" << n);
        char path[64];
        std::snprintf(path, sizeof path, "/usr/zorv/etc/osd/%d_osd_all.bmp", n);
        const uint8_t present = fileExists(zorv::devicePath(path)) ? 1 : 0;
        Tprocess_ctl::SendParaToFpx(zorv::reg::picturePresentReport(static_cast<uint32_t>(n)), &present, 1);
    }
}

// ---------------------------------------------------------------------------------------------------------------
// Input-change filter

void McuAsynTask::addMessageToList(_input_para_t* record)
{
    {
        CMutexGuardT<CMutexThreadRecursive> lock(m_filterLstMenux);
        m_messagefilterList.push_back(record);
    }
    Wake();
}

std::vector<_input_para_t> McuAsynTask::TakeFilterListForTest()
{
    CMutexGuardT<CMutexThreadRecursive> lock(m_filterLstMenux);
    std::vector<_input_para_t> out;
    for (_input_para_t* record : m_messagefilterList) {
        if (record != nullptr)
            out.push_back(*record);
        delete record;
    }
    m_messagefilterList.clear();
    return out;
}

void McuAsynTask::queueInputChange(const _input_para_t& record)
{
    auto block = std::make_unique<MCUProcessDataBlock>();
    block->m_key = InputSourceKey;
    block->setData(&record, sizeof record);
    McuIProcessThread::instance()->addMessageToList(block.release());
}

void McuAsynTask::InputChangeFilter()
{
    CMutexGuardT<CMutexThreadRecursive> lock(m_filterLstMenux);
    if (!m_messagefilterList.empty()) {
        std::memset(para_save, 0, sizeof para_save);
        std::memset(para_last, 0, sizeof para_last);
        const size_t n = m_messagefilterList.size();
        VNTC_LOG(kTraceInfo, "-----------loop_count :" << n << "-----------------\n");
        for (size_t i = 0; i < n && !m_messagefilterList.empty(); ++i) {
            _input_para_t* record = m_messagefilterList.front();
            m_messagefilterList.pop_front();
            filterOne(record);
            delete record;
        }
        for (int ch = 0; ch < kFilterChannels; ++ch) {
            const filterpara_stru_t& last = para_last[ch];
            if (last.n_used == 1 && last.st_data.fpga_reg.timing_state == kTimingStable) {
                VNTC_LOG(kTraceInfo, "-----------last-send para ch:" << ch << "stable:"
                                                                      << last.st_data.fpga_reg.timing_state
                                                                      << "-----------------");
                queueInputChange(last.st_data);
            }
        }
    }
}

// One record taken off the list; the caller frees it.
void McuAsynTask::filterOne(_input_para_t* record)
{
    if (record == nullptr) {
        VNTC_LOG(kTraceInfo, "-----------null para ch:" << "-----------------");
        return;
    }
    const int32_t ch = record->ch;
    const uint8_t state = record->fpga_reg.timing_state;
    VNTC_LOG(kTraceInfo, "-----------list para ch:" << ch << "stable:" << state << "-----------------");
    // The channel indexes the tables: anything outside 0 to 10 is discarded with the impossible states.
    if (ch < 0 || ch >= kFilterChannels || state > kTimingStable) {
        VNTC_LOG(kTraceInfo, "-----------big para ch:" << ch << "stable:" << state << "-----------------");
        return;
    }
    for (int i = 0; i < kFilterSlots; ++i) {
        filterpara_stru_t& slot = para_save[ch][i];
        if (slot.n_used == 0) {
            slot.n_used = 1;
            slot.st_data = *record;
            para_last[ch].n_used = 1;
            para_last[ch].st_data = *record;
            if (state != kTimingStable) {
                VNTC_LOG(kTraceInfo, "-----------now-send para ch:" << ch << "stable:" << state
                                                                     << "-----------------");
                queueInputChange(*record);
            }
            return;
        }
        if (slot.n_used == 1) {
            if (slot.st_data.fpga_reg.timing_state == state) {
                para_last[ch].n_used = 1;
                para_last[ch].st_data = *record;
                return;
            }
            continue;
        }
        break;
    }
    // A slot marked otherwise, or (never with four states) no slot left.
    VNTC_LOG(kTraceInfo, "-----------other para ch:" << ch << "stable:" << state << "-----------------");
}

} // namespace ZORV_VNTC
