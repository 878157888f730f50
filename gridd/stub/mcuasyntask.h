#pragma once
// The periodic task: the power-up sequence, then a loop that filters the input reports of the FPGA and runs every
// time-driven job of the daemon. Periods count in ticks of one millisecond; between passes the task sleeps until
// its next job is due or until something a job watches changes (Wake).

#include "changepayloads.h"
#include "griddthread.h"
#include "vntcutil.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <list>
#include <mutex>
#include <vector>

namespace ZORV_VNTC {

// One slot of the input-change filter.
struct filterpara_stru_t {
    uint32_t n_used; // 0 free, 1 used
    _input_para_t st_data;
};

constexpr int kFilterChannels = EN_FPGA_IN_ALL_NUM; // FPGA input channels 0 to 10
constexpr int kFilterSlots = 5;                      // more than the four timing states a channel can report

// Periods in ticks: a periodic job runs when more ticks than its period have passed since its last run.
constexpr uint32_t kFilterPeriod = 500;
constexpr uint32_t kPanelLinkPeriod = 100;
constexpr uint32_t kOutputWatchPeriod = 1000;
constexpr uint32_t kDhcpFanPeriod = 1000;
constexpr uint32_t kDefaultPowerUpDelay = 5000; // outputs enabled after this without a stored delay
constexpr uint32_t kInputBackupHoldOff = 15000;  // inputs settle this long before a backup may switch
constexpr uint32_t kPcSilence = 15000;           // PC software that polls nothing for this long has gone
constexpr int kNoSignalPorts = 10;
constexpr uint32_t kNoSignalDefaultDelay = 30;   // a no-signal request of 2
constexpr uint32_t kNoSignalFirstDelay = 1600;   // what a request of 1 runs out against before any other

// Second FPGA (device 253) registers of the power-up.
constexpr uint32_t kFpgaPowerOn = 0x100030;
constexpr uint32_t kFpgaOutputEnable = 0x1DE;
constexpr uint8_t kOutputEnabled = 0x5A;
// Video FPGA register of the hardware version bytes.
constexpr uint32_t kFpgaHwVersion = 0x3031;

class McuAsynTask {
public:
    static McuAsynTask* instance();

    // Starts the task; 0, or 0x80005001 when the thread cannot be started.
    int Init();
    int CreateThread();
    // The body of the task: the power-up sequence, then the loop until UnInit.
    void RecvMsg();

    // Takes an input-timing report of the FPGA report thread; the task owns it from then on.
    void addMessageToList(_input_para_t* record);

    uint32_t Tim_GetSysTime() const { return gSysTimerMs.load(); }
    uint32_t Tim_DiffTimeFromNow(uint32_t t) const { return gSysTimerMs.load() - t; }

    // Asks the loop to end at its next pass; 0.
    int UnInit();

    // Something a job watches has changed (an input report arrived, a handler changed the data model, a report to
    // the panel waits to be sent again): the sleeping task makes a pass at once. Whoever sets a field that a job
    // watches calls it.
    void Wake();

    // The pieces RecvMsg runs, in this order; tests drive them one by one on their own thread.
    void BeginPowerUp();
    // One poll of the power-up wait (without its 10 ms pause); true once the power-up state is 3.
    bool PowerUpPoll();
    // The start of the loop: tick 0, the power-up delay, the power-on and output-enable registers.
    void BeginLoop();
    // One pass of the loop without its sleep: the tick grows by one and every job due runs.
    void RunOnePass();
    // The pass the sleeping loop makes at `tick` (after the last pass): every job due then runs.
    void RunPassAt(uint64_t tick);
    // Ticks from the last pass until the next job is due; kNoJobDue when only a Wake() brings the next pass.
    uint32_t TicksToNextJob() const;
    static constexpr uint32_t kNoJobDue = UINT32_MAX;

    // Tests: stop and join the thread; replace the check whether the panel's IPC task is connected (an empty
    // function restores the IPC library's); take the reports waiting for the filter.
    void StopAndJoin();
    void SetPanelCheckForTest(std::function<bool()> check);
    // Tests: replace the FPGA temperature (degrees Celsius) that the fan follows; an empty function restores the
    // self-test block's reading.
    void SetFpgaTempForTest(std::function<double()> temperature);
    std::vector<_input_para_t> TakeFilterListForTest();

private:
    McuAsynTask() = default;
    ~McuAsynTask();

    // One job of the loop's pass, in pass order: it runs when more than `period` ticks have passed since the tick
    // held in `lastRun` (every pass without one) and `when` holds (always without one), under the model lock.
    // What the sleep between passes needs: a job with a period is due `period` + 1 ticks after its last run, unless
    // `idle` says that a run would only renew its tick (nothing to do until a field it watches changes, and the
    // change wakes the task); the next pass then renews the tick as the runs it slept through would have. A job
    // without a period runs at every pass that happens, and makes a pass happen only when `due` says so (ticks
    // from the current one). A job still to be built runs at its period or at the passes of the others.
    struct Job {
        const char* name;
        uint32_t period;
        uint32_t McuAsynTask::*lastRun;
        bool (McuAsynTask::*when)() const;
        void (McuAsynTask::*run)();
        bool (McuAsynTask::*idle)() const;
        uint32_t (McuAsynTask::*due)() const;
    };
    static const Job kJobs[];
    static const size_t kJobCount;

    void sleepUntilNextPass(std::chrono::steady_clock::time_point loopStart);
    bool filterIdle() const;
    bool panelLinkIdle() const;
    bool panelWatched() const;
    uint32_t panelWatchDue() const;
    uint32_t powerUpDue() const;
    bool powerUpEndsEarly() const;

    bool fpxConnected();
    bool powerUpPending() const;
    void PowerUpSteps();
    void InputChangeFilter();
    void filterOne(_input_para_t* record);
    void queueInputChange(const _input_para_t& record);
    void PowerUpCompletion();
    void PanelLink();
    void PanelWatchJob();
    void sendSettingsSet();
    void writePowerOn(uint8_t value);
    void writeOutputEnable();

    // The periodic jobs of the output, input backup, no-signal, DHCP, fan and PC connection; the jobs of every pass
    // say in how many ticks they next have something to do.
    void resetJobs();
    void OutputWatchJob();
    void InputBackupDelayJob();
    uint32_t inputBackupDue() const;
    void NoSignalDelayJob();
    uint32_t noSignalDue() const;
    void DhcpFanJob();
    double fpgaTemperature();
    void PcConnectionJob();
    uint32_t pcWatchDue() const;

    GriddThread m_thread {"McuAsynTask::CreateThread()"};
    std::atomic<uint32_t> gSysTimerMs {0};
    std::mutex m_wakeMutex;
    std::condition_variable m_wakeCv;
    bool m_wakeRequested = false;
    mutable CMutexThreadRecursive m_filterLstMenux;
    std::list<_input_para_t*> m_messagefilterList;

    std::mutex m_panelCheckMutex;
    std::function<bool()> m_panelCheckForTest;
    std::function<double()> m_fpgaTempForTest;

    // State of the loop, private to the task's thread.
    uint32_t power_up_delay_time_max = 0;
    uint8_t power_up_delay_flg = 0;
    uint8_t write_power_on_data = 0;
    uint8_t fpga_out_en = 0;
    uint32_t filter_times = 0;
    uint32_t check_fpx_times = 0;
    uint32_t m_outputWatchTick = 0;
    uint32_t m_dhcpFanTick = 0;
    bool m_settingsSent = false;
    bool m_panelAway = false;     // the panel's task was found gone after it had the settings set
    uint32_t m_panelLookTick = 0; // the tick the panel's task was last looked for
    uint64_t m_passTick = 0;     // the tick of the last pass, without the wrap of gSysTimerMs
    uint64_t m_sleptThrough = 0; // bit i: job i was idle at the end of the last pass
    filterpara_stru_t para_save[kFilterChannels][kFilterSlots] {};
    filterpara_stru_t para_last[kFilterChannels] {};
    // Output watch: the stored screen size and the output-change counter, stored and as seen last.
    uint32_t outR[2] = {};
    uint8_t output_changed_cnt = 0;
    uint8_t output_changed_cnt_old = 0;
    // No-signal delays of each output port: start tick and length.
    uint32_t novs_change_delay_time[kNoSignalPorts] = {};
    uint32_t novs_change_delay_time_max[kNoSignalPorts] = {};
    bool m_novsTraced = false;
    // Input-backup hold-off.
    uint8_t m_backupDelayArmed = 0;
    uint32_t m_backupDelayStart = 0;
    // Fan: the last temperature and the level in force.
    double fpga_temp = 0;
    uint8_t temp_speed_level = 0;
    // PC connection: the access count seen last.
    uint32_t software_connt_old = 0;
};

} // namespace ZORV_VNTC
