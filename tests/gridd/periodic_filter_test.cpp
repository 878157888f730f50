// The input-change filter of the periodic task, driven pass by pass: which FPGA input reports of one batch become
// input-change messages, and when.

#include "data_common.h"
#include "griddharness.h"
#include "mcuasyntask.h"
#include "mcuprocessthread.h"
#include "tprocess_ctl.h"

#include <cstring>
#include <ostream>
#include <mutex>
#include <thread>
#include <vector>

using namespace ZORV_VNTC;
using namespace zorv::test;

namespace {

struct Rep {
    int32_t ch;
    uint8_t state;
};

// One queued input-change message: its key, its envelope and the report it carries.
struct Change {
    int32_t key;
    uint32_t uiid;
    int length;
    _input_para_t record;
};

class PeriodicFilter : public GriddHarness {
protected:
    void SetUp() override
    {
        GriddHarness::SetUp();
        task()->TakeFilterListForTest();
        task()->SetPanelCheckForTest([] { return false; });
        McuIProcessThread::instance()->SetDispatchForTest([this](MCUProcessDataBlock* b) {
            Change c {b->m_key, b->ipcHeader.uiid, b->getDataLen(), {}};
            std::memcpy(&c.record, b->getData(), sizeof c.record);
            std::lock_guard<std::mutex> lock(m_changesMutex);
            m_changes.push_back(c);
        });
        task()->BeginLoop();
    }
    void TearDown() override
    {
        task()->TakeFilterListForTest();
        task()->SetPanelCheckForTest(nullptr);
        McuIProcessThread::instance()->SetDispatchForTest(nullptr);
        GriddHarness::TearDown();
    }

    static McuAsynTask* task() { return McuAsynTask::instance(); }

    // The report as the FPGA report thread hands it over; `seq` tells the records apart.
    static void report(int32_t ch, uint8_t state, uint8_t seq)
    {
        auto* r = new _input_para_t;
        std::memset(r, 0, sizeof *r);
        r->ch = ch;
        r->fpga_reg.seq_num = seq;
        r->fpga_reg.timing_state = state;
        r->fpga_reg.active_width = 1920;
        r->fpga_reg.active_height = 1080;
        r->fpga_reg.frame_rate = 16666;
        task()->addMessageToList(r);
    }

    static void passesTo(uint32_t tick)
    {
        while (task()->Tim_GetSysTime() < tick)
            task()->RunOnePass();
    }

    std::vector<Change> changes()
    {
        runChanges();
        std::lock_guard<std::mutex> lock(m_changesMutex);
        std::vector<Change> out = m_changes;
        m_changes.clear();
        return out;
    }

    std::mutex m_changesMutex;
    std::vector<Change> m_changes;
};

struct Expected {
    int32_t ch;
    uint8_t state;
    uint8_t seq; // the report the message carries
};

struct FilterCase {
    const char* label;
    std::vector<Rep> reports; // in order of arrival; the index is the sequence number
    std::vector<Expected> messages;
};

void PrintTo(const FilterCase& c, std::ostream* os) { *os << c.label; }

class PeriodicFilterBatch : public PeriodicFilter, public ::testing::WithParamInterface<FilterCase> {};

TEST_P(PeriodicFilterBatch, MessagesOfOneBatch)
{
    const FilterCase& c = GetParam();
    for (size_t i = 0; i < c.reports.size(); ++i)
        report(c.reports[i].ch, c.reports[i].state, static_cast<uint8_t>(i));

    // The filter waits for more than 500 ticks since the loop began.
    passesTo(kFilterPeriod);
    EXPECT_TRUE(changes().empty());
    passesTo(kFilterPeriod + 1);

    const std::vector<Change> got = changes();
    ASSERT_EQ(c.messages.size(), got.size());
    for (size_t i = 0; i < got.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(InputSourceKey, got[i].key);
        EXPECT_EQ(0u, got[i].uiid) << "changes of the daemon's own carry an empty envelope";
        EXPECT_EQ(18, got[i].length);
        EXPECT_EQ(c.messages[i].ch, +got[i].record.ch);
        EXPECT_EQ(c.messages[i].state, got[i].record.fpga_reg.timing_state);
        EXPECT_EQ(c.messages[i].seq, got[i].record.fpga_reg.seq_num);
        EXPECT_EQ(1920, +got[i].record.fpga_reg.active_width);
    }
    EXPECT_TRUE(task()->TakeFilterListForTest().empty()) << "every record was taken off the list";
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PeriodicFilterBatch,
    ::testing::Values(
        // Two unstable states at once, the stable one at the end with its last report.
        FilterCase {"settling", {{3, 1}, {3, 2}, {3, 3}, {3, 3}}, {{3, 1, 0}, {3, 2, 1}, {3, 3, 3}}},
        FilterCase {"stable first, unstable last", {{3, 3}, {3, 1}}, {{3, 1, 1}}},
        FilterCase {"stable throughout", {{3, 3}, {3, 3}, {3, 3}}, {{3, 3, 2}}},
        FilterCase {"repeated unstable state absorbed", {{4, 2}, {4, 2}, {4, 1}, {4, 2}}, {{4, 2, 0}, {4, 1, 2}}},
        // The stable message of a channel waits for the end of the batch, after later channels' messages.
        FilterCase {"end after the immediate ones", {{2, 3}, {5, 1}, {2, 3}}, {{5, 1, 1}, {2, 3, 2}}},
        FilterCase {"genlock reference channel", {{10, 2}, {10, 3}}, {{10, 2, 0}, {10, 3, 1}}},
        FilterCase {"channel and state bounds", {{11, 1}, {-1, 1}, {1, 4}, {0, 1}, {255, 3}}, {{0, 1, 3}}},
        FilterCase {"channels apart", {{0, 3}, {1, 3}, {7, 0}}, {{7, 0, 2}, {0, 3, 0}, {1, 3, 1}}}),
    [](const ::testing::TestParamInfo<FilterCase>& info) { return "case" + std::to_string(info.index); });

TEST_F(PeriodicFilter, EachBatchStartsAfresh)
{
    report(3, 1, 0);
    passesTo(kFilterPeriod + 1);
    ASSERT_EQ(1u, changes().size());

    // A state seen in the batch before is new to this one.
    report(3, 1, 1);
    passesTo(2 * kFilterPeriod + 1);
    EXPECT_TRUE(changes().empty());
    passesTo(2 * kFilterPeriod + 2);
    const std::vector<Change> got = changes();
    ASSERT_EQ(1u, got.size());
    EXPECT_EQ(1, got[0].record.fpga_reg.seq_num);
}

TEST_F(PeriodicFilter, EmptyListRenewsThePeriod)
{
    passesTo(kFilterPeriod + 1); // runs with nothing to do
    report(6, 2, 0);
    passesTo(kFilterPeriod + 2);
    EXPECT_TRUE(changes().empty()) << "the period counts from the empty run";
    passesTo(2 * kFilterPeriod + 1);
    EXPECT_TRUE(changes().empty());
    passesTo(2 * kFilterPeriod + 2);
    EXPECT_EQ(1u, changes().size());
}

TEST_F(PeriodicFilter, NullEntryIsSkipped)
{
    task()->addMessageToList(nullptr);
    report(1, 2, 7);
    passesTo(kFilterPeriod + 1);
    const std::vector<Change> got = changes();
    ASSERT_EQ(1u, got.size());
    EXPECT_EQ(7, got[0].record.fpga_reg.seq_num);
}

// Reports that arrive while a batch is filtered wait for the next one.
TEST_F(PeriodicFilter, ReportsQueueWhileTheReportThreadAppends)
{
    constexpr int kReports = 2000;
    std::thread producer([] {
        for (int i = 0; i < kReports; ++i)
            report(i % kFilterChannels, static_cast<uint8_t>(i % 3), static_cast<uint8_t>(i));
    });
    for (uint32_t t = 1; t <= 6 * kFilterPeriod; ++t)
        task()->RunOnePass();
    producer.join();
    passesTo(8 * kFilterPeriod);
    const std::vector<Change> got = changes();
    EXPECT_FALSE(got.empty());
    EXPECT_LE(got.size(), static_cast<size_t>(kReports));
    EXPECT_TRUE(task()->TakeFilterListForTest().empty());
    for (const Change& c : got) {
        EXPECT_GE(+c.record.ch, 0);
        EXPECT_LT(+c.record.ch, kFilterChannels);
    }
}

} // namespace
