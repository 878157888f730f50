// The item table: the built-in default record of every menu item, from which a missing item file is created and
// a missing item is added to the item store.

#include "menuconfig.h"

#include <utility>
#include <vector>

namespace ZORV {

namespace {

using Options = std::vector<std::pair<const char*, const char*>>;

// Turns a bare file name into a Qt resource path: "arrow.png" becomes
// ":/resource/image/mainMenu/arrow.png". Nothing checks that the picture exists, so a misspelt
// name still gives a well-formed path. A null pointer would leave just the folder part, which is
// why `arrow` tests its icon before calling this.
QString menuIcon(const char* file) { return QStringLiteral(":/resource/image/mainMenu/") + QString::fromUtf8(file); }

// The right-hand icons that tell the kind of row.
const QString kArrow = menuIcon("arrow.png");
// These icon strings are built at program start, in the order they are written. `itemTable` reads
// them while `g_MenuXmlConfig` is being initialised at the end of the file, so they have to stay
// above it; placed below, they would be read before they are constructed.
const QString kEdit = menuIcon("edit.png");
const QString kDropDown = menuIcon("drop_down.png");
const QString kHook = menuIcon("hook.png");
const QString kPopup = menuIcon("popup.png");
// Written out in full because it lies in another folder than the one `menuIcon` puts in front. It
// goes into `Icon`, whereas the constants above go into `IconEx`.
const QString kPresetIcon = QStringLiteral(":/resource/image/sceneSetting/sceneunused.png");

// The technical-support address shown on the about page.
const char* const kSupportAddress = "support@zorv.example";

// Decodes as UTF-8, which matters because a number of tags and values in the list are Chinese; a
// Latin-1 conversion would garble them. An empty literal gives an empty text.
QString text8(const char* s) { return QString::fromUtf8(s); }

// A row with every text empty: enabled, column and row 0, 36 pixels high, reachable with the knob.
ST_ItemInfo base(int index, const char* tag)
{
    // The arguments are matched by position, and many neighbours are plain empty texts, so two
    // swapped ones would still compile. The other helpers therefore start from this record and set
    // fields by name; if the constructor changes, this is the one call to adapt. The cast accepts
    // every number without checking that `ENUM_MenuIndex` has a name for it, so a mistyped index
    // goes unnoticed here.
    return ST_ItemInfo(QString(), text8(tag), static_cast<ENUM_MenuIndex>(index), true, QString(), QString(), 0, 0,
                       QString(), QString(), QString(), QString(), QString(), QString(), QString(), false,
                       QMap<QString, QString>(), QMap<QString, QString>(), 36, true);
}

// A row without a value of its own: it opens a page or starts an action.
ST_ItemInfo valueless(int index, const char* tag)
{
    // `strCurValue` stays empty as `base` left it; `choice` is the one helper built on this that
    // may fill it.
    ST_ItemInfo r = base(index, tag);
    // Bounds and step are the text "0" rather than empty, so code that converts them gets a
    // number, and the range from 0 to 0 leaves nothing to adjust.
    r.Max = QStringLiteral("0");
    r.Min = QStringLiteral("0");
    // Besides the rows made here, only the arrangement row carries a `strPerBase`, there "1";
    // numbers, options and texts keep the empty text from `base`.
    r.strPerBase = QStringLiteral("1920");
    r.Step = QStringLiteral("0");
    return r;
}

// `icon` is the left-hand picture, given as a file name in the main menu folder. The entries 2 to
// 14 pass one; those from 1000 on leave it out and keep an empty `Icon`.
ST_ItemInfo arrow(int index, const char* tag, const char* icon = nullptr)
{
    ST_ItemInfo r = valueless(index, tag);
    r.IconEx = kArrow;
    // Without this test a row lacking a picture would get the folder path as its `Icon` instead of
    // an empty text, and a check for an empty icon would take it for a picture.
    if (icon != nullptr)
        r.Icon = menuIcon(icon);
    return r;
}

// `chosen` is the flag "1" or "0" and goes into `Choice`, apart from the row's value. The rows
// come in runs with one "1" in each, for example 1067 is "1" while 1068 and 1069 are "0". Nothing
// here enforces that, so when changing a default, move the "1" by hand. The hook icon is set
// whatever the flag says.
ST_ItemInfo choice(int index, const char* tag, const char* chosen, const char* value = "")
{
    ST_ItemInfo r = valueless(index, tag);
    r.IconEx = kHook;
    r.Choice = text8(chosen);
    // Empty for nearly all choice rows; 1072 is the one that passes a value, "0", along with its
    // flag "1".
    r.strCurValue = text8(value);
    return r;
}

// Adds nothing to `valueless`; the separate name lets the list tell rows that do something at
// once, 1061 to 1063, from rows that open a page. They carry neither a left nor a right icon.
ST_ItemInfo action(int index, const char* tag) { return valueless(index, tag); }

// Everything is kept as text, so "0.5" with step "0.1" is stored exactly as written and no
// rounding happens here. Value and bounds are not compared: 3201 starts at "1920" with both bounds
// "0". Nor is the value always one number, since 2375 to 2377 hold dotted addresses and 3215 and
// 3233 hold a single blank. Code that converts `strCurValue` has to allow for these.
ST_ItemInfo number(int index, const char* tag, const char* value, const char* min, const char* max, const char* step)
{
    ST_ItemInfo r = base(index, tag);
    r.IconEx = kEdit;
    r.strCurValue = text8(value);
    r.Min = text8(min);
    r.Max = text8(max);
    r.Step = text8(step);
    return r;
}

// `value` is the key of the selected option, not its label: 1007 has "2", which `kLayouts` turns
// into "Custom". A key that is absent from `options` is stored without complaint, so check the
// default against the table whenever either changes.
ST_ItemInfo option(int index, const char* tag, const char* value, const Options& options)
{
    ST_ItemInfo r = base(index, tag);
    r.IconEx = kDropDown;
    r.strCurValue = text8(value);
    // Every option row starts with step "1"; `withoutStep` takes it away again for the frame rate
    // tables at 3216 to 3231.
    r.Step = QStringLiteral("1");
    // `QMap` orders its keys as texts, not as numbers. With the seventeen entries of
    // `kOutputFrameRates` the order becomes "0", "1", "10", "11" and so on up to "16", then "2".
    // Whoever walks `Params` and wants the order of the table has to sort the keys by their
    // numeric value. A key given twice would keep just its last label.
    for (const auto& o : options) {
        r.Params.insert(text8(o.first), text8(o.second));
        // `Params1` gets the same keys as `Params`, each marked "Enable", so an option can be
        // looked up in both maps with one key. This mark belongs to a single option, while the
        // `Enable` field belongs to the whole row.
        r.Params1.insert(text8(o.first), QStringLiteral("Enable"));
    }
    return r;
}

// Buttons, tips and texts.
ST_ItemInfo text(int index, const char* tag, const char* value, const char* max = "", const char* min = "")
{
    // `IconEx` stays empty here; `popup`, `preset` and `withArrow` put one in afterwards. That is
    // why a plain text row shows no icon on the right.
    ST_ItemInfo r = base(index, tag);
    r.strCurValue = text8(value);
    // Bounds are optional and mostly empty. Where one is given it is the upper one alone, such as
    // "100" for 2004 to 2011 and "50" for the `ColorSample` rows, so `Min` may be empty while
    // `Max` is not.
    r.Max = text8(max);
    r.Min = text8(min);
    r.Step = QStringLiteral("1");
    return r;
}

// Rows that open a pop-up.
ST_ItemInfo popup(int index, const char* tag, const char* max)
{
    // The value is left empty on purpose of the signature: `max` is the fourth parameter of
    // `text`, so the empty text has to be passed to reach it.
    ST_ItemInfo r = text(index, tag, "", max);
    r.IconEx = kPopup;
    return r;
}

// Presets begin as "Blank" and carry an icon on both sides. Their indexes run without a gap, 1026
// for `Preset1` to 1035 for `Preset10`, so the index is 1025 plus the preset's number; keep that
// run closed when adding items near it.
ST_ItemInfo preset(int index, const char* tag)
{
    ST_ItemInfo r = text(index, tag, "Blank");
    r.IconEx = kPopup;
    r.Icon = kPresetIcon;
    return r;
}

// An apply row whose second button's text key stands in `Icon`.
ST_ItemInfo applyReset(int index, const char* secondButton)
{
    // The tag is fixed to "Apply" because the first button is the same on each of these rows; the
    // caller picks only the second one.
    ST_ItemInfo r = text(index, "Apply", "0");
    // Here `Icon` is not a path. Code that loads `Icon` as a picture has to leave out 2378, 2387
    // and 3075. The item that follows each of them, 2379, 2388 and 3076, has the same key as its
    // own tag, so renaming the key means changing both.
    r.Icon = text8(secondButton);
    // The form of `strPixValue` depends on the kind of row: two numbers with a dot here, two with
    // an "x" in `arrangement`, four flag characters in `customPictures`. A reader has to know the
    // row before it splits the text.
    r.strPixValue = QStringLiteral("128.128");
    return r;
}

// `height` replaces the 36 pixels from `base`. The two notes 1064 and 2363 use 72, the height of
// two ordinary rows.
ST_ItemInfo tip(int index, const char* tag, const char* value, unsigned int height)
{
    ST_ItemInfo r = text(index, tag, value);
    r.rowHeight = height;
    // The knob passes over the row, since there is nothing on it to change. `Enable` stays true,
    // so the two flags must not be taken for one another.
    r.selectable = false;
    return r;
}

// The four custom pictures: which of them are set, one flag character each.
ST_ItemInfo customPictures()
{
    // Built on `tip` to get the tall row the knob cannot reach; 108 pixels equal three ordinary
    // rows. The index is fixed in here because the list has just one such row.
    ST_ItemInfo r = tip(2334, "", "1", 108);
    // Four characters, one for each picture, so the length has to stay 4. In this default the
    // fourth flag is "1" and the others are "0".
    r.strPixValue = QStringLiteral("0001");
    return r;
}

// The mosaic arrangement: a tall option row without the drop-down icon, with its pixel base and total.
ST_ItemInfo arrangement(ST_ItemInfo r)
{
    // The row comes in by value, as in the helpers below, so the caller's record is untouched and
    // calls can be nested. `option` has already set the drop-down icon, hence the clearing
    // afterwards.
    r.IconEx.clear();
    r.strPerBase = QStringLiteral("1");
    // The total agrees with the defaults of its neighbours: 3071 selects layout "1", the 2x1
    // picture, and 3072 and 3073 give 1920 by 1080, so 2 * 1920 = 3840 across and 1080 down. It is
    // a fixed text and not computed from them, so a change to one of those defaults has to be
    // carried over here.
    r.strPixValue = QStringLiteral("3840x1080");
    r.rowHeight = 108;
    return r;
}

// Used for rows that depend on another one. 1041 to 1047 start disabled next to the `Status` row
// 1040, which is "0" for Off, and 2381 to 2388 next to 2380 in the same way. 2391 to 2393 are
// disabled while the colour temperature 2390 stands at "Standard". Only the starting state is set
// here, so a changed default of the leading row needs the matching change in its followers.
ST_ItemInfo disabled(ST_ItemInfo r)
{
    r.Enable = false;
    return r;
}

// Used on the option rows whose labels are pictures: 3 for the routing ways and test patterns, 2
// for the mosaic layouts. The other rows keep the 0 from `base`.
ST_ItemInfo withCol(ST_ItemInfo r, int col)
{
    r.Col = col;
    return r;
}

// The unit is kept apart from the value, so `strCurValue` remains a bare "60" that converts to a
// number and the "%" is not part of what is stored in it.
ST_ItemInfo withUnit(ST_ItemInfo r, const char* unit)
{
    r.Unit = text8(unit);
    return r;
}

// `number` has no icon parameter, so the brightness row, the one main menu entry that holds a
// value itself, gets its left picture through this.
ST_ItemInfo withIcon(ST_ItemInfo r, const char* icon)
{
    r.Icon = menuIcon(icon);
    return r;
}

// Differs from `arrow` in what it is put on: a text row keeps its value, its empty bounds and its
// step "1", whereas `arrow` sets bounds and step to "0" and leaves the value empty.
ST_ItemInfo withArrow(ST_ItemInfo r)
{
    r.IconEx = kArrow;
    return r;
}

// Needed for 2329, whose table has a single picture: it is an option row in form, but there is
// nothing to drop down.
ST_ItemInfo withoutIconEx(ST_ItemInfo r)
{
    r.IconEx.clear();
    return r;
}

// An empty step, not "0", so rows treated this way also differ from those of `valueless`. It is
// used on the sixteen rate tables from 3216 on.
ST_ItemInfo withoutStep(ST_ItemInfo r)
{
    r.Step.clear();
    return r;
}

// Options of the option rows: key and label, a label starting with ":/resource/image/" being a picture.
const Options kLayouts = {{"0", "1:1:1"}, {"1", "1:2:1"}, {"2", "Custom"}};
// In each of these tables the keys count up from "0" without a gap, and the defaults in `itemList`
// refer to the keys. Inserting an entry in the middle shifts the meaning of every later key;
// appending at the end leaves the existing ones as they are.
const Options kTransitions = {{"0", "Fade"}, {"1", "Cut"}};
// Shared by all the on and off rows, among them the `Status` rows, so changing a label or key here
// changes every one of them together. "0" is Off throughout.
const Options kOffOn = {{"0", "Off"}, {"1", "On"}};
const Options kDeviceBackups = {{"0", "SetasPrimary"}, {"1", "SetasBackup"}};
const Options kOpt2Modes = {{"0", "Backup"}, {"1", "Copy"}};
const Options kCommunicationModes = {{"0", "LANPreferred"}, {"1", "USBPreferred"}};
// Eight ways, keys "0" to "7". The per-port items 3155, 3160 and so on to 3200 hold the way as a
// plain number with the upper bound "7", so a ninth picture would need those ten bounds raised as
// well.
const Options kRoutingWays = {
    {"0", ":/resource/image/screen/RoutingWay/RoutingWay_00.png"},
    {"1", ":/resource/image/screen/RoutingWay/RoutingWay_01.png"},
    {"2", ":/resource/image/screen/RoutingWay/RoutingWay_02.png"},
    {"3", ":/resource/image/screen/RoutingWay/RoutingWay_03.png"},
    {"4", ":/resource/image/screen/RoutingWay/RoutingWay_04.png"},
    {"5", ":/resource/image/screen/RoutingWay/RoutingWay_05.png"},
    {"6", ":/resource/image/screen/RoutingWay/RoutingWay_06.png"},
    {"7", ":/resource/image/screen/RoutingWay/RoutingWay_07.png"},
};
// Item 2015 starts at "9", which is "60" here. The same rate has other keys elsewhere, "8" in
// `kHdmiOutputFrameRates` and "3" in `kEdidFrameRates`, so a frame rate key means nothing without
// its table.
const Options kOutputFrameRates = {
    {"0", "23.98"}, {"1", "24"}, {"2", "25"}, {"3", "29.97"}, {"4", "30"}, {"5", "47.95"}, {"6", "48"}, {"7", "50"},
    {"8", "59.94"}, {"9", "60"}, {"10", "71.93"}, {"11", "72"}, {"12", "75"}, {"13", "85"}, {"14", "100"},
    {"15", "119.88"}, {"16", "120"},
};
// Keys "0" to "6" name the same inputs as in `kPipSources`; only the main layer has "7" for the
// mosaic as well. Keep the two tables in step, so that a source key can be read alike for all
// layers.
const Options kMainLayerSources = {
    {"0", "HDMI1"}, {"1", "HDMI2"}, {"2", "DVI1"}, {"3", "DVI2"}, {"4", "SDI"}, {"5", "OPT1-1"}, {"6", "OPT1-2"},
    {"7", "MOSAIC"},
};
// The three layers start at "2", "Custom", together with a width of 800 and a height of 600.
const Options kScalingModes = {{"0", "FullScreen"}, {"1", "PixeltoPixel"}, {"2", "Custom"}};
// The label is one higher than the key: "0" reads "1". The layers start with the different keys
// "0", "1" and "2" at 2107, 2117 and 2127, so no two share a priority at first.
const Options kPriorities = {{"0", "1"}, {"1", "2"}, {"2", "3"}};
const Options kPipSources = {
    {"0", "HDMI1"}, {"1", "HDMI2"}, {"2", "DVI1"}, {"3", "DVI2"}, {"4", "SDI"}, {"5", "OPT1-1"}, {"6", "OPT1-2"},
};
// The first three labels are also the tags of 2326 to 2328, the rows that list the pictures of
// each of these types.
const Options kPatternTypes = {
    {"0", "PureColor"}, {"1", "Gradient"}, {"2", "Grid"}, {"3", "VelkorPattern"}, {"4", "Custom"},
};
const Options kPureColours = {
    {"0", ":/resource/image/imageControl/pure_00.png"}, {"1", ":/resource/image/imageControl/pure_01.png"},
    {"2", ":/resource/image/imageControl/pure_02.png"}, {"3", ":/resource/image/imageControl/pure_03.png"},
    {"4", ":/resource/image/imageControl/pure_04.png"}, {"5", ":/resource/image/imageControl/pure_05.png"},
    {"6", ":/resource/image/imageControl/pure_06.png"}, {"7", ":/resource/image/imageControl/pure_07.png"},
};
const Options kGradients = {
    {"0", ":/resource/image/imageControl/grad_00.png"}, {"1", ":/resource/image/imageControl/grad_01.png"},
    {"2", ":/resource/image/imageControl/grad_02.png"}, {"3", ":/resource/image/imageControl/grad_03.png"},
    {"4", ":/resource/image/imageControl/grad_04.png"}, {"5", ":/resource/image/imageControl/grad_05.png"},
    {"6", ":/resource/image/imageControl/grad_06.png"}, {"7", ":/resource/image/imageControl/grad_07.png"},
};
const Options kGrids = {
    {"0", ":/resource/image/imageControl/grid_01.png"}, {"1", ":/resource/image/imageControl/grid_00.png"},
    {"2", ":/resource/image/imageControl/grid_02.png"}, {"3", ":/resource/image/imageControl/grid_03.png"},
    {"4", ":/resource/image/imageControl/grid_04.png"}, {"5", ":/resource/image/imageControl/grid_05.png"},
};
const Options kTestImages = {{"0", ":/resource/image/imageControl/ZorvTestImage.png"}};
// In the three backup tables "0" means no backup and "1" names the partner input, so HDMI1 can be
// backed up by HDMI2 but not by a DVI input. All three rows, 2341 to 2343, start with "0".
const Options kHdmiBackups = {{"0", "N/A"}, {"1", "HDMI2"}};
const Options kDviBackups = {{"0", "N/A"}, {"1", "DVI2"}};
const Options kMosaicBackups = {{"0", "N/A"}, {"1", "MOSAIC(D)"}};
// "Genlock" comes first and moves each input up by one against `kPipSources`: DVI1 is "3" here,
// the default of 2351, but "2" there. A key must not be carried from one table to the other
// unchanged.
const Options kSyncSources = {
    {"0", "Genlock"}, {"1", "HDMI1"}, {"2", "HDMI2"}, {"3", "DVI1"}, {"4", "DVI2"}, {"5", "SDI"}, {"6", "OPT1-1"},
    {"7", "OPT1-2"},
};
const Options kHdmiOutputModes = {{"0", "Monitor"}, {"1", "Video Output"}};
// The nine entries are the same, key for key, as the first nine of `kEdidResolutions`. The default
// "7" is therefore 1920*1080 in both.
const Options kHdmiOutputResolutions = {
    {"0", "1024*768"}, {"1", "1280*720"}, {"2", "1280*1024"}, {"3", "1366*768"}, {"4", "1440*900"},
    {"5", "1600*1200"}, {"6", "1680*1050"}, {"7", "1920*1080"}, {"8", "1920*1200"},
};
const Options kHdmiOutputFrameRates = {
    {"0", "23.98"}, {"1", "24"}, {"2", "25"}, {"3", "29.97"}, {"4", "30"}, {"5", "48"}, {"6", "50"}, {"7", "59.94"},
    {"8", "60"},
};
const Options kAudioOutputs = {
    {"0", "AudioOutputOFF"}, {"1", "AudioOutputMainLay"}, {"2", "AudioOutputPIP1"}, {"3", "AudioOutputPIP2"},
};
const Options k3dFormats = {{"0", "SidebySide"}, {"1", "TopandBottom"}, {"2", "FrameSequential"}};
const Options kEyePriorities = {{"0", "LeftEye"}, {"1", "RightEye"}};
const Options kNetModes = {{"0", "Manual"}, {"1", "Automatic"}};
const Options kColourTemperatures = {{"0", "Standard"}, {"1", "Cool"}, {"2", "Warm"}, {"3", "Custom"}};
const Options kEdidModes = {{"0", "EDIDStandard"}, {"1", "Custom"}};
// The order also numbers the rate tables of the items 3216 to 3231: 3216 plus the key gives the
// item whose tag has that resolution. Key "7", 1920*1080, leads to 3216 + 7 = 3223, and "15",
// 3840*2160, to 3231. An inserted resolution would break this match unless the items move along.
const Options kEdidResolutions = {
    {"0", "1024*768"}, {"1", "1280*720"}, {"2", "1280*1024"}, {"3", "1366*768"}, {"4", "1440*900"},
    {"5", "1600*1200"}, {"6", "1680*1050"}, {"7", "1920*1080"}, {"8", "1920*1200"}, {"9", "1920*2160"},
    {"10", "2048*1080"}, {"11", "2048*1152"}, {"12", "2560*1080"}, {"13", "2560*1600"}, {"14", "3840*1080"},
    {"15", "3840*2160"},
};
const Options kEdidFrameRates = {{"0", "30"}, {"1", "50"}, {"2", "59.94"}, {"3", "60"}};
const Options kCustomEdidFrameRates = {
    {"0", "23.98"}, {"1", "24"}, {"2", "25"}, {"3", "29.97"}, {"4", "30"}, {"5", "47.95"}, {"6", "48"}, {"7", "50"},
    {"8", "59.94"}, {"9", "60"}, {"10", "72"}, {"11", "75"}, {"12", "85"}, {"13", "100"}, {"14", "120"},
};
const Options kMosaicLayouts = {
    {"0", ":/resource/image/mosaic_splice_template/splice_template_1x2.png"},
    {"1", ":/resource/image/mosaic_splice_template/splice_template_2x1.png"},
};
// There is no SDI entry, so OPT1-1 is "4" and OPT1-2 is "5", one lower than in `kPipSources`. The
// first four keys are the same in both.
const Options kArrangementSources = {
    {"0", "HDMI1"}, {"1", "HDMI2"}, {"2", "DVI1"}, {"3", "DVI2"}, {"4", "OPT1-1"}, {"5", "OPT1-2"},
};
// "Audio In" is "1" in this table and the next, so that key reads alike for all inputs; only the
// meaning of "0" differs between HDMI and the others.
const Options kHdmiAudio = {{"0", "Accompanied"}, {"1", "Audio In"}};
const Options kOtherAudio = {{"0", "DontHave"}, {"1", "Audio In"}};
const Options kHdcpPowerOff = {{"0", "PoweroffNotSave"}, {"1", "PoweroffSave"}};
// Each of these lists numbers its own rates from "0", so 60 is "3" here, "2" in `kRates1366x768`
// and "0" in `kRates1440x900`. The defaults at 3216 to 3230 all come out as 60, each through its
// own key; 3231 starts at 30, the single rate in its table.
const Options kRates1024x768 = {{"0", "48"}, {"1", "50"}, {"2", "59.94"}, {"3", "60"}, {"4", "75"}, {"5", "85"}};
// Named after one resolution but shared by four: 1366*768, 1920*1200, 2560*1080 and 2560*1600. A
// rate added for one of them appears for all.
const Options kRates1366x768 = {{"0", "50"}, {"1", "59.94"}, {"2", "60"}};
const Options kRates1440x900 = {{"0", "60"}, {"1", "75"}, {"2", "85"}};
const Options kRates1600x1200 = {{"0", "48"}, {"1", "50"}, {"2", "59.94"}, {"3", "60"}};
const Options kRates1680x1050 = {{"0", "60"}};
const Options kRates2048x1080 = {{"0", "30"}, {"1", "48"}, {"2", "50"}, {"3", "59.94"}, {"4", "60"}};
const Options kRates2048x1152 = {{"0", "30"}, {"1", "60"}};
const Options kRates3840x2160 = {{"0", "30"}};

// Every item in list order, made by the kinds above; 1055 is listed twice with the same record.
std::vector<ST_ItemInfo> itemList()
{
    // The list is made anew on each call, so changes to the returned records do not reach later
    // calls. An item is identified by its index; tags such as `Status` and `Reset` occur many
    // times. Indexes rise but have gaps, so a position in the list cannot be worked out from an
    // index. Since the constants above are used here, the function must not run before they are
    // initialised.
    return {
        withIcon(withUnit(number(1, "ScreenBrightness", "60", "0", "100", "1"), "%"), "01_brightness.png"),
        arrow(2, "ScreenSetting", "02_itellPan.png"),
        arrow(3, "LayerSettings", "03_layer.png"),
        arrow(4, "InputSettings", "04_input.png"),
        arrow(6, "PresetSettings", "05_scene.png"),
        arrow(7, "ImageMosaic", "06_splic.png"),
        arrow(8, "DisplayControl", "07_picControl.png"),
        arrow(9, "AdvancedSetting", "9_advanced.png"),
        arrow(10, "SystemSetting", "system.png"),
        arrow(11, "FactoryReset", "10_factoryReset.png"),
        arrow(12, "CommunicationSettings", "13_Communication.png"),
        arrow(13, "WorkingMode", "14_workingmod.png"),
        arrow(14, "Language", "15_language.png"),
        arrow(1000, "QuickConfiguration"),
        arrow(1001, "LoadCabFiles"),
        popup(1002, "SavetoRVCard", "100"),
        arrow(1003, "MoreSettings"),
        arrow(1004, "MainLayer"),
        arrow(1005, "PIP1"),
        arrow(1006, "PIP2"),
        option(1007, "Layout", "2", kLayouts),
        arrow(1013, "HDMI1"),
        arrow(1014, "HDMI2"),
        arrow(1015, "DVI1"),
        arrow(1016, "DVI2"),
        arrow(1017, "SDI"),
        arrow(1018, "MOSAIC"),
        option(1019, "MainLayerTransition", "0", kTransitions),
        number(1020, "TransitionDuration", "0.5", "0.5", "2.0", "0.1"),
        choice(1021, "Normal", "1"),
        choice(1022, "Freeze", "0"),
        choice(1023, "FTB", "0"),
        number(1024, "FTBDuration", "0", "0.0", "2.0", "0.1"),
        arrow(1025, "TestPattern"),
        preset(1026, "Preset1"),
        preset(1027, "Preset2"),
        preset(1028, "Preset3"),
        preset(1029, "Preset4"),
        preset(1030, "Preset5"),
        preset(1031, "Preset6"),
        preset(1032, "Preset7"),
        preset(1033, "Preset8"),
        preset(1034, "Preset9"),
        preset(1035, "Preset10"),
        option(1040, "Status", "0", kOffOn),
        disabled(number(1041, "TotalHPixels", "128", "64", "32768", "1")),
        disabled(number(1042, "TotalVPixels", "128", "64", "32768", "1")),
        disabled(number(1043, "LoadAreaWidth", "128", "64", "32768", "1")),
        disabled(number(1044, "LoadAreaHeight", "128", "64", "32768", "1")),
        disabled(number(1045, "LoadAreaInitialX", "0", "0", "32768", "1")),
        disabled(number(1046, "LoadAreaInitialY", "0", "0", "32768", "1")),
        disabled(text(1047, "Reset", "0")),
        option(1048, "DeviceBackup", "0", kDeviceBackups),
        arrow(1049, "InputBackup"),
        arrow(1050, "Fn"),
        arrow(1051, "Synchronization"),
        arrow(1052, "HDMIOutput"),
        arrow(1053, "AudioSetting"),
        option(1054, "HDCP", "0", kOffOn),
        option(1055, "LowLatency", "0", kOffOn),
        option(1055, "LowLatency", "0", kOffOn),
        arrow(1056, "Mode3D"),
        option(1057, "OPT2Mode", "0", kOpt2Modes),
        number(1058, "ReturntoHome", "60", "30", "3600", "1"),
        arrow(1059, "SelfTest"),
        arrow(1060, "AboutUs"),
        action(1061, "SaveIP"),
        action(1062, "SaveUserData"),
        action(1063, "ResetAll"),
        tip(1064, "TipReset", "0", 72),
        option(1065, "CommunicationMode", "0", kCommunicationModes),
        arrow(1066, "NetworkSettings"),
        choice(1067, "VideoController", "1"),
        choice(1068, "FiberConverter", "0"),
        choice(1069, "SendingCard", "0"),
        choice(1070, "LanguageEn", "0"),
        choice(1071, "LanguageZh", "1"),
        choice(1072, "", "1", "0"),
        number(2000, "CabinetRow", "1", "1", "255", "1"),
        number(2001, "CabinetCol", "1", "1", "255", "1"),
        number(2002, "PortOneCab", "1", "1", "65535", "1"),
        withCol(option(2003, "FlowWay", "0", kRoutingWays), 3),
        text(2004, "104.rcfgx", "", "100"),
        text(2005, "105.rcfgx", "", "100"),
        text(2006, "106.rcfgx", "", "100"),
        text(2007, "107.rcfgx", "", "100"),
        text(2008, "108.rcfgx", "", "100"),
        text(2009, "109.rcfgx", "", "100"),
        text(2010, "110.rcfgx", "", "100"),
        text(2011, "111.rcfgx", "", "100"),
        arrow(2012, "AdvancedCfg"),
        option(2013, "Mapping", "0", kOffOn),
        arrow(2014, "LEDScreenColor"),
        option(2015, "OutputFrameRate", "9", kOutputFrameRates),
        option(2100, "Status", "1", kOffOn),
        option(2101, "InputSource", "2", kMainLayerSources),
        option(2102, "ScalingMode", "2", kScalingModes),
        number(2103, "HorWidth", "800", "64", "32768", "1"),
        number(2104, "VerHeight", "600", "64", "32768", "1"),
        number(2105, "InitialX", "0", "-32768", "32768", "1"),
        number(2106, "InitialY", "0", "-32768", "32768", "1"),
        option(2107, "Priority", "0", kPriorities),
        arrow(2108, "InputCrop"),
        withUnit(number(2109, "Opacity", "100", "0", "100", "1"), "%"),
        option(2110, "Status", "0", kOffOn),
        option(2111, "InputSource", "2", kPipSources),
        option(2112, "ScalingMode", "2", kScalingModes),
        number(2113, "HorWidth", "800", "64", "32768", "1"),
        number(2114, "VerHeight", "600", "64", "32768", "1"),
        number(2115, "InitialX", "100", "-32768", "32768", "1"),
        number(2116, "InitialY", "50", "-32768", "32768", "1"),
        option(2117, "Priority", "1", kPriorities),
        arrow(2118, "InputCrop"),
        withUnit(number(2119, "Opacity", "100", "0", "100", "1"), "%"),
        option(2120, "Status", "0", kOffOn),
        option(2121, "InputSource", "2", kPipSources),
        option(2122, "ScalingMode", "2", kScalingModes),
        number(2123, "HorWidth", "800", "64", "32768", "1"),
        number(2124, "VerHeight", "600", "64", "32768", "1"),
        number(2125, "InitialX", "200", "-32768", "32768", "1"),
        number(2126, "InitialY", "100", "-32768", "32768", "1"),
        option(2127, "Priority", "2", kPriorities),
        arrow(2128, "InputCrop"),
        withUnit(number(2129, "Opacity", "100", "0", "100", "1"), "%"),
        arrow(2300, "EDID"),
        arrow(2301, "InputColor"),
        option(2302, "LimitedtoFull", "0", kOffOn),
        text(2304, "ColorSample", "RGB4:4:4", "50"),
        arrow(2305, "EDID"),
        arrow(2306, "InputColor"),
        option(2307, "LimitedtoFull", "0", kOffOn),
        text(2309, "ColorSample", "YCbCr 4:4:4", "50"),
        arrow(2310, "EDID"),
        arrow(2311, "InputColor"),
        option(2312, "LimitedtoFull", "0", kOffOn),
        text(2314, "ColorSample", "RGB 4:4:4", "50"),
        arrow(2315, "EDID"),
        arrow(2316, "InputColor"),
        option(2317, "LimitedtoFull", "0", kOffOn),
        text(2319, "ColorSample", "RGB 4:4:4", "50"),
        arrow(2320, "InputColor"),
        text(2322, "ColorSample", "RGB 4:4:4", "50"),
        arrow(2323, "MosaicSplit"),
        option(2324, "MosaicBackup", "0", kOffOn),
        option(2325, "Type", "0", kPatternTypes),
        withCol(option(2326, "PureColor", "5", kPureColours), 3),
        withCol(option(2327, "Gradient", "0", kGradients), 3),
        withCol(option(2328, "Grid", "0", kGrids), 3),
        withoutIconEx(withCol(option(2329, "佐孚测试图", "0", kTestImages), 3)),
        withArrow(text(2330, "自定义", "0")),
        number(2331, "Brightness", "3", "1", "4", "1"),
        number(2332, "Spacing", "5", "1", "8", "1"),
        number(2333, "Speed", "3", "1", "4", "1"),
        customPictures(),
        text(2335, "抓拍", "0"),
        text(2336, "自定义测视图1", "Blank"),
        text(2337, "自定义测视图2", "Blank"),
        text(2338, "自定义测视图3", "Blank"),
        text(2339, "自定义测视图4", "Blank"),
        option(2340, "Status", "0", kOffOn),
        option(2341, "HDMI1", "0", kHdmiBackups),
        option(2342, "DVI1", "0", kDviBackups),
        option(2343, "MOSAIC(H)", "0", kMosaicBackups),
        text(2344, "Reset", "0"),
        choice(2345, "Synchronization", "1"),
        choice(2346, "HDMIOutput", "0"),
        choice(2347, "FTB", "0"),
        option(2350, "Status", "0", kOffOn),
        option(2351, "Source", "3", kSyncSources),
        option(2352, "Mode", "0", kHdmiOutputModes),
        option(2353, "Resolution", "7", kHdmiOutputResolutions),
        option(2354, "FrameRate", "8", kHdmiOutputFrameRates),
        text(2355, "Apply", "0"),
        option(2356, "AudioOutput", "0", kAudioOutputs),
        number(2357, "Volume", "50", "0", "100", "1"),
        withArrow(text(2358, "AudioInput", "0")),
        option(2359, "Status", "0", kOffOn),
        option(2360, "Format3D", "0", k3dFormats),
        option(2361, "EyePriority", "0", kEyePriorities),
        arrow(2362, "MoreSettings"),
        tip(2363, "Tip3D", "0", 72),
        withArrow(text(2364, "ProgramVersion", "")),
        withArrow(text(2365, "FPGA", "正常")),
        withArrow(text(2366, "ARM", "正常")),
        withArrow(text(2367, "MCU", "正常")),
        text(2368, "HardwareVersion", ""),
        text(2369, "", "V1.0.0.0"),
        text(2370, "OfficialWebsite", ""),
        text(2371, "", "OfficialWebsiteContext"),
        text(2372, "TechnicalSupport", ""),
        text(2373, "", kSupportAddress),
        option(2374, "NetMode", "0", kNetModes),
        number(2375, "IPAddress", "192.168.0.10", "0", "100", "1"),
        number(2376, "SubnetMask", "255.255.255.0", "0", "100", "1"),
        number(2377, "Gateway", "192.168.0.1", "0", "100", "1"),
        applyReset(2378, "NetReset"),
        text(2379, "NetReset", "0"),
        option(2380, "Status", "0", kOffOn),
        disabled(number(2381, "EthernetPort", "1", "1", "10", "1")),
        disabled(number(2382, "CabinetRow", "1", "1", "255", "1")),
        disabled(number(2383, "CabinetCol", "1", "1", "255", "1")),
        disabled(number(2384, "HorOffset", "0", "0", "10240", "1")),
        disabled(number(2385, "VerOffset", "0", "0", "8192", "1")),
        disabled(withCol(option(2386, "FlowWay", "0", kRoutingWays), 3)),
        disabled(applyReset(2387, "Reset")),
        disabled(text(2388, "Reset", "0")),
        number(2389, "Gamma", "2.8", "1.0", "4.0", "0.1"),
        option(2390, "ColorTemp", "0", kColourTemperatures),
        disabled(number(2391, "R", "255", "0", "255", "1")),
        disabled(number(2392, "G", "249", "0", "255", "1")),
        disabled(number(2393, "B", "253", "0", "255", "1")),
        text(2394, "Reset", "0"),
        option(3000, "Status", "0", kOffOn),
        number(3001, "HorWidth", "3840", "64", "32768", "1"),
        number(3002, "VerHeight", "1080", "64", "32768", "1"),
        number(3003, "InitialX", "0", "0", "32768", "1"),
        number(3004, "InitialY", "0", "0", "32768", "1"),
        text(3005, "Reset", "0"),
        option(3006, "Status", "0", kOffOn),
        number(3007, "HorWidth", "3840", "64", "32768", "1"),
        number(3008, "VerHeight", "1080", "64", "32768", "1"),
        number(3009, "InitialX", "0", "0", "32768", "1"),
        number(3010, "InitialY", "0", "0", "32768", "1"),
        text(3011, "Reset", "0"),
        option(3012, "Status", "0", kOffOn),
        number(3013, "HorWidth", "3840", "64", "32768", "1"),
        number(3014, "VerHeight", "1080", "64", "32768", "1"),
        number(3015, "InitialX", "0", "0", "32768", "1"),
        number(3016, "InitialY", "0", "0", "32768", "1"),
        text(3017, "Reset", "0"),
        option(3018, "Mode", "0", kEdidModes),
        option(3019, "Resolution", "7", kEdidResolutions),
        option(3020, "FrameRate", "3", kEdidFrameRates),
        text(3021, "Apply", "0"),
        number(3022, "Width", "1920", "800", "4092", "2"),
        number(3023, "Height", "1080", "600", "4092", "1"),
        option(3024, "FrameRate", "9", kCustomEdidFrameRates),
        number(3025, "Brightness", "50", "0", "100", "1"),
        number(3026, "Contrast", "50", "0", "100", "1"),
        number(3027, "Saturation", "50", "0", "100", "1"),
        number(3028, "Hue", "0", "-180", "180", "1"),
        text(3029, "Reset", "0"),
        option(3030, "Mode", "0", kEdidModes),
        option(3031, "Resolution", "7", kEdidResolutions),
        option(3032, "FrameRate", "3", kEdidFrameRates),
        text(3033, "Apply", "0"),
        number(3034, "Width", "1920", "800", "4092", "2"),
        number(3035, "Height", "1080", "600", "4092", "1"),
        option(3036, "FrameRate", "9", kCustomEdidFrameRates),
        number(3037, "Brightness", "50", "0", "100", "1"),
        number(3038, "Contrast", "50", "0", "100", "1"),
        number(3039, "Saturation", "50", "0", "100", "1"),
        number(3040, "Hue", "0", "-180", "180", "1"),
        text(3041, "Reset", "0"),
        option(3042, "Mode", "0", kEdidModes),
        option(3043, "Resolution", "7", kEdidResolutions),
        option(3044, "FrameRate", "3", kEdidFrameRates),
        text(3045, "Apply", "0"),
        number(3046, "Width", "1920", "800", "4092", "2"),
        number(3047, "Height", "1080", "600", "4092", "1"),
        option(3048, "FrameRate", "9", kCustomEdidFrameRates),
        number(3049, "Brightness", "50", "0", "100", "1"),
        number(3050, "Contrast", "50", "0", "100", "1"),
        number(3051, "Saturation", "50", "0", "100", "1"),
        number(3052, "Hue", "0", "-180", "180", "1"),
        text(3053, "Reset", "0"),
        option(3054, "Mode", "0", kEdidModes),
        option(3055, "Resolution", "7", kEdidResolutions),
        option(3056, "FrameRate", "3", kEdidFrameRates),
        text(3057, "Apply", "0"),
        number(3058, "Width", "1920", "800", "4092", "2"),
        number(3059, "Height", "1080", "600", "4092", "1"),
        option(3060, "FrameRate", "9", kCustomEdidFrameRates),
        number(3061, "Brightness", "50", "0", "100", "1"),
        number(3062, "Contrast", "50", "0", "100", "1"),
        number(3063, "Saturation", "50", "0", "100", "1"),
        number(3064, "Hue", "0", "-180", "180", "1"),
        text(3065, "Reset", "0"),
        number(3066, "Brightness", "50", "0", "100", "1"),
        number(3067, "Contrast", "50", "0", "100", "1"),
        number(3068, "Saturation", "50", "0", "100", "1"),
        number(3069, "Hue", "0", "-180", "180", "1"),
        text(3070, "Reset", "0"),
        withCol(option(3071, "MosaicLayout", "1", kMosaicLayouts), 2),
        number(3072, "Width", "1920", "64", "2048", "1"),
        number(3073, "Height", "1080", "64", "2048", "1"),
        arrangement(option(3074, "Arrangement", "2", kArrangementSources)),
        applyReset(3075, "Reset"),
        text(3076, "Reset", "0"),
        number(3077, "RightEyeStart", "960", "0", "8192", "1"),
        number(3078, "SignalDelayTime", "7000", "0", "20000", "1"),
        option(3079, "ThirdPartyEmitter", "0", kOffOn),
        option(3080, "HDMI1", "0", kHdmiAudio),
        option(3081, "HDMI2", "0", kHdmiAudio),
        option(3082, "DVI1", "0", kOtherAudio),
        option(3083, "DVI2", "0", kOtherAudio),
        option(3084, "SDI", "0", kOtherAudio),
        option(3085, "OPT1-1", "0", kOtherAudio),
        option(3086, "OPT1-2", "0", kOtherAudio),
        option(3087, "MOSAIC", "0", kOtherAudio),
        option(3088, "HDCPStatus", "1", kHdcpPowerOff),
        text(3089, "ClearAllPara", ""),
        option(3090, "StartupScreen", "1", kOffOn),
        option(3091, "ManufacturerLogo", "1", kOffOn),
        number(3138, "快捷/高级配屏标志", "0", "", "", "1"),
        number(3139, "主窗口自定义缩放宽度", "800", "64", "32768", "1"),
        number(3140, "主窗口自定义缩放高度", "600", "64", "32768", "1"),
        number(3141, "主窗口自定义缩放水平起始", "0", "-32767", "32768", "1"),
        number(3142, "主窗口自定义缩放垂直起始", "0", "-32767", "32768", "1"),
        number(3143, "PIP1自定义缩放宽度", "800", "64", "32768", "1"),
        number(3144, "PIP1自定义缩放高度", "600", "64", "32768", "1"),
        number(3145, "PIP1自定义缩放水平起始", "0", "-32767", "32768", "1"),
        number(3146, "PIP1自定义缩放垂直起始", "0", "-32767", "32768", "1"),
        number(3147, "PIP2自定义缩放宽度", "800", "64", "32768", "1"),
        number(3148, "PIP2自定义缩放高度", "600", "64", "32768", "1"),
        number(3149, "PIP2自定义缩放水平起始", "0", "-32767", "32768", "1"),
        number(3150, "PIP2自定义缩放垂直起始", "0", "-32767", "32768", "1"),
        number(3151, "高级配屏网口1行数", "1", "1", "255", "1"),
        number(3152, "高级配屏网口1列数", "1", "1", "255", "1"),
        number(3153, "高级配屏网口1水平起始", "0", "0", "8192", "1"),
        number(3154, "高级配屏网口1垂直起始", "0", "0", "8192", "1"),
        number(3155, "高级配屏网口1走线方式", "0", "0", "7", "1"),
        number(3156, "高级配屏网口2行数", "1", "1", "255", "1"),
        number(3157, "高级配屏网口2列数", "1", "1", "255", "1"),
        number(3158, "高级配屏网口2水平起始", "0", "0", "8192", "1"),
        number(3159, "高级配屏网口2垂直起始", "0", "0", "8192", "1"),
        number(3160, "高级配屏网口2走线方式", "0", "0", "7", "1"),
        number(3161, "高级配屏网口3行数", "1", "1", "255", "1"),
        number(3162, "高级配屏网口3列数", "1", "1", "255", "1"),
        number(3163, "高级配屏网口3水平起始", "0", "0", "8192", "1"),
        number(3164, "高级配屏网口3垂直起始", "0", "0", "8192", "1"),
        number(3165, "高级配屏网口3走线方式", "0", "0", "7", "1"),
        number(3166, "高级配屏网口4行数", "1", "1", "255", "1"),
        number(3167, "高级配屏网口4列数", "1", "1", "255", "1"),
        number(3168, "高级配屏网口4水平起始", "0", "0", "8192", "1"),
        number(3169, "高级配屏网口4垂直起始", "0", "0", "8192", "1"),
        number(3170, "高级配屏网口4走线方式", "0", "0", "7", "1"),
        number(3171, "高级配屏网口5行数", "1", "1", "255", "1"),
        number(3172, "高级配屏网口5列数", "1", "1", "255", "1"),
        number(3173, "高级配屏网口5水平起始", "0", "0", "8192", "1"),
        number(3174, "高级配屏网口5垂直起始", "0", "0", "8192", "1"),
        number(3175, "高级配屏网口5走线方式", "0", "0", "7", "1"),
        number(3176, "高级配屏网口6行数", "1", "1", "255", "1"),
        number(3177, "高级配屏网口6列数", "1", "1", "255", "1"),
        number(3178, "高级配屏网口6水平起始", "0", "0", "8192", "1"),
        number(3179, "高级配屏网口6垂直起始", "0", "0", "8192", "1"),
        number(3180, "高级配屏网口6走线方式", "0", "0", "7", "1"),
        number(3181, "高级配屏网口7行数", "1", "1", "255", "1"),
        number(3182, "高级配屏网口7列数", "1", "1", "255", "1"),
        number(3183, "高级配屏网口7水平起始", "0", "0", "8192", "1"),
        number(3184, "高级配屏网口7垂直起始", "0", "0", "8192", "1"),
        number(3185, "高级配屏网口7走线方式", "0", "0", "7", "1"),
        number(3186, "高级配屏网口8行数", "1", "1", "255", "1"),
        number(3187, "高级配屏网口8列数", "1", "1", "255", "1"),
        number(3188, "高级配屏网口8水平起始", "0", "0", "8192", "1"),
        number(3189, "高级配屏网口8垂直起始", "0", "0", "8192", "1"),
        number(3190, "高级配屏网口8走线方式", "0", "0", "7", "1"),
        number(3191, "高级配屏网口9行数", "1", "1", "255", "1"),
        number(3192, "高级配屏网口9列数", "1", "1", "255", "1"),
        number(3193, "高级配屏网口9水平起始", "0", "0", "8192", "1"),
        number(3194, "高级配屏网口9垂直起始", "0", "0", "8192", "1"),
        number(3195, "高级配屏网口9走线方式", "0", "0", "7", "1"),
        number(3196, "高级配屏网口10行数", "1", "1", "255", "1"),
        number(3197, "高级配屏网口10列数", "1", "1", "255", "1"),
        number(3198, "高级配屏网口10水平起始", "0", "0", "8192", "1"),
        number(3199, "高级配屏网口10垂直起始", "0", "0", "8192", "1"),
        number(3200, "高级配屏网口10走线方式", "0", "0", "7", "1"),
        number(3201, "输入拼接模式0宽度暂存", "1920", "0", "0", "1"),
        number(3202, "输入拼接模式0高度暂存", "1080", "0", "0", "1"),
        number(3203, "输入拼接模式0源暂存", "2", "0", "0", "1"),
        number(3204, "输入拼接模式1宽度暂存", "1920", "0", "0", "1"),
        number(3205, "输入拼接模式1高度暂存", "1080", "0", "0", "1"),
        number(3206, "输入拼接模式1源暂存", "2", "0", "0", "1"),
        number(3207, "切源特效暂存", "0", "0", "0", "1"),
        number(3208, "FN模式暂存", "0", "0", "0", "1"),
        number(3209, "输出模式暂存", "0", "0", "0", "1"),
        number(3210, "设备工作模式暂存", "0", "0", "0", "1"),
        number(3211, "软件配屏标志暂存", "0", "0", "0", "1"),
        number(3212, "DHCP获取完成标志暂存", "0", "0", "0", "1"),
        number(3213, "3D视频源格式左右", "960", "0", "0", "1"),
        number(3214, "3D视频源格式上下", "540", "0", "0", "1"),
        number(3215, "3D视频源格式前后帧率", " ", "0", "0", "1"),
        withoutStep(option(3216, "1024*768帧率表", "3", kRates1024x768)),
        withoutStep(option(3217, "1280*720帧率表", "8", kHdmiOutputFrameRates)),
        withoutStep(option(3218, "1280*1024帧率表", "3", kRates1024x768)),
        withoutStep(option(3219, "1366*768帧率表", "2", kRates1366x768)),
        withoutStep(option(3220, "1440*900帧率表", "0", kRates1440x900)),
        withoutStep(option(3221, "1600*1200帧率表", "3", kRates1600x1200)),
        withoutStep(option(3222, "1680*1050帧率表", "0", kRates1680x1050)),
        withoutStep(option(3223, "1920*1080帧率表", "8", kHdmiOutputFrameRates)),
        withoutStep(option(3224, "1920*1200帧率表", "2", kRates1366x768)),
        withoutStep(option(3225, "1920*2160帧率表", "8", kHdmiOutputFrameRates)),
        withoutStep(option(3226, "2048*1080帧率表", "4", kRates2048x1080)),
        withoutStep(option(3227, "2048*1152帧率表", "1", kRates2048x1152)),
        withoutStep(option(3228, "2560*1080帧率表", "2", kRates1366x768)),
        withoutStep(option(3229, "2560*1600帧率表", "2", kRates1366x768)),
        withoutStep(option(3230, "3840*1080帧率表", "3", kEdidFrameRates)),
        withoutStep(option(3231, "3840*2160帧率表", "0", kRates3840x2160)),
        number(3232, "锁屏", "0", "0", "0", "1"),
        number(3233, "设备首次语言设置", " ", "0", "0", "1"),
    };
}

// Turns the list into a map for lookup by index. `insert` replaces an existing entry, so with a
// repeated index the later record wins silently. For 1055 that changes nothing, as both records
// are equal, but a new item given a number already in use would push the old one out.
QMap<ENUM_MenuIndex, ST_ItemInfo> itemTable()
{
    QMap<ENUM_MenuIndex, ST_ItemInfo> table;
    // The loop keeps the temporary vector alive until it ends, so the references into it remain
    // valid. `std::move` by itself is only a cast, so `r.Index` is still intact when the key is
    // taken from it.
    for (ST_ItemInfo& r : itemList())
        table.insert(r.Index, std::move(r));
    return table;
}

} // namespace

// Filled during static initialisation, and it has to stay below every constant the list uses. The
// order between source files is not fixed, so a global object elsewhere must not read it from its
// own constructor. It is not const: a write to it changes the defaults for the rest of the run,
// while `itemList` still gives the original records.
QMap<ENUM_MenuIndex, ST_ItemInfo> g_MenuXmlConfig = itemTable();

// Counts the list and not the map, so 1055 counts twice and the result is one more than the size
// `g_MenuXmlConfig` starts with. Each call builds all the records just to count them, so keep the
// result instead of calling this in a loop.
int menuItemListSize() { return static_cast<int>(itemList().size()); }

} // namespace ZORV
