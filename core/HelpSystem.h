// The module HelpSystem: the program's help at a topic.
#pragma once

#include <QString>

QT_BEGIN_NAMESPACE
class QKeyEvent;
QT_END_NAMESPACE

namespace qx::HelpSystem {

// The help file: the program folder's "QX_Help.chm".
QString HelpFile();

// Opens the help file with the desktop's viewer for it; window "" is "Main". The viewer gets
// no topic or window: this system has no context-help interface. A help file that is missing
// or that no program opens is reported.
void ShowHelp(int topicId, const QString &window);

// A dialog's F1: opens the help at the dialog's topic and takes the key. False for other keys,
// which the dialog handles itself.
bool HelpKey(QKeyEvent *event, int topicId);

} // namespace qx::HelpSystem
