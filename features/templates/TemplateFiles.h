// Memo templates as files: the template folder holds one folder per group, each group one file
// per template, named by its title and an extension that gives the memo kind. The folder tree
// is the whole store; nothing lists templates anywhere else.
#pragma once

#include <memosession/MemoContent.h>

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <optional>

namespace qx::TemplateFiles {

// keep-in-sync: template-extensions
inline constexpr QStringView TextExtension = u".qxv";
inline constexpr QStringView CalcExtension = u".mtv";
inline constexpr QStringView CodeExtension = u".mcv";
inline constexpr QStringView PdfExtension = u".mpv"; // reserved: nothing writes or reads it

// The element type a template of this extension (with its point, any letter case) makes:
// 10, 15, 21, 18 for the four template extensions, 2 (a folder) for any other.
int TypeOfExtension(const QString &extension);
// The extension a template of a memo type is written with; empty for the types that have none.
QString ExtensionOfType(int type);
// A file name whose extension is one of the four template extensions.
bool IsTemplateFile(const QString &fileName);
// The file name without its last four characters, the point and the extension.
QString TitleOf(const QString &fileName);

// The groups: the folders directly below the template folder whose name does not begin with
// ".", in the order in which the file system lists them. None for a missing folder.
QStringList Groups(const QString &vorlPath);
// The file names (with extension) of the group's templates, in file system order.
QStringList TemplatesOf(const QString &vorlPath, const QString &group);

// The template folder, the group, "/", the title and the extension. Empty when group or title
// would lead out of the group folder: a separator, "." or ".." as group, an empty part.
QString TemplatePath(const QString &vorlPath,
                     const QString &group,
                     const QString &title,
                     const QString &extension);

// The rule for names typed for a new group or template: at least one character other than a
// space, and only spaces, letters a to z, ä, ö, ü, ß (either case), digits and "-_!@.".
bool IsValidTitle(const QString &title);
// A group name also must not begin with ".": such a folder is no group.
bool IsValidGroupName(const QString &group);

// A code template: the settings header, "¬", the code and a closing CR LF. Written in the
// Windows code page when it holds every character, else in UTF-8 behind a byte-order mark.
// MemoContent::ReadCodeContentFile reads it back.
QByteArray CodeTemplateBytes(const MemoContent::CodeMemoHeader &header, const QString &code);

} // namespace qx::TemplateFiles
