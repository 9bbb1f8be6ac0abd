// The resource name under which a picture's bytes are kept in a document.
#pragma once

#include <QCryptographicHash>
#include <QString>

namespace qx::platform {

// Named by content: the same picture twice is stored once.
inline QString imageResourceName(const QByteArray &encoded)
{
    return QStringLiteral("qximg/")
           + QString::fromLatin1(
                   QCryptographicHash::hash(encoded, QCryptographicHash::Sha1).toHex());
}

} // namespace qx::platform
