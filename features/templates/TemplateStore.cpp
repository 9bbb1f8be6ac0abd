#include "TemplateStore.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <cstdio>

#include <sys/stat.h>

using namespace Qt::Literals::StringLiterals;

namespace qx::TemplateStore {

namespace {

QString groupFolder(const QString &vorlPath, const QString &group)
{
    QString folder = QString(vorlPath).replace(u'\\', u'/');
    if (!folder.endsWith(u'/'))
        folder += u'/';
    return folder + group;
}

// A path beside the target that no template is named after.
QString sparePath(const QString &target)
{
    for (int i = 0;; ++i) {
        const QString candidate = target + u".~%1"_s.arg(i);
        if (!QFileInfo::exists(candidate))
            return candidate;
    }
}

// The system's rename: it replaces an existing target in one step.
bool renamed(const QString &from, const QString &to)
{
    return ::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0;
}

} // namespace

platform::OutsideRead ReadTemplate(const QString &path)
{
    return platform::ReadOutsideFile(path, MaxTemplateBytes);
}

bool EnsureGroupFolder(const QString &vorlPath, const QString &group)
{
    const QString folder = groupFolder(vorlPath, group);
    QDir().mkpath(folder);
    return QFileInfo(folder).isDir();
}

Failure WriteTemplate(const QString &path, const QByteArray &bytes)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return file.errorString();
    if (file.write(bytes) != bytes.size()) {
        const QString why = file.errorString();
        file.cancelWriting();
        return why;
    }
    if (!file.commit())
        return file.errorString();
    return {};
}

bool IsSameFile(const QString &a, const QString &b)
{
    struct stat first
    {};
    struct stat second
    {};
    if (::stat(QFile::encodeName(a).constData(), &first) != 0
        || ::stat(QFile::encodeName(b).constData(), &second) != 0)
        return false;
    return first.st_dev == second.st_dev && first.st_ino == second.st_ino;
}

Failure MoveTemplate(const QString &from, const QString &to, bool replace)
{
    if (!QFileInfo::exists(from))
        return u"The template no longer exists: "_s + from;
    if (IsSameFile(from, to)) {
        if (from == to)
            return {};
        // Only the letter case differs, on a file system that ignores it: a detour through a
        // spare name changes the case, and the template is never deleted.
        const QString spare = sparePath(to);
        if (!renamed(from, spare))
            return u"The template could not be renamed: "_s + from;
        if (!renamed(spare, to)) {
            renamed(spare, from);
            return u"The template could not be renamed: "_s + to;
        }
        // Two names of one file (a hard link) stay two after the rename: the detour goes.
        if (QFileInfo::exists(spare) && IsSameFile(spare, to))
            QFile::remove(spare);
        return {};
    }
    if (QFileInfo::exists(to) && !replace)
        return u"A template of this name already exists: "_s + to;
    // rename() replaces an existing target in one step, so neither file is lost on failure.
    if (renamed(from, to))
        return {};
    // Another file system: copy, then remove the original only once the copy is complete.
    const platform::OutsideRead source = ReadTemplate(from);
    if (!source.ok())
        return source.Error;
    if (const Failure failure = WriteTemplate(to, source.Bytes); !failure.isEmpty())
        return failure;
    if (!QFile::remove(from))
        return u"The old template could not be removed: "_s + from;
    return {};
}

Failure DeleteTemplate(const QString &path)
{
    QFile file(path);
    if (!file.remove())
        return file.errorString();
    const QFileInfo info(path);
    QDir().rmdir(info.absolutePath());
    return {};
}

void RemoveGroupIfEmpty(const QString &vorlPath, const QString &group)
{
    // rmdir removes only an empty folder; a failure leaves the group as it is.
    QDir().rmdir(groupFolder(vorlPath, group));
}

} // namespace qx::TemplateStore
