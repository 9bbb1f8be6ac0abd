// The synonyms sub-menu, the tag and colour sub-menus of the tree and the grid's context menu.
#include "PopupPreparation.h"

#include "EditorMenuState.h"

#include <core/MSubclass.h>
#include <platform/commandbars/CommandBars.h>
#include <platform/commandbars/CommandEntry.h>
#include <platform/commandbars/CommandTool.h>
#include <platform/treeview/TreeView.h>
#include <tree/MemoTreeNodes.h>
#include <tree/NodeColours.h>

#include <QScopeGuard>

using namespace Qt::Literals::StringLiterals;

namespace qx {

using namespace MemoTreeNodes;
using platform::CommandTool;

namespace {

// The pop-up holds at most this many items: eight suggestions above its two own.
constexpr int MostSynonymItems = 10;

QString withoutLineBreaksAndTabs(QString text)
{
    text.remove(u'\r');
    text.remove(u'\n');
    text.remove(u'\t');
    return text;
}

// Global.TrimLowChars: characters below code 64 (blanks, digits, punctuation) go from both
// ends; texts of two characters or less stay as they are.
QString TrimLowChars(const QString &text)
{
    if (text.size() <= 2)
        return text;
    qsizetype first = 0;
    qsizetype last = text.size() - 1;
    while (first <= last && text.at(first).unicode() < 64)
        ++first;
    while (last >= first && text.at(last).unicode() < 64)
        --last;
    return text.mid(first, last - first + 1);
}

QString selectionWord(const QString &selected)
{
    return selected.size() > 2 ? TrimLowChars(selected) : withoutLineBreaksAndTabs(selected);
}

} // namespace

QString PopupPreparation::lookUpWord(const Context &c) const
{
    if (!c.memo)
        return {};
    if (c.type == TextMemo) {
        const TextMenuState *text = c.memo->textMenuState();
        return text ? selectionWord(text->selText()) : QString();
    }
    if (c.type == CalcMemo) {
        const GridMenuState *grid = c.memo->gridMenuState();
        if (!grid)
            return {};
        const QString edited = grid->cellEditSelection();
        return edited.isEmpty() ? withoutLineBreaksAndTabs(grid->activeCellText()) : edited;
    }
    const CodeMenuState *code = c.memo->codeMenuState();
    return code ? selectionWord(code->selText()) : QString();
}

void PopupPreparation::synonymsMenu(const Context &c)
{
    MSubclass::Hourglass(true);
    const auto pointerBack = qScopeGuard([] { MSubclass::Hourglass(false); });
    // The suggestions of the last opening go first ("Thesaurus" is no suggestion: case counts).
    step([&] {
        QStringList old;
        for (const platform::CommandEntry *item : c.popup.items())
            if (item->key().startsWith(u"thes"))
                old << item->key();
        for (const QString &key : std::as_const(old))
            m_dock.removeTool(key);
    });
    step([&] {
        if (CommandTool *thesaurus = m_dock.tool(u"Thesaurus"_s))
            thesaurus->setParameter(lookUpWord(c));
    });
    QStringList synonyms;
    step([&] {
        const CommandTool *thesaurus = m_dock.tool(u"Thesaurus"_s);
        const std::unique_ptr<SynonymSource> source = m_services.openThesaurus();
        if (source && thesaurus)
            synonyms = source->SuchSyn(thesaurus->Parameter().toString());
    });
    if (synonyms.isEmpty()) {
        step([&] { showTool(u"KeinVorschlag"_s, true); });
        return;
    }
    step([&] {
        // From the last one up, each in front of the ones before: the last eight stand in
        // list order above the pop-up's own two items.
        for (qsizetype i = synonyms.size() - 1; i >= 0 && c.popup.items().size() < MostSynonymItems;
             --i) {
            const QString key = u"thes"_s + QString::number(i);
            CommandTool *suggestion = m_dock.addTool(key, platform::ToolKind::Button);
            suggestion->setCaption(synonyms.at(i));
            c.popup.insertItem(0, suggestion);
        }
        showTool(u"KeinVorschlag"_s, false);
    });
}

void PopupPreparation::tagMenu(const Context &c)
{
    step([&] {
        if (!c.memo)
            return;
        const QString tagKey = u"T"_s + QString::number(c.memo->currentNode().tagPicture);
        for (const platform::CommandEntry *item : c.popup.items())
            if (CommandTool *tool = item->tool())
                tool->setChecked(tool->key() == tagKey ? 1 : 0);
    });
}

// An element without a colour counts as white, the colour of "No Color".
void PopupPreparation::colourMenu(const Context &c)
{
    step([&] {
        if (!c.memo)
            return;
        int colour = c.memo->currentNode().backColor;
        if (colour == -1)
            colour = NodeColours::NoColour;
        for (const platform::CommandEntry *item : c.popup.items()) {
            CommandTool *tool = item->tool();
            if (!tool)
                continue;
            const QVariant value = tool->Parameter();
            tool->setChecked(value.isValid() && value.toInt() == colour ? 1 : 0);
        }
    });
}

void PopupPreparation::gridContextMenu(const Context &c)
{
    step([&] {
        const GridMenuState *grid = c.memo ? c.memo->gridMenuState() : nullptr;
        if (!grid)
            return;
        const bool noComment = grid->activeCellComment().isEmpty();
        showTool(u"CellTipAdd"_s, noComment);
        showTool(u"CellTipEdit"_s, !noComment);
        showTool(u"CellTipDel"_s, !noComment);
    });
    // Sorting, inserting and deleting fit the selected rows and columns; the look-ups need text.
    step([&] {
        const CommandTool *sortUp = m_dock.tool(u"TSortUp"_s);
        showTool(u"TSorts"_s, sortUp && sortUp->Enabled());
    });
    step([&] {
        const GridMenuState *grid = c.memo ? c.memo->gridMenuState() : nullptr;
        const bool rows = grid && grid->selectionBlockRow() > 0;
        const bool columns = grid && grid->selectionBlockColumn() > 0;
        showTool(u"SubRowOrColDel"_s, rows || columns);
        showTool(u"RowsInsOben"_s, rows);
        showTool(u"ColsInsLinks"_s, columns);
        const bool text = grid && !grid->activeCellText().isEmpty();
        for (const QString &key :
             {u"GoogleSuche"_s, u"WikiSuche"_s, u"WoertbSuche"_s, u"Synonyms"_s})
            enableTool(key, text);
    });
}

} // namespace qx
