#include "directoryengineer.h"

#include "main.h"
#include "menudirectory.h"
#include "menuitemfactory.h"
#include "objectpool.h"
#include "paraprocess.h"

#include <QDebug>
#include <QTableWidget>

#include <new>

namespace ZORV {

namespace {

constexpr signed char kAboutRowsWithoutLogo = 2; // the hardware version only

ZorvUiObject* makeRow(ENUM_ControlType type, ENUM_ObjectIndex index, ENUM_MenuIndex item, QWidget* parent)
{
    return static_cast<ZorvUiObject*>(MenuItemFactory::CreateMenuItem(type, index, item, parent));
}

// A page that could not be built goes; its registered rows stay registered, out of it.
MenuDirectory* abandon(MenuDirectory* page, const QMap<int, st_MenuItemInfo>& rows)
{
    for (const st_MenuItemInfo& row : rows) {
        if (ZorvObject* widget = ZorvObject::GetObjectFromPool(row.objectIndex)) {
            if (page->isAncestorOf(widget))
                widget->setParent(nullptr);
        }
    }
    delete page;
    return nullptr;
}

bool registered(const ZorvObject* object)
{
    for (int i = 0; i <= ENUM_OBJECT_MAX; ++i) {
        if (ZorvObject::GetObjectFromPool(static_cast<ENUM_ObjectIndex>(i)) == object)
            return true;
    }
    return false;
}

// Takes a page that nothing registers any more out of use: the registry forgets the rows inside it (those a
// newer page did not take over), and it goes when control is back in the event loop, its rows with it.
void retire(MenuDirectory* page)
{
    ObjectPool* pool = ObjectPool::getInstance();
    for (int i = 0; i <= ENUM_OBJECT_MAX; ++i) {
        const auto index = static_cast<ENUM_ObjectIndex>(i);
        ZorvObject* object = pool->GetObject(index);
        if (object != nullptr && page->isAncestorOf(object))
            pool->RemoveByIndex(index);
    }
    page->hide();
    page->deleteLater();
}

} // namespace

DirectoryEngineer::DirectoryEngineer(ENUM_ObjectIndex index) : ZorvGeneralObject(index), m_config(g_config) {}

bool DirectoryEngineer::RegisterPage(ENUM_ObjectIndex index, MenuDirectory* page)
{
    if (page == nullptr)
        return false;
    auto* old = dynamic_cast<MenuDirectory*>(GetObjectFromPool(index));
    if (!CreateObjectToPool(index, page))
        return false;
    if (old != nullptr && old != page && !registered(old))
        retire(old);
    return true;
}

ZorvObject* DirectoryEngineer::BuildPage(ENUM_ConfigIndex config) { return buildMenu(config); }

bool DirectoryEngineer::InstallPage(ENUM_ObjectIndex index, ZorvObject* page)
{
    if (page == nullptr)
        return false;
    if (auto* menu = dynamic_cast<MenuDirectory*>(page))
        return RegisterPage(index, menu);
    return CreateObjectToPool(index, page);
}

MenuDirectory* DirectoryEngineer::buildMenu(ENUM_ConfigIndex configIndex)
{
    if (configIndex < 0 || configIndex > ENUM_CONFIG_MAX)
        return nullptr;
    const auto found = g_config.constFind(configIndex);
    if (found == g_config.cend())
        return nullptr;
    ST_MenuConfig config = *found;
    if (configIndex == pages::kAboutUsConfig) {
        auto* process = dynamic_cast<ParaProcess*>(GetObjectFromPool(ENUM_PARAPROCESS));
        if (process != nullptr && process->GetParaFromIndex(items::kManufacturerLogo) == "0")
            config.rows = kAboutRowsWithoutLogo;
    }

    // The page comes first and its rows are made inside its table: a row made on its own and moved in would have
    // every widget in it restyled for the page's style sheet, which is most of what building the menu costs.
    auto* page = new (std::nothrow) MenuDirectory(config.pageObjectIndex);
    if (page == nullptr)
        return nullptr;
    page->SetTitleInfo(config.width, config.rows, config.title, config.styleSheet, config.extraStyleSheet);
    QWidget* rowParent = page->Table()->viewport();
    for (auto it = config.items.cbegin(); it != config.items.cend(); ++it) {
        const st_MenuItemInfo& row = *it;
        ENUM_ControlType type = row.controlType;
        if (type == ENUM_CONTROL_SUBPAGE) {
            MenuDirectory* sub = buildMenu(row.subPageConfigIndex);
            if (sub == nullptr)
                return abandon(page, config.items);
            // A sub-page that cannot be registered is left as it is: its rows are registered.
            if (!RegisterPage(row.subPageObjectIndex, sub))
                return abandon(page, config.items);
            type = ENUM_CONTROL_MAINBUTTON;
        }
        ZorvUiObject* widget = makeRow(type, row.objectIndex, row.menuIndex, rowParent);
        if (widget == nullptr)
            return abandon(page, config.items);
        if (!CreateObjectToPool(row.objectIndex, widget)) {
            delete widget;
            return abandon(page, config.items);
        }
    }

    page->InsertMenuItem(config.items);
    if (!page->BuildMenuDirectory(configIndex))
        return abandon(page, config.items);
    return page;
}

bool DirectoryEngineer::CreateAllMenu()
{
    if (m_config.isEmpty())
        return false;
    const struct {
        ENUM_ConfigIndex config;
        const char* mark;
        int line;
    } roots[] = {
        {pages::kMainMenuConfig, "<- DirectoryEngineer 11111111 ,line:", 22},
        {pages::kUserHiddenMenuConfig, "<- DirectoryEngineer 22222222 ,line:", 30},
        {pages::kProductHiddenMenuConfig, "<- DirectoryEngineer 33333333 ,line:", 38},
    };
    for (const auto& root : roots) {
        startupMark(root.mark, root.line);
        MenuDirectory* page = buildMenu(root.config);
        if (page == nullptr)
            return false;
        RegisterPage(m_config.value(root.config).pageObjectIndex, page);
    }
    return true;
}

} // namespace ZORV
