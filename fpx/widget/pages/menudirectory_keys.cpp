// The keys of a menu page: the dispatcher, the knob, OK and ESC, the confirmation dialogs, opening a sub-page
// and going back.

#include "menudirectory.h"

#include "dialog_devcheckwin.h"
#include "dialog_factory.h"
#include "dialog_msgbox.h"
#include "directoryengineer.h"
#include "globaltimer.h"
#include "keyevent.h"
#include "mainwindow.h"
#include "menuanalysis.h"
#include "modaldialog.h"
#include "paraprocess.h"

#include <QDebug>
#include <QTimer>
#include <QTableWidget>

namespace ZORV {

namespace {

constexpr int kItemSaveMs = 1000; // the item file is written a second after the last key

ParaProcess* processor() { return dynamic_cast<ParaProcess*>(ZorvObject::GetObjectFromPool(ENUM_PARAPROCESS)); }

MenuAnalysis* itemStore() { return dynamic_cast<MenuAnalysis*>(ZorvObject::GetObjectFromPool(ENUM_MENUANALYSIS)); }

ZorvUiObject* uiObject(int index)
{
    return dynamic_cast<ZorvUiObject*>(ZorvObject::GetObjectFromPool(static_cast<ENUM_ObjectIndex>(index)));
}

// Null means that nothing is registered under the index or that the object isn't a menu page.
// Pages can be built late, so callers have to check.
MenuDirectory* pageObject(int index)
{
    return dynamic_cast<MenuDirectory*>(ZorvObject::GetObjectFromPool(static_cast<ENUM_ObjectIndex>(index)));
}

bool isAdjust(int type) { return type == ENUM_CONTROL_INTADJUST || type == ENUM_CONTROL_FLOATADJUST; }

// These rows take the knob speed while edited, whereas the popup rows below move one entry for
// each knob event.
bool isNumeric(int type) { return isAdjust(type) || type == ENUM_CONTROL_IPADJUST; }

bool hasPopup(int type)
{
    return type == ENUM_CONTROL_STRINGCOMBOX || type == ENUM_CONTROL_ICOCOMBOX || type == ENUM_CONTROL_MOSAIC
           || type == ENUM_CONTROL_TWOSTRINGCOMBOX;
}

// The two-string combo box is in both this group and hasPopup: the knob walks its buttons while it
// isn't edited, and its list once OK has opened it.
bool hasButtons(int type)
{
    return type == ENUM_CONTROL_APPLYRESET || type == ENUM_CONTROL_TWOSTRINGCOMBOX || type == ENUM_CONTROL_FOURPIC;
}

// The layer whose page (or input-crop page) an object index is.
unsigned char layerOfPage(int index)
{
    switch (index) {
    case pages::kMainLayer:
    case pages::kMainCrop:
        return 0;
    case pages::kPip1:
    case pages::kPip1Crop:
        return 1;
    case pages::kPip2:
    case pages::kPip2Crop:
        return 2;
    default:
        return MenuDirectory::kNoLayer;
    }
}

// Runs a dialog of the page modally and deletes it; its answer, or -1 when there was none.
int runDialog(dialog_msgBox* box, int key)
{
    // A null box is the usual result of CreateDialog for a row that needs no question. The -1
    // keeps that apart from 0, the user's refusal, so the caller can carry on.
    if (box == nullptr)
        return -1;
    const int answer = ModalDialog::exec(box, key);
    delete box;
    return answer;
}

} // namespace

// A position without a row gives a placeholder rather than an error. Its control type of -1
// matches none of the kinds tested in this code, so a key on such a row falls through without
// effect.
st_MenuItemInfo MenuDirectory::rowAt(int position) const
{
    const auto it = m_menuItems.constFind(position);
    if (it == m_menuItems.cend())
        return {ENUM_OBJECT_NONE, ENUM_OBJECT_NONE, static_cast<ENUM_ControlType>(-1), ENUM_MENUINDEX_NONE,
                ENUM_CONFIG_NONE};
    return *it;
}

// Null covers both a row without an object and an object that isn't in the pool, so callers need
// just one test.
ZorvUiObject* MenuDirectory::rowObject(int position) const
{
    const st_MenuItemInfo row = rowAt(position);
    return row.objectIndex == ENUM_OBJECT_NONE ? nullptr : uiObject(row.objectIndex);
}

bool MenuDirectory::rowSelectable(int position) const
{
    return g_MenuXmlConfig.value(rowAt(position).menuIndex).selectable;
}

void MenuDirectory::selectRow(int position) { m_tableWidget->setCurrentCell(position, 0); }

void MenuDirectory::selectRowWithoutHighlight(int position)
{
    // Clearing the selection leaves the current cell in place but removes the table's own
    // highlight, since these rows show their state through their own style.
    m_tableWidget->setCurrentCell(position, 0);
    m_tableWidget->clearSelection();
}

void MenuDirectory::highlightApplyRow(int position)
{
    // The old apply row loses its style before the new one gets it, so no more than one looks
    // chosen. If both are the same row, it is switched off and on again.
    if (m_applyRow != kNoApplyRow) {
        if (ZorvUiObject* old = rowObject(m_applyRow))
            old->ChangeStyleEntry(rowAt(m_applyRow).menuIndex, 0);
    }
    m_applyRow = static_cast<unsigned char>(position);
    selectRowWithoutHighlight(position);
    if (ZorvUiObject* row = rowObject(position))
        row->ChangeStyleEntry(rowAt(position).menuIndex, 1);
}

// Called when the cursor comes to rest on an ordinary row, so that the apply row left behind
// doesn't stay highlighted.
void MenuDirectory::clearApplyRow()
{
    if (m_applyRow == kNoApplyRow)
        return;
    if (ZorvUiObject* old = rowObject(m_applyRow))
        old->ChangeStyleEntry(rowAt(m_applyRow).menuIndex, 0);
    m_applyRow = kNoApplyRow;
}

// ---------------------------------------------------------------------------------------------------------------
// Dispatch

bool MenuDirectory::event(QEvent* e)
{
    if (e == nullptr)
        return false;
    auto* key = dynamic_cast<KeypadEvent*>(e);
    if (key == nullptr) {
        if (e->type() == QEvent::Hide && isWindow()) {
            // A page off the screen lets go of its window and the screenful of pixels behind it, which it would
            // otherwise keep to the end; showing it again makes them anew.
            QTimer::singleShot(0, this, [this] {
                // The test is made again because the page may have been shown once more between
                // the hide event and this queued call. Destroying it then would take away a
                // visible window.
                if (isHidden() && isWindow())
                    destroy(true, true);
            });
        }
        return QWidget::event(e);
    }
    // The one self-check window, made by the first key of any page.
    if (m_win == nullptr)
        m_win = new DevCheckWin(nullptr);
    ParaProcess* process = processor();
    if (process == nullptr)
        return false;
    const QString mode = process->GetParaFromIndex(items::kWorkingMode);
    // While a row is edited, or on the preset page, the source, freeze and preset keys act as
    // digits. This flag tells dispatchKey which of the two meanings holds.
    const bool plain = !m_bEditing && m_currentObj != pages::kPresetSettings;
    qDebug() << "widget/menudirectoty" << 259 << "pbuttonEvent->key() == " << key->key() << "pbuttonEvent->type"
             << key->type();
    // Every key puts off the automatic return to the main window, and also the writing of the item
    // file, so a run of quick key presses leads to one write after the last.
    GlobalTimer::getInstance()->ResetReturnToMain();
    if (MenuAnalysis* store = itemStore())
        store->RestartUpdateXmlTimer(kItemSaveMs);
    dispatchKey(key, plain, mode);
    return QWidget::event(e);
}

void MenuDirectory::dispatchKey(KeypadEvent* e, bool plain, const QString& mode)
{
    const unsigned char code = e->key();
    const KEY_TYPE type = e->type();
    const bool release = type == KEY_RELEASE;
    const bool held = type == KEY_LONG_PRESS;
    // Layer, scale and preset functions need mode "0". Source, Fn, freeze and test work in any
    // mode but "1", so in mode "2" the source keys still work while the layer keys are dead. Keys
    // used as digits work in every mode.
    const bool controller = mode == QLatin1String("0");
    const bool notFiber = mode != QLatin1String("1");
    // The range tests here and for the layer keys rely on the key codes being consecutive. A code
    // added inside a range would be taken for a source or a layer.
    const bool source = (code >= KEY_INPUT_HDMI1 && code <= KEY_INPUT_OPT1_2) || code == KEY_INPUT_MOSAIC;
    if (code >= KEY_LAYER_MAIN && code <= KEY_LAYER_PIP2) {
        if (plain && controller && release)
            keypadLayerEvent(e);
        else if (plain && controller && held)
            keypadLayerLongEvent(e);
    } else if (code == KEY_SCALE) {
        if (plain && controller && release)
            keypadScaleEvent(e);
    } else if (source) {
        if (plain && notFiber && release)
            keypadSourceEvent(e);
        else if (plain && notFiber && held)
            keypadSourceLongEvent(e);
        else if (!plain && release)
            keypadNumEvent(e);
    } else if (code == KEY_FN) {
        if (plain && notFiber && release)
            keypadFnEvent(e);
    } else if (code == KEY_FREEZE) {
        if (plain && notFiber && release)
            keypadFreezeEvent(e);
        else if (!plain && release)
            keypadNumEvent(e);
    } else if (code == KEY_TEST_PATTERN) {
        if (plain && notFiber && release)
            keypadTestEvent(e);
    } else if (code == KEY_PRESET) {
        if (plain && controller && release)
            keypadPresetEvent(e);
        else if (!plain && release)
            keypadNumEvent(e);
    } else if (code == KEY_LOCK) {
        // Locking needs a long press, and none of it happens during an edit or on the preset page.
        // The main window handles the lock first, then this page goes home.
        if (plain && held) {
            if (auto* home = dynamic_cast<MainWindow*>(GetObjectFromPool(ENUM_MAINWINDOW)))
                home->keypadLockEvent(e);
            ReturnToMainWindows(e);
        }
    } else if (code == KEY_KNOB_LEFT) {
        // The knob handlers run without a test of the event type, unlike OK and ESC, which act on
        // release only.
        keypadRotateLeftEvent(e);
    } else if (code == KEY_KNOB_RIGHT) {
        keypadRotateRightEvent(e);
    } else if (code == KEY_OK) {
        if (release)
            keypadOkEvent(e);
    } else if (code == KEY_ESC) {
        if (release) {
            // The flag swallows exactly one ESC release and then clears itself, so the next ESC
            // works as usual.
            if (m_bSkipEsc)
                m_bSkipEsc = false;
            else
                keypadEScEvent(e);
        }
    }
}

// ---------------------------------------------------------------------------------------------------------------
// Knob

void MenuDirectory::rotateEditing(KeypadEvent* e, bool up)
{
    const st_MenuItemInfo row = rowAt(m_currentRow);
    ZorvUiObject* object = rowObject(m_currentRow);
    if (object == nullptr)
        return;
    unsigned char speed = e != nullptr ? e->KeySpeed() : 1;
    if (isNumeric(row.controlType)) {
        // RotateFlg is true only during the call, so code reached from UpEntry or DownEntry can
        // tell a knob turn from other changes.
        RotateFlg = true;
        if (up)
            object->UpEntry(row.menuIndex, speed);
        else
            object->DownEntry(row.menuIndex, speed);
        RotateFlg = false;
    } else if (hasPopup(row.controlType)) {
        if (up)
            object->UpEntry(row.menuIndex);
        else
            object->DownEntry(row.menuIndex);
    }
}

void MenuDirectory::keypadRotateLeftEvent(KeypadEvent* e)
{
    qDebug() << "##left##";
    // During an edit the knob changes the value of the row, and the cursor stays where it is. Left
    // counts as up.
    if (m_bEditing) {
        rotateEditing(e, true);
        return;
    }
    const unsigned char speed = e != nullptr ? e->KeySpeed() : 1;
    const unsigned char start = m_currentRow;
    // A row the knob may not rest on is stepped over; each pass starts from the row reached, and a page whose
    // rows above are all of that kind ends with the selection where it was.
    for (int pass = 0; pass <= m_menuItems.size(); ++pass) {
        // Each pass starts again from the full speed, because the row's UpEntry may change s. A
        // result of 0 means that the turn was used up inside the row, among its buttons, and the
        // cursor stays.
        unsigned char s = speed;
        const st_MenuItemInfo current = rowAt(m_currentRow);
        if (hasButtons(current.controlType)) {
            if (ZorvUiObject* object = rowObject(m_currentRow))
                object->UpEntry(current.menuIndex, s, m_currentRow == 0);
            if (s == 0)
                return;
        }
        // The sum is done in int so that it can go below zero before it is limited: row 1 at speed
        // 3 gives -2 and ends at row 0. In an unsigned char it would wrap to 254.
        const int next = qMax(0, int(m_currentRow) - int(s));
        const bool moved = next != m_currentRow;
        m_currentRow = static_cast<unsigned char>(next);
        qDebug() << "left:" << m_currentRow;
        const st_MenuItemInfo row = rowAt(m_currentRow);
        if (row.controlType == ENUM_CONTROL_APPLY) {
            highlightApplyRow(m_currentRow);
            return;
        }
        if (hasButtons(row.controlType)) {
            // Coming onto a row with buttons counts as one step whatever the speed, so a fast turn
            // doesn't run past the buttons at once.
            s = 1;
            selectRowWithoutHighlight(m_currentRow);
            if (ZorvUiObject* object = rowObject(m_currentRow))
                object->UpEntry(row.menuIndex, s, m_currentRow == 0);
            return;
        }
        if (rowSelectable(m_currentRow)) {
            selectRow(m_currentRow);
            clearApplyRow();
            return;
        }
        // At row 0 there is no further progress. If rows 0 and 1 can't be selected and the knob
        // turns left from row 2 at speed 1, the passes reach 1, then 0, then stop here, and the
        // cursor is put back on 2.
        if (!moved)
            break;
    }
    m_currentRow = start;
}

void MenuDirectory::keypadRotateRightEvent(KeypadEvent* e)
{
    if (m_bEditing) {
        rotateEditing(e, false);
        return;
    }
    const unsigned char speed = e != nullptr ? e->KeySpeed() : 1;
    const unsigned char start = m_currentRow;
    // Evaluated at each call, since m_currentRow changes between the two uses: once for the row
    // being left and once for the row reached.
    const auto atBottom = [this] { return m_currentRow + 1 == m_menuItems.size(); };
    for (int pass = 0; pass <= m_menuItems.size(); ++pass) {
        unsigned char s = speed;
        const st_MenuItemInfo current = rowAt(m_currentRow);
        if (hasButtons(current.controlType)) {
            if (ZorvUiObject* object = rowObject(m_currentRow))
                object->DownEntry(current.menuIndex, s, atBottom());
            qDebug() << "right after speed" << s;
            if (s == 0)
                return;
        }
        if (m_rowCount <= 0)
            return; // a page without rows has nowhere to go
        int next = m_currentRow + s;
        // The step is cut off at the last row. With 6 rows, row 3 at speed 2 gives 5, and row 4 at
        // speed 2 gives 5 as well.
        if (m_currentRow + s + 1 >= m_rowCount)
            next = m_rowCount - 1;
        const bool moved = next != m_currentRow;
        m_currentRow = static_cast<unsigned char>(next);
        qDebug() << " ###Right" << m_currentRow;
        const st_MenuItemInfo row = rowAt(m_currentRow);
        if (row.controlType == ENUM_CONTROL_APPLY) {
            highlightApplyRow(m_currentRow);
            return;
        }
        if (hasButtons(row.controlType)) {
            s = 1;
            selectRowWithoutHighlight(m_currentRow);
            if (ZorvUiObject* object = rowObject(m_currentRow))
                object->DownEntry(row.menuIndex, s, atBottom());
            return;
        }
        if (row.menuIndex >= items::kCabinetFile1 && row.menuIndex < items::kCabinetFile1 + items::kCabinetFiles) {
            // The knob never rests on a row without a file.
            if (MenuAnalysis* store = itemStore()) {
                ST_ItemInfo record;
                store->GetMenuItem(row.menuIndex, record);
                // The search goes upwards because the file rows are filled from the top without
                // gaps. It stops at row 0 in any case, even if that row has no file.
                while (!record.EnableSelect && m_currentRow > 0) {
                    --m_currentRow;
                    // The record is emptied before each lookup, so a lookup that fills nothing
                    // can't leave the previous row's flag standing.
                    record = ST_ItemInfo();
                    store->GetMenuItem(rowAt(m_currentRow).menuIndex, record);
                }
            }
            selectRow(m_currentRow);
            return;
        }
        if (rowSelectable(m_currentRow)) {
            selectRow(m_currentRow);
            clearApplyRow();
            return;
        }
        // Above the last row the search goes on downwards from the row just reached. Without any
        // movement it would only repeat itself, so it ends.
        if (m_currentRow + 1 < m_rowCount) {
            if (!moved)
                break;
            continue;
        }
        // The last row may not be rested on: the nearest row above that may, if there is one.
        for (int up = m_currentRow - 1; up >= 0; --up) {
            if (rowSelectable(up)) {
                m_currentRow = static_cast<unsigned char>(up);
                selectRow(up);
                return;
            }
        }
        break;
    }
    m_currentRow = start;
}

// ---------------------------------------------------------------------------------------------------------------
// OK

dialog_msgBox* MenuDirectory::CreateDialog(ENUM_MenuIndex index)
{
    // While a factory step is running no row asks for confirmation. OK then acts at once, because
    // runDialog turns the null box into -1.
    if (Factory::m_cur_step != FACTORY_STEP_NONE)
        return nullptr;
    const ST_DialogInfo info = g_dialogConfig.value(index);
    if (!info.flag || info.type != 2)
        return nullptr;
    return new dialog_msgBox(this, info.text, static_cast<ENUM_MsgBoxBtnType>(info.buttonType),
                             static_cast<unsigned int>(info.timeout), QString());
}

void MenuDirectory::keypadOkEvent(KeypadEvent*)
{
    const st_MenuItemInfo row = rowAt(m_currentRow);
    MenuAnalysis* store = itemStore();
    bool enabled = true;
    // A row the store can't report on is treated like a disabled one here, and OK does nothing.
    if (store == nullptr || !store->GetItemEnable(row.menuIndex, enabled) || !enabled)
        return;
    // The question comes before any change, and also before the OK that ends an edit. Only an
    // answer of 0 stops here: -1, for no dialog, goes on just like a yes.
    const int answer = runDialog(CreateDialog(row.menuIndex), row.menuIndex);
    if (answer == 0) {
        qDebug() << "no Accept";
        return;
    }
    if (answer > 0)
        qDebug() << "Accept";
    ZorvUiObject* object = rowObject(m_currentRow);
    const int type = row.controlType;
    if (type == ENUM_CONTROL_SUBPAGE) {
        if (object != nullptr)
            object->EnterEntry(row.menuIndex);
        openSubPage(row);
    } else if (isAdjust(type)) {
        if (object == nullptr)
            return;
        // The first OK opens the edit and the second, with 1 as its second argument, confirms it.
        // The row gets the old m_bAdjustEntered in both calls, so the flags must be changed after
        // EnterEntry.
        if (!m_bEditing) {
            object->EnterEntry(row.menuIndex, 0, m_bAdjustEntered);
            m_bEditing = m_bAdjustEntered = true;
            if (type == ENUM_CONTROL_INTADJUST)
                KeyEvent::LightNumber(true);
            if (row.menuIndex == items::kScreenBrightness)
                bSetScreenBrightness = true;
        } else {
            object->EnterEntry(row.menuIndex, 1, m_bAdjustEntered);
            m_bEditing = m_bAdjustEntered = false;
            if (type == ENUM_CONTROL_INTADJUST)
                KeyEvent::LightNumber(false);
            if (row.menuIndex == items::kScreenBrightness)
                saveBrightness();
        }
    } else if (hasPopup(type)) {
        if (object == nullptr)
            return;
        if (!m_bEditing) {
            if (row.menuIndex == items::kTestPicture)
                return;
            object->EnterEntry(row.menuIndex, this, 0, 0);
            m_bEditing = true;
        } else if (object->CurrentItemEnabled()) {
            object->EnterEntry(row.menuIndex, this, 1, 0);
            m_bEditing = false;
        }
    } else if (type == ENUM_CONTROL_BUTTON || type == ENUM_CONTROL_APPLY || type == ENUM_CONTROL_APPLYRESET
               || type == ENUM_CONTROL_FOURPIC) {
        if (object != nullptr)
            object->EnterEntry(row.menuIndex);
        if (row.objectIndex == itemRows::kSelfTest.row)
            openSelfCheck();
    } else if (type == ENUM_CONTROL_IPADJUST) {
        if (object == nullptr)
            return;
        // Another OK on an address row calls EnterEntry again and leaves the edit on. This handler
        // doesn't end it, keypadEScEvent does.
        m_bEditing = true;
        object->EnterEntry(row.menuIndex);
        KeyEvent::LightNumber(true);
    } else if (type == ENUM_CONTROL_CHECKITEM) {
        if (object != nullptr)
            object->EnterEntry(row.menuIndex);
    }
}

void MenuDirectory::saveBrightness()
{
    // Both ways out of a brightness edit, the confirming OK and ESC, come through here. The value
    // is sent for saving first and the message follows, and the flag stays set until that message
    // has been closed.
    if (ZorvUiObject* cards = uiObject(itemRows::kSaveToReceivingCards.row))
        cards->CallProtocol(QString(), itemRows::kSaveToReceivingCards.item);
    runDialog(CreateDialog(dialogs::kBrightnessSaved), dialogs::kBrightnessSaved);
    bSetScreenBrightness = false;
}

void MenuDirectory::openSelfCheck()
{
    // A new window is made for each check, so the signal is connected once per window and
    // slot_devchk_end isn't called several times after repeated checks. Deleting the old one also
    // drops its connection.
    delete m_win;
    m_win = new DevCheckWin(nullptr);
    hide();
    m_win->InitDefaultItems(false);
    connect(m_win, SIGNAL(signal_devchk_end()), this, SLOT(slot_devchk_end()));
    m_win->show();
}

// Matches the rows of the page to the cabinet files found now. False tells openSubPage to stay on
// the present page.
bool MenuDirectory::fillCabinetPage(MenuDirectory* page)
{
    QVector<QString> names;
    GetCabCfgFileName(names);
    if (names.isEmpty()) {
        dialog_msgBox* box = CreateDialog(dialogs::kNoCabinetFiles);
        if (box != nullptr) {
            ModalDialog::exec(box, dialogs::kNoCabinetFiles);
            box->deleteLater();
        }
        return false;
    }
    const int shown = qMin(names.size(), itemRows::kCabinetFiles.count);
    // The row count limits how far the knob can turn to the right, so the cursor can't reach the
    // hidden rows.
    page->m_rowCount = static_cast<signed char>(shown);
    qDebug() << "pobj->m_rowCount" << page->m_rowCount;
    MenuAnalysis* store = itemStore();
    for (int i = 0; i < shown; ++i) {
        if (store == nullptr) {
            qDebug() << "get menuanalysis is nullptr!";
            return false;
        }
        const ENUM_MenuIndex item = itemRows::kCabinetFiles[i].item;
        ST_ItemInfo record;
        // The record is read before it is written back so that its other fields keep their values.
        // The row's value becomes the position of the file in the list, 0 for the first.
        store->GetMenuItem(item, record);
        record.Tag = names[i];
        record.strPixValue = QString::number(i);
        record.EnableSelect = true;
        store->updataMenuItem(item, record);
        page->m_tableWidget->showRow(i);
        ZorvUiObject* fileRow = uiObject(itemRows::kCabinetFiles[i].row);
        if (fileRow == nullptr)
            return false;
        fileRow->UpdateTagName(item, names[i]);
    }
    if (names.size() > itemRows::kCabinetFiles.count)
        qDebug() << "too many file";
    // Rows left from an earlier, longer list must go. If five files were shown before and there
    // are two now, rows 2 to 4 are hidden and marked as not selectable.
    for (int i = shown; i < itemRows::kCabinetFiles.count; ++i) {
        page->m_tableWidget->hideRow(i);
        if (store == nullptr)
            continue;
        const ENUM_MenuIndex item = itemRows::kCabinetFiles[i].item;
        ST_ItemInfo record;
        store->GetMenuItem(item, record);
        record.EnableSelect = false;
        store->updataMenuItem(item, record);
    }
    return true;
}

void MenuDirectory::openSubPage(const st_MenuItemInfo& row)
{
    MenuDirectory* sub = pageObject(row.subPageObjectIndex);
    if (sub == nullptr)
        return;
    qDebug() << "objID:" << row.subPageObjectIndex << ",ENUM_LOAD_CABFILE_MENU1:" << ENUM_LOAD_CABFILE_MENU1;
    if (row.subPageObjectIndex == ENUM_LOAD_CABFILE_MENU1 && !fillCabinetPage(sub))
        return;
    ParaProcess* process = processor();
    if (process == nullptr)
        return;
    if (row.subPageObjectIndex == pages::kAboutUs) {
        // Each variant of the About page is built once, on its first entry.
        const bool withoutLogo = process->GetParaFromIndex(items::kManufacturerLogo) == QLatin1String("0");
        const int variant = withoutLogo ? pages::kAboutWithoutLogo : pages::kAboutWithLogo;
        MenuDirectory* about = pageObject(variant);
        if (about == nullptr) {
            about = DirectoryEngineer::buildMenu(
                withoutLogo ? pages::kAboutWithoutLogoConfig : pages::kAboutWithLogoConfig);
            if (about == nullptr)
                return;
            // Registering the page is what makes pageObject find it the next time, so it isn't
            // built again.
            DirectoryEngineer::RegisterPage(static_cast<ENUM_ObjectIndex>(variant), about);
        }
        sub = about;
    }
    // The parent is set at each opening, so ESC returns to the page that opened this one, even if
    // a hot key had linked it differently.
    sub->m_pparerentdirectory = this;
    hide();
    sub->show();
    // A page that starts on a picture row is told to refresh that row and returns early, leaving
    // m_currentObj and the LEDs as they were.
    if (sub->rowAt(sub->m_currentRow).controlType == ENUM_CONTROL_FOURPIC) {
        sub->selectRowWithoutHighlight(sub->m_currentRow);
        if (ZorvUiObject* pictures = sub->rowObject(sub->m_currentRow))
            pictures->SetParaEntry(static_cast<ENUM_MenuIndex>(-1), QString(), ENUM_MODE_DEVICE_REPORT);
        return;
    }
    m_currentObj = row.subPageObjectIndex;
    followCurrentPage();
}

// The layer LEDs and the digit LEDs follow the page entered last.
void MenuDirectory::followCurrentPage()
{
    const unsigned char layer = layerOfPage(m_currentObj);
    // The layer LEDs are refreshed only when the layer changes. Going from a PIP page to its crop
    // page keeps the same layer and sends nothing, while the digit LEDs are set each time.
    if (layer != m_currentLayer) {
        m_currentLayer = layer;
        UpdateLayerLedStatus(m_currentLayer);
    }
    KeyEvent::LightNumber(m_currentObj == pages::kPresetSettings);
    qDebug() << "m_currentObj == " << m_currentObj;
}

// ---------------------------------------------------------------------------------------------------------------
// ESC

void MenuDirectory::enablePresetOfCopy()
{
    // A number outside the presets means that there is no copy to undo. Otherwise the copy target
    // row for that preset is enabled again and redrawn, which has to happen on leaving by ESC as
    // well as on going home.
    const int n = ParaProcess::m_CopySceneNum;
    if (n < 0 || n >= items::kPresets)
        return;
    MenuAnalysis* store = itemStore();
    if (store == nullptr)
        return;
    const ItemRow target = itemRows::kPresetCopyTargets[n];
    store->UpdataItemEnable(target.item, true);
    if (ZorvUiObject* row = uiObject(target.row))
        row->UpdateALLUI(target.item);
}

void MenuDirectory::keypadEScEvent(KeypadEvent*)
{
    // ESC during an edit only ends the edit and stays on the page. It takes a second ESC to go
    // back to the parent.
    if (m_bEditing) {
        m_bEditing = false;
        const st_MenuItemInfo row = rowAt(m_currentRow);
        ZorvUiObject* object = rowObject(m_currentRow);
        if (isNumeric(row.controlType)) {
            if (object != nullptr)
                object->EscEntry(row.menuIndex, m_bAdjustEntered);
            // OK lights the digits for integer and address rows but not for float rows, so only
            // those two kinds turn them off.
            if (row.controlType != ENUM_CONTROL_FLOATADJUST)
                KeyEvent::LightNumber(false);
        } else if (hasPopup(row.controlType)) {
            if (object != nullptr)
                object->EscEntry(row.menuIndex);
        }
        if (row.menuIndex == items::kScreenBrightness)
            saveBrightness();
        // Cleared only now, because EscEntry above still needs to know whether the adjustment had
        // been entered.
        m_bAdjustEntered = false;
        return;
    }
    if (m_pparerentdirectory == nullptr)
        return;
    enablePresetOfCopy();
    auto* parentPage = dynamic_cast<MenuDirectory*>(m_pparerentdirectory);
    qDebug() << "widget/menudirectoty" << 778 << "m_pparerentdirectory:" << m_pparerentdirectory << ", pTmp"
             << parentPage;
    hide();
    m_pparerentdirectory->show();
    // A parent that isn't a menu page is taken to be the main window. The index must be set before
    // followCurrentPage, which derives the layer and digit LEDs from it.
    m_currentObj = parentPage != nullptr ? GetObjectIndexFromPool(parentPage) : ENUM_MAINWINDOW;
    followCurrentPage();
}

} // namespace ZORV
