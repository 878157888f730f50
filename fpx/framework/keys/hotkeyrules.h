#pragma once
// What the panel's hot keys change, one function a rule, the same on the home windows and on the menu pages: the
// layer, scale, source, freeze, black, test-pattern and Fn keys. Each window keeps its own way in (which keys work
// in which mode, which layer a key aims at) and its own way out (the pages it opens, the LEDs it refreshes).
// Every change goes through the row that shows the parameter, as if the user had edited that row; a rule whose
// parameter processor, item store or row is missing changes nothing.

#include "menuconfig_names.h"

#include <QString>

namespace ZORV {

class MenuAnalysis;
class ParaProcess;
class ZorvUiObject;

namespace hotkeys {

// The objects and values the rules read; null or "" when not registered.
ParaProcess* processor();
MenuAnalysis* itemStore();
QString item(int index);
// The item's record from the item store; false (and `info` as it was) when there is no store or no record.
bool record(int index, ST_ItemInfo& info);
ZorvUiObject* uiObject(int index);
// The row of `ir` takes `value` as a user edit; the row's own OK action.
void setRow(ItemRow ir, const QString& value);
void enterRow(ItemRow ir);

// The layer of a layer key (0 main, 1 and 2 the picture-in-picture layers), -1 for any other key.
int layerOfKey(unsigned char key);
// A layer that is off is switched on, but a picture-in-picture layer stays off while the main layer shows the
// mosaic input, which takes the whole scaler. True when it switched the layer on.
bool switchLayerOn(int layer);
// A layer key held: a layer that is on is switched off.
void switchLayerOff(int layer);
// The scale key: the lowest layer toggles between full screen ("0") and its own size ("2"); pixel to pixel goes
// to full screen. A picture-in-picture layer whose full screen is disabled keeps its mode; nothing while the image
// mosaic is on or no layer is shown.
void toggleScaling();
// The layer's source row takes source `source`, unless the source item has no option for it or the option is
// disabled. True when it took it.
bool chooseSource(int layer, int source);

// The display mode (item 3390), as the display keys read it.
enum class Display { Normal, Freeze, Black, TestPattern };
Display display();
// Freeze on and off; nothing during the test pattern.
void toggleFreeze();
// Fade to black on and off; nothing during the test pattern.
void toggleBlack();
// The test key: nothing during freeze or black; during the test pattern back to normal; else the test pattern on
// and the pattern of the current kind sent again. What it did, for the window to open its page.
enum class TestStep { None, BackToNormal, PatternOn };
TestStep testKey();
// The test pattern on and off with nothing more, whatever the mode: the Fn key of a home window.
void toggleTestPattern();

// What the Fn key does by its function (item 3208).
enum class FnAction { None, Synchronisation, HdmiOutput, Black, Freeze, TestPattern };
FnAction fnAction();

// The layer key LEDs (0, 1, 2): the LED of `layer` blinks, each other is on while its layer is on (255: none
// blinks). False, and nothing sent, without a parameter processor.
bool refreshLayerLeds(unsigned char layer);
// The source key LEDs: on while the source has a signal (its status "3"), blinking while an enabled layer shows it
// without one, else off; the mosaic's is off for the sending card. False without a parameter processor.
bool refreshSourceLeds();

// A key's LED that was switched on as a key click goes out after 50 ms, without holding up the event loop.
constexpr int kKeyClickMs = 50;
void keyClickOff(int led);

} // namespace hotkeys
} // namespace ZORV
