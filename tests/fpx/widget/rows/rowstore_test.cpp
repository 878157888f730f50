// Rows on the parameter store as the panel runs it (the real item store and processor): a knob step and a
// device report go through the limits into the store and on to the protocol; the processor's recomputed frame
// rates reach the pop-up of the output frame rate; an address row hands its address on.

#include "rowharness.h"
#include "storeharness.h"

#include "stringcomboxtable.h"
#include "typeintadjust.h"
#include "typeipadjust.h"
#include "typestringcombox.h"

#include <QLabel>
#include <QStandardItemModel>

namespace {

using namespace zorv::fpxtest;
using namespace ZORV;

class RowsOnTheStore : public StoreHarness {
protected:
    template <class Row>
    Row* registered(int item, int object)
    {
        auto* row = new Row(mi(item), oi(object));
        m_rows.emplace_back(row);
        EXPECT_TRUE(ZorvObject::CreateObjectToPool(oi(object), row));
        return row;
    }
    void TearDown() override
    {
        resetRegistry();
        m_rows.clear();
        StoreHarness::TearDown();
    }

private:
    std::vector<std::unique_ptr<QWidget>> m_rows;
};

TEST_F(RowsOnTheStore, KnobStepAndReportOfTheVolume)
{
    auto* row = registered<typeintadjust>(2357, 232);
    EXPECT_EQ("50", row->valueLabel()->text());
    PageDriver page(row, ENUM_CONTROL_INTADJUST, 2357, nullptr);
    page.run("OK R3");
    EXPECT_EQ("53", value(2357));
    EXPECT_EQ(QStringList {"slot_ValueChanged(53,2357)"}, proto->log.calls());
    page.run("ESC");
    proto->log.clear();

    // A report beyond the maximum is clamped by the row and goes back to the device as a user edit.
    processor->SetParaToXml("150", mi(2357), ENUM_MODE_DEVICE_REPORT);
    EXPECT_EQ("100", row->valueLabel()->text());
    EXPECT_EQ("100", value(2357));
    EXPECT_EQ(QStringList {"slot_ValueChanged(100,2357)"}, proto->log.calls());
    proto->log.clear();
    processor->SetParaToXml("40", mi(2357), ENUM_MODE_DEVICE_REPORT);
    EXPECT_EQ("40", row->valueLabel()->text());
    EXPECT_TRUE(proto->log.calls().isEmpty()) << "a report within the limits is only shown";
}

TEST_F(RowsOnTheStore, OutputFrameRatesFollowTheOutputSize)
{
    set(3239, "3840");
    set(3240, "2160");
    auto* row = registered<typestringcombox>(2015, 164);
    row->EnterEntry(mi(2015), nullptr, 0, 0);
    ASSERT_NE(nullptr, row->popup());
    QStandardItemModel* rates = row->popup()->model();
    QStringList enabled;
    for (int k = 0; k < rates->rowCount(); ++k) {
        if (rates->item(k)->isEnabled())
            enabled.append(rates->item(k)->text());
    }
    EXPECT_EQ((QStringList {"23.98", "24", "25", "29.97", "30", "60"}), enabled)
        << "up to 30 Hz at 3840x2160; 60 is the current rate";
    row->EscEntry(mi(2015));

    set(3239, "1920");
    set(3240, "1080");
    row->EnterEntry(mi(2015), nullptr, 0, 0);
    rates = row->popup()->model();
    int disabled = 0;
    for (int k = 0; k < rates->rowCount(); ++k)
        disabled += rates->item(k)->isEnabled() ? 0 : 1;
    EXPECT_EQ(0, disabled);
    row->EscEntry(mi(2015));
    EXPECT_TRUE(proto->log.calls().isEmpty());
}

TEST_F(RowsOnTheStore, MaskRowHandsItsAddressOn)
{
    auto* row = registered<typeipadjust>(2376, 259);
    PageDriver page(row, ENUM_CONTROL_IPADJUST, 2376, nullptr);
    page.run("OK OK OK d1 d2 d8 ESC");
    EXPECT_EQ("255.255.128.0", value(2376));
    EXPECT_EQ((QStringList {"slot_ValueChanged(255.255.255.0,2376)", "slot_ValueChanged(255.255.255.0,2376)",
                            "slot_ValueChanged(255.255.255.0,2376)", "slot_ValueChanged(255.255.128.0,2376)"}),
              proto->log.calls());
}

} // namespace
