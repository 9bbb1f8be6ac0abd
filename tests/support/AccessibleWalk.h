// A walk of an accessible tree as a screen reader makes it: every object below iface, as
// QAccessible offers them, with its name and state read. The number of objects reached, up to
// limit (a walk that reaches the limit did not end).
#pragma once

#include <QAccessible>

namespace qx::test {

inline int WalkAccessibleTree(QAccessibleInterface *iface, int limit, int depth = 0)
{
    constexpr int MaxDepth = 64;
    if (!iface || depth > MaxDepth)
        return 0;
    int seen = 1;
    (void) iface->text(QAccessible::Name);
    (void) iface->state();
    for (int i = 0; i < iface->childCount() && seen < limit; ++i)
        seen += WalkAccessibleTree(iface->child(i), limit - seen, depth + 1);
    return seen;
}

} // namespace qx::test
