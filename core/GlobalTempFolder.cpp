#include "GlobalTempFolder.h"

#include "FileHandling.h"
#include "Global.h"

#include <controls/cMyTools.h>
#include <platform/runtime/FolderEntry.h>
#include <platform/runtime/PrivateFolder.h>

#include <QFile>
#include <QRandomGenerator>

#include <sys/stat.h>
#include <unistd.h>

using namespace Qt::Literals::StringLiterals;

namespace qx::Global {

namespace {

QString parentForTempFolders()
{
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (!runtime.isEmpty() && platform::IsPrivateFolder(runtime))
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
    if (!platform::IsPrivateFolder(folder))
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
    if (platform::IsPrivateFolder(TempFolder))
        return true;
    const QByteArray entry = QFile::encodeName(platform::withoutTrailingSlash(TempFolder));
    if (::mkdir(entry.constData(), 0700) == 0 && platform::IsPrivateFolder(TempFolder))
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
    if (!TempFolder.isEmpty() && platform::IsPrivateFolder(TempFolder))
        Trap(u"CleanUpTempFolder"_s, [] { FileHandling::DeleteFolderTree(TempFolder); });
    TempFolder.clear();
}

} // namespace qx::Global
