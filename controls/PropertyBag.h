// A control's saved design values by name: only values that differ from their default are
// kept, and a missing name reads as its default. Hosts store the bag with their window.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantMap>

#include <optional>

namespace qx {

class PropertyBag final
{
public:
    // The stored value, or defaultValue when name was not written.
    QVariant ReadProperty(const QString &name, const QVariant &defaultValue = {}) const;
    // Stores value, or forgets name when value equals defaultValue.
    void WriteProperty(const QString &name,
                       const QVariant &value,
                       const QVariant &defaultValue = {});

    bool contains(const QString &name) const { return m_values.contains(name); }
    QStringList names() const { return m_values.keys(); }
    bool isEmpty() const { return m_values.isEmpty(); }

    // A versioned binary form for the host's saved design; nullopt for bytes that are not one.
    QByteArray toBytes() const;
    static std::optional<PropertyBag> fromBytes(const QByteArray &bytes);

private:
    QVariantMap m_values;
};

} // namespace qx
