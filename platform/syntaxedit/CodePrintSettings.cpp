/*
 * Limits a copy of the settings, leaving the original unchanged: a margin of -5 becomes 0, one of
 * 30000 becomes 22679.
 */
#include "CodePrintSettings.h"

#include <algorithm>

namespace qx::platform {

CodePrintSettings CodePrintSettings::bounded() const
{
    CodePrintSettings b = *this;
    for (int *margin : {&b.MarginLeft, &b.MarginRight, &b.MarginTop, &b.MarginBottom})
        *margin = std::clamp(*margin, 0, MaxMargin);
    b.Contrast = std::clamp(b.Contrast, 0, MaxContrast);
    return b;
}

} // namespace qx::platform
