// The request package: where each part of a request is kept, merging of whole groups, equality, copies; and the
// response cache.

#include "cache.h"
#include "httppackage.h"

#include <gtest/gtest.h>

namespace {

using Communicator_New::Zorv4th_New::HttpPackage;

TEST(HttpPackageTest, ANewPackageReadsEmpty)
{
    HttpPackage p;
    EXPECT_EQ("", p.getUrl());
    EXPECT_EQ("", p.method());
    EXPECT_EQ("", p.address());
    EXPECT_TRUE(p.requestData().isEmpty());
    EXPECT_TRUE(p.requestHeader().isEmpty());
    EXPECT_TRUE(p.parameters().isEmpty());
    EXPECT_TRUE(p.placeHolders().isEmpty());
    EXPECT_TRUE(p.responseHeader().isEmpty());
    // The string getters turn a missing entry into an empty string; value() keeps the difference
    // and returns an invalid QVariant.
    EXPECT_FALSE(p.value("base", "uri").isValid());
    // Asked last on purpose: all the reads above must not have created a group on the way.
    EXPECT_FALSE(p.hasAttributes());
}

TEST(HttpPackageTest, PartsLiveInTheirGroupsAndGroupNamesAreCaseSensitive)
{
    HttpPackage p;
    p.setUrl("/api/v1/device/hw");
    p.setMethod("put");
    p.setAddress("http://127.0.0.1:8001");
    p.setRequestData("{\"a\":1}");
    // The setter and the generic value() reach the same entry: the URL is kept in group "base"
    // under the key "uri", and "Base" is another group.
    EXPECT_EQ("/api/v1/device/hw", p.value("base", "uri").toString());
    EXPECT_FALSE(p.value("Base", "uri").isValid());
    EXPECT_EQ("put", p.method());
    EXPECT_EQ("http://127.0.0.1:8001", p.address());
    // The body sits among the response headers, and is listed with them.
    EXPECT_EQ((QMap<QString, QString> {{"data", "{\"a\":1}"}}), p.responseHeader());
    EXPECT_EQ(QByteArray("{\"a\":1}"), p.requestData());
}

TEST(HttpPackageTest, WholeGroupsMergeIntoWhatIsStored)
{
    HttpPackage p;
    p.addRequestHeader("X", "a");
    // A header name holds one value, so the second call replaces the first and the count stays 1.
    p.addRequestHeader("X", "b");
    EXPECT_EQ("b", p.requestHeader("X"));
    EXPECT_EQ(1, p.requestHeader().size());

    p.setParameters({{"a", "1"}, {"b", "2"}});
    // Setting parameters again does not start over: "a" survives from the first call, "b" is
    // overwritten and "c" is added. A caller that wants a clean set needs a new package.
    p.setParameters({{"b", "3"}, {"c", "4"}});
    EXPECT_EQ((QMap<QString, QString> {{"a", "1"}, {"b", "3"}, {"c", "4"}}), p.parameters());

    p.setPlaceHolders({{"id", "7"}});
    p.addPlaceHolders("type", "");
    // An empty value is stored as an entry, not treated as a removal.
    EXPECT_EQ((QMap<QString, QString> {{"id", "7"}, {"type", ""}}), p.placeHolders());
    EXPECT_EQ("7", p.placeHolders("id"));
}

TEST(HttpPackageTest, EqualityLooksAtTheAttributesOnly)
{
    HttpPackage a;
    HttpPackage b;
    a.setUrl("/x");
    b.setUrl("/x");
    // The options and the multipart parameters now differ between the two packages, and the
    // comparison below still holds, so it cannot be used to tell such requests apart.
    b.options.insert<int>("timeout", 1);
    Parameters multi;
    multi.values.insert<std::string>("file", "/tmp/f");
    b.setMultiPartParameters(multi);
    EXPECT_TRUE(a == b);
    b.setMethod("get");
    a.setMethod("put");
    EXPECT_FALSE(a == b);

    // An empty group is a group all the same.
    HttpPackage empty;
    HttpPackage withEmptyGroup;
    withEmptyGroup.setParameters({});
    EXPECT_TRUE(withEmptyGroup.parameters().isEmpty());
    EXPECT_FALSE(empty == withEmptyGroup);
}

TEST(HttpPackageTest, CopiesAreIndependent)
{
    HttpPackage source;
    source.setUrl("/x");
    source.options.insert<int>("timeout", 5);
    HttpPackage copy(source);
    copy.setUrl("/y");
    // Clearing the copy's options would empty the source as well if both shared one map; the
    // source must still give 5 for "timeout" below.
    copy.options.clear();
    EXPECT_EQ("/x", source.getUrl());
    EXPECT_EQ(5, source.options.at("timeout").cast<int>());
    HttpPackage assigned;
    assigned = source;
    EXPECT_EQ(5, assigned.options.at("timeout").cast<int>());
    // Assigning a package to itself must not clear its contents before they are copied.
    assigned = assigned;
    EXPECT_EQ("/x", assigned.getUrl());
}

TEST(CacheTest, KeysEndAtAZeroByte)
{
    Cache cache;
    // A miss is not an error and returns an empty array, so a caller cannot tell a missing key
    // from one stored with an empty value.
    EXPECT_TRUE(cache.get("").isEmpty());
    EXPECT_TRUE(cache.get("http://x").isEmpty());
    cache.put("k", "x");
    cache.put("k", "y");
    EXPECT_EQ(QByteArray("y"), cache.get("k"));
    // The length is given because a plain literal would already end at the zero byte. The key is
    // stored as "a", and together with "k", which was put twice but counts once, the size is 2.
    cache.put(QByteArray("a\0b", 3), "first");
    EXPECT_EQ(QByteArray("first"), cache.get("a"));
    EXPECT_EQ(2u, cache.size());
    cache.clear();
    EXPECT_TRUE(cache.get("k").isEmpty());
    EXPECT_TRUE(cache.get("a").isEmpty());
}

} // namespace
