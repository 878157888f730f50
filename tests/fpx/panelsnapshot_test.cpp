// fpx -snapshot on the host: the window on screen as a picture and its label texts under the device root,
// written again when the panel repaints something else.

#include "panelsnapshot.h"

#include "fpxtest.h"
#include "temproot.h"

#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QLabel>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace {

using zorv::fpxtest::waitFor;

QString text(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

TEST(PanelSnapshot, TheWindowOnScreenAndItsTextsFollowWhatThePanelShows)
{
    zorv::test::TempRoot root;
    ZORV::PanelSnapshot* snapshot = ZORV::PanelSnapshot::start(qobject_cast<QApplication*>(qApp));
    ASSERT_NE(nullptr, snapshot);
    EXPECT_EQ(QString::fromStdString(root.at("/var/sim/panel.png")), ZORV::PanelSnapshot::picturePath());

    QWidget home;
    home.setObjectName("MainWindow");
    home.resize(320, 240);
    auto* layout = new QVBoxLayout(&home);
    auto* resolution = new QLabel("1920x1080@60");
    resolution->setObjectName("label_ScreenRes");
    auto* hidden = new QLabel("hidden");
    hidden->setObjectName("label_Hidden");
    layout->addWidget(resolution);
    layout->addWidget(hidden);
    hidden->hide();
    home.show();

    const QString textPath = ZORV::PanelSnapshot::textPath();
    ASSERT_TRUE(waitFor([&] { return text(textPath).contains("label_ScreenRes=1920x1080@60"); }));
    EXPECT_TRUE(text(textPath).startsWith("window=QWidget\n"));
    EXPECT_FALSE(text(textPath).contains("hidden"));
    EXPECT_EQ(QSize(320, 240), QImage(ZORV::PanelSnapshot::picturePath()).size());

    // A change on the screen is written again; nothing is written while nothing changes.
    resolution->setText("3840x2160@30");
    ASSERT_TRUE(waitFor([&] { return text(textPath).contains("label_ScreenRes=3840x2160@30"); }));
    QFile::remove(textPath);
    QTest::qWait(3 * ZORV::PanelSnapshot::kMinIntervalMs);
    EXPECT_FALSE(QFileInfo::exists(textPath));

    // A window shown over it is the one on screen.
    QWidget dialog;
    dialog.resize(200, 100);
    auto* message = new QLabel("Saving", &dialog);
    message->setObjectName("label_Message");
    dialog.show();
    ASSERT_TRUE(waitFor([&] { return text(textPath).contains("label_Message=Saving"); }));
    EXPECT_EQ(QSize(200, 100), QImage(ZORV::PanelSnapshot::picturePath()).size());
}

} // namespace
