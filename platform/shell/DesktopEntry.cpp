/*
 * Builds the text of a desktop entry and reads the Exec line of such text back into a program and
 * its arguments. Two layers of escaping are nested: each argument is first quoted for Exec, then
 * the joined line is escaped as a string value. Reading peels them off in the opposite order:
 * string escapes, quotes, then doubled percent signs. A change to one direction needs its
 * counterpart in the other.
 */
#include "DesktopEntry.h"

#include <QSaveFile>

using namespace Qt::Literals::StringLiterals;

namespace qx::platform::shell {

namespace {

// The escapes of a string value; the quoting rule of Exec applies inside them.
QString escapeStringValue(const QString &text)
{
    QString escaped;
    escaped.reserve(text.size());
    for (const QChar c : text) {
        switch (c.unicode()) {
        case u'\\':
            escaped += u"\\\\"_s;
            break;
        case u'\n':
            escaped += u"\\n"_s;
            break;
        case u'\r':
            escaped += u"\\r"_s;
            break;
        case u'\t':
            escaped += u"\\t"_s;
            break;
        default:
            escaped += c;
        }
    }
    return escaped;
}

// Undoes escapeStringValue and also accepts \s for a space, which the writer never produces. An
// unknown escape yields the character after the backslash, which is also how a doubled backslash
// becomes one. A backslash at the very end has nothing to escape and is kept.
QString unescapeStringValue(const QString &value)
{
    QString text;
    text.reserve(value.size());
    for (qsizetype i = 0; i < value.size(); ++i) {
        if (value[i] != u'\\' || i + 1 == value.size()) {
            text += value[i];
            continue;
        }
        const QChar next = value[++i];
        switch (next.unicode()) {
        case u's':
            text += u' ';
            break;
        case u'n':
            text += u'\n';
            break;
        case u't':
            text += u'\t';
            break;
        case u'r':
            text += u'\r';
            break;
        default:
            text += next;
        }
    }
    return text;
}

} // namespace

// For example, 5$ 10% becomes "5\$ 10%%". An empty argument becomes a pair of quotes, which
// ExecArguments reads back as an empty argument instead of losing it.
QString QuoteExecArgument(const QString &argument)
{
    QString quoted = u"\""_s;
    for (const QChar c : argument) {
        if (c == u'"' || c == u'`' || c == u'$' || c == u'\\')
            quoted += u'\\';
        quoted += c;
    }
    quoted += u'"';
    return quoted.replace(u'%', u"%%"_s);
}

QString DesktopEntryText(const DesktopEntry &entry)
{
    QStringList exec{QuoteExecArgument(entry.program)};
    for (const QString &argument : entry.arguments)
        exec.append(QuoteExecArgument(argument));
    QString text = u"[Desktop Entry]\nType=Application\nVersion=1.0\n"_s;
    text += u"Name="_s + escapeStringValue(entry.name) + u'\n';
    if (!entry.comment.isEmpty())
        text += u"Comment="_s + escapeStringValue(entry.comment) + u'\n';
    // Appended without QuoteExecArgument, which would double the percent sign and turn the code
    // into plain text.
    if (!entry.fieldCode.isEmpty())
        exec.append(entry.fieldCode);
    // The second layer doubles the backslashes that the quoting added: the argument a\b is a\\b
    // inside its quotes and a\\\\b in the file.
    text += u"Exec="_s + escapeStringValue(exec.join(u' ')) + u'\n';
    if (!entry.mimeTypes.isEmpty())
        text += u"MimeType="_s + escapeStringValue(entry.mimeTypes.join(u';')) + u";\n"_s;
    if (!entry.workingFolder.isEmpty())
        text += u"Path="_s + escapeStringValue(entry.workingFolder) + u'\n';
    if (!entry.icon.isEmpty())
        text += u"Icon="_s + escapeStringValue(entry.icon) + u'\n';
    text += u"Terminal=false\n"_s;
    return text;
}

QStringList ExecArguments(const QString &fileText)
{
    QString value;
    bool inMainGroup = false;
    for (const QString &line : fileText.split(u'\n')) {
        const QString trimmed = line.trimmed();
        // Each group header switches the flag, so an Exec key in another group, such as that of a
        // desktop action, is passed over. The first Exec in the main group wins.
        if (trimmed.startsWith(u'['))
            inMainGroup = trimmed == u"[Desktop Entry]"_s;
        else if (inMainGroup && trimmed.startsWith(u"Exec="_s)) {
            // Skips the five characters of "Exec=". The string escapes have to go before the
            // quotes are interpreted, since the backslash guarding a quote is itself doubled in
            // the file.
            value = unescapeStringValue(trimmed.mid(5));
            break;
        }
    }
    QStringList arguments;
    QString current;
    // Kept apart from current so that an empty quoted argument counts, while a run of several
    // spaces adds nothing.
    bool inArgument = false;
    bool quoted = false;
    for (qsizetype i = 0; i < value.size(); ++i) {
        const QChar c = value[i];
        if (quoted) {
            if (c == u'\\' && i + 1 < value.size())
                current += value[++i];
            else if (c == u'"')
                quoted = false;
            else
                current += c;
        } else if (c == u'"') {
            // A quote may also open in the middle of an argument and continues it: a"b c" is read
            // as the single argument ab c.
            quoted = inArgument = true;
        } else if (c == u' ') {
            if (inArgument)
                arguments.append(current);
            current.clear();
            inArgument = false;
        } else {
            current += c;
            inArgument = true;
        }
    }
    if (inArgument)
        arguments.append(current);
    QStringList withoutFieldCodes;
    for (QString &argument : arguments) {
        // Only a bare code such as %f has two characters here. A literal argument %f was written
        // as %%f, so it passes this test and becomes %f again below.
        if (argument.size() == 2 && argument[0] == u'%' && argument[1] != u'%')
            continue;
        withoutFieldCodes.append(argument.replace(u"%%"_s, u"%"_s));
    }
    return withoutFieldCodes;
}

bool WriteDesktopEntry(const QString &path, const DesktopEntry &entry)
{
    // The result of write needs no check: QSaveFile remembers a write error, and commit then
    // returns false and leaves the file at path as it was.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    file.write(DesktopEntryText(entry).toUtf8());
    return file.commit();
}

} // namespace qx::platform::shell
