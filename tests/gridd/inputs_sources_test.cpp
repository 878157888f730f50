/*
 * Writes simulated board lists, has the InputSource singleton turn them into its source table, and
 * compares that table entry by entry with expected rows. One fixture helper builds the table and
 * another compares it; the parameterized suite sends each board list through both. The singleton
 * keeps the table between calls, so a list has to be written and the board init run before
 * anything is read. The last test calls free functions on plain ids and codes and needs none of
 * this setup.
 */
#include "data_common.h"
#include "griddharness.h"
#include "inputSource.h"
#include "zorv_fpga.h"

#include <cstring>
#include <string>
#include <vector>

using namespace ZORV_VNTC;
using namespace zorv::test;

namespace {

// One expected table entry. Its position in the vector is the expected group and card number, so
// rows must stand in table order. A null name means that the entry must have an empty name, and
// cap is then not compared.
struct Row {
    int code;
    int ch;
    unsigned id;
    const char* name;
    int cap;
};

class Sources : public GriddHarness {
protected:
    InputSource* in() { return InputSource::getInstance(); }

    // Replaces the board list under the test root and rebuilds the table from it. The helper must
    // return void because ASSERT_TRUE leaves the function with a plain return; a failed write
    // therefore skips the init.
    void boards(const std::string& conf)
    {
        ASSERT_TRUE(writeFile(m_root.at("/etc/sim/boards.conf"), conf));
        in()->InputBoardInit();
    }

    void expectTable(const std::vector<Row>& rows)
    {
        // The sizes must agree before the loop, since each row index is also used on the two
        // singleton arrays.
        ASSERT_EQ(rows.size(), in()->RealSourceNum);
        for (size_t i = 0; i < rows.size(); ++i) {
            SCOPED_TRACE("entry " + std::to_string(i));
            const source_t& s = in()->gsource[i];
            // The unary plus turns the member into a promoted temporary, so that a char-sized
            // value prints as a number and no reference is bound to the member itself.
            EXPECT_EQ(static_cast<int>(i), +s.group);
            EXPECT_EQ(rows[i].code, +s.src_code);
            EXPECT_EQ(rows[i].ch, +s.input_ch);
            EXPECT_EQ(rows[i].id, +s.id);
            EXPECT_EQ(EN_SSS_SIGNAL_LINK, +s.signal_state);
            // The name table runs parallel to gsource: the same index describes the same source in
            // both.
            const inputsource_name_t& n = in()->m_inputSoruceName[i];
            EXPECT_EQ(static_cast<int>(i), +n.cardNO);
            EXPECT_EQ(rows[i].code, +n.sourceCode);
            if (rows[i].name != nullptr) {
                EXPECT_STREQ(rows[i].name, n.name);
                EXPECT_EQ(rows[i].cap, +s.src_cap);
            } else {
                EXPECT_STREQ("", n.name);
            }
        }
    }
};

// Table for five usable boards: their sources come first in walk order, then the two optical ones
// and the mosaic, which makes eight. Codes count up within a type, so the HDMI boards get 0x61 and
// 0x62 and the DVI boards 0x69 and 0x6A.
const std::vector<Row> kDefaultTable = {
    {0x61, EN_FPGA_IN_CH1, 0x0000, "HDMI1.4-1", EN_CAP_4K1K}, {0x62, EN_FPGA_IN_CH2, 0x0100, "HDMI1.4-2", EN_CAP_4K1K},
    {0x69, EN_FPGA_IN_CH3, 0x0200, "DVI-1", EN_CAP_4K1K},     {0x6A, EN_FPGA_IN_CH4, 0x0300, "DVI-2", EN_CAP_4K1K},
    {0x30, EN_FPGA_IN_CH5, 0x0002, "SDI", EN_CAP_2K1K},       {0xE9, EN_FPGA_IN_OPT1, 0, "OPT1-1", EN_CAP_4K1K},
    {0xEA, EN_FPGA_IN_OPT2, 0, "OPT1-2", EN_CAP_2K1K},        {0xE0, EN_FPGA_IN_MOSAIC, 0, "MOSAIC", EN_CAP_4K1K},
};

TEST_F(Sources, DefaultBoardFileGivesTheEightSourcesThePanelExpects)
{
    buildSourceTable();
    expectTable(kDefaultTable);
    // Counts input boards, not table entries: five here, while the table holds eight.
    EXPECT_EQ(5, in()->total_input);
    EXPECT_EQ(EN_INPUT_H, in()->InputMosaicGroup);
    EXPECT_EQ(0x0001, +in()->_output.id);
    // The optical names count only "OPT1".
    EXPECT_EQ(4, +in()->m_inputSoruceName[5].lenName);
    // The length leaves out the terminating null: "HDMI1.4-1" has nine characters.
    EXPECT_EQ(9, +in()->m_inputSoruceName[0].lenName);
    EXPECT_EQ(6, +in()->m_inputSoruceName[7].lenName);
}

TEST_F(Sources, LookupsFindTheFirstMatchAndReportMisses)
{
    buildSourceTable();
    for (int g = 0; g < 8; ++g) {
        EXPECT_EQ(&in()->gsource[g], in()->GetSourceByGroup(static_cast<en_input_group_t>(g)));
        EXPECT_EQ(g, in()->GetIndexByGroup(static_cast<en_input_group_t>(g)));
    }
    // The table fills groups 0 to 7, so 8 is the first group without an entry. A miss gives a null
    // pointer from the source lookups and 255 from the index and group lookups.
    EXPECT_EQ(nullptr, in()->GetSourceByGroup(static_cast<en_input_group_t>(8)));
    EXPECT_EQ(nullptr, in()->GetSourceByGroup(EN_INPUT_INVALID));
    EXPECT_EQ(255, in()->GetIndexByGroup(static_cast<en_input_group_t>(8)));

    struct CodeCase {
        int code;
        int group;
    };
    // The misses sit next to real codes: 0x60 and 0x68 are one below the first HDMI and DVI codes,
    // and 0x31 is one above the only SDI code in this table.
    const CodeCase codes[] = {{0x61, 0}, {0x62, 1}, {0x69, 2}, {0x6A, 3}, {0x30, 4}, {0xE9, 5}, {0xEA, 6}, {0xE0, 7},
                              {0x60, 255}, {0x68, 255}, {0x31, 255}, {0xFF, 255}};
    for (const CodeCase& c : codes) {
        SCOPED_TRACE(c.code);
        const auto code = static_cast<en_source_code_t>(c.code);
        // Group and index lookups must agree because every entry's group equals its position.
        EXPECT_EQ(c.group, in()->GetGroupBySrcCode(code));
        EXPECT_EQ(c.group, in()->GetIndexBySrcCode(code));
        source_t* s = in()->GetSourceBySrcCode(code);
        if (c.group == 255)
            EXPECT_EQ(nullptr, s);
        else
            EXPECT_EQ(&in()->gsource[c.group], s);
    }
}

// One board list with the table it must give. The label becomes part of the test name, so it must
// be unique and use only characters that are valid there. totalInput also counts boards that were
// left out of the table.
struct BoardCase {
    const char* label;
    const char* conf;
    int totalInput;
    std::vector<Row> table;
};

// Only the parameter interface is added, because Sources already brings in the test base class.
class BoardFits : public Sources, public ::testing::WithParamInterface<BoardCase> {};

TEST_P(BoardFits, BuildTheSourceTable)
{
    boards(GetParam().conf);
    EXPECT_EQ(GetParam().totalInput, in()->total_input);
    expectTable(GetParam().table);
    // The mosaic is the last entry, so its group moves with the table size: without input boards
    // there are three entries and it is group 2.
    EXPECT_EQ(in()->RealSourceNum - 1, static_cast<int>(in()->InputMosaicGroup));
}

const char* const kFiveBoards = "input 0x0000 HDMI14\ninput 0x0100 HDMI14\ninput 0x0200 DVI\ninput 0x0300 DVI\n"
                                "input 0x0002 SDI3G\noutput 0x0001\n";

// A board that is left out changes the codes after it but not the channels. In LateFourIsLeftOut
// the DVI board at 0x0300 becomes the first DVI source and gets 0x69, yet keeps channel 4, and the
// total stays 5 with seven entries. In SdiAndVgaCountApart the VGA board starts its own count and
// gets 0x30 like the first SDI board, while the second SDI board gets 0x31.
INSTANTIATE_TEST_SUITE_P(
    Detection, BoardFits,
    ::testing::Values(
        // Three "not ready" answers are within the four tries.
        BoardCase {"LateThreeIsFound",
                   "input 0x0000 HDMI14\ninput 0x0100 HDMI14\ninput 0x0200 DVI late=3\ninput 0x0300 DVI\n"
                   "input 0x0002 SDI3G\noutput 0x0001\n",
                   5, kDefaultTable},
        // Four are not: the board gets no group and the next DVI board takes its code.
        BoardCase {"LateFourIsLeftOut",
                   "input 0x0000 HDMI14\ninput 0x0100 HDMI14\ninput 0x0200 DVI late=4\ninput 0x0300 DVI\n"
                   "input 0x0002 SDI3G\noutput 0x0001\n",
                   5,
                   {{0x61, EN_FPGA_IN_CH1, 0x0000, "HDMI1.4-1", EN_CAP_4K1K},
                    {0x62, EN_FPGA_IN_CH2, 0x0100, "HDMI1.4-2", EN_CAP_4K1K},
                    {0x69, EN_FPGA_IN_CH4, 0x0300, "DVI-1", EN_CAP_4K1K},
                    {0x30, EN_FPGA_IN_CH5, 0x0002, "SDI", EN_CAP_2K1K},
                    {0xE9, EN_FPGA_IN_OPT1, 0, "OPT1-1", EN_CAP_4K1K},
                    {0xEA, EN_FPGA_IN_OPT2, 0, "OPT1-2", EN_CAP_2K1K},
                    {0xE0, EN_FPGA_IN_MOSAIC, 0, "MOSAIC", EN_CAP_4K1K}}},
        // The board left out is the last one: the optical source in its entry does not inherit its id.
        BoardCase {"LastBoardLeftOut",
                   "input 0x0000 HDMI14\ninput 0x0200 DVI late=9\noutput 0x0001\n",
                   2,
                   {{0x61, EN_FPGA_IN_CH1, 0x0000, "HDMI1.4-1", EN_CAP_4K1K},
                    {0xE9, EN_FPGA_IN_OPT1, 0, "OPT1-1", EN_CAP_4K1K},
                    {0xEA, EN_FPGA_IN_OPT2, 0, "OPT1-2", EN_CAP_2K1K},
                    {0xE0, EN_FPGA_IN_MOSAIC, 0, "MOSAIC", EN_CAP_4K1K}}},
        BoardCase {"NoInputBoard",
                   "output 0x0001\n",
                   0,
                   {{0xE9, EN_FPGA_IN_OPT1, 0, "OPT1-1", EN_CAP_4K1K},
                    {0xEA, EN_FPGA_IN_OPT2, 0, "OPT1-2", EN_CAP_2K1K},
                    {0xE0, EN_FPGA_IN_MOSAIC, 0, "MOSAIC", EN_CAP_4K1K}}},
        // SDI and VGA boards are both SDI sources, each type with its own counter.
        BoardCase {"SdiAndVgaCountApart",
                   "input 0x0000 SDI3G\ninput 0x0100 VGA\ninput 0x0200 SDI3G\noutput 0x0001\n",
                   3,
                   {{0x30, EN_FPGA_IN_CH1, 0x0000, "SDI", EN_CAP_2K1K},
                    {0x30, EN_FPGA_IN_CH2, 0x0100, "SDI", EN_CAP_2K1K},
                    {0x31, EN_FPGA_IN_CH3, 0x0200, "SDI", EN_CAP_2K1K},
                    {0xE9, EN_FPGA_IN_OPT1, 0, "OPT1-1", EN_CAP_4K1K},
                    {0xEA, EN_FPGA_IN_OPT2, 0, "OPT1-2", EN_CAP_2K1K},
                    {0xE0, EN_FPGA_IN_MOSAIC, 0, "MOSAIC", EN_CAP_4K1K}}},
        // A type the table has no code for is a source without code or name; an id outside the channel table
        // has no FPGA channel.
        BoardCase {"UnknownTypeAndIdOutsideTheChannelTable",
                   "input 0x0000 HDMI20\ninput 0x0004 DVI\ninput 0x0401 HDMI14\ninput 0x0102 SDI3G\noutput 0x0001\n",
                   4,
                   {{0xFF, EN_FPGA_IN_CH1, 0x0000, nullptr, 0},
                    {0x69, EN_FPGA_IN_CH_INVALID, 0x0004, "DVI-1", EN_CAP_4K1K},
                    {0x61, EN_FPGA_IN_CH_INVALID, 0x0401, "HDMI1.4-1", EN_CAP_4K1K},
                    {0x30, EN_FPGA_IN_CH_INVALID, 0x0102, "SDI", EN_CAP_2K1K},
                    {0xE9, EN_FPGA_IN_OPT1, 0, "OPT1-1", EN_CAP_4K1K},
                    {0xEA, EN_FPGA_IN_OPT2, 0, "OPT1-2", EN_CAP_2K1K},
                    {0xE0, EN_FPGA_IN_MOSAIC, 0, "MOSAIC", EN_CAP_4K1K}}},
        // Only five board sources fit beside the three fixed ones: a sixth valid board is left out, and the
        // walk stops after the sixth board.
        BoardCase {"SixthBoardDoesNotOverflowTheTable",
                   "input 0x0000 HDMI14\ninput 0x0100 HDMI14\ninput 0x0200 DVI\ninput 0x0300 DVI\n"
                   "input 0x0002 SDI3G\ninput 0x0003 SDI3G\ninput 0x0001 DVI\noutput 0x0101\n",
                   6,
                   {{0x61, EN_FPGA_IN_CH1, 0x0000, "HDMI1.4-1", EN_CAP_4K1K},
                    {0x62, EN_FPGA_IN_CH2, 0x0100, "HDMI1.4-2", EN_CAP_4K1K},
                    {0x69, EN_FPGA_IN_CH3, 0x0200, "DVI-1", EN_CAP_4K1K},
                    {0x6A, EN_FPGA_IN_CH4, 0x0300, "DVI-2", EN_CAP_4K1K},
                    {0x30, EN_FPGA_IN_CH5, 0x0002, "SDI", EN_CAP_2K1K},
                    {0xE9, EN_FPGA_IN_OPT1, 0, "OPT1-1", EN_CAP_4K1K},
                    {0xEA, EN_FPGA_IN_OPT2, 0, "OPT1-2", EN_CAP_2K1K},
                    {0xE0, EN_FPGA_IN_MOSAIC, 0, "MOSAIC", EN_CAP_4K1K}}}),
    [](const ::testing::TestParamInfo<BoardCase>& info) { return info.param.label; });

// The order of the three lists matters: the second leaves 0x0203 behind, so the third, which has
// no output line, shows that the id goes back to 1 instead of keeping the earlier value.
TEST_F(Sources, OutputBoardIdComesFromTheWalkOrStaysOne)
{
    boards(kFiveBoards);
    EXPECT_EQ(0x0001, +in()->_output.id);
    boards("input 0x0000 HDMI14\noutput 0x0203\n");
    EXPECT_EQ(0x0203, +in()->_output.id);
    boards("input 0x0000 HDMI14\n");
    EXPECT_EQ(1, +in()->_output.id);
}

TEST(SourceCodes, ChannelTableAndCodeTests)
{
    EXPECT_EQ(EN_FPGA_IN_CH1, FpgaChannelOfId(0x0000));
    EXPECT_EQ(EN_FPGA_IN_CH4, FpgaChannelOfId(0x0300));
    EXPECT_EQ(EN_FPGA_IN_CH5, FpgaChannelOfId(0x0002));
    EXPECT_EQ(EN_FPGA_IN_CH6, FpgaChannelOfId(0x0003));
    // 0x0001 falls between two mapped ids, and 0x0102 has the low byte of a mapped id but another
    // high byte, so the whole id has to match.
    EXPECT_EQ(EN_FPGA_IN_CH_INVALID, FpgaChannelOfId(0x0001));
    EXPECT_EQ(EN_FPGA_IN_CH_INVALID, FpgaChannelOfId(0x0102));
    EXPECT_EQ(EN_FPGA_IN_CH_INVALID, FpgaChannelOfId(0x0400));
    EXPECT_EQ(EN_FPGA_IN_CH_INVALID, FpgaChannelOfId(0xFFFF));

    EXPECT_TRUE(IsMosaicCode(0xE0));
    EXPECT_TRUE(IsMosaicCode(0xE5));
    // 0xE9 is the code of the first optical source; sharing the upper digit with the mosaic codes
    // must not be enough.
    EXPECT_FALSE(IsMosaicCode(0xE9));
    EXPECT_FALSE(IsMosaicCode(0x30));
    EXPECT_TRUE(IsHdmi14DviCode(0x69));
    // The HDMI code 0x61 must fail although 0x69 passes, and 0xE9 shows that the low digit alone
    // does not decide.
    EXPECT_FALSE(IsHdmi14DviCode(0x61));
    EXPECT_FALSE(IsHdmi14DviCode(0xE9));
}

} // namespace
