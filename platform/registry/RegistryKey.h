// One key of the registry tree, with its values and subkeys; names compare case-insensitively.
#pragma once

#include "RegistryValue.h"

#include <QJsonObject>

#include <vector>

namespace qx::platform::registry {

struct RegistryKey
{
    QString name; // spelled as it was first created
    std::vector<NamedValue> values;
    std::vector<RegistryKey> subkeys;

    RegistryKey *subkey(const QString &subkeyName);
    const RegistryKey *subkey(const QString &subkeyName) const;
    RegistryKey &subkeyOrNew(const QString &subkeyName);
    bool removeSubkey(const QString &subkeyName);

    const Value *value(const QString &valueName) const;
    void setValue(const QString &valueName, const Value &value);
    bool removeValue(const QString &valueName);

    // keep-in-sync: registry-file-format
    QJsonObject toJson() const;
    // False when the object is not a key of our format; key is then undefined.
    static bool fromJson(const QJsonObject &object, RegistryKey *key);
};

} // namespace qx::platform::registry
