// The display modes as the FPGA and the LED receiving cards see them, in order; the test-pattern registers; the
// start-up checks of the input, output and screen records; the splicing switch.

#include "windows_fixture.h"

#include "data_common.h"
#include "flashlayout.h"
#include "modellock.h"
#include "temproot.h"
#include "vntctrace.h"
#include "zorv_fpga.h"

#include <cstring>
#include <sstream>
#include <sys/stat.h>

using namespace ZORV_VNTC;
using namespace zorv::test;

namespace {

// The display-mode work of the FPGA's global control area (and its latch) and the receiving-card packets, in the
// order they happened: "3000=02", "latch 01", "3011=01 80", "card 02000100=ff".
class DisplayFixture : public WindowsFixture {
protected:
    // The base fixture starts first and the observer is hooked in after it, so register writes
    // made by the base start-up are not recorded. The pattern settings put in at the end are the
    // ones kTestPattern is worked out from: pattern 5 gives 3007=05, brightness 3 gives 3008=01,
    // spacing 5 gives 3009=04 and speed 3 gives 300a=01. Change them together with that list.
    void SetUp() override
    {
        WindowsFixture::SetUp();
        zorv_fpga_set_write_observer(&DisplayFixture::onWrite, this);
        GeneralVal_T& vr = global()->VR_State;
        vr.FtbTime = 0; // a fade of one step
        vr.TestPatten = 5;
        vr.TestBriValue = 3;
        vr.TestSpaceValue = 5;
        vr.TestSpdValue = 3;
    }

    // Applies display mode `mode` as the display-mode handler does and returns what it did.
    std::vector<std::string> apply(uint8_t mode)
    {
        // The merged list only grows at its end: a later FPGA write notes a card log at least as
        // long as before, so packets already listed stay ahead of it. That is why a count taken
        // before the change is enough to cut off the older events afterwards.
        const size_t from = events().size();
        {
            // The mode and the handler that acts on it share one hold of the model lock, and the
            // scope ends before the events are collected.
            ModelGuard model;
            global()->VR_State.DispMode = mode;
            global()->DispModeChangedHandler();
        }
        std::vector<std::string> all = events();
        return std::vector<std::string>(all.begin() + static_cast<long>(from), all.end());
    }

    // Merges two records of the same work into one order. A card packet is known by the byte
    // offset at which its line ends in the card log, an FPGA write by the size the log had when
    // the write happened. If the first line ends at byte 81, a write that noted 0 goes before that
    // packet and a write that noted 81 goes after it.
    std::vector<std::string> events()
    {
        std::vector<std::pair<off_t, std::string>> cards;
        std::istringstream lines(readFile(cardsLog()));
        std::string line;
        off_t end = 0;
        while (std::getline(lines, line)) {
            // getline drops the newline, but the log size counts it. Without the added 1 the
            // offsets would fall behind by one byte per line and, after enough lines, a packet
            // could slip ahead of a write that came before it.
            end += static_cast<off_t>(line.size() + 1);
            cards.emplace_back(end, cardEvent(line));
        }
        std::vector<std::string> out;
        size_t c = 0;
        std::lock_guard<std::mutex> lock(m_eventMutex);
        for (const Recorded& w : m_writes) {
            // Both lists are in order of time, so the index into the packets moves forward alone
            // and a packet is put out once.
            while (c < cards.size() && cards[c].first <= w.cardsBefore)
                out.push_back(cards[c++].second);
            out.push_back(w.text);
        }
        // Packets sent after the last recorded write have no write to go before; this loop appends
        // them, as at the end of kFreeze, where the card lock follows the latch.
        while (c < cards.size())
            out.push_back(cards[c++].second);
        return out;
    }

    // Every card packet goes to every card of every port, one byte, as a write.
    void expectBroadcastCards()
    {
        // The whole log is checked, including the packets of modes applied earlier in the test. A
        // log without lines passes, which is what a plain change to the test pattern leaves. The
        // blank that closes a search text keeps a longer number from matching: "length=1 " does
        // not fit "length=12 ".
        std::istringstream lines(readFile(cardsLog()));
        std::string line;
        while (std::getline(lines, line)) {
            EXPECT_NE(std::string::npos, line.find(" port=255 ")) << line;
            EXPECT_NE(std::string::npos, line.find("DeviceType=1 ")) << line;
            EXPECT_NE(std::string::npos, line.find("BoardAddr=0xFFFF ")) << line;
            EXPECT_NE(std::string::npos, line.find("code=1 ")) << line;
            EXPECT_NE(std::string::npos, line.find("length=1 ")) << line;
        }
    }

    // Reads a register back from FPGA 0, so a test can check the value left standing and not just
    // the writes on the way to it. A failed read marks the test as failed but does not stop it,
    // hence the starting value of 0.
    static uint8_t reg(uint32_t addr)
    {
        uint8_t v = 0;
        EXPECT_EQ(0, ReadFPGABlock(0, addr, 1, &v));
        return v;
    }

    // Hands out a copy made under the mutex, so a caller can compare the count before and after a
    // change without holding anything.
    std::vector<uint32_t> layerWrites()
    {
        std::lock_guard<std::mutex> lock(m_eventMutex);
        return m_layerWrites;
    }

private:
    // One write that passed the filter, with the size in bytes of the card log at that moment. The
    // size is the only link between the two records and is what events() sorts by.
    struct Recorded {
        off_t cardsBefore;
        std::string text;
    };

    std::string cardsLog() const { return m_root.at("/var/fpga/cards.log"); }

    // Takes the value between "name=" and the next blank; a name that is not in the line gives an
    // empty string. From "code=1 length=1 " the name "code" gives "1". The name is matched as
    // plain text at its first occurrence, so it must not also be the tail of an earlier field's
    // name.
    static std::string field(const std::string& line, const std::string& name)
    {
        const size_t at = line.find(name + "=");
        if (at == std::string::npos)
            return {};
        // For the last field of a line find() returns npos, and npos less start is still far
        // longer than the line, so substr takes everything that is left.
        const size_t start = at + name.size() + 1;
        return line.substr(start, line.find(' ', start) - start);
    }

    // Turns a log line into the short form the expected lists use. Just the address is put in
    // lower case; the data byte is taken as logged. A line with no RegisterAddr gives an empty
    // field, and substr(2) on that throws std::out_of_range, so a changed log format fails the
    // test instead of yielding odd events.
    static std::string cardEvent(const std::string& line)
    {
        std::string reg = field(line, "RegisterAddr").substr(2); // after "0x"
        // The cast to unsigned char comes first because tolower is undefined for negative values
        // other than EOF, which a plain char may hold.
        for (char& ch : reg)
            ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
        return "card " + reg + "=" + field(line, "data");
    }

    // Called with the FPGA library's lock held: a card packet is never written in between.
    static void onWrite(void* self, int index, uint32_t addr, const uint8_t* data, uint16_t len)
    {
        // The context pointer is the fixture that SetUp registered; a static function is needed
        // because the observer is a plain function with such a pointer.
        auto* f = static_cast<DisplayFixture*>(self);
        if (index != 0)
            return;
        // A log that does not exist yet counts as 0 bytes, meaning that no packet has gone out
        // before this write.
        struct stat st {};
        const off_t cards = ::stat(f->cardsLog().c_str(), &st) == 0 ? st.st_size : 0;
        std::lock_guard<std::mutex> lock(f->m_eventMutex);
        // Writes from 0x20000 to 0x2FFFF are noted by address alone and then dropped by the next
        // test, so they do not show up among the events. That keeps the expected lists short,
        // while CustomPattern can still see that layers were programmed.
        if (addr >= 0x20000 && addr < 0x30000)
            f->m_layerWrites.push_back(addr);
        // Passes the latch at address 0 and the block 0x3000 to 0x30FF. Everything else would make
        // the expected sequences depend on work that has nothing to do with the display mode.
        if (addr != 0 && (addr < 0x3000 || addr > 0x30FF))
            return;
        char text[32];
        // Address 0 is tested first so that a latch is named as such whatever its length. Other
        // writes show one byte, or the first two if they are longer: 00 05 d0 02 written at 0x3020
        // would read "3020=00 05".
        if (addr == 0)
            std::snprintf(text, sizeof text, "latch %02x", data[0]);
        else if (len == 1)
            std::snprintf(text, sizeof text, "%04x=%02x", addr, data[0]);
        else
            std::snprintf(text, sizeof text, "%04x=%02x %02x", addr, data[0], data[1]);
        f->m_writes.push_back(Recorded {cards, text});
    }

    // Guards the two vectors below between the observer, which fills them, and the test, which
    // reads them.
    std::mutex m_eventMutex;
    std::vector<Recorded> m_writes;
    std::vector<uint32_t> m_layerWrites;
};

using Events = std::vector<std::string>;

// Strings the pieces below together in the order given, so an expected list reads like the steps
// of the mode change.
Events join(std::initializer_list<Events> parts)
{
    Events out;
    for (const Events& p : parts)
        out.insert(out.end(), p.begin(), p.end());
    return out;
}

// The pieces the display modes are made of.
const Events kShowAndRelease = {"card 02000100=00", "card 02000102=00", "3000=02", "latch 01"};
// The FPGA holds its picture, latched, before the cards are locked with ff.
const Events kFreeze = {"3010=ff", "latch 01", "card 02000102=ff"};
// The mirror image of kFreeze: the cards are let go first, then the FPGA's hold is cleared and
// latched.
const Events kUnfreeze = {"card 02000102=00", "3010=00", "latch 01"};
// With a fade time of 0 the level in 3012 goes to 00 in a single step. The mode register becomes
// 01 after that, and the cards are blanked last, when the picture is already dark.
const Events kFadeToBlack = {"3011=01 80", "latch 01", "3012=00", "latch 01", "3000=01", "latch 01", "3011=00",
                             "card 02000100=ff"};
// Runs the other way round: the cards show again first, while the FPGA is still dark, then the
// level rises to 7f in one step. 7f is the 127 that DisplayEnds reads back from the level
// register.
const Events kFadeBack = {"card 02000100=00", "3011=01 00", "latch 01", "3000=02", "latch 01",
                          "3012=7f",          "latch 01",   "3011=00"};
// Pattern 5, brightness 3, spacing 5, speed 3 of the record: the FPGA counts the levels from 0, brightness and
// speed downwards.
const Events kTestPattern = {"3000=00", "latch 01", "3000=00", "3007=05", "3008=01",
                             "3009=04", "300a=01",  "latch 01"};

// A transition is given by the modes that lead up to it, the mode under test, and what the last
// one alone must write. The three flags are compared after it.
struct ModeCase {
    const char* name;
    std::vector<uint8_t> before; // modes applied first
    uint8_t mode;
    Events events;
    uint32_t freeze, black, test; // the flags after
};

// gtest finds this overload through the namespace of the type and prints the case name in its
// messages instead of the raw bytes of the struct.
void PrintTo(const ModeCase& c, std::ostream* os) { *os << c.name; }

class DisplayModes : public DisplayFixture, public ::testing::WithParamInterface<ModeCase> {};

TEST_P(DisplayModes, AreSequencesOfFpgaWritesAndCardPackets)
{
    const ModeCase& c = GetParam();
    // The events of the leading modes are thrown away here; they have cases of their own. What
    // they leave behind in flags and registers is what the case is about.
    for (uint8_t m : c.before)
        apply(m);
    EXPECT_EQ(c.events, apply(c.mode));
    EXPECT_EQ(c.freeze, global()->FreezeDisp_flag);
    EXPECT_EQ(c.black, global()->BlackDisp_flag);
    EXPECT_EQ(c.test, global()->TestDisp_flag);
    expectBroadcastCards();
}

// The way out of a mode depends on the mode being left. From a frozen picture, black starts with
// kUnfreeze in place of kShowAndRelease, and normal consists of kUnfreeze alone. From black,
// normal is the fade back followed by kShowAndRelease. The unknown mode 7 writes nothing and
// leaves the freeze flag at 1. The names end up in the test names, where gtest accepts letters,
// digits and underscores and wants no duplicates.
INSTANTIATE_TEST_SUITE_P(
    Modes, DisplayModes,
    ::testing::Values(
        ModeCase {"Normal", {}, NormalDisp, kShowAndRelease, 0, 0, 0},
        ModeCase {"Freeze", {}, FreezeDisp, join({kShowAndRelease, kFreeze}), 1, 0, 0},
        ModeCase {"Black", {}, KillDisp, join({kShowAndRelease, kFadeToBlack}), 0, 1, 0},
        ModeCase {"FreezeToBlack", {FreezeDisp}, KillDisp, join({kUnfreeze, kFadeToBlack}), 0, 1, 0},
        ModeCase {"BlackToNormal", {KillDisp}, NormalDisp, join({kFadeBack, kShowAndRelease}), 0, 0, 0},
        ModeCase {"FreezeToNormal", {FreezeDisp}, NormalDisp, kUnfreeze, 0, 0, 0},
        ModeCase {"TestPattern", {}, TestPatten, kTestPattern, 0, 0, 1},
        ModeCase {"FreezeToTestPattern", {FreezeDisp}, TestPatten, join({kUnfreeze, kTestPattern}), 0, 0, 1},
        ModeCase {"BlackToTestPattern", {KillDisp}, TestPatten, join({kFadeBack, kTestPattern}), 0, 0, 1},
        ModeCase {"TestPatternToNormal", {TestPatten}, NormalDisp, kShowAndRelease, 0, 0, 0},
        ModeCase {"UnknownModeChangesNothing", {FreezeDisp}, 7, {}, 1, 0, 0}),
    [](const ::testing::TestParamInfo<ModeCase>& info) { return std::string(info.param.name); });

// A chain of modes and the one register that the first of them changed, with the value it must be
// back at when the chain ends.
struct EndCase {
    const char* name;
    std::vector<uint8_t> modes;
    uint32_t reg;
    uint8_t value;
};

void PrintTo(const EndCase& c, std::ostream* os) { *os << c.name; }

class DisplayEnds : public DisplayFixture, public ::testing::WithParamInterface<EndCase> {};

// The test pattern between a held or dark picture and the normal one must not leave the picture held or dark, in
// the FPGA or on the cards.
TEST_P(DisplayEnds, TheNormalPictureComesBackWhole)
{
    const EndCase& c = GetParam();
    for (uint8_t m : c.modes)
        apply(m);
    EXPECT_EQ(c.value, reg(c.reg));
    // 2 is the mode value that kShowAndRelease writes to 3000 for the normal picture.
    EXPECT_EQ(2, reg(kFpgaDisplayMode));
    std::string blank, lock;
    // Later packets overwrite earlier ones in the two strings, so what remains is the last value
    // the cards were sent. The prefix compared is 14 characters long, up to and including the
    // equals sign. If a register got no packet, its string stays empty and the comparison with
    // "00" fails.
    for (const std::string& e : events()) {
        if (e.compare(0, 14, "card 02000100=") == 0)
            blank = e.substr(14);
        if (e.compare(0, 14, "card 02000102=") == 0)
            lock = e.substr(14);
    }
    EXPECT_EQ("00", blank);
    EXPECT_EQ("00", lock);
    EXPECT_EQ(0u, global()->FreezeDisp_flag + global()->BlackDisp_flag + global()->TestDisp_flag);
}

// The freeze chain ends with the freeze register at 0, the black chain with the level register at
// 127, the 7f of kFadeBack.
INSTANTIATE_TEST_SUITE_P(
    Modes, DisplayEnds,
    ::testing::Values(EndCase {"FreezeTestNormalEndsUnfrozen", {FreezeDisp, TestPatten, NormalDisp}, kFpgaFreeze, 0},
                      EndCase {"BlackTestNormalEndsAtFullLevel", {KillDisp, TestPatten, NormalDisp}, kFpgaFadeLevel,
                               127}),
    [](const ::testing::TestParamInfo<EndCase>& info) { return std::string(info.param.name); });

struct LevelCase {
    const char* name;
    uint8_t bri, space, spd;
    Events writes; // the level registers
};

void PrintTo(const LevelCase& c, std::ostream* os) { *os << c.name; }

class TestPatternLevels : public DisplayFixture, public ::testing::WithParamInterface<LevelCase> {};

TEST_P(TestPatternLevels, CountFromZeroInTheFpga)
{
    const LevelCase& c = GetParam();
    // The test mode has to be on first, since the settings handler writes nothing in other modes.
    // The new levels go in afterwards, and just the handler's own writes are compared.
    apply(TestPatten);
    global()->VR_State.TestBriValue = c.bri;
    global()->VR_State.TestSpaceValue = c.space;
    global()->VR_State.TestSpdValue = c.spd;
    const size_t from = events().size();
    {
        ModelGuard model;
        global()->TestPattenChangedHandler();
    }
    const Events all = events();
    // The pattern number stays at the 5 from SetUp. The handler clears the mode register, writes
    // the number and the three levels, and latches once at the end, so the levels take effect
    // together.
    EXPECT_EQ(join({{"3000=00", "3007=05"}, c.writes, {"latch 01"}}), Events(all.begin() + static_cast<long>(from),
                                                                             all.end()));
}

// For 1 to 4, brightness and speed reach the register as 4 less the value, so 1 gives 03 and 4
// gives 00. Spacing goes in as the value less 1: 8 gives 07 and 0 becomes ff. A brightness or
// speed of 0 is expected as 00, the same as for 4.
INSTANTIATE_TEST_SUITE_P(
    Levels, TestPatternLevels,
    ::testing::Values(LevelCase {"Lowest", 1, 1, 1, {"3008=03", "3009=00", "300a=03"}},
                      LevelCase {"Highest", 4, 8, 4, {"3008=00", "3009=07", "300a=00"}},
                      // A level 0 of the record wraps like the byte it is.
                      LevelCase {"ZeroWraps", 0, 0, 0, {"3008=00", "3009=ff", "300a=00"}}),
    [](const ::testing::TestParamInfo<LevelCase>& info) { return std::string(info.param.name); });

TEST_F(DisplayFixture, TestPatternSettingsWaitForTheTestMode)
{
    apply(NormalDisp);
    const size_t from = events().size();
    // The guard is held to the end of the test; events() takes the event mutex and not the model
    // lock, so it can be called meanwhile.
    ModelGuard model;
    global()->TestPattenChangedHandler();
    EXPECT_EQ(from, events().size());
}

// The source size must follow what the FPGA reports, and a reported 0 x 0 must turn into 1920 x
// 1080.
struct CustomCase {
    const char* name;
    uint16_t width, height; // what the FPGA reports at 0x3020
    int32_t sourceWidth, sourceHeight;
};

void PrintTo(const CustomCase& c, std::ostream* os) { *os << c.name; }

class CustomPattern : public DisplayFixture, public ::testing::WithParamInterface<CustomCase> {};

TEST_P(CustomPattern, ShowsItsSourceThroughLayerZeroUntilTheNormalMode)
{
    const CustomCase& c = GetParam();
    // Width and height go in low byte first: 1280 is 0x0500 and becomes 00 05, 720 is 0x02D0 and
    // becomes D0 02.
    const uint8_t size[4] = {static_cast<uint8_t>(c.width), static_cast<uint8_t>(c.width >> 8),
                             static_cast<uint8_t>(c.height), static_cast<uint8_t>(c.height >> 8)};
    ASSERT_EQ(0, WriteFPGABlock(0, 0x3020, 4, size));
    // 255 in the record asks for the custom pattern. The field TestPatten holds the pattern
    // number, while the constant of the same name in the next line is the display mode.
    global()->VR_State.TestPatten = 255;
    const Events shown = apply(TestPatten);
    EXPECT_EQ(1u, global()->TestCustomDisp_flag);
    EXPECT_EQ(c.sourceWidth, global()->TestCustomSrcPos.width);
    EXPECT_EQ(c.sourceHeight, global()->TestCustomSrcPos.height);
    // No pattern number: layer 0 is programmed (and latched) for the pattern's source, then 3 selects it.
    EXPECT_EQ((Events {"3000=00", "latch 01", "latch 04", "3000=03", "3008=01", "3009=04", "300a=01", "latch 01"}),
              shown);
    EXPECT_FALSE(layerWrites().empty()) << "layer 0 shows the pattern's source";

    // Counted before the way back, because the pattern has already written to the layer area; just
    // a further rise shows that leaving the mode programs a layer again.
    const size_t layersBefore = layerWrites().size();
    apply(NormalDisp);
    EXPECT_EQ(0u, global()->TestCustomDisp_flag);
    EXPECT_GT(layerWrites().size(), layersBefore) << "layer 0 shows its window again";
}

INSTANTIATE_TEST_SUITE_P(Custom, CustomPattern,
                         ::testing::Values(CustomCase {"SizeFromTheFpga", 1280, 720, 1280, 720},
                                           CustomCase {"NoSizeIs1080p", 0, 0, 1920, 1080}),
                         [](const ::testing::TestParamInfo<CustomCase>& info) { return std::string(info.param.name); });

TEST_F(DisplayFixture, OnlyTheTestModeCountsAsTheTestDisplay)
{
    for (uint8_t mode : std::vector<uint8_t> {NormalDisp, FreezeDisp, KillDisp, TestPatten, 7}) {
        // The field is set without calling the handler, so the answer must come from the mode in
        // the record and not from the flags an applied mode leaves.
        global()->VR_State.DispMode = mode;
        EXPECT_EQ(mode == TestPatten ? 1 : 0, global()->GetOutModeDispTest()) << int(mode);
    }
}

// ---------------------------------------------------------------------------------------------------------------
// Start-up checks and splicing

struct InputRepairCase {
    const char* name;
    // What is put in flash for group 5; the fields that start with "loaded" are what memory must
    // hold afterwards. Frame rates are in hundredths of a hertz, so 6000 is 60 Hz.
    uint16_t hor, ver, frame;
    uint8_t hdcpOff, audio;
    uint16_t loadedHor, loadedVer, loadedFrame;
    uint8_t loadedHdcpOff, loadedAudio;
    // Lines the repairs leave: Error for a value someone stored, Info for one that was never written.
    int errorLines, erasedLines;
};

void PrintTo(const InputRepairCase& c, std::ostream* os) { *os << c.name; }

class InputRepair : public GriddHarness, public ::testing::WithParamInterface<InputRepairCase> {
protected:
    // Info lines have to reach the trace file, because the test counts them to tell an erased
    // value from a bad one; the default level is put back in TearDown.
    void SetUp() override
    {
        GriddHarness::SetUp();
        g_logLevel = 3; // every level
        CTrace::instance()->reset_for_test();
    }
    void TearDown() override
    {
        // The level and the trace object are global and outlive the test, so both are put back
        // before the next one runs.
        g_logLevel = 4;
        CTrace::instance()->reset_for_test();
        GriddHarness::TearDown();
    }

    // Trace lines of `level` ("Error", "Info") that hold `text`.
    static int traced(const std::string& level, const std::string& text)
    {
        // A line counts once if it holds both the level mark and the text. The comparison yields 0
        // or 1, which is added to the count.
        std::istringstream lines(readFile(CTrace::instance()->current_file_name()));
        std::string line;
        int n = 0;
        while (std::getline(lines, line))
            n += line.find("] " + level + ":") != std::string::npos && line.find(text) != std::string::npos;
        return n;
    }
};

TEST_P(InputRepair, StoredInputSettingsLoadInRange)
{
    const InputRepairCase& c = GetParam();
    InputSetPara_T stored;
    // Clears any padding as well, so the bytes written to flash are fully defined when they are
    // compared at the end.
    std::memset(&stored, 0, sizeof stored);
    for (int g = 0; g < 8; ++g) {
        // The eight groups start with values that are in range, so a trace line counted below can
        // only come from group 5, which gets the values of the case next.
        stored.InRes[g] = InResPara_T {1920, 1080, 6000};
        stored.InPlus[g] = InPlusPara_T {0, 1};
    }
    stored.InRes[5] = InResPara_T {c.hor, c.ver, c.frame};
    stored.InPlus[5] = InPlusPara_T {c.hdcpOff, c.audio};
    writeFlash(zorv::kFlashInputSetRecord, bytesOf(stored));

    Data_Global::getInstance()->UpdateInputPara();

    const InputSetPara_T& loaded = InputSource::getInstance()->InSetPara;
    // The unary plus copies the field into an int, so EXPECT_EQ binds its reference to that copy
    // and not to a field of the record.
    EXPECT_EQ(c.loadedHor, +loaded.InRes[5].InResHor);
    EXPECT_EQ(c.loadedVer, +loaded.InRes[5].InResVer);
    EXPECT_EQ(c.loadedFrame, +loaded.InRes[5].InResFrame);
    EXPECT_EQ(c.loadedHdcpOff, loaded.InPlus[5].HdcpOff);
    EXPECT_EQ(c.loadedAudio, loaded.InPlus[5].AudioSet);
    EXPECT_EQ(1920, +loaded.InRes[4].InResHor) << "the other groups as stored";
    // The repair happens in memory alone; the stored bytes must be unchanged, even for the erased
    // record.
    EXPECT_EQ(bytesOf(stored), flash(zorv::kFlashInputSetRecord, sizeof stored)) << "not written back";
    EXPECT_EQ(c.errorLines, traced("Error", "stored input "));
    EXPECT_EQ(c.erasedLines, traced("Info", "of group 5 never written (erased flash), set to "));
}

// The cases sit close to the limits: width 799 and 4096 fall back to 3840 while 4095 stays, height
// 599 and 4096 fall back to 1080, and rates 2299 and 12001 to 6000 while 2300 stays. Just the bad
// value is replaced: 799 x 1080 loads as 3840 x 1080. HDCP 2 and audio 3 become 0 without an Error
// line. The erased record leaves three Info lines and no Error.
INSTANTIATE_TEST_SUITE_P(
    Repairs, InputRepair,
    ::testing::Values(
        InputRepairCase {"InRange", 1280, 720, 5000, 1, 2, 1280, 720, 5000, 1, 2, 0, 0},
        InputRepairCase {"NarrowWidth", 799, 1080, 6000, 0, 0, 3840, 1080, 6000, 0, 0, 1, 0},
        // The EDID the input presents states sizes up to 4095 (12-bit fields).
        InputRepairCase {"WidestWidthStays", 4095, 1080, 6000, 0, 0, 4095, 1080, 6000, 0, 0, 0, 0},
        InputRepairCase {"TooWideForTheEdid", 4096, 1080, 6000, 0, 0, 3840, 1080, 6000, 0, 0, 1, 0},
        InputRepairCase {"HighestHeightStays", 1920, 4095, 6000, 0, 0, 1920, 4095, 6000, 0, 0, 0, 0},
        InputRepairCase {"TooHighForTheEdid", 1920, 4096, 6000, 0, 0, 1920, 1080, 6000, 0, 0, 1, 0},
        InputRepairCase {"LowHeight", 1920, 599, 6000, 0, 0, 1920, 1080, 6000, 0, 0, 1, 0},
        InputRepairCase {"SlowFrame", 1920, 1080, 2299, 0, 0, 1920, 1080, 6000, 0, 0, 1, 0},
        InputRepairCase {"SlowestFrameStays", 1920, 1080, 2300, 0, 0, 1920, 1080, 2300, 0, 0, 0, 0},
        InputRepairCase {"FastFrame", 1920, 1080, 12001, 0, 0, 1920, 1080, 6000, 0, 0, 1, 0},
        InputRepairCase {"HdcpAndAudioBeyond", 1920, 1080, 6000, 2, 3, 1920, 1080, 6000, 0, 0, 0, 0},
        InputRepairCase {"ErasedFlash", 0xFFFF, 0xFFFF, 0xFFFF, 0xFF, 0xFF, 3840, 1080, 6000, 0, 0, 0, 3}),
    [](const ::testing::TestParamInfo<InputRepairCase>& info) { return std::string(info.param.name); });

// The flash contents and what must be in memory after loading: the two resolutions and the flag
// that tells whether the preview output is in use.
struct OutputRepairCase {
    const char* name;
    OutResPara_T stored;
    uint8_t previewFlag;
    OutResPara_T loaded;
    uint8_t loadedFlag;
};

void PrintTo(const OutputRepairCase& c, std::ostream* os) { *os << c.name; }

class OutputRepair : public GriddHarness, public ::testing::WithParamInterface<OutputRepairCase> {};

TEST_P(OutputRepair, StoredResolutionsLoadInRangeAndAreApplied)
{
    const OutputRepairCase& c = GetParam();
    // Both records have to be in flash before UpdateOutRes, which reads them and applies the
    // result in one go.
    writeFlash(zorv::kFlashOutputResRecord, bytesOf(c.stored));
    writeFlash(zorv::kFlashPreviewOutputFlag, {c.previewFlag});
    {
        ModelGuard model;
        Data_Global::getInstance()->UpdateOutRes();
    }
    Data_Screen* screen = Data_Screen::getInstance();
    // Compares the record byte by byte, so a repair that touched a field it should leave alone
    // fails too.
    EXPECT_EQ(bytesOf(c.loaded), bytesOf(screen->SolutionParaReg));
    EXPECT_EQ(c.loadedFlag, screen->pvw_output_change_flg);
    EXPECT_EQ(bytesOf(c.stored), flash(zorv::kFlashOutputResRecord, sizeof c.stored)) << "not written back";
    // The programme output got its timing: the output block and its latch.
    bool timing = false;
    // It is enough that the write occurs somewhere in the recorded list: a single byte 1 at
    // 0x30020 on FPGA 0.
    for (const FpgaWrite& w : fpgaWrites())
        timing = timing || (w.index == 0 && w.addr == 0x30020 && w.data == Bytes {1});
    EXPECT_TRUE(timing);
}

// The values the repairs fall back to: 1920 x 1080 at 60 Hz for both outputs, with 0, 10, 0 as the
// programme's three choices.
constexpr OutResPara_T kOut1080 {{0, 10, 0, 1920, 1080, 6000}, {0, 1920, 1080, 6000}};

// A programme width may be 16 to 3840, while 63 is already too narrow for the preview and 64
// stays. A rate of 2399 is too slow for an output, although an input keeps 2300. The flag is
// loaded on its own: 1 stays 1 while the preview width is repaired, and the erased 0xFF becomes 0.
INSTANTIATE_TEST_SUITE_P(
    Repairs, OutputRepair,
    ::testing::Values(
        OutputRepairCase {"InRange", {{0, 3, 2, 1280, 720, 5000}, {0, 1024, 768, 6000}}, 0,
                          {{0, 3, 2, 1280, 720, 5000}, {0, 1024, 768, 6000}}, 0},
        OutputRepairCase {"ProgrammeWidth15", {{0, 10, 0, 15, 1080, 6000}, {0, 1920, 1080, 6000}}, 0, kOut1080, 0},
        OutputRepairCase {"ProgrammeWidth3841", {{0, 10, 0, 3841, 1080, 6000}, {0, 1920, 1080, 6000}}, 0, kOut1080, 0},
        OutputRepairCase {"ProgrammeWidth16Stays", {{0, 10, 0, 16, 1080, 6000}, {0, 1920, 1080, 6000}}, 0,
                          {{0, 10, 0, 16, 1080, 6000}, {0, 1920, 1080, 6000}}, 0},
        OutputRepairCase {"PreviewWidth63", {{0, 10, 0, 1920, 1080, 6000}, {0, 63, 1080, 6000}}, 1, kOut1080, 1},
        OutputRepairCase {"PreviewWidth64Stays", {{0, 10, 0, 1920, 1080, 6000}, {0, 64, 1080, 6000}}, 1,
                          {{0, 10, 0, 1920, 1080, 6000}, {0, 64, 1080, 6000}}, 1},
        OutputRepairCase {"ChoicesAndRates", {{7, 17, 12, 1920, 1080, 2399}, {5, 1920, 1080, 12001}}, 0, kOut1080, 0},
        // An erased record, and an erased flag that counts as the programme output alone.
        OutputRepairCase {"Erased",
                          {{0xFF, 0xFF, 0xFF, 0xFFFF, 0xFFFF, 0xFFFF}, {0xFF, 0xFFFF, 0xFFFF, 0xFFFF}},
                          0xFF,
                          kOut1080,
                          0}),
    [](const ::testing::TestParamInfo<OutputRepairCase>& info) { return std::string(info.param.name); });

// Shared by the live switch and the restart test: the splicing switch, the flag that picks the
// output, and the first screen's position and size before and after.
struct ScreenCase {
    const char* name;
    uint8_t splicing;
    uint8_t previewFlag;
    ScreenPos_T before;
    ScreenPos_T after;
};

void PrintTo(const ScreenCase& c, std::ostream* os) { *os << c.name; }

class Splicing : public WindowsFixture, public ::testing::WithParamInterface<ScreenCase> {};

TEST_P(Splicing, DecidesWhetherTheScreenCoversTheOutput)
{
    const ScreenCase& c = GetParam();
    Data_Screen* screen = Data_Screen::getInstance();
    // The two outputs have different sizes on purpose, so the resulting screen shows which of them
    // was taken as the measure.
    screen->SolutionParaReg.OutputRes.OutResHor = 1920;
    screen->SolutionParaReg.OutputRes.OutResVer = 1080;
    screen->SolutionParaReg.MvrRes.OutResHor = 1280;
    screen->SolutionParaReg.MvrRes.OutResVer = 720;
    screen->pvw_output_change_flg = c.previewFlag;
    screen->Screen2ParaReg.ScrNo[0] = c.before;
    // Starts at 4 so that a change to 1 can be seen; with splicing off the count must stay at 4.
    screen->Screen2ParaReg.ScrTotal = 4;
    global()->VR_State.SplicSwitch = c.splicing;
    {
        ModelGuard model;
        global()->SplicingParaChangedHandle();
    }
    EXPECT_EQ(bytesOf(c.after), bytesOf(screen->Screen2ParaReg.ScrNo[0]));
    // The layers follow the screen and are latched together.
    bool latched = false;
    // The layers' latch is the byte 04 at address 0, unlike the 01 that latches the display mode.
    for (const FpgaWrite& w : fpgaWrites())
        latched = latched || (w.index == 0 && w.addr == 0 && w.data == Bytes {0x04});
    EXPECT_TRUE(latched);
    EXPECT_EQ(c.splicing != 0 ? 1 : 4, screen->Screen2ParaReg.ScrTotal) << "one screen with splicing on";
}

// With splicing off the screen becomes the whole output: 1920 x 1080, or the preview's 1280 x 720
// when the flag is 1. With it on, position and fitting sizes stay. A width of 2000 is cut to 1920
// even though the screen starts at 100, so the size is held against the output's size and not
// against its right edge. A height of 15 is too small and becomes the full 720, while the position
// of -10 is kept.
INSTANTIATE_TEST_SUITE_P(
    Screens, Splicing,
    ::testing::Values(ScreenCase {"OffCoversTheProgramme", 0, 0, {100, 50, 800, 600}, {0, 0, 1920, 1080}},
                      ScreenCase {"OffCoversThePreview", 0, 1, {100, 50, 800, 600}, {0, 0, 1280, 720}},
                      ScreenCase {"OnKeepsTheScreen", 1, 0, {100, 50, 800, 600}, {100, 50, 800, 600}},
                      ScreenCase {"OnClampsTooWide", 1, 0, {100, 50, 2000, 600}, {100, 50, 1920, 600}},
                      ScreenCase {"OnClampsTooSmall", 1, 1, {-10, 5, 800, 15}, {-10, 5, 800, 720}}),
    [](const ::testing::TestParamInfo<ScreenCase>& info) { return std::string(info.param.name); });

// A restart: the stored screen record is loaded before the output resolutions are, and is then placed on the
// output they give.
class ScreenAtStart : public GriddHarness, public ::testing::WithParamInterface<ScreenCase> {};

TEST_P(ScreenAtStart, TheStoredScreenIsKeptInsideTheStoredOutput)
{
    const ScreenCase& c = GetParam();
    // Built on the default record so that just the splicing switch differs from a usual start.
    GeneralVal_T general = DefaultGeneralRecord();
    general.SplicSwitch = c.splicing;
    writeFlash(zorv::kFlashGeneralRecord, bytesOf(general));
    ScreenPara_T stored {};
    stored.ScrTotal = 1;
    stored.ScrRow = 1;
    stored.ScrCols = 1;
    stored.ScrNo[0] = c.before;
    writeFlash(zorv::kFlashScreenRecord, bytesOf(stored));
    const OutResPara_T out {{0, 10, 0, 1920, 1080, 6000}, {0, 1280, 720, 6000}};
    writeFlash(zorv::kFlashOutputResRecord, bytesOf(out));
    writeFlash(zorv::kFlashPreviewOutputFlag, {c.previewFlag});

    // Loads the general and screen records from flash; UpdateOutRes then fits the screen to the
    // output. The order is the point of the test: at the time of the first call the output size
    // from flash is not known yet.
    Data_Global::getInstance()->InitParaTableFromFlash();
    {
        ModelGuard model;
        Data_Global::getInstance()->UpdateOutRes();
    }
    EXPECT_EQ(bytesOf(c.after), bytesOf(Data_Screen::getInstance()->Screen2ParaReg.ScrNo[0]));
    ScreenPara_T written {};
    const Bytes back = flash(zorv::kFlashScreenRecord, sizeof written);
    // Copied out byte by byte, since the buffer need not be aligned for the struct. Unlike the
    // input and output records, the screen record is written back after it has been placed.
    std::memcpy(&written, back.data(), sizeof written);
    EXPECT_EQ(bytesOf(c.after), bytesOf(written.ScrNo[0])) << "the record stored again";
}

// A width of 1600 is too wide for the 1280 preview and is cut to it. The width 0xFFFF and height 0
// both become the output's own, 1920 x 1080, and the position 8, 4 survives. With splicing off the
// stored area is given up for the full output.
INSTANTIATE_TEST_SUITE_P(
    Restarts, ScreenAtStart,
    ::testing::Values(ScreenCase {"SplicingKeepsTheLoadArea", 1, 0, {8, 4, 960, 540}, {8, 4, 960, 540}},
                      ScreenCase {"SplicingKeepsTheLoadAreaOnThePreview", 1, 1, {8, 4, 960, 540}, {8, 4, 960, 540}},
                      ScreenCase {"SplicingClampsTooWide", 1, 1, {8, 4, 1600, 540}, {8, 4, 1280, 540}},
                      ScreenCase {"SplicingRepairsErased", 1, 0, {8, 4, 0xFFFF, 0}, {8, 4, 1920, 1080}},
                      ScreenCase {"OffCoversTheOutput", 0, 0, {8, 4, 960, 540}, {0, 0, 1920, 1080}}),
    [](const ::testing::TestParamInfo<ScreenCase>& info) { return std::string(info.param.name); });

} // namespace
