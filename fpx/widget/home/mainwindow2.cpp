/*
 * Builds and keeps up a page with two rows of ten port icons, two optical arrows, a work mode and
 * the device name and IP. Init must run first: it creates the labels, fills the parallel label and
 * state lists and joins the page to the shared display timer. After that both rows change through
 * setPortState, which compares with the stored state, draws and then stores. The timer slot reads
 * the same lists to make hot-backup ports blink. The IP and the rename text are class-wide, so
 * values set here reach the other home windows too.
 */
#include "mainwindow2.h"

#include "paraprocess.h"
#include "ui_mainwindow2.h"

#include <QDebug>
#include <QTimer>

namespace {

using namespace ZORV;

const QString kImages = QStringLiteral(":/resource/image/mainWindow/");

QString image(const QString& name) { return kImages + name; }
QString portImage(const char* pattern, int port) { return kImages + QString::asprintf(pattern, port); }

} // namespace

// The form object and its pointer are this class's own, apart from the base class's private ui.
// Its labels exist only after setupUi in Init, so no setter that touches a label may run earlier.
MainWindow2::MainWindow2(ENUM_ObjectIndex index) : MainWindow(index), ui(new Ui_MainWindow2()) {}

MainWindow2::~MainWindow2() { delete ui; }

bool MainWindow2::Init()
{
    ui->setupUi(this);
    setFixedSize(320, 240);
    setWindowFlags(windowFlags() | Qt::FramelessWindowHint);
    SetMainWindowBackGroundImg();

    ui->labLock->clear();
    const QString lockPath = image(QStringLiteral("lock.png"));
    // A missing lock image ends Init here, with the port lists still empty and the timer not
    // connected; a missing background above is only logged.
    if (!SetBackGroundImg(lockPath, ui->labLock)) {
        qDebug() << "setLockState image fail" << lockPath;
        return false;
    }
    ui->labLock->hide();
    // The state runs opposite to the item: "0" gives COMMON_STATE_OFF (1), which hides the name,
    // and other values show it. Without a processor the label stays as the form made it.
    if (paraProcess() != nullptr)
        SetDevNameState(item(items::kManufacturerLogo) == QLatin1String("0") ? COMMON_STATE_OFF : COMMON_STATE_ON);
    SetIp(QStringLiteral("192.168.0.10"));
    InitNetState();
    InitLightState();
    ui->labOPT1->clear();
    ui->labOPT2->clear();
    SetOPTLinkState(OPTICAL_PORT_OPT1, OPTICAL_PORT_LINK);
    SetOPTLinkState(OPTICAL_PORT_OPT2, OPTICAL_PORT_NO_LINK);
    ui->labDot1->clear();
    ui->labDot2->clear();
    SetQLabelIcon(image(QStringLiteral("RW5400-dotOFF.png")), ui->labDot1);
    SetQLabelIcon(image(QStringLiteral("RW5400-dot_ON.png")), ui->labDot2);
    const QString topStyle = QStringLiteral("font-family: \"Arial\";font-size: 13px; lineHeight: 8; color: #83818c;");
    ui->labDeviceName->setStyleSheet(topStyle);
    ui->labIp->setStyleSheet(topStyle);
    // The timer must exist before Init, or this page neither blinks nor alternates its label.
    if (m_pTwinkledisplayTimer != nullptr)
        connect(m_pTwinkledisplayTimer, &QTimer::timeout, this, &MainWindow2::slot_Twinkledisplay);
    return true;
}

bool MainWindow2::SetMainWindowBackGroundImg()
{
    const QString path = image(QStringLiteral("RW5400-bg2.png"));
    const bool done = SetBackGroundImg(path, ui->centralwidget);
    if (!done)
        qDebug() << "Set MainWindowBackGround image fail:" << path;
    return done;
}

bool MainWindow2::SetIp(QString ip)
{
    ui->labIp->setText(ip);
    m_strIp = ip;
    return true;
}

bool MainWindow2::SetDeviceRename(QString name)
{
    m_strDeviceRename = name;
    return true;
}

bool MainWindow2::SetDevNameState(ENUM_CommonState state)
{
    // Only "off" hides the name: a state of no known meaning shows it.
    ui->labDeviceName->setVisible(state != COMMON_STATE_OFF);
    return true;
}

bool MainWindow2::SetOptMode(ENUM_MainWindowOPTWorkMode mode)
{
    if (mode != OPT_WORK_COPY && mode != OPT_WORK_BACKUP) {
        qDebug() << "No this work mode:" << mode;
        return false;
    }
    ui->label_2->setText(mode == OPT_WORK_COPY ? QStringLiteral("Copy") : QStringLiteral("Backup"));
    ui->label_2->setStyleSheet(QStringLiteral("font-weight:600;color: #58c0d0;font-size:15px;"));
    return true;
}

void MainWindow2::SetPortName(QString name)
{
    // The upper row shows the Ethernet outputs: their feed counts as linked.
    if (name == QLatin1String("Port"))
        SetQLabelIcon(image(QStringLiteral("OPT1_Link.png")), ui->labOPT1);
    ui->label_3->setText(name);
}

bool MainWindow2::SetOPTLinkState(ENUM_Optical_Port_Index port, ENUM_Optical_Port_State state)
{
    // Every port but OPT1 is OPT2, and every state but "no link" is linked.
    QLabel* arrow = port == OPTICAL_PORT_OPT1 ? ui->labOPT1 : ui->labOPT2;
    QLabel* name = port == OPTICAL_PORT_OPT1 ? ui->label_3 : ui->label_4;
    const bool link = state != OPTICAL_PORT_NO_LINK;
    SetQLabelIcon(image(link ? QStringLiteral("OPT1_Link.png") : QStringLiteral("OPT1_Unlink.png")), arrow);
    name->setStyleSheet(link ? QStringLiteral("color: #2d91aa;") : QStringLiteral("color: #1c4a55;"));
    return true;
}

bool MainWindow2::InitNetState()
{
    QLabel* const labels[kPorts] = {ui->labNet1, ui->labNet2, ui->labNet3, ui->labNet4, ui->labNet5,
                                    ui->labNet6, ui->labNet7, ui->labNet8, ui->labNet9, ui->labNet10};
    // The start value differs from every state setPortState accepts, so the first call for a port
    // never takes the no-change exit and its icon is really drawn.
    for (int i = 0; i < kPorts; ++i)
        m_listNetState.append(MAINWINDOW_NET_NOT_SHOWN);
    for (QLabel* l : labels)
        l->clear();
    for (QLabel* l : labels)
        m_listNetLabel.append(l);
    // Both lists must be filled by now, as setPortState reads them by port index. A second run
    // would only append entries that indices 0 to 9 never reach.
    for (int i = 0; i < kPorts; ++i)
        SetNetState(static_cast<ENUM_MainWindowNetIndex>(i), MAINWINDOW_NET_NO_LINK);
    return true;
}

bool MainWindow2::InitLightState()
{
    QLabel* const labels[kPorts] = {ui->labNet1_2, ui->labNet2_2, ui->labNet3_2, ui->labNet4_2, ui->labNet5_2,
                                    ui->labNet6_2, ui->labNet7_2, ui->labNet8_2, ui->labNet9_2, ui->labNet10_2};
    for (int i = 0; i < kPorts; ++i)
        m_listLightState.append(MAINWINDOW_NET_NOT_SHOWN);
    for (QLabel* l : labels)
        l->clear();
    for (QLabel* l : labels)
        m_listLightLabel.append(l);
    for (int i = 0; i < kPorts; ++i)
        SetLightState(static_cast<ENUM_MainWindowLightIndex>(i), MAINWINDOW_NET_NO_LINK);
    return true;
}

bool MainWindow2::SetNetState(ENUM_MainWindowNetIndex port, ENUM_MainWindowNetState state)
{
    return setPortState(false, port, state);
}

bool MainWindow2::SetLightState(ENUM_MainWindowLightIndex port, ENUM_MainWindowNetState state)
{
    return setPortState(true, port, state);
}

bool MainWindow2::setPortState(bool lower, int port, ENUM_MainWindowNetState state)
{
    QList<ZORV::ENUM_MainWindowNetState>& states = lower ? m_listLightState : m_listNetState;
    const QList<QLabel*>& labels = lower ? m_listLightLabel : m_listNetLabel;
    // Before Init has filled the rows there is no port to draw.
    if (port < 0 || port >= kPorts || port >= states.size()) {
        qDebug() << "Index is invalid:" << port;
        return false;
    }
    if (state < MAINWINDOW_NET_NO_LINK || state > MAINWINDOW_NET_HOT_BACKUP_BLINK) {
        qDebug() << "State is invalid:" << state;
        return false;
    }
    // Also keeps a repeated blink state from disturbing the icon the timer slot has just drawn.
    if (states[port] == state)
        return true;
    if (lower)
        qDebug() << 284 << "enum_MainWindowNetIndex:" << port << ",enum_MainWindowNetState" << state;
    else
        qDebug() << "enum_MainWindowNetIndex:" << port << ",enum_MainWindowNetState" << state;
    qDebug() << (lower ? "pLightLabel" : "pNetLabel") << labels[port];
    QString path;
    switch (state) {
    case MAINWINDOW_NET_NO_LINK:
        path = portImage("port%d_disable.png", port + 1);
        break;
    case MAINWINDOW_NET_LINK:
        path = portImage("port%d_enable.png", port + 1);
        break;
    default:
        path = portImage("hotbackupport%d_enable.png", port + 1);
        break;
    }
    qDebug() << "netStateStr" << path;
    if (!SetBackGroundImg(path, labels[port])) {
        qDebug() << "set net State faild,path:" << path;
        return false;
    }
    // Stored only after the image was set, so a failed draw leaves the old state and the next call
    // tries again.
    states[port] = state;
    return true;
}

void MainWindow2::slot_Twinkledisplay()
{
    ++m_cycle;
    // 2000 / 1000 = 2, so the label changes at every second tick: first the rename text, then the
    // IP, and so on. With an empty rename text the label is left alone.
    if (m_cycle % (m_ip2DeviceRenameTime / m_TwinkledisplayTimer) == 0 && !m_strDeviceRename.isEmpty()) {
        ui->labIp->setText(m_bShowRename ? m_strDeviceRename : m_strIp);
        m_bShowRename = !m_bShowRename;
    }
    // 1000 / 1000 = 1, so the icons change at every tick. The division is whole-numbered and its
    // result must not be 0: m_hotBackupTwinkleTime has to stay at 1000 or more.
    if (m_cycle % (static_cast<unsigned int>(m_hotBackupTwinkleTime) / m_TwinkledisplayTimer) != 0)
        return;
    // The mutex is shared by the home windows and not recursive, so nothing called in this loop
    // may take it again.
    QMutexLocker lock(&m_mutex);
    bool netBlinking = false;
    bool lightBlinking = false;
    for (int p = 0; p < kPorts && p < m_listNetState.size() && p < m_listLightState.size(); ++p) {
        // Draws without touching the stored state, which has to stay at blink for the next tick to
        // find the port.
        if (m_listNetState[p] == MAINWINDOW_NET_HOT_BACKUP_BLINK) {
            SetBackGroundImg(portImage(m_bTwinkleNet ? "hotbackupport%d_enable.png" : "port%d_enable.png", p + 1),
                             m_listNetLabel[p]);
            netBlinking = true;
        }
        if (m_listLightState[p] == MAINWINDOW_NET_HOT_BACKUP_BLINK) {
            SetBackGroundImg(portImage(m_bTwinkleLight ? "hotbackupport%d_enable.png" : "port%d_enable.png", p + 1),
                             m_listLightLabel[p]);
            lightBlinking = true;
        }
    }
    // The phase turns once per pass, after the loop, so all blinking ports of a row show the same
    // icon; with none blinking it stays where it was.
    if (netBlinking)
        m_bTwinkleNet = !m_bTwinkleNet;
    if (lightBlinking)
        m_bTwinkleLight = !m_bTwinkleLight;
}

bool MainWindow2::event(QEvent* e) { return MainWindow::event(e); }
