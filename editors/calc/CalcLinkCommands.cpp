/*
 * Carries out the link commands of a calculation memo on its active cell. Run sorts the commands
 * by key: removal and copying act at once, the others collect a kind, an address and a title and
 * pass them to the LinkDialog hook, or show a preview. LinkInsert is the step that writes the link
 * into the cell. LinkInsert and LinkDelete both test the edit right and record an undo step before
 * they touch the sheet, and LinkCell translates between a link and the cell's formula.
 */
#include "CalcLinkCommands.h"

#include "CalcMemoEditor.h"
#include "CalcMemoHost.h"
#include "LinkCell.h"
#include "clsSpread.h"

#include <core/FileHandling.h>
#include <core/FileHandlingDialogs.h>
#include <core/GlobalMessages.h>
#include <core/LinkTexts.h>
#include <memosession/MemoSession.h>
#include <platform/commandbars/CommandBars.h>
#include <platform/commandbars/CommandTool.h>
#include <platform/grid/Sheet.h>
#include <platform/grid/SpreadGrid.h>

using namespace Qt::Literals::StringLiterals;

namespace qx::CalcLinkCommands {

namespace G = platform::grid;

namespace {

enum : int { ExclamationOk = 48 };

bool is(const QString &key, std::initializer_list<QStringView> keys)
{
    for (QStringView k : keys)
        if (key.compare(k, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

bool isMemoLinkEntry(const QString &key)
{
    return key.startsWith(u"BM"_s, Qt::CaseInsensitive);
}

bool mayEdit(CalcMemoEditor &editor)
{
    return editor.host().session().rEdit;
}

void openDialog(const QString &kind, const QString &address, const QString &title)
{
    // With no hook set, the report takes the place of the dialog and the command simply ends,
    // leaving the cell as it was.
    if (!CalcLinkHooks::LinkDialog) {
        Global::ReportUnsetHook(u"Create Link"_s);
        return;
    }
    CalcLinkHooks::LinkDialog(kind, address, title);
}

QString activeCellText(CalcMemoEditor &editor)
{
    const G::SpreadGrid &grid = *editor.sprGrid;
    return grid.sheet().text(grid.activeCol(), grid.activeRow());
}

std::optional<LinkCell> activeLink(CalcMemoEditor &editor)
{
    const G::SpreadGrid &grid = *editor.sprGrid;
    return LinkCell::Read(grid.sheet().formula(grid.activeCol(), grid.activeRow()));
}

void fileLink(CalcMemoEditor &editor)
{
    const QString path = FileHandling::ShowFileDialog(/*isOpen*/ true,
                                                      u"<LastImpPfad>"_s,
                                                      {},
                                                      u"Please select the desired File"_s,
                                                      LinkTexts::FileLinkFilter(),
                                                      1,
                                                      /*multiSelect*/ false);
    if (path.isEmpty())
        return;
    const QString text = activeCellText(editor);
    // A text already in the cell is kept as the title; the file name is proposed just for an empty
    // cell.
    openDialog(u"LinkFile"_s, path, text.isEmpty() ? FileHandling::FilenameFromPath(path) : text);
}

void folderLink(CalcMemoEditor &editor)
{
    const QString folder = FileHandling::ChooseFolder(u"Please select Folder..."_s, {}, false);
    if (folder.isEmpty())
        return;
    const QString text = activeCellText(editor);
    // The last character is cut before the name is taken, so the folder path has to end in a
    // separator: "C:/Docs/Plans/" becomes "C:/Docs/Plans" and gives "Plans".
    openDialog(u"LinkFolder"_s,
               folder,
               text.isEmpty() ? FileHandling::FilenameFromPath(folder.chopped(1)) : text);
}

// The dialog filled from the active cell: a link cell's target and title, or a typed text as
// the title (and as the address when it reads as one). False: the preview opened instead.
bool linkFromCell(CalcMemoEditor &editor, const QString &key)
{
    QString address;
    QString title;
    if (const std::optional<LinkCell> link = activeLink(editor)) {
        if (link->target.startsWith(LinkTexts::MailPrefix, Qt::CaseInsensitive)) {
            // The dialog's address field gets the bare mail address, so the stored prefix is cut
            // off here.
            address = link->target.mid(LinkTexts::MailPrefix.size());
        } else if (is(key, {u"Preview"})) {
            if (CalcLinkHooks::LinkPreview)
                CalcLinkHooks::LinkPreview(link->target);
            else
                Global::ReportUnsetHook(u"Link preview"_s);
            // This path returns false and the handler's closing steps are skipped, so drawing has
            // to be switched on here.
            editor.sprGrid->setRedraw(true);
            return false;
        } else {
            address = link->target;
        }
        title = link->title;
    } else if (const QString text = activeCellText(editor); !text.isEmpty()) {
        title = text;
        // The typed text becomes the title in any case, but the address only if it passes as a
        // target. The flag tells the test whether a mail address is wanted.
        if (LinkTexts::IsTypedTarget(text, is(key, {u"LinkEMail"})))
            address = text;
    }
    // The dialog writes the cell: a preview without a link to show offers it only to an editor.
    if (mayEdit(editor))
        openDialog(key, address, title);
    return true;
}

void memoLinkEntry(CalcMemoEditor &editor, platform::CommandTool &Command)
{
    const QString key = Command.key();
    openDialog(u"LinkQXkit"_s,
               Command.Tag().toString(),
               LinkTexts::MemoLinkEntryTitle(Command.Caption()));
    // A noted link is used once. The tool goes later: it is the one being clicked.
    if (platform::CommandBars *dock = editor.host().mainDock())
        dock->removeTool(key);
}

// The link cell's look, as typing an address into a cell gives it.
G::FormatLayer linkLook(int colour)
{
    // StaticText together with a "url(" formula is also what CalcMemoEditor::showCellFormat takes
    // as the sign of a link cell, so the type matters beyond its look.
    return G::FormatLayer()
            .setType(G::CellType::StaticText)
            .setUnderline(true)
            .setForeColor(G::OleColor(colour));
}

} // namespace

bool IsLinkKey(const QString &key)
{
    return is(key,
              {u"LinkFile",
               u"LinkFolder",
               u"SubLink",
               u"LinkURL",
               u"LinkEMail",
               u"LinkQXkit",
               u"Preview",
               u"LinkDelete",
               u"LinkCopy"})
           || isMemoLinkEntry(key);
}

bool Run(CalcMemoEditor &editor, platform::CommandTool &Command)
{
    const QString key = Command.key();
    // Removal and copying are handled ahead of the edit test below because they check the rights
    // themselves; copying is also open to a reader who may export.
    if (is(key, {u"LinkDelete"})) {
        LinkDelete(editor, /*IsDialogAufruf*/ true);
        return true;
    }
    if (is(key, {u"LinkCopy"})) {
        LinkCopy(editor);
        return true;
    }
    // The others put a link into the active cell; a preview only reads it.
    if (!is(key, {u"Preview"}) && !mayEdit(editor))
        return true;
    if (!editor.spread().OnlyOneValidCell())
        return false;
    if (is(key, {u"LinkFile"}))
        fileLink(editor);
    else if (is(key, {u"LinkFolder"}))
        folderLink(editor);
    else if (isMemoLinkEntry(key))
        memoLinkEntry(editor, Command);
    else
        return linkFromCell(editor, key);
    return true;
}

bool LinkInsert(CalcMemoEditor &editor,
                const QString &sTyp,
                const QString &sLink,
                const QString &sBez,
                bool IsMemoLink)
{
    MemoSession &session = editor.host().session();
    if (!session.rEdit)
        return false;
    // A blank title falls back to the address as it was given, not to the stored target built in
    // the next step.
    const QString title = sBez.trimmed().isEmpty() ? sLink : sBez;
    const QString target = LinkTexts::StoredTarget(sTyp, sLink);
    // url("target","title") ends each text at its next quote: one inside would cut the link.
    if (target.contains(u'"') || title.contains(u'"')) {
        Global::ShowMsg(u"A link in a cell cannot contain a double quote (\")."_s,
                        ExclamationOk,
                        u"Create Link"_s);
        return false;
    }
    // While this flag is false UpdateGridTB returns at once, so moving the active cell does not
    // refresh the bars in the middle of the change. A return added before the flag is set back
    // would leave the toolbars frozen.
    session.AllowUpdateToolbar = false;
    G::SpreadGrid &grid = *editor.sprGrid;
    grid.pointer().blockMode = false;
    // An active cell in a header or without a valid index is moved to the first real one: column
    // 0, row 4 becomes column 1, row 4.
    int col = std::max(grid.activeCol(), 1);
    int row = std::max(grid.activeRow(), 1);
    grid.setActiveCell(col, row);
    int col2 = col, row2 = row;
    // The undo step has to be recorded while the cell still holds its old content. If it is
    // refused, the cell is not written and the result is false, but the toolbars are refreshed all
    // the same.
    const bool recorded = editor.spread().AddUndoData(row, col, row2, col2, 1);
    if (recorded) {
        grid.pointer().col = col;
        grid.pointer().row = row;
        G::Sheet &sheet = grid.sheet();
        sheet.applyFormat(G::CellRange::cell(col, row),
                          linkLook(IsMemoLink ? LinkTexts::MemoLinkColor : LinkTexts::LinkColor));
        sheet.setFormula(col, row, LinkCell::Formula(target, title));
        sheet.recalculate();
    }
    session.AllowUpdateToolbar = true;
    editor.UpdateGridTB(true);
    editor.spread().SetUndoRedoStatus();
    return recorded;
}

void LinkDelete(CalcMemoEditor &editor, bool IsDialogAufruf)
{
    if (!mayEdit(editor))
        return;
    G::SpreadGrid &grid = *editor.sprGrid;
    int col = grid.activeCol(), row = grid.activeRow();
    // The link is read before anything changes, since its title is needed after the formula has
    // been cleared.
    const std::optional<LinkCell> link = activeLink(editor);
    if (col < 1 || row < 1 || !link)
        return;
    int col2 = col, row2 = row;
    if (!editor.spread().AddUndoData(row, col, row2, col2, 1))
        return;
    G::Sheet &sheet = grid.sheet();
    const G::CellFormat was = sheet.format(col, row);
    G::FormatLayer plain;
    plain.setType(G::CellType::Edit).setUnderline(false);
    // The text colour goes back to the default only if it is one of the two link colours; another
    // colour on the cell is kept.
    if (was.foreColor == G::OleColor(LinkTexts::LinkColor)
        || was.foreColor == G::OleColor(LinkTexts::MemoLinkColor))
        plain.setForeColor(G::CellFormat().foreColor);
    sheet.applyFormat(G::CellRange::cell(col, row), plain);
    // The formula is removed first, so that the title then written stands as ordinary cell text.
    sheet.setFormula(col, row, QString());
    sheet.setText(col, row, link->title);
    sheet.recalculate();
    // With IsDialogAufruf false the toolbars and the undo buttons are left for the caller to
    // refresh.
    if (IsDialogAufruf) {
        editor.UpdateGridTB(true);
        editor.spread().SetUndoRedoStatus();
    }
}

void LinkCopy(CalcMemoEditor &editor)
{
    const MemoSession &s = editor.host().session();
    // Handing a cell's content out needs the export right, as the grid's own copy does.
    if (!(s.rEdit || (s.rRead && s.rExp)))
        return;
    const std::optional<LinkCell> link = activeLink(editor);
    if (!link)
        return;
    const LinkCell::Kind kind = LinkCell::KindOf(link->target);
    // The kind chosen here tells the clipboard routine how to treat the target: as mail, as a file
    // or folder, or as any other link.
    LinkTexts::CopyToClipboard(link->target,
                               kind == LinkCell::Kind::EMail          ? LinkTexts::CopyKind::Mail
                               : kind == LinkCell::Kind::FileOrFolder ? LinkTexts::CopyKind::FileOrFolder
                                                                      : LinkTexts::CopyKind::Other);
}

} // namespace qx::CalcLinkCommands
