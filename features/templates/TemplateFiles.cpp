/*
 * Maps memo types to template extensions and back, lists groups and templates, builds template
 * paths and checks typed names. The functions keep no state and write nothing; only Groups and
 * TemplatesOf read the disk. TemplatePath guards against leaving the group folder but does not
 * apply the character rule, so names a user typed go through IsValidGroupName and IsValidTitle
 * first.
 */
#include "TemplateFiles.h"

#include <platform/runtime/Win1252.h>

#include <QDir>
#include <QFileInfo>

#include <algorithm>

using namespace Qt::Literals::StringLiterals;

namespace qx::TemplateFiles {

namespace {

namespace MC = MemoContent;

// Lower case only, because IsValidTitle lowers the title before it looks characters up here.
const QString AllowedNameCharacters = u" abcdefghijklmnopqrstuvwxyzäöüß0123456789-_!@."_s;

// The folder as the listing rules need it: with one "/" at its end, "\" taken as "/".
QString folderOf(const QString &vorlPath)
{
    QString folder = QString(vorlPath).replace(u'\\', u'/');
    // An empty path stays empty; a "/" added to it would name the root folder.
    if (!folder.isEmpty() && !folder.endsWith(u'/'))
        folder += u'/';
    return folder;
}

// A name that stays one entry of its folder.
bool isSinglePathPart(const QString &name)
{
    return !name.isEmpty() && name != u"." && name != u".." && !name.contains(u'/')
           && !name.contains(u'\\') && !name.contains(QChar(0));
}

} // namespace

int TypeOfExtension(const QString &extension)
{
    const QString e = extension.toLower();
    if (e == TextExtension)
        return MC::TextMemo;
    if (e == CalcExtension)
        return MC::CalcMemo;
    if (e == CodeExtension)
        return MC::CodeMemo;
    if (e == PdfExtension)
        return MC::PdfMemo;
    return MC::FolderType;
}

QString ExtensionOfType(int type)
{
    switch (type) {
    case MC::TextMemo:
        return TextExtension.toString();
    case MC::CalcMemo:
        return CalcExtension.toString();
    case MC::CodeMemo:
        return CodeExtension.toString();
    // PdfMemo ends here too: TypeOfExtension knows its extension, but saving gets an empty one and
    // must stop.
    default:
        return {};
    }
}

bool IsTemplateFile(const QString &fileName)
{
    // Relies on four-character extensions, point included. The size test refuses a bare ".qxv",
    // whose title would be empty; "a.qxv" passes.
    return fileName.size() > 4 && TypeOfExtension(fileName.right(4)) != MC::FolderType;
}

QString TitleOf(const QString &fileName)
{
    // Cuts by length without looking at the ending, so pass only names that IsTemplateFile
    // accepts.
    return fileName.left(fileName.size() - 4);
}

QStringList Groups(const QString &vorlPath)
{
    // QDir takes an empty path as the current directory, whose folders would otherwise be listed
    // as groups.
    if (vorlPath.isEmpty())
        return {};
    QStringList groups;
    const QDir folder(folderOf(vorlPath));
    for (const QString &name :
         folder.entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden, QDir::Unsorted))
        if (!name.startsWith(u'.'))
            groups.append(name);
    return groups;
}

QStringList TemplatesOf(const QString &vorlPath, const QString &group)
{
    if (vorlPath.isEmpty() || !isSinglePathPart(group))
        return {};
    QStringList templates;
    const QDir folder(folderOf(vorlPath) + group);
    // A link to a device or a FIFO passes the filter: only what is a file behind its links is
    // a template.
    for (const QFileInfo &entry : folder.entryInfoList(QDir::Files | QDir::Hidden, QDir::Unsorted))
        if (entry.isFile() && IsTemplateFile(entry.fileName()))
            templates.append(entry.fileName());
    return templates;
}

QString TemplatePath(const QString &vorlPath,
                     const QString &group,
                     const QString &title,
                     const QString &extension)
{
    // Title and extension are tested joined, as they form one name: title ".." with ".qxv" is the
    // ordinary name "...qxv".
    if (vorlPath.isEmpty() || !isSinglePathPart(group) || !isSinglePathPart(title + extension)
        || extension.contains(u'/') || extension.contains(u'\\'))
        return {};
    return folderOf(vorlPath) + group + u'/' + title + extension;
}

bool IsValidTitle(const QString &title)
{
    // all_of is true for an empty range, so this refuses an empty title as well as one of spaces.
    if (std::all_of(title.cbegin(), title.cend(), [](QChar c) { return c == u' '; }))
        return false;
    const QString lower = title.toLower();
    return std::all_of(lower.cbegin(), lower.cend(), [](QChar c) {
        return AllowedNameCharacters.contains(c);
    });
}

bool IsValidGroupName(const QString &group)
{
    // The title rule allows a leading point, but Groups skips such folders, so a group named ".x"
    // would never be listed.
    return IsValidTitle(group) && !group.startsWith(u'.');
}

QByteArray CodeTemplateBytes(const MemoContent::CodeMemoHeader &header, const QString &code)
{
    return platform::ToWin1252OrUtf8(MC::BuildCodeMemoHeader(header) + u"¬"_s + code + u"\r\n"_s);
}

} // namespace qx::TemplateFiles
