// The menu page: its construction and look, the filling of its table, its refresh on a language change and the
// state that all pages share. The keys are in menudirectory_keys.cpp and menudirectory_hotkeys.cpp.

#include "menudirectory.h"

#include "backgroundpicture.h"
#include "cabinetindex.h"
#include "dialog_devcheckwin.h"
#include "dialog_factory.h"
#include "mainwindow.h"
#include "paraprocess.h"

#include <QCoreApplication>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QPalette>
#include <QScrollBar>
#include <QTableWidget>

namespace ZORV {

namespace {

const QString kBackground = QStringLiteral(":/resource/image/mainMenu/menu_bg.png");
const QString kScrollBarStyle = QStringLiteral(":/resource/qss/VerticalBar.qss");
const QString kEnglishTableStyle =
    QStringLiteral("*{font-family: \"Arial\";font-size: 20px;color: #b8b4cc;background-color:rgba(0,0,0,0);}"
                   "QTableWidget::item:selected{background:rgba(39,25,99);}");
constexpr int kTitleHeight = 24;
constexpr int kPageWidth = 320;
constexpr int kPageHeight = 240;

// Every page alive, so that a page that goes away leaves no page pointing back to it.
QList<MenuDirectory*>& livePages()
{
    static QList<MenuDirectory*> pages;
    return pages;
}

QString translated(const QString& key)
{
    return QCoreApplication::translate("MainWindow", key.toUtf8().constData());
}

QString resourceText(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    QByteArray bytes = file.readAll();
    const int nul = bytes.indexOf('\0');
    if (nul >= 0)
        bytes.truncate(nul);
    return QString::fromUtf8(bytes);
}

bool englishChosen()
{
    ST_ItemInfo record;
    if (auto* process = dynamic_cast<ParaProcess*>(ZorvObject::GetObjectFromPool(ENUM_PARAPROCESS)))
        process->GetInfoFromIndex(items::kLanguageEn, record);
    return record.Choice == SELECTED;
}

} // namespace

ENUM_ObjectIndex MenuDirectory::m_currentObj = ENUM_OBJECT_NONE;
unsigned char MenuDirectory::m_currentLayer = MenuDirectory::kNoLayer;
Factory* MenuDirectory::m_factory = nullptr;
DevCheckWin* MenuDirectory::m_win = nullptr;
bool MenuDirectory::bSetScreenBrightness = false;
bool& MenuDirectory::RotateFlg = g_bRotateFlg;

MenuDirectory::MenuDirectory(ENUM_ObjectIndex index)
    : ZorvUiObject(index), m_tableWidget(nullptr), m_titleLabel(nullptr)
{
    livePages().append(this);
    setFixedSize(kPageWidth, kPageHeight);
    setWindowFlags(windowFlags() | Qt::FramelessWindowHint);
    SetBackGroundImg(kBackground, this);
    m_titleLabel = new QLabel(this);
    m_tableWidget = new QTableWidget(this);
    m_tableWidget->setColumnCount(1);
}

MenuDirectory::~MenuDirectory()
{
    livePages().removeAll(this);
    // The self-check window is shared by every page and the production test: it stays, only its way back here
    // goes.
    if (m_win != nullptr)
        disconnect(m_win, SIGNAL(signal_devchk_end()), this, SLOT(slot_devchk_end()));
    for (MenuDirectory* page : livePages()) {
        if (page->m_pparerentdirectory == this)
            page->m_pparerentdirectory = nullptr;
    }
    for (MenuDirectory** kept :
         {&MainWindow::m_pMainMenu, &MainWindow::m_pUserHideMenu, &MainWindow::m_pProductHideMenu}) {
        if (*kept == this)
            *kept = nullptr;
    }
}

bool MenuDirectory::SetTitleInfo(short width, signed char rows, QString title, QString styleSheet,
                                 QString extraStyleSheet)
{
    (void)width; // every page is as wide as the screen
    if (title.isEmpty() || styleSheet.isEmpty())
        return false;
    m_rowCount = rows;
    m_strTitle = title;
    m_strStyleSheet = styleSheet;
    m_strExtraStyleSheet = extraStyleSheet.isEmpty() ? kEnglishTableStyle : extraStyleSheet;
    initialize();
    return true;
}

void MenuDirectory::initialize()
{
    m_titleLabel->setText(translated(m_strTitle));
    m_titleLabel->setFixedSize(kPageWidth, kTitleHeight);
    m_titleLabel->setContentsMargins(8, 0, 0, 0);

    QTableWidget* t = m_tableWidget;
    t->setWindowFlags(t->windowFlags() | Qt::FramelessWindowHint);
    t->setSelectionBehavior(QAbstractItemView::SelectRows);
    t->verticalHeader()->setVisible(false);
    t->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    t->horizontalHeader()->setVisible(false);
    t->setRowCount(m_rowCount < 0 ? 0 : m_rowCount);
    t->setColumnCount(1);
    t->setFocusPolicy(Qt::NoFocus);
    t->setCurrentCell(0, 0);
    t->setGeometry(QRect(QPoint(0, kTitleHeight), QPoint(kPageWidth - 1, kPageHeight - 1)));
    t->setFrameShape(QFrame::NoFrame);
    t->setDefaultDropAction(Qt::MoveAction);
    t->setGridStyle(Qt::NoPen);
    t->horizontalHeader()->setStretchLastSection(true);
    t->setSelectionMode(QAbstractItemView::SingleSelection);
    // The selected row is coloured by the page's style sheet alone: where that clears the colour (the about
    // pages), the platform's highlight colour would show instead.
    QPalette palette = t->palette();
    palette.setColor(QPalette::Highlight, Qt::transparent);
    t->setPalette(palette);
    t->verticalScrollBar()->setStyleSheet(resourceText(kScrollBarStyle));

    languageLook(16);
}

void MenuDirectory::languageLook(int titlePixels)
{
    if (englishChosen()) {
        m_tableWidget->setStyleSheet(m_strExtraStyleSheet);
        m_titleLabel->setStyleSheet(
            QStringLiteral("font-family: \"Arial\";font-size: %1px;color: #83818c;").arg(titlePixels));
    } else {
        m_tableWidget->setStyleSheet(m_strStyleSheet);
        m_titleLabel->setStyleSheet(
            QStringLiteral("font-family: \"宋体\";font-size: %1px;color: #70739c;").arg(titlePixels));
    }
}

void MenuDirectory::SetParaEntry(ENUM_MenuIndex, QString, ENUM_MODE_SET_XML)
{
    m_titleLabel->setText(translated(m_strTitle));
    qDebug() << (englishChosen() ? "English" : "Chinese");
    languageLook(14);
}

bool MenuDirectory::InsertMenuItem(QMap<int, st_MenuItemInfo> rows)
{
    if (rows.isEmpty())
        return false;
    m_menuItems = rows;
    return true;
}

bool MenuDirectory::BuildMenuDirectory(ENUM_ConfigIndex)
{
    if (m_menuItems.isEmpty())
        return false;
    int tableRow = 0;
    for (auto it = m_menuItems.cbegin(); it != m_menuItems.cend(); ++it, ++tableRow) {
        ZorvObject* widget = GetObjectFromPool(it->objectIndex);
        if (widget == nullptr)
            return false;
        m_tableWidget->setRowHeight(tableRow, static_cast<int>(g_MenuXmlConfig.value(it->menuIndex).rowHeight));
        // Rows past the table's row count (a page that shows fewer rows than it lists) get no cell.
        if (tableRow < m_tableWidget->rowCount())
            m_tableWidget->setCellWidget(tableRow, 0, widget);
        else if (isAncestorOf(widget))
            widget->setParent(nullptr); // made inside the table, it would show at its corner
    }
    return true;
}

bool MenuDirectory::SetBackGroundImg(QString path, QWidget* target) { return ZORV::setBackgroundPicture(path, target); }

void MenuDirectory::SetTableStyleSheet() {}

bool MenuDirectory::BuildHandshake(const ZorvObject* sender, QMap<QString, QString> pairs)
{
    if (sender == nullptr)
        return false;
    for (auto it = pairs.cbegin(); it != pairs.cend(); ++it)
        connect(sender, it.key().toLatin1().constData(), this, it.value().toLatin1().constData());
    return false;
}

void MenuDirectory::slot_devchk_end()
{
    m_bSkipEsc = true;
    if (m_win != nullptr) {
        // Its signal is still being delivered: it goes when control is back in the event loop.
        m_win->deleteLater();
        m_win = nullptr;
    }
    show();
}

void MenuDirectory::SetCurrentRow(unsigned char row)
{
    m_currentRow = row;
    // The table itself would take a row it lacks as no current cell at all.
    if (row < m_tableWidget->rowCount())
        m_tableWidget->setCurrentCell(row, 0);
}

void MenuDirectory::GetCabCfgFileName(QVector<QString>& names) { cabinet::listedFileNames(names); }

void MenuDirectory::SetRowShown(int row, bool shown)
{
    if (m_tableWidget == nullptr)
        return;
    if (shown)
        m_tableWidget->showRow(row);
    else
        m_tableWidget->hideRow(row);
}

void MenuDirectory::ForgetSelectedLayer()
{
    m_currentLayer = kNoLayer;
    UpdateLayerLedStatus(kNoLayer);
}

bool MenuDirectory::TakeUnsavedBrightness()
{
    const bool unsaved = bSetScreenBrightness;
    bSetScreenBrightness = false;
    return unsaved;
}

void MenuDirectory::LeaveEditingAtFirstRow()
{
    m_bEditing = m_bAdjustEntered = false;
    SetCurrentRow(0);
}

int MenuDirectory::ProductionTestStep() const { return static_cast<int>(Factory::m_cur_step); }

unsigned char MenuDirectory::InputUnderTest() const { return Factory::InputTestNumCur; }

} // namespace ZORV
