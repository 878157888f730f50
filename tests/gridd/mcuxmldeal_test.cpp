/*
 * Exercises an XML file that holds one 0/1 flag through its life: created once, read, updated, and
 * refused when the path is empty, the file is absent or its root is another element. The file
 * tests share a fixture whose path lies under that test's own temporary root, so a test that
 * writes nothing starts with no file. The last test drives the leaf helpers on an element in
 * memory, where failure is -1 rather than a VNTC code.
 */
#include "mcuxmldeal.h"

#include "temproot.h"

#include <gtest/gtest.h>
#include <tinyxml.h>

using namespace ZORV_VNTC;

namespace {

// GoogleTest builds a new fixture object for every test, so m_root is new each time; path() names
// the file but does not create it.
class FactoryFlagFile : public ::testing::Test {
protected:
    std::string path() const { return m_root.path() + "/factory.xml"; }
    zorv::test::TempRoot m_root;
};

TEST_F(FactoryFlagFile, CreatedOnceWithFlagZero)
{
    ASSERT_EQ(VNTC_OK, CreateVNTCTmpFile(path()));
    const std::string created = zorv::test::readFile(path());
    EXPECT_NE(std::string::npos, created.find("<?xml version=\"1.0\" encoding=\"utf-8\" ?>"));
    EXPECT_NE(std::string::npos, created.find("<VantoTmp>"));
    EXPECT_NE(std::string::npos, created.find("<ReturnToFactorySetting>0</ReturnToFactorySetting>"));

    // A second creation must leave the existing file byte for byte, or a flag already set to 1
    // would fall back to 0.
    EXPECT_EQ(VNTC_E_EXISTS, CreateVNTCTmpFile(path()));
    EXPECT_EQ(created, zorv::test::readFile(path()));
    // Pins the number behind VNTC_E_EXISTS, as a negative int32_t.
    EXPECT_EQ(static_cast<int32_t>(0x80005009u), CreateVNTCTmpFile(path()));

    // Starts as the opposite of the expected value, so a read that returns success without storing
    // anything fails the test.
    bool flag = true;
    ASSERT_EQ(VNTC_OK, XML_ReadReturnToFactorySetting(path(), &flag));
    EXPECT_FALSE(flag);
}

TEST_F(FactoryFlagFile, UpdateThenRead)
{
    ASSERT_EQ(VNTC_OK, CreateVNTCTmpFile(path()));
    bool set = true;
    ASSERT_EQ(VNTC_OK, XML_UpdateReturnToFactorySetting(path(), &set));
    EXPECT_NE(std::string::npos,
              zorv::test::readFile(path()).find("<ReturnToFactorySetting>1</ReturnToFactorySetting>"));
    bool flag = false;
    ASSERT_EQ(VNTC_OK, XML_ReadReturnToFactorySetting(path(), &flag));
    EXPECT_TRUE(flag);
}

TEST_F(FactoryFlagFile, LeafTextIsReadAsADecimalNumber)
{
    struct Case {
        const char* body;
        bool expected;
    };
    // A number other than 0 is true (7), text without digits counts as 0 (abc), and a missing leaf
    // reads as false with VNTC_OK rather than an error.
    const Case cases[] = {
        {"<VantoTmp><ReturnToFactorySetting>7</ReturnToFactorySetting></VantoTmp>", true},
        {"<VantoTmp><ReturnToFactorySetting>abc</ReturnToFactorySetting></VantoTmp>", false},
        {"<VantoTmp><ReturnToFactorySetting>0</ReturnToFactorySetting></VantoTmp>", false},
        {"<VantoTmp></VantoTmp>", false},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(zorv::test::writeFile(path(), std::string("<?xml version=\"1.0\" ?>") + c.body));
        bool flag = !c.expected;
        ASSERT_EQ(VNTC_OK, XML_ReadReturnToFactorySetting(path(), &flag)) << c.body;
        EXPECT_EQ(c.expected, flag) << c.body;
    }
}

TEST_F(FactoryFlagFile, RefusedFiles)
{
    bool flag = false;
    EXPECT_EQ(static_cast<int32_t>(0x80005004u), XML_ReadReturnToFactorySetting("", &flag));
    EXPECT_EQ(static_cast<int32_t>(0x80005004u), XML_UpdateReturnToFactorySetting("", &flag));
    EXPECT_EQ(static_cast<int32_t>(0x80005004u), CreateVNTCTmpFile(""));
    EXPECT_EQ(static_cast<int32_t>(0x8000500Fu), XML_ReadReturnToFactorySetting(path(), &flag)); // missing

    // The leaf is present, but under a root that is not VantoTmp, so neither read nor update may
    // reach it.
    ASSERT_TRUE(zorv::test::writeFile(path(), "<Other><ReturnToFactorySetting>1</ReturnToFactorySetting></Other>"));
    EXPECT_EQ(static_cast<int32_t>(0x8000500Fu), XML_ReadReturnToFactorySetting(path(), &flag));
    EXPECT_EQ(static_cast<int32_t>(0x8000500Fu), XML_UpdateReturnToFactorySetting(path(), &flag));
    ASSERT_TRUE(zorv::test::writeFile(path(), "not xml <<"));
    EXPECT_EQ(static_cast<int32_t>(0x8000500Fu), XML_ReadReturnToFactorySetting(path(), &flag));
}

TEST_F(FactoryFlagFile, UpdateWithoutTheLeafKeepsTheContent)
{
    ASSERT_TRUE(zorv::test::writeFile(path(), "<VantoTmp><Other>5</Other></VantoTmp>"));
    bool set = true;
    // Update changes an existing leaf and does not add one: success here does not mean that the
    // flag was stored.
    EXPECT_EQ(VNTC_OK, XML_UpdateReturnToFactorySetting(path(), &set));
    const std::string after = zorv::test::readFile(path());
    EXPECT_NE(std::string::npos, after.find("<Other>5</Other>"));
    EXPECT_EQ(std::string::npos, after.find("ReturnToFactorySetting"));
}

TEST(XmlLeafHelpers, GetAndUpdateNeedAnElementWithAChild)
{
    TiXmlElement root("VantoTmp");
    std::string text = "unchanged";
    EXPECT_EQ(-1, XML_GetLeafNode(nullptr, "A", text));
    EXPECT_EQ(-1, XML_GetLeafNode(&root, "A", text));
    EXPECT_EQ(-1, XML_AppendLeafNode(nullptr, "A", "1"));
    // An element without a text child has nothing to read or replace, so both helpers fail on it
    // although the name matches.
    root.InsertEndChild(TiXmlElement("Empty"));
    EXPECT_EQ(-1, XML_GetLeafNode(&root, "Empty", text));
    EXPECT_EQ(-1, XML_UpdateLeafNode(&root, "Empty", "x"));
    // The failed reads above must leave the caller's string alone.
    EXPECT_EQ("unchanged", text);

    ASSERT_EQ(0, XML_AppendLeafNode(&root, "A", "1"));
    ASSERT_EQ(0, XML_GetLeafNode(&root, "A", text));
    EXPECT_EQ("1", text);
    ASSERT_EQ(0, XML_UpdateLeafNode(&root, "A", "2"));
    ASSERT_EQ(0, XML_GetLeafNode(&root, "A", text));
    EXPECT_EQ("2", text);
}

} // namespace
