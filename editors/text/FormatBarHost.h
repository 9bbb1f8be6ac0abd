// What the format bar's router needs of its memo window beyond the text editor: the editors
// of the other memo kinds, the search box, the search assistant, the memo tab bar and the
// colour palette.
#pragma once

namespace qx::platform {
class CommandTool;
}

namespace qx {

class FormatBarHost
{
public:
    virtual ~FormatBarHost() = default;

    // The format bar's commands of a calculation memo (a combo's value in its tag), of a code
    // memo and of a PDF memo.
    virtual void GridDockClick(platform::CommandTool &Command) = 0;
    virtual void CodeDockClick(platform::CommandTool &Command) = 0;
    virtual void PdfDockClick(platform::CommandTool &Command) = 0;
    // A search with the text of the search box "cboSuch".
    virtual void StartBoxSearch() = 0;
    // The search assistant on the search box's text; when it applies a query, that query stands
    // in the box afterwards and true comes back.
    virtual bool SearchAssistant() = 0;
    // The memo tab bar: pinning the tab the context menu was opened on, and closing it.
    virtual void MemoTabPin() = 0;
    virtual void MemoTabClose() = 0;
    // The colour palette under a colour tool, starting at the tool's tag; a chosen colour goes
    // into the tag and the tool's picture and then runs the tool as a click.
    virtual void ShowPalette(platform::CommandTool &Command, int defaultColor) = 0;
};

} // namespace qx
