/*
 * Gives the menu records their constructors and item comparison, and builds the message-box table.
 * The rows are written as plain literals, which dialogTable turns into full records keyed by item.
 * Static objects of one file are constructed from top to bottom, so the row list must stay above
 * g_dialogConfig, which is built from it. The order between files is not fixed, so a static
 * initialiser elsewhere must not read these tables.
 */
#include "menuconfig.h"

#include <utility>
#include <vector>

namespace ZORV {

// The record that value() yields for an absent item. Its Index is 3433 and not the key asked for,
// so a caller has to carry the key itself, as CreateMenuXml does when it passes `index` beside the
// record. Texts not listed here start as null strings.
ST_ItemInfo::ST_ItemInfo()
    : Index(ENUM_MENUINDEX_NONE), Col(0), Row(0), Max(QStringLiteral("0")), Min(QStringLiteral("0")),
      strPerBase(QStringLiteral("1920")), strPixValue(QStringLiteral("1920")), Step(QStringLiteral("0")),
      Enable(true), EnableSelect(false), Params(g_mapParam), Params1(g_mapParam1), rowHeight(36), selectable(true)
{
}

// The parameter order differs from the member order: Enable and IconEx come before strCurValue
// here. IconEx and strCurValue are both QString, so swapping them compiles without complaint. The
// parameters also hide the members of the same name and have been moved from, so code added to the
// body must use this-> to read a stored text.
ST_ItemInfo::ST_ItemInfo(QString Icon, QString Tag, ENUM_MenuIndex Index, bool Enable, QString IconEx,
                         QString strCurValue, int Col, int Row, QString Max, QString Min, QString strPerBase,
                         QString strPixValue, QString Step, QString Unit, QString Choice, bool EnableSelect,
                         QMap<QString, QString> Params, QMap<QString, QString> Params1, unsigned int rowHeight,
                         bool selectable)
    : Icon(std::move(Icon)), Tag(std::move(Tag)), Index(Index), strCurValue(std::move(strCurValue)),
      IconEx(std::move(IconEx)), Col(Col), Row(Row), Max(std::move(Max)), Min(std::move(Min)),
      strPerBase(std::move(strPerBase)), strPixValue(std::move(strPixValue)), Step(std::move(Step)),
      Unit(std::move(Unit)), Choice(std::move(Choice)), Enable(Enable), EnableSelect(EnableSelect),
      Params(std::move(Params)), Params1(std::move(Params1)), rowHeight(rowHeight), selectable(selectable)
{
}

bool operator==(const ST_ItemInfo& a, const ST_ItemInfo& b)
{
    // Compares all twenty members; a member added to the struct must be added here too, or a
    // change to it goes unnoticed. Numbers are compared as text, so "0" and "0.0" differ, while a
    // null and an empty string count as equal.
    return a.Icon == b.Icon && a.Tag == b.Tag && a.Index == b.Index && a.strCurValue == b.strCurValue
           && a.IconEx == b.IconEx && a.Col == b.Col && a.Row == b.Row && a.Max == b.Max && a.Min == b.Min
           && a.strPerBase == b.strPerBase && a.strPixValue == b.strPixValue && a.Step == b.Step
           && a.Unit == b.Unit && a.Choice == b.Choice && a.Enable == b.Enable && a.EnableSelect == b.EnableSelect
           && a.Params == b.Params && a.Params1 == b.Params1 && a.rowHeight == b.rowHeight
           && a.selectable == b.selectable;
}

// The 3014 set here is what tells a missing configuration from a real page, whose index is at most
// 3013.
ST_MenuConfig::ST_MenuConfig()
    : pageObjectIndex(ENUM_OBJECT_NONE), width(0), rows(0), items(g_ItemList)
{
}

// `rows` is taken as given and not derived from `items`, so a page can hold more rows than it
// shows at once. As a signed char it ends at 127.
ST_MenuConfig::ST_MenuConfig(ENUM_ObjectIndex pageObjectIndex, short width, signed char rows, QString title,
                             QString styleSheet, QMap<int, st_MenuItemInfo> items, QString extraStyleSheet)
    : pageObjectIndex(pageObjectIndex), width(width), rows(rows), title(std::move(title)),
      styleSheet(std::move(styleSheet)), items(std::move(items)), extraStyleSheet(std::move(extraStyleSheet))
{
}

// The record for an item without a message box. Type 2 alone does not mean that one is shown:
// `flag` is false. A lookup of 3127, which has no row below, ends here.
ST_DialogInfo::ST_DialogInfo() : type(2), buttonType(0), flag(false), timeout(0) {}

ST_DialogInfo::ST_DialogInfo(int type, QString text, QString text2, int buttonType, bool flag, int timeout)
    : type(type), text(std::move(text)), text2(std::move(text2)), buttonType(buttonType), flag(flag),
      timeout(timeout)
{
}

namespace {

// One literal row. It leaves out `type` and `text2`, which dialogTable sets to 2 and null for each
// row. Values are matched by position, so the field order must follow the rows.
struct DialogRow {
    // A plain number, since the enumeration names no single items; dialogTable casts it.
    int key;
    // Read as UTF-8, which the Chinese text of 1071 needs.
    const char* text;
    int buttonType;
    // False only for 1000, which keeps its text and button type but gets no dialog.
    bool flag;
    // Non-zero only in rows of button type 5, where it runs from 1000 to 6000.
    int timeoutMs;
};

// Message boxes by item, in list order. 2388 stands twice: the later row, a two-button confirmation, is the one
// in force.
const std::vector<DialogRow> kDialogRows = {
    {3131, "ResetSucceed", 0, true, 0},
    {3132, "FPGADDRCheckError", 0, true, 0},
    {3133, "FPGACommunication", 0, true, 0},
    {3135, "ClearAllParamSucceed", 0, true, 0},
    {3136, "UpdateStart", 0, true, 0},
    {3137, "UpdateEnd", 0, true, 0},
    {3409, "SoftCalibrating", 0, true, 0},
    {2388, "IfResetAdvancedScreenCfg", 5, true, 2000},
    {3117, "SyncNoSignalTip", 1, true, 0},
    {3118, "SyncMismatchTip", 1, true, 0},
    {3422, "UpdateErr", 1, true, 0},
    {3430, "UpdateErrNotMatch", 1, true, 0},
    {3431, "UpdateErrNotComplete", 1, true, 0},
    {2388, "IfResetAdvancedScreenCfg", 4, true, 0},
    {3432, "UpdateErrNotSupport", 1, true, 0},
    {1000, "OPENQuickConfigurationWaring", 4, false, 0},
    {1002, "IFSavetoRVCardTip", 4, true, 0},
    {1059, "DeviceTestSelfCaseOutPutFailTip", 4, true, 0},
    {1061, "IFSaveIPReset", 4, true, 0},
    {1062, "IFSaveUserDataReset", 4, true, 0},
    {1063, "IFResetAll", 4, true, 0},
    {1069, "ChangeByPassMode", 4, true, 0},
    {2012, "AdvancedScreenCfgWaring", 4, true, 0},
    {2379, "NetParameReset", 4, true, 0},
    {2394, "IfResetToDefaultColor", 4, true, 0},
    {3029, "IfResetToDefaultColor", 4, true, 0},
    {3041, "IfResetToDefaultColor", 4, true, 0},
    {3053, "IfResetToDefaultColor", 4, true, 0},
    {3065, "IfResetToDefaultColor", 4, true, 0},
    {3070, "IfResetToDefaultColor", 4, true, 0},
    {3089, "ConformClearAllParam", 4, true, 0},
    {3098, "IFLoadCabFile", 4, true, 0},
    {3107, "IfCoverPreset", 4, true, 0},
    {3111, "DeletePresetConfirm", 4, true, 0},
    {3122, "OpenLowLatencyNeedToCloseSyn", 4, true, 0},
    {3123, "OpenSynNeedToCloseLowLatency", 4, true, 0},
    {1070, "Please wait...", 5, true, 1000},
    {1071, "请稍等...", 5, true, 1000},
    {3093, "CheckReceiveCard", 5, true, 2000},
    {3095, "SaveHardWareInformationSucceed", 5, true, 2000},
    {3096, "SaveHardWareInformationFail", 5, true, 2000},
    {3097, "ScreenConfigFailWaring", 5, true, 2000},
    {3100, "LodeSucceed", 5, true, 2000},
    {3101, "LodeFail", 5, true, 2000},
    {3102, "NoFiles", 5, true, 2000},
    {3103, "MosaicIsUsing", 5, true, 2000},
    {3104, "Waiting", 5, true, 2000},
    {3105, "PresetSaveSucceed", 5, true, 2000},
    {3106, "PresetSaveFaild", 5, true, 2000},
    {3108, "PresetLoadSucceed", 5, true, 2000},
    {3109, "PresetLoadFaild", 5, true, 2000},
    {3110, "PresetLoadNullFaild", 5, true, 2000},
    {3112, "PresetDeleteSucceed", 5, true, 2000},
    {3113, "PresetDeleteFaild", 5, true, 2000},
    {3114, "PresetCopySucceed", 5, true, 2000},
    {3115, "PresetCopyFaild", 5, true, 2000},
    {3116, "SnapshotFaild", 5, true, 2000},
    {3119, "OpenLowLatencyTip", 5, true, 2000},
    {3120, "CantOpenLowLatencyTip", 5, true, 2000},
    {3121, "FlowWayCauseCloseLowLatency", 5, true, 2000},
    {3124, "Open3DOnlyMainLayerEffectTip", 5, true, 2000},
    {3125, "OverLoad", 5, true, 2000},
    {3129, "NetParameSetSucceed", 5, true, 2000},
    {3400, "BackupInProgress", 5, true, 2000},
    {3401, "BackupOver", 5, true, 2000},
    {3402, "BackupSucceed", 5, true, 2000},
    {3403, "BackupFaild", 5, true, 2000},
    {3404, "BackupFileInLoading", 5, true, 2000},
    {3405, "BackupFileInLoadOver", 5, true, 2000},
    {3406, "BackupFileLoadSucceed", 5, true, 2000},
    {3407, "BackupFileLoadFaild", 5, true, 2000},
    {3411, "InOutTestSaveResult", 5, true, 2000},
    {3420, "SaveingHardwareInfomation", 5, true, 2000},
    {3423, "IpMaskErr", 5, true, 2000},
    {3424, "IpErr", 5, true, 2000},
    {3425, "MaskErr", 5, true, 2000},
    {3426, "GateWayErr", 5, true, 2000},
    {3410, "SoftCalibrateExit", 5, true, 3000},
    {3099, "CabFileLoding", 5, true, 5000},
    {3126, "SelfTesting", 5, true, 5000},
    {3130, "IsResting", 5, true, 5000},
    {3134, "InClearAllParam", 5, true, 5000},
    {3094, "SaveingHardwareInfomation", 5, true, 6000},
};

QMap<ENUM_MenuIndex, ST_DialogInfo> dialogTable()
{
    // QMap sorts by key, so walking the table starts at 1000 and not at 3131, the first row of the
    // list.
    QMap<ENUM_MenuIndex, ST_DialogInfo> table;
    // insert() replaces the value of a key already present, so list order decides. For 2388 the
    // first row enters type 5 with 2000 ms, then the later one overwrites it with type 4 and 0 ms.
    // Walking the list backwards, or keeping the first entry, would bring back the box that closes
    // by itself.
    for (const DialogRow& r : kDialogRows)
        table.insert(static_cast<ENUM_MenuIndex>(r.key),
                     ST_DialogInfo(2, QString::fromUtf8(r.text), QString(), r.buttonType, r.flag, r.timeoutMs));
    return table;
}

} // namespace

// Nothing names an item here: every change goes to the third protocol.
QMap<ENUM_MenuIndex, ENUM_ProtocolType> g_protocolType;

// Filled once during static initialisation; later edits to the row list's source are picked up
// here without further registration.
QMap<ENUM_MenuIndex, ST_DialogInfo> g_dialogConfig = dialogTable();

// Counts rows, not table entries: 2388 is listed twice, so the result is one more than
// g_dialogConfig.size().
int dialogListSize() { return static_cast<int>(kDialogRows.size()); }

} // namespace ZORV
