// What the text command handler puts into a text memo: the time stamp, the date or time, a
// text frame drawn with the mouse, a picture file, a horizontal line, and a screen capture.
#pragma once

#include "TextMemoHooks.h"

#include <QDateTime>
#include <QString>

namespace qx::platform {
class CommandTool;
}

namespace qx::TextInsertions {

TextCommandEnd Run(TextMemoHost &host, platform::CommandTool &Command);

// The date ("InsertDate") or the time (any other key) of now, in the patterns of the settings
// "FormatDate" and "FormatTime", the regional ones when they are absent.
QString DateOrTimeText(const QString &key, const QDateTime &now);

// The scale in percent at which a screen capture pictureWidth twips wide fits a page whose
// text is textWidth twips wide: 100 when it fits.
int ScreenCaptureScale(int textWidth, int pictureWidth);

// The filter of the picture dialog: description and patterns, each followed by a NUL.
QString PictureFilter();

// Paragraph frame values of the editor: a line below the paragraph, and none.
inline constexpr int FrameLineBelow = 8;
inline constexpr int FrameLineBelowShown = 40;
inline constexpr int FrameNone = 2048;

} // namespace qx::TextInsertions
