// frmMemo.rtfDockClick: the format bar's commands for a text memo: saving, the character
// attributes, the paragraph alignment, numbered and bulleted lists from the user's settings,
// and the highlight and text colours of the colour tools.
#pragma once

#include <QString>

namespace qx::platform {
class CommandTool;
class TextControl;
} // namespace qx::platform

namespace qx {

class TextMemoHost;
class TextToolbarState;

class TextFormatCommands final
{
public:
    TextFormatCommands(TextMemoHost &host, TextToolbarState &toolbar);

    // The tool's key is compared without regard to case. Every command but a failed save ends
    // with the toolbar refresh.
    void rtfDockClick(platform::CommandTool &Command);

    // The numbering style (list attribute 1) of a numbering tool's key; 0 for other keys.
    static int numberingStyleOf(const QString &key);

private:
    // False when the command ends without the refresh.
    bool run(platform::CommandTool &Command);
    void toggleAttribute(int (platform::TextControl::*state)() const,
                         void (platform::TextControl::*set)(bool));
    void toggleAlignment(int alignment);
    void number(int style);
    void bullets();

    TextMemoHost &m_host;
    TextToolbarState &m_toolbar;
};

} // namespace qx
