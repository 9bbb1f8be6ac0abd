// The text scrambler of Global: a reversible character-by-character shift of short secrets that
// must be read back (the client configuration line). Passwords are hashed instead
// (DatabasePassword.h); the password set is kept to read values scrambled before.
#pragma once

#include <QString>

#include <array>

namespace qx::Global {

struct ScramblerParameters
{
    qint16 shift = 1;
    std::array<qint16, 9> key{};
};

// Both raise error 6 (overflow) when an intermediate leaves 16 bits and error 5 when a shift
// that dropped to 0 or below yields a code outside 0..255. Texts of 32767 characters or more
// overflow. Characters are taken by their Windows-1252 code ("?" for what it lacks).
QString Encrypt(const QString &text,
                qint16 shift,
                qint16 k0,
                qint16 k1,
                qint16 k2,
                qint16 k3,
                qint16 k4,
                qint16 k5,
                qint16 k6,
                qint16 k7,
                qint16 k8);
QString Decrypt(const QString &text,
                qint16 shift,
                qint16 k0,
                qint16 k1,
                qint16 k2,
                qint16 k3,
                qint16 k4,
                qint16 k5,
                qint16 k6,
                qint16 k7,
                qint16 k8);

QString Encrypt(const QString &text, const ScramblerParameters &set);
QString Decrypt(const QString &text, const ScramblerParameters &set);

// The two parameter sets, settings "ScramblePwdSet" and "ScrambleCfgSet" (ten numbers
// separated by ","), with built-in defaults that keep every shift in 1..255 and every
// intermediate within 16 bits over texts of the longest possible length.
ScramblerParameters PasswordParameterSet();
ScramblerParameters ConfigParameterSet();

} // namespace qx::Global
