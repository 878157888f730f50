/*
 * Builds a fresh parameter store and processor for each test and takes them down again. Set-up
 * clears the class-wide state, creates the parts, hands raw pointers to them to the start-up
 * sequence and runs its store step before its processor step. The helpers then write through the
 * processor and read records from the store, so both must be up first.
 */
#include "storeharness.h"

#include "devicepath.h"
#include "proto3rdreceiveparse.h"

namespace zorv::fpxtest {

void StoreHarness::SetUp()
{
    FpxTest::SetUp();
    m_dialogs = ZORV::g_dialogConfig;
    ZORV::Proto3rdReceiveParse::inputSourceCode.clear();
    ZORV::ParaProcess::init_20m_flg = false;
    ZORV::ParaProcess::bHaveSDI = false;
    ZORV::ParaProcess::m_ResetFlg = false;
    root = std::make_unique<zorv::test::TempRoot>();
    // A failed assertion leaves only this method; the pointers not yet filled stay null, which the
    // resets in TearDown accept.
    ASSERT_TRUE(zorv::makeDirs(root->at("/usr/zorv/etc/fpx/config"), 0755));
    store = std::make_unique<ZORV::MenuAnalysis>(ZORV::ENUM_MENUANALYSIS, nullptr);
    proto = std::make_unique<FakeProto3rd>();
    window = std::make_unique<FakeMainWindow>();
    window2 = std::make_unique<FakeMainWindow2>();
    fiber = std::make_unique<FakeMainWindowFiber>();
    dialogs = std::make_unique<ScriptedDialogs>();
    processor = std::make_unique<ZORV::ParaProcess>(ZORV::ENUM_PARAPROCESS);
    m_link.objects[ZORV::ENUM_PROTOCOINTERFER_3RD] = proto.get();
    m_homes.windows[0] = window.get();
    m_homes.windows[1] = window2.get();
    m_homes.windows[2] = fiber.get();

    // The program's start-up order, as far as the store, the windows and the processor go.
    ZORV::StartupParts parts;
    parts.link = &m_link;
    parts.store = store.get();
    parts.processor = processor.get();
    parts.front = &m_front;
    parts.dialogRunner = dialogs.get();
    parts.homeWindows = &m_homes;
    ZORV::StartupSequence startup(parts);
    ASSERT_TRUE(startup.Run(ZORV::StartupStep::Store));
    store->m_pUpdateTimer->stop();
    ASSERT_TRUE(startup.Run(ZORV::StartupStep::Processor));
    // Drops what start-up logged, so a test sees only the main window calls it causes itself.
    window->log.clear();
}

void StoreHarness::TearDown()
{
    ZORV::Proto3rdReceiveParse::inputSourceCode.clear();
    ZORV::g_dialogConfig = m_dialogs;
    // Comes before the rows and parts are destroyed, because the pool was given raw pointers to
    // the rows.
    resetRegistry();
    rows.clear();
    processor.reset();
    dialogs.reset();
    fiber.reset();
    window2.reset();
    window.reset();
    proto.reset();
    store.reset();
    root.reset();
    FpxTest::TearDown();
}

FakeRow& StoreHarness::row(int objectIndex)
{
    // The first use of an index inserts a null pointer, so creation and registration happen once;
    // later calls return the same row.
    auto& r = rows[objectIndex];
    if (!r) {
        r = std::make_unique<FakeRow>(objectIndex);
        ZORV::ZorvObject::CreateObjectToPool(static_cast<ZORV::ENUM_ObjectIndex>(objectIndex), r.get());
    }
    return *r;
}

void StoreHarness::set(int index, const QString& v)
{
    processor->SetParaToXml(v, static_cast<ZORV::ENUM_MenuIndex>(index), ZORV::ENUM_MODE_STORE_ONLY);
}

ZORV::ST_ItemInfo StoreHarness::record(int index)
{
    // Returned by value, so a test can compare records taken before and after a store.
    ZORV::ST_ItemInfo r;
    store->GetMenuItem(static_cast<ZORV::ENUM_MenuIndex>(index), r);
    return r;
}

} // namespace zorv::fpxtest
