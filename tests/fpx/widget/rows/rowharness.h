#pragma once
// What the tests of the menu rows share: a processor whose records come from the built-in item table and whose
// limits and stores the test scripts, the item store as object 4, the calls of the write road as the processor
// saw them, and a driver that hands keys to a row as a page does (OK, ESC, knob and digits, with the page's
// editing and adjust flags per kind of row).

#include "fakes.h"
#include "fpxtest.h"
#include "menuconfig_names.h"

#include "zorvuiobject.h"

#include <QStringList>
#include <QWidget>

#include <functional>
#include <memory>

namespace zorv::fpxtest {

using ZORV::mi;
inline ZORV::ENUM_ObjectIndex oi(int object) { return static_cast<ZORV::ENUM_ObjectIndex>(object); }

// The processor: records as the test gave them (taken from the item table by `useTable`), CalParaLimit and
// SetParaToXml recorded; a limit rule per item; a store keeps a non-empty value in the record, as the item store
// does, and may call back into the rows (`afterStore`).
class RowProcessor : public FakeParaProcess {
public:
    QString CalParaLimit(QString value, ZORV::ENUM_MenuIndex index) override;
    void SetParaToXml(QString value, ZORV::ENUM_MenuIndex index, ZORV::ENUM_MODE_SET_XML mode) override;

    // The built-in record of the item, to be shown and edited by the rows.
    ZORV::ST_ItemInfo& useTable(int item);
    // Only the write road: "CalParaLimit(value,item)" and "SetParaToXml(value,item,mode)".
    QStringList writes() const;

    std::map<int, std::function<QString(const QString&)>> limits;
    std::function<void(const QString&, ZORV::ENUM_MenuIndex, ZORV::ENUM_MODE_SET_XML)> afterStore;
};

class RowTest : public FpxTest {
public:
    // The rows of a test, gone with the test.
    template <class Row>
    Row* make(int item, int object = 1000)
    {
        auto* row = new Row(mi(item), oi(object));
        m_rows.emplace_back(row);
        return row;
    }
    // Laid out as a page's table lays a row out: 320 pixels wide, shown.
    void layOut(QWidget* row, int height = 36);

    // The rows of a kind, made for an item.
    template <class Row>
    static std::function<ZORV::ZorvUiObject*(RowTest&, int)> kind()
    {
        return [](RowTest& t, int item) { return static_cast<ZORV::ZorvUiObject*>(t.make<Row>(item)); };
    }

protected:
    void SetUp() override;
    void TearDown() override;

    std::unique_ptr<RowProcessor> processor;
    std::unique_ptr<FakeMenuAnalysis> store;
    std::unique_ptr<QWidget> page;

private:
    std::vector<std::unique_ptr<QWidget>> m_rows;
};

// A row driven as a page drives it.
class PageDriver {
public:
    PageDriver(ZORV::ZorvUiObject* row, ZORV::ENUM_ControlType type, int item, QWidget* page);

    void ok();
    void esc();
    // The knob: left moves the selection up. Returns the steps a multi-part row leaves to the page.
    unsigned char knob(bool right, unsigned char speed = 1, bool edge = false);
    void digit(unsigned char d);
    // A script of keys: "OK", "ESC", "L", "R", "L3" (speed 3), "R|" (the row is the page's last; "L|" first),
    // "d7" (digit 7), "S=150/0" (a refresh of the row's own item with "150" in mode 0); separated by blanks.
    void run(const QString& script);

    bool editing() const { return m_editing; }

private:
    bool isAdjust() const;
    bool isOption() const;

    ZORV::ZorvUiObject* m_row;
    ZORV::ENUM_ControlType m_type;
    ZORV::ENUM_MenuIndex m_item;
    QWidget* m_page;
    bool m_editing = false;
    bool m_adjust = false;
};

// The texts a row shows (labels and buttons, in the order they were made), the empty ones left out.
QString shownTexts(const QWidget* row);

} // namespace zorv::fpxtest
