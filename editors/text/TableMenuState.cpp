/*
 * Enables or disables the table tools to match the caret, the selection and the edit mode. Apply
 * reads the editor without changing it, so its result holds only until one of these changes and it
 * has to be called again.
 */
#include "TableMenuState.h"

#include <platform/commandbars/CommandBars.h>
#include <platform/commandbars/CommandTool.h>
#include <platform/textcontrol/TextControl.h>
#include <platform/textcontrol/TextTables.h>

namespace qx::TableMenuState {

namespace {

// The selection a conversion into a table needs at least.
constexpr int ConvertibleLength = 3;

// A key without a tool in this dock is skipped; the others are still set.
void enable(platform::CommandBars &dock, std::initializer_list<const char16_t *> keys, bool enabled)
{
    for (const char16_t *key : keys) {
        if (platform::CommandTool *tool = dock.tool(QString::fromUtf16(key)))
            tool->setEnabled(enabled);
    }
}

} // namespace

void Apply(platform::CommandBars &dock, const platform::TextControl &editor, bool rEdit)
{
    // Selecting is allowed below the read-only mode.
    const bool selectable = editor.editMode() < platform::TextControl::ReadOnly;
    // The tables object answers for the current caret, and every tool below also needs selectable.
    // TableInsert alone depends on rEdit as well.
    const platform::TextTables &tables = editor.tables();
    const bool inTable = tables.atInputPos() != 0;
    const bool canInsert = tables.canInsert();
    enable(dock, {u"TableAttrDialog"}, inTable && selectable);
    enable(dock, {u"TableInsert"}, rEdit && selectable && canInsert);
    enable(dock, {u"TableIns"}, canInsert && selectable);
    enable(dock, {u"TableSplit", u"TableDel", u"TableSel", u"TableSelAll", u"TableAutoSize",
                  u"TableSelRow", u"TableSelCell"},
           inTable && selectable);
    enable(dock, {u"TableRowOben", u"TableRowUnten"}, tables.canInsertRows() && selectable);
    enable(dock, {u"TableColLinks", u"TableColRechts"}, tables.canInsertColumn() && selectable);
    enable(dock, {u"TableRowDel"}, tables.canDeleteRows() && selectable);
    enable(dock, {u"TableColDel"}, tables.canDeleteColumn() && selectable);
    // Does not ask for a table: 2 selected characters leave it disabled, 3 enable it.
    enable(dock, {u"ConvertText2Table"}, editor.selLength() >= ConvertibleLength && selectable);
}

} // namespace qx::TableMenuState
