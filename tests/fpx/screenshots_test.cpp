// A picture of every home window, dialog and screen of the panel, as the offscreen platform draws it, written
// into the build tree (screenshots/ beside the test programs' folder) for people to look at. The test checks
// that each was written, reads back and has the size of its screen.

#include "screens.h"

#include "dialog_devcheckwin.h"
#include "dialog_factory.h"
#include "dialog_languageselect.h"
#include "dialog_lock.h"
#include "dialog_msgbox.h"
#include "dialog_scene.h"
#include "dialog_wait_chinese.h"
#include "dialog_wait_english.h"
#include "simtools.h"

#include <QCoreApplication>
#include <QDir>
#include <QImage>
#include <QPixmap>
#include <QTranslator>

#include <functional>
#include <ostream>

namespace {

using namespace zorv::fpxtest;
using namespace ZORV;

struct Shot {
    const char* file;
    QSize size;
    std::function<QWidget*(PanelWorld&)> make; // the widget to grab; made on the heap when not the world's
    bool owned;
};

void PrintTo(const Shot& s, std::ostream* os) { *os << s.file; }

class Screenshot : public FpxTest, public ::testing::WithParamInterface<Shot> {
protected:
    void SetUp() override
    {
        FpxTest::SetUp();
        ASSERT_TRUE(m_translator.load(QStringLiteral(FPX_QM_DIR "/fpx_EN.qm")));
        QCoreApplication::installTranslator(&m_translator);
        m_world.reset(new PanelWorld);
        m_world->setEnglish(true);
    }
    void TearDown() override
    {
        m_world.reset();
        QCoreApplication::removeTranslator(&m_translator);
        FpxTest::TearDown();
    }
    QTranslator m_translator;
    std::unique_ptr<PanelWorld> m_world;
};

TEST_P(Screenshot, IsWrittenAtTheSizeOfItsScreen)
{
    const Shot& shot = GetParam();
    QWidget* widget = shot.make(*m_world);
    std::unique_ptr<QWidget> owner(shot.owned ? widget : nullptr);
    const QPixmap picture = widget->grab();
    EXPECT_EQ(shot.size, picture.size());
    ASSERT_TRUE(QDir().mkpath(QStringLiteral(FPX_SCREENSHOT_DIR)));
    const QString path = QStringLiteral(FPX_SCREENSHOT_DIR "/") + shot.file;
    QFile::remove(path);
    ASSERT_TRUE(picture.save(path, "PNG")) << path.toStdString();
    const QImage back(path);
    EXPECT_EQ(shot.size, back.size());
}

QWidget* homeWithValues(PanelWorld& w)
{
    MainWindow& h = *w.home;
    h.SetIp("192.168.0.10");
    h.SetScreenRes("1920x1080@60");
    h.SetBrightNess("80%");
    h.SetLayerName(MAINWINDOW_LAYER_MAIN, "HDMI1");
    h.SetLayerRes(MAINWINDOW_LAYER_MAIN, "1920x1080@60");
    h.SetLayerState(MAINWINDOW_LAYER_MAIN, MAINWINDOW_LAYER_SIGNAL);
    h.SetWindowState(MAINWINDOW_WINDOW_PIP2, COMMON_STATE_OFF);
    h.SetTestMode(MAINWINDOW_TEST_NORMAL);
    h.SetConnectState(MAINWINDOW_CONNECT_ETHERNET);
    h.SetSynModeState(MAINWINDOW_SYN_ON);
    for (int p = 0; p < 4; ++p)
        h.SetNetState(ENUM_MainWindowNetIndex(p), MAINWINDOW_NET_LINK);
    h.SetNetState(ENUM_MainWindowNetIndex(4), MAINWINDOW_NET_HOT_BACKUP);
    return &h;
}

QWidget* factoryInStep(PanelWorld&, _en_factory_step step)
{
    auto* f = new Factory(nullptr);
    if (step != FACTORY_STEP_SELF_TEST)
        f->InitDisp(step);
    if (step == FACTORY_STEP_PORT_TEST) {
        f->slot_UpdateMenuItem(INOUT_NET1, ITEM_PASSED);
        f->slot_UpdateMenuItem(INOUT_USB, ITEM_PASSED);
    }
    return f;
}

const Shot kShots[] = {
    {"mainwindow.png", QSize(320, 240), homeWithValues, false},
    {"mainwindow_sendingcard.png", QSize(320, 240),
     [](PanelWorld& w) {
         w.setItem(3210, "2");
         w.home->InitLayerShow();
         return static_cast<QWidget*>(w.home.get());
     },
     false},
    {"mainwindow2.png", QSize(320, 240),
     [](PanelWorld& w) {
         w.page2->SetOptMode(OPT_WORK_BACKUP);
         w.page2->SetNetState(ENUM_MainWindowNetIndex(0), MAINWINDOW_NET_LINK);
         w.page2->SetLightState(ENUM_MainWindowLightIndex(1), MAINWINDOW_NET_HOT_BACKUP);
         return static_cast<QWidget*>(w.page2.get());
     },
     false},
    {"mainwindowfiber.png", QSize(320, 240),
     [](PanelWorld& w) {
         w.fibre->SetOPTLinkState(OPTICAL_PORT_OPT1, OPTICAL_PORT_LINK);
         w.fibre->SetNetLinkState(ENUM_MainWindowNetIndex(2), MAINWINDOW_NET_LINK);
         return static_cast<QWidget*>(w.fibre.get());
     },
     false},
    {"dialog_lock.png", QSize(140, 98),
     [](PanelWorld& w) {
         auto* l = new Lock(w.home.get());
         l->SetLockState(true);
         return static_cast<QWidget*>(l);
     },
     true},
    {"dialog_msgbox_check.png", QSize(250, 206),
     [](PanelWorld&) -> QWidget* { return new dialog_msgBox(nullptr, "SyncNoSignalTip", MSGBOX_CHECK, 0, ""); },
     true},
    {"dialog_msgbox_noyes.png", QSize(250, 206),
     [](PanelWorld&) -> QWidget* { return new dialog_msgBox(nullptr, "IFResetAll", MSGBOX_NO_YES, 0, ""); }, true},
    {"dialog_msgbox_progress.png", QSize(250, 206),
     [](PanelWorld&) -> QWidget* { return new dialog_msgBox(nullptr, "UpdateStart", MSGBOX_NO_BUTTON, 0, " 45%"); },
     true},
    {"dialog_scene.png", QSize(286, 190),
     [](PanelWorld&) -> QWidget* {
         return new Dialog_scene(nullptr, "Scene1", ":/resource/image/sceneSetting/save.png", "Save",
                                 ":/resource/image/sceneSetting/load.png", "Load",
                                 ":/resource/image/sceneSetting/delete.png", "Clear",
                                 ":/resource/image/sceneSetting/copy.png", "CopyTo", "3", 2);
     },
     true},
    {"dialog_languageselect.png", QSize(320, 240),
     [](PanelWorld&) -> QWidget* { return new dialog_languageSelect(nullptr); }, true},
    {"dialog_wait_english.png", QSize(320, 240),
     [](PanelWorld&) -> QWidget* { return new Dialog_Wait_English(nullptr); }, true},
    {"dialog_wait_chinese.png", QSize(320, 240),
     [](PanelWorld&) -> QWidget* { return new Dialog_Wait_Chinese(nullptr); }, true},
    {"factory_selftest.png", QSize(320, 240),
     [](PanelWorld& w) { return factoryInStep(w, FACTORY_STEP_SELF_TEST); }, true},
    {"factory_keytest.png", QSize(320, 240), [](PanelWorld& w) { return factoryInStep(w, FACTORY_STEP_KEY_TEST); },
     true},
    {"factory_porttest.png", QSize(320, 240), [](PanelWorld& w) { return factoryInStep(w, FACTORY_STEP_PORT_TEST); },
     true},
    {"dialog_devcheckwin.png", QSize(320, 240),
     [](PanelWorld&) -> QWidget* {
         zorv::writeDefaultSimTools();
         auto* win = new DevCheckWin(nullptr);
         {
             std::lock_guard<std::mutex> lock(DevCheckWin::m_mapMutex);
             DevCheckWin::m_mapDevChkItems["0"].value = "0x01 0x02 0x00 0x06";
             DevCheckWin::m_mapDevChkItems["0"].status = "normal";
             DevCheckWin::m_mapDevChkItems["5"].value = "72.50(C)";
             DevCheckWin::m_mapDevChkItems["5"].status = "warning";
         }
         win->InitDefaultItems(false);
         return win;
     },
     true},
};

INSTANTIATE_TEST_SUITE_P(Screens, Screenshot, ::testing::ValuesIn(kShots),
                         [](const ::testing::TestParamInfo<Shot>& info) {
                             std::string name = info.param.file;
                             name = name.substr(0, name.find('.'));
                             for (char& c : name)
                                 c = c == '_' ? 'X' : c;
                             return name;
                         });

} // namespace
