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

protected:
    QMap<ENUM_ConfigIndex, ST_MenuConfig> m_config; // its own copy of the page table
};

} // namespace ZORV
