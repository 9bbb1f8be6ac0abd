// The memo link text ("L|" type letter and database path "|database id|element id|position|")
// and the parts it is made of: the letter and kind of an element, the title that goes with the
// link and the link file that carries it. Reading a link back is MemoLinkJump's.
#pragma once

#include <QChar>
#include <QString>

namespace qx::MemoLinkText {

// The type letter and the kind text (ZielArt) of an element by its type code.
struct Kind
{
    QChar letter;
    QString ZielArt;
};
Kind KindOf(int typeCode);

// The title of the linked element: the node text trimmed, "Memo Element" for a blank one, the
// memo window's caption for the root (node text "Memos", picture 1).
QString ElementTitle(const QString &nodeText, int nodePicture, const QString &windowCaption);

// A selected text or a cell text as the link's title: one leading line feed dropped, cleaned
// as a file name (strict); empty when nothing is left.
QString CleanedSelection(QString text);
// A non-empty title shortened: to 128 characters for a shortcut's file name, else to 252 and
// "..." when it is longer than 255.
QString Shortened(const QString &title, bool makeFileLink);

// A calculation memo's position: sheet, first row and column, last row and column.
QString CellPosition(int sheet, int row, int col, int row2, int col2);

QString Assemble(QChar letter,
                 const QString &DBPfad,
                 const QString &aktDBID,
                 const QString &elementId,
                 const QString &position);

// The kind word of a link file's name: "Code", "Calculation" or the kind text.
QString LinkFileKindWord(QChar letter, const QString &ZielArt);
// "Quillbox " + kind word + ".qxkit" in tempFolder (ending in a separator).
QString LinkFilePath(const QString &tempFolder, const QString &kindWord);

} // namespace qx::MemoLinkText
