// The commands on the picture selected in a text memo: "PicOpen" shows it in the desktop's
// picture viewer, "PicSave" writes it to an image file of the format its name ends in, and
// "PicAttrib" changes its size and brings the text toolbar up to date.
#pragma once

namespace qx::platform {
class CommandTool;
}

namespace qx {

class frmMemo;

namespace PictureCommands {

void Run(frmMemo *memo, platform::CommandTool &Command);

} // namespace PictureCommands
} // namespace qx
