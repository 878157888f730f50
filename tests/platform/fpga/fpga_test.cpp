/*
 * Checks the FPGA link, which keeps the registers of two devices in files under a temporary root,
 * appends picture data to a stream file, logs card packets as text and receives report packets
 * over a Unix datagram socket. The fixture opens the link for a fresh root before each test and
 * closes it afterwards, since the link, the write observer and the fault switches are shared by
 * the whole process. Tests compare what the library returns with the files read directly.
 * Parameterised suites cover the address limits and scripted steps under an armed fault switch.
 */
#include "zorv_fault.h"
#include "zorv_fpga.h"

#include "devicepath.h"
#include "temproot.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <ostream>
#include <string>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;

// Runs `body` in a forked child and gives the child's exit status, or -1 when it did not exit
// normally or the wait failed.
template <typename Body>
int inChild(Body body)
{
    const pid_t pid = ::fork();
    // Leaving through _exit skips the destructors and exit handlers inherited from the test
    // process, which still needs what they would clean up.
    if (pid == 0)
        ::_exit(body());
    int status = 0;
    // An interrupted wait is repeated, because the child has not been collected yet.
    while (::waitpid(pid, &status, 0) < 0)
        if (errno != EINTR)
            return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Bytes of a file as another reader sees them, without going through the library.
Bytes fileBytes(const std::string& path, off_t offset, size_t length)
{
    Bytes out(length, 0xEE);
    const int fd = ::open(path.c_str(), O_RDONLY);
    if (fd < 0)
        return {};
    const ssize_t n = ::pread(fd, out.data(), length, offset);
    ::close(fd);
    // A short file gives fewer bytes and an unreadable one gives none, so neither compares equal
    // to the bytes a test expects.
    out.resize(n > 0 ? static_cast<size_t>(n) : 0);
    return out;
}

// The length of a file and the bytes of it that have blocks of their own.
struct Allocation {
    // The negative size makes a file that could not be examined count as not whole.
    off_t size = -1;
    off_t allocated = 0;
    bool whole() const { return size > 0 && allocated >= size; }
};

Allocation allocatedBytes(const std::string& path)
{
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0)
        return {};
    // Linux counts st_blocks in units of 512 bytes whatever the block size of the file system. A
    // sparse file therefore shows fewer allocated bytes than its length.
    return {st.st_size, static_cast<off_t>(st.st_blocks) * 512};
}

Bytes readFpga(int index, uint32_t addr, uint16_t length, int* result = nullptr)
{
    // The 0xEE fill differs from the 0x00 of an unwritten register, so a read that moved nothing
    // does not look like one of fresh registers.
    Bytes out(length, 0xEE);
    const int r = ReadFPGABlock(index, addr, length, out.data());
    if (result != nullptr)
        *result = r;
    return out;
}

int writeFpga(int index, uint32_t addr, const Bytes& data)
{
    // The length is narrowed to 16 bits, so the data must not exceed 65535 bytes: 65536 would be
    // passed as 0.
    return WriteFPGABlock(index, addr, static_cast<uint16_t>(data.size()), data.data());
}

// One write as the observer saw it. The comparison takes in device, address and bytes, so whole
// logs can be compared in order.
struct Write {
    int index;
    uint32_t addr;
    Bytes data;
    bool operator==(const Write& o) const { return index == o.index && addr == o.addr && data == o.data; }
};

void PrintTo(const Write& w, std::ostream* os)
{
    *os << "{" << w.index << ", 0x" << std::hex << w.addr << std::dec << ", " << w.data.size() << " bytes}";
}

// `user` is the test's vector of writes, which has to outlive the registration. The bytes are
// copied, so the log does not depend on the caller's buffer after the call. It takes no lock of
// its own.
void recordWrite(void* user, int index, uint32_t addr, const uint8_t* data, uint16_t len)
{
    static_cast<std::vector<Write>*>(user)->push_back(Write {index, addr, Bytes(data, data + len)});
}

RECVCARD_MESG_T cardHead(uint8_t devType, uint8_t port, uint16_t board, uint32_t reg, uint16_t length,
                         uint16_t checksum)
{
    RECVCARD_MESG_T head;
    // Clears whatever the assignments below do not set, since a test compares the raw bytes of the
    // whole struct.
    std::memset(&head, 0, sizeof head);
    head.DeviceType = devType;
    head.ProtAddr = port;
    head.BoardAddr = board;
    head.code = 1;
    head.PacketType = 0;
    head.RegisterAddr = reg;
    head.length = length;
    head.checksum = checksum;
    return head;
}

// Builds a report of the full size with its address in bytes 3 to 6, lowest byte first: 0x13000
// becomes 00 30 01 00. From byte 9 on each byte is `first` plus its position, modulo 256, so a
// shifted or truncated packet differs from the one sent.
Bytes reportPacket(uint32_t addr, uint8_t first)
{
    Bytes p(ZORV_FPGA_REPORT_SIZE, 0);
    p[0] = 0x10;
    p[3] = static_cast<uint8_t>(addr);
    p[4] = static_cast<uint8_t>(addr >> 8);
    p[5] = static_cast<uint8_t>(addr >> 16);
    p[6] = static_cast<uint8_t>(addr >> 24);
    for (size_t i = 9; i < p.size(); ++i)
        p[i] = static_cast<uint8_t>(first + i);
    return p;
}

class FpgaLink : public ::testing::Test {
protected:
    void SetUp() override
    {
        zorv_fault_clear_all();
        // Closes a link left open earlier in this process, so that the Init below starts from
        // nothing under the new root.
        zorv_fpga_close();
        ASSERT_EQ(0, FPGA_UDP_Init());
    }
    void TearDown() override
    {
        // The observer may still point at a log that was local to the test body and is already
        // destroyed, so it is taken off before anything else.
        zorv_fpga_set_write_observer(nullptr, nullptr);
        zorv_fpga_close();
        zorv_fault_clear_all();
    }
    std::string fpgaFile(const char* name) const { return m_root.at(std::string("/var/fpga/") + name); }

    zorv::test::TempRoot m_root;
};

TEST_F(FpgaLink, WritesLandInTheRegisterFileOfTheirDevice)
{
    ASSERT_EQ(0, writeFpga(0, 0x3010, {0xFF}));
    ASSERT_EQ(0, writeFpga(0, 0x20040, {0x01, 0x02, 0x03}));
    ASSERT_EQ(0, writeFpga(1, 0x1DE, {0x07}));

    // The registers on both sides still read 0, so the write touched one byte only.
    EXPECT_EQ((Bytes {0x00, 0xFF, 0x00}), readFpga(0, 0x300F, 3));
    EXPECT_EQ((Bytes {0x01, 0x02, 0x03}), readFpga(0, 0x20040, 3));
    EXPECT_EQ((Bytes {0x07}), readFpga(1, 0x1DE, 1));
    // The address written on device 0 is still 0 on device 1: the two have separate register
    // spaces.
    EXPECT_EQ((Bytes {0x00}), readFpga(1, 0x3010, 1));

    EXPECT_EQ((Bytes {0xFF}), fileBytes(fpgaFile("dev0.bin"), 0x3010, 1));
    EXPECT_EQ((Bytes {0x01, 0x02, 0x03}), fileBytes(fpgaFile("dev0.bin"), 0x20040, 3));
    EXPECT_EQ((Bytes {0x07}), fileBytes(fpgaFile("dev1.bin"), 0x1DE, 1));
    EXPECT_EQ((Bytes {0x00}), fileBytes(fpgaFile("dev0.bin"), 0x1DE, 1));

    for (const char* name : {"dev0.bin", "dev1.bin"}) {
        // A fresh file has its full length at once and blocks for all of it, although only a few
        // registers were written.
        EXPECT_EQ(static_cast<off_t>(ZORV_FPGA_SPACE_SIZE), allocatedBytes(fpgaFile(name)).size) << name;
        EXPECT_TRUE(allocatedBytes(fpgaFile(name)).whole()) << name << " has holes";
    }
}

// A register file an earlier run left behind (grown by ftruncate, so sparse, or cut short by hand) is allocated
// whole when the link opens, and keeps the registers it holds.
TEST_F(FpgaLink, AFileLeftSparseOrShortIsAllocatedWholeKeepingItsRegisters)
{
    // The fixture's link is closed first, so the Init below has to open the files prepared under
    // the newer root.
    zorv_fpga_close();
    zorv::test::TempRoot older;
    const std::string dev0 = older.at("/var/fpga/dev0.bin");
    const std::string dev1 = older.at("/var/fpga/dev1.bin");
    ASSERT_TRUE(zorv::test::writeFile(dev1, std::string("\x11\x22\x33", 3)));
    {
        const int fd = ::open(dev0.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
        ASSERT_LE(0, fd);
        // Growing a file with ftruncate writes no data, so apart from the two bytes stored below
        // it is one large hole.
        ASSERT_EQ(0, ::ftruncate(fd, ZORV_FPGA_SPACE_SIZE));
        const uint8_t timing[2] = {0x98, 0x08};
        ASSERT_EQ(2, ::pwrite(fd, timing, 2, 0x30000));
        ::close(fd);
    }
    // Guards the test itself: on a file system that allocated the blocks anyway, the check after
    // Init would prove nothing.
    ASSERT_FALSE(allocatedBytes(dev0).whole()) << "the file to start from must have holes";

    ASSERT_EQ(0, FPGA_UDP_Init());
    for (const std::string& path : {dev0, dev1}) {
        EXPECT_EQ(static_cast<off_t>(ZORV_FPGA_SPACE_SIZE), allocatedBytes(path).size) << path;
        EXPECT_TRUE(allocatedBytes(path).whole()) << path;
    }
    // Reads one register before and one after the stored pair, so the old bytes are seen at their
    // own address with zeros around them.
    EXPECT_EQ((Bytes {0x00, 0x98, 0x08, 0x00}), readFpga(0, 0x2FFFF, 4));
    EXPECT_EQ((Bytes {0x11, 0x22, 0x33, 0x00}), readFpga(1, 0, 4));
    // The three-byte file was extended with zeros up to the last register.
    EXPECT_EQ((Bytes {0x00}), readFpga(1, ZORV_FPGA_SPACE_SIZE - 1, 1));
    ASSERT_EQ(0, writeFpga(0, 0x30002, {0x2C}));
    EXPECT_EQ((Bytes {0x98, 0x08, 0x2C}), fileBytes(dev0, 0x30000, 3));
    // `older` is destroyed when this body ends, before TearDown runs, so the link to its files is
    // closed here.
    zorv_fpga_close();
}

TEST_F(FpgaLink, ASecondProcessReadsAndWritesTheSameRegisters)
{
    const Bytes timing = {0x98, 0x08, 0x2C, 0x00, 0xC0, 0x00};
    ASSERT_EQ(0, writeFpga(0, 0x30000, timing));
    // The child opens its own link, so it maps the files afresh instead of sharing ours.
    EXPECT_EQ(0, inChild([&] {
        zorv_fpga_close();
        if (FPGA_UDP_Init() != 0)
            return 1;
        if (readFpga(0, 0x30000, static_cast<uint16_t>(timing.size())) != timing)
            return 2;
        // Code 1 means the child could not open its link, 2 that it read other bytes than the
        // parent wrote, and 3 that one of its writes failed.
        return writeFpga(0, 0x3000, {0x02}) == 0 && writeFpga(1, 0x100030, {0x01}) == 0 ? 0 : 3;
    }));
    // The parent has not reopened its link, so it sees the child's writes through the one it
    // already had.
    EXPECT_EQ((Bytes {0x02}), readFpga(0, 0x3000, 1));
    EXPECT_EQ((Bytes {0x01}), readFpga(1, 0x100030, 1));
}

TEST_F(FpgaLink, NothingMovesUntilTheLinkIsOpenForThisRoot)
{
    std::vector<Write> log;
    zorv_fpga_set_write_observer(recordWrite, &log);
    // Every kind of call has to give a negative result while the link is down: register write and
    // read, card packet and report.
    const auto expectDown = [] {
        uint8_t byte = 0x01;
        EXPECT_GT(0, WriteFPGABlock(0, 0x3000, 1, &byte));
        EXPECT_GT(0, ReadFPGABlock(0, 0x3000, 1, &byte));
        const RECVCARD_MESG_T head = cardHead(0, 1, 0, 0x100, 1, 0x103);
        EXPECT_GT(0, WriteFPGAToRecvCard(1, &head, 1, &byte));
        Bytes packet(ZORV_FPGA_REPORT_SIZE);
        EXPECT_GT(0, RecvFpgaReportMsg(2, packet.data()));
    };

    zorv_fpga_close();
    {
        SCOPED_TRACE("closed");
        expectDown();
    }
    // The file was made when the fixture opened the link; the refused write has not changed it.
    EXPECT_EQ(Bytes {0x00}, fileBytes(fpgaFile("dev0.bin"), 0x3000, 1));
    EXPECT_EQ("", zorv::test::readFile(fpgaFile("cards.log")));

    ASSERT_EQ(0, FPGA_UDP_Init());
    {
        // From here the new root is in use. The link opened just above belongs to the earlier
        // root, so calls fail until Init is called again.
        zorv::test::TempRoot other;
        SCOPED_TRACE("opened under another root");
        expectDown();
        // The refused calls do not even create the directory.
        EXPECT_FALSE(zorv::test::fileExists(other.at("/var/fpga")));
        ASSERT_EQ(0, FPGA_UDP_Init());
        EXPECT_EQ(0, writeFpga(0, 0x3000, {0x05}));
        EXPECT_EQ(Bytes {0x05}, fileBytes(other.at("/var/fpga/dev0.bin"), 0x3000, 1));
    }
    // The one write that succeeded is the whole log. It also shows that the observer stays set
    // through a close and two later Inits.
    EXPECT_EQ((std::vector<Write> {{0, 0x3000, {0x05}}}), log);
}

// One register access and whether it is accepted, for the write and the read alike.
struct BoundsCase {
    const char* name;
    int index;
    uint32_t addr;
    uint16_t length;
    bool accepted;
};

void PrintTo(const BoundsCase& c, std::ostream* os) { *os << c.name; }

class FpgaBounds : public FpgaLink, public ::testing::WithParamInterface<BoundsCase> {};

TEST_P(FpgaBounds, AccessesOutsideTheSpacesAreRefusedAndMoveNothing)
{
    const BoundsCase c = GetParam();
    std::vector<Write> log;
    zorv_fpga_set_write_observer(recordWrite, &log);
    // A refused call gets a buffer of 4 bytes only: touching more would show under the address sanitizer.
    const size_t size = c.accepted ? c.length : 4;
    const Bytes data(size, 0x5A);
    EXPECT_EQ(c.accepted, WriteFPGABlock(c.index, c.addr, c.length, data.data()) == 0);
    Bytes back(size, 0x00);
    EXPECT_EQ(c.accepted, ReadFPGABlock(c.index, c.addr, c.length, back.data()) == 0);
    EXPECT_EQ(c.accepted ? data : Bytes(size, 0x00), back);
    // The observer hears of an accepted write once and of a refused one not at all.
    EXPECT_EQ(c.accepted ? 1u : 0u, log.size());
    // Register 0 is where the second byte of AddressWrapsIn32Bits would land if the address
    // wrapped round.
    EXPECT_EQ(Bytes {0x00}, fileBytes(fpgaFile("dev0.bin"), 0, 1));
}

// LongestBlockAtTheEnd uses the largest length a uint16_t holds and ends exactly on the last
// register. The wrapping case has a sum of 1 in 32 bits, so a check on a 32-bit sum would accept
// it.
INSTANTIATE_TEST_SUITE_P(
    Edges, FpgaBounds,
    ::testing::Values(BoundsCase {"LastRegister", 0, ZORV_FPGA_SPACE_SIZE - 1, 1, true},
                      BoundsCase {"LongestBlockAtTheEnd", 1, ZORV_FPGA_SPACE_SIZE - 0xFFFF, 0xFFFF, true},
                      BoundsCase {"OneRegisterOver", 0, ZORV_FPGA_SPACE_SIZE - 1, 2, false},
                      BoundsCase {"AddressAtTheEnd", 1, ZORV_FPGA_SPACE_SIZE, 1, false},
                      BoundsCase {"AddressWrapsIn32Bits", 0, 0xFFFFFFFFu, 2, false},
                      BoundsCase {"IndexTwo", 2, 0x3000, 1, false},
                      BoundsCase {"NegativeIndex", -1, 0x3000, 1, false}),
    [](const ::testing::TestParamInfo<BoundsCase>& info) { return info.param.name; });

TEST_F(FpgaLink, PictureDataPortAppendsToTheStreamInsteadOfARegister)
{
    ASSERT_EQ(0, writeFpga(0, 0x40000, {0x00, 0x00, 0xC0, 0x04, 0x64, 0x00, 0x02, 0x00}));
    ASSERT_EQ(0, writeFpga(0, ZORV_FPGA_STREAM_PORT, {0x01, 0x02, 0x03}));
    ASSERT_EQ(0, writeFpga(0, ZORV_FPGA_STREAM_PORT, {0x04, 0x05}));
    ASSERT_EQ(0, writeFpga(1, ZORV_FPGA_STREAM_PORT, {0x09})); // the second FPGA has no such port

    // The second write follows the first in the file, although both went to the same address.
    EXPECT_EQ(std::string("\x01\x02\x03\x04\x05", 5), zorv::test::readFile(fpgaFile("stream.bin")));
    // The port reads as 0 on device 0, both through the library and in the file, whereas device 1
    // keeps the byte at that address like any other register.
    EXPECT_EQ((Bytes {0x00, 0x00}), readFpga(0, ZORV_FPGA_STREAM_PORT, 2));
    EXPECT_EQ((Bytes {0x00, 0x00}), fileBytes(fpgaFile("dev0.bin"), ZORV_FPGA_STREAM_PORT, 2));
    EXPECT_EQ((Bytes {0x09}), readFpga(1, ZORV_FPGA_STREAM_PORT, 1));
    EXPECT_EQ((Bytes {0x00, 0x00, 0xC0, 0x04}), readFpga(0, 0x40000, 4));
}

TEST_F(FpgaLink, ReceivingCardHeadIsEighteenLittleEndianBytes)
{
    const RECVCARD_MESG_T head = cardHead(0, 2, 0x0103, 0x02000100, 1, 0x010A);
    // The register address 0x02000100 appears as 00 01 00 02 from byte 6 on, and the checksum
    // 0x010A closes the head as 0A 01. Comparing the raw struct also catches padding between the
    // fields.
    const uint8_t golden[18] = {0x00, 0x02, 0x03, 0x01, 0x01, 0x00, 0x00, 0x01, 0x00,
                                0x02, 0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x0A, 0x01};
    ASSERT_EQ(sizeof golden, sizeof head);
    uint8_t bytes[sizeof head];
    std::memcpy(bytes, &head, sizeof head);
    EXPECT_EQ(Bytes(golden, golden + sizeof golden), Bytes(bytes, bytes + sizeof bytes));
}

TEST_F(FpgaLink, EachCardPacketBecomesOneLine)
{
    const uint8_t blank[] = {0xFF};
    const RECVCARD_MESG_T first = cardHead(0, 2, 0x0103, 0x02000100, 1, 0x010A);
    ASSERT_EQ(0, WriteFPGAToRecvCard(1, &first, 2, blank));
    const uint8_t lock[] = {0x01, 0x00, 0xAB};
    const RECVCARD_MESG_T second = cardHead(3, 1, 0xFFFF, 0x0A000004, 3, 0x1234);
    ASSERT_EQ(0, WriteFPGAToRecvCard(1, &second, 1, lock));
    // The head announces two bytes but no data is passed, so the call has to be refused.
    const RECVCARD_MESG_T missingData = cardHead(0, 2, 0x0001, 0x100, 2, 0);
    EXPECT_GT(0, WriteFPGAToRecvCard(1, &missingData, 2, nullptr));
    EXPECT_GT(0, WriteFPGAToRecvCard(1, nullptr, 2, blank));

    // Two lines for four calls: the refused packets leave no trace. Board, register and checksum
    // are written in upper-case hex of fixed width, the data in lower case without separators.
    EXPECT_EQ("link=1 port=2 DeviceType=0 ProtAddr=2 BoardAddr=0x0103 code=1 PacketType=0 RegisterAddr=0x02000100 "
              "length=1 checksum=0x010A data=ff\n"
              "link=1 port=1 DeviceType=3 ProtAddr=1 BoardAddr=0xFFFF code=1 PacketType=0 RegisterAddr=0x0A000004 "
              "length=3 checksum=0x1234 data=0100ab\n",
              zorv::test::readFile(fpgaFile("cards.log")));
}

TEST_F(FpgaLink, AReceiveWithNothingSentGivesNoneAfterAboutATenthOfASecond)
{
    Bytes packet(ZORV_FPGA_REPORT_SIZE, 0xEE);
    // The steady clock is not moved by changes of the system time, which could otherwise distort
    // the measured wait.
    const auto start = std::chrono::steady_clock::now();
    EXPECT_GT(0, RecvFpgaReportMsg(2, packet.data()));
    const auto ms =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start).count();
    // Sound: its 100 ms wait, never early; the fault, a receive that returns at once, takes no time.
    EXPECT_GE(ms, 80);
    // Sound: 100 ms (104 ms at most at a load of 30); the fault, the wait taken twice (the socket's, then a
    // pause of the same length), gives 200 ms.
    EXPECT_LE(ms, 180);
    // A receive that finds nothing leaves the caller's buffer as it was.
    EXPECT_EQ(Bytes(ZORV_FPGA_REPORT_SIZE, 0xEE), packet);
}

TEST_F(FpgaLink, APacketSentByAnotherProcessIsReceivedWhole)
{
    Bytes packet(ZORV_FPGA_REPORT_SIZE, 0);
    ASSERT_GT(0, RecvFpgaReportMsg(2, packet.data())); // binds the socket
    const Bytes report = reportPacket(0x13000, 0x20);
    // Sending succeeds for the wrong sizes too; it is the receiver that drops them.
    ASSERT_EQ(0, inChild([&] {
        const Bytes tooShort(ZORV_FPGA_REPORT_SIZE - 1, 0x10);
        const Bytes tooLong(ZORV_FPGA_REPORT_SIZE + 1, 0x10);
        const bool sent = zorv_fpga_send_report(tooShort.data(), tooShort.size()) == 0 &&
                          zorv_fpga_send_report(tooLong.data(), tooLong.size()) == 0 &&
                          zorv_fpga_send_report(report.data(), report.size()) == 0;
        return sent ? 0 : 1;
    }));
    // This one call has to pass over the short and the long datagram that arrived first and return
    // the good one behind them.
    ASSERT_EQ(0, RecvFpgaReportMsg(2, packet.data()));
    EXPECT_EQ(report, packet);
    EXPECT_GT(0, RecvFpgaReportMsg(2, packet.data())); // the datagrams of other sizes were dropped
}

TEST_F(FpgaLink, PacketsWaitInTheSocketUntilReceivedInOrder)
{
    Bytes packet(ZORV_FPGA_REPORT_SIZE, 0);
    // This receive finds nothing but creates the socket; a report sent before that would have
    // nowhere to wait.
    ASSERT_GT(0, RecvFpgaReportMsg(2, packet.data()));
    const Bytes genlock = reportPacket(0x2000, 0x40);
    const Bytes input = reportPacket(0x1A000, 0x60);
    // Both reports are sent before either is received, so the second must neither replace the
    // first nor overtake it.
    ASSERT_EQ(0, zorv_fpga_send_report(genlock.data(), genlock.size()));
    ASSERT_EQ(0, zorv_fpga_send_report(input.data(), input.size()));
    ASSERT_EQ(0, RecvFpgaReportMsg(2, packet.data()));
    EXPECT_EQ(genlock, packet);
    ASSERT_EQ(0, RecvFpgaReportMsg(2, packet.data()));
    EXPECT_EQ(input, packet);
}

TEST_F(FpgaLink, ASocketLeftBehindIsReplacedAndClosingRemovesOurs)
{
    const std::string path = m_root.at("/run/fpga-report.sock");
    const Bytes report = reportPacket(0x10000, 0x01);
    EXPECT_GT(0, zorv_fpga_send_report(report.data(), report.size())) << "nobody receives yet";

    // An earlier receiver that ended without removing its socket.
    ASSERT_TRUE(zorv::makeDirs(m_root.at("/run"), 0755));
    // Binding creates the socket file and closing the descriptor does not remove it, which leaves
    // a file with no receiver behind it.
    const int stale = ::socket(AF_UNIX, SOCK_DGRAM, 0);
    sockaddr_un addr {};
    addr.sun_family = AF_UNIX;
    // The path has to be shorter than sun_path, so that its terminating zero fits in the copy
    // below.
    ASSERT_LT(path.size(), sizeof addr.sun_path);
    std::memcpy(addr.sun_path, path.c_str(), path.size() + 1);
    ASSERT_EQ(0, ::bind(stale, reinterpret_cast<const sockaddr*>(&addr), sizeof addr));
    ::close(stale);
    EXPECT_GT(0, zorv_fpga_send_report(report.data(), report.size())) << "a socket file nobody reads";

    Bytes packet(ZORV_FPGA_REPORT_SIZE, 0);
    // Replaces the stale file with a live socket. Nothing has been sent to the new one, so the
    // call itself still gives none.
    ASSERT_GT(0, RecvFpgaReportMsg(2, packet.data()));
    ASSERT_EQ(0, zorv_fpga_send_report(report.data(), report.size()));
    ASSERT_EQ(0, RecvFpgaReportMsg(2, packet.data()));
    EXPECT_EQ(report, packet);

    zorv_fpga_close();
    EXPECT_FALSE(zorv::test::fileExists(path));
}

TEST_F(FpgaLink, TheObserverSeesEverySuccessfulWriteInOrder)
{
    std::vector<Write> log;
    zorv_fpga_set_write_observer(recordWrite, &log);
    ASSERT_EQ(0, writeFpga(0, 0x3000, {0x02}));
    // A read must not appear in the log.
    readFpga(0, 0x3000, 1);
    ASSERT_EQ(0, writeFpga(1, 0x100030, {0x01, 0x00}));
    // The armed switch fails the write to 0x3011, and the later write to device 3 is refused for
    // its index; neither may reach the observer. The write to the stream port does, although it
    // changes no register.
    ASSERT_EQ(0, zorv_fault_arm(ZORV_FAULT_FPGA_WRITE, 1));
    EXPECT_GT(0, writeFpga(0, 0x3011, {0x01, 0x80}));
    ASSERT_EQ(0, writeFpga(0, ZORV_FPGA_STREAM_PORT, {0x07, 0x08}));
    EXPECT_GT(0, writeFpga(3, 0x0000, {0x04}));
    ASSERT_EQ(0, writeFpga(0, 0x0000, {0x04}));

    const std::vector<Write> expected = {{0, 0x3000, {0x02}},
                                         {1, 0x100030, {0x01, 0x00}},
                                         {0, ZORV_FPGA_STREAM_PORT, {0x07, 0x08}},
                                         {0, 0x0000, {0x04}}};
    EXPECT_EQ(expected, log);
}

// The library has to call the observer for one write at a time, because recordWrite appends to a
// shared vector without a lock. Writes of different threads may interleave freely, but those of
// one thread must keep their order.
TEST_F(FpgaLink, WritesFromSeveralThreadsAreEachSeenOnceInTheirOrder)
{
    constexpr int kThreads = 4;
    constexpr int kRounds = 250;
    std::vector<Write> log;
    zorv_fpga_set_write_observer(recordWrite, &log);
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([t] {
            // Each thread has its own block of 0x1000 addresses. The check below gets the thread
            // back from the address: 0x2206A less 0x20000 is 0x206A, and shifted right by 12 that
            // is 2.
            const uint32_t layer = 0x20000 + static_cast<uint32_t>(t) * 0x1000;
            for (int r = 0; r < kRounds; ++r) {
                // The rounds run from 0 to 249, so the value fits a byte and doubles as the number
                // of the round.
                const uint8_t value = static_cast<uint8_t>(r);
                WriteFPGABlock(0, layer + 0x6A, 1, &value);
                uint8_t back = 0;
                ReadFPGABlock(0, layer + 0x6A, 1, &back);
            }
        });
    }
    for (std::thread& th : threads)
        th.join();

    ASSERT_EQ(static_cast<size_t>(kThreads * kRounds), log.size());
    std::vector<int> next(kThreads, 0);
    for (const Write& w : log) {
        const int t = static_cast<int>((w.addr - 0x20000) >> 12);
        // Checked before `t` is used as an index, so a stray address ends the test and not in an
        // access outside `next`.
        ASSERT_TRUE(t >= 0 && t < kThreads);
        // Every thread's values must come as 0, 1, 2 and so on; a lost, repeated or swapped write
        // breaks the count.
        ASSERT_EQ(Bytes {static_cast<uint8_t>(next[t])}, w.data) << "thread " << t;
        ++next[t];
    }
    for (int t = 0; t < kThreads; ++t)
        EXPECT_EQ(Bytes {static_cast<uint8_t>(kRounds - 1)}, readFpga(0, 0x20000 + t * 0x1000 + 0x6A, 1));
}

TEST_F(FpgaLink, TheWriteLogIsKeptOnlyWhenAskedFor)
{
    ASSERT_EQ(0, writeFpga(0, 0x3000, {0x02}));
    EXPECT_FALSE(zorv::test::fileExists(fpgaFile("writes.log")));

    ::setenv("ZORV_FPGA_WRITE_LOG", "1", 1);
    // The result is kept and checked only after the variable is removed, since a failing ASSERT
    // leaves the test at once and would pass the setting on to later tests. The writes below are
    // still logged, so the setting is taken at Init.
    const int opened = FPGA_UDP_Init();
    ::unsetenv("ZORV_FPGA_WRITE_LOG");
    ASSERT_EQ(0, opened);
    ASSERT_EQ(0, writeFpga(0, 0x3000, {0x02}));
    ASSERT_EQ(0, writeFpga(1, 0x1DE, {0x07, 0x08}));
    ASSERT_EQ(0, writeFpga(0, ZORV_FPGA_STREAM_PORT, {0x01, 0x02}));
    EXPECT_GT(0, writeFpga(0, ZORV_FPGA_SPACE_SIZE, {0x01}));
    readFpga(0, 0x3000, 1);
    // Each line gives device, address, length and the bytes in hex, with the word stream in place
    // of picture data. The write made before the log was asked for, the refused one and the read
    // have no line.
    EXPECT_EQ("0 0x00003000 1 02\n"
              "1 0x000001DE 2 0708\n"
              "0 0x00041000 2 stream\n",
              zorv::test::readFile(fpgaFile("writes.log")));
}

enum class Op { Init, Write, Read, Card, Receive };

// One call of a scripted sequence and whether it has to succeed while the switch is armed.
struct Step {
    Op op;
    bool succeeds;
};

// The label becomes the test's name, while name and count say which switch is armed and for how
// many failures.
struct FaultCase {
    const char* label;
    const char* name;
    int count;
    std::vector<Step> steps;
};

void PrintTo(const FaultCase& c, std::ostream* os) { *os << c.name << ' ' << c.count; }

class FpgaFaults : public FpgaLink, public ::testing::WithParamInterface<FaultCase> {};

TEST_P(FpgaFaults, TheSwitchFailsExactlyTheCallsItNames)
{
    const FaultCase& c = GetParam();
    ASSERT_EQ(0, zorv_fault_arm(c.name, c.count));
    // An unwritten register reads 0, which is what a read must give until a write succeeds.
    uint8_t lastWritten = 0x00;
    uint8_t next = 0x10;
    size_t cards = 0;
    for (size_t i = 0; i < c.steps.size(); ++i) {
        const Step& s = c.steps[i];
        SCOPED_TRACE("step " + std::to_string(i));
        switch (s.op) {
        case Op::Init:
            EXPECT_EQ(s.succeeds, FPGA_UDP_Init() == 0);
            break;
        case Op::Write: {
            // Failed writes use up a value as well, so one that was refused but still stored would
            // show in the next read.
            const uint8_t value = next++;
            EXPECT_EQ(s.succeeds, WriteFPGABlock(0, 0x3012, 1, &value) == 0);
            if (s.succeeds)
                lastWritten = value;
            break;
        }
        case Op::Read: {
            uint8_t value = 0xEE;
            EXPECT_EQ(s.succeeds, ReadFPGABlock(0, 0x3012, 1, &value) == 0);
            if (s.succeeds) {
                EXPECT_EQ(lastWritten, value); // a failed write left nothing behind
            }
            break;
        }
        case Op::Card: {
            const uint8_t data = 0x01;
            const RECVCARD_MESG_T head = cardHead(0, 1, 0x0001, 0x100, 1, 0x104);
            EXPECT_EQ(s.succeeds, WriteFPGAToRecvCard(1, &head, 1, &data) == 0);
            cards += s.succeeds ? 1 : 0;
            break;
        }
        case Op::Receive: {
            Bytes packet(ZORV_FPGA_REPORT_SIZE);
            const Bytes report = reportPacket(0x2000, 0);
            zorv_fpga_send_report(report.data(), report.size()); // reaches us only once we have received before
            // Either creates the socket, when nothing has been received before, or takes the
            // report sent just above. In both cases the next report has a socket to wait in, and
            // the last receive alone decides the step.
            RecvFpgaReportMsg(2, packet.data());
            zorv_fpga_send_report(report.data(), report.size());
            EXPECT_EQ(s.succeeds, RecvFpgaReportMsg(2, packet.data()) == 0);
            break;
        }
        }
    }
    const std::string log = zorv::test::readFile(fpgaFile("cards.log"));
    // A card packet makes one line, so the newlines count the packets that went through; a failed
    // one must add none.
    EXPECT_EQ(cards, static_cast<size_t>(std::count(log.begin(), log.end(), '\n')));
}

// In LinkDownOnce the failing Init uses up the count of 1, and the write and read after it fail
// because the link is down until the second Init. In WriteTwice the read and the card packet
// between the two failing writes succeed and use up nothing. In ReadOnce a single register read
// fails, and neither receiving reports nor sending card packets is affected.
INSTANTIATE_TEST_SUITE_P(
    Switches, FpgaFaults,
    ::testing::Values(
        FaultCase {"LinkDownOnce", ZORV_FAULT_FPGA_LINK, 1,
                   {{Op::Init, false}, {Op::Write, false}, {Op::Read, false}, {Op::Init, true}, {Op::Write, true},
                    {Op::Read, true}, {Op::Card, true}}},
        FaultCase {"LinkDownForGood", ZORV_FAULT_FPGA_LINK, -1,
                   {{Op::Write, false}, {Op::Read, false}, {Op::Card, false}, {Op::Receive, false},
                    {Op::Init, false}}},
        FaultCase {"WriteTwice", ZORV_FAULT_FPGA_WRITE, 2,
                   {{Op::Write, false}, {Op::Read, true}, {Op::Card, true}, {Op::Write, false}, {Op::Write, true},
                    {Op::Read, true}}},
        FaultCase {"ReadOnce", ZORV_FAULT_FPGA_READ, 1,
                   {{Op::Write, true}, {Op::Read, false}, {Op::Read, true}, {Op::Receive, true}, {Op::Card, true}}}),
    [](const ::testing::TestParamInfo<FaultCase>& info) { return info.param.label; });

} // namespace
