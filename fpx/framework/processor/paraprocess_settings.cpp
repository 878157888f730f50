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

// Low latency may stay on with this wiring: an odd wiring direction always, an even one when the cabinets of one
// port fill whole columns.
bool quickWiringAllows(ParaProcess& p)
{
    return (p.GetParaFromIndex(items::kWiring).toInt() & 0xFFFF) % 2 == 1 || wiringFillsColumns(p);
}

// Low latency off again: stored, its row shown, nothing sent.
void lowLatencyBackOff(MenuAnalysis* store)
{
    ZorvUiObject* row = rowObject(itemRows::kLowLatency.row);
    if (row == nullptr)
        return;
    store->UpdataItemCurValue(items::kLowLatency, QStringLiteral("0"));
    row->SetParaEntry(items::kLowLatency, QString(), ENUM_MODE_STORE_ONLY);
}

} // namespace

void ParaProcess::BrightnessQuickConfigBody(BodyCall& call)
{
    Rows rows(call.store);
    if (call.index == items::kScreenBrightness) {
        if (m_pMainWindow != nullptr)
            m_pMainWindow->SetBrightNess(call.value + QLatin1Char('%'));
        standardForwarding(call, itemRows::kScreenBrightness.row);
        return;
    }
    if (call.index == items::kSaveToReceivingCards) {
        if (!GetPortLinkStatus()) {
            RunDialog(dialogs::kCheckReceiveCard);
            return;
        }
        // Nothing waits for the cards' answer: the two boxes close by themselves.
        ZorvUiObject::CallProtocol(call.value, items::kSaveToReceivingCards);
        RunDialog(dialogs::kSavingHardwareInfo);
        RunDialog(dialogs::kHardwareInfoSaved);
        return;
    }

    // 1000: entering the quick configuration leaves the advanced one.
    if (GetParaFromIndex(items::kScreenConfigKind) == QLatin1String("1")
        || GetParaFromIndex(items::kOutputMode) == QLatin1String("1")) {
        g_dialogConfig[items::kQuickConfiguration].flag = false;
        g_dialogConfig[items::kAdvancedCfgEntry].flag = true;
        call.store->UpdataItemCurValue(items::kScreenConfigKind, QStringLiteral("0"));
        rows.send(itemRows::kWiring, GetParaFromIndex(items::kWiring));
        rows.set(itemRows::kAdvancedStatus, QStringLiteral("0"));
        for (int k = 0; k < itemRows::kAdvancedPortRows.count; ++k)
            rows.disable(itemRows::kAdvancedPortRows[k]);
        call.store->UpdataItemCurValue(items::kSoftwareConfig, QStringLiteral("0"));
        call.store->UpdataItemCurValue(items::kOutputMode, QStringLiteral("0"));
        if (GetParaFromIndex(items::kWorkingMode) != QLatin1String("2")) {
            call.store->UpdataItemEnable(items::kMode3DEntry, true);
            rows.refresh(itemRows::kMode3DEntry);
        }
        if (GetParaFromIndex(items::kLowLatency) == QLatin1String("1")
            && (GetParaFromIndex(items::kWiring).toInt() & 0xFFFF) % 2 == 0 && !wiringFillsColumns(*this)) {
            if (rowObject(itemRows::kLowLatency.row) != nullptr) {
                lowLatencyBackOff(call.store);
                rows.send(itemRows::kLowLatency, QStringLiteral("0"));
            }
            RunDialog(dialogs::kWiringEndsLowLatency);
        }
    }
    if (!GetPortLinkStatus())
        RunDialog(dialogs::kScreenConfigFailed);
}

void ParaProcess::DeviceSettingBody(BodyCall& call)
{
    switch (static_cast<int>(call.index)) {
    case items::kDeviceBackup: // hot backup
    case items::kOpt2Mode: {   // the second optical output's mode: "0" backup, else copy
        const QString mode = call.index == items::kOpt2Mode ? call.value : GetParaFromIndex(items::kOpt2Mode);
        const bool backup = mode == QLatin1String("0");
        if (call.index == items::kOpt2Mode && m_pMainWindow2 != nullptr)
            m_pMainWindow2->SetOptMode(backup ? 1 : 0);
        // Backup shows each port's backup state inverted, copy shows it as it is.
        for (unsigned char port = 0; port < items::kPorts; ++port) {
            const uint32_t state = processValue(items::kPortBackup + port);
            m_aucOpt2BackupState[port] = static_cast<uint8_t>(backup ? (state == 0 ? 1 : 0) : state);
            UpdataOPT2PortState(port);
        }
        const ItemRow own = call.index == items::kDeviceBackup ? itemRows::kDeviceBackup : itemRows::kOpt2Mode;
        standardForwarding(call, own.row);
        return;
    }
    case items::kSelfTest:
        ZorvUiObject::CallProtocol(call.value, items::kSelfTest);
        if (call.mode == ENUM_MODE_USER_EDIT)
            RunDialog(dialogs::kSelfTesting);
        return;
    default:
        break;
    }

    // 1055, low latency.
    if (call.mode == ENUM_MODE_DEVICE_REPORT) {
        standardForwarding(call, itemRows::kLowLatency.row);
        return;
    }
    if (call.mode != ENUM_MODE_USER_EDIT)
        return;
    if (call.value != QLatin1String("1")) {
        protocolForwarding(call, itemRows::kLowLatency.row);
        return;
    }
    Rows rows(call.store);
    if (GetParaFromIndex(items::kWorkingMode) == QLatin1String("2")
        && GetParaFromIndex(items::kSyncStatus) == QLatin1String("1")) {
        // Low latency and synchronisation exclude each other in the sending-card mode.
        const int answer = RunDialog(dialogs::kLowLatencyEndsSync);
        if (answer == 0 || answer == 2) {
            call.store->UpdataItemCurValue(items::kLowLatency, QStringLiteral("0"));
            rows.refresh(itemRows::kLowLatency);
            return;
        }
        if (answer > 0) {
            if (rows.set(itemRows::kSyncStatus, QStringLiteral("0")))
                rows.send(itemRows::kSyncStatus, QStringLiteral("0"));
            // Unlocked, the output follows the main layer's input.
            const auto k = static_cast<unsigned>(GetParaFromIndex(items::kMainLayerSource).toInt() & 0xFF);
            const uint16_t candidate = slotRate(*this, k);
            uint16_t rate = OutputFrameAdj(candidate, item16(items::kOutputRate));
            if (rate == 0)
                rate = 6000;
            rate = FrameRateAdj(rate);
            const QString label = GetParaFromIndex(items::kStoredOutputWidth) + QLatin1Char('x')
                                  + GetParaFromIndex(items::kStoredOutputHeight) + QLatin1Char('@') + rateText(rate);
            qDebug().noquote() << 10659 << "----------------- Set Sres Res -----------------" << label;
            if (m_pMainWindow != nullptr) {
                m_pMainWindow->SetScreenRes(label);
                m_pMainWindow->SetSynModeState(1);
            }
            SaveProcessData(QString::number(rate), items::kOutputRate);
        }
    }
    if (GetParaFromIndex(items::kSoftwareConfig) == QLatin1String("0")) {
        bool allowed = true;
        if (GetParaFromIndex(items::kScreenConfigKind) == QLatin1String("0")) {
            allowed = quickWiringAllows(*this);
        } else {
            for (unsigned char port = 0; port < items::kPorts && allowed; ++port)
                allowed = !GetAdvCfgPortAdjust(port);
        }
        if (!allowed) {
            lowLatencyBackOff(call.store);
            RunDialog(dialogs::kLowLatencyRefused);
            return;
        }
    }
    RunDialog(dialogs::kLowLatencyOn);
    protocolForwarding(call, itemRows::kLowLatency.row);
}

} // namespace ZORV
