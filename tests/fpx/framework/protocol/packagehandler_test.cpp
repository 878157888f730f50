// The reply decoder: what its queue keeps, the thread that has each report parsed in the GUI thread in order,
// the cutting of receiving-card answers, and the facilities nothing calls yet (changed ranges, block caches,
// scene-file blocks).

#include "packagehandler.h"

#include "proto3rdpackage.h"
#include "proto3rdreceiveparse.h"

#include "fakes.h"
#include "fpxtest.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <gtest/gtest.h>

#include <atomic>
#include <vector>

namespace {

using namespace ZORV;
using zorv::fpxtest::FakeMainMenu;
using zorv::fpxtest::FakeMenuAnalysis;
using zorv::fpxtest::FakeParaProcess;
using zorv::fpxtest::LogCapture;
using zorv::fpxtest::waitFor;

// A report frame as the daemon writes it: AA 55, ack, labels, source, destination, device type, port, board,
// code, reserved, register, length, data, check value (0x5555 plus the bytes from the ack on), little-endian.
QByteArray reportFrame(uint32_t reg, const std::vector<uint8_t>& data, uint8_t ack = 0, uint8_t deviceType = 0)
{
    std::vector<uint8_t> f = {0xAA, 0x55, ack, 0, 0, 0, deviceType, 0, 0, 0, 0, 0};
    for (int i = 0; i < 4; ++i)
        f.push_back(static_cast<uint8_t>(reg >> (8 * i)));
    f.push_back(static_cast<uint8_t>(data.size()));
    f.push_back(static_cast<uint8_t>(data.size() >> 8));
    f.insert(f.end(), data.begin(), data.end());
    unsigned sum = 0x5555;
    for (size_t i = 2; i < f.size(); ++i)
        sum += f[i];
    f.push_back(static_cast<uint8_t>(sum));
    f.push_back(static_cast<uint8_t>(sum >> 8));
    return QByteArray(reinterpret_cast<const char*>(f.data()), static_cast<int>(f.size()));
}

PackageRequestProto3rd* decoded(uint32_t reg, const std::vector<uint8_t>& data, uint8_t ack = 0,
                                uint8_t deviceType = 0)
{
    auto* p = new PackageRequestProto3rd;
    EXPECT_TRUE(p->unPackageReply(reportFrame(reg, data, ack, deviceType), false));
    return p;
}

// The processor, noting whether every store came from the GUI thread.
class ThreadNotingProcessor : public FakeParaProcess {
public:
    void SetParaToXml(QString value, ENUM_MenuIndex index, ENUM_MODE_SET_XML mode) override
    {
        if (QThread::currentThread() != QCoreApplication::instance()->thread())
            foreignThread = true;
        FakeParaProcess::SetParaToXml(value, index, mode);
    }
    std::atomic<bool> foreignThread {false};
};

class ReplyDecoder : public zorv::fpxtest::FpxTest {
protected:
    void SetUp() override
    {
        FpxTest::SetUp();
        Proto3rdReceiveParse::deleteInstance();
        ASSERT_TRUE(ZorvObject::CreateObjectToPool(ENUM_PARAPROCESS, &processor));
        ASSERT_TRUE(ZorvObject::CreateObjectToPool(ENUM_MENUANALYSIS, &store));
        ASSERT_TRUE(ZorvObject::CreateObjectToPool(ENUM_MAIN_MENU, &menu));
    }
    void TearDown() override
    {
        handler.reset();
        // What the decoder handed over last (a package to release) and what was deleted later.
        QCoreApplication::sendPostedEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        Proto3rdReceiveParse::deleteInstance();
        FpxTest::TearDown();
    }
    // The queue as (register, length) pairs, oldest first.
    static std::vector<std::pair<uint32_t, int>> queue()
    {
        std::vector<std::pair<uint32_t, int>> out;
        std::lock_guard<std::mutex> lock(PackageHandler::m_MessageMutex);
        for (const ThirdProtoInfo& e : PackageHandler::m_listMessage) {
            const auto* p = qobject_cast<PackageRequestProto3rd*>(e.package);
            out.emplace_back(p->registerAddress(), p->getReplyDataLength());
        }
        return out;
    }
    QStringList stores() const
    {
        QStringList out;
        for (const QString& c : processor.log.calls()) {
            if (c.startsWith("SetParaToXml"))
                out << c;
        }
        return out;
    }

    ThreadNotingProcessor processor;
    FakeMenuAnalysis store;
    FakeMainMenu menu;
    std::unique_ptr<PackageHandler> handler = std::make_unique<PackageHandler>();
};

struct QueueCase {
    const char* name;
    std::vector<std::pair<uint32_t, int>> added; // register, data length
    std::vector<std::pair<uint32_t, int>> kept;
};

class ReplyDecoderQueue : public ReplyDecoder, public ::testing::WithParamInterface<QueueCase> {};

TEST_P(ReplyDecoderQueue, KeepsTheNewestReportOfARegisterAtTheTail)
{
    for (const auto& a : GetParam().added) {
        std::vector<uint8_t> data(static_cast<size_t>(a.second), 0);
        EXPECT_EQ(0u, handler->AddMessage(decoded(a.first, data), false));
    }
    EXPECT_EQ(GetParam().kept, queue());
}

const QueueCase kQueueCases[] = {
    {"SameRegister", {{0x13030000, 28}, {0x13000004, 1}, {0x13030000, 28}, {0x13030000, 28}},
     {{0x13000004, 1}, {0x13030000, 28}}},
    {"InputResolutionsAllStay", {{0x13010001, 32}, {0x13010001, 32}}, {{0x13010001, 32}, {0x13010001, 32}}},
    {"PictureStreamsStay", {{0x13400002, 6}, {0x13400002, 6}}, {{0x13400002, 6}, {0x13400002, 6}}},
    {"OtherPictureRegisters", {{0x13400008, 1}, {0x13400008, 1}}, {{0x13400008, 1}}},
    {"OtherLength", {{0x13020010, 48}, {0x13020010, 47}}, {{0x13020010, 48}, {0x13020010, 47}}},
};

INSTANTIATE_TEST_SUITE_P(Cases, ReplyDecoderQueue, ::testing::ValuesIn(kQueueCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ReplyDecoder, TheThreadHasEachReportParsedInTheGuiThreadInTheirOrder)
{
    handler->start();
    for (int i = 0; i < 20; ++i) {
        const auto b = static_cast<uint8_t>(i);
        handler->AddMessage(decoded(0x02000001, {b}, 0, 0), false);  // brightness, as a register of its own
        handler->AddMessage(decoded(0x01000088, {static_cast<uint8_t>(i % 2 ? 5 : 0)}), false);
    }
    EXPECT_TRUE(waitFor([this] { return queue().empty() && stores().size() >= 2; }));
    EXPECT_TRUE(waitFor([this] { return stores().last() == "SetParaToXml(1,2013,0)"; }));
    EXPECT_FALSE(processor.foreignThread);
    // Each register's reports in the order sent, however many of them the queue kept.
    int lastBrightness = -1;
    for (const QString& s : stores()) {
        if (!s.endsWith(",1,0)"))
            continue;
        const int percent = s.section('(', 1).section(',', 0, 0).toInt();
        EXPECT_GE(percent, lastBrightness);
        lastBrightness = percent;
    }
    EXPECT_EQ(7, lastBrightness); // 19 / 2.55, rounded
}

TEST_F(ReplyDecoder, ARefusedAnswerIsDroppedUnparsed)
{
    LogCapture log;
    handler->start();
    handler->AddMessage(decoded(0x13000004, {4}, 4), false); // the frame's ack 4
    PackageRequestProto3rd* acked = decoded(0x13042007, {5});
    AckResults four = 4;
    acked->setAckCode(four);
    handler->AddMessage(acked, false);
    handler->AddMessage(decoded(0x01000088, {5}), false);
    EXPECT_TRUE(waitFor([this] { return !stores().isEmpty(); }));
    EXPECT_EQ((QStringList {"SetParaToXml(1,2013,0)"}), stores());
    EXPECT_EQ(2, log.count("AckCode is invalid!:"));
}

TEST_F(ReplyDecoder, AReceivingCardAnswerIsCutIntoTheRowsItHoldsWhole)
{
    {
        LogCapture log;
        PackageRequestProto3rd* answer = decoded(0x02000000, {0x10, 0xFF, 0x30, 0x40, 0x50}, 0, 1);
        handler->HandleScannerMessage(answer, false);
        QStringList parsed;
        for (const QString& l : log.lines()) {
            if (l.startsWith("Proto3rd addr:"))
                parsed << l;
        }
        EXPECT_EQ((QStringList {"Proto3rd addr:[0x2000000], len:[1]", "Proto3rd addr:[0x2000001], len:[1]",
                                "Proto3rd addr:[0x2000002], len:[1]", "Proto3rd addr:[0x2000003], len:[1]",
                                "Proto3rd addr:[0x2000004], len:[1]"}),
                  parsed);
        EXPECT_EQ(1, log.count("Handle control  return"));
        EXPECT_EQ((QStringList {"SetParaToXml(100,1,0)"}), stores()); // the brightness byte, 0xFF
        delete answer;
    }

    LogCapture second;
    PackageRequestProto3rd* cabinet = decoded(0x02000017, {1, 2}, 0, 1);
    handler->HandleScannerMessage(cabinet, false);
    EXPECT_EQ(0, second.count("Proto3rd addr:"));
    delete cabinet;
}

TEST_F(ReplyDecoder, StoppingEndsAWaitForABusyGuiThread)
{
    handler->start();
    handler->AddMessage(decoded(0x01000088, {5}), false);
    // The GUI thread handles no events meanwhile: the decoder takes the report, hands it over and waits for it. A
    // stop before the decoder has taken it would end the decoder with the report unread.
    QElapsedTimer taking;
    taking.start();
    while (!queue().empty() && taking.elapsed() < 10000)
        QThread::msleep(1);
    ASSERT_TRUE(queue().empty()) << "the decoder did not take the report";
    // Its few steps from the queue to its wait; were they slower, the stop would come before the wait, which the
    // test then shows less of, and still passes.
    QThread::msleep(100);
    QElapsedTimer t;
    t.start();
    handler->setExit(true);
    // Sound: within one 50 ms slice of the decoder's wait; the fault, the stop not noticed, waits out the hand-over's
    // 10 s.
    ASSERT_TRUE(handler->wait(5000));
    EXPECT_LT(t.elapsed(), 2000);
    // The report handed over is still parsed once the GUI thread runs.
    EXPECT_TRUE(waitFor([this] { return stores() == QStringList {"SetParaToXml(1,2013,0)"}; }));
}

// ---------------------------------------------------------------------------------------------------------------
// Facilities nothing calls yet

struct DiffCase {
    const char* name;
    QByteArray oldData;
    QByteArray newData;
    unsigned width;
    unsigned first;
    unsigned last;
};

class ChangedRange : public ::testing::TestWithParam<DiffCase> {};

TEST_P(ChangedRange, CoversTheChangedBytesAtLeastWidthWide)
{
    const DiffCase& c = GetParam();
    unsigned first = 99;
    unsigned last = 99;
    PackageHandler::GetDiffData(c.oldData, c.newData, c.width, first, last);
    EXPECT_EQ(c.first, first);
    EXPECT_EQ(c.last, last);
}

const DiffCase kDiffCases[] = {
    {"OtherSizes", QByteArray(4, 'a'), QByteArray(8, 'a'), 2, 0, 4},
    {"Unchanged", QByteArray(8, 'a'), QByteArray(8, 'a'), 2, 7, 7},
    {"OneByteWide", "abcdefgh", "abcXefgh", 1, 3, 3},
    {"WidenedBothWays", "abcdefghij", "abcdeXghij", 4, 2, 8},
    {"AtTheStart", "abcdefgh", "Xbcdefgh", 4, 0, 3},
    {"CappedAtTheEnd", "abcdefgh", "abcdefgX", 4, 4, 7},
    {"TwoChanges", "abcdefghijkl", "aXcdefghiXkl", 2, 0, 10},
};

INSTANTIATE_TEST_SUITE_P(Cases, ChangedRange, ::testing::ValuesIn(kDiffCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ReplyDecoder, ABlockDecoderForwardsOnlyTheChangedBytesOfAWholeBlock)
{
    std::vector<uint8_t> osd(64, 0);
    PackageRequestProto3rd* first = decoded(0x13411000, osd);
    handler->SyncOSDParam(first, false); // the cache grows to the block
    osd[10] = 7;
    PackageRequestProto3rd* second = decoded(0x13411000, osd);
    LogCapture log;
    handler->SyncOSDParam(second, false);
    EXPECT_TRUE(log.contains("Proto3rd addr:[0x13411007], len:[7]"));
    // A report inside the block is forwarded as it is and patched into the cache.
    PackageRequestProto3rd* part = decoded(0x13411020, {1, 2});
    handler->SyncOSDParam(part, false);
    EXPECT_TRUE(log.contains("Proto3rd addr:[0x13411020], len:[2]"));
    osd[0x20] = 1;
    osd[0x21] = 2;
    PackageRequestProto3rd* same = decoded(0x13411000, osd);
    LogCapture unchanged;
    handler->SyncOSDParam(same, false);
    EXPECT_TRUE(unchanged.contains("Proto3rd addr:[0x1341103f], len:[1]")); // no change: the last byte alone
    for (PackageRequestProto3rd* p : {first, second, part, same})
        delete p;
}

TEST_F(ReplyDecoder, SceneFileBlocksAreQueuedAsLocalReportsOfTheirRegisters)
{
    PackageHandler::m_funcDescList = {{0, 0, 4}, {1, 4, 3}, {5, 0, 1}, {4, 7, 2}};
    const QByteArray file("0123456789");
    EXPECT_TRUE(handler->AnalyticalDataPvw(file));
    {
        std::lock_guard<std::mutex> lock(PackageHandler::m_MessageMutex);
        ASSERT_EQ(2, PackageHandler::m_listMessage.size());
        const ThirdProtoInfo& window = PackageHandler::m_listMessage[0];
        const auto* w = qobject_cast<PackageRequestProto3rd*>(window.package);
        EXPECT_TRUE(window.isLocal);
        EXPECT_EQ(0x13020000u, w->registerAddress());
        EXPECT_EQ(QByteArray("456"), w->data());
        EXPECT_EQ(QString("analyticalWindowData"), w->getTag());
        const auto* o = qobject_cast<PackageRequestProto3rd*>(PackageHandler::m_listMessage[1].package);
        EXPECT_EQ(0x13411000u, o->registerAddress());
        EXPECT_EQ(QByteArray("78"), o->data());
    }
    // A kind it does not know ends the walk; a block past the file is not replayed.
    PackageHandler::m_funcDescList = {{9, 0, 1}};
    EXPECT_FALSE(handler->AnalyticalDataPvw(file));
    PackageHandler::m_funcDescList = {{2, 8, 5}};
    EXPECT_FALSE(handler->AnalyticalDataPvw(file));
    PackageHandler::m_funcDescList.clear();
}

} // namespace
