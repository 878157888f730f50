#pragma once
// The simulated device with the panel program on it, each a real process in one fresh root: the relay,
// `zorv-devsim serve --no-panel` (plinthd), gridd and `fpx -snapshot` as the panel task. What the panel shows is
// read from its snapshot texts (var/sim/panel.txt), what it stores from its item file, what it logs from its
// output (log/sim/fpx.out); keys go through the keypad FIFO and the PC's writes through the relay.

#include "simtest.h"

#include <chrono>
#include <map>
#include <string>
#include <vector>

namespace zorv::test {

constexpr uint32_t kFpxTask = 0x000A3900; // slot 0
// The panel starts in a second or two (under qemu-arm in ten or more, beside other tests); gridd's power-up looks
// every 5 s; both with room for a slow machine.
inline const std::chrono::milliseconds kPanelWait = std::chrono::seconds(underEmulator() ? 90 : 30);

// One item of the panel's item file.
struct StoredItem {
    std::string value;
    std::string choice;
};

// The items of the panel's item file in `root`, by index (none while the panel has not written it).
std::map<int, StoredItem> storedItems(const TempRoot& root);

class PanelDevice {
public:
    PanelDevice() = default;
    ~PanelDevice() { stop(); }
    PanelDevice(const PanelDevice&) = delete;
    PanelDevice& operator=(const PanelDevice&) = delete;

    SimRoot& sim() { return m_sim; }
    const SimRoot& sim() const { return m_sim; }
    const std::string& path() const { return m_sim.path(); }
    std::string at(const std::string& devicePath) const { return m_sim.at(devicePath); }

    // A fresh device: `zorv-devsim prepare` with both flags the programs wait for.
    bool prepare();
    bool startRelay() { return m_sim.startRelay(m_relay); }
    // `zorv-devsim serve --no-panel`, up to its ready file.
    bool startPlinthd();
    // gridd, until it answers a register read (its power-up needs the panel's task).
    bool startDaemon(const std::vector<std::string>& env = {});
    bool launchDaemon(const std::vector<std::string>& env = {});
    bool daemonAnswers() const;
    // Every gridd started from now on traces at its debug level (-debug), into log/gridd/ of the root;
    // daemonTrace() is all of it so far, the files of every run in the order of their names.
    void traceDaemon() { m_daemonArgs = {"-debug"}; }
    std::string daemonTrace() const;
    // The relay's log: registrations and disconnections of tasks.
    std::string relayLog() const;
    void stopDaemon() { m_daemon.stop(); }
    ChildProcess& daemon() { return m_daemon; }
    // fpx -snapshot, until it has drawn its first window; `env` adds to its environment.
    bool startPanel(const std::vector<std::string>& env = {});
    // Until the panel's task is connected at the relay (the last step of its start-up) and the daemon answers.
    bool waitForLink() const;
    void stopPanel() { m_panel.stop(); }
    ChildProcess& panel() { return m_panel; }
    bool panelRunning() { return m_panel.running(); }
    bool panelConnected() const;
    // A fresh device with the relay, plinthd, gridd and the panel, in that order, up to the panel's first window;
    // every program is stopped when the device goes. `daemonEnv` adds to gridd's environment.
    bool start(const std::vector<std::string>& panelEnv = {}, const std::vector<std::string>& daemonEnv = {});
    void stop();

    // What the panel shows: its window's class and the text of a label ("" when it shows none).
    std::string window() const;
    std::string shown(const std::string& label) const;
    bool waitForWindow(const std::string& name, std::chrono::milliseconds timeout = kPanelWait) const;
    bool waitForShown(const std::string& label, const std::string& text,
                      std::chrono::milliseconds timeout = kPanelWait) const;

    // What the panel stored in its item file (written a second after a change).
    std::map<int, StoredItem> items() const;
    bool waitForItem(int index, const std::string& value, std::chrono::milliseconds timeout = kPanelWait) const;

    // Everything the panel has logged so far, and how many of its lines contain `text`.
    std::string panelOutput() const;
    int panelLines(const std::string& text) const;
    bool waitForPanelLine(const std::string& text, int atLeast = 1,
                          std::chrono::milliseconds timeout = kPanelWait) const;

    // A key pressed and released through the keypad FIFO; knob steps; a link cable.
    bool press(int code) const;
    bool knob(int steps) const;
    bool link(const std::string& which, int value) const;

    ToolRun read(uint32_t reg, unsigned length) const;
    ToolRun write(uint32_t reg, const std::string& hex) const;

private:
    SimRoot m_sim;
    ChildProcess m_relay;
    ChildProcess m_plinthd;
    ChildProcess m_daemon;
    ChildProcess m_panel;
    std::vector<std::string> m_daemonArgs;
};

} // namespace zorv::test
