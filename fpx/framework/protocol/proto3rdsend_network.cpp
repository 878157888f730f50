// The device's Ethernet settings: the three address rows on apply, or the configuration store's defaults on
// reset, as one 20-byte record. A setting that cannot work (an address that is not four numbers from 0 to 255, the
// loopback net, a mask with a gap, a gateway outside the subnet) or a missing default is not sent: the daemon would
// apply it and the device would drop off the network. The panel says why in the message box of that fault.

#include "proto3rdsend_build.h"

#include "menuconfig_names.h"
#include "zorv_sysconf.h"

#include <QStringList>

#include <array>
#include <optional>

namespace ZORV {

using namespace sendbuild;

namespace {

using Octets = std::array<uint16_t, 4>;

// Four decimal numbers from 0 to 255 without leading zeros (which some read as octal).
std::optional<Octets> strictOctets(const QString& text)
{
    const QStringList parts = text.split(QLatin1Char('.'));
    if (parts.size() != 4)
        return std::nullopt;
    Octets out {};
    for (int i = 0; i < 4; ++i) {
        const QString& part = parts[i];
        if (part.isEmpty() || part.size() > 3 || (part.size() > 1 && part.startsWith(QLatin1Char('0'))))
            return std::nullopt;
        for (QChar c : part) {
            if (c < QLatin1Char('0') || c > QLatin1Char('9'))
                return std::nullopt;
        }
        const uint16_t value = part.toUShort();
        if (value > 255)
            return std::nullopt;
        out[static_cast<size_t>(i)] = value;
    }
    return out;
}

// The octets as the record carries them: each part's number, low 8 bits; a missing or non-numeric part is 0.
Octets recordOctets(const QString& text)
{
    const QStringList parts = text.split(QLatin1Char('.'));
    Octets out {};
    for (int i = 0; i < 4 && i < parts.size(); ++i)
        out[static_cast<size_t>(i)] = static_cast<uint16_t>(u16(parts[i]) & 0xFF);
    return out;
}

// What is wrong with a setting, as the message box that tells it: none, or one of the address faults.
enum class NetFault { None, Address, Mask, AddressAndMask, Gateway };

NetFault faultOf(const QString& ip, const QString& mask, const QString& gateway)
{
    const std::optional<Octets> a = strictOctets(ip);
    const std::optional<Octets> m = strictOctets(mask);
    const std::optional<Octets> g = strictOctets(gateway);
    if (!a || !m || !g)
        qDebug() << "GetNetWorkInfo failed";
    const bool addressBad = !a || (*a)[0] == 127;
    bool maskBad = !m;
    if (m) {
        QString bits;
        for (uint16_t part : *m)
            bits += QStringLiteral("%1").arg(part, 8, 2, QLatin1Char('0'));
        qDebug().noquote() << "strBinMaskstrBinMaskstrBinMaskstrBinMaskstrBinMask" << bits;
        const int zeroPos = bits.indexOf(QLatin1Char('0'));
        const int onePos = bits.lastIndexOf(QLatin1Char('1'));
        maskBad = zeroPos != -1 && zeroPos < onePos;
    }
    qDebug() << "bIsIpRight" << (addressBad ? "true" : "false") << "bIsMaskRight" << (maskBad ? "true" : "false");
    if (addressBad && maskBad)
        return NetFault::AddressAndMask;
    if (addressBad)
        return NetFault::Address;
    if (maskBad)
        return NetFault::Mask;
    if (!g)
        return NetFault::Gateway;
    for (size_t i = 0; i < 4; ++i) {
        if (((*a)[i] & (*m)[i]) != ((*g)[i] & (*m)[i]))
            return NetFault::Gateway;
    }
    return NetFault::None;
}

void tellFault(NetFault fault)
{
    ENUM_MenuIndex box = dialogs::kIpRefused;
    switch (fault) {
    case NetFault::None:
        return;
    case NetFault::Address:
        box = dialogs::kIpRefused;
        break;
    case NetFault::Mask:
        box = dialogs::kMaskRefused;
        break;
    case NetFault::AddressAndMask:
        box = dialogs::kIpAndMaskRefused;
        break;
    case NetFault::Gateway:
        box = dialogs::kGatewayRefused;
        break;
    }
    if (Proto3rdSend::m_pParaProcess != nullptr)
        Proto3rdSend::m_pParaProcess->RunDialog(box);
}

// Refuses a setting that cannot work, saying why on the panel: true when it may be sent.
bool usable(const QString& ip, const QString& mask, const QString& gateway)
{
    const NetFault fault = faultOf(ip, mask, gateway);
    if (fault == NetFault::None)
        return true;
    qDebug().noquote() << "network setting refused, nothing sent:" << ip << mask << gateway;
    tellFault(fault);
    return false;
}

} // namespace

int Proto3rdSend::NetWorkApply(const QString&)
{
    qDebug() << "NetWorkApply NetWorkApply NetWorkApply NetWorkApply NetWorkApply";
    if (!haveStore())
        return kRefused;
    const QString ip = item(2375);
    const QString mask = item(2376);
    const QString gateway = item(2377);
    qDebug().noquote() << ip << mask << gateway;
    if (!usable(ip, mask, gateway))
        return kRefused;
    SetNetWorkInfo(ip, mask, gateway, true); // a refused frame is logged; the rows keep their values
    return kDone;
}

int Proto3rdSend::ResetNetClick(const QString&)
{
    const QString ip = GetEnvVariable(QStringLiteral("defaultIp"));
    const QString mask = GetEnvVariable(QStringLiteral("defaultMask"));
    const QString gateway = GetEnvVariable(QStringLiteral("defaultGw"));
    if (ip.isEmpty() || mask.isEmpty() || gateway.isEmpty()) {
        qDebug().noquote() << "no network defaults in the configuration store, nothing sent:" << ip << mask
                           << gateway;
        tellFault(faultOf(ip, mask, gateway));
        return kRefused;
    }
    if (!usable(ip, mask, gateway))
        return kRefused;
    return SetNetWorkInfo(ip, mask, gateway, false);
}

// Address and mask octets as 16-bit numbers, the gateway's as bytes, as the daemon's address record has them.
int Proto3rdSend::SetNetWorkInfo(const QString& ip, const QString& mask, const QString& gateway, bool)
{
    QByteArray data;
    for (uint16_t octet : recordOctets(ip))
        le16(data, octet);
    for (uint16_t octet : recordOctets(mask))
        le16(data, octet);
    for (uint16_t octet : recordOctets(gateway))
        data.append(low(octet));
    logData(data);
    if (send(build(TGProtocolParser3rd::Set_NetCommunicateData, data)) != kDone)
        return kSendFailed;
    qDebug().noquote() << "SEND END!" << ip << mask << gateway;
    return kDone;
}

QString Proto3rdSend::GetEnvVariable(const QString& name)
{
    if (sysconf_openenv() != 0)
        return QString();
    const char* text = sysconf_getenv(name.toLatin1().constData());
    const QString value = text == nullptr ? QString() : QString::fromLatin1(text);
    sysconf_closeenv();
    return value;
}

bool Proto3rdSend::IsInvalidNetSetting(const QString& ip, const QString& mask, const QString& gateway)
{
    return faultOf(ip, mask, gateway) != NetFault::None;
}

} // namespace ZORV
