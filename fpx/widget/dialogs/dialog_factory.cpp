/*
 * Leads an operator through a key test and then a port test, both drawn on the same grid of
 * labels. event passes keypad events to KeyTest or InOutTest according to m_cur_step, while port
 * results arrive as queued signals from ParaProcess and Proto3rd. A cell's state is stored in
 * m_itemState first and drawn by UpdateMenuItem afterwards. Inputs are tested one at a time: a
 * stable signal starts a settling time, and a repeating timer then decides the result. When all
 * named port cells have passed, a result box is shown and the stored test count is raised.
 */
#include "dialog_factory.h"

#include "backgroundpicture.h"
#include "dialog_devcheckwin.h"
#include "dialog_msgbox.h"
#include "keyevent.h"
#include "menudirectory.h"
#include "modaldialog.h"
#include "paraprocess.h"
#include "proto3rd.h"
#include "transport.h"
#include "ui_dialog_factory.h"
#include "zorv_sysconf.h"

#include <QDebug>
#include <QFile>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMetaType>
#include <QScrollBar>
#include <QStyle>
#include <QTableWidget>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <new>

namespace {

using ZORV::ENUM_MenuIndex;

const char* const kTestCountKey = "FACTORY_TEST_COUNT";
constexpr long long kMaxCount = 2147483647; // what a reader of the decimal count takes as an int

const QString kBackground = QStringLiteral(":/resource/image/mainMenu/menu_bg.png");
const QString kScrollBarStyle = QStringLiteral(":/resource/qss/VerticalBar.qss");
const QString kCellStyle =
    QStringLiteral("#ItemState[state=false]{color:#F2F2F2;}#ItemState[state=true]{color:#17BC1E;}");
const QString kPassedStyle = QStringLiteral("*{color:#17BC1E;}");
const QString kFailedStyle = QStringLiteral("*{color:#C40F0F;}");
const int kCellWidths[Factory::kColumns] = {100, 76, 128};

// Row-major, three cells a row; an empty text is a cell that takes no part.
const char* const kKeyTexts[Factory::kCells] = {
    "MAIN",  "HDMI1",  "DOWN",   "PIP1", "HDMI2",  "UP",  "PIP2", "DVI1",   "ESC", "SCALE", "DVI2",  "PRESET",
    "",      "SDI",    "FREEZE", "",     "OPT1-1", "TEST", "",    "OPT1-2", "FN",  "",      "MOSAIC", "",
};
const char* const kPortTexts[Factory::kCells] = {
    "HDMI1",  "NET1", "NET9", "HDMI2", "NET2", "NET10",   "DVI1", "NET3", "OPT1",      "DVI2", "NET4", "OPT2",
    "SDI-IN", "NET5", "",     "",      "NET6", "ETHRNET", "",     "NET7", "USB-IN",    "",     "NET8", "GENLOCK-IN",
};
// The cell of each port-test index; USB and Ethernet are named in this order, not in row order.
const char* const kPortCells[INOUT_COUNT] = {
    "0_0", "1_0", "2_0", "3_0", "4_0", "0_1", "1_1", "2_1", "3_1", "4_1",
    "5_1", "6_1", "7_1", "0_2", "1_2", "2_2", "3_2", "6_2", "5_2", "7_2",
};

// The key test: the cell a released key marks and the LED it lights (-1: none).
struct KeyCell {
    unsigned char key;
    unsigned char row;
    unsigned char col;
    int led;
};
// These 17 keys and the two knob cells below cover the 19 named cells of kKeyTexts. A named cell
// that no key can mark would stay untested and keep KEY_OK from ending the cycle.
const KeyCell kKeyCells[] = {
    {ZORV::KEY_LAYER_MAIN, 0, 0, 0},    {ZORV::KEY_LAYER_PIP1, 1, 0, 1},    {ZORV::KEY_LAYER_PIP2, 2, 0, 2},
    {ZORV::KEY_SCALE, 3, 0, 3},         {ZORV::KEY_INPUT_HDMI1, 0, 1, 6},   {ZORV::KEY_INPUT_HDMI2, 1, 1, 7},
    {ZORV::KEY_INPUT_DVI1, 2, 1, 4},    {ZORV::KEY_INPUT_DVI2, 3, 1, 5},    {ZORV::KEY_INPUT_SDI, 4, 1, 8},
    {ZORV::KEY_INPUT_OPT1_1, 5, 1, 9},  {ZORV::KEY_INPUT_OPT1_2, 6, 1, 10}, {ZORV::KEY_FN, 6, 2, 11},
    {ZORV::KEY_FREEZE, 4, 2, 12},       {ZORV::KEY_INPUT_MOSAIC, 7, 1, 13}, {ZORV::KEY_TEST_PATTERN, 5, 2, 14},
    {ZORV::KEY_PRESET, 3, 2, 15},       {ZORV::KEY_ESC, 2, 2, -1},
};
// Cell 5, "UP"; the next constant is cell 2, "DOWN". Both follow the row x kColumns + column rule
// used throughout.
constexpr int kUpCell = 1 * Factory::kColumns + 2;   // the knob turned left
constexpr int kDownCell = 0 * Factory::kColumns + 2; // the knob turned right

// Looked up again at each use; null when the registry holds no object of this type, which callers
// must check.
ZORV::ParaProcess* paraProcess()
{
    return dynamic_cast<ZORV::ParaProcess*>(ZORV::ZorvObject::GetObjectFromPool(ZORV::ENUM_PARAPROCESS));
}

QString readStyle(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    const QByteArray bytes = file.readAll();
    // Cuts the text at the first NUL byte; an unreadable file has already given an empty style.
    const int end = bytes.indexOf('\0');
    return QString::fromUtf8(end < 0 ? bytes : bytes.left(end));
}

} // namespace

// Shared by all instances. It selects both the key handler and the set of texts the cells show.
_en_factory_step Factory::m_cur_step = FACTORY_STEP_NONE;
// True from the end of an input's settling time until finishInputTest. Reports about an input are
// accepted only in that span.
bool Factory::InputSoureStable = false;
// Keeps its number after a test has finished, so it names a running test only while
// m_inputTestTimer exists.
unsigned char Factory::InputTestNumCur = 0;

Factory::Factory(QWidget* parent) : QWidget(parent), ui(new Ui::Factory)
{
    ui->setupUi(this);
    // The texts must be in place before the rows are built, because AddMenuItem copies them into
    // the labels.
    for (int i = 0; i < kCells; ++i) {
        m_keyText[i] = QString::fromLatin1(kKeyTexts[i]);
        m_portText[i] = QString::fromLatin1(kPortTexts[i]);
    }
    for (int i = 0; i < INOUT_COUNT; ++i)
        m_portCell[i] = QString::fromLatin1(kPortCells[i]);

    m_bgWidget = new QWidget(this);
    m_bgWidget->setFixedSize(320, 240);
    m_bgWidget->setWindowFlags(m_bgWidget->windowFlags() | Qt::FramelessWindowHint);
    SetBackGroundImg(kBackground, m_bgWidget);

    m_titleLabel = new QLabel(m_bgWidget);
    m_titleLabel->setFixedSize(320, 24);
    m_titleLabel->setContentsMargins(8, 0, 0, 0);
    m_titleLabel->setText(QStringLiteral("生产测试（1）"));
    m_titleLabel->setStyleSheet(QStringLiteral("font-family: \"宋体\";font-size: 14px;color: #70739c;"));

    m_table = new QTableWidget(m_bgWidget);
    m_table->setGeometry(0, 24, 320, 216);
    m_table->setRowCount(kRows);
    m_table->setColumnCount(1);
    m_table->verticalHeader()->setDefaultSectionSize(24);
    m_table->horizontalHeader()->setStretchLastSection(true);
    m_table->verticalHeader()->hide();
    m_table->horizontalHeader()->hide();
    m_table->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_table->setFrameShape(QFrame::NoFrame);
    m_table->setShowGrid(false);
    m_table->setSelectionMode(QAbstractItemView::SingleSelection);
    m_table->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_table->setDefaultDropAction(Qt::MoveAction);
    m_table->setContentsMargins(0, 0, 0, 0);
    m_table->setWindowFlags(m_table->windowFlags() | Qt::FramelessWindowHint);
    m_table->setStyleSheet(QStringLiteral("background-color:rgba(0,0,0,0);font-family: \"宋体\";font-size: 18px;"));
    m_table->verticalScrollBar()->setStyleSheet(readStyle(kScrollBarStyle));

    m_selfTestLabel = new QLabel(m_bgWidget);
    m_selfTestLabel->setFixedSize(320, 240);
    m_selfTestLabel->setContentsMargins(8, 24, 0, 0);
    m_selfTestLabel->setAlignment(Qt::AlignCenter);
    m_selfTestLabel->setText(QStringLiteral("自测试中，请稍等…"));
    m_selfTestLabel->setStyleSheet(QStringLiteral("font-family: \"宋体\";font-size: 18px;color: #b8b4cc;"));

    for (unsigned char row = 0; row < kRows; ++row)
        AddMenuItem(row);
    // The rows are built now but stay hidden behind the self-test message until InitDisp swaps the
    // two.
    m_table->hide();

    // Queued connections store their arguments in an event, and Qt can do that just for types it
    // knows by name. Without these two calls, slot_UpdateMenuItem would not be reached.
    qRegisterMetaType<en_inout_test_index>("en_inout_test_index");
    qRegisterMetaType<en_item_state>("en_item_state");

    // Belongs to this object until the destructor. If it or one of the two lookups fails, the
    // constructor ends before any signal is connected, so no port result would arrive.
    m_tran = new (std::nothrow) ZORV::transport(ZORV::ENUM_TRANSPORT);
    if (m_tran == nullptr) {
        qDebug() << "transport init fail!";
        return;
    }
    auto* process = dynamic_cast<ZORV::ParaProcess*>(m_tran->GetObjectFromPoolFromTran(ZORV::ENUM_PARAPROCESS));
    if (process == nullptr) {
        qDebug() << "process init fail!";
        return;
    }
    auto* proto = dynamic_cast<ZORV::Proto3rd*>(m_tran->GetObjectFromPoolFromTran(ZORV::ENUM_PROTOCOINTERFER_3RD));
    if (proto == nullptr) {
        qDebug() << "ProtocolInterface init fail!";
        return;
    }
    // Queued, so the slots run from this widget's event loop and not inside the emitter's call,
    // whichever thread emits. The members they share with the timer slots then need no lock.
    connect(process, &ZORV::ParaProcess::signal_update_menuitem, this, &Factory::slot_UpdateMenuItem,
            Qt::QueuedConnection);
    connect(proto, &ZORV::Proto3rd::signal_update_menuitem, this, &Factory::slot_UpdateMenuItem,
            Qt::QueuedConnection);
    connect(process, &ZORV::ParaProcess::signal_Source_Stable, this, &Factory::slot_Start_CountDown,
            Qt::QueuedConnection);
}

Factory::~Factory()
{
    delete m_tran;
    delete ui;
}

en_item_state Factory::cellState(int row, int col) const
{
    // No range check: row and col must lie within the grid.
    return static_cast<en_item_state>(m_itemState[row * kColumns + col]);
}

bool Factory::SetBackGroundImg(QString path, QWidget* widget) { return ZORV::setBackgroundPicture(path, widget); }

bool Factory::AddMenuItem(unsigned char row)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    // Created without a parent; setCellWidget below hands it to the table, which then deletes it
    // along with its labels.
    auto* container = new QWidget;
    auto* layout = new QHBoxLayout(container);
    layout->setSpacing(0);
    layout->setContentsMargins(8, 0, 0, 0);
    for (int col = 0; col < kColumns; ++col) {
        const int cell = row * kColumns + col;
        auto* label = new QLabel(container);
        label->setFixedSize(kCellWidths[col], 24);
        label->setObjectName(QStringLiteral("ItemState"));
        label->setText(m_cur_step == FACTORY_STEP_PORT_TEST ? m_portText[cell] : m_keyText[cell]);
        label->setStyleSheet(kCellStyle);
        // kCellStyle picks the colour by this property, so it must be set before polish evaluates
        // the style.
        label->setProperty("state", false);
        label->style()->polish(label);
        if (col > 0)
            layout->addSpacing(8);
        layout->addWidget(label);
        // Kept for UpdateMenuItem, which changes the label in place. The pointer is valid as long
        // as the table keeps this cell widget.
        m_itemLabel[cell] = label;
    }
    m_table->setRowHeight(row, 24);
    m_table->setCellWidget(row, 0, container);
    return true;
}

// Draws what m_itemState already holds, so callers store the state first. False, with nothing
// drawn, for a cell outside the grid.
bool Factory::UpdateMenuItem(unsigned char row, unsigned char col)
{
    if (row >= kRows || col >= kColumns)
        return false;
    std::lock_guard<std::mutex> lock(m_mutex);
    const int cell = row * kColumns + col;
    QLabel* label = m_itemLabel[cell];
    label->setText(m_cur_step == FACTORY_STEP_PORT_TEST ? m_portText[cell] : m_keyText[cell]);
    switch (m_itemState[cell]) {
    case ITEM_UNTESTED:
        label->setProperty("state", false);
        // Changing a property does not restyle a widget by itself; without polish the old colour
        // would stay.
        label->style()->polish(label);
        break;
    case ITEM_PASSED:
        label->setProperty("state", true);
        label->style()->polish(label);
        // In the port test a cell may carry the red style of an earlier failure, which ignores the
        // state property. Replacing the whole style is what turns it green.
        if (m_cur_step == FACTORY_STEP_PORT_TEST)
            label->setStyleSheet(kPassedStyle);
        break;
    case ITEM_FAILED:
        // kCellStyle knows two colours, so a failure needs a style of its own.
        label->setStyleSheet(kFailedStyle);
        break;
    default:
        break;
    }
    return true;
}

bool Factory::UpdateMenuItemAll()
{
    for (unsigned char row = 0; row < kRows; ++row) {
        for (unsigned char col = 0; col < kColumns; ++col)
            UpdateMenuItem(row, col);
    }
    return true;
}

bool Factory::Index2Coordinate(en_inout_test_index index, unsigned char& row, unsigned char& col) const
{
    // An index outside the table leaves row and col untouched, so callers that skip the result
    // must pass a valid index.
    if (index < 0 || index >= INOUT_COUNT)
        return false;
    // Index 17 holds "6_2", which gives row 6 and column 2, cell 6 x 3 + 2 = 20, "USB-IN".
    const QStringList parts = m_portCell[index].split(QLatin1Char('_'));
    row = static_cast<unsigned char>(parts.value(0).toUInt());
    col = static_cast<unsigned char>(parts.value(1).toUInt());
    return true;
}

bool Factory::event(QEvent* e)
{
    if (e != nullptr && e->type() == KeypadEvent::kEventType) {
        auto* key = static_cast<KeypadEvent*>(e);
        if (m_cur_step == FACTORY_STEP_KEY_TEST) {
            KeyTest(key);
        } else if (m_cur_step == FACTORY_STEP_PORT_TEST) {
            InOutTest(key);
        } else if (m_cur_step == FACTORY_STEP_SELF_TEST && key->key() == ZORV::KEY_FACTORY_STEP) {
            // Here the key's type carries the self-test result: a press means a fault, and any
            // other type goes on to the key test.
            if (key->type() == ZORV::KEY_PRESS) {
                // Some self-test item is not normal: the self-check list replaces this screen for good.
                hide();
                // The menu is merely checked for; m_win is static and needs no object.
                if (dynamic_cast<ZORV::MenuDirectory*>(ZORV::ZorvObject::GetObjectFromPool(ZORV::ENUM_MAIN_MENU))) {
                    if (ZORV::MenuDirectory::m_win == nullptr)
                        ZORV::MenuDirectory::m_win = new DevCheckWin(nullptr);
                    // The argument true makes the list ignore ESC.
                    ZORV::MenuDirectory::m_win->InitDefaultItems(true);
                    ZORV::MenuDirectory::m_win->show();
                }
            } else {
                InitDisp(FACTORY_STEP_KEY_TEST);
            }
        }
    }
    // Keypad events go on to QWidget too, after they have been handled.
    return QWidget::event(e);
}

// Starts a step afresh. The LEDs go out for any argument, but a step other than the key or port
// test changes nothing else.
void Factory::InitDisp(_en_factory_step step)
{
    KeyEvent::LightAllOff();
    qDebug() << "InitDisp == " << step;
    if (step != FACTORY_STEP_KEY_TEST && step != FACTORY_STEP_PORT_TEST)
        return;
    // Set before the cells are redrawn, since UpdateMenuItem chooses the key or port text by it.
    // The states are cleared before the redraw for the same reason.
    m_cur_step = step;
    m_table->show();
    m_selfTestLabel->hide();
    m_titleLabel->setText(step == FACTORY_STEP_KEY_TEST ? QStringLiteral("生产测试（2）")
                                                        : QStringLiteral("生产测试（3）"));
    for (unsigned char& s : m_itemState)
        s = ITEM_UNTESTED;
    UpdateMenuItemAll();
    if (step != FACTORY_STEP_PORT_TEST)
        return;
    // The screen already shows the port test by now; without a ParaProcess just the device
    // settings below are left out.
    ZORV::ParaProcess* process = paraProcess();
    if (process == nullptr) {
        qDebug() << "process init fail!";
        return;
    }
    // The device as the port test expects it: the test cabinet layout, and only the main layer, on HDMI1, full
    // screen.
    static const std::pair<int, const char*> kSetUp[] = {
        {2000, "8"}, {2001, "15"}, {2002, "12"}, {2003, "1"}, {2100, "1"},
        {2101, "0"}, {2102, "0"},  {2110, "0"},  {2120, "0"},
    };
    for (const auto& item : kSetUp)
        process->SetParaToXml(QString::fromLatin1(item.second), static_cast<ENUM_MenuIndex>(item.first),
                              ZORV::ENUM_MODE_USER_EDIT);
}

void Factory::KeyTest(KeypadEvent* e)
{
    qDebug() << "Factory::KeyTest = " << e->key();
    // The knob is handled before the release filter, so any event type from it passes its cell.
    // The other keys count when released.
    if (e->key() == ZORV::KEY_KNOB_LEFT || e->key() == ZORV::KEY_KNOB_RIGHT) {
        const int cell = e->key() == ZORV::KEY_KNOB_LEFT ? kUpCell : kDownCell;
        setState(cell, ITEM_PASSED);
        UpdateMenuItem(static_cast<unsigned char>(cell / kColumns), static_cast<unsigned char>(cell % kColumns));
        return;
    }
    if (e->type() != ZORV::KEY_RELEASE)
        return;
    if (e->key() == ZORV::KEY_OK) {
        // OK ends the cycle once no named cell is untested; until then it is ignored. Cells
        // without text belong to no key and are skipped.
        for (int cell = 0; cell < kCells; ++cell) {
            if (!m_keyText[cell].isEmpty() && m_itemState[cell] == ITEM_UNTESTED)
                return;
        }
        // The key test is repeated until kKeyTestCycles cycles are done. The counter then returns
        // to 0, so that a later key test runs its full number again.
        if (++m_keyTestCycle >= kKeyTestCycles) {
            m_keyTestCycle = 0;
            InitDisp(FACTORY_STEP_PORT_TEST);
        } else {
            InitDisp(FACTORY_STEP_KEY_TEST);
        }
        return;
    }
    for (const KeyCell& k : kKeyCells) {
        if (k.key != e->key())
            continue;
        setState(k.row * kColumns + k.col, ITEM_PASSED);
        UpdateMenuItem(k.row, k.col);
        // ESC has -1 here: its cell is marked but no LED is lit. LEDs lit earlier stay on until
        // the next InitDisp.
        if (k.led >= 0)
            KeyEvent::SendLedCommandTest(static_cast<unsigned char>(k.led), ZORV::LED_ON);
        return;
    }
}

// Each released OK starts the test of one input, the first in index order that is still untested.
// The first OK also starts the repeating check for the end of the whole port test.
void Factory::InOutTest(KeypadEvent* e)
{
    ZORV::ParaProcess* process = paraProcess();
    if (process == nullptr) {
        qDebug() << "process init fail!";
        return;
    }
    qDebug() << "Factory::InOutTest = " << e->key();
    if (e->key() != ZORV::KEY_OK || e->type() != ZORV::KEY_RELEASE)
        return;
    // A passed test was counted; it is not counted again.
    if (m_inOutTestTimer == nullptr && !m_completed) {
        m_inOutTestTimer = new QTimer(this);
        connect(m_inOutTestTimer, &QTimer::timeout, this, &Factory::slot_InOutTestDone);
        m_inOutTestTimer->start(kCompletionCheckMs);
    }
    // One input at a time: while this timer exists, a further OK changes nothing.
    if (m_inputTestTimer != nullptr)
        return;
    int input = INOUT_HDMI1;
    unsigned char row = 0;
    unsigned char col = 0;
    for (; input <= INOUT_SDI; ++input) {
        Index2Coordinate(static_cast<en_inout_test_index>(input), row, col);
        // An input that failed is no longer untested, so OK moves on past it.
        if (m_itemState[row * kColumns + col] == ITEM_UNTESTED)
            break;
    }
    if (input > INOUT_SDI)
        return;
    // The port-test index doubles as the source number for the main layer.
    process->SetParaToXml(QString::number(input), ZORV::items::kMainLayerSource, ZORV::ENUM_MODE_USER_EDIT);
    InputTestNumCur = static_cast<unsigned char>(input);
    qDebug() << "InputTestNumCur" << input;
    // Ticks of the previous input must not shorten this one's test.
    m_inputTicks = 0;
    m_inputTestTimer = new QTimer(this);
    connect(m_inputTestTimer, &QTimer::timeout, this, &Factory::slot_InputTestDone);
    m_inputTestTimer->start(kInputTickMs);
}

void Factory::slot_Start_CountDown()
{
    // Only the input under test settles: a stable signal while no input test runs passes nothing.
    if (m_stableTimer != nullptr || m_inputTestTimer == nullptr)
        return;
    m_stableTimer = new QTimer(this);
    m_stableTimer->setSingleShot(true);
    connect(m_stableTimer, &QTimer::timeout, this, &Factory::slot_2StimeOver);
    m_stableTimer->start(kSettleMs);
    unsigned char row = 0;
    unsigned char col = 0;
    // A provisional pass, stored but not drawn. A failure reported after the settling time can
    // still overturn it before slot_InputTestDone shows the result.
    if (Index2Coordinate(static_cast<en_inout_test_index>(InputTestNumCur), row, col))
        setState(row * kColumns + col, ITEM_PASSED);
}

void Factory::slot_2StimeOver() { InputSoureStable = true; }

// Takes a result from the device side. The return value is true even for a rejected index or
// state, so it says nothing about acceptance.
bool Factory::slot_UpdateMenuItem(en_inout_test_index index, en_item_state state)
{
    qDebug() << "slot_UpdateMenuItem == " << index << state;
    unsigned char row = 0;
    unsigned char col = 0;
    if (!Index2Coordinate(index, row, col) || state < ITEM_UNTESTED || state > ITEM_FAILED) {
        qDebug() << "slot_UpdateMenuItem no such cell or state:" << index << state;
        return true;
    }
    const int cell = row * kColumns + col;
    // Ports after the inputs are recorded and drawn at once. An input's report counts only when it
    // is the one under test and has settled, and slot_InputTestDone draws it later.
    if (index > INOUT_SDI) {
        setState(cell, state);
        UpdateMenuItem(row, col);
    } else if (InputSoureStable && index == InputTestNumCur) {
        qDebug() << m_portText[cell] << m_itemState[cell];
        setState(cell, state);
    }
    return true;
}

void Factory::slot_InputTestDone()
{
    if (paraProcess() == nullptr) {
        qDebug() << "process init fail!";
        return;
    }
    // Ticks count only after settling, so the test waits for a signal however long it takes to
    // arrive.
    if (InputSoureStable)
        ++m_inputTicks;
    unsigned char row = 0;
    unsigned char col = 0;
    Index2Coordinate(static_cast<en_inout_test_index>(InputTestNumCur), row, col);
    const int cell = row * kColumns + col;
    // Before the last tick only a failure reported after settling ends the test early; a pass must
    // hold for the full time.
    if (m_inputTicks < kInputTicks) {
        if (!(m_itemState[cell] == ITEM_FAILED && InputSoureStable))
            return;
    } else {
        if (!InputSoureStable)
            return;
        // With the time used up, anything but a pass counts as a failure, including a cell that a
        // report has set back to untested.
        if (m_itemState[cell] != ITEM_PASSED)
            setState(cell, ITEM_FAILED);
    }
    qDebug() << m_portText[cell] << m_itemState[cell];
    UpdateMenuItem(row, col);
    finishInputTest();
}

// Clears the flag, the ticks and both timers together. A null m_inputTestTimer is what lets the
// next OK start another input.
void Factory::finishInputTest()
{
    InputSoureStable = false;
    m_inputTicks = 0;
    dropTimer(m_inputTestTimer);
    dropTimer(m_stableTimer);
}

// Takes the pointer by reference so that the member itself becomes null, which the other methods
// read as "not running".
void Factory::dropTimer(QTimer*& timer)
{
    if (timer == nullptr)
        return;
    // Stopped at once because deleteLater leaves the timer alive until control is back in the
    // event loop, and it could fire again before that.
    timer->stop();
    // Its own timeout may be what runs now.
    timer->deleteLater();
    timer = nullptr;
}

// A failed cell holds back completion just as an untested one does; cells without text are left
// out.
bool Factory::portCellsPassed() const
{
    for (int cell = 0; cell < kCells; ++cell) {
        if (!m_portText[cell].isEmpty() && m_itemState[cell] != ITEM_PASSED)
            return false;
    }
    return true;
}

void Factory::slot_InOutTestDone()
{
    // The running input already carries a provisional pass, so the cells can look complete while
    // the last input is still being tested. The timer condition waits for its real result.
    if (m_completed || !portCellsPassed() || m_inputTestTimer != nullptr)
        return;
    ZORV::ParaProcess* process = paraProcess();
    // Leaves the check timer running, so the next timeout tries again.
    if (process == nullptr)
        return;
    // Stopped before the result box runs its own event loop, in which this check would fire again and count the
    // same test once more.
    dropTimer(m_inOutTestTimer);
    // Also set before the box opens: an OK handled in its event loop would otherwise find no check
    // timer and start a new one.
    m_completed = true;
    // The test is counted below even if no box could be made.
    if (dialog_msgBox* box = process->CreateDialog(ZORV::dialogs::kFactoryTestResult, QString())) {
        ZORV::ModalDialog::exec(box, ZORV::dialogs::kFactoryTestResult);
        delete box;
    }
    m_table->setCurrentCell(1, 1);
    countPassedTest();
}

// Raises the stored count by one. If the store cannot be opened, the count stays as it was.
void Factory::countPassedTest()
{
    if (sysconf_openenv() != 0)
        return;
    // "41" becomes 42, "abc" reads as 0 and becomes 1, and 2147483647 stays as it is. "-5" becomes
    // -4, which the line that formats the text turns into 1.
    const char* stored = sysconf_getenv(kTestCountKey);
    // A count that is no number starts again at 1; one at the top of the range stays there.
    const long long count = stored == nullptr ? 1 : std::min(QString::fromLatin1(stored).toLongLong() + 1, kMaxCount);
    // Room for any long long: at most 20 characters with the sign, and the NUL.
    char text[24];
    std::snprintf(text, sizeof text, "%lld", count < 1 ? 1 : count);
    sysconf_setenv(kTestCountKey, text);
    sysconf_closeenv();
}
