/*
 * Prepares the panel's start state and answers reads and writes of values by item index. Ordinary
 * items live in the item store; process data lives in an array here, where processField decides
 * slot, width and readability for both reading and saving. Initialize needs the store and the home
 * windows registered beforehand, because it looks the windows up once and connects the signals to
 * the main one. InitdefaultValue relies on that and comes after it. Dialogs go through a runner
 * handed in from outside, which creates, runs and disposes of them.
 */
#include "paraprocess.h"

#include "driverutil.h"
#include "main.h"
#include "menuanalysis.h"
#include "zorv_sysconf.h"

#include <QDebug>

#include <cstring>

namespace ZORV {

namespace {

// Shared by all processors and null until SetDialogRunner is called. It is not deleted here, so
// whoever hands it in keeps it alive.
DialogRunner* g_dialogRunner = nullptr;

// Where a process-data item is kept: its field (a slot of the store), the field's width in bits, and whether
// GetParaFromIndex returns it. Items without a field have width 0.
struct ProcessField {
    int slot;
    int bits;
    bool returned;
};

ProcessField processField(int index)
{
    const auto field = [](int i, int bits, bool returned) {
        return ProcessField {i - items::kFirstProcessValue, bits, returned};
    };
    // The range is tested before a slot is computed, since an index below the first process value
    // would give a negative one.
    if (index < items::kFirstProcessValue || index > items::kLastKeptProcessValue)
        return {0, 0, false};
    // These two have no field: processValue gives 0 for them and SaveProcessData drops what is
    // written.
    if (index == 3242 || index == 3245)
        return {0, 0, false};
    // Saving 1920 under 3243 makes 3237 read 1920 as well; the last writer of either index wins.
    if (index == 3243) // the bypass report shares the output width and height
        return field(3237, 16, true);
    if (index == 3244)
        return field(3238, 16, true);
    if (index <= 3246)
        return field(index, 16, true);
    if (index <= 3309) { // input slot k: code, interlaced, state, width, height, period, colour space
        // The seven fields repeat for nine inputs, 3247 to 3309. Index 3259 gives 12 % 7 = 5, the
        // 16-bit period of slot 1.
        static constexpr int kSlotBits[7] = {8, 8, 8, 16, 16, 16, 8};
        return field(index, kSlotBits[(index - 3247) % 7], true);
    }
    // Indexes 3320 to 3389 are stored, but GetParaFromIndex answers them with an empty string;
    // processValue still returns their number.
    if (index <= 3389) // port link, backup and activity states: only the links are read back
        return field(index, 8, index <= 3319);
    return field(index, 8, true);
}

} // namespace

bool ParaProcess::init_20m_flg = false;
bool ParaProcess::bHaveSDI = false;
int ParaProcess::m_CopySceneNum = 0;

// Clears the whole struct first, so fields not named below start at 0. These values hold until
// InitReadParaFrom20M reads the general record over them.
GeneralVal_T ParaProcess::GeneralDefaults()
{
    GeneralVal_T g;
    std::memset(&g, 0, sizeof g);
    g.SourceEffect = 0;
    g.SourceEffectTime = 50;
    g.DispMode = 0;
    g.TestPatten = 0xFF;
    for (int i = 0; i < 4; ++i) {
        g.IpAdr[i] = 255;
        g.SubMask[i] = 255;
        g.GateWay[i] = 255;
    }
    g.DhcpEn = 0;
    g.FtbSupport = 1;
    g.FtbTime = 0;
    g.TestBriValue = 2;
    g.TestSpaceValue = 4;
    g.TestSpdValue = 2;
    g.AudioVolume = 50;
    return g;
}

ParaProcess::ParaProcess(ENUM_ObjectIndex index) : ZorvObject(index, nullptr), m_stGeneralVal(GeneralDefaults())
{
    m_stLoadScene = {0, 0};
    // The other blocks are undefined until the first load; zero rather than indeterminate bytes.
    std::memset(&m_st3DPara, 0, sizeof m_st3DPara);
    // Clearing by bytes, like the later flash reads into these blocks, needs plain data types: a
    // QString member added to one would be corrupted.
    std::memset(&m_stOutResPara, 0, sizeof m_stOutResPara);
    std::memset(&m_stInputBackupPara, 0, sizeof m_stInputBackupPara);
    std::memset(&m_stInputSetPara, 0, sizeof m_stInputSetPara);
    std::memset(&m_stScreenPara, 0, sizeof m_stScreenPara);
    std::memset(&m_stWindowPara, 0, sizeof m_stWindowPara);
    std::memset(&m_stImageQualityPara, 0, sizeof m_stImageQualityPara);
    std::memset(&m_stWindowCutPara, 0, sizeof m_stWindowCutPara);
    std::memset(&m_stInputMosaicPara, 0, sizeof m_stInputMosaicPara);
    std::memset(&m_stInputResPara, 0, sizeof m_stInputResPara);
}

bool ParaProcess::BuildHandshake(const ZorvObject*, QMap<QString, QString>) { return false; }

void ParaProcess::InsertObject(ENUM_ObjectIndex index, ZorvObject* object) { CreateObjectToPool(index, object); }

// Looked up at each call rather than kept, so a store registered later is used at once. Null when
// the registered object is missing or of another class.
MenuAnalysis* ParaProcess::store() const
{
    return dynamic_cast<MenuAnalysis*>(GetObjectFromPool(ENUM_MENUANALYSIS));
}

uint32_t ParaProcess::processValue(int index) const
{
    const ProcessField field = processField(index);
    return field.bits == 0 ? 0 : m_processData[static_cast<size_t>(field.slot)];
}

// Missing or non-numeric text becomes 0, and a negative number wraps: "-1" gives 4294967295.
uint32_t ParaProcess::item(int index)
{
    return static_cast<uint32_t>(GetParaFromIndex(static_cast<ENUM_MenuIndex>(index)).toInt());
}

// ---------------------------------------------------------------------------------------------------------------
// Start-up

bool ParaProcess::Initialize()
{
    const auto mark = [](const char* step, int line) { startupMark(step, line); };
    mark("<- ParaProcess::Initialize 11111111 ,line:", __LINE__);
    // Each cast gives null when the window is not registered or lacks the interface, so later uses
    // test the pointer first.
    m_pMainWindow = dynamic_cast<MainWindowAccess*>(GetObjectFromPool(ENUM_MAINWINDOW));
    m_pMainWindow2 = dynamic_cast<MainWindow2Access*>(GetObjectFromPool(ENUM_MAINWINDOW2));
    m_pMainWindowFiber = dynamic_cast<MainWindowFiberAccess*>(GetObjectFromPool(ENUM_MAINWINDOW_FIBER));

    mark("<- ParaProcess::Initialize 22222222 ,line:", __LINE__);
    m_mapInputName = {{"0", "HDMI1"},  {"1", "HDMI2"},  {"2", "DVI1"},   {"3", "DVI2"},
                      {"4", "SDI"},    {"5", "OPT1-1"}, {"6", "OPT1-2"}, {"7", "MOSAIC"}};
    m_mapSourceTypeName = {{0x00, "DVI"},     {0x10, "HDMI1.0"},    {0x20, "VGA"},      {0x30, "SDI "},
                           {0x34, "SDI MOSAIC"}, {0x40, "CVBS"},    {0x50, "Dual DVI"}, {0x60, "HDMI1.4"},
                           {0x70, "DP1.1"},   {0x80, "DP1.2"},      {0x90, "HDMI2.0"},  {0xB0, "EXT"},
                           {0xA0, "USB-DRIVE"}, {0xE0, "MOSAIC"},   {0xF0, "Demo"}};

    mark("<- ParaProcess::Initialize 33333333 ,line:", __LINE__);
    MenuAnalysis* menu = store();
    // Without a store, start-up ends here with the signals unconnected and the process data not
    // cleared.
    if (menu == nullptr) {
        qDebug() << "pmenu is null";
        return false;
    }

    mark("<- ParaProcess::Initialize 44444444 ,line:", __LINE__);
    // Kind "0" switches the first dialog off and the second on; any other text, an empty one
    // included, does the reverse. CreateDialog makes no box for an entry whose flag is off.
    const bool quick = GetParaFromIndex(items::kScreenConfigKind) == QLatin1String("0");
    g_dialogConfig[items::kQuickConfiguration].flag = !quick;
    g_dialogConfig[items::kAdvancedCfgEntry].flag = quick;

    mark("<- ParaProcess::Initialize 55555555 ,line:", __LINE__);
    if (sysconf_openenv() == 0) {
        const char* text = sysconf_getenv("ver_rootfs");
        const QString version = text != nullptr ? QString::fromUtf8(text) : QString();
        qDebug().noquote() << "strRootfsVersion" << version;
        // The text was copied into a QString, so it does not depend on the environment closed
        // below. An empty version leaves the stored item alone.
        if (!version.isEmpty())
            menu->UpdataItemCurValue(items::kRootfsVersion, version);
        sysconf_closeenv();
    }

    mark("<- ParaProcess::Initialize 66666666 ,line:", __LINE__);
    const auto value = [menu](int index, const char* text) {
        menu->UpdataItemCurValue(static_cast<ENUM_MenuIndex>(index), QString::fromUtf8(text));
    };
    // The fixed values from here on replace whatever these items held in the store before.
    for (int index : {3018, 3030, 3042, 3054})
        value(index, "0");
    for (int index : {2304, 2309, 2314, 2319})
        value(index, "RGB 4:4:4");
    value(2322, "YCbCr 4:2:2");
    for (int index : {2108, 2118, 2128})
        menu->UpdataItemEnable(static_cast<ENUM_MenuIndex>(index), false);
    // Normal is selected and freeze and fade-to-black are not, which agrees with display mode 0
    // once the process data is cleared below.
    menu->UpdataItemCurChoice(items::kNormal, SELECTED);
    menu->UpdataItemEnable(items::kFreeze, true);
    menu->UpdataItemCurChoice(items::kFreeze, UNSELECTED);
    menu->UpdataItemEnable(items::kFadeToBlack, true);
    menu->UpdataItemCurChoice(items::kFadeToBlack, UNSELECTED);
    menu->UpdataItemEnable(items::kTestPattern, true);
    value(2325, "0");
    value(2326, "5");
    value(2327, "0");
    value(2328, "0");
    value(2331, "3");
    value(2332, "5");
    value(2333, "3");

    mark("<- ParaProcess::Initialize 77777777 ,line:", __LINE__);
    if (GetParaFromIndex(items::kHdcpStatus) == QLatin1String("0"))
        value(1054, "0");
    // The stored Fn function names one of the five Fn rows; any other number names no row.
    const uint32_t fn = item(3208);
    // The five rows must keep consecutive item numbers: 3 selects the fourth row. A negative
    // stored number has wrapped to a huge one and fails this test too.
    if (fn <= 4)
        menu->UpdataItemCurChoice(mi(items::kFnSynchronization + static_cast<int>(fn)), SELECTED);

    mark("<- ParaProcess::Initialize 88888888 ,line:", __LINE__);
    // By name: the home window is a widget of its own, found in the registry.
    QObject* window = GetObjectFromPool(ENUM_MAINWINDOW);
    // Signals and slots are matched by text at run time, so renaming a window slot compiles but
    // breaks its connection. Run Initialize once only: a second run would connect everything again
    // and deliver each signal twice.
    const auto queued = [this, window](const char* signal, const char* slot) {
        if (window != nullptr)
            connect(this, signal, window, slot, Qt::QueuedConnection);
    };
    queued(SIGNAL(signal_sync_state(qint8, QString)), SLOT(slot_SetSynModeState(qint8, QString)));
    queued(SIGNAL(signal_sync_state(qint32)), SLOT(slot_SetSynModeState(qint32)));
    queued(SIGNAL(signal_window_state(qint32, qint32)), SLOT(slot_SetWinodwState(qint32, qint32)));
    queued(SIGNAL(signal_factory_reset()), SLOT(slot_FactoryRest()));
    queued(SIGNAL(signal_soft_calibrate(quint8)), SLOT(slot_soft_calibrate(quint8)));
    queued(SIGNAL(signal_createdialog()), SLOT(slot_CreateDialog()));
    queued(SIGNAL(signal_popup_window(quint32)), SLOT(slot_popup_window(quint32)));
    queued(SIGNAL(signal_return_main(bool)), SLOT(slot_ReturnToMainSoft(bool)));
    // Values saved before this point are lost, so device reports count only from here on.
    m_processData.fill(0);
    m_aucOpt1BackupState.fill(0);
    m_aucOpt2BackupState.fill(0);
    queued(SIGNAL(signal_Update_LedState()), SLOT(UpdateSourceLedStatus()));
    queued(SIGNAL(signal_Layer_state(qint32, qint32)), SLOT(slot_SetLayerState(qint32, qint32)));
    queued(SIGNAL(signal_SetRes_state(qint32, QString)), SLOT(slot_SetResState(qint32, QString)));
    mark("<- ParaProcess::Initialize 99999999 ,line:", __LINE__);
    return true;
}

// Needs Initialize first, for the connections and the window pointer. The layer states are queued:
// on the GUI thread they reach the window after the direct calls below.
void ParaProcess::InitdefaultValue()
{
    for (qint32 layer = 0; layer < 3; ++layer)
        emit signal_Layer_state(layer, 1);
    if (m_pMainWindow == nullptr)
        return;
    for (int port = 0; port < 10; ++port)
        m_pMainWindow->SetNetState(port, 0);
    m_pMainWindow->SetSynModeState(1);
    m_pMainWindow->SetConnectState(2);
}

void ParaProcess::InitReadParaFrom20M()
{
    startupMark("<- InitReadParaFrom20M start ", __LINE__);
    driverutil* flash = driverutil::getInstance();
    // Each block straight into its member: a block whose reads all fail keeps what the member held.
    const auto read = [flash](uint32_t address, uint32_t length, void* member) {
        // The reader is given no member size, so each length constant must fit its member, or the
        // read would run past the end.
        flash->ReadDataFromFile(address, length, static_cast<unsigned char*>(member));
    };
    using namespace zorv;
    read(kFlashGeneralRecord, kFlashGeneralRecordLength, &m_stGeneralVal);
    read(kFlash3DRecord, kFlash3DRecordLength, &m_st3DPara);
    read(kFlashPreviewOutputFlag, kFlashPreviewOutputFlagLength, &m_ucPvwOutputChangeFlg);
    read(kFlashLoadSceneRecord, kFlashLoadSceneRecordLength, &m_stLoadScene);
    read(kFlashOutputResRecord, kFlashOutputResRecordLength, &m_stOutResPara);
    read(kFlashInputBackupRecord, kFlashInputBackupRecordLength, &m_stInputBackupPara);
    read(kFlashInputSetRecord, kFlashInputSetRecordLength, &m_stInputSetPara);
    read(kFlashScreenRecord, kFlashScreenRecordLength, &m_stScreenPara);
    read(kFlashWorkingScene, kFlashSceneSlotLength, m_aucWorkScene.data());
    startupMark("<- InitReadParaFrom20M end ", __LINE__);
}

// ---------------------------------------------------------------------------------------------------------------
// Values

bool ParaProcess::GetInfoFromIndex(ENUM_MenuIndex index, ST_ItemInfo& record)
{
    // The result is true even when no record was copied; `record` then keeps what the caller put
    // in it.
    MenuAnalysis* menu = store();
    if (menu != nullptr && index <= items::kLastStoreItem)
        menu->GetMenuItem(index, record);
    return true;
}

QString ParaProcess::GetParaFromIndex(ENUM_MenuIndex index)
{
    // Indexes outside the process range are answered by the store, with empty text when there is
    // none. Those inside come from the array as decimal text.
    if (index < items::kFirstProcessValue || index > items::kLastProcessValue) {
        QString value;
        if (MenuAnalysis* menu = store())
            menu->GetItemCurValue(index, value);
        return value;
    }
    const ProcessField field = processField(index);
    if (field.bits == 0 || !field.returned)
        return QString();
    return QString::number(m_processData[static_cast<size_t>(field.slot)]);
}

int ParaProcess::SaveProcessData(QString value, ENUM_MenuIndex index)
{
    const ProcessField field = processField(index);
    if (field.bits == 0)
        return 0;
    const auto number = static_cast<uint32_t>(value.toInt());
    // Only the field's low bits are kept: "300" in an 8-bit field is stored as 44, and "-1" in a
    // 16-bit one as 65535.
    m_processData[static_cast<size_t>(field.slot)] = static_cast<uint16_t>(number & ((1u << field.bits) - 1));
    if (index == items::kDisplayMode && m_pMainWindow != nullptr) {
        // Display mode 0 normal, 1 freeze, 2 black, 3 test pattern; the banner numbers them otherwise.
        static const QMap<QString, int> kBanner = {{"0", 0}, {"1", 2}, {"2", 3}, {"3", 1}};
        // The lookup uses the text as passed, not the stored number; text outside the table shows
        // banner 0.
        m_pMainWindow->SetTestMode(kBanner.value(value, 0));
    }
    return 0;
}

// ---------------------------------------------------------------------------------------------------------------
// Dialogs

void ParaProcess::SetDialogRunner(DialogRunner* runner) { g_dialogRunner = runner; }

DialogRunner* ParaProcess::dialogRunner() { return g_dialogRunner; }

dialog_msgBox* ParaProcess::CreateDialog(ENUM_MenuIndex key, const QString& text)
{
    // While a production test runs with the main menu registered, only the test's result dialog
    // may appear.
    if (GetObjectFromPool(ENUM_MAIN_MENU) != nullptr && g_dialogRunner != nullptr
        && g_dialogRunner->ProductionTestRunning() && key != dialogs::kFactoryTestResult)
        return nullptr;
    // Only an enabled entry of type 2 gives a message box.
    const ST_DialogInfo info = g_dialogConfig[key];
    if (!info.flag || info.type != 2)
        return nullptr;
    if (g_dialogRunner == nullptr) {
        qDebug() << "CreateDialog: no message box maker, dialog" << key << "not shown";
        return nullptr;
    }
    return g_dialogRunner->CreateFor(key, this, info, text);
}

int ParaProcess::RunDialog(ENUM_MenuIndex key, const QString& text)
{
    dialog_msgBox* box = CreateDialog(key, text);
    // -1 means no box was made, so no answer was given. A box implies a runner, because
    // CreateDialog returns null without one; an override must keep to that, since the runner is
    // used unchecked below.
    if (box == nullptr)
        return -1;
    const int answer = g_dialogRunner->Exec(box);
    g_dialogRunner->Dispose(box, false);
    return answer;
}

} // namespace ZORV
