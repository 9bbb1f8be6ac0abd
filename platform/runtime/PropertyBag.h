// The forms runtime's property bag: named values of a few kinds that become one byte array and
// are rebuilt from it. The tags files of the memo tree hold one bag each.
//
// Byte layout of Contents() (all numbers little-endian):
//   "QXPB"                      magic, 4 bytes
//   version                     1 byte, 1
//   entry count                 4 bytes, unsigned
//   per entry, in writing order:
//     key length                2 bytes, 1 to MaxKeyBytes
//     key                       UTF-8
//     kind                      1 byte (Kind)
//     value                     Int16 2 bytes, Int32 4 bytes, Double 8 bytes (IEEE 754);
//                               String 4-byte length + UTF-8, Bytes 4-byte length + bytes
// Nothing follows the last entry. Keys are unique without regard to case.
#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

namespace qx::platform {

class PropertyBag final
{
public:
    enum class Kind : quint8 { Int16 = 2, Int32 = 3, Double = 5, String = 8, Bytes = 17 };

    // Limits of contents that setContents accepts.
    static constexpr qsizetype MaxContentsBytes = 64 * 1024 * 1024;
    static constexpr int MaxKeyBytes = 255;

    // Stores value under name, replacing an earlier value of that name in its place. The kind
    // follows the variant: short (qint16), int, double, QString, QByteArray (a picture is
    // stored as the bytes of its file); any other type is stored as its text.
    void WriteProperty(const QString &name, const QVariant &value);
    // The value under name (without regard to case), or defaultValue when there is none.
    QVariant ReadProperty(const QString &name, const QVariant &defaultValue = {}) const;
    bool contains(const QString &name) const;
    int count() const { return int(m_entries.size()); }
    // The names in writing order, as they were written.
    QStringList keys() const;

    QByteArray Contents() const;
    // Replaces everything with the bag that bytes hold. Bytes that hold no bag (damaged, cut
    // short, a length beyond what follows, a repeated key, past the limits) raise ComError 13
    // and leave the bag as it was.
    void setContents(const QByteArray &bytes);

private:
    struct Entry
    {
        QString name;
        QVariant value;
    };
    qsizetype indexOf(const QString &name) const;

    QList<Entry> m_entries;
    QHash<QString, qsizetype> m_index; // case-folded name -> entry
};

} // namespace qx::platform
