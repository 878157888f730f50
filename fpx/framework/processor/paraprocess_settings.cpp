// The LED screen's brightness, entering the quick screen configuration, saving to the receiving cards, and the
// device settings with their interlocks: hot backup and the second optical output's mode (the port lights of the
// second home page), low latency (against synchronisation and the screen wiring) and the self test.

#include "paraprocess.h"

#include "menuanalysis.h"
#include "paraprocess_steps.h"
#include "zorvuiobject.h"

#include <QDebug>

namespace ZORV {

namespace {

using namespace steps;

constexpr int kBrightnessRow = 13;
constexpr int kLowLatency = 1055;
constexpr int kLowLatencyRow = 126;
constexpr int kSyncStatus = 2350;
constexpr int kSyncStatusRow = 225;
constexpr int kPorts = 10;
constexpr int kPortBackup = 3320; // + p: net port p is a backup port

// Low latency may stay on with this wiring: an odd wiring direction always, an even one when the cabinets of one
// port fill whole columns.
bool quickWiringAllows(ParaProcess& p)
{
    return (p.GetParaFromIndex(mi(2003)).toInt() & 0xFFFF) % 2 == 1 || wiringFillsColumns(p);
}

// Low latency off again: stored, its row shown, nothing sent.
void lowLatencyBackOff(MenuAnalysis* store)
{
    ZorvUiObject* row = rowObject(kLowLatencyRow);
    if (row == nullptr)
        return;
    store->UpdataItemCurValue(mi(kLowLatency), QStringLiteral("0"));
    row->SetParaEntry(mi(kLowLatency), QString(), ENUM_MODE_STORE_ONLY);
}

} // namespace

void ParaProcess::BrightnessQuickConfigBody(BodyCall& call)
{
    Rows rows(call.store);
    if (call.index == 1) {
        if (m_pMainWindow != nullptr)
            m_pMainWindow->SetBrightNess(call.value + QLatin1Char('%'));
        standardForwarding(call, static_cast<ENUM_ObjectIndex>(kBrightnessRow));
        return;
    }
    if (call.index == 1002) {
        if (!GetPortLinkStatus()) {
            RunDialog(mi(3093));
            return;
        }
        // Nothing waits for the cards' answer: the two boxes close by themselves.
        ZorvUiObject::CallProtocol(call.value, mi(1002));
        RunDialog(mi(3094));
        RunDialog(mi(3095));
        return;
    }

    // 1000: entering the quick configuration leaves the advanced one.
    if (GetParaFromIndex(mi(3138)) == QLatin1String("1") || GetParaFromIndex(mi(3209)) == QLatin1String("1")) {
        g_dialogConfig[mi(1000)].flag = false;
        g_dialogConfig[mi(2012)].flag = true;
        call.store->UpdataItemCurValue(mi(3138), QStringLiteral("0"));
        rows.send(2003, 150, GetParaFromIndex(mi(2003)));
        rows.set(2380, 263, QStringLiteral("0"));
        for (int item = 2381; item <= 2387; ++item)
            rows.disable(item, 264 + (item - 2381));
        call.store->UpdataItemCurValue(mi(3211), QStringLiteral("0"));
        call.store->UpdataItemCurValue(mi(3209), QStringLiteral("0"));
        if (GetParaFromIndex(mi(3210)) != QLatin1String("2")) {
            call.store->UpdataItemEnable(mi(1056), true);
            rows.refresh(1056, 127);
        }
        if (GetParaFromIndex(mi(kLowLatency)) == QLatin1String("1")
            && (GetParaFromIndex(mi(2003)).toInt() & 0xFFFF) % 2 == 0 && !wiringFillsColumns(*this)) {
            if (rowObject(kLowLatencyRow) != nullptr) {
                lowLatencyBackOff(call.store);
                rows.send(kLowLatency, kLowLatencyRow, QStringLiteral("0"));
            }
            RunDialog(mi(3121));
        }
    }
    if (!GetPortLinkStatus())
        RunDialog(mi(3097));
}

void ParaProcess::DeviceSettingBody(BodyCall& call)
{
    switch (static_cast<int>(call.index)) {
    case 1048:   // hot backup
    case 1057: { // the second optical output's mode: "0" backup, else copy
        const QString mode = call.index == 1057 ? call.value : GetParaFromIndex(mi(1057));
        const bool backup = mode == QLatin1String("0");
        if (call.index == 1057 && m_pMainWindow2 != nullptr)
            m_pMainWindow2->SetOptMode(backup ? 1 : 0);
        // Backup shows each port's backup state inverted, copy shows it as it is.
        for (unsigned char port = 0; port < kPorts; ++port) {
            const uint32_t state = processValue(kPortBackup + port);
            m_aucOpt2BackupState[port] = static_cast<uint8_t>(backup ? (state == 0 ? 1 : 0) : state);
            UpdataOPT2PortState(port);
        }
        standardForwarding(call, static_cast<ENUM_ObjectIndex>(call.index == 1048 ? 114 : 129));
        return;
    }
    case 1059:
        ZorvUiObject::CallProtocol(call.value, mi(1059));
        if (call.mode == ENUM_MODE_USER_EDIT)
            RunDialog(mi(3126));
        return;
    default:
        break;
    }

    // 1055, low latency.
    if (call.mode == ENUM_MODE_DEVICE_REPORT) {
        standardForwarding(call, static_cast<ENUM_ObjectIndex>(kLowLatencyRow));
        return;
    }
    if (call.mode != ENUM_MODE_USER_EDIT)
        return;
    if (call.value != QLatin1String("1")) {
        protocolForwarding(call, static_cast<ENUM_ObjectIndex>(kLowLatencyRow));
        return;
    }
    Rows rows(call.store);
    if (GetParaFromIndex(mi(3210)) == QLatin1String("2") && GetParaFromIndex(mi(kSyncStatus)) == QLatin1String("1")) {
        // Low latency and synchronisation exclude each other in the sending-card mode.
        const int answer = RunDialog(mi(3122));
        if (answer == 0 || answer == 2) {
            call.store->UpdataItemCurValue(mi(kLowLatency), QStringLiteral("0"));
            rows.refresh(kLowLatency, kLowLatencyRow);
            return;
        }
        if (answer > 0) {
            if (rows.set(kSyncStatus, kSyncStatusRow, QStringLiteral("0")))
                rows.send(kSyncStatus, kSyncStatusRow, QStringLiteral("0"));
            // Unlocked, the output follows the main layer's input.
            const auto k = static_cast<unsigned>(GetParaFromIndex(mi(2101)).toInt() & 0xFF);
            const uint16_t candidate = slotRate(*this, k);
            uint16_t rate = OutputFrameAdj(candidate, item16(3241));
            if (rate == 0)
                rate = 6000;
            rate = FrameRateAdj(rate);
            const QString label = GetParaFromIndex(mi(3239)) + QLatin1Char('x') + GetParaFromIndex(mi(3240))
                                  + QLatin1Char('@') + rateText(rate);
            qDebug().noquote() << 10659 << "----------------- Set Sres Res -----------------" << label;
            if (m_pMainWindow != nullptr) {
                m_pMainWindow->SetScreenRes(label);
                m_pMainWindow->SetSynModeState(1);
            }
            SaveProcessData(QString::number(rate), mi(3241));
        }
    }
    if (GetParaFromIndex(mi(3211)) == QLatin1String("0")) {
        bool allowed = true;
        if (GetParaFromIndex(mi(3138)) == QLatin1String("0")) {
            allowed = quickWiringAllows(*this);
        } else {
            for (unsigned char port = 0; port < kPorts && allowed; ++port)
                allowed = !GetAdvCfgPortAdjust(port);
        }
        if (!allowed) {
            lowLatencyBackOff(call.store);
            RunDialog(mi(3120));
            return;
        }
    }
    RunDialog(mi(3119));
    protocolForwarding(call, static_cast<ENUM_ObjectIndex>(kLowLatencyRow));
}

} // namespace ZORV
