/*
 * Stores a list of font names as UTF-8 lines in a settings file, reads it back, and finds the
 * stored names in a font list.
 */
#include "FavouriteFonts.h"

#include <core/FileHandling.h>
#include <core/Global.h>

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>

using namespace Qt::Literals::StringLiterals;

namespace qx::FavouriteFonts {

QString FilePath()
{
    return Global::SettingPath + u"System/UserFont.fcf"_s;
}

QStringList Read(const QString &path)
{
    return FileHandling::ReadTextLines(path).value_or(QStringList());
}

QList<int> TickedRows(const QStringList &fonts, const QStringList &favourites)
{
    QList<int> rows;
    qsizetype from = 0;
    for (const QString &name : favourites) {
        const qsizetype found = fonts.indexOf(name, from);
        if (found < 0)
            continue;
        rows.append(int(found));
        // The search resumes at the match itself, so a name stored twice in a row gives its row
        // twice. Fonts A, B, C with favourites B, A, C give rows 1 and 2.
        from = found;
    }
    return rows;
}

QString Write(const QString &path, const QStringList &names)
{
    const QString folder = QFileInfo(path).absolutePath();
    if (!QDir().mkpath(folder))
        return u"The folder \"%1\" cannot be made."_s.arg(folder);
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return file.errorString();
    QByteArray text;
    for (const QString &name : names)
        text += name.toUtf8() + "\r\n";
    // QSaveFile touches the target only in commit, so an early return leaves the old file.
    if (file.write(text) != text.size() || !file.commit())
        return file.errorString();
    return {};
}

} // namespace qx::FavouriteFonts
