#include "ArchiveContainer.h"

#include <core/FileHandling.h>

#include <QRegularExpression>

using namespace Qt::Literals::StringLiterals;

namespace qx::ArchiveContainer {

QString containerFolder(const QString &root, const QString &dbId, const QDateTime &createDate)
{
    bool ok = false;
    const int number = dbId.toInt(&ok);
    if (root.isEmpty() || !ok || number < 0 || !createDate.isValid())
        return {};
    QString folder = QString(root).replace(u'\\', u'/');
    if (!folder.endsWith(u'/'))
        folder += u'/';
    return folder + u"%1/"_s.arg(number, 5, 10, QChar(u'0')) + createDate.toString(u"yyMM"_s)
           + u'/';
}

QString containerFileName(const QString &entryId, const QString &fileName)
{
    static const QRegularExpression guid(
            u"^\\{[0-9A-Fa-f]{8}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{12}\\}$"_s);
    if (!guid.match(entryId).hasMatch())
        return {};
    const QString digits = QString(entryId).remove(u'-').mid(1, 32);
    const QString extension = FileHandling::FileExtensionFromPath(fileName).toLower();
    return digits + (extension.isEmpty() ? u"."_s : extension);
}

QString containerPath(const QString &root,
                      const QString &dbId,
                      const QDateTime &createDate,
                      const QString &entryId,
                      const QString &fileName)
{
    const QString folder = containerFolder(root, dbId, createDate);
    const QString name = containerFileName(entryId, fileName);
    return folder.isEmpty() || name.isEmpty() ? QString() : folder + name;
}

} // namespace qx::ArchiveContainer
