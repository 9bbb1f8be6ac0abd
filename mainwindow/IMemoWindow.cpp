/*
 * Dereferences the current memo window; an unset accessor and a null result both end in the same
 * error 91.
 */
#include "IMemoWindow.h"

#include <platform/runtime/ComError.h>

using namespace Qt::Literals::StringLiterals;

namespace qx {

IMemoWindow &RequireMemoWindow(const MemoWindowAccess &access, std::source_location where)
{
    if (IMemoWindow *window = access.currentWindow())
        return *window;
    throw Error(91, u"Object variable or With block variable not set"_s, {}, where);
}

} // namespace qx
