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

// Hundredths of a hertz, so 60 Hz; it stands in when a slot or the adjustment gives a rate of 0.
constexpr uint16_t kDefaultRate = 6000;

// A resolution label "1920*1080" split at "*".
QPair<QString, QString> splitResolution(const QString& text)
{
    const int star = text.indexOf(QLatin1Char('*'));
    // Without a "*" the whole text counts as the width and the height stays empty, which
    // applyHdmiOutput then turns into 0.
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

// Handles an edit or a device report of one synchronisation or HDMI item. The source, mode,
// resolution and apply cases return from within the switch; any other index drops out of it to the
// synchronisation status steps, which work out a rate, store it, show it and forward the status
// last.
void ParaProcess::SyncHdmiBody(BodyCall& call)
{
    Rows rows(call.store);
    const auto text = [this](int item) { return GetParaFromIndex(mi(item)); };
    const bool report = call.mode == ENUM_MODE_DEVICE_REPORT;

    switch (static_cast<int>(call.index)) {
    case items::kSyncSource:
        if (m_pMainWindow != nullptr)
            m_pMainWindow->SetSynMode(label(*this, items::kSyncSource));
        standardForwarding(call, itemRows::kSyncSource.row);
        return;
    case items::kHdmiMode:
        // The mode reaches the device with Apply.
        if (report && init_20m_flg) {
            // Just a device report with init_20m_flg set is written into the row; a user edit of
            // the mode does nothing here, because applyHdmiOutput sends the mode itself.
            if (ZorvUiObject* row = rowObject(itemRows::kHdmiMode.row))
                row->SetParaEntry(items::kHdmiMode, call.value, ENUM_MODE_DEVICE_REPORT);
        }
        return;
    case items::kHdmiResolution: {
        // The frame-rate choices of the resolution; tables exist for 0 to 15 only.
        bool ok = false;
        const int n = call.value.toInt(&ok);
        if (!ok || n < 0 || n >= items::kFrameRateTables)
            return;
        ST_ItemInfo table;
        ST_ItemInfo rate;
        // Resolution n reads item kFrameRateTable1 + n, so "3" takes the fourth table. Its current
        // value and both option maps replace those of the frame-rate item, whose other fields stay
        // as they were read.
        GetInfoFromIndex(mi(items::kFrameRateTable1 + n), table);
        GetInfoFromIndex(items::kHdmiFrameRate, rate);
        rate.strCurValue = table.strCurValue;
        rate.Params = table.Params;
        rate.Params1 = table.Params1;
        // Without the row the store is left alone too, so the item and what its row shows do not
        // drift apart.
        if (rowObject(itemRows::kHdmiFrameRate.row) != nullptr) {
            call.store->updataMenuItem(items::kHdmiFrameRate, rate);
            rows.refresh(itemRows::kHdmiFrameRate);
        }
        return;
    }
    case items::kHdmiApply:
        applyHdmiOutput(call);
        return;
    default:
        break;
    }

    // 2350, synchronisation off or on.
    const QString width = text(items::kStoredOutputWidth);
    const QString height = text(items::kStoredOutputHeight);
    const bool sendingCard = text(items::kWorkingMode) == QLatin1String("2");
    uint16_t rate = 0;
    if (call.value == QLatin1String("0")) {
        if (!sendingCard) {
            // Unlocked, the output runs at its own frame rate.
            rate = labelRate(label(*this, items::kOutputFrameRateOption));
            // Stored in hundredths: a label of "60" becomes 6000.
            SaveProcessData(QString::number(rate), items::kOutputRate);
            // The device gets the output rate when the status really changes; a repeat of the same
            // value still renews the stored rate and the label below.
            const bool changed = call.value != call.previous;
            if (text(items::kOutputMode) == QLatin1String("0")) {
                if (changed) {
                    if (call.mode == ENUM_MODE_USER_EDIT)
                        protocolForwarding(call, itemRows::kSyncStatus.row);
                    rows.send(itemRows::kOutputFrameRateOption, label(*this, items::kOutputFrameRateOption));
                }
            } else {
                // With the fixed HDMI output the screen label takes the HDMI frame rate instead of
                // the output option's.
                rate = labelRate(label(*this, items::kHdmiFrameRate));
                if (changed) {
                    if (call.mode == ENUM_MODE_USER_EDIT)
                        protocolForwarding(call, itemRows::kSyncStatus.row);
                    // "1920*1080" and "60" go out as "1920x1080x60", the same form applyHdmiOutput
                    // builds.
                    const auto size = splitResolution(label(*this, items::kHdmiResolution));
                    rows.send(itemRows::kHdmiApply, size.first + QLatin1Char('x') + size.second + QLatin1Char('x')
                                                        + label(*this, items::kHdmiFrameRate));
                }
            }
        } else {
            // The sending card follows its main layer's input.
            const auto k = static_cast<unsigned>(text(items::kMainLayerSource).toInt() & 0xFF);
            // slotRate gives 0 for a period of 0 or for a slot above 8, and 6000 then takes its
            // place.
            rate = slotRate(*this, k);
            if (rate == 0)
                rate = kDefaultRate;
            SaveProcessData(QString::number(rate), items::kOutputRate);
        }
    } else {
        if (sendingCard && text(items::kLowLatency) == QLatin1String("1")) {
            // Synchronisation and low latency exclude each other in the sending-card mode.
            const int answer = RunDialog(dialogs::kSyncEndsLowLatency);
            // Answers 0 and 2 put the status back to "0" and leave before a rate is stored or
            // anything is forwarded. Another positive answer switches low latency off in the
            // store, on its row and on the device, and synchronisation goes on. A negative answer
            // goes on without touching low latency.
            if (answer == 0 || answer == 2) {
                if (rowObject(itemRows::kSyncStatus.row) != nullptr) {
                    call.store->UpdataItemCurValue(items::kSyncStatus, QStringLiteral("0"));
                    rows.refresh(itemRows::kSyncStatus);
                }
                return;
            }
            if (answer > 0 && rowObject(itemRows::kLowLatency.row) != nullptr) {
                call.store->UpdataItemCurValue(items::kLowLatency, QStringLiteral("0"));
                rows.refresh(itemRows::kLowLatency);
                rows.send(itemRows::kLowLatency, QStringLiteral("0"));
            }
        }
        // Locked to the reference: genlock (the input reported with the reference code) or the input chosen.
        const unsigned k = text(items::kSyncSource) == QLatin1String("0")
                               ? FindKeyByValue(kSyncReferenceCode)
                               : static_cast<unsigned>((text(items::kSyncSource).toInt() - 1) & 0xFF);
        // A chosen source counts from 1 while slots count from 0: "3" reads slot 2. An empty
        // source becomes (0 - 1) & 0xFF = 255, which is no slot, so its rate is 0. The adjustment
        // also gets the output rate stored so far, so this has to run before the new one is saved.
        rate = OutputFrameAdj(slotRate(*this, k), item16(items::kOutputRate));
        if (rate == 0)
            rate = kDefaultRate;
        SaveProcessData(QString::number(rate), items::kOutputRate);
    }
    // Doubled after saving, so the doubling reaches the label alone: a stored 6000 stays 6000
    // while the label is made from 12000.
    if (text(items::k3DStatus) == QLatin1String("1") && text(items::k3DFormat) != QLatin1String("2"))
        rate = static_cast<uint16_t>(rate * 2); // 3D other than frame-sequential shows both eyes' frames
    showScreenRes(m_pMainWindow, resolutionLabel(width, height, rate));
    // A device report with init_20m_flg set announces the state through the signal; other calls go
    // straight to the window, if there is one.
    if (report && init_20m_flg)
        emit signal_sync_state(qint32 {1});
    else if (m_pMainWindow != nullptr)
        m_pMainWindow->SetSynModeState(1);
    // Forwarded last, when the stored rate and the label already agree with the new status.
    standardForwarding(call, itemRows::kSyncStatus.row);
}

// Applies the chosen HDMI mode, resolution and frame rate together. Mode "0" just records the mode
// and forwards the text; any other mode also makes the resolution the stored output size, ends 3D
// and resizes the layers that fill the screen. In both branches the mode is sent before the apply
// row is forwarded.
void ParaProcess::applyHdmiOutput(BodyCall& call)
{
    Rows rows(call.store);
    const auto text = [this](int item) { return GetParaFromIndex(mi(item)); };
    // A user edit, or any call while init_20m_flg is unset, runs the waiting dialog directly; a
    // later report asks for one by signal, and not before m_bGriddReady is set.
    if (call.mode == ENUM_MODE_USER_EDIT || !init_20m_flg)
        RunDialog(dialogs::kWaiting);
    else if (m_bGriddReady)
        emit signal_createdialog();

    const auto size = splitResolution(label(*this, items::kHdmiResolution));
    const QString rateLabel = label(*this, items::kHdmiFrameRate);
    // The incoming value is overwritten, so that the forwarding at the end carries a text such as
    // "1920x1080x60".
    call.value = size.first + QLatin1Char('x') + size.second + QLatin1Char('x') + rateLabel;
    if (text(items::kHdmiMode) == QLatin1String("0")) {
        call.store->UpdataItemCurValue(items::kOutputMode, QStringLiteral("0"));
        rows.send(itemRows::kHdmiMode, QStringLiteral("0"));
        standardForwarding(call, itemRows::kHdmiApply.row);
        return;
    }

    // Video output: the output takes the fixed resolution.
    call.store->UpdataItemCurValue(items::kOutputMode, QStringLiteral("1"));
    // Text that is no number gives 0 here, and that 0 is stored and shown like any other size.
    const auto w = static_cast<uint16_t>(size.first.toInt());
    const auto h = static_cast<uint16_t>(size.second.toInt());
    SaveProcessData(QString::number(w), items::kStoredOutputWidth);
    SaveProcessData(QString::number(h), items::kStoredOutputHeight);
    showScreenRes(m_pMainWindow, QString::number(w) + QLatin1Char('x') + QString::number(h) + QLatin1Char('@')
                                     + rateLabel);
    const float rate = rateLabel.toFloat() * 100.0f;
    // Six significant digits keep single-precision residue out of the text: "59.94" is stored as
    // "5994".
    SaveProcessData(QString::number(static_cast<double>(rate), 'g', 6), items::kOutputRate);
    rows.disable(itemRows::kMode3DEntry); // a fixed output resolution allows no 3D
    // set answers false when the 3D row is missing, and then nothing is sent either.
    if (text(items::k3DStatus) == QLatin1String("1") && rows.set(itemRows::k3DStatus, QStringLiteral("0")))
        rows.send(itemRows::k3DStatus, QStringLiteral("0"));
    const QString ws = QString::number(w);
    const QString hs = QString::number(h);
    if (text(items::kMainLayerScaling) == QLatin1String("0")) {
        // Width first: set stores without running the item's body, so the new width is in place
        // when the height is sent.
        rows.set(itemRows::kLayerWidth[0], ws);
        if (rows.set(itemRows::kLayerHeight[0], hs))
            rows.send(itemRows::kLayerHeight[0], hs);
    }
    // A picture-in-picture layer at full screen takes the size too; otherwise its full-screen choice comes back.
    for (const int layer : {1, 2}) {
        const ItemRow scaling = itemRows::kLayerScaling[layer];
        const ItemRow width = itemRows::kLayerWidth[layer];
        const ItemRow height = itemRows::kLayerHeight[layer];
        if (text(scaling.item) == QLatin1String("0")) {
            // Written to the store directly as well, because rows.set skips its store update when
            // the row is missing; the layer keeps the new size even while its page does not exist.
            call.store->UpdataItemCurValue(width.item, ws);
            call.store->UpdataItemCurValue(height.item, hs);
            rows.set(width, ws);
            if (rows.set(height, hs))
                rows.send(height, hs);
        } else if (text(items::kMosaicStatus) == QLatin1String("0")) {
            ST_ItemInfo record;
            GetInfoFromIndex(scaling.item, record);
            // Option "0" is switched on again when it is not enabled yet; an option already
            // enabled saves the record edit and the refresh.
            if (record.Params1.value(QStringLiteral("0")) != kEnable) {
                rows.editRecord(scaling, [](ST_ItemInfo& r) { r.Params1.insert(QStringLiteral("0"), kEnable); }, true);
            }
        }
    }
    rows.send(itemRows::kHdmiMode, QStringLiteral("1"));
    standardForwarding(call, itemRows::kHdmiApply.row);
}

} // namespace ZORV
