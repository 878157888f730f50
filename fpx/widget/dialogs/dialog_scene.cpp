/*
 * Shows four picture entries, lets the knob move a selection among them and ends with the selected
 * entry's number on OK or 0 on ESC. The constructor fills the labels, marks the entries named in
 * the shield list as disabled and sets the first selection. From then on m_currentEntry holds the
 * selection and the label focus mirrors it, while rotate() passes over the disabled entries.
 */
#include "dialog_scene.h"

#include "globaltimer.h"
#include "keypadevent.h"
#include "paraprocess.h"
#include "ui_dialog_scene.h"
#include "zorvobject.h"

#include <QCoreApplication>
#include <QDebug>
#include <QPixmap>

namespace {

const QString kEnglishStyle = QStringLiteral(
    "*{font-family:\"Arial\";font-size:20px;color:#b8b4cc;background-color:rgba(0,0,0,0);}#labBg{background-color:"
    "#031442; }QLabel:focus{background-color:#332280;}QLabel[useEnable=false]{color:#54535c}");

QString tr8(const QString& key) { return QCoreApplication::translate("MainWindow", key.toUtf8().constData()); }

} // namespace

Dialog_scene::Dialog_scene(QWidget* parent, const QString& title, const QString& image1, const QString& name1,
                           const QString& image2, const QString& name2, const QString& image3, const QString& name3,
                           const QString& image4, const QString& name4, QString shieldList, unsigned char startEntry)
    : QDialog(parent), ui(new Ui::Dialog_scene), m_shieldList(shieldList.split(QLatin1Char('.')))
{
    ui->setupUi(this);
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    setWindowModality(Qt::WindowModal);
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAttribute(Qt::WA_NoSystemBackground);
    setGeometry(kX, kY, kWidth, kHeight);
    // Entries count from 1 to 4, so a start of 0 or 7 selects the first.
    if (startEntry < 1 || startEntry > kEntries)
        startEntry = 1;
    ui->lab_Title->setText(tr8(title));
    const QString images[kEntries] = {image1, image2, image3, image4};
    for (int entry = 1; entry <= kEntries; ++entry) {
        tile(entry)->setText(QString());
        imageLabel(entry)->setText(QString());
        imageLabel(entry)->setPixmap(QPixmap(images[entry - 1]));
    }
    ui->lab1_name->setText(tr8(name1));
    ui->lab2_name->setText(tr8(name2));
    ui->lab3_name->setText(tr8(name3));
    // The fourth name is the longest: wrapped in English, set from the top in Chinese.
    if (englishChosen())
        ui->lab4_name->setWordWrap(true);
    else
        ui->lab4_name->setAlignment(Qt::AlignTop);
    ui->lab4_name->setText(tr8(name4));
    // The style sheet colours the background through the object name labBg, so the label gets that
    // name before the sheet is set.
    ui->lab_bg->setObjectName(QStringLiteral("labBg"));
    setDialogStyleSheet();
    for (int i = 0; i < m_shieldList.size(); ++i) {
        const QString& element = m_shieldList[i];
        qDebug() << "m_shieldList" << i << ":" << element;
        bool number = false;
        const int entry = element.toInt(&number);
        // The element must read exactly as the number prints: "2.4" shields entries 2 and 4, while
        // "02" converts to 2 but is skipped because it differs from "2".
        if (number && entry >= 1 && entry <= kEntries && element == QString::number(entry)) {
            // The property matches the QLabel[useEnable=false] rule that greys the name; the knob
            // goes by m_enabled instead, so both are set together.
            nameLabel(entry)->setProperty("useEnable", false);
            m_enabled[entry - 1] = false;
        }
    }
    m_currentEntry = static_cast<signed char>(startEntry);
    setCurrentFocus();
}

Dialog_scene::~Dialog_scene() { delete ui; }

// Entries count from 1 and the array from 0; a number outside 1 to 4 gives null, as in the two
// lookups below.
QLabel* Dialog_scene::tile(int entry) const
{
    QLabel* const tiles[kEntries] = {ui->lab1_bg, ui->lab2_bg, ui->lab3_bg, ui->lab4_bg};
    return entry >= 1 && entry <= kEntries ? tiles[entry - 1] : nullptr;
}

QLabel* Dialog_scene::nameLabel(int entry) const
{
    QLabel* const names[kEntries] = {ui->lab1_name, ui->lab2_name, ui->lab3_name, ui->lab4_name};
    return entry >= 1 && entry <= kEntries ? names[entry - 1] : nullptr;
}

QLabel* Dialog_scene::imageLabel(int entry) const
{
    QLabel* const images[kEntries] = {ui->lab1_img, ui->lab2_img, ui->lab3_img, ui->lab4_img};
    return entry >= 1 && entry <= kEntries ? images[entry - 1] : nullptr;
}

QLabel* Dialog_scene::titleLabel() const { return ui->lab_Title; }

bool Dialog_scene::englishChosen() const
{
    ZORV::ST_ItemInfo english;
    auto* process =
        dynamic_cast<ZORV::ParaProcess*>(ZORV::ZorvObject::GetObjectFromPool(ZORV::ENUM_PARAPROCESS));
    if (process != nullptr)
        process->GetInfoFromIndex(ZORV::items::kLanguageEn, english);
    return english.Choice == ZORV::SELECTED;
}

void Dialog_scene::setDialogStyleSheet()
{
    QString style = kEnglishStyle;
    // The pattern needs the capital A of this sheet, since replace() is case-sensitive.
    if (!englishChosen())
        style.replace(QStringLiteral("\"Arial\""), QStringLiteral("\"宋体\""));
    setStyleSheet(style);
}

// The focus only displays the selection, through the QLabel:focus rule. OK reads m_currentEntry,
// so a change of that number has to be followed by this call.
void Dialog_scene::setCurrentFocus()
{
    for (int entry = 1; entry <= kEntries; ++entry)
        tile(entry)->clearFocus();
    if (QLabel* t = tile(m_currentEntry))
        t->setFocus(Qt::OtherFocusReason);
}

void Dialog_scene::rotate(signed char step, bool right)
{
    const signed char start = m_currentEntry;
    // A step past either end drops the remainder: right from 3 by 2 would be 5 and lands on 1,
    // left from 2 by 3 would be -1 and lands on 4. The result stays within 1 to 4, which keeps the
    // m_enabled index valid.
    auto move = [right](signed char from, signed char by) {
        const auto to = static_cast<signed char>(right ? from + by : from - by);
        if (to < 1 || to > kEntries)
            return static_cast<signed char>(right ? 1 : kEntries);
        return to;
    };
    // The full step is taken once, then shielded entries are passed singly in the same direction:
    // right from 1 by 1 with entry 2 shielded gives 3.
    signed char entry = move(m_currentEntry, step);
    // With every entry shielded the knob finds none and the selection stays.
    for (int tries = 0; !m_enabled[entry - 1]; ++tries) {
        // Four single moves go once round and back to the entry tried first, so by now each one
        // has been found shielded.
        if (tries == kEntries) {
            entry = start;
            break;
        }
        entry = move(entry, 1);
    }
    m_currentEntry = entry;
    setCurrentFocus();
}

void Dialog_scene::keypadRotateLeftEvent(signed char step)
{
    qDebug() << "Left" << m_currentEntry;
    rotate(step, false);
}

void Dialog_scene::keypadRotateRightEvent(signed char step)
{
    qDebug() << "Right" << m_currentEntry;
    rotate(step, true);
}

bool Dialog_scene::event(QEvent* e)
{
    if (e == nullptr)
        return false;
    if (e->type() == KeypadEvent::kEventType) {
        const auto* key = static_cast<KeypadEvent*>(e);
        ZORV::GlobalTimer::getInstance()->ResetReturnToMain();
        qDebug() << key->key();
        const auto step = static_cast<signed char>(key->KeySpeed());
        switch (key->key()) {
        case ZORV::KEY_KNOB_LEFT:
            keypadRotateLeftEvent(step);
            break;
        case ZORV::KEY_KNOB_RIGHT:
            keypadRotateRightEvent(step);
            break;
        case ZORV::KEY_OK:
            if (key->type() != ZORV::KEY_PRESS)
                done(m_currentEntry);
            break;
        case ZORV::KEY_ESC:
            // Entries start at 1, which leaves 0 free to mean that nothing was chosen.
            if (key->type() != ZORV::KEY_PRESS)
                done(0);
            break;
        default:
            qDebug() << "dialog no this handle!";
            break;
        }
    }
    return QDialog::event(e);
}
