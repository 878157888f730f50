#pragma once
// How the processor gets menu pages built without knowing a page class: the menu tree builder (object 3) builds
// and registers them behind this seam. The program hands its builder in at start; a builder registered as object 3
// is asked first, so that a test's builder there takes the place of the program's.

#include "menuconfig.h"

namespace ZORV {

class ZorvObject;

class PageBuilder {
public:
    virtual ~PageBuilder() = default;

    // A new page of configuration `config` with its rows (and sub-pages) registered, the page not; null when it
    // cannot be built.
    virtual ZorvObject* BuildPage(ENUM_ConfigIndex config) = 0;
    // Registers `page` under `index`; a menu page it replaces is freed with its rows once control is back in the
    // event loop. False, nothing changed, for a null page or an index outside the registry.
    virtual bool InstallPage(ENUM_ObjectIndex index, ZorvObject* page) = 0;
};

// The builder used while none is registered as object 3 (null: none; the caller keeps it alive).
void SetPageBuilder(PageBuilder* builder);
// The builder registered as object 3, else the one handed in; null when there is neither.
PageBuilder* pageBuilder();

} // namespace ZORV
