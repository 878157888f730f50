// The sending-card working mode: the main layer shows input 2 (DVI1) at its own size at the origin, both
// picture-in-picture layers are off, synchronisation, 3D, the mosaic input's hot backup and the audio output take
// fixed values, and the menu entries the mode does not offer are disabled. Leaving it sets fixed defaults again;
// it does not bring back what the items held before.

#include "paraprocess.h"

#include "keyevent.h"
#include "menuanalysis.h"
#include "paraprocess_steps.h"
#include "zorvuiobject.h"

#include <QDebug>

namespace ZORV {
namespace steps {

namespace {

// Switches the panel and the device into the sending-card mode and out of it again. The two free
// functions at the end each build a SendingCard for a single call and run enter or leave on it.
// Both methods change the menu rows through Rows, send values to the device, and finish by working
// out the output rate, storing it and showing it on the home window. The order matters, as later
// steps read back items that earlier ones wrote. Only enter stores the working mode; leave does
// not touch that item.
unsigned char scaleLed() { return static_cast<unsigned char>(keyInfo(KEY_SCALE).led); }

constexpr int kInput2 = 2; // DVI1, the sending card's input
// 60 Hz in hundredths of a hertz, used by outputRate when no other rate is left.
constexpr uint16_t kDefaultRate = 6000;

// Lives for one mode change and keeps a reference to the ParaProcess it works on, which must
// outlive it.
class SendingCard {
public:
    SendingCard(ParaProcess& p, MenuAnalysis* store, ENUM_MODE_SET_XML mode) : m_p(p), m_rows(store), m_mode(mode) {}

    void enter();
    void leave(bool toFiber);

private:
    QString text(int item) { return m_p.GetParaFromIndex(mi(item)); }
    // Text that is not a number reads as 0, as QString::toInt returns 0 on failure.
    int number(int item) { return text(item).toInt(); }
    bool is(int item, const char* v) { return text(item) == QLatin1String(v); }

    // Window w (0 the main layer, 1 and 2 the picture-in-picture layers) on (0) or off (1). A report after the
    // start-up goes to the home window through the queue.
    void window(int w, int state)
    {
        if (m_mode == ENUM_MODE_DEVICE_REPORT && ParaProcess::init_20m_flg)
            emit m_p.signal_window_state(w, state);
        else if (m_p.m_pMainWindow != nullptr)
            m_p.m_pMainWindow->SetWindowState(w, state);
    }
    // Every option of 2101 labelled "MOSAIC" in `state`; the record is written back by the caller.
    void mosaicOptions(ST_ItemInfo& source, const QString& state)
    {
        // Options are keyed by their position as text, "0", "1" and so on, and are found by label,
        // so a reordered list still works.
        for (int i = 0; i < source.Params.size(); ++i) {
            if (source.Params.value(QString::number(i)) == QLatin1String("MOSAIC"))
                source.Params1.insert(QString::number(i), state);
        }
    }
    void writeSource(const ST_ItemInfo& source)
    {
        // Without the row object neither the record nor the value is changed, and nothing is sent.
        if (rowObject(itemRows::kLayerSource[0].row) == nullptr)
            return;
        ST_ItemInfo copy = source;
        m_rows.store()->updataMenuItem(items::kMainLayerSource, copy);
        // The record with the new option states is stored before input 2 is chosen on the row and
        // sent.
        setSend(itemRows::kLayerSource[0], QStringLiteral("2"));
    }
    void setSend(ItemRow ir, const QString& v)
    {
        // The device gets the value only if setting the row reports success, so a refused set
        // sends nothing.
        if (m_rows.set(ir, v))
            m_rows.send(ir, v);
    }
    // The main layer's source line from input 2; the rate it shows, or 0 when the input has no stable signal.
    uint16_t sourceLine();
    // The output line of the home window at rate f.
    void screenLine(uint16_t f)
    {
        // Builds a line such as 1920x1080@ followed by the rate text, from the stored output size;
        // the caller passes a rate already snapped.
        const QString line = text(items::kStoredOutputWidth) + QLatin1Char('x') + text(items::kStoredOutputHeight)
                             + QLatin1Char('@') + rateText(f);
        qDebug().noquote() << "----------------- Set Sres Res -----------------" << line;
        if (m_p.m_pMainWindow != nullptr)
            m_p.m_pMainWindow->SetScreenRes(line);
    }
    // The reference of the synchronisation: genlock or the input chosen.
    unsigned reference()
    {
        // Source 0 looks the reference up by its code; the other choices count inputs from 1 while
        // slots count from 0, so choice 3 gives slot 2.
        if (is(items::kSyncSource, "0"))
            return ParaProcess::FindKeyByValue(kSyncReferenceCode);
        return static_cast<unsigned>((number(items::kSyncSource) - 1) & 0xFF);
    }
    // OutputFrameAdj falls back to the stored output rate, which may itself be 0; the default then
    // steps in.
    uint16_t outputRate(uint16_t candidate)
    {
        const uint16_t r = m_p.OutputFrameAdj(candidate, static_cast<uint16_t>(number(items::kOutputRate)));
        return r == 0 ? kDefaultRate : r;
    }

    ParaProcess& m_p;
    Rows m_rows;
    // Read by window() alone, to choose between the signal and the direct call.
    ENUM_MODE_SET_XML m_mode;
};

uint16_t SendingCard::sourceLine()
{
    // Only the low byte of this value decides whether the line gets an "i", as in 1920x1080i@.
    const int interlaced = slotValue(m_p, items::kSlotInterlaced, kInput2).toInt();
    // Any timing state but 3 counts as no signal: the layer state is signalled as 1, no line is
    // sent, and the 0 returned lets enter fall back to the slot's own rate.
    if (slotValue(m_p, items::kSlotTimingState, kInput2) != QLatin1String("3")) {
        emit m_p.signal_Layer_state(0, 1);
        return 0;
    }
    const uint16_t f = ParaProcess::FrameRateAdj(slotRate(m_p, kInput2));
    const QString line = slotValue(m_p, items::kSlotWidth, kInput2) + QLatin1Char('x')
                         + slotValue(m_p, items::kSlotHeight, kInput2)
                         + ((interlaced & 0xFF) != 0 ? QStringLiteral("i@") : QStringLiteral("@")) + rateText(f);
    qDebug().noquote() << "----------------- Set Sres Res -----------------" << line;
    emit m_p.signal_Layer_state(0, 0);
    emit m_p.signal_SetRes_state(0, line);
    return f;
}

// With toFiber the crop entry is enabled without looking at the signal, and the mosaic audio row
// is not enabled here.
void SendingCard::leave(bool toFiber)
{
    Rows& r = m_rows;
    r.enable(itemRows::kOutputFrameRateOption);
    r.enable(itemRows::kLayerStatus[0]);
    ST_ItemInfo source;
    m_p.GetInfoFromIndex(items::kMainLayerSource, source);
    // The mosaic source is no layer's while a picture-in-picture page is on.
    mosaicOptions(source, is(items::kPip1Entry, "1") || is(items::kPip2Entry, "1") ? kDisable : kEnable);
    // Called for the signals it emits; the rate it returns is not needed here.
    sourceLine();
    if (m_p.m_pMainWindow != nullptr)
        m_p.m_pMainWindow->SetLayerName(0, m_p.GetInputNameByIndex(QString::number(kInput2)));
    writeSource(source);
    if (r.enable(itemRows::kLayerScaling[0]))
        r.set(itemRows::kLayerScaling[0], QStringLiteral("2"));
    // An 800 x 600 window at the origin.
    // Each with the item that keeps it for the custom scaling.
    struct Kept {
        ItemRow layer;
        ENUM_MenuIndex custom;
    };
    for (const auto& size : {std::pair<Kept, const char*> {{itemRows::kLayerWidth[0], items::kMainCustomWidth}, "800"},
                             {{itemRows::kLayerHeight[0], items::kMainCustomHeight}, "600"}}) {
        if (!r.enable(size.first.layer))
            continue;
        // The size goes to the row and the device first, then into the custom item, so that both
        // hold 800 or 600.
        setSend(size.first.layer, QLatin1String(size.second));
        r.store()->UpdataItemCurValue(size.first.custom, QLatin1String(size.second));
    }
    for (const Kept& start :
         {Kept {itemRows::kLayerX[0], items::kMainCustomX}, Kept {itemRows::kLayerY[0], items::kMainCustomY}}) {
        if (!r.set(start.layer, QStringLiteral("0")))
            continue;
        r.send(start.layer, QStringLiteral("0"));
        r.store()->UpdataItemCurValue(start.custom, QStringLiteral("0"));
    }
    r.enable(itemRows::kLayerPriority[0]);
    // Read after writeSource has set the main layer's source, so the signal check follows the item
    // as it stands now.
    const auto chosen = static_cast<unsigned>(number(items::kMainLayerSource));
    if (toFiber || slotValue(m_p, items::kSlotTimingState, chosen) == QLatin1String("3"))
        r.enable(itemRows::kLayerCropEntry[0]);
    r.enable(itemRows::kLayerOpacity[0]);
    r.enable(itemRows::kPip1Entry);
    // The layer's window comes back only if its entry is still on; state 0 means shown.
    if (is(items::kPip1Entry, "1"))
        window(1, 0);
    r.enable(itemRows::kPip2Entry);
    if (is(items::kPip2Entry, "1"))
        window(2, 0);
    r.enable(itemRows::kLayout);
    r.enable(itemRows::kMosaicEntry);
    r.enable(itemRows::kPresetSettingsEntry);
    r.enable(itemRows::kImageMosaicEntry);
    // The transition rows come back only while both picture-in-picture entries are off.
    if (is(items::kPip1Entry, "0") && is(items::kPip2Entry, "0")) {
        r.enable(itemRows::kTransition);
        r.enable(itemRows::kTransitionDuration);
    }
    r.enable(itemRows::kFnHdmiOutput);
    r.enable(itemRows::kSyncSource);
    r.enable(itemRows::kHdmiOutputEntry);
    r.enable(itemRows::kMode3DEntry);
    if (r.enable(itemRows::kMosaicBackup))
        rowObject(itemRows::kMosaicBackup.row)->SetRightTextEnable(true);
    if (!toFiber)
        r.enable(itemRows::kMosaicAudio);

    uint16_t rate = 0;
    // With synchronisation off the rate comes from the label of the chosen frame-rate option;
    // otherwise it is the reference input's rate, as far as outputRate accepts it.
    if (is(items::kSyncStatus, "0"))
        rate = labelRate(label(m_p, items::kOutputFrameRateOption));
    else
        rate = outputRate(slotRate(m_p, reference()));
    // Stored before the 3D doubling: at 6000 with a doubling 3D format the item keeps 6000 while
    // the home window shows the line for 12000.
    m_p.SaveProcessData(QString::number(rate), items::kOutputRate);
    if (is(items::k3DStatus, "1") && !is(items::k3DFormat, "2"))
        rate = static_cast<uint16_t>(rate * 2);
    screenLine(ParaProcess::FrameRateAdj(rate));
}

// Sets the mode's fixed values first and works out the rate last, once the synchronisation and 3D
// have been switched off.
void SendingCard::enter()
{
    Rows& r = m_rows;
    MenuAnalysis* store = r.store();
    // Stored first because OutputFrameAdj reads it: in mode 2 it drops its half-percent window and
    // checks just the bandwidth.
    store->UpdataItemCurValue(items::kWorkingMode, QStringLiteral("2"));
    if (is(items::kOutputMode, "1")) {
        // The output frame rate again, in place of the HDMI output's.
        r.send(itemRows::kOutputFrameRateOption, label(m_p, items::kOutputFrameRateOption));
        store->UpdataItemCurValue(items::kOutputMode, QStringLiteral("0"));
    }
    if (r.send(itemRows::kSendingCard, QStringLiteral("1")))
        r.send(itemRows::kSendingCardModeKey, QStringLiteral("1"));
    for (const ItemRow entry : {itemRows::kScreenBrightness, itemRows::kScreenSettingEntry,
                                itemRows::kLayerSettingsEntry, itemRows::kInputSettingsEntry,
                                itemRows::kDisplayControlEntry, itemRows::kAdvancedSettingEntry,
                                itemRows::kFactoryResetEntry})
        r.enable(entry);
    r.disable(itemRows::kOutputFrameRateOption);
    // The main layer is switched on and its status row locked, so the user cannot close it in this
    // mode.
    if (r.disable(itemRows::kLayerStatus[0]))
        setSend(itemRows::kLayerStatus[0], QStringLiteral("1"));
    window(0, 0);
    for (const ItemRow status : {itemRows::kLayerStatus[1], itemRows::kLayerStatus[2]}) {
        if (r.enable(status))
            setSend(status, QStringLiteral("0"));
    }
    // Emitted after the three layer statuses have been written, so a receiver that reads them
    // finds the new values.
    emit m_p.signal_Update_LedState();
    if (rowObject(itemRows::kAudioOutput.row) != nullptr) {
        setSend(itemRows::kAudioOutput, QStringLiteral("1"));
        r.editRecord(items::kAudioOutput, [](ST_ItemInfo& audio) {
            audio.Params1.insert(QStringLiteral("2"), kDisable);
            audio.Params1.insert(QStringLiteral("3"), kDisable);
        });
    }
    ST_ItemInfo source;
    m_p.GetInfoFromIndex(items::kMainLayerSource, source);
    // The mosaic options are switched off in this local record; writeSource below stores it.
    mosaicOptions(source, kDisable);
    const uint16_t lineRate = sourceLine();
    // Without a stable signal the slot's own reported rate is used; it is snapped near the end of
    // this method.
    uint16_t rate = lineRate != 0 ? lineRate : slotRate(m_p, kInput2);
    if (m_p.m_pMainWindow != nullptr)
        m_p.m_pMainWindow->SetLayerName(0, m_p.GetInputNameByIndex(QString::number(kInput2)));
    writeSource(source);
    if (r.disable(itemRows::kLayerScaling[0]))
        r.set(itemRows::kLayerScaling[0], QStringLiteral("1")); // pixel to pixel; nothing sent
    r.enable(itemRows::kLayerX[0]);
    r.enable(itemRows::kLayerY[0]);
    // The input's own size at the origin.
    for (const auto& size : {std::pair<ItemRow, ENUM_MenuIndex> {itemRows::kLayerWidth[0], items::kSlotWidth},
                             {itemRows::kLayerHeight[0], items::kSlotHeight}}) {
        if (r.disable(size.first))
            setSend(size.first, slotValue(m_p, size.second, kInput2));
    }
    setSend(itemRows::kLayerX[0], QStringLiteral("0"));
    setSend(itemRows::kLayerY[0], QStringLiteral("0"));

    // The main layer goes to the top; the layers it passes move down by one.
    const int top = number(items::kMainLayerPriority) & 0xFF;
    // Priority 0 is the top. With the main layer at 2 and the others at 0 and 1, those become 1
    // and 2 and the main layer 0; with it at 1, a layer at 0 moves to 1 and one at 2 stays.
    // Distinct priorities thus remain distinct.
    if (top != 0) {
        for (const ItemRow layer : {itemRows::kLayerPriority[1], itemRows::kLayerPriority[2]}) {
            const int priority = number(layer.item);
            const QString moved = top > priority ? QString::number(priority + 1) : text(layer.item);
            setSend(layer, moved);
        }
        // The row and the device both get the top priority the other layers were moved for.
        if (r.disable(itemRows::kLayerPriority[0]))
            setSend(itemRows::kLayerPriority[0], QStringLiteral("0"));
        // Must follow the status and priority writes, since GetLowLayerNum reads both to find the
        // layer.
        m_p.SaveProcessData(QString::number(m_p.GetLowLayerNum()), items::kLowestLayer);
    } else {
        r.disable(itemRows::kLayerPriority[0]);
    }
    // Sent in either case: GetLowLayerNum, which also drives this LED, is not called when the main
    // layer was already on top.
    KeyEvent::SendLedCommand(scaleLed(), LED_OFF);
    r.disable(itemRows::kLayerCropEntry[0]);
    if (r.disable(itemRows::kLayerOpacity[0]))
        setSend(itemRows::kLayerOpacity[0], QStringLiteral("100"));
    r.disable(itemRows::kPip1Entry);
    window(1, 1);
    window(2, 1);
    r.disable(itemRows::kPip2Entry);
    // The layout is changed on the panel only; unlike the transition below, it is not sent.
    if (r.disable(itemRows::kLayout))
        r.set(itemRows::kLayout, QStringLiteral("2"));
    r.disable(itemRows::kMosaicEntry);
    r.disable(itemRows::kPresetSettingsEntry);
    r.disable(itemRows::kImageMosaicEntry);
    if (r.disable(itemRows::kTransition))
        setSend(itemRows::kTransition, QStringLiteral("1"));
    r.disable(itemRows::kTransitionDuration);
    r.disable(itemRows::kMosaicAudio);

    // The Fn key cannot serve the HDMI output here: it moves to the synchronisation.
    if (is(items::kFnFunction, "1")) {
        // The stored function and the three marks change together, so that the menu shows
        // synchronisation as the one chosen.
        if (r.mark(itemRows::kFnHdmiOutput, UNSELECTED))
            r.disable(itemRows::kFnHdmiOutput);
        if (r.mark(itemRows::kFnSynchronization, SELECTED))
            r.refresh(itemRows::kFnSynchronization);
        store->UpdataItemCurValue(items::kFnFunction, QStringLiteral("0"));
        if (r.mark(itemRows::kFnFadeToBlack, UNSELECTED))
            r.refresh(itemRows::kFnFadeToBlack);
    } else {
        r.disable(itemRows::kFnHdmiOutput);
    }
    if (rowObject(itemRows::kSyncSource.row) != nullptr) {
        ST_ItemInfo sync;
        m_p.GetInfoFromIndex(items::kSyncSource, sync);
        // Starts at 1, so option 0 stays selectable; it is the one chosen below.
        for (int i = 1; i < sync.Params.size(); ++i)
            sync.Params1.insert(QString::number(i), kDisable);
        if (m_p.m_pMainWindow != nullptr) {
            m_p.m_pMainWindow->SetSynMode(sync.Params.value(QStringLiteral("0")));
            m_p.m_pMainWindow->SetSynModeState(1);
        }
        // The changed record is stored before option 0 is set, so the set works on the record with
        // the other options disabled.
        store->updataMenuItem(items::kSyncSource, sync);
        setSend(itemRows::kSyncSource, QStringLiteral("0"));
    }
    setSend(itemRows::kSyncStatus, QStringLiteral("0"));
    r.disable(itemRows::kHdmiOutputEntry);
    // Sent only when 3D was on, which spares the device a needless command.
    if (is(items::k3DStatus, "1"))
        setSend(itemRows::k3DStatus, QStringLiteral("0"));
    r.disable(itemRows::kMode3DEntry);
    if (r.disable(itemRows::kMosaicBackup)) {
        setSend(itemRows::kMosaicBackup, QStringLiteral("0"));
        rowObject(itemRows::kMosaicBackup.row)->SetRightTextEnable(false);
    }

    // Reached only if the synchronisation still reads as on after the step above. A reference rate
    // of 0 is ignored and the rate found earlier goes through outputRate.
    if (is(items::kSyncStatus, "1")) {
        const unsigned k = ParaProcess::FindKeyByValue(kSyncReferenceCode);
        if (slotRate(m_p, k) != 0)
            rate = slotRate(m_p, k);
        rate = outputRate(rate);
    }
    // Unlike in leave, the snapped rate is what gets stored: 5996 from the input is kept as 5994.
    const uint16_t f = ParaProcess::FrameRateAdj(rate);
    screenLine(f);
    m_p.SaveProcessData(QString::number(f), items::kOutputRate);

    // The three mode rows exclude one another, so the other two lose their mark before this one
    // gets it; the fiber converter is also told 0.
    if (r.mark(itemRows::kVideoController, UNSELECTED))
        r.refresh(itemRows::kVideoController);
    if (r.mark(itemRows::kFiberConverter, UNSELECTED)) {
        r.refresh(itemRows::kFiberConverter);
        r.send(itemRows::kFiberConverter, QStringLiteral("0"));
    }
    r.mark(itemRows::kSendingCard, SELECTED);
    if (m_p.m_pMainWindow != nullptr)
        m_p.m_pMainWindow->InitLayerShow();
}

} // namespace

// The temporary object lasts until enter returns, so nothing of it is kept between mode changes.
void enterSendingCard(ParaProcess& p, MenuAnalysis* store, ENUM_MODE_SET_XML mode)
{
    SendingCard(p, store, mode).enter();
}

// Working mode and mode marks are left to the caller; toFiber tells whether the fiber converter
// mode comes next.
void leaveSendingCard(ParaProcess& p, MenuAnalysis* store, ENUM_MODE_SET_XML mode, bool toFiber)
{
    SendingCard(p, store, mode).leave(toFiber);
}

} // namespace steps
} // namespace ZORV
