// Every text of the panel can be read, in both languages: on every home window, dialog and screen of the
// screenshots, in every message box of the dialog table and on every menu page of the tables, each row scrolled
// into view, no label or button cuts its text and no text runs into a picture or another text. The test lists
// what cannot be read.

#include "menutree.h"
#include "screenlist.h"
#include "textfit.h"

#include "dialog_msgbox.h"
#include "menuconfig.h"
#include "menuconfig_names.h"
#include "menudirectory.h"

#include <QCoreApplication>
#include <QLabel>
#include <QTableWidget>
#include <QTranslator>

#include <memory>

namespace {

using namespace zorv::fpxtest;
using namespace ZORV;

struct Language {
    const char* name;
    const char* translation;
    bool english;
};

void PrintTo(const Language& l, std::ostream* os) { *os << l.name; }

class TextFit : public FpxTest, public ::testing::WithParamInterface<Language> {};

// Shows `window` alone, its layouts done.
void showAlone(QWidget* window)
{
    window->show();
    QCoreApplication::processEvents();
}

QStringList unreadableOnScreens(const Language& language)
{
    QTranslator translator;
    if (!translator.load(QStringLiteral(FPX_QM_DIR "/") + QLatin1String(language.translation)))
        return {QStringLiteral("no translation ") + QLatin1String(language.translation)};
    QCoreApplication::installTranslator(&translator);
    QStringList unreadable;
    for (int s = 0; s < kShotCount; ++s) {
        PanelWorld world;
        world.setEnglish(language.english);
        QWidget* widget = kShots[s].make(world);
        std::unique_ptr<QWidget> owner(kShots[s].owned ? widget : nullptr);
        showAlone(widget);
        unreadable << unreadableTexts(widget, QLatin1String(kShots[s].file));
    }
    {
        PanelWorld world;
        world.setEnglish(language.english);
        for (auto d = g_dialogConfig.constBegin(); d != g_dialogConfig.constEnd(); ++d) {
            const ST_DialogInfo& info = d.value();
            if (info.type != 2 || info.text.isEmpty())
                continue;
            dialog_msgBox box(nullptr, info.text, static_cast<ENUM_MsgBoxBtnType>(info.buttonType), 0, QString());
            showAlone(&box);
            unreadable << unreadableTexts(&box, QStringLiteral("message box %1 %2").arg(d.key()).arg(info.text));
        }
    }
    QCoreApplication::removeTranslator(&translator);
    return unreadable;
}

QStringList unreadableOnPages(const Language& language)
{
    MenuTree tree(QStringLiteral(FPX_QM_DIR), language.english);
    if (!tree.built)
        return {QStringLiteral("the menu tree was not built")};
    // The first preset slots show the other two of their state words, as the processor leaves them.
    const char* const states[] = {"Used", "Saved"};
    for (int k = 0; k < 2; ++k) {
        ST_ItemInfo record = tree.item(itemRows::kPresets[k].item);
        record.Icon = QStringLiteral(":/resource/image/sceneSetting/sceneused.png");
        record.strCurValue = QLatin1String(states[k]);
        tree.storeItem(itemRows::kPresets[k].item, record);
        for (const ItemRow& row : {itemRows::kPresets[k], itemRows::kPresetCopyTargets[k]}) {
            if (auto* shown = dynamic_cast<ZorvUiObject*>(ZorvObject::GetObjectFromPool(row.row)))
                shown->UpdateALLUI(row.item);
        }
    }
    QStringList unreadable;
    const bool walked = forEachMenuPage(tree, [&](int configuration, MenuDirectory* page) {
        const QString where = QStringLiteral("page %1 %2")
                                  .arg(configuration)
                                  .arg(g_config.value(static_cast<ENUM_ConfigIndex>(configuration)).title);
        QTableWidget* table = page->Table();
        QList<QWidget*> rest;
        for (QWidget* child : page->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
            if (child != table)
                rest << child;
        }
        unreadable << unreadableTexts(page, where, rest);
        // Each row as it shows when the knob has brought it into view.
        for (int row = 0; row < table->rowCount(); ++row) {
            QWidget* cell = table->cellWidget(row, 0);
            if (cell == nullptr || table->isRowHidden(row))
                continue;
            table->scrollTo(table->model()->index(row, 0));
            QCoreApplication::processEvents();
            unreadable << unreadableTexts(page, where, {cell});
        }
        table->scrollToTop();
    });
    if (!walked)
        unreadable << QStringLiteral("a page of the tables could not be built");
    return unreadable;
}

TEST_P(TextFit, EveryTextCanBeRead)
{
    const QStringList unreadable = unreadableOnScreens(GetParam()) + unreadableOnPages(GetParam());
    EXPECT_EQ(QStringList(), unreadable) << unreadable.join(QLatin1Char('\n')).toStdString();
}

INSTANTIATE_TEST_SUITE_P(Languages, TextFit,
                         ::testing::Values(Language {"English", "fpx_EN.qm", true},
                                           Language {"Chinese", "fpx_ZH.qm", false}),
                         [](const ::testing::TestParamInfo<Language>& info) { return std::string(info.param.name); });

} // namespace
