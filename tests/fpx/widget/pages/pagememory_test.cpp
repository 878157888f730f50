// What a menu page keeps once it has been shown and left: every page of the real tree, shown once, must not keep
// its window and a screenful of pixels for the rest of the run (a panel walked through its menus grew by some
// 650 KB for each page it showed), the pages share the one picture behind them, and a page shown again draws as
// it did. Switching the language again and again with every page shown keeps nothing of the looks replaced.

// The pixmap cache's own sweep, which Qt exports for tests.
#define Q_TEST_QPIXMAPCACHE
#include <QPixmapCache>

#include "menutree.h"

#include <QBrush>
#include <QCoreApplication>
#include <QDir>
#include <QEvent>
#include <QFile>
#include <QImage>
#include <QPalette>
#include <QPixmap>
#include <QTableWidget>
#include <QWindow>

#include <gtest/gtest.h>

#include <cstddef>
#include <vector>

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define PAGEMEMORY_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
#define PAGEMEMORY_SANITIZER 1
#endif
#endif
#ifdef PAGEMEMORY_SANITIZER
// The sanitizers' runtimes keep their own count of the bytes handed out (not every compiler ships its header).
extern "C" size_t __sanitizer_get_current_allocated_bytes();
#else
#include <malloc.h>
#endif

namespace {

using namespace zorv::fpxtest;

// The bytes the program has allocated and not freed, once what is due in the event loop has run.
size_t allocatedBytes()
{
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // The pixmap cache's own sweep, which its timer runs every 30 s: names of pictures it no longer holds go.
    QPixmapCache::flushDetachedPixmaps();
#ifdef PAGEMEMORY_SANITIZER
    return __sanitizer_get_current_allocated_bytes();
#else
    return mallinfo2().uordblks;
#endif
}

class PageMemory : public ::testing::Test {
protected:
    // Every page of the tree but `except`.
    std::vector<int> pages(int except = -1) const
    {
        std::vector<int> all;
        for (int i = 0; i <= ZORV::ENUM_OBJECT_MAX; ++i) {
            if (i != except && tree.page(i) != nullptr)
                all.push_back(i);
        }
        return all;
    }
    // Shows `index` as the one page on screen, the page before it left.
    void showOnly(int index)
    {
        tree.show(index);
        QCoreApplication::processEvents();
    }
    QImage drawn(int index) const { return tree.page(index)->grab().toImage(); }

    MenuTree tree;
};

TEST_F(PageMemory, APageLeftKeepsNoWindowAndDrawsAsBeforeWhenShownAgain)
{
    const std::vector<int> all = pages();
    ASSERT_GT(all.size(), 20u);
    const int home = all.front(); // the main menu
    for (const int index : {all[1], all[all.size() / 2], all.back()}) {
        SCOPED_TRACE(index);
        showOnly(index);
        ASSERT_NE(nullptr, tree.page(index)->windowHandle());
        const QImage first = drawn(index);
        showOnly(home);
        QCoreApplication::processEvents();
        EXPECT_EQ(nullptr, tree.page(index)->windowHandle()) << "a page off the screen kept its window";
        showOnly(index);
        EXPECT_TRUE(tree.page(index)->isVisible());
        ASSERT_NE(nullptr, tree.page(index)->windowHandle());
        EXPECT_TRUE(tree.page(index)->windowHandle()->isVisible());
        EXPECT_EQ(first, drawn(index));
    }
}

TEST_F(PageMemory, EveryPageDrawsTheOnePictureBehindIt)
{
    const std::vector<int> all = pages();
    const auto picture = [&](int index) {
        const ZORV::MenuDirectory* p = tree.page(index);
        return p->palette().brush(p->backgroundRole()).texture().cacheKey();
    };
    const qint64 first = picture(all.front());
    ASSERT_NE(0, first);
    for (const int index : all)
        EXPECT_EQ(first, picture(index)) << "page " << index << " has a copy of its own";
}

TEST_F(PageMemory, ShowingEveryPageOnceKeepsLittleOfIt)
{
    const std::vector<int> all = pages();
    showOnly(all.front());
    const size_t before = allocatedBytes();
    for (const int index : all)
        showOnly(index);
    showOnly(all.front());
    const size_t after = allocatedBytes();
    const long perPage = (static_cast<long>(after) - static_cast<long>(before)) / static_cast<long>(all.size());
    // A window and a picture of its own are 300 KB each at 320x240; what a page's rows and styles keep once drawn
    // is some 30 KB.
    EXPECT_LT(perPage, 100 * 1024) << all.size() << " pages shown once";
}

TEST_F(PageMemory, LanguageSwitchesWithEveryPageShownKeepNothingOfTheLooksReplaced)
{
    const QString config = QString::fromStdString(tree.root.at("/usr/zorv/etc/fpx/config/"));
    ASSERT_TRUE(QDir().mkpath(config));
    for (const char* file : {"fpx_EN.qm", "fpx_ZH.qm"})
        ASSERT_TRUE(QFile::copy(QStringLiteral(FPX_QM_DIR "/") + file, config + file)) << file;
    const std::vector<int> all = pages();
    tree.store->UpdataItemCurChoice(static_cast<ZORV::ENUM_MenuIndex>(1070), QStringLiteral("0"));
    tree.store->UpdataItemCurChoice(static_cast<ZORV::ENUM_MenuIndex>(1071), QStringLiteral("1"));
    // Each switch restyles every page; showing them all then draws every widget under its new look.
    const auto switchTo = [&](int item) {
        tree.processor->SetParaToXml(QString(), static_cast<ZORV::ENUM_MenuIndex>(item), ZORV::ENUM_MODE_USER_EDIT);
        for (const int index : all)
            showOnly(index);
        showOnly(all.front());
    };
    const auto tableSheet = [&] { return tree.page(all.front())->findChild<QTableWidget*>()->styleSheet(); };
    const QString chinese = tableSheet();
    switchTo(1070);
    ASSERT_NE(chinese, tableSheet()) << "the switch did not restyle the pages";
    // The first rounds settle what the pages keep of either language.
    switchTo(1071);
    ASSERT_EQ(chinese, tableSheet());
    switchTo(1070);
    switchTo(1071);
    const size_t before = allocatedBytes();
    constexpr int rounds = 3;
    for (int round = 0; round < rounds; ++round) {
        switchTo(1070);
        switchTo(1071);
    }
    const long perSwitch = (static_cast<long>(allocatedBytes()) - static_cast<long>(before)) / (2 * rounds);
    // Each switch has every widget drawn under palettes new to it: what the style drew and cached under the
    // palettes replaced (130 to 190 KB a switch with every page shown, up to the cache's limit) is never drawn again.
    EXPECT_LT(perSwitch, 32 * 1024) << all.size() << " pages, " << 2 * rounds << " switches";
}

} // namespace
