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

} // namespace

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
    text += u"Exec="_s + escapeStringValue(exec.join(u' ')) + u'\n';
    if (!entry.workingFolder.isEmpty())
        text += u"Path="_s + escapeStringValue(entry.workingFolder) + u'\n';
    if (!entry.icon.isEmpty())
        text += u"Icon="_s + escapeStringValue(entry.icon) + u'\n';
    text += u"Terminal=false\n"_s;
    return text;
}

bool WriteDesktopEntry(const QString &path, const DesktopEntry &entry)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    file.write(DesktopEntryText(entry).toUtf8());
    return file.commit();
}

} // namespace qx::platform::shell
