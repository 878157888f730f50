// Device-wide functions: device backup, HDCP, low latency, the second optical port, self test, HDMI output mode,
// genlock, the factory resets, input hot backup, audio output and volume, 3D. The device backup and HDCP send
// several frames, each only after the one before it was handed on.

#include "proto3rdsend_build.h"

namespace ZORV {

using namespace sendbuild;

namespace {

bool is(const QString& value, const char* text) { return value == QLatin1String(text); }

// The input source codes of the hot backup.
constexpr uint8_t kHdmi1 = 0x61, kHdmi2 = 0x62, kDvi1 = 0x69, kDvi2 = 0x6A, kMosaic = 0xE0;
constexpr uint8_t kNoBackup = 0xFF;

// A hot-backup group: main source, 0, backup source (none when the item is "0"), 1.
int sendHotBackup(const QString& value, uint8_t main, uint8_t backup, uint8_t group)
{
    QByteArray data;
    data.append(static_cast<char>(main));
    data.append('\0');
    data.append(static_cast<char>(is(value, "0") ? kNoBackup : backup));
    data.append('\x01');
    logData(data);
    return send(build(TGProtocolParser3rd::Set_InputSourceHotBackUpSource, data, group));
}

} // namespace

// The device backup: four registers with one record and its switch, in this order.
int Proto3rdSend::HotBackupChanged(const QString& value)
{
    const QByteArray a = is(value, "0") ? QByteArray(4, '\0') : QByteArray(4, '\x80');
    const QByteArray b = oneByte(is(value, "1") ? 0xA5 : 0x5A);
    const struct {
        uint32_t reg;
        const QByteArray& data;
    } frames[] = {{0x02000018, a}, {0x02000098, a}, {0x02000100, a}, {0x02000104, a}, {0x0200009D, b}};
    for (const auto& f : frames) {
        logData(f.data);
        if (send(TGProtocolParser3rd::Set_CommonWrite(f.data, f.reg, QString())) != kDone)
            return kSendFailed;
    }
    return kDone;
}

// HDCP of the four inputs HDMI 1, HDMI 2, DVI 1 and DVI 2 in this order; the register's 1 turns it off.
int Proto3rdSend::HdcpSwitchChanged(const QString& value)
{
    const QByteArray data = oneByte(is(value, "0") ? 0x01 : 0x00);
    for (uint8_t card = CARD_HDMI1; card <= CARD_DVI2; ++card) {
        logData(data);
        if (send(build(TGProtocolParser3rd::Set_HdcpStatus, data, card)) != kDone)
            return kSendFailed;
    }
    return kDone;
}

int Proto3rdSend::LowLatencyChange(const QString& value)
{
    const QByteArray data = oneByte(is(value, "0") ? 0x00 : 0x78);
    logData(data);
    return send(build(TGProtocolParser3rd::Set_LowLatency, data));
}

int Proto3rdSend::Opt2ModeChange(const QString& value)
{
    const QByteArray data = oneByte(is(value, "0") ? 0x00 : 0x04);
    logData(data);
    return send(build(TGProtocolParser3rd::Set_FiberWorkModel, data));
}

int Proto3rdSend::SelfTest(const QString&)
{
    const QByteArray data = oneByte(0);
    logData(data);
    return send(build(TGProtocolParser3rd::Set_SelfTest, data));
}

int Proto3rdSend::HdmiOutputMode(const QString& value)
{
    if (!is(value, "0") && !is(value, "1")) {
        qDebug().noquote() << "strCurValue is invalid:" << value;
        return kSendFailed;
    }
    const QByteArray data = oneByte(is(value, "1") ? 0x01 : 0x00);
    logData(data);
    return send(build(TGProtocolParser3rd::Set_HdmiOutputMode, data), "SendMsg fail");
}

int Proto3rdSend::SynchronizationStatusValueChanged(const QString& value)
{
    qDebug().noquote() << QStringLiteral("SynchronizationStatusValueChanged:%s") + value;
    const QByteArray data = oneByte(is(value, "1") ? 0x01 : 0x00);
    logData(data);
    return send(build(TGProtocolParser3rd::Set_SyncStatusData, data));
}

int Proto3rdSend::SynchronizationSourceChoiceValueChanged(const QString& value)
{
    qDebug().noquote() << QStringLiteral("SynchronizationSourceChoiceValueChanged:") + value;
    const QByteArray data = oneByte(static_cast<uint32_t>(s32(value)));
    logData(data);
    return send(build(TGProtocolParser3rd::Set_SyncSourceData, data));
}

// The three factory resets: keep the address (0), keep the user data (2), reset all (1).
int Proto3rdSend::FactoryResetPitchOnSaveIp(const QString&)
{
    const QByteArray data = oneByte(0x00);
    logData(data);
    return send(build(TGProtocolParser3rd::Set_ReturnFactoryData, data));
}

int Proto3rdSend::FactoryResetPitchOnSaveDate(const QString&)
{
    const QByteArray data = oneByte(0x02);
    logData(data);
    return send(build(TGProtocolParser3rd::Set_ReturnFactoryData, data));
}

int Proto3rdSend::FactoryResetPitchOn(const QString&)
{
    const QByteArray data = oneByte(0x01);
    logData(data);
    return send(build(TGProtocolParser3rd::Set_ReturnFactoryData, data));
}

int Proto3rdSend::InputSourceHotBackupSwitch(const QString& value)
{
    const QByteArray data = oneByte(is(value, "1") ? 0x5B : 0xFF);
    logData(data);
    return send(build(TGProtocolParser3rd::Set_InputSourceHotBackUpSwitch, data));
}

int Proto3rdSend::InputSourceHotBackupHDMI(const QString& value) { return sendHotBackup(value, kHdmi1, kHdmi2, 0); }

int Proto3rdSend::InputSourceHotBackupDVI(const QString& value) { return sendHotBackup(value, kDvi1, kDvi2, 1); }

int Proto3rdSend::InputSourceHotBackupMOSAIC(const QString& value)
{
    return sendHotBackup(value, kMosaic, kMosaic, 2);
}

// Output 4 is the device's own audio (0xF0); the others are their number.
int Proto3rdSend::AudioSettingSelect(const QString& value)
{
    const QByteArray data = oneByte(is(value, "4") ? 0xF0 : static_cast<uint32_t>(s32(value)));
    logData(data);
    return send(build(TGProtocolParser3rd::Set_AudioSettingSelect, data, 0));
}

int Proto3rdSend::AudioSettingVolume(const QString& value)
{
    const QByteArray data = oneByte(static_cast<uint32_t>(s32(value)));
    logData(data);
    return send(build(TGProtocolParser3rd::Set_AudioSettingVolume, data, 0));
}

// ---------------------------------------------------------------------------------------------------------------
// 3D

int Proto3rdSend::_3DStatusChanged(const QString& value)
{
    const QByteArray data = oneByte(is(value, "0") ? 0x28 : 0xA8);
    logData(data);
    return send(build(TGProtocolParser3rd::Set_3DStatusChanged, data));
}

int Proto3rdSend::_3DSourceFormatChanged(const QString& value)
{
    const QByteArray data = oneByte(is(value, "0") ? 0x28 : is(value, "1") ? 0x08 : 0x18);
    logData(data);
    return send(build(TGProtocolParser3rd::Set_3DSourceFormatChanged, data));
}

int Proto3rdSend::_3DEyePriorChanged(const QString& value)
{
    const QByteArray data = oneByte(is(value, "0") ? 100 : 50);
    logData(data);
    return send(build(TGProtocolParser3rd::Set_3DEyePriorChanged, data));
}

// The right eye's start line, then the frame height of the top-bottom format (item 3214) from the store.
int Proto3rdSend::_3DRightEyeStartChanged(const QString& value)
{
    if (!haveStore())
        return kRefused;
    QByteArray data;
    le16(data, u32(value));
    le16(data, static_cast<uint32_t>(s32(item(3214))));
    logData(data);
    return send(build(TGProtocolParser3rd::Set_3DRightEyeStartChanged, data));
}

// Microseconds in the emitter's 8 ns steps, 24 bits.
int Proto3rdSend::_3DSignalDelayTimeChanged(const QString& value)
{
    const uint32_t steps = u32(value) * 125u;
    QByteArray data;
    le16(data, steps);
    data.append(low(steps >> 16));
    logData(data);
    return send(build(TGProtocolParser3rd::Set_3DSignalDelayTimeChanged, data));
}

int Proto3rdSend::_3DStartThirdEmitChanged(const QString& value)
{
    const QByteArray data = oneByte(is(value, "0") ? 0x00 : 0x01);
    logData(data);
    return send(build(TGProtocolParser3rd::Set_3DStartThirdEmitChanged, data));
}

} // namespace ZORV
