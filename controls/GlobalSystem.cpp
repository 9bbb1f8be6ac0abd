/*
 * Answers with a fixed system name, and returns a path unchanged if something exists there.
 */
#include "GlobalSystem.h"

#include <QFileInfo>

using namespace Qt::Literals::StringLiterals;

namespace qx::TWQXkit2::Global {

QString GetOSName()
{
    return u"Failed"_s;
}

QString GetShortPath(const QString &Path)
{
    const QFileInfo info(Path);
    // exists() follows links, so a link whose target is gone needs the second test.
    return !Path.isEmpty() && (info.exists() || info.isSymLink()) ? Path : QString();
}

} // namespace qx::TWQXkit2::Global
