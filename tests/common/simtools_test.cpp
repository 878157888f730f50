// The device tools as the host plays them from etc/sim/tools.conf, through the command runner.

#include "commandrunner.h"
#include "simtools.h"
#include "temproot.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace {

// Runs tool commands through runCommand and checks the status and output that the tools file
// yields. Each table case gets its own temporary root, writes its file there or leaves it out, and
// runs one command. The last test uses the file writeDefaultSimTools makes and reads back the
// command log. The root must exist before the file is written.
struct ToolCase {
    const char* name;
    const char* conf; // nullptr: no file
    std::vector<std::string> argv;
    int status;
    const char* output;
};

// googletest finds this by argument-dependent lookup, so failures show the case's name, not the
// struct's raw bytes.
void PrintTo(const ToolCase& c, std::ostream* os) { *os << c.name; }

class SimTool : public ::testing::TestWithParam<ToolCase> {};

TEST_P(SimTool, AnswersAsTheFileSays)
{
    const ToolCase& c = GetParam();
    zorv::test::TempRoot root;
    if (c.conf != nullptr) {
        ASSERT_TRUE(zorv::test::writeFile(root.at("/etc/sim/tools.conf"), c.conf));
    }
    const zorv::CommandResult r = zorv::runCommand(c.argv);
    EXPECT_EQ(c.status, r.status);
    EXPECT_EQ(c.output, r.output);
}

// The second section ends its lines with CRLF, and the last has no lines at all.
const char* const kTwoTools = "# answers\n"
                              "[fpga -v]\n"
                              "FPGA version : V2.1\n"
                              "second line\n"
                              "[stm32 -v]\r\n"
                              "mcu 20240101\r\n"
                              "[fpga r v 0x101f 1]\n";

// Status 1 means the tool has some section but not this command, as with register 0x1020; -1 means
// no section names the tool, or there is no file.
const ToolCase kToolCases[] = {
    {"TheLinesOfItsSection", kTwoTools, {"fpga", "-v"}, 0, "FPGA version : V2.1\nsecond line\n"},
    {"LineEndsOfTheFileAreTakenEitherWay", kTwoTools, {"stm32", "-v"}, 0, "mcu 20240101\n"},
    {"AnEmptySectionPrintsNothing", kTwoTools, {"fpga", "r", "v", "0x101f", "1"}, 0, ""},
    {"AnotherCommandOfAnInstalledToolFails", kTwoTools, {"fpga", "r", "v", "0x1020", "1"}, 1, ""},
    {"ArgumentsMustMatchWhole", kTwoTools, {"fpga", "-v", "-x"}, 1, ""},
    {"AToolWithoutSectionIsNotInstalled", "[fpga -v]\nFPGA x\n", {"stm32", "-v"}, -1, ""},
    {"WithoutTheFileNoToolIsInstalled", nullptr, {"fpga", "-v"}, -1, ""},
};

INSTANTIATE_TEST_SUITE_P(Cases, SimTool, ::testing::ValuesIn(kToolCases),
                         [](const ::testing::TestParamInfo<ToolCase>& info) { return info.param.name; });

TEST(SimTools, TheSoundDeviceAnswersEveryQuestionOfTheSelfCheck)
{
    zorv::test::TempRoot root;
    ASSERT_TRUE(zorv::writeDefaultSimTools());
    // The log is compared whole at the end, so the runs must keep this order, and an added one
    // needs its own line there.
    const zorv::CommandResult version = zorv::runCommand({"fpga", "-v"});
    EXPECT_EQ(0, version.status);
    EXPECT_NE(std::string::npos, version.output.find("FPGA"));
    EXPECT_NE(std::string::npos, zorv::runCommand({"fpga", "r", "v", "0x101f", "1"}).output.find("0x01"));
    const std::string mcu = zorv::runCommand({"stm32", "-v"}).output;
    EXPECT_NE(std::string::npos, mcu.find("mcu"));
    EXPECT_NE(std::string::npos, mcu.find("20"));
    // Played, and recorded like every command.
    EXPECT_EQ("fpga -v\nfpga r v 0x101f 1\nstm32 -v\n", zorv::test::readFile(root.at("/var/sim/commands.log")));
}

} // namespace
