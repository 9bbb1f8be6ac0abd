// The text scrambler of Global: a reversible character-by-character shift of short secrets that
// must be read back (the client configuration line). Passwords are hashed instead
// (DatabasePassword.h); the password set is kept to read values scrambled before.
#pragma once

#include <QString>

#include <array>
#include <concepts>

namespace qx::Global {

struct ScramblerParameters
{
    qint16 shift = 1;
    std::array<qint16, 9> key{};
};

// Both raise error 6 (overflow) when an intermediate leaves 16 bits and error 5 when a shift
// that dropped to 0 or below yields a code outside 0..255. Texts of 32767 characters or more
// overflow. Characters are taken by their Windows-1252 code ("?" for what it lacks).
QString Encrypt(const QString &text, const ScramblerParameters &set);
QString Decrypt(const QString &text, const ScramblerParameters &set);

// The forms with the shift and the nine key values spelled out.
template<std::convertible_to<qint16>... Key>
requires(sizeof...(Key) == 9) QString Encrypt(const QString &text, qint16 shift, Key... key)
{
    return Encrypt(text, ScramblerParameters{shift, {qint16(key)...}});
}
template<std::convertible_to<qint16>... Key>
requires(sizeof...(Key) == 9) QString Decrypt(const QString &text, qint16 shift, Key... key)
{
    return Decrypt(text, ScramblerParameters{shift, {qint16(key)...}});
}

// The two parameter sets, settings "ScramblePwdSet" and "ScrambleCfgSet" (ten numbers
// separated by ","), with built-in defaults that keep every shift in 1..255 and every
// intermediate within 16 bits over texts of the longest possible length.
ScramblerParameters PasswordParameterSet();
ScramblerParameters ConfigParameterSet();

} // namespace qx::Global
