/*
 * Shows the self-check records as rows of a list, working on a map and a mutex shared with the
 * code that fills them. The constructor lays out the window and writes the item names into the
 * map. InitDefaultItems then probes the tool items and appends the rows, which are a snapshot: a
 * later change to the map does not reach them. event moves the selection with the knob and,
 * outside test mode, hides the window and signals its end on ESC.
 */
#include "dialog_devcheckwin.h"

#include "backgroundpicture.h"
#include "devchecktools.h"
#include "keypadevent.h"
#include "paraprocess.h"
#include "transport.h"
#include "ui_dialog_devcheckwin.h"

#include <QCoreApplication>
#include <QDebug>
#include <QFile>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QScrollBar>
#include <QSpacerItem>

#include <memory>
#include <new>

namespace {

const QString kBackground = QStringLiteral(":/resource/image/mainMenu/menu_bg.png");
const QString kScrollBarStyle = QStringLiteral(":/resource/qss/VerticalBar.qss");
const QString kNormal = QStringLiteral("normal");
const QString kError = QStringLiteral("error");
const QString kListStyle = QStringLiteral(
    "*{font-family: \"%1\";font-size: %2px;color: #b8b4cc;background-color:rgba(0,0,0,0);}"
    "QListWidget::item:selected{background:rgba(39,25,99);}");
const QString kEnglishTitleStyle = QStringLiteral("font-family: \"Arial\";font-size: 14px;color: #83818c;");
const QString kChineseTitleStyle = QStringLiteral("font-family: \"宋体\";font-size: 14px;color: #70739c;");

const char* const kItemNames[DevCheckWin::kItemCount] = {
    "F_VERSION",    "F_CONNECT",     "F_VCCINT",     "F_VCCAUX",      "F_VCCBRAM",  "F_TEMP",
    "F_D_CLK_ST",   "F_DISP_CLK",    "F_M_CLK_ST",   "F_MONIT_CLK",   "F_DDR",      "F_MMCM_LK",
    "F_GTX_LK_ST0", "F_GTX_LK_FRE0", "F_GTX_LK_ST1", "F_GTX_LK_FRE1", "A_MEM_PER",  "A_CPU_PER",
    "A_EMMC_PER",   "M_VERSION",     "S_VERSION",    "H_VERSION",     "H_TEMP_BD",  "H_VCC_BD",
    "H_TEST_COUNT", "S0_TEMP",       "S1_TEMP",      "FPGA_STATUS",   "FPGA_DDR",   "MCU_STATUS",
};
constexpr int kMcuVersionItem = 19; // shown up to its first "("

// What reading one line of at most 6 characters from the tool's line gives.
QString firstRead(const QString& output) { return output.left(6); }

// The verdict of a counting line: a count of 0 is a fault; nothing read leaves the item.
void applyCount(const QString& output, ZORV::ListItemInfo& item)
{
    const QString read = firstRead(output);
    if (read.isEmpty())
        return;
    // Looks at the first character alone: "12" gives normal, "0" gives error, and so would "05".
    // The row shows the verdict word, not the count.
    item.value = item.status = read.startsWith(QLatin1Char('0')) ? kError : kNormal;
}

QString readStyle(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    const QByteArray bytes = file.readAll();
    // The style text ends at the first NUL byte, or at the end of the file when there is none.
    const int end = bytes.indexOf('\0');
    return QString::fromUtf8(end < 0 ? bytes : bytes.left(end));
}

} // namespace

// References, not copies: the window and the code that fills the items must see the same map and
// lock the same mutex.
QMap<QString, ZORV::ListItemInfo>& DevCheckWin::m_mapDevChkItems = ZORV::devCheckItems();
std::mutex& DevCheckWin::m_mapMutex = ZORV::devCheckItemsMutex();
// Static, so the mode given to the latest InitDefaultItems call holds for every window of this
// class.
bool DevCheckWin::test_flg = false;

DevCheckWin::DevCheckWin(QWidget* parent) : QWidget(parent), ui(new Ui::DevCheckWin)
{
    ui->setupUi(this);
    setFixedSize(320, 240);
    setWindowFlags(windowFlags() | Qt::FramelessWindowHint);
    SetBackGroundImg(kBackground, this);

    m_listWidget = new QListWidget(this);
    m_listWidget->setGeometry(0, 24, 320, 216);
    m_listWidget->setContentsMargins(8, 0, 0, 0);
    m_listWidget->setFrameShape(QFrame::NoFrame);
    m_listWidget->setSelectionMode(QAbstractItemView::SingleSelection);
    m_listWidget->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_listWidget->setFocusPolicy(Qt::NoFocus);
    m_listWidget->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_listWidget->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_listWidget->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    m_listWidget->setDefaultDropAction(Qt::MoveAction);
    m_listWidget->setWindowFlags(m_listWidget->windowFlags() | Qt::FramelessWindowHint);
    m_listWidget->verticalScrollBar()->setStyleSheet(readStyle(kScrollBarStyle));

    m_title = new QLabel(this);
    m_title->move(0, 0);
    m_title->setFixedSize(320, 24);
    m_title->setContentsMargins(8, 0, 0, 0);
    m_title->setText(QCoreApplication::translate("MainWindow", "SelfTest"));

    // Needed just for the registry lookup, so it is freed when the constructor ends. The nothrow
    // form makes a failed allocation show up as null instead of an exception.
    std::unique_ptr<ZORV::transport> tran(new (std::nothrow) ZORV::transport(ZORV::ENUM_TRANSPORT));
    if (tran == nullptr) {
        qDebug() << "transport init fail!";
        return;
    }
    ZORV::ST_ItemInfo english;
    // If the registry gives no ParaProcess, the language choice rests on the default-constructed
    // item.
    if (auto* process = dynamic_cast<ZORV::ParaProcess*>(tran->GetObjectFromPoolFromTran(ZORV::ENUM_PARAPROCESS)))
        process->GetInfoFromIndex(ZORV::items::kLanguageEn, english);
    const bool inEnglish = english.Choice == ZORV::SELECTED;
    // Each arg replaces the lowest-numbered marker left in the text, so the font name must come
    // before the size.
    m_listWidget->setStyleSheet(inEnglish ? kListStyle.arg(QStringLiteral("Arial")).arg(16)
                                          : kListStyle.arg(QStringLiteral("宋体")).arg(20));
    m_title->setStyleSheet(inEnglish ? kEnglishTitleStyle : kChineseTitleStyle);

    // Writing through operator[] creates missing entries but leaves the value and status of
    // existing ones alone, so results that arrived before the window was built are kept.
    std::lock_guard<std::mutex> lock(m_mapMutex);
    for (int i = 0; i < kItemCount; ++i)
        m_mapDevChkItems[QString::number(i)].name = QString::fromLatin1(kItemNames[i]);
}

DevCheckWin::~DevCheckWin() { delete ui; }

bool DevCheckWin::SetBackGroundImg(QString path, QWidget* widget) { return ZORV::setBackgroundPicture(path, widget); }

// The caller holds m_mapMutex: item lies inside the map, and the FPGA_DDR case reads its neighbour
// there. Items not named here keep what the map holds.
void DevCheckWin::refreshToolItems(int i, ZORV::ListItemInfo& item)
{
    if (i == kMcuVersionItem) {
        // "1.2(7)" becomes "1.2". The shortened text goes back into the map, so a second pass
        // finds no bracket and changes nothing.
        const int open = item.value.indexOf(QLatin1Char('('));
        if (open >= 0)
            item.value = item.value.left(open);
    }
    if (item.name == QLatin1String("FPGA_STATUS")) {
        // Any text at all counts as an answer; an empty one is the fault.
        item.value = item.status = firstRead(ZORV::fpgaVersionProbe()).isEmpty() ? kError : kNormal;
    } else if (item.name == QLatin1String("FPGA_DDR")) {
        // Without an FPGA that answers there is no memory test to ask.
        if (m_mapDevChkItems.value(QString::number(i - 1)).value == kError)
            item.value = item.status = kError;
        else
            applyCount(ZORV::fpgaDdrProbe(), item);
    } else if (item.name == QLatin1String("MCU_STATUS")) {
        applyCount(ZORV::mcuProbe(), item);
    }
}

void DevCheckWin::InitDefaultItems(bool testMode)
{
    test_flg = testMode;
    // Held through the probes as well, so another thread that wants the map waits until they have
    // returned.
    std::lock_guard<std::mutex> lock(m_mapMutex);
    // Counting up by number gives the display order, since the map itself sorts its text keys with
    // "10" before "2". It also lets item 28, FPGA_DDR, rely on the verdict item 27, FPGA_STATUS,
    // has just received.
    for (int i = 0; i < m_mapDevChkItems.size(); ++i) {
        ZORV::ListItemInfo& item = m_mapDevChkItems[QString::number(i)];
        refreshToolItems(i, item);
        AddMenuItem(item);
    }
    // Gives the knob a row to start from; the current row would otherwise be -1.
    m_listWidget->setCurrentRow(0);
}

bool DevCheckWin::AddMenuItem(const ZORV::ListItemInfo& item)
{
    // InitDefaultItems takes this lock while holding m_mapMutex. Code that takes both must keep
    // that order, or two threads could block each other.
    std::lock_guard<std::mutex> lock(m_mutex);
    auto* row = new QWidget(this);
    auto* layout = new QHBoxLayout(row);
    layout->setSpacing(0);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addSpacing(8);
    auto* name = new QLabel(row);
    name->setFixedSize(130, 32);
    name->setText(item.name);
    layout->addWidget(name);
    layout->addItem(new QSpacerItem(20, 30, QSizePolicy::Fixed, QSizePolicy::Fixed));
    auto* value = new QLabel(row);
    value->setFixedSize(150, 32);
    value->setText(item.value);
    // Green needs the exact word "normal"; an item whose status is still empty shows red.
    value->setStyleSheet(item.status == kNormal ? QStringLiteral("*{color:#17BC1E;}")
                                                : QStringLiteral("*{color:#C40F0F;}"));
    layout->addWidget(value);
    layout->addSpacing(8);
    auto* listItem = new QListWidgetItem(m_listWidget);
    // The list item has no text of its own, so the hint sets the row height: 36 pixels around
    // labels 32 high.
    listItem->setSizeHint(QSize(0, ITEM_HEIGHT));
    // The list takes over the row widget here and deletes it with the item.
    m_listWidget->setItemWidget(listItem, row);
    return true;
}

bool DevCheckWin::event(QEvent* e)
{
    if (e == nullptr || e->type() != KeypadEvent::kEventType)
        return QWidget::event(e);
    // The event type checked above makes this cast valid. Called through KeypadEvent, type() gives
    // the key action, no longer the event type.
    const auto* key = static_cast<KeypadEvent*>(e);
    // A release is consumed without effect, so one press and release moves the selection by one
    // row.
    if (key->type() != ZORV::KEY_PRESS && key->type() != ZORV::KEY_LONG_PRESS)
        return true;
    switch (key->key()) {
    case ZORV::KEY_ESC:
        // In test mode ESC is swallowed, which keeps the list on the screen.
        if (test_flg)
            return true;
        qDebug() << "KEYSCANCODE_10-退出";
        hide();
        // The receiver disposes of this window: nothing of it is touched after the signal.
        emit signal_devchk_end();
        return true;
    case ZORV::KEY_KNOB_LEFT:
        if (m_listWidget->count() == 0)
            return false;
        // Stops at the first row instead of wrapping round, as the right turn stops at the last.
        if (m_listWidget->currentRow() >= 1)
            m_listWidget->setCurrentRow(m_listWidget->currentRow() - 1);
        return true;
    case ZORV::KEY_KNOB_RIGHT:
        if (m_listWidget->count() == 0)
            return false;
        if (m_listWidget->currentRow() < m_listWidget->count() - 1)
            m_listWidget->setCurrentRow(m_listWidget->currentRow() + 1);
        return true;
    default:
        return true;
    }
}
