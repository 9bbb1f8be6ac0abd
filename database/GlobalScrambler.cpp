/*
 * Scrambles and unscrambles text one character at a time with a shift that is worked out anew
 * after each character. Encrypt and Decrypt share scramble(), which adds the shift or takes it
 * away. The next shift and key values depend on the parameter set alone, not on the text, so both
 * directions step through the same sequence and need the same starting set. That set comes from a
 * setting or, failing that, from the built-in defaults.
 */
#include "GlobalScrambler.h"

#include <core/GlobalSettings.h>
#include <platform/runtime/ComError.h>
#include <platform/runtime/Win1252.h>

#include <QStringList>

#include <cmath>

using namespace Qt::Literals::StringLiterals;

namespace qx::Global {

namespace {

[[noreturn]] void overflow()
{
    throw platform::ComError(6, u"Overflow"_s, u"Global.Encrypt"_s);
}

// 16-bit integer arithmetic: every result outside -32768..32767 is an overflow.
qint16 i16(double v)
{
    // The range test is negated so that a NaN, which fails both comparisons, is an overflow too.
    if (!(v >= -32768.0 && v <= 32767.0))
        overflow();
    return qint16(v);
}

qint16 clampTo(qint16 v, qint16 low, qint16 high)
{
    return v > high ? high : (v < low ? low : v);
}

enum class Direction { Encrypt, Decrypt };

QString scramble(const QString &text, ScramblerParameters set, Direction direction)
{
    if (text.size() >= 32767)
        overflow();
    std::array<qint16, 9> &k = set.key;
    qint16 shift = clampTo(set.shift, 1, 255);
    for (qint16 &v : k)
        v = clampTo(v, 1, 100);
    QString result;
    result.reserve(text.size());
    for (const QChar ch : text) {
        const int c = platform::Win1252Code(ch);
        // Wraps by 255, not 256: with shift 197 the code 100 becomes 297 - 255 = 42, and back 42 -
        // 197 = -155, plus 255, is 100.
        const int code = direction == Direction::Encrypt
                                 ? (c + shift <= 255 ? c + shift : c + shift - 255)
                                 : (c - shift >= 1 ? c - shift : c - shift + 255);
        // Can happen after the first character: the shift is then brought down only from above
        // 255, and a negative one can push the code out of the byte range.
        if (code < 0 || code > 255)
            throw platform::ComError(5,
                                     u"Invalid procedure call or argument"_s,
                                     u"Global.Encrypt"_s);
        result += platform::Win1252Char(code);

        // Products with a division are computed in double, left to right; sums and differences of
        // the key values and the shift alone are 16-bit.
        const qint16 a = i16(double(i16(double(k[1]) + k[0])) - shift);
        const qint16 b = i16(double(i16(double(k[3]) - k[5])) - k[4]);
        shift = i16(std::floor(double(a) / k[2] * b + (double(k[6]) / k[7] + k[8])));
        const qint16 c2 = i16(double(k[8]) + k[7]);
        const qint16 d2 = i16(double(i16(double(k[5]) - k[4])) - k[3]);
        const qint16 w = i16(std::floor(double(c2) / k[6] * d2 + (double(k[2]) / k[1] + k[0])));
        shift = i16(double(shift) - w);
        while (shift > 255)
            shift = qint16(shift - 255);

        // The last update needs the old k[0], which the first one overwrites. The others read
        // their right-hand neighbour before it changes, so their order matters.
        const qint16 k0 = k[0];
        k[0] = i16(double(k[0]) + std::floor(k[1] / 2.0));
        k[1] = i16(double(k[1]) - 2.0 * k[2]);
        k[2] = i16(double(k[2]) + std::floor(k[3] / 2.0));
        k[3] = i16(double(k[3]) - 2.0 * k[4]);
        k[4] = i16(double(k[4]) + std::floor(k[5] / 2.0));
        k[5] = i16(double(k[5]) - 2.0 * k[6]);
        k[6] = i16(double(k[6]) + std::floor(k[7] / 2.0));
        k[7] = i16(double(k[7]) - 2.0 * k[8]);
        k[8] = i16(double(k[8]) + std::floor(k0 / 2.0));
        // Keeps the divisors k[1], k[2], k[6] and k[7] from reaching zero in the next round: k[3]
        // = 98 and k[4] = 57 give 98 - 114 = -16, which becomes 1.
        for (qint16 &v : k)
            v = clampTo(v, 1, 100);
    }
    return result;
}

ScramblerParameters fromSetting(const QString &key, const ScramblerParameters &fallback)
{
    const QStringList parts = Global::ReadSetting(key, QString()).toString().split(u',');
    // The shift and nine key values, separated by commas. A missing setting splits into one empty
    // part, and one bad number rejects the whole set, so defaults and setting are never mixed.
    if (parts.size() != 10)
        return fallback;
    ScramblerParameters set;
    bool ok = true;
    set.shift = parts[0].trimmed().toShort(&ok);
    for (int i = 0; ok && i < 9; ++i)
        set.key[size_t(i)] = parts[i + 1].trimmed().toShort(&ok);
    return ok ? set : fallback;
}

} // namespace

QString Encrypt(const QString &text, const ScramblerParameters &set)
{
    return scramble(text, set, Direction::Encrypt);
}

QString Decrypt(const QString &text, const ScramblerParameters &set)
{
    return scramble(text, set, Direction::Decrypt);
}

// keep-in-sync: scrambler-defaults (the test that walks the longest text checks these sets)
ScramblerParameters PasswordParameterSet()
{
    return fromSetting(u"ScramblePwdSet"_s,
                       ScramblerParameters{186, {4, 68, 29, 98, 57, 64, 71, 30, 45}});
}

// Used for writing and for reading QXClient.cfg: after a change of the setting or of these
// defaults, existing files must be written again.
ScramblerParameters ConfigParameterSet()
{
    return fromSetting(u"ScrambleCfgSet"_s,
                       ScramblerParameters{197, {1, 90, 58, 35, 93, 30, 76, 14, 41}});
}

} // namespace qx::Global
