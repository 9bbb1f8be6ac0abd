// The measures of the memo window's client area that follow from its free area between the
// panes, in twips: the search box's width over the navigation column, the widest text editor
// and the form of the Save tool.
#pragma once

#include <platform/commandbars/CommandTool.h>

namespace qx::MemoPaneLayout {

// The widest a text editor may be: the text control fails beyond it.
inline constexpr int TextEditorMaxWidth = 32768;

// The search box follows the width of the navigation column, a being the left edge of the
// free client area: 1050 up to a column of 2220, else a − 1260.
int SearchBoxWidth(int a);

// The Save tool takes its narrow form when the search bar and the current element's toolbar
// do not fit the format bar beside each other, unless the document is locked; otherwise its
// wide form.
platform::ToolStyle SaveToolStyle(int searchBarWidth,
                                  int typeBarWidth,
                                  int formatBarWidth,
                                  int dokLockMode);

} // namespace qx::MemoPaneLayout
