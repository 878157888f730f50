// zorv-devsim: plays the device's hardware side and the daemon's neighbours for host runs and system tests.
// Every command works on one device root (--root DIR or $ZORV_ROOT); see tools/README.md.

#include "boardreport.h"
#include "devsimroot.h"
#include "inputsignal.h"
#include "keypad.h"
#include "partyrole.h"
#include "toolframe.h"

#include "ipcheader.h"
#include "qipc.h"
#include "zorv_netinfo.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace zorv::devsim;
using zorv::tools::parseNumber;

// Exit statuses a calling test can tell apart. cmdKey hands back the result of writeKeyRecords
// unchanged, so its 3 means that nobody reads the keypad.
constexpr int kExitOk = 0;
constexpr int kExitFailed = 1;
constexpr int kExitUsage = 2;
constexpr int kExitReportNotTaken = 3; // the input registers are set, the report packet found no receiver

// The board-report command's own task: a stand-in for the service of the input boards.
constexpr uint32_t kBoardReportTask = 0x0B1200;

const char* const kUsage =
    "usage: zorv-devsim [--root DIR] COMMAND ...\n"
    "  prepare [--flag-fpgaload] [--flag-fpgaspi]  make DIR a fresh device root\n"
    "  flag-fpgaload [--remove]         create (remove) /etc/init.d/flag_fpgaload\n"
    "  flag-fpgaspi [--remove]          create (remove) /etc/init.d/flag_fpgaspi, which the panel waits for\n"
    "  signal INPUT WIDTH HEIGHT PERIOD_US [--state N] [--interlaced] [--no-report] [--wait MS]\n"
    "  signal INPUT off [--no-report] [--wait MS]\n"
    "  signal INPUT genlock CYCLE NUM PHASE [--stable N] [--en N] [--no-report] [--wait MS]\n"
    "                                   set what the FPGA measures on INPUT (gN input group, chN channel),\n"
    "                                   or what genlock measures with INPUT as its reference\n"
    "  board-report ID [NAME=VALUE ...] [--task ID] [--wait MS]\n"
    "                                   send the input-board status report of board input ID to the daemon\n"
    "  serve [--role panel|plinthd|all | --no-panel] [--wait MS] [--quiet]\n"
    "                                   hold the panel stand-in and plinthd tasks, log what reaches them;\n"
    "                                   --no-panel: plinthd alone, the panel program is the panel\n"
    "  key press|release CODE [--speed N]  one key record into the keypad /dev/keypad0\n"
    "  key hold CODE MS [--speed N]     the key pressed, held MS milliseconds, released\n"
    "  key knob +N|-N [--speed N]       N steps of the knob, + turned right, - turned left\n"
    "  link usb|eth1|priority 0|1       plug (1) or pull (0) the PC's USB or Ethernet cable; the preferred\n"
    "                                   link of the PC connection (1 Ethernet, 0 USB)\n";

// An empty `why` prints the usage text alone; commands reach this when stray words were given and
// onlyOptions left its error empty. Output goes to stderr, unlike the help command, which prints
// the same text to stdout.
int usage(const std::string& why)
{
    if (!why.empty())
        std::fprintf(stderr, "zorv-devsim: %s\n", why.c_str());
    std::fputs(kUsage, stderr);
    return kExitUsage;
}

int failed(const std::string& error)
{
    std::fprintf(stderr, "zorv-devsim: %s\n", error.c_str());
    return kExitFailed;
}

// Arguments of one command: the words, and its options with their values.
struct Args {
    std::vector<std::string> words;
    std::vector<std::pair<std::string, std::string>> options;

    bool has(const std::string& name) const
    {
        for (const auto& o : options) {
            if (o.first == name)
                return true;
        }
        return false;
    }
    // Walks all options without stopping, so the last of several equal ones wins: --wait 5 --wait
    // 9 gives 9.
    std::string value(const std::string& name, const std::string& fallback) const
    {
        std::string v = fallback;
        for (const auto& o : options) {
            if (o.first == name)
                v = o.second;
        }
        return v;
    }
};

// Options that take a value; every other "--x" is a flag.
bool takesValue(const std::string& option)
{
    // One list for all commands. An option missing here is stored as a flag, and the text meant as
    // its value ends up among the words, so a new option with a value has to be added both here
    // and in its command's onlyOptions list.
    return option == "--state" || option == "--wait" || option == "--task" || option == "--role"
           || option == "--speed" || option == "--stable" || option == "--en";
}

// Sorts the arguments from index `first` on into words and options, which may be mixed freely.
// Text counts as an option from three characters beginning with two dashes, so the knob argument
// -3 stays a word. The argument after a value option is consumed as it stands, even when it begins
// with dashes itself.
bool splitArgs(int argc, char** argv, int first, Args& args, std::string& error)
{
    for (int i = first; i < argc; ++i) {
        const std::string a = argv[i];
        if (a.size() > 2 && a.compare(0, 2, "--") == 0) {
            if (!takesValue(a)) {
                args.options.emplace_back(a, "");
            } else if (i + 1 < argc) {
                args.options.emplace_back(a, argv[++i]);
            } else {
                error = a + " needs a value";
                return false;
            }
        } else {
            args.words.push_back(a);
        }
    }
    return true;
}

// Checks names only; the values are judged by each command. `error` is left alone on success,
// which the callers that also test for stray words rely on.
bool onlyOptions(const Args& args, std::initializer_list<const char*> allowed, std::string& error)
{
    for (const auto& o : args.options) {
        bool known = false;
        for (const char* a : allowed)
            known = known || o.first == a;
        if (!known) {
            error = "unknown option " + o.first;
            return false;
        }
    }
    return true;
}

bool waitOption(const Args& args, uint32_t fallbackMs, std::chrono::milliseconds& wait, std::string& error)
{
    uint32_t ms = 0;
    // The fallback passes through parseNumber as text too, so given and default values take the
    // same path. The ceiling of 3600000 ms is one hour.
    if (!parseNumber(args.value("--wait", std::to_string(fallbackMs)), 3600000, ms)) {
        error = "--wait takes milliseconds";
        return false;
    }
    wait = std::chrono::milliseconds(ms);
    return true;
}

int cmdPrepare(const Args& args)
{
    std::string error;
    if (!onlyOptions(args, {"--flag-fpgaload", "--flag-fpgaspi"}, error) || !args.words.empty())
        return usage(error);
    if (!prepareRoot(args.has("--flag-fpgaload"), args.has("--flag-fpgaspi"), error))
        return failed(error);
    return kExitOk;
}

int cmdFlag(const Args& args, bool (*set)(bool, std::string&))
{
    std::string error;
    if (!onlyOptions(args, {"--remove"}, error) || !args.words.empty())
        return usage(error);
    // `set` is setFlagFpgaLoad or setFlagFpgaSpi; without --remove it gets true and creates the
    // file, with it false and removes it.
    if (!set(!args.has("--remove"), error))
        return failed(error);
    return kExitOk;
}

// "gN" an input group, "chN" an FPGA channel; false when the text is neither.
bool parseInput(const std::string& text, bool& isGroup, uint32_t& number)
{
    // A lone g is no group and fails the ch test below as well. The 255 is only a reading limit
    // for groups: whether the group exists is decided by channelOfGroup, while a channel is held
    // to kInputChannelMax right here.
    isGroup = text.size() > 1 && text[0] == 'g';
    if (isGroup)
        return parseNumber(text.substr(1), 255, number);
    return text.size() > 2 && text.compare(0, 2, "ch") == 0 && parseNumber(text.substr(2), kInputChannelMax, number);
}

// The exit status of a register write and its report: 0, 3 when nobody took the report, 1 otherwise.
int reportStatus(int result, const std::string& error)
{
    // Results and exit statuses number differently: 1 from the setters means written but not
    // received and becomes 3, while their 2 becomes the general failure 1.
    if (result == 1) {
        std::fprintf(stderr, "zorv-devsim: %s\n", error.c_str());
        return kExitReportNotTaken;
    }
    return result != 0 ? failed(error) : kExitOk;
}

// signal INPUT genlock CYCLE NUM PHASE: the genlock block with INPUT as the reference.
int cmdGenlockSignal(const Args& args)
{
    std::string error;
    if (!onlyOptions(args, {"--stable", "--en", "--no-report", "--wait"}, error))
        return usage(error);
    if (args.words.size() != 5)
        return usage("signal INPUT genlock takes CYCLE NUM PHASE");
    std::chrono::milliseconds wait {};
    if (!waitOption(args, 5000, wait, error))
        return usage(error);
    GenlockMeasure m;
    // Read into 32-bit variables first because parseNumber fills a uint32_t; the limit of 255
    // makes the later casts to bytes lossless.
    uint32_t phase = 0;
    uint32_t stable = 1;
    uint32_t en = 1;
    if (!parseNumber(args.words[2], 0xFFFFFFFFu, m.cycle) || !parseNumber(args.words[3], 0xFFFFFFFFu, m.num)
        || !parseNumber(args.words[4], 255, phase))
        return usage("CYCLE and NUM are 32-bit numbers of 5 ns ticks, PHASE a number 0 to 255");
    if (!parseNumber(args.value("--stable", "1"), 255, stable) || !parseNumber(args.value("--en", "1"), 255, en))
        return usage("--stable and --en take a number 0 to 255");
    m.phase = static_cast<uint8_t>(phase);
    m.stable = static_cast<uint8_t>(stable);
    m.en = static_cast<uint8_t>(en);
    bool isGroup = false;
    uint32_t channel = 0;
    if (!parseInput(args.words[0], isGroup, channel))
        return usage("INPUT is gN (input group) or chN (FPGA channel 0 to 10), not " + args.words[0]);
    // The same variable can be both arguments: the group goes in by value, and the channel is
    // stored only on success.
    if (isGroup && !channelOfGroup(channel, channel, error))
        return failed(error);
    // The command signal ch2 genlock 3333333 200 2 thus ends as source 3, a period of 3333333 x 5
    // ns = 16.67 ms (60 Hz), a difference of 1000 ns and phase 2.
    m.source = genlockSourceOf(channel);
    return reportStatus(setGenlockMeasure(m, !args.has("--no-report"), wait, error), error);
}

int cmdSignal(const Args& args)
{
    // Decided before the option check, which would refuse --stable and --en.
    if (args.words.size() >= 2 && args.words[1] == "genlock")
        return cmdGenlockSignal(args);
    std::string error;
    if (!onlyOptions(args, {"--state", "--interlaced", "--no-report", "--wait"}, error))
        return usage(error);
    const bool off = args.words.size() == 2 && args.words[1] == "off";
    if (!off && args.words.size() != 4)
        return usage("signal takes INPUT WIDTH HEIGHT PERIOD_US, or INPUT off");
    std::chrono::milliseconds wait {};
    if (!waitOption(args, 5000, wait, error))
        return usage(error);

    InputTiming timing;
    if (off) {
        if (args.has("--state") || args.has("--interlaced"))
            return usage("signal INPUT off takes no --state or --interlaced");
        // Only the state has to be set: InputTiming starts as stable, with zero size and period.
        timing.timingState = 0;
    } else {
        uint32_t width = 0;
        uint32_t height = 0;
        uint32_t period = 0;
        uint32_t state = kTimingStable;
        if (!parseNumber(args.words[1], 0xFFFF, width) || !parseNumber(args.words[2], 0xFFFF, height)
            || !parseNumber(args.words[3], 0xFFFF, period))
            return usage("WIDTH, HEIGHT and PERIOD_US are numbers 0 to 65535");
        if (!parseNumber(args.value("--state", "3"), 255, state))
            return usage("--state takes a number 0 to 255");
        timing.activeWidth = static_cast<uint16_t>(width);
        // Stored as typed. With --interlaced the register holds lines per field, so 1080
        // interlaced lines are entered as HEIGHT 540.
        timing.activeHeight = static_cast<uint16_t>(height);
        timing.frameRate = static_cast<uint16_t>(period);
        timing.timingState = static_cast<uint8_t>(state);
        timing.interlaceMode = args.has("--interlaced") ? 1 : 0;
    }
    bool isGroup = false;
    uint32_t channel = 0;
    if (!parseInput(args.words[0], isGroup, channel))
        return usage("INPUT is gN (input group) or chN (FPGA channel 0 to 10), not " + args.words[0]);
    if (isGroup && !channelOfGroup(channel, channel, error))
        return failed(error);
    return reportStatus(setInputSignal(channel, timing, !args.has("--no-report"), wait, error), error);
}

// Starts from the status boardStatusOf gives for the board and lets the NAME=VALUE words change
// single fields before it is sent. Everything is parsed before sendBoardReport is called, so a
// mistyped argument sends nothing.
int cmdBoardReport(const Args& args)
{
    std::string error;
    if (!onlyOptions(args, {"--task", "--wait"}, error))
        return usage(error);
    if (args.words.empty())
        return usage("board-report takes the board input's ID");
    uint32_t id = 0;
    if (!parseNumber(args.words[0], 0xFFFF, id))
        return usage("ID is a 16-bit object id, e.g. 0x0002");
    BoardInputStatus status = boardStatusOf(static_cast<uint16_t>(id));
    for (size_t i = 1; i < args.words.size(); ++i) {
        if (!setBoardField(status, args.words[i]))
            return usage("not a field of the report: " + args.words[i]);
    }
    uint32_t task = kBoardReportTask;
    if (!parseNumber(args.value("--task", std::to_string(kBoardReportTask)), 0xFFFFFFFFu, task))
        return usage("--task takes a task id");
    std::chrono::milliseconds wait {};
    if (!waitOption(args, 5000, wait, error))
        return usage(error);
    if (sendBoardReport(status, zorv::tools::taskInSlot(task, qcard_bit_self()), wait, error) != 0)
        return failed(error);
    return kExitOk;
}

// Turns the options into a list of roles and stays in serveRoles until SIGTERM or SIGINT, after
// which the exit status is 0. The wait bounds the registration at the relay, with one deadline for
// all roles together; it does not limit the serving time.
int cmdServe(const Args& args)
{
    std::string error;
    if (!onlyOptions(args, {"--role", "--wait", "--quiet", "--no-panel"}, error) || !args.words.empty())
        return usage(error);
    // Both choose the roles; without this test --no-panel would win and --role be dropped
    // silently.
    if (args.has("--no-panel") && args.has("--role"))
        return usage("--no-panel and --role exclude each other");
    // Plain pointers are enough: partyRoles returns a static list that lives until the program
    // ends.
    std::vector<const PartyRole*> roles;
    // The panel program holds the panel's task itself.
    const std::string which = args.has("--no-panel") ? "plinthd" : args.value("--role", "all");
    if (which == "all") {
        for (const PartyRole& r : partyRoles())
            roles.push_back(&r);
    } else if (const PartyRole* r = findRole(which)) {
        roles.push_back(r);
    } else {
        return usage("--role is panel, plinthd or all");
    }
    std::chrono::milliseconds wait {};
    if (!waitOption(args, 30000, wait, error))
        return usage(error);
    if (serveRoles(roles, wait, !args.has("--quiet"), error) != 0)
        return failed(error);
    return kExitOk;
}

// Builds key records from the words and writes them into the keypad FIFO. press, release and knob
// prepare a list that goes out in one call at the end; hold only notes code and time at first and
// writes its two records itself, because the pause lies between them.
int cmdKey(const Args& args)
{
    std::string error;
    if (!onlyOptions(args, {"--speed"}, error))
        return usage(error);
    uint32_t speed = 1;
    if (!parseNumber(args.value("--speed", "1"), 255, speed))
        return usage("--speed takes a number 0 to 255");
    const auto s = static_cast<uint8_t>(speed);
    const std::string what = args.words.empty() ? "" : args.words[0];
    std::vector<uint16_t> records;
    uint32_t code = 0;
    std::chrono::milliseconds hold {};
    if ((what == "press" || what == "release") && args.words.size() == 2) {
        if (!parseNumber(args.words[1], 127, code))
            return usage("CODE is a key code 0 to 127");
        records.push_back(keyRecord(static_cast<uint8_t>(code), what == "release", s));
    } else if (what == "hold" && args.words.size() == 3) {
        uint32_t ms = 0;
        if (!parseNumber(args.words[1], 127, code) || !parseNumber(args.words[2], 3600000, ms))
            return usage("key hold takes a key code 0 to 127 and milliseconds");
        hold = std::chrono::milliseconds(ms);
    } else if (what == "knob" && args.words.size() == 2 && args.words[1].size() > 1
               && (args.words[1][0] == '+' || args.words[1][0] == '-')) {
        // The sign is cut off before parsing and only selects the knob code. +3 at the default
        // speed becomes three records 0x0121 (code 33, speed 1), -3 three records 0x0120.
        uint32_t steps = 0;
        if (!parseNumber(args.words[1].substr(1), 1000, steps))
            return usage("key knob takes +N or -N, N up to 1000");
        const uint8_t knob = args.words[1][0] == '+' ? kKnobRight : kKnobLeft;
        // A step is one record without the key-up bit; no release follows it. N of 0 gives an
        // empty list, which still needs a reader for the FIFO to open.
        records.assign(steps, keyRecord(knob, false, s));
    } else {
        return usage("key takes press CODE, release CODE, hold CODE MS or knob +N|-N");
    }
    // Two separate calls, each opening and closing the FIFO, so no descriptor is held during the
    // pause. When the press fails there is neither pause nor release; a reader that goes away
    // meanwhile makes the release return 3.
    if (what == "hold") {
        int r = writeKeyRecords({keyRecord(static_cast<uint8_t>(code), false, s)}, error);
        if (r == 0) {
            std::this_thread::sleep_for(hold);
            r = writeKeyRecords({keyRecord(static_cast<uint8_t>(code), true, s)}, error);
        }
        if (r != 0)
            std::fprintf(stderr, "zorv-devsim: %s\n", error.c_str());
        return r;
    }
    const int r = writeKeyRecords(records, error);
    if (r != 0)
        std::fprintf(stderr, "zorv-devsim: %s\n", error.c_str());
    return r;
}

// link usb|eth1|priority 0|1: the link state the panel's PC-connection watch polls.
int cmdLink(const Args& args)
{
    std::string error;
    if (!onlyOptions(args, {}, error))
        return usage(error);
    uint32_t value = 0;
    if (args.words.size() != 2 || !parseNumber(args.words[1], 1, value))
        return usage("link takes usb, eth1 or priority and 0 or 1");
    const std::string& which = args.words[0];
    const int v = static_cast<int>(value);
    // Both cable states are stored by one call, so the one not named is read first and written
    // back as it was.
    int result = -1;
    if (which == "usb")
        result = zorv_netinfo_set_link_state(v, get_eth1_status());
    else if (which == "eth1")
        result = zorv_netinfo_set_link_state(get_usb_otg_status(), v);
    else if (which == "priority")
        result = set_pc_connect_priority(v);
    else
        return usage("link takes usb, eth1 or priority, not " + which);
    if (result != 0)
        return failed("cannot store the link state under the root");
    return kExitOk;
}

} // namespace

// Takes --root options, then the command word, then splits the rest and hands it to the command's
// function, whose result is the exit status. --root counts only before the command: after it
// splitArgs makes it a flag, which the commands' option lists refuse.
int main(int argc, char** argv)
{
    int i = 1;
    // A loop, so --root may be repeated; each one overwrites ZORV_ROOT and the last holds. This
    // has to happen before checkRoot, which judges the root in force.
    while (i < argc && std::strcmp(argv[i], "--root") == 0) {
        if (i + 1 >= argc)
            return usage("--root needs a directory");
        ::setenv("ZORV_ROOT", argv[i + 1], 1);
        i += 2;
    }
    if (i >= argc)
        return usage("");
    const std::string command = argv[i];
    Args args;
    std::string error;
    if (!splitArgs(argc, argv, i + 1, args, error))
        return usage(error);
    // Answered before checkRoot, so the help is available without a usable root.
    if (command == "--help" || command == "help") {
        std::fputs(kUsage, stdout);
        return kExitOk;
    }
    // One gate for all commands below: a command added later must be dispatched after it, or it
    // could write into the host's own directories.
    if (!checkRoot(error))
        return failed(error);

    if (command == "prepare")
        return cmdPrepare(args);
    if (command == "flag-fpgaload")
        return cmdFlag(args, &setFlagFpgaLoad);
    if (command == "flag-fpgaspi")
        return cmdFlag(args, &setFlagFpgaSpi);
    if (command == "signal")
        return cmdSignal(args);
    if (command == "board-report")
        return cmdBoardReport(args);
    if (command == "serve")
        return cmdServe(args);
    if (command == "key")
        return cmdKey(args);
    if (command == "link")
        return cmdLink(args);
    return usage("unknown command " + command);
}
