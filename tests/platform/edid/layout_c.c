/* The EDID record and table as a C caller of the library sees them. */
#include "zorv_edid.h"

#include <stddef.h>

_Static_assert(sizeof(ModifyEDIDData_t) == 84, "ModifyEDIDData_t is 84 bytes");
_Static_assert(offsetof(ModifyEDIDData_t, ProductName) == 12, "ProductName at 12");
_Static_assert(offsetof(ModifyEDIDData_t, Resolution) == 40, "Resolution at 40");

int zorv_edid_layout_from_c(size_t* sizes, size_t count);

int zorv_edid_layout_from_c(size_t* sizes, size_t count)
{
    if (count < 3)
        return 0;
    sizes[0] = sizeof(ModifyEDIDData_t);
    sizes[1] = offsetof(ModifyEDIDData_t, AdvancedResData);
    sizes[2] = sizeof(ModifyEDID_API_t);
    return 3;
}
