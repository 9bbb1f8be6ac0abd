// A code memo's settings as the window shows them: the scheme entry and the suffix on the code
// toolbar, the print settings in the code editor; read from and written to the stored header.
#pragma once

#include <memosession/MemoContent.h>
#include <memosession/MemoPageSetup.h>

#include <QStringList>

namespace qx::platform {
struct CodePrintSettings;
}

namespace qx {

class CodeMemoHost;

namespace CodeMemoSettings {

// Fills the scheme list of a new code toolbar; "cboCodeSyntax" is a list to choose from.
void SetUpToolbar(CodeMemoHost &host);
// The tools of the code toolbar: "Save", "cboCodeSyntax", "CodeSfx", "CodeMemberList".
bool IsToolbarTool(const QString &key);

// Selects the scheme entry of the key (any letter case): "CodeMemberList" is enabled for every
// entry but the first, the editor takes the entry's scheme and applies it. A key that no entry
// has changes nothing, so the scheme shown before stays.
bool SelectScheme(CodeMemoHost &host, const QString &key);
// The key of the selected scheme entry; empty without one.
QString SelectedSchemeKey(CodeMemoHost &host);

// The header's fields 3 to 9 as the code editor's print settings, and back.
platform::CodePrintSettings PrintSettingsOf(const MemoContent::CodeMemoHeader &header);
void setPrintSettings(MemoContent::CodeMemoHeader &header, const platform::CodePrintSettings &print);

// Applies a stored header: scheme (as SelectScheme), suffix box, print settings.
void Apply(CodeMemoHost &host, const MemoContent::CodeMemoHeader &header);
// The header of what the window shows now.
MemoContent::CodeMemoHeader Current(CodeMemoHost &host);

// The print settings as the page dialogs and the code page standard hold them, and back.
platform::CodePrintSettings PrintSettingsOf(const MemoPageSetup::PrintOptions &options);
MemoPageSetup::PrintOptions PrintOptionsOf(const platform::CodePrintSettings &print);

} // namespace CodeMemoSettings
} // namespace qx
