// The picture as a whole: the OSD overlay, the switching effect and its time, normal, frozen and faded display,
// the test pattern's brightness, spacing and speed, the main window's start for the sending side, saving and
// deleting scenes, and the splicing screen's load area. One frame each.

#include "proto3rdsend_build.h"

namespace ZORV {

using namespace sendbuild;

namespace {

bool is(const QString& value, const char* text) { return value == QLatin1String(text); }

} // namespace

// ---------------------------------------------------------------------------------------------------------------
// OSD

int Proto3rdSend::OSD_SwitchChanged(const QString& value)
{
    const QByteArray data = oneByte(is(value, "0") ? 0 : 1);
    logInput(value, data);
    return send(build(TGProtocolParser3rd::Set_OSD_Switch, data), "SendMsg Fail");
}

int Proto3rdSend::OSD_ChoiceChanged(const QString& value)
{
    const QByteArray data = oneByte(static_cast<uint16_t>(s16(value)));
    logInput(value, data);
    return send(build(TGProtocolParser3rd::Set_OSD_Choice, data), "SendMsg Fail");
}

int Proto3rdSend::OSD_HorStartChanged(const QString& value)
{
    QByteArray data;
    le32(data, static_cast<uint32_t>(s32(value)));
    logInput(value, data);
    return send(build(TGProtocolParser3rd::Set_OSD_HorStart, data), "SendMsg Fail");
}

int Proto3rdSend::OSD_VerStartChanged(const QString& value)
{
    QByteArray data;
    le32(data, static_cast<uint32_t>(s32(value)));
    logInput(value, data);
    return send(build(TGProtocolParser3rd::Set_OSD_VerStart, data), "SendMsg Fail");
}

int Proto3rdSend::OSD_PriorityChanged(const QString& value)
{
    const QByteArray data = oneByte(static_cast<uint16_t>(s16(value)));
    logInput(value, data);
    return send(build(TGProtocolParser3rd::Set_OSD_Priority, data), "SendMsg fail");
}

// ---------------------------------------------------------------------------------------------------------------
// Switching and display state

// The item's "1" is the cut (effect 0), "0" the fade (effect 1); nothing else names an effect.
int Proto3rdSend::SwitchEffectValueChanged(const QString& value)
{
    if (!is(value, "1") && !is(value, "0")) {
        qDebug().noquote() << "strCurValue is invalid!:" << value;
        return kSendFailed;
    }
    const QByteArray data = oneByte(is(value, "1") ? 0x00 : 0x01);
    logData(data);
    return send(build(TGProtocolParser3rd::Set_ScreenEffectData, data));
}

// Seconds, sent in hundredths.
int Proto3rdSend::SwitchTimeValueChanged(const QString& value)
{
    qDebug().noquote() << "SwitchTimeValueChanged:" << value;
    QByteArray data;
    le16(data, hundredthsSingle(value));
    logData(data);
    return send(build(TGProtocolParser3rd::Set_ScreenSwitchTimeData, data));
}

// Display mode 3 with the fifth pattern: the normal picture, which also ends a freeze or a fade.
int Proto3rdSend::ScreenNormalValueChanged(const QString& value)
{
    qDebug().noquote() << "ScreenNormalValueChanged" << value;
    const QByteArray data("\x03\x05", 2);
    logData(data);
    return send(build(TGProtocolParser3rd::Set_TestScreenData, data));
}

int Proto3rdSend::ScreenFreezeValueChanged(const QString& value)
{
    qDebug().noquote() << "ScreenFreezeValueChanged" << value;
    const QByteArray data = oneByte(0x04);
    logData(data);
    return send(build(TGProtocolParser3rd::Set_ScreenDisplayModeData, data));
}

int Proto3rdSend::ScreenFTBValueChanged(const QString&)
{
    const QByteArray data = oneByte(0x05);
    logData(data);
    return send(build(TGProtocolParser3rd::Set_ScreenDisplayModeData, data));
}

int Proto3rdSend::ScreenFTBTimeValueChanged(const QString& value)
{
    QByteArray data;
    le16(data, hundredthsSingle(value));
    logData(data);
    return send(build(TGProtocolParser3rd::Set_ScreenFTBTimeData, data));
}

// ---------------------------------------------------------------------------------------------------------------
// Test pattern settings

int Proto3rdSend::TestBrightnesss(const QString& value)
{
    qDebug().noquote() << "TestBrightnesss:" << value;
    const QByteArray data = oneByte(u16(value));
    logData(data);
    return send(build(TGProtocolParser3rd::Set_TestScreenLightnessData, data));
}

int Proto3rdSend::TestSpace(const QString& value)
{
    qDebug().noquote() << "TestSpace:" << value;
    const QByteArray data = oneByte(u16(value));
    logData(data);
    return send(build(TGProtocolParser3rd::Set_TestScreenSpacingData, data));
}

int Proto3rdSend::TestSpeed(const QString& value)
{
    qDebug().noquote() << "TestSpeed:" << value;
    const QByteArray data = oneByte(u16(value));
    logData(data);
    return send(build(TGProtocolParser3rd::Set_TestScreenSpeedData, data));
}

// ---------------------------------------------------------------------------------------------------------------
// Records of several items

// The main window's start, read back from its items, for the sending side.
int Proto3rdSend::MAINWindowChangedtoSend(const QString& value)
{
    if (!haveStore())
        return kRefused;
    QByteArray data;
    le32(data, static_cast<uint32_t>(s32(item(2105))));
    le32(data, static_cast<uint32_t>(s32(item(2106))));
    logInput(value, data);
    return send(build(TGProtocolParser3rd::Set_HorStartDataToSend, data));
}

// The splicing screen's load area, whichever of its four items changed: x, y, width, height.
int Proto3rdSend::MosaicScreenChanged(const QString&)
{
    if (!haveStore())
        return kRefused;
    QByteArray data;
    le32(data, static_cast<uint32_t>(s32(item(1045))));
    le32(data, static_cast<uint32_t>(s32(item(1046))));
    le16(data, static_cast<uint32_t>(s32(item(1043))));
    le16(data, static_cast<uint32_t>(s32(item(1044))));
    logData(data);
    return send(build(TGProtocolParser3rd::Set_MosaicScreenPara, data));
}

// ---------------------------------------------------------------------------------------------------------------
// Scenes

int Proto3rdSend::SceneSaveItem(const QString& value)
{
    const QByteArray data = oneByte(static_cast<uint32_t>(s32(value)));
    logData(data);
    return send(build(TGProtocolParser3rd::SaveSence, data));
}

int Proto3rdSend::SceneDeleteItem(const QString& value)
{
    QByteArray data(1, '\0');
    data.append(low(static_cast<uint32_t>(s32(value))));
    logData(data);
    return send(build(TGProtocolParser3rd::DeleteSence, data));
}

} // namespace ZORV
