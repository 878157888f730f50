#pragma once
// One menu page (built by the menu tree builder): what the home windows, the idle timer and the production test
// use of it. The page class-wide state says which page and which layer are open and holds the production-test
// and self-check screens.

#include "zorvuiobject.h"

class DevCheckWin;
class Factory;
class KeypadEvent;
class QTableWidget;

namespace ZORV {

class MenuDirectory : public ZorvUiObject {
    Q_OBJECT

public:
    static constexpr unsigned char kNoLayer = 255;

    explicit MenuDirectory(ENUM_ObjectIndex index);

    // ESC as if the user had pressed it: a row being edited leaves editing, else the page goes back.
    virtual void keypadEScEvent(KeypadEvent* event);
    // The layer LEDs 0 to 2: `layer` blinks, the others on or off by their layer's status; 255 none blinks.
    virtual int UpdateLayerLedStatus(unsigned char layer);

    // The current row, with the table's current cell (row, 0); a row outside the table leaves its selection.
    void SetCurrentRow(unsigned char row);
    unsigned char CurrentRow() const { return m_currentRow; }

    QWidget* m_pparerentdirectory = nullptr; // shown when ESC leaves a page that has no parent page

    static ENUM_ObjectIndex m_currentObj; // the open page; 3014 none
    static unsigned char m_currentLayer;  // the layer whose page is open, 0 to 2; 255 none
    static Factory* m_factory;            // the production-test screen, made on the home windows' first event
    static DevCheckWin* m_win;            // the self-check window
    static bool bSetScreenBrightness;     // the screen brightness was changed and not yet saved to the cards

protected:
    unsigned char m_currentRow = 0;
    QTableWidget* m_tableWidget;
};

} // namespace ZORV
