/*
 * Gives the item store operations that keep nothing yet: those that load, read or change items log
 * their name, and those with a result return false. GetMenuItem leaves the caller's record as it
 * was. BuildHandshake refuses its peer without logging.
 */
#include "menuanalysis.h"

#include "pending.h"

namespace ZORV {

MenuAnalysis::MenuAnalysis(ENUM_ObjectIndex index, QWidget* parent) : ZorvObject(index, parent) {}

bool MenuAnalysis::BuildHandshake(const ZorvObject*, QMap<QString, QString>) { return false; }

bool MenuAnalysis::initlize()
{
    FPX_NOT_BUILT("MenuAnalysis::initlize");
    return false;
}

bool MenuAnalysis::GetMenuItem(ENUM_MenuIndex, ST_ItemInfo&)
{
    FPX_NOT_BUILT("MenuAnalysis::GetMenuItem");
    return false;
}

void MenuAnalysis::updataMenuItem(ENUM_MenuIndex, ST_ItemInfo&) { FPX_NOT_BUILT("MenuAnalysis::updataMenuItem"); }

bool MenuAnalysis::IsEixstItemFromXMLFile(ENUM_MenuIndex)
{
    FPX_NOT_BUILT("MenuAnalysis::IsEixstItemFromXMLFile");
    return false;
}

bool MenuAnalysis::AddMenuItem(ENUM_MenuIndex, ST_ItemInfo)
{
    FPX_NOT_BUILT("MenuAnalysis::AddMenuItem");
    return false;
}

void MenuAnalysis::RestartUpdateXmlTimer(int) { FPX_NOT_BUILT("MenuAnalysis::RestartUpdateXmlTimer"); }

} // namespace ZORV
