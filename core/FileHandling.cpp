// FileHandling: paths as texts.
#include "FileHandling.h"

#include "Global.h"
#include "MemoWindowFacts.h"

#include <platform/runtime/ComError.h>
#include <platform/runtime/VBStrings.h>

#include <QDir>

using namespace Qt::Literals::StringLiterals;

namespace qx::FileHandling {

namespace {

// Backslash, asterisk, vertical bar, code 24, double quote, CR, LF, TAB: the program's list
// texts use "|" and code 24 as separators, so titles may not hold them either.
constexpr QStringView kLenientInvalidChars = u"\\*|\x18\"\r\n\t";

constexpr QStringView kUncPrefix = u"\\\\";

qsizetype lastSeparator(const QString &path)
{
    return qMax(path.lastIndexOf(u'/'), path.lastIndexOf(u'\\'));
}

// The folder of the current memo database: the user's data folder on a server database, the
// folder of the database file otherwise.
QString defaultBaseFolder()
{
    const auto facts = MemoWindowFacts::current();
    if (!facts)
        throw Error(91, u"Object variable or With block variable not set"_s);
    return facts->IsSQLDB ? Global::DBPath : PathFromPathAndFileName(facts->DBPfad);
}

QString baseFolderOrDefault(const QString &baseFolder)
{
    QString base = baseFolder.isEmpty() ? defaultBaseFolder() : baseFolder;
    return base.isEmpty() ? QDir::currentPath() : base;
}

// Texts written with "\" come from a system whose paths ignore case; "/" paths name folders of
// this system, where case matters.
Qt::CaseSensitivity caseOf(const QString &separator)
{
    return separator == u"\\" ? Qt::CaseInsensitive : Qt::CaseSensitive;
}

QString withoutUncPrefix(const QString &path)
{
    return path.startsWith(kUncPrefix) ? path.mid(kUncPrefix.size()) : path;
}

QString withoutTrailing(const QString &path, const QString &separator)
{
    return path.endsWith(separator) ? path.chopped(separator.size()) : path;
}

} // namespace

QString PathFromPathAndFileName(const QString &path)
{
    QString folder;
    Global::Trap(u"Function_PathFromPathAndFileName"_s,
                 [&] { folder = path.left(lastSeparator(path) + 1); });
    return folder;
}

QString FilenameFromPath(const QString &path)
{
    QString name;
    Global::Trap(u"Function_FilenameFromPath"_s, [&] { name = path.mid(lastSeparator(path) + 1); });
    return name;
}

QString FileExtensionFromPath(const QString &path)
{
    QString extension;
    Global::Trap(u"FileExtensionFromPath"_s, [&] {
        const QString name = FilenameFromPath(path);
        const qsizetype dot = name.lastIndexOf(u'.');
        if (dot >= 0)
            extension = name.mid(dot);
    });
    return extension;
}

QString AddPathSeparator(const QString &path)
{
    if (path.endsWith(u'/') || path.endsWith(u'\\'))
        return path;
    if (path.contains(u'\\') && !path.contains(u'/'))
        return path + u'\\';
    return path + u'/';
}

QString CleanFileName(const QString &text, bool strict)
{
    const QStringView invalid = strict ? QStringView(Global::InvalidFileNameChars)
                                       : kLenientInvalidChars;
    QString clean;
    clean.reserve(text.size());
    for (const QChar c : text) {
        if (!invalid.contains(c))
            clean += c;
    }
    return platform::vb::Trim(clean);
}

QString GetLongPath(const QString &path)
{
    return path;
}

QString MakeRelativePath(const QString &path, const QString &baseFolder, const QString &separator)
{
    if (path.isEmpty())
        return {};
    const QString base = baseFolderOrDefault(baseFolder);
    const Qt::CaseSensitivity cs = caseOf(separator);

    const QStringList pathParts = withoutUncPrefix(path).split(separator);
    const QStringList baseParts = withoutUncPrefix(withoutTrailing(base, separator)).split(separator);
    if (pathParts.first().compare(baseParts.first(), cs) != 0)
        return path; // another drive or server, or already relative

    // The base with its separator, so that "Memos" does not claim "MemosOld".
    const QString baseWithSeparator = base.endsWith(separator) ? base : base + separator;
    if (path.startsWith(baseWithSeparator, cs))
        return path.mid(baseWithSeparator.size());

    qsizetype k = 1;
    while (k < baseParts.size() && k < pathParts.size()
           && baseParts[k].compare(pathParts[k], cs) == 0)
        ++k;
    if (k == baseParts.size())
        return u"."_s; // the base folder itself
    QString relative = u".."_s;
    for (qsizetype i = k; i < pathParts.size(); ++i)
        relative += separator + pathParts[i];
    for (qsizetype i = k + 1; i < baseParts.size(); ++i)
        relative.prepend(u".."_s + separator);
    return relative;
}

QString MakeAbsolutePath(const QString &path, const QString &baseFolder, const QString &separator)
{
    if (path.isEmpty())
        return {};
    QString base = withoutTrailing(baseFolderOrDefault(baseFolder), separator);
    const bool unc = base.startsWith(kUncPrefix);
    if (unc)
        base = base.mid(kUncPrefix.size());
    const QString uncPrefix = unc ? kUncPrefix.toString() : QString();

    const QStringList parts = path.split(separator);
    if (parts.first() == u"..") {
        // ".." climbs out of the part before it, or out of the base when there is none.
        QStringList kept;
        qsizetype climbs = 0;
        for (const QString &part : parts) {
            if (part != u"..")
                kept << part;
            else if (!kept.isEmpty())
                kept.removeLast();
            else
                ++climbs;
        }
        const QStringList baseParts = base.split(separator);
        if (climbs > baseParts.size() - 1)
            return {};
        QString absolute = uncPrefix;
        for (qsizetype i = 0; i < baseParts.size() - climbs; ++i)
            absolute += baseParts[i] + separator;
        return absolute + kept.join(separator);
    }
    if (path.startsWith(u'\\') || path.startsWith(u'/') || parts.first().contains(u':'))
        return path;
    return uncPrefix + base + separator + path;
}

} // namespace qx::FileHandling
