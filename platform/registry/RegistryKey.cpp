/*
 * Searches and edits a registry tree in memory and converts it to and from the JSON of the store
 * file. Lookups are linear scans that ignore case, and new entries are appended, so the order of
 * creation survives in the file. Adding a value or subkey searches first, which keeps the names
 * among siblings unique. A value's type code decides which field of Value carries its data, so
 * dataToJson and dataFromJson must treat each type alike.
 */
#include "RegistryKey.h"

#include <QJsonArray>

#include <algorithm>

using namespace Qt::Literals::StringLiterals;

namespace qx::platform::registry {

namespace {

bool sameName(const QString &a, const QString &b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

// Works for values and subkeys, const or not, since an entry needs only a name. Gives end() when
// nothing matches.
template<typename List>
auto findNamed(List &list, const QString &name)
{
    return std::find_if(list.begin(), list.end(), [&](const auto &entry) {
        return sameName(entry.name, name);
    });
}

// keep-in-sync: registry-file-format
QJsonValue dataToJson(const Value &v)
{
    switch (v.type) {
    case ValueType::String:
    case ValueType::ExpandString:
        return v.text;
    case ValueType::MultiString:
        return QJsonArray::fromStringList(v.strings);
    case ValueType::Dword:
        // A double holds every 32-bit integer exactly. The cast drops higher bits: 0x100000001 is
        // written as 1.
        return double(quint32(v.number));
    case ValueType::Qword:
        return QString::number(v.number); // a JSON number would lose bits above 2^53
    default:
        // Types without a case of their own are kept as the hex text of their bytes: 0x01 0xFF
        // becomes "01ff".
        return QString::fromLatin1(v.bytes.toHex());
    }
}

// Expects v->type to be set and the data fields to be empty, since strings are appended. False
// when the JSON kind does not suit the type.
bool dataFromJson(const QJsonValue &data, Value *v)
{
    switch (v->type) {
    case ValueType::String:
    case ValueType::ExpandString:
        if (!data.isString())
            return false;
        v->text = data.toString();
        return true;
    case ValueType::MultiString:
        if (!data.isArray())
            return false;
        for (const QJsonValue &s : data.toArray())
            v->strings.append(s.toString());
        return true;
    case ValueType::Dword:
        if (!data.isDouble())
            return false;
        v->number = quint32(data.toDouble());
        return true;
    case ValueType::Qword: {
        bool ok = false;
        // A JSON value that is no string reads as empty text here, which fails the conversion just
        // as non-decimal text does.
        v->number = data.toString().toULongLong(&ok);
        return ok;
    }
    default:
        if (!data.isString())
            return false;
        v->bytes = QByteArray::fromHex(data.toString().toLatin1());
        return true;
    }
}

} // namespace

RegistryKey *RegistryKey::subkey(const QString &subkeyName)
{
    const auto it = findNamed(subkeys, subkeyName);
    return it == subkeys.end() ? nullptr : &*it;
}

const RegistryKey *RegistryKey::subkey(const QString &subkeyName) const
{
    const auto it = findNamed(subkeys, subkeyName);
    return it == subkeys.end() ? nullptr : &*it;
}

// The reference points into the subkeys vector, so adding or removing another subkey of this key
// can invalidate it.
RegistryKey &RegistryKey::subkeyOrNew(const QString &subkeyName)
{
    if (RegistryKey *existing = subkey(subkeyName))
        return *existing;
    subkeys.push_back(RegistryKey{subkeyName, {}, {}});
    return subkeys.back();
}

bool RegistryKey::removeSubkey(const QString &subkeyName)
{
    const auto it = findNamed(subkeys, subkeyName);
    if (it == subkeys.end())
        return false;
    // Everything below the subkey goes with it. The rule that a key with subkeys stays is kept by
    // the caller, deleteKey.
    subkeys.erase(it);
    return true;
}

const Value *RegistryKey::value(const QString &valueName) const
{
    const auto it = findNamed(values, valueName);
    return it == values.end() ? nullptr : &it->value;
}

void RegistryKey::setValue(const QString &valueName, const Value &value)
{
    const auto it = findNamed(values, valueName);
    if (it == values.end())
        values.push_back({valueName, value});
    else
        it->value = value; // the name keeps its first spelling, as the platform does
}

bool RegistryKey::removeValue(const QString &valueName)
{
    const auto it = findNamed(values, valueName);
    if (it == values.end())
        return false;
    values.erase(it);
    return true;
}

// Recurses through the whole branch. Empty lists are still written as empty arrays, because
// fromJson refuses a key that lacks either one.
QJsonObject RegistryKey::toJson() const
{
    QJsonArray valueArray;
    for (const NamedValue &v : values) {
        valueArray.append(QJsonObject{{u"name"_s, v.name},
                                      {u"type"_s, double(quint32(v.value.type))},
                                      {u"data"_s, dataToJson(v.value)}});
    }
    QJsonArray keyArray;
    for (const RegistryKey &k : subkeys)
        keyArray.append(k.toJson());
    return QJsonObject{{u"name"_s, name}, {u"values"_s, valueArray}, {u"keys"_s, keyArray}};
}

// One bad entry at any depth fails the whole tree. Skipping it instead would lose that entry for
// good at the next write.
bool RegistryKey::fromJson(const QJsonObject &object, RegistryKey *key)
{
    if (!object.value(u"name"_s).isString() || !object.value(u"values"_s).isArray()
        || !object.value(u"keys"_s).isArray())
        return false;
    key->name = object.value(u"name"_s).toString();
    key->values.clear();
    key->subkeys.clear();
    for (const QJsonValue &entry : object.value(u"values"_s).toArray()) {
        const QJsonObject o = entry.toObject();
        if (!o.value(u"name"_s).isString() || !o.value(u"type"_s).isDouble())
            return false;
        NamedValue v{o.value(u"name"_s).toString(), {}};
        // Codes without an enumerator are valid here, as the enum has a fixed underlying type;
        // their data takes the hex branch. The type must be set before dataFromJson, which chooses
        // by it.
        v.value.type = ValueType(quint32(o.value(u"type"_s).toDouble()));
        if (!dataFromJson(o.value(u"data"_s), &v.value))
            return false;
        key->values.push_back(std::move(v));
    }
    for (const QJsonValue &entry : object.value(u"keys"_s).toArray()) {
        RegistryKey sub;
        if (!entry.isObject() || !fromJson(entry.toObject(), &sub))
            return false;
        key->subkeys.push_back(std::move(sub));
    }
    return true;
}

} // namespace qx::platform::registry
