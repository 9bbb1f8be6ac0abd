// A publisher key pair of the test's own, to sign version files as the publisher would.
#pragma once

#include <core/UpdateSignature.h>

#include <QByteArray>
#include <QFile>
#include <QString>

#include <sodium.h>

#include <stdexcept>

namespace qx::test {

class UpdateSigningKey
{
public:
    UpdateSigningKey()
    {
        if (sodium_init() < 0)
            throw std::runtime_error("libsodium cannot start");
        m_public.resize(crypto_sign_PUBLICKEYBYTES);
        m_secret.resize(crypto_sign_SECRETKEYBYTES);
        crypto_sign_keypair(bytes(m_public), bytes(m_secret));
    }

    QByteArray publicKey() const { return m_public; }
    // The key as 64 hex digits, as a key file in the program folder holds it.
    QString publicKeySetting() const { return QString::fromLatin1(m_public.toHex()); }

    QByteArray sign(const QByteArray &message) const
    {
        QByteArray signature(crypto_sign_BYTES, '\0');
        crypto_sign_detached(bytes(signature),
                             nullptr,
                             reinterpret_cast<const unsigned char *>(message.constData()),
                             static_cast<unsigned long long>(message.size()),
                             reinterpret_cast<const unsigned char *>(m_secret.constData()));
        return signature;
    }

    // Writes path + ".sig" for the file's present bytes.
    bool signFile(const QString &path) const
    {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            return false;
        QFile signature(path + QStringLiteral(".sig"));
        return signature.open(QIODevice::WriteOnly | QIODevice::Truncate)
               && signature.write(sign(file.readAll())) == crypto_sign_BYTES;
    }

private:
    static unsigned char *bytes(QByteArray &array)
    {
        return reinterpret_cast<unsigned char *>(array.data());
    }

    QByteArray m_public;
    QByteArray m_secret;
};

// The key this test binary's programs check updates with, for as long as it lives.
class UsedPublisherKey
{
public:
    explicit UsedPublisherKey(const UpdateSigningKey &key)
    {
        UpdateSignature::SetTestPublisherKey(key.publicKey());
    }
    ~UsedPublisherKey() { UpdateSignature::SetTestPublisherKey({}); }
    UsedPublisherKey(const UsedPublisherKey &) = delete;
    UsedPublisherKey &operator=(const UsedPublisherKey &) = delete;
};

} // namespace qx::test
