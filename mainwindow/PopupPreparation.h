// Brings a pop-up of the main window's command host up to date just before it opens: which
// items show, which work, which are checked, what some of them say, and for a few pop-ups which
// items exist (synonyms, history entries, template sub-menus). It never runs a command.
#pragma once

#include "IMemoWindow.h"
#include "SynonymSource.h"

#include <core/Hook.h>

#include <QString>

#include <functional>

namespace qx::platform {
class CommandBars;
class CommandTool;
} // namespace qx::platform

namespace qx {

// What the preparation needs besides the host and the memo windows.
struct PopupServices
{
    // True when the memo database has no password; default: the database's password check.
    std::function<bool(IMemoWindow &memo)> hasNoDatabasePassword;
    // The thesaurus of the synonyms menu; default: one that knows no word.
    SynonymSourceFactory openThesaurus;
    // The clipboard holds plain text; default: the system clipboard.
    std::function<bool()> clipboardHasText;
    // Fills a template sub-menu: with newMemoMenu the groups of "SubVLNeuMemo" are built, else
    // the opening group's templates. Unset while there are no templates to list.
    std::function<void(platform::CommandTool &popup, bool newMemoMenu)> templateMenu;
};

// Which services are set, for the wiring check.
inline QList<HookState> HookStates(const PopupServices &services)
{
    return Hooks::MemberStates("PopupServices",
                               services,
                               Hooks::member("hasNoDatabasePassword",
                                             &PopupServices::hasNoDatabasePassword),
                               Hooks::member("openThesaurus", &PopupServices::openThesaurus),
                               Hooks::member("clipboardHasText", &PopupServices::clipboardHasText),
                               Hooks::member("templateMenu", &PopupServices::templateMenu));
}

class PopupPreparation final
{
public:
    PopupPreparation(platform::CommandBars &dock,
                     const MemoWindowAccess &memoWindows,
                     PopupServices services = {});

    // frmMDI.Dock.PopupOpening. Every step runs on its own: one that fails is skipped and the
    // pop-up opens with what the others set.
    void PopupOpening(platform::CommandTool &popup);

private:
    // What is read once at the start of an opening.
    struct Context
    {
        platform::CommandTool &popup;
        IMemoWindow *memo = nullptr; // null with no memo database open
        int documents = 0;
        int type = 0; // element type code; 1 the root, 5 the recycle bin, 0 none
        bool rRead = false;
        bool rEdit = false;
        bool rExp = false;
    };

    Context contextFor(platform::CommandTool &popup) const;
    bool prepareByKey(const QString &key, const Context &c);

    // The File, Edit, Insert and View menus and their sub-menus (PopupPreparation_Menus.cpp).
    void fileMenu(const Context &c);
    void editMenu(const Context &c);
    void insertMenu(const Context &c);
    void viewMenu(const Context &c);
    void exportMenu(const Context &c);
    void gridDeleteMenu(const Context &c);
    // The Format, Tools, Table, row/column and e-mail menus (PopupPreparation_Tools.cpp).
    void formatMenu(const Context &c);
    void toolsMenu(const Context &c);
    void tableMenu(const Context &c);
    void rowColumnMenu(const Context &c);
    void mailMenu(const Context &c);
    // Synonyms, tags, colours and the grid's context menu (PopupPreparation_Lists.cpp).
    void synonymsMenu(const Context &c);
    QString lookUpWord(const Context &c) const;
    void tagMenu(const Context &c);
    void colourMenu(const Context &c);
    void gridContextMenu(const Context &c);
    // The pop-ups of the main window's own drop-downs (PopupPreparation.cpp).
    void researchMenu(const Context &c);
    void historyMenu(const Context &c);
    void attachmentMenu(const Context &c);
    void archiveMenu(const Context &c);
    void linkMenu(const Context &c);
    void pasteMenu(const Context &c);

    // The document lock of the current text memo is on.
    bool isDocumentLocked() const;
    // Tool states, wherever the tool is shown; a key the host does not have is skipped.
    void showTool(const QString &key, bool visible) const;
    void enableTool(const QString &key, bool enabled) const;
    void checkTool(const QString &key, bool checked) const;
    // Item states, in the opening pop-up only.
    static void showItem(platform::CommandTool &popup, const QString &key, bool visible);
    // Each step on its own, failures ignored.
    static void step(const std::function<void()> &body);

    platform::CommandBars &m_dock;
    const MemoWindowAccess &m_memoWindows;
    PopupServices m_services;
};

} // namespace qx
