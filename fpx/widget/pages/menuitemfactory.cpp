/*
 * Creates a row widget by looking its control type up in a constant table that pairs each
 * supported type with a function constructing the matching class. CreateMenuItem walks the table
 * and calls the function of the first entry that matches.
 */
#include "menuitemfactory.h"

#include "menurows.h"

#include <new>

namespace ZORV {

namespace {

using Maker = ZorvUiObject* (*)(ENUM_MenuIndex item, ENUM_ObjectIndex index, QWidget* parent);

// Each instantiation wraps one row constructor in a plain function, so that constructors, whose
// address cannot be taken, fit the table as Maker pointers.
template <class Row>
ZorvUiObject* make(ENUM_MenuIndex item, ENUM_ObjectIndex index, QWidget* parent)
{
    // Yields null when memory for the row cannot be had; an exception from the constructor still
    // propagates.
    return new (std::nothrow) Row(item, index, parent);
}

struct RowKind {
    ENUM_ControlType type;
    Maker make;
};

// Types 8, 10 to 14, 16, 18 to 21 and everything above 25 have no row class; 26 is built as 15 by the builder.
constexpr RowKind kRowKinds[] = {
    {ENUM_CONTROL_BUTTON, make<typebutton>},
    {ENUM_CONTROL_INFORMATION, make<typeinformation>},
    {ENUM_CONTROL_APPLY, make<typeapply>},
    {ENUM_CONTROL_STRINGCOMBOX, make<typestringcombox>},
    {ENUM_CONTROL_ICOCOMBOX, make<typeicocombox>},
    {ENUM_CONTROL_INTADJUST, make<typeintadjust>},
    {ENUM_CONTROL_IPADJUST, make<typeipadjust>},
    {ENUM_CONTROL_FLOATADJUST, make<typefloatadjust>},
    {ENUM_CONTROL_CHECKITEM, make<typecheckitem>},
    {ENUM_CONTROL_MAINBUTTON, make<typemainbutton>},
    {ENUM_CONTROL_TIP, make<typetip>},
    {ENUM_CONTROL_MOSAIC, make<typemosaic>},
    {ENUM_CONTROL_APPLYRESET, make<typeapplyreset>},
    {ENUM_CONTROL_TWOSTRINGCOMBOX, make<typetwostringcombox>},
    {ENUM_CONTROL_FOURPIC, make<typefourpic>},
};

} // namespace

void* MenuItemFactory::CreateMenuItem(ENUM_ControlType type, ENUM_ObjectIndex index, ENUM_MenuIndex item,
                                      QWidget* parent)
{
    for (const RowKind& kind : kRowKinds) {
        // The pointer turns into void* from ZorvUiObject*, so a caller must cast it back to
        // exactly that type, not to the row class.
        if (kind.type == type)
            return static_cast<ZorvUiObject*>(kind.make(item, index, parent));
    }
    return nullptr;
}

} // namespace ZORV
