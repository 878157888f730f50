#pragma once
// The item store (object 4): every menu item's current record, in memory and in the item file. Reads come from
// memory; changes are queued and written to "config.xml" by a 1000 ms timer, so a burst of changes costs one
// write. Its operations are virtual so that tests put a store of their own in its place.

#include "zorvobject.h"

#include <QDomDocument>
#include <QHash>
#include <QList>
#include <QMutex>
#include <QPair>
#include <QSet>
#include <QVector>
#include <QTimer>

namespace ZORV {

// An item file as read: its document and its "Items" elements in document order, each with whether it lies inside
// another one.
struct ParsedFile {
    QDomDocument doc;
    QVector<QPair<QDomElement, bool>> items;
};

class MenuAnalysis : public ZorvObject {
    Q_OBJECT

public:
    // Element and attribute names of the item file, in the order of the name table.
    enum XMLELEMENT {
        XML_ITEMS,
        XML_INDEX,
        XML_ICON,
        XML_TAG,
        XML_VALUE,
        XML_ICONEX,
        XML_ROW,
        XML_COL,
        XML_MAX,
        XML_MIN,
        XML_PERBASE,
        XML_PIXVALUE,
        XML_STEP,
        XML_UNIT,
        XML_CHOICE,
        XML_ENABLE,
        XML_ENABLESELECT,
        XML_PARAMS,
        XML_PARAMS1,
        XML_PARAM,
        XML_PARAMNAME,
    };

    MenuAnalysis(ENUM_ObjectIndex index, QWidget* parent);

    bool BuildHandshake(const ZorvObject* peer, QMap<QString, QString> params) override;

    // Loads (or recovers, or creates) the item file and starts its rewrite timer; always true.
    virtual bool initlize();

    // Reads. An index is in range below 3433; an item is present when the store holds its record.
    virtual bool IsEixstItemFromXMLFile(ENUM_MenuIndex index);
    // Copies the item's record into `record`; false, `record` untouched, when the store holds none.
    virtual bool GetMenuItem(ENUM_MenuIndex index, ST_ItemInfo& record);
    virtual bool GetItemCurValue(ENUM_MenuIndex index, QString& value);
    virtual bool GetItemCurChoice(ENUM_MenuIndex index, QString& choice);
    virtual bool GetItemEnable(ENUM_MenuIndex index, bool& enable);

    // Changes. The empty text is refused (as a value, except for item 3077, which may be emptied).
    virtual bool UpdataItemCurValue(ENUM_MenuIndex index, QString value);
    virtual bool UpdataItemCurChoice(ENUM_MenuIndex index, QString choice);
    virtual bool UpdataItemEnable(ENUM_MenuIndex index, bool enable);
    // Stores a changed record; the next rewrite writes it to the file. A record equal to the stored one changes
    // nothing.
    virtual void updataMenuItem(ENUM_MenuIndex index, ST_ItemInfo& record);
    // Adds the record when the store lacks the item; false for an index of 3433 or more.
    virtual bool AddMenuItem(ENUM_MenuIndex index, ST_ItemInfo record);

    // Starts the rewrite timer again with `ms`: the file is written that long after the last call.
    virtual void RestartUpdateXmlTimer(int ms);

    // The three passes of a rewrite: items added, items changed, items removed; each that has work saves the file.
    void updateCacheList();
    void updateActivittyItem();
    void updateDeleteItem();

    // The item file.
    bool LoadXmlFile(QString path);
    bool CheckXmlfileIsVaild(QString path);
    bool IsEixstFile();
    bool CreateMeunFile();
    QDomElement CreateMenuItemConfig(ENUM_MenuIndex index, ST_ItemInfo item);
    bool saveFile();
    void createXmlFileHead(QString data);
    void createRootNode(QString name);
    void createElement(QString name, QString text, QDomElement& parent);
    static bool conditionCheckMenuIndex(ENUM_MenuIndex index);
    static bool conditionCheckString(const QString& text);

    QTimer* m_pUpdateTimer = nullptr; // the rewrite timer; the menu pages restart it on every key

public slots:
    void slot_updateXml();

private:
    void fillNameTable();
    // CheckXmlfileIsVaild, keeping the document it built when `keep` is set: the load that follows the check of the
    // working file at start-up takes it instead of parsing the same bytes again.
    bool checkFile(const QString& path, bool keep);
    void forgetChecked();
    bool present(ENUM_MenuIndex index) const;
    QString name(XMLELEMENT element) const { return m_mapXmlElement.value(element); }
    ST_ItemInfo readItemElement(const QDomElement& element) const;
    // The first "Items" element of each index in document order, the one a rewrite replaces: built at every load,
    // kept with every append, replacement and removal, so that a change finds its element without a walk of the
    // document.
    void indexElements();
    void indexElements(const QVector<QPair<QDomElement, bool>>& items);
    QString fullPath(const QString& file) const { return m_strPath + file; }
    // The texts of an item's simple fields as the file holds them, in the file's order.
    QVector<QPair<XMLELEMENT, QString>> fieldTexts(ENUM_MenuIndex index, const ST_ItemInfo& item);
    // A text as XML can hold it (see xmlText); the first replacement in an item's texts is logged.
    QString writable(ENUM_MenuIndex index, const QString& text);
    QDomElement createParam(ENUM_MenuIndex index, const QString& key, const QString& value);
    // An element of the index: `shaped` when it has the shape the writer gives it and holds `written`.
    struct IndexedElement {
        QDomElement element;
        bool shaped = false;
        ST_ItemInfo written;
    };
    bool writerShape(const QDomElement& element, ENUM_MenuIndex index) const;
    // Makes the element what CreateMenuItemConfig builds for the record, changing only the texts and lists that
    // differ; false, leaving it as it was, when the element does not have the writer's shape (a fresh element
    // then replaces it).
    bool rewriteInPlace(IndexedElement& entry, ENUM_MenuIndex index, const ST_ItemInfo& item);
    // Logs the error line of a failed save and keeps its changes owed to the next flush; false.
    bool saveFailed(const QString& path, const QString& why);
    // Items of the built-in table that the loaded file lacked, taken from the backup, then the factory file, then
    // the table, each logged with where it came from.
    void recoverMissingItems();

    QString m_strConfigFile = QStringLiteral("config.xml");
    QString m_strBackupFile = QStringLiteral("config_backup.xml");
    QString m_strFactoryFile = QStringLiteral("config_factory.xml");
    QString m_strPath;
    QDomDocument m_xmldoc;
    QMap<ENUM_MenuIndex, ST_ItemInfo> m_mapMenuItem;
    QMap<ENUM_MenuIndex, ST_ItemInfo> cacheList;
    QList<ENUM_MenuIndex> m_activityElementList;
    QList<ENUM_MenuIndex> m_deleteItemList;
    QMap<XMLELEMENT, QString> m_mapXmlElement;
    QHash<QString, XMLELEMENT> m_mapElementName; // the reverse of the name table, for the reader
    QHash<int, IndexedElement> m_mapIndexElement; // see indexElements()
    bool m_bNestedItems = false;                 // some "Items" element lies inside another one
    bool m_bSaveOwed = false; // the last save failed: the next flush saves even with nothing new
    QSet<int> m_unwritableReported; // items whose unwritable characters were logged
    QString m_checkedPath; // see checkFile()
    QByteArray m_checkedBytes;
    ParsedFile m_checked;
    QMutex m_mutex;
};

} // namespace ZORV
