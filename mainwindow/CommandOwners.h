// The owners of the main window's commands and the entry point of each. The command router
// decides the owner; the owner's entry point runs the command. A feature registers its entry
// point when it is built; until then its commands reach a stand-in that says so.
#pragma once

#include <QHash>
#include <QList>
#include <QString>

#include <functional>

namespace qx::platform {
class CommandTool;
}

namespace qx {

enum class CommandOwner {
    DatabaseFiles,   // creating, opening, protecting and compacting memo database files
    WindowCommands,  // documents, tab groups, tray, exit, help, mail, web site, system tools
    Tree,            // frmMDI.EditTree
    TextEditor,      // frmMDI.EditRTF
    GridEditor,      // frmMemo.EditGRD
    CodeEditor,      // frmMemo.EditCode
    MemoWindow,      // the memo window's own routines (page setup, search wizard, bin)
    ServerDatabases, // frmOpenSQLDB
    Options,         // frmEinstellungen, its autostart list, frmAbout
    UpdateCheck,     // Global.StartUpdateCheck
    WritingAids,     // frmWordCount, frmSpellCheck
    VatCalculator,   // frmMwStCalc
    Dialling,        // the contact-management program
    FormatPainter,
    ViewSwitches, // rulers, control characters, page view, word wrap, page colour, panes
    ClipboardWatch,
    HeaderFooter,
    Printing,       // frmHeaderFooterOptions
    MailSending,    // the current element by e-mail
    Attachments,    // new file attachments
    Favourites,     // the current element into the user's favourites
    AttachmentPane, // sidAnhang of the memo window
    Archive,        // frmMemo.arch...
    ImportExport,   // the import wizard
    ExportWizard,   // the export wizard
    DocumentImport, // new memos from document files
    Pictures,       // pictures of the text editor
    MemoLinks,      // frmMDI.SetBookmark
    ElementDetails, // frmVerfall
    Templates,      // new memo from a template ("VLM" keys)
    QuickSearch,    // frmMDI.DockSuch.CommandClick: the quick search bar's own commands
    Count,          // keep last: the number of owners, no owner
};

// Every owner, in the order above.
QList<CommandOwner> allCommandOwners();

// A readable name of an owner, for messages and test output.
QString ownerName(CommandOwner owner);

class CommandOwners final
{
public:
    using EntryPoint = std::function<void(platform::CommandTool &Command)>;

    CommandOwners();

    // Registers the owner's entry point; an empty one puts the stand-in back.
    void setEntryPoint(CommandOwner owner, EntryPoint entry);
    bool hasEntryPoint(CommandOwner owner) const;
    // Runs the command at its owner's entry point; an owner without one is reported as the
    // program's error (Global::ReportUnsetHook).
    void run(CommandOwner owner, platform::CommandTool &Command) const;

private:
    QHash<CommandOwner, EntryPoint> m_entries;
};

} // namespace qx
