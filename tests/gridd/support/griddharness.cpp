/*
 * Runs the daemon's message handling inside the test process and records what comes out of it. The
 * free functions build request frames and relay messages and turn sent payloads back into fields;
 * the fixture hands such messages to a link it owns. Two callbacks, one for FPGA writes and one
 * for sent messages, append to lists under one mutex, and the accessors copy or clear the lists
 * under the same lock. SetUp installs the callbacks before it builds the data model and empties
 * the lists last, so what the start-up wrote is not in a test's records.
 */
#include "griddharness.h"

#include "data_common.h"
#include "data_osdbkglogo.h"
#include "inputSource.h"
#include "mcukrxthread.h"
#include "mcuprocessthread.h"
#include "singleton.h"
#include "stubutil.h"
#include "thirdproto.h"
#include "tprocess_ctl.h"
#include "tshl_ctl.h"
#include "zorv_board.h"
#include "zorv_fault.h"
#include "zorv_flash.h"
#include "zorv_fpga.h"

#include <algorithm>
#include <sstream>

namespace zorv::test {

using namespace ZORV_VNTC;

// Each whitespace-separated token becomes one byte: "00 20" gives two bytes, while "0020" is a
// single number and gives only 0x20. Reading stops at the first token that is not hex.
Bytes hexBytes(const std::string& text)
{
    Bytes out;
    std::istringstream in(text);
    unsigned v;
    while (in >> std::hex >> v)
        out.push_back(static_cast<uint8_t>(v));
    return out;
}

Bytes requestFrame(uint8_t labels, uint8_t code, uint32_t reg, const Bytes& data, uint8_t destination,
                   uint8_t deviceType)
{
    Bytes b {0x55, 0xAA, 0, labels, 0, destination, deviceType, 0, 0, 0, code, 0};
    for (unsigned shift = 0; shift < 32; shift += 8)
        b.push_back(static_cast<uint8_t>(reg >> shift));
    b.push_back(static_cast<uint8_t>(data.size()));
    b.push_back(static_cast<uint8_t>(data.size() >> 8));
    b.insert(b.end(), data.begin(), data.end());
    // The sum leaves out the two marker bytes and is complete before its own two bytes are
    // appended. Data starts at offset 18, so a frame without data is 20 bytes long.
    unsigned sum = 0x5555;
    for (size_t i = 2; i < b.size(); ++i)
        sum += b[i];
    b.push_back(static_cast<uint8_t>(sum));
    b.push_back(static_cast<uint8_t>(sum >> 8));
    return b;
}

Bytes ipcMessage(uint32_t uiid, const Bytes& payload, uint16_t largeLabel, uint16_t smallLabel)
{
    ipcHeaderInfo h;
    h.uiid = uiid;
    // The size counts header and payload, payloadLength the payload alone.
    h.size = static_cast<uint32_t>(kIpcHeaderSize + payload.size());
    h.largeLabel = largeLabel;
    h.smallLabel = smallLabel;
    h.payloadLength = static_cast<uint32_t>(payload.size());
    // Sized whole first: the header and the payload are written into place, nothing grows the buffer.
    Bytes message(kIpcHeaderSize + payload.size());
    encodeIpcHeader(h, message.data());
    std::copy(payload.begin(), payload.end(), message.begin() + kIpcHeaderSize);
    return message;
}

Bytes readFrame(uint8_t labels, uint32_t reg, uint16_t length)
{
    Bytes b = requestFrame(labels, 0, reg, {});
    b[16] = static_cast<uint8_t>(length);
    b[17] = static_cast<uint8_t>(length >> 8);
    // The sum from requestFrame was taken with length 0, so it has to be taken again over bytes 2
    // to 17 once the length is patched in.
    unsigned sum = 0x5555;
    for (size_t i = 2; i < 18; ++i)
        sum += b[i];
    b[18] = static_cast<uint8_t>(sum);
    b[19] = static_cast<uint8_t>(sum >> 8);
    return b;
}

// Payloads shorter than 20 bytes, or shorter than their own length field claims, are left out, so
// the result can have fewer entries than the input. The sum is not checked.
std::vector<SentFrame> decodeFrames(const std::vector<SentMessage>& sent)
{
    std::vector<SentFrame> out;
    for (const SentMessage& m : sent) {
        const Bytes& f = m.payload;
        if (f.size() < 20)
            continue;
        const size_t len = static_cast<size_t>(f[16] | f[17] << 8);
        if (f.size() < 20 + len)
            continue;
        const uint32_t reg = f[12] | f[13] << 8 | f[14] << 16 | static_cast<uint32_t>(f[15]) << 24;
        out.push_back(SentFrame {m.task, m.envelope.uiid, f[2], f[10], reg,
                                 Bytes(f.begin() + 18, f.begin() + 18 + static_cast<long>(len))});
    }
    return out;
}

void GriddHarness::SetUp()
{
    zorv_fault_clear_all();
    ASSERT_EQ(0, Flash_Init());
    ASSERT_EQ(0, FPGA_UDP_Init());
    zorv_fpga_set_write_observer(&GriddHarness::onFpgaWrite, this);
    // The hook holds this, so TearDown has to remove it. A message below 28 bytes is recorded with
    // a default envelope and an empty payload.
    McuKRXThread::SetSendHookForTest([this](uint32_t task, const uint8_t* bytes, size_t length) {
        SentMessage m;
        m.task = task;
        m.envelope = length >= 28 ? decodeIpcHeader(bytes) : ipcHeaderInfo();
        if (length > 28)
            m.payload.assign(bytes + 28, bytes + length);
        std::lock_guard<std::mutex> lock(m_mutex);
        m_sent.push_back(std::move(m));
        return 0;
    });

    // The data model as a fresh process builds it.
    McuIProcessThread::instance()->SetDispatchForTest(nullptr);
    // Changes still queued are run before the singletons are reset.
    McuIProcessThread::instance()->ProcessPending();
    ResetSingletonsForTest();
    Tprocess_ctl::getInstance()->initialize();
    Tshl_ctl::getInstance()->initialize();

    m_link = std::make_shared<McuKRXThread>();
    StubUtil::getInstance()->UseLinkForTest(m_link);
    clearFpgaWrites();
    clearSent();
}

// Pending work is finished while the link and the callbacks are still in place; they are taken
// away afterwards because both callbacks point at this fixture.
void GriddHarness::TearDown()
{
    Data_OSDBKGLOGO::StopSendPicThreadForTest();
    McuIProcessThread::instance()->ProcessPending();
    StubUtil::getInstance()->UseLinkForTest(nullptr);
    McuKRXThread::SetSendHookForTest(nullptr);
    zorv_fpga_set_write_observer(nullptr, nullptr);
    zorv_fpga_close();
    zorv_fault_clear_all();
    Data_Global::getInstance()->fpga_load_finish = kPowerUpStart;
}

void GriddHarness::setPowerUpState(uint8_t state) { Data_Global::getInstance()->fpga_load_finish = state; }

void GriddHarness::deliver(const Bytes& message)
{
    Bytes copy = message;
    m_link->handleMessage(copy.data());
}

Answer GriddHarness::request(const Bytes& frame, uint32_t sender)
{
    clearSent();
    deliver(ipcMessage(sender, frame));
    // The message was handled on this thread, so the answer is already recorded here.
    const std::vector<SentFrame> out = decodeFrames(sent());
    clearSent();
    if (out.empty())
        return {0xFF, {}};
    return {out[0].ack, out[0].data};
}

int GriddHarness::runChanges() { return McuIProcessThread::instance()->ProcessPending(); }

void GriddHarness::buildSourceTable()
{
    ASSERT_EQ(0, zorv_board_write_default_conf());
    InputSource::getInstance()->InputBoardInit();
}

void GriddHarness::onFpgaWrite(void* self, int index, uint32_t addr, const uint8_t* data, uint16_t len)
{
    auto* h = static_cast<GriddHarness*>(self);
    std::lock_guard<std::mutex> lock(h->m_mutex);
    h->m_fpgaWrites.push_back(FpgaWrite {index, addr, Bytes(data, data + len)});
}

std::vector<FpgaWrite> GriddHarness::fpgaWrites()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_fpgaWrites;
}

void GriddHarness::clearFpgaWrites()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_fpgaWrites.clear();
}

std::vector<SentMessage> GriddHarness::sent()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_sent;
}

void GriddHarness::clearSent()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_sent.clear();
}

Bytes GriddHarness::flash(uint32_t addr, uint32_t length)
{
    Bytes out(length);
    // A failed read marks the test as failed but does not stop it; the buffer still comes back at
    // full length.
    EXPECT_EQ(0, ReadDataFromFlashx(addr, length, out.data()));
    return out;
}

void GriddHarness::writeFlash(uint32_t addr, const Bytes& bytes)
{
    EXPECT_EQ(0, WriteDataToFlashx(addr, static_cast<uint32_t>(bytes.size()), bytes.data()));
}

} // namespace zorv::test
