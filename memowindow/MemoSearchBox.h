// The search box on the format bar ("cboSuch"): its picture while it is empty and has no focus,
// its keys (Enter searches, Escape goes back to the tree), the search assistant on its text,
// the search scope choice, and the main window's quick search cleared when the box takes the
// focus.
#pragma once

#include <QtGlobal>

QT_BEGIN_NAMESPACE
class QWidget;
QT_END_NAMESPACE

namespace qx::platform {
class CommandBars;
class CommandTool;
} // namespace qx::platform

namespace qx {

struct MemoSession;

class MemoSearchBox final
{
public:
    // What the box needs of its window.
    class Host
    {
    public:
        virtual ~Host() = default;
        // The session whose search scope the box keeps.
        virtual MemoSession &session() = 0;
        // The window, parent of the search assistant.
        virtual QWidget &form() = 0;
        // The search panel's search with the box's text.
        virtual void startSearch() = 0;
        // The Enter that started a search is no key for the hit list.
        virtual void swallowEnterInHits() = 0;
        virtual void focusTree() = 0;
    };

    MemoSearchBox(Host &host, platform::CommandBars &formatBar);

    // The picture at the box's start, once the bar is made.
    void addPlaceholder();
    void showPlaceholder(bool shown);
    // The search assistant on the box's text; true when it left a query to search.
    bool RunSearchAssistant();
    // The box, its split button, the assistant and the scope entries; true when the tool is one.
    bool command(platform::CommandTool &tool);
    // A key in the box (KeyCode 0 afterwards: the key was taken). Other tools are left alone.
    void keyDown(platform::CommandTool &tool, int &Key);
    void gotFocus(platform::CommandTool &tool);
    void lostFocus(platform::CommandTool &tool);
    // The format bar lost the focus.
    void barLostFocus();

private:
    platform::CommandTool *box() const;

    Host &m_host;
    platform::CommandBars &m_bar;
};

} // namespace qx
