#pragma once
// JSON text to and from Qt's variant containers. A reply is an object with "code" (0 for success) and "data" (the
// payload); the "WithoutData" readers take the root itself. Objects are read either nested (maps in maps) or
// flattened into dotted key paths ("a.b"), and maps are written back from key paths. Failures are reported only
// by the results, never by an exception.

#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <nlohmann/json.hpp>

class JsonUtil {
public:
    JsonUtil() = delete;

    // Each adds to what the container holds (an entry of the same name is replaced, list elements appended);
    // false, the container untouched, when the text is no JSON or its shape is not the one named.
    static bool fromJsonToMap(const QString& text, QMap<QString, QVariant>& map);
    static bool fromJsonToMapWithoutData(const QString& text, QMap<QString, QVariant>& map);
    static bool analysisJsonToMap(const QString& text, QMap<QString, QVariant>& map);
    static bool fromJsonToList(const QString& text, QList<QVariant>& list);
    static bool fromJsonToKeyPathMap(const QString& text, QMap<QString, QVariant>& map);
    static bool fromJsonToKeyPathMapWithoutData(const QString& text, QMap<QString, QVariant>& map);
    static bool fromJsonToKeyPathList(const QString& text, QList<QVariant>& list);
    static bool fromJsonToKeyPathListWithoutData(const QString& text, QList<QVariant>& list);

    // The root's "code" as an int; 0 when there is none.
    static int getCode(const QString& text);
    // Whether the root's "code" is a number that is the int 0.
    static bool checkJsonFormat(const QString& text);

    // Compact JSON of a value; a map is written as the object of its key paths ("null" when empty).
    static QString toJson(const QVariant& value);
    static QString toJson(const QMap<QString, QVariant>& map);

private:
    using json = nlohmann::json;

    static void parseJson(QMap<QString, QVariant>& map, const QString& name, json& value);
    static void parseJson(QList<QVariant>& list, json& value);
    static void parseJson2(QMap<QString, QVariant>& map, const QString& name, json& value);
    static void parseJson2(QList<QVariant>& list, json& value);
    static void fillData(json& target, const QVariant& value);
    static void fillData(json& target, const QStringList& path, int index, const QVariant& value);
};
