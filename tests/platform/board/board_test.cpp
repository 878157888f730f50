/*
 * Checks the board library through its C calls against a configuration file and a log file kept
 * under a temporary root. A test usually writes the configuration, calls ll_initial to load it,
 * then reads boards and main board values or makes set calls, whose outcome it compares with the
 * log. detect(), sourceCodes() and channelOf() model what the daemon derives from the library, so
 * a change in the walk or in the info replies shows up as changed source codes. The board table,
 * the late counters and the armed faults are state shared across calls, so the configuration has
 * to be written before ll_initial and the fixture clears faults around each test.
 */
#include "zorv_board.h"

#include "temproot.h"
#include "zorv_fault.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <ostream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

// C linkage, so the name matches a definition compiled as C. The last test fixes the contract: for
// a count of 4 it returns 4 and fills sizes in a set order.
extern "C" int zorv_board_layout_from_c(size_t* sizes, size_t count);

namespace {

using zorv::test::TempRoot;

// Paths as the library names them; the tests reach the same files through m_root.at(), which
// places them under the temporary root.
const char* const kConf = "/etc/sim/boards.conf";
const char* const kLog = "/var/sim/boards.log";

// One input as detection leaves it. Until an info read succeeds, valid stays false and type stays
// -1, which matches no interface type.
struct FoundBoard {
    uint16_t id = 0;
    bool valid = false;
    int32_t type = -1;
};

// Detection as the daemon runs it: walk and filter the inputs (at most six), read each board's info with up to
// three retries, then take the first output that passes the filter.
struct Detection {
    // In walk order, which decides the source codes: the first valid board of a type takes that
    // type's lowest code.
    std::vector<FoundBoard> inputs;
    uint16_t output = 1; // what the daemon keeps when no output passes
};

// Calls ll_initial itself and ignores its result, so it starts from a freshly loaded table with
// full late counters, and still reports the good boards of a file that had a refused line.
Detection detect()
{
    Detection d;
    ll_initial();
    // Handle 0 both starts the walk and marks its end; the handle just returned is what asks for
    // the next one.
    for (ll_handle_t h = ll_find_input_next(0); h != 0; h = ll_find_input_next(h)) {
        uint16_t id = 0;
        // The filter answers nonzero for a match and delivers the object id through its second
        // argument.
        if (ll_find_input_filter_all(h, &id) != 0) {
            // A board is listed before its info is read, so one that never answers still takes one
            // of the six places.
            d.inputs.push_back({id, false, -1});
            if (d.inputs.size() == 6)
                break;
        }
    }
    // Info is read in a second pass over the finished list; the reference is needed because the
    // results are stored back into the list.
    for (FoundBoard& b : d.inputs) {
        // The first success ends the loop. A board with late=3 fails on attempts 0, 1 and 2 and
        // becomes valid on attempt 3; with late=4 all four attempts fail and it stays invalid.
        for (int attempt = 0; attempt < 4 && !b.valid; ++attempt) {
            en_if_type type = EN_IF_T_NUM;
            ll_video_if_cap_t cap {};
            // Type is copied into the record after a successful read and not before, so a failed
            // attempt leaves -1 in place.
            if (ll_get_input_info(b.id, &type, &cap) == ll_ret_ok) {
                b.valid = true;
                b.type = type;
            }
        }
    }
    for (ll_handle_t h = ll_find_output_next(0); h != 0; h = ll_find_output_next(h)) {
        uint16_t id = 0;
        if (ll_find_output_filter_all(h, &id) != 0) {
            // The first match wins; further outputs in the file are not looked at.
            d.output = id;
            break;
        }
    }
    return d;
}

// The source codes the daemon gives the boards it found (each interface type counted on its own), then the two
// optical inputs and the mosaic source.
std::vector<int> sourceCodes(const Detection& d)
{
    // One counter per interface type. Two HDMI14 boards give 0x61 and 0x62, and a DVI board
    // between them does not disturb that numbering.
    int counts[EN_IF_T_NUM] = {};
    std::vector<int> codes;
    for (const FoundBoard& b : d.inputs) {
        // Skipped before the counter moves, so an unanswered board uses up no code and the next
        // board of its type moves up: a silent first DVI board leaves 0x69 to the second.
        if (!b.valid)
            continue;
        // Stays 0xFF for a type that has no code range below, such as HDMI20. Such a board still
        // adds an entry to the list, unlike an invalid one.
        int code = 0xFF;
        if (b.type == EN_IF_T_DVI)
            code = 0x69 + counts[b.type];
        else if (b.type == EN_IF_T_HDMI14)
            code = 0x61 + counts[b.type];
        else if (b.type == EN_IF_T_SDI3G || b.type == EN_IF_T_VGA)
            code = 0x30 + counts[b.type];
        // The configuration accepts plain numbers as types, for example 42, so the range has to be
        // checked before the type is used as an index.
        if (b.type >= 0 && b.type < EN_IF_T_NUM)
            ++counts[b.type];
        codes.push_back(code);
    }
    // Appended whatever was found, so even an empty board list yields these three codes.
    for (int fixed : {0xE9, 0xEA, 0xE0})
        codes.push_back(fixed);
    return codes;
}

// FPGA input channel of an object id (low byte board position, high byte port); 255 none.
int channelOf(uint16_t id)
{
    // Rows are the low byte and columns the high byte: 0x0300 reads table[0][3] and gives 3,
    // 0x0002 reads table[2][0] and gives 4.
    static const int table[4][4] = {{0, 1, 2, 3}, {255, 255, 255, 255}, {4, 255, 255, 255}, {5, 255, 255, 255}};
    const int low = id & 0xFF;
    const int high = id >> 8;
    // Ids come from the file and may be any 16-bit value; without the check an id such as 10 would
    // index past the four rows.
    return (low < 4 && high < 4) ? table[low][high] : 255;
}

// Reads the log afresh on each call and returns its lines without their line ends, so a
// whole-vector comparison also proves that no further line was written.
std::vector<std::string> logLines(const TempRoot& root)
{
    std::vector<std::string> lines;
    std::istringstream in(zorv::test::readFile(root.at(kLog)));
    std::string line;
    while (std::getline(in, line))
        lines.push_back(line);
    return lines;
}

// Fixture for the library tests. GoogleTest builds a new object per test, so each one gets its own
// temporary root, with no configuration until writeConf is called.
class BoardLibrary : public ::testing::Test {
protected:
    // Armed faults and the slot variable belong to the process rather than to the fixture object,
    // so a value set elsewhere would otherwise reach this test.
    void SetUp() override
    {
        zorv_fault_clear_all();
        ::unsetenv("ZORV_BOARD_SLOT");
    }
    // Clears the same state again, so that a test that stopped at a failed assertion leaves no
    // fault armed and no slot set for the next one.
    void TearDown() override
    {
        zorv_fault_clear_all();
        ::unsetenv("ZORV_BOARD_SLOT");
    }
    // Has to run before ll_initial, which loads the file. A failed ASSERT in here returns from
    // this helper alone; the test is marked failed but goes on.
    void writeConf(const std::string& text) { ASSERT_TRUE(zorv::test::writeFile(m_root.at(kConf), text)); }

    // Holds both the configuration and the log, so the exact line counts in the log tests cover
    // this test's calls alone.
    TempRoot m_root;
};

// --- detection -------------------------------------------------------------------------------------------------

enum class DefaultFrom { MissingFile, WrittenFile };

void PrintTo(DefaultFrom from, std::ostream* os) { *os << (from == DefaultFrom::MissingFile ? "missing" : "written"); }

// Runs the same expectations with no file and with the file the library writes itself, so the
// built-in boards and the written default cannot drift apart.
class DefaultFit : public BoardLibrary, public ::testing::WithParamInterface<DefaultFrom> {};

TEST_P(DefaultFit, YieldsTheUsualSourceTable)
{
    if (GetParam() == DefaultFrom::WrittenFile) {
        ASSERT_EQ(0, zorv_board_write_default_conf());
        ASSERT_TRUE(zorv::test::fileExists(m_root.at(kConf)));
    }
    // An absent file is a normal start: the call has to succeed and print nothing. The capture
    // ends before detect(), which loads the table a second time.
    testing::internal::CaptureStderr();
    EXPECT_EQ(ll_ret_ok, ll_initial());
    EXPECT_EQ("", testing::internal::GetCapturedStderr());

    const Detection d = detect();
    ASSERT_EQ(5u, d.inputs.size());
    // The three arrays run in parallel, one entry per board in walk order. The last board, 0x0002,
    // has low byte 2 and high byte 0, which gives channel 4.
    const uint16_t ids[] = {0x0000, 0x0100, 0x0200, 0x0300, 0x0002};
    const int32_t types[] = {EN_IF_T_HDMI14, EN_IF_T_HDMI14, EN_IF_T_DVI, EN_IF_T_DVI, EN_IF_T_SDI3G};
    const int channels[] = {0, 1, 2, 3, 4};
    for (size_t i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(ids[i], d.inputs[i].id);
        EXPECT_TRUE(d.inputs[i].valid);
        EXPECT_EQ(types[i], d.inputs[i].type);
        EXPECT_EQ(channels[i], channelOf(d.inputs[i].id));
    }
    EXPECT_EQ(0x0001, d.output);
    // Two HDMI14 boards, two DVI boards and one SDI3G board, each type counted from its own base,
    // then the fixed codes. The extra parentheses keep the preprocessor from splitting the braced
    // list at its commas.
    EXPECT_EQ((std::vector<int> {0x61, 0x62, 0x69, 0x6A, 0x30, 0xE9, 0xEA, 0xE0}), sourceCodes(d));
}

INSTANTIATE_TEST_SUITE_P(BoardFile, DefaultFit, ::testing::Values(DefaultFrom::MissingFile, DefaultFrom::WrittenFile));

// The output stands first in the file and the types are mixed, so the expected order can come from
// the file alone and not from sorting by id or type.
TEST_F(BoardLibrary, WalksReportFileOrderAndKeepInputsAndOutputsApart)
{
    // Also covers a trailing comment, a blank line, hexadecimal ids and a decimal id with a
    // leading zero.
    writeConf("output 0x0005\n"
              "input 0x0003 VGA\n"
              "input 0x0002 SDI3G # a comment\n"
              "\n"
              "input 0x0102 HDMI20\n"
              "input 010 DVI\n");
    const Detection d = detect();
    ASSERT_EQ(4u, d.inputs.size());
    EXPECT_EQ(0x0003, d.inputs[0].id);
    EXPECT_EQ(0x0002, d.inputs[1].id);
    EXPECT_EQ(0x0102, d.inputs[2].id);
    EXPECT_EQ(10, d.inputs[3].id) << "a leading zero is still decimal";
    EXPECT_EQ(0x0005, d.output);
    // An unknown type on the board gives the daemon's "undefined" code; VGA and SDI each count from 0x30.
    EXPECT_EQ((std::vector<int> {0x30, 0x30, 0xFF, 0x69, 0xE9, 0xEA, 0xE0}), sourceCodes(d));

    // Handles of the wrong kind, the end marker 0 and a handle no object has: the filters answer 0
    // for them, and the walk ends instead of starting again.
    uint16_t id = 0;
    const ll_handle_t first = ll_find_input_next(0);
    EXPECT_EQ(0, ll_find_output_filter_all(first, &id)) << "an input handle is no output";
    EXPECT_EQ(0, ll_find_input_filter_all(0, &id));
    EXPECT_EQ(0, ll_find_input_filter_all(99, &id));
    EXPECT_EQ(0u, ll_find_input_next(99));
}

// With no output line the walk returns 0 at once, so the value Detection starts with remains.
TEST_F(BoardLibrary, WithoutAnOutputTheDaemonKeepsItsDefault)
{
    writeConf("input 0x0000 HDMI14\n");
    const Detection d = detect();
    EXPECT_EQ(1u, d.inputs.size());
    EXPECT_EQ(1, d.output);
    EXPECT_EQ(0u, ll_find_output_next(0));
}

TEST_F(BoardLibrary, InfoReportsTheTypeAndItsCapability)
{
    // The third input gives its type as a number outside the named list, which the file format
    // allows.
    writeConf("input 0x0000 HDMI14\ninput 0x0200 DVI\ninput 0x0300 42\n");
    ll_initial();
    en_if_type type = EN_IF_T_NUM;
    ll_video_if_cap_t cap {};
    ASSERT_EQ(ll_ret_ok, ll_get_input_info(0x0000, &type, &cap));
    EXPECT_EQ(EN_IF_T_HDMI14, type);
    EXPECT_EQ(1, cap.flg);
    EXPECT_EQ(340u, cap.bandwidth);
    EXPECT_EQ(3840u, cap.weidth);
    ASSERT_EQ(ll_ret_ok, ll_get_input_info(0x0200, &type, &cap));
    EXPECT_EQ(EN_IF_T_DVI, type);
    EXPECT_EQ(165u, cap.bandwidth);
    ASSERT_EQ(ll_ret_ok, ll_get_input_info(0x0300, &type, &cap));
    EXPECT_EQ(42, static_cast<int>(type));
    EXPECT_EQ(0, cap.flg) << "nothing is known of a type outside the list";
    // A missing board and a missing result pointer have different results, so a caller can tell an
    // empty place from a wrong call.
    EXPECT_EQ(ll_ret_obj_absent, ll_get_input_info(0x0400, &type, &cap));
    EXPECT_EQ(ll_ret_fail, ll_get_input_info(0x0000, nullptr, &cap));
}

// --- boards that answer late ---------------------------------------------------------------------------------

struct LateCase {
    // Number of info reads the board leaves unanswered before it replies.
    unsigned late;
    bool validAfterDetection; // the daemon gives a board four info reads
};

void PrintTo(const LateCase& c, std::ostream* os) { *os << "late=" << c.late; }

class LateBoard : public BoardLibrary, public ::testing::WithParamInterface<LateCase> {};

// A late board has to stay in the list yet hold no source code while it is silent. The healthy
// boards before and after it show that one silent board does not stop the detection of the others.
TEST_P(LateBoard, IsFoundOnlyOnceItAnswers)
{
    const LateCase c = GetParam();
    writeConf("input 0x0000 HDMI14\ninput 0x0200 DVI late=" + std::to_string(c.late) + "\ninput 0x0300 DVI\n");
    ll_initial();
    // With late=0 the board answers from the start, so there is no silent phase to check.
    if (c.late > 0) {
        ll_video_signal_t s {};
        EXPECT_EQ(ll_ret_not_ready, ll_get_input_status(0x0200, &s)) << "a late board answers nothing yet";
    }
    // detect() loads the file again, so the countdown starts at its full value whatever the status
    // call above did to it.
    const Detection d = detect();
    ASSERT_EQ(3u, d.inputs.size()) << "the walk lists a late board all the same";
    EXPECT_TRUE(d.inputs[0].valid);
    EXPECT_EQ(c.validAfterDetection, d.inputs[1].valid);
    EXPECT_TRUE(d.inputs[2].valid);
    // The next valid DVI board takes the first DVI code when the late one is left out.
    const std::vector<int> expected = c.validAfterDetection ? std::vector<int> {0x61, 0x69, 0x6A, 0xE9, 0xEA, 0xE0}
                                                            : std::vector<int> {0x61, 0x69, 0xE9, 0xEA, 0xE0};
    EXPECT_EQ(expected, sourceCodes(d));
}

// For late=3 the reads at i = 0, 1 and 2 are refused and the fourth succeeds. Once the countdown
// is used up, the status call answers too.
TEST_P(LateBoard, CountsDownOneInfoReadAtATime)
{
    const LateCase c = GetParam();
    writeConf("input 0x0200 DVI late=" + std::to_string(c.late) + "\n");
    ll_initial();
    en_if_type type = EN_IF_T_NUM;
    ll_video_if_cap_t cap {};
    for (unsigned i = 0; i < c.late; ++i)
        EXPECT_EQ(ll_ret_not_ready, ll_get_input_info(0x0200, &type, &cap)) << "read " << i;
    EXPECT_EQ(ll_ret_ok, ll_get_input_info(0x0200, &type, &cap));
    ll_video_signal_t s {};
    EXPECT_EQ(ll_ret_ok, ll_get_input_status(0x0200, &s));
    // ll_initial starts the count afresh.
    ll_initial();
    // With late=0 there is nothing to count down, so the read succeeds straight after the reload
    // as well.
    EXPECT_EQ(c.late > 0 ? ll_ret_not_ready : ll_ret_ok, ll_get_input_info(0x0200, &type, &cap));
}

// The values 3 and 4 lie on either side of detection's limit of four reads; 0 and 9 are clear of
// it.
INSTANTIATE_TEST_SUITE_P(Counts, LateBoard,
                         ::testing::Values(LateCase {0, true}, LateCase {1, true}, LateCase {3, true},
                                           LateCase {4, false}, LateCase {9, false}));

// --- status ----------------------------------------------------------------------------------------------------

TEST_F(BoardLibrary, StatusCarriesTheSignalTheFileDescribes)
{
    // Nearly all values differ from those an input without keys gets, so a key that was ignored
    // would show. 540 active lines go with inte=1, as one field of an interlaced 1080-line
    // picture.
    writeConf("input 0x0100 HDMI14 sta=1 inte=1 h_active=1920 v_active=540 field_time=20000 hdcp=0 dc=10 dr=1 "
              "cs=2 hdr=3 gamut=1\n"
              "input 0x0002 SDI3G\n");
    ll_initial();
    ll_video_signal_t s;
    // Filled with a pattern that matches no expected value, so a field the library did not write
    // cannot pass by accident.
    std::memset(&s, 0xEE, sizeof s);
    ASSERT_EQ(ll_ret_ok, ll_get_input_status(0x0100, &s));
    EXPECT_EQ(1, s.sta);
    EXPECT_EQ(1, s.inte);
    EXPECT_EQ(1920, s.h_active);
    EXPECT_EQ(540, s.v_active);
    EXPECT_EQ(20000, s.field_time);
    EXPECT_EQ(0, s.hdcp);
    EXPECT_EQ(10, s.dc);
    EXPECT_EQ(1, s.dr);
    EXPECT_EQ(2, s.cs);
    EXPECT_EQ(3, s.hdr);
    EXPECT_EQ(1, s.gamut);
    // Unset keys: a 1080p60 RGB full-range BT.709 signal, HDCP off on SDI.
    ASSERT_EQ(ll_ret_ok, ll_get_input_status(0x0002, &s));
    // s still holds the first board's values here, so v_active, field_time, cs and gamut have to
    // be replaced for these checks to hold. 16666 is a sixtieth of a second in microseconds.
    EXPECT_EQ(1, s.sta);
    EXPECT_EQ(1080, s.v_active);
    EXPECT_EQ(16666, s.field_time);
    EXPECT_EQ(0, s.hdcp);
    EXPECT_EQ(0, s.cs);
    EXPECT_EQ(2, s.gamut);
    EXPECT_EQ(ll_ret_obj_absent, ll_get_input_status(0x0001, &s));
}

// --- set calls -------------------------------------------------------------------------------------------------

TEST_F(BoardLibrary, HdcpSwitchIsLoggedAndShowsInTheStatus)
{
    // No file is written, so the built-in boards are used; 0x0000 and 0x0100 are both HDMI14
    // inputs.
    ll_initial();
    const unsigned char off = 0;
    const unsigned char on = 1;
    ASSERT_EQ(ll_ret_ok, ll_input_set_hdcp_switch(0x0100, &off, 1));
    ll_video_signal_t s {};
    ASSERT_EQ(ll_ret_ok, ll_get_input_status(0x0100, &s));
    EXPECT_EQ(0, s.hdcp);
    ASSERT_EQ(ll_ret_ok, ll_get_input_status(0x0000, &s));
    EXPECT_EQ(1, s.hdcp) << "the other input keeps its switch";
    ASSERT_EQ(ll_ret_ok, ll_input_set_hdcp_switch(0x0100, &on, 1));
    ASSERT_EQ(ll_ret_ok, ll_get_input_status(0x0100, &s));
    EXPECT_EQ(1, s.hdcp);
    // Exactly two lines although three status reads lie between the set calls: reading leaves
    // nothing in the log.
    EXPECT_EQ((std::vector<std::string> {"ll_input_set_hdcp_switch id=0x0100 len=1 result=0 data=00",
                                         "ll_input_set_hdcp_switch id=0x0100 len=1 result=0 data=01"}),
              logLines(m_root));
}

TEST_F(BoardLibrary, EdidImageIsLoggedInHex)
{
    ll_initial();
    // Descending bytes make each position distinct, so a shifted, reversed or shortened dump would
    // not match at both ends.
    unsigned char image[256];
    for (int i = 0; i < 256; ++i)
        image[i] = static_cast<unsigned char>(255 - i);
    ASSERT_EQ(ll_ret_ok, ll_input_set_edid(0x0200, image, 256));
    ASSERT_EQ(ll_ret_ok, ll_input_set_edid(0x0300, image, 128));
    const std::vector<std::string> lines = logLines(m_root);
    ASSERT_EQ(2u, lines.size());
    const std::string head = "ll_input_set_edid id=0x0200 len=256 result=0 data=";
    ASSERT_EQ(head, lines[0].substr(0, head.size()));
    const std::string data = lines[0].substr(head.size());
    // Two hex digits per byte, 256 bytes. The last ten digits, from offset 502, are the bytes 4
    // down to 0.
    ASSERT_EQ(512u, data.size());
    EXPECT_EQ("fffefdfcfb", data.substr(0, 10));
    EXPECT_EQ("0403020100", data.substr(502));
    // The shorter image is checked by length alone: the head plus 128 bytes at two digits each.
    EXPECT_EQ(std::string("ll_input_set_edid id=0x0300 len=128 result=0 data=").size() + 256, lines[1].size());
}

// One set call with the result and the exact log line it has to produce. A refused call is logged
// as well, with the numeric result in the line.
struct SetCase {
    const char* what;
    int (*call)(obj_id_t, const unsigned char*, int);
    obj_id_t id;
    unsigned char value;
    int length;
    // Passes a null pointer in place of the buffer while the length keeps its value.
    bool nullBuffer;
    int result;
    const char* logLine;
};

void PrintTo(const SetCase& c, std::ostream* os) { *os << c.what; }

class SetCall : public BoardLibrary, public ::testing::WithParamInterface<SetCase> {};

// Setup gives one ready input, one late input and one output, which lets a case choose a valid,
// silent, absent or wrong-kind object by id alone.
TEST_P(SetCall, AnswersAndLogsOneLine)
{
    const SetCase c = GetParam();
    writeConf("input 0x0000 HDMI14\ninput 0x0200 DVI late=1\noutput 0x0001\n");
    ll_initial();
    // Holds two bytes, while the EDID cases pass lengths of 100 and -256. Those have to be refused
    // before data is read, which is why their log lines end in an empty data field.
    const unsigned char buffer[2] = {c.value, 0};
    EXPECT_EQ(c.result, c.call(c.id, c.nullBuffer ? nullptr : buffer, c.length));
    // Comparing whole vectors demands one line and no more, for refused calls too.
    EXPECT_EQ(std::vector<std::string> {c.logLine}, logLines(m_root));
}

// The data field shows the byte even when the value or the id is refused, as for data=02, but
// stays empty when the length is wrong or the buffer is null. An input id given to an output call,
// or the reverse, counts as absent.
INSTANTIATE_TEST_SUITE_P(
    Calls, SetCall,
    ::testing::Values(
        SetCase {"fan", ll_input_set_fun_level, 0x0000, 3, 1, false, ll_ret_ok,
                 "ll_input_set_fun_level id=0x0000 len=1 result=0 data=03"},
        SetCase {"reset", ll_output_set_reset, 0x0001, 1, 1, false, ll_ret_ok,
                 "ll_output_set_reset id=0x0001 len=1 result=0 data=01"},
        SetCase {"resetOfAnInput", ll_output_set_reset, 0x0000, 1, 1, false, ll_ret_obj_absent,
                 "ll_output_set_reset id=0x0000 len=1 result=-2 data=01"},
        SetCase {"resetWithoutOne", ll_output_set_reset, 0x0001, 0, 1, false, ll_ret_fail,
                 "ll_output_set_reset id=0x0001 len=1 result=-1 data=00"},
        SetCase {"hdcpOfTheOutput", ll_input_set_hdcp_switch, 0x0001, 1, 1, false, ll_ret_obj_absent,
                 "ll_input_set_hdcp_switch id=0x0001 len=1 result=-2 data=01"},
        SetCase {"hdcpNotABit", ll_input_set_hdcp_switch, 0x0000, 2, 1, false, ll_ret_fail,
                 "ll_input_set_hdcp_switch id=0x0000 len=1 result=-1 data=02"},
        SetCase {"hdcpTwoBytes", ll_input_set_hdcp_switch, 0x0000, 1, 2, false, ll_ret_fail,
                 "ll_input_set_hdcp_switch id=0x0000 len=2 result=-1 data="},
        SetCase {"hdcpNoBuffer", ll_input_set_hdcp_switch, 0x0000, 1, 1, true, ll_ret_fail,
                 "ll_input_set_hdcp_switch id=0x0000 len=1 result=-1 data="},
        SetCase {"hdcpOfALateBoard", ll_input_set_hdcp_switch, 0x0200, 1, 1, false, ll_ret_not_ready,
                 "ll_input_set_hdcp_switch id=0x0200 len=1 result=-5 data=01"},
        SetCase {"fanOfNoBoard", ll_input_set_fun_level, 0x0700, 1, 1, false, ll_ret_obj_absent,
                 "ll_input_set_fun_level id=0x0700 len=1 result=-2 data=01"},
        SetCase {"edidOfOddLength", ll_input_set_edid, 0x0000, 0, 100, false, ll_ret_fail,
                 "ll_input_set_edid id=0x0000 len=100 result=-1 data="},
        SetCase {"edidNegativeLength", ll_input_set_edid, 0x0000, 0, -256, false, ll_ret_fail,
                 "ll_input_set_edid id=0x0000 len=-256 result=-1 data="}),
    [](const ::testing::TestParamInfo<SetCase>& info) { return std::string(info.param.what); });

// Pairs a fault switch with a call it governs. The lambdas capture nothing, which is what lets
// them convert to a plain function pointer.
struct FaultCase {
    const char* name;
    int (*call)(); // the call the switch fails; 0 or the library's failure result
};

void PrintTo(const FaultCase& c, std::ostream* os) { *os << c.name; }

class FaultSwitch : public BoardLibrary, public ::testing::WithParamInterface<FaultCase> {};

// The second call has to succeed on its own merits, so the lambdas pass ids, lengths and values
// that the built-in boards accept: input 0x0000 and output 0x0001.
TEST_P(FaultSwitch, FailsExactlyItsCall)
{
    ll_initial();
    ASSERT_EQ(0, zorv_fault_arm(GetParam().name, 1));
    EXPECT_EQ(ll_ret_comm_err, GetParam().call());
    EXPECT_EQ(ll_ret_ok, GetParam().call()) << "a count of one fails one call";
}

INSTANTIATE_TEST_SUITE_P(
    Switches, FaultSwitch,
    ::testing::Values(
        FaultCase {ZORV_FAULT_BOARD_INFO, [] {
                       en_if_type t;
                       ll_video_if_cap_t c;
                       return ll_get_input_info(0x0000, &t, &c);
                   }},
        FaultCase {ZORV_FAULT_BOARD_STATUS, [] {
                       ll_video_signal_t s;
                       return ll_get_input_status(0x0000, &s);
                   }},
        FaultCase {ZORV_FAULT_BOARD_SLOT, [] {
                       unsigned char r[6];
                       return ll_get_slot_num(r);
                   }},
        FaultCase {ZORV_FAULT_BOARD_EDID, [] {
                       // 128 bytes is one of the accepted EDID lengths; another length could fail
                       // for its own reason once the fault is spent.
                       unsigned char e[128] = {};
                       return ll_input_set_edid(0x0000, e, 128);
                   }},
        FaultCase {ZORV_FAULT_BOARD_HDCP, [] {
                       const unsigned char v = 1;
                       return ll_input_set_hdcp_switch(0x0000, &v, 1);
                   }},
        FaultCase {ZORV_FAULT_BOARD_FAN, [] {
                       const unsigned char v = 1;
                       return ll_input_set_fun_level(0x0000, &v, 1);
                   }},
        FaultCase {ZORV_FAULT_BOARD_RESET, [] {
                       const unsigned char v = 1;
                       return ll_output_set_reset(0x0001, &v, 1);
                   }},
        FaultCase {ZORV_FAULT_BOARD_TEMP, [] {
                       // Three bytes is the least the temperature call accepts; the voltage call
                       // below likewise needs its five.
                       unsigned char b[3];
                       return ll_get_temp(b, 3);
                   }},
        FaultCase {ZORV_FAULT_BOARD_VOL, [] {
                       unsigned char b[5];
                       return ll_get_vol(b, 5);
                   }},
        FaultCase {ZORV_FAULT_BOARD_VERSION, [] {
                       char b[25];
                       return ll_get_mcu_version(b, 25);
                   }}),
    [](const ::testing::TestParamInfo<FaultCase>& info) {
        // Keeps the part after the first dot, since GoogleTest allows no dots in test names.
        // Without a dot, find gives npos, npos + 1 wraps to 0 and the whole name is kept.
        std::string n = info.param.name;
        return n.substr(n.find('.') + 1);
    });

// A caller that looks at the low byte alone must not take a failure for success, so no error
// result may have a zero low byte; -256, for example, would.
TEST_F(BoardLibrary, AFailedTemperatureReadIsSeenByItsLowByte)
{
    ll_initial();
    ASSERT_EQ(0, zorv_fault_arm(ZORV_FAULT_BOARD_TEMP, 1));
    unsigned char b[3] = {};
    EXPECT_NE(0, ll_get_temp(b, 3) & 0xFF);
    // The armed fault was used up by the call above, so this failure comes from the length of 2.
    EXPECT_NE(0, ll_get_temp(b, 2) & 0xFF) << "a buffer too short for the reading";
}

// --- main board ------------------------------------------------------------------------------------------------

TEST_F(BoardLibrary, MainBoardReadingsLandInTheirBytes)
{
    // The slot number comes from the environment, not from this line, and the fixture removes the
    // variable afterwards.
    writeConf("mcu temp=853 vol=12034 hw_adc=3600 version=MCU-7.4\n");
    ::setenv("ZORV_BOARD_SLOT", "3", 1);
    ll_initial();
    unsigned char temp[3] = {0xA5, 0, 0};
    ASSERT_EQ(ll_ret_ok, ll_get_temp(temp, 3));
    EXPECT_EQ(0xA5, temp[0]) << "byte 0 is not the temperature's";
    EXPECT_EQ(0x55, temp[1]); // 853 = 0x0355
    EXPECT_EQ(0x03, temp[2]);
    unsigned char vol[5] = {};
    ASSERT_EQ(ll_ret_ok, ll_get_vol(vol, 5));
    EXPECT_EQ(0x02, vol[3]); // 12034 = 0x2F02
    EXPECT_EQ(0x2F, vol[4]);
    unsigned char slot[6];
    // The pattern shows that the zero bytes 1 to 3 are really written. Byte 0 is the slot, and
    // bytes 4 and 5 are the hw_adc value with its low byte first.
    std::memset(slot, 0xEE, sizeof slot);
    ASSERT_EQ(ll_ret_ok, ll_get_slot_num(slot));
    const unsigned char expectedSlot[6] = {0x03, 0x00, 0x00, 0x00, 0x10, 0x0E}; // 3600 = 0x0E10
    EXPECT_EQ(0, std::memcmp(expectedSlot, slot, 6));
    char version[25] = {};
    ASSERT_EQ(ll_ret_ok, ll_get_mcu_version(version, 25));
    EXPECT_STREQ("MCU-7.4", version);
    // Room for three characters and the terminating zero, which the library has to keep when it
    // shortens the text.
    char small[4];
    ASSERT_EQ(ll_ret_ok, ll_get_mcu_version(small, 4));
    EXPECT_STREQ("MCU", small) << "the text is cut to the buffer";
    // One byte less than each reading needs, and no room even for the terminator: these are
    // refused, whereas a short version buffer is merely filled as far as it goes.
    EXPECT_EQ(ll_ret_fail, ll_get_temp(temp, 2));
    EXPECT_EQ(ll_ret_fail, ll_get_vol(vol, 4));
    EXPECT_EQ(ll_ret_fail, ll_get_mcu_version(version, 0));
}

TEST_F(BoardLibrary, DefaultMainBoardPassesTheSelfTest)
{
    ll_initial();
    unsigned char temp[3] = {};
    unsigned char vol[5] = {};
    char version[25] = {};
    unsigned char slot[6] = {};
    ASSERT_EQ(ll_ret_ok, ll_get_temp(temp, 3));
    ASSERT_EQ(ll_ret_ok, ll_get_vol(vol, 5));
    ASSERT_EQ(ll_ret_ok, ll_get_mcu_version(version, 25));
    ASSERT_EQ(ll_ret_ok, ll_get_slot_num(slot));
    // The shift binds tighter than the bitwise or, so this joins low and high byte: 452 is 0x01C4,
    // from 0xC4 and 0x01. The mask keeps 14 bits, up to 16383, which agrees with the file refusing
    // temp=16384.
    const int tenths = (temp[1] | temp[2] << 8) & 0x3FFF;
    const int millivolts = (vol[3] | vol[4] << 8) & 0x3FFF;
    EXPECT_EQ(452, tenths);
    EXPECT_LE(tenths, 800);
    EXPECT_EQ(5020, millivolts);
    EXPECT_LE(millivolts, 6000);
    EXPECT_STREQ("V2.1.0-20190611", version);
    // 2600 is 0x0A28, so byte 4 holds 0x28 and byte 5 holds 0x0A.
    const int reading = slot[4] | slot[5] << 8;
    EXPECT_EQ(2600, reading); // inside the B0 band, 2376 to 2892
    // With the slot variable unset by the fixture, the slot reads as 0.
    EXPECT_EQ(0, slot[0]);
}

// --- malformed files -------------------------------------------------------------------------------------------

struct BadLine {
    const char* what;
    const char* line;
    // Text that has to appear somewhere in the message; it need not be the whole message.
    const char* reason;
};

void PrintTo(const BadLine& c, std::ostream* os) { *os << c.line; }

class MalformedLine : public BoardLibrary, public ::testing::WithParamInterface<BadLine> {};

// A bad line makes ll_initial report failure but costs that line alone: the boards before and
// after it are still loaded.
TEST_P(MalformedLine, IsRefusedWithAMessageAndTheRestStays)
{
    // The tested line is the third, after a comment and a good input. The message has to say 3, so
    // comment lines count in the numbering.
    writeConf(std::string("# boards\ninput 0x0000 HDMI14\n") + GetParam().line + "\ninput 0x0200 DVI\n");
    testing::internal::CaptureStderr();
    EXPECT_EQ(ll_ret_fail, ll_initial());
    const std::string message = testing::internal::GetCapturedStderr();
    EXPECT_NE(std::string::npos, message.find("boards.conf:3: line refused: ")) << message;
    EXPECT_NE(std::string::npos, message.find(GetParam().reason)) << message;
    const Detection d = detect();
    ASSERT_EQ(2u, d.inputs.size());
    EXPECT_EQ(0x0000, d.inputs[0].id);
    EXPECT_EQ(0x0200, d.inputs[1].id);
}

// Numeric cases lie past a field's range: 0x10000 needs 17 bits, 70000 is over 65535, and the
// version has 26 characters where 24 are allowed. The duplicate case reuses the id of the good
// line above it.
INSTANTIATE_TEST_SUITE_P(
    Lines, MalformedLine,
    ::testing::Values(BadLine {"unknownKind", "board 0x0100 DVI", "unknown kind 'board'"},
                      BadLine {"noType", "input 0x0100", "needs an id and a type"},
                      BadLine {"badId", "input 0x10000 DVI", "bad object id"},
                      BadLine {"idNotANumber", "input zero DVI", "bad object id"},
                      BadLine {"unknownType", "input 0x0100 HDMI99", "unknown interface type"},
                      BadLine {"unknownKey", "input 0x0100 DVI colour=1", "unknown key 'colour'"},
                      BadLine {"noValue", "input 0x0100 DVI sta", "expected key=value"},
                      BadLine {"valueTooLarge", "input 0x0100 DVI h_active=70000", "bad value for h_active"},
                      BadLine {"negativeValue", "input 0x0100 DVI late=-1", "bad value for late"},
                      BadLine {"hdcpNotABit", "input 0x0100 DVI hdcp=2", "bad value for hdcp"},
                      BadLine {"trailingText", "input 0x0100 DVI sta=1x", "bad value for sta"},
                      BadLine {"duplicateId", "input 0x0000 DVI", "already in use"},
                      BadLine {"outputWithKeys", "output 0x0001 late=1", "exactly an id"},
                      BadLine {"versionTooLong", "mcu version=ABCDEFGHIJKLMNOPQRSTUVWXYZ", "24 printable"},
                      BadLine {"temperatureTooLarge", "mcu temp=16384", "bad value for temp"}),
    [](const ::testing::TestParamInfo<BadLine>& info) { return std::string(info.param.what); });

// temp=300 is valid and stands before the bad value, so storing keys as they are parsed would show
// 300 here. The line has to be checked in full before its values take effect.
TEST_F(BoardLibrary, ARefusedMainBoardLineKeepsTheDefaults)
{
    writeConf("mcu temp=300 vol=oops\n");
    testing::internal::CaptureStderr();
    EXPECT_EQ(ll_ret_fail, ll_initial());
    EXPECT_NE(std::string::npos, testing::internal::GetCapturedStderr().find("bad value for vol"));
    unsigned char temp[3] = {};
    ASSERT_EQ(ll_ret_ok, ll_get_temp(temp, 3));
    EXPECT_EQ(452, temp[1] | temp[2] << 8) << "half a line is not taken";
}

TEST_F(BoardLibrary, MoreObjectsThanTheLibraryHoldsAreRefused)
{
    std::string text;
    // Ids are written in decimal, 0, 256 and so on up to 4096, all different, so the seventeenth
    // is refused for lack of room and not as a duplicate.
    for (int i = 0; i < 17; ++i)
        text += "input " + std::to_string(0x100 * i) + " DVI\n";
    writeConf(text);
    testing::internal::CaptureStderr();
    EXPECT_EQ(ll_ret_fail, ll_initial());
    EXPECT_NE(std::string::npos, testing::internal::GetCapturedStderr().find("boards.conf:17: line refused"));
    int count = 0;
    // Walks by hand because detect() stops at six inputs and could not show that sixteen are held.
    for (ll_handle_t h = ll_find_input_next(0); h != 0; h = ll_find_input_next(h))
        ++count;
    EXPECT_EQ(16, count);
}

// A file without board lines is not the same as no file: this one gives no boards, while a missing
// one gives the built-in set.
TEST_F(BoardLibrary, AnEmptyFileMeansNoBoards)
{
    writeConf("# nothing fitted\n");
    EXPECT_EQ(ll_ret_ok, ll_initial());
    const Detection d = detect();
    EXPECT_TRUE(d.inputs.empty());
    EXPECT_EQ((std::vector<int> {0xE9, 0xEA, 0xE0}), sourceCodes(d));
}

// --- threads ---------------------------------------------------------------------------------------------------

TEST_F(BoardLibrary, CallsFromSeveralThreadsKeepWholeLogLines)
{
    ll_initial();
    constexpr int kThreads = 4;
    constexpr int kCalls = 50;
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        // t is captured by value because the loop goes on changing it while the threads run.
        threads.emplace_back([t] {
            // Threads 0 and 1 share input 0x0000 and threads 2 and 3 share 0x0100, one of each
            // pair writing 0 and the other 1. The final switch state depends on timing, so it is
            // not checked.
            const unsigned char value = static_cast<unsigned char>(t & 1);
            const obj_id_t id = t < 2 ? 0x0000 : 0x0100;
            for (int i = 0; i < kCalls; ++i) {
                ll_input_set_hdcp_switch(id, &value, 1);
                ll_video_signal_t s;
                ll_get_input_status(id, &s);
                unsigned char temp[3];
                ll_get_temp(temp, 3);
            }
        });
    }
    for (std::thread& t : threads)
        t.join();
    const std::vector<std::string> lines = logLines(m_root);
    ASSERT_EQ(static_cast<size_t>(kThreads * kCalls), lines.size());
    // Searching backwards from position 0 can match at the start alone, so 0 means the line begins
    // with this text. The prefix stops where the two ids used begin to differ.
    for (const std::string& l : lines)
        EXPECT_EQ(0u, l.rfind("ll_input_set_hdcp_switch id=0x0", 0)) << l;
}

// --- record layouts --------------------------------------------------------------------------------------------

TEST(BoardRecords, HaveTheDeviceLayout)
{
    static_assert(sizeof(obj_id_t) == 2, "object ids are 16 bits");
    EXPECT_EQ(14u, sizeof(ll_video_signal_t));
    EXPECT_EQ(0u, offsetof(ll_video_signal_t, sta));
    EXPECT_EQ(1u, offsetof(ll_video_signal_t, inte));
    EXPECT_EQ(2u, offsetof(ll_video_signal_t, h_active));
    EXPECT_EQ(4u, offsetof(ll_video_signal_t, v_active));
    EXPECT_EQ(6u, offsetof(ll_video_signal_t, field_time));
    EXPECT_EQ(8u, offsetof(ll_video_signal_t, hdcp));
    EXPECT_EQ(9u, offsetof(ll_video_signal_t, dc));
    EXPECT_EQ(10u, offsetof(ll_video_signal_t, dr));
    EXPECT_EQ(11u, offsetof(ll_video_signal_t, cs));
    EXPECT_EQ(12u, offsetof(ll_video_signal_t, hdr));
    EXPECT_EQ(13u, offsetof(ll_video_signal_t, gamut));
    EXPECT_EQ(24u, sizeof(ll_video_if_cap_t));
    EXPECT_EQ(0u, offsetof(ll_video_if_cap_t, flg));
    EXPECT_EQ(4u, offsetof(ll_video_if_cap_t, bandwidth));
    EXPECT_EQ(8u, offsetof(ll_video_if_cap_t, htotal));
    EXPECT_EQ(12u, offsetof(ll_video_if_cap_t, vtotal));
    EXPECT_EQ(16u, offsetof(ll_video_if_cap_t, weidth));
    EXPECT_EQ(20u, offsetof(ll_video_if_cap_t, height));
    EXPECT_EQ(4u, sizeof(en_if_type));
    EXPECT_EQ(-5, ll_ret_not_ready);
    EXPECT_EQ(-6, ll_ret_sem_err);
}

TEST(BoardRecords, AreTheSameWhenSeenFromC)
{
    // Zeroed first, so an entry the C side left unset could not match a size.
    size_t sizes[4] = {};
    ASSERT_EQ(4, zorv_board_layout_from_c(sizes, 4));
    EXPECT_EQ(sizeof(ll_video_signal_t), sizes[0]);
    EXPECT_EQ(sizeof(ll_video_if_cap_t), sizes[1]);
    // The size of an enum is the compiler's choice, so the C and C++ sides could differ here and
    // disagree on what the info call writes through its type pointer.
    EXPECT_EQ(sizeof(en_if_type), sizes[2]);
    // The offset of the last field also depends on all the fields before it, so it catches a
    // difference that equal total sizes could hide.
    EXPECT_EQ(offsetof(ll_video_if_cap_t, height), sizes[3]);
}

} // namespace
