// Network settings. The addresses reach gridd only through Apply, whose protocol handler reads them from the
// store; Apply checks a manual configuration first (no loopback address, a mask of contiguous ones, the gateway in
// the address's subnet) and refuses it with the dialog of the first fault found.

#include "paraprocess.h"

#include "menuanalysis.h"
#include "paraprocess_steps.h"
#include "zorvuiobject.h"

#include <QCoreApplication>
#include <QDebug>
#include <QStringList>

#include <array>
#include <optional>

namespace ZORV {

namespace {

using namespace steps;

const char* const kDefaults[] = {"192.168.0.10", "255.255.255.0", "192.168.0.1"};

using Octets = std::array<uint16_t, 4>;

// The four numbers of a dotted text; none when it has not four numbers of 0 to 255.
std::optional<Octets> octets(const QString& text)
{
    const QStringList parts = text.split(QLatin1Char('.'));
    if (parts.size() != 4)
        return std::nullopt;
    Octets out {};
    for (int i = 0; i < 4; ++i) {
        bool ok = false;
        out[static_cast<size_t>(i)] = parts[i].toUShort(&ok, 10);
        if (!ok || out[static_cast<size_t>(i)] > 255)
            return std::nullopt;
    }
    return out;
}

// The mask of the address's class, chosen when the entered mask is refused; empty for no class.
QString classMask(uint16_t first)
{
    if (first >= 1 && first <= 126)
        return QStringLiteral("255.0.0.0");
    if (first >= 128 && first <= 191)
        return QStringLiteral("255.255.0.0");
    if (first >= 192 && first <= 223)
        return QStringLiteral("255.255.255.0");
    return QString();
}

// A mask is refused when a one follows a zero.
bool maskRefused(const Octets& mask)
{
    QString bits;
    for (uint16_t part : mask)
        bits += QStringLiteral("%1").arg(part, 8, 2, QLatin1Char('0'));
    qDebug().noquote() << "strBinMaskstrBinMaskstrBinMaskstrBinMaskstrBinMask" << bits;
    const int zero = bits.indexOf(QLatin1Char('0'));
    const int one = bits.lastIndexOf(QLatin1Char('1'));
    qDebug() << "ZeroPos" << zero << "OnePos" << one;
    return zero >= 0 && zero < one;
}

} // namespace

void ParaProcess::NetworkBody(BodyCall& call)
{
    Rows rows(call.store);
    const auto setIp = [this](const QString& text) {
        if (m_pMainWindow != nullptr)
            m_pMainWindow->SetIp(text);
    };
    const auto text = [this](int item) { return GetParaFromIndex(mi(item)); };

    switch (static_cast<int>(call.index)) {
    case items::kNetMode: {
        const bool manual = call.value == QLatin1String("0");
        if (manual) {
            setIp(text(items::kIpAddress));
        } else {
            call.store->UpdataItemCurValue(items::kAddressArrived, QStringLiteral("0"));
            setIp(QCoreApplication::translate("MainWindow", "WaitIP"));
        }
        for (int k = 0; k < itemRows::kNetAddressRows.count; ++k)
            rows.enable(itemRows::kNetAddressRows[k], manual);
        standardForwarding(call, itemRows::kNetMode.row);
        return;
    }
    case items::kIpAddress:
        if (call.mode == ENUM_MODE_DEVICE_REPORT) {
            setIp(call.value);
            call.store->UpdataItemCurValue(items::kAddressArrived, QStringLiteral("1"));
        }
        standardForwarding(call, itemRows::kIpAddress.row);
        return;
    case items::kNetApply:
        break;
    default: { // NetReset
        if (RunDialog(call.index) == 0)
            return;
        for (int k = 0; k < 3; ++k) {
            const ItemRow address = itemRows::kNetAddressRows[k];
            if (ZorvUiObject* r = rowObject(address.row)) {
                call.store->UpdataItemEnable(address.item, true);
                call.store->UpdataItemCurValue(address.item, QLatin1String(kDefaults[k]));
                r->SetParaEntry(address.item, QString(), ENUM_MODE_STORE_ONLY);
            }
        }
        rows.send(itemRows::kNetApply, QString());
        setIp(text(items::kIpAddress));
        return;
    }
    }

    if (text(items::kNetMode) != QLatin1String("0")) {
        standardForwarding(call, itemRows::kNetApply.row);
        return;
    }
    const std::optional<Octets> address = octets(text(items::kIpAddress));
    const std::optional<Octets> mask = octets(text(items::kSubnetMask));
    const std::optional<Octets> gateway = octets(text(items::kGateway));
    // A text without four numbers is refused as its kind of fault; the address rows make none.
    const bool addressRefused = !address || (*address)[0] == 127;
    const bool refusedMask = !mask || maskRefused(*mask);
    const QString fallback = address ? classMask((*address)[0]) : QString();
    qDebug() << "bIsIpRight" << addressRefused << "bIsMaskRight" << refusedMask;
    const auto takeClassMask = [&] {
        if (ZorvUiObject* r = rowObject(itemRows::kSubnetMask.row)) {
            call.store->UpdataItemCurValue(items::kSubnetMask, fallback);
            r->SetParaEntry(items::kSubnetMask, QString(), ENUM_MODE_STORE_ONLY);
            r->CallProtocol(fallback, items::kSubnetMask);
        }
    };
    if (addressRefused && refusedMask) {
        RunDialog(dialogs::kIpAndMaskRefused);
        UpdateIp();
        takeClassMask();
        return;
    }
    if (addressRefused) {
        RunDialog(dialogs::kIpRefused);
        UpdateIp();
        return;
    }
    if (refusedMask) {
        RunDialog(dialogs::kMaskRefused);
        takeClassMask();
        return;
    }
    bool sameSubnet = gateway.has_value();
    for (size_t i = 0; sameSubnet && i < 4; ++i)
        sameSubnet = ((*address)[i] & (*mask)[i]) == ((*gateway)[i] & (*mask)[i]);
    if (!sameSubnet) {
        RunDialog(dialogs::kGatewayRefused);
        UpdateIp();
        return;
    }
    RunDialog(dialogs::kWaiting);
    RunDialog(dialogs::kNetSettingsApplied);
    setIp(text(items::kIpAddress));
    standardForwarding(call, itemRows::kNetApply.row);
}

} // namespace ZORV
