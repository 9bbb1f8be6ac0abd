/*
 * Converts between QString and Windows-1252 bytes one character at a time, with a table for the
 * codes 0x80 to 0x9F, where the code page departs from Unicode. The two functions that also know
 * UTF-8 build on this: reading tries UTF-8 first and falls back to the code page, writing prefers
 * the code page and falls back to UTF-8.
 */
#include "Win1252.h"

#include <QStringDecoder>

#include <algorithm>

namespace qx::platform {

namespace {
// 0x80..0x9F; 0 marks the undefined codes.
constexpr char16_t kHigh[32] = {0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,
                                0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};
} // namespace

int Win1252Code(QChar c)
{
    const char16_t u = c.unicode();
    // U+0000 leaves here, so it cannot match the 0 entries that mark undefined codes in kHigh.
    if (u < 0x80 || (u >= 0xA0 && u <= 0xFF))
        return u;
    for (int i = 0; i < 32; ++i) {
        if (kHigh[i] == u)
            return 0x80 + i;
    }
    // The undefined codes round-trip as themselves.
    if (u == 0x81 || u == 0x8D || u == 0x8F || u == 0x90 || u == 0x9D)
        return u;
    return '?';
}

QChar Win1252Char(int code)
{
    code &= 0xFF;
    if (code >= 0x80 && code < 0xA0 && kHigh[code - 0x80] != 0)
        return QChar(kHigh[code - 0x80]);
    return QChar(char16_t(code));
}

QByteArray ToWin1252(const QString &text)
{
    QByteArray out;
    out.reserve(text.size());
    for (QChar c : text)
        out.append(char(Win1252Code(c)));
    return out;
}

QString FromWin1252(const QByteArray &bytes)
{
    QString out;
    out.reserve(bytes.size());
    for (char b : bytes)
        out.append(Win1252Char(uchar(b)));
    return out;
}

QString FromUtf8OrWin1252(const QByteArray &bytes)
{
    const QByteArrayView data = bytes.startsWith("\xEF\xBB\xBF") ? QByteArrayView(bytes).sliced(3)
                                                                 : QByteArrayView(bytes);
    // Stateless makes a sequence cut off at the end count as an error, so such bytes are read in
    // the code page instead.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = utf8(data);
    if (!utf8.hasError())
        return text;
    return FromWin1252(data.toByteArray());
}

QByteArray ToWin1252OrUtf8(const QString &text)
{
    const bool fits = std::all_of(text.cbegin(), text.cend(), [](QChar c) {
        // Win1252Code gives "?" for a missing character as well as for a real question mark, so
        // the real one is let through first.
        return c == u'?' || Win1252Code(c) != '?';
    });
    if (fits)
        return ToWin1252(text);
    return QByteArray("\xEF\xBB\xBF") + text.toUtf8();
}

} // namespace qx::platform
