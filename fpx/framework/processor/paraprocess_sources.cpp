// Layer source panels, the output frame-rate check after start, the SDI options, the device name, the address
// items from flash, loading a preset from the keypad, and the input and source names.

#include "paraprocess.h"

#include "driverutil.h"
#include "menuanalysis.h"
#include "zorvuiobject.h"

#include <QDebug>

#include <cstring>

namespace ZORV {

namespace {

// Not a slot number itself: SyncInit passes it to FindKeyByValue and uses the key it gets back as
// the slot to read.
constexpr unsigned char kSyncReference = 254;
constexpr uint8_t kDhcpOn = 0xA8;
// A UTF-16 unit takes two bytes, so the 64-byte name field holds at most 32 units.
constexpr int kNameUnits = zorv::kFlashDeviceNameLength / 2;

const QString kEnable = QStringLiteral("Enable");
const QString kDisable = QStringLiteral("Disable");

// Gives null when the pool's object is not a ZorvUiObject, so callers test the result before using
// it.
ZorvUiObject* rowObject(int index)
{
    return dynamic_cast<ZorvUiObject*>(ZorvObject::GetObjectFromPool(static_cast<ENUM_ObjectIndex>(index)));
}

} // namespace

// ---------------------------------------------------------------------------------------------------------------
// Layer panels

bool ParaProcess::SetLayerSrc_Res(int layer)
{
    // Other layers, the main layer 0 included, are left alone and still return true, so the result
    // does not tell whether anything was updated.
    if (layer != 1 && layer != 2)
        return true;
    const QString source = GetParaFromIndex(itemRows::kLayerSource[layer].item);
    const int k = source.toInt();
    // The range is tested first because k is scaled into an item index: slot 2 reads the item two
    // strides past kSlotTimingState, and a k out of range would read some unrelated item. Only the
    // text "3" counts as stable, and the signal then carries 0, otherwise 1.
    const bool stable = k >= 0 && k < items::kSlots
                        && GetParaFromIndex(mi(items::kSlotTimingState + items::kSlotStride * k)) == "3";
    emit signal_Layer_state(layer, stable ? 0 : 1);
    if (m_pMainWindow != nullptr) {
        m_pMainWindow->SetLayerVisible(layer, true);
        // A source with no entry in the map gives an empty layer name.
        m_pMainWindow->SetLayerName(layer, m_mapInputName.value(source));
    }
    return true;
}

// Restyles layers 1 and 2 and signals their state again by the same test as SetLayerSrc_Res, but
// leaves their names and visibility as they are.
void ParaProcess::ChangeLayerSrc()
{
    if (store() == nullptr) {
        qDebug() << "pmenu is null";
        return;
    }
    if (m_pMainWindow != nullptr) {
        for (int layer = 1; layer <= 2; ++layer) {
            m_pMainWindow->SetLayerAlignmentCenter(layer);
            m_pMainWindow->SetLayerColor(layer, QStringLiteral("color: #050a2d;"));
        }
    }
    for (int layer = 1; layer <= 2; ++layer) {
        const int k = GetParaFromIndex(itemRows::kLayerSource[layer].item).toInt();
        const bool stable = k >= 0 && k < items::kSlots
                            && GetParaFromIndex(mi(items::kSlotTimingState + items::kSlotStride * k)) == "3";
        emit signal_Layer_state(layer, stable ? 0 : 1);
    }
    if (m_pMainWindow != nullptr) {
        const QString style = QStringLiteral("*{font-family:\"Arial\";font-size:15px;font-weight:bold;"
                                             "color: #2d91aa;}#WinState[switch=true]{color: #2d91aa;}"
                                             "#WinState[switch=false]{color: #1c4a55;}");
        m_pMainWindow->SetWindowColor(1, style);
        m_pMainWindow->SetWindowColor(2, style);
        m_pMainWindow->SetDotDisplay(true);
    }
}

// ---------------------------------------------------------------------------------------------------------------
// Output frame rate once the device has started

void ParaProcess::SyncInit()
{
    if (store() == nullptr) {
        qDebug() << "pmenu is null";
        return;
    }
    if (GetParaFromIndex(items::kSyncStatus) != QLatin1String("1"))
        return;
    // Returns the slot's frame rate in hundredths of a hertz and hands its timing state back
    // through the reference. A period of 0 never reaches FrameRateOfPeriod; the caller chooses
    // what stands in for it.
    const auto slotRate = [this](unsigned char k, uint16_t whenNoPeriod, qint8& state) {
        state = static_cast<qint8>(processValue(items::kSlotTimingState + items::kSlotStride * k));
        const uint32_t period = processValue(items::kSlotPeriod + items::kSlotStride * k);
        return period == 0 ? whenNoPeriod : FrameRateOfPeriod(period);
    };
    qint8 state = 0;
    if (GetParaFromIndex(items::kWorkingMode) == QLatin1String("2")) {
        // In sending-card mode a reference without a period counts as 6000, that is 60 Hz.
        const uint16_t r = slotRate(FindKeyByValue(kSyncReference), 6000, state);
        // Synchronisation holds when the adjusted output rate equals the reference rate and the
        // slot's state is not 0; then nothing is signalled.
        if (OutputFrameAdj(r, item16(items::kOutputRate)) == r && static_cast<uint8_t>(state) != 0)
            return;
        emit signal_sync_state(state, QStringLiteral("4"));
        return;
    }
    ST_ItemInfo record;
    GetInfoFromIndex(GetParaFromIndex(items::kOutputMode) == QLatin1String("0") ? items::kOutputFrameRateOption
                                                                                  : items::kHdmiFrameRate,
                     record);
    // The current value is only an option key; the rate is its label. A label "50" becomes 5000
    // below, and a key without a label gives 0.
    const float fr = record.Params.value(record.strCurValue).toFloat();
    const uint32_t source = item(items::kSyncSource);
    // Source 0 stands for the reference input, the others are slot numbers plus one: a stored 3
    // reads slot 2.
    const unsigned char k = source == 0 ? FindKeyByValue(kSyncReference) : static_cast<unsigned char>(source - 1);
    const uint16_t r = slotRate(k, 0, state);
    if (OutputFrameAdj(r, static_cast<uint16_t>(static_cast<uint32_t>(fr * 100.0f))) == r
        && static_cast<uint8_t>(state) != 0)
        return;
    emit signal_sync_state(state, QStringLiteral("4"));
}

// ---------------------------------------------------------------------------------------------------------------
// SDI options

void ParaProcess::HideSdiMenu(bool have)
{
    MenuAnalysis* menu = store();
    if (menu == nullptr) {
        qDebug() << "pmenu is null";
        return;
    }
    // The row is refreshed with store-only mode, so hiding or showing the SDI items sends nothing
    // to the device.
    for (const ItemRow sdi : {itemRows::kSdiEntry, itemRows::kSdiAudio}) {
        if (ZorvUiObject* row = rowObject(sdi.row)) {
            menu->UpdataItemEnable(sdi.item, have);
            row->SetParaEntry(sdi.item, QString(), ENUM_MODE_STORE_ONLY);
        }
    }
    for (int layer = 0; layer < items::kLayers; ++layer) {
        const ItemRow source = itemRows::kLayerSource[layer];
        ST_ItemInfo record;
        menu->GetMenuItem(source.item, record);
        // Params1 holds the enable state by option key, and insert replaces the earlier entry.
        // Here the key is the slot number itself.
        record.Params1.insert(QStringLiteral("4"), have ? kEnable : kDisable);
        refreshRow(source, record);
    }
    ST_ItemInfo sync;
    menu->GetMenuItem(items::kSyncSource, sync);
    // The sync source counts from one, so slot 4 has key "5" here. Without SDI it is disabled in
    // every mode; with SDI it is enabled outside the sending-card mode, and inside that mode the
    // entry keeps its state.
    if (!have)
        sync.Params1.insert(QStringLiteral("5"), kDisable);
    else if (GetParaFromIndex(items::kWorkingMode) != QLatin1String("2"))
        sync.Params1.insert(QStringLiteral("5"), kEnable);
    refreshRow(itemRows::kSyncSource, sync);
    bHaveSDI = have;
}

// ---------------------------------------------------------------------------------------------------------------
// Device name and address

void ParaProcess::UpdataDevRename()
{
    driverutil* flash = driverutil::getInstance();
    uint8_t flag = 0;
    // A failed read counts as never renamed, which leaves the name empty.
    if (flash->ReadDataFromFile(zorv::kFlashDeviceRenameFlag, 1, &flag) != 0)
        flag = 0;
    qDebug() << "rename_flg == " << flag;
    QString name;
    if (flag == zorv::kDeviceRenameStored) {
        uint8_t bytes[zorv::kFlashDeviceNameLength] = {};
        if (flash->ReadDataFromFile(zorv::kFlashDeviceName, sizeof bytes, bytes) != 0)
            std::memset(bytes, 0, sizeof bytes);
        // UTF-16LE code units up to the first zero unit, never past the 64 bytes.
        ushort units[kNameUnits];
        int length = 0;
        while (length < kNameUnits) {
            // The low byte comes first: bytes 0x41 0x00 give 0x0041, "A".
            const auto u = static_cast<ushort>(bytes[2 * length] | (bytes[2 * length + 1] << 8));
            if (u == 0)
                break;
            units[length++] = u;
        }
        // The length is passed because a name that fills all the units has no zero unit to end it.
        name = QString::fromUtf16(units, length);
        qDebug().noquote() << "name == " << name;
    }
    if (m_pMainWindow == nullptr)
        return;
    m_pMainWindow->SetDeviceRename(name);
    if (flag != zorv::kDeviceRenameStored)
        m_pMainWindow->SetIp(m_pMainWindow->LastIpText());
}

void ParaProcess::UpdateIp()
{
    MenuAnalysis* menu = store();
    if (menu == nullptr) {
        qDebug() << "pmenu is null";
        return;
    }
    // The defaults stay in force when the read fails: the bytes go to a separate buffer and are
    // copied over the record only after success.
    GeneralVal_T general = GeneralDefaults();
    uint8_t bytes[sizeof general];
    if (driverutil::getInstance()->ReadDataFromFile(zorv::kFlashGeneralRecord, sizeof bytes, bytes) == 0)
        std::memcpy(&general, bytes, sizeof general);
    // With DHCP on, the stored addresses are not shown and the items keep their values.
    if (general.DhcpEn == kDhcpOn)
        return;
    // Address parts of 0 to 255: a larger stored number (erased flash holds 65535) shows as 255.
    const auto part = [](unsigned v) { return QString::number(v > 255 ? 255 : v); };
    QStringList ip;
    QStringList gateway;
    for (int i = 0; i < 4; ++i) {
        ip << part(general.IpAdr[i]);
        gateway << part(general.GateWay[i]);
    }
    if (ZorvUiObject* row = rowObject(itemRows::kIpAddress.row)) {
        menu->UpdataItemCurValue(items::kIpAddress, ip.join('.'));
        row->SetParaEntry(items::kIpAddress, QString(), ENUM_MODE_STORE_ONLY);
    }
    if (ZorvUiObject* row = rowObject(itemRows::kGateway.row)) {
        menu->UpdataItemCurValue(items::kGateway, gateway.join('.'));
        row->SetParaEntry(items::kGateway, QString(), ENUM_MODE_STORE_ONLY);
    }
}

// ---------------------------------------------------------------------------------------------------------------
// Preset from the keypad

void ParaProcess::QuickLoadScene(unsigned char preset)
{
    MenuAnalysis* menu = store();
    if (menu == nullptr) {
        qDebug() << "pmenu is null";
        return;
    }
    // Presets count from zero here, and the number indexes kPresets below, so it must be checked
    // first.
    if (preset >= items::kPresets)
        return;
    // Inside this function the lambda hides the member item(); item16() is still the member.
    const auto item = [](int n) { return itemRows::kPresets[n].item; };
    ST_ItemInfo record;
    menu->GetMenuItem(item(preset), record);
    // A blank preset only brings up its message; no load is sent and no mark changes.
    if (record.strCurValue == QLatin1String("Blank")) {
        dialog_msgBox* box = CreateDialog(dialogs::kBlankPreset, QString());
        if (box == nullptr) {
            qDebug() << "qDialog create faild! index:" << dialogs::kBlankPreset;
            return;
        }
        dialogRunner()->Exec(box);
        dialogRunner()->Dispose(box, true);
        return;
    }
    if (ZorvUiObject* row = rowObject(itemRows::kPresets[preset].row))
        row->CallProtocol(QString::number(preset), items::kPresetLoad);
    // The boxes run one after the other. If one cannot be created, the function ends before the
    // marks and the preset in use are changed.
    for (const ENUM_MenuIndex dialog : {dialogs::kWaiting, dialogs::kPresetLoaded}) {
        if (RunDialog(dialog) < 0) {
            qDebug() << "qDialog create faild! index:" << dialog;
            return;
        }
    }
    // The record is written back before the rows are updated, since both the preset's row and its
    // copy-target row show this one item.
    const auto mark = [&](int n, const char* icon, const char* value) {
        ST_ItemInfo r;
        menu->GetMenuItem(item(n), r);
        r.Icon = QString::fromLatin1(icon);
        r.strCurValue = QString::fromLatin1(value);
        menu->updataMenuItem(item(n), r);
        for (const ItemRow shown : {itemRows::kPresetCopyTargets[n], itemRows::kPresets[n]}) {
            if (ZorvUiObject* object = rowObject(shown.row))
                object->UpdateALLUI(item(n));
        }
    };
    mark(preset, ":/resource/image/sceneSetting/sceneused.png", "Used");
    // Read before the new number is saved at the end, otherwise the preset to unmark would be
    // lost.
    const auto inUse = static_cast<unsigned char>(item16(items::kPresetInUse));
    // Loading the preset already in use must not turn its fresh "Used" back into "Saved".
    if (inUse != preset && inUse < items::kPresets) // 255: none in use
        mark(inUse, ":/resource/image/sceneSetting/sceneunused.png", "Saved");
    SaveProcessData(QString::number(preset), items::kPresetInUse);
}

// ---------------------------------------------------------------------------------------------------------------
// Names

QString ParaProcess::GetInputNameByIndex(QString slot) { return m_mapInputName.value(slot); }

// The high four bits select the type name, the low four a number from zero: 0x12 gives the name of
// type 0x10 followed by "3".
QString ParaProcess::GetSourceNameByCode(unsigned char code)
{
    const auto type = static_cast<unsigned char>(code & 0xF0);
    // An unknown type gives an empty name rather than a bare number.
    if (!m_mapSourceTypeName.contains(type))
        return QString();
    return m_mapSourceTypeName.value(type) + QString::number((code & 0x0F) + 1);
}

} // namespace ZORV
