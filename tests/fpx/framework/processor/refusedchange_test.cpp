// A change the menu-change sender refuses (nothing sent: the device keeps what it had) is taken back: the item,
// its row, the item file and the home window keep the value the device holds. Shown with the source keys of the
// home window and of a menu page, the menu built from the real tables and the real sender behind the third
// protocol, its source maps holding only the sources 0 and 1.

#include "menutree.h"

#include "proto3rdreceiveparse.h"
#include "proto3rdsend.h"
#include "typestringcombox.h"

#include <QDomDocument>
#include <QLabel>

#include <ostream>

namespace {

using namespace zorv::fpxtest;
using namespace ZORV;

constexpr int kMainSource = 2101;
constexpr int kMainSourceRow = 166;

struct RefusalCase {
    const char* name;
    int window;        // 0 the home window, else the menu page on screen
    unsigned char key; // a source key
    const char* asked; // what the sender was handed
    const char* kept;  // the main layer's source afterwards, in the store, the row and the file
    const char* shown; // the main layer's source name on the home window
};

std::ostream& operator<<(std::ostream& os, const RefusalCase& c) { return os << c.name; }

const RefusalCase kCases[] = {
    {"HomeWindowKeyOfASourceTheMapsLack", 0, 8, "slot_ValueChanged(2,2101)", "0", "HDMI1"},
    {"MenuPageKeyOfASourceTheMapsLack", 5, 8, "slot_ValueChanged(2,2101)", "0", "HDMI1"},
    // A source the maps hold is sent (here to no link, which is no answer about the value) and kept.
    {"HomeWindowKeyOfAKnownSource", 0, 7, "slot_ValueChanged(1,2101)", "1", "HDMI2"},
    {"MenuPageKeyOfAKnownSource", 5, 7, "slot_ValueChanged(1,2101)", "1", "HDMI2"},
};

class RefusedChange : public FpxTest, public ::testing::WithParamInterface<RefusalCase> {
protected:
    void SetUp() override
    {
        FpxTest::SetUp();
        tree.reset(new MenuTree);
        ASSERT_TRUE(tree->built);
        ASSERT_TRUE(tree->homeReady);
        tree->proto->toSender = true;
        Proto3rdReceiveParse::inputSourceCode.insert(0, inputSource {0, 0x61});
        Proto3rdReceiveParse::inputSourceCode.insert(1, inputSource {1, 0x62});
    }
    void TearDown() override
    {
        Proto3rdSend::deleteInstance(); // it holds the processor of this case
        tree.reset();
        FpxTest::TearDown();
    }

    // The item's value in the item file as the next rewrite writes it.
    QString fileValue(int index)
    {
        tree->store->slot_updateXml();
        QDomDocument file;
        if (!file.setContent(QByteArray::fromStdString(
                zorv::test::readFile(tree->root.at("/usr/zorv/etc/fpx/config/config.xml")))))
            return QStringLiteral("<no file>");
        const QDomNodeList items = file.documentElement().elementsByTagName("Items");
        for (int i = 0; i < items.size(); ++i) {
            const QDomElement e = items.at(i).toElement();
            if (e.attribute("Index") == QString::number(index))
                return e.firstChildElement("Value").text();
        }
        return QStringLiteral("<no item>");
    }

    std::unique_ptr<MenuTree> tree;
};

TEST_P(RefusedChange, LeavesTheItemAsTheDeviceHasIt)
{
    const RefusalCase& c = GetParam();
    ASSERT_EQ("0", fileValue(kMainSource));
    if (c.window == 0) {
        tree->home->show();
    } else {
        tree->show(c.window, tree->home.get());
    }
    tree->proto->log.clear();

    ASSERT_TRUE(tree->key(c.key, KEY_RELEASE));

    // The sender was asked: the change went the whole road to it.
    EXPECT_EQ(QStringList {c.asked}, tree->proto->log.calls());
    EXPECT_EQ(c.kept, tree->value(kMainSource));
    EXPECT_EQ(c.kept, tree->item(kMainSource).strCurValue);
    auto* row = dynamic_cast<typestringcombox*>(
        ZorvObject::GetObjectFromPool(static_cast<ENUM_ObjectIndex>(kMainSourceRow)));
    ASSERT_NE(nullptr, row);
    EXPECT_EQ(c.kept, row->value());
    EXPECT_EQ(c.kept, fileValue(kMainSource));
    auto* name = tree->home->findChild<QLabel*>("labLayerSrc1_Name");
    ASSERT_NE(nullptr, name);
    EXPECT_EQ(c.shown, name->text());
}

INSTANTIATE_TEST_SUITE_P(Table, RefusedChange, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<RefusalCase>& i) { return std::string(i.param.name); });

} // namespace
