// A picture of every menu page of the panel's tables in both languages, as the offscreen platform draws it after the
// whole menu was built, written into the build tree beside the screens' pictures
// (screenshots/menu_<configuration>_<title>.png, menu_zh_... in Chinese) for people to look at. Pages that the tree
// builds on demand (the preset copy targets, the test-pattern kinds) are built for their picture. The test checks
// that each was written, reads back and has the size of the screen; that the about page and the scroll bar draw
// nothing in the platform's colours; and that every page's title and every text key of its rows has a text in
// both translations.

#include "directoryengineer.h"
#include "menudirectory.h"
#include "menutree.h"
#include "typecheckitem.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QPixmap>
#include <QRegularExpression>
#include <QScrollBar>
#include <QTableWidget>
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

// The pictures of one language: menu_<configuration>_<title>.png in English, menu_zh_<configuration>_<title>.png
// in Chinese, each page as a start in that language builds it.
class MenuShotsIn : public FpxTest, public ::testing::WithParamInterface<bool> {};

TEST_P(MenuShotsIn, EveryPageIsWrittenAtTheSizeOfTheScreen)
{
    const bool english = GetParam();
    MenuTree tree(QStringLiteral(FPX_QM_DIR), english);
    ASSERT_TRUE(tree.built);
    ASSERT_TRUE(QDir().mkpath(QStringLiteral(FPX_SCREENSHOT_DIR)));
    int written = 0;
    const bool walked = forEachMenuPage(tree, [&](int configuration, MenuDirectory* page) {
        const QString title = g_config.value(static_cast<ENUM_ConfigIndex>(configuration)).title;
        SCOPED_TRACE("configuration " + std::to_string(configuration) + " " + title.toStdString());
        const QPixmap picture = page->grab();
        EXPECT_EQ(QSize(320, 240), picture.size());
        // File names stay ASCII: a title key in Chinese is left out of the name.
        const bool ascii = std::all_of(title.begin(), title.end(), [](QChar ch) { return ch.unicode() < 128; });
        const QString path = QStringLiteral(FPX_SCREENSHOT_DIR "/menu_%1%2%3.png")
                                 .arg(english ? QString() : QStringLiteral("zh_"))
                                 .arg(configuration)
                                 .arg(ascii ? QLatin1Char('_') + title : QString());
        QFile::remove(path);
        ASSERT_TRUE(picture.save(path, "PNG")) << path.toStdString();
        EXPECT_EQ(QSize(320, 240), QImage(path).size());
        ++written;
    });
    EXPECT_TRUE(walked);
    EXPECT_GE(written, 51); // at least the pages the tree builds
    // The language page's picture checks the language its pages are drawn in.
    const auto checked = [](const ItemRow& row) {
        const auto* check = dynamic_cast<const typecheckitem*>(ZorvObject::GetObjectFromPool(row.row));
        return check != nullptr && !check->checkLabel()->isHidden();
    };
    EXPECT_EQ(english, checked(itemRows::kLanguageEn));
    EXPECT_EQ(!english, checked(itemRows::kLanguageZh));
}

INSTANTIATE_TEST_SUITE_P(Languages, MenuShotsIn, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return std::string(info.param ? "English" : "Chinese");
                         });

// Whether every pixel of `area` in `picture` has one colour.
bool oneColour(const QImage& picture, const QRect& area)
{
    const QRgb first = picture.pixel(area.topLeft());
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            if (picture.pixel(x, y) != first)
                return false;
        }
    }
    return true;
}

// The about page's style sheet clears the colour of the selected row: its first row, the current one, looks as
// the rows below it (left of their texts).
TEST_F(MenuShots, AboutPageDrawsNoSelectedRow)
{
    MenuTree tree;
    ASSERT_TRUE(tree.built);
    MenuDirectory* about = tree.page(pages::kAboutUs);
    ASSERT_NE(nullptr, about);
    tree.show(pages::kAboutUs);
    ASSERT_EQ(0, about->Table()->currentRow());
    const QImage picture = about->grab().toImage();
    const int rowHeight = about->Table()->rowHeight(0);
    EXPECT_EQ(picture.pixel(4, 24 + rowHeight / 2), picture.pixel(4, 24 + rowHeight + rowHeight / 2));
    EXPECT_TRUE(oneColour(picture, QRect(0, 24, 4, rowHeight))) << "no highlight in the selected row's margin";
}

// The page's scroll bar draws its line buttons without arrows: their areas are each of one colour.
TEST_F(MenuShots, ScrollBarLineButtonsShowNoArrows)
{
    MenuTree tree;
    ASSERT_TRUE(tree.built);
    MenuDirectory* main = tree.page(pages::kMainMenu);
    ASSERT_NE(nullptr, main);
    tree.show(pages::kMainMenu);
    QScrollBar* bar = main->Table()->verticalScrollBar();
    ASSERT_TRUE(bar->isVisible()) << "the main menu has more rows than fit";
    const QImage picture = bar->grab().toImage();
    const int w = picture.width();
    EXPECT_TRUE(oneColour(picture, QRect(0, 0, w, 16))) << "the upper line button";
    EXPECT_TRUE(oneColour(picture, QRect(0, picture.height() - 16, w, 16))) << "the lower line button";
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

// The text keys a page's rows show through the translations: each row's label, the option labels of the text-option
// rows and the button pair's second text, as the built-in item table holds them. Numbers, resolutions, names in
// capitals (FPGA, OPT1-1, R) and cabinet file names are shown as they stand: a key has a small letter.
QStringList rowTextKeys()
{
    QStringList keys;
    const QRegularExpression smallLetter(QStringLiteral("[a-z]"));
    auto add = [&](const QString& key) {
        if (key.contains(smallLetter) && !key.endsWith(QLatin1String(".rcfgx")) && !keys.contains(key))
            keys.append(key);
    };
    for (const ST_MenuConfig& config : g_config) {
        for (const st_MenuItemInfo& row : config.items) {
            const ST_ItemInfo record = g_MenuXmlConfig.value(row.menuIndex);
            add(record.Tag);
            switch (row.controlType) {
            case ENUM_CONTROL_STRINGCOMBOX:
            case ENUM_CONTROL_TWOSTRINGCOMBOX:
                for (const QString& option : record.Params)
                    add(option);
                break;
            case ENUM_CONTROL_APPLYRESET:
                add(record.Icon);
                break;
            default:
                break;
            }
        }
    }
    return keys;
}

TEST(MenuTexts, EveryKeyOfTheRowsIsTranslatedInBothLanguages)
{
    const QStringList keys = rowTextKeys();
    ASSERT_GT(keys.size(), 100);
    for (const char* language : {"EN", "ZH"}) {
        QTranslator translator;
        ASSERT_TRUE(translator.load(QStringLiteral(FPX_QM_DIR "/fpx_%1.qm").arg(QLatin1String(language))));
        QStringList missing;
        for (const QString& key : keys) {
            if (translator.translate("MainWindow", key.toUtf8().constData()).isEmpty())
                missing.append(key);
        }
        EXPECT_EQ(QStringList(), missing) << language << ": " << missing.join(QLatin1Char('|')).toStdString();
    }
}

} // namespace
