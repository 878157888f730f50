#pragma once
// One menu page: a frameless 320x240 page with a title line over a one-column table whose cells hold the page's
// row widgets, one per menu item. The menu tree builder makes every page from its configuration; the page walks
// its rows with the knob, OK and ESC, opens sub-pages and goes back, and hands the panel's hot keys to the rows
// that show the parameters they change. The class-wide state says which page and which layer are open and holds
// the production-test and self-check screens.

#include "homewindowaccess.h"
#include "menupageaccess.h"
#include "zorvuiobject.h"

#include <QVector>

class DevCheckWin;
class Factory;
class KeypadEvent;
class QLabel;
class QTableWidget;
class dialog_msgBox;

namespace ZORV {

class MenuDirectory : public ZorvUiObject, public MenuPageAccess, public MainMenuAccess {
    Q_OBJECT

public:
    static constexpr unsigned char kNoLayer = 255;
    static constexpr unsigned char kNoApplyRow = 255;

    explicit MenuDirectory(ENUM_ObjectIndex index);
    ~MenuDirectory() override;

    // Building. SetTitleInfo keeps the configuration's look and lays the page out; false, nothing changed, for an
    // empty title or table style sheet. InsertMenuItem keeps the rows (false for none); BuildMenuDirectory puts
    // their registered widgets into the table (false when one is not registered).
    bool SetTitleInfo(short width, signed char rows, QString title, QString styleSheet, QString extraStyleSheet);
    void initialize();
    bool InsertMenuItem(QMap<int, st_MenuItemInfo> rows);
    bool BuildMenuDirectory(ENUM_ConfigIndex configIndex);
    bool SetBackGroundImg(QString path, QWidget* target);
    void SetTableStyleSheet();

    bool BuildHandshake(const ZorvObject* sender, QMap<QString, QString> pairs) override;
    // The title and style sheets again for the language now chosen; the arguments are not used.
    void SetParaEntry(ENUM_MenuIndex index, QString value, ENUM_MODE_SET_XML mode) override;

    // Knob, OK and ESC.
    void keypadRotateLeftEvent(KeypadEvent* event);
    void keypadRotateRightEvent(KeypadEvent* event);
    void keypadOkEvent(KeypadEvent* event);
    // ESC as if the user had pressed it: a row being edited leaves editing, else the page goes back. Other parts
    // call it with a null event.
    void keypadEScEvent(KeypadEvent* event) override;
    // A new message box for the item's dialog, or null when it has none (or a production-test step runs).
    dialog_msgBox* CreateDialog(ENUM_MenuIndex index);

    // Hot keys.
    void keypadLayerEvent(KeypadEvent* event);
    void keypadLayerLongEvent(KeypadEvent* event);
    void keypadScaleEvent(KeypadEvent* event);
    void keypadSourceEvent(KeypadEvent* event);
    void keypadSourceLongEvent(KeypadEvent* event);
    void keypadNumEvent(KeypadEvent* event);
    void keypadFnEvent(KeypadEvent* event);
    void keypadFreezeEvent(KeypadEvent* event);
    void keypadTestEvent(KeypadEvent* event);
    void keypadPresetEvent(KeypadEvent* event);
    // Leaves the open page and the main menu for the home window.
    void ReturnToMainWindows(KeypadEvent* event);
    // The layer LEDs 0 to 2: `layer` blinks, the others on or off by their layer's status; 255 none blinks.
    // 1 when sent, 0 without the parameter processor.
    virtual int UpdateLayerLedStatus(unsigned char layer);
    // The LEDs of the eight sources: on with a signal, blinking while a layer shows the source without one.
    bool UpdateSourceLedStatus() override;
    // The digit of a key and the source of a key; 255 for a key without one.
    static unsigned char GetkeypadNum(unsigned char key);
    static unsigned char GetSourceNum(unsigned char key);

    // Appends the names that the cabinet index lists for the files of the cabinet directory.
    void GetCabCfgFileName(QVector<QString>& names);

    // The current row, with the table's current cell (row, 0); a row outside the table leaves its selection.
    void SetCurrentRow(unsigned char row);
    unsigned char CurrentRow() const { return m_currentRow; }
    signed char RowCount() const { return m_rowCount; }
    void SetRowCount(signed char count) override { m_rowCount = count; }
    void SetRowShown(int row, bool shown) override;
    bool IsEditing() const { return m_bEditing; }
    bool IsAdjustEntered() const { return m_bAdjustEntered; }
    unsigned char ApplyRow() const { return m_applyRow; }
    const QMap<int, st_MenuItemInfo>& MenuItems() const { return m_menuItems; }
    QTableWidget* Table() const { return m_tableWidget; }
    QLabel* TitleLabel() const { return m_titleLabel; }
    QString TitleKey() const { return m_strTitle; }

    // What the parameter processor does to a page: its parent, editing left at row 0, the production test's
    // step and the input slot it tests.
    void SetParentPage(QWidget* parent) override { m_pparerentdirectory = parent; }
    void LeaveEditingAtFirstRow() override;
    int ProductionTestStep() const override;
    unsigned char InputUnderTest() const override;
    void ForgetSelectedLayer() override;
    bool TakeUnsavedBrightness() override;

    QWidget* m_pparerentdirectory = nullptr; // shown when ESC leaves the page: its parent page or a home window

    static ENUM_ObjectIndex m_currentObj; // the open page; 3014 none
    static unsigned char m_currentLayer;  // the layer whose page is open, 0 to 2; 255 none
    static DevCheckWin* m_win;            // the self-check window
    static Factory* m_factory;            // the production-test screen, made on the home windows' first event
    static bool bSetScreenBrightness;     // the screen brightness was changed and not yet saved to the cards
    static bool& RotateFlg;               // a knob step is being handed to an adjust row (g_bRotateFlg)

public slots:
    void slot_devchk_end();

protected:
    bool event(QEvent* e) override;

    unsigned char m_currentRow = 0;
    QTableWidget* m_tableWidget;

private:
    // One page row by position; a position without a row has control type -1 and no objects.
    st_MenuItemInfo rowAt(int position) const;
    ZorvUiObject* rowObject(int position) const;
    bool rowSelectable(int position) const;
    void dispatchKey(KeypadEvent* event, bool plain, const QString& workingMode);
    void selectRow(int position);
    void selectRowWithoutHighlight(int position);
    void highlightApplyRow(int position);
    void clearApplyRow();
    void rotateEditing(KeypadEvent* event, bool up);
    void openSubPage(const st_MenuItemInfo& row);
    bool fillCabinetPage(MenuDirectory* page);
    void openSelfCheck();
    void saveBrightness();
    void enablePresetOfCopy();
    void followCurrentPage();
    // Opens the first page of `chain` (page, row) with the others as its way back; false when one is missing.
    bool openChain(const QList<QPair<int, int>>& chain, bool keepLayer);
    void leaveAndFlashFn(int target, const QList<QPair<int, int>>& chain);
    void languageLook(int titlePixels);

    signed char m_rowCount = 0;
    QLabel* m_titleLabel;
    bool m_bEditing = false;
    bool m_bAdjustEntered = false;
    unsigned char m_applyRow = kNoApplyRow;
    QMap<int, st_MenuItemInfo> m_menuItems;
    QString m_strTitle;
    QString m_strStyleSheet;      // Chinese
    QString m_strExtraStyleSheet; // English
    bool m_bSkipEsc = false;
};

} // namespace ZORV
