/*
 * Puts blocks into the process-wide change queue and checks what comes out, with the real handlers
 * replaced by a recording function. Some tests start the worker thread with Init and wait for it
 * with WaitIdle; the replacement cases run the queue on the test's own thread with ProcessPending,
 * so the outcome does not hang on timing. The key table is tested without the queue: blocks go
 * straight to onProcessDealwith and the trace file tells whether a handler ran. Record lengths tie
 * the two halves together, since a payload shorter than its key's record is neither handled nor
 * allowed to replace a queued change.
 */
#include "griddharness.h"
#include "mcuprocessthread.h"
#include "tprocess_ctl.h"
#include "vntctrace.h"
#include "waitfor.h"

#include <algorithm>
#include <chrono>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

using namespace ZORV_VNTC;
using namespace zorv::test;

namespace {

// Stores the payload exactly as given, without padding it to the key's record as change() does.
// The block is created with new and handed to the queue; the tests never delete it.
MCUProcessDataBlock* block(int32_t key, std::initializer_list<uint8_t> data)
{
    auto* b = new MCUProcessDataBlock();
    b->m_key = key;
    const std::vector<uint8_t> bytes(data);
    b->setData(bytes.data(), static_cast<int>(bytes.size()));
    return b;
}

class ChangeWorker : public GriddHarness {
protected:
    void TearDown() override
    {
        // The queue is one instance shared by the tests, so neither the thread nor the replaced
        // dispatch may outlive a test. The thread is joined first, so the dispatch is not swapped
        // while the worker may be calling it.
        McuIProcessThread::instance()->StopAndJoin();
        McuIProcessThread::instance()->SetDispatchForTest(nullptr);
        GriddHarness::TearDown();
    }
};

// The 50 blocks are queued before the thread starts, so the follow-up that block 2 queues must
// come out last, as the 51st. One byte is less than key 9's record of 48, and a short message
// replaces nothing, so all 50 stay in the queue although they share a key.
TEST_F(ChangeWorker, HandlesBlocksInOrderOneAtATimeOnItsThread)
{
    // These vectors and the overlap flag are written on the worker without a lock; the test may
    // read them only after StopAndJoin.
    std::vector<uint8_t> seen;
    std::vector<std::thread::id> threads;
    std::atomic<int> running {0};
    bool overlapped = false;
    McuIProcessThread* worker = McuIProcessThread::instance();
    worker->SetDispatchForTest([&](MCUProcessDataBlock* b) {
        // fetch_add returns the value before the addition: anything but 0 means another handler is
        // still between here and the fetch_sub.
        if (running.fetch_add(1) != 0)
            overlapped = true;
        seen.push_back(b->getData()[0]);
        threads.push_back(std::this_thread::get_id());
        // A handler that queues a follow-up change is not blocked by the queue.
        if (b->getData()[0] == 2)
            worker->addMessageToList(block(9, {100}));
        running.fetch_sub(1);
    });
    for (uint8_t i = 0; i < 50; ++i)
        worker->addMessageToList(block(9, {i}));
    ASSERT_EQ(0, worker->Init());
    // Idle must be reached before the stop, so that the follow-up block is handled too.
    ASSERT_TRUE(worker->WaitIdle(5000));
    worker->StopAndJoin();

    ASSERT_EQ(51u, seen.size());
    for (uint8_t i = 0; i < 50; ++i)
        EXPECT_EQ(i, seen[i]);
    EXPECT_EQ(100, seen[50]);
    EXPECT_FALSE(overlapped);
    for (const std::thread::id& id : threads)
        EXPECT_NE(std::this_thread::get_id(), id);
}

TEST_F(ChangeWorker, AProducerDoesNotWaitForARunningHandler)
{
    std::atomic<bool> release {false};
    std::atomic<bool> inHandler {false};
    McuIProcessThread* worker = McuIProcessThread::instance();
    // The wait is bounded, so a test that fails before it sets the release does not hang the
    // worker for good.
    worker->SetDispatchForTest([&](MCUProcessDataBlock*) {
        inHandler = true;
        waitFor([&] { return release.load(); }, std::chrono::seconds(30));
    });
    ASSERT_EQ(0, worker->Init());
    worker->addMessageToList(block(9, {1}));
    // The second block must be queued while the first handler is running, otherwise the measured
    // time would prove nothing.
    ASSERT_TRUE(waitFor([&] { return inHandler.load(); }, std::chrono::seconds(30)));
    const auto start = std::chrono::steady_clock::now();
    worker->addMessageToList(block(9, {2}));
    const auto took =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start).count();
    // Sound: microseconds; the fault, a producer that waits for the running handler, waits until the handler gives up
    // its wait for the release (30 s).
    EXPECT_LT(took, 5000) << "ms";
    // Both handler runs wait on this flag, so it has to be set before WaitIdle; the second run
    // then finds it set and returns at once.
    release = true;
    EXPECT_TRUE(worker->WaitIdle(5000));
}

// The limit is 1024 bytes. A refused length, 1025 or -1, leaves the earlier content's length in
// place, while a null pointer with length 0 is accepted and empties the block.
TEST(ChangeBlock, SetDataBounds)
{
    // The source holds 1025 bytes, so the call with one byte too many still points at valid
    // memory.
    MCUProcessDataBlock b;
    std::vector<uint8_t> data(1025, 7);
    EXPECT_TRUE(b.setData(data.data(), 1024));
    EXPECT_EQ(1024, b.getDataLen());
    EXPECT_FALSE(b.setData(data.data(), 1025));
    EXPECT_EQ(1024, b.getDataLen());
    EXPECT_FALSE(b.setData(data.data(), -1));
    EXPECT_TRUE(b.setData(nullptr, 0));
    EXPECT_EQ(0, b.getDataLen());
}

// Handler runs are observed through their trace lines.
class ChangeTable : public GriddHarness {
protected:
    void SetUp() override
    {
        GriddHarness::SetUp();
        // The reset follows the change of level, here and in TearDown, so a test searches only
        // lines written since its own start.
        g_logLevel = 3;
        CTrace::instance()->reset_for_test();
    }
    void TearDown() override
    {
        g_logLevel = 4;
        CTrace::instance()->reset_for_test();
        GriddHarness::TearDown();
    }
    // Reads the whole file anew on each call, so it has to be called after the dispatch whose
    // lines are wanted.
    std::string trace() { return readFile(CTrace::instance()->current_file_name()); }
};

TEST_F(ChangeTable, KnownKeysReachAHandlerAndOthersAreDropped)
{
    MCUProcessDataBlock b;
    b.m_key = SelfTestParaKey;
    b.setData("\x01", 1);
    Tprocess_ctl::getInstance()->onProcessDealwith(&b);
    EXPECT_NE(std::string::npos, trace().find("Found Key!!!!!!!"));
    EXPECT_NE(std::string::npos, trace().find("Begin SelfTest Para"));

    // Without this reset the "Found Key" line of the known key would still be there and fail the
    // last check.
    CTrace::instance()->reset_for_test();
    // 36 equals TotalKeyNum, the first key past the end of the table; -1 lies before its start.
    for (int32_t key : {36, -1, 1000}) {
        b.m_key = key;
        Tprocess_ctl::getInstance()->onProcessDealwith(&b);
    }
    const std::string t = trace();
    EXPECT_NE(std::string::npos, t.find("Key = 36 !!!!!!!!"));
    EXPECT_NE(std::string::npos, t.find("Key = -1 !!!!!!!!"));
    EXPECT_EQ(std::string::npos, t.find("Found Key"));
}

// Lengths sit at the edge of the record: 47 of 48, 16 of 17 and 411 of 412 bytes are dropped,
// while 48 of 48 is handled. Keys with a record of 0 accept an empty message.
TEST_F(ChangeTable, AMessageShorterThanItsKeysRecordIsDropped)
{
    struct Case {
        int32_t key;
        int length;
        bool handled;
    };
    const Case cases[] = {
        {InputMosaicParaKey, 47, false}, {InputMosaicParaKey, 48, true}, {WindowPosParaKey, 16, false},
        {AllWindowCutParaKey, 411, false}, {BasicDataKey, 0, true},    {MenuDataKey, 0, true},
    };
    std::vector<uint8_t> data(1024, 0);
    for (const Case& c : cases) {
        CTrace::instance()->reset_for_test();
        MCUProcessDataBlock b;
        b.m_key = c.key;
        b.setData(data.data(), c.length);
        Tprocess_ctl::getInstance()->onProcessDealwith(&b);
        const std::string t = trace();
        // The two checks together demand exactly one outcome: either the handler is found or the
        // message is reported as too short.
        EXPECT_EQ(c.handled, t.find("Found Key!!!!!!!") != std::string::npos) << "key " << c.key;
        EXPECT_EQ(!c.handled, t.find("change message too short") != std::string::npos) << "key " << c.key;
    }
}

// Ties the lengths to the structures the records are laid out by. A key one past the end has
// length 0 rather than reading beyond the table.
TEST(ChangeKeys, RecordLengthsOfTheKeys)
{
    EXPECT_EQ(36, TotalKeyNum);
    EXPECT_EQ(48, ChangeKeyRecordLength(InputMosaicParaKey));
    EXPECT_EQ(static_cast<int>(sizeof(_WindowPosPara_T)), ChangeKeyRecordLength(WindowPosParaKey));
    EXPECT_EQ(static_cast<int>(sizeof(WindowsCutPara_T)), ChangeKeyRecordLength(AllWindowCutParaKey));
    EXPECT_EQ(static_cast<int>(sizeof(WindowPara_T)), ChangeKeyRecordLength(AllWindowParaKey));
    EXPECT_EQ(static_cast<int>(sizeof(_input_para_t)), ChangeKeyRecordLength(InputSourceKey));
    EXPECT_EQ(static_cast<int>(sizeof(OSDLOGOBKGCtrlBasicPara_T)), ChangeKeyRecordLength(OSDParaInfoKey));
    EXPECT_EQ(0, ChangeKeyRecordLength(TotalKeyNum));
}

// The payload lengths the posters of each key put on the wire, key 0 to 35; 0 where the handler reads none.
TEST(ChangeKeys, EveryKeyNeedsItsPayloadLength)
{
    // Written out as numbers on purpose of comparison: a structure that gains a field or padding
    // changes its sizeof but not this table, and the test fails. If TotalKeyNum grows without a
    // new entry here, the missing one counts as 0.
    const int wire[TotalKeyNum] = {0, 0,  14, 257, 18, 5,  2, 2,  8,  48,  28, 13, 11,  2, 2, 21, 160, 3,
                                   21, 2, 3, 65, 2, 1, 11, 2, 2, 17, 2, 2, 12, 412, 48, 160, 0, 64};
    for (int key = 0; key < TotalKeyNum; ++key)
        EXPECT_EQ(wire[key], ChangeKeyRecordLength(key)) << "key " << key;
}

// ---------------------------------------------------------------------------------------------------------------
// A queued setting replaced by a later one of the same key and record.

// One block as a register block would queue it: the key and the payload, padded with zeros to the key's record.
MCUProcessDataBlock* change(int32_t key, std::vector<uint8_t> data, int length = -1)
{
    auto* b = new MCUProcessDataBlock();
    b->m_key = key;
    // A length of -1 stands for the key's record; another length pads or cuts the payload. {0, 2}
    // with length 5 becomes 0, 2, 0, 0, 0, which is short of the 17 bytes of a window position.
    data.resize(static_cast<size_t>(length >= 0 ? length : ChangeKeyRecordLength(key)), 0);
    b->setData(data.data(), static_cast<int>(data.size()));
    return b;
}

// What the worker ran, one word each: key and the tag byte of the payload, or the steps of a count block.
std::string describe(const MCUProcessDataBlock& b, size_t tagAt)
{
    // A count block is a row of five-byte steps: byte 0 is the switch of the replaced whole
    // windows, byte 1 how many in a row had it. Replacing one switched on and then two switched
    // off reads "count+1-2"; the last number is not a window.
    if (b.m_work) {
        std::string steps = "count";
        for (int at = 0; at + 5 <= b.getDataLen(); at += 5)
            steps += std::string(b.getData()[at] != 0 ? "+" : "-") + std::to_string(b.getData()[at + 1]);
        return steps;
    }
    // Needs a payload of at least one byte. With the tag at 5, a window switch {1, 1} of two bytes
    // is read at byte 1 and gives "25:1".
    const size_t at = std::min(tagAt, static_cast<size_t>(b.getDataLen()) - 1); // a shorter record: its last byte
    return std::to_string(b.m_key) + ":" + std::to_string(b.getData()[at]);
}

// The expected words stand in the order of handling, which also shows where a replacement lands:
// window 0 tag 1, window 1 tag 9, window 0 tag 2 leaves "27:9", "27:2", so the later change keeps
// its own place at the end.
struct SupersedeCase {
    const char* name;
    std::vector<std::tuple<int32_t, std::vector<uint8_t>, int>> queued; // key, payload, length (-1: the record's)
    size_t tagAt;                                                        // the byte that tells the changes apart
    std::vector<std::string> handled;
};

// GoogleTest finds this overload by argument lookup and prints the case's name instead of its raw
// bytes.
void PrintTo(const SupersedeCase& c, std::ostream* os) { *os << c.name; }

class Supersede : public ChangeWorker, public ::testing::WithParamInterface<SupersedeCase> {};

TEST_P(Supersede, ALaterSettingReplacesTheQueuedOne)
{
    const SupersedeCase& c = GetParam();
    std::vector<std::string> handled;
    McuIProcessThread* worker = McuIProcessThread::instance();
    // The recorder needs no lock, because Init is never called here and ProcessPending runs it on
    // this thread.
    worker->SetDispatchForTest([&](MCUProcessDataBlock* b) { handled.push_back(describe(*b, c.tagAt)); });
    for (const auto& q : c.queued)
        worker->addMessageToList(change(std::get<0>(q), std::get<1>(q), std::get<2>(q)));
    // Runs only after the whole list is queued; a change handled earlier could no longer be
    // replaced by a later one.
    worker->ProcessPending();
    EXPECT_EQ(c.handled, handled);
    // The bytes of replaced blocks and of count blocks must be given back as well, not just those
    // of the handled changes.
    EXPECT_EQ(0u, worker->QueuedBytes());
}

// Window positions carry the window number first and a tag at byte 1; whole windows their number at byte 1, the
// switch at byte 0 and a tag at byte 5; output timings the output at byte 0, the mode at byte 1, a tag at byte 2.
INSTANTIATE_TEST_SUITE_P(
    Queue, Supersede,
    ::testing::Values(
        SupersedeCase {"SameWindowPosition",
                       {{WindowPosParaKey, {0, 1}, -1}, {WindowPosParaKey, {0, 2}, -1}, {WindowPosParaKey, {0, 3}, -1}},
                       1,
                       {"27:3"}},
        SupersedeCase {"AnotherWindowsPositionKeepsItsPlace",
                       {{WindowPosParaKey, {0, 1}, -1}, {WindowPosParaKey, {1, 9}, -1}, {WindowPosParaKey, {0, 2}, -1}},
                       1,
                       {"27:9", "27:2"}},
        SupersedeCase {"ABarrierKeepsWhatCameBeforeIt",
                       {{WindowPosParaKey, {0, 1}, -1}, {SceneParaKey, {0, 1}, -1}, {WindowPosParaKey, {0, 2}, -1}},
                       1,
                       {"27:1", "2:1", "27:2"}},
        SupersedeCase {"AChangeOfAnotherRecordBetweenDoesNot",
                       {{WindowPosParaKey, {0, 1}, -1}, {InputAudioKey, {0, 7}, -1}, {WindowPosParaKey, {0, 2}, -1}},
                       1,
                       {"7:7", "27:2"}},
        SupersedeCase {"AShortMessageReplacesNothing",
                       {{WindowPosParaKey, {0, 1}, -1}, {WindowPosParaKey, {0, 2}, 5}},
                       1,
                       {"27:1", "27:2"}},
        SupersedeCase {"PreviewTimingAcrossTheProgrammes",
                       {{OutResParaKey, {1, 0, 1}, -1}, {OutResParaKey, {0, 1, 9}, -1}, {OutResParaKey, {2, 0, 2}, -1}},
                       2,
                       {"12:9", "12:2"}},
        SupersedeCase {"AnotherChangeModeKeepsItsPlace",
                       {{OutResParaKey, {0, 1, 1}, -1}, {OutResParaKey, {0, 0, 2}, -1}},
                       2,
                       {"12:1", "12:2"}},
        SupersedeCase {"AWholeWindowLeavesItsCountBehind",
                       {{WindowAllParaKey, {1, 0, 0, 0, 0, 1}, -1}, {WindowAllParaKey, {1, 0, 0, 0, 0, 2}, -1}},
                       5,
                       {"count+1", "32:2"}},
        SupersedeCase {"CountsOfARunShareOneBlockInOrder",
                       {{WindowAllParaKey, {1, 0, 0, 0, 0, 1}, -1},
                        {WindowAllParaKey, {0, 0, 0, 0, 0, 2}, -1},
                        {WindowAllParaKey, {0, 0, 0, 0, 0, 3}, -1},
                        {WindowSwitchParaKey, {1, 1}, -1},
                        {WindowAllParaKey, {1, 0, 0, 0, 0, 4}, -1}},
                       5,
                       {"count+1-2", "25:1", "32:4"}},
        SupersedeCase {"AWholeWindowOfNoWindowReplacesNothing",
                       {{WindowAllParaKey, {1, 3, 0, 0, 0, 1}, -1}, {WindowAllParaKey, {1, 3, 0, 0, 0, 2}, -1}},
                       5,
                       {"32:1", "32:2"}}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
