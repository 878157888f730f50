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

constexpr int kSlots = 9;
constexpr int kSlotFirst = 3247; // + 7k: source code, interlaced, timing state, width, height, period, colour space
constexpr int kSlotStride = 7;
constexpr int kSlotInterlaced = 1;
constexpr int kSlotState = 2;
constexpr int kSlotWidth = 3;
constexpr int kSlotHeight = 4;
constexpr int kSlotPeriod = 5;
constexpr uint8_t kStable = 3;

constexpr int kOutputWidth = 3237;
constexpr int kOutputHeight = 3238;
constexpr int kBypassWidth = 3243;
constexpr int kBypassHeight = 3244;
constexpr int kBypassRate = 3246;
constexpr int kStoredWidth = 3239;
constexpr int kStoredHeight = 3240;
constexpr int kOutputRate = 3241;
constexpr int kLowestLayer = 3392;
constexpr int kLayout = 1007;
constexpr int kLayoutRow = 54;
constexpr int kScreenConfig = 1040;
constexpr int kMainSource = 2101;
constexpr int kSyncStatus = 2350;
constexpr int kSyncSource = 2351;
constexpr int kWorkingMode = 3210;
constexpr int kOsdChoice = 1009;
constexpr int kOsdChoiceRow = 56;
constexpr int kOsdOptionFirst = 3412;
constexpr int kDeviceBackup = 1048;
constexpr int kDeviceBackupRow = 114;
constexpr int kHotBackupPageRow = 115;
constexpr unsigned char kSyncReference = 0xFE;
constexpr uint16_t kDefaultRate = 6000;
constexpr uint32_t kPipSizeLimit = 3250000; // pixels of the largest source a picture-in-picture shows 1:1
constexpr int kPortTestStep = 3;
constexpr int kPorts = 10;

constexpr int kPortLink = 3310; // each group of ten: + p
constexpr int kPortBackup = 3320;
constexpr int kPortBackupOn = 3330;
constexpr int kOpt1PortBackupOn = 3340;
constexpr int kOpt2PortBackupOn = 3350;
constexpr int kPortActivity = 3360;
constexpr int kOpt1PortLink = 3370;
constexpr int kOpt2PortLink = 3380;
constexpr int kOpticalLink = 3395; // + o

const QString kEnable = QStringLiteral("Enable");
const QString kDisable = QStringLiteral("Disable");
const QString kResLine = QStringLiteral("----------------- Set Sres Res -----------------");

ENUM_MenuIndex mi(int index) { return static_cast<ENUM_MenuIndex>(index); }

ZorvUiObject* rowObject(int objectIndex)
{
    return dynamic_cast<ZorvUiObject*>(ZorvObject::GetObjectFromPool(static_cast<ENUM_ObjectIndex>(objectIndex)));
}

// The dependent-row steps: each is done only when its row object exists.
void refresh(int row, int index, const QString& v = QString())
{
    if (ZorvUiObject* r = rowObject(row))
        r->SetParaEntry(mi(index), v, ENUM_MODE_STORE_ONLY);
}

void send(int row, int index, const QString& v)
{
    if (rowObject(row) != nullptr)
        ZorvUiObject::CallProtocol(v, mi(index));
}

void enableThroughRow(MenuAnalysis* store, int row, int index, bool on)
{
    if (ZorvUiObject* r = rowObject(row)) {
        store->UpdataItemEnable(mi(index), on);
        r->SetParaEntry(mi(index), QString(), ENUM_MODE_STORE_ONLY);
    }
}

MainMenuAccess* mainMenu() { return dynamic_cast<MainMenuAccess*>(ZorvObject::GetObjectFromPool(ENUM_MAIN_MENU)); }

bool portTestRunning()
{
    const MainMenuAccess* menu = mainMenu();
    return menu != nullptr && menu->ProductionTestStep() == kPortTestStep;
}

} // namespace

QString ParaProcess::slotValue(int slot, int field)
{
    // A slot without a record of its own (a source beyond the inputs, or 255 for none) reads as nothing, never
    // as the items that follow the nine records.
    if (slot < 0 || slot >= kSlots || field < 0 || field >= kSlotStride)
        return QString();
    return GetParaFromIndex(mi(kSlotFirst + kSlotStride * slot + field));
}

QString ParaProcess::rateText(uint16_t rate)
{
    if (rate % 100 == 0)
        return QString::number(rate / 100);
    return QString::number(static_cast<double>(static_cast<float>(rate) / 100.0f), 'g', 6);
}

struct ParaProcess::ReportSteps {
    static QString value(ParaProcess& p, int index) { return p.GetParaFromIndex(mi(index)); }
    static bool is(ParaProcess& p, int index, const char* text) { return value(p, index) == QLatin1String(text); }
    static uint8_t slotState(ParaProcess& p, int k) { return static_cast<uint8_t>(p.slotValue(k, kSlotState).toInt()); }
    static uint16_t slotRate(ParaProcess& p, int k)
    {
        return FrameRateOfPeriod(static_cast<uint16_t>(p.slotValue(k, kSlotPeriod).toInt()));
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
    static void reEnableOption(ParaProcess& p, MenuAnalysis* store, int item, int row, const QString& option)
    {
        ST_ItemInfo record;
        store->GetMenuItem(mi(item), record);
        if (!is(p, kScreenConfig, "0") || record.Params1.value(option) == kEnable)
            return;
        record.Params1.insert(option, kEnable);
        if (rowObject(row) != nullptr) {
            store->updataMenuItem(mi(item), record);
            refresh(row, item);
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
    if (call.index == kOutputHeight)
        ReportSteps::outputHeight(*this, call.store);
    else
        ReportSteps::bypassHeight(*this);
}

void ParaProcess::ReportSteps::outputHeight(ParaProcess& p, MenuAnalysis* store)
{
    const uint16_t W = p.item16(kOutputWidth);
    const uint16_t H = p.item16(kOutputHeight);
    const QString w = QString::number(W);
    const QString h = QString::number(H);
    p.SaveProcessData(w, mi(kStoredWidth));
    p.SaveProcessData(h, mi(kStoredHeight));
    const uint16_t r = FrameRateAdj(p.frameRateWith3D(p.item16(kOutputRate)));
    if (!is(p, kWorkingMode, "2"))
        screenRes(p, resolutionText(W, H, r));

    // The templates cut the width in thirds or quarters; narrower screens leave no room for the layers.
    ST_ItemInfo layout;
    store->GetMenuItem(mi(kLayout), layout);
    layout.strCurValue = QStringLiteral("2");
    layout.Params1.insert(QStringLiteral("0"), W > 191 ? kEnable : kDisable);
    layout.Params1.insert(QStringLiteral("1"), W > 255 ? kEnable : kDisable);
    if (rowObject(kLayoutRow) != nullptr) {
        store->updataMenuItem(mi(kLayout), layout);
        refresh(kLayoutRow, kLayout, QStringLiteral("2"));
    }

    // Layers that fill the screen take its new size.
    if (is(p, 2102, "0")) {
        refresh(168, 2103, w);
        refresh(169, 2104, h);
        send(169, 2104, h);
    }
    for (int layer = 1; layer <= 2; ++layer) {
        const int scaling = 2102 + 10 * layer;
        const int row = 167 + 11 * layer;
        if (is(p, scaling, "0")) {
            store->UpdataItemCurValue(mi(scaling + 1), w);
            store->UpdataItemCurValue(mi(scaling + 2), h);
            refresh(row + 1, scaling + 1, w);
            refresh(row + 2, scaling + 2, h);
            send(row + 2, scaling + 2, h);
        } else {
            reEnableOption(p, store, scaling, row, QStringLiteral("0"));
        }
    }
    p.SaveProcessData(QString::number(p.GetLowLayerNum()), mi(kLowestLayer));
}

void ParaProcess::ReportSteps::bypassHeight(ParaProcess& p)
{
    const uint16_t W = p.item16(kBypassWidth);
    const uint16_t H = p.item16(kBypassHeight);
    uint16_t r = FrameRateAdj(p.frameRateWith3D(p.item16(kBypassRate)));
    if (!is(p, kWorkingMode, "2"))
        return; // the bypass output is what the sending-card mode shows
    const int v = value(p, kMainSource).toInt();
    if (p.slotValue(v, kSlotState) != QLatin1String("0")) {
        const auto period = static_cast<uint16_t>(p.slotValue(v, kSlotPeriod).toInt());
        r = period == 0 ? kDefaultRate : FrameRateAdj(FrameRateOfPeriod(period));
    }
    screenRes(p, resolutionText(W, H, r));
}

// ---------------------------------------------------------------------------------------------------------------
// Input slots

void ParaProcess::InputSlotReportBody(BodyCall& call)
{
    const int k = (call.index - kSlotFirst) / kSlotStride;
    if ((call.index - kSlotFirst) % kSlotStride == kSlotPeriod)
        ReportSteps::framePeriod(*this, call.store, k);
    else
        ReportSteps::colourSpace(call, k);
}

void ParaProcess::ReportSteps::framePeriod(ParaProcess& p, MenuAnalysis* store, int k)
{
    const uint8_t state = slotState(p, k);
    const uint16_t rate100 = slotRate(p, k);
    qDebug().noquote() << "input_num " << k << " input_stable == " << state;
    // Without a signal the panel shows the size a source has when it comes back by default.
    const bool stable = state == kStable;
    const auto w = static_cast<uint16_t>(stable ? p.slotValue(k, kSlotWidth).toInt() : 1920);
    const auto h = static_cast<uint16_t>(stable ? p.slotValue(k, kSlotHeight).toInt() : 1080);
    const bool interlaced = p.slotValue(k, kSlotInterlaced).toInt() != 0;
    const QString text = QString::number(w) + "x" + QString::number(h) + (interlaced ? "i@" : "@")
                         + rateText(FrameRateAdj(rate100));

    slotLayers(p, store, k, state, w, h, text);
    followingRate(p, k, state, rate100);
    if (MainMenuAccess* menu = mainMenu()) {
        menu->UpdateSourceLedStatus();
        if (menu->ProductionTestStep() == kPortTestStep)
            portTest(p, k, state);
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
    const bool sendingCard = is(p, kWorkingMode, "2");
    for (int layer = 0; layer < 3; ++layer) {
        if (value(p, kMainSource + 10 * layer) != QString::number(k))
            continue;
        const int scaling = 2102 + 10 * layer;
        const int row = 167 + 11 * layer;
        if (layer != 0 || !sendingCard)
            enableThroughRow(store, row + 6, scaling + 6, stable);
        const bool cropOff = is(p, 3000 + 6 * layer, "0");
        if (layer == 0) {
            if (cropOff && is(p, scaling, "1") && stable) {
                refresh(row + 1, scaling + 1, QString::number(w));
                refresh(row + 2, scaling + 2, QString::number(h));
                send(row + 2, scaling + 2, QString::number(h));
            }
        } else if (cropOff && uint32_t {w} * h <= kPipSizeLimit) {
            if (is(p, scaling, "1") && stable) {
                store->UpdataItemCurValue(mi(scaling + 1), QString::number(w));
                store->UpdataItemCurValue(mi(scaling + 2), QString::number(h));
                refresh(row + 1, scaling + 1, QString::number(w));
                refresh(row + 2, scaling + 2, QString::number(h));
                send(row + 2, scaling + 2, QString::number(h));
            } else {
                reEnableOption(p, store, scaling, row, QStringLiteral("1"));
            }
        }
        if (stable) {
            if (layer == 0)
                qDebug().noquote() << kResLine << text;
            emit p.signal_Layer_state(layer, 0);
            emit p.signal_SetRes_state(layer, text);
        } else if (layer == 0) {
            qDebug().noquote() << "input_num+ " << k << " input_stable+ == " << state;
            emit p.signal_Layer_state(0, 1);
        } else if (!sendingCard) {
            emit p.signal_Layer_state(layer, 1);
        }
    }
}

// The output frame rate where it follows an input: the reference or the main source in the sending-card mode,
// the synchronisation input otherwise.
void ParaProcess::ReportSteps::followingRate(ParaProcess& p, int k, uint8_t state, uint16_t rate100)
{
    const bool sendingCard = is(p, kWorkingMode, "2");
    const bool sync = is(p, kSyncStatus, "1");
    const uint16_t w = p.item16(kStoredWidth);
    const uint16_t h = p.item16(kStoredHeight);
    if (sendingCard) {
        const bool follows = sync ? k == FindKeyByValue(kSyncReference) : value(p, kMainSource).toInt() == k;
        if (!follows || (sync && state != kStable))
            return;
        if (state != kStable) {
            screenRes(p, resolutionText(w, h, kDefaultRate));
            return;
        }
        const uint16_t r = FrameRateAdj(rate100);
        screenRes(p, resolutionText(w, h, r));
        p.SaveProcessData(QString::number(r), mi(kOutputRate));
        return;
    }
    if (!sync)
        return;
    const int source = static_cast<int>(p.item(kSyncSource));
    const unsigned char input = is(p, kSyncSource, "0") ? FindKeyByValue(kSyncReference)
                                                         : static_cast<unsigned char>(source - 1);
    if (input != k)
        return;
    uint16_t out = p.OutputFrameAdj(rate100, p.item16(kOutputRate));
    if (out == 0)
        out = kDefaultRate;
    p.SaveProcessData(QString::number(out), mi(kOutputRate));
    screenRes(p, resolutionText(w, h, FrameRateAdj(p.frameRateWith3D(out))));
}

void ParaProcess::ReportSteps::portTest(ParaProcess& p, int k, uint8_t state)
{
    const MainMenuAccess* menu = mainMenu();
    if (k == menu->InputUnderTest()) {
        // Only a signal this slot itself had and lost fails the test; another slot's state does not count.
        if (p.m_aucLastInputStable[static_cast<size_t>(k)] == kStable && state != kStable)
            emit p.signal_update_menuitem(static_cast<en_inout_test_index>(k), ITEM_FAILED);
        else if (state == kStable)
            emit p.signal_Source_Stable();
    }
    if (k == FindKeyByValue(kSyncReference) && state == kStable)
        emit p.signal_update_menuitem(INOUT_GENLOCK, ITEM_PASSED);
}

// The hot-backup rows show two arrows while their backup is on and every source it needs has a signal.
void ParaProcess::ReportSteps::hotBackupArrows(ParaProcess& p)
{
    if (rowObject(kHotBackupPageRow) == nullptr)
        return;
    struct Backup {
        int row;
        int item;
        int count;
        unsigned char codes[4];
    };
    static const Backup kBackups[] = {
        {216, 2341, 2, {0x61, 0x62}},
        {217, 2342, 2, {0x69, 0x6A}},
        {218, 2343, 4, {0x61, 0x62, 0x69, 0x6A}},
    };
    for (const Backup& b : kBackups) {
        ZorvUiObject* row = rowObject(b.row);
        if (row == nullptr)
            continue;
        ST_ItemInfo record;
        p.GetInfoFromIndex(mi(b.item), record);
        bool on = record.strCurValue == QLatin1String("1");
        for (int i = 0; i < b.count; ++i)
            on = on && p.slotValue(FindKeyByValue(b.codes[i]), kSlotState) == QLatin1String("3");
        row->setTwoArrow(on);
    }
}

void ParaProcess::ReportSteps::colourSpace(const BodyCall& call, int k)
{
    qDebug().noquote() << "CSC para == " << call.value;
    static const QMap<QString, QString> kTexts = {
        {"0", "RGB 4:4:4"}, {"1", "YCbCr 4:2:2"}, {"2", "YCbCr 4:4:4"}};
    struct Page {
        int item;
        int row;
        int count;
        unsigned char codes[4];
    };
    static const Page kPages[] = {
        {2304, 305, 4, {0x10, 0x11, 0x60, 0x61}}, // HDMI1
        {2309, 327, 2, {0x12, 0x62}},             // HDMI2
        {2314, 349, 4, {0x00, 0x01, 0x68, 0x69}}, // DVI1
        {2319, 371, 2, {0x02, 0x6A}},             // DVI2
        {2322, 388, 1, {0x30}},                   // SDI
    };
    // A slot the device has not listed has no source, so its colour space belongs to no page.
    const auto slot = static_cast<unsigned char>(k);
    if (!Proto3rdReceiveParse::inputSourceCode.contains(slot))
        return;
    const unsigned char code = Proto3rdReceiveParse::inputSourceCode.value(slot).SourceCode;
    for (const Page& page : kPages) {
        for (int i = 0; i < page.count; ++i) {
            if (page.codes[i] == code) {
                refresh(page.row, page.item, kTexts.value(call.value));
                return;
            }
        }
    }
}

// ---------------------------------------------------------------------------------------------------------------
// Ports and optical outputs

void ParaProcess::PortReportBody(BodyCall& call)
{
    if (call.index < kPortLink) {
        ReportSteps::opticalInputCheck(*this);
        return;
    }
    const uint32_t stored = processValue(call.index);
    if (call.index >= kOpticalLink) {
        const int o = call.index - kOpticalLink;
        if (stored != m_aucPortOptLinkOld[static_cast<size_t>(o)]) {
            m_aucPortOptLinkOld[static_cast<size_t>(o)] = static_cast<uint8_t>(stored);
            UpdateOPTLinkState(static_cast<unsigned char>(o));
        }
        if (portTestRunning() && stored != 0)
            emit signal_update_menuitem(static_cast<en_inout_test_index>(INOUT_OPT1 + o), ITEM_PASSED);
        return;
    }
    const auto port = static_cast<unsigned char>((call.index - kPortLink) % kPorts);
    switch ((call.index - kPortLink) / kPorts * kPorts + kPortLink) {
    case kPortLink:
        UpdatePortState(port);
        if (portTestRunning() && stored != 0)
            emit signal_update_menuitem(static_cast<en_inout_test_index>(INOUT_NET1 + port), ITEM_PASSED);
        break;
    case kPortBackup:
        UpdatePortState(port);
        UpdateOPT2PortBackUPState(port);
        if (call.mode == ENUM_MODE_DEVICE_REPORT)
            ReportSteps::backupSummary(*this, call.store);
        break;
    case kPortBackupOn:
        if (stored != m_aucPortBackupOnOld[port]) {
            m_aucPortBackupOnOld[port] = static_cast<uint8_t>(stored);
            UpdatePortState(port);
        }
        break;
    case kOpt1PortBackupOn:
    case kOpt1PortLink:
        UpdataOPT1PortState(port);
        break;
    case kOpt2PortBackupOn:
        UpdataOPT2PortState(port);
        break;
    case kPortActivity:
        if (m_pMainWindowFiber != nullptr)
            m_pMainWindowFiber->SetNetActState(port, static_cast<int>(stored));
        break;
    case kOpt2PortLink:
        qDebug().noquote() << "device " << GetParaFromIndex(mi(1057)) << "opt2" << GetParaFromIndex(mi(1048));
        UpdateOPT2PortBackUPState(port); // the backup state of the port behind output 2, then its light
        break;
    default:
        break;
    }
}

// The device's backup role follows the ports once all of them agree.
void ParaProcess::ReportSteps::backupSummary(ParaProcess& p, MenuAnalysis* store)
{
    int backups = 0;
    for (int port = 0; port < kPorts; ++port)
        backups += p.processValue(kPortBackup + port) != 0 ? 1 : 0;
    if (backups != 0 && backups != kPorts)
        return;
    const QString choice = backups == 0 ? QStringLiteral("0") : QStringLiteral("1");
    if (rowObject(kDeviceBackupRow) == nullptr)
        return;
    store->UpdataItemCurChoice(mi(kDeviceBackup), choice);
    refresh(kDeviceBackupRow, kDeviceBackup, choice);
}

// An optical input with a signal while optical output 1 has a link: the second home page shows the sending ports;
// otherwise optical output 1 with the ports behind it.
void ParaProcess::ReportSteps::opticalInputCheck(ParaProcess& p)
{
    if (p.opticalInputState()) {
        if (p.m_pMainWindow2 != nullptr)
            p.m_pMainWindow2->SetPortName(QStringLiteral("Port"));
        for (unsigned char port = 0; port < kPorts; ++port)
            p.UpdatePortState(port);
        return;
    }
    if (p.m_pMainWindow2 != nullptr) {
        p.m_pMainWindow2->SetPortName(QStringLiteral("OPT1"));
        p.m_pMainWindow2->SetOPTLinkState(0, static_cast<int>(p.processValue(kOpticalLink)));
    }
    for (unsigned char port = 0; port < kPorts; ++port) {
        p.m_aucOpt1BackupState[port] = static_cast<uint8_t>(p.processValue(kPortBackup + port));
        p.UpdataOPT1PortState(port);
    }
}

// ---------------------------------------------------------------------------------------------------------------
// Synchronisation, calibration, OSD options, readiness

void ParaProcess::DeviceReportBody(BodyCall& call)
{
    if (call.index == 3393) {
        ReportSteps::syncState(*this, call);
    } else if (call.index == 3408) {
        if (call.mode != ENUM_MODE_DEVICE_REPORT || !init_20m_flg)
            return;
        emit signal_return_main(true);
        if (call.value == QLatin1String("1") || call.value == QLatin1String("0"))
            emit signal_soft_calibrate(static_cast<quint8>(call.value.toInt()));
    } else if (call.index >= kOsdOptionFirst && call.index < kOsdOptionFirst + 8) {
        qDebug().noquote() << "index : " << call.index;
        ST_ItemInfo record;
        call.store->GetMenuItem(mi(kOsdChoice), record);
        record.Params1.insert(QString::number(call.index - kOsdOptionFirst),
                              call.value == QLatin1String("1") ? kEnable : kDisable);
        qDebug().noquote() << record.Params1.value(QStringLiteral("0"));
        if (rowObject(kOsdChoiceRow) != nullptr) {
            call.store->updataMenuItem(mi(kOsdChoice), record);
            refresh(kOsdChoiceRow, kOsdChoice);
        }
    } else if (call.index == 3427 || call.index == 3428) {
        (call.index == 3427 ? m_bGriddReady : m_bPlinthdReady) = true;
        DeviceStartComplateHandle();
    }
}

void ParaProcess::ReportSteps::syncState(ParaProcess& p, const BodyCall& call)
{
    if (!is(p, kSyncStatus, "1"))
        return;
    static const QMap<QString, qint32> kIcon = {{"0", 1}, {"1", 1}, {"2", 0}, {"3", 2}, {"4", 3}};
    if (kIcon.contains(call.value))
        emit p.signal_sync_state(kIcon.value(call.value));
    const int source = static_cast<int>(p.item(kSyncSource));
    const unsigned char s = is(p, kSyncSource, "0") ? FindKeyByValue(kSyncReference)
                                                     : static_cast<unsigned char>(source - 1);
    const uint8_t state = slotState(p, s);
    uint16_t out = p.OutputFrameAdj(slotRate(p, s), p.item16(kOutputRate));
    if (out == 0) {
        const int main = value(p, kMainSource).toInt();
        out = slotState(p, main) == kStable ? slotRate(p, main) : kDefaultRate;
    }
    const uint16_t r = FrameRateAdj(p.frameRateWith3D(out));
    screenRes(p, resolutionText(p.item16(kStoredWidth), p.item16(kStoredHeight), r));
    emit p.signal_sync_state(static_cast<qint8>(state), call.value);
}

} // namespace ZORV
