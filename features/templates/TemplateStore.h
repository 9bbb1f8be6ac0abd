// Changes of the template folder: writing a template, moving or renaming it, deleting it. Each
// change either happens wholly or leaves the files as they were and says why.
#pragma once

#include <platform/runtime/OutsideFile.h>

#include <QByteArray>
#include <QString>

namespace qx::TemplateStore {

// What a change did: empty when it succeeded, else the reason for the user.
using Failure = QString;

// Templates past this size are no memo this program wrote: they are refused unread.
inline constexpr qint64 MaxTemplateBytes = qint64(64) * 1024 * 1024;

// The bytes of a template file; refused with the reason when it is no regular file, cannot be
// read or is past MaxTemplateBytes.
platform::OutsideRead ReadTemplate(const QString &path);

// The group folder below the template folder, made with every missing level. False when it
// still does not exist afterwards.
bool EnsureGroupFolder(const QString &vorlPath, const QString &group);

// Writes the template through a temporary file renamed over the target, so that a template it
// replaces stays whole until the new one is complete.
Failure WriteTemplate(const QString &path, const QByteArray &bytes);

// The two paths name one and the same file (a name differing only in letter case on a file
// system that ignores case, or the very same path).
bool IsSameFile(const QString &a, const QString &b);

// Moves a template to a new path. An existing file at the new path is replaced only when
// replace is set; the replaced file goes only once the move can be made. A new path that names
// the template itself in other letter case renames it in place, never deleting it.
Failure MoveTemplate(const QString &from, const QString &to, bool replace);

// Deletes the template file, then its group folder when that has become empty.
Failure DeleteTemplate(const QString &path);

// Removes a group folder below the template folder when it holds nothing any more.
void RemoveGroupIfEmpty(const QString &vorlPath, const QString &group);

} // namespace qx::TemplateStore
