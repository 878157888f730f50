// The audio output the FPGA is given (source channel and volume) for each choice of the general record, and the
// video bypass with the preview that follows it.

#include "data_common.h"
#include "windows_fixture.h"

#include <string>

using namespace ZORV_VNTC;
using namespace zorv::test;

namespace {

// The addresses the expected write lists are built from. Register 0x4000 takes two bytes in one
// write, source then volume, and 0x3030 takes the single bypass byte.
constexpr uint32_t kAudio = 0x4000;
constexpr uint32_t kBypass = 0x3030;

class AudioOutput : public WindowsFixture {
protected:
    void SetUp() override
    {
        // The base set-up goes first, then the flag, because AudioOutputSetHandler writes nothing
        // while power_up_done_flg is 0. Without this line the audio cases would see an empty write
        // list.
        WindowsFixture::SetUp();
        global()->power_up_done_flg = 1;
    }

    // Filters the recorded writes down to index 0 and keeps their order, so tests can compare
    // sequences. The result is a copy, which stays valid after clearFpgaWrites.
    std::vector<std::pair<uint32_t, Bytes>> videoWrites()
    {
        std::vector<std::pair<uint32_t, Bytes>> out;
        for (const FpgaWrite& w : fpgaWrites())
            if (w.index == 0)
                out.emplace_back(w.addr, w.data);
        return out;
    }
    // Asks for the instance on every call, so it still reaches the live table after a test has
    // called deleteInstance. The index is not checked.
    static InPlusPara_T& inputPlus(int g) { return InputSource::getInstance()->InSetPara.InPlus[g]; }
};

struct AudioCase {
    const char* name;
    uint8_t select;
    uint8_t window;   // the window whose switch, group and audio setting the case sets
    uint8_t windowOn;
    uint8_t group;
    uint8_t audioSet;
    uint8_t volume;
    // An int because 255 is a real expected byte, which leaves -1 free as the marker.
    int source;       // expected source byte; -1 the channel of `group`
    uint8_t written;  // expected volume byte
};

void PrintTo(const AudioCase& c, std::ostream* os) { *os << c.name; }

class AudioChoice : public AudioOutput, public ::testing::WithParamInterface<AudioCase> {};

TEST_P(AudioChoice, GivesTheFpgaItsSourceAndVolume)
{
    const AudioCase& c = GetParam();
    global()->VR_State.AudioOutputSelect = c.select;
    global()->VR_State.AudioVolume = c.volume;
    // The window index counts from 0 while the selection counts from 1: Window3OwnAudio selects 3
    // and sets up window 2.
    win(c.window).Switch = c.windowOn;
    win(c.window).GrpNo = c.group;
    // Group 255 stands for no group, so there is no input entry to set for it.
    if (c.group < 8)
        inputPlus(c.group).AudioSet = c.audioSet;
    global()->AudioOutputSetHandler();
    const uint8_t source = c.source < 0 ? channelOf(c.group) : static_cast<uint8_t>(c.source);
    // The whole list is compared, so a missing, extra or reordered write fails as well as a wrong
    // byte.
    const std::vector<std::pair<uint32_t, Bytes>> expected = {{kAudio, {source, c.written}}, {0x0000, {0x01}}};
    EXPECT_EQ(expected, videoWrites());
}

// Volumes scale from 0-100 to 0-128, rounded down: 50 gives 64, and 1 gives 1.28, so 1. Anything
// above 100 gives 128. Source 255 means no audio and 15 is the fixed channel.
INSTANTIATE_TEST_SUITE_P(
    Choices, AudioChoice,
    ::testing::Values(
        AudioCase {"Window1OwnAudio", 1, 0, 1, 3, 1, 100, -1, 128},
        AudioCase {"Window1Off", 1, 0, 0, 3, 1, 100, 255, 128},
        AudioCase {"Window3OwnAudio", 3, 2, 1, 1, 1, 50, -1, 64},
        AudioCase {"InputOnTheFixedChannel", 2, 1, 1, 2, 2, 100, 15, 128},
        AudioCase {"InputWithoutAudio", 1, 0, 1, 3, 0, 100, 255, 128},
        AudioCase {"InputAudioSetUnknown", 1, 0, 1, 3, 7, 100, 0, 128},
        AudioCase {"FixedChannelWhateverTheWindows", 0xF0, 0, 0, 3, 0, 100, 15, 128},
        AudioCase {"Off", 0, 0, 1, 3, 1, 100, 255, 128},
        // Only three windows: 4 passes the start-up check and names none.
        AudioCase {"SelectionFourIsNone", 4, 0, 1, 3, 1, 100, 255, 128},
        AudioCase {"SelectionPastTheWindowsIsNone", 200, 0, 1, 3, 1, 100, 255, 128},
        AudioCase {"WindowWithoutAGroup", 1, 0, 1, 255, 1, 100, 255, 128},
        AudioCase {"VolumeOne", 1, 0, 1, 3, 1, 1, -1, 1},
        AudioCase {"VolumeZero", 1, 0, 1, 3, 1, 0, -1, 0},
        AudioCase {"VolumeAbove100IsFull", 1, 0, 1, 3, 1, 101, -1, 128},
        AudioCase {"VolumeFarAbove100IsFull", 1, 0, 1, 3, 1, 255, -1, 128}),
    [](const ::testing::TestParamInfo<AudioCase>& i) { return std::string(i.param.name); });

TEST_F(AudioOutput, AGroupWithoutASourceHasNoOwnAudio)
{
    // Without any board the source table is empty.
    InputSource::deleteInstance();
    global()->VR_State.AudioOutputSelect = 1;
    global()->VR_State.AudioVolume = 100;
    win(0).GrpNo = 0;
    inputPlus(0).AudioSet = 1;
    global()->AudioOutputSetHandler();
    // AudioSet 2 leads to the fixed channel, which needs no source, so 15 is expected where the
    // group's own audio gave 255.
    inputPlus(0).AudioSet = 2;
    global()->AudioOutputSetHandler();
    const std::vector<std::pair<uint32_t, Bytes>> expected = {
        {kAudio, {255, 128}}, {0x0000, {0x01}}, {kAudio, {15, 128}}, {0x0000, {0x01}}};
    EXPECT_EQ(expected, videoWrites());
}

TEST_F(AudioOutput, NothingIsWrittenBeforeThePowerUpDelayIsOver)
{
    // Undoes the flag from SetUp. Selection 0xF0 depends on no window, so only the flag can
    // explain the missing writes.
    global()->power_up_done_flg = 0;
    global()->VR_State.AudioOutputSelect = 0xF0;
    global()->AudioOutputSetHandler();
    EXPECT_TRUE(videoWrites().empty());
}

TEST_F(AudioOutput, BypassIsWrittenAndThePreviewShowsWindow0sInput)
{
    Data_Screen::getInstance()->SolutionParaReg.MvrRes.OutResHor = 1280;
    Data_Screen::getInstance()->SolutionParaReg.MvrRes.OutResVer = 720;
    Data_Screen::getInstance()->pvw_output_change_flg = 1;
    global()->VR_State.VideoBypass = 1;
    global()->GriddBypassHandler();
    const std::vector<std::pair<uint32_t, Bytes>> writes = videoWrites();
    // Fatal on a wrong count, since the checks below index up to writes[5].
    ASSERT_EQ(7u, writes.size());
    EXPECT_EQ(kBypass, writes[0].first);
    EXPECT_EQ(Bytes {1}, writes[0].second);
    EXPECT_EQ(0x0000u, writes[1].first);
    EXPECT_EQ(Bytes {0x01}, writes[1].second);
    // The preview scaler shows group 0's 1920 x 1080 at the preview size.
    const auto preview = scalerRecords(3, pairOf(1, 0, 0, {0, 0, 1920, 1080}, {0, 0, 1280, 720}, {0, 0, 1280, 720}));
    EXPECT_EQ(0x23000u, writes[4].first);
    EXPECT_EQ(preview.first, writes[4].second);
    EXPECT_EQ(0x23040u, writes[5].first);
    EXPECT_EQ(preview.second, writes[5].second);

    // Drops the first call's writes, so index 0 below is the first write of switching bypass off.
    clearFpgaWrites();
    global()->VR_State.VideoBypass = 0;
    global()->GriddBypassHandler();
    ASSERT_FALSE(videoWrites().empty());
    EXPECT_EQ(kBypass, videoWrites()[0].first);
    EXPECT_EQ(Bytes {0}, videoWrites()[0].second);
}

} // namespace
