// Synchronisation (2350, 2351) and the HDMI output (2352 to 2355): they keep the output frame rate (process data
// 3241), the screen-resolution label of the home window and what is sent to the device consistent.

#include "paraprocess.h"

#include "menuanalysis.h"
#include "paraprocess_steps.h"
#include "zorvuiobject.h"

#include <QDebug>

namespace ZORV {

namespace {

using namespace steps;

constexpr int kSyncStatus = 2350;
constexpr int kSyncStatusRow = 225;
constexpr int kSyncSource = 2351;
constexpr int kSyncSourceRow = 226;
constexpr int kHdmiMode = 2352;
constexpr int kHdmiModeRow = 227;
constexpr int kHdmiResolution = 2353;
constexpr int kHdmiRate = 2354;
constexpr int kHdmiRateRow = 229;
constexpr int kHdmiApply = 2355;
constexpr int kHdmiApplyRow = 230;
constexpr int kRateTables = 3216; // + n: the frame rates of resolution n
constexpr int kRateTableCount = 16;
constexpr int kOutputMode = 3209;  // "0" monitor, "1" video output
constexpr int kOutputRate = 3241;
constexpr uint16_t kDefaultRate = 6000;

// A resolution label "1920*1080" split at "*".
QPair<QString, QString> splitResolution(const QString& text)
{
    const int star = text.indexOf(QLatin1Char('*'));
    if (star < 0)
        return {text, QString()};
    return {text.left(star), text.mid(star + 1)};
}

void showScreenRes(MainWindowAccess* window, const QString& label)
{
    qDebug().noquote() << "----------------- Set Sres Res -----------------" << label;
    if (window != nullptr)
        window->SetScreenRes(label);
}

} // namespace

void ParaProcess::SyncHdmiBody(BodyCall& call)
{
    Rows rows(call.store);
    const auto text = [this](int item) { return GetParaFromIndex(mi(item)); };
    const bool report = call.mode == ENUM_MODE_DEVICE_REPORT;

    switch (static_cast<int>(call.index)) {
    case kSyncSource:
        if (m_pMainWindow != nullptr)
            m_pMainWindow->SetSynMode(label(*this, kSyncSource));
        standardForwarding(call, static_cast<ENUM_ObjectIndex>(kSyncSourceRow));
        return;
    case kHdmiMode:
        // The mode reaches the device with Apply.
        if (report && init_20m_flg) {
            if (ZorvUiObject* row = rowObject(kHdmiModeRow))
                row->SetParaEntry(mi(kHdmiMode), call.value, ENUM_MODE_DEVICE_REPORT);
        }
        return;
    case kHdmiResolution: {
        // The frame-rate choices of the resolution; tables exist for 0 to 15 only.
        bool ok = false;
        const int n = call.value.toInt(&ok);
        if (!ok || n < 0 || n >= kRateTableCount)
            return;
        ST_ItemInfo table;
        ST_ItemInfo rate;
        GetInfoFromIndex(mi(kRateTables + n), table);
        GetInfoFromIndex(mi(kHdmiRate), rate);
        rate.strCurValue = table.strCurValue;
        rate.Params = table.Params;
        rate.Params1 = table.Params1;
        if (rowObject(kHdmiRateRow) != nullptr) {
            call.store->updataMenuItem(mi(kHdmiRate), rate);
            rows.refresh(kHdmiRate, kHdmiRateRow);
        }
        return;
    }
    case kHdmiApply:
        applyHdmiOutput(call);
        return;
    default:
        break;
    }

    // 2350, synchronisation off or on.
    const QString width = text(3239);
    const QString height = text(3240);
    const bool sendingCard = text(3210) == QLatin1String("2");
    uint16_t rate = 0;
    if (call.value == QLatin1String("0")) {
        if (!sendingCard) {
            // Unlocked, the output runs at its own frame rate.
            rate = labelRate(label(*this, 2015));
            SaveProcessData(QString::number(rate), mi(kOutputRate));
            const bool changed = call.value != call.previous;
            if (text(kOutputMode) == QLatin1String("0")) {
                if (changed) {
                    if (call.mode == ENUM_MODE_USER_EDIT)
                        protocolForwarding(call, static_cast<ENUM_ObjectIndex>(kSyncStatusRow));
                    rows.send(2015, 164, label(*this, 2015));
                }
            } else {
                rate = labelRate(label(*this, kHdmiRate));
                if (changed) {
                    if (call.mode == ENUM_MODE_USER_EDIT)
                        protocolForwarding(call, static_cast<ENUM_ObjectIndex>(kSyncStatusRow));
                    const auto size = splitResolution(label(*this, kHdmiResolution));
                    rows.send(kHdmiApply, kHdmiApplyRow,
                              size.first + QLatin1Char('x') + size.second + QLatin1Char('x') + label(*this, kHdmiRate));
                }
            }
        } else {
            // The sending card follows its main layer's input.
            const auto k = static_cast<unsigned>(text(2101).toInt() & 0xFF);
            rate = slotRate(*this, k);
            if (rate == 0)
                rate = kDefaultRate;
            SaveProcessData(QString::number(rate), mi(kOutputRate));
        }
    } else {
        if (sendingCard && text(1055) == QLatin1String("1")) {
            // Synchronisation and low latency exclude each other in the sending-card mode.
            const int answer = RunDialog(mi(3123));
            if (answer == 0 || answer == 2) {
                if (rowObject(kSyncStatusRow) != nullptr) {
                    call.store->UpdataItemCurValue(mi(kSyncStatus), QStringLiteral("0"));
                    rows.refresh(kSyncStatus, kSyncStatusRow);
                }
                return;
            }
            if (answer > 0 && rowObject(126) != nullptr) {
                call.store->UpdataItemCurValue(mi(1055), QStringLiteral("0"));
                rows.refresh(1055, 126);
                rows.send(1055, 126, QStringLiteral("0"));
            }
        }
        // Locked to the reference: genlock (the input reported with the reference code) or the input chosen.
        const unsigned k = text(kSyncSource) == QLatin1String("0")
                               ? FindKeyByValue(kSyncReferenceCode)
                               : static_cast<unsigned>((text(kSyncSource).toInt() - 1) & 0xFF);
        rate = OutputFrameAdj(slotRate(*this, k), item16(kOutputRate));
        if (rate == 0)
            rate = kDefaultRate;
        SaveProcessData(QString::number(rate), mi(kOutputRate));
    }
    if (text(2359) == QLatin1String("1") && text(2360) != QLatin1String("2"))
        rate = static_cast<uint16_t>(rate * 2); // 3D other than frame-sequential shows both eyes' frames
    showScreenRes(m_pMainWindow, resolutionLabel(width, height, rate));
    if (report && init_20m_flg)
        emit signal_sync_state(qint32 {1});
    else if (m_pMainWindow != nullptr)
        m_pMainWindow->SetSynModeState(1);
    standardForwarding(call, static_cast<ENUM_ObjectIndex>(kSyncStatusRow));
}

void ParaProcess::applyHdmiOutput(BodyCall& call)
{
    Rows rows(call.store);
    const auto text = [this](int item) { return GetParaFromIndex(mi(item)); };
    if (call.mode == ENUM_MODE_USER_EDIT || !init_20m_flg)
        RunDialog(mi(3104));
    else if (m_bGriddReady)
        emit signal_createdialog();

    const auto size = splitResolution(label(*this, kHdmiResolution));
    const QString rateLabel = label(*this, kHdmiRate);
    call.value = size.first + QLatin1Char('x') + size.second + QLatin1Char('x') + rateLabel;
    if (text(kHdmiMode) == QLatin1String("0")) {
        call.store->UpdataItemCurValue(mi(kOutputMode), QStringLiteral("0"));
        rows.send(kHdmiMode, kHdmiModeRow, QStringLiteral("0"));
        standardForwarding(call, static_cast<ENUM_ObjectIndex>(kHdmiApplyRow));
        return;
    }

    // Video output: the output takes the fixed resolution.
    call.store->UpdataItemCurValue(mi(kOutputMode), QStringLiteral("1"));
    const auto w = static_cast<uint16_t>(size.first.toInt());
    const auto h = static_cast<uint16_t>(size.second.toInt());
    SaveProcessData(QString::number(w), mi(3239));
    SaveProcessData(QString::number(h), mi(3240));
    showScreenRes(m_pMainWindow, QString::number(w) + QLatin1Char('x') + QString::number(h) + QLatin1Char('@')
                                     + rateLabel);
    const float rate = rateLabel.toFloat() * 100.0f;
    SaveProcessData(QString::number(static_cast<double>(rate), 'g', 6), mi(kOutputRate));
    rows.disable(1056, 127); // a fixed output resolution allows no 3D
    if (text(2359) == QLatin1String("1") && rows.set(2359, 235, QStringLiteral("0")))
        rows.send(2359, 235, QStringLiteral("0"));
    const QString ws = QString::number(w);
    const QString hs = QString::number(h);
    if (text(2102) == QLatin1String("0")) {
        rows.set(2103, 168, ws);
        if (rows.set(2104, 169, hs))
            rows.send(2104, 169, hs);
    }
    // A picture-in-picture layer at full screen takes the size too; otherwise its full-screen choice comes back.
    for (const int layer : {1, 2}) {
        const int scaling = 2102 + 10 * layer;
        const int scalingRow = layer == 1 ? 178 : 189;
        const int sizeRow = layer == 1 ? 179 : 190;
        if (text(scaling) == QLatin1String("0")) {
            call.store->UpdataItemCurValue(mi(scaling + 1), ws);
            call.store->UpdataItemCurValue(mi(scaling + 2), hs);
            rows.set(scaling + 1, sizeRow, ws);
            if (rows.set(scaling + 2, sizeRow + 1, hs))
                rows.send(scaling + 2, sizeRow + 1, hs);
        } else if (text(1040) == QLatin1String("0")) {
            ST_ItemInfo record;
            GetInfoFromIndex(mi(scaling), record);
            if (record.Params1.value(QStringLiteral("0")) != kEnable) {
                rows.editRecord(scaling, scalingRow,
                                [](ST_ItemInfo& r) { r.Params1.insert(QStringLiteral("0"), kEnable); }, true);
            }
        }
    }
    rows.send(kHdmiMode, kHdmiModeRow, QStringLiteral("1"));
    standardForwarding(call, static_cast<ENUM_ObjectIndex>(kHdmiApplyRow));
}

} // namespace ZORV
