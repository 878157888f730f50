#pragma once
// The parameter store as the panel runs it, on a temporary root, started in the program's order: the real item
// store (loaded from the built-in table, its rewrite timer stopped) as object 4, the real processor as object
// 3011, the registry front (3009), and recording stand-ins of the third protocol (3000), the three home windows
// (0, 1, 2), rows and message boxes.

#include "fakes.h"
#include "fpxtest.h"
#include "menuanalysis.h"
#include "paraprocess.h"
#include "temproot.h"
#include "transport.h"

#include <map>
#include <memory>

namespace zorv::fpxtest {

class StoreHarness : public FpxTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // A recording row registered under `objectIndex` (made once per object).
    FakeRow& row(int objectIndex);
    // Stores a value without running a body, process data included.
    void set(int index, const QString& value);
    QString value(int index) { return processor->GetParaFromIndex(static_cast<ZORV::ENUM_MenuIndex>(index)); }
    ZORV::ST_ItemInfo record(int index);

    std::unique_ptr<zorv::test::TempRoot> root;
    std::unique_ptr<ZORV::MenuAnalysis> store;
    std::unique_ptr<ZORV::ParaProcess> processor;
    std::unique_ptr<FakeProto3rd> proto;
    std::unique_ptr<FakeMainWindow> window;
    std::unique_ptr<FakeMainWindow2> window2;
    std::unique_ptr<FakeMainWindowFiber> fiber;
    std::unique_ptr<ScriptedDialogs> dialogs;
    std::map<int, std::unique_ptr<FakeRow>> rows;

private:
    QMap<ZORV::ENUM_MenuIndex, ZORV::ST_DialogInfo> m_dialogs;
    ZORV::transport m_front {ZORV::ENUM_TRANSPORT};
    StandInLink m_link;
    GivenHomeWindows m_homes;
};

} // namespace zorv::fpxtest
