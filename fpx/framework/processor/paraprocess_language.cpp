// The language switch (items 1070 English, 1071 Chinese): the check marks move, the translation of the new
// language replaces the one installed, every page and row reads its texts again, and the language page closes.

#include "paraprocess.h"

#include "devicepath.h"
#include "menuanalysis.h"
#include "menupageaccess.h"
#include "paraprocess_steps.h"
#include "zorvuiobject.h"

#include <QCoreApplication>
#include <QDebug>
#include <QPixmapCache>
#include <QTranslator>

namespace ZORV {

namespace {

using namespace steps;

struct Language {
    ItemRow choice; // its check row
    const char* active; // logged when it is the language already
    const char* file;
};

const Language kEnglish = {itemRows::kLanguageEn, "now is en!", "/usr/zorv/etc/fpx/config/fpx_EN.qm"};
const Language kChinese = {itemRows::kLanguageZh, "now is zh!", "/usr/zorv/etc/fpx/config/fpx_ZH.qm"};

} // namespace

bool ParaProcess::InstallTranslation(const QString& path)
{
    auto* next = new QTranslator(this);
    if (!next->load(path, QString(), QString(), QString())) {
        qDebug() << "load qm failed!";
        delete next; // the texts stay as the translation installed before gives them
        return false;
    }
    if (!QCoreApplication::installTranslator(next)) {
        qDebug() << "install qm failed!";
        QCoreApplication::removeTranslator(next); // Qt keeps even a translator it refuses
        delete next;
        return false;
    }
    qDebug() << "install qm succeed!";
    if (m_pTranslator != nullptr) {
        QCoreApplication::removeTranslator(m_pTranslator);
        delete m_pTranslator;
    }
    m_pTranslator = next;
    return true;
}

void ParaProcess::LanguageBody(BodyCall& call)
{
    const Language& own = call.index == kEnglish.choice.item ? kEnglish : kChinese;
    const Language& other = call.index == kEnglish.choice.item ? kChinese : kEnglish;
    ST_ItemInfo record;
    GetInfoFromIndex(own.choice.item, record);
    if (record.Choice == SELECTED) {
        qDebug() << own.active;
        return;
    }
    call.store->UpdataItemCurChoice(own.choice.item, SELECTED);
    call.store->UpdataItemCurChoice(other.choice.item, UNSELECTED);
    Rows rows(call.store);
    rows.refresh(own.choice);
    rows.refresh(other.choice);
    InstallTranslation(QString::fromStdString(zorv::devicePath(own.file)));

    // Every row and page reads its texts again (pages take the style of the language marked), home windows too.
    for (int index = 0; index <= ENUM_OBJECT_MAX; ++index) {
        if (ZorvUiObject* object = rowObject(index))
            object->SetParaEntry(static_cast<ENUM_MenuIndex>(-1), QString(), ENUM_MODE_DEVICE_REPORT);
    }
    // Styled again, every widget has palettes new to it. What the style drew and cached under the palettes replaced
    // is keyed by them and can never be drawn again: left in the cache, it would pile up with each switch (some
    // 200 KB, all pages shown) until the cache's limit, megabytes on.
    QPixmapCache::clear();
    if (auto* page = dynamic_cast<MenuPageAccess*>(GetObjectFromPool(pages::kLanguage)))
        page->keypadEScEvent(nullptr);
}

} // namespace ZORV
