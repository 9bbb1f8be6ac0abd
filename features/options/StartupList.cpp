/*
 * Translates start-up databases between list rows and stored strings. Load reads the values
 * through a callback and has FromStored turn each into a file or server row, which StoredForm
 * turns back into a string.
 */
#include "StartupList.h"

using namespace Qt::Literals::StringLiterals;

namespace qx {

bool StartupEntry::isServer() const
{
    bool number = false;
    const qlonglong value = id.toLongLong(&number);
    return number && value != 0;
}

namespace StartupList {

StartupEntry ForFile(const QString &path)
{
    // Without a slash the search gives -1 and the cut 0, so the folder stays empty and the whole
    // text is the name.
    const qsizetype cut = path.lastIndexOf(u'/') + 1;
    return {path.left(cut), path.mid(cut), {}};
}

StartupEntry ForServer(const QString &caption, const QString &id)
{
    return {ServerLocation, caption, id};
}

StartupEntry FromStored(const QString &value)
{
    if (!value.contains(u'|'))
        return ForFile(value);
    // Just the first two fields are read, which is why Refusal turns down a "|" in a caption.
    return ForServer(value.section(u'|', 1, 1), value.section(u'|', 0, 0));
}

QString StoredForm(const StartupEntry &entry)
{
    return entry.isServer() ? entry.id + u'|' + entry.name : entry.path();
}

QList<StartupEntry> Load(const std::function<QString(int n)> &storedValue)
{
    QList<StartupEntry> entries;
    for (int n = 1; n <= MaxEntries; ++n) {
        const QString value = storedValue(n);
        if (value.isEmpty())
            break;
        entries.append(FromStored(value));
    }
    return entries;
}

std::optional<QString> Refusal(const QString &text)
{
    if (!text.contains(u'|'))
        return std::nullopt;
    return u"\"%1\" holds the character \"|\", which the list of start-up databases cannot "
           u"keep."_s.arg(text);
}

} // namespace StartupList

} // namespace qx
