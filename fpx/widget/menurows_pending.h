#pragma once
// The row widgets the menu item factory makes, as far as the menu needs them before their own classes are built:
// each is a UI object that shows nothing and does what the base does.

#include "zorvuiobject.h"

namespace ZORV {

#define FPX_PENDING_ROW(name)                                                                                     \
    class name : public ZorvUiObject {                                                                            \
    public:                                                                                                       \
        name(ENUM_MenuIndex item, ENUM_ObjectIndex index);                                                        \
    };

FPX_PENDING_ROW(typebutton)
FPX_PENDING_ROW(typeinformation)
FPX_PENDING_ROW(typeapply)
FPX_PENDING_ROW(typestringcombox)
FPX_PENDING_ROW(typeicocombox)
FPX_PENDING_ROW(typeintadjust)
FPX_PENDING_ROW(typeipadjust)
FPX_PENDING_ROW(typefloatadjust)
FPX_PENDING_ROW(typecheckitem)
FPX_PENDING_ROW(typemainbutton)
FPX_PENDING_ROW(typetip)
FPX_PENDING_ROW(typemosaic)
FPX_PENDING_ROW(typeapplyreset)
FPX_PENDING_ROW(typetwostringcombox)
FPX_PENDING_ROW(typefourpic)

#undef FPX_PENDING_ROW

} // namespace ZORV
