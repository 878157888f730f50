/*
 * Sets up the fake objects that menu rows look up, records what the rows ask of them, and turns
 * key scripts into row calls. A test fills a record first and then makes the row, which is called
 * directly or through a driver; checks and stores end up in the processor's log, and the filtered
 * log is compared with what the test expects. The driver keeps its own editing state, so the same
 * key can open, commit or be dropped depending on the keys before it. Teardown order matters
 * because the registry holds plain pointers to objects owned by the fixture.
 */
#include "rowharness.h"

#include <QLabel>
#include <QLayout>
#include <QPushButton>

namespace zorv::fpxtest {

// An item's rule receives the base result, not the raw value. An item without a rule gets the base
// result unchanged.
QString RowProcessor::CalParaLimit(QString value, ZORV::ENUM_MenuIndex index)
{
    const QString given = FakeParaProcess::CalParaLimit(value, index);
    const auto rule = limits.find(index);
    return rule == limits.end() ? given : rule->second(given);
}

void RowProcessor::SetParaToXml(QString value, ZORV::ENUM_MenuIndex index, ZORV::ENUM_MODE_SET_XML mode)
{
    FakeParaProcess::SetParaToXml(value, index, mode);
    // An empty value runs an action and must not wipe the current value. The contains() test keeps
    // operator[] from creating a record for an unknown item.
    if (!value.isEmpty() && records.contains(index))
        records[index].strCurValue = value;
    // The callback runs last, so it already sees the updated record, and it runs inside the row's
    // own store call.
    if (afterStore)
        afterStore(value, index, mode);
}

// A second call for the same item replaces the record and drops earlier changes. An item missing
// from the table gets a default-constructed record. The returned reference is the stored record
// itself, so tests can alter it in place.
ZORV::ST_ItemInfo& RowProcessor::useTable(int item)
{
    records.insert(mi(item), ZORV::g_MenuXmlConfig.value(mi(item)));
    return records[mi(item)];
}

QStringList RowProcessor::writes() const
{
    QStringList out;
    for (const QString& c : log.calls()) {
        if (c.startsWith("CalParaLimit(") || c.startsWith("SetParaToXml("))
            out.append(c);
    }
    return out;
}

// Both fakes are registered before a test can make a row. The registry gets raw pointers while the
// unique_ptrs keep ownership.
void RowTest::SetUp()
{
    FpxTest::SetUp();
    store = std::make_unique<FakeMenuAnalysis>();
    ASSERT_TRUE(ZORV::ZorvObject::CreateObjectToPool(ZORV::ENUM_MENUANALYSIS, store.get()));
    processor = std::make_unique<RowProcessor>();
    ASSERT_TRUE(ZORV::ZorvObject::CreateObjectToPool(ZORV::ENUM_PARAPROCESS, processor.get()));
    page = std::make_unique<QWidget>();
    page->resize(320, 240);
}

// The rows go first, while everything they may still use exists. The registry is emptied before
// the processor and the store are deleted, so it never points at dead objects.
void RowTest::TearDown()
{
    m_rows.clear();
    page.reset();
    resetRegistry();
    processor.reset();
    store.reset();
    FpxTest::TearDown();
}

void RowTest::layOut(QWidget* row, int height)
{
    row->resize(320, height);
    row->show();
    // Activating the layout sets the child geometry at once instead of waiting for the event loop.
    // The row must have a layout.
    row->layout()->activate();
}

PageDriver::PageDriver(ZORV::ZorvUiObject* row, ZORV::ENUM_ControlType type, int item, QWidget* page)
    : m_row(row), m_type(type), m_item(mi(item)), m_page(page)
{
}

bool PageDriver::isAdjust() const
{
    return m_type == ZORV::ENUM_CONTROL_INTADJUST || m_type == ZORV::ENUM_CONTROL_FLOATADJUST;
}

bool PageDriver::isOption() const
{
    return m_type == ZORV::ENUM_CONTROL_STRINGCOMBOX || m_type == ZORV::ENUM_CONTROL_ICOCOMBOX
           || m_type == ZORV::ENUM_CONTROL_MOSAIC || m_type == ZORV::ENUM_CONTROL_TWOSTRINGCOMBOX;
}

void PageDriver::ok()
{
    if (isAdjust()) {
        // The row gets the flags as they were before this key: 0,0 on the first OK and 1,1 on the
        // second.
        m_row->EnterEntry(m_item, static_cast<unsigned char>(m_editing), static_cast<unsigned char>(m_adjust));
        // Both flags take the same new value, because the right-hand side is worked out before
        // either is assigned.
        m_editing = m_adjust = !m_editing;
    } else if (isOption()) {
        if (!m_editing) {
            m_row->EnterEntry(m_item, m_page, 0, 0);
            m_editing = true;
        } else if (m_row->CurrentItemEnabled()) {
            // The third argument tells commit (1) from opening (0). If the highlighted option is
            // not enabled, nothing is sent and editing goes on, so ESC still works.
            m_row->EnterEntry(m_item, m_page, 1, 0);
            m_editing = false;
        }
    } else if (m_type != ZORV::ENUM_CONTROL_INFORMATION && m_type != ZORV::ENUM_CONTROL_TIP) {
        // Text rows have no OK action on a page.
        if (m_type == ZORV::ENUM_CONTROL_IPADJUST)
            m_editing = true;
        // An address row stays in editing on every OK, and only ESC ends it. Other action rows
        // never enter editing.
        m_row->EnterEntry(m_item);
    }
}

void PageDriver::esc()
{
    if (!m_editing)
        return;
    m_editing = false;
    if (isAdjust() || m_type == ZORV::ENUM_CONTROL_IPADJUST)
        m_row->EscEntry(m_item, static_cast<unsigned char>(m_adjust));
    else if (isOption())
        m_row->EscEntry(m_item);
    // Cleared only now because the adjust rows are handed the old flag above.
    m_adjust = false;
}

// While editing, the row uses up the whole turn and the page gets 0. Otherwise only the multi-part
// rows hear of the turn, and for other rows the speed comes back untouched.
unsigned char PageDriver::knob(bool right, unsigned char speed, bool edge)
{
    if (m_editing) {
        if (isAdjust() || m_type == ZORV::ENUM_CONTROL_IPADJUST) {
            if (right)
                m_row->DownEntry(m_item, speed);
            else
                m_row->UpEntry(m_item, speed);
        } else if (isOption()) {
            if (right)
                m_row->DownEntry(m_item);
            else
                m_row->UpEntry(m_item);
        }
        return 0;
    }
    if (m_type == ZORV::ENUM_CONTROL_APPLYRESET || m_type == ZORV::ENUM_CONTROL_TWOSTRINGCOMBOX
        || m_type == ZORV::ENUM_CONTROL_FOURPIC) {
        if (right)
            m_row->DownEntry(m_item, speed, edge);
        else
            m_row->UpEntry(m_item, speed, edge);
        return speed;
    }
    return speed;
}

void PageDriver::digit(unsigned char d)
{
    if (m_editing)
        m_row->NumberEntry(m_item, d);
}

void PageDriver::run(const QString& script)
{
    for (const QString& key : script.split(' ')) {
        if (key.isEmpty()) {
            continue;
        } else if (key == "OK") {
            ok();
        } else if (key == "ESC") {
            esc();
        } else if (key.startsWith("S=")) {
            // A refresh from outside: "S=150/0" is SetParaEntry(own item, "150", mode 0).
            const QStringList parts = key.mid(2).split('/');
            // A missing mode part reads as an empty string and so becomes mode 0.
            m_row->SetParaEntry(static_cast<ZORV::ENUM_MenuIndex>(-1), parts.value(0),
                                static_cast<ZORV::ENUM_MODE_SET_XML>(parts.value(1).toInt()));
        } else if (key.startsWith('d')) {
            digit(static_cast<unsigned char>(key.mid(1).toInt()));
        } else if (key.startsWith('L') || key.startsWith('R')) {
            const bool edge = key.endsWith('|');
            // "R3|" has size 3, so mid(1, 1) gives "3"; "R|" gives an empty text and thus speed 1.
            // Without the bar, -1 takes the rest of the key.
            const QString speed = key.mid(1, edge ? key.size() - 2 : -1);
            knob(key.startsWith('R'), static_cast<unsigned char>(speed.isEmpty() ? 1 : speed.toInt()), edge);
        } else {
            // This failure is not fatal, so the remaining keys still run.
            ADD_FAILURE() << "unknown key " << key.toStdString();
        }
    }
}

// Visibility is not tested, so the text of a hidden label counts as well.
QString shownTexts(const QWidget* row)
{
    QStringList texts;
    for (const QWidget* w : row->findChildren<QWidget*>()) {
        QString t;
        if (const auto* label = qobject_cast<const QLabel*>(w))
            t = label->text();
        else if (const auto* button = qobject_cast<const QPushButton*>(w))
            t = button->text();
        if (!t.isEmpty())
            texts.append(t);
    }
    return texts.join('|');
}

} // namespace zorv::fpxtest
