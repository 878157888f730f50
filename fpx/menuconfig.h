#pragma once
// The menu system as data: the records of one menu item, one page row, one page and one message box, the
// enumerations that index them, the built-in tables (built before main runs, not changed afterwards) and the
// constants every file of the panel shares.

#include <QMap>
#include <QString>

#include <cstdint>

namespace ZORV {

// Key of every registered component of the panel. 0 to 3013 are valid; 3014 stands for no object.
enum ENUM_ObjectIndex : int32_t {
    ENUM_MAINWINDOW = 0,
    ENUM_MAINWINDOW2 = 1,
    ENUM_MAINWINDOW_FIBER = 2,
    ENUM_DIRECTORY_ENGINEER = 3,
    ENUM_MENUANALYSIS = 4,
    ENUM_MAIN_MENU = 5,
    ENUM_USER_HIDE_MENU = 6,
    ENUM_PRODUCT_HIDE_MENU = 7,
    ENUM_GLOBAL_TIMER = 8,
    ENUM_LOAD_CABFILE_MENU1 = 44,
    ENUM_PROTOCOINTERFER_3RD = 3000,
    ENUM_PROTO3RD_SEND = 3002,
    ENUM_PROTO3RD_RECEIVE_PARSE = 3003,
    ENUM_PROTOCOINTERFER_4RD = 3005,
    ENUM_PROTOMEMORY_20M = 3006,
    ENUM_COMMUNICATION_QIPC = 3007,
    ENUM_COMMUNICATION_HTTP = 3008,
    ENUM_TRANSPORT = 3009,
    ENUM_PARAPROCESS = 3011,
    ENUM_OBJECT_MAX = 3013,
    ENUM_OBJECT_NONE = 3014,
};

// Identifier of a menu item and of a device parameter. 1 to 3233 are the items of the item table, up to 3432
// further parameters and dialogs; 3235 to 3420 are process values the parameter processor keeps in memory.
enum ENUM_MenuIndex : int32_t {
    ENUM_MENUINDEX_NONE = 3433, // no item; the item store takes only indexes below it
};

// Index of a page configuration: 0 to 87; 88 is no page.
enum ENUM_ConfigIndex : int32_t {
    ENUM_CONFIG_MAX = 87,
    ENUM_CONFIG_NONE = 88,
};

// Kind of a page row, and so of its row widget.
enum ENUM_ControlType : int32_t {
    ENUM_CONTROL_BUTTON = 0,
    ENUM_CONTROL_INFORMATION = 1,
    ENUM_CONTROL_APPLY = 2,
    ENUM_CONTROL_STRINGCOMBOX = 3,
    ENUM_CONTROL_ICOCOMBOX = 4,
    ENUM_CONTROL_INTADJUST = 5,
    ENUM_CONTROL_IPADJUST = 6,
    ENUM_CONTROL_FLOATADJUST = 7,
    ENUM_CONTROL_CHECKITEM = 9,
    ENUM_CONTROL_MAINBUTTON = 15,
    ENUM_CONTROL_TIP = 17,
    ENUM_CONTROL_MOSAIC = 22,
    ENUM_CONTROL_APPLYRESET = 23,
    ENUM_CONTROL_TWOSTRINGCOMBOX = 24,
    ENUM_CONTROL_FOURPIC = 25,
    ENUM_CONTROL_SUBPAGE = 26, // the row opens the sub-page it names
};

// The protocol that carries an item's changes to the device.
enum ENUM_ProtocolType : int32_t {
    ENUM_PROTOCOL_3RD = 0,  // the third protocol, object 3000
    ENUM_PROTOCOL_REST = 1, // the REST client, object 3005
};

// How a value is stored.
enum ENUM_MODE_SET_XML : int32_t {
    ENUM_MODE_DEVICE_REPORT = 0, // the display follows, nothing is sent
    ENUM_MODE_USER_EDIT = 1,     // the change goes to the item's protocol
    ENUM_MODE_STORE_ONLY = 2,
};

// The shared constants: every file that includes this header has its own copy.
const QString imgPath = QStringLiteral(":/resource/image/");
const QString CN = QStringLiteral("ChineseLanguage");
const QString EN = QStringLiteral("EnglishLanguage");
const QString strdmpPath = QStringLiteral("/root/.local/share/Velkor/fpxlogs/dmp");
const QString strLogPath = QStringLiteral("/root/.local/share/Velkor/fpxlogs/log");
const QString SELECTED_TAG = QStringLiteral("SELECTED");
const QString UNSELECTED_TAG;
const QString SELECTED = QStringLiteral("1");   // Choice of the chosen row of a choice group
const QString UNSELECTED = QStringLiteral("0"); // Choice of the other rows
const QString DESPORTNAME = QStringLiteral("@local");
const QMap<QString, QString> g_mapParam;  // the empty option map of an item without options
const QMap<QString, QString> g_mapParam1;

// One menu item: one parameter of the device as the panel shows and stores it. Every value and limit is text.
struct ST_ItemInfo {
    ST_ItemInfo();
    ST_ItemInfo(QString Icon, QString Tag, ENUM_MenuIndex Index, bool Enable, QString IconEx, QString strCurValue,
                int Col, int Row, QString Max, QString Min, QString strPerBase, QString strPixValue, QString Step,
                QString Unit, QString Choice, bool EnableSelect, QMap<QString, QString> Params,
                QMap<QString, QString> Params1, unsigned int rowHeight, bool selectable);
    ST_ItemInfo(const ST_ItemInfo&) = default;
    // The source keeps its numbers and flags, and is left with null texts and empty maps.
    ST_ItemInfo(ST_ItemInfo&&) noexcept = default;
    ST_ItemInfo& operator=(const ST_ItemInfo&) = default;
    ST_ItemInfo& operator=(ST_ItemInfo&&) noexcept = default;
    ~ST_ItemInfo() = default;

    QString Icon;         // left-hand icon: a resource path (on three apply rows a text key)
    QString Tag;          // text key of the row label
    ENUM_MenuIndex Index; // the item; 3433 means none
    QString strCurValue;  // the current value
    QString IconEx;       // right-hand icon, which tells the kind of row
    int Col;
    int Row;
    QString Max;
    QString Min;
    QString strPerBase;
    QString strPixValue;
    QString Step;
    QString Unit;
    QString Choice; // choice rows: "1" chosen, "0" not
    bool Enable;
    bool EnableSelect;
    QMap<QString, QString> Params;  // option key to label (a text key or a picture's resource path)
    QMap<QString, QString> Params1; // option key to "Enable" or "Disable"
    unsigned int rowHeight;         // pixels; read from the item table only, never from the item file
    bool selectable;                // false: the knob skips the row
};

bool operator==(const ST_ItemInfo& a, const ST_ItemInfo& b);
inline bool operator!=(const ST_ItemInfo& a, const ST_ItemInfo& b) { return !(a == b); }

// One row of a menu page.
struct st_MenuItemInfo {
    ENUM_ObjectIndex objectIndex;        // the row widget's registry index
    ENUM_ObjectIndex subPageObjectIndex; // the page the row opens; 3014 for none
    ENUM_ControlType controlType;
    ENUM_MenuIndex menuIndex;
    ENUM_ConfigIndex subPageConfigIndex; // the configuration of that page; 88 for none
};

inline bool operator==(const st_MenuItemInfo& a, const st_MenuItemInfo& b)
{
    return a.objectIndex == b.objectIndex && a.subPageObjectIndex == b.subPageObjectIndex
           && a.controlType == b.controlType && a.menuIndex == b.menuIndex
           && a.subPageConfigIndex == b.subPageConfigIndex;
}

// One menu page.
struct ST_MenuConfig {
    // The page a lookup of a missing configuration yields: object 3014, no size, no rows.
    ST_MenuConfig();
    ST_MenuConfig(ENUM_ObjectIndex pageObjectIndex, short width, signed char rows, QString title, QString styleSheet,
                  QMap<int, st_MenuItemInfo> items, QString extraStyleSheet);

    ENUM_ObjectIndex pageObjectIndex;
    short width;      // pixels
    signed char rows; // rows shown at once
    QString title;    // text key
    QString styleSheet;
    QMap<int, st_MenuItemInfo> items; // by position from the top, 0 first
    QString extraStyleSheet;          // the about pages' second style; empty elsewhere
};

// The message box of an item.
struct ST_DialogInfo {
    ST_DialogInfo();
    ST_DialogInfo(int type, QString text, QString text2, int buttonType, bool flag, int timeout);
    ST_DialogInfo(const ST_DialogInfo&) = default;
    ST_DialogInfo& operator=(const ST_DialogInfo&) = default;

    int type; // 2: message box, the only kind shown
    QString text;
    QString text2;
    int buttonType; // 0 no button, 1 one button, 4 confirm and refuse, 5 none, closes after `timeout`
    bool flag;      // false: no dialog for the item
    int timeout;    // milliseconds
};

// The empty row list of an empty page.
const QMap<int, st_MenuItemInfo> g_ItemList;

// The built-in tables. A lookup with value() of a key a table lacks yields the default record.
extern QMap<ENUM_ConfigIndex, ST_MenuConfig> g_config;
extern QMap<ENUM_MenuIndex, ST_ItemInfo> g_MenuXmlConfig;
extern QMap<ENUM_MenuIndex, ST_DialogInfo> g_dialogConfig;
extern QMap<ENUM_MenuIndex, ENUM_ProtocolType> g_protocolType;

// How many records the lists behind the item and dialog tables hold (a key listed twice counts twice).
int menuItemListSize();
int dialogListSize();

// The page row lists, each serving one or more page configurations.
extern QMap<int, st_MenuItemInfo> Menulist, SCREENCONFIGList, Picturelist, InputList, SceneList, SceneListCopyTo,
    MosList, ScreenList, AdvancedList, SystemList, FactoryList, CommunicationList, OperatingList, LanguageList,
    FastPointList, LoadCabFileList, ScreenMoreSettingList, LayerMainList, LayePIP1List, LayePIP2List, Hdmi1List,
    Hdmi2List, Dvi1List, Dvi2List, SdiList, SceneTestList, SceneTestNoTypeList, SceneTestPureList, SceneTestGurdList,
    SceneTestGridList, SceneTestZorvTestImageList, SceneTestCustomList, SceneTestCustomInList,
    SceneTestCustomSnapshotList, InputSourceHotBackList, FnSettingList, SynSettingList, HDMIOutputSettingList,
    AudioSettingList, Settingof3DList, DeviceSelfCheckList, AboutUSList, CommunicationNetworkList,
    AdvancedTouchScreenList, LEDScreenQualityList, MainInpuCutList, PIP1InpuCutList, PIP2InpuCutList, Hdmi1EDIDList,
    Hdmi1EDIDCustomList, Hdmi1InputImageList, Hdmi2EDIDList, Hdmi2EDIDCustomList, Hdmi2InputImageList, Dvi1EDIDList,
    Dvi1EDIDCustomList, Dvi1InputImageList, Dvi2EDIDList, Dvi2EDIDCustomList, Dvi2InputImageList, SdiInputImageList,
    MosaicSpliceList, Adviced3DMoreSettingList, InputSourceAudioSettingList, UserHideMenuList, ProductHideMenuList;

} // namespace ZORV
