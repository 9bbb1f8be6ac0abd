/*
 * Turns the ? marks of a statement into $1, $2 and so on, in one pass from left to right. At each
 * position the scanner either copies a whole literal, quoted name, comment or dollar-quoted body
 * unchanged, or handles a single character. A piece that is never closed runs to the end of the
 * text, so a ? inside it stays as it is.
 */
#include "PgPlaceholders.h"

namespace qx::platform::ado {

namespace {
bool isIdentifierChar(QChar c)
{
    return c.isLetterOrNumber() || c == u'_' || c == u'$';
}

// The length of a dollar-quote tag ("$$" or "$tag$") starting at i, or 0 when there is none.
qsizetype dollarTag(const QString &s, qsizetype i)
{
    // A $ within a name belongs to that name: a$b$ opens no quote, so a ? after it is still
    // numbered.
    if (i > 0 && isIdentifierChar(s[i - 1]))
        return 0;
    qsizetype j = i + 1;
    if (j < s.size() && (s[j].isDigit()))
        return 0; // $1 is a parameter, not a quote
    while (j < s.size() && (s[j].isLetterOrNumber() || s[j] == u'_'))
        ++j;
    // For $tag$ at i = 0, j stops at 4 and the length is 5; for $$ it is 2.
    return j < s.size() && s[j] == u'$' ? j - i + 1 : 0;
}
} // namespace

NumberedStatement numberPlaceholders(const QString &s)
{
    NumberedStatement out;
    out.text.reserve(s.size() + 16);
    const qsizetype n = s.size();
    qsizetype i = 0;
    while (i < n) {
        const QChar c = s[i];
        if (c == u'\'') {
            // E'...' strings take backslash escapes; standard strings only double the quote.
            const bool escapes = i > 0 && (s[i - 1] == u'E' || s[i - 1] == u'e')
                                 && (i < 2 || !isIdentifierChar(s[i - 2]));
            qsizetype j = i + 1;
            while (j < n) {
                if (escapes && s[j] == u'\\') {
                    j += 2;
                    continue;
                }
                if (s[j] == u'\'') {
                    if (j + 1 < n && s[j + 1] == u'\'') {
                        j += 2;
                        continue;
                    }
                    break;
                }
                ++j;
            }
            // An escape step can carry j past the end, as in an unfinished E'a\, so the end is
            // clamped before slicing.
            j = qMin(j + 1, n);
            out.text += QStringView(s).sliced(i, j - i);
            i = j;
        } else if (c == u'"') {
            // A doubled quote inside a name ends this piece and opens the next at once, so the
            // name is still copied whole.
            qsizetype j = s.indexOf(u'"', i + 1);
            j = j < 0 ? n : j + 1;
            out.text += QStringView(s).sliced(i, j - i);
            i = j;
        } else if (c == u'-' && i + 1 < n && s[i + 1] == u'-') {
            qsizetype j = s.indexOf(u'\n', i);
            j = j < 0 ? n : j + 1;
            out.text += QStringView(s).sliced(i, j - i);
            i = j;
        } else if (c == u'/' && i + 1 < n && s[i + 1] == u'*') {
            int depth = 1;
            qsizetype j = i + 2;
            while (j < n && depth > 0) {
                if (s[j] == u'/' && j + 1 < n && s[j + 1] == u'*') {
                    ++depth;
                    j += 2;
                } else if (s[j] == u'*' && j + 1 < n && s[j + 1] == u'/') {
                    --depth;
                    j += 2;
                } else {
                    ++j;
                }
            }
            out.text += QStringView(s).sliced(i, j - i);
            i = j;
        } else if (c == u'$' && dollarTag(s, i) > 0) {
            const qsizetype tagLength = dollarTag(s, i);
            const QStringView tag = QStringView(s).sliced(i, tagLength);
            // Only the identical tag closes the body; a $$ inside $a$...$a$ is content.
            qsizetype end = s.indexOf(tag, i + tagLength);
            end = end < 0 ? n : end + tagLength;
            out.text += QStringView(s).sliced(i, end - i);
            i = end;
        } else if (c == u'?') {
            out.text += u'$';
            out.text += QString::number(++out.parameterCount);
            ++i;
        } else {
            out.text += c;
            ++i;
        }
    }
    return out;
}

} // namespace qx::platform::ado
