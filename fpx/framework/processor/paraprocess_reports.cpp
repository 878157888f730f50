// What the device reports: the output resolution, the state of each input slot, the sending ports and optical
// outputs, the synchronisation state, calibration, the OSD options and the readiness of both daemons. Each report
// arrives field by field in record order; its reaction runs on the field that comes last. Nothing is sent back.

#include "paraprocess.h"

#include "menuanalysis.h"
#include "proto3rdreceiveparse.h"
#include "zorvuiobject.h"

#include <QDebug>

namespace ZORV {

namespace {

// The slot timing state that counts as a usable signal for layers, rates, synchronisation and the
// port test. bypassHeight is looser: there anything but "0" is enough to look at the slot's
// period.
constexpr uint8_t kStable = 3;

// A source code, not a slot number: FindKeyByValue turns it into the slot that carries the
// reference, and the result must be looked up again whenever it is needed.
constexpr unsigned char kSyncReference = 0xFE;
// Rates are held in hundredths of a hertz, so this is 60 Hz.
constexpr uint16_t kDefaultRate = 6000;
constexpr uint32_t kPipSizeLimit = 3250000; // pixels of the largest source a picture-in-picture shows 1:1
constexpr int kPortTestStep = 3;


const QString kEnable = QStringLiteral("Enable");
const QString kDisable = QStringLiteral("Disable");
const QString kResLine = QStringLiteral("----------------- Set Sres Res -----------------");

// Null both when the pool holds no such object and when the object is of another type, so callers
// test the result before they use it.
ZorvUiObject* rowObject(int objectIndex)
{
    return dynamic_cast<ZorvUiObject*>(ZorvObject::GetObjectFromPool(static_cast<ENUM_ObjectIndex>(objectIndex)));
}

// The dependent-row steps: each is done only when its row object exists.
void refresh(ItemRow ir, const QString& v = QString())
{
    if (ZorvUiObject* r = rowObject(ir.row))
        r->SetParaEntry(ir.item, v, ENUM_MODE_STORE_ONLY);
}

// The row serves only as a gate here: its own value is not touched, and the value goes out through
// the static protocol call.
void send(ItemRow ir, const QString& v)
{
    if (rowObject(ir.row) != nullptr)
        ZorvUiObject::CallProtocol(v, ir.item);
}

// Without the row the store is left alone too, so the enable flag and the row change together or
// not at all. The flag is stored before the row is refreshed.
void enableThroughRow(MenuAnalysis* store, ItemRow ir, bool on)
{
    if (ZorvUiObject* r = rowObject(ir.row)) {
        store->UpdataItemEnable(ir.item, on);
        r->SetParaEntry(ir.item, QString(), ENUM_MODE_STORE_ONLY);
    }
}

MainMenuAccess* mainMenu() { return dynamic_cast<MainMenuAccess*>(ZorvObject::GetObjectFromPool(ENUM_MAIN_MENU)); }

bool portTestRunning()
{
    const MainMenuAccess* menu = mainMenu();
    return menu != nullptr && menu->ProductionTestStep() == kPortTestStep;
}

} // namespace

QString ParaProcess::slotValue(int slot, ENUM_MenuIndex slot0Item)
{
    // A slot without a record of its own (a source beyond the inputs, or 255 for none) reads as nothing, never
    // as the items that follow the nine records.
    if (slot < 0 || slot >= items::kSlots || slot0Item < items::kSlotSourceCode
        || slot0Item > items::kSlotColourSpace)
        return QString();
    // The nine records lie one stride apart, so a field of slot 2 is the same field of slot 0 plus
    // two strides.
    return GetParaFromIndex(mi(slot0Item + items::kSlotStride * slot));
}

// Whole rates print without decimals: 6000 gives "60". Others keep their fraction: 5994 gives
// "59.94". Six significant digits are few enough to hide the rounding of the float division.
QString ParaProcess::rateText(uint16_t rate)
{
    if (rate % 100 == 0)
        return QString::number(rate / 100);
    return QString::number(static_cast<double>(static_cast<float>(rate) / 100.0f), 'g', 6);
}

// Stateless steps of the report bodies. Being nested, they may use the private members of
// ParaProcess, which they receive explicitly as p; whatever must last between reports is kept in p
// or in the item store.
struct ParaProcess::ReportSteps {
    static QString value(ParaProcess& p, int index) { return p.GetParaFromIndex(mi(index)); }
    static bool is(ParaProcess& p, int index, const char* text) { return value(p, index) == QLatin1String(text); }
    // Missing or non-numeric text converts to 0, so a slot without a record counts as having no
    // signal.
    static uint8_t slotState(ParaProcess& p, int k)
    {
        return static_cast<uint8_t>(p.slotValue(k, items::kSlotTimingState).toInt());
    }
    // The device reports a period, not a rate; the result is in hundredths of a hertz, before
    // FrameRateAdj is applied.
    static uint16_t slotRate(ParaProcess& p, int k)
    {
        return FrameRateOfPeriod(static_cast<uint16_t>(p.slotValue(k, items::kSlotPeriod).toInt()));
    }
    // The resolution text of the home window: "1920x1080@60".
    static QString resolutionText(uint32_t width, uint32_t height, uint16_t rate)
    {
        return QString::number(width) + "x" + QString::number(height) + "@" + rateText(rate);
    }
    static void screenRes(ParaProcess& p, const QString& text)
    {
        qDebug().noquote() << kResLine << text;
        if (p.m_pMainWindow != nullptr)
            p.m_pMainWindow->SetScreenRes(text);
    }
    // Makes a choice of a row selectable again. It does so only while the mosaic status is "0",
    // and it returns early when the choice is already enabled, which spares the store a rewrite on
    // each repeated report.
    static void reEnableOption(ParaProcess& p, MenuAnalysis* store, ItemRow ir, const QString& option)
    {
        ST_ItemInfo record;
        store->GetMenuItem(ir.item, record);
        if (!is(p, items::kMosaicStatus, "0") || record.Params1.value(option) == kEnable)
            return;
        // The whole record was read first, so writing it back keeps the other choices and fields
        // as they were.
        record.Params1.insert(option, kEnable);
        if (rowObject(ir.row) != nullptr) {
            store->updataMenuItem(ir.item, record);
            refresh(ir);
        }
    }

    static void outputHeight(ParaProcess& p, MenuAnalysis* store);
    static void bypassHeight(ParaProcess& p);
    static void framePeriod(ParaProcess& p, MenuAnalysis* store, int k);
    static void slotLayers(ParaProcess& p, MenuAnalysis* store, int k, uint8_t state, uint16_t w, uint16_t h,
                           const QString& text);
    static void followingRate(ParaProcess& p, int k, uint8_t state, uint16_t rate100);
    static void portTest(ParaProcess& p, int k, uint8_t state);
    static void hotBackupArrows(ParaProcess& p);
    static void colourSpace(const BodyCall& call, int k);
    static void syncState(ParaProcess& p, const BodyCall& call);
    static void backupSummary(ParaProcess& p, MenuAnalysis* store);
    static void opticalInputCheck(ParaProcess& p);
};


// ---------------------------------------------------------------------------------------------------------------
// Output resolution

void ParaProcess::OutputResolutionReportBody(BodyCall& call)
{
    // Any index but kOutputHeight is handled as the bypass height, so only these two items may be
    // routed here.
    if (call.index == items::kOutputHeight)
        ReportSteps::outputHeight(*this, call.store);
    else
        ReportSteps::bypassHeight(*this);
}

void ParaProcess::ReportSteps::outputHeight(ParaProcess& p, MenuAnalysis* store)
{
    const uint16_t W = p.item16(items::kOutputWidth);
    const uint16_t H = p.item16(items::kOutputHeight);
    const QString w = QString::number(W);
    const QString h = QString::number(H);
    p.SaveProcessData(w, items::kStoredOutputWidth);
    p.SaveProcessData(h, items::kStoredOutputHeight);
    // The 3D adjustment comes before FrameRateAdj, and only the displayed rate is adjusted: the
    // stored output rate stays as reported, so later readers can apply the same steps again.
    const uint16_t r = FrameRateAdj(p.frameRateWith3D(p.item16(items::kOutputRate)));
    // In working mode "2" the home window takes its text from bypassHeight; writing it here as
    // well would overwrite that.
    if (!is(p, items::kWorkingMode, "2"))
        screenRes(p, resolutionText(W, H, r));

    // The templates cut the width in thirds or quarters; narrower screens leave no room for the layers.
    ST_ItemInfo layout;
    store->GetMenuItem(items::kLayout, layout);
    layout.strCurValue = QStringLiteral("2");
    // The limits are 192 and 256 pixels, which leaves 64 pixels for each third or quarter. A width
    // of 200 enables choice "0" and disables choice "1".
    layout.Params1.insert(QStringLiteral("0"), W > 191 ? kEnable : kDisable);
    layout.Params1.insert(QStringLiteral("1"), W > 255 ? kEnable : kDisable);
    // The store is written before the row is refreshed, and neither happens when the layout row
    // does not exist.
    if (rowObject(itemRows::kLayout.row) != nullptr) {
        store->updataMenuItem(items::kLayout, layout);
        refresh(itemRows::kLayout, QStringLiteral("2"));
    }

    // Layers that fill the screen take its new size.
    if (is(p, items::kMainLayerScaling, "0")) {
        refresh(itemRows::kLayerWidth[0], w);
        refresh(itemRows::kLayerHeight[0], h);
        // Both sizes are refreshed before the height is sent; the width gets no call of its own.
        send(itemRows::kLayerHeight[0], h);
    }
    // Unlike the main layer, these two also have their current values written to the store
    // directly, before the rows are refreshed.
    for (int layer = 1; layer <= 2; ++layer) {
        const ItemRow scaling = itemRows::kLayerScaling[layer];
        const ItemRow width = itemRows::kLayerWidth[layer];
        const ItemRow height = itemRows::kLayerHeight[layer];
        if (is(p, scaling.item, "0")) {
            store->UpdataItemCurValue(width.item, w);
            store->UpdataItemCurValue(height.item, h);
            refresh(width, w);
            refresh(height, h);
            send(height, h);
        } else {
            // The layer does not fill the screen now, but the new size may allow it again, so the
            // full-screen choice is offered once more.
            reEnableOption(p, store, scaling, QStringLiteral("0"));
        }
    }
    p.SaveProcessData(QString::number(p.GetLowLayerNum()), items::kLowestLayer);
}

void ParaProcess::ReportSteps::bypassHeight(ParaProcess& p)
{
    const uint16_t W = p.item16(items::kBypassOutputWidth);
    const uint16_t H = p.item16(items::kBypassOutputHeight);
    // This rate remains in use only when the main source's timing state is exactly "0"; otherwise
    // the source's own rate replaces it below.
    uint16_t r = FrameRateAdj(p.frameRateWith3D(p.item16(items::kBypassOutputRate)));
    if (!is(p, items::kWorkingMode, "2"))
        return; // the bypass output is what the sending-card mode shows
    const int v = value(p, items::kMainLayerSource).toInt();
    // A source without a record reads as an empty string, which also differs from "0". Its period
    // then reads as 0 and the text shows 60 Hz.
    if (p.slotValue(v, items::kSlotTimingState) != QLatin1String("0")) {
        const auto period = static_cast<uint16_t>(p.slotValue(v, items::kSlotPeriod).toInt());
        // A period of 0 is caught before the conversion, so it yields the default rate.
        r = period == 0 ? kDefaultRate : FrameRateAdj(FrameRateOfPeriod(period));
    }
    screenRes(p, resolutionText(W, H, r));
}

// ---------------------------------------------------------------------------------------------------------------
// Input slots

void ParaProcess::InputSlotReportBody(BodyCall& call)
{
    // Integer division drops the field's offset inside the record: an index two strides plus a few
    // items past slot 0's first item gives k = 2.
    const int k = (call.index - items::kSlotSourceCode) / items::kSlotStride;
    if (call.index - items::kSlotStride * k == items::kSlotPeriod) // slot k's item, as slot 0's
        ReportSteps::framePeriod(*this, call.store, k);
    else
        ReportSteps::colourSpace(call, k);
}

// Reads the slot once and hands the same state, size and rate to the steps below, so all of them
// react to one consistent view of the report.
void ParaProcess::ReportSteps::framePeriod(ParaProcess& p, MenuAnalysis* store, int k)
{
    const uint8_t state = slotState(p, k);
    const uint16_t rate100 = slotRate(p, k);
    qDebug().noquote() << "input_num " << k << " input_stable == " << state;
    // Without a signal the panel shows the size a source has when it comes back by default.
    const bool stable = state == kStable;
    const auto w = static_cast<uint16_t>(stable ? p.slotValue(k, items::kSlotWidth).toInt() : 1920);
    const auto h = static_cast<uint16_t>(stable ? p.slotValue(k, items::kSlotHeight).toInt() : 1080);
    // An interlaced source reads "1920x1080i@60", a progressive one "1920x1080@60".
    const bool interlaced = p.slotValue(k, items::kSlotInterlaced).toInt() != 0;
    const QString text = QString::number(w) + "x" + QString::number(h) + (interlaced ? "i@" : "@")
                         + rateText(FrameRateAdj(rate100));

    slotLayers(p, store, k, state, w, h, text);
    followingRate(p, k, state, rate100);
    if (MainMenuAccess* menu = mainMenu()) {
        menu->UpdateSourceLedStatus();
        if (menu->ProductionTestStep() == kPortTestStep)
            portTest(p, k, state);
        // Must come after portTest, which compares the new state with this stored one to notice a
        // lost signal. Stored earlier, the two would always be equal and a loss would go unseen.
        p.m_aucLastInputStable[static_cast<size_t>(k)] = state;
    }
    hotBackupArrows(p);
}

// Every layer that shows slot k: its crop page, its size when it shows the source pixel to pixel, and its panel
// on the home window.
void ParaProcess::ReportSteps::slotLayers(ParaProcess& p, MenuAnalysis* store, int k, uint8_t state, uint16_t w,
                                          uint16_t h, const QString& text)
{
    const bool stable = state == kStable;
    const bool sendingCard = is(p, items::kWorkingMode, "2");
    for (int layer = 0; layer < 3; ++layer) {
        // The layers' source items lie ten apart. The comparison is on text, so a layer set to no
        // source, such as "255", matches none of the slots. Several layers may show the same slot,
        // hence no early exit.
        if (value(p, items::kMainLayerSource + 10 * layer) != QString::number(k))
            continue;
        const ItemRow scaling = itemRows::kLayerScaling[layer];
        const ItemRow width = itemRows::kLayerWidth[layer];
        const ItemRow height = itemRows::kLayerHeight[layer];
        // In working mode "2" the main layer's crop page is left alone; elsewhere a crop page is
        // open only while its source has a signal.
        if (layer != 0 || !sendingCard)
            enableThroughRow(store, itemRows::kLayerCropEntry[layer], stable);
        // A cropped layer does not take the full source size, so the resizing below needs the crop
        // to be off.
        const bool cropOff = is(p, itemRows::kCropStatus[layer].item, "0");
        if (layer == 0) {
            if (cropOff && is(p, scaling.item, "1") && stable) {
                refresh(width, QString::number(w));
                refresh(height, QString::number(h));
                send(height, QString::number(h));
            }
        } else if (cropOff && uint32_t {w} * h <= kPipSizeLimit) {
            // With the limit at 3250000 pixels, 1920x1080 (2073600) passes and 2560x1440 (3686400)
            // does not. The product is formed in 32 bits, which holds even 65535 x 65535.
            if (is(p, scaling.item, "1") && stable) {
                store->UpdataItemCurValue(width.item, QString::number(w));
                store->UpdataItemCurValue(height.item, QString::number(h));
                refresh(width, QString::number(w));
                refresh(height, QString::number(h));
                send(height, QString::number(h));
            } else {
                // Reached also without a signal: the size is then the assumed 1920x1080, which is
                // under the limit, so the 1:1 choice becomes available again.
                reEnableOption(p, store, scaling, QStringLiteral("1"));
            }
        }
        if (stable) {
            if (layer == 0)
                qDebug().noquote() << kResLine << text;
            // State 0 tells the home window that the layer has a signal, 1 that it has none. The
            // resolution text is sent only with a signal.
            emit p.signal_Layer_state(layer, 0);
            emit p.signal_SetRes_state(layer, text);
        } else if (layer == 0) {
            qDebug().noquote() << "input_num+ " << k << " input_stable+ == " << state;
            emit p.signal_Layer_state(0, 1);
        } else if (!sendingCard) {
            // The two upper layers report a lost signal only outside working mode "2"; the main
            // layer reports it in every mode.
            emit p.signal_Layer_state(layer, 1);
        }
    }
}

// The output frame rate where it follows an input: the reference or the main source in the sending-card mode,
// the synchronisation input otherwise.
void ParaProcess::ReportSteps::followingRate(ParaProcess& p, int k, uint8_t state, uint16_t rate100)
{
    const bool sendingCard = is(p, items::kWorkingMode, "2");
    const bool sync = is(p, items::kSyncStatus, "1");
    const uint16_t w = p.item16(items::kStoredOutputWidth);
    const uint16_t h = p.item16(items::kStoredOutputHeight);
    if (sendingCard) {
        // With synchronisation on, the slot carrying the reference leads; with it off, the main
        // layer's source does. Reports of other slots leave the rate alone.
        const bool follows =
            sync ? k == FindKeyByValue(kSyncReference) : value(p, items::kMainLayerSource).toInt() == k;
        // When the reference itself loses its signal, the last displayed and stored rates stay in
        // place.
        if (!follows || (sync && state != kStable))
            return;
        if (state != kStable) {
            // Only the text falls back to 60 Hz; the stored output rate is not overwritten.
            screenRes(p, resolutionText(w, h, kDefaultRate));
            return;
        }
        const uint16_t r = FrameRateAdj(rate100);
        screenRes(p, resolutionText(w, h, r));
        p.SaveProcessData(QString::number(r), items::kOutputRate);
        return;
    }
    if (!sync)
        return;
    const int source = static_cast<int>(p.item(items::kSyncSource));
    // Source "0" means the reference, and the other values are slot numbers plus one: source 3 is
    // slot 2.
    const unsigned char input = is(p, items::kSyncSource, "0") ? FindKeyByValue(kSyncReference)
                                                         : static_cast<unsigned char>(source - 1);
    if (input != k)
        return;
    // OutputFrameAdj weighs the input's rate against the current output rate; a result of 0 means
    // no usable rate and is replaced by 60 Hz.
    uint16_t out = p.OutputFrameAdj(rate100, p.item16(items::kOutputRate));
    if (out == 0)
        out = kDefaultRate;
    // Saved before the 3D adjustment, because every reader of this item applies frameRateWith3D
    // itself; saving the adjusted rate would apply it twice.
    p.SaveProcessData(QString::number(out), items::kOutputRate);
    screenRes(p, resolutionText(w, h, FrameRateAdj(p.frameRateWith3D(out))));
}

void ParaProcess::ReportSteps::portTest(ParaProcess& p, int k, uint8_t state)
{
    // Used without a null test, so the caller must have found the menu already, as framePeriod
    // does when it checks the test step.
    const MainMenuAccess* menu = mainMenu();
    if (k == menu->InputUnderTest()) {
        // Only a signal this slot itself had and lost fails the test; another slot's state does not count.
        if (p.m_aucLastInputStable[static_cast<size_t>(k)] == kStable && state != kStable)
            emit p.signal_update_menuitem(static_cast<en_inout_test_index>(k), ITEM_FAILED);
        else if (state == kStable)
            emit p.signal_Source_Stable();
    }
    // The reference input passes whenever it has a signal, whichever input is under test at the
    // moment.
    if (k == FindKeyByValue(kSyncReference) && state == kStable)
        emit p.signal_update_menuitem(INOUT_GENLOCK, ITEM_PASSED);
}

// The hot-backup rows show two arrows while their backup is on and every source it needs has a signal.
void ParaProcess::ReportSteps::hotBackupArrows(ParaProcess& p)
{
    if (rowObject(itemRows::kInputBackupEntry.row) == nullptr)
        return;
    // count tells how many codes are in use. The rest of the array is zero-filled and must not be
    // read as codes, since 0x00 is itself a source code.
    struct Backup {
        ItemRow own;
        int count;
        unsigned char codes[4];
    };
    static const Backup kBackups[] = {
        {itemRows::kInputBackups[1], 2, {0x61, 0x62}},
        {itemRows::kInputBackups[2], 2, {0x69, 0x6A}},
        {itemRows::kInputBackups[3], 4, {0x61, 0x62, 0x69, 0x6A}},
    };
    for (const Backup& b : kBackups) {
        ZorvUiObject* row = rowObject(b.own.row);
        if (row == nullptr)
            continue;
        ST_ItemInfo record;
        p.GetInfoFromIndex(b.own.item, record);
        // The backup must be switched on first; then each source is checked in turn, and one
        // without a signal is enough to take the arrows away. A row that gets false is cleared, so
        // old arrows do not linger.
        bool on = record.strCurValue == QLatin1String("1");
        for (int i = 0; i < b.count; ++i)
            on = on && p.slotValue(FindKeyByValue(b.codes[i]), items::kSlotTimingState) == QLatin1String("3");
        row->setTwoArrow(on);
    }
}

// Finds the page by the source code of the slot, not by the slot number, because the device
// decides which source sits in which slot.
void ParaProcess::ReportSteps::colourSpace(const BodyCall& call, int k)
{
    qDebug().noquote() << "CSC para == " << call.value;
    static const QMap<QString, QString> kTexts = {
        {"0", "RGB 4:4:4"}, {"1", "YCbCr 4:2:2"}, {"2", "YCbCr 4:4:4"}};
    struct Page {
        ItemRow sample;
        int count;
        unsigned char codes[4];
    };
    static const Page kPages[] = {
        {itemRows::kHdmi1ColorSample, 4, {0x10, 0x11, 0x60, 0x61}},
        {itemRows::kHdmi2ColorSample, 2, {0x12, 0x62}},
        {itemRows::kDvi1ColorSample, 4, {0x00, 0x01, 0x68, 0x69}},
        {itemRows::kDvi2ColorSample, 2, {0x02, 0x6A}},
        {itemRows::kSdiColorSample, 1, {0x30}},
    };
    // A slot the device has not listed has no source, so its colour space belongs to no page.
    const auto slot = static_cast<unsigned char>(k);
    if (!Proto3rdReceiveParse::inputSourceCode.contains(slot))
        return;
    const unsigned char code = Proto3rdReceiveParse::inputSourceCode.value(slot).SourceCode;
    for (const Page& page : kPages) {
        // The bound matters: the second page has two codes and two zero fillers, so reading all
        // four would claim source 0x00 before its own page, the third, is reached.
        for (int i = 0; i < page.count; ++i) {
            if (page.codes[i] == code) {
                // A value outside the table gives an empty text.
                refresh(page.sample, kTexts.value(call.value));
                return;
            }
        }
    }
}

// ---------------------------------------------------------------------------------------------------------------
// Ports and optical outputs

void ParaProcess::PortReportBody(BodyCall& call)
{
    // The tests run by index range: items below the port blocks first, then the optical links at
    // the top, and what remains lies in the port blocks.
    if (call.index < items::kPortLink) {
        ReportSteps::opticalInputCheck(*this);
        return;
    }
    const uint32_t stored = processValue(call.index);
    if (call.index >= items::kOpticalLink) {
        const int o = call.index - items::kOpticalLink;
        // The light is redrawn only when the link value changes; the new value is remembered
        // before the update runs.
        if (stored != m_aucPortOptLinkOld[static_cast<size_t>(o)]) {
            m_aucPortOptLinkOld[static_cast<size_t>(o)] = static_cast<uint8_t>(stored);
            UpdateOPTLinkState(static_cast<unsigned char>(o));
        }
        // Outside the change test on purpose of order: a link that was already up when the test
        // began still passes on its next report.
        if (portTestRunning() && stored != 0)
            emit signal_update_menuitem(static_cast<en_inout_test_index>(INOUT_OPT1 + o), ITEM_PASSED);
        return;
    }
    // The items form blocks of kPorts entries. The remainder is the port and the rounded-down
    // offset is the block's first item: an offset of kPorts + 1 gives port 1 of the second block.
    // The case labels therefore have to lie whole blocks apart from kPortLink.
    const auto port = static_cast<unsigned char>((call.index - items::kPortLink) % items::kPorts);
    switch ((call.index - items::kPortLink) / items::kPorts * items::kPorts + items::kPortLink) {
    case items::kPortLink:
        UpdatePortState(port);
        if (portTestRunning() && stored != 0)
            emit signal_update_menuitem(static_cast<en_inout_test_index>(INOUT_NET1 + port), ITEM_PASSED);
        break;
    case items::kPortBackup:
        UpdatePortState(port);
        UpdateOPT2PortBackUPState(port);
        // Only a report from the device may change the device-wide role; other modes update just
        // the port displays.
        if (call.mode == ENUM_MODE_DEVICE_REPORT)
            ReportSteps::backupSummary(*this, call.store);
        break;
    case items::kPortBackupOn:
        // Repeated reports of the same value do not redraw the port.
        if (stored != m_aucPortBackupOnOld[port]) {
            m_aucPortBackupOnOld[port] = static_cast<uint8_t>(stored);
            UpdatePortState(port);
        }
        break;
    case items::kOpt1PortBackupOn:
    case items::kOpt1PortLink:
        UpdataOPT1PortState(port);
        break;
    case items::kOpt2PortBackupOn:
        UpdataOPT2PortState(port);
        break;
    case items::kPortActivity:
        if (m_pMainWindowFiber != nullptr)
            m_pMainWindowFiber->SetNetActState(port, static_cast<int>(stored));
        break;
    case items::kOpt2PortLink:
        qDebug().noquote() << "device " << GetParaFromIndex(items::kOpt2Mode) << "opt2"
                           << GetParaFromIndex(items::kDeviceBackup);
        UpdateOPT2PortBackUPState(port); // the backup state of the port behind output 2, then its light
        break;
    default:
        break;
    }
}

// The device's backup role follows the ports once all of them agree.
void ParaProcess::ReportSteps::backupSummary(ParaProcess& p, MenuAnalysis* store)
{
    // Counts the ports whose backup value is not zero. None gives role "0", all give "1", and a
    // mix leaves the earlier role standing, as happens while the ports are reported one after
    // another.
    int backups = 0;
    for (int port = 0; port < items::kPorts; ++port)
        backups += p.processValue(items::kPortBackup + port) != 0 ? 1 : 0;
    if (backups != 0 && backups != items::kPorts)
        return;
    const QString choice = backups == 0 ? QStringLiteral("0") : QStringLiteral("1");
    if (rowObject(itemRows::kDeviceBackup.row) == nullptr)
        return;
    store->UpdataItemCurChoice(items::kDeviceBackup, choice);
    refresh(itemRows::kDeviceBackup, choice);
}

// An optical input with a signal while optical output 1 has a link: the second home page shows the sending ports;
// otherwise optical output 1 with the ports behind it.
void ParaProcess::ReportSteps::opticalInputCheck(ParaProcess& p)
{
    // Both branches walk all ports, because a change of the optical input switches what the whole
    // page shows, not just one light.
    if (p.opticalInputState()) {
        if (p.m_pMainWindow2 != nullptr)
            p.m_pMainWindow2->SetPortName(QStringLiteral("Port"));
        for (unsigned char port = 0; port < items::kPorts; ++port)
            p.UpdatePortState(port);
        return;
    }
    if (p.m_pMainWindow2 != nullptr) {
        p.m_pMainWindow2->SetPortName(QStringLiteral("OPT1"));
        p.m_pMainWindow2->SetOPTLinkState(0, static_cast<int>(p.processValue(items::kOpticalLink)));
    }
    for (unsigned char port = 0; port < items::kPorts; ++port) {
        // The backup state is copied for each port before that port's update is called.
        p.m_aucOpt1BackupState[port] = static_cast<uint8_t>(p.processValue(items::kPortBackup + port));
        p.UpdataOPT1PortState(port);
    }
}

// ---------------------------------------------------------------------------------------------------------------
// Synchronisation, calibration, OSD options, readiness

void ParaProcess::DeviceReportBody(BodyCall& call)
{
    if (call.index == items::kSyncState) {
        ReportSteps::syncState(*this, call);
    } else if (call.index == items::kCalibration) {
        // Ignored unless it comes from the device and init_20m_flg is set.
        if (call.mode != ENUM_MODE_DEVICE_REPORT || !init_20m_flg)
            return;
        // The return to the main page is signalled before the calibration state. Values other than
        // "0" and "1" cause the return alone.
        emit signal_return_main(true);
        if (call.value == QLatin1String("1") || call.value == QLatin1String("0"))
            emit signal_soft_calibrate(static_cast<quint8>(call.value.toInt()));
    } else if (call.index >= items::kOsdOption1 && call.index < items::kOsdOption1 + items::kOsdOptions) {
        qDebug().noquote() << "index : " << call.index;
        ST_ItemInfo record;
        call.store->GetMenuItem(items::kOsdChoice, record);
        // The item's distance from the first option is the choice's key, so the third item sets
        // key "2". Anything but "1" disables the choice.
        record.Params1.insert(QString::number(call.index - items::kOsdOption1),
                              call.value == QLatin1String("1") ? kEnable : kDisable);
        qDebug().noquote() << record.Params1.value(QStringLiteral("0"));
        if (rowObject(itemRows::kOsdChoice.row) != nullptr) {
            call.store->updataMenuItem(items::kOsdChoice, record);
            refresh(itemRows::kOsdChoice);
        }
    } else if (call.index == items::kGriddReady || call.index == items::kPlinthdReady) {
        (call.index == items::kGriddReady ? m_bGriddReady : m_bPlinthdReady) = true;
        // Called after either daemon reports, with that daemon's flag already set, so the two may
        // become ready in any order.
        DeviceStartComplateHandle();
    }
}

void ParaProcess::ReportSteps::syncState(ParaProcess& p, const BodyCall& call)
{
    // With synchronisation off the report changes neither the icon nor the rate.
    if (!is(p, items::kSyncStatus, "1"))
        return;
    static const QMap<QString, qint32> kIcon = {{"0", 1}, {"1", 1}, {"2", 0}, {"3", 2}, {"4", 3}};
    // Values "0" and "1" share icon 1, and a value outside the table leaves the icon as it is.
    if (kIcon.contains(call.value))
        emit p.signal_sync_state(kIcon.value(call.value));
    const int source = static_cast<int>(p.item(items::kSyncSource));
    const unsigned char s = is(p, items::kSyncSource, "0") ? FindKeyByValue(kSyncReference)
                                                     : static_cast<unsigned char>(source - 1);
    const uint8_t state = slotState(p, s);
    uint16_t out = p.OutputFrameAdj(slotRate(p, s), p.item16(items::kOutputRate));
    // Unlike followingRate, a rate of 0 first falls back to the main layer's source, and to 60 Hz
    // only when that source has no signal either.
    if (out == 0) {
        const int main = value(p, items::kMainLayerSource).toInt();
        out = slotState(p, main) == kStable ? slotRate(p, main) : kDefaultRate;
    }
    const uint16_t r = FrameRateAdj(p.frameRateWith3D(out));
    screenRes(p, resolutionText(p.item16(items::kStoredOutputWidth), p.item16(items::kStoredOutputHeight), r));
    // A second form of the signal, carrying the sync input's timing state and the raw report
    // value; it is sent even when the value had no icon.
    emit p.signal_sync_state(static_cast<qint8>(state), call.value);
}

} // namespace ZORV
