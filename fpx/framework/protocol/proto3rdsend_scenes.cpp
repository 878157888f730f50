// Test patterns, the advanced screen layout of the ten sending ports, loading and copying scenes, the splicing
// switch and the stored cabinet files; and the load-area senders and the item-file copy nothing calls.

#include "proto3rdsend_build.h"

#include "devicepath.h"

#include <QFile>
#include <QStringList>

namespace ZORV {

using namespace sendbuild;

MosaicType Proto3rdSend::m_enFlag = MOSAIC_CLOSE;

namespace {

constexpr int kPorts = 10;
constexpr int kFirstPortItem = 3151; // rows, columns, horizontal offset, vertical offset, route icon per port
constexpr uint8_t kLayoutOn = 185;

} // namespace

// ---------------------------------------------------------------------------------------------------------------
// Test patterns

int Proto3rdSend::SendTestData(const QString& value, ENUM_MenuIndex index)
{
    if ((s32(value) & 0xFF) == 0xFF) {
        qDebug() << "Invalid color name";
        return kRefused;
    }
    const auto colour = static_cast<uint8_t>(u32(value) & 0xFF);
    qDebug() << "color" << static_cast<int8_t>(colour);
    QByteArray data(2, '\0');
    data[0] = '\x06';
    switch (static_cast<int>(index)) {
    case 2326:
        data[1] = static_cast<char>(colour);
        qDebug() << "1data[1]" << static_cast<uint8_t>(data[1]);
        break;
    case 2328:
        data[1] = static_cast<char>(colour | 0x10);
        qDebug() << "2data[1]" << static_cast<uint8_t>(data[1]);
        break;
    case 2327:
        data[1] = static_cast<char>(colour | 0x20);
        qDebug() << "3data[1]" << static_cast<uint8_t>(data[1]);
        break;
    default:
        qDebug() << "enMenu is invalid!: " << index;
        break;
    }
    logData(data);
    return send(build(TGProtocolParser3rd::Set_TestScreenData, data));
}

int Proto3rdSend::TestPure(const QString& value) { return SendTestData(value, static_cast<ENUM_MenuIndex>(2326)); }

int Proto3rdSend::TestGradient(const QString& value)
{
    return SendTestData(value, static_cast<ENUM_MenuIndex>(2327));
}

int Proto3rdSend::TestGrad(const QString& value) { return SendTestData(value, static_cast<ENUM_MenuIndex>(2328)); }

// ---------------------------------------------------------------------------------------------------------------
// The advanced layout

// Port by port its position and its route, then the layout switch. A port frame the link refuses is only logged:
// the others still go out, and the switch decides the result.
int Proto3rdSend::AdvancedTurnOnApply(const QString&)
{
    if (!haveStore())
        return kRefused;
    for (int p = 1; p <= kPorts; ++p) {
        const int base = kFirstPortItem + 5 * (p - 1);
        const QString rows = item(base), columns = item(base + 1), hOffset = item(base + 2),
                      vOffset = item(base + 3), route = item(base + 4);
        qDebug().noquote() << "network" << p - 1 << rows << columns << hOffset << vOffset << route;
        ChangeAdvancedPostion(rows, columns, hOffset, vOffset, static_cast<unsigned char>(p), false);
        AdvancedTurnOnTraceValueChanged(route, static_cast<unsigned char>(p));
    }
    const QByteArray data = oneByte(kLayoutOn);
    logData(data);
    return send(build(TGProtocolParser3rd::Set_AdvancedSettingScreenSwitchValue, data));
}

int Proto3rdSend::ChangeAdvancedPostion(const QString& rows, const QString& columns, const QString& hOffset,
                                        const QString& vOffset, unsigned char port, bool)
{
    const auto r = static_cast<uint8_t>(u16(rows) & 0xFF);
    const auto c = static_cast<uint8_t>(u16(columns) & 0xFF);
    QByteArray data;
    data.append(static_cast<char>(r));
    data.append(static_cast<char>(c));
    le16(data, static_cast<uint32_t>(r) * c);
    le16(data, u16(hOffset));
    le16(data, u16(vOffset));
    logData(data);
    return send(build(TGProtocolParser3rd::SetAdvancedPostion, data, port));
}

int Proto3rdSend::AdvancedTurnOnTraceValueChanged(const QString& routeIcon, unsigned char port)
{
    const QByteArray data = oneByte(RouteOfIcon(routeIcon));
    logData(data);
    return send(build(TGProtocolParser3rd::Set_SettingScreenRouteWayValue, data, port));
}

// ---------------------------------------------------------------------------------------------------------------
// Scenes and the splicing switch

// A failed load is only logged: the processor shows the load's result from the daemon's report.
int Proto3rdSend::SceneLoadItem(const QString& value)
{
    getInstance()->PresetLoad(static_cast<unsigned char>(s32(value) & 0xFF));
    return kDone;
}

int Proto3rdSend::PresetLoad(unsigned char scene)
{
    const QByteArray data = oneByte(scene);
    logData(data);
    return send(build(TGProtocolParser3rd::LoadSence, data));
}

// "source_target": 0, source, 0, target; a missing part is 0.
int Proto3rdSend::SceneCopyItem(const QString& value)
{
    const QStringList parts = value.split(QLatin1Char('_'));
    QByteArray data(4, '\0');
    data[1] = low(static_cast<uint32_t>(s32(parts.value(0))));
    data[3] = low(static_cast<uint32_t>(s32(parts.value(1))));
    logData(data);
    return send(build(TGProtocolParser3rd::CopySence, data));
}

int Proto3rdSend::MosaicSwitchChanged(const QString& value)
{
    QByteArray data(1, '\0');
    if (value == QLatin1String("1")) {
        data[0] = static_cast<char>(0xA8);
        m_enFlag = MOSAIC_OPEN;
    } else {
        m_enFlag = MOSAIC_CLOSE;
    }
    logData(data);
    return send(build(TGProtocolParser3rd::Set_MosaicSwitch, data));
}

void Proto3rdSend::SetOpenMosaicFlag(MosaicType flag) { m_enFlag = flag; }

MosaicType Proto3rdSend::GetOpenMosaicFlag() { return m_enFlag; }

// ---------------------------------------------------------------------------------------------------------------
// Cabinet files

// A row of the cabinet list reads "n+name": the daemon loads stored file n.
int Proto3rdSend::LoadBoxCFGFile(const QString& value)
{
    const int number = s32(value.section(QLatin1Char('+'), 0, 0));
    const QByteArray data = oneByte(1);
    logInput(value, data);
    return send(build(TGProtocolParser3rd::Set_LoadBoxCFGFile, data, number & 0xFF));
}

// ---------------------------------------------------------------------------------------------------------------
// Senders nothing calls

int Proto3rdSend::LoadAreaWidthChanged(const QString& value)
{
    qDebug().noquote() << "LoadAreaWidthChanged" << value;
    QByteArray data;
    le16(data, u16(value));
    logData(data);
    return send(build(TGProtocolParser3rd::Set_LoadAreaWidth, data));
}

int Proto3rdSend::LoadAreaHeightChanged(const QString& value)
{
    QByteArray data;
    le16(data, u16(value));
    logData(data);
    return send(build(TGProtocolParser3rd::Set_LoadAreaHeight, data));
}

int Proto3rdSend::LoadAreaInitialXChanged(const QString& value)
{
    QByteArray data;
    le32(data, static_cast<uint32_t>(s32(value)));
    logData(data);
    return send(build(TGProtocolParser3rd::Set_LoadAreaInitialX, data));
}

int Proto3rdSend::LoadAreaInitialYChanged(const QString& value)
{
    QByteArray data;
    le32(data, static_cast<uint32_t>(s32(value)));
    logData(data);
    return send(build(TGProtocolParser3rd::Set_LoadAreaInitialY, data));
}

// The factory item file over the backup, by the library's copy rather than a shell line.
bool Proto3rdSend::CopyConfigFile()
{
    const QString from = QString::fromStdString(zorv::devicePath("/usr/zorv/etc/fpx/config/config_factory.xml"));
    const QString to = QString::fromStdString(zorv::devicePath("/usr/zorv/etc/fpx/config/config_backup.xml"));
    qDebug().noquote() << "cp_cmd=" << from << to;
    if (!QFile::exists(from))
        return false;
    QFile::remove(to);
    return QFile::copy(from, to);
}

} // namespace ZORV
