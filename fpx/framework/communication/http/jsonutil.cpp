/*
 * Converts JSON text into Qt variant containers and back. The readers parse the text, check the
 * shape of the root or of its "data" member, convert into a local container and only then add to
 * the caller's, so a false return leaves that one unchanged. parseJson keeps objects nested, while
 * parseJson2 flattens them into dotted keys; toJson, through fillData, splits such keys into
 * objects again. getCode and checkJsonFormat look only at the "code" member. There is no shared
 * state.
 */
#include "jsonutil.h"

#include <QByteArray>
#include <QDebug>

#include <cmath>
#include <cstdint>

namespace {

using json = nlohmann::json;

// The document of `text`; false when it is empty or no complete JSON document.
bool parsed(const QString& text, json& document)
{
    // Empty text is an ordinary case, answered without the cost of an exception.
    if (text.isEmpty())
        return false;
    try {
        // The parser throws on malformed text and on anything left over after the document; the
        // assignment is then not reached and the document keeps its old value.
        document = json::parse(text.toUtf8().toStdString());
        return true;
    } catch (...) {
        return false;
    }
}

// The "data" member of an object root (null when absent); false when the root is no object.
bool dataOf(json& document, json& data)
{
    if (!document.is_object())
        return false;
    const auto found = document.find("data");
    // An absent "data" and an explicit null look the same to the caller, which decides whether
    // null is acceptable.
    data = found == document.end() ? json() : *found;
    return true;
}

// A scalar as its variant; false for the kinds that are not scalars (null, object, array).
bool scalar(const json& value, QVariant& out)
{
    switch (value.type()) {
    case json::value_t::string:
        out = QString::fromStdString(value.get<std::string>());
        return true;
    case json::value_t::number_integer:
        out = static_cast<qlonglong>(value.get<long long>());
        return true;
    // The parser stores whole numbers without a minus sign as unsigned, so 5 arrives as qulonglong
    // and -5 as qlonglong. Code that checks the variant's type must expect both.
    case json::value_t::number_unsigned:
        out = static_cast<qulonglong>(value.get<unsigned long long>());
        return true;
    case json::value_t::number_float:
        out = value.get<double>();
        return true;
    case json::value_t::boolean:
        out = value.get<bool>();
        return true;
    default:
        return false;
    }
}

// A number as an int: a fraction truncated toward zero, the low 32 bits of a wider integer.
bool numberAsInt(const json& value, int& out)
{
    // Must come before the next test, because is_number_integer() is true for unsigned numbers as
    // well. 4294967297 keeps its low 32 bits and gives 1.
    if (value.is_number_unsigned()) {
        out = static_cast<int>(static_cast<uint32_t>(value.get<unsigned long long>()));
        return true;
    }
    if (value.is_number_integer()) {
        out = static_cast<int>(static_cast<uint32_t>(static_cast<unsigned long long>(value.get<long long>())));
        return true;
    }
    if (value.is_number_float()) {
        // Truncation goes toward zero: 2.9 gives 2 and -2.9 gives -2.
        const double d = std::trunc(value.get<double>());
        // Outside what a 64-bit integer holds the cast would be undefined; such a code is no code.
        out = std::fabs(d) < 9.2e18 ? static_cast<int>(static_cast<uint32_t>(static_cast<long long>(d))) : 0;
        return true;
    }
    return false;
}

} // namespace

// Builds the nested form: an object becomes a map and an array a list, each as one variant under
// its name. A null matches no branch, so {"a":{"b":1},"c":null} yields an entry for "a" and none
// for "c".
void JsonUtil::parseJson(QMap<QString, QVariant>& map, const QString& name, json& value)
{
    QVariant v;
    if (scalar(value, v)) {
        map.insert(name, v);
    } else if (value.is_object()) {
        QMap<QString, QVariant> members;
        for (auto member = value.begin(); member != value.end(); ++member)
            parseJson(members, QString::fromStdString(member.key()), member.value());
        map.insert(name, members);
    } else if (value.is_array()) {
        QList<QVariant> elements;
        for (json& element : value)
            parseJson(elements, element);
        map.insert(name, elements);
    }
}

// The same conversion for array elements. Nulls are left out here too, so later elements move up:
// [1,null,2] gives a list of two.
void JsonUtil::parseJson(QList<QVariant>& list, json& value)
{
    QVariant v;
    if (scalar(value, v)) {
        list.append(v);
    } else if (value.is_object()) {
        QMap<QString, QVariant> members;
        for (auto member = value.begin(); member != value.end(); ++member)
            parseJson(members, QString::fromStdString(member.key()), member.value());
        list.append(QVariant(members));
    } else if (value.is_array()) {
        QList<QVariant> elements;
        for (json& element : value)
            parseJson(elements, element);
        // The explicit QVariant matters: append() given a QList would add its elements one by one,
        // and [[1,2],3] would become three entries where it should be two.
        list.append(QVariant(elements));
    }
}

// Builds the flat form: an object gets no entry of its own, its members are written into the same
// map under a longer name. For "net", {"ip":"x","port":{"tcp":1}} gives "net.ip" and
// "net.port.tcp". An empty object therefore leaves no trace.
void JsonUtil::parseJson2(QMap<QString, QVariant>& map, const QString& name, json& value)
{
    QVariant v;
    if (scalar(value, v)) {
        map.insert(name, v);
    } else if (value.is_object()) {
        for (auto member = value.begin(); member != value.end(); ++member)
            parseJson2(map, name + QLatin1Char('.') + QString::fromStdString(member.key()), member.value());
    } else if (value.is_array()) {
        // An array ends the flattening: it stays one value under the path reached so far, because
        // paths carry no indexes.
        QList<QVariant> elements;
        for (json& element : value)
            parseJson2(elements, element);
        map.insert(name, elements);
    }
}

void JsonUtil::parseJson2(QList<QVariant>& list, json& value)
{
    QVariant v;
    if (scalar(value, v)) {
        list.append(v);
    } else if (value.is_object()) {
        // An object inside an array gets a map of its own, whose dotted keys start at that object
        // and not at the root.
        QMap<QString, QVariant> members;
        for (auto member = value.begin(); member != value.end(); ++member)
            parseJson2(members, QString::fromStdString(member.key()), member.value());
        list.append(QVariant(members));
    } else if (value.is_array()) {
        QList<QVariant> elements;
        for (json& element : value)
            parseJson2(elements, element);
        list.append(QVariant(elements));
    }
}

bool JsonUtil::fromJsonToMap(const QString& text, QMap<QString, QVariant>& map)
{
    json document, data;
    // Null is accepted beside an object: a reply without "data" counts as read and adds nothing.
    // The other readers of "data" refuse it.
    if (!parsed(text, document) || !dataOf(document, data) || !(data.is_object() || data.is_null()))
        return false;
    QMap<QString, QVariant> read;
    for (auto member = data.begin(); data.is_object() && member != data.end(); ++member)
        parseJson(read, QString::fromStdString(member.key()), member.value());
    // Merges into the caller's map: entries of the same name are replaced, others stay.
    for (auto entry = read.cbegin(); entry != read.cend(); ++entry)
        map.insert(entry.key(), entry.value());
    return true;
}

bool JsonUtil::fromJsonToMapWithoutData(const QString& text, QMap<QString, QVariant>& map)
{
    json document;
    // Here the root itself is the map, so "code" and "data" would appear in it as ordinary
    // entries.
    if (!parsed(text, document) || !document.is_object())
        return false;
    QMap<QString, QVariant> read;
    for (auto member = document.begin(); member != document.end(); ++member)
        parseJson(read, QString::fromStdString(member.key()), member.value());
    for (auto entry = read.cbegin(); entry != read.cend(); ++entry)
        map.insert(entry.key(), entry.value());
    return true;
}

bool JsonUtil::analysisJsonToMap(const QString& text, QMap<QString, QVariant>& map)
{
    return fromJsonToMapWithoutData(text, map);
}

bool JsonUtil::fromJsonToList(const QString& text, QList<QVariant>& list)
{
    json document, data;
    if (!parsed(text, document) || !dataOf(document, data) || !data.is_array())
        return false;
    QList<QVariant> read;
    for (json& element : data)
        parseJson(read, element);
    // This is the overload of append that adds the elements singly, after those already in the
    // list; no nested list is wanted here.
    list.append(read);
    return true;
}

bool JsonUtil::fromJsonToKeyPathMap(const QString& text, QMap<QString, QVariant>& map)
{
    json document, data;
    // Unlike fromJsonToMap, an absent or null "data" is a failure here.
    if (!parsed(text, document) || !dataOf(document, data) || !data.is_object())
        return false;
    QMap<QString, QVariant> read;
    for (auto member = data.begin(); member != data.end(); ++member)
        parseJson2(read, QString::fromStdString(member.key()), member.value());
    for (auto entry = read.cbegin(); entry != read.cend(); ++entry)
        map.insert(entry.key(), entry.value());
    return true;
}

bool JsonUtil::fromJsonToKeyPathMapWithoutData(const QString& text, QMap<QString, QVariant>& map)
{
    json document;
    if (!parsed(text, document) || !document.is_object())
        return false;
    QMap<QString, QVariant> read;
    for (auto member = document.begin(); member != document.end(); ++member)
        parseJson2(read, QString::fromStdString(member.key()), member.value());
    for (auto entry = read.cbegin(); entry != read.cend(); ++entry)
        map.insert(entry.key(), entry.value());
    return true;
}

bool JsonUtil::fromJsonToKeyPathList(const QString& text, QList<QVariant>& list)
{
    json document, data;
    if (!parsed(text, document) || !dataOf(document, data) || !data.is_array())
        return false;
    QList<QVariant> read;
    // Elements that are objects become maps with dotted keys; elements that are scalars or arrays
    // come out as in fromJsonToList, apart from objects deeper inside.
    for (json& element : data)
        parseJson2(read, element);
    list.append(read);
    return true;
}

bool JsonUtil::fromJsonToKeyPathListWithoutData(const QString& text, QList<QVariant>& list)
{
    json document;
    // This reader takes an array as the root, while the others need an object there.
    if (!parsed(text, document) || !document.is_array())
        return false;
    QList<QVariant> read;
    for (json& element : document)
        parseJson2(read, element);
    list.append(read);
    return true;
}

// Zero stands both for a code of 0 and for one that cannot be read: bad text, no "code" member, or
// a code that is no number, such as "5" in quotes. checkJsonFormat tells these cases apart.
int JsonUtil::getCode(const QString& text)
{
    json document;
    if (!parsed(text, document) || !document.is_object())
        return 0;
    const auto code = document.find("code");
    int value = 0;
    if (code == document.end() || !numberAsInt(*code, value))
        return 0;
    return value;
}

bool JsonUtil::checkJsonFormat(const QString& text)
{
    json document;
    if (!parsed(text, document) || !document.is_object())
        return false;
    const auto code = document.find("code");
    int value = -1;
    // True needs a code that is present, numeric and zero, so a missing code fails here although
    // getCode gives 0 for it.
    return code != document.end() && numberAsInt(*code, value) && value == 0;
}

// Chooses the JSON kind by the exact type the variant holds, and replaces whatever the target held
// before.
void JsonUtil::fillData(json& target, const QVariant& value)
{
    switch (value.userType()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
        target = static_cast<long long>(value.toLongLong());
        break;
    case QMetaType::UInt:
    case QMetaType::ULongLong:
        target = static_cast<unsigned long long>(value.toULongLong());
        break;
    case QMetaType::Double:
        target = value.toDouble();
        break;
    case QMetaType::Bool:
        target = value.toBool();
        break;
    case QMetaType::QString:
        target = value.toString().toStdString();
        break;
    case QMetaType::QByteArray: {
        target = json::array();
        // Bytes go out as an array of numbers from 0 to 255. Without the step through unsigned
        // char, a byte of 0xFF could be sign-extended where char is signed; with it, the bytes 01
        // FF give [1,255].
        for (char byte : value.toByteArray())
            target.push_back(static_cast<unsigned>(static_cast<unsigned char>(byte)));
        break;
    }
    case QMetaType::QStringList: {
        target = json::array();
        for (const QString& s : value.toStringList())
            target.push_back(s.toStdString());
        break;
    }
    case QMetaType::QVariantList: {
        target = json::array();
        for (const QVariant& element : value.toList()) {
            // An element of an unsupported type is added as null, so the positions of the others
            // are kept.
            json item;
            fillData(item, element);
            target.push_back(item);
        }
        break;
    }
    case QMetaType::QVariantMap: {
        target = json();
        // QMap iterates in key order, so "a" comes before "a.b". The shorter key has its value in
        // place by the time the deeper one is tried, which the path form of fillData relies on.
        const QMap<QString, QVariant> map = value.toMap();
        for (auto entry = map.cbegin(); entry != map.cend(); ++entry)
            fillData(target, entry.key().split(QLatin1Char('.')), 0, entry.value());
        break;
    }
    default: // float, dates, an invalid variant, ...
        target = json();
        break;
    }
}

// Follows the path from index down to its last name and writes the value there. The index must be
// below the path's size; split() gives at least one part, even for an empty key, so starting at 0
// is valid.
void JsonUtil::fillData(json& target, const QStringList& path, int index, const QVariant& value)
{
    // Null passes because a member just created is null and turns into an object at the first name
    // written into it.
    if (!target.is_null() && !target.is_object()) {
        // A key that runs through another key's value ("a" beside "a.b"): the deeper one has nowhere to go.
        qDebug().noquote() << "JsonUtil: key path" << path.join(QLatin1Char('.')) << "crosses a value; left out";
        return;
    }
    // Finds the member or creates it, so "net.ip" and "net.port" end up in one "net" object.
    json& member = target[path.at(index).toStdString()];
    if (index + 1 == path.size())
        fillData(member, value);
    else
        fillData(member, path, index + 1, value);
}

QString JsonUtil::toJson(const QVariant& value)
{
    json document;
    fillData(document, value);
    // With replace, invalid UTF-8 would become the replacement character, so such text does not
    // make this call throw.
    return QString::fromStdString(document.dump(-1, ' ', false, json::error_handler_t::replace));
}

// Wrapped in a variant, the map takes the QVariantMap branch of fillData, where its dotted keys
// are split.
QString JsonUtil::toJson(const QMap<QString, QVariant>& map) { return toJson(QVariant(map)); }
