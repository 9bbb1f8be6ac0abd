/*
 * Moves a code memo's settings between its stored header, the code toolbar, the editor and the
 * page dialogs. Apply spreads a header over toolbar and editor, and Current gathers the same
 * values back into a new header, so the two must cover the same fields. The print settings are
 * copied through tables of member pointers, each used for both directions. The toolbar holds the
 * chosen scheme as a caption, which is translated to and from the scheme key through
 * CodeSchemeList.
 */
#include "CodeMemoSettings.h"

#include "CodeMemoHost.h"
#include "CodeSchemeList.h"

#include <platform/commandbars/CommandBars.h>
#include <platform/syntaxedit/SyntaxEdit.h>

#include <utility>

using namespace Qt::Literals::StringLiterals;

namespace qx::CodeMemoSettings {

namespace {

using platform::CommandTool;
using platform::CodePrintSettings;

// The key must name a tool of the code toolbar. The assertion checks this in debug builds alone; a
// release build would go on to use a null pointer.
CommandTool &tool(CodeMemoHost &host, const QString &key)
{
    CommandTool *t = host.DockFormat().tool(key);
    Q_ASSERT(t);
    return *t;
}

// Which header field holds which print setting.
using Header = MemoContent::CodeMemoHeader;
// One pair serves both directions: the first copies BottomMargin to MarginBottom in
// PrintSettingsOf and back in setPrintSettings. A print setting missing here is neither loaded nor
// noticed as changed.
constexpr std::pair<int Header::*, int CodePrintSettings::*> NumberFields[] = {
        {&Header::BottomMargin, &CodePrintSettings::MarginBottom},
        {&Header::LeftMargin, &CodePrintSettings::MarginLeft},
        {&Header::RightMargin, &CodePrintSettings::MarginRight},
        {&Header::TopMargin, &CodePrintSettings::MarginTop},
        {&Header::Contrast, &CodePrintSettings::Contrast},
};
// Kept apart from the numbers because a pointer to a bool member has a different type from one to
// an int member.
constexpr std::pair<bool Header::*, bool CodePrintSettings::*> FlagFields[] = {
        {&Header::Landscape, &CodePrintSettings::Landscape},
        {&Header::NoColorPrint, &CodePrintSettings::NoColorPrint},
};

// Which option of the page dialogs holds which print setting.
using Options = MemoPageSetup::PrintOptions;
constexpr std::pair<int Options::*, int CodePrintSettings::*> NumberOptions[] = {
        {&Options::MarginBottom, &CodePrintSettings::MarginBottom},
        {&Options::MarginLeft, &CodePrintSettings::MarginLeft},
        {&Options::MarginRight, &CodePrintSettings::MarginRight},
        {&Options::MarginTop, &CodePrintSettings::MarginTop},
        {&Options::Contrast, &CodePrintSettings::Contrast},
};
constexpr std::pair<bool Options::*, bool CodePrintSettings::*> FlagOptions[] = {
        {&Options::Landscape, &CodePrintSettings::Landscape},
        {&Options::WithoutColours, &CodePrintSettings::NoColorPrint},
};

} // namespace

// The combo box is not editable, so the user can pick listed captions only, which
// SelectedSchemeKey needs to find the entry again.
void SetUpToolbar(CodeMemoHost &host)
{
    CommandTool &syntax = tool(host, u"cboCodeSyntax"_s);
    syntax.setComboItems(CodeSchemeList::Captions());
    syntax.setComboEditable(false);
    syntax.setToolTip(u"Code Syntax"_s);
    syntax.setCaption(u"Syntax:"_s);
    tool(host, u"CodeSfx"_s).setCaption(u"Suffix:"_s);
    CommandTool &members = tool(host, u"CodeMemberList"_s);
    members.setCaption(u"Show Properties/Methods"_s);
}

// Compares with regard to case, unlike the command handlers: "save" is not accepted.
bool IsToolbarTool(const QString &key)
{
    return key == u"Save" || key == u"cboCodeSyntax" || key == u"CodeSfx"
           || key == u"CodeMemberList";
}

// An unknown key returns false before anything is touched. The entry at index 0 has no member
// list. The suffix is left alone, since a memo may store one that differs from its scheme.
bool SelectScheme(CodeMemoHost &host, const QString &key)
{
    const int index = CodeSchemeList::IndexOfKey(key);
    if (index < 0)
        return false;
    const CodeSchemeList::Entry &entry = CodeSchemeList::Entries().at(index);
    tool(host, u"cboCodeSyntax"_s).setText(entry.Caption);
    tool(host, u"CodeMemberList"_s).setEnabled(index > 0);
    platform::SyntaxEdit &editor = host.synText();
    editor.setSchemeKey(CodeSchemeList::EditorSchemeKey(entry.Key));
    editor.RefreshColors();
    return true;
}

// Looks the shown caption up in the list, so captions must be unique there. Without a match the
// result is a null string, which compares equal to an empty key.
QString SelectedSchemeKey(CodeMemoHost &host)
{
    const int index = CodeSchemeList::IndexOfCaption(tool(host, u"cboCodeSyntax"_s).Text());
    return index < 0 ? QString() : CodeSchemeList::Entries().at(index).Key;
}

CodePrintSettings PrintSettingsOf(const MemoContent::CodeMemoHeader &h)
{
    CodePrintSettings print;
    for (const auto &[field, setting] : NumberFields)
        print.*setting = h.*field;
    for (const auto &[field, setting] : FlagFields)
        print.*setting = h.*field;
    return print;
}

// Writes the print fields only; Current relies on the scheme key and suffix it has already set
// staying as they are.
void setPrintSettings(MemoContent::CodeMemoHeader &h, const CodePrintSettings &print)
{
    for (const auto &[field, setting] : NumberFields)
        h.*field = print.*setting;
    for (const auto &[field, setting] : FlagFields)
        h.*field = print.*setting;
}

// A scheme key that is not in the list leaves the present scheme in place, while print settings
// and suffix are still taken from the header.
void Apply(CodeMemoHost &host, const MemoContent::CodeMemoHeader &h)
{
    host.synText().setPrintSettings(PrintSettingsOf(h));
    SelectScheme(host, h.SyntaxKey);
    tool(host, u"CodeSfx"_s).setText(h.Suffix);
}

MemoContent::CodeMemoHeader Current(CodeMemoHost &host)
{
    MemoContent::CodeMemoHeader h;
    h.SyntaxKey = SelectedSchemeKey(host);
    h.Suffix = tool(host, u"CodeSfx"_s).Text();
    setPrintSettings(h, host.synText().PrintSettings());
    return h;
}

// Unlike the overload for a header, this one passes the values from the page dialogs through
// bounded() before returning them.
CodePrintSettings PrintSettingsOf(const MemoPageSetup::PrintOptions &o)
{
    CodePrintSettings print;
    for (const auto &[option, setting] : NumberOptions)
        print.*setting = o.*option;
    for (const auto &[option, setting] : FlagOptions)
        print.*setting = o.*option;
    return print.bounded();
}

// Options that the tables do not name keep the defaults of PrintOptions.
MemoPageSetup::PrintOptions PrintOptionsOf(const CodePrintSettings &print)
{
    MemoPageSetup::PrintOptions o;
    for (const auto &[option, setting] : NumberOptions)
        o.*option = print.*setting;
    for (const auto &[option, setting] : FlagOptions)
        o.*option = print.*setting;
    return o;
}

} // namespace qx::CodeMemoSettings
