// What a menu page keeps once it has been shown and left: every page of the real tree, shown once, must not keep
// its window and a screenful of pixels for the rest of the run (a panel walked through its menus grew by some
// 650 KB for each page it showed), the pages share the one picture behind them, and a page shown again draws as
// it did.

#include "menutree.h"

#include <QBrush>
#include <QCoreApplication>
#include <QEvent>
#include <QImage>
#include <QPalette>
#include <QPixmap>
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

} // namespace
