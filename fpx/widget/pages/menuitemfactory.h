#pragma once
// Turns the control type of a page row into the row widget that shows it.

#include "menuconfig.h"

class QWidget;

namespace ZORV {

class MenuItemFactory {
public:
    // A new row widget (a ZorvUiObject, a child of `parent` when one is given) of the class of `type`, for `item`
    // under `index`; null for a type without a row class or when it cannot be had.
    static void* CreateMenuItem(ENUM_ControlType type, ENUM_ObjectIndex index, ENUM_MenuIndex item,
                                QWidget* parent = nullptr);
};

} // namespace ZORV
