/*
 * Keeps one process-wide registry of icons and looks them up by name or by number. A named lookup
 * goes from registered icons through picture files to the desktop theme and stops at the first
 * source that knows the name. Files and theme icons are looked up anew on each call and not
 * stored, so a changed folder or mapping takes effect at once.
 */
#include "Icons.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QHash>
#include <QStandardPaths>

using namespace Qt::Literals::StringLiterals;

namespace qx::platform::Icons {

namespace {

struct Registry
{
    QHash<QString, QIcon> pictures;
    QHash<QString, QString> themeNames;
    QHash<int, QIcon> markup;
    QString folder;
};

Registry &registry()
{
    // Built on first use, so registering from another file's static initialiser works too.
    static Registry r;
    return r;
}

QString pictureFolder()
{
    Registry &r = registry();
    if (r.folder.isEmpty())
        return QCoreApplication::applicationDirPath() + u"/res/icons"_s;
    return r.folder;
}

} // namespace

QIcon picture(const QString &name)
{
    Registry &r = registry();
    // A registered icon wins even when it is empty; the files and the theme are then not
    // consulted.
    if (const auto it = r.pictures.constFind(name); it != r.pictures.cend())
        return it.value();
    // With both files present, the .svg is taken before the .png.
    for (const auto &suffix : {u".svg"_s, u".png"_s}) {
        const QString path = pictureFolder() + u'/' + name + suffix;
        if (QFileInfo::exists(path))
            return QIcon(path);
    }
    if (const auto it = r.themeNames.constFind(name); it != r.themeNames.cend())
        return QIcon::fromTheme(it.value());
    return {};
}

void addPicture(const QString &name, const QIcon &icon)
{
    registry().pictures.insert(name, icon);
}

void mapToTheme(const QString &name, const QString &themeIconName)
{
    registry().themeNames.insert(name, themeIconName);
}

bool hasPicture(const QString &name)
{
    // Does the full lookup, so a file or theme icon counts as well, while a name registered with
    // an empty icon does not.
    return !picture(name).isNull();
}

void addMarkupPicture(int number, const QIcon &icon)
{
    registry().markup.insert(number, icon);
}

QIcon markupPicture(int number)
{
    return registry().markup.value(number);
}

bool hasMarkupPicture(int number)
{
    // Unlike hasPicture, this asks only whether the number was registered, even with an empty
    // icon.
    return registry().markup.contains(number);
}

void ensureTheme()
{
    // One standard action icon stands for the whole set: a theme that has it is left alone.
    if (QIcon::hasThemeIcon(u"document-new"_s))
        return;
    // Without a desktop (a bare X server, the offscreen platform) Qt knows no icon folders
    // and no theme: the freedesktop folders are added and Debian's default theme is taken,
    // whose legacy folder holds full-colour action icons.
    QStringList paths = QIcon::themeSearchPaths();
    for (const QString &dir :
         QStandardPaths::standardLocations(QStandardPaths::GenericDataLocation)) {
        const QString icons = dir + u"/icons"_s;
        if (!paths.contains(icons) && QFileInfo(icons).isDir())
            paths.append(icons);
    }
    QIcon::setThemeSearchPaths(paths);
    QIcon::setThemeName(u"Adwaita"_s);
}

void setPictureFolder(const QString &folder)
{
    registry().folder = folder;
}

void reset()
{
    // Also forgets the folder, so pictureFolder returns to its default.
    registry() = Registry{};
}

} // namespace qx::platform::Icons
