#pragma once
// What the parameter processor and the idle timer do to the menu pages they find in the registry (the main menu 5,
// the preset page 23, the copy-target page 24, the language page 40, the cabinet-file list) and what the processor
// does to the idle timer (object 8). The pages and the timer are widgets of their own; a page takes part by deriving
// from MenuPageAccess as well, the timer from IdleTimerAccess. Show and hide are the pages' own widget operations.

class KeypadEvent;
class QWidget;

namespace ZORV {

class MenuPageAccess {
public:
    virtual ~MenuPageAccess() = default;

    // The widget shown when ESC leaves the page (MenuDirectory::m_pparerentdirectory).
    virtual void SetParentPage(QWidget* parent) = 0;
    // Out of editing, with the current cell at row 0, column 0.
    virtual void LeaveEditingAtFirstRow() = 0;
    // ESC; a null event acts as the key: a row being edited leaves editing, else the page gives way to its parent.
    virtual void keypadEScEvent(KeypadEvent* event) = 0;
    // No layer page is open any more: no layer LED blinks.
    virtual void ForgetSelectedLayer() = 0;
    // The rows the page counts and walks (the cabinet-file list shows as many rows as there are files).
    virtual void SetRowCount(signed char count) = 0;
    // Row `row` of the page's table shown or hidden.
    virtual void SetRowShown(int row, bool shown) = 0;
};

// True only while the open menu page hands one knob step to an adjust row (MenuDirectory::RotateFlg is this
// flag): the menu-change sender holds back the writes of further steps on one item while it is set.
extern bool g_bRotateFlg;

class IdleTimerAccess {
public:
    virtual ~IdleTimerAccess() = default;

    // The home window the idle timer returns to from now on (null: none); 1.
    virtual int ChangeMainWindow(QWidget* home) = 0;
};

} // namespace ZORV
