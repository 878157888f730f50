/*
 * Draws the home screen of the fibre converter and keeps its port icons, IP line and lock icon up
 * to date. Init builds the widgets, fills the lists of stored states and labels, and connects two
 * timers; until then those lists are empty and the port setters refuse every call. Each port
 * setter checks its arguments, returns early on an unchanged state, then changes the picture and
 * stores the state. The activity timer redraws from those stored states, while the display timer
 * swaps the IP for the device name. Locking runs through the base class, with this window's own
 * label and dialog handed in.
 */
#include "mainwindowfiber.h"

#include "dialog_lock.h"
#include "menuanalysis.h"
#include "paraprocess.h"
#include "ui_mainwindowfiber.h"

#include <QDebug>
#include <QTimer>

namespace {

using namespace ZORV;

const QString kImages = QStringLiteral(":/resource/image/mainWindow/");

QString image(const QString& name) { return kImages + name; }
QString portImage(const char* pattern, int port) { return kImages + QString::asprintf(pattern, port); }

// Neither link nor no link, so the first real state always differs from the stored one and gets
// drawn.
constexpr int kOpticalPorts = 2;
constexpr auto kOptNotShown = static_cast<ENUM_Optical_Port_State>(2);

} // namespace

// One timer for all windows of this class, so it has no parent and belongs to none of them.
QTimer* MainWindowFiber::m_pNetActWinkTimer = nullptr;

// The form object exists from here on, but its widget pointers are only usable after setupUi in
// Init.
MainWindowFiber::MainWindowFiber(ENUM_ObjectIndex index) : MainWindow(index), ui(new Ui_MainWindowFiber()) {}

// Frees only the struct of pointers; the widgets are children of the window and go with it.
MainWindowFiber::~MainWindowFiber() { delete ui; }

// Must run once per window: a second run would append to the state and label lists again and
// connect the timers twice. If the lock picture can't be set it gives false before the port lists
// and timers are set up, while a missing background is only logged.
bool MainWindowFiber::Init()
{
    ui->setupUi(this);
    setFixedSize(320, 240);
    setWindowFlags(windowFlags() | Qt::FramelessWindowHint);
    SetMainWindowBackGroundImg();

    ui->labLock->clear();
    const QString lockPath = image(QStringLiteral("lock.png"));
    if (!SetBackGroundImg(lockPath, ui->labLock)) {
        qDebug() << "setLockState image fail" << lockPath;
        return false;
    }
    // Hidden until applyLockState shows it on a lock.
    ui->labLock->hide();
    SetIp(QStringLiteral("192.168.0.10"));
    SetDeviceRename(QString());
    InitOptLinkState();
    InitNetLinkState();
    InitNetActState();
    const QString topStyle = QStringLiteral("font-family: \"Arial\";font-size: 13px; lineHeight: 8; color: #999999;");
    ui->labDeviceName->setStyleSheet(topStyle);
    ui->labIp->setStyleSheet(topStyle);
    if (m_pTwinkledisplayTimer != nullptr)
        connect(m_pTwinkledisplayTimer, &QTimer::timeout, this, &MainWindowFiber::slot_Twinkledisplay);
    // The first window creates and starts the timer; later ones only connect to it, so their icons
    // share its ticks.
    if (m_pNetActWinkTimer == nullptr) {
        m_pNetActWinkTimer = new QTimer;
        m_pNetActWinkTimer->start(kActivityBlinkMs);
    }
    connect(m_pNetActWinkTimer, &QTimer::timeout, this, &MainWindowFiber::slot_NetActWink);
    return true;
}

bool MainWindowFiber::SetMainWindowBackGroundImg()
{
    const QString path = image(QStringLiteral("RW5400-FiberConvertorbg.png"));
    const bool done = SetBackGroundImg(path, ui->centralwidget);
    if (!done)
        qDebug() << "Set MainWindowBackGround image fail:" << path;
    return done;
}

// Shows the address at once, even while the device name is on the label, and keeps it for the next
// swap.
bool MainWindowFiber::SetIp(QString ip)
{
    ui->labIp->setText(ip);
    m_strIp = ip;
    return true;
}

// Only stores the name; slot_Twinkledisplay puts it on the label at a later swap, and an empty
// name means no swaps.
bool MainWindowFiber::SetDeviceRename(QString name)
{
    m_strDeviceRename = name;
    return true;
}

bool MainWindowFiber::SetLockState(ENUM_MainWindowLockState state)
{
    // The fibre window always shows its lock dialog.
    return applyLockState(state, true, this, ui->labLock, m_pLockDialog, [this] { slot_cancelLockDialog(); });
}

// Toggles on the flag that applyLockState maintains, so a lock made by other means is released by
// the key too.
bool MainWindowFiber::keypadLockEvent(KeypadEvent*)
{
    return SetLockState(m_bLockFlag ? MAINWINDOW_UNLOCK : MAINWINDOW_LOCK);
}

// Closes this window's own dialog but keeps the pointer, so applyLockState reuses it at the next
// lock.
void MainWindowFiber::slot_cancelLockDialog()
{
    if (m_pLockDialog != nullptr)
        m_pLockDialog->close();
}

bool MainWindowFiber::InitOptLinkState()
{
    for (int i = 0; i < kOpticalPorts; ++i)
        m_listOptState.append(kOptNotShown);
    // The labels must be listed before the setter runs, because it indexes these lists after
    // checking only the size of the state list.
    m_listOptLabel = {ui->label_OPT1, ui->label_OPT2};
    m_listOptIcon = {ui->labOPT1, ui->labOPT2};
    ui->labOPT1->clear();
    ui->labOPT2->clear();
    SetOPTLinkState(OPTICAL_PORT_OPT1, OPTICAL_PORT_NO_LINK);
    SetOPTLinkState(OPTICAL_PORT_OPT2, OPTICAL_PORT_NO_LINK);
    return true;
}

bool MainWindowFiber::SetOPTLinkState(ENUM_Optical_Port_Index port, ENUM_Optical_Port_State state)
{
    qDebug() << "======" << port << state;
    if ((port != OPTICAL_PORT_OPT1 && port != OPTICAL_PORT_OPT2) || port >= m_listOptState.size()) {
        qDebug() << "Index is invalid:" << port;
        return false;
    }
    if (state != OPTICAL_PORT_NO_LINK && state != OPTICAL_PORT_LINK) {
        qDebug() << "State is invalid:" << state;
        return false;
    }
    if (m_listOptState[port] == state)
        return true;
    QString style;
    QString path;
    if (state == OPTICAL_PORT_LINK) {
        style = QStringLiteral("color: #2d91aa;");
        path = image(port == OPTICAL_PORT_OPT1 ? QStringLiteral("OPT1_Link.png") : QStringLiteral("OPT2_Link.png"));
    } else {
        style = QStringLiteral("color: #1c4a55;");
        path = image(port == OPTICAL_PORT_OPT1 ? QStringLiteral("OPT1_Unlink.png") : QStringLiteral("OPT2_Unlink.png"));
    }
    m_listOptLabel[port]->setStyleSheet(style);
    SetQLabelIcon(path, m_listOptIcon[port]);
    m_listOptState[port] = state;
    return true;
}

// Fills states and labels in port order first, then draws each port as unlinked; the start value
// differs from that, so no call is skipped as unchanged.
bool MainWindowFiber::InitNetLinkState()
{
    QLabel* const labels[kPorts] = {ui->labNet1, ui->labNet2, ui->labNet3, ui->labNet4, ui->labNet5,
                                    ui->labNet6, ui->labNet7, ui->labNet8, ui->labNet9, ui->labNet10};
    for (int i = 0; i < kPorts; ++i)
        m_listNetState.append(MAINWINDOW_NET_NOT_SHOWN);
    for (QLabel* l : labels)
        l->clear();
    for (QLabel* l : labels)
        m_listNetLabel.append(l);
    for (int i = 0; i < kPorts; ++i)
        SetNetLinkState(static_cast<ENUM_MainWindowNetIndex>(i), MAINWINDOW_NET_NO_LINK);
    return true;
}

bool MainWindowFiber::SetNetLinkState(ENUM_MainWindowNetIndex port, ENUM_MainWindowNetState state)
{
    if (port < 0 || port >= kPorts || port >= m_listNetState.size()) {
        qDebug() << "Index is invalid:" << port;
        return false;
    }
    if (state < MAINWINDOW_NET_NO_LINK || state > MAINWINDOW_NET_HOT_BACKUP_BLINK) {
        qDebug() << "State is invalid:" << state;
        return false;
    }
    // Port indexes count from 0 and picture names from 1: index 3 with a link loads
    // port4_enable.png.
    if (m_listNetState[port] == state)
        return true;
    // This window tells only a link from none: hot backup shows as the port's link picture does not.
    const QString path = portImage(state == MAINWINDOW_NET_LINK ? "port%d_enable.png" : "port%d_disable.png", port + 1);
    if (!SetBackGroundImg(path, m_listNetLabel[port])) {
        qDebug() << "set net State fail, path:" << path;
        return false;
    }
    // Stored only after the picture was set, so a failed load is tried again when the same state
    // is next reported.
    m_listNetState[port] = state;
    return true;
}

bool MainWindowFiber::InitNetActState()
{
    QLabel* const labels[kPorts] = {ui->labNet1_2, ui->labNet2_2, ui->labNet3_2, ui->labNet4_2, ui->labNet5_2,
                                    ui->labNet6_2, ui->labNet7_2, ui->labNet8_2, ui->labNet9_2, ui->labNet10_2};
    for (int i = 0; i < kPorts; ++i)
        m_listNetActState.append(MAINWINDOW_NETACT_NOT_SHOWN);
    for (QLabel* l : labels)
        l->clear();
    for (QLabel* l : labels)
        m_listNetActLabel.append(l);
    for (int i = 0; i < kPorts; ++i)
        SetNetActState(static_cast<ENUM_MainWindowNetIndex>(i), MAINWINDOW_NETACT_NO_TRAFFIC);
    return true;
}

bool MainWindowFiber::SetNetActState(ENUM_MainWindowNetIndex port, ENUM_MainWindowNetActState state)
{
    if (port < 0 || port >= kPorts || port >= m_listNetActState.size()) {
        qDebug() << "Index is invalid:" << port;
        return false;
    }
    if (state != MAINWINDOW_NETACT_TRAFFIC && state != MAINWINDOW_NETACT_NO_TRAFFIC) {
        qDebug() << "State is invalid:" << state;
        return false;
    }
    if (m_listNetActState[port] == state)
        return true;
    // Lit at once whatever the state; a port with traffic joins the common blink phase at the next tick.
    const QString path = image(QStringLiteral("RW5400-transport_enable.png"));
    if (!SetBackGroundImg(path, m_listNetActLabel[port])) {
        qDebug() << "set net State faild,path:" << path;
        return false;
    }
    m_listNetActState[port] = state;
    return true;
}

// All ports follow one phase flag, so they blink in step: it starts true, the first tick darkens
// ports with traffic, the next lights them, a full blink of 600 ms. Ports without traffic are set
// lit on each tick.
void MainWindowFiber::slot_NetActWink()
{
    const QString lit = image(QStringLiteral("RW5400-transport_enable.png"));
    const QString dark = image(QStringLiteral("RW5400-transport_disable.png"));
    for (int p = 0; p < m_listNetActState.size() && p < m_listNetActLabel.size(); ++p) {
        const bool traffic = m_listNetActState[p] == MAINWINDOW_NETACT_TRAFFIC;
        SetBackGroundImg(traffic && m_bNetActWink ? dark : lit, m_listNetActLabel[p]);
    }
    m_bNetActWink = !m_bNetActWink;
}

// The quotient is the number of ticks between swaps: times of 3000 and 500 would swap on every
// sixth tick. The flag starts true, so the first swap brings the name and the next one the IP.
void MainWindowFiber::slot_Twinkledisplay()
{
    ++m_cycle;
    if (m_cycle % (m_ip2DeviceRenameTime / m_TwinkledisplayTimer) == 0 && !m_strDeviceRename.isEmpty()) {
        ui->labIp->setText(m_bShowRename ? m_strDeviceRename : m_strIp);
        m_bShowRename = !m_bShowRename;
    }
}

bool MainWindowFiber::event(QEvent* e) { return MainWindow::event(e); }
