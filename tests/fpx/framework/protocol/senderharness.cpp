#include "senderharness.h"

#include "proto3rdpackage.h"

#include <gtest/gtest.h>

namespace zorv::fpxtest {

namespace {

// Goes through uint8_t because char may be signed: 0xAA would otherwise widen to a huge unsigned
// number.
unsigned byteAt(const QByteArray& frame, int at) { return static_cast<uint8_t>(frame.at(at)); }

// Low byte first: the bytes 34 12 read as 0x1234.
unsigned wordAt(const QByteArray& frame, int at) { return byteAt(frame, at) | byteAt(frame, at + 1) << 8; }

} // namespace

void PrintTo(const SentFrame& frame, std::ostream* os)
{
    *os << "{reg 0x" << std::hex << frame.reg << std::dec << ", device type " << int(frame.deviceType) << ", data "
        << frame.data.toHex(' ').toStdString() << "}";
}

RecordingLink::RecordingLink() : CommunicationClientInterface(ZORV::ENUM_COMMUNICATION_QIPC) {}

bool RecordingLink::SendMsg(void* msg)
{
    if (msg == nullptr)
        return false;
    // `accept` is a total, not a count per call: with 2, the third and later messages are refused
    // and only counted.
    if (static_cast<int>(frames.size()) >= accept) {
        ++refused;
        return false;
    }
    // Stored as a copy, since the sender's side deletes a held message after sending it.
    frames.push_back(*static_cast<const QByteArray*>(msg));
    return true;
}

SendTimerStandIn::SendTimerStandIn() : Proto3rd(ZORV::ENUM_PROTOCOINTERFER_3RD) {}

// The send timer's work as the third protocol does it: the held write goes out and is released, whatever the
// link answers.
void SendTimerStandIn::slot_SendData()
{
    if (!ZORV::Proto3rdSend::mSendFlg)
        return;
    ZORV::Proto3rdSend::mSendFlg = false;
    ZORV::Proto3rdSend::SendMsgFromCommunication(ZORV::Proto3rdSend::mSendDate);
    delete ZORV::Proto3rdSend::mSendDate;
    // Cleared so that the delete in TearDown does not free the same write twice.
    ZORV::Proto3rdSend::mSendDate = nullptr;
}

void SenderTest::SetUp()
{
    FpxTest::SetUp();
    link = new RecordingLink();
    store = new FakeParaProcess();
    proto = new SendTimerStandIn();
    ZORV::ZorvObject::CreateObjectToPool(ZORV::ENUM_COMMUNICATION_QIPC, link);
    ZORV::ZorvObject::CreateObjectToPool(ZORV::ENUM_PARAPROCESS, store);
    ZORV::ZorvObject::CreateObjectToPool(ZORV::ENUM_PROTOCOINTERFER_3RD, proto);
    // The sender's state is static and outlives a test, so the old instance and both indexes are
    // reset before a new one is made.
    ZORV::Proto3rdSend::deleteInstance();
    ZORV::Proto3rdSend::mSendIndexCur = static_cast<ZORV::ENUM_MenuIndex>(0);
    ZORV::Proto3rdSend::mSendIndexLast = static_cast<ZORV::ENUM_MenuIndex>(0);
    sender = ZORV::Proto3rdSend::getInstance();
}

void SenderTest::TearDown()
{
    ZORV::Proto3rdSend::deleteInstance();
    // A test may end with a write still held; deleting null does nothing.
    delete ZORV::Proto3rdSend::mSendDate;
    ZORV::Proto3rdSend::mSendDate = nullptr;
    ZORV::Proto3rdSend::mSendFlg = false;
    ZORV::g_bRotateFlg = false;
    FpxTest::TearDown();
    delete proto;
    delete store;
    delete link;
}

int SenderTest::change(int index, const QString& value)
{
    const auto item = static_cast<ZORV::ENUM_MenuIndex>(index);
    // Stored first, so that a sender reading the item back finds the new value.
    store->values.insert(item, value);
    return sender->HandleMenuValueChanged(item, value);
}

int SenderTest::knobStep(int index, const QString& value)
{
    ZORV::g_bRotateFlg = true;
    const int result = change(index, value);
    ZORV::g_bRotateFlg = false;
    return result;
}

std::vector<SentFrame> SenderTest::sent() const
{
    std::vector<SentFrame> out;
    for (const QByteArray& f : link->frames) {
        // Shorter frames lack the 18 bytes of header and 2 of checksum, and the fixed offsets
        // below would run past their end.
        if (f.size() < 20) {
            ADD_FAILURE() << "a frame of " << f.size() << " bytes";
            continue;
        }
        const int length = static_cast<int>(wordAt(f, 16));
        EXPECT_EQ(20 + length, f.size());
        EXPECT_EQ("55 aa 00", f.left(3).toHex(' ').toStdString());
        EXPECT_EQ("fe 00", f.mid(4, 2).toHex(' ').toStdString()); // source, destination
        EXPECT_EQ("ff ff ff 01 00", f.mid(7, 5).toHex(' ').toStdString()); // port, board, write, reserved
        // The sum starts at 0x5555 and leaves out the first two bytes and the checksum itself;
        // only its low 16 bits are sent.
        unsigned sum = 0x5555;
        for (int i = 2; i < f.size() - 2; ++i)
            sum += byteAt(f, i);
        EXPECT_EQ(sum & 0xFFFF, wordAt(f, f.size() - 2));
        SentFrame frame;
        frame.reg = wordAt(f, 12) | wordAt(f, 14) << 16;
        frame.deviceType = static_cast<uint8_t>(byteAt(f, 6));
        frame.data = f.mid(18, length);
        out.push_back(frame);
    }
    return out;
}

void SenderTest::storeValues(const QMap<int, QString>& values)
{
    for (auto it = values.begin(); it != values.end(); ++it)
        store->values.insert(static_cast<ZORV::ENUM_MenuIndex>(it.key()), it.value());
}

SentFrame writeFrame(uint32_t reg, std::initializer_list<int> data, uint8_t deviceType)
{
    SentFrame frame;
    frame.reg = reg;
    frame.deviceType = deviceType;
    for (int b : data)
        frame.data.append(static_cast<char>(b));
    return frame;
}

} // namespace zorv::fpxtest
