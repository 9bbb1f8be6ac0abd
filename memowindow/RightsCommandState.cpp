/*
 * Translates the rights, kind and position of one element into enabled and visible states of
 * commands, addressed by key. Apply writes the states straight to the host and remembers nothing,
 * while Signature condenses part of the same input into a string that a caller can compare. The
 * small helpers skip keys the host does not know, so one list of keys can serve hosts with
 * different tools.
 */
#include "RightsCommandState.h"

#include <core/Global.h>
#include <platform/commandbars/CommandBar.h>
#include <platform/commandbars/CommandBars.h>

#include <initializer_list>

using namespace Qt::Literals::StringLiterals;

namespace qx::RightsCommandState {

namespace {

using platform::CommandBars;
using platform::CommandTool;

// Types from 10 up count as memos: 10 is one, 9 is not.
constexpr int FirstMemoType = 10;

QString flag(bool value)
{
    return value ? u"1"_s : u"0"_s;
}

void enable(CommandBars &dock, std::initializer_list<const char16_t *> keys, bool enabled)
{
    for (const char16_t *key : keys) {
        if (CommandTool *tool = dock.tool(QString::fromUtf16(key)))
            tool->setEnabled(enabled);
    }
}

void show(CommandBars &dock, std::initializer_list<const char16_t *> keys, bool visible)
{
    for (const char16_t *key : keys) {
        if (CommandTool *tool = dock.tool(QString::fromUtf16(key)))
            tool->setVisible(visible);
    }
}

void enableBar(CommandBars &dock, const QString &key, bool enabled)
{
    if (platform::CommandBar *bar = dock.bar(key))
        bar->setEnabled(enabled);
}

} // namespace

QString Signature(const Input &input)
{
    // Six flags of one character each follow the id in a fixed order. For the id "A5" with only
    // rDel and rRead set the result is "A5100010".
    const ElementRights::UserRights &r = input.rights;
    return input.dataKey + flag(r.rDel) + flag(r.rEdit) + flag(r.rExp) + flag(r.rChg)
           + flag(r.rRead) + flag(input.noAccess);
}

void Apply(const Input &input, CommandBars &dock)
{
    const ElementRights::UserRights &in = input.rights;
    // The insert and attachment commands below need a memo as well as the right, so a folder of
    // type 2 leaves them disabled even when it may be edited.
    const bool memo = input.type >= FirstMemoType;
    const bool regular = input.IsRegularElement;
    enableBar(dock, u"tbStandard"_s, in.rRead);
    enableBar(dock, u"tbTree"_s, in.rRead && input.treeTabShown);
    enable(dock, {u"Delete"}, in.rDel);
    enable(dock, {u"Rename"}, in.rEdit);
    enable(dock, {u"NeuOrdner", u"NeuMemoSplit", u"ClipboardWatch", u"QXPass"}, in.rEditTestObOK);
    enable(dock, {u"Printing", u"PrintPreview", u"WordDirekt", u"PDFDirekt", u"ExcelDirekt"},
           in.rExp);
    enable(dock, {u"TimeStamp", u"InsertDate", u"InsertTime"}, memo && in.rEditTestObOK);
    enable(dock, {u"SubAttach", u"SubArchiv"}, memo && in.rEditTestObOK);
    enable(dock, {u"SubLink"}, memo && in.rEdit);
    enable(dock, {u"NodeMove"}, in.rEdit && in.rExp && regular);
    // Copying needs no edit right, unlike moving, but is refused inside the recycle bin.
    enable(dock, {u"NodeCopy"}, in.rExp && regular && !input.inRecycleBin);
    enable(dock, {u"NodeColor", u"NodeTag"}, in.rEdit && regular);
    // Moving up needs a sibling before the element and moving down one after it, so an only child
    // has all four commands disabled.
    enable(dock, {u"PosUp", u"PosTop"}, in.rEditTestObOK && regular && input.hasPreviousSibling);
    enable(dock, {u"PosDown", u"PosBottom"}, in.rEditTestObOK && regular && input.hasNextSibling);
    enable(dock, {u"Expand"}, input.IsFolderElement);
    show(dock, {u"mnuAnsicht"}, in.rRead);
    show(dock, {u"mnuBearbeiten"}, in.rEdit);
    show(dock, {u"mnuExtras"}, !input.noAccess);

    // This block only takes away. With the edit right it is skipped, and whatever state these
    // commands have stays untouched.
    if (!in.rEdit) {
        enable(dock,
               {u"Insert",
                u"ScrCapt",
                u"FieldInsertShort",
                u"FieldInsertLong",
                u"FieldInsertMemo",
                u"DokLock",
                u"TableInsert"},
               false);
        show(dock, {u"mnuInsert", u"mnuFormat", u"mnuTabelle"}, false);
        if (Global::FormatPainterTool)
            Global::FormatPainterTool->setEnabled(false);
    }

    // The status bar's rights indicators (Global::RightsToolRead and the others).
    enable(dock, {u"rRead"}, in.rRead);
    // The indicators use the enabled state to show a right: a greyed one means that the right is
    // missing.
    enable(dock, {u"rEdit"}, in.rEdit);
    enable(dock, {u"rDel"}, in.rDel);
    enable(dock, {u"rExp"}, in.rExp);
    enable(dock, {u"rChg"}, in.rChg);
}

} // namespace qx::RightsCommandState
