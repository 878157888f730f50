// The three home windows: every setter (argument, what is shown, result), the per-port rule that a state shown
// is not drawn again, the display ticks (IP and device name, hot-backup and activity blinking), what Init leaves
// on the screen, the key LEDs of the inputs and layers, and the lock indicator in both languages.

#include "screens.h"

#include "dialog_lock.h"
#include "ui_mainwindow.h"
#include "ui_mainwindow2.h"
#include "ui_mainwindowfiber.h"

#include <QCoreApplication>
#include <QLabel>
#include <QTimer>
#include <QTranslator>

#include <functional>
#include <ostream>

namespace {

using namespace zorv::fpxtest;
using namespace ZORV;

const QString kMw = QStringLiteral("mainWindow/");

// Gives a picture's name in the form that backgroundOf() and pixmapOf() return: the resource path
// after ":/resource/image/", such as "mainWindow/lock.png".
QString mw(const char* name) { return kMw + QString::fromLatin1(name); }

QStringList repeated(int n, const QString& s)
{
    QStringList list;
    for (int i = 0; i < n; ++i)
        list.append(s);
    return list;
}

// isVisible() would be false for every label of a window that is not on the screen; isHidden()
// tells whether the widget itself was hidden, whatever its parents do.
QString shownOrHidden(const QWidget* w) { return w->isHidden() ? QStringLiteral("hidden") : QStringLiteral("shown"); }

// Calls the slot by name through the meta-object, so a tick needs neither the timer nor a wait,
// and the slot need not be public. The call is direct in the same thread, so labels can be read
// right after. The assertion ends only this helper; the test goes on.
void tick(QObject* window, const char* slot = "slot_Twinkledisplay")
{
    ASSERT_TRUE(QMetaObject::invokeMethod(window, slot));
}

// Builds a new PanelWorld with all three windows for each test, so that a test starts from the
// look that Init() leaves. Many expected values below, above all those of refused calls, are that
// start look.
class HomeWindows : public FpxTest {
protected:
    void SetUp() override
    {
        FpxTest::SetUp();
        m_world.reset(new PanelWorld);
        // A fatal failure in SetUp() keeps the test body from running, so the tests can rely on
        // all three windows having been initialised.
        ASSERT_TRUE(m_world->initResults[0]);
        ASSERT_TRUE(m_world->initResults[1]);
        ASSERT_TRUE(m_world->initResults[2]);
    }
    void TearDown() override
    {
        m_world.reset();
        FpxTest::TearDown();
    }

    MainWindow& home() { return *m_world->home; }
    // form() gives the window's generated form, so tests read its labels by member. The references
    // are good only while m_world holds the window.
    Ui_MainWindow& ui() { return *m_world->home->form(); }
    Ui_MainWindow2& ui2() { return *m_world->page2->form(); }
    Ui_MainWindowFiber& uif() { return *m_world->fibre->form(); }

    std::unique_ptr<PanelWorld> m_world;
};

// ---------------------------------------------------------------------------------------------------------------
// Setters of the video-controller window

struct SetterCase {
    const char* name;
    std::function<bool(MainWindow&)> set;
    bool result;
    // Reads back from the labels what the setter did, as one string that may join several
    // properties. For a refused value it reads labels that must not have changed, so expected then
    // holds their start look.
    std::function<QString(Ui_MainWindow&)> shown;
    QString expected;
};

void PrintTo(const SetterCase& c, std::ostream* os) { *os << c.name; }

class VideoControllerSetter : public HomeWindows, public ::testing::WithParamInterface<SetterCase> {};

TEST_P(VideoControllerSetter, ShowsItsValueOrRefusesOne)
{
    const SetterCase& c = GetParam();
    LogCapture log;
    EXPECT_EQ(c.result, c.set(home()));
    EXPECT_EQ(c.expected, c.shown(ui()));
    if (!c.result) {
        EXPECT_FALSE(log.lines().isEmpty()) << "a refused value writes a debug line";
    }
}

QString text(const QLabel* l) { return l->text(); }

// The label numbers run one ahead of the indexes: the main window or layer is label 1, PIP1 label
// 2, PIP2 label 3. Refused rows use a number outside the enum, such as 3, 5 or -1, and check that
// the start look is still there: for window name 3 the three names joined give "MainPIP1PIP2".
const SetterCase kSetterCases[] = {
    {"ScreenResolution", [](MainWindow& w) { return w.SetScreenRes("3840x2160@60"); }, true,
     [](Ui_MainWindow& u) { return text(u.labScreenRes); }, "3840x2160@60"},
    {"Brightness", [](MainWindow& w) { return w.SetBrightNess("75%"); }, true,
     [](Ui_MainWindow& u) { return text(u.labBright); }, "75%"},
    {"SyncSourceName", [](MainWindow& w) { return w.SetSynMode("HDMI1"); }, true,
     [](Ui_MainWindow& u) { return text(u.labSynName); }, "HDMI1"},
    {"WindowNameOfPip1", [](MainWindow& w) { return w.SetWindowName(MAINWINDOW_WINDOW_PIP1, "P-1"); }, true,
     [](Ui_MainWindow& u) { return text(u.labWindow2); }, "P-1"},
    {"WindowNameOfIndex3IsRefused", [](MainWindow& w) { return w.SetWindowName(ENUM_MainWindowWindowIndex(3), "X"); },
     false, [](Ui_MainWindow& u) { return text(u.labWindow1) + text(u.labWindow2) + text(u.labWindow3); },
     "MainPIP1PIP2"},
    {"WindowColourOfPip2", [](MainWindow& w) { return w.SetWindowColor(MAINWINDOW_WINDOW_PIP2, "color: #1C4A55;"); },
     true, [](Ui_MainWindow& u) { return u.labWindow3->styleSheet(); }, "color: #1C4A55;"},
    {"WindowColourOfANegativeIndexIsRefused",
     [](MainWindow& w) { return w.SetWindowColor(ENUM_MainWindowWindowIndex(-1), "color: red;"); }, false,
     [](Ui_MainWindow& u) { return QString::number(u.labWindow1->styleSheet().contains("red")); }, "0"},
    {"LayerNameOfPip2", [](MainWindow& w) { return w.SetLayerName(MAINWINDOW_LAYER_PIP2, "DVI2"); }, true,
     [](Ui_MainWindow& u) { return text(u.labLayerSrc3_Name); }, "DVI2"},
    {"LayerNameOfIndex5IsRefused", [](MainWindow& w) { return w.SetLayerName(ENUM_MainWindowLayerIndex(5), "X"); },
     false, [](Ui_MainWindow& u) { return text(u.labLayerSrc1_Name) + "/" + text(u.labLayerSrc3_Name); },
     "HDMI1/MOSAIC"},
    {"LayerResolutionOfMain", [](MainWindow& w) { return w.SetLayerRes(MAINWINDOW_LAYER_MAIN, "1280x720@50"); }, true,
     [](Ui_MainWindow& u) { return text(u.labLayerSrc1_Res); }, "1280x720@50"},
    {"LayerResolutionOfIndex3IsRefused", [](MainWindow& w) { return w.SetLayerRes(ENUM_MainWindowLayerIndex(3), "X"); },
     false, [](Ui_MainWindow& u) { return text(u.labLayerSrc1_Res); }, "1920x1080@29.99"},
    {"LayerColourOfPip1", [](MainWindow& w) { return w.SetLayerColor(MAINWINDOW_LAYER_PIP1, "color: #54535c;"); },
     true, [](Ui_MainWindow& u) { return u.labLayerSrc2_Name->styleSheet(); }, "color: #54535c;"},
    {"LayerVisibleHidesThePip1Resolution",
     [](MainWindow& w) { return w.SetLayerVisible(MAINWINDOW_LAYER_PIP1, false); }, true,
     [](Ui_MainWindow& u) { return shownOrHidden(u.labLayerSrc2_Res); }, "hidden"},
    {"LayerVisibleOfTheMainLayerDoesNothing",
     [](MainWindow& w) { return w.SetLayerVisible(MAINWINDOW_LAYER_MAIN, false); }, true,
     [](Ui_MainWindow& u) { return shownOrHidden(u.labLayerSrc1_Res); }, "shown"},
    {"LayerVisibleOfIndex3IsRefused",
     [](MainWindow& w) { return w.SetLayerVisible(ENUM_MainWindowLayerIndex(3), false); }, false,
     [](Ui_MainWindow& u) { return shownOrHidden(u.labLayerSrc3_Res); }, "shown"},
    {"LayerWithoutSignalShowsNoSignalAndTheDarkIcon",
     [](MainWindow& w) { return w.SetLayerState(MAINWINDOW_LAYER_PIP1, MAINWINDOW_LAYER_NO_SIGNAL); }, true,
     [](Ui_MainWindow& u) { return text(u.labLayerSrc2_Res) + " " + backgroundOf(u.labLayerSrc2_Name); },
     "No Signal mainWindow/layer_off.png"},
    {"LayerWithSignalShowsTheLitIcon",
     [](MainWindow& w) { return w.SetLayerState(MAINWINDOW_LAYER_PIP2, MAINWINDOW_LAYER_SIGNAL); }, true,
     [](Ui_MainWindow& u) { return backgroundOf(u.labLayerSrc3_Name); }, "mainWindow/layer_on.png"},
    {"LayerState2IsRefused",
     [](MainWindow& w) { return w.SetLayerState(MAINWINDOW_LAYER_MAIN, ENUM_MainWindowLayerState(2)); }, false,
     [](Ui_MainWindow& u) { return text(u.labLayerSrc1_Res) + " " + backgroundOf(u.labLayerSrc1_Name); },
     "1920x1080@29.99 mainWindow/layer_on.png"},
    {"TestModeNormal", [](MainWindow& w) { return w.SetTestMode(MAINWINDOW_TEST_NORMAL); }, true,
     [](Ui_MainWindow& u) { return pixmapOf(u.labTestMode); }, "mainWindow/RW7300-Test_Normal.png"},
    {"TestModeFreeze", [](MainWindow& w) { return w.SetTestMode(MAINWINDOW_TEST_FREEZE); }, true,
     [](Ui_MainWindow& u) { return pixmapOf(u.labTestMode); }, "mainWindow/RW7300-Test_FRZ.png"},
    {"TestModeBlack", [](MainWindow& w) { return w.SetTestMode(MAINWINDOW_TEST_BLACK); }, true,
     [](Ui_MainWindow& u) { return pixmapOf(u.labTestMode); }, "mainWindow/RW7300-Test_Black.png"},
    {"TestMode4IsRefused", [](MainWindow& w) { return w.SetTestMode(ENUM_MainWindowTESTMode(4)); }, false,
     [](Ui_MainWindow& u) { return pixmapOf(u.labTestMode); }, "mainWindow/RW7300-Test_Test.png"},
    {"SyncOn", [](MainWindow& w) { return w.SetSynModeState(MAINWINDOW_SYN_ON); }, true,
     [](Ui_MainWindow& u) { return pixmapOf(u.labSyn) + " " + u.labSynName->property("switch").toString(); },
     "mainWindow/syn_on.png true"},
    {"SyncWaiting", [](MainWindow& w) { return w.SetSynModeState(MAINWINDOW_SYN_WAITING); }, true,
     [](Ui_MainWindow& u) { return pixmapOf(u.labSyn) + " " + u.labSynName->property("switch").toString(); },
     "mainWindow/syn_wait.png true"},
    {"SyncFailed", [](MainWindow& w) { return w.SetSynModeState(MAINWINDOW_SYN_FAILED); }, true,
     [](Ui_MainWindow& u) { return pixmapOf(u.labSyn) + " " + u.labSynName->property("switch").toString(); },
     "mainWindow/syn_fail.png true"},
    {"SyncState4IsRefused", [](MainWindow& w) { return w.SetSynModeState(ENUM_MainWindowSynState(4)); }, false,
     [](Ui_MainWindow& u) { return pixmapOf(u.labSyn) + " " + u.labSynName->property("switch").toString(); },
     "mainWindow/syn_off.png false"},
    {"ConnectedByEthernet", [](MainWindow& w) { return w.SetConnectState(MAINWINDOW_CONNECT_ETHERNET); }, true,
     [](Ui_MainWindow& u) { return backgroundOf(u.labConnectState); }, "mainWindow/RW7300-Net_connected.png"},
    {"UsbLoop", [](MainWindow& w) { return w.SetConnectState(MAINWINDOW_CONNECT_USB_LOOP); }, true,
     [](Ui_MainWindow& u) { return backgroundOf(u.labConnectState); }, "mainWindow/RW7300-USBLoop.png"},
    {"ConnectedByUsb", [](MainWindow& w) { return w.SetConnectState(MAINWINDOW_CONNECT_USB); }, true,
     [](Ui_MainWindow& u) { return backgroundOf(u.labConnectState); }, "mainWindow/RW7300-USB.png"},
    {"ConnectState4IsRefused", [](MainWindow& w) { return w.SetConnectState(ENUM_MainWindowConnectState(4)); }, false,
     [](Ui_MainWindow& u) { return backgroundOf(u.labConnectState); }, "mainWindow/RW7300-Net_unconnected.png"},
    {"DeviceNameHidden", [](MainWindow& w) { return w.SetDevNameState(COMMON_STATE_OFF); }, true,
     [](Ui_MainWindow& u) { return shownOrHidden(u.labDeviceName); }, "hidden"},
    // Only state 1 hides the name: any other state shows it.
    {"DeviceNameState2Shows",
     [](MainWindow& w) { return w.SetDevNameState(COMMON_STATE_OFF) && w.SetDevNameState(ENUM_CommonState(2)); },
     true, [](Ui_MainWindow& u) { return shownOrHidden(u.labDeviceName); }, "shown"},
    {"Pip1WindowOff",
     [](MainWindow& w) { return w.SetWindowState(MAINWINDOW_WINDOW_PIP1, COMMON_STATE_OFF); }, true,
     [](Ui_MainWindow& u) {
         // Reads the whole row in one string: the off label takes the place of the layer name and
         // resolution, and the window label's switch property turns false.
         return shownOrHidden(u.labWindowOffDisplay_2) + " " + shownOrHidden(u.labLayerSrc2_Name) + " "
                + shownOrHidden(u.labLayerSrc2_Res) + " " + u.labWindow2->property("switch").toString() + " "
                + text(u.labWindowOffDisplay_2);
     },
     "shown hidden hidden false Inactive"},
    {"Pip1WindowOn", [](MainWindow& w) { return w.SetWindowState(MAINWINDOW_WINDOW_PIP1, COMMON_STATE_ON); }, true,
     [](Ui_MainWindow& u) {
         // PIP1 starts switched off, so this case sees a real change from off to on.
         return shownOrHidden(u.labWindowOffDisplay_2) + " " + shownOrHidden(u.labLayerSrc2_Name) + " "
                + u.labWindow2->property("switch").toString();
     },
     "hidden shown true"},
    {"WindowState7LeavesTheRow",
     [](MainWindow& w) { return w.SetWindowState(MAINWINDOW_WINDOW_PIP2, ENUM_CommonState(7)); }, false,
     [](Ui_MainWindow& u) {
         // PIP2 starts switched on; state 7 is neither on nor off, so the call returns false and
         // the row must still read as on.
         return shownOrHidden(u.labWindowOffDisplay_3) + " " + u.labWindow3->property("switch").toString();
     },
     "hidden true"},
    {"WindowStateOfIndex3IsRefused",
     [](MainWindow& w) { return w.SetWindowState(ENUM_MainWindowWindowIndex(3), COMMON_STATE_OFF); }, false,
     [](Ui_MainWindow& u) { return shownOrHidden(u.labWindowOffDisplay_1) + shownOrHidden(u.labWindowOffDisplay_3); },
     "hiddenhidden"},
};

// The case name becomes part of the test's name, so it must be unique in the table and hold only
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Cases, VideoControllerSetter, ::testing::ValuesIn(kSetterCases),
                         [](const ::testing::TestParamInfo<SetterCase>& info) { return info.param.name; });

TEST_F(HomeWindows, InitLeavesTheStartLookUntilTheStoredValuesCome)
{
    EXPECT_EQ("192.168.0.10", ui().labIp->text());
    EXPECT_EQ("192.168.0.10", MainWindow::m_strIp);
    EXPECT_EQ("mainWindow/RW7300-Net_unconnected.png", backgroundOf(ui().labConnectState));
    EXPECT_EQ("mainWindow/RW7300-Test_Test.png", pixmapOf(ui().labTestMode));
    EXPECT_EQ("DVI", ui().labSynName->text());
    EXPECT_EQ(false, ui().labSynName->property("switch").toBool());
    EXPECT_EQ("mainWindow/syn_off.png", pixmapOf(ui().labSyn));
    // Written out in port order, because the members have no index. Ports count from 0 in the code
    // and from 1 in the picture names, hence k + 1: entry 9 is labNet10 with port10_disable.png.
    QLabel* const ports[] = {ui().labNet1, ui().labNet2, ui().labNet3, ui().labNet4, ui().labNet5,
                             ui().labNet6, ui().labNet7, ui().labNet8, ui().labNet9, ui().labNet10};
    for (int k = 0; k < 10; ++k)
        EXPECT_EQ(QString("mainWindow/port%1_disable.png").arg(k + 1), backgroundOf(ports[k])) << k;
    // Window rows: Main on, PIP1 off, PIP2 on.
    EXPECT_EQ("hidden shown hidden", shownOrHidden(ui().labWindowOffDisplay_1) + " "
                                         + shownOrHidden(ui().labWindowOffDisplay_2) + " "
                                         + shownOrHidden(ui().labWindowOffDisplay_3));
    EXPECT_FALSE(ui().labLayerSrc1_Name->isHidden());
    EXPECT_TRUE(ui().labLayerSrc2_Name->isHidden());
    EXPECT_FALSE(ui().labLayerSrc3_Name->isHidden());
    EXPECT_EQ("No Signal", ui().labLayerSrc3_Res->text()); // PIP2 starts without a signal
    EXPECT_TRUE(ui().labLock->isHidden());
    EXPECT_EQ("mainWindow/lock.png", backgroundOf(ui().labLock));
    EXPECT_EQ("mainWindow/RW5400-dot_ON.png", pixmapOf(ui().labDot1));
    EXPECT_EQ("mainWindow/RW5400-dotOFF.png", pixmapOf(ui().labDot2));
    EXPECT_EQ("mainWindow/RW5400-bg.png", backgroundOf(ui().centralwidget));
    EXPECT_EQ(QSize(320, 240), home().size());
    EXPECT_TRUE(home().windowFlags() & Qt::FramelessWindowHint);
    EXPECT_EQ("1920x1080@29.99", ui().labScreenRes->text());
    // The object names differ from the member names here, so findChild() with "labWindow1" or
    // "labSynName" would not find these labels; use the form's members for them.
    EXPECT_EQ("WinState", ui().labWindow1->objectName());
    EXPECT_EQ("SyncState", ui().labSynName->objectName());
    // Init() also looks up two menu pages, 5 and 7 of the world, and keeps them in static
    // pointers.
    EXPECT_EQ(m_world->pages.at(5).get(), MainWindow::m_pMainMenu);
    EXPECT_EQ(m_world->pages.at(7).get(), MainWindow::m_pProductHideMenu);
}

TEST_F(HomeWindows, InitStopsWithoutTheMenuPagesOrTheRegistryFront)
{
    // Empties the registry and puts back one object at a time, so each Init() stops at the next
    // thing it lacks: first the transport object, then the menu pages. New windows are made
    // because those of the world have been initialised already.
    resetRegistry();
    ZorvObject::CreateObjectToPool(ENUM_PARAPROCESS, &m_world->process);
    MainWindow noFront(ENUM_MAINWINDOW);
    LogCapture log;
    EXPECT_FALSE(noFront.Init());
    EXPECT_TRUE(log.contains("tran get fail"));
    ZorvObject::CreateObjectToPool(ENUM_TRANSPORT, &m_world->tran);
    MainWindow noMenu(ENUM_MAINWINDOW);
    EXPECT_FALSE(noMenu.Init());
    EXPECT_TRUE(log.contains("MainWindow Menu Directory init fail!"));
}

TEST_F(HomeWindows, TheIpGoesToAllThreeWindows)
{
    // Only the home window is told; it passes the address on to the other two and to the static
    // copy.
    EXPECT_TRUE(home().SetIp("10.1.2.3"));
    EXPECT_EQ("10.1.2.3", ui().labIp->text());
    EXPECT_EQ("10.1.2.3", ui2().labIp->text());
    EXPECT_EQ("10.1.2.3", uif().labIp->text());
    EXPECT_EQ("10.1.2.3", MainWindow::m_strIp);
}

TEST_F(HomeWindows, TheSendingCardLookGreysThePipRows)
{
    // Item 3210 is "2" for a sending card. InitLayerShow() goes by it, so it has to be set before
    // that call.
    m_world->setItem(3210, "2");
    EXPECT_TRUE(home().InitLayerShow());
    EXPECT_EQ("ByPass", ui().labDeviceName->text());
    EXPECT_EQ("N/A", ui().labLayerSrc2_Name->text());
    EXPECT_EQ("N/A", ui().labLayerSrc3_Name->text());
    EXPECT_TRUE(ui().labLayerSrc2_Res->isHidden());
    EXPECT_EQ("color: #1C4A55;", ui().labWindow2->styleSheet());
    EXPECT_FALSE(ui().labLayerSrc2_Name->autoFillBackground());
    // In this mode a PIP's icon keeps its look while the main layer's follows the signal.
    EXPECT_TRUE(home().SetLayerState(MAINWINDOW_LAYER_PIP1, MAINWINDOW_LAYER_NO_SIGNAL));
    // An empty string means that no picture is set: the call succeeds but leaves the PIP's icon
    // alone.
    EXPECT_EQ("", backgroundOf(ui().labLayerSrc2_Name));
    EXPECT_TRUE(home().SetLayerState(MAINWINDOW_LAYER_MAIN, MAINWINDOW_LAYER_NO_SIGNAL));
    EXPECT_EQ("mainWindow/layer_off.png", backgroundOf(ui().labLayerSrc1_Name));
}

// ---------------------------------------------------------------------------------------------------------------
// Ports: every window keeps the state it showed and does not draw it again

struct PortCase {
    const char* name;
    int window; // 0 video controller, 1 upper row of page 2, 2 lower row of page 2, 3 fibre link, 4 fibre activity
    int port;
    // The enum behind this number depends on the window: for 0 to 3 it is a port state, for 4 an
    // activity state. Values beyond the enum are there to be refused.
    int state;
    bool result;
    const char* picture; // "" when nothing may be drawn
};

void PrintTo(const PortCase& c, std::ostream* os) { *os << c.name; }

class PortIcon : public HomeWindows, public ::testing::WithParamInterface<PortCase> {
protected:
    // Sends the case to the setter of its window. The casts let the table hold plain numbers,
    // including ports and states that the setters do not accept; window 4 is the default branch.
    bool set(int port, int state)
    {
        switch (GetParam().window) {
        case 0:
            return home().SetNetState(ENUM_MainWindowNetIndex(port), ENUM_MainWindowNetState(state));
        case 1:
            return m_world->page2->SetNetState(ENUM_MainWindowNetIndex(port), ENUM_MainWindowNetState(state));
        case 2:
            return m_world->page2->SetLightState(ENUM_MainWindowLightIndex(port), ENUM_MainWindowNetState(state));
        case 3:
            return m_world->fibre->SetNetLinkState(ENUM_MainWindowNetIndex(port), ENUM_MainWindowNetState(state));
        default:
            return m_world->fibre->SetNetActState(ENUM_MainWindowNetIndex(port), ENUM_MainWindowNetActState(state));
        }
    }
    // Finds the label by its object name. Labels count from 1, and the second row of a form has
    // the suffix "_2": port 3 in window 2 is labNet4_2 on page 2, port 3 in window 3 is labNet4 on
    // the fibre window.
    QLabel* label(int port)
    {
        const QString suffix = GetParam().window == 2 || GetParam().window == 4 ? "_2" : "";
        QWidget* window = GetParam().window == 0 ? static_cast<QWidget*>(&home())
                          : GetParam().window <= 2 ? static_cast<QWidget*>(m_world->page2.get())
                                                  : static_cast<QWidget*>(m_world->fibre.get());
        return window->findChild<QLabel*>(QString("labNet%1%2").arg(port + 1).arg(suffix));
    }
};

TEST_P(PortIcon, ShowsTheStateOnceOrRefusesIt)
{
    const PortCase& c = GetParam();
    // A port out of range has no label, so the first label is watched for it: ports 10 and -1
    // watch port 0. A valid port with a refused state, such as port 2 with state 4, watches its
    // own label.
    const int shownPort = c.port >= 0 && c.port < 10 ? c.port : 0;
    const QString before = backgroundOf(label(shownPort));
    LogCapture log;
    EXPECT_EQ(c.result, set(c.port, c.state));
    if (!c.result) {
        EXPECT_EQ(before, backgroundOf(label(shownPort)));
        EXPECT_TRUE(log.contains("Index is invalid:") || log.contains("State is invalid:"));
        return;
    }
    EXPECT_EQ(QString("mainWindow/") + c.picture, backgroundOf(label(c.port)));
    // The same state again is not drawn: a picture put there meanwhile stays.
    home().SetBackGroundImg(":/resource/image/mainWindow/lock.png", label(c.port));
    // The lock picture was put on the label without the setter knowing, so only a redraw could
    // remove it. The repeated state still returns true: having nothing to draw is no refusal.
    EXPECT_TRUE(set(c.port, c.state));
    EXPECT_EQ("mainWindow/lock.png", backgroundOf(label(c.port)));
}

// Both hot-backup states, 2 and 3, show the hot-backup picture at once; the blinking comes only
// with the ticks. The fibre window's link row has pictures for link and no link, so hot backup
// there gives the disabled picture.
const PortCase kPortCases[] = {
    {"VideoLink", 0, 3, 1, true, "port4_enable.png"},
    {"VideoHotBackup", 0, 9, 2, true, "hotbackupport10_enable.png"},
    {"VideoHotBackupBlinking", 0, 0, 3, true, "hotbackupport1_enable.png"},
    {"VideoPort10IsRefused", 0, 10, 1, false, ""},
    {"VideoNegativePortIsRefused", 0, -1, 1, false, ""},
    {"VideoState4IsRefused", 0, 2, 4, false, ""},
    {"UpperRowLink", 1, 3, 1, true, "port4_enable.png"},
    {"UpperRowHotBackup", 1, 5, 2, true, "hotbackupport6_enable.png"},
    {"UpperRowPort10IsRefused", 1, 10, 1, false, ""},
    {"LowerRowLink", 2, 0, 1, true, "port1_enable.png"},
    {"LowerRowState5IsRefused", 2, 0, 5, false, ""},
    {"FibreLink", 3, 4, 1, true, "port5_enable.png"},
    {"FibreHotBackupShowsNoLink", 3, 4, 3, true, "port5_disable.png"},
    {"FibrePort10IsRefused", 3, 10, 0, false, ""},
    {"FibreState4IsRefused", 3, 1, 4, false, ""},
    {"FibreTraffic", 4, 6, 0, true, "RW5400-transport_enable.png"},
    {"FibreActivityPort10IsRefused", 4, 10, 0, false, ""},
    {"FibreActivityState2IsRefused", 4, 6, 2, false, ""},
};

INSTANTIATE_TEST_SUITE_P(Cases, PortIcon, ::testing::ValuesIn(kPortCases),
                         [](const ::testing::TestParamInfo<PortCase>& info) { return info.param.name; });

TEST_F(HomeWindows, APortShownOnTheVideoControllerWindowIsShownOnTheFibreWindowToo)
{
    // The home window passes the port state on to the fibre window, where index 7 is again the
    // label of port 8 and hot backup shows as not linked.
    EXPECT_TRUE(home().SetNetState(ENUM_MainWindowNetIndex(7), MAINWINDOW_NET_LINK));
    EXPECT_EQ("mainWindow/port8_enable.png", backgroundOf(uif().labNet8));
    EXPECT_TRUE(home().SetNetState(ENUM_MainWindowNetIndex(7), MAINWINDOW_NET_HOT_BACKUP));
    EXPECT_EQ("mainWindow/port8_disable.png", backgroundOf(uif().labNet8));
}

// ---------------------------------------------------------------------------------------------------------------
// Optical ports, work mode and device label of the other two windows

TEST_F(HomeWindows, PageTwoStartsWithOpt1LinkedAndBothRowsDown)
{
    EXPECT_EQ("mainWindow/OPT1_Link.png", pixmapOf(ui2().labOPT1));
    // Page 2 uses the OPT1 pictures for both arrows, so OPT2 is expected to show OPT1_Unlink.png
    // and not a picture of its own.
    EXPECT_EQ("mainWindow/OPT1_Unlink.png", pixmapOf(ui2().labOPT2));
    EXPECT_EQ("color: #2d91aa;", ui2().label_3->styleSheet());
    EXPECT_EQ("color: #1c4a55;", ui2().label_4->styleSheet());
    EXPECT_EQ("PORT", ui2().label_3->text());
    EXPECT_TRUE(ui2().label_2->text().contains("Copy"));
    EXPECT_EQ("mainWindow/port10_disable.png", backgroundOf(ui2().labNet10));
    EXPECT_EQ("mainWindow/port1_disable.png", backgroundOf(ui2().labNet1_2));
    EXPECT_EQ("mainWindow/RW5400-dotOFF.png", pixmapOf(ui2().labDot1));
    EXPECT_EQ("mainWindow/RW5400-dot_ON.png", pixmapOf(ui2().labDot2));
    EXPECT_EQ("mainWindow/RW5400-bg2.png", backgroundOf(ui2().centralwidget));
    EXPECT_TRUE(ui2().labLock->isHidden());
}

struct OpticalCase {
    const char* name;
    // May make several calls; the value checked against result is the one the function returns,
    // which need not be that of the last call.
    std::function<bool(MainWindow2&)> set;
    bool result;
    const char* opt1;
    const char* opt2;
    // The text and, in style1, the style sheet of label_3, the caption of OPT1: the colour follows
    // the link state, the text the port name.
    const char* name1;
    const char* style1;
};

void PrintTo(const OpticalCase& c, std::ostream* os) { *os << c.name; }

class PageTwoOptical : public HomeWindows, public ::testing::WithParamInterface<OpticalCase> {};

TEST_P(PageTwoOptical, ShowsArrowsNamesAndColours)
{
    const OpticalCase& c = GetParam();
    EXPECT_EQ(c.result, c.set(*m_world->page2));
    EXPECT_EQ(QString("mainWindow/") + c.opt1, pixmapOf(ui2().labOPT1));
    EXPECT_EQ(QString("mainWindow/") + c.opt2, pixmapOf(ui2().labOPT2));
    EXPECT_EQ(c.name1, ui2().label_3->text());
    EXPECT_EQ(c.style1, ui2().label_3->styleSheet());
}

// Both arrows are checked in each case, so a case for one port also shows that the other is left
// alone.
const OpticalCase kOpticalCases[] = {
    {"Opt1Unlinked", [](MainWindow2& w) { return w.SetOPTLinkState(OPTICAL_PORT_OPT1, OPTICAL_PORT_NO_LINK); },
     true, "OPT1_Unlink.png", "OPT1_Unlink.png", "PORT", "color: #1c4a55;"},
    {"Opt2LinkedUsesTheRightPointingArrow",
     [](MainWindow2& w) { return w.SetOPTLinkState(OPTICAL_PORT_OPT2, OPTICAL_PORT_LINK); }, true, "OPT1_Link.png",
     "OPT1_Link.png", "PORT", "color: #2d91aa;"},
    {"PortNameLightsTheOpt1ArrowButKeepsTheColour",
     [](MainWindow2& w) {
         // The result of the link call is kept, because the case checks that one.
         // SetPortName("Port") then lights the arrow and changes the text, but the caption keeps
         // the unlinked colour #1c4a55.
         const bool done = w.SetOPTLinkState(OPTICAL_PORT_OPT1, OPTICAL_PORT_NO_LINK);
         w.SetPortName("Port");
         return done;
     },
     true, "OPT1_Link.png", "OPT1_Unlink.png", "Port", "color: #1c4a55;"},
    {"OtherPortNameChangesOnlyTheText",
     [](MainWindow2& w) {
         // The comparison is case-sensitive: "port" in small letters is an ordinary name and does
         // not light the arrow.
         const bool done = w.SetOPTLinkState(OPTICAL_PORT_OPT1, OPTICAL_PORT_NO_LINK);
         w.SetPortName("port");
         return done;
     },
     true, "OPT1_Unlink.png", "OPT1_Unlink.png", "port", "color: #1c4a55;"},
    {"EveryCallRedrawsEvenTheSameState",
     [](MainWindow2& w) {
         // Port icons skip a state they already show; this setter must not. If it did, the last
         // call would find the stored state unchanged and leave the arrow lit by "Port".
         w.SetOPTLinkState(OPTICAL_PORT_OPT1, OPTICAL_PORT_NO_LINK);
         w.SetPortName("OPT1");
         w.SetPortName("Port"); // the arrow looks linked now, the stored state would say unlinked
         return w.SetOPTLinkState(OPTICAL_PORT_OPT1, OPTICAL_PORT_NO_LINK);
     },
     true, "OPT1_Unlink.png", "OPT1_Unlink.png", "Port", "color: #1c4a55;"},
    // Every port but 0 is OPT2, every state but 0 linked.
    {"Port2IsOpt2", [](MainWindow2& w) { return w.SetOPTLinkState(ENUM_Optical_Port_Index(2), OPTICAL_PORT_LINK); },
     true, "OPT1_Link.png", "OPT1_Link.png", "PORT", "color: #2d91aa;"},
    {"State2IsLinked",
     [](MainWindow2& w) {
         // OPT1 starts linked, so it is unlinked first; otherwise a state 2 that was ignored would
         // look the same as one taken as linked.
         w.SetOPTLinkState(OPTICAL_PORT_OPT1, OPTICAL_PORT_NO_LINK);
         return w.SetOPTLinkState(OPTICAL_PORT_OPT1, ENUM_Optical_Port_State(2));
     },
     true, "OPT1_Link.png", "OPT1_Unlink.png", "PORT", "color: #2d91aa;"},
};

INSTANTIATE_TEST_SUITE_P(Cases, PageTwoOptical, ::testing::ValuesIn(kOpticalCases),
                         [](const ::testing::TestParamInfo<OpticalCase>& info) { return info.param.name; });

TEST_F(HomeWindows, PageTwoWorkModeAndDeviceLabel)
{
    EXPECT_TRUE(m_world->page2->SetOptMode(OPT_WORK_BACKUP));
    EXPECT_EQ("Backup", ui2().label_2->text());
    EXPECT_EQ("font-weight:600;color: #58c0d0;font-size:15px;", ui2().label_2->styleSheet());
    EXPECT_TRUE(m_world->page2->SetOptMode(OPT_WORK_COPY));
    EXPECT_EQ("Copy", ui2().label_2->text());
    LogCapture log;
    // Mode 2 is unknown: the call is refused and the text of the mode set last must stay.
    EXPECT_FALSE(m_world->page2->SetOptMode(ENUM_MainWindowOPTWorkMode(2)));
    EXPECT_TRUE(log.contains("No this work mode:"));
    EXPECT_EQ("Copy", ui2().label_2->text());

    EXPECT_TRUE(m_world->page2->SetDevNameState(COMMON_STATE_OFF));
    EXPECT_TRUE(ui2().labDeviceName->isHidden());
    EXPECT_TRUE(m_world->page2->SetDevNameState(ENUM_CommonState(2)));
    EXPECT_FALSE(ui2().labDeviceName->isHidden()) << "only state 1 hides the name";
    EXPECT_TRUE(m_world->page2->SetDevNameState(COMMON_STATE_OFF));
    EXPECT_TRUE(m_world->page2->SetDevNameState(COMMON_STATE_ON));
    EXPECT_FALSE(ui2().labDeviceName->isHidden());
}

TEST_F(HomeWindows, TheLogoItemHidesTheDeviceLabelAtInit)
{
    // The item is changed before the new windows are made, because Init() goes by it; the windows
    // of the world had their Init() with the old value.
    m_world->setItem(3091, "0");
    MainWindow2 page(ENUM_MAINWINDOW2);
    ASSERT_TRUE(page.Init());
    EXPECT_TRUE(page.form()->labDeviceName->isHidden());
    MainWindow video(ENUM_MAINWINDOW);
    ASSERT_TRUE(video.Init());
    EXPECT_TRUE(video.form()->labDeviceName->isHidden());
}

TEST_F(HomeWindows, FibreWindowStartsUnlinkedWithEveryPortDownAndQuiet)
{
    EXPECT_EQ("mainWindow/OPT1_Unlink.png", pixmapOf(uif().labOPT1));
    EXPECT_EQ("mainWindow/OPT2_Unlink.png", pixmapOf(uif().labOPT2));
    EXPECT_EQ("color: #1c4a55;", uif().label_OPT1->styleSheet());
    // Samples the first and the last port only. The number is chosen by comparing the label, since
    // the pictures differ by port in this row but not in the activity row below.
    for (QLabel* l : {uif().labNet1, uif().labNet10})
        EXPECT_EQ("mainWindow/port" + QString(l == uif().labNet1 ? "1" : "10") + "_disable.png", backgroundOf(l));
    for (QLabel* l : {uif().labNet1_2, uif().labNet10_2})
        EXPECT_EQ("mainWindow/RW5400-transport_enable.png", backgroundOf(l));
    EXPECT_EQ("mainWindow/RW5400-FiberConvertorbg.png", backgroundOf(uif().centralwidget));
    EXPECT_EQ("", uif().labOPT1->text());
    EXPECT_EQ("font-family: \"Arial\";font-size: 13px; lineHeight: 8; color: #999999;", uif().labIp->styleSheet());
}

// Port and state are plain numbers so that the table can hold values the setter refuses. style2 is
// the caption colour of OPT2 alone; OPT1 is judged by its picture.
struct FibreOpticalCase {
    const char* name;
    int port;
    int state;
    bool result;
    const char* icon1;
    const char* icon2;
    const char* style2;
};

void PrintTo(const FibreOpticalCase& c, std::ostream* os) { *os << c.name; }

class FibreOptical : public HomeWindows, public ::testing::WithParamInterface<FibreOpticalCase> {};

TEST_P(FibreOptical, ShowsTheLinkOfOnePort)
{
    const FibreOpticalCase& c = GetParam();
    EXPECT_EQ(c.result,
              m_world->fibre->SetOPTLinkState(ENUM_Optical_Port_Index(c.port), ENUM_Optical_Port_State(c.state)));
    EXPECT_EQ(QString("mainWindow/") + c.icon1, pixmapOf(uif().labOPT1));
    EXPECT_EQ(QString("mainWindow/") + c.icon2, pixmapOf(uif().labOPT2));
    EXPECT_EQ(c.style2, uif().label_OPT2->styleSheet());
}

// Unlike page 2, this window refuses port 2 and state 2, and has pictures of its own for OPT2.
// Both ports start unlinked, so the two refused cases expect the start look.
const FibreOpticalCase kFibreOpticalCases[] = {
    {"Opt1Linked", 0, 1, true, "OPT1_Link.png", "OPT2_Unlink.png", "color: #1c4a55;"},
    {"Opt2LinkedPointsLeft", 1, 1, true, "OPT1_Unlink.png", "OPT2_Link.png", "color: #2d91aa;"},
    {"SameStateAgain", 1, 0, true, "OPT1_Unlink.png", "OPT2_Unlink.png", "color: #1c4a55;"},
    {"Port2IsRefused", 2, 1, false, "OPT1_Unlink.png", "OPT2_Unlink.png", "color: #1c4a55;"},
    {"State2IsRefused", 0, 2, false, "OPT1_Unlink.png", "OPT2_Unlink.png", "color: #1c4a55;"},
};

INSTANTIATE_TEST_SUITE_P(Cases, FibreOptical, ::testing::ValuesIn(kFibreOpticalCases),
                         [](const ::testing::TestParamInfo<FibreOpticalCase>& info) { return info.param.name; });

// ---------------------------------------------------------------------------------------------------------------
// Display ticks

TEST_F(HomeWindows, TheIpAlternatesWithTheDeviceNameEveryTwoTicksNameFirst)
{
    home().SetIp("10.0.0.7");
    tick(&home());
    tick(&home());
    EXPECT_EQ("10.0.0.7", ui().labIp->text()) << "without a device name the IP stays";
    // One call serves all three windows; the checks of the fibre window and page 2 below rely on
    // it.
    home().SetDeviceRename("Hall A");
    QStringList seen;
    // The text changes only on a window's even ticks. The name came after tick 2, so tick 3 still
    // shows the IP, tick 4 brings the name, tick 5 keeps it and tick 6 goes back to the IP.
    for (int i = 0; i < 5; ++i) {
        tick(&home());
        seen.append(ui().labIp->text());
    }
    // The counter stood at 2; ticks 3 to 7.
    EXPECT_EQ(QStringList({"10.0.0.7", "Hall A", "Hall A", "10.0.0.7", "10.0.0.7"}), seen);
    // The other two windows count their own ticks.
    QStringList fibre;
    // This window has not ticked yet, so its tick 1 shows the IP, tick 2 the name and tick 4 the
    // IP again, although the home window is already at tick 7.
    for (int i = 0; i < 4; ++i) {
        tick(m_world->fibre.get());
        fibre.append(uif().labIp->text());
    }
    EXPECT_EQ(QStringList({"10.0.0.7", "Hall A", "Hall A", "10.0.0.7"}), fibre);
    QStringList page2;
    for (int i = 0; i < 2; ++i) {
        tick(m_world->page2.get());
        page2.append(ui2().labIp->text());
    }
    EXPECT_EQ(QStringList({"10.0.0.7", "Hall A"}), page2);
}

TEST_F(HomeWindows, PortsInHotBackupBlinkingAlternateEachTickAndOthersStay)
{
    // Three is odd, so if these ticks did move the phase, the first tick with a blinking port
    // would show the plain picture instead of the hot-backup one.
    for (int i = 0; i < 3; ++i)
        tick(&home()); // no port blinks: the phase stays
    ASSERT_TRUE(home().SetNetState(ENUM_MainWindowNetIndex(1), MAINWINDOW_NET_HOT_BACKUP_BLINK));
    ASSERT_TRUE(home().SetNetState(ENUM_MainWindowNetIndex(2), MAINWINDOW_NET_HOT_BACKUP));
    QStringList blinking;
    QStringList steady;
    for (int i = 0; i < 4; ++i) {
        tick(&home());
        blinking.append(backgroundOf(ui().labNet2));
        steady.append(backgroundOf(ui().labNet3));
        if (i == 0) {
            // Port 5 joins after the first tick. In a phase of its own it would show hot backup,
            // plain, hot backup on the three ticks left and end on hotbackupport6_enable.png; in
            // the common phase it ends plain, like port 1.
            ASSERT_TRUE(home().SetNetState(ENUM_MainWindowNetIndex(5), MAINWINDOW_NET_HOT_BACKUP_BLINK));
        }
    }
    EXPECT_EQ(QStringList({mw("hotbackupport2_enable.png"), mw("port2_enable.png"), mw("hotbackupport2_enable.png"),
                           mw("port2_enable.png")}),
              blinking);
    EXPECT_EQ(repeated(4, mw("hotbackupport3_enable.png")), steady);
    // A port set blinking later joins the same phase.
    EXPECT_EQ(mw("port6_enable.png"), backgroundOf(ui().labNet6));
}

TEST_F(HomeWindows, PageTwoRowsBlinkInPhasesOfTheirOwn)
{
    ASSERT_TRUE(m_world->page2->SetNetState(ENUM_MainWindowNetIndex(0), MAINWINDOW_NET_HOT_BACKUP_BLINK));
    tick(m_world->page2.get());
    // The lower row starts one tick after the upper one. On the next two ticks the upper row is at
    // its ticks 2 and 3, plain then hot backup, and the lower one at 1 and 2, hot backup then
    // plain; a shared phase would give equal lists.
    ASSERT_TRUE(m_world->page2->SetLightState(ENUM_MainWindowLightIndex(0), MAINWINDOW_NET_HOT_BACKUP_BLINK));
    QStringList upper;
    QStringList lower;
    for (int i = 0; i < 2; ++i) {
        tick(m_world->page2.get());
        upper.append(backgroundOf(ui2().labNet1));
        lower.append(backgroundOf(ui2().labNet1_2));
    }
    EXPECT_EQ(QStringList({mw("port1_enable.png"), mw("hotbackupport1_enable.png")}), upper);
    EXPECT_EQ(QStringList({mw("hotbackupport1_enable.png"), mw("port1_enable.png")}), lower);
}

TEST_F(HomeWindows, FibreActivityBlinksInOneCommonPhaseDarkFirst)
{
    ASSERT_TRUE(m_world->fibre->SetNetActState(ENUM_MainWindowNetIndex(0), MAINWINDOW_NETACT_TRAFFIC));
    ASSERT_TRUE(m_world->fibre->SetNetActState(ENUM_MainWindowNetIndex(4), MAINWINDOW_NETACT_TRAFFIC));
    QStringList first;
    QStringList fifth;
    QStringList quiet;
    for (int i = 0; i < 3; ++i) {
        // This slot has a timer of its own, apart from the display ticks, so it is named here in
        // place of the default one.
        tick(m_world->fibre.get(), "slot_NetActWink");
        first.append(backgroundOf(uif().labNet1_2));
        fifth.append(backgroundOf(uif().labNet5_2));
        quiet.append(backgroundOf(uif().labNet2_2));
    }
    // The lit picture is also what a port at rest shows, so the first blink has to be the dark one
    // to be seen. Three ticks end dark, so the lit picture checked after the traffic stops can
    // only come from the setter.
    const QStringList pattern = {mw("RW5400-transport_disable.png"), mw("RW5400-transport_enable.png"),
                                 mw("RW5400-transport_disable.png")};
    EXPECT_EQ(pattern, first);
    EXPECT_EQ(pattern, fifth);
    EXPECT_EQ(repeated(3, mw("RW5400-transport_enable.png")), quiet);
    // A port whose traffic stops is lit at once.
    ASSERT_TRUE(m_world->fibre->SetNetActState(ENUM_MainWindowNetIndex(0), MAINWINDOW_NETACT_NO_TRAFFIC));
    EXPECT_EQ(mw("RW5400-transport_enable.png"), backgroundOf(uif().labNet1_2));
}

TEST_F(HomeWindows, TheSharedDisplayTimerDrivesAllThreeWindows)
{
    ASSERT_NE(nullptr, MainWindow::m_pTwinkledisplayTimer);
    EXPECT_EQ(1000, MainWindow::m_pTwinkledisplayTimer->interval());
    EXPECT_TRUE(MainWindow::m_pTwinkledisplayTimer->isActive());
    ASSERT_NE(nullptr, MainWindowFiber::m_pNetActWinkTimer);
    EXPECT_EQ(300, MainWindowFiber::m_pNetActWinkTimer->interval());
    home().SetDeviceRename("Stage");
    home().SetIp("10.9.9.9");
    // Emits the timer's own signal, so this tests the connections to the three windows without
    // waiting two seconds. Two ticks are enough: from a new count the name appears on the second.
    for (int i = 0; i < 2; ++i)
        ASSERT_TRUE(QMetaObject::invokeMethod(MainWindow::m_pTwinkledisplayTimer, "timeout"));
    EXPECT_EQ("Stage", ui().labIp->text());
    EXPECT_EQ("Stage", ui2().labIp->text());
    EXPECT_EQ("Stage", uif().labIp->text());
}

// ---------------------------------------------------------------------------------------------------------------
// Key LEDs of the inputs and the layers

struct SourceLedCase {
    const char* name;
    const char* mode;
    // Menu items to set before the update. 2100, 2110 and 2120 switch the main, PIP1 and PIP2
    // layers on with "1"; 2101, 2111 and 2121 hold the input each shows. For the input status,
    // DVI1 is input 2, so its item is 3249 + 7 * 2 = 3263, and "3" there lights LED 4.
    std::vector<std::pair<int, const char*>> items;
    std::vector<std::pair<int, enLedStatus>> leds; // LED, state; the other input LEDs are off
};

void PrintTo(const SourceLedCase& c, std::ostream* os) { *os << c.name; }

class SourceLeds : public HomeWindows, public ::testing::WithParamInterface<SourceLedCase> {};

TEST_P(SourceLeds, LightWithASignalBlinkWhenUsedWithoutOne)
{
    const SourceLedCase& c = GetParam();
    m_world->setItem(3210, c.mode);
    for (const auto& i : c.items)
        m_world->setItem(i.first, i.second);
    EXPECT_TRUE(home().UpdateSourceLedStatus());
    const QList<LedStatus> leds = m_world->leds();
    // LED numbers in the order of the inputs 0 to 7. All eight are checked, so a case with an
    // empty list means that every one must be off.
    for (int led : {6, 7, 4, 5, 8, 9, 10, 13}) {
        enLedStatus expected = LED_OFF;
        for (const auto& l : c.leds) {
            if (l.first == led)
                expected = l.second;
        }
        EXPECT_EQ(expected, leds[led].state) << "LED " << led;
    }
}

// Inputs: HDMI1 0 LED 6, HDMI2 1 LED 7, DVI1 2 LED 4, DVI2 3 LED 5, SDI 4 LED 8, OPT1-1 5 LED 9, OPT1-2 6 LED 10,
// MOSAIC 7 LED 13; input status items 3249 + 7 x input, "3" a signal.
const SourceLedCase kSourceLedCases[] = {
    {"NothingWithoutSignalOrUse", "0", {{2100, "0"}}, {}},
    {"ASignalLightsAnUnusedInput", "0", {{2100, "0"}, {3249 + 7 * 2, "3"}}, {{4, LED_ON}}},
    {"TheMainLayersInputWithoutSignalBlinks", "0", {{2100, "1"}, {2101, "5"}}, {{9, LED_BLINK}}},
    {"AnInputOfALayerThatIsOffDoesNotBlink", "0", {{2100, "0"}, {2120, "0"}, {2121, "3"}}, {}},
    {"APipShowingAnInputMakesItBlink", "0", {{2100, "0"}, {2110, "1"}, {2111, "1"}}, {{7, LED_BLINK}}},
    {"ASignalWinsOverUse", "0", {{2100, "1"}, {2101, "7"}, {3249 + 7 * 7, "3"}}, {{13, LED_ON}}},
    {"TheSendingCardModeKeepsTheMosaicLedDark", "2", {{2100, "1"}, {2101, "7"}, {3249 + 7 * 7, "3"}}, {}},
    {"ASourceThatIsNoNumberIsNoInput", "0", {{2100, "1"}, {2101, "x"}}, {}},
};

// In the table's last case "x" is no number; a conversion that ignored the error would give 0, the
// input HDMI1, and make LED 6 blink.
INSTANTIATE_TEST_SUITE_P(Cases, SourceLeds, ::testing::ValuesIn(kSourceLedCases),
                         [](const ::testing::TestParamInfo<SourceLedCase>& info) { return info.param.name; });

TEST_F(HomeWindows, LayerLedsBlinkForTheOpenLayerAndFollowTheStatusOtherwise)
{
    m_world->setItem(2100, "1");
    m_world->setItem(2110, "0");
    m_world->setItem(2120, "1");
    // With no layer open the three LEDs follow the layers' on/off items: 1, 0, 1 gives on, off,
    // on.
    home().UpdateLayerLedStatus(MenuDirectory::kNoLayer);
    EXPECT_EQ(LED_ON, m_world->leds()[0].state);
    EXPECT_EQ(LED_OFF, m_world->leds()[1].state);
    EXPECT_EQ(LED_ON, m_world->leds()[2].state);
    // The open layer blinks whatever its item says: PIP1 is switched off and its LED blinks all
    // the same. The other two keep following their items.
    home().UpdateLayerLedStatus(1);
    EXPECT_EQ(LED_ON, m_world->leds()[0].state);
    EXPECT_EQ(LED_BLINK, m_world->leds()[1].state);
    EXPECT_EQ(LED_ON, m_world->leds()[2].state);
}

TEST_F(HomeWindows, WithoutTheProcessorTheLedsAreLeftAlone)
{
    // Only the transport object is put back, so the processor cannot be found. The two calls that
    // report a result must then return false.
    resetRegistry();
    ZorvObject::CreateObjectToPool(ENUM_TRANSPORT, &m_world->tran);
    EXPECT_FALSE(home().UpdateSourceLedStatus());
    EXPECT_FALSE(home().SetLayerState(MAINWINDOW_LAYER_MAIN, MAINWINDOW_LAYER_SIGNAL));
    // UpdateLayerLedStatus() is judged by the LED log alone, since no result is looked at: the log
    // must be the same before and after.
    const std::string before = m_world->ledLog();
    home().UpdateLayerLedStatus(0);
    EXPECT_EQ(before, m_world->ledLog());
}

TEST_F(HomeWindows, TheImageHelpersMakeNewImagesWithOpaquePixels)
{
    QImage source(2, 1, QImage::Format_ARGB32);
    source.setPixel(0, 0, qRgba(10, 20, 30, 40));
    source.setPixel(1, 0, qRgba(255, 0, 128, 255));
    // The helpers return images that the caller has to delete, so they go straight into
    // unique_ptr.
    std::unique_ptr<QImage> inverse(home().inverseColor(&source));
    std::unique_ptr<QImage> swapped(home().ChangeR2B(&source));
    // Each colour channel becomes 255 minus itself: 10, 20, 30 give 245, 235, 225. The alpha of 40
    // is not kept; both helpers give 255. The other helper swaps red and blue and leaves green.
    EXPECT_EQ(qRgba(245, 235, 225, 255), inverse->pixel(0, 0));
    EXPECT_EQ(qRgba(0, 255, 127, 255), inverse->pixel(1, 0));
    EXPECT_EQ(qRgba(30, 20, 10, 255), swapped->pixel(0, 0));
    EXPECT_EQ(qRgba(128, 0, 255, 255), swapped->pixel(1, 0));
}

// ---------------------------------------------------------------------------------------------------------------
// The lock indicator

struct LockCase {
    const char* name;
    // Chooses the font, while the words come from the translation in qm; the two are separate
    // fields so that a case can have one without the other.
    bool english;
    const char* qm; // the translation installed, "" none
    bool locked;
    const char* tip;
    const char* picture;
};

void PrintTo(const LockCase& c, std::ostream* os) { *os << c.name; }

class LockIndicator : public HomeWindows, public ::testing::WithParamInterface<LockCase> {};

TEST_P(LockIndicator, ShowsThePadlockAndTheWordInTheLanguage)
{
    const LockCase& c = GetParam();
    // Lives on the stack for the whole test body and is taken out again at the end, so that its
    // words do not reach later tests.
    QTranslator translator;
    if (*c.qm != '\0') {
        ASSERT_TRUE(translator.load(QStringLiteral(FPX_QM_DIR "/") + c.qm));
        QCoreApplication::installTranslator(&translator);
    }
    // Both the language and the translation are in place before the Lock is made, so the test also
    // holds for a Lock that reads them in its constructor.
    m_world->setEnglish(c.english);
    Lock lock(&home());
    // The opposite state comes first, so the checks see a change made by the second call and not
    // the look of a new Lock.
    EXPECT_TRUE(lock.SetLockState(!c.locked));
    EXPECT_TRUE(lock.SetLockState(c.locked));
    QLabel* tip = lock.findChild<QLabel*>("labTip");
    QLabel* pic = lock.findChild<QLabel*>("labPic");
    EXPECT_EQ(QString::fromUtf8(c.tip), tip->text());
    EXPECT_EQ(QString("mainWindow/") + c.picture, backgroundOf(pic));
    EXPECT_TRUE(tip->styleSheet().contains(c.english ? "font-family: \"Arial\"" : "font-family: \"宋体\""));
    EXPECT_EQ(QRect(90, 71, 140, 98), lock.geometry());
    // A disabled widget takes no key or mouse input, which leaves the keys to the window below it.
    EXPECT_FALSE(lock.isEnabled());
    EXPECT_FALSE(lock.isVisible()) << "the lock shows and hides nothing by itself";
    QCoreApplication::removeTranslator(&translator);
}

// In the last case no translation is installed, so the source text "Locked" appears even though
// the language is Chinese.
const LockCase kLockCases[] = {
    {"EnglishLocked", true, "fpx_EN.qm", true, "Locked", "dialog_lock_on.png"},
    {"EnglishUnlocked", true, "fpx_EN.qm", false, "Unlocked", "dialog_lock_off.png"},
    {"ChineseLocked", false, "fpx_ZH.qm", true, "已锁定", "dialog_lock_on.png"},
    {"ChineseUnlocked", false, "fpx_ZH.qm", false, "已解锁", "dialog_lock_off.png"},
    {"WithoutTranslationTheKeyIsShown", false, "", true, "Locked", "dialog_lock_on.png"},
};

INSTANTIATE_TEST_SUITE_P(Cases, LockIndicator, ::testing::ValuesIn(kLockCases),
                         [](const ::testing::TestParamInfo<LockCase>& info) { return info.param.name; });

TEST_F(HomeWindows, WithoutAProcessorTheLockIndicatorIsChinese)
{
    // With the registry empty the language cannot be looked up, and Chinese is the fallback. The
    // Lock also has to work without a parent here.
    resetRegistry();
    Lock lock(nullptr);
    EXPECT_TRUE(lock.findChild<QLabel*>("labTip")->styleSheet().contains("宋体"));
    EXPECT_EQ("mainWindow/dialog_lock_bg.png", backgroundOf(&lock));
}

} // namespace
