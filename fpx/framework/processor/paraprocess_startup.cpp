// Start-up work of the parameter processor: the flash parameter area decoded into item values, the display mode
// that gridd reports, the home screens filled from what the device stored, and the completion of the device start
// once both daemons are ready.

#include "paraprocess.h"

#include "driverutil.h"
#include "main.h"
#include "menuanalysis.h"
#include "menupageaccess.h"
#include "pagebuilder.h"
#include "proto3rdreceiveparse.h"
#include "zorv_sysconf.h"
#include "zorvuiobject.h"

#include <QDebug>
#include <QTextCodec>

#include <algorithm>
#include <cstring>

namespace ZORV {

namespace {

constexpr uint8_t kDhcpOn = 0xA8;
constexpr uint8_t kSplicingOn = 0xA8;
constexpr uint8_t k3DEnabled = 0xA8;
constexpr uint8_t kBackupOn = 0x5B;
constexpr uint8_t kNoBackupGroup = 0xFF;
constexpr uint8_t kFixedAudioChannel = 0xF0;
constexpr uint8_t kEyeLeftFirst = 100;
constexpr uint8_t kEyeRightFirst = 50;
constexpr unsigned kLauncherCountsPerStep = 125; // emitter delay counts per step of item 3078
constexpr int kGroups = 8;                       // input groups of the crop records
constexpr int kQualityEntries = 5;               // inputs with image-quality items: HDMI1, HDMI2, DVI1, DVI2, SDI
constexpr int kPresetNameBytes = 19;             // the part of a scene's name field the panel reads
constexpr unsigned char kSyncReference = 254;
constexpr int kOptionKeysCounted = 256; // the option keys are counted in 8 bits

const QString kUsedIcon = QStringLiteral(":/resource/image/sceneSetting/sceneused.png");
const QString kUnusedIcon = QStringLiteral(":/resource/image/sceneSetting/sceneunused.png");

QString num(long long v) { return QString::number(v); }

// Flash that was never written reads 0xFF in every byte: a record of it holds nothing the daemon stored.
constexpr uint8_t kErased = 0xFF;

template <class T>
bool erased(const T& record)
{
    const auto* bytes = reinterpret_cast<const uint8_t*>(&record);
    return std::all_of(bytes, bytes + sizeof record, [](uint8_t b) { return b == kErased; });
}

// Hundredths of a second as seconds with one decimal: 50 is "0.5", 200 "2.0".
QString tenths(unsigned hundredths) { return QString::number(hundredths / 100.0, 'f', 1); }

// An address part as text; a stored number above 255 (erased flash holds 65535) shows as 255.
QString addressPart(unsigned v) { return num(v > 255 ? 255 : v); }

template <size_t N, class T>
QString dotted(const T (&parts)[N])
{
    QStringList text;
    for (size_t i = 0; i < N; ++i)
        text << addressPart(parts[i]);
    return text.join('.');
}

ZorvUiObject* uiObject(int index)
{
    return dynamic_cast<ZorvUiObject*>(ZorvObject::GetObjectFromPool(static_cast<ENUM_ObjectIndex>(index)));
}

// The first option key whose label is a frame rate equal to `rate` (hundredths of a hertz), or "".
QString rateOption(const ST_ItemInfo& record, uint16_t rate)
{
    const float wanted = static_cast<float>(rate);
    for (int k = 0; k < record.Params.size() && k < kOptionKeysCounted; ++k) {
        const float scaled = record.Params.value(num(k)).toFloat() * 100.0f;
        if (scaled == wanted)
            return num(k);
    }
    return QString();
}

QString sizeOption(const ST_ItemInfo& record, uint16_t width, uint16_t height)
{
    for (int k = 0; k < record.Params.size() && k < kOptionKeysCounted; ++k) {
        const QStringList parts = record.Params.value(num(k)).split('*');
        if (parts.size() >= 2 && parts[0].toInt() == width && parts[1].toInt() == height)
            return num(k);
    }
    return QString();
}

} // namespace

// ---------------------------------------------------------------------------------------------------------------
// Flash parameter decoding

namespace {
constexpr int kReplacedKept = 16; // values kept an item: a lock is a PC session, its reports are few per item
} // namespace

void ParaProcess::WatchReportedValues() { m_watchReports = true; }

void ParaProcess::NoteReportedValue(ENUM_MenuIndex index, const QString& value)
{
    if (!m_watchReports)
        return;
    const QString held = GetParaFromIndex(index);
    if (held == value)
        return;
    QStringList& replaced = m_replacedByReports[index];
    replaced.removeAll(held);
    replaced.append(held);
    if (replaced.size() > kReplacedKept)
        replaced.removeFirst();
}

bool ParaProcess::olderThanItsReport(int index, const QString& stored)
{
    const auto found = m_replacedByReports.constFind(index);
    return found != m_replacedByReports.constEnd() && found->contains(stored) && GetParaFromIndex(mi(index)) != stored;
}

bool ParaProcess::InitParaFrom20M()
{
    MenuAnalysis* menu = store();
    if (menu == nullptr) {
        qDebug() << "pmenu is null";
        return false;
    }
    const auto copy = [this](void* record, uint32_t offset, size_t length) {
        std::memcpy(record, m_aucWorkScene.data() + offset, length);
    };
    copy(&m_stWindowPara, zorv::kSceneSlotWindows, sizeof m_stWindowPara);
    copy(&m_stImageQualityPara, zorv::kSceneSlotImageQuality, sizeof m_stImageQualityPara);
    copy(&m_stWindowCutPara, zorv::kSceneSlotWindowCuts, sizeof m_stWindowCutPara);
    copy(&m_stInputMosaicPara, zorv::kSceneSlotMosaic, sizeof m_stInputMosaicPara);
    copy(&m_stInputResPara, zorv::kSceneSlotInputRes, sizeof m_stInputResPara);

    // Each part below names the record its values come from; a record never written gives none, and the panel
    // keeps what it holds (on a new device, what the daemon holds too).
    bool unwritten = false;
    const auto from = [&unwritten](const auto& record) { unwritten = erased(record); };
    const auto report = [this, &unwritten](int index, const QString& value) {
        if (unwritten)
            return;
        if (olderThanItsReport(index, value)) {
            qDebug() << "item" << index << "in flash older than its report";
            return;
        }
        SetParaToXml(value, mi(index), ENUM_MODE_DEVICE_REPORT);
    };
    const GeneralVal_T& g = m_stGeneralVal;

    // Display.
    from(g);
    report(items::kTransition, g.SourceEffect != 0 ? QStringLiteral("0") : QStringLiteral("1"));
    report(items::kTransitionDuration, tenths(g.SourceEffectTime));
    qDebug() << "VR_State.TestPatten == " << g.TestPatten;
    const QString pattern = num(g.TestPatten & 0x0F);
    switch (g.TestPatten >> 4) {
    case 0x0:
        SaveProcessData(QStringLiteral("0"), items::kPatternGroup);
        report(items::kPureColor, pattern);
        break;
    case 0x1:
        SaveProcessData(QStringLiteral("2"), items::kPatternGroup);
        report(items::kGrid, pattern);
        break;
    case 0x2:
        SaveProcessData(QStringLiteral("1"), items::kPatternGroup);
        report(itemRows::kPatterns[1].item, pattern);
        break;
    default:
        break;
    }
    report(items::kFadeToBlackDuration, tenths(g.FtbTime));
    // The display mode (freeze, black, test pattern) a PC may have set while the panel did not hear of it.
    if (!unwritten)
        FollowDispMode(g.DispMode);
    report(items::kPatternBrightness, num(g.TestBriValue));
    report(items::kPatternSpacing, num(g.TestSpaceValue));
    report(items::kPatternSpeed, num(g.TestSpdValue));

    // Network: left as stored while the address comes from DHCP.
    if (g.DhcpEn != kDhcpOn) {
        report(items::kNetMode, QStringLiteral("0"));
        report(items::kIpAddress, dotted(g.IpAdr));
        report(items::kSubnetMask, dotted(g.SubMask));
        report(items::kGateway, dotted(g.GateWay));
    }

    // Genlock, a value that differs as its report stores it.
    const QByteArray sync(reinterpret_cast<const char*>(&g.SyncModeState), 2);
    for (const auto& v : Proto3rdReceiveParse::SyncItems(sync)) {
        if (!unwritten && GetParaFromIndex(v.index) != v.value)
            SetParaToXml(v.value, v.index, ENUM_MODE_DEVICE_REPORT);
    }

    // Image quality of the first five inputs.
    from(m_stImageQualityPara);
    for (int e = 0; e < kQualityEntries; ++e) {
        static constexpr int kFirst[kQualityEntries] = {items::kHdmi1Brightness, items::kHdmi2Brightness,
                                                         items::kDvi1Brightness, items::kDvi2Brightness,
                                                         items::kSdiBrightness};
        static constexpr int kRange[kQualityEntries] = {items::kHdmi1ColorRange, items::kHdmi2ColorRange,
                                                         items::kDvi1ColorRange, items::kDvi2ColorRange, 0};
        const ImageQuality_T& q = m_stImageQualityPara.ImageQulityParaReg[e];
        report(kFirst[e], num(q.InputSrcBrightness));
        report(kFirst[e] + 1, num(q.InputSrcConstrast));
        report(kFirst[e] + 2, num(q.InputSrcSaturation));
        report(kFirst[e] + 3, num(q.InputSrcHue));
        if (kRange[e] != 0)
            report(kRange[e], num(q.InputColorRange));
    }

    // The windows, as their reports give them. One whose record differs from the items changed while the panel
    // did not hear of it (the panel was not running, or the report was lost) and is taken whole, as its report
    // would have been; one that agrees is left alone, so that a restart changes nothing the panel set itself (a
    // window report takes the scaling to custom, for one). A working scene without its valid marker holds no
    // windows yet: the daemon stores one at its start.
    if (m_aucWorkScene[zorv::kSceneHeaderValidMarker] == zorv::kSceneValidMarker) {
        for (uint32_t w = 0; w < 3; ++w) {
            const QByteArray record(reinterpret_cast<const char*>(&m_stWindowPara.Win[w]), sizeof(WinVal_T));
            const auto values = Proto3rdReceiveParse::LayerItems(w, record);
            const bool changed = std::any_of(values.begin(), values.end(), [this](const auto& v) {
                return GetParaFromIndex(v.index) != v.value;
            });
            if (!changed)
                continue;
            // Taken whole or not at all: a record older than a report of the window is the report's past.
            if (std::any_of(values.begin(), values.end(),
                            [this](const auto& v) { return olderThanItsReport(v.index, v.value); })) {
                qDebug() << "window" << w << "in flash older than its report";
                continue;
            }
            qDebug() << "window" << w << "taken from flash";
            for (const auto& v : values)
                SetParaToXml(v.value, v.index, ENUM_MODE_DEVICE_REPORT);
        }
    }

    // The crop of the group each window shows; a group number outside the eight groups names no crop.
    from(m_stWindowCutPara);
    for (int w = 0; w < 3; ++w) {
        const uint8_t group = m_stWindowPara.Win[w].GrpNo;
        if (group >= kGroups) {
            qDebug() << "window" << w << "group out of range:" << group;
            continue;
        }
        const SourcePara_T& crop = m_stWindowCutPara.WinCut[w].WinPaste[group];
        const int first = itemRows::kCropStatus[w].item;
        report(first, num(crop.InCropEn));
        report(first + 1, num(crop.InCropWidth));
        report(first + 2, num(crop.InCropHeight));
        report(first + 3, num(crop.InCropStartX));
        report(first + 4, num(crop.InCropStartY));
    }

    // Audio.
    from(g);
    report(items::kAudioOutput,
           g.AudioOutputSelect == kFixedAudioChannel ? QStringLiteral("4") : num(g.AudioOutputSelect));
    report(items::kAudioVolume, num(g.AudioVolume));

    // Output size: of the preview output once the output was changed there.
    from(m_ucPvwOutputChangeFlg);
    report(items::kOutputMode, num(m_ucPvwOutputChangeFlg));
    const bool preview = !unwritten && m_ucPvwOutputChangeFlg != 0;
    if (!erased(m_stOutResPara)) {
        SaveProcessData(num(preview ? m_stOutResPara.MvrRes.OutResHor : m_stOutResPara.OutputRes.OutResHor),
                        items::kStoredOutputWidth);
        SaveProcessData(num(preview ? m_stOutResPara.MvrRes.OutResVer : m_stOutResPara.OutputRes.OutResVer),
                        items::kStoredOutputHeight);
    }

    // Splicing.
    qDebug() << "VR_State.SplicSwitch" << g.SplicSwitch << 638;
    // A switch still as erased flash reads was never set: the mosaic screen is the panel's as it stands.
    from(g.SplicSwitch);
    report(items::kMosaicStatus, g.SplicSwitch == kSplicingOn ? QStringLiteral("1") : num(g.SplicSwitch));
    if (g.SplicSwitch != 0 && !unwritten) {
        const ScreenPos_T& area = m_stScreenPara.ScrNo[0];
        from(m_stWindowPara);
        report(itemRows::kMosaicScreenRows[0].item, num(m_stWindowPara.Win[0].WinWidth));
        report(itemRows::kMosaicScreenRows[1].item, num(m_stWindowPara.Win[0].WinHeight));
        from(m_stScreenPara);
        report(itemRows::kMosaicScreenRows[2].item, num(area.ScrWidth));
        report(itemRows::kMosaicScreenRows[3].item, num(area.ScrHeight));
        report(itemRows::kMosaicScreenRows[4].item, num(area.ScrStartX));
        report(itemRows::kMosaicScreenRows[5].item, num(area.ScrStartY));
    }

    // 3D.
    const _3D_Para_t& d = m_st3DPara;
    from(d);
    report(items::k3DStatus, d.Enable == k3DEnabled ? QStringLiteral("1") : QStringLiteral("0"));
    if (d.VideoType == zorv::k3DSideBySide) {
        report(items::k3DFormat, QStringLiteral("0"));
        report(items::kRightEyeStart, num(d.StartPosRight[0]));
    } else if (d.VideoType == zorv::k3DTopBottom) {
        report(items::k3DFormat, QStringLiteral("1"));
        report(items::kRightEyeStart, num(d.StartPosRight[1]));
    } else if (d.VideoType == zorv::k3DNoOffset) {
        report(items::k3DFormat, QStringLiteral("2"));
    }
    if (d.LeftOrRightFirst == kEyeLeftFirst)
        report(items::k3DEyePriority, QStringLiteral("0"));
    else if (d.LeftOrRightFirst == kEyeRightFirst)
        report(items::k3DEyePriority, QStringLiteral("1"));
    const unsigned delay =
        d.LauncherDelayCnt[0] | (d.LauncherDelayCnt[1] << 8) | (unsigned {d.LauncherDelayCnt[2]} << 16);
    report(items::kSignalDelayTime, num(delay / kLauncherCountsPerStep));
    report(items::kThirdPartyEmitter, d.LauncherState != 0 ? QStringLiteral("1") : QStringLiteral("0"));

    // The output choices whose labels match the stored output.
    from(m_stOutResPara);
    const auto choose = [&](int index, const QString& key) {
        if (!key.isEmpty())
            report(index, key);
    };
    ST_ItemInfo rates;
    menu->GetMenuItem(items::kOutputFrameRateOption, rates);
    choose(items::kOutputFrameRateOption, rateOption(rates, m_stOutResPara.OutputRes.OutResFrame));
    ST_ItemInfo sizes;
    menu->GetMenuItem(items::kHdmiResolution, sizes);
    choose(items::kHdmiResolution, sizeOption(sizes, m_stOutResPara.MvrRes.OutResHor, m_stOutResPara.MvrRes.OutResVer));
    ST_ItemInfo previewRates;
    menu->GetMenuItem(items::kHdmiFrameRate, previewRates);
    choose(items::kHdmiFrameRate, rateOption(previewRates, m_stOutResPara.MvrRes.OutResFrame));

    // The preset copy-to page, built once.
    if (dynamic_cast<MenuPageAccess*>(GetObjectFromPool(pages::kPresetCopyTo)) == nullptr) {
        PageBuilder* builder = pageBuilder();
        ZorvObject* copyTo = builder == nullptr ? nullptr : builder->BuildPage(pages::kPresetCopyToConfig);
        if (copyTo != nullptr && !builder->InstallPage(pages::kPresetCopyTo, copyTo))
            delete copyTo;
    }

    decodePresets(menu);
    if (!erased(m_stLoadScene))
        SaveProcessData(num(m_stLoadScene.LoadPVW), items::kPresetInUse);

    // Input backup.
    const _InputBackupSetPara_t& backup = m_stInputBackupPara.SetPara;
    from(m_stInputBackupPara);
    report(items::kInputBackupStatus, backup.Switch == kBackupOn ? QStringLiteral("1") : QStringLiteral("0"));
    for (int pair = 0; pair < 3; ++pair) {
        const bool used = backup.InputBackupPara[pair].BackupPara.InputCode != kNoBackupGroup;
        report(itemRows::kInputBackups[1 + pair].item, used ? QStringLiteral("1") : QStringLiteral("0"));
    }

    // HDCP of the first input and the audio of each input.
    from(m_stInputSetPara);
    if (GetParaFromIndex(items::kHdcpStatus) != QLatin1String("0"))
        report(items::kHdcp, num(m_stInputSetPara.InPlus[0].HdcpOff ^ 1));
    for (int input = 0; input < 8; ++input) {
        const uint8_t audio = m_stInputSetPara.InPlus[input].AudioSet;
        // The two HDMI inputs carry their own audio (1); the others have audio once it is not none (0).
        const bool off = input < 2 ? audio == 1 : audio == 0;
        report(items::kHdmi1Audio + input, off ? QStringLiteral("0") : QStringLiteral("1"));
    }
    m_watchReports = false;
    m_replacedByReports.clear();
    return true;
}

void ParaProcess::decodePresets(MenuAnalysis* menu)
{
    QTextCodec* gb2312 = QTextCodec::codecForName("GB2312");
    driverutil* flash = driverutil::getInstance();
    for (int k = 1; k <= items::kPresets; ++k) {
        const ENUM_MenuIndex index = itemRows::kPresets[k - 1].item;
        const uint32_t slot = zorv::flashSceneSlot(static_cast<uint32_t>(k - 1));
        uint8_t marker = 0; // an unreadable marker counts as blank
        flash->ReadDataFromFile(slot + zorv::kSceneHeaderValidMarker, 1, &marker);
        ST_ItemInfo record;
        GetInfoFromIndex(index, record);
        const QString plainTag = QStringLiteral("Preset%1").arg(k);
        if (marker == zorv::kSceneValidMarker) {
            record.strCurValue = QStringLiteral("Saved");
            // One byte more than is read, so that the name always ends inside the buffer.
            char name[kPresetNameBytes + 1] = {};
            flash->ReadDataFromFile(slot + zorv::kSceneSlotName, kPresetNameBytes, reinterpret_cast<uint8_t*>(name));
            // Unnamed: no name set (first byte 0), or a scene the daemon saved that nobody named, whose name field
            // is as erased flash reads (first 16-bit unit 0xFFFF).
            const bool erased = static_cast<uint8_t>(name[0]) == 0xFF && static_cast<uint8_t>(name[1]) == 0xFF;
            if (name[0] == 0 || erased) {
                record.Tag = plainTag;
            } else {
                const QByteArray text(name + 1, static_cast<int>(std::strlen(name + 1)));
                record.Tag = gb2312 != nullptr ? gb2312->toUnicode(text) : QString::fromLatin1(text);
            }
            m_aucSceneState[static_cast<size_t>(k - 1)] = 1;
            qDebug().noquote() << "preset" << k << "tag" << record.Tag;
        } else {
            record.strCurValue = QStringLiteral("Blank");
            record.Tag = plainTag;
            m_aucSceneState[static_cast<size_t>(k - 1)] = 0;
        }
        if (m_stLoadScene.LoadPVW == k - 1) {
            record.Icon = kUsedIcon;
            record.strCurValue = QStringLiteral("Used");
        } else {
            record.Icon = kUnusedIcon;
        }
        menu->updataMenuItem(index, record);
        for (const ItemRow shown : {itemRows::kPresetCopyTargets[k - 1], itemRows::kPresets[k - 1]}) {
            if (ZorvUiObject* object = uiObject(shown.row))
                object->UpdateALLUI(index);
        }
    }
}

void ParaProcess::FollowDispMode(unsigned char mode)
{
    // The panel keeps the display mode less 3.
    if (QString::number(int(mode) - 3) != GetParaFromIndex(items::kDisplayMode))
        UpdataDispMode(mode);
}

void ParaProcess::UpdataDispMode(unsigned char mode)
{
    MenuAnalysis* menu = store();
    if (menu == nullptr) {
        qDebug() << "pmenu is null";
        return;
    }
    struct Mode {
        unsigned char reported;
        const char* held; // item 3390 while the panel already shows it
        ItemRow own;
        bool marked; // false: a mode whose row has no check mark
    };
    static constexpr Mode kModes[] = {{3, "0", itemRows::kNormal, true},
                                      {4, "1", itemRows::kFreeze, true},
                                      {5, "2", itemRows::kFadeToBlack, true},
                                      {6, "3", itemRows::kTestPattern, false}};
    const QString current = GetParaFromIndex(items::kDisplayMode);
    for (const Mode& m : kModes) {
        if (m.reported != mode)
            continue;
        if (current == QLatin1String(m.held))
            return;
        if (m.marked) {
            menu->UpdataItemCurChoice(m.own.item, SELECTED);
            if (ZorvUiObject* row = uiObject(m.own.row))
                row->SetParaEntry(m.own.item, QString(), ENUM_MODE_STORE_ONLY);
        }
        // The store keeps the value; the item's report side effect records the mode.
        SetParaToXml(QString(), m.own.item, ENUM_MODE_DEVICE_REPORT);
        return;
    }
}

// ---------------------------------------------------------------------------------------------------------------
// Home-screen initialisation

uint16_t ParaProcess::sourceRate(unsigned char k)
{
    return k < items::kSlots ? FrameRateOfPeriod(processValue(items::kSlotPeriod + items::kSlotStride * k)) : 0;
}

// The reported state of source k: 0 for a source outside the reported ones.
uint8_t ParaProcess::sourceState(unsigned char k)
{
    return k < items::kSlots ? static_cast<uint8_t>(item(items::kSlotTimingState + items::kSlotStride * k)) : 0;
}

void ParaProcess::InitializeMainWindow()
{
    InitParaFrom20M();
    UpdataDevRename();
    MenuAnalysis* menu = store();
    if (menu == nullptr) {
        qDebug() << "pmenu is null";
        return;
    }
    const bool first = !init_20m_flg;
    const auto text = [this](int index) { return GetParaFromIndex(mi(index)); };
    const bool sendingCard = text(items::kWorkingMode) == QLatin1String("2");

    const QString bright = text(items::kScreenBrightness) + QStringLiteral("%");
    qDebug().noquote() << "bright == " << bright;
    if (m_pMainWindow != nullptr)
        m_pMainWindow->SetBrightNess(bright);

    // Output resolution, its rate and the sync state.
    int sync = 1;
    uint16_t output = 0;
    if (sendingCard) {
        const unsigned char k = text(items::kSyncStatus) == QLatin1String("1")
                                    ? FindKeyByValue(kSyncReference)
                                    : static_cast<unsigned char>(item(items::kMainLayerSource));
        uint16_t input = sourceRate(k);
        if (input == 0)
            input = 6000;
        output = OutputFrameAdj(input, item16(items::kOutputRate));
        if (text(items::kSyncStatus) != QLatin1String("0"))
            sync = sourceState(k) != 0 && input == output ? 0 : 3;
    } else {
        ST_ItemInfo rates;
        GetInfoFromIndex(text(items::kOutputMode) == QLatin1String("0") ? items::kOutputFrameRateOption
                                                                        : items::kHdmiFrameRate,
                         rates);
        const auto base = static_cast<uint16_t>(
            static_cast<uint32_t>(rates.Params.value(rates.strCurValue).toFloat() * 100.0f));
        output = base;
        if (text(items::kSyncStatus) == QLatin1String("1")) {
            const unsigned char k = text(items::kSyncSource) == QLatin1String("0")
                                        ? FindKeyByValue(kSyncReference)
                                        : static_cast<unsigned char>(item(items::kSyncSource) - 1);
            const uint16_t input = sourceRate(k);
            output = OutputFrameAdj(input, base);
            sync = sourceState(k) != 0 && input == output ? 0 : 3;
        }
        SaveProcessData(num(output), items::kOutputRate);
        if (text(items::k3DStatus) == QLatin1String("1") && text(items::k3DFormat) != QLatin1String("2"))
            output = static_cast<uint16_t>(output * 2);
    }
    const uint16_t shown = FrameRateAdj(output);
    const QString resolution = text(items::kStoredOutputWidth) + QStringLiteral("x")
                               + text(items::kStoredOutputHeight) + QStringLiteral("@") + rateText(shown);
    qDebug().noquote() << "----------------- Set Sres Res -----------------" << resolution;
    if (m_pMainWindow != nullptr)
        m_pMainWindow->SetScreenRes(resolution);
    if (sendingCard)
        SaveProcessData(num(shown), items::kOutputRate);
    // Later runs go through the queued signal, which also brings a sync that came back since.
    if (first && m_pMainWindow != nullptr)
        m_pMainWindow->SetSynModeState(sync);
    else if (!first)
        emit signal_sync_state(static_cast<qint32>(sync));

    // Windows, their sources and layer names.
    for (int w = 0; w < 3; ++w) {
        const int status = 2100 + 10 * w;
        const int source = status + 1;
        const bool off = text(status) == QLatin1String("0") || (w > 0 && sendingCard);
        const int state = off ? 1 : 0;
        if (first && m_pMainWindow != nullptr)
            m_pMainWindow->SetWindowState(w, state);
        else if (!first)
            emit signal_window_state(w, state);
        if (!off) {
            const int k = text(source).toInt();
            if (k < 0 || k >= items::kSlots
                || text(items::kSlotTimingState + items::kSlotStride * k) != QLatin1String("3")) {
                emit signal_Layer_state(w, 1);
            } else {
                const bool interlaced = (item(items::kSlotInterlaced + items::kSlotStride * k) & 0xFF) != 0;
                const QString res = text(items::kSlotWidth + items::kSlotStride * k) + QStringLiteral("x")
                                    + text(items::kSlotHeight + items::kSlotStride * k)
                                    + (interlaced ? QStringLiteral("i@") : QStringLiteral("@"))
                                    + rateText(FrameRateAdj(sourceRate(static_cast<unsigned char>(k))));
                qDebug().noquote() << "----------------- Set Sres Res -----------------" << res;
                emit signal_Layer_state(w, 0);
                emit signal_SetRes_state(w, res);
            }
        }
        if ((w == 0 || !sendingCard) && m_pMainWindow != nullptr)
            m_pMainWindow->SetLayerName(w, m_mapInputName.value(text(source)));
    }

    ST_ItemInfo syncSource;
    menu->GetMenuItem(items::kSyncSource, syncSource);
    if (m_pMainWindow != nullptr)
        m_pMainWindow->SetSynMode(syncSource.Params.value(syncSource.strCurValue));

    const QString display = text(items::kDisplayMode);
    qDebug().noquote() << "strTestMode == " << display;
    static const QMap<QString, int> kBanner = {{"0", 0}, {"1", 2}, {"2", 3}, {"3", 1}};
    if (m_pMainWindow != nullptr)
        m_pMainWindow->SetTestMode(kBanner.value(display, 0));
    if (m_pMainWindow2 != nullptr)
        m_pMainWindow2->SetOptMode(text(items::kOpt2Mode) == QLatin1String("0") ? 1 : 0);
    SaveProcessData(num(GetLowLayerNum()), items::kLowestLayer);
    init_20m_flg = true;
}

// ---------------------------------------------------------------------------------------------------------------
// Device start

void ParaProcess::DeviceStartComplateHandle()
{
    const auto flag = [](bool on) { return on ? "true" : "false"; };
    qDebug().noquote() << "DeviceStartComplateHandle, gridd:" << flag(m_bGriddReady) << ",plinthd:"
                       << flag(m_bPlinthdReady) << ",line:" << __LINE__;
    if (!m_bGriddReady || !m_bPlinthdReady)
        return;
    qDebug() << "handle something deviceStartComplate!";
    HdcpPoweronHandle();
    SyncInit();
    DhcpInit();
    if (m_pMainWindow != nullptr)
        m_pMainWindow->SetdeviceStartComplate();
    MenuAnalysis* menu = store();
    if (menu == nullptr) {
        qDebug() << "pmenu is null";
        return;
    }
    if (sysconf_openenv() != 0)
        return;
    startupMark("<- DeviceStartComplateHandle sysconf_getenv ,line:", __LINE__);
    const char* value = sysconf_getenv("ver_rootfs");
    startupMark("<- DeviceStartComplateHandle sysconf_getenv end ,line:", __LINE__);
    const QString version = value != nullptr ? QString::fromUtf8(value) : QString();
    qDebug().noquote() << "strRootfsVersion" << version;
    if (!version.isEmpty()) {
        menu->UpdataItemCurValue(items::kRootfsVersion, version);
        SetParaToXml(version, items::kRootfsVersion, ENUM_MODE_DEVICE_REPORT);
    }
    sysconf_closeenv();
}

void ParaProcess::DhcpInit()
{
    if (GetParaFromIndex(items::kNetMode) == QLatin1String("1"))
        SetParaToXml(QStringLiteral("1"), items::kNetMode, ENUM_MODE_USER_EDIT);
}

} // namespace ZORV
