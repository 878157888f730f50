// A picture of every home window, dialog and screen of the panel, as the offscreen platform draws it, written
// into the build tree (screenshots/ beside the test programs' folder) for people to look at. The test checks
// that each was written, reads back and has the size of its screen.

#include "screenlist.h"

#include <QCoreApplication>
#include <QDir>
#include <QImage>
#include <QPixmap>
#include <QTranslator>


namespace {

using namespace zorv::fpxtest;
using namespace ZORV;

class Screenshot : public FpxTest, public ::testing::WithParamInterface<Shot> {
protected:
    void SetUp() override
    {
        FpxTest::SetUp();
        ASSERT_TRUE(m_translator.load(QStringLiteral(FPX_QM_DIR "/fpx_EN.qm")));
        QCoreApplication::installTranslator(&m_translator);
        m_world.reset(new PanelWorld);
        m_world->setEnglish(true);
    }
    void TearDown() override
    {
        m_world.reset();
        QCoreApplication::removeTranslator(&m_translator);
        FpxTest::TearDown();
    }
    QTranslator m_translator;
    std::unique_ptr<PanelWorld> m_world;
};

TEST_P(Screenshot, IsWrittenAtTheSizeOfItsScreen)
{
    const Shot& shot = GetParam();
    QWidget* widget = shot.make(*m_world);
    std::unique_ptr<QWidget> owner(shot.owned ? widget : nullptr);
    const QPixmap picture = widget->grab();
    EXPECT_EQ(shot.size, picture.size());
    ASSERT_TRUE(QDir().mkpath(QStringLiteral(FPX_SCREENSHOT_DIR)));
    const QString path = QStringLiteral(FPX_SCREENSHOT_DIR "/") + shot.file;
    QFile::remove(path);
    ASSERT_TRUE(picture.save(path, "PNG")) << path.toStdString();
    const QImage back(path);
    EXPECT_EQ(shot.size, back.size());
}

INSTANTIATE_TEST_SUITE_P(Screens, Screenshot, ::testing::ValuesIn(kShots, kShots + kShotCount),
                         [](const ::testing::TestParamInfo<Shot>& info) {
                             std::string name = info.param.file;
                             name = name.substr(0, name.find('.'));
                             for (char& c : name)
                                 c = c == '_' ? 'X' : c;
                             return name;
                         });

} // namespace
