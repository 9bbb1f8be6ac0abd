// Page setup by memo type: which page dialog fits the current element, and the page lists of
// the session that new memos of this window take their defaults from.
#pragma once

#include <core/Hook.h>

#include <QStringList>

#include <functional>

namespace qx::platform {
struct PageSettings;
}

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

// The print settings of a calculation or a code memo (margins in twips).
struct PrintOptions
{
    int MarginBottom = 0;
    int MarginLeft = 0;
    int MarginRight = 0;
    int MarginTop = 0;
    bool Landscape = false;
    // Calculation memos.
    bool GridLines = false;
    bool ColumnHeaders = false;
    bool RowHeaders = false;
    // Code memos.
    bool WithoutColours = false;
    int Contrast = 0;

    friend bool operator==(const PrintOptions &, const PrintOptions &) = default;
};

// A stored flag: "True", "False" or a number (0 false, any other true); anything else is false.
bool FlagOf(const QString &field);
// The options a standard of kind (Calc or Code) holds; missing or unreadable fields read as 0.
PrintOptions ReadPrintOptions(PageDialog kind, const QStringList &standard);
// The fields of a standard as they are stored: calculation memos bottom, left, right, top,
// orientation (1 portrait, 2 landscape), grid lines, column headers, row headers; code memos
// bottom, left, right, top, landscape, without colours, contrast; flags as "True"/"False".
QStringList PrintOptionFields(PageDialog kind, const PrintOptions &options);
// The text memos' standard: bottom, left, right, top, width, height and the orientation,
// 1 whenever the width is not smaller than the height.
QString ComposeTextStandard(const platform::PageSettings &page);

// What a page dialog starts from, and what the user chose in it.
struct PageRequest
{
    PageDialog dialog = PageDialog::Text;
    platform::PageSettings *textPage = nullptr; // the text editor's page (text dialog)
    QStringList standard;                       // the window's standard of the dialog's kind
    // False: no editor of the kind shows the element, so only the standard can change.
    bool editorShown = false;
};

struct PageResult
{
    bool accepted = false;
    // The user made the values the new standard and the dialog stored it (GlobalSettingsChanged).
    bool GlobalSettingsChanged = false;
    PrintOptions options; // the calculation and code dialogs' values
};

// The page dialogs belong to printing, which sets this hook: shows the dialog modally; on OK
// it applies a text page to *request.textPage and stores a new standard when asked to.
inline Hook<PageResult(MemoSession &session, const PageRequest &request)> ShowPageDialog{
        "MemoPageSetup::ShowPageDialog"};

} // namespace MemoPageSetup
} // namespace qx
