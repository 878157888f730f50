/*
 * Draws the 320x240 home window and keeps its labels in step with the values pushed to it. Init()
 * comes before the setters, since it creates the labels and fills the port lists that
 * SetNetState() and the timer slot index. The indexed setters check their arguments, change a
 * label and, where needed, pass the value on to the second page, the fibre window or the key LEDs.
 * Address, device name, menus and timer are static and so shared between instances. On the timer's
 * ticks the address alternates with the device name and ports in blinking hot backup change
 * picture.
 */
#include "mainwindow.h"

#include "backgroundpicture.h"
#include "dialog_lock.h"
#include "hotkeyrules.h"
#include "keyevent.h"
#include "mainwindow2.h"
#include "mainwindowfiber.h"
#include "menudirectory.h"
#include "modaldialog.h"
#include "paraprocess.h"
#include "transport.h"
#include "ui_mainwindow.h"

#include <QCoreApplication>
#include <QDebug>
#include <QImage>
#include <QPixmap>
#include <QStyle>
#include <QTimer>

namespace {

using namespace ZORV;

const QString kImages = QStringLiteral(":/resource/image/mainWindow/");

QString image(const QString& name) { return kImages + name; }
// `pattern` holds one %d for the port number, counted from 1: "port%d_enable.png" with 3 gives
// ":/resource/image/mainWindow/port3_enable.png".
QString portImage(const char* pattern, int port) { return kImages + QString::asprintf(pattern, port); }

const QString kLayerIconStyle =
    QStringLiteral("font-family: \"Arial\";font-size: 14px;color: #050a2d; lineHeight: 8; font-weight:bold");
const QString kValueStyle = QStringLiteral("*{font-family: \"Arial\";font-size: 16px;lineHeight:8px; color: #a7a4b2;}");
// The selectors need an object called WinState with the dynamic property "switch". InitWindow()
// therefore renames the labels and SetWindowState() sets the property: true gives #2d91aa, false
// #1c4a55.
const QString kWindowStyle = QStringLiteral(
    "*{font-family: \"Arial\";font-size: 15px; font-weight:bold;color:#2d91aa;}#WinState[switch=true]{color:#2d91aa;}"
    "#WinState[switch=false]{color:#1c4a55;}");
const QString kSyncStyle = QStringLiteral(
    "*{font-family: \"Arial\";font-size: 12px; font-weight:bold;color:#888796;}#SyncState[switch=true]{color:#888796;}"
    "#SyncState[switch=false]{color:#525252;}");

// Qt does not evaluate style sheet rules again when a dynamic property changes. Taking the style
// off and putting it back makes the [switch=...] rules take effect.
void repolish(QWidget* widget)
{
    widget->style()->unpolish(widget);
    widget->style()->polish(widget);
}

} // namespace

QString MainWindow::m_strIp;
QString MainWindow::m_strDeviceRename;
bool MainWindow::m_bLockFlag = false;
bool MainWindow::lock_mode = false;
ZORV::transport* MainWindow::tran = nullptr;
ZORV::MenuDirectory* MainWindow::m_pMainMenu = nullptr;
ZORV::MenuDirectory* MainWindow::m_pUserHideMenu = nullptr;
ZORV::MenuDirectory* MainWindow::m_pProductHideMenu = nullptr;
QTimer* MainWindow::m_pTwinkledisplayTimer = nullptr;
QDialog* MainWindow::CalibratingDialog = nullptr;
bool MainWindow::m_deviceStartComplate = true;
QMutex MainWindow::m_mutex;

// Only the holder of the label pointers is made here. The labels themselves come from setupUi() in
// Init(), so no setter may run in between.
MainWindow::MainWindow(ENUM_ObjectIndex index) : ZorvUiObject(index), ui(new Ui_MainWindow()) {}

MainWindow::~MainWindow() { delete ui; }

// Static members outlive the windows, so each one has to be put back by hand. The timers are
// deleted, which also drops their connections, and set to null so that the next Init() makes a new
// one; the menus are only forgotten, as they are not owned here.
void MainWindow::ResetForTest()
{
    m_strIp.clear();
    m_strDeviceRename.clear();
    m_bLockFlag = false;
    lock_mode = false;
    tran = nullptr;
    m_pMainMenu = m_pUserHideMenu = m_pProductHideMenu = nullptr;
    delete m_pTwinkledisplayTimer;
    m_pTwinkledisplayTimer = nullptr;
    delete MainWindowFiber::m_pNetActWinkTimer;
    MainWindowFiber::m_pNetActWinkTimer = nullptr;
    CalibratingDialog = nullptr;
    m_deviceStartComplate = true;
    ModalDialog::removeMessageBoxRunner();
}

// Null when the pool gives nothing or an object of another class, so callers test the result.
ParaProcess* MainWindow::paraProcess()
{
    // `tran` is only a front of the registry; the windows that never run Init (the second page and the fibre
    // window) find the processor the same way.
    return dynamic_cast<ParaProcess*>(GetObjectFromPool(ENUM_PARAPROCESS));
}

// Without a processor the text is empty, which equals neither "0" nor "2"; a working-mode test
// then behaves as in a mode other than 2.
QString MainWindow::item(int index)
{
    ParaProcess* process = paraProcess();
    return process == nullptr ? QString() : process->GetParaFromIndex(mi(index));
}

// ---------------------------------------------------------------------------------------------------------------
// Pictures

bool MainWindow::SetQLabelIcon(QString path, QLabel* label)
{
    const QPixmap pixmap(path);
    // On failure the label keeps the picture it had.
    if (label == nullptr || pixmap.isNull()) {
        qDebug() << "load ICON fail, path:" << path;
        return false;
    }
    label->setPixmap(pixmap);
    return true;
}

bool MainWindow::SetBackGroundImg(QString path, QWidget* widget) { return ZORV::setBackgroundPicture(path, widget); }

bool MainWindow::SetMainWindowBackGroundImg()
{
    const QString path = image(QStringLiteral("RW5400-bg.png"));
    const bool done = SetBackGroundImg(path, ui->centralwidget);
    if (!done)
        qDebug() << "Set MainWindowBackGround image fail:" << path;
    return done;
}

// The result is a new image that the caller must delete; `source` must not be null and stays
// unchanged. Each channel becomes 255 minus itself, so (10, 200, 0) turns into (245, 55, 255).
// Alpha is forced to 255, so transparent pixels come out opaque.
QImage* MainWindow::inverseColor(QImage* source)
{
    auto* result = new QImage(source->size(), QImage::Format_ARGB32);
    for (int y = 0; y < source->height(); ++y) {
        for (int x = 0; x < source->width(); ++x) {
            const QRgb p = source->pixel(x, y);
            result->setPixel(x, y, qRgba(255 - qRed(p), 255 - qGreen(p), 255 - qBlue(p), 255));
        }
    }
    return result;
}

// Swaps red and blue and keeps green: (200, 10, 30) becomes (30, 10, 200). As above, the caller
// owns the new image and the result is fully opaque.
QImage* MainWindow::ChangeR2B(QImage* source)
{
    auto* result = new QImage(source->size(), QImage::Format_ARGB32);
    for (int y = 0; y < source->height(); ++y) {
        for (int x = 0; x < source->width(); ++x) {
            const QRgb p = source->pixel(x, y);
            result->setPixel(x, y, qRgba(qBlue(p), qGreen(p), qRed(p), 255));
        }
    }
    return result;
}

// ---------------------------------------------------------------------------------------------------------------
// Building

bool MainWindow::Init()
{
    // From now on the processor's message boxes are real ones, run through the one modal-dialog helper.
    ModalDialog::installMessageBoxRunner();
    // Has to precede everything below that touches a label.
    ui->setupUi(this);
    setFixedSize(320, 240);
    // setWindowFlags() hides a window that is already on screen, so the flag belongs before
    // show().
    setWindowFlags(windowFlags() | Qt::FramelessWindowHint);
    SetMainWindowBackGroundImg();

    ui->labLock->clear();
    const QString lockPath = image(QStringLiteral("lock.png"));
    // Unlike the central background, whose failure is only logged, a missing lock picture ends
    // Init() here, with layers, ports, menus and timer not yet set up.
    if (!SetBackGroundImg(lockPath, ui->labLock)) {
        qDebug() << "setLockState image fail" << lockPath;
        return false;
    }
    ui->labLock->hide();

    ui->labIp->setText(QStringLiteral("192.168.0.10"));
    // Label and stored address must agree, because the timer slot later writes m_strIp back to the
    // label. Setting both directly leaves the second page and the fibre window alone, which
    // SetIp() would also change.
    m_strIp = QStringLiteral("192.168.0.10");
    // An empty name keeps the timer slot from alternating it with the address.
    SetDeviceRename(QString());

    InitLayer();
    InitWindow();
    ui->labScreenRes->setText(QStringLiteral("1920x1080@29.99"));

    // The menus below are fetched through this object, so it is needed before them.
    tran = dynamic_cast<transport*>(GetObjectFromPool(ENUM_TRANSPORT));
    if (tran == nullptr) {
        qDebug() << "tran get fail";
        return false;
    }
    // Only the exact text "0" hides the name; an empty or different value shows it. Without a
    // processor the label keeps the visibility it has.
    if (paraProcess() != nullptr)
        SetDevNameState(item(items::kManufacturerLogo) == QLatin1String("0") ? COMMON_STATE_OFF : COMMON_STATE_ON);

    InitNetState();
    InitSynMode();
    ui->labConnectState->clear();
    SetConnectState(MAINWINDOW_CONNECT_NONE);
    ui->labTestMode->clear();
    SetTestMode(MAINWINDOW_TEST_PATTERN);
    ui->labDot1->clear();
    ui->labDot2->clear();
    SetQLabelIcon(image(QStringLiteral("RW5400-dot_ON.png")), ui->labDot1);
    SetQLabelIcon(image(QStringLiteral("RW5400-dotOFF.png")), ui->labDot2);

    qDebug() << "MainWindow get transport start";
    // The menus must already be in the pool when Init() runs, since they are looked up here and
    // not created.
    m_pMainMenu = dynamic_cast<MenuDirectory*>(tran->GetObjectFromPoolFromTran(ENUM_MAIN_MENU));
    if (m_pMainMenu == nullptr) {
        qDebug() << "MainWindow Menu Directory init fail!";
        return false;
    }

    const QString headStyle =
        QStringLiteral("font-family: \"Arial\";font-size: 15px;color: #2d91aa; font-weight:bold");
    ui->labScreen->setStyleSheet(headStyle);
    ui->labPort->setStyleSheet(headStyle);
    const QString topStyle = QStringLiteral("font-family: \"Arial\";font-size: 13px; lineHeight: 8; color: #83818c;");
    ui->labDeviceName->setStyleSheet(topStyle);
    ui->labIp->setStyleSheet(topStyle);
    for (QLabel* l : {ui->labLayerSrc1_Name, ui->labLayerSrc2_Name, ui->labLayerSrc3_Name})
        l->setStyleSheet(kLayerIconStyle);
    for (QLabel* l : {ui->labLayerSrc1_Res, ui->labLayerSrc2_Res, ui->labLayerSrc3_Res, ui->labWindowOffDisplay_1,
                      ui->labWindowOffDisplay_2, ui->labWindowOffDisplay_3, ui->labScreenRes, ui->labBright})
        l->setStyleSheet(kValueStyle);

    // A missing hidden menu makes Init() return false with the window fully drawn but the timer
    // neither started nor connected.
    m_pUserHideMenu = dynamic_cast<MenuDirectory*>(tran->GetObjectFromPoolFromTran(ENUM_USER_HIDE_MENU));
    if (m_pUserHideMenu == nullptr) {
        qDebug() << "User Hide Menu Directory init fail!";
        return false;
    }
    m_pProductHideMenu = dynamic_cast<MenuDirectory*>(tran->GetObjectFromPoolFromTran(ENUM_PRODUCT_HIDE_MENU));
    if (m_pProductHideMenu == nullptr) {
        qDebug() << "Product Hide Menu Directory init fail!";
        return false;
    }

    // One timer for all home windows, made by the first Init.
    if (m_pTwinkledisplayTimer == nullptr) {
        m_pTwinkledisplayTimer = new QTimer;
        m_pTwinkledisplayTimer->start(static_cast<int>(m_TwinkledisplayTimer));
    }
    // Every Init() adds a connection, so one call per window keeps the slot at one run per tick.
    // Windows that share the timer each count their own ticks in m_cycle.
    connect(m_pTwinkledisplayTimer, &QTimer::timeout, this, &MainWindow::slot_Twinkledisplay);
    return true;
}

void MainWindow::InitLayer()
{
    SetLayerName(MAINWINDOW_LAYER_MAIN, QStringLiteral("HDMI1"));
    SetLayerName(MAINWINDOW_LAYER_PIP1, QStringLiteral("SDI"));
    SetLayerName(MAINWINDOW_LAYER_PIP2, QStringLiteral("MOSAIC"));
    SetLayerRes(MAINWINDOW_LAYER_MAIN, QStringLiteral("1920x1080@29.99"));
    SetLayerRes(MAINWINDOW_LAYER_PIP1, QStringLiteral("1920x1080@29.9"));
    SetLayerRes(MAINWINDOW_LAYER_PIP2, QStringLiteral("1920x1080@29"));
    SetLayerState(MAINWINDOW_LAYER_MAIN, MAINWINDOW_LAYER_SIGNAL);
    SetLayerState(MAINWINDOW_LAYER_PIP1, MAINWINDOW_LAYER_SIGNAL);
    // This also replaces the resolution set for PIP2 above with "No Signal". In the reverse order
    // the resolution would stay on display.
    SetLayerState(MAINWINDOW_LAYER_PIP2, MAINWINDOW_LAYER_NO_SIGNAL);
}

void MainWindow::InitWindow()
{
    SetWindowName(MAINWINDOW_WINDOW_MAIN, QStringLiteral("Main"));
    SetWindowName(MAINWINDOW_WINDOW_PIP1, QStringLiteral("PIP1"));
    SetWindowName(MAINWINDOW_WINDOW_PIP2, QStringLiteral("PIP2"));
    for (QLabel* l : {ui->labWindow1, ui->labWindow2, ui->labWindow3}) {
        l->setStyleSheet(kWindowStyle);
        // The name has to match #WinState in kWindowStyle, otherwise the colour for on and off is
        // never chosen. All three labels then share one object name, so they cannot be told apart
        // by it.
        l->setObjectName(QStringLiteral("WinState"));
    }
    // The states follow the style and the name, so that the repolish in SetWindowState() finds the
    // rules to apply.
    SetWindowState(MAINWINDOW_WINDOW_MAIN, COMMON_STATE_ON);
    SetWindowState(MAINWINDOW_WINDOW_PIP1, COMMON_STATE_OFF);
    SetWindowState(MAINWINDOW_WINDOW_PIP2, COMMON_STATE_ON);
}

void MainWindow::InitSynMode()
{
    SetSynMode(QStringLiteral("DVI"));
    ui->labSynName->setStyleSheet(kSyncStyle);
    // Must match #SyncState in kSyncStyle; SetSynModeState() below then sets the property those
    // rules read.
    ui->labSynName->setObjectName(QStringLiteral("SyncState"));
    SetSynModeState(MAINWINDOW_SYN_OFF);
}

void MainWindow::InitNetState()
{
    // The position in this table is the port index used everywhere else: index 0 is port 1, index
    // 9 is port 10.
    QLabel* const labels[kPorts] = {ui->labNet1, ui->labNet2, ui->labNet3, ui->labNet4, ui->labNet5,
                                    ui->labNet6, ui->labNet7, ui->labNet8, ui->labNet9, ui->labNet10};
    for (int k = 0; k < kPorts; ++k) {
        // SetNetState() accepts no such state, so the first valid state sent to a port always
        // differs from the stored one and gets drawn.
        m_listNetState.append(MAINWINDOW_NET_NOT_SHOWN);
        labels[k]->clear();
    }
    for (int k = 0; k < kPorts; ++k) {
        m_listNetLabel.append(labels[k]);
        // The "disabled" picture is drawn without storing MAINWINDOW_NET_NO_LINK. A first "no
        // link" report is therefore not taken for a repeat and still reaches the fibre window.
        SetBackGroundImg(portImage("port%d_disable.png", k + 1), labels[k]);
    }
}

// ---------------------------------------------------------------------------------------------------------------
// Setters

bool MainWindow::SetScreenRes(QString text)
{
    ui->labScreenRes->setText(text);
    return true;
}

bool MainWindow::SetBrightNess(QString text)
{
    ui->labBright->setText(text);
    return true;
}

bool MainWindow::SetSynMode(QString text)
{
    ui->labSynName->setText(text);
    return true;
}

void MainWindow::ChangeDevName(QString text) { ui->labDeviceName->setText(text); }

bool MainWindow::SetDevNameState(ENUM_CommonState state)
{
    // Only "off" hides the name: a state of no known meaning shows it.
    ui->labDeviceName->setVisible(state != COMMON_STATE_OFF);
    return true;
}

bool MainWindow::SetIp(QString ip)
{
    ui->labIp->setText(ip);
    m_strIp = ip;
    // The cast gives null for a window that is not in the pool, and that window is then skipped.
    if (auto* page2 = dynamic_cast<MainWindow2*>(GetObjectFromPool(ENUM_MAINWINDOW2)))
        page2->SetIp(ip);
    if (auto* fibre = dynamic_cast<MainWindowFiber*>(GetObjectFromPool(ENUM_MAINWINDOW_FIBER)))
        fibre->SetIp(ip);
    return true;
}

bool MainWindow::SetDeviceRename(QString name)
{
    // Only stored here; the label changes at the next swap in slot_Twinkledisplay().
    m_strDeviceRename = name;
    return true;
}

// The one place where a window or layer index is checked and turned into its four labels. `row` is
// filled only when the result is true; otherwise its pointers stay null, so callers return before
// using them.
bool MainWindow::layerRow(int index, LayerRow& row) const
{
    switch (index) {
    case 0:
        row = {ui->labWindow1, ui->labLayerSrc1_Name, ui->labLayerSrc1_Res, ui->labWindowOffDisplay_1};
        return true;
    case 1:
        row = {ui->labWindow2, ui->labLayerSrc2_Name, ui->labLayerSrc2_Res, ui->labWindowOffDisplay_2};
        return true;
    case 2:
        row = {ui->labWindow3, ui->labLayerSrc3_Name, ui->labLayerSrc3_Res, ui->labWindowOffDisplay_3};
        return true;
    default:
        qDebug() << "index is fault:" << index;
        return false;
    }
}

bool MainWindow::SetWindowName(ENUM_MainWindowWindowIndex index, QString text)
{
    LayerRow row {};
    if (!layerRow(index, row))
        return false;
    row.window->setText(text);
    return true;
}

bool MainWindow::SetWindowColor(ENUM_MainWindowWindowIndex index, QString style)
{
    LayerRow row {};
    if (!layerRow(index, row))
        return false;
    // Replaces the whole sheet, kWindowStyle with its switch rules included. After that
    // SetWindowState() still changes which labels are visible, but those rules no longer colour
    // the window name.
    row.window->setStyleSheet(style);
    return true;
}

bool MainWindow::SetWindowState(ENUM_MainWindowWindowIndex index, ENUM_CommonState state)
{
    qDebug() << "enum_MainWindowWindowIndex" << index << ", ENUM_CommonState" << state;
    LayerRow row {};
    if (!layerRow(index, row))
        return false;
    bool valid = true;
    if (state == COMMON_STATE_ON || state == COMMON_STATE_OFF) {
        const bool on = state == COMMON_STATE_ON;
        // The property must be set before the repolish, which reads it. When on, source name and
        // resolution are shown; when off, the fourth label of the row takes their place.
        row.window->setProperty("switch", on);
        repolish(row.window);
        row.name->setVisible(on);
        row.res->setVisible(on);
        row.off->setVisible(!on);
    } else {
        qDebug() << "State is invalid:" << state;
        valid = false;
    }
    // The key LEDs follow the windows, also when the state given was not one.
    if (dynamic_cast<MenuDirectory*>(GetObjectFromPool(ENUM_MAIN_MENU)) != nullptr)
        UpdateLayerLedStatus(MenuDirectory::m_currentLayer);
    // The layer LEDs above are skipped while no main menu is in the pool; the source LEDs do not
    // depend on it. A bad index has returned earlier and changes no LED.
    UpdateSourceLedStatus();
    qDebug() << "SetWindowState end";
    return valid;
}

bool MainWindow::SetLayerName(ENUM_MainWindowLayerIndex index, QString name)
{
    LayerRow row {};
    if (!layerRow(index, row))
        return false;
    // The name serves as the lookup key in the "MainWindow" context, and a name without a
    // translation, such as an input's, is shown as given. The temporary UTF-8 buffer lives until
    // the end of the statement, long enough for translate().
    row.name->setText(QCoreApplication::translate("MainWindow", name.toUtf8().constData()));
    return true;
}

bool MainWindow::SetLayerRes(ENUM_MainWindowLayerIndex index, QString text)
{
    LayerRow row {};
    if (!layerRow(index, row))
        return false;
    row.res->setText(text);
    return true;
}

bool MainWindow::SetLayerColor(ENUM_MainWindowLayerIndex index, QString style)
{
    LayerRow row {};
    if (!layerRow(index, row))
        return false;
    // Replaces the label's whole style sheet, so the font and size from Init() are gone unless
    // `style` repeats them.
    row.name->setStyleSheet(style);
    return true;
}

bool MainWindow::SetLayerAlignmentCenter(ENUM_MainWindowLayerIndex index)
{
    LayerRow row {};
    if (!layerRow(index, row))
        return false;
    row.name->setAlignment(Qt::AlignCenter);
    return true;
}

// Hides or shows the resolution only; the source name stays as it is. For the main layer the call
// succeeds without changing anything.
bool MainWindow::SetLayerVisible(ENUM_MainWindowLayerIndex index, bool visible)
{
    LayerRow row {};
    if (!layerRow(index, row))
        return false;
    // The main layer's resolution is always shown.
    if (index != MAINWINDOW_LAYER_MAIN)
        row.res->setVisible(visible);
    return true;
}

bool MainWindow::SetLayerState(ENUM_MainWindowLayerIndex index, ENUM_MainWindowLayerState state)
{
    LayerRow row {};
    if (!layerRow(index, row))
        return false;
    QString path;
    if (state == MAINWINDOW_LAYER_SIGNAL) {
        path = image(QStringLiteral("layer_on.png"));
    } else if (state == MAINWINDOW_LAYER_NO_SIGNAL) {
        // The resolution text is overwritten and not remembered. When the signal returns, only the
        // icon changes here, so the resolution has to be sent again through SetLayerRes().
        SetLayerRes(index, QStringLiteral("No Signal"));
        path = image(QStringLiteral("layer_off.png"));
    } else {
        qDebug() << "layer state is invalid:" << state;
        return false;
    }
    // Without a processor the working mode is unknown and no icon is drawn, though "No Signal" may
    // already have been written.
    if (paraProcess() == nullptr)
        return false;
    // In the sending-card mode the PIP icons keep their look.
    if (index == MAINWINDOW_LAYER_MAIN || item(items::kWorkingMode) != QLatin1String("2"))
        SetBackGroundImg(path, row.name);
    // Also reached when a PIP icon was left alone in mode 2, so the source LEDs are refreshed and
    // the call still counts as done.
    UpdateSourceLedStatus();
    return true;
}

bool MainWindow::SetTestMode(ENUM_MainWindowTESTMode mode)
{
    static const char* const kPictures[] = {"RW7300-Test_Normal.png", "RW7300-Test_Test.png", "RW7300-Test_FRZ.png",
                                            "RW7300-Test_Black.png"};
    // `mode` indexes kPictures directly, so this check guards the array, and the order of the
    // pictures has to follow the enum. A new mode needs both a picture and a new upper bound.
    if (mode < MAINWINDOW_TEST_NORMAL || mode > MAINWINDOW_TEST_BLACK) {
        qDebug() << "No this test mode:" << mode;
        return false;
    }
    SetQLabelIcon(image(QString::fromLatin1(kPictures[mode])), ui->labTestMode);
    return true;
}

bool MainWindow::SetSynModeState(ENUM_MainWindowSynState state)
{
    qDebug() << "SetSynModeState start!!! == " << state;
    static const char* const kPictures[] = {"syn_on.png", "syn_off.png", "syn_wait.png", "syn_fail.png"};
    if (state < MAINWINDOW_SYN_ON || state > MAINWINDOW_SYN_FAILED) {
        qDebug() << "SynState is invalid:" << state;
        return false;
    }
    // Waiting and failed count as switched on for the text colour; only the picture tells them
    // apart from "on".
    ui->labSynName->setProperty("switch", state != MAINWINDOW_SYN_OFF);
    repolish(ui->labSynName);
    qDebug() << "SetSynModeState end!!!";
    const QString path = image(QString::fromLatin1(kPictures[state]));
    // A picture that fails to load is only logged: the text colour has already changed, and the
    // call returns true.
    if (!SetQLabelIcon(path, ui->labSyn))
        qDebug() << "Set QLabel Icon fail, path:" << path;
    return true;
}

void MainWindow::SetDotDisplay(bool on)
{
    // Clearing both first means that "off" leaves the two places blank.
    ui->labDot1->clear();
    ui->labDot2->clear();
    if (!on)
        return;
    SetQLabelIcon(image(QStringLiteral("RW5400-dot_ON.png")), ui->labDot1);
    SetQLabelIcon(image(QStringLiteral("RW5400-dotOFF.png")), ui->labDot2);
}

bool MainWindow::SetConnectState(ENUM_MainWindowConnectState state)
{
    static const char* const kPictures[] = {"RW7300-Net_connected.png", "RW7300-USBLoop.png",
                                            "RW7300-Net_unconnected.png", "RW7300-USB.png"};
    if (state < MAINWINDOW_CONNECT_ETHERNET || state > MAINWINDOW_CONNECT_USB) {
        qDebug() << "connect state is invalid:" << state;
        return false;
    }
    const QString path = image(QString::fromLatin1(kPictures[state]));
    // The result depends on the picture, unlike in SetTestMode() and SetSynModeState(), which
    // return true for a valid state even if loading fails.
    const bool done = SetBackGroundImg(path, ui->labConnectState);
    if (!done)
        qDebug() << "Set Back Ground faild! path:" << path;
    return done;
}

bool MainWindow::SetNetState(ENUM_MainWindowNetIndex index, ENUM_MainWindowNetState state)
{
    // The list size is checked too, because the list is empty until InitNetState() has run; an
    // early call is refused instead of reading past its end.
    if (index < 0 || index >= kPorts || index >= m_listNetState.size()) {
        qDebug() << "Index is invalid:" << index;
        return false;
    }
    // Checked before the stored state: 4 is only what a port holds before it is first drawn.
    QString path;
    switch (state) {
    case MAINWINDOW_NET_NO_LINK:
        path = portImage("port%d_disable.png", index + 1);
        break;
    case MAINWINDOW_NET_LINK:
        path = portImage("port%d_enable.png", index + 1);
        break;
    // Both hot-backup states start with the same picture; the stored state decides whether the
    // timer slot makes it blink.
    case MAINWINDOW_NET_HOT_BACKUP:
    case MAINWINDOW_NET_HOT_BACKUP_BLINK:
        path = portImage("hotbackupport%d_enable.png", index + 1);
        break;
    default:
        qDebug() << "State is invalid:" << state;
        return false;
    }
    // A repeated state is not drawn again and not passed on. Going from blinking to steady hot
    // backup is a change, so the hot-backup picture is drawn even if the blink had just shown the
    // plain one.
    if (m_listNetState[index] == state)
        return true;
    qDebug() << "enum_MainWindowNetIndex:" << index << ",enum_MainWindowNetState" << state;
    qDebug() << "pNetLabel" << m_listNetLabel[index];
    qDebug() << "netStateStr" << path;
    if (!SetBackGroundImg(path, m_listNetLabel[index])) {
        qDebug() << "set net State faild,path:" << path;
        return false;
    }
    // Stored only after the picture was set, so after a failed load the same state is tried again
    // at the next call. For example, index 2 with MAINWINDOW_NET_LINK needs port3_enable.png.
    m_listNetState[index] = state;
    if (auto* fibre = dynamic_cast<MainWindowFiber*>(GetObjectFromPool(ENUM_MAINWINDOW_FIBER)))
        fibre->SetNetLinkState(index, state);
    return true;
}

bool MainWindow::InitLayerShow()
{
    ChangeDevName(QStringLiteral("ByPass"));
    SetDevNameState(COMMON_STATE_ON);
    for (auto layer : {MAINWINDOW_LAYER_PIP1, MAINWINDOW_LAYER_PIP2}) {
        SetLayerName(layer, QStringLiteral("N/A"));
        SetLayerColor(layer, QStringLiteral("color: #54535c;"));
    }
    // Switching a window on also shows its resolution, so this has to come before the
    // SetLayerVisible(false) calls that hide it again.
    SetWindowState(MAINWINDOW_WINDOW_PIP1, COMMON_STATE_ON);
    SetWindowState(MAINWINDOW_WINDOW_PIP2, COMMON_STATE_ON);
    SetLayerVisible(MAINWINDOW_LAYER_PIP1, false);
    SetLayerVisible(MAINWINDOW_LAYER_PIP2, false);
    // These plain colours replace the sheet with the switch rules, so the PIP names stay dim
    // although their windows were just switched on.
    SetWindowColor(MAINWINDOW_WINDOW_PIP1, QStringLiteral("color: #1C4A55;"));
    SetWindowColor(MAINWINDOW_WINDOW_PIP2, QStringLiteral("color: #1C4A55;"));
    for (QLabel* l : {ui->labLayerSrc2_Name, ui->labLayerSrc3_Name}) {
        // With auto-fill off the label no longer fills itself with its palette background.
        l->setAutoFillBackground(false);
        l->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    }
    return true;
}

void MainWindow::SetdeviceStartComplate()
{
    qDebug() << "MainWindow::SetdeviceStartComplate";
    m_deviceStartComplate = true;
}

bool MainWindow::UpdateSourceLedStatus() { return hotkeys::refreshSourceLeds(); }

void MainWindow::UpdateLayerLedStatus(unsigned char layer) { hotkeys::refreshLayerLeds(layer); }

// ---------------------------------------------------------------------------------------------------------------
// Slots of the parameter processor

void MainWindow::slot_SetLayerState(int index, int state)
{
    // The casts check nothing; SetLayerState() refuses an index or state it does not know.
    SetLayerState(static_cast<ENUM_MainWindowLayerIndex>(index), static_cast<ENUM_MainWindowLayerState>(state));
}

void MainWindow::slot_SetResState(int index, QString state)
{
    qDebug() << "SetLayerRes enum_MainWindowLayerIndex:" << index << "layerResStr:" << state;
    SetLayerRes(static_cast<ENUM_MainWindowLayerIndex>(index), state);
}

void MainWindow::slot_SetWinodwState(int index, int state)
{
    // In mode 2 a state sent through this slot is dropped. Direct calls, such as those in
    // InitLayerShow(), still get through.
    if (item(items::kWorkingMode) == QLatin1String("2"))
        return;
    SetWindowState(static_cast<ENUM_MainWindowWindowIndex>(index), static_cast<ENUM_CommonState>(state));
}

void MainWindow::slot_SetSynModeState(int state) { SetSynModeState(static_cast<ENUM_MainWindowSynState>(state)); }

void MainWindow::slot_Twinkledisplay()
{
    ++m_cycle;
    // The integer quotient is the number of ticks between swaps: with a tick of 500 and a period
    // of 3000, for instance, every sixth tick swaps. The period must not be shorter than the tick,
    // or the divisor would be 0. The same holds for the blink period below.
    if (m_cycle % (m_ip2DeviceRenameTime / m_TwinkledisplayTimer) == 0 && !m_strDeviceRename.isEmpty()) {
        // m_bShowRename says which text comes next, not which one is on display.
        ui->labIp->setText(m_bShowRename ? m_strDeviceRename : m_strIp);
        m_bShowRename = !m_bShowRename;
    }
    // Stands after the address swap because it leaves the slot on most ticks when the blink period
    // is several ticks long; placed earlier it would hold back the swap too.
    if (m_cycle % (static_cast<unsigned int>(m_hotBackupTwinkleTime) / m_TwinkledisplayTimer) != 0)
        return;
    bool blinking = false;
    for (int k = 0; k < m_listNetState.size(); ++k) {
        if (m_listNetState[k] != MAINWINDOW_NET_HOT_BACKUP_BLINK)
            continue;
        // Only the picture alternates, between hot backup and plain link. The stored state is left
        // alone, so blinking goes on until SetNetState() stores another one.
        SetBackGroundImg(portImage(m_bTwinkleHotBackup ? "hotbackupport%d_enable.png" : "port%d_enable.png", k + 1),
                         m_listNetLabel[k]);
        blinking = true;
    }
    // The phase flips once per pass and not per port, so all blinking ports show the same half of
    // the blink. With none blinking it stays where it was.
    if (blinking)
        m_bTwinkleHotBackup = !m_bTwinkleHotBackup;
}
