// What the match list reads of the open memo's editor and how it selects a match there: one
// narrow interface per memo kind, which the memo window offers for its text, code and
// calculation editors (an editor that is not there yet offers none, and its memos get no
// entries).
#pragma once

#include <QString>

namespace qx {

// A text memo's editor.
class TextMatchEditor
{
public:
    virtual ~TextMatchEditor() = default;
    // The plain text with one character per selection position and line feeds as line ends.
    virtual QString plainText() const = 0;
    // Selects length characters from the 0-based position start.
    virtual void select(int start, int length) = 0;
};

// A code memo's editor.
class CodeMatchEditor
{
public:
    virtual ~CodeMatchEditor() = default;
    virtual int lineCount() const = 0;
    // Line from 1, without its line end.
    virtual QString lineText(int line) const = 0;
    // Caret and selection start at (line, column), the selection end at (line, column +
    // length), shown: line from 1, column from 0.
    virtual void select(int line, int column, int length) = 0;
};

// A calculation memo's grid (its shown sheet). Columns and rows from 1.
class GridMatchEditor
{
public:
    virtual ~GridMatchEditor() = default;
    // The last used row and column.
    virtual int lastRow() const = 0;
    virtual int lastColumn() const = 0;
    virtual QString cellText(int column, int row) const = 0;
    // The column's letter name as the grid shows it ("A", "B", ... "AA").
    virtual QString columnName(int column) const = 0;
    // Off while the list is built, on afterwards.
    virtual void setRepaint(bool on) = 0;
    // Makes the cell the active one, with its selection, and shows it.
    virtual void activateCell(int column, int row) = 0;
};

} // namespace qx
