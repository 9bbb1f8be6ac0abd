/*
 * Turns passwords into stored values and compares typed ones against them. New values are salted
 * hashes, so the same password gives a different string each time and only Matches can compare
 * them. Matches first settles the "no password" cases, then hashes, and last the older formats,
 * which depend on the store.
 */
#include "DatabasePassword.h"
#include "GlobalScrambler.h"

#include <core/GlobalSettings.h>
#include <platform/runtime/ComError.h>

#include <sodium.h>

using namespace Qt::Literals::StringLiterals;

namespace qx::DatabasePassword {

namespace {

Limits &overridden()
{
    static Limits limits;
    return limits;
}

void initSodium()
{
    if (sodium_init() < 0)
        throw platform::ComError(-2147467259,
                                 u"The password library could not be initialised."_s,
                                 u"DatabasePassword"_s);
}

bool isHash(const QString &stored)
{
    return stored.startsWith(u"$argon2"_s);
}

bool isNoneText(const QString &text)
{
    return text.isEmpty() || text == u"-"_s;
}

} // namespace

Limits CurrentLimits()
{
    // Only ops decides whether an override is active, and an override is returned without the
    // bounds below.
    if (overridden().ops != 0)
        return overridden();
    Limits limits;
    limits.ops = Global::ReadSetting(u"PwdHashOps"_s, qulonglong(crypto_pwhash_OPSLIMIT_INTERACTIVE))
                         .toULongLong();
    limits.memory = size_t(
            Global::ReadSetting(u"PwdHashMem"_s, qulonglong(crypto_pwhash_MEMLIMIT_INTERACTIVE))
                    .toULongLong());
    // The upper bounds keep a mistyped setting from freezing every password check.
    limits.ops = qBound<unsigned long long>(crypto_pwhash_OPSLIMIT_MIN, limits.ops, 16ULL);
    // A setting that is no number reads as 0 and is raised to libsodium's minimum; 2 GiB is cut to
    // 1 GiB.
    limits.memory = qBound<size_t>(size_t(crypto_pwhash_MEMLIMIT_MIN),
                                   limits.memory,
                                   size_t(1) << 30);
    return limits;
}

void OverrideLimits(const Limits &limits)
{
    overridden() = limits;
}

QString StoredForm(const QString &password, Store store)
{
    if (isNoneText(password))
        return store == Store::File ? u"-"_s : QString(u""_s);
    // Calling this repeatedly is fine: sodium_init returns 1 when the library is already
    // initialised, and only a negative result is an error.
    initSodium();
    const Limits limits = CurrentLimits();
    const QByteArray utf8 = password.toUtf8();
    char hash[crypto_pwhash_STRBYTES];
    // The result is a terminated ASCII string that carries salt and work factors along with the
    // hash, so nothing else needs storing.
    if (crypto_pwhash_str(hash, utf8.constData(), qulonglong(utf8.size()), limits.ops, limits.memory)
        != 0)
        throw platform::ComError(7, u"Out of memory"_s, u"DatabasePassword"_s);
    return QString::fromLatin1(hash);
}

bool IsNone(const QVariant &stored)
{
    return stored.isNull() || isNoneText(stored.toString());
}

bool Matches(const QVariant &stored, const QString &password, Store store)
{
    if (IsNone(stored))
        return isNoneText(password);
    // Something is stored at this point, so a blank entry or "-" cannot match and no hashing is
    // spent on it.
    if (isNoneText(password))
        return false;
    const QString value = stored.toString();
    if (isHash(value)) {
        initSodium();
        const QByteArray hash = value.toLatin1();
        const QByteArray utf8 = password.toUtf8();
        return crypto_pwhash_str_verify(hash.constData(), utf8.constData(), qulonglong(utf8.size()))
               == 0;
    }
    // Values written before passwords were hashed.
    if (store == Store::File)
        return value == password;
    return Global::Decrypt(value, Global::PasswordParameterSet()) == password;
}

} // namespace qx::DatabasePassword
