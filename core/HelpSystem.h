// The module HelpSystem: the program's help at a topic.
#pragma once

#include <QString>

namespace qx::HelpSystem {

// The help file: the program folder's "QX_Help.chm".
QString HelpFile();

// Opens the help file with the desktop's viewer for it; window "" is "Main". The viewer gets
// no topic or window: this system has no context-help interface. Failures are not reported.
void ShowHelp(int topicId, const QString &window);

} // namespace qx::HelpSystem
