/*
 * Runs a relay, a device simulator, a daemon and a panel program as child processes around one
 * simulated root, and lets tests drive and observe them. Input goes in through the simulator's
 * command-line tool and register reads and writes. Results come back from files under the root,
 * which the query methods read afresh on each call, so the wait methods simply repeat a query
 * until it matches or time runs out. The device must be prepared before the relay, simulator,
 * daemon and panel are started, in that order.
 */
#include "panelsim.h"

#include "devicepath.h"
#include "relaytest.h"

#include <cstdlib>
#include <sstream>
#include <unistd.h>

namespace zorv::test {

using namespace std::chrono_literals;

namespace {

// The text between <tag> and </tag> in `block`, from `from` on.
std::string element(const std::string& block, const std::string& tag)
{
    const std::string open = "<" + tag + ">";
    const size_t a = block.find(open);
    if (a == std::string::npos)
        return std::string();
    // The search begins at the opening tag, so an earlier closing tag is ignored. A missing tag
    // gives the same empty string as an empty element.
    const size_t b = block.find("</" + tag + ">", a);
    return b == std::string::npos ? std::string() : block.substr(a + open.size(), b - a - open.size());
}

} // namespace

bool PanelDevice::prepare() { return m_sim.devsim({"prepare", "--flag-fpgaload", "--flag-fpgaspi"}).status == 0; }

bool PanelDevice::startPlinthd()
{
    return m_plinthd.start(ZORV_DEVSIM_PATH, {"--root", m_sim.path(), "serve", "--no-panel", "--quiet"})
           && m_plinthd.waitForPath(m_sim.at("/run/devsim-plinthd.ready"), 20s);
}

bool PanelDevice::launchDaemon(const std::vector<std::string>& env)
{
    std::vector<std::string> all = {"ZORV_ROOT=" + m_sim.path()};
    all.insert(all.end(), env.begin(), env.end());
    return m_daemon.start(GRIDD_PATH, m_daemonArgs, all);
}

std::string PanelDevice::daemonTrace() const { return traceOf(m_sim.path(), 0); }

std::string PanelDevice::relayLog() const { return readFile(m_sim.at("/log/relay.log")); }

bool PanelDevice::daemonAnswers() const
{
    return m_sim.regctl({"--timeout", "1000", "read", "0x13060000", "48"}).status == 0;
}

bool PanelDevice::startDaemon(const std::vector<std::string>& env)
{
    // The wait also ends when the process exits, so a crash at start-up fails at once; the last
    // check tells that case from a real answer.
    return launchDaemon(env)
           && waitFor([this] { return daemonAnswers() || !m_daemon.running(); }, kSimWait)
           && m_daemon.running();
}

bool PanelDevice::panelConnected() const
{
    // Each call joins the relay as a short-lived task of its own; a result of 0 from isConnected
    // means connected.
    Party probe;
    return probe.start(0x000B1700) == 0 && probe.client().isConnected(kFpxTask) == 0;
}

bool PanelDevice::startPanel(const std::vector<std::string>& env)
{
    std::vector<std::string> all = {"ZORV_ROOT=" + m_sim.path(), "QT_QPA_PLATFORM=offscreen"};
    all.insert(all.end(), env.begin(), env.end());
    makeDirs(m_sim.at("/log/sim"), 0755);
    // A picture of its own: what it drew last time is gone.
    ::unlink(m_sim.at("/var/sim/panel.txt").c_str());
    // With the old picture removed, a non-empty window can come only from this run. An early exit
    // of the panel ends the wait and returns false.
    return m_panel.startLogged(FPX_PATH, {"-snapshot"}, all, m_sim.at("/log/sim/fpx.out"))
           && waitFor([this] { return !window().empty() || !m_panel.running(); }, kPanelWait) && m_panel.running();
}

bool PanelDevice::waitForLink() const
{
    // The panel comes first because the daemon's power-up needs the panel's task before it answers
    // reads.
    return waitFor([this] { return panelConnected(); }, kPanelWait)
           && waitFor([this] { return daemonAnswers(); }, kSimWait);
}

bool PanelDevice::start(const std::vector<std::string>& panelEnv, const std::vector<std::string>& daemonEnv)
{
    // The daemon is launched without waiting for an answer, since that needs the panel, which
    // starts last. Success means a first window is drawn, not that the link is up; waitForLink()
    // covers that.
    return prepare() && startRelay() && startPlinthd() && launchDaemon(daemonEnv) && startPanel(panelEnv);
}

void PanelDevice::stop()
{
    m_panel.stop();
    m_daemon.stop();
    m_plinthd.stop();
    m_relay.stop();
}

std::string PanelDevice::window() const { return shown("window"); }

std::string PanelDevice::shown(const std::string& label) const
{
    std::istringstream lines(readFile(m_sim.at("/var/sim/panel.txt")));
    std::string line;
    while (std::getline(lines, line)) {
        // Including the "=" keeps a label from matching a longer one: for "window", the first 7
        // characters must be "window=". The first matching line wins.
        if (line.compare(0, label.size() + 1, label + "=") == 0)
            return line.substr(label.size() + 1);
    }
    return std::string();
}

bool PanelDevice::waitForWindow(const std::string& name, std::chrono::milliseconds timeout) const
{
    return waitFor([&] { return window() == name; }, timeout);
}

bool PanelDevice::waitForShown(const std::string& label, const std::string& text,
                               std::chrono::milliseconds timeout) const
{
    return waitFor([&] { return shown(label) == text; }, timeout);
}

std::map<int, StoredItem> PanelDevice::items() const { return storedItems(m_sim.root()); }

std::map<int, StoredItem> storedItems(const TempRoot& root)
{
    std::map<int, StoredItem> out;
    const std::string file = readFile(root.at("/usr/zorv/etc/fpx/config/config.xml"));
    size_t at = 0;
    // <Items Index="N"> ... <Value>V</Value> ... <Choice>C</Choice> ... </Items>
    const std::string open = "<Items Index=\"";
    for (;;) {
        const size_t a = file.find(open, at);
        if (a == std::string::npos)
            break;
        // An item without its closing tag ends the parse, so a partly written file yields just the
        // complete items before it.
        const size_t b = file.find("</Items>", a);
        if (b == std::string::npos)
            break;
        const std::string block = file.substr(a, b - a);
        // The number starts 14 characters in, and atoi stops at the closing quote: Index="12"
        // gives 12. A repeated index overwrites the earlier item.
        const int index = std::atoi(block.c_str() + open.size());
        out[index] = StoredItem {element(block, "Value"), element(block, "Choice")};
        at = b;
    }
    return out;
}

bool PanelDevice::waitForItem(int index, const std::string& value, std::chrono::milliseconds timeout) const
{
    return waitFor(
        [&] {
            const auto all = items();
            const auto it = all.find(index);
            // An absent item never matches, even when the awaited value is empty.
            return it != all.end() && it->second.value == value;
        },
        timeout);
}

std::string PanelDevice::panelOutput() const { return readFile(m_sim.at("/log/sim/fpx.out")); }

int PanelDevice::panelLines(const std::string& text) const
{
    std::istringstream lines(panelOutput());
    std::string line;
    int n = 0;
    while (std::getline(lines, line))
        n += line.find(text) != std::string::npos ? 1 : 0;
    return n;
}

bool PanelDevice::waitForPanelLine(const std::string& text, int atLeast, std::chrono::milliseconds timeout) const
{
    // The count covers the whole log, so to await a new occurrence pass the current panelLines()
    // plus one.
    return waitFor([&] { return panelLines(text) >= atLeast; }, timeout);
}

bool PanelDevice::press(int code) const
{
    const std::string c = std::to_string(code);
    return m_sim.devsim({"key", "press", c}).status == 0 && m_sim.devsim({"key", "release", c}).status == 0;
}

bool PanelDevice::knob(int steps) const
{
    // The sign is always written out: 3 becomes "+3", -3 becomes "-3" and 0 becomes "+0".
    const std::string n = (steps < 0 ? "-" : "+") + std::to_string(steps < 0 ? -steps : steps);
    return m_sim.devsim({"key", "knob", n}).status == 0;
}

bool PanelDevice::link(const std::string& which, int value) const
{
    return m_sim.devsim({"link", which, std::to_string(value)}).status == 0;
}

ToolRun PanelDevice::read(uint32_t reg, unsigned length) const
{
    return m_sim.regctl({"--timeout", "5000", "read", registerText(reg), std::to_string(length)});
}

ToolRun PanelDevice::write(uint32_t reg, const std::string& hex) const
{
    return m_sim.regctl({"--timeout", "5000", "write", registerText(reg), hex});
}

} // namespace zorv::test
