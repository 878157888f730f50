/*
 * Checks a flash image kept as one file under a temporary root: Flash_Init opens or completes it,
 * reads and writes move bytes at absolute addresses, and erased bytes read as 0xFF. The fixture
 * builds a fresh root and initialises the flash before each test, and a test that makes a second
 * root has to initialise again before bytes move. Forked children show that processes share the
 * image. The parameterised suites run bounds cases and scripted steps under an armed fault switch
 * against the same fixture.
 */
#include "zorv_fault.h"
#include "zorv_flash.h"

#include "temproot.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdint>
#include <ostream>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;

// Runs `body` in a forked child, which exits with its result; the child's exit status, -1 when it did not exit.
template <typename Body>
int inChild(Body body)
{
    // The child leaves through _exit, so the destructors and exit handlers it inherited from the
    // test process do not run in it. Only the low 8 bits of the result come back, which is why the
    // bodies return small codes.
    const pid_t pid = ::fork();
    if (pid == 0)
        ::_exit(body());
    int status = 0;
    // A signal can interrupt the wait while the child is still running, so EINTR waits again
    // instead of counting as a failure.
    while (::waitpid(pid, &status, 0) < 0)
        if (errno != EINTR)
            return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

Bytes readFlash(uint32_t addr, uint32_t length, int* result = nullptr)
{
    // Zeros differ from the 0xFF of erased flash, so a read that moved nothing cannot pass for one
    // of erased bytes.
    Bytes out(length, 0x00);
    const int r = ReadDataFromFlashx(addr, length, out.data());
    if (result != nullptr)
        *result = r;
    return out;
}

class Flash : public ::testing::Test {
protected:
    // The root is a member and so exists before SetUp runs; Flash_Init therefore works on this
    // test's own image. The switches are cleared first, or a leftover init fault would fail it
    // here.
    void SetUp() override
    {
        zorv_fault_clear_all();
        ASSERT_EQ(0, Flash_Init());
    }
    void TearDown() override { zorv_fault_clear_all(); }

    zorv::test::TempRoot m_root;
};

TEST_F(Flash, AFreshImageIsErasedEverywhere)
{
    EXPECT_EQ(static_cast<long>(ZORV_FLASH_SIZE), zorv::test::fileSize(m_root.at("/var/flash.bin")));
    int result = -1;
    const Bytes all = readFlash(0, ZORV_FLASH_SIZE, &result);
    ASSERT_EQ(0, result);
    EXPECT_EQ(Bytes(ZORV_FLASH_SIZE, 0xFF), all);
    // What is on disk is what the programs read: a prepared or dumped image needs no translation.
    EXPECT_EQ(std::string(ZORV_FLASH_SIZE, '\xFF'), zorv::test::readFile(m_root.at("/var/flash.bin")));
}

TEST_F(Flash, AWriteChangesExactlyItsBytes)
{
    const Bytes general = {0x01, 0x02, 0x03, 0x00, 0xA8};
    ASSERT_EQ(0, WriteDataToFlashx(0x2000, general.size(), general.data()));
    // Reads one byte more on each side, 0x1FFF and 0x2005, to show that the neighbours stay
    // erased.
    EXPECT_EQ((Bytes {0xFF, 0x01, 0x02, 0x03, 0x00, 0xA8, 0xFF}), readFlash(0x1FFF, 7));
    const std::string disk = zorv::test::readFile(m_root.at("/var/flash.bin"));
    // The explicit length keeps the 0x00 in the middle; without it the string would end after
    // three bytes.
    EXPECT_EQ(std::string("\x01\x02\x03\x00\xA8", 5), disk.substr(0x2000, 5));
}

TEST_F(Flash, AWriteOfOneProcessIsReadByAnother)
{
    const Bytes screen = {0x80, 0x07, 0x00, 0x00, 0x38, 0x04, 0x00, 0x00};
    ASSERT_EQ(0, inChild([&] {
        return WriteDataToFlashx(0xC20000, screen.size(), screen.data()) == 0 ? 0 : 1;
    }));
    // The parent reads through the image it opened before the fork, with no new Flash_Init.
    EXPECT_EQ(screen, readFlash(0xC20000, screen.size()));

    const Bytes scene = {0xA8, 0x05, 0x06};
    ASSERT_EQ(0, WriteDataToFlashx(0xE400, scene.size(), scene.data()));
    // The exit codes tell the failures apart: 1 for a read that failed, 2 for bytes that differ.
    EXPECT_EQ(0, inChild([&] {
        Bytes seen(scene.size());
        if (ReadDataFromFlashx(0xE400, seen.size(), seen.data()) != 0)
            return 1;
        return seen == scene ? 0 : 2;
    }));
}

TEST_F(Flash, APreparedShortImageIsPaddedErased)
{
    // The newer root becomes the one in use, so the Flash_Init below opens the two-byte image here
    // and not the fixture's.
    zorv::test::TempRoot other;
    ASSERT_TRUE(zorv::test::writeFile(other.at("/var/flash.bin"), std::string("\x11\x22", 2)));
    ASSERT_EQ(0, Flash_Init());
    EXPECT_EQ(static_cast<long>(ZORV_FLASH_SIZE), zorv::test::fileSize(other.at("/var/flash.bin")));
    EXPECT_EQ((Bytes {0x11, 0x22, 0xFF, 0xFF}), readFlash(0, 4));
    // The last two bytes show that the padding runs to the very end of the area.
    EXPECT_EQ((Bytes {0xFF, 0xFF}), readFlash(ZORV_FLASH_SIZE - 2, 2));
}

TEST_F(Flash, NothingMovesBeforeFlashInitInAFreshRoot)
{
    // The fixture's Flash_Init was for the first root and does not count for this one. Refused
    // calls must not create the file either.
    zorv::test::TempRoot other;
    const uint8_t byte = 0x5A;
    int result = 0;
    readFlash(0, 1, &result);
    EXPECT_NE(0, result);
    EXPECT_NE(0, WriteDataToFlashx(0, 1, &byte));
    EXPECT_FALSE(zorv::test::fileExists(other.at("/var/flash.bin")));
    ASSERT_EQ(0, Flash_Init());
    EXPECT_EQ(0, WriteDataToFlashx(0, 1, &byte));
    EXPECT_EQ(Bytes {0x5A}, readFlash(0, 1));
}

TEST_F(Flash, EraseImageMakesAnImageInUseErasedAgain)
{
    const Bytes data = {0x00, 0x01, 0x02};
    ASSERT_EQ(0, WriteDataToFlashx(0x15640, data.size(), data.data()));
    // The erase runs in another process while this one keeps its image open, so the read below
    // shows whether an existing user sees the erased bytes.
    ASSERT_EQ(0, inChild([] { return zorv_flash_erase_image() == 0 ? 0 : 1; }));
    EXPECT_EQ((Bytes {0xFF, 0xFF, 0xFF}), readFlash(0x15640, 3));
    // The erased image is the same file, so a process that had started keeps writing where the others read.
    ASSERT_EQ(0, WriteDataToFlashx(0x15640, data.size(), data.data()));
    EXPECT_EQ(0, inChild([&] {
        Bytes seen(data.size());
        return ReadDataFromFlashx(0x15640, seen.size(), seen.data()) == 0 && seen == data ? 0 : 1;
    }));
}

TEST_F(Flash, EraseImageCreatesAMissingImage)
{
    zorv::test::TempRoot other;
    ASSERT_EQ(0, zorv_flash_erase_image());
    EXPECT_EQ(static_cast<long>(ZORV_FLASH_SIZE), zorv::test::fileSize(other.at("/var/flash.bin")));
    ASSERT_EQ(0, Flash_Init());
    EXPECT_EQ((Bytes {0xFF, 0xFF}), readFlash(0x2000, 2));
}

// One access and whether it is accepted. The same verdict holds for the write and the read of the
// range.
struct BoundsCase {
    const char* name;
    uint32_t addr;
    uint32_t length;
    bool accepted;
};

// GoogleTest finds this by argument type and prints the name in place of the raw bytes of the
// struct.
void PrintTo(const BoundsCase& c, std::ostream* os) { *os << c.name; }

class FlashBounds : public Flash, public ::testing::WithParamInterface<BoundsCase> {};

TEST_P(FlashBounds, BytesPastTheEndAreRefusedAndNothingMoves)
{
    const BoundsCase c = GetParam();
    // A refused call gets a buffer of 16 bytes only: touching more would show under the address sanitizer.
    const size_t size = c.accepted ? c.length : 16;
    const Bytes data(size, 0x3C);
    EXPECT_EQ(c.accepted, WriteDataToFlashx(c.addr, c.length, data.data()) == 0);
    Bytes back(size, 0x00);
    EXPECT_EQ(c.accepted, ReadDataFromFlashx(c.addr, c.length, back.data()) == 0);
    // The buffer starts as zeros while the data is 0x3C, so a refused read has to leave the zeros
    // in place.
    EXPECT_EQ(c.accepted ? data : Bytes(size, 0x00), back);
    // A refused write leaves the last byte of the area erased.
    const bool wroteLast = c.accepted && c.length > 0 && uint64_t {c.addr} + c.length == ZORV_FLASH_SIZE;
    // LastByte expects 0x3C here. OneByteOver expects 0xFF although its first byte would have
    // fitted: a refused write is refused whole, not cut down to what fits.
    EXPECT_EQ(Bytes {static_cast<uint8_t>(wroteLast ? 0x3C : 0xFF)}, readFlash(ZORV_FLASH_SIZE - 1, 1));
}

// The two wrapping cases have small sums in 32 bits: 0xFFFFFFFF + 2 gives 1 and 1 + 0xFFFFFFFF
// gives 0, so a check made on a 32-bit sum would let them through. A length of zero is accepted
// even at the address just past the last byte.
INSTANTIATE_TEST_SUITE_P(Edges, FlashBounds,
                         ::testing::Values(BoundsCase {"LastByte", ZORV_FLASH_SIZE - 1, 1, true},
                                           BoundsCase {"OneByteOver", ZORV_FLASH_SIZE - 1, 2, false},
                                           BoundsCase {"NothingAtTheEnd", ZORV_FLASH_SIZE, 0, true},
                                           BoundsCase {"OneByteAtTheEnd", ZORV_FLASH_SIZE, 1, false},
                                           BoundsCase {"AddressWrapsIn32Bits", 0xFFFFFFFFu, 2, false},
                                           BoundsCase {"LengthWrapsIn32Bits", 1, 0xFFFFFFFFu, false},
                                           BoundsCase {"ScreenSize", 0xC20000, 8, true}),
                         [](const ::testing::TestParamInfo<BoundsCase>& info) { return info.param.name; });

// A cut at the third write: the process ends there, and only the two writes before it are in the image.
TEST_F(Flash, ACutEndsTheProcessAtTheChosenWriteBeforeItMoves)
{
    const int status = inChild([] {
        // Arming inside the child leaves the parent's switches off, so the parent can still read
        // the image afterwards.
        zorv_fault_arm(ZORV_FAULT_FLASH_CUT, 3);
        for (uint8_t i = 0; i < 5; ++i)
            WriteDataToFlashx(0x2400 + i, 1, &i);
        return 0;
    });
    // A child that got through all five writes would return 0, so this status shows that the cut
    // ended it.
    EXPECT_EQ(ZORV_FAULT_CUT_STATUS, status);
    // Write i stores the value i at 0x2400 + i. The two that went ahead leave 0x00 and 0x01, and
    // the third address is still erased.
    EXPECT_EQ((Bytes {0x00, 0x01, 0xFF, 0xFF, 0xFF}), readFlash(0x2400, 5));
}

enum class Op { Read, Write, Init };

// One call in a scripted sequence and whether it has to succeed while the switch is armed.
struct Step {
    Op op;
    bool succeeds;
};

// The label names the test, while name is the switch to arm and count the number of failures given
// to it.
struct FaultCase {
    const char* label;
    const char* name;
    int count;
    std::vector<Step> steps;
};

void PrintTo(const FaultCase& c, std::ostream* os) { *os << c.name << ' ' << c.count; }

class FlashFaults : public Flash, public ::testing::WithParamInterface<FaultCase> {};

// In ReadTwice the first write stores 0x10 and the read after it fails; the Init and the write of
// 0x11 succeed without using up the count; the second read fails and the third returns 0x11.
TEST_P(FlashFaults, TheSwitchFailsExactlyTheCallsItNames)
{
    const FaultCase& c = GetParam();
    ASSERT_EQ(0, zorv_fault_arm(c.name, c.count));
    // An erased byte is what a read must return until a write has succeeded, as in WriteAlways,
    // where none does.
    uint8_t lastWritten = 0xFF;
    uint8_t next = 0x10;
    for (size_t i = 0; i < c.steps.size(); ++i) {
        const Step& s = c.steps[i];
        SCOPED_TRACE("step " + std::to_string(i));
        if (s.op == Op::Init) {
            EXPECT_EQ(s.succeeds, Flash_Init() == 0);
        } else if (s.op == Op::Write) {
            // The value advances on failed writes too, so each attempt has its own value and one
            // that was refused but still stored would show at the next read.
            const uint8_t value = next++;
            EXPECT_EQ(s.succeeds, WriteDataToFlashx(0x2400, 1, &value) == 0);
            if (s.succeeds)
                lastWritten = value;
        } else {
            uint8_t value = 0;
            EXPECT_EQ(s.succeeds, ReadDataFromFlashx(0x2400, 1, &value) == 0);
            if (s.succeeds) {
                EXPECT_EQ(lastWritten, value); // a failed write left nothing behind
            }
        }
    }
}

// In InitOnce the switch fails only the Init. The read and write after it fail because a failed
// Init leaves the flash unusable, until the next Init succeeds and the byte written at the start
// is read back.
INSTANTIATE_TEST_SUITE_P(
    Switches, FlashFaults,
    ::testing::Values(
        FaultCase {"ReadTwice", ZORV_FAULT_FLASH_READ, 2,
                   {{Op::Write, true}, {Op::Read, false}, {Op::Init, true}, {Op::Write, true}, {Op::Read, false},
                    {Op::Read, true}}},
        FaultCase {"WriteOnce", ZORV_FAULT_FLASH_WRITE, 1,
                   {{Op::Read, true}, {Op::Write, false}, {Op::Read, true}, {Op::Write, true}, {Op::Read, true}}},
        FaultCase {"InitOnce", ZORV_FAULT_FLASH_INIT, 1,
                   {{Op::Write, true}, {Op::Init, false}, {Op::Read, false}, {Op::Write, false}, {Op::Init, true},
                    {Op::Read, true}}},
        FaultCase {"WriteAlways", ZORV_FAULT_FLASH_WRITE, -1,
                   {{Op::Write, false}, {Op::Write, false}, {Op::Init, true}, {Op::Read, true}}}),
    [](const ::testing::TestParamInfo<FaultCase>& info) { return info.param.label; });

TEST_F(Flash, ThreadsWritingAndReadingAtOnceEachSeeTheirOwnBytes)
{
    constexpr int kThreads = 4;
    constexpr int kRounds = 200;
    std::vector<std::thread> threads;
    // One element for each thread, so the threads count without a lock; the vector must not be
    // resized while they run.
    std::vector<int> mismatches(kThreads, 0);
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([t, &mismatches] {
            // The areas start at 0x3000, 0x4200, 0x5400 and 0x6600 and are 64 bytes long, so they
            // do not overlap and a mismatch means that one thread's call disturbed another's.
            const uint32_t addr = 0x3000 + static_cast<uint32_t>(t) * 0x1200;
            for (int r = 0; r < kRounds; ++r) {
                // The highest value is 3 * 16 + 199 = 247, which fits a byte, so each round of a
                // thread writes a new value and stale bytes are noticed.
                const Bytes data(64, static_cast<uint8_t>(t * 16 + r));
                Bytes back(64, 0);
                if (WriteDataToFlashx(addr, 64, data.data()) != 0 || ReadDataFromFlashx(addr, 64, back.data()) != 0 ||
                    back != data)
                    ++mismatches[t];
            }
        });
    }
    for (std::thread& th : threads)
        th.join();
    EXPECT_EQ(std::vector<int>(kThreads, 0), mismatches);
}

} // namespace
