// The host's stand-in for the window system's activation: when the active window goes, the top visible panel
// window (the one shown or activated last) becomes active, never one that takes no input. That keys go on after a
// dialog closes is shown with the key driver (keyevent_test.cpp) and with the panel itself (tests/system).

#include "fpxtest.h"

#include "activewindowkeeper.h"
#include "guithread.h"

#include <QApplication>
#include <QEvent>
#include <QTest>
#include <QWidget>

#include <atomic>
#include <thread>

namespace {

using namespace zorv::fpxtest;

class Keeper : public FpxTest {
protected:
    void SetUp() override
    {
        FpxTest::SetUp();
        ZORV::ActiveWindowKeeper::install(qApp);
        for (QWidget* w : {&m_below, &m_above})
            w->resize(320, 240);
    }
    void TearDown() override
    {
        ZORV::ActiveWindowKeeper::uninstall();
        for (QWidget* w : QApplication::topLevelWidgets())
            w->hide();
        FpxTest::TearDown();
    }
    static void showActive(QWidget* w)
    {
        w->show();
        w->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(w));
    }
    static bool becomesActive(QWidget* w)
    {
        return waitFor([w] { return ZORV::ActiveWindowKeeper::activeWindow() == w; });
    }

    QWidget m_below;
    QWidget m_above;
};

TEST_F(Keeper, TheWindowShownLastIsTheTopOne)
{
    showActive(&m_below);
    showActive(&m_above);
    showActive(&m_below); // activated again: on top
    QApplication::setActiveWindow(nullptr);
    EXPECT_TRUE(becomesActive(&m_below));
    m_below.hide();
    EXPECT_TRUE(becomesActive(&m_above));
    m_above.hide();
    EXPECT_EQ(nullptr, ZORV::ActiveWindowKeeper::activeWindow());
}

TEST_F(Keeper, AWindowThatTakesNoInputIsNeverMadeActive)
{
    showActive(&m_below);
    QWidget tip(nullptr, Qt::ToolTip);
    tip.show();
    QWidget quiet;
    quiet.setAttribute(Qt::WA_ShowWithoutActivating);
    quiet.show();
    QApplication::setActiveWindow(nullptr);
    EXPECT_TRUE(becomesActive(&m_below));
}

// The keeper sees every event the GUI thread delivers, the wake-ups of work that other threads hand over among them
// (the key driver's keys, the reply decoder's parses). It reads nothing of an event for an object that is no
// window: a wake-up is made by the posting thread, and only Qt's own queue lock, which the thread sanitizer cannot
// follow, orders it before the keeper would read it.
TEST_F(Keeper, LeavesTheWakeUpsOfWorkHandedOverByAnotherThreadUnread)
{
    constexpr int kPosts = 100;
    QObject context;
    std::atomic<int> posted {0};
    int ran = 0; // GUI thread only
    std::thread poster([&] {
        for (int i = 0; i < kPosts; ++i) {
            ZORV::GuiThread::post(&context, [&ran] { ++ran; });
            posted.store(i + 1, std::memory_order_relaxed);
        }
    });
    // A relaxed count orders nothing: the wake-ups reach the keeper ordered with the posts by Qt's lock alone.
    while (posted.load(std::memory_order_relaxed) < kPosts)
        std::this_thread::yield();
    QCoreApplication::sendPostedEvents(&context, QEvent::MetaCall);
    poster.join();
    EXPECT_EQ(kPosts, ran);
    // And it still follows the windows.
    showActive(&m_below);
    QApplication::setActiveWindow(nullptr);
    EXPECT_TRUE(becomesActive(&m_below));
}

} // namespace
