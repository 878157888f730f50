/*
 * Copies g_config at construction; CreateAllMenu() returns false and buildMenu() null for every
 * configuration, after passing their names to FPX_NOT_BUILT.
 */
#include "directoryengineer.h"

#include "pending.h"

namespace ZORV {

DirectoryEngineer::DirectoryEngineer(ENUM_ObjectIndex index) : ZorvGeneralObject(index), m_config(g_config) {}

bool DirectoryEngineer::CreateAllMenu()
{
    FPX_NOT_BUILT("DirectoryEngineer::CreateAllMenu");
    return false;
}

ZorvObject* DirectoryEngineer::buildMenu(ENUM_ConfigIndex)
{
    FPX_NOT_BUILT("DirectoryEngineer::buildMenu");
    return nullptr;
}

} // namespace ZORV
