#include "CodeMemoSettings.h"

#include "CodeMemoHost.h"
#include "CodeSchemeList.h"

#include <platform/commandbars/CommandBars.h>
#include <platform/runtime/VBConvert.h>
#include <platform/syntaxedit/SyntaxEdit.h>

#include <utility>

using namespace Qt::Literals::StringLiterals;

namespace qx::CodeMemoSettings {

namespace {

using platform::CommandTool;
using platform::CodePrintSettings;

CommandTool &tool(CodeMemoHost &host, const QString &key)
{
    CommandTool *t = host.DockFormat().tool(key);
    Q_ASSERT(t);
    return *t;
}

std::optional<bool> flag(const QString &text)
{
    if (text.compare(u"True"_s, Qt::CaseInsensitive) == 0)
        return true;
    if (text.compare(u"False"_s, Qt::CaseInsensitive) == 0)
        return false;
    if (const std::optional<qint32> n = platform::vb::CLng(text))
        return *n != 0;
    return std::nullopt;
}

// Which header field holds which print setting.
using Header = MemoContent::CodeMemoHeader;
constexpr std::pair<int Header::*, int CodePrintSettings::*> NumberFields[] = {
        {&Header::BottomMargin, &CodePrintSettings::MarginBottom},
        {&Header::LeftMargin, &CodePrintSettings::MarginLeft},
        {&Header::RightMargin, &CodePrintSettings::MarginRight},
        {&Header::TopMargin, &CodePrintSettings::MarginTop},
        {&Header::Contrast, &CodePrintSettings::Contrast},
};
constexpr std::pair<bool Header::*, bool CodePrintSettings::*> FlagFields[] = {
        {&Header::Landscape, &CodePrintSettings::Landscape},
        {&Header::NoColorPrint, &CodePrintSettings::NoColorPrint},
};

} // namespace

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

void setPrintSettings(MemoContent::CodeMemoHeader &h, const CodePrintSettings &print)
{
    for (const auto &[field, setting] : NumberFields)
        h.*field = print.*setting;
    for (const auto &[field, setting] : FlagFields)
        h.*field = print.*setting;
}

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

CodePrintSettings PrintSettingsFromPageList(const QStringList &list)
{
    CodePrintSettings print;
    const auto number = [&](int i, int &target) {
        if (const std::optional<qint32> n = platform::vb::CLng(list.value(i)))
            target = *n;
    };
    const auto boolean = [&](int i, bool &target) {
        if (const std::optional<bool> b = flag(list.value(i)))
            target = *b;
    };
    number(0, print.MarginBottom);
    number(1, print.MarginLeft);
    number(2, print.MarginRight);
    number(3, print.MarginTop);
    boolean(4, print.Landscape);
    boolean(5, print.NoColorPrint);
    number(6, print.Contrast);
    return print.bounded();
}

} // namespace qx::CodeMemoSettings
