// The start-up benchmark's stamp: written only once the watched window has been painted, with the monotonic time
// of then, and once a process, so that a later window's paint cannot move it. Once a process: one case holds it all.

#include "fpxtest.h"

#include "firstpaint.h"
#include "temproot.h"

#include <QCoreApplication>
#include <QImage>
#include <QPalette>
#include <QPixmap>
#include <QWidget>

#include <cstdio>
#include <cstdlib>
#include <ctime>

namespace {

using zorv::fpxtest::waitFor;

long long monotonicNs()
{
    timespec now {};
    ::clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec;
}

class FirstPaint : public zorv::fpxtest::FpxTest {
protected:
    void SetUp() override
    {
        FpxTest::SetUp();
        ::setenv(ZORV::kFirstPaintFileVariable, m_stamp.c_str(), 1);
    }
    void TearDown() override
    {
        ::unsetenv(ZORV::kFirstPaintFileVariable);
        FpxTest::TearDown();
    }

    zorv::test::TempRoot m_root;
    const std::string m_stamp = m_root.at("/first-paint.stamp");
};

TEST_F(FirstPaint, TheStampFollowsTheFirstPaintAndIsWrittenOnce)
{
    // Wholly covered by an opaque child, as a home window is by its central widget with the picture behind it:
    // the window itself gets no paint event, the child's paint is the window's.
    QWidget first;
    first.resize(320, 240);
    auto* cover = new QWidget(&first);
    cover->setGeometry(0, 0, 320, 240);
    QImage picture(320, 240, QImage::Format_RGB32);
    picture.fill(Qt::darkBlue);
    QPalette palette;
    palette.setBrush(QPalette::All, cover->backgroundRole(), QBrush(QPixmap::fromImage(picture)));
    cover->setPalette(palette);
    cover->setAutoFillBackground(true);
    ZORV::WatchFirstPaint(&first);
    QCoreApplication::processEvents();
    EXPECT_FALSE(zorv::test::fileExists(m_stamp)) << "stamped before any paint";

    const long long shown = monotonicNs();
    first.show();
    ASSERT_TRUE(waitFor([&] { return zorv::test::fileExists(m_stamp); }));
    const long long stamped = std::atoll(zorv::test::readFile(m_stamp).c_str());
    EXPECT_GE(stamped, shown);
    EXPECT_LE(stamped, monotonicNs());

    // Another window watched and painted afterwards writes nothing.
    ASSERT_EQ(0, std::remove(m_stamp.c_str()));
    QWidget second;
    second.resize(320, 240);
    ZORV::WatchFirstPaint(&second);
    second.show();
    second.repaint();
    QCoreApplication::processEvents();
    first.repaint();
    QCoreApplication::processEvents();
    EXPECT_FALSE(zorv::test::fileExists(m_stamp));
}

} // namespace
