// The picture registry: pictures by name for the command bars and forms, and the numbered
// pictures that markup texts show ("Source='" followed by the number).
#pragma once

#include <QIcon>
#include <QString>

namespace qx::platform::Icons {

// The picture registered under name; else our own file res/icons/<name>.svg or .png; else
// the desktop theme's icon that name is mapped to; else an empty icon.
QIcon picture(const QString &name);
void addPicture(const QString &name, const QIcon &icon);
// Lets name fall back to a freedesktop icon name ("document-new").
void mapToTheme(const QString &name, const QString &themeIconName);
bool hasPicture(const QString &name);

// The numbered store of markup pictures, shared by every control of the process.
void addMarkupPicture(int number, const QIcon &icon);
QIcon markupPicture(int number);
bool hasMarkupPicture(int number);

// Chooses the installed icon theme when the desktop names none that has the standard
// action icons (a bare X server or the offscreen platform).
void ensureTheme();

// The folder of our own picture files; defaults to res/icons beside the executable.
void setPictureFolder(const QString &folder);

// Back to an empty registry; tests call it.
void reset();

} // namespace qx::platform::Icons
