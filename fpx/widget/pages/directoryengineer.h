#pragma once
// The menu tree builder (index 3): builds the menu pages and their rows from the page table and registers them,
// every row under its row object and every sub-page under its page object.

#include "pagebuilder.h"
#include "zorvgeneralobject.h"

namespace ZORV {

class MenuDirectory;

class DirectoryEngineer : public ZorvGeneralObject, public PageBuilder {
    Q_OBJECT

public:
    explicit DirectoryEngineer(ENUM_ObjectIndex index);

    // A new page of configuration `configIndex` with all its rows and, below it, all its sub-pages, which are
    // registered; the page itself is not. Null for an index above 87 or without a configuration, or when a row or
    // page cannot be built or registered (what was registered before stays). Uses no builder of its own.
    static MenuDirectory* buildMenu(ENUM_ConfigIndex configIndex);

    // Builds and registers the main menu (configuration 0) and the two hidden menus (79, 80) with everything
    // below them; false at the first that cannot be built.
    virtual bool CreateAllMenu();
    // buildMenu through this builder, for the parts that ask the registered builder for a page.
    ZorvObject* BuildPage(ENUM_ConfigIndex config) override;
    // RegisterPage for a menu page; any other object is registered as it is.
    bool InstallPage(ENUM_ObjectIndex index, ZorvObject* page) override;

    // Registers `page` under `index`. A page built again takes the place of the one registered there before,
    // which is freed once control is back in the event loop, together with its rows; whatever of it the registry
    // still held is forgotten first. False, nothing changed, for an index above 3013 or a null page.
    static bool RegisterPage(ENUM_ObjectIndex index, MenuDirectory* page);

protected:
    QMap<ENUM_ConfigIndex, ST_MenuConfig> m_config; // its own copy of the page table
};

} // namespace ZORV
