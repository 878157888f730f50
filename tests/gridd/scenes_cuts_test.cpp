// Power cuts during scene writes: the daemon's process ends at a chosen flash write (the flash library's cut
// switch), in a child of the test, and the test, in the same root, plays the next start. A cut leaves a slot
// empty or whole, never one that reads as saved with records of two saves or erased ones; a slot an older
// daemon left so loads as the default scene.

#include "scenes_fixture.h"
#include "zorv_fault.h"
#include "zorv_flash.h"

#include <sys/wait.h>
#include <unistd.h>

using namespace ZORV_VNTC;
using namespace zorv::test;

namespace {

constexpr uint32_t kLoad = 0x13510100;
constexpr uint32_t kSave = 0x13510102;
constexpr uint32_t kClear = 0x13510104;
constexpr int kCutStatus = ZORV_FAULT_CUT_STATUS;
constexpr int kMostWrites = 40; // more than any scene command writes

class SceneCuts : public ScenesFixture {
protected:
    void TearDown() override
    {
        zorv_fault_clear_all();
        ScenesFixture::TearDown();
    }

    // Writes `data` at `reg` and runs the change worker in a child process that ends at its `cut`-th flash write
    // (never when 0); the child's exit status, -1 when it did not exit. What was queued before is run here first,
    // so that the writes counted are the request's.
    int inChild(uint32_t reg, const Bytes& data, int cut)
    {
        runChanges();
        const pid_t pid = ::fork();
        if (pid == 0) {
            if (cut > 0)
                zorv_fault_arm(ZORV_FAULT_FLASH_CUT, cut);
            const int ack = request(requestFrame(1, 1, reg, data)).ack;
            runChanges();
            ::_exit(ack);
        }
        int status = 0;
        if (pid < 0 || ::waitpid(pid, &status, 0) != pid || !WIFEXITED(status))
            return -1;
        return WEXITSTATUS(status);
    }
};

struct SaveCutCase {
    const char* name;
    bool before; // the slot holds an older scene
};

void PrintTo(const SaveCutCase& c, std::ostream* os) { *os << c.name; }

class SaveCut : public SceneCuts, public ::testing::WithParamInterface<SaveCutCase> {};

TEST_P(SaveCut, LeavesTheSlotEmptyOrTheNewSceneWhole)
{
    const Bytes erased(kSlotLength, 0xFF);
    fillLiveRecords();
    ASSERT_EQ(0, inChild(kSave, {3}, 0));
    const Bytes saved = slot(3);
    ASSERT_EQ(0xA8, saved[10]);
    // An older scene: the same but for its windows and its mosaic.
    Bytes older = saved;
    std::fill(older.begin() + 1024, older.begin() + 1024 + 160, 0x21);
    std::fill(older.begin() + 3840, older.begin() + 3840 + 48, 0x43);

    int cutAt = 1;
    for (; cutAt < kMostWrites; ++cutAt) {
        SCOPED_TRACE("cut at write " + std::to_string(cutAt));
        writeFlash(slotAddr(3), GetParam().before ? older : erased);
        const int status = inChild(kSave, {3}, cutAt);
        ASSERT_TRUE(status == kCutStatus || status == 0) << status;
        // What the next start finds in the slot.
        const Bytes s = slot(3);
        const bool empty = s[10] != 0xA8;
        const bool whole = s == saved || (GetParam().before && s == older);
        EXPECT_TRUE(empty || whole) << "a slot that reads as saved holds one scene whole";
        for (size_t i = 0; i < s.size() && !empty && !whole; ++i)
            if (s[i] != saved[i]) { ADD_FAILURE() << "differs at " << i; break; }
        if (status == 0) {
            EXPECT_EQ(saved, s);
            break;
        }
    }
    EXPECT_LT(cutAt, kMostWrites) << "the save ended";
    EXPECT_GT(cutAt, 2) << "the save writes more than its marker";
}

INSTANTIATE_TEST_SUITE_P(Saves, SaveCut,
                         ::testing::Values(SaveCutCase {"FirstSave", false}, SaveCutCase {"OverAnOlderScene", true}),
                         [](const ::testing::TestParamInfo<SaveCutCase>& info) { return info.param.name; });

// Clearing the working scene writes its default records over the slot of the settings in use: whatever write a
// cut ends it at, the next start shows one scene whole, the old one or a default one, never the windows of one and
// the mosaic of the other.
TEST_F(SceneCuts, AClearOfTheWorkingSceneCutAtAnyWriteStartsWithOneSceneWhole)
{
    fillLiveRecords();
    const WinValues_T liveWindows = layer()->WindowParaReg;
    const _InputMosaicPara_t liveMosaic = global()->MosaicPara;
    const Bytes defaultMosaic = bytesOf(defaults(false).mosaic);
    int cuts = 0;
    for (int cutAt = 1; cutAt < kMostWrites; ++cutAt) {
        SCOPED_TRACE("cut at write " + std::to_string(cutAt));
        layer()->WindowParaReg = liveWindows;
        global()->MosaicPara = liveMosaic;
        Data_Preset::getInstance()->SaveScene(10, 1, 0);
        const Bytes old = slot(10);
        const int status = inChild(kClear, {2, 7}, cutAt);
        ASSERT_TRUE(status == kCutStatus || status == 0) << status;

        // The next start: a new data model loads the working scene.
        Data_Layer::deleteInstance();
        layer()->UpLoadPVWScene();
        const Bytes s = slot(10);
        EXPECT_EQ(0xA8, s[10]);
        const Bytes windows = slice(s, 1024, 160);
        const Bytes mosaic = slice(s, 3840, 48);
        const bool oldWindows = windows == slice(old, 1024, 160);
        EXPECT_TRUE(oldWindows || windows == bytesOf(defaults(false).windows)
                    || windows == bytesOf(defaults(true).windows));
        EXPECT_TRUE(mosaic == slice(old, 3840, 48) || mosaic == defaultMosaic);
        EXPECT_EQ(oldWindows, mosaic == slice(old, 3840, 48)) << "the windows and the mosaic of one scene";
        if (status == 0)
            break;
        ++cuts;
    }
    EXPECT_GT(cuts, 10) << "the clear and the load after it write more than ten times";
}

// What an older daemon left when a save was cut after its header: the marker set, the records erased. Loading it
// applied the erased bytes (window 0 all 0xFF); it loads as the default scene.
TEST_F(SceneCuts, ASlotMarkedSavedWithErasedRecordsLoadsAsTheDefaultScene)
{
    Bytes torn(kSlotLength, 0xFF);
    const Bytes header = savedHeader(0);
    std::copy(header.begin(), header.end(), torn.begin());
    writeFlash(slotAddr(3), torn);

    ASSERT_EQ(0, write(kLoad, {3}));
    runChanges();

    EXPECT_EQ(bytesOf(defaults(true).windows), bytesOf(layer()->WindowParaReg));
    const Bytes working = slot(10);
    EXPECT_EQ(0xA8, working[10]);
    EXPECT_EQ(bytesOf(defaults(true).windows), slice(working, 1024, 160));
}

} // namespace
