// A code memo's settings as the window shows them: the scheme entry and the suffix on the code
// toolbar, the print settings in the code editor; read from and written to the stored header.
#pragma once

#include <memosession/MemoContent.h>

#include <QStringList>

namespace qx::platform {
struct CodePrintSettings;
}

namespace qx {

class CodeMemoHost;

namespace CodeMemoSettings {

// Fills the scheme list of a new code toolbar; "cboCodeSyntax" is a list to choose from.
void SetUpToolbar(CodeMemoHost &host);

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

// The print settings of a memo without stored settings: the window's code page standard
// (bottom, left, right, top margin, landscape, print without colours, contrast). Missing or
// unreadable fields keep the editor's defaults; flags read "True", "False" and numbers.
platform::CodePrintSettings PrintSettingsFromPageList(const QStringList &pageSizeCodeList);

} // namespace CodeMemoSettings
} // namespace qx
