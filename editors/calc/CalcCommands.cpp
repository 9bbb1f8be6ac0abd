#include "CalcCommands.h"

#include "CalcMemoEditor.h"
#include "clsSpread.h"

#include <core/Global.h>
#include <core/GlobalMessages.h>
#include <core/MSubclass.h>
#include <platform/commandbars/CommandTool.h>
#include <platform/grid/SpreadGrid.h>
#include <platform/runtime/Trap.h>

using namespace Qt::Literals::StringLiterals;

namespace qx {

namespace G = platform::grid;
using platform::CommandTool;

namespace {

bool is(const QString &key, std::initializer_list<QStringView> keys)
{
    for (QStringView k : keys)
        if (key.compare(k, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

// Block mode and redraw come back whatever a command leaves behind, also after a failure.
class CommandFrame final
{
public:
    explicit CommandFrame(G::SpreadGrid &grid)
        : m_grid(grid)
    {
        m_grid.pointer().blockMode = true;
        m_grid.setRedraw(false);
    }
    ~CommandFrame()
    {
        m_grid.pointer().blockMode = false;
        m_grid.setRedraw(true);
    }
    CommandFrame(const CommandFrame &) = delete;
    CommandFrame &operator=(const CommandFrame &) = delete;

private:
    G::SpreadGrid &m_grid;
};

} // namespace

CalcCommands::CalcCommands(CalcMemoEditor &editor)
    : m_editor(editor)
{}

void CalcCommands::EditGRD(CommandTool &Command)
{
    G::SpreadGrid &grid = *m_editor.sprGrid;
    bool known = true;
    {
        const CommandFrame frame(grid);
        const bool completed = Global::Trap(u"frmMemo.EditGRD"_s, [&] {
            grid.setFocus(Qt::OtherFocusReason);
            known = run(Command.key(), Command);
        });
        if (!completed)
            MSubclass::Hourglass(false);
    }
    close();
    if (!known)
        Global::NotAvailableYet(Command.commandName());
}

void CalcCommands::close()
{
    m_editor.UpdateGridTB(true);
    m_editor.spread().SetUndoRedoStatus();
    m_editor.sprGrid->setFocus(Qt::OtherFocusReason);
}

bool CalcCommands::run(const QString &key, CommandTool &)
{
    clsSpread &spread = m_editor.spread();
    if (is(key, {u"Undo", u"Rueckg", u"RueckgAlle"})) {
        spread.DoUndo(is(key, {u"RueckgAlle"}));
        return true;
    }
    if (is(key, {u"Redo", u"Wdhlng", u"WdhlngAlle"})) {
        spread.DoRedo(is(key, {u"WdhlngAlle"}));
        return true;
    }
    return false;
}

} // namespace qx
