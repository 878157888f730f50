// The receiving cards (cabinet rows and columns, capacity, routing, brightness and colour temperature, mapping,
// solidifying) and the sending side and PC link (frame rate, communication and network mode, fiber converter,
// sending-card mode, advanced start-up): one frame each.

#include "proto3rdsend_build.h"

namespace ZORV {

using namespace sendbuild;

namespace {

// An icon path is this prefix, the route number and ".png"; RouteOfIcon removes both ends and
// reads what is left.
const QString kRouteIcon = QStringLiteral(":/resource/image/041_ScreenTracesWay");
// Highest route that ScreenLineValueChanged sends; anything above it is refused.
constexpr unsigned char kLastRoute = 7;

// Exact, case-sensitive comparison. The handlers test for one text only, so an empty or unexpected
// text takes the same branch as the opposite setting.
bool is(const QString& value, const char* text) { return value == QLatin1String(text); }

} // namespace

// Works for both forms of the value: ":/resource/image/041_ScreenTracesWay5.png" is cut down to
// "5", and a plain "5" passes through unchanged because there is nothing to remove. A remainder
// that is not a number yields 0.
unsigned char Proto3rdSend::RouteOfIcon(const QString& value)
{
    QString number = value;
    number.remove(kRouteIcon);
    number.remove(QStringLiteral(".png"));
    return static_cast<unsigned char>(u16(number) & 0xFF);
}

// A percentage as the receiving cards' 0 to 255; the product wraps in 32 bits as the device computes it.
int Proto3rdSend::AcceptLightNessChanged(const QString& value)
{
    const uint32_t percent = u32(value);
    // Multiplied before dividing, so that the integer division loses only the final fraction: 50
    // gives 12750 / 100 = 127, and 100 gives exactly 255.
    const QByteArray data = oneByte(static_cast<uint32_t>(percent * 255u) / 100u);
    qDebug().noquote() << "inputstr:" << value;
    qDebug().noquote() << "--parsedata:" << data.toHex(' ');
    return send(build(TGProtocolParser3rd::Set_AcceptCardLightnessData, data));
}

// The value is only logged; the payload is a single zero byte whatever the text says.
int Proto3rdSend::SolidifyScanner(const QString& value)
{
    const QByteArray data = oneByte(0);
    logInput(value, data);
    return send(build(TGProtocolParser3rd::Set_SolidifyScanner, data));
}

// Only the low byte of the number goes out. The trailing 0 is the index argument that build
// appends for this row, as in the column and route handlers.
int Proto3rdSend::BoxRowSValueChanged(const QString& value)
{
    const QByteArray data = oneByte(u16(value));
    logInput(value, data);
    return send(build(TGProtocolParser3rd::Set_SettingScreenRowsValue, data, 0));
}

int Proto3rdSend::BoxColumnsValueChanged(const QString& value)
{
    const QByteArray data = oneByte(u16(value));
    logInput(value, data);
    return send(build(TGProtocolParser3rd::Set_SettingScreenColsValue, data, 0));
}

// The capacity takes two bytes, low byte first: 512 is sent as 00 02.
int Proto3rdSend::ContainerCapacityValueChanged(const QString& value)
{
    QByteArray data;
    le16(data, u16(value));
    logInput(value, data);
    return send(build(TGProtocolParser3rd::Set_QuickSettingScreenContainerCapacityValue, data));
}

// The route comes as a plain number or inside the path of the icon that shows it; routes are 0 to 7.
int Proto3rdSend::ScreenLineValueChanged(const QString& value)
{
    const unsigned char route = RouteOfIcon(value);
    // Checked before any package is built, so a refused route leaves nothing to send or release.
    if (route > kLastRoute) {
        qDebug().noquote() << "inputstr:" << value << "route out of range:" << route;
        return kRefused;
    }
    const QByteArray data = oneByte(route);
    logInput(value, data);
    return send(build(TGProtocolParser3rd::Set_SettingScreenRouteWayValue, data, 0));
}

// This write bypasses build: the register address is given directly, together with the payload
// length of 1, which must match the data. "0" sends 0xFF, every other text 0x05.
int Proto3rdSend::ScannerMapping(const QString& value)
{
    const QByteArray data = oneByte(is(value, "0") ? 0xFF : 0x05);
    logData(data);
    return send(TGProtocolParser3rd::Set_ScannerCommonWrite(data, 1, 0x01000088));
}

int Proto3rdSend::OutRefreshRateChanged(const QString& value)
{
    qDebug().noquote() << "OutRefreshRateChanged:" << value;
    QByteArray data;
    // 60 becomes 6000, or 0x1770, and is sent as 70 17.
    le16(data, hundredthsSingle(value));
    logData(data);
    return send(build(TGProtocolParser3rd::Set_OutRefreshRate, data));
}

// Each colour channel has its own catalogue row and its own frame, so changing one leaves the
// other two unsent. The low byte of the number is the whole payload.
int Proto3rdSend::ColorTempRChanged(const QString& value)
{
    const QByteArray data = oneByte(u16(value));
    logData(data);
    return send(build(TGProtocolParser3rd::Set_AcceptCardRedLightnessData, data));
}

int Proto3rdSend::ColorTempGChanged(const QString& value)
{
    const QByteArray data = oneByte(u16(value));
    logData(data);
    return send(build(TGProtocolParser3rd::Set_AcceptCardGreenLightnessData, data));
}

int Proto3rdSend::ColorTempBChanged(const QString& value)
{
    const QByteArray data = oneByte(u16(value));
    logData(data);
    return send(build(TGProtocolParser3rd::Set_AcceptCardBlueLightnessData, data));
}

int Proto3rdSend::CommunicationModeValueChanged(const QString& value)
{
    // The item holds a word here, not a number; any text other than this exact one selects 1.
    const QByteArray data = oneByte(is(value, "USBPreferred") ? 0 : 1);
    logData(data);
    return send(build(TGProtocolParser3rd::Set_CommunicationModelData, data));
}

int Proto3rdSend::NetworkModelChanged(const QString& value)
{
    qDebug().noquote() << "NetworkModelChanged:" << value;
    const QByteArray data = oneByte(is(value, "1") ? 0xA8 : 0x00);
    logData(data);
    return send(build(TGProtocolParser3rd::Set_DHCPSwitchData, data));
}

int Proto3rdSend::PhotoElectricityChange(const QString& value)
{
    qDebug().noquote() << QStringLiteral("PhotoElectricityChange:") + value;
    const QByteArray data = oneByte(is(value, "1") ? 1 : 0);
    logData(data);
    return send(build(TGProtocolParser3rd::Set_PhotoElectricityValue, data));
}

int Proto3rdSend::SendcardMode(const QString& value)
{
    qDebug().noquote() << QStringLiteral("SendcardMode:") + value;
    const QByteArray data = oneByte(is(value, "1") ? 0x10 : 0x00);
    logData(data);
    return send(build(TGProtocolParser3rd::Set_SendcardModeValue, data));
}

// Takes the same "1" or other text as SendcardMode but writes another catalogue row with another
// code, 0xA5 instead of 0x10, so the two payloads are not interchangeable.
int Proto3rdSend::SendcardModeToSender(const QString& value)
{
    qDebug().noquote() << QStringLiteral("SendcardModeToSender  :") + value;
    const QByteArray data = oneByte(is(value, "1") ? 0xA5 : 0x00);
    logData(data);
    return send(build(TGProtocolParser3rd::Set_SendcardModeToSenderValue, data), "SendMsg fail");
}

int Proto3rdSend::AdvancedTurnOnSwitchValueChanged(const QString& value)
{
    qDebug().noquote() << QStringLiteral("AdvancedTurnOnSwitchValueChanged:") + value;
    // Off has a nonzero code of its own, 0xB8, so it must not be replaced by 0.
    const QByteArray data = oneByte(is(value, "1") ? 0xA8 : 0xB8);
    logData(data);
    return send(build(TGProtocolParser3rd::Set_AdvancedSettingScreenSwitchValue, data));
}

// The Ethernet port of the advanced start-up is sent with the layout; here it is only checked (ports 1 to 10).
int Proto3rdSend::AdvancedTurnOnNetPortValueChanged(const QString& value)
{
    qDebug().noquote() << QStringLiteral("AdvancedTurnOnNetPortValueChanged:%1").arg(value);
    QString number = value;
    // "Port3" and "3" both leave "3". If other letters remain, the conversion clears ok and the
    // value is refused.
    number.remove(QStringLiteral("Port"));
    bool ok = false;
    const unsigned port = number.toUShort(&ok) & 0xFF;
    return ok && port >= 1 && port <= 10 ? kDone : kRefused;
}

} // namespace ZORV
