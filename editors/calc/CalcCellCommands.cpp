/*
 * Carries out the cell commands of a calculation sheet. Run picks the action by key, ignoring
 * letter case, and IsCellKey and ReadsCellEditor sort the same keys for callers, so a new key has
 * to be entered in each place that concerns it. Changes to the sheet itself need the session's
 * edit right and record their undo step before they write. The web look-ups only read. ShowPicture
 * works apart from Run: it writes a cell's picture to the temp folder and has it opened.
 */
#include "CalcCellCommands.h"

#include "CalcMemoEditor.h"
#include "CalcMemoHost.h"
#include "PageBreakLines.h"
#include "clsSpread.h"

#include <core/FileHandling.h>
#include <core/FileHandlingDialogs.h>
#include <core/Global.h>
#include <core/GlobalMessages.h>
#include <core/GlobalTempFolder.h>
#include <core/GlobalText.h>
#include <core/GlobalWebSearch.h>
#include <core/MSubclass.h>
#include <memosession/EditLock.h>
#include <memosession/MemoSession.h>
#include <platform/commandbars/CommandBars.h>
#include <platform/commandbars/CommandTool.h>
#include <platform/grid/BlockCodec.h>
#include <platform/grid/GridMetrics.h>
#include <platform/grid/SpreadGrid.h>
#include <platform/runtime/OutsideFile.h>

#include <QFile>
#include <QImage>
#include <QSaveFile>
#include <QScopeGuard>

using namespace Qt::Literals::StringLiterals;

namespace qx::CalcCellCommands {

namespace G = platform::grid;
using G::CellRange;

namespace {

const QString PictureTitle = u"Insert Picture or Graphic"_s;
const QString PictureFilter
        = u"Supported Formats (*.wmf;*.jpg;*.jpeg;*.png;*.dib;*.gif;*.gfa;*.tif;*.tiff)|"
          "*.wmf;*.jpg;*.jpeg;*.png;*.dib;*.gif;*.gfa;*.tif;*.tiff|"
          "Windows Metafile (*.wmf)|*.wmf|"
          "JPEG File Interchange Format (*.jpg;*.jpeg)|*.jpg;*.jpeg|"
          "Portable Network Graphics (*.png)|*.png|"
          "Windows Bitmap (*.bmp;*.dib)|*.bmp;*.dib|"
          "GIF (Graphics Interchange Format) (*.gif;*.gfa)|*.gif;*.gfa|"
          "TIF (Tagged Image Format) (*.tif;*.tiff)|*.tif;*.tiff"_s;
const QString CommentCaption = u" Cell Comment"_s;
// The longest title part of a picture file's name: the name stays well below the 255 bytes a
// file name may have.
constexpr qsizetype MostTitleCharacters = 120;

bool is(const QString &key, std::initializer_list<QStringView> keys)
{
    for (QStringView k : keys)
        if (key.compare(k, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

// The prefix covers both "Thesaurus" and entries such as "thes3", so a new key of another command
// must not begin with "thes".
bool isThesaurusKey(const QString &key)
{
    return key.startsWith(u"thes"_s, Qt::CaseInsensitive);
}

bool mayEdit(CalcMemoEditor &editor)
{
    return editor.host().session().rEdit;
}

void insertImage(CalcMemoEditor &editor)
{
    const QString path = FileHandling::ShowFileDialog(true,
                                                      u"<LastImpPfad>"_s,
                                                      {},
                                                      PictureTitle,
                                                      PictureFilter,
                                                      1,
                                                      false);
    if (path.isEmpty())
        return;
    // A FIFO, a device or a file that holds no picture is named, and the sheet stays as it was.
    const platform::OutsideRead picture
            = platform::ReadOutsidePicture(path, G::BlockCodec::MaxPictureBytes);
    if (!picture.ok()) {
        // The busy pointer is turned off before the message is shown.
        MSubclass::Hourglass(false);
        Global::ShowMsg(picture.Error, /*vbExclamation*/ 48, PictureTitle);
        return;
    }
    G::SpreadGrid &grid = *editor.sprGrid;
    // Mind the order of arguments: the undo calls take row then column, the sheet calls column
    // then row.
    const int r = grid.activeRow(), c = grid.activeCol();
    // A picture that could not be recorded for Undo does not go in.
    if (!editor.spread().AddUndoInsertImg(r, c))
        return;
    G::Sheet &sheet = grid.sheet();
    sheet.applyFormat(CellRange::cell(c, r), G::FormatLayer().setType(G::CellType::Picture));
    sheet.setPicture(c, r, picture.Bytes);
    // Width and height are worked out from the sheet, so the picture has to be in the cell before
    // they are asked for.
    sheet.setColumnWidth(c, G::GridMetrics::columnWidthNeeded(sheet, c));
    sheet.setRowHeight(r, G::GridMetrics::rowHeightNeeded(sheet, r));
}

// The break at the selection's first row (not row 1) and first column (not column 1): on when
// neither is there, else the ones there are removed.
void togglePageBreak(CalcMemoEditor &editor)
{
    G::SpreadGrid &grid = *editor.sprGrid;
    grid.pointer().blockMode = false;
    const CellRange s = grid.selection();
    const int r = s.row, c = s.col;
    grid.pointer().col = c;
    grid.pointer().row = r;
    G::Sheet &sheet = grid.sheet();
    // Existing breaks are looked for from row 1 and column 1 on, although new ones are set only
    // from 2 on.
    const bool rowBreak = r > 0 && sheet.rowPageBreak(r);
    const bool colBreak = c > 0 && sheet.columnPageBreak(c);
    // Recorded before either branch, so that the step holds the breaks as they were.
    editor.spread().AddUndoPageBreak(r, c);
    // With the selection starting at row 5, column 3 and no breaks there, both are set, and a
    // second call removes both. If only the row break exists, it is removed and no column break is
    // added.
    if (rowBreak || colBreak) {
        if (rowBreak)
            PageBreakLines::setRowBreak(sheet, r, false);
        if (colBreak)
            PageBreakLines::setColumnBreak(sheet, c, false);
        return;
    }
    // Row and column are judged apart: a selection starting at row 1, column 3 gets the column
    // break alone.
    if (r > 1)
        PageBreakLines::setRowBreak(sheet, r, true);
    if (c > 1)
        PageBreakLines::setColumnBreak(sheet, c, true);
}

// The text selected in the cell being edited, else the text typed there so far, else the
// active cell's text.
QString lookUpText(CalcMemoEditor &editor)
{
    G::SpreadGrid &grid = *editor.sprGrid;
    grid.pointer().blockMode = false;
    // An open editor is read without being closed, since what is typed there need not be in the
    // sheet yet.
    if (grid.isEditing()) {
        const QString selected = grid.editSelectedText();
        return selected.isEmpty() ? grid.editorText() : selected;
    }
    editor.spread().CursorToActiveCell();
    return grid.sheet().text(grid.activeCol(), grid.activeRow());
}

void webLookUp(CalcMemoEditor &editor, const QString &key)
{
    const QString text = lookUpText(editor);
    if (!text.isEmpty())
        Global::WebSearch(text, key);
}

// The comment's author as the user table names the window's user.
QString authorName(MemoSession &session)
{
    QString name;
    // The user table can be asked only with a database open. Without one, or when the table gives
    // no name, the session's own full name is used.
    if (session.DB)
        name = EditLock(session).FullName(session.UserID);
    return name.isEmpty() ? session.UserFullName : name;
}

void editComment(CalcMemoEditor &editor, const QString &commandName)
{
    if (!CalcCellHooks::CommentDialog) {
        Global::ReportUnsetHook(commandName);
        return;
    }
    G::SpreadGrid &grid = *editor.sprGrid;
    grid.pointer().blockMode = false;
    // Read and written at the active cell, where the menu looked for a comment.
    const int r = grid.activeRow(), c = grid.activeCol();
    if (r < 1 || c < 1)
        return;
    // The dialog gets the comment without its author. The note is put together anew below, so a
    // changed comment carries the name of the user who changed it last.
    const CalcCellHooks::CommentAnswer answer
            = CalcCellHooks::CommentDialog(CommentCaption, CommentOfNote(grid.sheet().note(c, r)));
    const QString comment = answer.text.trimmed();
    editor.UpdateGridTB(true);
    if (comment.compare(answer.tag, Qt::CaseInsensitive) == 0)
        return;
    // The undo call works on copies, so the note is written at the cell that was read, whatever
    // happens to these four.
    int row = r, col = c, row2 = r, col2 = c;
    if (!editor.spread().AddUndoData(row, col, row2, col2, 1))
        return;
    // The text "Check" is stored as the full name, ":", CR LF and "Check", the form CommentOfNote
    // takes apart. An emptied comment clears the whole note instead of leaving a bare author
    // behind.
    grid.sheet().setNote(c,
                         r,
                         comment.isEmpty()
                                 ? QString()
                                 : authorName(editor.host().session()) + u":\r\n"_s + comment);
}

void deleteComment(CalcMemoEditor &editor)
{
    G::SpreadGrid &grid = *editor.sprGrid;
    grid.pointer().blockMode = false;
    int r = grid.activeRow(), c = grid.activeCol(), r2 = r, c2 = c;
    // A cell without a note is left before the undo call, so no empty step is recorded.
    if (r < 1 || c < 1 || grid.sheet().note(c, r).isEmpty())
        return;
    if (editor.spread().AddUndoData(r, c, r2, c2, 1))
        grid.sheet().setNote(c, r, {});
}

// A synonym's caption or the thesaurus's answer may carry notes in round brackets.
QString bareWord(const QString &word)
{
    // A word that StripParenPart rejects with an exception is still used, only trimmed, so a
    // command does not fail over its caption.
    try {
        return Global::StripParenPart(word);
    } catch (const std::exception &) {
        return word.trimmed();
    }
}

void applySynonym(CalcMemoEditor &editor, const QString &key, platform::CommandTool &Command)
{
    platform::CommandBars *dock = editor.host().mainDock();
    QString word;
    // Only the exact key opens the dialog. The numbered entries carry their synonym as their
    // caption.
    if (key.compare(u"Thesaurus"_s, Qt::CaseInsensitive) == 0) {
        if (!CalcCellHooks::ThesaurusDialog) {
            Global::ReportUnsetHook(Command.commandName());
            return;
        }
        // The synonyms pop-up keeps the word it looked up with its tool "Thesaurus".
        const platform::CommandTool *thesaurus = dock ? dock->tool(u"Thesaurus"_s) : nullptr;
        QString lookedUp;
        // The tool's parameter comes first and its tag stands in when that is empty. Without the
        // tool the dialog starts from an empty word.
        if (thesaurus) {
            lookedUp = thesaurus->Parameter().toString();
            if (lookedUp.isEmpty())
                lookedUp = thesaurus->Tag().toString();
        }
        word = CalcCellHooks::ThesaurusDialog(lookedUp);
    } else {
        const platform::CommandTool *entry = dock ? dock->tool(key) : nullptr;
        // The caption of the command that was passed in serves when the dock is missing or has no
        // tool of this key.
        word = entry ? entry->Caption() : Command.Caption();
    }
    word = bareWord(word);
    // Also the way out after a cancelled dialog, which answers "".
    if (word.isEmpty())
        return;
    G::SpreadGrid &grid = *editor.sprGrid;
    // With text selected in an open editor, the word goes into the editor only. The sheet is not
    // written here, so no undo step is recorded on this path.
    const QString selected = grid.isEditing() ? grid.editSelectedText() : QString();
    if (!selected.isEmpty()) {
        // The blanks around the selected word stay.
        if (selected.startsWith(u' '))
            word.prepend(u' ');
        // With "big " selected and the word "large", the editor receives "large ", so the next
        // word does not run into it.
        if (selected.endsWith(u' '))
            word.append(u' ');
        grid.replaceEditSelection(word);
        return;
    }
    if (!mayEdit(editor))
        return;
    // An open editor without a selection ends with its text first: the word replaces that.
    if (grid.isEditing())
        grid.setEditMode(false);
    // The position is read and the undo step recorded only after the editor has ended, so the step
    // starts from the cell as the editor left it.
    int r = grid.activeRow(), c = grid.activeCol(), r2 = r, c2 = c;
    if (r < 1 || c < 1)
        return;
    if (editor.spread().AddUndoData(r, c, r2, c2, 1))
        grid.sheet().setText(c, r, word);
}

} // namespace

bool IsCellKey(const QString &key)
{
    // Keep this list in step with Run: a key accepted here that Run does not know does nothing
    // there and still returns true.
    return is(key,
              {u"InsertImage",
               u"PageBreak",
               u"GoogleSuche",
               u"WikiSuche",
               u"WoertbSuche",
               u"CellTipAdd",
               u"CellTipEdit",
               u"CellTipDel"})
           || isThesaurusKey(key);
}

bool ReadsCellEditor(const QString &key)
{
    // The thesaurus keys belong here because applySynonym replaces the editor's selection, which
    // would be lost if the editor were closed first.
    return is(key, {u"GoogleSuche", u"WikiSuche", u"WoertbSuche"}) || isThesaurusKey(key);
}

bool Run(CalcMemoEditor &editor, const QString &key, platform::CommandTool &Command)
{
    if (is(key, {u"InsertImage"})) {
        // The one path that returns false. The cell is checked before the edit right, so a command
        // refused for lack of that right still returns true.
        if (!editor.spread().OnlyOneValidCell())
            return false;
        if (mayEdit(editor))
            insertImage(editor);
    } else if (is(key, {u"GoogleSuche", u"WikiSuche", u"WoertbSuche"})) {
        // Stands before the edit check below, so that look-ups also work in a memo that may not be
        // changed.
        webLookUp(editor, key);
    } else if (isThesaurusKey(key)) {
        // Also ahead of the general edit check; applySynonym asks for the right itself before it
        // writes to the sheet.
        applySynonym(editor, key, Command);
    } else if (!mayEdit(editor)) {
        // The page breaks and the comments change the memo.
    } else if (is(key, {u"PageBreak"})) {
        togglePageBreak(editor);
    } else if (is(key, {u"CellTipAdd", u"CellTipEdit"})) {
        editComment(editor, Command.commandName());
    } else if (is(key, {u"CellTipDel"})) {
        deleteComment(editor);
    }
    return true;
}

QString CommentOfNote(const QString &note)
{
    // Only the first colon divides, so a note of an author, ":", CR LF and "at 10:30" gives "at
    // 10:30" whole.
    const qsizetype colon = note.indexOf(u':');
    if (colon < 0)
        return note;
    QString comment = note.mid(colon + 1);
    if (comment.startsWith(u"\r\n"_s))
        comment.remove(0, 2);
    return comment;
}

QString PictureNameStem(const QString &elementTitle)
{
    QString title;
    for (const QChar ch : elementTitle) {
        // Separators go first, so the title cannot name a folder: "Plan/2" is passed on as
        // "Plan2".
        if (ch != u'/' && ch != u'\\' && ch.isPrint())
            title += ch;
    }
    // The cut follows the cleaning, so the limit applies to the cleaned title, without the prefix
    // and the ending.
    title = FileHandling::CleanFileName(title, /*strict*/ true).left(MostTitleCharacters);
    return u"Cut of "_s + title;
}

QString PictureFileName(const QString &elementTitle)
{
    return PictureNameStem(elementTitle) + u".bmp"_s;
}

void ShowPicture(CalcMemoEditor &editor, int col, int row)
{
    G::SpreadGrid &grid = *editor.sprGrid;
    // For the corner (0, 0) the first cell is selected, but col and row stay 0, so the check below
    // ends the call.
    if (col == 0 && row == 0)
        grid.setSelection(CellRange::cell(1, 1));
    // The pointer position is stored for every cell, with or without a picture.
    grid.pointer().col = col;
    grid.pointer().row = row;
    if (col < 1 || row < 1 || grid.sheet().cellType(col, row) != G::CellType::Picture)
        return;
    MSubclass::Hourglass(true);
    // Restores the pointer on every way out, the early returns included.
    const auto pointerBack = qScopeGuard([] { MSubclass::Hourglass(false); });
    if (!Global::EnsureTempFolder())
        return;
    // The folder and the name are joined as they are, so TempFolder has to end with a separator.
    // Elements with the same title share one file, and the later picture replaces the earlier.
    const QString path = Global::TempFolder + PictureFileName(editor.host().session().aktNode.Text);
    const QImage picture = QImage::fromData(grid.sheet().picture(col, row));
    // Bytes that no image reader can decode end the call without a message, and no file is made.
    if (picture.isNull())
        return;
    // QSaveFile puts the new file in place only at commit, so a failed write leaves an earlier
    // file of that name whole.
    QSaveFile file(path);
    // The order matters: commit is reached only when opening and writing both succeeded.
    if (!file.open(QIODevice::WriteOnly) || !picture.save(&file, "BMP") || !file.commit()) {
        // Off before the message rather than at the guard, which would act only after the message
        // has closed.
        MSubclass::Hourglass(false);
        Global::ShowMsg(u"The picture could not be saved for viewing:\r\r"_s + path,
                        /*vbExclamation*/ 48,
                        u"Error during file access."_s);
        return;
    }
    // Reached only after a successful commit, so the file that is opened is complete.
    FileHandling::ShellRunFile(path);
}

} // namespace qx::CalcCellCommands
