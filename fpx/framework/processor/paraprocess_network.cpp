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

constexpr int kNetMode = 2374;
constexpr int kAddress = 2375;
constexpr int kMask = 2376;
constexpr int kGateway = 2377;
constexpr int kApply = 2378;
constexpr int kModeRow = 257;
constexpr int kAddressRow = 258; // rows 258 to 262 of items 2375 to 2379
constexpr int kMaskRow = 259;
constexpr int kApplyRow = 261;
constexpr int kAddressArrived = 3212;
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
    case kNetMode: {
        const bool manual = call.value == QLatin1String("0");
        if (manual) {
            setIp(text(kAddress));
        } else {
            call.store->UpdataItemCurValue(mi(kAddressArrived), QStringLiteral("0"));
            setIp(QCoreApplication::translate("MainWindow", "WaitIP"));
        }
        for (int k = 0; k < 5; ++k)
            rows.enable(kAddress + k, kAddressRow + k, manual);
        standardForwarding(call, static_cast<ENUM_ObjectIndex>(kModeRow));
        return;
    }
    case kAddress:
        if (call.mode == ENUM_MODE_DEVICE_REPORT) {
            setIp(call.value);
            call.store->UpdataItemCurValue(mi(kAddressArrived), QStringLiteral("1"));
        }
        standardForwarding(call, static_cast<ENUM_ObjectIndex>(kAddressRow));
        return;
    case kApply:
        break;
    default: { // NetReset
        if (RunDialog(call.index) == 0)
            return;
        for (int k = 0; k < 3; ++k) {
            if (ZorvUiObject* r = rowObject(kAddressRow + k)) {
                call.store->UpdataItemEnable(mi(kAddress + k), true);
                call.store->UpdataItemCurValue(mi(kAddress + k), QLatin1String(kDefaults[k]));
                r->SetParaEntry(mi(kAddress + k), QString(), ENUM_MODE_STORE_ONLY);
            }
        }
        rows.send(kApply, kApplyRow, QString());
        setIp(text(kAddress));
        return;
    }
    }

    if (text(kNetMode) != QLatin1String("0")) {
        standardForwarding(call, static_cast<ENUM_ObjectIndex>(kApplyRow));
        return;
    }
    const std::optional<Octets> address = octets(text(kAddress));
    const std::optional<Octets> mask = octets(text(kMask));
    const std::optional<Octets> gateway = octets(text(kGateway));
    // A text without four numbers is refused as its kind of fault; the address rows make none.
    const bool addressRefused = !address || (*address)[0] == 127;
    const bool refusedMask = !mask || maskRefused(*mask);
    const QString fallback = address ? classMask((*address)[0]) : QString();
    qDebug() << "bIsIpRight" << addressRefused << "bIsMaskRight" << refusedMask;
    const auto takeClassMask = [&] {
        if (ZorvUiObject* r = rowObject(kMaskRow)) {
            call.store->UpdataItemCurValue(mi(kMask), fallback);
            r->SetParaEntry(mi(kMask), QString(), ENUM_MODE_STORE_ONLY);
            r->CallProtocol(fallback, mi(kMask));
        }
    };
    if (addressRefused && refusedMask) {
        RunDialog(mi(3423));
        UpdateIp();
        takeClassMask();
        return;
    }
    if (addressRefused) {
        RunDialog(mi(3424));
        UpdateIp();
        return;
    }
    if (refusedMask) {
        RunDialog(mi(3425));
        takeClassMask();
        return;
    }
    bool sameSubnet = gateway.has_value();
    for (size_t i = 0; sameSubnet && i < 4; ++i)
        sameSubnet = ((*address)[i] & (*mask)[i]) == ((*gateway)[i] & (*mask)[i]);
    if (!sameSubnet) {
        RunDialog(mi(3426));
        UpdateIp();
        return;
    }
    RunDialog(mi(3104));
    RunDialog(mi(3129));
    setIp(text(kAddress));
    standardForwarding(call, static_cast<ENUM_ObjectIndex>(kApplyRow));
}

} // namespace ZORV
