// The cell commands of calculation memos: a picture into the active cell, page breaks at the
// selection, the web look-ups and the thesaurus for a cell's text, and cell comments kept in a
// cell's note as the author's full name, ":", CR LF and the text.
#pragma once

#include <core/Hook.h>

#include <QString>

#include <functional>

namespace qx::platform {
class CommandTool;
}

namespace qx {

class CalcMemoEditor;

namespace CalcCellHooks {

// What the comment dialog gives back: its text field's tag (Cancel makes it the text typed,
// so that nothing counts as changed) and its text.
struct CommentAnswer
{
    QString tag;
    QString text;
};

// The comment dialog (frmKommentar) with its caption and the comment it starts from.
inline Hook<CommentAnswer(const QString &caption, const QString &comment)> CommentDialog{
        "CalcCellHooks::CommentDialog"};
// The thesaurus dialog (frmThesaurus.Init) for a word: the word the user applied; "" when
// cancelled.
inline Hook<QString(const QString &word)> ThesaurusDialog{"CalcCellHooks::ThesaurusDialog"};

} // namespace CalcCellHooks

namespace CalcCellCommands {

// "InsertImage", "PageBreak", "GoogleSuche", "WikiSuche", "WoertbSuche", "CellTipAdd",
// "CellTipEdit", "CellTipDel", "Thesaurus" and the synonym entries "thes<N>" (letter case
// ignored).
bool IsCellKey(const QString &key);

// The web look-ups and the synonyms: they take the selection of an open cell editor, which
// must stay open for them.
bool ReadsCellEditor(const QString &key);

// Runs the command inside the handler's frame. False when it ended at once, without the
// handler's closing (the active cell is no real cell).
bool Run(CalcMemoEditor &editor, const QString &key, platform::CommandTool &Command);

// The comment part of a cell's note: what follows its author, ":" and the line break; the
// whole note when it names no author.
QString CommentOfNote(const QString &note);

// The name of a picture taken from the element: "Cut of " and the title, made safe as a file
// name; PictureFileName adds ".bmp", the file a picture cell is shown from.
QString PictureNameStem(const QString &elementTitle);
QString PictureFileName(const QString &elementTitle);

// The double click on a cell: a picture cell's picture is saved as a bitmap in the private
// temp folder and opened for the user.
void ShowPicture(CalcMemoEditor &editor, int col, int row);

} // namespace CalcCellCommands

} // namespace qx
