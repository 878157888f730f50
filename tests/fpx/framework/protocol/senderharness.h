#pragma once
// What the menu-change sender's tests share: a daemon link that keeps the frames queued on it and refuses those
// beyond the number the test lets through, the third-protocol object as the sender reaches it (the send timer it
// restarts and fires), and a fixture that registers them with a processor of the test's own and makes a fresh
// sender for each case.

#include "communicationclientinterface.h"
#include "fakes.h"
#include "fpxtest.h"
#include "menupageaccess.h"
#include "proto3rd.h"
#include "proto3rdsend.h"

#include <QByteArray>
#include <QString>

#include <climits>
#include <cstdint>
#include <ostream>
#include <vector>

namespace zorv::fpxtest {

// One queued frame as the test reads it, byte by byte.
struct SentFrame {
    uint32_t reg = 0;
    uint8_t deviceType = 0;
    QByteArray data;

    bool operator==(const SentFrame& other) const
    {
        return reg == other.reg && deviceType == other.deviceType && data == other.data;
    }
};

void PrintTo(const SentFrame& frame, std::ostream* os);

// A write frame as the test expects it.
SentFrame writeFrame(uint32_t reg, std::initializer_list<int> data, uint8_t deviceType = 0);

// The daemon link: takes `accept` frames, refuses every one after them.
class RecordingLink : public ZORV::CommunicationClientInterface {
public:
    RecordingLink();
    bool BuildHandshake(const ZORV::ZorvObject*, QMap<QString, QString>) override { return true; }
    bool SendMsg(void* msg) override;

    std::vector<QByteArray> frames; // the frames taken, as queued
    int accept = INT_MAX;
    int refused = 0;
};

// The third-protocol object as the sender reaches it: the send timer's restarts are counted and the test fires the
// timer itself.
class SendTimerStandIn : public ZORV::Proto3rd {
public:
    SendTimerStandIn();
    void ResetTimer() override { ++resets; }
    void slot_SendData() override;
    // The send timer fires.
    void fire() { slot_SendData(); }

    int resets = 0;
};

class SenderTest : public FpxTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // The user stores `value` in item `index` (the store holds it before the sender runs) and the sender runs.
    int change(int index, const QString& value);
    // The same as one knob step handed to an adjust row.
    int knobStep(int index, const QString& value);

    // The frames queued so far, read field by field; every one checked as the standard addressing makes it: a
    // write from source 254 to destination 0, port 255, board 0xFFFF, with its length and a right check value.
    std::vector<SentFrame> sent() const;
    // Items the handlers read back, as the store holds them.
    void storeValues(const QMap<int, QString>& values);

    RecordingLink* link = nullptr;
    FakeParaProcess* store = nullptr;
    SendTimerStandIn* proto = nullptr;
    ZORV::Proto3rdSend* sender = nullptr;
};

} // namespace zorv::fpxtest
