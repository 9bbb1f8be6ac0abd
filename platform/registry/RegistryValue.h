// One typed registry value, and the outcome of a registry operation.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace qx::platform::registry {

// The platform's value type codes; any other code may be stored too (as raw bytes).
enum class ValueType : quint32 {
    None = 0,
    String = 1,
    ExpandString = 2,
    Binary = 3,
    Dword = 4,
    DwordBigEndian = 5,
    Link = 6,
    MultiString = 7,
    Qword = 11,
};

struct Value
{
    ValueType type = ValueType::None;
    QString text;        // String, ExpandString (unexpanded)
    QStringList strings; // MultiString
    quint64 number = 0;  // Dword (32 bits), Qword
    QByteArray bytes;    // Binary and every other type

    static Value string(const QString &text) { return {ValueType::String, text, {}, 0, {}}; }
    static Value expandString(const QString &text)
    {
        return {ValueType::ExpandString, text, {}, 0, {}};
    }
    static Value multiString(const QStringList &strings)
    {
        return {ValueType::MultiString, {}, strings, 0, {}};
    }
    static Value dword(quint32 number) { return {ValueType::Dword, {}, {}, number, {}}; }
    static Value qword(quint64 number) { return {ValueType::Qword, {}, {}, number, {}}; }
    static Value binary(const QByteArray &bytes) { return {ValueType::Binary, {}, {}, 0, bytes}; }
    static Value raw(ValueType type, const QByteArray &bytes) { return {type, {}, {}, 0, bytes}; }

    bool operator==(const Value &) const = default;
};

struct NamedValue
{
    QString name; // empty: the key's unnamed default value
    Value value;
};

enum class Status {
    Ok,
    NotFound, // the key or the value does not exist
    Refused,  // not allowed: a malformed path, an unsupported root, a key that still has subkeys
    Failed,   // the store could not be read or written (I/O, damaged file, lock timeout)
};

template<typename T>
struct Lookup
{
    Status status = Status::NotFound;
    T value{};

    bool ok() const { return status == Status::Ok; }
};

} // namespace qx::platform::registry
