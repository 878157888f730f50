#pragma once
// What the tests of the panel's screens share: stand-ins of the menu pages and rows that write what they are
// asked into one journal, a parameter processor that makes the dialog table's message boxes, the answers given
// in place of the modal dialogs' event loops, and the panel as the home windows find it (device root with the
// keypad, registry front, processor, item store, third protocol, menu pages 5, 6, 7 and the three home windows
// built).

#include "fakes.h"
#include "fpxtest.h"
#include "temproot.h"

#include "keyevent.h"
#include "mainwindow.h"
#include "mainwindow2.h"
#include "mainwindowfiber.h"
#include "menudirectory.h"
#include "transport.h"

#include <QDialog>
#include <QLabel>
#include <QStringList>

#include <functional>
#include <map>
#include <memory>

namespace zorv::fpxtest {

// The calls of pages, rows and the processor's stores, in the order they were made.
CallLog& journal();

// A menu page: ESC goes back to its return page; the layer LEDs are journalled, not switched.
class FakeMenuDirectory : public ZORV::MenuDirectory {
public:
    FakeMenuDirectory(ZORV::ENUM_ObjectIndex index, int rows);
    void keypadEScEvent(KeypadEvent* event) override;
    int UpdateLayerLedStatus(unsigned char layer) override;
    int tableRow() const;
};

// A menu row: OK and stores are journalled as "row<N>.EnterEntry(item)" and "row<N>.SetParaEntry(item,value,mode)".
class ScreenRow : public ZORV::ZorvUiObject {
public:
    explicit ScreenRow(ZORV::ENUM_ObjectIndex index);
    void EnterEntry(ZORV::ENUM_MenuIndex index) override;
    void SetParaEntry(ZORV::ENUM_MenuIndex index, QString value, ZORV::ENUM_MODE_SET_XML mode) override;
};

// The processor as the screens use it: stores are journalled as "SetParaToXml(value,item,mode)"; the message box
// of a dialog-table row as the processor makes it (none for a row without its flag or of another type, and
// during a production test none but 3411).
class ScreenParaProcess : public FakeParaProcess {
public:
    void SetParaToXml(QString value, ZORV::ENUM_MenuIndex index, ZORV::ENUM_MODE_SET_XML mode) override;
    dialog_msgBox* CreateDialog(ZORV::ENUM_MenuIndex key, const QString& text) override;
};

// The item store, with its rewrite timer's restarts counted.
class ScreenMenuAnalysis : public FakeMenuAnalysis {
public:
    void RestartUpdateXmlTimer(int ms) override;
    int restarts = 0;
};

// Answers every modal dialog while it lives, in place of the dialog's own event loop, and records each.
class DialogAnswers {
public:
    struct Shown {
        int key;
        QString text;   // a message box's message; empty for other dialogs
        int buttonType; // a message box's; -1 for other dialogs
        int depth;      // how many runs were open with it
    };
    // What a dialog is answered with; `during` runs first, while the dialog counts as shown.
    struct Answer {
        int result = 2;
        std::function<void(QDialog*)> during;
    };

    DialogAnswers();
    ~DialogAnswers();
    DialogAnswers(const DialogAnswers&) = delete;
    DialogAnswers& operator=(const DialogAnswers&) = delete;

    std::map<int, Answer> byKey; // dialogs without an entry are answered with 2
    QList<Shown> shown;
    QList<int> keys() const;
    QStringList texts() const;
    int maxDepth() const;
};

// The panel as the home windows find it.
class PanelWorld {
public:
    // Every registered part, the home windows built with Init; the working mode and the item values the windows
    // read start as a video controller's.
    PanelWorld();
    ~PanelWorld();
    PanelWorld(const PanelWorld&) = delete;
    PanelWorld& operator=(const PanelWorld&) = delete;

    // Registers a page or a row of `index` (page: with `rows` table rows).
    FakeMenuDirectory* addPage(int index, int rows = 8);
    ScreenRow* addRow(int index);
    void setItem(int index, const QString& value)
    {
        process.values.insert(static_cast<ZORV::ENUM_MenuIndex>(index), value);
    }
    // The item store's record of `index` with `value` (and the option `disabledOption` disabled).
    void setRecord(int index, const QString& value, const char* disabledOption = nullptr);
    // The processor's Choice of item 1070: English or Chinese.
    void setEnglish(bool english);

    // Shows `window` as the active window, with every other top-level widget hidden.
    void activate(QWidget* window);
    // The key as the key driver delivers it, to the window that is active.
    bool key(unsigned char code, ZORV::KEY_TYPE type, unsigned char speed = 1);
    bool key(QWidget* window, unsigned char code, ZORV::KEY_TYPE type, unsigned char speed = 1);
    // The registered objects that are visible, by index.
    QStringList visible() const;
    // The page `index` and its way back: "49:0<17:0<5:2<0" (page:row, up to a home window).
    QString chain(int index) const;

    // The LED requests since the start: var/sim/leds.log.
    std::string ledLog() const;
    QList<ZORV::LedStatus> leds() const;

    zorv::test::TempRoot root;
    ZORV::transport tran {ZORV::ENUM_TRANSPORT};
    ScreenParaProcess process;
    ScreenMenuAnalysis store;
    FakeProto3rd proto;
    std::map<int, std::unique_ptr<FakeMenuDirectory>> pages;
    std::map<int, std::unique_ptr<ScreenRow>> rows;
    std::unique_ptr<MainWindow> home;
    std::unique_ptr<MainWindow2> page2;
    std::unique_ptr<MainWindowFiber> fibre;
    bool initResults[3] = {};
};

// The compiled-in picture a widget shows as its background, and the one a label shows as its pixmap: the path
// under ":/resource/image/" of the picture with the same image, or "" for none.
QString backgroundOf(const QWidget* widget);
QString pixmapOf(const QLabel* label);

// Ends every production-test and page state the screens keep class-wide, deleting the screens made for it.
void resetScreenState();

} // namespace zorv::fpxtest
