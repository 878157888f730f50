// The senders that compute what they send: the receiving cards' gamma tables against a reference computed by numpy
// from the same formulas (gamma 1.0 to 4.0 and a few outside, the cards' 256 entries and the sending card's 10-bit
// and 12-bit tables), and the network settings against Python's ipaddress as the judge of a usable setting.

#include "senderharness.h"

#include "menuconfig_names.h"
#include "temproot.h"

#include <QStringList>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <map>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

// Checks frames whose contents the sender has to work out, by comparing what lands on the test
// link with answers from a separate Python process. runPython is the bridge to that process:
// referenceTables calls it once for the gamma suite, and judged pipes a whole list of network
// settings through it in one run. The gamma tests change item 2389 and decode the payloads with
// entriesOf, while the network tests store items 2375 to 2377 and then apply them through 2378, or
// reset through 2379. The sender's settings are static, so GammaTest puts them back after each
// test.
extern char** environ;

namespace {

using namespace zorv::fpxtest;
using ZORV::Proto3rdSend;

// Runs a Python program of the build machine; its standard output, or a failure of the test when it does not run.
// posix_spawn with files, not QProcess: qemu-arm refuses the clone QProcess forks with, QProcess goes on with a
// child it does not have, and its clean-up then killed every process the user may signal.
QByteArray runPython(const QStringList& args, const QByteArray& input = QByteArray())
{
    // A writable array, not a pointer to a literal, because mkdtemp overwrites the six X
    // characters in place with the name it chose.
    char dirName[] = "/tmp/zorv-python-XXXXXX";
    if (!mkdtemp(dirName)) {
        ADD_FAILURE() << "cannot make a folder for " << ZORV_PYTHON3;
        return QByteArray();
    }
    const std::string dir = dirName, in = dir + "/stdin", out = dir + "/stdout", err = dir + "/stderr";
    // The files, then their folder, whichever way this returns.
    struct Cleanup {
        // A copy of the path, so the destructor depends on nothing but its own members.
        std::string dir;
        std::vector<std::string> files;
        ~Cleanup()
        {
            // The files go first because rmdir removes only an empty folder. After an early return
            // some of them do not exist yet; unlink then just fails, and its result is ignored.
            for (const std::string& f : files)
                ::unlink(f.c_str());
            ::rmdir(dir.c_str());
        }
    } cleanup{dir, {in, out, err}};
    // Written even when there is no input: the child opens this path read-only without O_CREAT, so
    // a missing file would stop the child from starting.
    if (!zorv::test::writeFile(in, input.toStdString())) {
        ADD_FAILURE() << "cannot write " << in;
        return QByteArray();
    }
    // Owns the characters that argv points to. The list has to be complete before the first
    // pointer is taken, since a later push_back may move the strings.
    std::vector<std::string> words{ZORV_PYTHON3};
    for (const QString& a : args)
        words.push_back(a.toStdString());
    std::vector<char*> argv;
    for (std::string& w : words)
        argv.push_back(w.data());
    // The argument list has no length of its own; the null pointer marks its end.
    argv.push_back(nullptr);

    // These steps are carried out in the child before the program starts. With output going to
    // files rather than pipes, the parent can wait first and read afterwards, and a long output
    // cannot block the child.
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, in.c_str(), O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    pid_t pid = -1;
    // posix_spawn does not search PATH, so argv[0] has to be a usable path. It returns the error
    // number directly, which is why rc is compared with 0 rather than with -1. The environment is
    // handed on unchanged.
    const int rc = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0) {
        ADD_FAILURE() << "cannot start " << ZORV_PYTHON3;
        return QByteArray();
    }
    int status = 0;
    // A signal can interrupt the wait before the child has ended; only that case is tried again.
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    // Reports a failed program with its error output as the message but does not end the function,
    // so callers still get whatever was printed and have to check its size themselves.
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << zorv::test::readFile(err);
    // The result is read into memory before cleanup's destructor deletes the file it came from.
    return QByteArray::fromStdString(zorv::test::readFile(out));
}

using Table = std::vector<int>;

// The reference tables by kind ("card", "wide10", "wide12") and gamma in tenths.
std::map<std::pair<std::string, int>, Table> referenceTables()
{
    // Keyed by whole tenths, so a lookup never compares floating-point gammas.
    std::map<std::pair<std::string, int>, Table> out;
    const QByteArray text = runPython({QStringLiteral(ZORV_GAMMA_REFERENCE)});
    for (const QByteArray& line : text.split('\n')) {
        const QList<QByteArray> fields = line.split(' ');
        // A usable line is the kind, the tenths and at least one entry. This also drops the empty
        // piece that split leaves behind the last newline.
        if (fields.size() < 3)
            continue;
        Table table;
        for (int i = 2; i < fields.size(); ++i)
            table.push_back(fields[i].toInt());
        out[{fields[0].toStdString(), fields[1].toInt()}] = table;
    }
    return out;
}

// Rebuilds the 16-bit entries of a payload, low byte first. With repeat above 1 each entry stands
// that many times in a row and only the first copy is read: 8192 bytes give 4096 entries at repeat
// 1 and 1024 at repeat 4. A single byte left at the end is ignored.
Table entriesOf(const QByteArray& data, int repeat = 1)
{
    Table out;
    // The casts to uint8_t matter where char is signed: a byte such as 0xF0 would otherwise become
    // negative and spoil the upper bits of the sum.
    for (int i = 0; i + 1 < data.size(); i += 2 * repeat)
        out.push_back(static_cast<uint8_t>(data[i]) | static_cast<uint8_t>(data[i + 1]) << 8);
    return out;
}

// The value text the panel's gamma row holds for `tenths`.
QString gammaText(int tenths) { return QString::number(tenths / 10.0); }

// Shares one set of reference tables among its tests and undoes the static settings they change.
class GammaTest : public SenderTest {
protected:
    // Starting Python is slow, so it happens once for the suite. If it fails, the map stays empty
    // and each later ref() call reports its own missing table.
    static void SetUpTestSuite() { reference = referenceTables(); }

    void TearDown() override
    {
        // These are static and outlive the test object. Without the reset, a test that chose a
        // 12-bit sending card or a gray depth of 0 would change the number of frames the next test
        // sees.
        Proto3rdSend::m_sendCardBit = 8;
        Proto3rdSend::m_HDEnableType = 0xFF;
        Proto3rdSend::m_grayDepth = 12;
        Proto3rdSend::m_chipType = 0;
        ZORV::Mc_MaxX = 1023;
        SenderTest::TearDown();
    }

    // Returns a reference, so a missing table needs an object that outlives the call: the static
    // empty one. The failure is recorded here, and find is used so that a failed lookup adds
    // nothing to the map.
    const Table& ref(const char* kind, int tenths)
    {
        static const Table none;
        const auto it = reference.find({kind, tenths});
        if (it == reference.end()) {
            ADD_FAILURE() << "no reference " << kind << " " << tenths;
            return none;
        }
        return it->second;
    }

    // Static because SetUpTestSuite runs before any fixture object exists.
    static std::map<std::pair<std::string, int>, Table> reference;
};

std::map<std::pair<std::string, int>, Table> GammaTest::reference;

TEST_F(GammaTest, TheCardsGetTheValueThenTheTableOfEveryGammaFromOneToFour)
{
    for (int tenths = 10; tenths <= 40; ++tenths) {
        SCOPED_TRACE(tenths);
        // Dropping the previous round's frames lets the count and the positions below speak for
        // this gamma alone.
        link->frames.clear();
        ASSERT_EQ(0, change(2389, gammaText(tenths)));
        const std::vector<SentFrame> out = sent();
        ASSERT_EQ(2u, out.size());
        // The value goes out before the table, as one byte holding the tenths: gamma 2.2 is sent
        // as 22.
        EXPECT_EQ(writeFrame(0x02000000, {tenths}, 1), out[0]);
        EXPECT_EQ(0x05000000u, out[1].reg);
        EXPECT_EQ(1, out[1].deviceType);
        // 256 entries of two bytes. This has to be an ASSERT, since front() and back() below need
        // a table that is not empty.
        ASSERT_EQ(512, out[1].data.size());
        const Table table = entriesOf(out[1].data);
        EXPECT_EQ(ref("card", tenths), table);
        // What every table holds, whatever the reference says: multiples of 16 that never fall, from 0 to 65520.
        EXPECT_EQ(0, table.front());
        // 65520 is 65535 with its low four bits cleared, the largest multiple of 16 that fits in
        // 16 bits.
        EXPECT_EQ(65520, table.back());
        for (size_t i = 1; i < table.size(); ++i) {
            EXPECT_EQ(0, table[i] % 16) << i;
            EXPECT_LE(table[i - 1], table[i]) << i;
        }
    }
}

// A pure power curve would give about 252 at entry 35, as (35 / 255)^2.8 * 65535; the line
// expected here gives 16 * 35 = 560, so the test tells the two apart.
TEST_F(GammaTest, TheDarkEntriesOfGamma28LieOnTheLineBelowTheSmoothingWindow)
{
    ASSERT_EQ(0, change(2389, "2.8"));
    const Table table = entriesOf(sent().at(1).data);
    for (int k = 0; k <= 35; ++k)
        EXPECT_EQ(16 * k, table[static_cast<size_t>(k)]) << k;
}

TEST_F(GammaTest, OutsideOneToFourTheCurveTakes28AndTheCardsTheValueAsIs)
{
    // Text that is no number counts as 0, which lies outside the range like the others.
    const struct {
        const char* value;
        int tenths;
    } cases[] = {{"0.5", 5}, {"4.1", 41}, {"4.5", 45}, {"gamma", 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        link->frames.clear();
        ASSERT_EQ(0, change(2389, c.value));
        const std::vector<SentFrame> out = sent();
        ASSERT_EQ(2u, out.size());
        EXPECT_EQ(writeFrame(0x02000000, {c.tenths}, 1), out[0]);
        EXPECT_EQ(ref("card", c.tenths), entriesOf(out[1].data));
    }
    // Two different values outside the range share one reference table, so the match above shows a
    // fixed fallback curve and not a curve computed from 0.5 or 4.5.
    EXPECT_EQ(ref("card", 5), ref("card", 45));
}

TEST_F(GammaTest, GammaOneIsAStraightLine)
{
    ASSERT_EQ(0, change(2389, "1.0"));
    const Table table = entriesOf(sent().at(1).data);
    // 65535 / 255 is 257, so entry 1 is 257 cut down to 256 and entry 255 is 65535 cut down to
    // 65520.
    for (int i = 0; i < 256; ++i)
        EXPECT_EQ(static_cast<int>(i * 65535.0 / 255 + 0.5) & ~15, table[static_cast<size_t>(i)]) << i;
}

TEST_F(GammaTest, ASendingCardWithADeeperTableGetsItsOwnFirst)
{
    // Both forms fill the same 8192 bytes: 1024 entries written four times each, or 4096 entries
    // written once.
    const struct {
        int bits;
        uint8_t form;
        uint32_t reg;
        const char* kind;
        int repeat;
    } forms[] = {{10, 90, 0x0E002000, "wide10", 4}, {12, 120, 0x0E000000, "wide12", 1}};
    for (const auto& f : forms) {
        for (int tenths : {10, 22, 28, 40}) {
            SCOPED_TRACE(std::string(f.kind) + " " + std::to_string(tenths));
            Proto3rdSend::m_sendCardBit = f.bits;
            Proto3rdSend::m_HDEnableType = f.form;
            link->frames.clear();
            ASSERT_EQ(0, change(2389, gammaText(tenths)));
            const std::vector<SentFrame> out = sent();
            // The order is the sending card's table, the gamma value, then the receiving cards'
            // table.
            ASSERT_EQ(3u, out.size());
            EXPECT_EQ(f.reg, out[0].reg); // the red table only
            EXPECT_EQ(0, out[0].deviceType);
            ASSERT_EQ(8192, out[0].data.size());
            EXPECT_EQ(ref(f.kind, tenths), entriesOf(out[0].data, f.repeat));
            // entriesOf looked at the first copy alone; this compares the whole group of eight
            // bytes with its first two bytes repeated.
            if (f.repeat == 4) {
                for (int i = 0; i < 8192; i += 8)
                    ASSERT_EQ(out[0].data.mid(i, 2).repeated(4), out[0].data.mid(i, 8)) << i;
            }
            EXPECT_EQ(writeFrame(0x02000000, {tenths}, 1), out[1]);
            EXPECT_EQ(ref("card", tenths), entriesOf(out[2].data));
            // m_curData still holds the sending card's table, although the receiving cards' table
            // was sent after it.
            EXPECT_EQ(out[0].data, Proto3rdSend::m_curData);
        }
    }
}

TEST_F(GammaTest, ARefusedValueSendsNoTableAndARefusedTableStillAnswersDone)
{
    LogCapture log;
    link->accept = 0;
    EXPECT_EQ(Proto3rdSend::kSendFailed, change(2389, "2.2"));
    EXPECT_TRUE(log.contains("SendMsg Faild!"));
    EXPECT_EQ(1, link->refused); // the table was never tried
    // Room for one frame: the value gets through and the table is refused. The answer follows the
    // value, so it is still done.
    link->accept = 1;
    link->refused = 0;
    EXPECT_EQ(Proto3rdSend::kDone, change(2389, "2.2"));
    EXPECT_EQ(1u, link->frames.size());
    EXPECT_EQ(1, link->refused);
}

// A depth of 0 yields no table, but the value has already gone out by then and the answer stays 0.
TEST_F(GammaTest, ACardWithoutGrayDepthGetsTheValueOnly)
{
    Proto3rdSend::m_grayDepth = 0;
    LogCapture log;
    EXPECT_EQ(0, change(2389, "2.2"));
    EXPECT_EQ((std::vector<SentFrame> {writeFrame(0x02000000, {22}, 1)}), sent());
    EXPECT_TRUE(log.contains("getUniversalGammaTable return"));
}

TEST_F(GammaTest, TheLowGrayLiftRaisesTheDarkEndByOneStepOfTheGrayDepth)
{
    // The expected lifts are multiples of 2^(16 - depth): at depth 12 that unit is 16, so 64 is
    // four units and 128 is eight, and at depth 16 it is 1, so 4 is four. A depth above 16 gives
    // no lift.
    EXPECT_EQ(64, Proto3rdSend::GetGammaBaseParameters(12, static_cast<ZORV::LowGrayQueryMode>(1),
                                                       ZORV::GRAYREALIZE_NONE));
    EXPECT_EQ(128, Proto3rdSend::GetGammaBaseParameters(12, static_cast<ZORV::LowGrayQueryMode>(2),
                                                        ZORV::GRAYREALIZE_NONE));
    EXPECT_EQ(4, Proto3rdSend::GetGammaBaseParameters(16, ZORV::LOWGRAY_NONE, static_cast<ZORV::GrayRealizeType>(3)));
    EXPECT_EQ(0, Proto3rdSend::GetGammaBaseParameters(17, static_cast<ZORV::LowGrayQueryMode>(1),
                                                      ZORV::GRAYREALIZE_NONE));
    int count = 0;
    // Both curves come from new[] and belong to the caller, hence the delete[] calls at the end.
    int* plain = Proto3rdSend::CountGammaCurve(&count, 2.2, 12, 1.0, false, false, 0);
    int* lifted = Proto3rdSend::CountGammaCurve(&count, 2.2, 12, 1.0, false, false,
                                                static_cast<ZORV::LowGrayQueryMode>(1), ZORV::GRAYREALIZE_NONE, 0);
    ASSERT_EQ(256, count);
    EXPECT_EQ(0, lifted[0]);
    EXPECT_EQ(64, lifted[1]); // the first entry that is not 0 becomes the step
    // The full lift is expected only while the plain entry is at most 511. Entries 0 and 1 have
    // their own checks above, and the loop stops at the first brighter entry.
    for (int i = 2; i < 256 && plain[i] <= 511; ++i)
        EXPECT_EQ(plain[i] + 64, lifted[i]) << i;
    EXPECT_EQ(plain[255], lifted[255]); // the bright end climbs by itself
    delete[] plain;
    delete[] lifted;
}

TEST_F(GammaTest, APowerCurveOfNoWidthIsItsHighValueFromItsStartOn)
{
    ZORV::Mc_MaxX = 1023;
    // Start and end are the same entry, so there is no width to interpolate over: entries before 5
    // hold the low value 100, entries from 5 on the clamped high value.
    int* table = Proto3rdSend::GetGammaValue(5, 5, 100, 70000, 2.2); // also clamps high to 65535
    EXPECT_EQ(100, table[4]);
    for (int i = 5; i <= 1023; ++i)
        ASSERT_EQ(65535, table[i]) << i;
    delete[] table;
    table = Proto3rdSend::GetGammaValue(0, 1023, 0, 65535, 1.0);
    EXPECT_EQ(0, table[0]);
    // With gamma 1.0 this is a rounded straight line: 511 * 65535 / 1023 is about 32735.47, so the
    // entry is 32735.
    EXPECT_EQ(static_cast<int>(511 * 65535.0 / 1023 + 0.5), table[511]);
    EXPECT_EQ(65535, table[1023]);
    delete[] table;
}

// ---------------------------------------------------------------------------------------------------------------
// Network settings

// Python's ipaddress as the judge: four decimal octets, not the loopback net, a contiguous mask, the gateway in the
// address's subnet.
const char* const kJudge = R"(
import ipaddress, sys
for line in sys.stdin.read().splitlines():
    ip, mask, gw = line.split(' ')
    try:
        a = ipaddress.IPv4Address(ip)
        m = ipaddress.IPv4Address(mask)
        g = ipaddress.IPv4Address(gw)
        net = ipaddress.IPv4Network('0.0.0.0/%s' % mask)
        same = ipaddress.IPv4Interface('%s/%s' % (ip, mask)).network == \
            ipaddress.IPv4Interface('%s/%s' % (gw, mask)).network
        ok = net.netmask == m and not a.is_loopback and same
    except ValueError:
        ok = False
    print('valid' if ok else 'invalid')
)";

// Kept as text, because many of the cases are not valid addresses at all.
struct NetCase {
    QString ip, mask, gateway;
};

const std::vector<NetCase> kSettings {
    {"192.168.0.10", "255.255.255.0", "192.168.0.1"}, {"192.168.1.5", "255.255.255.0", "192.168.1.1"},
    {"127.0.0.1", "255.0.0.0", "127.0.0.1"},          {"192.168.1.5", "255.0.255.0", "192.168.1.1"},
    {"192.168.1.5", "255.255.255.0", "192.168.2.1"},  {"10.0.0.5", "255.255.255.255", "10.0.0.5"},
    {"10.0.0", "255.0.0.0", "10.0.0.1"},              {"10.0.0.5", "255.0.0.0", "10.200.3.4"},
    {"10.0.0.5", "0.0.0.0", "8.8.8.8"},               {"172.16.5.4", "255.255.240.0", "172.16.15.254"},
    {"172.16.5.4", "255.255.240.0", "172.16.16.1"},   {"300.1.1.1", "255.0.0.0", "44.1.1.1"},
    {"192.168.0.256", "255.255.255.0", "192.168.0.1"}, {"a.b.c.d", "255.255.255.0", "0.0.0.1"},
    {"192.168.0.10", "255.255.255.0", ""},            {"192.168.01.10", "255.255.255.0", "192.168.1.1"},
    {"192.168.0.10", "255.255.254.0", "192.168.1.1"}, {"192.168.0.10", "255.255.255.128", "192.168.0.200"},
    {"192.168.0.10", "0.255.255.255", "192.168.0.1"}, {"1.2.3.4.5", "255.0.0.0", "1.0.0.1"},
    {"192.168.0.10", "128.0.0.0", "255.255.255.255"}, {"-1.0.0.1", "255.0.0.0", "255.0.0.1"},
    {"8.8.8.8", "255.255.255.252", "8.8.8.9"},        {"127.255.0.1", "255.255.0.0", "127.255.0.2"},
};

// Sends one line for each case and reads one answer for each line, in the same order, so the index
// of a case is also the index of its verdict.
std::vector<bool> judged(const std::vector<NetCase>& cases)
{
    QByteArray input;
    // An empty gateway leaves a blank at the end of the line, which split(' ') in the script keeps
    // as an empty third field instead of failing to unpack.
    for (const NetCase& c : cases)
        input += (c.ip + ' ' + c.mask + ' ' + c.gateway + '\n').toLatin1();
    const QList<QByteArray> answers = runPython({"-c", kJudge}, input).split('\n');
    std::vector<bool> out;
    for (const QByteArray& a : answers) {
        if (!a.isEmpty())
            out.push_back(a == "valid");
    }
    // Only an EXPECT, so a short list can still be returned; the caller has to assert the size
    // before indexing it.
    EXPECT_EQ(cases.size(), out.size());
    return out;
}

// The record the daemon reads: address and mask octets as 16-bit numbers, the gateway's as bytes.
SentFrame netRecord(const NetCase& c)
{
    SentFrame f;
    f.reg = 0x13000006;
    const auto octets = [](const QString& text) {
        std::vector<int> out;
        for (const QString& part : text.split('.'))
            out.push_back(part.toInt());
        return out;
    };
    for (int o : octets(c.ip)) {
        f.data.append(static_cast<char>(o));
        f.data.append('\0');
    }
    for (int o : octets(c.mask)) {
        f.data.append(static_cast<char>(o));
        f.data.append('\0');
    }
    for (int o : octets(c.gateway))
        f.data.append(static_cast<char>(o));
    return f;
}

// Adds a view of the message boxes and a private file tree for the stored defaults.
class NetworkTest : public SenderTest {
protected:
    // The message boxes the sender asked the processor for.
    QStringList dialogs() const { return store->log.calls().filter("CreateDialog"); }

    zorv::test::TempRoot root;
};

TEST_F(NetworkTest, ApplySendsExactlyTheSettingsIpaddressFindsUsable)
{
    // Asserting the size right after this keeps valid[i] within range in the loop.
    const std::vector<bool> valid = judged(kSettings);
    ASSERT_EQ(kSettings.size(), valid.size());
    for (size_t i = 0; i < kSettings.size(); ++i) {
        const NetCase& c = kSettings[i];
        SCOPED_TRACE((c.ip + " " + c.mask + " " + c.gateway).toStdString());
        link->frames.clear();
        store->log.clear();
        // The apply item carries no value of its own; the sender reads the three settings back
        // from the store, so they have to be there before the change.
        storeValues({{2375, c.ip}, {2376, c.mask}, {2377, c.gateway}});
        EXPECT_EQ(valid[i], !Proto3rdSend::IsInvalidNetSetting(c.ip, c.mask, c.gateway));
        const int result = change(2378, "");
        if (valid[i]) {
            EXPECT_EQ(0, result);
            EXPECT_EQ(std::vector<SentFrame> {netRecord(c)}, sent());
            EXPECT_TRUE(dialogs().isEmpty());
        } else {
            EXPECT_EQ(Proto3rdSend::kRefused, result);
            EXPECT_TRUE(link->frames.empty());
            EXPECT_EQ(1, dialogs().size()); // the panel says why
        }
    }
}

TEST_F(NetworkTest, EachFaultHasItsOwnMessage)
{
    // An address and a mask that are both wrong get one combined box rather than two.
    const struct {
        NetCase setting;
        ZORV::ENUM_MenuIndex box;
    } cases[] = {
        {{"127.0.0.1", "255.0.0.0", "127.0.0.1"}, ZORV::dialogs::kIpRefused},
        {{"10.0.0", "255.0.0.0", "10.0.0.1"}, ZORV::dialogs::kIpRefused},
        {{"192.168.1.5", "255.0.255.0", "192.168.1.1"}, ZORV::dialogs::kMaskRefused},
        {{"127.0.0.1", "255.0.255.0", "127.0.0.2"}, ZORV::dialogs::kIpAndMaskRefused},
        {{"192.168.1.5", "255.255.255.0", "192.168.2.1"}, ZORV::dialogs::kGatewayRefused},
    };
    for (const auto& c : cases) {
        store->log.clear();
        storeValues({{2375, c.setting.ip}, {2376, c.setting.mask}, {2377, c.setting.gateway}});
        EXPECT_EQ(Proto3rdSend::kRefused, change(2378, ""));
        EXPECT_EQ(QStringList {QStringLiteral("CreateDialog(%1,)").arg(c.box)}, dialogs())
            << c.setting.ip.toStdString();
    }
    // The link is not cleared between the cases, so this one check covers them all.
    EXPECT_TRUE(link->frames.empty());
}

TEST_F(NetworkTest, ApplyAnswersDoneWhenTheLinkRefusesTheRecord)
{
    storeValues({{2375, "192.168.0.10"}, {2376, "255.255.255.0"}, {2377, "192.168.0.1"}});
    link->accept = 0;
    LogCapture log;
    // The answer is 0 despite the refusal, so the log is the only place where the failure shows.
    EXPECT_EQ(0, change(2378, ""));
    EXPECT_EQ(1, link->refused);
    EXPECT_TRUE(log.contains("SendMsg Faild!"));
    EXPECT_FALSE(log.contains("SEND END!"));
}

TEST_F(NetworkTest, ResetSendsTheStoredDefaultsAndNothingWithoutThem)
{
    // ASSERT_TRUE needs a function returning void, and on failure it leaves this lambda but not
    // the test.
    const auto writeStore = [&](const std::string& text) {
        ASSERT_TRUE(zorv::test::writeFile(root.at("/etc/sysconf.env"), text));
    };
    writeStore("defaultIp=192.168.0.10\ndefaultMask=255.255.255.0\ndefaultGw=192.168.0.1\n");
    EXPECT_EQ(0, change(2379, ""));
    EXPECT_EQ(std::vector<SentFrame> {netRecord({"192.168.0.10", "255.255.255.0", "192.168.0.1"})}, sent());
    EXPECT_EQ("192.168.0.10", Proto3rdSend::GetEnvVariable("defaultIp"));

    // The items themselves keep what they held.
    EXPECT_TRUE(store->values.value(static_cast<ZORV::ENUM_MenuIndex>(2375)).isEmpty());

    // The gateway missing, the address empty, an empty file, and a complete set with a loopback
    // address.
    for (const char* text : {"defaultIp=192.168.0.10\ndefaultMask=255.255.255.0\n",
                             "defaultIp=\ndefaultMask=255.255.255.0\ndefaultGw=192.168.0.1\n", "",
                             "defaultIp=127.0.0.1\ndefaultMask=255.0.0.0\ndefaultGw=127.0.0.1\n"}) {
        SCOPED_TRACE(text);
        link->frames.clear();
        store->log.clear();
        writeStore(text);
        EXPECT_EQ(Proto3rdSend::kRefused, change(2379, ""));
        EXPECT_TRUE(link->frames.empty());
        EXPECT_EQ(1, dialogs().size());
    }

    writeStore("defaultIp=10.1.2.3\ndefaultMask=255.0.0.0\ndefaultGw=10.0.0.1\n");
    link->accept = 0;
    // Unlike the apply item, the reset passes a refused frame on as a failure.
    EXPECT_EQ(Proto3rdSend::kSendFailed, change(2379, ""));
}

TEST_F(NetworkTest, TheRecordKeepsTheLowByteOfEachPart)
{
    // Called directly, without the validity check: 300 becomes 44, the missing fourth part and the
    // "x" become 0, and the fifth gateway part is dropped.
    EXPECT_EQ(0, Proto3rdSend::SetNetWorkInfo("300.1.2", "255.255.x.0", "1.2.3.4.5", true));
    EXPECT_EQ((std::vector<SentFrame> {
                  writeFrame(0x13000006, {44, 0, 1, 0, 2, 0, 0, 0, 255, 0, 255, 0, 0, 0, 0, 0, 1, 2, 3, 4})}),
              sent());
}

} // namespace
