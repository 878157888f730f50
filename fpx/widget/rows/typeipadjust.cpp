/*
 * Edits an IPv4 address as four separate labels, with m_currentOctet naming the one that knob and
 * digits act on. The labels are the working copy: each input changes a label, then getIpText joins
 * all four into m_address, which write passes on. OK and knob steps also run fixUpAddress before
 * writing, while digits only collect until a later call writes them. m_editing tells the OK that
 * starts editing from those that move on, and m_typing tells whether the next digit replaces the
 * octet or extends it. ESC resets all three.
 */
#include "typeipadjust.h"

#include "rowsupport.h"

#include <QDebug>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QStyleOption>
#include <QVariant>

namespace ZORV {

using namespace rowsupport;

namespace {

constexpr int kOctets = 4;
// The first octet of an address stays a unicast one: 224 and above are multicast and reserved.
constexpr int kHighestFirstOctet = 223;

// 1 to 255 without a leading zero.
const char* const kFirstOctetRule = "([1-9]|[1-9][0-9]|1[0-9][0-9]|2[0-4][0-9]|25[0-5])";
// 0 to 255 in one to three digits; a two-digit form may begin with 0, a three-digit form may not.
const char* const kOctetRule = "([0-9]|[0-9][0-9]|1[0-9][0-9]|2[0-4][0-9]|25[0-5])";

// The "edit" property, set by setItemEdit, picks the octet with the highlighted text. Frames show
// only on enabled octets, so they vanish when editing ends. The two sheets differ in the grey of
// the text and dots.
const char* const kEnabledStyle =
    "*{color:#b8b4cc;}#ipLineEditDot{border-radius:1px; background-color:#b8b4cc;border:1px solid #b8b4cc;}"
    "#ipLineEdit[edit=false]:disabled,#ipLineEdit[edit=true]:disabled{border: 0px solid #b8b4cc;}"
    "#ipLineEdit[edit=false]:enabled{border:1px solid #3939ad;}"
    "#ipLineEdit[edit=true]:enabled{border:1px solid #3939ad;color:#ebc613;}";
const char* const kDisabledStyle =
    "*{color: #54535c;}#ipLineEditDot{border-radius:1px; background-color:#54535c;border:1px solid #54535c;}"
    "#ipLineEdit[edit=false]:disabled,#ipLineEdit[edit=true]:disabled{border: 0px solid #54535c;}"
    "#ipLineEdit[edit=false]:enabled{border:1px solid #3939ad;}"
    "#ipLineEdit[edit=true]:enabled{border:1px solid #3939ad;color:#ebc613;}";

// Text that is no number counts as 0, such as the single space an octet holds while the address is
// blanked.
int decimal(const QString& text)
{
    bool ok = false;
    const int v = text.toInt(&ok, 10);
    return ok ? v : 0;
}

} // namespace

typeipadjust::typeipadjust(ENUM_MenuIndex item, ENUM_ObjectIndex object, QWidget* parent) : ZorvUiObject(object, parent)
{
    m_menuIndex = item;
    CreateMenuXml(item);
    UpdataEntry(item);
    CreatEntry();
}

void typeipadjust::UpdataEntry(ENUM_MenuIndex item)
{
    const ST_ItemInfo record = readRecord(item);
    m_tag = record.Tag;
    m_address = record.strCurValue;
    m_icon = record.Icon;
    m_iconEx = record.IconEx;
    m_enabled = record.Enable;
}

void typeipadjust::CreatEntry()
{
    m_iconLabel = new QLabel(this);
    m_iconLabel->setFixedSize(20, 24);
    m_textLabel = new QLabel(translated(m_tag), this);
    m_rightIconLabel = new QLabel(this);
    m_rightIconLabel->setFixedSize(8, 16);

    m_layout = new QHBoxLayout(this);
    // The text starts where it starts on every other row of the page.
    m_layout->addSpacing(8);
    if (!m_icon.isEmpty()) {
        m_iconLabel->setPixmap(QPixmap(m_icon));
        m_iconLabel->setEnabled(m_enabled);
        m_layout->addWidget(m_iconLabel);
        m_layout->addSpacing(4);
    }
    // Creates the octet labels and their layout, so it has to run before setIpText fills them and
    // before the layout is added to the row.
    initIpItem();
    setIpText(m_address);
    m_layout->addWidget(m_textLabel);
    m_layout->addLayout(m_octetLayout);
    if (!m_iconEx.isEmpty()) {
        m_layout->addSpacing(4);
        m_layout->addWidget(m_rightIconLabel);
        m_rightIconLabel->setPixmap(QPixmap(m_iconEx));
        m_rightIconLabel->setEnabled(m_enabled);
    }
    m_layout->setContentsMargins(0, 0, 8, 0);
    // The row starts outside editing, with its octets disabled. This call also applies the style
    // sheet for the first time.
    setModifyStatus(false);
}

void typeipadjust::initIpItem()
{
    m_currentOctet = 0;
    m_firstOctetPattern = QRegExp(QString::fromLatin1(kFirstOctetRule), Qt::CaseSensitive);
    m_octetPattern = QRegExp(QString::fromLatin1(kOctetRule), Qt::CaseSensitive);
    m_octetLayout = new QHBoxLayout;
    m_octetLayout->setSpacing(2);
    m_octetLayout->setContentsMargins(0, 0, 0, 0);
    for (int k = 0; k < kOctets; ++k) {
        m_octets[k] = new QLabel(this);
        m_octets[k]->setFixedHeight(27);
        m_octets[k]->setFixedWidth(32);
        m_octets[k]->setAlignment(Qt::AlignCenter);
        m_octets[k]->setObjectName(QStringLiteral("ipLineEdit"));
        m_octetLayout->addWidget(m_octets[k]);
        if (k < kOctets - 1) {
            m_octetLayout->addSpacing(3);
            auto* dot = new QLabel(QStringLiteral("."), this);
            dot->setFixedSize(3, 24);
            // Centred: its glyph is wider than the label, and left-aligned it would be cut on the right.
            dot->setAlignment(Qt::AlignCenter);
            m_octetLayout->addWidget(dot);
            m_octetLayout->addSpacing(3);
        }
    }
}

QString typeipadjust::getIpText() const
{
    QStringList parts;
    for (QLabel* octet : m_octets)
        parts.append(octet->text());
    return parts.join(QLatin1Char('.'));
}

bool typeipadjust::isTextValid(const QString& text) const
{
    if (text.isEmpty())
        return false;
    const QString first = QString::fromLatin1(kFirstOctetRule);
    const QString other = QString::fromLatin1(kOctetRule);
    QRegExp whole(first + "\\." + other + "\\." + other + "\\." + other, Qt::CaseSensitive);
    return whole.exactMatch(text);
}

bool typeipadjust::isIpVaild(const QString& text, bool first) const
{
    return first ? m_firstOctetPattern.exactMatch(text) : m_octetPattern.exactMatch(text);
}

// Changes the labels only. m_address keeps what was read until the next input rebuilds it from the
// labels.
void typeipadjust::setIpText(const QString& text)
{
    const QString shown = isTextValid(text) ? text : QStringLiteral("127.0.0.1");
    const QStringList parts = shown.split(QLatin1Char('.'));
    for (int k = 0; k < kOctets && k < parts.size(); ++k)
        m_octets[k]->setText(parts.at(k));
}

// Steps the current octet by one and keeps the old text if the result breaks the rule: 255 + 1 =
// 256 and 0 - 1 = -1 are both refused, and so is 1 - 1 = 0 in the first octet. In the address item
// a first octet of 223 goes to 224 and is set back to 223.
void typeipadjust::modifyIpAddress(bool up)
{
    QLabel* octet = m_octets[m_currentOctet];
    const int n = decimal(octet->text());
    QString candidate = QString::number(up ? n + 1 : n - 1);
    if (m_menuIndex == items::kIpAddress && m_currentOctet == 0 && candidate.toInt() > kHighestFirstOctet)
        candidate = QString::number(kHighestFirstOctet);
    // No wrap-around and no carry: the knob stops at the ends of the octet's range.
    if (isIpVaild(candidate, m_currentOctet == 0))
        octet->setText(candidate);
    else
        m_typing = false;
}

// Appends a digit: "12" and 5 give 12 * 10 + 5 = 125, and a further 7 gives 1257, which is cut to
// 255. In the first octet of the address item, 23 and 0 give 230, cut to 223. Going through a
// number also drops a leading zero, so "0" and 7 give "7".
void typeipadjust::modifyIpAddress(signed char digit, bool)
{
    QLabel* octet = m_octets[m_currentOctet];
    QString typed = octet->text();
    if (typed == QLatin1String("255"))
        typed = QStringLiteral("0"); // a full octet starts over
    int candidate = decimal(typed) * 10 + digit;
    const int bound = m_menuIndex == items::kIpAddress && m_currentOctet == 0 ? kHighestFirstOctet : 255;
    if (candidate > bound) {
        // The bound ends the octet: the next digit starts it afresh.
        candidate = bound;
        m_typing = false;
    }
    const QString text = QString::number(candidate);
    if (isIpVaild(text, m_currentOctet == 0))
        octet->setText(text);
}

// Hides the QWidget function of the same name, which is not virtual: a call through a QWidget
// pointer would disable the whole row instead.
void typeipadjust::setEnabled(bool on)
{
    for (QLabel* octet : m_octets)
        octet->setEnabled(on);
}

void typeipadjust::setTypeStyleSheet() { setStyleSheet(m_enabled ? kEnabledStyle : kDisabledStyle); }

void typeipadjust::setItemEdit(int octet)
{
    for (QLabel* label : m_octets)
        label->setProperty("edit", false);
    // The cast turns -1 into a very large number, so one comparison rejects both ends and -1
    // leaves no octet marked.
    if (static_cast<unsigned int>(octet) < kOctets)
        m_octets[octet]->setProperty("edit", true);
    // The property selectors of the style sheet take effect when it is applied again.
    setTypeStyleSheet();
}

void typeipadjust::setModifyStatus(bool on)
{
    setEnabled(on);
    setItemEdit(on ? m_currentOctet : -1);
}

void typeipadjust::paintEvent(QPaintEvent*)
{
    // A background that a style sheet gives the row is painted; nothing else.
    QStyleOption option;
    option.initFrom(this);
    QPainter painter(this);
    // A QWidget subclass does not draw its style sheet background by itself; this call does it.
    style()->drawPrimitive(QStyle::PE_Widget, &option, &painter, this);
}

void typeipadjust::showEvent(QShowEvent* event)
{
    setAttribute(Qt::WA_Mapped);
    QWidget::showEvent(event);
}

bool typeipadjust::BuildHandshake(const ZorvObject*, QMap<QString, QString>) { return true; }

void typeipadjust::fixUpAddress()
{
    if (m_menuIndex != items::kIpAddress)
        return;
    const QStringList parts = m_address.split(QLatin1Char('.'));
    if (parts.size() != kOctets)
        return;
    const unsigned short o2 = parts.at(1).toUShort();
    const unsigned short o3 = parts.at(2).toUShort();
    const unsigned short o4 = parts.at(3).toUShort();
    const QString first = QString::number(parts.at(0).toUInt());
    // Octets 2 to 4 all 255 or all 0 would name no host: the last octet becomes 1.
    if (o2 == 255 && o3 == 255 && o4 == 255) {
        m_address = first + ".255.255.1";
        m_octets[1]->setText(QStringLiteral("255"));
        m_octets[2]->setText(QStringLiteral("255"));
        m_octets[3]->setText(QStringLiteral("1"));
    } else if (o2 == 0 && o3 == 0 && o4 == 0) {
        m_address = first + ".0.0.1";
        m_octets[1]->setText(QStringLiteral("0"));
        m_octets[2]->setText(QStringLiteral("0"));
        m_octets[3]->setText(QStringLiteral("1"));
    }
}

void typeipadjust::write(ENUM_MenuIndex item) { writeLimited(m_address, item); }

// Writes the address as it stands first, then moves on. From rest, the first OK stays on octet 0
// because m_editing is still 0; the next ones go to 1, 2 and 3, and the one after that returns to
// 0.
void typeipadjust::EnterEntry(ENUM_MenuIndex item)
{
    qDebug() << "EnterEntry == " << m_currentOctet;
    m_address = getIpText();
    fixUpAddress();
    write(item);
    // The OK that starts editing keeps the first octet; OK never ends editing, only ESC does.
    if (m_currentOctet == kOctets - 1)
        m_currentOctet = 0;
    else if (m_editing == 1)
        ++m_currentOctet;
    // The next digit must replace the newly chosen octet, not extend the number already in it.
    m_typing = false;
    setModifyStatus(true);
    m_editing = 1;
}

// Up lowers the octet and DownEntry raises it. The speed is not used: each call is one step.
void typeipadjust::UpEntry(ENUM_MenuIndex item, unsigned char&)
{
    qDebug() << "UpEntry";
    // The first octet of the mask is not the row's to change.
    if (m_menuIndex == items::kSubnetMask && m_currentOctet == 0)
        return;
    modifyIpAddress(false);
    m_address = getIpText();
    fixUpAddress();
    write(item);
}

void typeipadjust::DownEntry(ENUM_MenuIndex item, unsigned char&)
{
    qDebug() << "DownEntry";
    if (m_menuIndex == items::kSubnetMask && m_currentOctet == 0)
        return;
    modifyIpAddress(true);
    m_address = getIpText();
    fixUpAddress();
    write(item);
}

// Leaves the address unwritten and skips fixUpAddress, which would turn a 0 typed as the last
// octet of 10.0.0.x into 1 in the middle of typing.
void typeipadjust::NumberEntry(ENUM_MenuIndex, unsigned char digit)
{
    if (m_menuIndex == items::kSubnetMask && m_currentOctet == 0)
        return;
    if (!m_typing) {
        // The first digit replaces the octet.
        m_typing = true;
        m_octets[m_currentOctet]->setText(QStringLiteral("0"));
    }
    modifyIpAddress(static_cast<signed char>(digit), false);
    m_address = getIpText();
}

void typeipadjust::EscEntry(ENUM_MenuIndex item, unsigned char)
{
    qDebug() << "EscEntry";
    if (m_typing) {
        m_address = getIpText();
        write(item);
    }
    setModifyStatus(false);
    // The next OK starts at the first octet again; EnterEntry relies on this when m_editing is 0.
    m_currentOctet = 0;
    m_editing = 0;
    m_typing = false;
}

// The value passed in is only tested for being empty; the address shown comes from the stored
// record.
void typeipadjust::SetParaEntry(ENUM_MenuIndex item, QString value, ENUM_MODE_SET_XML)
{
    if (!resolveItem(item, m_menuIndex))
        return;
    // Kept before UpdataEntry overwrites m_enabled, so that the style sheet is applied again only
    // when the state has changed.
    const bool wasEnabled = m_enabled;
    UpdataEntry(item);
    if (m_enabled != wasEnabled)
        setTypeStyleSheet();
    m_textLabel->setText(translated(m_tag));
    // "1": automatic, the addresses are not the panel's to show.
    const ST_ItemInfo mode = readRecord(items::kNetMode);
    if (mode.strCurValue == QLatin1String("1") && value.isEmpty()) {
        // Splitting at the dots gives four single spaces, one for each octet. Only the labels go
        // blank; m_address still holds the stored address.
        const QStringList blanks = QStringLiteral(" . . . ").split(QLatin1Char('.'));
        for (int k = 0; k < kOctets; ++k)
            m_octets[k]->setText(blanks.at(k));
    } else {
        setIpText(m_address);
    }
}

} // namespace ZORV
