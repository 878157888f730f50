#pragma once
// The menu tree builder (index 3): builds the menu pages and rows from the page table and registers them.

#include "zorvgeneralobject.h"

namespace ZORV {

class DirectoryEngineer : public ZorvGeneralObject {
    Q_OBJECT

public:
    explicit DirectoryEngineer(ENUM_ObjectIndex index);

    // Builds the main menu (configuration 0) and the two hidden menus (79, 80) with everything below them.
    virtual bool CreateAllMenu();
    // A new page of configuration `config` with its rows and sub-pages, which are registered; the page itself is
    // not. Null above configuration 87 or when a widget cannot be made.
    virtual ZorvObject* buildMenu(ENUM_ConfigIndex config);

protected:
    QMap<ENUM_ConfigIndex, ST_MenuConfig> m_config; // its own copy of the page table
};

} // namespace ZORV
