// The host's stand-in for the window system's activation: when the active window goes, the top visible panel
// window (the one shown or activated last) becomes active, never one that takes no input. That keys go on after a
// dialog closes is shown with the key driver (keyevent_test.cpp) and with the panel itself (tests/system).

#include "fpxtest.h"

#include "activewindowkeeper.h"

#include <QApplication>
#include <QTest>
#include <QWidget>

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

} // namespace
