/*
 * Reacts to the mouse over the cells of a calculation memo. Moving shows a cell's comment or,
 * failing that, a link's tip and pointer; clicking opens a link, and a right click selects the
 * cell and shows the fitting menu. Link formulas are read through LinkCell, whose kind then steers
 * the opening, the tip and the menu entries. The handlers keep the grid's pointer position up to
 * date before they look at the cell.
 */
#include "CellMouse.h"

#include "CalcMemoEditor.h"
#include "CalcMemoHost.h"
#include "GoToList.h"
#include "LinkCell.h"
#include "clsSpread.h"

#include <core/Global.h>
#include <core/GlobalText.h>
#include <core/LinkOpening.h>
#include <core/MSubclass.h>
#include <core/MainWindowHook.h>
#include <core/MainWindowServices.h>
#include <core/cTooltips.h>
#include <memosession/MemoSession.h>
#include <platform/commandbars/CommandBars.h>
#include <platform/commandbars/CommandTool.h>
#include <platform/grid/GridCursors.h>
#include <platform/grid/SpreadGrid.h>
#include <platform/runtime/Trap.h>
#include <platform/runtime/Twips.h>

#include <QCoreApplication>
#include <QCursor>

#include <cmath>

using namespace Qt::Literals::StringLiterals;

namespace qx {

namespace G = platform::grid;
using platform::IgnoreErrors;

namespace {

// In milliseconds: a comment appears after a tenth of a second and stays for 32 seconds, a link
// tip waits half a second and stays for 8.
enum : int { CommentDelayMs = 100, CommentHideMs = 32000, LinkDelayMs = 500, LinkHideMs = 8000 };

// The non-breaking space marks the messages written by showComment, so that MouseMove can tell
// them from other texts that happen to begin with "Cell".
const QString CommentStatusStart = u"Cell\u00A0"_s;
const QString MailPrefix = u"mailto:"_s;
const QString MemoLinkPrefix = u"L|"_s;

cTooltips *tooltips()
{
    return Global::MainWindowTooltips();
}

void setTipsEnabled(bool on)
{
    if (cTooltips *tips = tooltips())
        tips->setEnabled(on);
}

bool isFormatPainterOn()
{
    return Global::FormatPainterTool && Global::FormatPainterTool->Checked() == 1;
}

// Decided by the trailing slash alone, without looking at the disk: "C:\Data\" is a folder,
// "C:\Data" a file.
bool isFolderTarget(const QString &target)
{
    return target.endsWith(u'\\') || target.endsWith(u'/');
}

// Empty when the main window has no dock or no such pane, which callers can treat like a blank
// message.
QString statusMessage(CalcMemoHost &host)
{
    platform::CommandBars *dock = host.mainDock();
    platform::CommandTool *pane = dock ? dock->tool(u"StatMsg"_s) : nullptr;
    return pane ? pane->Text() : QString();
}

} // namespace

CellMouse::CellMouse(CalcMemoEditor &editor)
    : m_editor(editor)
{}

// The two prefixes are tested before the kind is asked for. A memo link shows no raw target, just
// whether its database field equals aktDBID; "L|M" at the start means a memo, any other "L|"
// target a memo folder.
CellMouse::Tip CellMouse::LinkTip(const QString &target, const QString &aktDBID)
{
    if (target.startsWith(MailPrefix))
        return {target.mid(MailPrefix.size()), u"E-mail Address"_s};
    if (target.startsWith(MemoLinkPrefix)) {
        const bool local = Global::GetField(target, 3, u"|"_s) == aktDBID;
        return {local ? u"(Local Memo Database)"_s : u"(External Memo Database)"_s,
                target.startsWith(u"L|M"_s) ? u"Link to Memo"_s : u"Link to Memo-Folder"_s};
    }
    if (LinkCell::KindOf(target) == LinkCell::Kind::Web)
        return {target, u"Web address"_s};
    return {target, isFolderTarget(target) ? u"(Folder Shortcut)"_s : u"(File Shortcut)"_s};
}

// Splits at the first colon, so further colons stay in the text: "AB:due 10:30" gives the author
// "AB" and the text "due 10:30". A note without a colon is all text and has an empty author.
CellMouse::Comment CellMouse::ReadComment(const QString &note)
{
    const QString flat = Global::FilterChars(note, u"\r\n"_s, /*keep*/ false);
    const qsizetype colon = flat.indexOf(u':');
    if (colon < 0)
        return {{}, flat};
    return {flat.left(colon), flat.mid(colon + 1)};
}

void CellMouse::Click(int Col, int Row)
{
    G::SpreadGrid &grid = *m_editor.sprGrid;
    clsSpread &spread = m_editor.spread();
    if (spread.SelMode()) {
        // The formula entry names the selected block; no link opens.
        spread.Spr_SelChange(0, 0, 0, 0, 0, 0);
        return;
    }
    grid.pointer().col = Col;
    grid.pointer().row = Row;
    // The corner where row and column headers meet selects the first cell.
    if (Col == 0 && Row == 0) {
        grid.setSelection({1, 1, 1, 1});
        return;
    }
    const std::optional<LinkCell> link = LinkCell::Read(grid.sheet().formula(Col, Row));
    if (!link)
        return;
    MSubclass::Hourglass(true);
    // Errors from opening are swallowed, which also makes sure that the hourglass is switched off
    // on the next line.
    IgnoreErrors([&] { openLink(link->target); });
    MSubclass::Hourglass(false);
}

void CellMouse::openLink(const QString &target)
{
    G::SpreadGrid &grid = *m_editor.sprGrid;
    switch (LinkCell::KindOf(target)) {
    case LinkCell::Kind::Web:
        LinkOpening::OpenWebAddress(target);
        grid.setFocus(Qt::OtherFocusReason);
        break;
    // The focus goes back to the grid, so that typing continues there.
    case LinkCell::Kind::EMail:
        LinkOpening::OpenMailAddress(target);
        grid.setFocus(Qt::OtherFocusReason);
        break;
    case LinkCell::Kind::MemoLink:
        // The callback lets the link code ask the host about the change of memo at the time it
        // needs the answer.
        LinkOpening::FollowMemoLink(target, [this] { return m_editor.host().MemoChange(); });
        break;
    case LinkCell::Kind::FileOrFolder:
        if (LinkOpening::OpenFileOrFolder(target))
            QCoreApplication::processEvents();
        break;
    }
}

void CellMouse::MouseMove(double X, double Y)
{
    G::SpreadGrid &grid = *m_editor.sprGrid;
    const auto [Col, Row] = grid.cellAt(std::round(X), std::round(Y));
    grid.pointer().col = Col;
    grid.pointer().row = Row;
    const G::Sheet &sheet = grid.sheet();
    // Headers have column or row 0 and carry neither note nor formula. A note wins over a link: a
    // cell with both shows its comment.
    const QString note = Col > 0 && Row > 0 ? sheet.note(Col, Row) : QString();
    if (!note.isEmpty()) {
        showComment(Col, Row, ReadComment(note));
        return;
    }
    CalcMemoHost &host = m_editor.host();
    // Replaces the status text only when it is a comment message left from an earlier cell, so
    // that other messages stay readable.
    if (statusMessage(host).startsWith(CommentStatusStart))
        m_editor.spread().setStatusMessage(u"Press <F1> for help."_s);
    showPointerAndLinkTip(Col > 0 && Row > 0 ? sheet.formula(Col, Row) : QString());
}

void CellMouse::showComment(int Col, int Row, const Comment &comment)
{
    G::SpreadGrid &grid = *m_editor.sprGrid;
    if (cTooltips *tips = tooltips()) {
        tips->AddTool4Spread(&grid, Global::MainWindow(), 0, {});
        tips->ErzeugeTTip(comment.text, u"From "_s + comment.author, &grid, CommentDelayMs,
                          CommentHideMs);
    }
    m_editor.spread().setStatusMessage(CommentStatusStart + CellAddress::of(Col, Row, Col, Row)
                                       + u": Comment by "_s + comment.author);
}

// The format painter's pointer comes before the link's, and while it is on no link tip appears.
void CellMouse::showPointerAndLinkTip(const QString &formula)
{
    using Grid = G::SpreadGrid;
    G::SpreadGrid &grid = *m_editor.sprGrid;
    const bool painter = isFormatPainterOn();
    const std::optional<LinkCell> link = LinkCell::Read(formula);
    // The usual case while the mouse moves over plain cells: the pointer is already the default
    // one, so it is not set again on each move.
    if (!painter && !link && grid.cursorStyle(Grid::CursorCells) == Grid::CursorDefault) {
        setTipsEnabled(false);
        return;
    }
    if (painter) {
        // Static, so the picture is built once and not on each mouse move.
        static const QCursor painterCursor = G::GridCursors::formatPainter();
        grid.setCursorPicture(Grid::CursorCells, painterCursor);
        grid.setCursorStyle(Grid::CursorCells, Grid::CursorPicture);
        setTipsEnabled(false);
        return;
    }
    if (!link) {
        grid.setCursorStyle(Grid::CursorCells, Grid::CursorDefault);
        setTipsEnabled(false);
        return;
    }
    grid.setCursorPicture(Grid::CursorCells, QCursor(Qt::PointingHandCursor));
    grid.setCursorStyle(Grid::CursorCells, Grid::CursorPicture);
    const Tip tip = LinkTip(link->target, m_editor.host().session().aktDBID);
    if (cTooltips *tips = tooltips()) {
        tips->AddTool4Spread(&grid, Global::MainWindow(), 0, {});
        tips->ErzeugeTTip(tip.text, tip.title, &grid, LinkDelayMs, LinkHideMs);
    }
}

void CellMouse::RightClick(int Col, int Row, int MouseX, int MouseY)
{
    CalcMemoHost &host = m_editor.host();
    if (!host.session().rEdit)
        return;
    G::SpreadGrid &grid = *m_editor.sprGrid;
    const G::CellRange s = grid.selection();
    // With rows 2 to 4 and columns 2 to 3 selected, a right click in row 6 moves there, while one
    // in row 3, column 2 keeps the block for the menu's commands.
    const bool outside = Row < s.row || Row > s.row2 || Col < s.col || Col > s.col2;
    // Whole rows and whole columns stay selected.
    if (outside && s.row >= 0 && s.col >= 0) {
        grid.setFocus(Qt::OtherFocusReason);
        m_editor.spread().GoToCell(Col, Row);
    }
    // Has to follow GoToCell, as it reads the active cell, and to precede the popup, as it sets
    // which entries are visible.
    const bool onLink = IsLinkOnCursorPos();
    platform::CommandBars *dock = host.mainDock();
    if (!dock)
        return;
    // The position arrives in twips, a unit of 1/1440 inch, and is turned into pixels before it is
    // mapped to the screen.
    const QPoint at = grid.mapToGlobal(
            QPoint(platform::twipsToPixels(MouseX), platform::twipsToPixels(MouseY)));
    dock->ShowPopup(onLink ? u"Links"_s : u"ktxGridPopup"_s, at);
}

// More than a query: it also moves the pointer position to the active cell and shows or hides the
// link entries of the main window's menus. It looks at the active cell, not at the mouse, so a
// right click inside a block is judged by the block's active cell.
bool CellMouse::IsLinkOnCursorPos()
{
    G::SpreadGrid &grid = *m_editor.sprGrid;
    grid.pointer().col = grid.activeCol();
    grid.pointer().row = grid.activeRow();
    const std::optional<LinkCell> link = LinkCell::Read(
            grid.sheet().formula(grid.activeCol(), grid.activeRow()));
    const QString target = link ? link->target : QString();
    const LinkCell::Kind kind = LinkCell::KindOf(target);
    using K = LinkCell::Kind;
    // Without a link every kind can be made; on one, the kind it is can be changed.
    const struct
    {
        const char16_t *key;
        bool visible;
    } items[] = {
            {u"LinkURL", !link || kind == K::Web},
            {u"LinkEMail", !link || kind == K::EMail},
            {u"LinkQXkit", !link || kind == K::MemoLink},
            {u"LinkFile", !link || (kind == K::FileOrFolder && !isFolderTarget(target))},
            {u"LinkFolder", !link || (kind == K::FileOrFolder && isFolderTarget(target))},
            {u"LinkDelete", bool(link)},
            {u"LinkCopy", link && kind != K::MemoLink},
            {u"Preview", LinkOpening::CanPreview(target)},
    };
    // Each entry is trapped on its own, so that a failure with one does not keep the others from
    // being updated.
    for (const auto &item : items)
        IgnoreErrors([&] { setMainToolVisible(QString::fromUtf16(item.key), item.visible); });
    return link.has_value();
}

void CellMouse::setMainToolVisible(const QString &key, bool visible)
{
    if (platform::CommandBars *dock = m_editor.host().mainDock())
        if (platform::CommandTool *tool = dock->tool(key))
            tool->setVisible(visible);
}

} // namespace qx
