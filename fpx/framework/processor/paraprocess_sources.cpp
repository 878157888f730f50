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

constexpr int kSlots = 9;
constexpr int kSlotTimingState = 3249; // + 7k
constexpr int kSlotPeriod = 3252;      // + 7k, frame period in microseconds
constexpr int kSlotStride = 7;
constexpr unsigned char kSyncReference = 254;
constexpr int kPresets = 10;
constexpr uint8_t kDhcpOn = 0xA8;
constexpr int kNameUnits = zorv::kFlashDeviceNameLength / 2;

const QString kEnable = QStringLiteral("Enable");
const QString kDisable = QStringLiteral("Disable");

ENUM_MenuIndex mi(int index) { return static_cast<ENUM_MenuIndex>(index); }

ZorvUiObject* rowObject(int index)
{
    return dynamic_cast<ZorvUiObject*>(ZorvObject::GetObjectFromPool(static_cast<ENUM_ObjectIndex>(index)));
}

} // namespace

// ---------------------------------------------------------------------------------------------------------------
// Layer panels

bool ParaProcess::SetLayerSrc_Res(int layer)
{
    if (layer != 1 && layer != 2)
        return true;
    const QString source = GetParaFromIndex(mi(2101 + 10 * layer));
    const int k = source.toInt();
    const bool stable = k >= 0 && k < kSlots && GetParaFromIndex(mi(kSlotTimingState + kSlotStride * k)) == "3";
    emit signal_Layer_state(layer, stable ? 0 : 1);
    if (m_pMainWindow != nullptr) {
        m_pMainWindow->SetLayerVisible(layer, true);
        m_pMainWindow->SetLayerName(layer, m_mapInputName.value(source));
    }
    return true;
}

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
        const int k = GetParaFromIndex(mi(2101 + 10 * layer)).toInt();
        const bool stable = k >= 0 && k < kSlots && GetParaFromIndex(mi(kSlotTimingState + kSlotStride * k)) == "3";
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
    if (GetParaFromIndex(mi(2350)) != QLatin1String("1"))
        return;
    const auto slotRate = [this](unsigned char k, uint16_t whenNoPeriod, qint8& state) {
        state = static_cast<qint8>(processValue(kSlotTimingState + kSlotStride * k));
        const uint32_t period = processValue(kSlotPeriod + kSlotStride * k);
        return period == 0 ? whenNoPeriod : FrameRateOfPeriod(period);
    };
    qint8 state = 0;
    if (GetParaFromIndex(mi(3210)) == QLatin1String("2")) {
        const uint16_t r = slotRate(FindKeyByValue(kSyncReference), 6000, state);
        if (OutputFrameAdj(r, item16(3241)) == r && static_cast<uint8_t>(state) != 0)
            return;
        emit signal_sync_state(state, QStringLiteral("4"));
        return;
    }
    ST_ItemInfo record;
    GetInfoFromIndex(mi(GetParaFromIndex(mi(3209)) == QLatin1String("0") ? 2015 : 2354), record);
    const float fr = record.Params.value(record.strCurValue).toFloat();
    const uint32_t source = item(2351);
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
    for (const auto& page : {std::pair<int, int> {68, 1017}, std::pair<int, int> {410, 3084}}) {
        if (ZorvUiObject* row = rowObject(page.first)) {
            menu->UpdataItemEnable(mi(page.second), have);
            row->SetParaEntry(mi(page.second), QString(), ENUM_MODE_STORE_ONLY);
        }
    }
    for (const auto& source : {std::pair<int, int> {2101, 166}, {2111, 177}, {2121, 188}}) {
        ST_ItemInfo record;
        menu->GetMenuItem(mi(source.first), record);
        record.Params1.insert(QStringLiteral("4"), have ? kEnable : kDisable);
        refreshRow(source.second, mi(source.first), record);
    }
    ST_ItemInfo sync;
    menu->GetMenuItem(mi(2351), sync);
    if (!have)
        sync.Params1.insert(QStringLiteral("5"), kDisable);
    else if (GetParaFromIndex(mi(3210)) != QLatin1String("2"))
        sync.Params1.insert(QStringLiteral("5"), kEnable);
    refreshRow(226, mi(2351), sync);
    bHaveSDI = have;
}

// ---------------------------------------------------------------------------------------------------------------
// Device name and address

void ParaProcess::UpdataDevRename()
{
    driverutil* flash = driverutil::getInstance();
    uint8_t flag = 0;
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
            const auto u = static_cast<ushort>(bytes[2 * length] | (bytes[2 * length + 1] << 8));
            if (u == 0)
                break;
            units[length++] = u;
        }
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
    GeneralVal_T general = GeneralDefaults();
    uint8_t bytes[sizeof general];
    if (driverutil::getInstance()->ReadDataFromFile(zorv::kFlashGeneralRecord, sizeof bytes, bytes) == 0)
        std::memcpy(&general, bytes, sizeof general);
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
    if (ZorvUiObject* row = rowObject(258)) {
        menu->UpdataItemCurValue(mi(2375), ip.join('.'));
        row->SetParaEntry(mi(2375), QString(), ENUM_MODE_STORE_ONLY);
    }
    if (ZorvUiObject* row = rowObject(260)) {
        menu->UpdataItemCurValue(mi(2377), gateway.join('.'));
        row->SetParaEntry(mi(2377), QString(), ENUM_MODE_STORE_ONLY);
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
    if (preset >= kPresets)
        return;
    const auto item = [](int n) { return mi(1026 + n); };
    ST_ItemInfo record;
    menu->GetMenuItem(item(preset), record);
    if (record.strCurValue == QLatin1String("Blank")) {
        dialog_msgBox* box = CreateDialog(mi(3110), QString());
        if (box == nullptr) {
            qDebug() << "qDialog create faild! index:" << 3110;
            return;
        }
        dialogRunner()->Exec(box);
        dialogRunner()->Dispose(box, true);
        return;
    }
    if (ZorvUiObject* row = rowObject(72 + preset))
        row->CallProtocol(QString::number(preset), mi(1037));
    for (const int dialog : {3104, 3108}) {
        if (RunDialog(mi(dialog)) < 0) {
            qDebug() << "qDialog create faild! index:" << dialog;
            return;
        }
    }
    const auto mark = [&](int n, const char* icon, const char* value) {
        ST_ItemInfo r;
        menu->GetMenuItem(item(n), r);
        r.Icon = QString::fromLatin1(icon);
        r.strCurValue = QString::fromLatin1(value);
        menu->updataMenuItem(item(n), r);
        for (const int row : {82 + n, 72 + n}) {
            if (ZorvUiObject* object = rowObject(row))
                object->UpdateALLUI(item(n));
        }
    };
    mark(preset, ":/resource/image/sceneSetting/sceneused.png", "Used");
    const auto inUse = static_cast<unsigned char>(item16(3394));
    if (inUse != preset && inUse < kPresets) // 255: none in use
        mark(inUse, ":/resource/image/sceneSetting/sceneunused.png", "Saved");
    SaveProcessData(QString::number(preset), mi(3394));
}

// ---------------------------------------------------------------------------------------------------------------
// Names

QString ParaProcess::GetInputNameByIndex(QString slot) { return m_mapInputName.value(slot); }

QString ParaProcess::GetSourceNameByCode(unsigned char code)
{
    const auto type = static_cast<unsigned char>(code & 0xF0);
    if (!m_mapSourceTypeName.contains(type))
        return QString();
    return m_mapSourceTypeName.value(type) + QString::number((code & 0x0F) + 1);
}

} // namespace ZORV
