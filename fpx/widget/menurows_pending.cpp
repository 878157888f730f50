// The row widgets not built yet: each keeps its item and logs.

#include "menurows_pending.h"

#include "pending.h"

namespace ZORV {

// Expands to a whole constructor definition, so its uses take no semicolon. `index` goes to the
// base, `item` into m_menuIndex, and #name turns the class name into the text that is logged. The
// header undefines its own macro of this name, which lets this one differ.
#define FPX_PENDING_ROW(name)                                                                                     \
    name::name(ENUM_MenuIndex item, ENUM_ObjectIndex index) : ZorvUiObject(index)                                 \
    {                                                                                                             \
        m_menuIndex = item;                                                                                       \
        FPX_NOT_BUILT(#name);                                                                                     \
    }

// Keep this list equal to the header's: a name without a class there does not compile.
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
