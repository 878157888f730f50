#include "menuanalysis.h"

#include "devicepath.h"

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

constexpr int kFlushIntervalMs = 1000;
constexpr int kIndent = 4;
// The one item whose value may be emptied (the right-eye start of the 3D emitter).
constexpr ENUM_MenuIndex kItemThatMayBeEmpty = static_cast<ENUM_MenuIndex>(3077);

QString now() { return QTime::currentTime().toString(QStringLiteral("hh:mm:ss.zzz")); }

// The whole file replaced or left as it was: the bytes go to a temporary file that is renamed over the old one
// only once they are all on disk, so an interrupted write never leaves half a file.
bool writeWhole(const QString& path, const QByteArray& bytes)
{
    QSaveFile file(path);
    // Unbuffered: a failed write is seen at the write itself, not lost in a flush at commit.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return false;
    if (file.write(bytes) != bytes.size()) {
        file.cancelWriting();
        file.commit();
        return false;
    }
    return file.commit();
}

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
// elements (the indentation) is not kept.
bool parseDocument(const QByteArray& bytes, QDomDocument& doc, QString& error, int& line, int& column)
{
    QXmlStreamReader reader(bytes);
    QDomDocument built;
    QDomNode parent; // null at the top: the document itself (a new document has no node to copy yet)
    QString pendingBlank;   // white space met inside the current element
    bool hadChild = false;  // the current element holds elements
    while (!reader.atEnd()) {
        switch (reader.readNext()) {
        case QXmlStreamReader::StartDocument:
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
            parent = e;
            pendingBlank.clear();
            hadChild = false;
            break;
        }
        case QXmlStreamReader::EndElement:
            if (!hadChild && !pendingBlank.isEmpty() && !parent.hasChildNodes())
                parent.appendChild(built.createTextNode(pendingBlank));
            pendingBlank.clear();
            parent = parent.parentNode();
            hadChild = true;
            break;
        case QXmlStreamReader::Characters: {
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
    doc = built;
    return true;
}

// Well-formed XML 1.0 as a validating reader such as xmllint sees it: the bytes are valid UTF-8, every element
// is closed in order, no attribute is given twice, one root element. With `doc`, the document is built as well.
bool wellFormed(const QByteArray& bytes, QString& why, QDomDocument* doc = nullptr)
{
    QTextCodec::ConverterState state;
    QTextCodec::codecForName("UTF-8")->toUnicode(bytes.constData(), bytes.size(), &state);
    if (state.invalidChars != 0 || state.remainingChars != 0) {
        why = QStringLiteral("not UTF-8");
        return false;
    }
    if (doc != nullptr) {
        int line = 0;
        int column = 0;
        if (!parseDocument(bytes, *doc, why, line, column)) {
            why += QStringLiteral(" at line ") + QString::number(line);
            return false;
        }
        if (doc->documentElement().isNull()) {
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
    m_mapElementName.clear();
    for (auto it = m_mapXmlElement.cbegin(); it != m_mapXmlElement.cend(); ++it)
        m_mapElementName.insert(it.value(), it.key());
}

bool MenuAnalysis::BuildHandshake(const ZorvObject*, QMap<QString, QString>) { return true; }

bool MenuAnalysis::conditionCheckMenuIndex(ENUM_MenuIndex index)
{
    return index >= 0 && index < ENUM_MENUINDEX_NONE;
}

bool MenuAnalysis::conditionCheckString(const QString& text) { return !text.isEmpty(); }

bool MenuAnalysis::present(ENUM_MenuIndex index) const
{
    const auto it = m_mapMenuItem.constFind(index);
    return conditionCheckMenuIndex(index) && it != m_mapMenuItem.constEnd() && it->Index == index;
}

// ---------------------------------------------------------------------------------------------------------------
// Reads

bool MenuAnalysis::IsEixstItemFromXMLFile(ENUM_MenuIndex index) { return present(index); }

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
    if (!conditionCheckString(value) && index != kItemThatMayBeEmpty)
        return false;
    if (!present(index))
        return false;
    ST_ItemInfo record = m_mapMenuItem.value(index);
    if (record.strCurValue != value) {
        record.strCurValue = value;
        updataMenuItem(index, record);
    }
    return true;
}

bool MenuAnalysis::UpdataItemCurChoice(ENUM_MenuIndex index, QString choice)
{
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
    QMutexLocker lock(&m_mutex);
    const auto it = m_mapMenuItem.constFind(index);
    if (it != m_mapMenuItem.constEnd() && *it == record)
        return;
    m_mapMenuItem.insert(index, record);
    m_activityElementList.append(index);
}

bool MenuAnalysis::AddMenuItem(ENUM_MenuIndex index, ST_ItemInfo record)
{
    if (!conditionCheckMenuIndex(index))
        return false;
    if (present(index))
        return true;
    m_mapMenuItem.insert(index, record);
    cacheList.insert(index, record);
    return true;
}

// ---------------------------------------------------------------------------------------------------------------
// Rewrite

void MenuAnalysis::slot_updateXml()
{
    if (!cacheList.isEmpty()) {
        qDebug() << "slot_updateXml updateCacheList";
        updateCacheList();
    }
    if (!m_activityElementList.isEmpty()) {
        qDebug() << "slot_updateXml m_activityElementList";
        qDebug().noquote() << now();
        updateActivittyItem();
    }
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
            m_mapIndexElement.insert(it.key(), element);
    }
    cacheList.clear();
    saveFile();
}

void MenuAnalysis::updateActivittyItem()
{
    if (m_activityElementList.isEmpty())
        return;
    {
        QMutexLocker lock(&m_mutex);
        for (const ENUM_MenuIndex index : qAsConst(m_activityElementList)) {
            const auto found = m_mapIndexElement.find(index);
            if (found == m_mapIndexElement.end()) {
                qDebug() << "Xml No this Index:" << index;
                continue;
            }
            const QDomElement fresh = CreateMenuItemConfig(index, m_mapMenuItem.value(index));
            found->parentNode().replaceChild(fresh, *found);
            *found = fresh;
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
        for (int i = elements.count() - 1; i >= 0; --i) {
            QDomElement e = elements.at(i).toElement();
            if (e.attribute(name(XML_INDEX)).toInt() == index)
                e.parentNode().removeChild(e);
        }
    }
    m_deleteItemList.clear();
    indexElements();
    saveFile();
}

// ---------------------------------------------------------------------------------------------------------------
// Item file: writing

void MenuAnalysis::createXmlFileHead(QString data)
{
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
    e.appendChild(m_xmldoc.createTextNode(text));
    parent.appendChild(e);
}

QDomElement MenuAnalysis::CreateMenuItemConfig(ENUM_MenuIndex index, ST_ItemInfo item)
{
    QDomElement e = m_xmldoc.createElement(name(XML_ITEMS));
    e.setAttribute(name(XML_INDEX), QString::number(index));
    const QString yes = QStringLiteral("true");
    const QString no = QStringLiteral("false");
    createElement(name(XML_ICON), item.Icon, e);
    createElement(name(XML_TAG), item.Tag, e);
    createElement(name(XML_VALUE), item.strCurValue, e);
    createElement(name(XML_ICONEX), item.IconEx, e);
    createElement(name(XML_ROW), QString::number(item.Row), e);
    createElement(name(XML_COL), QString::number(item.Col), e);
    createElement(name(XML_MAX), item.Max, e);
    createElement(name(XML_MIN), item.Min, e);
    createElement(name(XML_PERBASE), item.strPerBase, e);
    createElement(name(XML_PIXVALUE), item.strPixValue, e);
    createElement(name(XML_STEP), item.Step, e);
    createElement(name(XML_UNIT), item.Unit, e);
    createElement(name(XML_CHOICE), item.Choice, e);
    createElement(name(XML_ENABLE), item.Enable ? yes : no, e);
    createElement(name(XML_ENABLESELECT), item.EnableSelect ? yes : no, e);
    const auto addMap = [&](XMLELEMENT mapName, const QMap<QString, QString>& map) {
        QDomElement m = m_xmldoc.createElement(name(mapName));
        for (auto it = map.cbegin(); it != map.cend(); ++it) { // QMap: keys in ascending text order
            QDomElement p = m_xmldoc.createElement(name(XML_PARAM));
            p.setAttribute(name(XML_PARAMNAME), it.key());
            p.appendChild(m_xmldoc.createTextNode(it.value()));
            m.appendChild(p);
        }
        e.appendChild(m);
    };
    addMap(XML_PARAMS, item.Params);
    addMap(XML_PARAMS1, item.Params1);
    return e;
}

bool MenuAnalysis::CreateMeunFile()
{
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
    if (!writeWhole(config, m_xmldoc.toByteArray(kIndent)))
        return false;
    // The backup is refreshed only from a complete working file, so one of the two is always a whole write.
    copyWhole(config, fullPath(m_strBackupFile));
    ::sync();
    qDebug().noquote() << now();
    return true;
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
    QDomDocument doc;
    if (!wellFormed(bytes, why, keep ? &doc : nullptr)) {
        qDebug().noquote() << "setContent config file failed" << path << why;
        return false;
    }
    if (keep) {
        m_checkedPath = path;
        m_checkedBytes = bytes;
        m_checkedDoc = doc;
    }
    qDebug().noquote() << "Open config file sucessful, and the xml file: " << path << "is valid...";
    return true;
}

void MenuAnalysis::forgetChecked()
{
    m_checkedPath.clear();
    m_checkedBytes.clear();
    m_checkedDoc = QDomDocument();
}

bool MenuAnalysis::IsEixstFile()
{
    const QString config = fullPath(m_strConfigFile);
    const QString backup = fullPath(m_strBackupFile);
    const QString factory = fullPath(m_strFactoryFile);
    if (checkFile(config, true)) { // the load that follows takes the document built here
        if (!CheckXmlfileIsVaild(backup)) {
            qDebug().noquote() << "item file recovery:" << m_strBackupFile << "made again from" << m_strConfigFile;
            copyWhole(config, backup);
            ::sync();
        }
        return true;
    }
    if (CheckXmlfileIsVaild(backup)) {
        qDebug().noquote() << "item file recovery:" << m_strConfigFile << "recovered from" << m_strBackupFile;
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
            if (!key.isEmpty())
                map.insert(key, p.text());
        }
    };
    const auto readFlag = [&](const QString& text, bool& flag, const char* what) {
        if (text == QLatin1String("false"))
            flag = false;
        else if (text == QLatin1String("true"))
            flag = true;
        else
            qDebug().noquote() << what << text;
    };
    for (QDomElement child = element.firstChildElement(); !child.isNull(); child = child.nextSiblingElement()) {
        const auto known = m_mapElementName.constFind(child.tagName());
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

QVector<QDomElement> MenuAnalysis::indexElements()
{
    m_mapIndexElement.clear();
    m_bNestedItems = false;
    QVector<QDomElement> all;
    const QString attribute = name(XML_INDEX);
    auto visit = [&](const QDomElement& e, bool inside) {
        const int index = e.attribute(attribute).toInt();
        if (!m_mapIndexElement.contains(index))
            m_mapIndexElement.insert(index, e);
        m_bNestedItems = m_bNestedItems || inside;
        all.append(e);
    };
    forEachNamed(m_xmldoc, name(XML_ITEMS), false, visit);
    return all;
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
    QDomDocument doc;
    QString errorStr;
    int errorLine = 0;
    int errorCol = 0;
    const bool checked = path == m_checkedPath && bytes == m_checkedBytes;
    if (checked)
        doc = m_checkedDoc;
    forgetChecked();
    if (!checked && !parseDocument(bytes, doc, errorStr, errorLine, errorCol)) {
        qDebug().noquote() << "m_xmldoc open fail!" << path << "errorStr:" << errorStr << ",errorLine" << errorLine
                           << "errorCol" << errorCol;
        return false;
    }
    file.close();
    if (doc.isNull()) {
        qDebug() << "xml file is null";
        return false;
    }
    m_xmldoc = doc;
    QVector<QDomElement> elements = indexElements();
    if (!elements.isEmpty() && elements.first() == m_xmldoc.documentElement())
        elements.removeFirst(); // the items are those below the root
    qDebug() << "xmlNodeList.count()" << elements.size();
    for (const QDomElement& e : qAsConst(elements)) {
        const ST_ItemInfo record = readItemElement(e);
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
        QDomDocument doc;
        QString error;
        int line = 0;
        int column = 0;
        if (!CheckXmlfileIsVaild(path) || !f.open(QIODevice::ReadOnly)
            || !parseDocument(f.readAll(), doc, error, line, column))
            return items;
        const QDomNodeList elements = doc.documentElement().elementsByTagName(name(XML_ITEMS));
        for (int i = 0; i < elements.count(); ++i) {
            const ST_ItemInfo record = readItemElement(elements.at(i).toElement());
            if (!items.contains(record.Index)) // the first element of an index is the one a rewrite keeps
                items.insert(record.Index, record);
        }
        return items;
    };
    const QMap<ENUM_MenuIndex, ST_ItemInfo> backup = itemsOf(m_strBackupFile);
    const QMap<ENUM_MenuIndex, ST_ItemInfo> factory = itemsOf(m_strFactoryFile);
    QStringList fromBackup, fromFactory, fromTable;
    for (const ENUM_MenuIndex index : qAsConst(missing)) {
        if (backup.contains(index) && backup.value(index).Index == index) {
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
    m_strPath = QString::fromStdString(zorv::devicePath("/usr/zorv/etc/fpx/config/"));
    const QString config = fullPath(m_strConfigFile);
    qDebug().noquote() << "xml path:" << config;
    if (IsEixstFile()) {
        if (LoadXmlFile(config))
            recoverMissingItems();
        else
            qDebug().noquote() << "LoadXmlFile fail!" << config;
    } else {
        CreateMeunFile();
        for (auto it = g_MenuXmlConfig.cbegin(); it != g_MenuXmlConfig.cend(); ++it) {
            if (!present(it.key()))
                AddMenuItem(it.key(), it.value());
        }
        slot_updateXml();
        copyWhole(config, fullPath(m_strFactoryFile));
        ::sync();
    }
    forgetChecked();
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
