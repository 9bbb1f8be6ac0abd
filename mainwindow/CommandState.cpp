/*
 * Turns the current element's type, rights and lock state into the enabled and visible states of
 * the command tools. DecideCommandState derives the conditions first and from them an ordered list
 * of tool changes, without touching a toolbar; ApplyCommandState then writes that decision to the
 * command hosts. A tool's own state and the state of its entry on the standard toolbar follow
 * separate rules, so one key can get different answers from the two.
 */
#include "CommandState.h"

#include <core/Global.h>
#include <memosession/MemoContent.h>
#include <platform/commandbars/CommandBar.h>
#include <platform/commandbars/CommandBars.h>
#include <platform/commandbars/CommandEntry.h>
#include <platform/commandbars/CommandTool.h>

#include <initializer_list>

using namespace Qt::Literals::StringLiterals;

namespace qx {

namespace {

using MemoContent::CalcMemo;
using MemoContent::CodeMemo;
using MemoContent::TextMemo;

class ChangeList
{
public:
    explicit ChangeList(QList<ToolStateChange> &changes)
        : m_changes(changes)
    {}
    void set(std::initializer_list<const char16_t *> keys, ToolStateChange::Property p, bool v)
    {
        for (const char16_t *key : keys)
            m_changes.append({QString::fromUtf16(key), p, v});
    }
    void enable(std::initializer_list<const char16_t *> keys, bool v)
    {
        set(keys, ToolStateChange::Enabled, v);
    }
    void show(std::initializer_list<const char16_t *> keys, bool v)
    {
        set(keys, ToolStateChange::Visible, v);
    }

private:
    QList<ToolStateChange> &m_changes;
};

// The order of the calls matters: changes are applied from first to last, so the tree focus block
// at the end overrides what was set above it. With edit rights and the tree focused, "FormatUE" is
// first recorded as enabled, then as disabled, and ends disabled.
void addToolChanges(const CommandConditions &c, bool focusOnTree, QList<ToolStateChange> &out)
{
    ChangeList t(out);
    t.enable({u"QXPass"}, c.Edit);
    t.show({u"InsertDate", u"InsertTime", u"TimeStamp"}, c.Access);
    t.show({u"SubLink"}, c.Access && !c.CodeType);
    t.enable({u"SubAttach", u"SubArchiv", u"SubLink"}, c.Edit);
    t.enable({u"ListFormat", u"Ruler"}, c.Access);
    t.enable({u"InsertDate", u"InsertTime"}, c.Edit);
    t.enable({u"PageBreak"}, c.Access);
    t.enable({u"TabsSetting", u"HeadFoot"}, c.Edit);
    t.enable({u"PageLayout", u"TextWrap", u"VorlageInsertSplit"}, c.Access);
    t.enable({u"TableInsert",
              u"DokLock",
              u"InsertImage",
              u"InsertLine",
              u"InsertTextframe",
              u"AnhangSplitter",
              u"CtrlChars"},
             c.Edit);
    t.show({u"mnuInsert"}, c.Edit && c.Unlocked);
    t.show({u"mnuFormat"}, c.Edit && c.Unlocked && !c.CodeType);
    t.show({u"mnuTabelle"}, c.Edit && c.Unlocked && c.NotCalcOrCode);
    t.show({u"Insert", u"Cut"}, c.Unlocked);
    // Unlocked is false only for a text memo with the lock button checked, so such a memo keeps
    // "Copy" visible even without access, while "Insert" and "Cut" are hidden.
    t.show({u"Copy"}, c.Access || !c.Unlocked);
    t.show({u"WordDirekt"}, c.Access && c.Unlocked && c.NotCalcOrCode);
    t.show({u"ExcelDirekt"}, c.Access && c.CalcType);
    t.show({u"PDFDirekt"}, false);
    t.enable({u"MerkeLastMemo"}, true);
    // For other element types no change is recorded, so toolState gives nullopt for these two keys
    // and ApplyCommandState leaves their visibility as it is.
    if (c.CalcType || c.CodeType)
        t.show({u"HeadFootSwitch", u"HeadFootProp"}, false);
    t.enable({u"FormatUE", u"ScrCapt", u"FieldInsertShort", u"FieldInsertLong", u"FieldInsertMemo"},
             c.Edit);

    if (!focusOnTree)
        return;
    t.enable({u"FormatUE", u"SubRowOrColDel", u"DeleteSplit"}, false);
    if (!c.Access)
        t.enable({u"Cut", u"Copy", u"Insert"}, false);
    t.enable({u"Chars", u"Paragraph", u"ListFormat"}, false);
}

void setToolState(platform::CommandBars &host, const ToolStateChange &change)
{
    platform::CommandTool *tool = host.tool(change.key);
    // The global format painter tool replaces the host's own one. It is chosen before the null
    // check, so it gets the state even when this host has no "FormatUE".
    if (change.key == u"FormatUE" && Global::FormatPainterTool)
        tool = Global::FormatPainterTool;
    if (!tool)
        return;
    if (change.property == ToolStateChange::Enabled)
        tool->setEnabled(change.value);
    else
        tool->setVisible(change.value);
}

} // namespace

CommandConditions CommandConditions::of(const CommandStateInput &in)
{
    CommandConditions c;
    const bool memo = in.elementType == TextMemo || in.elementType == CalcMemo
                      || in.elementType == CodeMemo;
    c.Access = !in.noAccessShown && memo;
    c.Edit = c.Access && in.editRight;
    // The lock button counts for text memos alone: a calc memo with the button checked is still
    // Unlocked. So is the case of no element, although Access and Edit are false there.
    c.Unlocked = in.elementType != TextMemo || !in.docLockChecked;
    c.CalcType = in.elementType == CalcMemo;
    c.CodeType = in.elementType == CodeMemo;
    c.NotCalcOrCode = !c.CalcType && !c.CodeType;
    return c;
}

std::optional<bool> CommandState::toolState(const QString &key,
                                            ToolStateChange::Property property) const
{
    std::optional<bool> state;
    // Runs on after a match, because the last change for a key and property is the one that holds.
    for (const ToolStateChange &change : toolChanges) {
        if (change.key == key && change.property == property)
            state = change.value;
    }
    return state;
}

// Keys that no rule below names depend on the lock alone, not on access. In a calc memo with edit
// rights "TableInsert" is enabled as a tool by addToolChanges, but its entry is disabled here
// because NotCalcOrCode is false.
std::optional<bool> StandardBarEntryEnabled(const QString &key, const CommandConditions &c)
{
    static const QStringList textOnly{u"TableInsert"_s,
                                      u"TabsSetting"_s,
                                      u"Ruler"_s,
                                      u"FieldDel"_s,
                                      u"FieldInsertShort"_s,
                                      u"FieldInsertLong"_s,
                                      u"FieldInsertMemo"_s,
                                      u"ScrCapt"_s};
    static const QStringList untouched{u"SubArchiv"_s,
                                       u"SubAttach"_s,
                                       u"AnhangSplitter"_s,
                                       u"Help"_s,
                                       u"Copy"_s};
    static const QStringList calcOnly{u"TSortUp"_s, u"TSortDown"_s, u"DeleteSplit"_s};
    if (textOnly.contains(key))
        return c.Access && c.Unlocked && c.NotCalcOrCode;
    if (untouched.contains(key))
        return std::nullopt;
    if (calcOnly.contains(key))
        return c.Access && c.CalcType;
    if (key == u"PrintPreview")
        return true;
    if (key == u"DokLock")
        return c.NotCalcOrCode;
    if (key == u"FormatUE")
        return c.Unlocked && !c.CodeType;
    if (key == u"Rueckg" || key == u"Wdhlng")
        return c.Access;
    return c.Unlocked;
}

CommandState DecideCommandState(const CommandStateInput &input)
{
    CommandState state;
    state.conditions = CommandConditions::of(input);
    const CommandConditions &c = state.conditions;
    // For other element types both optionals stay empty, which makes ApplyCommandState leave the
    // format bar's entries alone.
    if (input.elementType == TextMemo) {
        state.showControlChars = input.ctrlCharsChecked && c.Unlocked;
        state.formatBarEnabled = c.Unlocked;
    }
    state.quickSearchEnabled = c.Access;
    addToolChanges(c, input.focusOnTree, state.toolChanges);
    return state;
}

void ApplyCommandState(const CommandState &state,
                       platform::CommandBars &dock,
                       platform::CommandBars *dockSuch,
                       platform::CommandBars *dockFormat,
                       bool formatRedraw)
{
    dock.setRedraw(false);
    if (dockFormat)
        dockFormat->setRedraw(false);

    // Tests whether the optional holds a value, not the value itself: a locked text memo holds
    // false and must get in here to have its entries disabled. Entries count from 1, so the loop
    // spares the first one.
    if (dockFormat && state.formatBarEnabled) {
        if (platform::CommandBar *format = dockFormat->bar(u"Format"_s)) {
            for (int i = 2; i <= format->count(); ++i)
                if (platform::CommandEntry *entry = format->entryAt(i))
                    entry->setEnabled(*state.formatBarEnabled);
        }
    }

    if (platform::CommandBar *standard = dock.bar(u"tbStandard"_s)) {
        for (int i = 5; i <= standard->count(); ++i) {
            platform::CommandEntry *entry = standard->entryAt(i);
            if (!entry)
                continue;
            if (entry->key() == u"Copy")
                entry->setBeginGroup(false);
            // Here too an answer of false passes the condition; only nullopt skips the entry.
            if (const auto enabled = StandardBarEntryEnabled(entry->key(), state.conditions))
                entry->setEnabled(*enabled);
        }
    }

    if (dockSuch) {
        for (const auto &key : {u"cboSuche"_s, u"TextSucheNext"_s, u"TextSuchePrev"_s})
            if (platform::CommandTool *tool = dockSuch->tool(key))
                tool->setEnabled(state.quickSearchEnabled);
    }

    for (const ToolStateChange &change : state.toolChanges)
        setToolState(dock, change);

    // A return added above this point would leave the hosts with their redrawing off.
    dock.setRedraw(true);
    if (dockFormat)
        dockFormat->setRedraw(formatRedraw);
}

} // namespace qx
