#include "pagebuilder.h"
#include "menupageaccess.h"

#include "zorvobject.h"

namespace ZORV {

namespace {

PageBuilder* g_handedIn = nullptr; // touched by the GUI thread only

} // namespace

bool g_bRotateFlg = false;

void SetPageBuilder(PageBuilder* builder) { g_handedIn = builder; }

PageBuilder* pageBuilder()
{
    if (auto* registered = dynamic_cast<PageBuilder*>(ZorvObject::GetObjectFromPool(ENUM_DIRECTORY_ENGINEER)))
        return registered;
    return g_handedIn;
}

} // namespace ZORV
