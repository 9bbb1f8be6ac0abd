#include "TextToTable.h"
#include "TableAutosize.h"
#include "TableInsertion.h"
#include "TextMemoHost.h"

#include <memosession/MemoSession.h>
#include <platform/runtime/ComError.h>
#include <platform/runtime/Trap.h>
#include <platform/textcontrol/TextControl.h>
#include <platform/textcontrol/TextTables.h>

#include <QScopeGuard>
#include <QTextCursor>

#include <algorithm>

using namespace Qt::Literals::StringLiterals;

namespace qx::TextToTable {

namespace {

constexpr int NotConverted = 5;

void require(bool done)
{
    if (!done)
        throw platform::ComError(NotConverted, u"The text could not be converted to a table."_s);
}

} // namespace

QStringList LinesOf(const QString &selectedText)
{
    return selectedText.split(u'\n');
}

Shape CalculateRowsCols(const QStringList &lines, const QString &separator)
{
    Shape shape;
    if (separator.size() != 1 || lines.isEmpty())
        return shape;
    qsizetype highest = 0;
    for (const QString &line : lines)
        highest = std::max(highest, line.count(separator[0]));
    if (highest == 0)
        return shape;
    shape.columns = int(std::min<qsizetype>(highest + 1, MaxColumns));
    shape.rows = int(lines.size());
    shape.found = true;
    return shape;
}

bool ColumnsAccepted(const Shape &shape, int columns)
{
    return shape.found && columns >= 1 && columns <= MaxColumns;
}

Outcome Convert(TextMemoHost &host, const Request &request)
{
    platform::TextControl &editor = host.rtfText();
    if (request.lines.isEmpty() || request.separator.size() != 1 || request.columns < 1)
        return Outcome::NoTable;
    const int rows = int(request.lines.size());
    const int columns = std::min(request.columns, MaxColumns);
    // A table the memo could not be stored with is not built at all; the editor says why.
    platform::DocumentAddition wanted;
    wanted.tableRows = rows;
    wanted.tableColumns = columns;
    if (!editor.admits(editor.textCursor(), wanted))
        return Outcome::NoTable;
    // Filled off the screen: a table that fails on the way leaves the memo as it was.
    QByteArray table;
    bool made = false;
    const bool built = platform::Attempt([&] {
        const std::unique_ptr<platform::TextControl> scratch = TableInsertion::ScratchEditor(editor);
        const int id = scratch->tableInsert(rows, columns);
        if (id == 0)
            return;
        platform::TextTables &tables = scratch->tables();
        // More rows asked for than there are lines only leaves the rest empty.
        const int filled = std::min(request.filledRows, rows);
        for (int i = 0; i < filled; ++i) {
            const QStringList fields = request.lines[i].split(request.separator[0]);
            const int last = std::min(int(fields.size()), columns);
            for (int j = 0; j < last; ++j)
                require(tables.setCellText(id, i + 1, j + 1, fields[j]));
        }
        table = scratch->saveToMemory(platform::TextControl::FormatOwn);
        made = true;
    });
    if (!built)
        return Outcome::Failed;
    if (!made)
        return Outcome::NoTable;

    MemoSession &session = host.session();
    session.AllowUpdateToolbar = false;
    auto done = qScopeGuard([&] {
        session.AllowUpdateToolbar = true;
        editor.setFocus();
    });
    int id = 0;
    if (!platform::Attempt([&] { id = TableInsertion::InsertAtCaret(editor, table); }))
        return Outcome::Failed;
    if (id == 0)
        return Outcome::NoTable;
    // The caret and the column widths belong to the same undo step as the table.
    QTextCursor step(editor.document());
    step.joinPreviousEditBlock();
    editor.setBulkUpdate(true);
    // From here a failing step is passed over: the table stands.
    platform::IgnoreErrors([&] {
        editor.setSelStart(editor.tables().cellStart(id, 1, 1) - 1);
        if (!request.autosizeKey.isEmpty())
            TableAutosize::Run(host, request.autosizeKey);
        editor.setSelLength(0);
    });
    editor.setBulkUpdate(false);
    step.endEditBlock();
    return Outcome::Converted;
}

} // namespace qx::TextToTable
