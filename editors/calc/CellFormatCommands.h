// clsSpread.DockClick: the format commands of calculation memos on the selected block (font,
// alignment, merging, wrapping, colours, cell types and decimals, borders), each with its step
// in the journal. Like every command that changes a memo it checks the edit right itself.
#pragma once

#include <QString>
#include <QVariant>

namespace qx::platform {
class CommandTool;
namespace grid {
struct CellRange;
class Sheet;
} // namespace grid
} // namespace qx::platform

namespace qx {

class CalcMemoEditor;

class CellFormatCommands final
{
public:
    explicit CellFormatCommands(CalcMemoEditor &editor);
    CellFormatCommands(const CellFormatCommands &) = delete;
    CellFormatCommands &operator=(const CellFormatCommands &) = delete;

    // Keys compared with their letter case; a key of no command only writes the step of the
    // cell data, as the type and border commands do before they decide.
    void DockClick(platform::CommandTool &Command);
    // The font record of the block and, for FontSize, Bold, Italic, Underline, Strikeout and
    // FontName, that attribute on every cell. A first row or column of -1 is widened in the
    // caller's variables.
    void SetFontWithUndo(
            const QString &key, const QVariant &value, int &row, int &col, int &row2, int &col2);

private:
    void run(const QString &key,
             platform::CommandTool &Command,
             platform::grid::CellRange &b,
             bool wholeBands);
    void fontSize(platform::CommandTool &Command, platform::grid::CellRange &b);
    void ChooseBlockFont(platform::grid::CellRange &b);
    void align(const QString &key, const platform::grid::CellRange &b);
    void span(const platform::grid::CellRange &b);
    void multiline(const platform::grid::CellRange &b);
    void colour(const QString &key, const QVariant &tag, const platform::grid::CellRange &b);
    void borderColour(const QVariant &tag, platform::grid::CellRange &b);
    void cellType(const QString &key, const platform::grid::CellRange &b);
    void border(const QString &key, const platform::grid::CellRange &b);
    platform::grid::Sheet &sheet() const;
    QVariant formatBarTag(const QString &key) const;

    CalcMemoEditor &m_editor;
};

} // namespace qx
