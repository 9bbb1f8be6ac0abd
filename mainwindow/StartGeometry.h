// Where the main window starts: the stored edges, corrected so that the window can be
// reached on the screens there are. All values are twips.
#pragma once

#include <functional>

#include <QString>
#include <QVariant>

namespace qx {

struct StartGeometry
{
    int top = 0;
    int left = 0;
    int width = 0;
    int height = 0;
};

struct ScreenTwips
{
    int width = 0; // primary screen
    int height = 0;
    int monitors = 1;
    int cursorX = 0; // mouse on the desktop
};

using SettingReader = std::function<QVariant(const QString &key, const QVariant &defaultValue)>;

// Reads "StartT", "StartL", "StartW", "StartH" and corrects negative edges and a top edge
// below the screen.
StartGeometry RestoreStartGeometry(const SettingReader &read, const ScreenTwips &screen);

// The left edge after the databases have opened: on one monitor a window starting off the
// screen's right part comes back; on several monitors it may follow the mouse's monitor.
int PlaceLeftEdge(int left, const ScreenTwips &screen, bool appStartOnMousePos);

} // namespace qx
