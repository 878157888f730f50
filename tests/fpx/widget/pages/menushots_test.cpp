// A picture of every menu page of the panel's tables, as the offscreen platform draws it after the whole menu was
// built, written into the build tree beside the screens' pictures (screenshots/menu_<configuration>_<title>.png)
// for people to look at. Pages that the tree builds on demand (the preset copy targets, the test-pattern kinds)
// are built for their picture. The test checks that each was written, reads back and has the size of the screen;
// and that every page's title has a text in both translations.

#include "directoryengineer.h"
#include "menutree.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QPixmap>
#include <QTranslator>

#include <algorithm>


namespace {

using namespace zorv::fpxtest;
using namespace ZORV;

class MenuShots : public FpxTest {
protected:
    void SetUp() override
    {
        FpxTest::SetUp();
        ASSERT_TRUE(m_translator.load(QStringLiteral(FPX_QM_DIR "/fpx_EN.qm")));
        QCoreApplication::installTranslator(&m_translator);
    }
    void TearDown() override
    {
        QCoreApplication::removeTranslator(&m_translator);
        FpxTest::TearDown();
    }
    QTranslator m_translator;
};

TEST_F(MenuShots, EveryPageIsWrittenAtTheSizeOfTheScreen)
{
    MenuTree tree;
    ASSERT_TRUE(tree.built);
    ST_ItemInfo language = tree.item(1070);
    language.Choice = QStringLiteral("1"); // English pages
    tree.storeItem(1070, language);
    ASSERT_TRUE(QDir().mkpath(QStringLiteral(FPX_SCREENSHOT_DIR)));
    int written = 0;
    for (auto c = g_config.constBegin(); c != g_config.constEnd(); ++c) {
        const ST_MenuConfig& config = c.value();
        if (config.items.isEmpty() || config.title.isEmpty())
            continue;
        SCOPED_TRACE("configuration " + std::to_string(c.key()) + " " + config.title.toStdString());
        MenuDirectory* page = tree.page(config.pageObjectIndex);
        if (page == nullptr || page->TitleKey() != config.title) {
            page = DirectoryEngineer::buildMenu(c.key()); // deleted with the tree's pages
            ASSERT_NE(nullptr, page);
        } else {
            tree.show(config.pageObjectIndex);
        }
        page->SetParaEntry(static_cast<ENUM_MenuIndex>(-1), QString(), ENUM_MODE_DEVICE_REPORT);
        const QPixmap picture = page->grab();
        EXPECT_EQ(QSize(320, 240), picture.size());
        // File names stay ASCII: a title key in Chinese is left out of the name.
        const bool ascii =
            std::all_of(config.title.begin(), config.title.end(), [](QChar ch) { return ch.unicode() < 128; });
        const QString path = QStringLiteral(FPX_SCREENSHOT_DIR "/menu_%1%2.png")
                                 .arg(c.key())
                                 .arg(ascii ? QLatin1Char('_') + config.title : QString());
        QFile::remove(path);
        ASSERT_TRUE(picture.save(path, "PNG")) << path.toStdString();
        EXPECT_EQ(QSize(320, 240), QImage(path).size());
        ++written;
    }
    EXPECT_GE(written, 51); // at least the pages the tree builds
}

// Every page's title key has a text in both of the panel's translations.
TEST(MenuTitles, AreTranslatedInBothLanguages)
{
    for (const char* language : {"EN", "ZH"}) {
        QTranslator translator;
        ASSERT_TRUE(translator.load(QStringLiteral(FPX_QM_DIR "/fpx_%1.qm").arg(QLatin1String(language))));
        for (const ST_MenuConfig& config : g_config) {
            if (config.items.isEmpty() || config.title.isEmpty())
                continue;
            EXPECT_FALSE(translator.translate("MainWindow", config.title.toUtf8().constData()).isEmpty())
                << language << " " << config.title.toStdString();
        }
    }
}

} // namespace
