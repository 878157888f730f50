// zorv-devsim as a process: the root it prepares, the FPGA input registers and report packets it produces, the
// input-board reports it sends over the relay, and the parties it plays.

#include "relaytest.h"
#include "simtest.h"

#include "ipcheader.h"
#include "zorv_board.h"
#include "zorv_fpga.h"
#include "zorv_netinfo.h"

#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <map>
#include <sstream>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace zorv::test {
namespace {

using namespace std::chrono_literals;

// Splits each line at its first '=', so "a=b=c" gives key "a" and value "b=c". Lines without '='
// and those whose first character is '#' are dropped. A repeated key keeps its last value, and
// spaces are not trimmed from either side.
std::map<std::string, std::string> keyValues(const std::string& path)
{
    std::map<std::string, std::string> kv;
    std::istringstream lines(readFile(path));
    std::string line;
    while (std::getline(lines, line)) {
        const size_t eq = line.find('=');
        if (!line.empty() && line[0] != '#' && eq != std::string::npos)
            kv[line.substr(0, eq)] = line.substr(eq + 1);
    }
    return kv;
}

// Turns a wait status into an exit code. A negative status and a process ended by a signal both
// give -1, so a check against 0 also fails for a child that was killed instead of exiting by
// itself.
int exitCode(int status) { return status >= 0 && WIFEXITED(status) ? WEXITSTATUS(status) : -1; }

// ---------------------------------------------------------------------------------------------------------------
// prepare and flag-fpgaload

class DevsimPrepare : public ::testing::Test {
protected:
    // Checks a prepared root by reading its files back, and is shared by the fresh-root and
    // used-root tests so that both are held to the same state. An ASSERT in here returns from this
    // helper only; the calling test runs on to its own checks.
    void expectFactoryFiles()
    {
        const std::map<std::string, std::string> sysconf = {
            {"ver_rootfs", "V1.0.0.0"},      {"ver_gridd", "V1.0.0.0"},         {"boot_screen", "0"},
            {"ethmode", "0"},                {"defaultIp", "192.168.0.10"},     {"defaultMask", "255.255.255.0"},
            {"defaultGw", "192.168.0.1"},    {"timezone", "Asia/Shanghai"},
        };
        // Compares whole maps, so a leftover key fails as well as a wrong or missing one. That is
        // how the used-root test notices a FACTORY_TEST_COUNT that survived.
        EXPECT_EQ(sysconf, keyValues(m_sim.at("/etc/sysconf.env")));

        // The keys are looked up one by one, so further keys in this file are accepted. A missing
        // key reads as "" and fails the comparison instead of throwing from at().
        const auto net = keyValues(m_sim.at("/etc/sim/net.conf"));
        EXPECT_EQ("192.168.0.10", net.count("ip") ? net.at("ip") : "");
        EXPECT_EQ("ok", net.count("dhcp") ? net.at("dhcp") : "");
        EXPECT_EQ("1", net.count("eth1") ? net.at("eth1") : "");
        // Either form of "no state" passes: the file is absent, or it is there but holds no
        // key=value line.
        EXPECT_FALSE(fileExists(m_sim.at("/var/sim/net.state")) && !keyValues(m_sim.at("/var/sim/net.state")).empty());

        // The usual fit, as the board library reads the file back.
        ASSERT_TRUE(fileExists(m_sim.at("/etc/sim/boards.conf")));
        // The board library runs here in the test process and must be initialised before the
        // ll_find_input_next walk below can list the inputs.
        EXPECT_EQ(ll_ret_ok, ll_initial());
        const std::vector<std::pair<uint16_t, en_if_type>> fit = {{0x0000, EN_IF_T_HDMI14},
                                                                 {0x0100, EN_IF_T_HDMI14},
                                                                 {0x0200, EN_IF_T_DVI},
                                                                 {0x0300, EN_IF_T_DVI},
                                                                 {0x0002, EN_IF_T_SDI3G}};
        // The answers of a sound device's tools.
        const std::string tools = readFile(m_sim.at("/etc/sim/tools.conf"));
        for (const char* section : {"[fpga -v]\n", "[fpga r v 0x101f 1]\n0x101f : 0x01\n", "[stm32 -v]\n"})
            EXPECT_NE(std::string::npos, tools.find(section)) << section;
        // The keypad FIFO and the panel's translations, as built.
        struct stat keypad {};
        // The stat structure starts zeroed, so if stat fails the S_ISFIFO check fails too instead
        // of reading indeterminate memory.
        EXPECT_EQ(0, ::stat(m_sim.at("/dev/keypad0").c_str(), &keypad));
        EXPECT_TRUE(S_ISFIFO(keypad.st_mode));
        for (const char* qm : {"fpx_EN.qm", "fpx_ZH.qm"}) {
            const std::string built = readFile(std::string(FPX_QM_DIR "/") + qm);
            // Without this check, two empty strings would compare equal on the next line and a
            // missing build product would pass as a correct copy.
            EXPECT_FALSE(built.empty()) << qm;
            EXPECT_EQ(built, readFile(m_sim.at(std::string("/usr/zorv/etc/fpx/config/") + qm))) << qm;
        }
        std::vector<std::pair<uint16_t, en_if_type>> found;
        // Handle 0 both starts the walk and ends it. The two calls inside report success
        // differently: the filter call by a non-zero result, the info call by zero.
        for (ll_handle_t h = ll_find_input_next(0); h != 0; h = ll_find_input_next(h)) {
            uint16_t id = 0;
            en_if_type type {};
            ll_video_if_cap_t cap {};
            ASSERT_NE(0, ll_find_input_filter_all(h, &id));
            ASSERT_EQ(0, ll_get_input_info(id, &type, &cap));
            found.emplace_back(id, type);
        }
        // Both sides are vectors, so the order in which the library finds the inputs is part of
        // the check, not just which inputs exist.
        EXPECT_EQ(fit, found);

        // An erased flash: 16 MiB of 0xFF.
        const std::string flash = m_sim.at("/var/flash.bin");
        // The size is asserted first because the content check finds no foreign byte in an empty
        // file either.
        ASSERT_EQ(0x1000000L, fileSize(flash));
        const std::string all = readFile(flash);
        EXPECT_EQ(std::string::npos, all.find_first_not_of('\xFF'));
    }

    SimRoot m_sim;
};

TEST_F(DevsimPrepare, AFreshRootGetsTheFactoryFilesAndNoFlag)
{
    const ToolRun r = m_sim.devsim({"prepare"});
    ASSERT_EQ(0, r.status);
    expectFactoryFiles();
    EXPECT_FALSE(fileExists(m_sim.at("/etc/init.d/flag_fpgaload")));
}

// Prepares a root, spoils or adds files of each kind, then prepares again. The first prepare
// matters: it creates the flash image and the FIFO that the steps below open, overwrite or unlink.
TEST_F(DevsimPrepare, AUsedRootIsMadeFreshAgain)
{
    ASSERT_EQ(0, m_sim.devsim({"prepare"}).status);
    // What a run leaves behind.
    {
        // Opened without O_TRUNC, and the write stays well inside the image, so the flash keeps
        // its full size. Only the byte scan in expectFactoryFiles can then tell that it was not
        // erased again.
        const int fd = ::open(m_sim.at("/var/flash.bin").c_str(), O_WRONLY | O_CLOEXEC);
        ASSERT_GE(fd, 0);
        const char junk[] = "stored settings";
        // sizeof counts the terminating NUL, so 16 bytes are written: 15 characters and the zero.
        ASSERT_EQ(static_cast<ssize_t>(sizeof junk), ::pwrite(fd, junk, sizeof junk, 0x2000));
        ::close(fd);
    }
    ASSERT_TRUE(writeFile(m_sim.at("/etc/sysconf.env"), "FACTORY_TEST_COUNT=1\nethmode=1\n"));
    ASSERT_TRUE(writeFile(m_sim.at("/var/sim/net.state"), "ip=10.1.2.3\n"));
    ASSERT_TRUE(writeFile(m_sim.at("/etc/sim/boards.conf"), "input 0x0000 VGA\n"));
    ASSERT_TRUE(writeFile(m_sim.at("/var/fpga/dev0.bin"), std::string(64, '\x5A')));
    ASSERT_TRUE(writeFile(m_sim.at("/var/sim/panel.log"), "old line\n"));
    ASSERT_TRUE(writeFile(m_sim.at("/var/sim/leds.log"), "old line\n"));
    ASSERT_TRUE(writeFile(m_sim.at("/var/sim/leds.state"), "1111111111111111\n"));
    ASSERT_TRUE(writeFile(m_sim.at("/var/sim/httpapi.log"), "{}\n"));
    // The FIFO has to go first. Opening a FIFO for writing normally blocks until there is a
    // reader, and the data would go into the pipe instead of leaving a regular file in its place.
    ASSERT_EQ(0, ::unlink(m_sim.at("/dev/keypad0").c_str()));
    ASSERT_TRUE(writeFile(m_sim.at("/dev/keypad0"), "not a FIFO"));
    ASSERT_TRUE(writeFile(m_sim.at("/usr/zorv/etc/fpx/config/fpx_EN.qm"), "spoilt"));
    ASSERT_TRUE(writeFile(m_sim.at("/etc/init.d/flag_fpgaload"), ""));
    // The panel's: a started panel is no new device.
    const char* const panelFiles[] = {"/usr/zorv/etc/fpx/config/config.xml",
                                      "/usr/zorv/etc/fpx/config/config_backup.xml",
                                      "/usr/zorv/etc/fpx/config/config_factory.xml", "/etc/init.d/flag_fpxspi",
                                      "/etc/init.d/flag_fpgaspi", "/var/sim/panel.png", "/var/sim/panel.txt"};
    for (const char* f : panelFiles)
        ASSERT_TRUE(writeFile(m_sim.at(f), "old"));

    ASSERT_EQ(0, m_sim.devsim({"prepare"}).status);
    expectFactoryFiles();
    EXPECT_FALSE(fileExists(m_sim.at("/etc/init.d/flag_fpgaload")));
    for (const char* f : panelFiles)
        EXPECT_FALSE(fileExists(m_sim.at(f))) << f;
    EXPECT_FALSE(fileExists(m_sim.at("/var/fpga/dev0.bin")));
    EXPECT_FALSE(fileExists(m_sim.at("/var/sim/panel.log")));
    EXPECT_FALSE(fileExists(m_sim.at("/var/sim/leds.log")));
    EXPECT_FALSE(fileExists(m_sim.at("/var/sim/leds.state")));
    EXPECT_FALSE(fileExists(m_sim.at("/var/sim/httpapi.log")));
}

// Takes each flag through both ways of setting it: as an option of prepare and as a command of its
// own. Plain prepare must clear it, which the second plain prepare of the used-root test also
// covers for a flag written by hand.
TEST_F(DevsimPrepare, TheFlagFilesAreCreatedOnRequestAndRemovedAgain)
{
    for (const std::string flag : {"fpgaload", "fpgaspi"}) {
        const std::string path = m_sim.at("/etc/init.d/flag_" + flag);
        ASSERT_EQ(0, m_sim.devsim({"prepare"}).status);
        EXPECT_FALSE(fileExists(path));
        ASSERT_EQ(0, m_sim.devsim({"prepare", "--flag-" + flag}).status);
        EXPECT_TRUE(fileExists(path));
        ASSERT_EQ(0, m_sim.devsim({"flag-" + flag, "--remove"}).status);
        EXPECT_FALSE(fileExists(path));
        ASSERT_EQ(0, m_sim.devsim({"flag-" + flag}).status);
        EXPECT_TRUE(fileExists(path));
    }
    // Both flags in one call, so that one option cannot displace the other.
    ASSERT_EQ(0, m_sim.devsim({"prepare", "--flag-fpgaload", "--flag-fpgaspi"}).status);
    EXPECT_TRUE(fileExists(m_sim.at("/etc/init.d/flag_fpgaload")));
    EXPECT_TRUE(fileExists(m_sim.at("/etc/init.d/flag_fpgaspi")));
}

// ---------------------------------------------------------------------------------------------------------------
// signal: the FPGA input registers and the report packet

// A receiver of report packets in this process, as the daemon's report thread is.
class ReportReceiver {
public:
    // The receive call takes no handle, so the socket belongs to the FPGA library and this object
    // only marks how long it is open. Check open() before receiving; the destructor closes whether
    // or not the initialisation succeeded.
    ReportReceiver() { m_open = FPGA_UDP_Init() == 0; }
    ~ReportReceiver() { zorv_fpga_close(); }
    bool open() const { return m_open; }
    // Receives until a packet arrives or `timeout` passes.
    bool receive(std::vector<uint8_t>& packet, std::chrono::milliseconds timeout)
    {
        // Sizes the buffer before its raw pointer is handed to the library, and clears bytes left
        // from an earlier packet so they cannot pass for received ones.
        packet.assign(ZORV_FPGA_REPORT_SIZE, 0);
        // A result of 0 means a packet arrived; anything else makes waitFor try again until the
        // timeout.
        return waitFor([&] { return RecvFpgaReportMsg(2, packet.data()) == 0; }, timeout);
    }

private:
    bool m_open = false;
};

TEST(DevsimReport, WithoutASenderTheReceiveReportsNoneAfter100Ms)
{
    SimRoot sim;
    ReportReceiver receiver;
    ASSERT_TRUE(receiver.open());
    uint8_t packet[ZORV_FPGA_REPORT_SIZE] = {};
    // The cast to milliseconds truncates: a receive that returned after 99.9 ms would count as 99
    // and fail.
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(-1, RecvFpgaReportMsg(2, packet));
    // Sound: its whole wait, 100 ms to a deadline it takes after `start`; the fault, a receive that gives up early,
    // lets a caller looping on it spin.
    EXPECT_GE(std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start).count(),
              100);
}

// One row of the signal test. The block is 14 bytes for an input measurement and 12 for the
// genlock registers; its length also decides how many register bytes are read back and where the
// zero filling of the expected packet begins.
struct SignalCase {
    const char* name;
    const char* boards;                // board file, empty: the default fit
    std::vector<std::string> args;     // after "signal"
    uint32_t blockAddress;             // where the input block lies and what the packet names
    std::vector<uint8_t> block;        // the register bytes (an input's sequence number 1 on fresh registers)
};

// Found by GoogleTest through the argument's namespace. Without it a failing parameter would be
// printed as a dump of its bytes.
void PrintTo(const SignalCase& c, std::ostream* os) { *os << c.name; }

class DevsimSignal : public ::testing::TestWithParam<SignalCase> {};

// The packet reaches a receiver that binds its socket only after the simulator started sending: the sender retries.
TEST_P(DevsimSignal, WritesTheInputBlockAndReportsIt)
{
    const SignalCase& c = GetParam();
    SimRoot sim;
    ASSERT_EQ(0, sim.devsim({"prepare"}).status);
    // Has to follow prepare, which puts the usual fit back into the board file.
    if (*c.boards != '\0') {
        ASSERT_TRUE(writeFile(sim.at("/etc/sim/boards.conf"), c.boards));
    }

    // Started as a child because the test needs the simulator still running while it looks at the
    // registers and opens the receiver. The long wait leaves room for that before the simulator
    // gives up sending.
    std::vector<std::string> args = {"--root", sim.path(), "signal"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    args.insert(args.end(), {"--wait", "20000"});
    ChildProcess devsim;
    ASSERT_TRUE(devsim.start(ZORV_DEVSIM_PATH, args));

    // The registers are written before the first send.
    const std::string dev0 = sim.at("/var/fpga/dev0.bin");
    // Polls for the complete block, so a file that is not there yet or only partly written is
    // simply read again.
    ASSERT_TRUE(waitFor([&] { return fileBytes(dev0, c.blockAddress, c.block.size()) == c.block; }, 20s))
        << "registers at 0x" << std::hex << c.blockAddress;

    // Opened only now, on purpose: a receiver that existed earlier would take the first packet and
    // leave the sender's retry untested.
    ReportReceiver receiver;
    ASSERT_TRUE(receiver.open());
    std::vector<uint8_t> packet;
    ASSERT_TRUE(receiver.receive(packet, 20s));
    // Exit status 0 stands for a delivered report; with nobody receiving, the same command ends
    // with 3.
    EXPECT_EQ(0, exitCode(devsim.wait(20s)));

    // The packet starts with nine header bytes, with the block address in bytes 3 to 6, lowest
    // byte first: 0x13000 becomes 00 30 01 00. The register block follows from byte 9, and zeros
    // fill the rest up to ZORV_FPGA_REPORT_SIZE.
    std::vector<uint8_t> expected = {0x10, 0x00, 0x00,
                                     static_cast<uint8_t>(c.blockAddress), static_cast<uint8_t>(c.blockAddress >> 8),
                                     static_cast<uint8_t>(c.blockAddress >> 16),
                                     static_cast<uint8_t>(c.blockAddress >> 24), 0x40, 0x00};
    expected.insert(expected.end(), c.block.begin(), c.block.end());
    expected.resize(ZORV_FPGA_REPORT_SIZE, 0x00);
    EXPECT_EQ(expected, packet);
}

// Numbers are stored lowest byte first: 1920 is 0x0780 and gives 80 07, 1080 is 0x0438 and gives
// 38 04, and 16666 is 0x411A and gives 1A 41 00 00. The leading 01 is the sequence number, so this
// block matches only the first measurement after a prepare.
const std::vector<uint8_t> k1080p60 = {0x01, 0x00, 0x03, 0x80, 0x07, 0x38, 0x04, 0x1A, 0x41, 0x00, 0x00, 0x00, 0x00,
                                       0x00};

// A group's address does not follow from its number alone. The optical input lies at 0x16000 both
// as g5, behind the five boards of the usual fit, and as g2, when only two boards of an own fit
// answer. Genlock rows use 0x2000 whatever channel they name; the first byte tells the reference.
// Their cycle values match 200,000,000 divided by the rate: 3333333 for 60 Hz and 3336670 for
// 59.94 Hz. Row names become test names, so they must be unique and free of spaces and
// punctuation.
INSTANTIATE_TEST_SUITE_P(
    Inputs, DevsimSignal,
    ::testing::Values(
        SignalCase {"Group0", "", {"g0", "1920", "1080", "16666"}, 0x10000, k1080p60},
        SignalCase {"Group3", "", {"g3", "1920", "1080", "16666"}, 0x13000, k1080p60},
        SignalCase {"Group4Sdi", "", {"g4", "1920", "1080", "16666"}, 0x14000, k1080p60},
        SignalCase {"Group5Optical", "", {"g5", "1920", "1080", "16666"}, 0x16000, k1080p60},
        SignalCase {"Group7Mosaic", "", {"g7", "1920", "1080", "16666"}, 0x18000, k1080p60},
        SignalCase {"GenlockChannel", "", {"ch10", "1920", "1080", "16666"}, 0x1A000, k1080p60},
        // Interlaced PAL not yet stable: 720x288 per field, 20000 us.
        SignalCase {"Interlaced",
                    "",
                    {"g1", "720", "288", "20000", "--interlaced", "--state", "1"},
                    0x11000,
                    {0x01, 0x01, 0x01, 0xD0, 0x02, 0x20, 0x01, 0x20, 0x4E, 0x00, 0x00, 0x00, 0x00, 0x00}},
        SignalCase {"Off", "", {"g2", "off"}, 0x12000, {0x01, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
        // The genlock block: source, stable, en, cycle 3333333 (60 Hz), num 300, phase 2.
        SignalCase {"GenlockOnTheReferenceInput",
                    "",
                    {"ch10", "genlock", "3333333", "300", "2"},
                    0x2000,
                    {0x00, 0x01, 0x01, 0xD5, 0xDC, 0x32, 0x00, 0x2C, 0x01, 0x00, 0x00, 0x02}},
        // Group 2 is channel 2, reference code 3; a 59.94 Hz reference not stable.
        SignalCase {"GenlockOnAGroup",
                    "",
                    {"g2", "genlock", "3336670", "0", "0", "--stable", "0"},
                    0x2000,
                    {0x03, 0x00, 0x01, 0xDE, 0xE9, 0x32, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00}},
        // A board that never answers gets no group; the next one takes it.
        SignalCase {"OwnFitLateBoardSkipped",
                    "input 0x0002 SDI3G\ninput 0x0300 DVI late=5\ninput 0x0100 HDMI14\n",
                    {"g1", "1920", "1080", "16666"},
                    0x11000,
                    k1080p60},
        SignalCase {"OwnFitOpticalAfterTheBoards",
                    "input 0x0002 SDI3G\ninput 0x0300 DVI late=5\ninput 0x0100 HDMI14\n",
                    {"g2", "1920", "1080", "16666"},
                    0x16000,
                    k1080p60}),
    [](const ::testing::TestParamInfo<SignalCase>& info) { return std::string(info.param.name); });

// Status 3 means the registers were written but no report was delivered, which keeps it apart from
// the refusals with 1 and 2 in the next test.
TEST(DevsimSignalFailures, TheRegistersStayWrittenWhenNobodyReceives)
{
    SimRoot sim;
    ASSERT_EQ(0, sim.devsim({"prepare"}).status);
    EXPECT_EQ(3, sim.devsim({"signal", "g0", "1920", "1080", "16666", "--wait", "300"}).status);
    EXPECT_EQ(k1080p60, fileBytes(sim.at("/var/fpga/dev0.bin"), 0x10000, 14));
    // The next measurement counts on.
    EXPECT_EQ(3, sim.devsim({"signal", "g0", "1920", "1080", "16666", "--wait", "0"}).status);
    // No prepare runs between the two signals, so the sequence byte goes from 1 to 2. It also
    // shows that a wait of 0 still writes the registers.
    EXPECT_EQ(0x02, fileBytes(sim.at("/var/fpga/dev0.bin"), 0x10000, 1).at(0));
}

TEST(DevsimSignalFailures, GroupsBeyondTheTableAndBadArgumentsAreRefused)
{
    SimRoot sim;
    ASSERT_EQ(0, sim.devsim({"prepare"}).status);
    // Well formed, but the usual fit ends at g7, hence status 1 rather than the 2 for bad
    // arguments. With --no-report the missing receiver cannot be the cause of the failure.
    EXPECT_EQ(1, sim.devsim({"signal", "g8", "1920", "1080", "16666", "--no-report"}).status);
    EXPECT_EQ(2, sim.devsim({"signal", "x1", "1920", "1080", "16666"}).status);
    EXPECT_EQ(2, sim.devsim({"signal", "ch11", "1920", "1080", "16666"}).status);
    // 70000 does not fit the two bytes the block has for the height, whose largest value is 65535.
    // In the same way 256 is refused below for the one-byte genlock phase.
    EXPECT_EQ(2, sim.devsim({"signal", "g0", "1920", "70000", "16666"}).status);
    EXPECT_EQ(2, sim.devsim({"signal", "g0", "1920"}).status);
    EXPECT_EQ(2, sim.devsim({"signal", "ch10", "genlock", "3333333", "300"}).status);
    EXPECT_EQ(2, sim.devsim({"signal", "ch10", "genlock", "3333333", "300", "256"}).status);
    EXPECT_EQ(2, sim.devsim({"signal", "ch10", "genlock", "1", "2", "3", "--state", "3"}).status);
    // Holds because prepare leaves no register file behind, so a file found here could only come
    // from one of the refused commands.
    EXPECT_FALSE(fileExists(sim.at("/var/fpga/dev0.bin"))); // nothing got as far as the registers
}

// ---------------------------------------------------------------------------------------------------------------
// board-report: the input-board status report over the relay

struct BoardReportCase {
    const char* name;
    std::vector<std::string> args; // after "board-report"
    // Starts with the input id, width and height, two bytes each and lowest byte first: 0x0002
    // gives 02 00 and 1920 gives 80 07.
    std::vector<uint8_t> payload;  // the 16 bytes the daemon's task receives
};

void PrintTo(const BoardReportCase& c, std::ostream* os) { *os << c.name; }

class DevsimBoardReport : public ::testing::TestWithParam<BoardReportCase> {};

TEST_P(DevsimBoardReport, ReachesTheDaemonsTaskWithLabel32)
{
    const BoardReportCase& c = GetParam();
    SimRoot sim;
    ASSERT_EQ(0, sim.devsim({"prepare"}).status);
    // The relay comes first, then the daemon's task, then the report: board-report fails with
    // status 1 if either of the others is missing.
    ChildProcess relay;
    ASSERT_TRUE(sim.startRelay(relay));
    Party gridd;
    ASSERT_EQ(0, gridd.start(fullTaskId(0, kTaskGridd)));

    std::vector<std::string> args = {"board-report"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    ASSERT_EQ(0, sim.devsim(args).status);

    std::vector<uint8_t> m;
    ASSERT_TRUE(gridd.receive(m, 10s));
    // Asserted before decoding, because the decoder reads a whole header from the raw pointer and
    // the payload is cut out behind it.
    ASSERT_EQ(kIpcHeaderSize + 16, m.size());
    const ipcHeaderInfo h = decodeIpcHeader(m.data());
    EXPECT_EQ(0x000B1200u, h.uiid); // the sender, as the relay names it
    EXPECT_EQ(32u, h.largeLabel);
    EXPECT_EQ(0u, h.smallLabel);
    EXPECT_EQ(16u, h.payloadLength);
    EXPECT_EQ(c.payload, std::vector<uint8_t>(m.begin() + kIpcHeaderSize, m.end()));
}

// The second row differs from the first just in the fields it names: h_active=3840 (0x0F00) turns
// 80 07 into 00 0F, dr=0 changes byte 12 from 1 to 0, and cs=1 and gamut=1 change bytes 13 and 15
// from 2 to 1. The third row shows that an id absent from the board file is still reported, with
// default values.
INSTANTIATE_TEST_SUITE_P(
    Reports, DevsimBoardReport,
    ::testing::Values(
        // The SDI input of the usual fit: YCbCr 4:2:2, limited range, 10 bits, HDCP off.
        BoardReportCase {"SdiAsTheBoardFileHasIt",
                         {"0x0002"},
                         {0x02, 0x00, 0x80, 0x07, 0x38, 0x04, 0x1A, 0x41, 0x01, 0x00, 0x00, 0x0A, 0x01, 0x02, 0x00,
                          0x02}},
        BoardReportCase {"FieldsGivenOverride",
                         {"0x0002", "cs=1", "dr=0", "gamut=1", "h_active=3840"},
                         {0x02, 0x00, 0x00, 0x0F, 0x38, 0x04, 0x1A, 0x41, 0x01, 0x00, 0x00, 0x0A, 0x00, 0x01, 0x00,
                          0x01}},
        BoardReportCase {"AnInputTheFileDoesNotHave",
                         {"0x0505"},
                         {0x05, 0x05, 0x80, 0x07, 0x38, 0x04, 0x1A, 0x41, 0x01, 0x00, 0x01, 0x08, 0x00, 0x00, 0x00,
                          0x02}}),
    [](const ::testing::TestParamInfo<BoardReportCase>& info) { return std::string(info.param.name); });

// The surroundings are completed step by step: no relay, a relay without the task, then both. The
// bad fields come last, when a report could be delivered, so status 2 is due to the fields alone
// and the silence at the end means something.
TEST(DevsimBoardReportFailures, WithoutTheDaemonOrWithBadFieldsNothingIsSent)
{
    SimRoot sim;
    ASSERT_EQ(0, sim.devsim({"prepare"}).status);
    EXPECT_EQ(1, sim.devsim({"board-report", "0x0002", "--wait", "200"}).status); // no relay
    ChildProcess relay;
    ASSERT_TRUE(sim.startRelay(relay));
    EXPECT_EQ(1, sim.devsim({"board-report", "0x0002"}).status); // no daemon's task
    Party gridd;
    ASSERT_EQ(0, gridd.start(fullTaskId(0, kTaskGridd)));
    EXPECT_EQ(2, sim.devsim({"board-report", "0x0002", "cs=256"}).status);
    EXPECT_EQ(2, sim.devsim({"board-report", "0x0002", "colour=1"}).status);
    EXPECT_EQ(2, sim.devsim({"board-report", "0x10000"}).status);
    std::vector<uint8_t> m;
    // This negative check costs its full 300 ms on each passing run.
    EXPECT_FALSE(gridd.receive(m, 300ms));
}

// ---------------------------------------------------------------------------------------------------------------
// serve: the panel stand-in and plinthd

class DevsimServe : public ::testing::Test {
protected:
    // A failed ASSERT in SetUp makes GoogleTest skip the test body, so no test here runs without a
    // prepared root and a started relay.
    void SetUp() override
    {
        ASSERT_EQ(0, m_sim.devsim({"prepare"}).status);
        ASSERT_TRUE(m_sim.startRelay(m_relay));
    }

    // A report as the daemon sends it: through its relay task, the receiver named in the envelope.
    void report(Party& gridd, uint32_t receiver, const std::vector<uint8_t>& frame)
    {
        // The message is addressed to the final receiver but sent to the relay task, so the relay
        // must take the destination from the header. The three fields are cleared and the header
        // is written back over the same bytes; the frame behind it stays as it is.
        std::vector<uint8_t> m = ipcMessage(receiver, frame);
        ipcHeaderInfo h = decodeIpcHeader(m.data());
        h.labelCount = 0;
        h.size = 0;
        h.smallLabel = 0;
        encodeIpcHeader(h, m.data());
        ASSERT_EQ(0, gridd.send(fullTaskId(0, kTaskRelayGridd), m));
    }

    SimRoot m_sim;
    // Members are destroyed in reverse order, so the relay's object goes before the root it works
    // in.
    ChildProcess m_relay;
};

// Follows one serve process from its ready files, through one logged message per party, to an
// orderly end.
TEST_F(DevsimServe, BothPartiesHoldTheirTasksAndLogWhatReachesThem)
{
    ChildProcess devsim;
    ASSERT_TRUE(devsim.start(ZORV_DEVSIM_PATH, {"--root", m_sim.path(), "serve", "--quiet"}));
    ASSERT_TRUE(devsim.waitForPath(m_sim.at("/run/devsim-panel.ready"), 20s));
    ASSERT_TRUE(devsim.waitForPath(m_sim.at("/run/devsim-plinthd.ready"), 20s));
    EXPECT_EQ(std::to_string(devsim.pid()) + "\n", readFile(m_sim.at("/run/devsim-panel.ready")));

    Party gridd;
    ASSERT_EQ(0, gridd.start(fullTaskId(0, kTaskGridd)));
    // isConnected gives 0 for a task that is connected; the last check of this test waits for the
    // opposite.
    EXPECT_EQ(0, gridd.client().isConnected(fullTaskId(0, kTaskFpx)));
    EXPECT_EQ(0, gridd.client().isConnected(fullTaskId(0, kTaskPlinthd)));

    // The genlock report to the panel and the window origin to plinthd, as the daemon builds them.
    const std::vector<uint8_t> genlock = {0xAA, 0x55, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
                                          0x00, 0x9D, 0x00, 0x00, 0x13, 0x01, 0x00, 0x02, 0x08, 0x56};
    // Both frames hold the register at byte 12, the data length at byte 16 and the data from byte
    // 18, each number lowest byte first. The last two bytes are 0x5555 plus the sum of the bytes
    // after AA 55. For genlock that is 0x9D + 0x13 + 0x01 + 0x02 = 0xB3, giving 0x5608, stored as
    // 08 56. For the origin the sum is 0x229, giving 0x577E, stored as 7E 57. A changed byte needs
    // a new sum, or the log will no longer say check=ok.
    const std::vector<uint8_t> origin = {0xAA, 0x55, 0x00, 0x00, 0x00, 0xFE, 0x00, 0x00, 0x00, 0x00,
                                         0x00, 0x00, 0xF0, 0x01, 0x00, 0x02, 0x08, 0x00, 0x10, 0x00,
                                         0x00, 0x00, 0x20, 0x00, 0x00, 0x00, 0x7E, 0x57};
    report(gridd, fullTaskId(0, kTaskFpx), genlock);
    report(gridd, fullTaskId(0, kTaskPlinthd), origin);

    // Delivery through the relay is asynchronous, so the logs are polled until something is there
    // and only then read for the exact count.
    ASSERT_TRUE(waitFor([&] { return !loggedMessages(m_sim.panelLog()).empty(); }, 10s));
    ASSERT_TRUE(waitFor([&] { return !loggedMessages(m_sim.plinthdLog()).empty(); }, 10s));
    const auto panel = loggedMessages(m_sim.panelLog());
    ASSERT_EQ(1u, panel.size());
    EXPECT_EQ(0x000A3A00u, panel[0].from);
    EXPECT_EQ(28u, panel[0].largeLabel);
    EXPECT_EQ(genlock, panel[0].payload);
    EXPECT_NE(std::string::npos,
              panel[0].line.find(" panel from=0x000A3A00 label=28/0 bytes=21 header=aa55 ack=0 code=0 "
                                 "register=0x1300009D datalen=1 data=02 check=ok frame="));
    const auto plinthd = loggedMessages(m_sim.plinthdLog());
    ASSERT_EQ(1u, plinthd.size());
    EXPECT_EQ(origin, plinthd[0].payload);
    // The register is logged as a number but the data in frame order: 10000000 20000000 are the
    // values 16 and 32, lowest byte first.
    EXPECT_NE(std::string::npos, plinthd[0].line.find("register=0x020001F0 datalen=8 data=1000000020000000 check=ok"));

    EXPECT_TRUE(devsim.signal(SIGTERM));
    // exitCode gives -1 for a process killed by the signal, so 0 here requires serve to catch
    // SIGTERM and return normally, which is also what lets it remove its ready files.
    EXPECT_EQ(0, exitCode(devsim.wait(20s)));
    EXPECT_FALSE(fileExists(m_sim.at("/run/devsim-panel.ready")));
    EXPECT_FALSE(fileExists(m_sim.at("/run/devsim-plinthd.ready")));
    // Polled, because the relay may notice the closed connection a little after the process has
    // ended.
    EXPECT_TRUE(waitFor([&] { return gridd.client().isConnected(fullTaskId(0, kTaskFpx)) != 0; }, 10s));
}

TEST_F(DevsimServe, ARoleHeldByAnotherProcessIsNotTakenOver)
{
    ChildProcess first;
    ASSERT_TRUE(m_sim.startRole(first, "panel"));
    EXPECT_EQ(1, m_sim.devsim({"serve", "--role", "panel", "--wait", "500"}).status);
    EXPECT_TRUE(first.running());
    // The refused process must leave the holder's ready file alone when it gives up.
    EXPECT_TRUE(fileExists(m_sim.at("/run/devsim-panel.ready")));
    EXPECT_EQ(2, m_sim.devsim({"serve", "--role", "display"}).status);
}

TEST_F(DevsimServe, WithoutThePanelOnlyPlinthdIsPlayedAndThePanelsTaskStaysFree)
{
    ChildProcess devsim;
    ASSERT_TRUE(devsim.start(ZORV_DEVSIM_PATH, {"--root", m_sim.path(), "serve", "--no-panel", "--quiet"}));
    // Waiting for plinthd's file first gives the absence of the panel's file some weight: serve
    // has got as far as announcing a role.
    ASSERT_TRUE(devsim.waitForPath(m_sim.at("/run/devsim-plinthd.ready"), 20s));
    EXPECT_FALSE(fileExists(m_sim.at("/run/devsim-panel.ready")));
    Party panel;
    // Starting a party under the panel's id succeeds only if serve has left that id free.
    EXPECT_EQ(0, panel.start(fullTaskId(0, kTaskFpx))); // the panel program takes it
    EXPECT_EQ(0, panel.client().isConnected(fullTaskId(0, kTaskPlinthd)));
    EXPECT_EQ(2, m_sim.devsim({"serve", "--no-panel", "--role", "panel"}).status);
}

TEST(DevsimLink, PlugsAndPullsThePcLinksThePanelPolls)
{
    SimRoot sim;
    ASSERT_EQ(0, sim.devsim({"prepare"}).status);
    // The calls in the rows run while the array is built, before the first link command. They
    // therefore hold the starting values, and a row expects them until a step sets that link
    // itself.
    const struct {
        std::vector<std::string> args;
        int usb;
        int eth;
        int priority;
    } steps[] = {
        {{"link", "usb", "1"}, 1, get_eth1_status(), get_pc_connect_priority()},
        {{"link", "eth1", "0"}, 1, 0, get_pc_connect_priority()},
        {{"link", "priority", "0"}, 1, 0, 0},
        {{"link", "usb", "0"}, 0, 0, 0},
        {{"link", "eth1", "1"}, 0, 1, 0},
        {{"link", "priority", "1"}, 0, 1, 1},
    };
    for (const auto& step : steps) {
        EXPECT_EQ(0, sim.devsim(step.args).status) << step.args[1];
        // The three values are read after every step, so a command that also disturbs another link
        // is caught.
        EXPECT_EQ(step.usb, get_usb_otg_status()) << step.args[1];
        EXPECT_EQ(step.eth, get_eth1_status() != 0 ? 1 : 0) << step.args[1];
        EXPECT_EQ(step.priority, get_pc_connect_priority()) << step.args[1];
    }
    // Covers a missing value, a value other than 0 or 1, an unknown link and no link at all. The
    // first element spells out its type because the list's element type cannot be deduced from
    // bare braces.
    for (const std::vector<std::string>& bad :
         {std::vector<std::string> {"link", "usb"}, {"link", "usb", "2"}, {"link", "wifi", "1"}, {"link"}})
        EXPECT_EQ(2, sim.devsim(bad).status);
}

// The ready file must not appear either, since other processes take it as the sign that the role
// is being played.
TEST(DevsimServeFailures, WithoutARelayServeGivesUpAfterItsWait)
{
    SimRoot sim;
    ASSERT_EQ(0, sim.devsim({"prepare"}).status);
    EXPECT_EQ(1, sim.devsim({"serve", "--wait", "300"}).status);
    EXPECT_FALSE(fileExists(sim.at("/run/devsim-panel.ready")));
}

} // namespace
} // namespace zorv::test
