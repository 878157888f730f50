/*
 * Shows a fixed left option, an arrow picture and a selectable right option, and gives the row an
 * inner focus stop. The up and down handlers that take a key speed move the focus between none and
 * the right part, and hand the remaining speed back to the caller through the reference. The plain
 * up and down handlers move the highlight in an open pop-up instead. EnterEntry opens that pop-up
 * or writes its choice, and m_value, looked up in m_params, gives the right-hand text.
 */
#include "typetwostringcombox.h"

#include "rowsupport.h"
#include "stringcomboxtable.h"

#include <QDebug>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>

namespace ZORV {

using namespace rowsupport;

namespace {

// Follows the part numbers of setfocus, where the left frame is 1 and the right one 2;
// m_currentItem takes just 0 and this value.
constexpr int kRightPart = 2;
const char* const kArrowNormal = ":/resource/image/mainWindow/hotbackup_normal.png";
const char* const kArrowAvailable = ":/resource/image/mainWindow/hotbackup_available.png";
const char* const kDropDown = ":/resource/image/mainMenu/drop_down.png";

} // namespace

typetwostringcombox::typetwostringcombox(ENUM_MenuIndex item, ENUM_ObjectIndex object, QWidget* parent)
    : ZorvUiObject(object, parent), m_objectIndex(object)
{
    m_menuIndex = item;
    CreateMenuXml(item);
    UpdataEntry(item);
    CreatEntry();
    setTypeStyleSheet();
}

void typetwostringcombox::UpdataEntry(ENUM_MenuIndex item)
{
    const ST_ItemInfo record = readRecord(item);
    m_value = record.strCurValue;
    m_params = record.Params;
    m_params1 = record.Params1;
    m_tag = record.Tag;
    m_enabled = record.Enable;
}

void typetwostringcombox::showArrow(const char* path)
{
    QPixmap picture(QString::fromLatin1(path));
    if (picture.isNull())
        qDebug() << "load image fail";
    m_arrowLabel->setPixmap(picture);
    // The label takes the picture's size, so a picture that fails to load, being 0 x 0, leaves no
    // arrow visible.
    m_arrowLabel->setFixedSize(picture.size());
}

void typetwostringcombox::showLabels()
{
    m_leftLabel->setText(translated(m_tag));
    m_rightLabel->setText(translated(m_params.value(m_value)));
}

void typetwostringcombox::CreatEntry()
{
    m_leftFrame = new QPushButton(this);
    m_leftFrame->setFixedSize(140, 26);
    m_leftFrame->setStyleSheet("border: none;");
    m_arrowLabel = new QLabel(this);
    showArrow(kArrowNormal);
    m_rightFrame = new QPushButton(this);
    m_rightFrame->setObjectName(QStringLiteral("Btn"));
    m_rightFrame->setFixedSize(140, 26);
    m_rightFrame->setStyleSheet("border: none;");

    m_leftLabel = new QLabel(m_leftFrame);
    // The frames have no layout, so their children are placed by hand within 140 x 26: the text
    // spans 8 to 118 and the drop-down picture 120 to 130.
    m_leftLabel->setGeometry(8, 0, 110, 26);
    m_leftDropDown = new QPushButton(QString(), m_leftFrame);
    m_rightLabel = new QLabel(m_rightFrame);
    m_rightLabel->setGeometry(8, 0, 110, 26);
    m_rightDropDown = new QPushButton(QString(), m_rightFrame);
    showLabels();
    m_rightLabel->setStyleSheet(m_enabled ? "color: #b8b4cc;" : "color: #54535c;");
    for (QPushButton* dropDown : {m_leftDropDown, m_rightDropDown}) {
        // A disabled button takes no focus, so the drop-down pictures cannot draw it away from the
        // frames.
        dropDown->setEnabled(false);
        dropDown->setIcon(pictureIcon(QString::fromLatin1(kDropDown)));
        dropDown->setGeometry(120, 0, 10, 26);
    }

    m_layout = new QHBoxLayout(this);
    m_layout->setAlignment(Qt::AlignVCenter);
    m_layout->addStretch();
    m_layout->addWidget(m_leftFrame);
    m_layout->addWidget(m_arrowLabel);
    m_layout->addWidget(m_rightFrame);
    m_layout->addStretch();
    m_layout->setSpacing(10);
    m_layout->setContentsMargins(0, 0, 0, 0);

    // The #disableBtn and #disableLabel rules in setTypeStyleSheet find the left part by these
    // names.
    m_leftFrame->setObjectName(QStringLiteral("disableBtn"));
    m_leftLabel->setObjectName(QStringLiteral("disableLabel"));
}

void typetwostringcombox::setTypeStyleSheet()
{
    setStyleSheet("QPushButton:enabled{border:1px solid #3939ad;border-radius:4px;color:#b8b4cc;"
                  "background-color:rgba(0,0,0,0); outline: none;}"
                  "QPushButton:focus{background-color:#3939ad; border:none; outline: none;}"
                  "#disableBtn{border:1px solid #3939ad;border-radius:4px;color:red;background-color:rgba(0,0,0,0);"
                  " outline: none;}#disableLabel{color: #54535c;}");
    // Neither frame starts focused, which agrees with m_currentItem being 0 at first.
    m_leftFrame->clearFocus();
    m_rightFrame->clearFocus();
}

unsigned int typetwostringcombox::setfocus(unsigned int part)
{
    if (focusPart({m_leftFrame, m_rightFrame}, part))
        return 1;
    qDebug() << "typetwostringcombox m_currentItem is invalid!" << part;
    return 0;
}

stringcomboxtable* typetwostringcombox::popup() const { return m_popup; }

bool typetwostringcombox::BuildHandshake(const ZorvObject*, QMap<QString, QString>) { return true; }

void typetwostringcombox::EnterEntry(ENUM_MenuIndex item, QWidget* page, unsigned char commit, unsigned char)
{
    if (commit == 0) {
        if (m_popup != nullptr)
            return;
        refreshFrameRates(item);
        m_popup = openPopup<stringcomboxtable>(item, m_objectIndex, page);
        return;
    }
    if (m_popup == nullptr)
        return; // nothing was chosen: nothing changes
    m_value = m_popup->strCurValue;
    // Written on every commit: the processor sets the backup arrow from it.
    writeLimited(m_value, item);
    closePopup();
    m_rightLabel->setText(translated(m_params.value(m_value)));
}

// Does nothing, since a choice is written by the other form, which has a pop-up to read it from.
void typetwostringcombox::EnterEntry(ENUM_MenuIndex) {}

void typetwostringcombox::closePopup()
{
    delete m_popup;
    m_popup = nullptr;
}

void typetwostringcombox::UpdateALLUI(ENUM_MenuIndex item)
{
    UpdataEntry(item);
    if (m_popup != nullptr)
        m_popup->SetParaEntry(item, m_value, ENUM_MODE_DEVICE_REPORT);
    showLabels();
}

void typetwostringcombox::setTwoArrow(bool available) { showArrow(available ? kArrowAvailable : kArrowNormal); }

void typetwostringcombox::EscEntry(ENUM_MenuIndex) { closePopup(); }

void typetwostringcombox::UpEntry(ENUM_MenuIndex item) { movePopup(m_popup.data(), item, false); }

void typetwostringcombox::DownEntry(ENUM_MenuIndex item) { movePopup(m_popup.data(), item, true); }

void typetwostringcombox::DownEntry(ENUM_MenuIndex, unsigned char& uKeySpeed, bool edge)
{
    qDebug() << "typetwostringcombox::DownEntry" << m_currentItem << uKeySpeed;
    // With the right part focused at the edge there is nowhere further to go, so the speed drops
    // to 0 and the focus stays. With no part focused, an edge turn still goes on to enter the
    // right part.
    if (edge && m_currentItem == kRightPart) {
        qDebug() << "Down is limit";
        uKeySpeed = 0;
        return;
    }
    if (m_currentItem == 0) {
        m_currentItem = kRightPart;
        // Entering uses up one step: a speed of 3 goes back as 2. The test keeps 0 at 0, as 0 - 1
        // cast to unsigned char would give 255.
        uKeySpeed = uKeySpeed > 0 ? static_cast<unsigned char>(uKeySpeed - 1) : 0;
        setfocus(kRightPart);
        return;
    }
    // Leaving: the page moves its selection by the whole speed of the turn.
    m_currentItem = 0;
    setfocus(0);
}

void typetwostringcombox::UpEntry(ENUM_MenuIndex, unsigned char& uKeySpeed, bool edge)
{
    qDebug() << "typetwostringcombox::UpEntry" << m_currentItem << uKeySpeed;
    if (edge) {
        // On the first row of a page a left turn neither enters nor leaves the row.
        qDebug() << "up is limit";
        uKeySpeed = 0;
        return;
    }
    // An upward turn also enters at the right part, as the left one takes no focus, and costs the
    // same single step.
    if (m_currentItem == 0) {
        m_currentItem = kRightPart;
        uKeySpeed = uKeySpeed > 0 ? static_cast<unsigned char>(uKeySpeed - 1) : 0;
        setfocus(kRightPart);
        return;
    }
    m_currentItem = 0;
    setfocus(0);
}

// value and mode are not used, as the row shows the stored record; UpdateALLUI is the path that
// also refreshes an open pop-up.
void typetwostringcombox::SetParaEntry(ENUM_MenuIndex item, QString, ENUM_MODE_SET_XML)
{
    if (!resolveItem(item, m_menuIndex))
        return;
    UpdataEntry(item);
    showLabels();
}

void typetwostringcombox::SetRightTextEnable(bool enabled)
{
    m_rightLabel->setStyleSheet(enabled ? "color: #FCFCFC;" : "color: #54535c;");
}

} // namespace ZORV
