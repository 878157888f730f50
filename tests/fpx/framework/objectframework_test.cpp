// The registry of the panel's components and the three operations every UI object has: putting an item's record
// into the item store, and handing a value to (or reading one from) the protocol object that serves the item.

#include "fakes.h"
#include "fpxtest.h"

#include "objectpool.h"
#include "transport.h"
#include "zorvgeneralobject.h"
#include "zorvuiobject.h"

#include <QPointer>

#include <functional>
#include <thread>
#include <memory>
#include <ostream>
#include <string>

namespace {

using namespace zorv::fpxtest;
using ZORV::ENUM_ObjectIndex;
using ZORV::ObjectPool;
using ZORV::ZorvObject;

// The casts let a case pass plain numbers, also those beyond the registry's limit such as 3014.
ENUM_ObjectIndex obj(int index) { return static_cast<ENUM_ObjectIndex>(index); }
ZORV::ENUM_MenuIndex item(int index) { return static_cast<ZORV::ENUM_MenuIndex>(index); }

class Probe : public ZORV::ZorvGeneralObject {
public:
    // The object's own index, 100 by default, differs from the indexes the cases register it
    // under, so a mix-up of the two shows.
    explicit Probe(int index = 100) : ZorvGeneralObject(obj(index)) {}
};

// ---------------------------------------------------------------------------------------------------------------
// Registry

struct Objects {
    // These live on the stack, so a case must not have the pool delete them; the cases that delete
    // or clear register objects made with new.
    Probe a;
    Probe b;
    Probe never; // never registered
};

struct RegistryCase {
    const char* name;
    std::function<void(Objects&)> check;
};

void PrintTo(const RegistryCase& c, std::ostream* os) { *os << c.name; }

class Registry : public FpxTest, public ::testing::WithParamInterface<RegistryCase> {};

TEST_P(Registry, Behaves)
{
    Objects o;
    GetParam().check(o);
}

ObjectPool& pool() { return *ObjectPool::getInstance(); }

const RegistryCase kRegistryCases[] = {
    {"ASecondObjectReplacesTheFirstWhichKeepsItsRecordedIndex",
     [](Objects& o) {
         ASSERT_TRUE(ZorvObject::CreateObjectToPool(obj(5), &o.a));
         // The second registration succeeds and takes the place: a lookup by index gives b and the
         // size stays 1. The index recorded for an object is kept apart from that, so a still
         // reports 5 though index 5 no longer leads to it.
         ASSERT_TRUE(ZorvObject::CreateObjectToPool(obj(5), &o.b));
         EXPECT_EQ(&o.b, ZorvObject::GetObjectFromPool(obj(5)));
         EXPECT_EQ(5, ZorvObject::GetObjectIndexFromPool(&o.a));
         EXPECT_EQ(5, ZorvObject::GetObjectIndexFromPool(&o.b));
         EXPECT_EQ(1, pool().Size());
     }},
    {"OneObjectUnderTwoIndexesIsFoundByBothAndReportsTheLast",
     [](Objects& o) {
         ASSERT_TRUE(ZorvObject::CreateObjectToPool(obj(5), &o.a));
         // The recorded index is a single value that the later registration overwrites, from 5 to
         // 6, while both indexes go on leading to the object.
         ASSERT_TRUE(ZorvObject::CreateObjectToPool(obj(6), &o.a));
         EXPECT_EQ(&o.a, ZorvObject::GetObjectFromPool(obj(5)));
         EXPECT_EQ(&o.a, ZorvObject::GetObjectFromPool(obj(6)));
         EXPECT_EQ(6, ZorvObject::GetObjectIndexFromPool(&o.a));
     }},
    {"IndexesUpTo3013AreTakenAndNoneAbove",
     [](Objects& o) {
         EXPECT_TRUE(ZorvObject::CreateObjectToPool(obj(3013), &o.a));
         // 3013 is the last index accepted. A refused call leaves no trace: the size stays 1, b
         // has no recorded index, and the null object does not occupy index 7.
         EXPECT_FALSE(ZorvObject::CreateObjectToPool(obj(3014), &o.b));
         EXPECT_FALSE(ZorvObject::CreateObjectToPool(obj(70000), &o.b));
         EXPECT_FALSE(ZorvObject::CreateObjectToPool(obj(7), nullptr));
         EXPECT_FALSE(pool().InsertData(obj(3014), &o.b));
         EXPECT_EQ(1, pool().Size());
         EXPECT_EQ(ZORV::ENUM_OBJECT_NONE, ZorvObject::GetObjectIndexFromPool(&o.b));
         EXPECT_EQ(nullptr, ZorvObject::GetObjectFromPool(obj(7)));
     }},
    {"LookupsOfAbsentIndexesOrObjectsRegisterNothing",
     [](Objects& o) {
         ASSERT_TRUE(ZorvObject::CreateObjectToPool(obj(5), &o.a));
         // Reading a Qt map with operator[] would enter a null for a missing index. The repeated
         // questions and the size of 1 at the end guard against such an entry.
         EXPECT_EQ(nullptr, ZorvObject::GetObjectFromPool(obj(9)));
         EXPECT_EQ(nullptr, pool().GetObject(obj(9)));
         EXPECT_EQ(nullptr, ZorvObject::GetObjectFromPool(ZORV::ENUM_OBJECT_NONE));
         EXPECT_FALSE(ZorvObject::IsExistFromPool(obj(9)));
         EXPECT_FALSE(ZorvObject::IsExistFromPool(obj(9))); // still, after the lookups
         EXPECT_FALSE(ZorvObject::IsExistFromPool(ZORV::ENUM_OBJECT_NONE));
         EXPECT_EQ(ZORV::ENUM_OBJECT_NONE, ZorvObject::GetObjectIndexFromPool(&o.never));
         EXPECT_EQ(ZORV::ENUM_OBJECT_NONE, ZorvObject::GetObjectIndexFromPool(nullptr));
         EXPECT_EQ(ZORV::ENUM_OBJECT_NONE, ZorvObject::GetObjectIndexFromPool(&o.never));
         EXPECT_EQ(1, pool().Size());
     }},
    {"AnObjectReportsItsOwnIndexOnlyWhenItIsAValidOne",
     [](Objects& o) {
         ENUM_ObjectIndex index = obj(42);
         EXPECT_TRUE(o.a.GetObectIndex(index));
         EXPECT_EQ(100, index);
         // The parameter is written only on success: 42 turns into 100 for a, but stays 42 for an
         // object whose own index is ENUM_OBJECT_NONE, so a caller must look at the result.
         Probe none(ZORV::ENUM_OBJECT_NONE);
         index = obj(42);
         EXPECT_FALSE(none.GetObectIndex(index));
         EXPECT_EQ(42, index);
     }},
    {"RemovingAnIndexKeepsTheObjectAndItsRecordedIndex",
     [](Objects& o) {
         ASSERT_TRUE(ZorvObject::CreateObjectToPool(obj(5), &o.a));
         // Removal drops the index but deletes neither the object nor its recorded index, which is
         // why a stack object can be used here. The second removal finds nothing and still returns
         // true, unlike a second DeleteObject.
         EXPECT_TRUE(pool().RemoveByIndex(obj(5)));
         EXPECT_FALSE(ZorvObject::IsExistFromPool(obj(5)));
         EXPECT_EQ(5, ZorvObject::GetObjectIndexFromPool(&o.a));
         EXPECT_TRUE(pool().RemoveByIndex(obj(5)));
         EXPECT_EQ(0, pool().Size());
     }},
    {"ADeletedObjectIsFoundNoMoreUnderAnyOfItsIndexes",
     [](Objects&) {
         QPointer<Probe> doomed = new Probe;
         // The raw address is kept because the QPointer turns null once the object is destroyed.
         // After that it serves only as the key of a lookup.
         Probe* address = doomed.data();
         ASSERT_TRUE(ZorvObject::CreateObjectToPool(obj(5), address));
         ASSERT_TRUE(ZorvObject::CreateObjectToPool(obj(6), address));
         // Deleting through index 5 must clear index 6 and the recorded index as well, or they
         // would still refer to a destroyed object.
         EXPECT_TRUE(pool().DeleteObject(obj(5)));
         EXPECT_TRUE(doomed.isNull());
         EXPECT_FALSE(pool().DeleteObject(obj(5)));
         EXPECT_FALSE(ZorvObject::IsExistFromPool(obj(6)));
         EXPECT_EQ(ZORV::ENUM_OBJECT_NONE, ZorvObject::GetObjectIndexFromPool(address));
         EXPECT_FALSE(pool().DeleteObject(obj(3014)));
     }},
    {"DeletingThroughAnObjectLogsWhenThereIsNone",
     [](Objects&) {
         LogCapture log;
         EXPECT_FALSE(ZorvObject::DeleteObjectFromPool(obj(5)));
         EXPECT_TRUE(log.contains("Pool no this obj"));
         QPointer<Probe> doomed = new Probe;
         ASSERT_TRUE(ZorvObject::CreateObjectToPool(obj(5), doomed.data()));
         EXPECT_TRUE(ZorvObject::DeleteObjectFromPool(obj(5)));
         EXPECT_TRUE(doomed.isNull());
     }},
    {"ClearingDeletesEveryRegisteredObjectOnce",
     [](Objects&) {
         QPointer<Probe> first = new Probe;
         QPointer<Probe> second = new Probe;
         ASSERT_TRUE(ZorvObject::CreateObjectToPool(obj(5), first.data()));
         // One object under two indexes: walking the indexes and deleting at each would destroy it
         // twice.
         ASSERT_TRUE(ZorvObject::CreateObjectToPool(obj(6), first.data()));
         ASSERT_TRUE(ZorvObject::CreateObjectToPool(obj(7), second.data()));
         pool().ClearAllObject();
         EXPECT_TRUE(first.isNull());
         EXPECT_TRUE(second.isNull());
         EXPECT_EQ(0, pool().Size());
     }},
    {"TheFrontObjectRegistersAndFinds",
     [](Objects& o) {
         ZORV::transport front(ZORV::ENUM_TRANSPORT);
         EXPECT_TRUE(front.InsertObject(obj(3000), &o.a));
         EXPECT_TRUE(front.InsertObject(ZORV::ENUM_TRANSPORT, &front));
         EXPECT_FALSE(front.InsertObject(obj(3014), &o.b));
         EXPECT_EQ(&o.a, front.GetObjectFromPoolFromTran(obj(3000)));
         EXPECT_EQ(&front, ZorvObject::GetObjectFromPool(ZORV::ENUM_TRANSPORT));
         EXPECT_EQ(nullptr, front.GetObjectFromPoolFromTran(obj(3001)));
         EXPECT_TRUE(front.BuildHandshake(&o.a, {}));
         EXPECT_FALSE(o.a.BuildHandshake(&front, {}));
         // The front object is registered too and is destroyed when this lambda returns, so the
         // pool is emptied while it is still alive. ClearAllObject would not do: it deletes the
         // objects, and these are on the stack.
         pool().ResetForTest();
     }},
};

INSTANTIATE_TEST_SUITE_P(Cases, Registry, ::testing::ValuesIn(kRegistryCases),
                         [](const ::testing::TestParamInfo<RegistryCase>& info) { return info.param.name; });

TEST(RegistryInstance, EveryThreadGetsTheOneRegistry)
{
    // A thread writes only its own slot, and the slots are read after the joins, so the test adds
    // no data race of its own. If no earlier test has made the registry, the four threads may meet
    // in its first creation.
    ObjectPool* seen[4] = {};
    std::thread threads[4];
    for (int i = 0; i < 4; ++i)
        threads[i] = std::thread([&seen, i] { seen[i] = ObjectPool::getInstance(); });
    for (std::thread& t : threads)
        t.join();
    for (ObjectPool* p : seen)
        EXPECT_EQ(ObjectPool::getInstance(), p);
}

// ---------------------------------------------------------------------------------------------------------------
// UI objects

TEST(UiObject, AFreshOneHasNoItemIsEnabledAndItsOperationsDoNothing)
{
    ZORV::ZorvUiObject ui(obj(13));
    EXPECT_EQ(-1, ui.m_menuIndex);
    EXPECT_TRUE(ui.CurrentItemEnabled());
    EXPECT_FALSE(ui.BuildHandshake(nullptr, {}));
    unsigned char step = 7;
    ui.UpEntry(item(1), step);
    ui.DownEntry(item(1), step, true);
    EXPECT_EQ(7, step);
    EXPECT_EQ(13, ui.objectIndex());
    EXPECT_EQ(nullptr, ui.parentWidget());
}

class MenuXml : public FpxTest {
protected:
    void SetUp() override
    {
        FpxTest::SetUp();
        // CreateMenuXml finds its store through the registry under this index, so the fake answers
        // it and logs the calls. Tests of a missing or wrong store call resetRegistry first.
        ASSERT_TRUE(ZorvObject::CreateObjectToPool(ZORV::ENUM_MENUANALYSIS, &m_store));
    }

    FakeMenuAnalysis m_store;
};

TEST_F(MenuXml, AnItemTheStoreHoldsIsNotAddedAgain)
{
    // The record is put straight into the fake, without a logged call, so the log shows the
    // existence check alone and no AddMenuItem after it.
    m_store.records.insert(item(1021), ZORV::g_MenuXmlConfig.value(item(1021)));
    EXPECT_TRUE(ZORV::ZorvUiObject::CreateMenuXml(item(1021)));
    EXPECT_EQ((QStringList {"IsEixstItemFromXMLFile(1021)"}), m_store.log.calls());
}

TEST_F(MenuXml, AnItemTheStoreLacksIsAddedFromTheItemTable)
{
    EXPECT_TRUE(ZORV::ZorvUiObject::CreateMenuXml(item(1058)));
    EXPECT_EQ((QStringList {"IsEixstItemFromXMLFile(1058)", "AddMenuItem(1058,1058,ReturntoHome)"}),
              m_store.log.calls());
    EXPECT_EQ(ZORV::g_MenuXmlConfig.value(item(1058)), m_store.records.value(item(1058)));
}

TEST_F(MenuXml, AnItemTheTableLacksGetsTheDefaultRecordAndTheTableStaysAsItIs)
{
    EXPECT_TRUE(ZORV::ZorvUiObject::CreateMenuXml(item(5)));
    // The default record shows in the log as 3433 with an empty text, where item 1058 showed its
    // own number and ReturntoHome. The table must still hold 399 entries: reading it with
    // operator[] would enter item 5.
    EXPECT_EQ((QStringList {"IsEixstItemFromXMLFile(5)", "AddMenuItem(5,3433,)"}), m_store.log.calls());
    EXPECT_FALSE(ZORV::g_MenuXmlConfig.contains(item(5)));
    EXPECT_EQ(399, ZORV::g_MenuXmlConfig.size());
}

TEST_F(MenuXml, AnIndexTheStoreRefusesFails)
{
    // The number 3433 that the default record carries is not accepted as an item itself, nor is
    // 5000. The store's refusal comes back as false.
    EXPECT_FALSE(ZORV::ZorvUiObject::CreateMenuXml(item(3433)));
    EXPECT_FALSE(ZORV::ZorvUiObject::CreateMenuXml(item(5000)));
    EXPECT_FALSE(m_store.records.contains(item(3433)));
}

TEST_F(MenuXml, AnObjectFourThatIsNoItemStoreFailsAndIsKept)
{
    resetRegistry();
    // The object at the store's index is no MenuAnalysis, so the call fails and leaves it there. A
    // new store is made only when the index is empty.
    Probe other(4);
    ASSERT_TRUE(ZorvObject::CreateObjectToPool(ZORV::ENUM_MENUANALYSIS, &other));
    EXPECT_FALSE(ZORV::ZorvUiObject::CreateMenuXml(item(1)));
    EXPECT_EQ(&other, ZorvObject::GetObjectFromPool(ZORV::ENUM_MENUANALYSIS));
}

TEST_F(MenuXml, WithoutAnItemStoreAnEmptyOneIsCreatedAndRegisteredFirst)
{
    resetRegistry();
    LogCapture log;
    ZORV::ZorvUiObject::CreateMenuXml(item(1));
    auto* store = dynamic_cast<ZORV::MenuAnalysis*>(ZorvObject::GetObjectFromPool(ZORV::ENUM_MENUANALYSIS));
    ASSERT_NE(nullptr, store);
    EXPECT_EQ(nullptr, dynamic_cast<FakeMenuAnalysis*>(store));
    EXPECT_EQ(nullptr, store->parentWidget());
    EXPECT_EQ(ZORV::ENUM_MENUANALYSIS, store->objectIndex());
    // The new store holds the table's record (it is not initialised: nothing of its file is read).
    ZORV::ST_ItemInfo record;
    EXPECT_TRUE(store->GetMenuItem(item(1), record));
    EXPECT_EQ(ZORV::g_MenuXmlConfig.value(item(1)), record);
    EXPECT_FALSE(log.contains("xml path:"));
    // The store was created by the call under test and is known only to the registry, so deleting
    // it there frees both the object and its index for later tests.
    EXPECT_TRUE(ObjectPool::getInstance()->DeleteObject(ZORV::ENUM_MENUANALYSIS));
}

TEST(MenuAnalysisObject, IsRefusedAbove3013)
{
    // There is no fixture here, so the registry is emptied by hand; the size check below relies on
    // it. A refused index must leave no store registered.
    resetRegistry();
    EXPECT_FALSE(ZORV::ZorvUiObject::CreateMenuAnalysisObject(obj(3014)));
    EXPECT_EQ(0, ObjectPool::getInstance()->Size());
    ASSERT_TRUE(ZORV::ZorvUiObject::CreateMenuAnalysisObject(obj(3013)));
    EXPECT_NE(nullptr, dynamic_cast<ZORV::MenuAnalysis*>(ZorvObject::GetObjectFromPool(obj(3013))));
    EXPECT_TRUE(ObjectPool::getInstance()->DeleteObject(obj(3013)));
}

// ---------------------------------------------------------------------------------------------------------------
// Protocol routing

struct RoutingCase {
    const char* name;
    int routeType;      // -1: the item is not in the routing table
    bool registerThird; // the third protocol as object 3000
    bool registerRest;  // the REST protocol as object 3005
    bool thirdIsProtocol;
    int reaches; // 3000, 3005, or 0: nothing is sent
};

void PrintTo(const RoutingCase& c, std::ostream* os) { *os << c.name; }

class Routing : public FpxTest, public ::testing::WithParamInterface<RoutingCase> {};

TEST_P(Routing, AValueReachesTheProtocolThatServesTheItem)
{
    const RoutingCase& c = GetParam();
    FakeProto3rd third;
    FakeProto4rd rest;
    Probe notAProtocol(3000);
    // The cast gives both branches the common type ZorvObject*, without which the conditional
    // would mix two unrelated pointer types.
    ZorvObject* at3000 = c.thirdIsProtocol ? static_cast<ZorvObject*>(&third) : &notAProtocol;
    if (c.registerThird) {
        ASSERT_TRUE(ZorvObject::CreateObjectToPool(obj(3000), at3000));
    }
    if (c.registerRest) {
        ASSERT_TRUE(ZorvObject::CreateObjectToPool(obj(3005), &rest));
    }
    if (c.routeType >= 0)
        ZORV::g_protocolType.insert(item(1058), static_cast<ZORV::ENUM_ProtocolType>(c.routeType));
    // Counted after the case's own insert, so the comparison at the end sees only what the lookup
    // itself might add.
    const int routes = ZORV::g_protocolType.size();

    LogCapture log;
    EXPECT_EQ(c.reaches != 0, ZORV::ZorvUiObject::CallProtocol("120", item(1058)));
    EXPECT_TRUE(log.contains("CallProtocol,index:1058,strValue:120"));
    EXPECT_EQ(c.reaches == 0, log.contains("ZorvUiObject get PROTOCOINTERFER fail!"));
    // Both protocols are checked in every case, so a value sent to the wrong one, or to both,
    // fails too.
    EXPECT_EQ(c.reaches == 3000 ? QStringList {"slot_ValueChanged(120,1058)"} : QStringList(), third.log.calls());
    EXPECT_EQ(c.reaches == 3005 ? QStringList {"slot_ValueChanged(120,1058)"} : QStringList(), rest.log.calls());
    EXPECT_EQ(routes, ZORV::g_protocolType.size()); // the lookup entered nothing
}

// Type 0 and an item missing from the table both lead to object 3000, type 1 to 3005. A protocol
// that is not registered is not replaced by the other: with no type given, 3000 missing and 3005
// present, nothing is sent.
const RoutingCase kRoutingCases[] = {
    {"AnItemTheTableDoesNotNameGoesToTheThirdProtocol", -1, true, true, true, 3000},
    {"TypeZeroGoesToTheThirdProtocol", 0, true, true, true, 3000},
    {"TypeOneGoesToTheRestProtocol", 1, true, true, true, 3005},
    {"AnotherTypeSendsNothing", 7, true, true, true, 0},
    {"WithoutTheThirdProtocolNothingIsSent", -1, false, true, true, 0},
    {"WithoutTheRestProtocolNothingIsSent", 1, true, false, true, 0},
    {"AnObject3000ThatIsNoProtocolGetsNothing", -1, true, true, false, 0},
};

INSTANTIATE_TEST_SUITE_P(Cases, Routing, ::testing::ValuesIn(kRoutingCases),
                         [](const ::testing::TestParamInfo<RoutingCase>& info) { return info.param.name; });

TEST_F(MenuXml, ASynchronousReadAsksTheServingProtocolAndTakesWhatItFills)
{
    FakeProto3rd third;
    third.values.insert(item(2369), "V2.0");
    ASSERT_TRUE(ZorvObject::CreateObjectToPool(obj(3000), &third));
    QString value = "old";
    LogCapture log;
    EXPECT_TRUE(ZORV::ZorvUiObject::CallProtocolSynGet(value, item(2369)));
    EXPECT_EQ("V2.0", value);
    EXPECT_TRUE(log.contains("CallProtocol syn get,index:2369"));
    value = "old";
    // True means that a protocol was asked, not that it had a value. Item 1 leaves the caller's
    // text in place, so the variable should hold a sensible default beforehand.
    EXPECT_TRUE(ZORV::ZorvUiObject::CallProtocolSynGet(value, item(1))); // the protocol knows none: untouched
    EXPECT_EQ("old", value);
    EXPECT_EQ((QStringList {"GetValueByIndexSYN(2369)", "GetValueByIndexSYN(1)"}), third.log.calls());
    resetRegistry();
    EXPECT_FALSE(ZORV::ZorvUiObject::CallProtocolSynGet(value, item(2369)));
    EXPECT_TRUE(log.contains("ZorvUiObject get PROTOCOINTERFER fail!"));
    EXPECT_EQ("old", value);
}

TEST(ProtocolBase, KnowsNoValueAndAnswersDone)
{
    ZORV::ProtocolInterface base(obj(3000));
    QString value = "kept";
    // The answer 1 does not tell whether a value was found: the base gives it without touching the
    // caller's string.
    EXPECT_EQ(1, base.GetValueByIndexSYN(item(1), &value));
    EXPECT_EQ("kept", value);
}

} // namespace
