// Scene commands through the scene-setting registers: which command a write queues, what the change worker then
// does to the scene slots in flash and to the live records, and what the panel is told.

#include "scenes_fixture.h"

using namespace ZORV_VNTC;
using namespace zorv::test;

namespace {

// Sends register writes and reads through the scene fixture and compares the answers, the queued
// scene commands, the slot bytes in flash, the live records and the panel reports with expected
// values. A parameterized group hooks the dispatcher to capture the command a write queues; the
// later tests let commands run and look at their effect. Slots 0 to 9 hold stored scenes and slot
// 10 the working scene, and a slot counts as valid only when its byte 10 is 0xA8. Tests that count
// panel reports call clearSent() after their preparation, so that only the command under test is
// measured.
constexpr uint32_t kTransfer = 0x13510000;
// Written, this register queues a load; read, it returns the load record instead, so its two
// directions are tested separately.
constexpr uint32_t kLoad = 0x13510100;
constexpr uint32_t kSave = 0x13510102;
constexpr uint32_t kClear = 0x13510104;
constexpr uint32_t kCopy = 0x13510106;
constexpr uint32_t kList = 0x13511000;

// ---------------------------------------------------------------------------------------------------------------
// What a write queues.

struct CommandCase {
    // Also becomes the suffix of the generated test name, so it must be unique in the table and
    // hold only letters, digits and underscores, as googletest requires.
    const char* name;
    uint32_t reg;
    Bytes data;
    uint8_t code;
    // 0 is accepted and 7 refused. Acceptance does not imply a queued command: a write of the
    // wrong length or to another register can be answered 0 and still queue nothing.
    uint8_t ack;
    Bytes queued; // the 14-byte scene command; empty when nothing is queued
};

// googletest finds this by argument-dependent lookup and prints the case name in failures instead
// of a dump of the struct's bytes.
void PrintTo(const CommandCase& c, std::ostream* os) { *os << c.name; }

class SceneCommandWrites : public ScenesFixture, public ::testing::WithParamInterface<CommandCase> {
protected:
    void SetUp() override
    {
        ScenesFixture::SetUp();
        // The hook collects the blocks in place of their normal handling, so these cases check the
        // command itself and not its effect on flash.
        McuIProcessThread::instance()->SetDispatchForTest([this](MCUProcessDataBlock* b) {
            EXPECT_EQ(SceneParaKey, b->m_key);
            EXPECT_EQ(kPcTask, b->ipcHeader.uiid);
            // The bytes are copied out, so the later comparison does not depend on how long the
            // block lives.
            m_queued.emplace_back(b->getData(), b->getData() + b->getDataLen());
        });
    }
    void TearDown() override
    {
        // The hook captures this fixture while the thread object is reached through a singleton.
        // It has to be removed before the fixture is destroyed, or a later dispatch would call
        // into a dead object.
        McuIProcessThread::instance()->SetDispatchForTest(nullptr);
        ScenesFixture::TearDown();
    }
    std::vector<Bytes> m_queued;
};

TEST_P(SceneCommandWrites, QueueTheirCommandOrNothing)
{
    // The answer is checked before runChanges(), because the acknowledgement belongs to the
    // request and is given before the queued change is dispatched.
    const CommandCase& c = GetParam();
    const Answer a = request(requestFrame(1, c.code, c.reg, c.data));
    EXPECT_EQ(c.ack, a.ack);
    EXPECT_TRUE(a.data.empty());
    runChanges();
    if (c.queued.empty()) {
        EXPECT_TRUE(m_queued.empty());
    } else {
        // ASSERT rather than EXPECT, since the next line indexes the vector and must not run when
        // nothing was queued.
        ASSERT_EQ(1u, m_queued.size());
        EXPECT_EQ(c.queued, m_queued[0]);
    }
}

// In the queued bytes, the operation is a little-endian 32-bit number at 0, the scene type another
// at 4, the scene at byte 8 and the copy target at byte 13. Copy data {0, 3, 0, 10} thus gives
// operation 3, scene 3 and target 0x0A. Clear with type 2 drops the slot number, so {2, 7} becomes
// type 2, scene 0. Number 254 clears the stored scenes and replaces even an unknown type by 0.
// Transfer writes queue nothing, although they are checked against the slot range and type.
INSTANTIATE_TEST_SUITE_P(
    Registers, SceneCommandWrites,
    ::testing::Values(
        CommandCase {"LoadStored", kLoad, {3}, 1, 0, hexBytes("00 00 00 00 00 00 00 00 03 00 00 00 00 00")},
        CommandCase {"LoadWorking", kLoad, {10}, 1, 0, hexBytes("00 00 00 00 00 00 00 00 0A 00 00 00 00 00")},
        CommandCase {"LoadPastTheSlots", kLoad, {11}, 1, 7, {}},
        CommandCase {"Save", kSave, {5}, 1, 0, hexBytes("01 00 00 00 00 00 00 00 05 00 00 00 00 00")},
        CommandCase {"SavePastTheSlots", kSave, {200}, 1, 7, {}},
        CommandCase {"ClearStored", kClear, {0, 3}, 1, 0, hexBytes("02 00 00 00 00 00 00 00 03 00 00 00 00 00")},
        CommandCase {"ClearWorkingNotSlot7", kClear, {2, 7}, 1, 0,
                     hexBytes("02 00 00 00 02 00 00 00 00 00 00 00 00 00")},
        CommandCase {"ClearAllWhateverTheType", kClear, {5, 254}, 1, 0,
                     hexBytes("02 00 00 00 00 00 00 00 FE 00 00 00 00 00")},
        CommandCase {"ClearUnknownType", kClear, {1, 3}, 1, 7, {}},
        CommandCase {"ClearPastTheSlots", kClear, {0, 11}, 1, 7, {}},
        CommandCase {"CopyToTheWorkingSlot", kCopy, {0, 3, 0, 10}, 1, 0,
                     hexBytes("03 00 00 00 00 00 00 00 03 00 00 00 00 0A")},
        CommandCase {"CopyPastTheSlots", kCopy, {0, 3, 0, 11}, 1, 7, {}},
        CommandCase {"CopyFromPastTheSlots", kCopy, {0, 12, 0, 3}, 1, 7, {}},
        CommandCase {"LoadOfTwoBytes", kLoad, {3, 0}, 1, 0, {}},
        CommandCase {"ClearOfOneByte", kClear, {0}, 1, 0, {}},
        CommandCase {"AnotherRegister", 0x13510200, {1}, 1, 0, {}},
        CommandCase {"WriteWithoutData", kSave, {}, 1, 7, {}},
        CommandCase {"UnknownCode", kSave, {3}, 2, 7, {}},
        CommandCase {"TransferWorking", kTransfer, {10, 2}, 1, 0, {}},
        CommandCase {"TransferStored", kTransfer, {4, 0}, 1, 0, {}},
        CommandCase {"TransferStoredAsWorking", kTransfer, {3, 2}, 1, 7, {}},
        CommandCase {"TransferPastTheSlots", kTransfer, {11, 0}, 1, 7, {}}),
    [](const ::testing::TestParamInfo<CommandCase>& info) { return std::string(info.param.name); });

TEST_F(ScenesFixture, TransferSceneIsTheSlotTheSceneDataCarries)
{
    // The starting value 0 differs from the slot chosen next, so the 4 below can only come from
    // the accepted write. The refused write must then leave that choice standing, or a running
    // selection would be lost through a bad request.
    EXPECT_EQ(0, Data_Preset::getInstance()->SceneFlag[0]);
    ASSERT_EQ(0, write(kTransfer, {4, 0}));
    EXPECT_EQ(4, Data_Preset::getInstance()->SceneFlag[0]);
    ASSERT_EQ(7, write(kTransfer, {3, 2}));
    EXPECT_EQ(4, Data_Preset::getInstance()->SceneFlag[0]);
}

// ---------------------------------------------------------------------------------------------------------------
// Reads.

TEST_F(ScenesFixture, TheSceneListNamesTheValidSlotsInExactlyTheLengthAsked)
{
    // Only the marker byte is written: the list depends on it alone and not on the rest of the
    // slot.
    for (uint32_t n : {0u, 4u, 10u})
        writeFlash(slotAddr(n) + 10, {0xA8});
    writeFlash(slotAddr(5) + 10, {0xA7}); // any other marker: empty
    const Answer a = read(kList, 37);
    EXPECT_EQ(0, a.ack);
    // A count comes first, then a pair of slot number and type for each valid slot: 3 entries, (0,
    // 0), (4, 0) and (10, 2). Type 2 marks the working slot. The rest of the 37 bytes is zero.
    Bytes expected = hexBytes("03 00 00 04 00 0A 02");
    expected.resize(37, 0);
    EXPECT_EQ(expected, a.data);
    // A short read cuts the list even inside a pair: four bytes end after slot number 4, without
    // its type. The count still says 3, so a reader cannot take it as the number of entries
    // received.
    EXPECT_EQ(hexBytes("03 00 00 04"), read(kList, 4).data);
    EXPECT_EQ(0, read(kList, 0).ack);
    EXPECT_TRUE(read(kList, 0).data.empty());
}

TEST_F(ScenesFixture, TheLoadRegisterReadsTheSceneLoadRecord)
{
    // Two different values show which byte comes first. One or two bytes can be read; three exceed
    // the record and yield an accepted answer without data, not a padded one.
    Data_Preset::getInstance()->LoadScene = _LoadScene_T {6, 9};
    EXPECT_EQ(Bytes {6}, read(kLoad, 1).data);
    EXPECT_EQ(hexBytes("06 09"), read(kLoad, 2).data);
    const Answer longer = read(kLoad, 3);
    EXPECT_EQ(0, longer.ack);
    EXPECT_TRUE(longer.data.empty());
    EXPECT_TRUE(read(kSave, 1).data.empty());
}

// ---------------------------------------------------------------------------------------------------------------
// Save.

TEST_F(ScenesFixture, SaveStoresTheLiveRecordsAtTheirOffsetsAndKeepsTheName)
{
    fillLiveRecords();
    // The name is put into flash directly because it has no live record. A save that rewrote the
    // whole slot would lose it.
    const Bytes name = pattern(256, 1, 'A');
    writeFlash(slotAddr(3) + 512, name);
    // The launcher state and the first two delay bytes are taken from the stored 3D record.
    writeFlash(0x2407, {0x05, 0x11, 0x22});
    clearSent();
    command(kSave, {3});

    const Bytes s = slot(3);
    EXPECT_EQ(savedHeader(0), slice(s, 0, 512));
    EXPECT_EQ(name, slice(s, 512, 256));
    EXPECT_EQ(bytesOf(layer()->WindowParaReg), slice(s, 1024, 160));
    EXPECT_EQ(bytesOf(Data_Imagequality::getInstance()->IMParaReg), slice(s, 1536, 160));
    EXPECT_EQ(bytesOf(layer()->WindowCoefParaReg), slice(s, 2048, 192));
    EXPECT_EQ(bytesOf(layer()->WindowCorpsParaReg), slice(s, 2560, 412));
    EXPECT_EQ(bytesOf(global()->MosaicPara), slice(s, 3840, 48));
    // One leading byte, 8, precedes the 256 bytes of input records, which gives the 257 bytes.
    // Code that patches the records in a slot must therefore start at 4097.
    EXPECT_EQ(cat({{8}, bytesOf(layer()->InputSolutionSaveAllTimes)}), slice(s, 4096, 257));
    EXPECT_EQ(hexBytes("02 46 00 00 00 00 00 00 00 00"), slice(s, 4416, 10));
    // Bytes 7 to 9 (05 11 22) come from the stored 3D record written above, while the last byte,
    // 30, is still the live one. The save thus merges two sources here.
    EXPECT_EQ(hexBytes("28 32 28 C0 03 20 02 05 11 22 30"), slice(s, 4432, 11));
    EXPECT_EQ(bytesOf(global()->_OSDPara), slice(s, 4448, 64));
    // The bytes between the records are not touched.
    EXPECT_EQ(Bytes(1024 - 768, 0xFF), slice(s, 768, 1024 - 768));
    // The save also updates the live record with the launcher state it took from flash.
    EXPECT_EQ(0x05, global()->_3DPara.LauncherState);
    EXPECT_TRUE(panelReports().empty());
}

TEST_F(ScenesFixture, SavingTheWorkingSlotMarksItAsTheWorkingScene)
{
    command(kSave, {10});
    // The header differs from that of a stored scene by its type, 2 instead of 0, as in the scene
    // list.
    EXPECT_EQ(savedHeader(2), slice(slot(10), 0, 512));
    EXPECT_EQ(bytesOf(layer()->WindowParaReg), flash(0xE800, 160));
}

// ---------------------------------------------------------------------------------------------------------------
// Clear.

TEST_F(ScenesFixture, ClearingAStoredSlotLeavesItEmptyWithDefaultRecords)
{
    // The slot is filled first, so that the zeros and defaults found afterwards must come from the
    // clear. The save leaves valid data that would otherwise remain.
    command(kSave, {3});
    writeFlash(slotAddr(3) + 512, pattern(256, 1, 'A'));
    const Bytes workingBefore = slot(10);
    clearSent();
    command(kClear, {0, 3});

    const Bytes s = slot(3);
    EXPECT_EQ(Bytes(512, 0), slice(s, 0, 512)); // byte 10 is not the marker: the slot reads as empty
    expectDefaultRecords(s, false);
    EXPECT_EQ(workingBefore, slot(10));
    EXPECT_TRUE(panelReports().empty());
    EXPECT_EQ(hexBytes("01 0A 02"), read(kList, 3).data) << "slot 3 is gone from the list";
}

TEST_F(ScenesFixture, ClearingTheWorkingSceneStoresAValidDefaultSceneAndShowsIt)
{
    fillLiveRecords();
    // Taken before the command, because the OSD record is the one part of the live state that must
    // survive the reload of the default scene.
    const Bytes liveOsd = bytesOf(global()->_OSDPara);
    clearSent();
    // The default mosaic takes other inputs: its input report follows, and the input records it refreshes are
    // stored in the working slot again.
    command(kClear, {2, 7}, kPcTask, 2);

    Bytes s = slot(10);
    // Unlike a cleared stored slot, whose header becomes zeros, the working slot gets a valid
    // header again: the default scene has to be loadable at once.
    EXPECT_EQ(savedHeader(2), slice(s, 0, 512));
    // The reload keeps the live OSD record, and the slot holds it again.
    EXPECT_EQ(liveOsd, slice(s, 4448, 64));
    // Only the local copy is changed. The live OSD bytes were checked above and are blanked here
    // so that the remaining records can be compared with the defaults.
    std::fill(s.begin() + 4448, s.begin() + 4448 + 64, 0);
    expectDefaultRecords(s, false, bytesOf(layer()->InputSolutionSaveAllTimes));
    EXPECT_EQ(Bytes(512, 0xFF), slice(slot(7), 0, 512)) << "slot 7 is not touched";
    // Applied: the live windows are the defaults, and the panel is told of them.
    EXPECT_EQ(bytesOf(defaults(false).windows), bytesOf(layer()->WindowParaReg));
    EXPECT_EQ(liveOsd, bytesOf(global()->_OSDPara));
    EXPECT_EQ(1u, reportsAt(zorv::reg::layerReport(0)).size());
    EXPECT_EQ(1u, reportsAt(zorv::reg::kInputMosaicReport).size());
}

TEST_F(ScenesFixture, ClearingEveryStoredSceneLeavesTheWorkingSceneAndTheLoadRecord)
{
    for (uint8_t n : {0, 5, 9, 10})
        command(kSave, {n});
    // Points at a slot that the next command empties. Clearing with 254 leaves this record at 5,
    // whereas clearing the single slot it names resets it to 255.
    Data_Preset::getInstance()->LoadScene.LoadPVW = 5;
    const Bytes working = slot(10);
    command(kClear, {0, 254});
    for (uint32_t n = 0; n < 10; ++n) {
        SCOPED_TRACE(n);
        EXPECT_EQ(Bytes(512, 0), slice(slot(n), 0, 512));
    }
    EXPECT_EQ(working, slot(10));
    EXPECT_EQ(5, Data_Preset::getInstance()->LoadScene.LoadPVW);
}

TEST_F(ScenesFixture, ClearingTheLastLoadedSceneForgetsItInMemoryAndFlash)
{
    command(kSave, {3});
    // Slot 4 is a valid scene that was never loaded; clearing it shows that the reset depends on
    // the number matching the load record and not on just any clear.
    command(kSave, {4});
    command(kLoad, {3});
    ASSERT_EQ(3, Data_Preset::getInstance()->LoadScene.LoadPVW);
    command(kClear, {0, 4});
    EXPECT_EQ(3, Data_Preset::getInstance()->LoadScene.LoadPVW) << "another scene";
    EXPECT_EQ(hexBytes("03 00"), flash(0x2F10, 2));
    command(kClear, {0, 3});
    EXPECT_EQ(255, Data_Preset::getInstance()->LoadScene.LoadPVW);
    // Only the first byte is reset, to 0xFF; the second keeps its 0. Memory and flash must agree,
    // or the forgotten scene would return when the record is read from flash again.
    EXPECT_EQ(hexBytes("FF 00"), flash(0x2F10, 2));
    EXPECT_EQ(Bytes {255}, read(kLoad, 1).data);
}

// ---------------------------------------------------------------------------------------------------------------
// Copy and load.

TEST_F(ScenesFixture, CopyCarriesTheWholeSlotAnEmptyOneAsWell)
{
    fillLiveRecords();
    command(kSave, {3});
    writeFlash(slotAddr(3) + 700, {0x5A}); // a byte between the records travels too
    clearSent();
    command(kCopy, {0, 3, 0, 7});
    EXPECT_EQ(slot(3), slot(7));
    EXPECT_TRUE(panelReports().empty());

    // Slot 7 is valid from the copy before. Copying a cleared slot over it must remove its marker
    // as well, so an empty source is not refused.
    command(kClear, {0, 2});
    command(kCopy, {0, 2, 0, 7});
    EXPECT_EQ(slot(2), slot(7));
    EXPECT_NE(0xA8, slot(7)[10]);
}

TEST_F(ScenesFixture, LoadMakesTheStoredSceneTheWorkingSceneAndTheLiveOne)
{
    fillLiveRecords();
    command(kSave, {3});
    const Bytes saved = slot(3);
    const Bytes savedWindows = bytesOf(layer()->WindowParaReg);
    // The live window and OSD are moved away from the saved state, so that the test can tell what
    // the load restores from what it leaves alone.
    win(0).WinStartX = 300;
    global()->_OSDPara.OnOrOff = 0x11;
    const Bytes liveOsd = bytesOf(global()->_OSDPara);
    clearSent();
    // The loaded mosaic differs from the one shown: its input report follows, and the input records it refreshes
    // are stored in the working slot.
    command(kLoad, {3}, kPcTask, 2);

    // The scene's records but its OSD record, which stays the live one.
    Bytes expected = saved;
    // Byte 11 of the header is the scene type: 0 in the stored slot, 2 once the scene is in the
    // working slot.
    expected[11] = 2;
    const Bytes inputs = bytesOf(layer()->InputSolutionSaveAllTimes);
    // Skips the count byte at 4096 and replaces only the 256 bytes of records behind it.
    std::copy(inputs.begin(), inputs.end(), expected.begin() + 4097);
    std::copy(liveOsd.begin(), liveOsd.end(), expected.begin() + 4448);
    EXPECT_EQ(expected, slot(10));
    EXPECT_EQ(savedWindows, bytesOf(layer()->WindowParaReg));
    EXPECT_EQ(liveOsd, bytesOf(global()->_OSDPara));
    EXPECT_EQ(3, global()->VR_State.SceneNo);
    EXPECT_EQ(3, Data_Preset::getInstance()->LoadScene.LoadPVW);
    EXPECT_EQ(3, flash(0x2F10, 1)[0]);
    // The panel is told of every window as loaded.
    Bytes reported = slice(savedWindows, 0, 16);
    for (int w = 0; w < 3; ++w) {
        const std::vector<SentFrame> r = reportsAt(zorv::reg::layerReport(w));
        ASSERT_EQ(1u, r.size());
        reported = cat({reported, r[0].data});
    }
    EXPECT_EQ(savedWindows, reported);
}

TEST_F(ScenesFixture, LoadingAnEmptySlotChangesNothing)
{
    writeFlash(slotAddr(6), pattern(16, 1, 0)); // byte 10 is 10, not the marker
    const Bytes working = slot(10);
    const Bytes windows = bytesOf(layer()->WindowParaReg);
    global()->VR_State.SceneNo = 1;
    clearSent();
    command(kLoad, {6});
    EXPECT_EQ(working, slot(10));
    EXPECT_EQ(windows, bytesOf(layer()->WindowParaReg));
    EXPECT_EQ(1, global()->VR_State.SceneNo);
    EXPECT_EQ(0, Data_Preset::getInstance()->LoadScene.LoadPVW);
    // Still erased flash: a refused load does not even write the load record with its old value.
    EXPECT_EQ(hexBytes("FF FF"), flash(0x2F10, 2));
    EXPECT_TRUE(panelReports().empty());
}

// ---------------------------------------------------------------------------------------------------------------
// Scene numbers in messages.

_SceneOpe_T op(int32_t type, uint8_t scene, uint8_t aim = 0, int32_t sceneType = EN_SCENE_SCENE)
{
    _SceneOpe_T o;
    // Clears bytes that the assignments below do not set, including any padding, so the message
    // holds no leftover stack contents.
    std::memset(&o, 0, sizeof o);
    o.ope_type = type;
    o.scene_type = sceneType;
    o.scene_num = scene;
    o.aim_scene_num = aim;
    return o;
}

TEST_F(ScenesFixture, MessagesNamingASlotPastTheLastTouchNothing)
{
    // Makes slot 3 a valid source, so the copy from 3 to 11 can only be refused for its target.
    command(kSave, {3});
    const Bytes slots = flash(slotAddr(0), 11 * kSlotLength);
    // What follows the working slot: the output resolutions and the records after them.
    writeFlash(slotAddr(11), pattern(2 * kSlotLength, 7, 1));
    const Bytes beyond = flash(slotAddr(11), 2 * kSlotLength);
    // 11 is the first number past the working slot. 0xFE means all stored scenes only for a clear,
    // so a save with it has to be refused.
    const _SceneOpe_T refused[] = {op(EN_SCENE_SAVE, 11),    op(EN_SCENE_CLEAR, 12),    op(EN_SCENE_COPY, 3, 11),
                                   op(EN_SCENE_COPY, 11, 3), op(EN_SCENE_LOAD, 200),    op(EN_SCENE_CLEAR, 255),
                                   op(EN_SCENE_SAVE, 0xFE)};
    for (const _SceneOpe_T& o : refused)
        post(SceneParaKey, o);
    // Only the stored scenes have names.
    for (uint8_t scene : {10, 11, 200}) {
        _SceneRename_T r;
        r.scene_num = scene;
        std::memset(r.name, 'N', sizeof r.name);
        post(SceneRenameKey, r);
    }
    // Seven commands and three renames were posted. The count proves that they were taken from the
    // queue, so unchanged flash means refused and not still waiting.
    EXPECT_EQ(10, runChanges());
    EXPECT_EQ(beyond, flash(slotAddr(11), 2 * kSlotLength));
    EXPECT_EQ(slots, flash(slotAddr(0), 11 * kSlotLength));
}

// ---------------------------------------------------------------------------------------------------------------
// Part of a stored picture file.

TEST_F(ScenesFixture, PartOfAStoredPictureIsReadWhereTheFileHasIt)
{
    const Bytes file = pattern(300, 7, 3);
    ASSERT_TRUE(writeFile(m_root.at("/usr/zorv/etc/osd/2_osd_all.bmp"),
                          std::string(file.begin(), file.end())));
    struct Case {
        int picture;
        int offset;
        int length;
        int result;
    };
    // The range must lie wholly inside the 300 bytes: 256 + 44 = 300 is read, 290 + 20 = 310 gives
    // -1 and not the 10 bytes left. A negative offset and a picture without a file give -1 too.
    const Case cases[] = {{2, 0, 300, 300}, {2, 256, 44, 44}, {2, 290, 20, -1}, {2, -1, 4, -1}, {5, 0, 4, -1}};
    for (const Case& c : cases) {
        Bytes out(static_cast<size_t>(c.length), 0);
        EXPECT_EQ(c.result, Data_Preset::ReadDataFromPicture(c.picture, c.offset, c.length, out.data()))
            << c.picture << " " << c.offset << " " << c.length;
        if (c.result > 0) {
            EXPECT_EQ(slice(file, static_cast<size_t>(c.offset), static_cast<size_t>(c.length)), out);
        }
    }
}

} // namespace
