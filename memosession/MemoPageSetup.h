// Page setup by memo type: which page dialog fits the current element, and the page lists of
// the session that new memos of this window take their defaults from.
#pragma once

#include <QStringList>

#include <functional>

namespace qx::platform {
struct CodePrintSettings;
struct PageSettings;
} // namespace qx::platform

namespace qx {

struct MemoSession;

namespace MemoPageSetup {

enum class PageDialog {
    Text, // frmPageDlg: text memos and every other element
    Calc, // frmPageDlgGrd
    Code, // frmPageDlgCode
};

PageDialog PageDialogFor(int elementType);

// Writes the text editor's page into PageSizeList: bottom, left, right and top margin, page
// width and height (twips) and the orientation, in the entry order 0, 1, 2, 3, 6, 4, 5. A list
// that is too short grows; the entries behind keep their values.
void StoreTextPageDefaults(QStringList &pageSizeList, const platform::PageSettings &page);

// Writes the code editor's print settings into PageSizeCodeList: bottom, left, right and top
// margin (twips) and landscape as "True" or "False". The entries behind (colour printing and
// contrast) keep their values; a list that is too short grows.
void StoreCodePageDefaults(QStringList &pageSizeCodeList, const platform::CodePrintSettings &print);

// The page dialogs belong to printing, which sets this hook: shows the dialog modally and
// returns its GlobalSettingsChanged (the user made its values the new defaults).
inline std::function<bool(MemoSession &session, PageDialog dialog)> ShowPageDialog;

} // namespace MemoPageSetup
} // namespace qx
