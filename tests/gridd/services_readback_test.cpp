// The test read-back registers over the user test file: which ranges are answered with the file's bytes and which
// are refused, for reads and for writes, which are served as reads.

#include "data_common.h"
#include "griddharness.h"

#include <string>
#include <unistd.h>

using namespace ZORV_VNTC;
using namespace zorv::test;

namespace {

constexpr uint32_t kFileStart = 0x13A00100;
const char kUserTestFile[] = "/usr/zorv/etc/fpx/config/user_test_file";

Bytes fileContents(size_t n)
{
    Bytes b(n);
    for (size_t i = 0; i < n; ++i)
        b[i] = static_cast<uint8_t>(i * 7 + 3);
    return b;
}

class TestReadBack : public GriddHarness {
protected:
    void SetUp() override
    {
        GriddHarness::SetUp();
        setPowerUpState(kPowerUpReady);
    }
    void useFile(const Bytes& contents)
    {
        ASSERT_TRUE(writeFile(m_root.at(kUserTestFile), std::string(contents.begin(), contents.end())));
    }
    Bytes range(const Bytes& b, size_t from, size_t n)
    {
        return Bytes(b.begin() + static_cast<long>(from), b.begin() + static_cast<long>(from + n));
    }
};

struct RangeCase {
    const char* name;
    size_t fileSize;   // 0: no file
    uint8_t code;
    uint32_t reg;
    uint16_t length;   // asked for, or written
    uint8_t ack;
    long answerFrom;   // -1: no data in the answer
};

void PrintTo(const RangeCase& c, std::ostream* os) { *os << c.name; }

class ReadBackRange : public TestReadBack, public ::testing::WithParamInterface<RangeCase> {};

TEST_P(ReadBackRange, IsAnsweredOnlyWhenTheFileHoldsItWhole)
{
    const RangeCase& c = GetParam();
    const Bytes contents = fileContents(c.fileSize);
    if (c.fileSize != 0)
        useFile(contents);
    const Answer a = c.code == 0 ? request(readFrame(1, c.reg, c.length))
                                 : request(requestFrame(1, c.code, c.reg, Bytes(c.length, 0xEE)));
    EXPECT_EQ(c.ack, a.ack);
    EXPECT_EQ(c.answerFrom < 0 ? Bytes() : range(contents, static_cast<size_t>(c.answerFrom), c.length), a.data);
    // Nothing writes the file.
    if (c.fileSize != 0) {
        EXPECT_EQ(contents, fileBytes(m_root.at(kUserTestFile), 0, c.fileSize + 1));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Ranges, ReadBackRange,
    ::testing::Values(RangeCase {"TheFirstBytes", 64, 0, kFileStart, 16, 0, 0},
                      RangeCase {"FromTheMiddle", 64, 0, kFileStart + 10, 20, 0, 10},
                      RangeCase {"ToTheLastByte", 64, 0, kFileStart + 48, 16, 0, 48},
                      RangeCase {"PastTheEndEvenInPart", 64, 0, kFileStart + 60, 8, 4, -1},
                      RangeCase {"NothingAtTheEnd", 64, 0, kFileStart + 64, 0, 0, -1},
                      RangeCase {"OneByteAtTheEnd", 64, 0, kFileStart + 64, 1, 4, -1},
                      RangeCase {"NothingPastTheEnd", 64, 0, kFileStart + 65, 0, 4, -1},
                      RangeCase {"BelowTheFileStart", 64, 0, kFileStart - 1, 1, 4, -1},
                      RangeCase {"AtTheSpaceStart", 64, 0, 0x13A00000, 1, 4, -1},
                      RangeCase {"MoreThan4096", 10000, 0, kFileStart + 100, 9000, 0, 100},
                      RangeCase {"TheWholeLargeFile", 10000, 0, kFileStart, 10000, 0, 0},
                      RangeCase {"OneMoreThanTheLargeFile", 10000, 0, kFileStart, 10001, 4, -1},
                      RangeCase {"WithoutTheFile", 0, 0, kFileStart, 1, 4, -1},
                      RangeCase {"WithoutTheFileNothingAsked", 0, 0, kFileStart, 0, 4, -1},
                      RangeCase {"AWriteWithinTheFile", 64, 1, kFileStart, 16, 0, -1},
                      RangeCase {"AWritePastTheFile", 64, 1, kFileStart + 60, 8, 4, -1}),
    [](const ::testing::TestParamInfo<RangeCase>& i) { return std::string(i.param.name); });

TEST_F(TestReadBack, AFileReachedThroughALinkIsReadAsItself)
{
    const Bytes contents = fileContents(300);
    ASSERT_TRUE(writeFile(m_root.at("/usr/zorv/etc/fpx/config/real_test_file"),
                          std::string(contents.begin(), contents.end())));
    ASSERT_EQ(0, ::symlink("real_test_file", m_root.at(kUserTestFile).c_str()));
    const Answer a = request(readFrame(1, kFileStart + 200, 100));
    EXPECT_EQ(0, a.ack);
    EXPECT_EQ(range(contents, 200, 100), a.data);
}

} // namespace
