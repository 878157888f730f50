// The page table: every menu page of the panel and the row lists the pages take their rows from.

#include "menuconfig.h"

#include <initializer_list>

namespace ZORV {

namespace {

// Builds a map from configuration index to menu page during static initialisation, together with
// the row lists it uses. row and sub make one entry each, rowList keys the entries by position,
// page and aboutPage add the object, row count, title and style, and pageTable files the pages
// under their index. A row leads to a page through two numbers, the page's object and its key in
// g_config, and no check ties the two ends together. Globals here are constructed in order of
// definition, so the styles must stay above the lists and the lists above the table.
constexpr short kPageWidth = 320; // pixels, every page

// The row table of every page but the about pages.
const QString kTableStyle = QString::fromUtf8(
    "*{font-family: \"宋体\";font-size: 22px;color: #b8b4cc;background-color:rgba(0,0,0,0);}"
    "QTableWidget::item:selected{background:rgba(39,25,99);}");
// The about pages: no selection colour, and a second style in Arial.
const QString kAboutStyle = QString::fromUtf8(
    "*{font-family: \"宋体\";font-size: 22px;color: #b8b4cc;background-color:rgba(0,0,0,0);}"
    "QTableWidget::item:selected{background:rgba(0,0,0,0);}");
// Differs from the style above in size as well as font: 20px against 22px, with the same colour
// and the same transparent selection. Only aboutPage passes it on, as the last constructor
// argument, where page passes a default-constructed QString.
const QString kAboutStyleEnglish = QString::fromUtf8(
    "*{font-family: \"Arial\";font-size: 20px;color: #b8b4cc;background-color:rgba(0,0,0,0);}"
    "QTableWidget::item:selected{background:rgba(0,0,0,0);}");

// A row that opens no page.
st_MenuItemInfo row(int object, int menuIndex, int type)
{
    // The struct's field order is not the parameter order: control type comes before menu index.
    // For example, row(13, 1, 5) gives object 13, control type 5 and menu index 1. All three
    // parameters are int, so swapping two of them at a call still compiles. The casts are needed
    // because C++ does not convert int to an enum implicitly.
    return {static_cast<ENUM_ObjectIndex>(object), ENUM_OBJECT_NONE, static_cast<ENUM_ControlType>(type),
            static_cast<ENUM_MenuIndex>(menuIndex), ENUM_CONFIG_NONE};
}

// A row that names a page: the page's object and configuration.
st_MenuItemInfo sub(int object, int menuIndex, int type, int subObject, int subConfig)
{
    // subObject and subConfig must both describe the same g_config entry. For example, sub(14, 2,
    // 26, 15, 1) is the row with object 14 and item 2, and it names page object 15 under
    // configuration 1, which matches {1, page(15, ...)}. When a page is renumbered, change the
    // rows that name it too, since a mismatch still compiles.
    return {static_cast<ENUM_ObjectIndex>(object), static_cast<ENUM_ObjectIndex>(subObject),
            static_cast<ENUM_ControlType>(type), static_cast<ENUM_MenuIndex>(menuIndex),
            static_cast<ENUM_ConfigIndex>(subConfig)};
}

// Rows by position from 0, in list order.
QMap<int, st_MenuItemInfo> rowList(std::initializer_list<st_MenuItemInfo> rows)
{
    // An empty initializer list gives an empty map. QMap iterates in ascending key order, so
    // walking the result yields the rows in the order they were written.
    QMap<int, st_MenuItemInfo> list;
    // The size is read before the insert grows the map, so the first row gets key 0, the second
    // key 1 and so on without gaps. Inserting or moving a row in a list therefore shifts the keys
    // of the rows after it.
    for (const st_MenuItemInfo& r : rows)
        list.insert(list.size(), r);
    return list;
}

// The row count is given by hand and is not taken from the list, so adding or removing a row means
// editing the page's count as well. For example, Menulist has thirteen rows and configuration 0
// passes 13. A list used by several pages needs the count changed in each of them.
ST_MenuConfig page(int object, int rows, const char* title, const QMap<int, st_MenuItemInfo>& list)
{
    // The count is narrowed to signed char, which holds at most 127; the largest count passed is
    // 13. fromUtf8 is needed because a few titles are Chinese text and not ASCII keys, so the
    // source must stay UTF-8 encoded.
    return ST_MenuConfig(static_cast<ENUM_ObjectIndex>(object), kPageWidth, static_cast<signed char>(rows),
                         QString::fromUtf8(title), kTableStyle, list, QString());
}

// Same contract as page, including the hand-written row count, but with the two about styles.
// Three table entries use it, 43, 86 and 87, all with object 134 and AboutUSList; the first two
// pass 6 rows and the last passes 2.
ST_MenuConfig aboutPage(int object, int rows, const char* title, const QMap<int, st_MenuItemInfo>& list)
{
    return ST_MenuConfig(static_cast<ENUM_ObjectIndex>(object), kPageWidth, static_cast<signed char>(rows),
                         QString::fromUtf8(title), kAboutStyle, list, kAboutStyleEnglish);
}

// The keys need not be contiguous: numbers such as 4, 52 and 57 have no page, so code that looks
// up an index has to allow for a missing entry. A key listed twice raises no error, because
// QMap::insert replaces the earlier value and the later page wins.
QMap<ENUM_ConfigIndex, ST_MenuConfig> pageTable(std::initializer_list<std::pair<int, ST_MenuConfig>> pages)
{
    QMap<ENUM_ConfigIndex, ST_MenuConfig> table;
    // Bound by reference so that the pair, with its whole page, is not copied once more before the
    // insert copies it into the table.
    for (const auto& p : pages)
        table.insert(static_cast<ENUM_ConfigIndex>(p.first), p.second);
    return table;
}

} // namespace

// Each row: its widget's object, the item it shows, its control type; a row that opens a page ends with the
// page's object and configuration. The comment is the item's label key.
QMap<int, st_MenuItemInfo> Menulist = rowList({
    row(13, 1, 5),                   // ScreenBrightness
    sub(14, 2, 26, 15, 1),           // ScreenSetting
    sub(16, 3, 26, 17, 2),           // LayerSettings
    sub(18, 4, 26, 19, 3),           // InputSettings
    sub(22, 6, 26, 23, 5),           // PresetSettings
    sub(25, 7, 26, 26, 6),           // ImageMosaic
    sub(27, 8, 26, 28, 7),           // DisplayControl
    sub(29, 9, 26, 30, 8),           // AdvancedSetting
    sub(31, 10, 26, 32, 9),          // SystemSetting
    sub(33, 11, 26, 34, 10),         // FactoryReset
    sub(35, 12, 26, 36, 11),         // CommunicationSettings
    sub(37, 13, 26, 38, 12),         // WorkingMode
    sub(39, 14, 26, 40, 13),         // Language
});
// The SavetoRVCard row differs from the other three: it has control type 0 instead of 26, names
// its own object 45 as the page object, and gives configuration 88, which is not a key in
// g_config. Its configuration therefore cannot be used to fetch a page.
QMap<int, st_MenuItemInfo> SCREENCONFIGList = rowList({
    sub(41, 1000, 26, 42, 14),       // QuickConfiguration
    sub(43, 1001, 26, 44, 15),       // LoadCabFiles
    sub(45, 1002, 0, 45, 88),        // SavetoRVCard
    sub(46, 1003, 26, 47, 16),       // MoreSettings
});
QMap<int, st_MenuItemInfo> Picturelist = rowList({
    sub(48, 1004, 26, 49, 17),       // MainLayer
    sub(50, 1005, 26, 51, 18),       // PIP1
    sub(52, 1006, 26, 53, 19),       // PIP2
});
// Here the configuration follows the position: position p names configuration 20 + p, so SDI at
// position 4 names 24. Each page object is the row's object plus one, for example 68 and 69.
// Inserting an input in the middle breaks that run.
QMap<int, st_MenuItemInfo> InputList = rowList({
    sub(60, 1013, 26, 61, 20),       // HDMI1
    sub(62, 1014, 26, 63, 21),       // HDMI2
    sub(64, 1015, 26, 65, 22),       // DVI1
    sub(66, 1016, 26, 67, 23),       // DVI2
    sub(68, 1017, 26, 69, 24),       // SDI
    sub(70, 1018, 26, 71, 25),       // MOSAIC
});
// These rows use row and not sub, so choosing a preset has no page attached to it. Objects run
// from 72 to 81 and items from 1026 to 1035, both in preset order.
QMap<int, st_MenuItemInfo> SceneList = rowList({
    row(72, 1026, 0),                // Preset1
    row(73, 1027, 0),                // Preset2
    row(74, 1028, 0),                // Preset3
    row(75, 1029, 0),                // Preset4
    row(76, 1030, 0),                // Preset5
    row(77, 1031, 0),                // Preset6
    row(78, 1032, 0),                // Preset7
    row(79, 1033, 0),                // Preset8
    row(80, 1034, 0),                // Preset9
    row(81, 1035, 0),                // Preset10
});
// Shows the same items as SceneList, 1026 to 1035, but with objects ten higher, so the two pages
// share labels while their widgets stay distinct: Preset3 is object 74 there and 84 here. Add or
// remove a preset in both lists. No row names configuration 26, the page that takes this list.
QMap<int, st_MenuItemInfo> SceneListCopyTo = rowList({
    row(82, 1026, 0),                // Preset1
    row(83, 1027, 0),                // Preset2
    row(84, 1028, 0),                // Preset3
    row(85, 1029, 0),                // Preset4
    row(86, 1030, 0),                // Preset5
    row(87, 1031, 0),                // Preset6
    row(88, 1032, 0),                // Preset7
    row(89, 1033, 0),                // Preset8
    row(90, 1034, 0),                // Preset9
    row(91, 1035, 0),                // Preset10
});
QMap<int, st_MenuItemInfo> MosList = rowList({
    row(92, 1040, 3),                // Status
    row(93, 1041, 5),                // TotalHPixels
    row(94, 1042, 5),                // TotalVPixels
    row(95, 1043, 5),                // LoadAreaWidth
    row(96, 1044, 5),                // LoadAreaHeight
    row(97, 1045, 5),                // LoadAreaInitialX
    row(98, 1046, 5),                // LoadAreaInitialY
    row(99, 1047, 2),                // Reset
});
// The order here is the position order, not the numeric one: objects run 102, 103, 104, 106, 100,
// 101, 105. Sorting the rows by number would change their keys and move the transition settings to
// the top.
QMap<int, st_MenuItemInfo> ScreenList = rowList({
    row(102, 1021, 9),               // Normal
    row(103, 1022, 9),               // Freeze
    row(104, 1023, 9),               // FTB
    sub(106, 1025, 26, 107, 27),     // TestPattern
    row(100, 1019, 3),               // MainLayerTransition
    row(101, 1020, 7),               // TransitionDuration
    row(105, 1024, 7),               // FTBDuration
});
// Objects of rows and pages come from one number range. The gap between 115 and 119 is taken: 116
// is the InputBackup page, and 117 and 118 are the Fn row and its page. Check the page table as
// well as the lists before giving out a number.
QMap<int, st_MenuItemInfo> AdvancedList = rowList({
    row(114, 1048, 3),               // DeviceBackup
    sub(115, 1049, 26, 116, 36),     // InputBackup
    sub(119, 1051, 26, 120, 38),     // Synchronization
    sub(121, 1052, 26, 122, 39),     // HDMIOutput
    sub(123, 1053, 26, 124, 40),     // AudioSetting
    row(125, 1054, 3),               // HDCP
    row(126, 1055, 3),               // LowLatency
    sub(127, 1056, 26, 128, 41),     // Mode3D
    row(129, 1057, 3),               // OPT2Mode
});
// SelfTest is a plain row with object 131 and carries no link to the result page, which is
// configuration 42 with object 132. Fn and AboutUs do name their pages, 37 and 43.
QMap<int, st_MenuItemInfo> SystemList = rowList({
    sub(117, 1050, 26, 118, 37),     // Fn
    row(130, 1058, 5),               // ReturntoHome
    row(131, 1059, 0),               // SelfTest
    sub(133, 1060, 26, 134, 43),     // AboutUs
});
// TipReset has control type 17, which is otherwise used only by Tip3D in Settingof3DList. It still
// takes a position, so it counts towards the page's four rows.
QMap<int, st_MenuItemInfo> FactoryList = rowList({
    row(135, 1061, 0),               // SaveIP
    row(136, 1062, 0),               // SaveUserData
    row(137, 1063, 0),               // ResetAll
    row(138, 1064, 17),              // TipReset
});
QMap<int, st_MenuItemInfo> CommunicationList = rowList({
    row(139, 1065, 3),               // CommunicationMode
    sub(140, 1066, 26, 141, 44),     // NetworkSettings
});
QMap<int, st_MenuItemInfo> OperatingList = rowList({
    row(142, 1067, 9),               // VideoController
    row(143, 1068, 9),               // FiberConverter
    row(144, 1069, 9),               // SendingCard
});
QMap<int, st_MenuItemInfo> LanguageList = rowList({
    row(145, 1070, 9),               // LanguageEn
    row(146, 1071, 9),               // LanguageZh
});
QMap<int, st_MenuItemInfo> FastPointList = rowList({
    row(147, 2000, 5),               // CabinetRow
    row(148, 2001, 5),               // CabinetCol
    row(149, 2002, 5),               // PortOneCab
    row(150, 2003, 4),               // FlowWay
});
// Object, item and file number rise together: position p has object 151 + p and item 2004 + p.
// Position 3, for example, is object 154, item 2007 and key 107.rcfgx.
QMap<int, st_MenuItemInfo> LoadCabFileList = rowList({
    row(151, 2004, 0),               // 104.rcfgx
    row(152, 2005, 0),               // 105.rcfgx
    row(153, 2006, 0),               // 106.rcfgx
    row(154, 2007, 0),               // 107.rcfgx
    row(155, 2008, 0),               // 108.rcfgx
    row(156, 2009, 0),               // 109.rcfgx
    row(157, 2010, 0),               // 110.rcfgx
    row(158, 2011, 0),               // 111.rcfgx
});
QMap<int, st_MenuItemInfo> ScreenMoreSettingList = rowList({
    sub(159, 2012, 26, 160, 71),     // AdvancedCfg
    row(161, 2013, 3),               // Mapping
    sub(162, 2014, 26, 163, 72),     // LEDScreenColor
    row(164, 2015, 3),               // OutputFrameRate
});
// The three layer lists have the same ten rows with the same control types in the same order. From
// one layer to the next the objects rise by 11 and the items by 10: Status is 165, 176 and 187
// with items 2100, 2110 and 2120. The extra object belongs to the crop page, here 174. Keep the
// three lists in step.
QMap<int, st_MenuItemInfo> LayerMainList = rowList({
    row(165, 2100, 3),               // Status
    row(166, 2101, 3),               // InputSource
    row(167, 2102, 3),               // ScalingMode
    row(168, 2103, 5),               // HorWidth
    row(169, 2104, 5),               // VerHeight
    row(170, 2105, 5),               // InitialX
    row(171, 2106, 5),               // InitialY
    row(172, 2107, 3),               // Priority
    sub(173, 2108, 26, 174, 45),     // InputCrop
    row(175, 2109, 5),               // Opacity
});
QMap<int, st_MenuItemInfo> LayePIP1List = rowList({
    row(176, 2110, 3),               // Status
    row(177, 2111, 3),               // InputSource
    row(178, 2112, 3),               // ScalingMode
    row(179, 2113, 5),               // HorWidth
    row(180, 2114, 5),               // VerHeight
    row(181, 2115, 5),               // InitialX
    row(182, 2116, 5),               // InitialY
    row(183, 2117, 3),               // Priority
    sub(184, 2118, 26, 185, 46),     // InputCrop
    row(186, 2119, 5),               // Opacity
});
// Following the layer steps, Opacity goes from object 186 and item 2119 in PIP1 to 197 and 2129
// here. The crop pages take consecutive configurations, 45, 46 and 47, so this layer's InputCrop
// names 47.
QMap<int, st_MenuItemInfo> LayePIP2List = rowList({
    row(187, 2120, 3),               // Status
    row(188, 2121, 3),               // InputSource
    row(189, 2122, 3),               // ScalingMode
    row(190, 2123, 5),               // HorWidth
    row(191, 2124, 5),               // VerHeight
    row(192, 2125, 5),               // InitialX
    row(193, 2126, 5),               // InitialY
    row(194, 2127, 3),               // Priority
    sub(195, 2128, 26, 196, 47),     // InputCrop
    row(197, 2129, 5),               // Opacity
});
// The HDMI and DVI lists share one layout. From each input to the next, objects rise by 22, items
// by 5 and the named configurations by 5: EDID is 296, 318, 340 and 362, opening 48, 53, 58 and
// 63. ColorSample stands before LimitedtoFull although its numbers are higher, so the order is
// again by position.
QMap<int, st_MenuItemInfo> Hdmi1List = rowList({
    sub(296, 2300, 26, 297, 48),     // EDID
    sub(300, 2301, 26, 301, 51),     // InputColor
    row(305, 2304, 1),               // ColorSample
    row(302, 2302, 3),               // LimitedtoFull
});
QMap<int, st_MenuItemInfo> Hdmi2List = rowList({
    sub(318, 2305, 26, 319, 53),     // EDID
    sub(322, 2306, 26, 323, 56),     // InputColor
    row(327, 2309, 1),               // ColorSample
    row(324, 2307, 3),               // LimitedtoFull
});
QMap<int, st_MenuItemInfo> Dvi1List = rowList({
    sub(340, 2310, 26, 341, 58),     // EDID
    sub(344, 2311, 26, 345, 61),     // InputColor
    row(349, 2314, 1),               // ColorSample
    row(346, 2312, 3),               // LimitedtoFull
});
QMap<int, st_MenuItemInfo> Dvi2List = rowList({
    sub(362, 2315, 26, 363, 63),     // EDID
    sub(366, 2316, 26, 367, 66),     // InputColor
    row(371, 2319, 1),               // ColorSample
    row(368, 2317, 3),               // LimitedtoFull
});
// Shorter than the other input lists: it has neither an EDID row nor LimitedtoFull, and its page
// passes a count of 2. Code that expects InputColor at position 1, as on the HDMI and DVI pages,
// finds it at position 0 here.
QMap<int, st_MenuItemInfo> SdiList = rowList({
    sub(384, 2320, 26, 385, 68),     // InputColor
    row(388, 2322, 1),               // ColorSample
});
// The rows common to configurations 28 to 33: the type row, then brightness, spacing and speed.
// The other typed test lists repeat these objects and items and add one row, so a renumbered row
// must be changed in every test list.
QMap<int, st_MenuItemInfo> SceneTestList = rowList({
    row(198, 2325, 3),               // Type
    row(205, 2331, 5),               // Brightness
    row(206, 2332, 5),               // Spacing
    row(207, 2333, 5),               // Speed
});
// The only test list without the Type row; it holds three pattern rows instead. It belongs to
// configuration 27, the one that the TestPattern row in ScreenList names, while no row names
// configurations 28 to 33.
QMap<int, st_MenuItemInfo> SceneTestNoTypeList = rowList({
    row(199, 2326, 4),               // PureColor
    row(200, 2327, 4),               // Gradient
    row(201, 2328, 4),               // Grid
    row(205, 2331, 5),               // Brightness
    row(206, 2332, 5),               // Spacing
    row(207, 2333, 5),               // Speed
});
// The pattern row goes in at position 1, directly after Type, which pushes Brightness from key 1
// in SceneTestList to key 2 here. The row has to be found by its object or item, since its
// position differs between the lists.
QMap<int, st_MenuItemInfo> SceneTestPureList = rowList({
    row(198, 2325, 3),               // Type
    row(199, 2326, 4),               // PureColor
    row(205, 2331, 5),               // Brightness
    row(206, 2332, 5),               // Spacing
    row(207, 2333, 5),               // Speed
});
QMap<int, st_MenuItemInfo> SceneTestGurdList = rowList({
    row(198, 2325, 3),               // Type
    row(200, 2327, 4),               // Gradient
    row(205, 2331, 5),               // Brightness
    row(206, 2332, 5),               // Spacing
    row(207, 2333, 5),               // Speed
});
QMap<int, st_MenuItemInfo> SceneTestGridList = rowList({
    row(198, 2325, 3),               // Type
    row(201, 2328, 4),               // Grid
    row(205, 2331, 5),               // Brightness
    row(206, 2332, 5),               // Spacing
    row(207, 2333, 5),               // Speed
});
QMap<int, st_MenuItemInfo> SceneTestZorvTestImageList = rowList({
    row(198, 2325, 3),               // Type
    row(202, 2329, 4),               // 佐孚测试图
    row(205, 2331, 5),               // Brightness
    row(206, 2332, 5),               // Spacing
    row(207, 2333, 5),               // Speed
});
// Its extra row opens a page, configuration 34 with object 204, whereas the extra rows of the
// other typed lists are plain rows of control type 4.
QMap<int, st_MenuItemInfo> SceneTestCustomList = rowList({
    row(198, 2325, 3),               // Type
    sub(203, 2330, 26, 204, 34),     // 自定义
    row(205, 2331, 5),               // Brightness
    row(206, 2332, 5),               // Spacing
    row(207, 2333, 5),               // Speed
});
QMap<int, st_MenuItemInfo> SceneTestCustomInList = rowList({
    row(208, 2334, 25),
    row(209, 2335, 2),               // 抓拍
});
// Used by configuration 35, whose page object is 210. The snapshot row, object 209 in the list
// above, carries no page link, so the row data alone does not lead here.
QMap<int, st_MenuItemInfo> SceneTestCustomSnapshotList = rowList({
    row(211, 2336, 0),               // 自定义测视图1
    row(212, 2337, 0),               // 自定义测视图2
    row(213, 2338, 0),               // 自定义测视图3
    row(214, 2339, 0),               // 自定义测视图4
});
// Control type 24 occurs only in this list, on the three rows between Status and Reset.
QMap<int, st_MenuItemInfo> InputSourceHotBackList = rowList({
    row(215, 2340, 3),               // Status
    row(216, 2341, 24),              // HDMI1
    row(217, 2342, 24),              // DVI1
    row(218, 2343, 24),              // MOSAIC(H)
    row(219, 2344, 2),               // Reset
});
// These rows repeat labels found on other pages but have objects and items of their own:
// Synchronization is object 220 with item 2345 here, and 119 with item 1051 in AdvancedList. Here
// they are plain rows of control type 9 and name no page.
QMap<int, st_MenuItemInfo> FnSettingList = rowList({
    row(220, 2345, 9),               // Synchronization
    row(221, 2346, 9),               // HDMIOutput
    row(222, 2347, 9),               // FTB
});
QMap<int, st_MenuItemInfo> SynSettingList = rowList({
    row(225, 2350, 3),               // Status
    row(226, 2351, 3),               // Source
});
QMap<int, st_MenuItemInfo> HDMIOutputSettingList = rowList({
    row(227, 2352, 3),               // Mode
    row(228, 2353, 3),               // Resolution
    row(229, 2354, 3),               // FrameRate
    row(230, 2355, 2),               // Apply
});
QMap<int, st_MenuItemInfo> AudioSettingList = rowList({
    row(231, 2356, 3),               // AudioOutput
    row(232, 2357, 5),               // Volume
});
QMap<int, st_MenuItemInfo> Settingof3DList = rowList({
    row(235, 2359, 3),               // Status
    row(236, 2360, 3),               // Format3D
    row(237, 2361, 3),               // EyePriority
    sub(238, 2362, 26, 239, 73),     // MoreSettings
    row(240, 2363, 17),              // Tip3D
});
// Objects go up by two, 241 to 247, while items go up by one, 2364 to 2367, so an object cannot be
// derived from its item by a fixed offset.
QMap<int, st_MenuItemInfo> DeviceSelfCheckList = rowList({
    row(241, 2364, 1),               // ProgramVersion
    row(243, 2365, 1),               // FPGA
    row(245, 2366, 1),               // ARM
    row(247, 2367, 1),               // MCU
});
// Shared by the three about pages, so an edit here affects configurations 43, 86 and 87. The entry
// that passes a count of 2 has the hardware version row and the row after it at the first two
// positions, so their place matters.
QMap<int, st_MenuItemInfo> AboutUSList = rowList({
    row(251, 2368, 1),               // HardwareVersion
    row(252, 2369, 1),
    row(253, 2370, 1),               // OfficialWebsite
    row(254, 2371, 1),
    row(255, 2372, 1),               // TechnicalSupport
    row(256, 2373, 1),
});
// Apply has control type 23 here, as on the touch screen and mosaic pages, while the HDMI output
// and EDID pages use type 2 for it. The shared label does not mean a shared control type.
QMap<int, st_MenuItemInfo> CommunicationNetworkList = rowList({
    row(257, 2374, 3),               // NetMode
    row(258, 2375, 6),               // IPAddress
    row(259, 2376, 6),               // SubnetMask
    row(260, 2377, 6),               // Gateway
    row(261, 2378, 23),              // Apply
});
// CabinetRow, CabinetCol and FlowWay also appear in FastPointList, but as separate rows:
// CabinetRow is object 265 with item 2383 here, and 147 with item 2000 there.
QMap<int, st_MenuItemInfo> AdvancedTouchScreenList = rowList({
    row(263, 2380, 3),               // Status
    row(264, 2381, 5),               // EthernetPort
    row(265, 2382, 5),               // CabinetRow
    row(266, 2383, 5),               // CabinetCol
    row(267, 2384, 5),               // HorOffset
    row(268, 2385, 5),               // VerOffset
    row(269, 2386, 4),               // FlowWay
    row(270, 2387, 23),              // Apply
});
QMap<int, st_MenuItemInfo> LEDScreenQualityList = rowList({
    row(272, 2389, 7),               // Gamma
    row(273, 2390, 3),               // ColorTemp
    row(274, 2391, 5),               // R
    row(275, 2392, 5),               // G
    row(276, 2393, 5),               // B
    row(277, 2394, 2),               // Reset
});
// The three crop lists match row for row, with objects and items both rising by 6 per layer:
// HorWidth is 279, 285 and 291 with items 3001, 3007 and 3013. Change the three together.
QMap<int, st_MenuItemInfo> MainInpuCutList = rowList({
    row(278, 3000, 3),               // Status
    row(279, 3001, 5),               // HorWidth
    row(280, 3002, 5),               // VerHeight
    row(281, 3003, 5),               // InitialX
    row(282, 3004, 5),               // InitialY
    row(283, 3005, 2),               // Reset
});
QMap<int, st_MenuItemInfo> PIP1InpuCutList = rowList({
    row(284, 3006, 3),               // Status
    row(285, 3007, 5),               // HorWidth
    row(286, 3008, 5),               // VerHeight
    row(287, 3009, 5),               // InitialX
    row(288, 3010, 5),               // InitialY
    row(289, 3011, 2),               // Reset
});
QMap<int, st_MenuItemInfo> PIP2InpuCutList = rowList({
    row(290, 3012, 3),               // Status
    row(291, 3013, 5),               // HorWidth
    row(292, 3014, 5),               // VerHeight
    row(293, 3015, 5),               // InitialX
    row(294, 3016, 5),               // InitialY
    row(295, 3017, 2),               // Reset
});
// Serves two pages, configurations 48 and 49, with page objects 297 and 298. Only 48 is named by a
// row, the EDID row of Hdmi1List; the other inputs repeat this arrangement.
QMap<int, st_MenuItemInfo> Hdmi1EDIDList = rowList({
    row(306, 3018, 3),               // Mode
    row(307, 3019, 3),               // Resolution
    row(308, 3020, 3),               // FrameRate
    row(309, 3021, 2),               // Apply
});
// Replaces Resolution with Width and Height and has a FrameRate of its own, object 312 instead of
// 308. Mode and Apply keep the objects of the list above, and Apply moves from key 3 to key 4,
// hence a count of 5 for configuration 50.
QMap<int, st_MenuItemInfo> Hdmi1EDIDCustomList = rowList({
    row(306, 3018, 3),               // Mode
    row(310, 3022, 5),               // Width
    row(311, 3023, 5),               // Height
    row(312, 3024, 3),               // FrameRate
    row(309, 3021, 2),               // Apply
});
QMap<int, st_MenuItemInfo> Hdmi1InputImageList = rowList({
    row(313, 3025, 5),               // Brightness
    row(314, 3026, 5),               // Contrast
    row(315, 3027, 5),               // Saturation
    row(316, 3028, 5),               // Hue
    row(317, 3029, 2),               // Reset
});
// From one HDMI or DVI input to the next, the EDID and image lists raise objects by 22 and items
// by 12. Mode, for example, is 306, 328, 350 and 372 with items 3018, 3030, 3042 and 3054.
QMap<int, st_MenuItemInfo> Hdmi2EDIDList = rowList({
    row(328, 3030, 3),               // Mode
    row(329, 3031, 3),               // Resolution
    row(330, 3032, 3),               // FrameRate
    row(331, 3033, 2),               // Apply
});
QMap<int, st_MenuItemInfo> Hdmi2EDIDCustomList = rowList({
    row(328, 3030, 3),               // Mode
    row(332, 3034, 5),               // Width
    row(333, 3035, 5),               // Height
    row(334, 3036, 3),               // FrameRate
    row(331, 3033, 2),               // Apply
});
QMap<int, st_MenuItemInfo> Hdmi2InputImageList = rowList({
    row(335, 3037, 5),               // Brightness
    row(336, 3038, 5),               // Contrast
    row(337, 3039, 5),               // Saturation
    row(338, 3040, 5),               // Hue
    row(339, 3041, 2),               // Reset
});
QMap<int, st_MenuItemInfo> Dvi1EDIDList = rowList({
    row(350, 3042, 3),               // Mode
    row(351, 3043, 3),               // Resolution
    row(352, 3044, 3),               // FrameRate
    row(353, 3045, 2),               // Apply
});
QMap<int, st_MenuItemInfo> Dvi1EDIDCustomList = rowList({
    row(350, 3042, 3),               // Mode
    row(354, 3046, 5),               // Width
    row(355, 3047, 5),               // Height
    row(356, 3048, 3),               // FrameRate
    row(353, 3045, 2),               // Apply
});
QMap<int, st_MenuItemInfo> Dvi1InputImageList = rowList({
    row(357, 3049, 5),               // Brightness
    row(358, 3050, 5),               // Contrast
    row(359, 3051, 5),               // Saturation
    row(360, 3052, 5),               // Hue
    row(361, 3053, 2),               // Reset
});
QMap<int, st_MenuItemInfo> Dvi2EDIDList = rowList({
    row(372, 3054, 3),               // Mode
    row(373, 3055, 3),               // Resolution
    row(374, 3056, 3),               // FrameRate
    row(375, 3057, 2),               // Apply
});
QMap<int, st_MenuItemInfo> Dvi2EDIDCustomList = rowList({
    row(372, 3054, 3),               // Mode
    row(376, 3058, 5),               // Width
    row(377, 3059, 5),               // Height
    row(378, 3060, 3),               // FrameRate
    row(375, 3057, 2),               // Apply
});
QMap<int, st_MenuItemInfo> Dvi2InputImageList = rowList({
    row(379, 3061, 5),               // Brightness
    row(380, 3062, 5),               // Contrast
    row(381, 3063, 5),               // Saturation
    row(382, 3064, 5),               // Hue
    row(383, 3065, 2),               // Reset
});
// The steps of the other inputs end here: Brightness is object 392 after 379, and item 3066 after
// 3061. There is no EDID list in between, so the items simply continue.
QMap<int, st_MenuItemInfo> SdiInputImageList = rowList({
    row(392, 3066, 5),               // Brightness
    row(393, 3067, 5),               // Contrast
    row(394, 3068, 5),               // Saturation
    row(395, 3069, 5),               // Hue
    row(396, 3070, 2),               // Reset
});
// Shared by configurations 25 and 70, which differ only in their page object, 71 and 390. The
// MOSAIC row in InputList names 25; no row names 70. A change in the number of rows affects both
// counts.
QMap<int, st_MenuItemInfo> MosaicSpliceList = rowList({
    row(397, 3071, 4),               // MosaicLayout
    row(398, 3072, 5),               // Width
    row(399, 3073, 5),               // Height
    row(400, 3074, 22),              // Arrangement
    row(401, 3075, 23),              // Apply
});
QMap<int, st_MenuItemInfo> Adviced3DMoreSettingList = rowList({
    row(403, 3077, 5),               // RightEyeStart
    row(404, 3078, 5),               // SignalDelayTime
    row(405, 3079, 3),               // ThirdPartyEmitter
});
// Belongs to configuration 74 with page object 234, which no row names, AudioSettingList included.
// Its labels repeat those of the input pages, but the objects and items are its own.
QMap<int, st_MenuItemInfo> InputSourceAudioSettingList = rowList({
    row(406, 3080, 3),               // HDMI1
    row(407, 3081, 3),               // HDMI2
    row(408, 3082, 3),               // DVI1
    row(409, 3083, 3),               // DVI2
    row(410, 3084, 3),               // SDI
    row(411, 3085, 3),               // OPT1-1
    row(412, 3086, 3),               // OPT1-2
    row(413, 3087, 3),               // MOSAIC
});
QMap<int, st_MenuItemInfo> UserHideMenuList = rowList({
    row(9, 3088, 3),                 // HDCPStatus
});
// The two hidden menus, configurations 79 and 80, are not named by any row, so they cannot be
// reached by following rows from the main menu. Their objects, 6 and 7 for the pages and 9 to 12
// for the rows, lie below those of the main menu's rows, which start at 13.
QMap<int, st_MenuItemInfo> ProductHideMenuList = rowList({
    row(10, 3089, 0),                // ClearAllPara
    row(11, 3090, 3),                // StartupScreen
    row(12, 3091, 3),                // ManufacturerLogo
});


// Configuration index to page; the lists above must be complete before it is built.
QMap<ENUM_ConfigIndex, ST_MenuConfig> g_config = pageTable({
    {0, page(5, 13, "MainMenu", Menulist)},
    {1, page(15, 4, "ScreenSetting", SCREENCONFIGList)},
    {2, page(17, 3, "LayerSettings", Picturelist)},
    {3, page(19, 6, "InputSettings", InputList)},
    {5, page(23, 10, "PresetSettings", SceneList)},
    {6, page(26, 8, "ImageMosaic", MosList)},
    {7, page(28, 7, "DisplayControl", ScreenList)},
    {8, page(30, 9, "AdvancedSetting", AdvancedList)},
    {9, page(32, 4, "SystemSetting", SystemList)},
    {10, page(34, 4, "FactoryReset", FactoryList)},
    {11, page(36, 2, "CommunicationSettings", CommunicationList)},
    {12, page(38, 3, "WorkingMode", OperatingList)},
    {13, page(40, 2, "Language", LanguageList)},
    {14, page(42, 4, "QuickConfiguration", FastPointList)},
    {15, page(44, 8, "LoadCabFiles", LoadCabFileList)},
    {16, page(47, 4, "MoreSettings", ScreenMoreSettingList)},
    {17, page(49, 10, "MainLayer", LayerMainList)},
    {18, page(51, 10, "PIP1", LayePIP1List)},
    {19, page(53, 10, "PIP2", LayePIP2List)},
    {20, page(61, 4, "HDMI1", Hdmi1List)},
    {21, page(63, 4, "HDMI2", Hdmi2List)},
    {22, page(65, 4, "DVI1", Dvi1List)},
    {23, page(67, 4, "DVI2", Dvi2List)},
    {24, page(69, 2, "SDI", SdiList)},
    {25, page(71, 5, "MosaicSplit", MosaicSpliceList)},
    {26, page(24, 10, "PresetCopyTo", SceneListCopyTo)},
    {27, page(107, 6, "TestPattern", SceneTestNoTypeList)},
    {28, page(108, 4, "TestPattern", SceneTestList)},
    {29, page(109, 5, "TestPattern", SceneTestPureList)},
    {30, page(110, 5, "TestPattern", SceneTestGurdList)},
    {31, page(111, 5, "TestPattern", SceneTestGridList)},
    {32, page(112, 5, "TestPattern", SceneTestZorvTestImageList)},
    {33, page(113, 5, "TestPattern", SceneTestCustomList)},
    {34, page(204, 2, "自定义", SceneTestCustomInList)},
    {35, page(210, 4, "选择存储位置", SceneTestCustomSnapshotList)},
    {36, page(116, 5, "InputBackup", InputSourceHotBackList)},
    {37, page(118, 3, "Fn", FnSettingList)},
    {38, page(120, 2, "Synchronization", SynSettingList)},
    {39, page(122, 4, "HDMIOutput", HDMIOutputSettingList)},
    {40, page(124, 2, "AudioSetting", AudioSettingList)},
    {41, page(128, 5, "Mode3D", Settingof3DList)},
    {42, page(132, 4, "SelfTestResult", DeviceSelfCheckList)},
    {43, aboutPage(134, 6, "AboutUs", AboutUSList)},
    {44, page(141, 5, "NetworkSettings", CommunicationNetworkList)},
    {45, page(174, 6, "InputCrop", MainInpuCutList)},
    {46, page(185, 6, "InputCrop", PIP1InpuCutList)},
    {47, page(196, 6, "InputCrop", PIP2InpuCutList)},
    {48, page(297, 4, "EDID", Hdmi1EDIDList)},
    {49, page(298, 4, "EDID", Hdmi1EDIDList)},
    {50, page(299, 5, "EDID", Hdmi1EDIDCustomList)},
    {51, page(301, 5, "InputColor", Hdmi1InputImageList)},
    {53, page(319, 4, "EDID", Hdmi2EDIDList)},
    {54, page(320, 4, "EDID", Hdmi2EDIDList)},
    {55, page(321, 5, "EDID", Hdmi2EDIDCustomList)},
    {56, page(323, 5, "InputColor", Hdmi2InputImageList)},
    {58, page(341, 4, "EDID", Dvi1EDIDList)},
    {59, page(342, 4, "EDID", Dvi1EDIDList)},
    {60, page(343, 5, "EDID", Dvi1EDIDCustomList)},
    {61, page(345, 5, "InputColor", Dvi1InputImageList)},
    {63, page(363, 4, "EDID", Dvi2EDIDList)},
    {64, page(364, 4, "EDID", Dvi2EDIDList)},
    {65, page(365, 5, "EDID", Dvi2EDIDCustomList)},
    {66, page(367, 5, "InputColor", Dvi2InputImageList)},
    {68, page(385, 5, "InputColor", SdiInputImageList)},
    {70, page(390, 5, "MosaicSplit", MosaicSpliceList)},
    {71, page(160, 8, "AdvancedCfg", AdvancedTouchScreenList)},
    {72, page(163, 6, "LEDScreenColor", LEDScreenQualityList)},
    {73, page(239, 3, "MoreSettings", Adviced3DMoreSettingList)},
    {74, page(234, 8, "AudioInputSet", InputSourceAudioSettingList)},
    {79, page(6, 1, "HiddenMenu", UserHideMenuList)},
    {80, page(7, 3, "HiddenMenu", ProductHideMenuList)},
    {86, aboutPage(134, 6, "AboutUs", AboutUSList)},
    {87, aboutPage(134, 2, "AboutUs", AboutUSList)},
});

} // namespace ZORV
