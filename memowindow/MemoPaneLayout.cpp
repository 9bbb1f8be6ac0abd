#include "MemoPaneLayout.h"

namespace qx::MemoPaneLayout {

namespace {

constexpr int NarrowSearchBox = 1050;
constexpr int NarrowColumn = 2220;
// What the search bar holds beside the box: its split button and the assistant's button.
constexpr int SearchBarTools = 1260;

} // namespace

int SearchBoxWidth(int a)
{
    return a <= NarrowColumn ? NarrowSearchBox : a - SearchBarTools;
}

platform::ToolStyle SaveToolStyle(int searchBarWidth,
                                  int typeBarWidth,
                                  int formatBarWidth,
                                  int dokLockMode)
{
    return searchBarWidth + typeBarWidth > formatBarWidth && dokLockMode == 0
                   ? platform::ToolStyle::Automatic
                   : platform::ToolStyle::IconAndCaption;
}

} // namespace qx::MemoPaneLayout
