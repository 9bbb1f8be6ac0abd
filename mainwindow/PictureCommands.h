// The commands on the picture selected in a text memo: "PicOpen" shows it in the desktop's
// picture viewer, "PicSave" writes it to an image file of the format its name ends in, and
// "PicAttrib" changes its size and brings the text toolbar up to date.
#pragma once

#include <QByteArray>
#include <QString>

namespace qx::platform {
class CommandTool;
}

namespace qx {

class frmMemo;

namespace PictureCommands {

// Where "PicSave" writes for a chosen path and how: by the path's last four characters in any
// case; any other ending is a Windows bitmap and gets ".bmp" unless it already ends so.
struct SaveTarget
{
    QString path;
    QByteArray format; // the image writer's format name
    QString kindName;  // as the save filter names the kind
};
SaveTarget SaveTargetFor(const QString &chosenPath);
// The save dialog's filter, JPEG second.
QString SaveFilter();

void Run(frmMemo *memo, platform::CommandTool &Command);

} // namespace PictureCommands
} // namespace qx
