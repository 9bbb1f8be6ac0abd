/*
 * Carries out the table command named by a tool's key. Run compares the key with the known ones
 * and passes the work to the editor's tables, to the selection and autosize helpers, or to the
 * local functions for the chooser, new columns and grid lines. Only a chooser that was really
 * opened ends with Direct; every other path, an unknown key included, ends with Common. The grid
 * line switch also touches the session and, when one is open, the database.
 */
#include "TableCommands.h"
#include "TableAutosize.h"
#include "TableSelection.h"
#include "TableSizeChooser.h"
#include "TextMemoHost.h"

#include <memosession/MemoSession.h>
#include <platform/ado/Command.h>
#include <platform/commandbars/CommandBars.h>
#include <platform/runtime/Twips.h>
#include <platform/textcontrol/TextControl.h>
#include <platform/textcontrol/TextDialogs.h>
#include <platform/textcontrol/TextTables.h>

#include <QAction>
#include <QToolBar>

using namespace Qt::Literals::StringLiterals;

namespace qx::TableCommands {

namespace {

using End = TextCommandEnd;
using platform::CommandTool;
using platform::TextControl;
using platform::TextTables;

// The chooser's button is looked for from this tool of the standard toolbar on.
constexpr int FirstChooserPosition = 5;
// The grid appears just below the button, 60 twips right of its left edge.
constexpr int ChooserOffsetX = 60;

bool is(const QString &key, std::initializer_list<const char16_t *> keys)
{
    for (const char16_t *k : keys)
        if (key == QStringView(k))
            return true;
    return false;
}

// The button that shows the entry on a toolbar of bars, or null.
QWidget *buttonOf(platform::CommandBars &bars, const platform::CommandEntry *entry)
{
    QAction *action = bars.actionOf(entry);
    if (!action)
        return nullptr;
    // An action can belong to menus as well as toolbars; the cast passes over whatever is not a
    // toolbar, and the first toolbar with a button for it wins.
    for (QObject *owner : action->associatedObjects())
        if (auto *toolBar = qobject_cast<QToolBar *>(owner))
            if (QWidget *button = toolBar->widgetForAction(action))
                return button;
    return nullptr;
}

End openChooser(TextMemoHost &host, TableSizeChooser *chooser)
{
    platform::CommandBars *dock = host.mainDock();
    platform::CommandBar *bar = dock ? dock->bar(u"tbStandard"_s) : nullptr;
    if (!bar || !chooser)
        return End::Common;
    const platform::CommandEntry *found = nullptr;
    // Positions count from 1, so the last one equals count(). The search stops at the first match.
    for (int position = FirstChooserPosition; position <= bar->count() && !found; ++position) {
        const platform::CommandEntry *entry = bar->entryAt(position);
        if (entry && entry->key() == u"TableInsert")
            found = entry;
    }
    if (!found)
        return End::Common;
    // Twips of the chooser's form, as the grid's place is given.
    QPoint below(0, 0);
    // Without a button or a form the point stays at 0, 0 and the chooser opens at the form's top
    // left, 60 twips in. A button whose lower left corner is at pixel 200, 40 of the form gives
    // 3060, 600 at 15 twips per pixel.
    if (QWidget *button = buttonOf(*dock, found); button && chooser->form())
        below = chooser->form()->mapFromGlobal(button->mapToGlobal(QPoint(0, button->height())));
    chooser->Open(platform::pixelsToTwips(below.x()) + ChooserOffsetX, platform::pixelsToTwips(below.y()));
    return End::Direct;
}

void insertColumn(TextControl &editor, int position)
{
    TextTables &tables = editor.tables();
    const int id = tables.atInputPos();
    if (id == 0)
        return;
    const platform::PageSettings &page = editor.pageSettings();
    // The existing columns have to shrink before canInsertColumn is asked, because a table that
    // already fills the text width may have room for another column only afterwards.
    tables.setCellAttribute(id, 0, 0, TextTables::CellWidth,
                            EqualisedWidth(page.PageWidth, page.MarginLeft, page.MarginRight,
                                           tables.columns(id)));
    // Without room for one more column the widths stay equalised.
    if (tables.canInsertColumn())
        tables.insertColumn(position);
}

void switchGridLines(TextMemoHost &host)
{
    MemoSession &s = host.session();
    platform::CommandBars *dock = host.mainDock();
    CommandTool *tool = dock ? dock->tool(u"TableGridShow"_s) : nullptr;
    // The new state is the opposite of the current one. The tool's check mark decides when the
    // tool exists, even if the session differs; the session's value counts only without a tool.
    const int state = (tool && tool->Checked() == 0) || (!tool && !s.TableGrid) ? 1 : 0;
    if (tool)
        tool->setChecked(state);
    s.TableGrid = state == 1;
    host.setTableGridLines(state == 1);
    // Without a database the switch holds for the session only.
    if (!s.DB)
        return;
    // The parameters are matched to the question marks by position, so they must be appended in
    // this order: state, then user.
    platform::ado::Command update(*s.DB, u"UPDATE Benutzer SET TableGrid=? WHERE ID=?"_s);
    update.Parameters(update.Append(platform::ado::adSmallInt)).Value = state;
    update.Parameters(update.Append(platform::ado::adGUID)).Value = s.UserID;
    update.Execute();
}

} // namespace

// A text width of 10000 and 4 columns give 10000 / 5 - 1 = 1999, so five columns take 9995 and
// stay just inside the text. The cast comes before the division to keep fractions.
double EqualisedWidth(int pageWidth, int marginLeft, int marginRight, int columns)
{
    const int textWidth = pageWidth - marginLeft - marginRight;
    return double(textWidth) / (columns + 1) - 1;
}

TextCommandEnd Run(TextMemoHost &host, platform::CommandTool &Command, TableSizeChooser *chooser)
{
    TextControl &editor = host.rtfText();
    TextTables &tables = editor.tables();
    const QString &key = Command.key();
    // Handled ahead of the chain because its own result has to be returned.
    if (key == u"TableInsert")
        return openChooser(host, chooser);
    if (is(key, {u"TableColLinks"}))
        insertColumn(editor, TextTables::Before);
    else if (is(key, {u"TableColRechts"}))
        insertColumn(editor, TextTables::After);
    else if (is(key, {u"TableRowOben"}))
        tables.insertRows(1, TextTables::Before);
    else if (is(key, {u"TableRowUnten"}))
        tables.insertRows(1, TextTables::After);
    else if (is(key, {u"TableSplit"}))
        tables.split(TextTables::Before);
    else if (is(key, {u"TableColDel", u"TableSpalteDel"}))
        tables.deleteColumn();
    else if (is(key, {u"TableRowDel", u"TableZeileDel"}))
        tables.deleteRows();
    else if (is(key, {u"TableSelAll"}))
        TableSelection::TableSelectAll(editor);
    else if (is(key, {u"TableSelRow"}))
        TableSelection::TableSelectRow(editor);
    else if (is(key, {u"TableSelCell"}))
        TableSelection::TableSelectCell(editor);
    else if (is(key, {u"TableDelete"})) {
        // Every row selected: the whole table goes.
        if (tables.atInputPos() != 0) {
            // deleteRows works on the selected rows, so the selection must come first; the check
            // around it keeps both calls from running outside a table.
            TableSelection::TableSelectAll(editor);
            tables.deleteRows();
        }
    } else if (is(key, {u"AutoSizeContent", u"AutoSizePaperWidth", u"AutoSizeColPaperWidth",
                        u"AutoSizeColumns"}))
        TableAutosize::Run(host, key);
    else if (is(key, {u"TableGridShow"}))
        switchGridLines(host);
    else if (is(key, {u"TableAttrDialog"}))
        platform::TextDialogs::TableAttributes(editor);
    return End::Common;
}

} // namespace qx::TableCommands
