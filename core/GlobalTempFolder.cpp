#include "GlobalTempFolder.h"

#include "FileHandling.h"
#include "Global.h"

#include <controls/cMyTools.h>

#include <QFile>
#include <QRandomGenerator>

#include <sys/stat.h>
#include <unistd.h>

using namespace Qt::Literals::StringLiterals;

namespace qx::Global {

namespace {

// The folder's own entry: a trailing "/" would make lstat follow a link.
QByteArray entryName(const QString &folder)
{
    return QFile::encodeName(folder.size() > 1 && folder.endsWith(u'/') ? folder.chopped(1)
                                                                        : folder);
}

// A real folder (no link) of ours that nobody else may enter.
bool isPrivateFolder(const QString &path)
{
    struct stat st
    {};
    if (::lstat(entryName(path).constData(), &st) != 0)
        return false;
    return S_ISDIR(st.st_mode) && st.st_uid == ::geteuid() && (st.st_mode & 077) == 0;
}

QString parentForTempFolders()
{
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (!runtime.isEmpty() && isPrivateFolder(runtime))
        return FileHandling::AddPathSeparator(runtime);
    return cMyTools().GetTempDir();
}

} // namespace

QString MakePrivateTempFolder()
{
    // mkdtemp creates the folder with mode 0700 and fails rather than reuse an existing entry,
    // so no one can plant a folder or a link under the name in advance.
    QByteArray pattern = QFile::encodeName(parentForTempFolders() + u"QXkitTmp-XXXXXX"_s);
    if (!::mkdtemp(pattern.data()))
        return {};
    const QString folder = QFile::decodeName(pattern);
    if (!isPrivateFolder(folder))
        return {};
    return folder + u'/';
}

bool SetUpTempFolder()
{
    TempFolder = MakePrivateTempFolder();
    return !TempFolder.isEmpty();
}

bool EnsureTempFolder()
{
    if (TempFolder.isEmpty())
        return SetUpTempFolder();
    if (isPrivateFolder(TempFolder))
        return true;
    if (::mkdir(entryName(TempFolder).constData(), 0700) == 0 && isPrivateFolder(TempFolder))
        return true;
    // The old name is taken by something that is not ours: start a new folder.
    return SetUpTempFolder();
}

QString UniqueTempFileName(const QString &suffix)
{
    if (!EnsureTempFolder())
        return {};
    // The suffix stays part of the file name: a separator in it cannot lead out of the folder.
    QString nameEnd = suffix;
    nameEnd.replace(u'/', u'_').replace(QChar(0), u'_');
    for (;;) {
        const QString path = TempFolder + u"qx"_s
                             + QString::number(QRandomGenerator::system()->generate64(), 16)
                             + nameEnd;
        if (!QFile::exists(path))
            return path;
    }
}

void CleanUpTempFolder()
{
    if (!TempFolder.isEmpty() && isPrivateFolder(TempFolder))
        Trap(u"CleanUpTempFolder"_s, [] { FileHandling::DeleteFolderTree(TempFolder); });
    TempFolder.clear();
}

} // namespace qx::Global
