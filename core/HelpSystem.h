// The module HelpSystem: the program's manual, one HTML page per window, at a window's topic.
#pragma once

#include <QString>

QT_BEGIN_NAMESPACE
class QKeyEvent;
class QShortcut;
QT_END_NAMESPACE

namespace qx::HelpSystem {

// The folder of the manual: the program folder's "res/help".
QString HelpFolder();

// The page of a window's topic in HelpFolder(): "<window>.html" after the window that shows
// the topic; the main window's page for topic 0 and for a topic without a page of its own.
QString HelpPage(int topicId);

// Opens the page of topicId with the desktop's browser; window "" is "Main" (pages are not
// split into help windows here). A page that is missing or that no program opens is said
// with the page's path.
void ShowHelp(int topicId, const QString &window);

// A dialog's F1: opens the help at the dialog's topic and takes the key. False for other keys,
// which the dialog handles itself.
bool HelpKey(QKeyEvent *event, int topicId);

// F1 that reached a window's F1 shortcut while a dialog holds the program: a dialog that no
// window manager made the active window leaves the keys' shortcuts with the window behind it.
// Passes the key on to the dialog's focus widget, which answers it as when it gets the key
// itself, with the dialog's own page. False when no other window holds the program.
bool PassHelpKeyOn(QShortcut &shortcut);

} // namespace qx::HelpSystem
