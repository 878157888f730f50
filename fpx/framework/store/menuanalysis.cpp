/*
 * Holds the menu items in memory as records and mirrors them in an XML item file with a backup and
 * a factory copy. At start-up initlize settles on a usable file, loads its document and records,
 * adds the items of the built-in table that the file lacks, and starts a timer. Getters answer
 * from the record map. Setters change that map at once and queue the index; on the timer
 * slot_updateXml carries what is queued into the DOM document and saves it whole.
 * m_mapIndexElement ties an index to its element, so that a change touches a few nodes instead of
 * rebuilding the tree.
 */
#include "menuanalysis.h"

#include "devicepath.h"
#include "menuconfig_names.h"

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMutexLocker>
#include <QSaveFile>
#include <QTextCodec>
#include <QTime>
#include <QXmlStreamReader>

#include <unistd.h>

namespace ZORV {

namespace {

// Changes reach the file on the next tick, so a power cut can cost about the last second of them,
// unless RestartUpdateXmlTimer has set another interval.
constexpr int kFlushIntervalMs = 1000;
// The indentation costs nothing on the way back: parseDocument drops white space between elements.
constexpr int kIndent = 4;

QString now() { return QTime::currentTime().toString(QStringLiteral("hh:mm:ss.zzz")); }

// The whole file replaced or left as it was: the bytes go to a temporary file that is renamed over the old one
// only once they are all on disk, so an interrupted write never leaves half a file. `why` (may be null) receives
// the reason of a failure.
bool writeWhole(const QString& path, const QByteArray& bytes, QString* why = nullptr)
{
    QSaveFile file(path);
    const auto failed = [&] {
        if (why != nullptr)
            *why = file.errorString();
        return false;
    };
    // Unbuffered: a failed write is seen at the write itself, not lost in a flush at commit.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return failed();
    if (file.write(bytes) != bytes.size()) {
        // The reason has to be fetched before cancelWriting, which puts its own error text in
        // place of the real one. The commit after it then discards the temporary file and leaves
        // the old file standing.
        failed();
        file.cancelWriting();
        file.commit();
        return false;
    }
    return file.commit() || failed();
}

bool readWhole(const QString& path, QByteArray& bytes, QString& why)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        why = file.errorString();
        return false;
    }
    bytes = file.readAll();
    // readAll hands back whatever it got before an error, so without this test a file read halfway
    // would pass for a whole one.
    if (file.error() != QFileDevice::NoError) {
        why = file.errorString();
        return false;
    }
    return true;
}

// Whether XML 1.0 can hold the UTF-16 unit at `i` (with the one after it, for a surrogate pair).
bool xmlCanHold(const QChar* text, int i, int size)
{
    const ushort c = text[i].unicode();
    if (c >= 0x20 && c <= 0xD7FF)
        return true;
    if (c == 0x9 || c == 0xA || c == 0xD || (c >= 0xE000 && c <= 0xFFFD))
        return true;
    // The two halves of a pair vouch for each other: in D83D DE00 both units pass, while D83D
    // before a letter or at the end of the text fails, as does DE00 without a high half in front.
    if (QChar::isHighSurrogate(c))
        return i + 1 < size && text[i + 1].isLowSurrogate();
    return QChar::isLowSurrogate(c) && i > 0 && text[i - 1].isHighSurrogate();
}

// `text` with every character XML 1.0 cannot hold (controls other than tab, line feed and carriage return, U+FFFE,
// U+FFFF, half a surrogate pair) replaced by U+FFFD; `replaced` is set when there was one.
QString xmlText(const QString& text, bool& replaced)
{
    const int size = text.size();
    int i = 0;
    // Clean text, the usual case, is returned as the shared string without a copy. Otherwise the
    // second loop goes on from the first bad unit found here.
    while (i < size && xmlCanHold(text.constData(), i, size))
        ++i;
    if (i == size)
        return text;
    replaced = true;
    QString out = text;
    // One unit is exchanged for one unit, so the length stays the same: "a", U+0001, "b" becomes
    // "a", U+FFFD, "b".
    for (; i < size; ++i) {
        if (!xmlCanHold(text.constData(), i, size))
            out[i] = QChar::ReplacementCharacter;
    }
    return out;
}

// The target goes through writeWhole, so a copy that fails while writing leaves the old target in
// place.
bool copyWhole(const QString& from, const QString& to)
{
    QFile source(from);
    if (!source.open(QIODevice::ReadOnly)) {
        qDebug().noquote() << "copy: cannot read" << from;
        return false;
    }
    const QByteArray bytes = source.readAll();
    source.close();
    if (!writeWhole(to, bytes)) {
        qDebug().noquote() << "copy: cannot write" << to;
        return false;
    }
    return true;
}

// The document of an item file. Built from a stream reader rather than by QDomDocument::setContent, which drops
// text nodes of white space only: a value of one blank must read back as one blank. White space between
// elements (the indentation) is not kept. The elements named `itemTag` are collected on the way, in document
// order, each with whether it lies inside another one, so that nothing walks the document for them again.
bool parseDocument(const QByteArray& bytes, const QString& itemTag, ParsedFile& parsed, QString& error, int& line,
                   int& column)
{
    QXmlStreamReader reader(bytes);
    QDomDocument built;
    QVector<QPair<QDomElement, bool>> items;
    QDomNode parent; // null at the top: the document itself (a new document has no node to copy yet)
    QString pendingBlank;   // white space met inside the current element
    bool hadChild = false;  // the current element holds elements
    QVector<bool> openItem; // per open element: whether it is an item
    int openItems = 0;
    // atEnd is also true after a parse error, so malformed input ends the loop; the error is
    // looked at below, before anything is handed to the caller.
    while (!reader.atEnd()) {
        switch (reader.readNext()) {
        case QXmlStreamReader::StartDocument:
            // The declaration is kept as a processing instruction, since that is how QDomDocument
            // writes it out again; a file without one gets none.
            if (!reader.documentVersion().isEmpty()) {
                QString data = QStringLiteral("version='%1'").arg(reader.documentVersion().toString());
                if (!reader.documentEncoding().isEmpty())
                    data += QStringLiteral(" encoding='%1'").arg(reader.documentEncoding().toString());
                built.appendChild(built.createProcessingInstruction(QStringLiteral("xml"), data));
            }
            break;
        case QXmlStreamReader::StartElement: {
            QDomElement e = built.createElement(reader.name().toString());
            for (const QXmlStreamAttribute& a : reader.attributes())
                e.setAttribute(a.name().toString(), a.value().toString());
            if (parent.isNull())
                built.appendChild(e);
            else
                parent.appendChild(e);
            const bool item = reader.name() == itemTag;
            // The nesting flag is taken before the counter is raised, so an item does not count as
            // lying inside itself: for Items within Items the outer one gets false and the inner
            // one true.
            if (item)
                items.append({e, openItems > 0});
            openItem.append(item);
            openItems += item ? 1 : 0;
            parent = e;
            // Blanks met before a child element are indentation and are dropped here.
            pendingBlank.clear();
            hadChild = false;
            break;
        }
        case QXmlStreamReader::EndElement:
            // Blanks become a text node only in an element that held nothing else: a Unit of one
            // blank keeps it, while the line break before a closing Items tag is dropped because
            // hadChild is set.
            if (!hadChild && !pendingBlank.isEmpty() && !parent.hasChildNodes())
                parent.appendChild(built.createTextNode(pendingBlank));
            pendingBlank.clear();
            parent = parent.parentNode();
            // The walk is back in the enclosing element, which now holds at least the element just
            // closed, so blanks that follow in it are indentation.
            hadChild = true;
            if (!openItem.isEmpty() && openItem.takeLast())
                --openItems;
            break;
        case QXmlStreamReader::Characters: {
            // Text can arrive in several pieces. A blank piece is held back until it is known
            // whether real text follows, and is then put in front of that text.
            if (reader.isWhitespace()) {
                pendingBlank += reader.text();
                break;
            }
            const QString text = pendingBlank + reader.text().toString();
            if (parent.isElement())
                parent.appendChild(reader.isCDATA() ? QDomNode(built.createCDATASection(text))
                                                    : QDomNode(built.createTextNode(text)));
            pendingBlank.clear();
            break;
        }
        case QXmlStreamReader::ProcessingInstruction:
            built.appendChild(built.createProcessingInstruction(reader.processingInstructionTarget().toString(),
                                                                reader.processingInstructionData().toString()));
            break;
        // Comments and a document type end up here and are not built, so the next save writes the
        // file without them.
        default:
            break;
        }
    }
    if (reader.hasError()) {
        error = reader.errorString();
        line = static_cast<int>(reader.lineNumber());
        column = static_cast<int>(reader.columnNumber());
        return false;
    }
    // The result is handed over only after a parse without error; on failure the caller's `parsed`
    // is as it was.
    parsed.doc = built;
    parsed.items = items;
    return true;
}

// Where the items below the root start among the collected ones: the root itself is none.
int itemsBelowRoot(const ParsedFile& parsed)
{
    // Document order puts the root first, so looking at the first collected item is enough. A root
    // named MenuItemList gives 0 and the loops take all the items; a root that is itself named
    // Items gives 1 and is skipped.
    return !parsed.items.isEmpty() && parsed.items.first().first == parsed.doc.documentElement() ? 1 : 0;
}

// Well-formed XML 1.0 as a validating reader such as xmllint sees it: the bytes are valid UTF-8, every element
// is closed in order, no attribute is given twice, one root element. With `parsed`, the document is built as well.
bool wellFormed(const QByteArray& bytes, QString& why, ParsedFile* parsed = nullptr, const QString& itemTag = {})
{
    QTextCodec::ConverterState state;
    // The decoded text is thrown away, only the counts matter. A sequence cut off at the end
    // counts as remaining and not as invalid, so both are tested: a file that ends in a lone 0xC3
    // fails.
    QTextCodec::codecForName("UTF-8")->toUnicode(bytes.constData(), bytes.size(), &state);
    if (state.invalidChars != 0 || state.remainingChars != 0) {
        why = QStringLiteral("not UTF-8");
        return false;
    }
    // With `parsed` one pass both checks and builds; without it the reader below only runs through
    // the bytes, which spares the cost of a tree.
    if (parsed != nullptr) {
        int line = 0;
        int column = 0;
        if (!parseDocument(bytes, itemTag, *parsed, why, line, column)) {
            why += QStringLiteral(" at line ") + QString::number(line);
            return false;
        }
        if (parsed->doc.documentElement().isNull()) {
            why = QStringLiteral("no root element");
            return false;
        }
        return true;
    }
    QXmlStreamReader reader(bytes);
    bool sawRoot = false;
    while (!reader.atEnd()) {
        if (reader.readNext() == QXmlStreamReader::StartElement)
            sawRoot = true;
    }
    if (reader.hasError()) {
        why = reader.errorString() + QStringLiteral(" at line ") + QString::number(reader.lineNumber());
        return false;
    }
    if (!sawRoot) {
        why = QStringLiteral("no root element");
        return false;
    }
    return true;
}

// Every element named `tag` below `parent`, at any depth, in document order (the elements elementsByTagName
// finds, without building its list), each with whether it lies inside another element of that name.
template <class Visit>
void forEachNamed(const QDomNode& parent, const QString& tag, bool inside, Visit& visit)
{
    // An element is visited before its own children, which gives document order. The flag passed
    // down stays set for the whole subtree of a match, so a match several levels deeper is still
    // reported as lying inside another.
    for (QDomElement e = parent.firstChildElement(); !e.isNull(); e = e.nextSiblingElement()) {
        const bool named = e.tagName() == tag;
        if (named)
            visit(e, inside);
        forEachNamed(e, tag, inside || named, visit);
    }
}

} // namespace

MenuAnalysis::MenuAnalysis(ENUM_ObjectIndex index, QWidget* parent) : ZorvObject(index, parent)
{
    fillNameTable(); // also here, so that a file can be read before the start-up ran
}

// The names are the file format and are matched with their case, for example "param" but "Params";
// with a changed name, elements in existing files would no longer be recognised. Running it again
// is harmless, as both maps are built afresh.
void MenuAnalysis::fillNameTable()
{
    m_mapXmlElement = {
        {XML_ITEMS, "Items"},       {XML_INDEX, "Index"},       {XML_ICON, "Icon"},
        {XML_TAG, "Tag"},           {XML_VALUE, "Value"},       {XML_ICONEX, "IconEx"},
        {XML_ROW, "Row"},           {XML_COL, "Col"},           {XML_MAX, "Max"},
        {XML_MIN, "Min"},           {XML_PERBASE, "PerBase"},   {XML_PIXVALUE, "PixValue"},
        {XML_STEP, "Step"},         {XML_UNIT, "Unit"},         {XML_CHOICE, "Choice"},
        {XML_ENABLE, "Enable"},     {XML_ENABLESELECT, "EnableSelect"}, {XML_PARAMS, "Params"},
        {XML_PARAMS1, "Params1"},   {XML_PARAM, "param"},       {XML_PARAMNAME, "paramName"},
    };
    // The reverse map is derived from the forward one, so a new element needs one entry only. It
    // relies on the names being distinct: of two equal names one would be lost for reading.
    m_mapElementName.clear();
    for (auto it = m_mapXmlElement.cbegin(); it != m_mapXmlElement.cend(); ++it)
        m_mapElementName.insert(it.value(), it.key());
}

bool MenuAnalysis::BuildHandshake(const ZorvObject*, QMap<QString, QString>) { return true; }

bool MenuAnalysis::conditionCheckMenuIndex(ENUM_MenuIndex index)
{
    // ENUM_MENUINDEX_NONE is the exclusive upper end: it is refused itself, and so is a negative
    // value.
    return index >= 0 && index < ENUM_MENUINDEX_NONE;
}

bool MenuAnalysis::conditionCheckString(const QString& text) { return !text.isEmpty(); }

bool MenuAnalysis::present(ENUM_MenuIndex index) const
{
    const auto it = m_mapMenuItem.constFind(index);
    // The record must also carry the index it is filed under; one with another Index counts as
    // absent. The end test stands before the dereference and has to stay there.
    return conditionCheckMenuIndex(index) && it != m_mapMenuItem.constEnd() && it->Index == index;
}

// ---------------------------------------------------------------------------------------------------------------
// Reads

bool MenuAnalysis::IsEixstItemFromXMLFile(ENUM_MenuIndex index) { return present(index); }

// On false `record` keeps what the caller had in it, and the same goes for the value, choice and
// enable getters below.
bool MenuAnalysis::GetMenuItem(ENUM_MenuIndex index, ST_ItemInfo& record)
{
    if (!conditionCheckMenuIndex(index)) {
        qDebug() << "GetMenuItem conditionCheckMenuIndex false!";
        return false;
    }
    if (!present(index)) {
        qDebug() << "GetMenuItem conditionCheckMenuIndex isExistItem false:" << index;
        return false;
    }
    record = m_mapMenuItem.value(index);
    return true;
}

// true with an empty `value` means that the item exists and its value is empty; a missing item
// gives false.
bool MenuAnalysis::GetItemCurValue(ENUM_MenuIndex index, QString& value)
{
    if (!present(index))
        return false;
    value = m_mapMenuItem.value(index).strCurValue;
    return true;
}

bool MenuAnalysis::GetItemCurChoice(ENUM_MenuIndex index, QString& choice)
{
    if (!present(index))
        return false;
    choice = m_mapMenuItem.value(index).Choice;
    return true;
}

bool MenuAnalysis::GetItemEnable(ENUM_MenuIndex index, bool& enable)
{
    if (!present(index))
        return false;
    enable = m_mapMenuItem.value(index).Enable;
    return true;
}

// ---------------------------------------------------------------------------------------------------------------
// Changes

bool MenuAnalysis::UpdataItemCurValue(ENUM_MenuIndex index, QString value)
{
    if (!conditionCheckMenuIndex(index))
        return false;
    // The one item whose value may be emptied: the right-eye start of the 3D emitter.
    if (!conditionCheckString(value) && index != items::kRightEyeStart)
        return false;
    if (!present(index))
        return false;
    // A copy is changed and handed to updataMenuItem, which compares it with the stored record;
    // changing the stored one directly would make the two equal, and nothing would be queued for
    // the file.
    ST_ItemInfo record = m_mapMenuItem.value(index);
    if (record.strCurValue != value) {
        record.strCurValue = value;
        updataMenuItem(index, record);
    }
    // true says that the value is now the item's value, whether it was new or the same as before.
    // It does not say that the file has it: that comes with the next flush.
    return true;
}

bool MenuAnalysis::UpdataItemCurChoice(ENUM_MenuIndex index, QString choice)
{
    // An empty choice is refused for every item, without the exception that UpdataItemCurValue
    // makes.
    if (!conditionCheckMenuIndex(index) || !conditionCheckString(choice) || !present(index))
        return false;
    ST_ItemInfo record = m_mapMenuItem.value(index);
    if (record.Choice != choice) {
        record.Choice = choice;
        updataMenuItem(index, record);
    }
    return true;
}

bool MenuAnalysis::UpdataItemEnable(ENUM_MenuIndex index, bool enable)
{
    // present includes the range test, so none is needed separately here.
    if (!present(index))
        return false;
    ST_ItemInfo record = m_mapMenuItem.value(index);
    if (record.Enable != enable) {
        record.Enable = enable;
        updataMenuItem(index, record);
    }
    return true;
}

void MenuAnalysis::updataMenuItem(ENUM_MenuIndex index, ST_ItemInfo& record)
{
    // The record and the queue entry change under one lock, the same one updateActivittyItem holds
    // while it reads both, so a flush sees either both or neither.
    QMutexLocker lock(&m_mutex);
    const auto it = m_mapMenuItem.constFind(index);
    if (it != m_mapMenuItem.constEnd() && *it == record)
        return;
    m_mapMenuItem.insert(index, record);
    // An index may be queued several times before a flush. That is harmless: the first pass writes
    // the latest record, and the later ones find no field that differs.
    m_activityElementList.append(index);
}

bool MenuAnalysis::AddMenuItem(ENUM_MenuIndex index, ST_ItemInfo record)
{
    if (!conditionCheckMenuIndex(index))
        return false;
    // An existing record wins over the one passed in, and the call still counts as a success.
    if (present(index))
        return true;
    // The map makes the item readable at once; cacheList remembers that it has no element in the
    // document yet, which updateCacheList makes at the next flush.
    m_mapMenuItem.insert(index, record);
    cacheList.insert(index, record);
    return true;
}

// ---------------------------------------------------------------------------------------------------------------
// Rewrite

void MenuAnalysis::slot_updateXml()
{
    // The update methods empty their lists before they know whether the save worked, so after a
    // failed save nothing is queued and m_bSaveOwed alone brings the retry.
    if (cacheList.isEmpty() && m_activityElementList.isEmpty() && m_deleteItemList.isEmpty()) {
        if (m_bSaveOwed) { // the last save failed: the document holds changes the file lacks
            qDebug() << "slot_updateXml: the changes of a failed save";
            saveFile();
        }
        return;
    }
    // New items go before changed ones. An item added and then changed within one tick sits in
    // both lists: cacheList holds it as it was added, and the change can be written only once its
    // element is in the document. The other way round updateActivittyItem would find no element
    // and drop the change.
    if (!cacheList.isEmpty()) {
        qDebug() << "slot_updateXml updateCacheList";
        updateCacheList();
    }
    if (!m_activityElementList.isEmpty()) {
        qDebug() << "slot_updateXml m_activityElementList";
        qDebug().noquote() << now();
        updateActivittyItem();
    }
    // Deletion runs last, so an element that was added or changed in this same flush is removed as
    // well. Each list that is not empty makes a save of its own.
    if (!m_deleteItemList.isEmpty()) {
        qDebug() << "slot_updateXml m_deleteItemList";
        updateDeleteItem();
    }
}

void MenuAnalysis::updateCacheList()
{
    if (cacheList.isEmpty())
        return;
    QDomElement root = m_xmldoc.documentElement();
    for (auto it = cacheList.cbegin(); it != cacheList.cend(); ++it) {
        qDebug() << "MenuAnalysis::updateCacheList:cacheList:" << it.key();
        const QDomElement element = CreateMenuItemConfig(it.key(), it.value());
        root.appendChild(element);
        if (!m_mapIndexElement.contains(it.key())) // an earlier element of the index stays the one rewritten
            m_mapIndexElement.insert(it.key(), IndexedElement {element, true, it.value()});
    }
    // Emptied whatever the save returns: the elements are in the document already, and a second
    // round would append them again. A failed save is made good through m_bSaveOwed.
    cacheList.clear();
    saveFile();
}

void MenuAnalysis::updateActivittyItem()
{
    if (m_activityElementList.isEmpty())
        return;
    {
        // The lock covers the queue, the records and the edit of the document, and ends with this
        // block, so a setter does not wait while saveFile writes to the disk.
        QMutexLocker lock(&m_mutex);
        for (const ENUM_MenuIndex index : qAsConst(m_activityElementList)) {
            // Looked up afresh for each index, because indexElements below may have rebuilt the
            // whole map in the round before.
            const auto found = m_mapIndexElement.find(index);
            if (found == m_mapIndexElement.end()) {
                qDebug() << "Xml No this Index:" << index;
                continue;
            }
            // The record as it is now and not as it was when queued, so several changes to one
            // item are written as one.
            const ST_ItemInfo record = m_mapMenuItem.value(index);
            if (rewriteInPlace(*found, index, record))
                continue;
            // An element of another shape, say with a comment or a missing field, is replaced by a
            // fresh one in the same place, so the order of the items in the file stays.
            const QDomElement fresh = CreateMenuItemConfig(index, record);
            found->element.parentNode().replaceChild(fresh, found->element);
            *found = IndexedElement {fresh, true, record};
            if (m_bNestedItems) // the replaced element may have taken indexed ones with it
                indexElements();
        }
        m_activityElementList.clear();
    }
    saveFile();
}

void MenuAnalysis::updateDeleteItem()
{
    if (m_deleteItemList.isEmpty())
        return;
    for (const ENUM_MenuIndex index : qAsConst(m_deleteItemList)) {
        const QDomNodeList elements = m_xmldoc.elementsByTagName(name(XML_ITEMS));
        // The list follows the document, so a removal shifts what comes after it; going backwards
        // keeps the positions still to be visited valid. All elements of the index go, duplicates
        // too.
        for (int i = elements.count() - 1; i >= 0; --i) {
            QDomElement e = elements.at(i).toElement();
            if (e.attribute(name(XML_INDEX)).toInt() == index)
                e.parentNode().removeChild(e);
        }
    }
    m_deleteItemList.clear();
    // The element map still refers to the removed elements and to items nested in them, so it is
    // rebuilt from the document before anything can rewrite one of those.
    indexElements();
    saveFile();
}

// ---------------------------------------------------------------------------------------------------------------
// Item file: writing

void MenuAnalysis::createXmlFileHead(QString data)
{
    // CreateMeunFile passes an empty string and so gets this default. The declaration must be
    // appended before the root, as it has to stand at the very start of the file.
    if (data.isEmpty())
        data = QStringLiteral("version='1.0' encoding='UTF-8'");
    m_xmldoc.appendChild(m_xmldoc.createProcessingInstruction(QStringLiteral("xml"), data));
}

void MenuAnalysis::createRootNode(QString rootName)
{
    QDomElement root = m_xmldoc.createElement(rootName);
    root.setAttribute(QStringLiteral("Version"), QStringLiteral("1.0"));
    m_xmldoc.appendChild(root);
}

void MenuAnalysis::createElement(QString elementName, QString text, QDomElement& parent)
{
    QDomElement e = m_xmldoc.createElement(elementName);
    // An empty text gets its text node too, whereas an element without content read from a file
    // has no child at all; onlyText and rewriteInPlace deal with both forms.
    e.appendChild(m_xmldoc.createTextNode(text));
    parent.appendChild(e);
}

QVector<QPair<MenuAnalysis::XMLELEMENT, QString>> MenuAnalysis::fieldTexts(ENUM_MenuIndex index,
                                                                        const ST_ItemInfo& item)
{
    const QString yes = QStringLiteral("true");
    const QString no = QStringLiteral("false");
    // The order is binding: rewriteInPlace matches the text at position i with the child at
    // position i, and writerShape tests the same order. The 15 entries take the positions 0 to 14,
    // followed by Params at 15 and Params1 at 16. A new field has to go into both lists at the
    // same place.
    return {
        {XML_ICON, writable(index, item.Icon)},
        {XML_TAG, writable(index, item.Tag)},
        {XML_VALUE, writable(index, item.strCurValue)},
        {XML_ICONEX, writable(index, item.IconEx)},
        {XML_ROW, QString::number(item.Row)},
        {XML_COL, QString::number(item.Col)},
        {XML_MAX, writable(index, item.Max)},
        {XML_MIN, writable(index, item.Min)},
        {XML_PERBASE, writable(index, item.strPerBase)},
        {XML_PIXVALUE, writable(index, item.strPixValue)},
        {XML_STEP, writable(index, item.Step)},
        {XML_UNIT, writable(index, item.Unit)},
        {XML_CHOICE, writable(index, item.Choice)},
        {XML_ENABLE, item.Enable ? yes : no},
        {XML_ENABLESELECT, item.EnableSelect ? yes : no},
    };
}

// Only what goes to the file is changed, the record keeps its text. Comparisons with the document
// use this form too, so a replaced character does not look like a new difference at every flush.
// An item is reported once, however often it is written.
QString MenuAnalysis::writable(ENUM_MenuIndex index, const QString& text)
{
    bool replaced = false;
    const QString safe = xmlText(text, replaced);
    if (replaced && !m_unwritableReported.contains(index)) {
        m_unwritableReported.insert(index);
        qWarning().noquote() << "MenuAnalysis: item" << index
                             << "holds characters XML cannot hold; the item file has U+FFFD in their place";
    }
    return safe;
}

QDomElement MenuAnalysis::createParam(ENUM_MenuIndex index, const QString& key, const QString& value)
{
    QDomElement p = m_xmldoc.createElement(name(XML_PARAM));
    p.setAttribute(name(XML_PARAMNAME), writable(index, key));
    p.appendChild(m_xmldoc.createTextNode(writable(index, value)));
    return p;
}

// Returns an element that is not yet part of the tree; the caller appends it or puts it in place
// of an old one.
QDomElement MenuAnalysis::CreateMenuItemConfig(ENUM_MenuIndex index, ST_ItemInfo item)
{
    QDomElement e = m_xmldoc.createElement(name(XML_ITEMS));
    e.setAttribute(name(XML_INDEX), QString::number(index));
    for (const auto& field : fieldTexts(index, item))
        createElement(name(field.first), field.second, e);
    const auto addMap = [&](XMLELEMENT mapName, const QMap<QString, QString>& map) {
        // An empty map still gets its empty element, since writerShape asks for all seventeen
        // children.
        QDomElement m = m_xmldoc.createElement(name(mapName));
        for (auto it = map.cbegin(); it != map.cend(); ++it) // QMap: keys in ascending text order
            m.appendChild(createParam(index, it.key(), it.value()));
        e.appendChild(m);
    };
    addMap(XML_PARAMS, item.Params);
    addMap(XML_PARAMS1, item.Params1);
    return e;
}

namespace {

// The one text node of an element holding text, or a null node when it holds something else; `empty` is set
// when it holds nothing at all.
QDomText onlyText(const QDomElement& e, bool& empty)
{
    // Three outcomes: an element without content gives a null node with `empty` true, one text
    // node gives that node, and anything else, such as CDATA or text beside a comment, gives a
    // null node with `empty` false.
    const QDomNode first = e.firstChild();
    empty = first.isNull();
    if (empty || first.nodeType() != QDomNode::TextNode || !first.nextSibling().isNull())
        return QDomText();
    return first.toText();
}

} // namespace

bool MenuAnalysis::writerShape(const QDomElement& element, ENUM_MenuIndex index) const
{
    // The "Index" attribute alone, then the seventeen children in order, each simple one holding one text or
    // nothing; what a list holds is looked at where it is compared.
    static const XMLELEMENT kOrder[] = {XML_ICON,  XML_TAG,     XML_VALUE,   XML_ICONEX, XML_ROW,    XML_COL,
                                        XML_MAX,   XML_MIN,     XML_PERBASE, XML_PIXVALUE, XML_STEP, XML_UNIT,
                                        XML_CHOICE, XML_ENABLE, XML_ENABLESELECT, XML_PARAMS, XML_PARAMS1};
    // The index is compared as text, so an attribute "007" for index 7 is not the writer's shape,
    // though it reads as the same number.
    if (element.attributes().count() != 1 || element.attribute(name(XML_INDEX)) != QString::number(index))
        return false;
    QDomNode n = element.firstChild();
    for (const XMLELEMENT expected : kOrder) {
        const QDomElement child = n.toElement();
        if (child.isNull() || child.tagName() != name(expected) || child.hasAttributes())
            return false;
        bool empty = false;
        // onlyText sets `empty` before the last operand reads it, so the order of this condition
        // matters. The two lists are left out because they hold elements and not text.
        if (expected != XML_PARAMS && expected != XML_PARAMS1 && onlyText(child, empty).isNull() && !empty)
            return false;
        n = n.nextSibling();
    }
    // A node left over after the seventeenth child also makes the shape a foreign one.
    return n.isNull();
}

bool MenuAnalysis::rewriteInPlace(IndexedElement& entry, ENUM_MenuIndex index, const ST_ItemInfo& item)
{
    // false comes back before anything was touched, and the caller then replaces the element. The
    // shape is tested once per element: after a rewrite `shaped` is set and this costs nothing.
    if (!entry.shaped && !writerShape(entry.element, index))
        return false;
    const QVector<QPair<XMLELEMENT, QString>> texts = fieldTexts(index, item);
    // Of an element that holds a known record, only the fields that differ from it are touched.
    QVector<QPair<XMLELEMENT, QString>> before;
    if (entry.shaped)
        before = fieldTexts(index, entry.written);
    // Without a known earlier record both lists count as different and are compared with the
    // document itself.
    const bool paramsDiffer = !entry.shaped || entry.written.Params != item.Params;
    const bool params1Differ = !entry.shaped || entry.written.Params1 != item.Params1;
    int last = -1; // the last child that needs work
    if (params1Differ)
        last = texts.size() + 1;
    else if (paramsDiffer)
        last = texts.size();
    // Finds the last simple field that differs, so that the walk below can stop there: with a new
    // Value alone `last` becomes 2 and the children 0 to 2 are walked. When the element has no
    // known record, params1Differ has already set `last` to 16 and this loop does not run, which
    // matters because `before` is empty then.
    for (int i = texts.size() - 1; i >= 0 && last < 0; --i) {
        if (before[i].second != texts[i].second)
            last = i;
    }

    // A QDomElement is a handle to a shared node, so the copy taken here edits the list in the
    // document.
    const auto rewriteMap = [&](QDomElement list, const QMap<QString, QString>& map) {
        // Kept when it holds the map's entries already, each as the writer writes it; else written anew.
        bool same = true;
        auto it = map.cbegin();
        QDomNode p = list.firstChild();
        // Map and children are walked in step, in the ascending key order in which the writer puts
        // them. If the children run out first, the null node makes `same` false.
        for (; same && it != map.cend(); ++it, p = p.nextSibling()) {
            const QDomElement param = p.toElement();
            bool empty = false;
            const QDomText text = param.isNull() ? QDomText() : onlyText(param, empty);
            same = !text.isNull() && param.tagName() == name(XML_PARAM) && param.attributes().count() == 1
                   && param.attribute(name(XML_PARAMNAME)) == writable(index, it.key())
                   && text.data() == writable(index, it.value());
        }
        // A child left over means that the list holds more than the map, for instance 3 params
        // against 2 entries, and it is written anew although all the compared ones matched.
        if (same && p.isNull())
            return;
        while (list.hasChildNodes())
            list.removeChild(list.firstChild());
        for (it = map.cbegin(); it != map.cend(); ++it)
            list.appendChild(createParam(index, it.key(), it.value()));
    };
    QDomElement child = entry.element.firstChildElement();
    // If nothing differs `last` is still -1 and no child is touched.
    for (int i = 0; i <= last; ++i, child = child.nextSiblingElement()) {
        if (i == texts.size()) {
            if (paramsDiffer)
                rewriteMap(child, item.Params);
        } else if (i == texts.size() + 1) {
            // No test of params1Differ is needed: `last` reaches this position only when it is
            // set.
            rewriteMap(child, item.Params1);
        } else if (!entry.shaped || before[i].second != texts[i].second) {
            bool empty = false;
            QDomText text = onlyText(child, empty);
            // The element was read without content and has no text node to change, so one is
            // added.
            if (empty)
                child.appendChild(m_xmldoc.createTextNode(texts[i].second));
            else if (text.data() != texts[i].second)
                text.setData(texts[i].second);
        }
    }
    // From here on the element is known to hold `item`, so the next change is compared with this
    // record and not with the document.
    entry.shaped = true;
    entry.written = item;
    return true;
}

bool MenuAnalysis::CreateMeunFile()
{
    // Tested before the document gets its head and root: without the directory it stays empty, and
    // saveFile then refuses to write.
    if (!QFileInfo(m_strPath).isDir()) {
        qDebug().noquote() << m_strPath << "is not a Dir";
        return false;
    }
    createXmlFileHead(QString());
    createRootNode(QStringLiteral("MenuItemList"));
    if (m_xmldoc.isNull()) {
        qDebug() << "m_xmldoc is null";
        return false;
    }
    const QString path = fullPath(m_strConfigFile);
    // If only this write fails, the document with its root is there all the same, so the flush
    // that follows in initlize tries the file again with the items in it.
    if (!writeWhole(path, m_xmldoc.toByteArray(kIndent))) {
        qDebug().noquote() << path << "open fail!";
        return false;
    }
    return true;
}

bool MenuAnalysis::saveFile()
{
    qDebug().noquote() << now() << "MenuAnalysis::saveFile";
    // A store whose file failed to load has no document: writing it would replace both files with nothing.
    if (m_xmldoc.documentElement().isNull()) {
        qDebug() << "MenuAnalysis::saveFile: no item document, the item files are kept as they are";
        return false;
    }
    const QString config = fullPath(m_strConfigFile);
    const QString backup = fullPath(m_strBackupFile);
    // Serialised once; the check, the write and the comparison after reading back all work on
    // these same bytes.
    const QByteArray bytes = m_xmldoc.toByteArray(kIndent);
    QString why;
    // Never a file the next start could not read: the working file and its backup keep their last good form.
    if (!wellFormed(bytes, why))
        return saveFailed(config, QStringLiteral("the document would not be well-formed XML: ") + why);
    if (!writeWhole(config, bytes, &why))
        return saveFailed(config, why);
    // The backup is refreshed only from a working file that reads back as it was written, so one of the two is
    // always a whole, good write.
    QByteArray back;
    if (!readWhole(config, back, why))
        return saveFailed(config, QStringLiteral("does not read back: ") + why);
    // A difference stops here, before the backup is touched, so the backup still holds the save
    // before this one.
    if (back != bytes)
        return saveFailed(config, QStringLiteral("does not read back as written"));
    if (!writeWhole(backup, back, &why))
        return saveFailed(backup, why);
    ::sync();
    // Cleared only when both files are written. If the backup alone fails, the next flush writes
    // the working file again as well.
    m_bSaveOwed = false;
    qDebug().noquote() << now();
    return true;
}

bool MenuAnalysis::saveFailed(const QString& path, const QString& why)
{
    // Each save writes the whole document, so the next one that succeeds, from a retry or from a
    // new change, brings the file up to date with everything owed.
    m_bSaveOwed = true;
    qCritical().noquote() << "MenuAnalysis::saveFile:" << path << "not written:" << why
                          << "- the changes stay pending for the next flush";
    return false;
}

// ---------------------------------------------------------------------------------------------------------------
// Item file: reading and start-up

bool MenuAnalysis::CheckXmlfileIsVaild(QString path) { return checkFile(path, false); }

bool MenuAnalysis::checkFile(const QString& path, bool keep)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        qDebug() << "Open config file failed";
        return false;
    }
    const QByteArray bytes = file.readAll();
    file.close();
    // Well-formed is enough: such a file always parses into a document, so none is built unless it is kept.
    QString why;
    ParsedFile parsed;
    // Without `keep` the null pointer makes wellFormed scan only. With it the tree built during
    // the check is kept, so that start-up parses the file once and not twice.
    if (!wellFormed(bytes, why, keep ? &parsed : nullptr, name(XML_ITEMS))) {
        qDebug().noquote() << "setContent config file failed" << path << why;
        return false;
    }
    if (keep) {
        // Path and bytes are kept beside the document so that LoadXmlFile can tell whether the
        // file is still the one that was checked.
        m_checkedPath = path;
        m_checkedBytes = bytes;
        m_checked = parsed;
    }
    qDebug().noquote() << "Open config file sucessful, and the xml file: " << path << "is valid...";
    return true;
}

// Copies of a QDomDocument share one tree, so a checked document kept after the load would change
// along with m_xmldoc and no longer match m_checkedBytes.
void MenuAnalysis::forgetChecked()
{
    m_checkedPath.clear();
    m_checkedBytes.clear();
    m_checked = ParsedFile();
}

namespace {

bool sameBytes(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    // The size is compared first, so files of different length are told apart without reading; a
    // file that cannot be opened counts as different.
    return file.open(QIODevice::ReadOnly) && file.size() == bytes.size() && file.readAll() == bytes;
}

} // namespace

// Tries the working file, the backup and the factory file in this order and copies the first
// usable one over what is broken before it. true tells initlize to load the working file; false
// means that none was usable and it has to build them from g_MenuXmlConfig.
bool MenuAnalysis::IsEixstFile()
{
    const QString config = fullPath(m_strConfigFile);
    const QString backup = fullPath(m_strBackupFile);
    const QString factory = fullPath(m_strFactoryFile);
    if (checkFile(config, true)) { // the load that follows takes the document built here
        // A backup of the same bytes is as sound as the file just checked: it is not read through again.
        if (!sameBytes(backup, m_checkedBytes) && !CheckXmlfileIsVaild(backup)) {
            qDebug().noquote() << "item file recovery:" << m_strBackupFile << "made again from" << m_strConfigFile;
            copyWhole(config, backup);
            ::sync();
        }
        return true;
    }
    if (CheckXmlfileIsVaild(backup)) {
        qDebug().noquote() << "item file recovery:" << m_strConfigFile << "recovered from" << m_strBackupFile;
        // Nothing was kept from the check of the backup, so LoadXmlFile reads and parses the
        // recovered working file itself.
        copyWhole(backup, config);
        ::sync();
        return true;
    }
    if (CheckXmlfileIsVaild(factory)) {
        qDebug().noquote() << "item file recovery:" << m_strConfigFile << "and" << m_strBackupFile
                           << "recovered from" << m_strFactoryFile;
        copyWhole(factory, config);
        copyWhole(config, backup);
        ::sync();
        return true;
    }
    qDebug().noquote() << "item file recovery: no usable item file, all three made from the built-in table";
    return false;
}

ST_ItemInfo MenuAnalysis::readItemElement(const QDomElement& element) const
{
    ST_ItemInfo record;
    record.Index = static_cast<ENUM_MenuIndex>(element.attribute(name(XML_INDEX)).toInt());
    const auto readMap = [&](const QDomElement& mapElement, QMap<QString, QString>& map) {
        for (QDomElement p = mapElement.firstChildElement(); !p.isNull(); p = p.nextSiblingElement()) {
            const QString key = p.attribute(name(XML_PARAMNAME));
            // An entry without a name is skipped; of two with the same name the later one stays.
            if (!key.isEmpty())
                map.insert(key, p.text());
        }
    };
    // Only the exact texts "true" and "false" count. Anything else, "True" or an empty text
    // included, is logged and leaves the flag at the default of ST_ItemInfo.
    const auto readFlag = [&](const QString& text, bool& flag, const char* what) {
        if (text == QLatin1String("false"))
            flag = false;
        else if (text == QLatin1String("true"))
            flag = true;
        else
            qDebug().noquote() << what << text;
    };
    // Children are taken by name, so their order does not matter here, and a field that the
    // element lacks keeps its default from ST_ItemInfo.
    for (QDomElement child = element.firstChildElement(); !child.isNull(); child = child.nextSiblingElement()) {
        const auto known = m_mapElementName.constFind(child.tagName());
        // XML_ITEMS stands for an unknown name: it has no case below, so it falls to the default
        // branch, which logs the tag and goes on.
        switch (known == m_mapElementName.constEnd() ? XML_ITEMS : known.value()) {
        case XML_ICON: record.Icon = child.text(); break;
        case XML_TAG: record.Tag = child.text(); break;
        case XML_VALUE: record.strCurValue = child.text(); break;
        case XML_ICONEX: record.IconEx = child.text(); break;
        case XML_MAX: record.Max = child.text(); break;
        case XML_MIN: record.Min = child.text(); break;
        case XML_PERBASE: record.strPerBase = child.text(); break;
        case XML_PIXVALUE: record.strPixValue = child.text(); break;
        case XML_STEP: record.Step = child.text(); break;
        case XML_UNIT: record.Unit = child.text(); break;
        case XML_CHOICE: record.Choice = child.text(); break;
        // Text that is no number reads as 0, here and for Col.
        case XML_ROW: record.Row = child.text().toInt(); break;
        case XML_COL: record.Col = child.text().toInt(); break;
        case XML_ENABLE: readFlag(child.text(), record.Enable, "enable is invalid:"); break;
        case XML_ENABLESELECT: readFlag(child.text(), record.EnableSelect, "EnableSelect is invalid:"); break;
        case XML_PARAMS: readMap(child, record.Params); break;
        case XML_PARAMS1: readMap(child, record.Params1); break;
        default: qDebug().noquote() << "no this tagName:" << child.tagName(); break;
        }
    }
    return record;
}

// Walks the whole document again, for use after elements were replaced or removed; on a load the
// list that parseDocument collected is used instead.
void MenuAnalysis::indexElements()
{
    QVector<QPair<QDomElement, bool>> items;
    auto visit = [&](const QDomElement& e, bool inside) { items.append({e, inside}); };
    forEachNamed(m_xmldoc, name(XML_ITEMS), false, visit);
    indexElements(items);
}

void MenuAnalysis::indexElements(const QVector<QPair<QDomElement, bool>>& items)
{
    m_mapIndexElement.clear();
    m_bNestedItems = false;
    const QString attribute = name(XML_INDEX);
    for (const auto& item : items) {
        const int index = item.first.attribute(attribute).toInt();
        if (!m_mapIndexElement.contains(index))
            m_mapIndexElement.insert(index, IndexedElement {item.first, false, ST_ItemInfo()});
        // Remembered for the whole document: only when items lie inside one another can replacing
        // one of them take others along, and only then does updateActivittyItem index again.
        m_bNestedItems = m_bNestedItems || item.second;
    }
}

bool MenuAnalysis::LoadXmlFile(QString path)
{
    qDebug().noquote() << "load xml:" << path;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        qDebug().noquote() << "open file fail!" << path;
        return false;
    }
    const QByteArray bytes = file.readAll();
    ParsedFile parsed;
    QString errorStr;
    int errorLine = 0;
    int errorCol = 0;
    // The file is read again and compared, so one that changed since the check is parsed anew
    // instead of being taken from the kept document.
    const bool checked = path == m_checkedPath && bytes == m_checkedBytes;
    if (checked)
        parsed = m_checked;
    // `parsed` already holds its own handle to the tree, so letting go of the kept one here loses
    // nothing.
    forgetChecked();
    if (!checked && !parseDocument(bytes, name(XML_ITEMS), parsed, errorStr, errorLine, errorCol)) {
        qDebug().noquote() << "m_xmldoc open fail!" << path << "errorStr:" << errorStr << ",errorLine" << errorLine
                           << "errorCol" << errorCol;
        return false;
    }
    file.close();
    if (parsed.doc.isNull()) {
        qDebug() << "xml file is null";
        return false;
    }
    // Replaced only at this point, so a load that fails leaves the document and the records as
    // they were.
    m_xmldoc = parsed.doc;
    indexElements(parsed.items);
    const int below = itemsBelowRoot(parsed);
    qDebug() << "xmlNodeList.count()" << parsed.items.size() - below;
    for (int i = below; i < parsed.items.size(); ++i) {
        const ST_ItemInfo record = readItemElement(parsed.items[i].first);
        // Goes straight into the map and not through AddMenuItem: the element is in the document
        // already, and queueing it in cacheList would append a second one.
        m_mapMenuItem.insert(record.Index, record);
    }
    return true;
}

void MenuAnalysis::recoverMissingItems()
{
    QList<ENUM_MenuIndex> missing;
    for (auto it = g_MenuXmlConfig.cbegin(); it != g_MenuXmlConfig.cend(); ++it) {
        if (!present(it.key()))
            missing.append(it.key());
    }
    if (missing.isEmpty())
        return;
    // Items of a usable file of the other two, read without touching the store's document.
    const auto itemsOf = [this](const QString& file) {
        QMap<ENUM_MenuIndex, ST_ItemInfo> items;
        const QString path = fullPath(file);
        QFile f(path);
        ParsedFile parsed;
        QString error;
        int line = 0;
        int column = 0;
        // The check comes first because parseDocument alone does not test for valid UTF-8 or for a
        // root element. A file that fails gives an empty map, so the next source is used.
        if (!CheckXmlfileIsVaild(path) || !f.open(QIODevice::ReadOnly)
            || !parseDocument(f.readAll(), name(XML_ITEMS), parsed, error, line, column))
            return items;
        for (int i = itemsBelowRoot(parsed); i < parsed.items.size(); ++i) {
            const ST_ItemInfo record = readItemElement(parsed.items[i].first);
            if (!items.contains(record.Index)) // the first element of an index is the one a rewrite keeps
                items.insert(record.Index, record);
        }
        return items;
    };
    // The backup goes first as it follows every save, while the factory file keeps the state in
    // which it was made. If the backup was just copied to or from the working file it lacks the
    // same items, and the factory file or the table has to supply them.
    const QMap<ENUM_MenuIndex, ST_ItemInfo> backup = itemsOf(m_strBackupFile);
    const QMap<ENUM_MenuIndex, ST_ItemInfo> factory = itemsOf(m_strFactoryFile);
    QStringList fromBackup, fromFactory, fromTable;
    for (const ENUM_MenuIndex index : qAsConst(missing)) {
        if (backup.contains(index) && backup.value(index).Index == index) {
            // Queues the item in cacheList only; the single flush at the end writes all recovered
            // items in one save.
            AddMenuItem(index, backup.value(index));
            fromBackup << QString::number(index);
        } else if (factory.contains(index) && factory.value(index).Index == index) {
            AddMenuItem(index, factory.value(index));
            fromFactory << QString::number(index);
        } else {
            AddMenuItem(index, g_MenuXmlConfig.value(index));
            fromTable << QString::number(index);
        }
    }
    const auto report = [this](const QStringList& items, const QString& from) {
        if (!items.isEmpty())
            qDebug().noquote() << "item file recovery:" << m_strConfigFile << "lacked" << items.size()
                               << "items, taken from" << from << ":" << items.join(',');
    };
    report(fromBackup, m_strBackupFile);
    report(fromFactory, m_strFactoryFile);
    report(fromTable, QStringLiteral("the built-in table"));
    slot_updateXml(); // the file is whole again at once
}

bool MenuAnalysis::initlize()
{
    fillNameTable();
    // Set before any file is touched: CreateMeunFile tests this directory, and the item files are
    // looked for under the device root.
    m_strPath = QString::fromStdString(zorv::devicePath("/usr/zorv/etc/fpx/config/"));
    const QString config = fullPath(m_strConfigFile);
    qDebug().noquote() << "xml path:" << config;
    if (IsEixstFile()) {
        if (LoadXmlFile(config))
            recoverMissingItems();
        else
            qDebug().noquote() << "LoadXmlFile fail!" << config;
    } else {
        // The new file holds just the root at first. The table's items are queued in the loop, and
        // the flush after it writes them to the working file and the backup.
        CreateMeunFile();
        for (auto it = g_MenuXmlConfig.cbegin(); it != g_MenuXmlConfig.cend(); ++it) {
            if (!present(it.key()))
                AddMenuItem(it.key(), it.value());
        }
        slot_updateXml();
        // Has to follow the flush: copied earlier, the factory file would hold an empty list and
        // could not restore any item.
        copyWhole(config, fullPath(m_strFactoryFile));
        ::sync();
    }
    // Also covers the case where LoadXmlFile could not open the file and returned before it let go
    // of the kept document.
    forgetChecked();
    // A second call reuses the timer; connecting again would run slot_updateXml twice on each
    // tick.
    if (m_pUpdateTimer == nullptr) {
        m_pUpdateTimer = new QTimer(this);
        connect(m_pUpdateTimer, &QTimer::timeout, this, &MenuAnalysis::slot_updateXml);
    }
    m_pUpdateTimer->start(kFlushIntervalMs);
    return true;
}

void MenuAnalysis::RestartUpdateXmlTimer(int ms)
{
    if (m_pUpdateTimer != nullptr)
        m_pUpdateTimer->start(ms);
}

} // namespace ZORV
